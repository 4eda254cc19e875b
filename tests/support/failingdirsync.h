#pragma once
// Makes saveWavAtomic's flush of the directory after the rename fail, for the
// tests of a take that is in place but may not be on disk yet.
#include "storage/platformfile.h"

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace orvanti::testing {

// While alive, every directory flush of saveWavAtomic fails with `err`.
// Counts the calls, and the ones that were given a directory. One at a time;
// saves run on the test's thread.
class FailingDirectorySync {
public:
    explicit FailingDirectorySync(int err) : previous_(testhooks::directoryFsync)
    {
        error_ = err;
        calls_ = 0;
        directories_ = 0;
        testhooks::directoryFsync = &fail;
    }
    ~FailingDirectorySync() { testhooks::directoryFsync = previous_; }
    FailingDirectorySync(const FailingDirectorySync&) = delete;
    FailingDirectorySync& operator=(const FailingDirectorySync&) = delete;

    int calls() const { return calls_; }
    int directories() const { return directories_; }

private:
    static int fail(int fd)
    {
        ++calls_;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
            ++directories_;
        errno = error_;
        return -1;
    }
    static inline int error_ = 0;
    static inline int calls_ = 0;
    static inline int directories_ = 0;
    int (*previous_)(int);
};

} // namespace orvanti::testing
