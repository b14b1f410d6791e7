// A lock file that says a folder is taken. Where the file system has locks, the lock is the
// system's own lock on the open file (flock on POSIX systems), which the system lets go of when
// the process ends, however it ends: what the file holds, or that a file is there at all, says
// nothing, and a file no running program holds a lock on (empty, garbage, left by a copy that was
// killed) or a link to nothing is taken over. Where the file system refuses locks (a network
// folder without its lock service), making the file is the lock: it names its holder's computer
// and process, and is taken over only when that process is gone from this computer. One of
// another computer is never taken over: that computer alone can tell whether it still plays.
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
    // folder that is missing or read-only, one where a lock left by a copy that is gone cannot be
    // removed), and where something that is neither a regular file nor a link (a FIFO, a folder,
    // a link to a device) stands under the name: that is left as it is.
    State take();

    // Why the lock could not be taken, as a box says it ("…/gerapon.lock を作成できません: …"),
    // after take() returned Unguarded.
    QString problem() const { return m_problem; }
    // The computer whose running copy holds the lock, after take() returned HeldElsewhere for a
    // lock made on another computer; empty otherwise.
    QString otherComputer() const { return m_otherComputer; }

private:
    // The lock held, in the system's terms: each system's implementation defines it.
    struct Held;

    FileAt m_file;
    std::unique_ptr<Held> m_held; // none while no lock is held
    QString m_problem;
    QString m_otherComputer;
};
