// A lock file that says a folder is taken. The lock is the system's own lock on the open file
// (flock on POSIX systems), which the system lets go of when the process ends, however it ends:
// what the file holds, or that a file is there at all, says nothing. A file no running program
// holds a lock on (empty, garbage, left by a copy that was killed) or a link to nothing is taken
// over.
#pragma once

#include "platform/core/OpenFolder.h"

#include <QString>
#include <memory>

class FolderLock {
public:
    enum class State {
        Held,          // this process holds the lock now
        HeldElsewhere, // a running program holds it
        Unguarded,     // no lock can be taken here; see problem()
    };

    explicit FolderLock(FileAt file);
    // Lets go of the lock, its file removed first while it is still held.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Takes the lock, never waiting. Unguarded where no lock file can be made or locked (a
    // folder that is missing or read-only, a file system without locks), and where something
    // that is neither a regular file nor a link (a FIFO, a folder, a link to a device) stands
    // under the name: that is left as it is, and problem() says what it is.
    State take();
    QString problem() const { return m_problem; }

private:
    // The lock held, in the system's terms: each system's implementation defines it.
    struct Held;

    FileAt m_file;
    std::unique_ptr<Held> m_held; // none while no lock is held
    QString m_problem;
};
