// A file system without locks (a network folder whose lock service does not run), for tests:
// while a NoLocks lives, every flock in the test program fails as it does there. The program
// that uses it gets a flock of this file's, which stands in for the C library's throughout.
#pragma once

class NoLocks {
public:
    NoLocks();
    ~NoLocks();
    NoLocks(const NoLocks&) = delete;
    NoLocks& operator=(const NoLocks&) = delete;
};
