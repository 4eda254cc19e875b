/*
 * Replaces a file's contents by filling a scratch file in the same folder and renaming it over the
 * target, each step running only once the one before has succeeded.
 */
#include "storage/atomicfile.h"

#include "storage/scratch.h"
#include "storage/platformfile.h"

#include <QFileInfo>

#include <utility>

namespace orvanti {

Status writeFileAtomic(const QString& target, const QByteArray& bytes)
{
    // A bare name such as "scores.csv" gives ".", so the rename stays within one folder.
    const QString dir = QFileInfo(target).path();
    auto opened = NativeFile::createScratch(dir, saveScratchTemplate);
    if (!opened)
        return Status::fail(opened.reason().within(QStringLiteral("writing \"%1\"").arg(target)));
    NativeFile scratch = std::move(opened).value();
    const QString scratchName = scratch.path();
    // Closes before removing, since Windows can refuse to delete an open file.
    const auto fail = [&](const Reason& why) {
        (void)scratch.close();
        // The scratch file is ours alone; a failure to remove it leaves a
        // file that removeStaleScratch clears at the next start.
        (void)removeFile(scratchName);
        return Status::fail(why.within(QStringLiteral("writing \"%1\"").arg(target)));
    };
    if (Status written = scratch.write(bytes.constData(), bytes.size()); !written)
        return fail(written.reason());
    if (Status flushed = scratch.flush(); !flushed)
        return fail(flushed.reason());
    // Closed ahead of the rename, and checked because a close can still report a write error.
    if (Status closed = scratch.close(); !closed)
        return fail(closed.reason());
    if (Status replaced = replaceFile(scratchName, target); !replaced)
        return fail(replaced.reason());
    // No `fail` here: the scratch name has already become `target`, which holds the new bytes.
    if (Status synced = syncDirectory(dir); !synced) {
        Reason why = synced.reason();
        why.english = QStringLiteral("wrote \"%1\", but %2; it may not be on disk yet").arg(target, why.english);
        return Status::fail(why);
    }
    return Status::ok();
}

} // namespace orvanti
