#include "folder/versions.h"

#include "folder/itemfile.h"
#include "storage/platformfile.h"

#include <QFile>
#include <QFileInfo>

#include <array>

namespace orvanti {

namespace testhooks {
Status (*versionStep)(const char* step) = nullptr;
} // namespace testhooks

namespace {

Status injected(const char* step)
{
    return testhooks::versionStep ? testhooks::versionStep(step) : Status::ok();
}

// Far more than a folder could hold of one item's takes within a millisecond.
constexpr int maxCounter = 10000;

// Whether the files at `a` and `b` hold the same bytes; false when either
// cannot be read.
bool sameBytes(const QString& a, const QString& b)
{
    QFile first(a), second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    for (;;) {
        const QByteArray x = first.read(64 * 1024), y = second.read(64 * 1024);
        if (x != y)
            return false;
        if (x.isEmpty())
            return first.atEnd() && second.atEnd();
    }
}

// A version of `target` that is there already: the earlier take kept by a
// save that was killed before its new take took the name, under one of the
// names this version would get (the same time, any counter). Empty when
// there is none.
QString versionKeptBefore(const QString& target, const QString& dir, const QDateTime& modified)
{
    const QString name = QFileInfo(target).fileName();
    for (int counter = 1; counter <= maxCounter; ++counter) {
        const QString candidate = dir + u'/' + versionName(name, modified, counter);
        if (!QFileInfo::exists(candidate))
            return {};
        if (sameBytes(candidate, target))
            return candidate;
    }
    return {};
}

// The steps of keepVersion. Each runs after the test hook's step of its
// name, and gives the first failure as it is; keepVersion says once what
// was being done.

// Runs `step` unless the test hook fails the step `name` first; gives what
// it gives.
template <class Step>
auto hooked(const char* name, Step step) -> decltype(step())
{
    if (Status s = injected(name); !s)
        return decltype(step())::fail(s.reason());
    return step();
}

// The folder of the versions, `dir`, in `parent`. A folder made now lasts
// only once its parent is flushed; without that a crash could take the
// folder, and the version in it, away.
Status makeVersionFolder(const QString& dir, const QString& parent)
{
    if (Status s = injected("folder"); !s)
        return s;
    const bool fresh = !QFileInfo(dir).isDir();
    if (Status made = makeDirectory(dir); !made)
        return made;
    return fresh ? syncDirectory(parent) : Status::ok();
}

// Copies `source` to its end into `copy`.
Status copyBytes(NativeFile& source, NativeFile& copy)
{
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        auto got = source.read(buffer.data(), static_cast<std::int64_t>(buffer.size()));
        if (!got)
            return Status::fail(got.reason());
        if (got.value() == 0)
            return Status::ok();
        if (Status written = copy.write(buffer.data(), got.value()); !written)
            return written;
    }
}

// Removes the scratch file `name` after a failure `why`, which it gives.
// Until the rename, a failure removes the scratch file; one left by a kill
// is cleared by removeStaleScratch like a save's.
Reason abandonScratch(const QString& name, const Reason& why)
{
    (void)removeFile(name);
    return why;
}

// `target` copied whole into a scratch file in `dir`, flushed and closed:
// the scratch file's path. A failure removes the scratch file.
Result<QString> copyToScratch(const QString& target, const QString& dir, const QDateTime& modified)
{
    using R = Result<QString>;
    auto opened = hooked("open", [&] { return NativeFile::openRead(target); });
    if (!opened)
        return R::fail(opened.reason());
    NativeFile source = std::move(opened).value();
    auto created = hooked("scratch", [&] { return NativeFile::createScratch(dir, saveScratchTemplate); });
    if (!created)
        return R::fail(created.reason());
    NativeFile copy = std::move(created).value();
    const QString scratchName = copy.path();
    const auto abandon = [&](const Reason& why) {
        (void)copy.close();
        return R::fail(abandonScratch(scratchName, why));
    };
    if (Status copied = hooked("copy", [&] { return copyBytes(source, copy); }); !copied)
        return abandon(copied.reason());
    (void)source.close();
    if (Status flushed = hooked("flush", [&] { return copy.flush(); }); !flushed)
        return abandon(flushed.reason());
    if (Status closed = copy.close(); !closed)
        return abandon(closed.reason());
    {
        // The name carries the time anyway; the file's own time is a
        // convenience for sorting, so a failure here is not one of the save.
        QFile stamped(scratchName);
        if (stamped.open(QIODevice::ReadWrite))
            stamped.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    return R::ok(scratchName);
}

// The scratch file renamed to the first free versionName of `fileName` in
// `dir`: the version's path. A failure removes the scratch file.
Result<QString> renameToVersion(const QString& scratchName, const QString& dir, const QString& fileName,
                                const QDateTime& modified)
{
    using R = Result<QString>;
    if (Status s = injected("rename"); !s)
        return R::fail(abandonScratch(scratchName, s.reason()));
    for (int counter = 1; counter <= maxCounter; ++counter) {
        const QString candidate = dir + u'/' + versionName(fileName, modified, counter);
        auto moved = renameNoReplace(scratchName, candidate);
        if (!moved)
            return R::fail(abandonScratch(scratchName, moved.reason()));
        if (moved.value())
            return R::ok(candidate);
    }
    return R::fail(abandonScratch(scratchName, Reason::of(ReasonKind::nameTaken, dir,
                                                          QStringLiteral("%1 versions of this time exist already")
                                                              .arg(maxCounter))));
}

// keepVersion's work, its versions in `dir`.
Result<QString> keepVersionIn(const QString& target, const QString& dir)
{
    using R = Result<QString>;
    const QFileInfo info(target);
    const QDateTime modified = info.lastModified();
    if (Status made = makeVersionFolder(dir, info.path()); !made)
        return R::fail(made.reason());
    // Kept already, by a save killed before its rename: one copy per take,
    // however many saves were cut off. Its rename may not have lasted yet.
    QString version = versionKeptBefore(target, dir, modified);
    if (version.isEmpty()) {
        auto scratch = copyToScratch(target, dir, modified);
        if (!scratch)
            return scratch;
        auto renamed = renameToVersion(scratch.value(), dir, info.fileName(), modified);
        if (!renamed)
            return renamed;
        version = renamed.value();
    }
    // The version is complete under its name now; what remains is making the
    // rename last, without which a crash could leave the folder without it.
    if (Status synced = hooked("sync", [&] { return syncDirectory(dir); }); !synced)
        return R::fail(synced.reason());
    return R::ok(version);
}

} // namespace

QString versionName(const QString& fileName, const QDateTime& modified, int counter)
{
    const QFileInfo info(fileName);
    QString name = info.completeBaseName() + u'_' + modified.toString(QStringLiteral("yyyyMMdd-HHmmss.zzz"));
    if (counter >= 2)
        name += u'_' + QString::number(counter);
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? name : name + u'.' + suffix;
}

Result<QString> keepVersion(const QString& target)
{
    const QString dir = QFileInfo(target).path() + u'/' + replacedFolder;
    auto kept = keepVersionIn(target, dir);
    if (!kept)
        return Result<QString>::fail(
            kept.reason().within(QStringLiteral("keeping the earlier take \"%1\" in \"%2\"").arg(target, dir)));
    return kept;
}

} // namespace orvanti
