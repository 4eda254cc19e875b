#pragma once
// Private to the file libraries (orvanti_storage, orvanti_audio) and their tests: the file-system calls that differ
// between POSIX and Windows, behind one interface. platformfile_posix.cpp
// implements it with POSIX calls on paths encoded by QFile::encodeName;
// platformfile_windows.cpp with the wide-character Win32 calls, so that a
// path in any script works whatever the ANSI code page is.
//
// Every failure comes back with a Reason of the system's kind (systemErrorKind)
// whose file is the one concerned, whose code and system text are the
// system's own (strerror on POSIX, FormatMessageW on Windows), and whose
// English message names the file and gives that text.
#include "core/result.h"

#include <QString>

#include <cstdint>
#include <string_view>
#include <utility>

namespace orvanti {

// One open file. Move-only; the destructor closes a file still open (and
// ignores the outcome: use close() where it matters). Not thread-safe; one
// owner at a time.
class NativeFile {
public:
    enum class From { Start, Current, End };

    NativeFile() = default;
    ~NativeFile();
    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&& other) noexcept;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    // Creates a new file in `dir`, open for reading and writing, whose name
    // is `pattern` with its one run of six 'X' replaced by ASCII letters and
    // digits. Never opens a file that exists already: a name that is taken
    // is drawn again. On POSIX the file gets the mode a plain creat() gives
    // (0666 less the umask). `reason`, when given, receives the system's
    // reason of a failure alone.
    static Result<NativeFile> createScratch(const QString& dir, std::string_view pattern, QString* reason = nullptr);
    // Opens the existing file `path` for reading. On Windows the handle
    // shares the file for reading, writing and deleting, so that another
    // program may delete or rename it while we read.
    static Result<NativeFile> openRead(const QString& path);
    // Opens `path` for reading and appending, creating it when it is missing
    // (on POSIX with the mode a plain creat() gives). Every write goes to the
    // file's end, wherever the position was moved for reading.
    static Result<NativeFile> openAppend(const QString& path);

    bool isOpen() const;
    // The file's path as it was created: `dir` + '/' + the drawn name.
    const QString& path() const { return path_; }

    // Writes all `bytes` bytes at the current position, or fails.
    Status write(const void* data, std::int64_t bytes);
    // Reads up to `bytes` bytes at the current position; fewer at the end.
    Result<std::int64_t> read(void* data, std::int64_t bytes);
    // Moves the position; returns the new position from the start, in bytes.
    Result<std::int64_t> seek(std::int64_t offset, From from);
    // The file's size in bytes, as the system sees it now.
    Result<std::int64_t> size() const;
    // Flushes the file's data and metadata to the disk (fsync on POSIX,
    // FlushFileBuffers on Windows).
    Status flush();
    // Closes the file; it is closed afterwards even when this fails.
    Status close();

private:
#ifdef _WIN32
    using Native = std::intptr_t; // a HANDLE's value; -1 is INVALID_HANDLE_VALUE
    static constexpr Native invalid = -1;
#else
    using Native = int; // file descriptor
    static constexpr Native invalid = -1;
#endif
    NativeFile(Native native, QString path) : native_(native), path_(std::move(path)) {}
    Native native_ = invalid;
    QString path_;
};

// The kind of a system error number: errno on POSIX, GetLastError on Windows.
ReasonKind systemErrorKind(int code);

// Renames `from` to `to` in one step, replacing a file `to` that exists.
// Both lie in the same folder. On Windows the move is written through to the
// disk before this returns (MOVEFILE_WRITE_THROUGH).
//
// On Windows, this call, renameNoReplace, removeFile, openRead and
// openAppend wait for a file another program holds (a sharing or lock
// violation, or a replace refused while the file's delete is pending): they
// try again for about 2 s, then fail with kind fileInUse naming the file
// (for a replace, `to`). A file marked read-only fails at once with kind
// readOnly. They block meanwhile: call them on a worker thread only.
Status replaceFile(const QString& from, const QString& to);

// Renames `from` to `to` unless a file or folder `to` exists: gives false
// then, and leaves both as they were. Never replaces `to`. Both lie on the
// same volume. On Windows the move is written through to the disk; on POSIX
// the folder of `to` must be flushed (syncDirectory) for the rename to last.
//
// On POSIX it is one step (RENAME_NOREPLACE), or else a second name that
// link() never puts over an existing one. A file system that has neither
// (a FUSE mount of exFAT, some network shares) gets a link-free way: `to` is
// claimed by creating it exclusively (O_EXCL), then `from` is renamed over
// that claim of ours. A crash between the two leaves an empty file named
// `to`, never a file replaced.
Result<bool> renameNoReplace(const QString& from, const QString& to);

// Creates the folder `dir`; a folder of that name that exists already is
// fine. Its parent must exist.
Status makeDirectory(const QString& dir);

// Makes a rename inside `dir` durable by flushing the folder itself (POSIX).
// Windows has no folder flush and needs none after replaceFile: it succeeds
// without doing anything there.
Status syncDirectory(const QString& dir);

// Deletes the file `path` (never a folder).
Status removeFile(const QString& path);

// Whether `path` names a regular file itself: false for a folder, a symbolic
// link or a junction (whatever it points to), and a path that does not exist.
bool isPlainFile(const QString& path);

// Only tests set these, while no file call runs, and restore them after.
namespace testhooks {
#ifdef _WIN32
// Called each time a call waits for a file another program holds, with the
// file's path, before the pause; null (the default) calls nothing. A test
// lets go of the file there to show the call then goes through.
extern void (*fileHeld)(const QString& path);
#else
// What a save calls to flush the directory after its rename: ::fsync.
// Replaced to stage a directory that cannot be flushed.
extern int (*directoryFsync)(int fd);
// What renameNoReplace calls for RENAME_NOREPLACE (::renameat2 with
// AT_FDCWD and that flag) and for a second name (::link), as -1 with errno
// set on a failure. Replaced by ones that fail with EINVAL, ENOTSUP, EPERM or
// EXDEV, to stage a file system without them (an exFAT drive, a network
// share), which this machine cannot mount.
extern int (*renameNoReplaceCall)(const char* from, const char* to);
extern int (*linkCall)(const char* from, const char* to);
#endif
} // namespace testhooks

} // namespace orvanti
