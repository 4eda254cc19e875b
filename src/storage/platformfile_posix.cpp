/*
 * Carries out file and folder work with POSIX calls. Paths pass through QFile::encodeName on their
 * way to the kernel, and a failed call's errno passes through sysReason into the Reason that the
 * Status or Result carries back. A NativeFile owns one descriptor from the moment it is opened
 * until close, the destructor or a move takes it away. The functions outside the class work on
 * names and share no state but the test hooks. For a replacement to outlast a crash, the order is
 * write, flush, replaceFile, then syncDirectory on the folder.
 */
#include "storage/platformfile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio> // renameat2
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanti {

namespace {
// Fits renameat2 to the two-argument hook. AT_FDCWD resolves relative paths against the working
// directory, as plain rename does.
int renameNoReplaceAt(const char* from, const char* to)
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}
} // namespace

namespace testhooks {
// Used by syncDirectory alone; NativeFile::flush calls fsync directly, so replacing this hook
// leaves file flushes working.
int (*directoryFsync)(int fd) = ::fsync;
int (*renameNoReplaceCall)(const char* from, const char* to) = renameNoReplaceAt;
int (*linkCall)(const char* from, const char* to) = ::link;
} // namespace testhooks

// Several numbers may share one kind: ENOSPC and EDQUOT both give diskFull. A number not listed,
// such as EIO, becomes ioFailed, and sysReason still keeps the exact number in the Reason's code.
ReasonKind systemErrorKind(int code)
{
    switch (code) {
    case ENOENT:
        return ReasonKind::fileMissing;
    case EACCES:
    case EPERM:
        return ReasonKind::noPermission;
    case EROFS:
        return ReasonKind::readOnly;
    case ENOSPC:
    case EDQUOT:
        return ReasonKind::diskFull;
    case EBUSY:
    case ETXTBSY:
        return ReasonKind::fileInUse;
    case ENOTDIR:
        return ReasonKind::notFolder;
    case EEXIST:
        return ReasonKind::nameTaken;
    default:
        return ReasonKind::ioFailed;
    }
}

namespace {

// strerror answers in the locale's encoding, hence fromLocal8Bit.
QString sysError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The failure of a system call on `file`, with errno `err`.
Reason sysReason(int err, const QString& file, QString english)
{
    Reason r = Reason::of(systemErrorKind(err), file, std::move(english));
    r.code = err;
    r.system = sysError(err);
    return r;
}

// Six ASCII letters and digits, as mkstemp draws them.
QByteArray randomRun()
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray run;
    // The bound is 62 (26 + 26 + 10), not the array's size of 63, so the terminating zero is never
    // drawn.
    for (int i = 0; i < 6; ++i)
        run += alphabet[QRandomGenerator::system()->bounded(62)];
    return run;
}

} // namespace

NativeFile::~NativeFile()
{
    // A moved-from or closed object holds invalid, so a descriptor is closed by one owner only.
    if (native_ != invalid)
        ::close(native_);
}

NativeFile::NativeFile(NativeFile&& other) noexcept
    : native_(std::exchange(other.native_, invalid)), path_(std::move(other.path_))
{
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    // Without this test, assigning an object to itself would close its descriptor and then keep
    // the dead number.
    if (this != &other) {
        if (native_ != invalid)
            ::close(native_);
        native_ = std::exchange(other.native_, invalid);
        path_ = std::move(other.path_);
    }
    return *this;
}

bool NativeFile::isOpen() const { return native_ != invalid; }

Result<NativeFile> NativeFile::createScratch(const QString& dir, std::string_view pattern, QString* reason)
{
    // The first run of six is the one replaced. A pattern without one fails before any system
    // call, so `reason` stays untouched.
    const std::size_t xs = pattern.find("XXXXXX");
    if (xs == std::string_view::npos) {
        return Result<NativeFile>::fail(
            QStringLiteral("scratch file pattern \"%1\" has no XXXXXX").arg(QLatin1String(pattern)));
    }
    // The name is assembled as encoded bytes. With dir "/tmp" and pattern "aXXXXXXb", xs is 1,
    // head is "/tmp/a" and tail is "b" (8 - 1 - 6 = 1 byte).
    const QByteArray head = QFile::encodeName(dir + u'/') + QByteArray(pattern.data(), static_cast<qsizetype>(xs));
    const QByteArray tail(pattern.data() + xs + 6, static_cast<qsizetype>(pattern.size() - xs - 6));
    // O_EXCL never opens an existing file; a name that is taken is drawn
    // again, as mkstemp does, up to a bound. Mode 0666 lets the kernel apply
    // the umask, as for a plain creat(), with no process-wide change.
    int err = EEXIST;
    // Starting err at EEXIST lets the first round run. Any other error ends the loop at once;
    // after 100 taken names err is still EEXIST, and the failure has kind nameTaken.
    for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
        const QByteArray name = head + randomRun() + tail;
        const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return Result<NativeFile>::ok(NativeFile(fd, QFile::decodeName(name)));
        err = errno;
    }
    if (reason)
        *reason = sysError(err);
    // The Reason names the folder, since no scratch file came into being.
    return Result<NativeFile>::fail(sysReason(err, dir, QStringLiteral("creating a scratch file in \"%1\": %2").arg(dir, sysError(err))));
}

Result<NativeFile> NativeFile::openRead(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // errno is copied first, because building the message makes calls that may change it. The
        // other methods do the same.
        const int err = errno;
        return Result<NativeFile>::fail(sysReason(err, path, QStringLiteral("opening \"%1\" for reading: %2").arg(path, sysError(err))));
    }
    return Result<NativeFile>::ok(NativeFile(fd, path));
}

Result<NativeFile> NativeFile::openAppend(const QString& path)
{
    // Reading starts at the beginning of the file, as O_APPEND moves the position to the end only
    // when a write happens.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        return Result<NativeFile>::fail(sysReason(err, path, QStringLiteral("opening \"%1\" for appending: %2").arg(path, sysError(err))));
    }
    return Result<NativeFile>::ok(NativeFile(fd, path));
}

Status NativeFile::write(const void* data, std::int64_t bytes)
{
    const auto* p = static_cast<const char*>(data);
    // The kernel may take fewer bytes than asked, so the loop goes on with the rest: if 10 bytes
    // are asked and 6 taken, p moves by 6 and 4 remain. A signal (EINTR) before anything was
    // written just repeats the call. After a failure, part of the data may already be in the file.
    while (bytes > 0) {
        const ssize_t n = ::write(native_, p, static_cast<std::size_t>(bytes));
        if (n < 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            return Status::fail(sysReason(err, path_, QStringLiteral("writing \"%1\": %2").arg(path_, sysError(err))));
        }
        p += n;
        bytes -= n;
    }
    return Status::ok();
}

Result<std::int64_t> NativeFile::read(void* data, std::int64_t bytes)
{
    auto* p = static_cast<char*>(data);
    std::int64_t got = 0;
    // A short read is not taken for the end; only a read of 0 bytes is. So a result below `bytes`
    // means the end was reached, and 0 means nothing was left.
    while (got < bytes) {
        const ssize_t n = ::read(native_, p + got, static_cast<std::size_t>(bytes - got));
        if (n < 0) {
            const int err = errno;
            if (err == EINTR)
                continue;
            return Result<std::int64_t>::fail(sysReason(err, path_, QStringLiteral("reading \"%1\": %2").arg(path_, sysError(err))));
        }
        if (n == 0)
            break;
        got += n;
    }
    return Result<std::int64_t>::ok(got);
}

Result<std::int64_t> NativeFile::seek(std::int64_t offset, From from)
{
    const int whence = from == From::Start ? SEEK_SET : from == From::Current ? SEEK_CUR : SEEK_END;
    // The offset may be negative: -8 from the End of a 100-byte file gives 92. A target before the
    // start fails with EINVAL, while one past the end is allowed.
    const off_t at = ::lseek(native_, static_cast<off_t>(offset), whence);
    if (at < 0) {
        const int err = errno;
        return Result<std::int64_t>::fail(sysReason(err, path_, QStringLiteral("seeking in \"%1\": %2").arg(path_, sysError(err))));
    }
    return Result<std::int64_t>::ok(static_cast<std::int64_t>(at));
}

Result<std::int64_t> NativeFile::size() const
{
    struct stat st {};
    // Asking the descriptor leaves the read position alone, which seeking to the end would not.
    if (::fstat(native_, &st) != 0) {
        const int err = errno;
        return Result<std::int64_t>::fail(sysReason(err, path_, QStringLiteral("reading the size of \"%1\": %2").arg(path_, sysError(err))));
    }
    return Result<std::int64_t>::ok(static_cast<std::int64_t>(st.st_size));
}

Status NativeFile::flush()
{
    if (::fsync(native_) != 0) {
        const int err = errno;
        return Status::fail(sysReason(err, path_, QStringLiteral("flushing \"%1\" to disk: %2").arg(path_, sysError(err))));
    }
    return Status::ok();
}

Status NativeFile::close()
{
    // Closing twice, or closing a file never opened, succeeds and does nothing.
    if (native_ == invalid)
        return Status::ok();
    // The descriptor is gone after close() whatever it returns; retrying
    // could close a descriptor another thread has been given meanwhile.
    const int fd = std::exchange(native_, invalid);
    if (::close(fd) != 0) {
        const int err = errno;
        // path_ outlives the descriptor, so the message can still name the file.
        return Status::fail(sysReason(err, path_, QStringLiteral("closing \"%1\": %2").arg(path_, sysError(err))));
    }
    return Status::ok();
}

Status replaceFile(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        const int err = errno;
        // The failure is filed under `to`, the file being replaced, whichever name caused it.
        return Status::fail(sysReason(err, to, QStringLiteral("replacing \"%1\" with \"%2\": %3").arg(to, from, sysError(err))));
    }
    return Status::ok();
}

namespace {

// What a file system without RENAME_NOREPLACE answers for it.
bool noNoReplace(int err) { return err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP; }
// What a file system without hard links answers for link(): vfat and exFAT
// give EPERM, FUSE and network file systems ENOSYS or ENOTSUP, a few
// layered ones EXDEV even inside one folder.
bool noLinks(int err) { return err == EPERM || err == ENOSYS || err == ENOTSUP || err == EOPNOTSUPP || err == EXDEV; }

} // namespace

// Tries three ways in order, moving to the next only when the error says the file system lacks the
// current one. EEXIST at any of them ends with false, and other errors are reported under `from`.
Result<bool> renameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray dest = QFile::encodeName(to);
    const auto failed = [&](int err) {
        return Result<bool>::fail(sysReason(err, from, QStringLiteral("moving \"%1\" to \"%2\": %3").arg(from, to, sysError(err))));
    };
    if (testhooks::renameNoReplaceCall(source.constData(), dest.constData()) == 0)
        return Result<bool>::ok(true);
    int err = errno;
    if (err == EEXIST)
        return Result<bool>::ok(false);
    if (!noNoReplace(err))
        return failed(err);
    // A second name, which link() never puts over an existing one, then the
    // first name removed.
    if (testhooks::linkCall(source.constData(), dest.constData()) == 0) {
        // Until this unlink, the file has both names, so its content stays reachable throughout.
        if (::unlink(source.constData()) != 0)
            return failed(errno);
        return Result<bool>::ok(true);
    }
    err = errno;
    if (err == EEXIST)
        return Result<bool>::ok(false);
    if (!noLinks(err))
        return failed(err);
    // Neither: the name claimed by an exclusive create, which fails on any
    // file, folder or link of that name, then renamed over by `from`. Only
    // this claim of ours can be replaced.
    const int claim = ::open(dest.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (claim < 0) {
        err = errno;
        return err == EEXIST ? Result<bool>::ok(false) : failed(err);
    }
    ::close(claim);
    // This rename may replace its target, which is why the claim has to come first.
    if (::rename(source.constData(), dest.constData()) != 0) {
        // Saved before the claim is removed, since unlink may overwrite errno.
        err = errno;
        ::unlink(dest.constData());
        return failed(err);
    }
    return Result<bool>::ok(true);
}

Status makeDirectory(const QString& dir)
{
    const QByteArray name = QFile::encodeName(dir);
    // Creating first and looking afterwards leaves no gap in which another program could make the
    // folder between check and creation.
    if (::mkdir(name.constData(), 0777) == 0)
        return Status::ok();
    const int err = errno;
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as one. A regular file of that
    // name fails with kind nameTaken.
    if (err == EEXIST && ::stat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return Status::ok();
    return Status::fail(sysReason(err, dir, QStringLiteral("creating folder \"%1\": %2").arg(dir, sysError(err))));
}

Status syncDirectory(const QString& dir)
{
    // O_DIRECTORY makes the open fail with ENOTDIR, hence kind notFolder, when `dir` is something
    // else.
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return Status::fail(sysReason(err, dir, QStringLiteral("opening directory \"%1\" failed: %2").arg(dir, sysError(err))));
    }
    if (testhooks::directoryFsync(fd) != 0) {
        // Taken before close, which may set errno itself.
        const int err = errno;
        ::close(fd);
        return Status::fail(sysReason(err, dir, QStringLiteral("flushing directory \"%1\" failed: %2").arg(dir, sysError(err))));
    }
    ::close(fd);
    return Status::ok();
}

Status removeFile(const QString& path)
{
    // Removes the name itself: for a symbolic link the link goes and its target stays.
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        const int err = errno;
        return Status::fail(sysReason(err, path, QStringLiteral("removing \"%1\": %2").arg(path, sysError(err))));
    }
    return Status::ok();
}

bool isPlainFile(const QString& path)
{
    struct stat st {};
    // lstat looks at the link rather than its target. Any failure of it, a missing permission
    // included, also gives false.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace orvanti
