// One running copy of the game per folder: two copies playing from the same folder would
// overwrite each other's Best.dat and gerapon.ini.
#pragma once

#include "platform/core/FolderLock.h"
#include "platform/core/OpenFolder.h"

#include <QString>
#include <optional>

class SingleCopy {
public:
    // The lock file's name in the folder the game plays from.
    static constexpr char kLockName[] = "gerapon.lock";

    explicit SingleCopy(const OpenFolder& folder);

    // False when another running copy holds the folder. True when this copy now holds it. Where
    // no lock can be made in the folder (one the player may not write, something other than a
    // regular file under the lock's name, which is left as it is), the lock is taken in the
    // player's state folder instead, named after the game's folder whatever path it was started
    // by, so that two copies of one folder still meet there. Where no lock can be had at all, a
    // box says so and the game plays: a folder the game cannot guard must not stop it.
    bool claim();

    // Tells the player, in a box, that the game already runs in this folder, and on which other
    // computer when that is known (after claim() returned false).
    void tellAlreadyRunning() const;

private:
    OpenFolder m_folder;
    FolderLock m_lock;
    std::optional<FolderLock> m_stateLock;
};
