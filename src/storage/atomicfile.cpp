#include "storage/atomicfile.h"

#include "storage/itemfile.h"
#include "storage/platformfile.h"

#include <QFileInfo>

#include <utility>

namespace orvanti {

Status writeFileAtomic(const QString& target, const QByteArray& bytes)
{
    const QString dir = QFileInfo(target).path();
    auto opened = NativeFile::createScratch(dir, saveScratchTemplate);
    if (!opened)
        return Status::fail(QStringLiteral("writing \"%1\": %2").arg(target, opened.error()));
    NativeFile scratch = std::move(opened).value();
    const QString scratchName = scratch.path();
    const auto fail = [&](const QString& why) {
        (void)scratch.close();
        // The scratch file is ours alone; a failure to remove it leaves a
        // file that removeStaleScratch clears at the next start.
        (void)removeFile(scratchName);
        return Status::fail(QStringLiteral("writing \"%1\": %2").arg(target, why));
    };
    if (Status written = scratch.write(bytes.constData(), bytes.size()); !written)
        return fail(written.error());
    if (Status flushed = scratch.flush(); !flushed)
        return fail(flushed.error());
    if (Status closed = scratch.close(); !closed)
        return fail(closed.error());
    if (Status replaced = replaceFile(scratchName, target); !replaced)
        return fail(replaced.error());
    if (Status synced = syncDirectory(dir); !synced)
        return Status::fail(QStringLiteral("wrote \"%1\", but %2; it may not be on disk yet").arg(target, synced.error()));
    return Status::ok();
}

} // namespace orvanti
