/*
 * Takes a snapshot of a file's metadata, so that two snapshots of one path can be compared with
 * FileIdentity's ==. Windows asks through a short-lived handle, other systems through stat();
 * neither reads the file's content. A failed query gives a default FileIdentity, with exists
 * false.
 */
#include "stimuli/fileidentity.h"

#ifdef _WIN32
#include "core/windowsapi.h"

#include <QDir>
#else
#include <QFile>

#include <sys/stat.h>
#endif

namespace orvanti {

#ifdef _WIN32
namespace {
// Owner of a Win32 file handle opened only to read its attributes.
class AttributeHandle {
public:
    // Full sharing lets other programs read, write, rename or delete the file meanwhile;
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder too.
    explicit AttributeHandle(const QString& path)
        : h_(::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr))
    {
    }
    ~AttributeHandle()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
    }
    // A copy would close the same handle a second time.
    AttributeHandle(const AttributeHandle&) = delete;
    AttributeHandle& operator=(const AttributeHandle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};
} // namespace

// The volume's serial number and the file index stand for device and inode;
// the last write time (100 ns since 1601) gives the modification time.
FileIdentity identityOf(const QString& path)
{
    const AttributeHandle file(path);
    BY_HANDLE_FILE_INFORMATION info{};
    // Either failure gives the same empty identity, so two failed lookups compare equal.
    if (file.get() == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(file.get(), &info))
        return {};
    FileIdentity id;
    id.exists = true;
    id.device = info.dwVolumeSerialNumber;
    // Widened before the shift, which would otherwise push the high half out of 32 bits: high 1,
    // low 5 gives 4294967301.
    id.inode = (static_cast<quint64>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.size = static_cast<qint64>((static_cast<quint64>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    const quint64 ticks = (static_cast<quint64>(info.ftLastWriteTime.dwHighDateTime) << 32)
                          | info.ftLastWriteTime.dwLowDateTime;
    id.mtimeNs = static_cast<qint64>(ticks) * 100;
    return id;
}
#else
FileIdentity identityOf(const QString& path)
{
    struct stat st {};
    // stat() follows symbolic links, so a link yields its target's identity.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    FileIdentity id;
    id.exists = true;
    id.device = static_cast<quint64>(st.st_dev);
    id.inode = static_cast<quint64>(st.st_ino);
    id.size = static_cast<qint64>(st.st_size);
#ifdef __APPLE__
    const struct timespec& mtime = st.st_mtimespec;
#else
    const struct timespec& mtime = st.st_mtim;
#endif
    // Widened before multiplying: 2 s and 5 ns give 2000000005.
    id.mtimeNs = static_cast<qint64>(mtime.tv_sec) * 1'000'000'000 + mtime.tv_nsec;
    return id;
}
#endif

} // namespace orvanti
