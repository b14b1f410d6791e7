// Test functions about what a player's permissions decide, run as a player: CI runs the suite
// as root, who may write anything, so a read-only record would pass or skip there for the wrong
// reason. Begin such a function with GERAPON_AS_PLAYER(): as root, the function (its current
// data row only) runs again in a copy of the test program started as an unprivileged user
// (tests/support/as-player), and passes, fails or skips as that copy does; run by anyone else,
// the function just goes on.
#pragma once

#include <QStringList>

namespace AsPlayer {

// Whether this process runs as the player: false for root, who hands such tests on.
bool isPlayer();

// As root: runs the current test function as the player and reports how it went (a failure at
// `file`:`line`); true, and the caller returns. Anyone else: false, and the caller goes on.
bool handOn(const char* file, int line);

// Runs `command` as the player and waits for it; its exit status, -1 when it did not run.
int run(const QStringList& command);

// Makes `path` (a folder with all it holds) the player's, when root.
bool give(const QString& path);

} // namespace AsPlayer

#define GERAPON_AS_PLAYER()                                                                        \
    do {                                                                                           \
        if (AsPlayer::handOn(__FILE__, __LINE__))                                                  \
            return;                                                                                \
    } while (false)
