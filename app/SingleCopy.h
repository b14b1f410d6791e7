// One running copy of the game per folder: two copies playing from the same folder would
// overwrite each other's Best.dat and gerapon.ini.
#pragma once

#include "platform/core/FolderLock.h"
#include "platform/core/OpenFolder.h"

#include <QString>

class SingleCopy {
public:
    // The lock file's name in the folder the game plays from.
    static constexpr char kLockName[] = "gerapon.lock";

    explicit SingleCopy(const OpenFolder& folder);

    // False when another running copy holds the folder. True when this copy now holds it, and
    // also when no lock can be made there at all: a read-only folder must not stop the game. A
    // lock no running copy holds (left by a copy that was killed, whatever it holds) is taken
    // over. Something other than a regular file under the lock's name (a FIFO would hold the
    // start up for ever) is not touched: it is reported in an error box and the game plays on
    // unguarded.
    bool claim();

    // Tells the player, in a box, that the game already runs in this folder.
    static void tellAlreadyRunning();

private:
    FileAt m_file;
    FolderLock m_lock;
};
