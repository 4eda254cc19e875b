#pragma once
// Stages a file system without RENAME_NOREPLACE and, optionally, without
// hard links (an exFAT drive, a FUSE mount, a network share) for
// renameNoReplace, which this machine cannot mount.
#include "storage/platformfile.h"

#include <cerrno>

namespace orvanti::testing {

// While alive, renameNoReplace's RENAME_NOREPLACE fails with `noReplaceErr`,
// and its link() with `linkErr` unless that is 0 (links work then). Counts
// the calls, so that a test shows the staged calls were the ones made. One
// at a time; file calls run on the test's thread meanwhile.
class WithoutLinks {
public:
    WithoutLinks(int noReplaceErr, int linkErr)
        : previousRename_(testhooks::renameNoReplaceCall), previousLink_(testhooks::linkCall)
    {
        noReplaceErr_ = noReplaceErr;
        linkErr_ = linkErr;
        realLink_ = previousLink_;
        calls_ = 0;
        testhooks::renameNoReplaceCall = &noReplace;
        testhooks::linkCall = &link;
    }
    ~WithoutLinks()
    {
        testhooks::renameNoReplaceCall = previousRename_;
        testhooks::linkCall = previousLink_;
    }
    WithoutLinks(const WithoutLinks&) = delete;
    WithoutLinks& operator=(const WithoutLinks&) = delete;

    // The RENAME_NOREPLACE calls refused so far.
    int calls() const { return calls_; }

private:
    static int noReplace(const char*, const char*)
    {
        ++calls_;
        errno = noReplaceErr_;
        return -1;
    }
    static int link(const char* from, const char* to)
    {
        if (linkErr_ == 0)
            return realLink_(from, to);
        errno = linkErr_;
        return -1;
    }
    static inline int noReplaceErr_ = 0;
    static inline int linkErr_ = 0;
    static inline int calls_ = 0;
    static inline int (*realLink_)(const char*, const char*) = nullptr;
    int (*previousRename_)(const char*, const char*);
    int (*previousLink_)(const char*, const char*);
};

} // namespace orvanti::testing
