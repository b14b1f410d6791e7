/*
 * Replaces flock with one that fails with ENOLCK while at least one NoLocks lives.
 */
#include "support/NoLocks.h"

#include <cerrno>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// A count, so that overlapping NoLocks objects work.
int g_refusing = 0;
} // namespace

NoLocks::NoLocks() {
    ++g_refusing;
}

NoLocks::~NoLocks() {
    --g_refusing;
}

extern "C" int flock(int fd, int operation) {
    if (g_refusing > 0) {
        errno = ENOLCK;
        return -1;
    }
    // Calling flock here would recurse, hence the raw system call.
    return int(::syscall(SYS_flock, fd, operation));
}
