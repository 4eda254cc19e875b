/*
 * Looks up a path's metadata and fills a FileStamp, once through the Windows API and once through
 * lstat. A lookup that fails gives the default stamp, as does a directory.
 */
#include "storage/filestamp.h"

#include <QFile>

#ifdef _WIN32
#include "core/windowsapi.h"
#else
#include <sys/stat.h>
#endif

namespace orvanti {

#ifdef _WIN32

FileStamp fileStamp(const QString& path)
{
    FileStamp out;
    // Attribute access with full sharing lets others write, rename or delete the file meanwhile. A
    // reparse point is opened itself, not its target.
    const HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(path.utf16()), FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return out;
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(h, &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        out.exists = true;
        out.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
        // FILETIME: 100 ns steps since 1601.
        const std::uint64_t t = (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32)
            | info.ftLastWriteTime.dwLowDateTime;
        // 10000 steps make 1 ms, and the constant is the span from 1601 to 1970 in ms: t =
        // 116444736000000000 gives 0.
        out.modifiedMs = static_cast<std::int64_t>(t / 10000) - 11644473600000LL;
        out.volume = info.dwVolumeSerialNumber;
        out.id = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    }
    CloseHandle(h);
    return out;
}

#else

FileStamp fileStamp(const QString& path)
{
    FileStamp out;
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return out;
    out.exists = true;
    out.size = static_cast<std::int64_t>(st.st_size);
    // Whole milliseconds, the rest cut off: 5 s and 250999999 ns give 5250.
    out.modifiedMs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    out.volume = static_cast<std::uint64_t>(st.st_dev);
    out.id = static_cast<std::uint64_t>(st.st_ino);
    return out;
}

#endif

} // namespace orvanti
