#include "storage/platformfile.h"

#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "core/windowsapi.h"

namespace orvanti {

namespace testhooks {
void (*fileHeld)(const QString& path) = nullptr;
} // namespace testhooks

ReasonKind systemErrorKind(int code)
{
    switch (static_cast<DWORD>(code)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
        return ReasonKind::fileMissing;
    case ERROR_ACCESS_DENIED:
        return ReasonKind::noPermission;
    case ERROR_WRITE_PROTECT:
        return ReasonKind::readOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ReasonKind::diskFull;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return ReasonKind::fileInUse;
    case ERROR_DIRECTORY:
        return ReasonKind::notFolder;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return ReasonKind::nameTaken;
    default:
        return ReasonKind::ioFailed;
    }
}

namespace {

// The system's text for a Win32 error code, without the trailing line break.
QString winError(DWORD code)
{
    struct LocalFreer {
        void operator()(wchar_t* p) const { ::LocalFree(p); }
    };
    wchar_t* raw = nullptr;
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                         | FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
    const std::unique_ptr<wchar_t, LocalFreer> text(raw);
    if (n == 0 || !text)
        return QStringLiteral("Windows error %1").arg(code);
    return QString::fromWCharArray(text.get(), static_cast<qsizetype>(n)).trimmed();
}

// The failure of a Win32 call on `file`, with GetLastError() `code`;
// `english` ends with the system's text.
Reason winReason(DWORD code, const QString& file, const QString& english)
{
    Reason r = Reason::of(systemErrorKind(static_cast<int>(code)), file, english + QStringLiteral(": ") + winError(code));
    r.code = static_cast<int>(code);
    r.system = winError(code);
    return r;
}

// A path as the wide-character calls take it: native separators, UTF-16.
std::wstring wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

// Not in every SDK's headers: what some calls give for a file whose delete
// is pending (its last handle still open).
constexpr DWORD errorDeletePending = 303;

// Whether the file `path` is held by another handle rather than protected:
// a replace or a delete of a file that exists, is not marked read-only and
// is not a folder, refused with ERROR_ACCESS_DENIED, meets a file whose
// delete is pending (a scanner or an indexer still has it open) or one
// mapped by another program (and wine refuses any file that is open).
bool heldNotProtected(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD err = ::GetLastError();
        return err == ERROR_ACCESS_DENIED || err == errorDeletePending || err == ERROR_SHARING_VIOLATION;
    }
    return (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
}

bool sharingFault(DWORD err) { return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION; }

// How long a file another program holds is waited for. Scanners, indexers,
// backups and our own readers hold a file for milliseconds; a program that
// shows the file (Excel) holds it until the examiner closes it there, and
// then waiting longer only keeps the examiner from being told.
constexpr auto heldBound = std::chrono::milliseconds(2000);

// What refuses a call while another program holds the file: always a
// sharing or lock violation; for a rename or a delete also
// ERROR_ACCESS_DENIED on a file that is not protected (heldNotProtected).
enum class Held { sharing, sharingOrAccess };

// The outcome of untilFree: ERROR_SUCCESS, or the last failure, with
// whether it came from the file being held.
struct Attempted {
    DWORD err = ERROR_SUCCESS;
    bool held = false;
    bool ok() const { return err == ERROR_SUCCESS; }
};

// Runs `attempt` (a Win32 call: true on success, else GetLastError() set)
// until it succeeds, or fails otherwise than because `held` is held (as
// `by` says), or about heldBound has passed; the pauses between attempts
// grow from 10 ms to 200 ms. Blocks: only on a worker thread.
template <class Attempt>
Attempted untilFree(const QString& held, Held by, Attempt attempt)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + heldBound;
    DWORD pause = 10;
    for (;;) {
        if (attempt())
            return {};
        const DWORD err = ::GetLastError();
        const bool isHeld =
            sharingFault(err) || (err == ERROR_ACCESS_DENIED && by == Held::sharingOrAccess && heldNotProtected(held));
        if (!isHeld || Clock::now() >= end)
            return {err, isHeld};
        if (testhooks::fileHeld)
            testhooks::fileHeld(held);
        ::Sleep(pause);
        pause = std::min<DWORD>(pause * 2, 200);
    }
}

// The failure of an attempt on `file`: of kind fileInUse when the file was
// held to the end, readOnly when access to a file marked read-only was
// refused, else the system's kind; the code and the text stay the system's.
Reason attemptReason(const Attempted& attempted, const QString& file, const QString& english)
{
    Reason r = winReason(attempted.err, file, english);
    if (attempted.held) {
        r.kind = ReasonKind::fileInUse;
    } else if (attempted.err == ERROR_ACCESS_DENIED) {
        const DWORD attributes = ::GetFileAttributesW(wide(file).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0
            && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
            r.kind = ReasonKind::readOnly;
    }
    return r;
}

HANDLE handleOf(std::intptr_t native) { return reinterpret_cast<HANDLE>(native); }

// Six ASCII letters and digits, as mkstemp draws them.
QString randomRun()
{
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString run;
    for (int i = 0; i < 6; ++i)
        run += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(62)]);
    return run;
}

} // namespace

NativeFile::~NativeFile()
{
    if (native_ != invalid)
        ::CloseHandle(handleOf(native_));
}

NativeFile::NativeFile(NativeFile&& other) noexcept
    : native_(std::exchange(other.native_, invalid)), path_(std::move(other.path_))
{
}

NativeFile& NativeFile::operator=(NativeFile&& other) noexcept
{
    if (this != &other) {
        if (native_ != invalid)
            ::CloseHandle(handleOf(native_));
        native_ = std::exchange(other.native_, invalid);
        path_ = std::move(other.path_);
    }
    return *this;
}

bool NativeFile::isOpen() const { return native_ != invalid; }

Result<NativeFile> NativeFile::createScratch(const QString& dir, std::string_view pattern, QString* reason)
{
    const std::size_t xs = pattern.find("XXXXXX");
    if (xs == std::string_view::npos) {
        return Result<NativeFile>::fail(
            QStringLiteral("scratch file pattern \"%1\" has no XXXXXX").arg(QLatin1String(pattern)));
    }
    const QString head = QLatin1String(pattern.substr(0, xs));
    const QString tail = QLatin1String(pattern.substr(xs + 6));
    // CREATE_NEW never opens an existing file; a name that is taken is
    // drawn again, as mkstemp does, up to a bound.
    DWORD err = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && (err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS); ++attempt) {
        const QString path = dir + u'/' + head + randomRun() + tail;
        const HANDLE h = ::CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE)
            return Result<NativeFile>::ok(NativeFile(reinterpret_cast<std::intptr_t>(h), path));
        err = ::GetLastError();
    }
    if (reason)
        *reason = winError(err);
    return Result<NativeFile>::fail(winReason(err, dir, QStringLiteral("creating a scratch file in \"%1\"").arg(dir)));
}

Result<NativeFile> NativeFile::openRead(const QString& path)
{
    // Shared for writing and deleting too: a reader of ours never keeps
    // another save (ours or another program's) from replacing the file.
    HANDLE h = INVALID_HANDLE_VALUE;
    const Attempted opened = untilFree(path, Held::sharing, [&] {
        h = ::CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return h != INVALID_HANDLE_VALUE;
    });
    if (!opened.ok())
        return Result<NativeFile>::fail(attemptReason(opened, path, QStringLiteral("opening \"%1\" for reading").arg(path)));
    return Result<NativeFile>::ok(NativeFile(reinterpret_cast<std::intptr_t>(h), path));
}

Result<NativeFile> NativeFile::openAppend(const QString& path)
{
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end.
    // Readers are let in; a replace or a delete is not while rows go in.
    HANDLE h = INVALID_HANDLE_VALUE;
    const Attempted opened = untilFree(path, Held::sharing, [&] {
        h = ::CreateFileW(wide(path).c_str(), GENERIC_READ | FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
        return h != INVALID_HANDLE_VALUE;
    });
    if (!opened.ok()) {
        return Result<NativeFile>::fail(
            attemptReason(opened, path, QStringLiteral("opening \"%1\" for appending").arg(path)));
    }
    return Result<NativeFile>::ok(NativeFile(reinterpret_cast<std::intptr_t>(h), path));
}

Status NativeFile::write(const void* data, std::int64_t bytes)
{
    const auto* p = static_cast<const char*>(data);
    while (bytes > 0) {
        const DWORD chunk = bytes > (1 << 30) ? DWORD{1u << 30} : static_cast<DWORD>(bytes);
        DWORD done = 0;
        if (!::WriteFile(handleOf(native_), p, chunk, &done, nullptr))
            return Status::fail(winReason(::GetLastError(), path_, QStringLiteral("writing \"%1\"").arg(path_)));
        if (done == 0) {
            return Status::fail(Reason::of(ReasonKind::ioFailed, path_,
                                           QStringLiteral("writing \"%1\": nothing was written").arg(path_)));
        }
        p += done;
        bytes -= done;
    }
    return Status::ok();
}

Result<std::int64_t> NativeFile::read(void* data, std::int64_t bytes)
{
    auto* p = static_cast<char*>(data);
    std::int64_t got = 0;
    while (got < bytes) {
        const std::int64_t left = bytes - got;
        const DWORD chunk = left > (1 << 30) ? DWORD{1u << 30} : static_cast<DWORD>(left);
        DWORD done = 0;
        if (!::ReadFile(handleOf(native_), p + got, chunk, &done, nullptr))
            return Result<std::int64_t>::fail(winReason(::GetLastError(), path_, QStringLiteral("reading \"%1\"").arg(path_)));
        if (done == 0)
            break;
        got += done;
    }
    return Result<std::int64_t>::ok(got);
}

Result<std::int64_t> NativeFile::seek(std::int64_t offset, From from)
{
    const DWORD method = from == From::Start ? FILE_BEGIN : from == From::Current ? FILE_CURRENT : FILE_END;
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    LARGE_INTEGER at{};
    if (!::SetFilePointerEx(handleOf(native_), distance, &at, method))
        return Result<std::int64_t>::fail(winReason(::GetLastError(), path_, QStringLiteral("seeking in \"%1\"").arg(path_)));
    return Result<std::int64_t>::ok(at.QuadPart);
}

Result<std::int64_t> NativeFile::size() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handleOf(native_), &size))
        return Result<std::int64_t>::fail(
            winReason(::GetLastError(), path_, QStringLiteral("reading the size of \"%1\"").arg(path_)));
    return Result<std::int64_t>::ok(size.QuadPart);
}

Status NativeFile::flush()
{
    if (!::FlushFileBuffers(handleOf(native_)))
        return Status::fail(winReason(::GetLastError(), path_, QStringLiteral("flushing \"%1\" to disk").arg(path_)));
    return Status::ok();
}

Status NativeFile::close()
{
    if (native_ == invalid)
        return Status::ok();
    const HANDLE h = handleOf(std::exchange(native_, invalid));
    if (!::CloseHandle(h))
        return Status::fail(winReason(::GetLastError(), path_, QStringLiteral("closing \"%1\"").arg(path_)));
    return Status::ok();
}

Status replaceFile(const QString& from, const QString& to)
{
    // The file the examiner knows is `to` (scores.csv open in Excel); a
    // scanner holding our fresh `from` for a moment passes within the bound.
    const Attempted moved = untilFree(to, Held::sharingOrAccess, [&] {
        return ::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               != 0;
    });
    if (!moved.ok())
        return Status::fail(attemptReason(moved, to, QStringLiteral("replacing \"%1\" with \"%2\"").arg(to, from)));
    return Status::ok();
}

Result<bool> renameNoReplace(const QString& from, const QString& to)
{
    // MoveFileExW without MOVEFILE_REPLACE_EXISTING never replaces, on every
    // file system Windows writes (FAT, exFAT, network shares included).
    const Attempted moved = untilFree(from, Held::sharingOrAccess, [&] {
        return ::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    });
    if (moved.ok())
        return Result<bool>::ok(true);
    if (moved.err == ERROR_ALREADY_EXISTS || moved.err == ERROR_FILE_EXISTS)
        return Result<bool>::ok(false);
    return Result<bool>::fail(attemptReason(moved, from, QStringLiteral("moving \"%1\" to \"%2\"").arg(from, to)));
}

Status makeDirectory(const QString& dir)
{
    if (::CreateDirectoryW(wide(dir).c_str(), nullptr))
        return Status::ok();
    const DWORD err = ::GetLastError();
    const DWORD attributes = ::GetFileAttributesW(wide(dir).c_str());
    if (err == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES
        && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return Status::ok();
    return Status::fail(winReason(err, dir, QStringLiteral("creating folder \"%1\"").arg(dir)));
}

Status syncDirectory(const QString&)
{
    // MOVEFILE_WRITE_THROUGH has already put the rename on the disk.
    return Status::ok();
}

Status removeFile(const QString& path)
{
    const Attempted removed =
        untilFree(path, Held::sharingOrAccess, [&] { return ::DeleteFileW(wide(path).c_str()) != 0; });
    if (!removed.ok())
        return Status::fail(attemptReason(removed, path, QStringLiteral("removing \"%1\"").arg(path)));
    return Status::ok();
}

bool isPlainFile(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES
           && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

} // namespace orvanti
