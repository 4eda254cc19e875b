#pragma once
// Which file a path names now: its size, its modification time and the
// system's own id of it (the inode with its device on POSIX, the volume
// serial number with the file index on Windows). A file saved again under
// the same name (written to a scratch file and renamed over the old one)
// gets another id, and mostly another time and size, so that one who has
// read the file can tell that the file is no longer the one read.
#include <QString>

#include <cstdint>

namespace orvanti {

struct FileStamp {
    bool exists = false;
    std::int64_t size = 0;
    std::int64_t modifiedMs = 0; // since the epoch
    std::uint64_t volume = 0, id = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// What `path` names now; `exists` false for a path that names no file (or
// cannot be looked at). Follows no symbolic link. A few bytes of metadata:
// cheap, but a call to the file system all the same.
FileStamp fileStamp(const QString& path);

} // namespace orvanti
