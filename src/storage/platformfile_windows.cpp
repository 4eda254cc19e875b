#include "storage/platformfile.h"

#include <QDir>
#include <QRandomGenerator>

#include <memory>
#include <string>

#include "core/windowsapi.h"

namespace orvanti {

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

QString lastError() { return winError(::GetLastError()); }

// The failure of a Win32 call on `file`, with GetLastError() `code`.
Reason winReason(DWORD code, const QString& file, QString english)
{
    Reason r = Reason::of(systemErrorKind(static_cast<int>(code)), file, std::move(english));
    r.code = static_cast<int>(code);
    r.system = winError(code);
    return r;
}

// A path as the wide-character calls take it: native separators, UTF-16.
std::wstring wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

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
    return Result<NativeFile>::fail(QStringLiteral("creating a scratch file in \"%1\": %2").arg(dir, winError(err)));
}

Result<NativeFile> NativeFile::openRead(const QString& path)
{
    const HANDLE h = ::CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Result<NativeFile>::fail(QStringLiteral("opening \"%1\" for reading: %2").arg(path, lastError()));
    return Result<NativeFile>::ok(NativeFile(reinterpret_cast<std::intptr_t>(h), path));
}

Result<NativeFile> NativeFile::openAppend(const QString& path)
{
    // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end.
    const HANDLE h = ::CreateFileW(wide(path).c_str(), GENERIC_READ | FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return Result<NativeFile>::fail(QStringLiteral("opening \"%1\" for appending: %2").arg(path, lastError()));
    return Result<NativeFile>::ok(NativeFile(reinterpret_cast<std::intptr_t>(h), path));
}

Status NativeFile::write(const void* data, std::int64_t bytes)
{
    const auto* p = static_cast<const char*>(data);
    while (bytes > 0) {
        const DWORD chunk = bytes > (1 << 30) ? DWORD{1u << 30} : static_cast<DWORD>(bytes);
        DWORD done = 0;
        if (!::WriteFile(handleOf(native_), p, chunk, &done, nullptr))
            return Status::fail(QStringLiteral("writing \"%1\": %2").arg(path_, lastError()));
        if (done == 0)
            return Status::fail(QStringLiteral("writing \"%1\": nothing was written").arg(path_));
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
            return Result<std::int64_t>::fail(QStringLiteral("reading \"%1\": %2").arg(path_, lastError()));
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
        return Result<std::int64_t>::fail(QStringLiteral("seeking in \"%1\": %2").arg(path_, lastError()));
    return Result<std::int64_t>::ok(at.QuadPart);
}

Result<std::int64_t> NativeFile::size() const
{
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handleOf(native_), &size))
        return Result<std::int64_t>::fail(QStringLiteral("reading the size of \"%1\": %2").arg(path_, lastError()));
    return Result<std::int64_t>::ok(size.QuadPart);
}

Status NativeFile::flush()
{
    if (!::FlushFileBuffers(handleOf(native_)))
        return Status::fail(QStringLiteral("flushing \"%1\" to disk: %2").arg(path_, lastError()));
    return Status::ok();
}

Status NativeFile::close()
{
    if (native_ == invalid)
        return Status::ok();
    const HANDLE h = handleOf(std::exchange(native_, invalid));
    if (!::CloseHandle(h))
        return Status::fail(QStringLiteral("closing \"%1\": %2").arg(path_, lastError()));
    return Status::ok();
}

Status replaceFile(const QString& from, const QString& to)
{
    if (!::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Status::fail(QStringLiteral("replacing \"%1\" with \"%2\": %3").arg(to, from, lastError()));
    return Status::ok();
}

Result<bool> renameNoReplace(const QString& from, const QString& to)
{
    if (::MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return Result<bool>::ok(true);
    const DWORD err = ::GetLastError();
    if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS)
        return Result<bool>::ok(false);
    return Result<bool>::fail(QStringLiteral("moving \"%1\" to \"%2\": %3").arg(from, to, winError(err)));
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
    return Status::fail(QStringLiteral("creating folder \"%1\": %2").arg(dir, winError(err)));
}

Status syncDirectory(const QString&)
{
    // MOVEFILE_WRITE_THROUGH has already put the rename on the disk.
    return Status::ok();
}

Status removeFile(const QString& path)
{
    if (!::DeleteFileW(wide(path).c_str()))
        return Status::fail(QStringLiteral("removing \"%1\": %2").arg(path, lastError()));
    return Status::ok();
}

bool isPlainFile(const QString& path)
{
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES
           && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

} // namespace orvanti
