#pragma once
#include <QString>
#include <QtGlobal>

namespace orvanti {

// What tells a file replaced on disk from the one read before: device,
// inode, size and modification time (to the nanosecond).
struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(const QString& path);

} // namespace orvanti
