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
    using R = Result<QString>;
    const QFileInfo info(target);
    const QString dir = info.path() + u'/' + replacedFolder;
    const QDateTime modified = info.lastModified();
    const auto failed = [&](const Reason& why) {
        return R::fail(why.within(QStringLiteral("keeping the earlier take \"%1\" in \"%2\"").arg(target, dir)));
    };

    if (Status s = injected("folder"); !s)
        return failed(s.reason());
    // A folder made now lasts only once its parent is flushed; without that
    // a crash could take the folder, and the version in it, away.
    const bool fresh = !QFileInfo(dir).isDir();
    if (Status made = makeDirectory(dir); !made)
        return failed(made.reason());
    if (fresh) {
        if (Status synced = syncDirectory(info.path()); !synced)
            return failed(synced.reason());
    }

    // Kept already, by a save killed before its rename: one copy per take,
    // however many saves were cut off. Its rename may not have lasted yet.
    if (const QString kept = versionKeptBefore(target, dir, modified); !kept.isEmpty()) {
        if (Status s = injected("sync"); !s)
            return failed(s.reason());
        if (Status synced = syncDirectory(dir); !synced)
            return failed(synced.reason());
        return R::ok(kept);
    }

    if (Status s = injected("open"); !s)
        return failed(s.reason());
    auto opened = NativeFile::openRead(target);
    if (!opened)
        return failed(opened.reason());
    NativeFile source = std::move(opened).value();

    if (Status s = injected("scratch"); !s)
        return failed(s.reason());
    auto created = NativeFile::createScratch(dir, saveScratchTemplate);
    if (!created)
        return failed(created.reason());
    NativeFile copy = std::move(created).value();
    const QString scratchName = copy.path();
    // Until the rename, a failure removes the scratch file; one left by a
    // kill is cleared by removeStaleScratch like a save's.
    const auto abandon = [&](const Reason& why) {
        (void)copy.close();
        (void)removeFile(scratchName);
        return failed(why);
    };

    if (Status s = injected("copy"); !s)
        return abandon(s.reason());
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        auto got = source.read(buffer.data(), static_cast<std::int64_t>(buffer.size()));
        if (!got)
            return abandon(got.reason());
        if (got.value() == 0)
            break;
        if (Status written = copy.write(buffer.data(), got.value()); !written)
            return abandon(written.reason());
    }
    (void)source.close();

    if (Status s = injected("flush"); !s)
        return abandon(s.reason());
    if (Status flushed = copy.flush(); !flushed)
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

    if (Status s = injected("rename"); !s)
        return abandon(s.reason());
    QString version;
    for (int counter = 1; counter <= maxCounter && version.isEmpty(); ++counter) {
        const QString candidate = dir + u'/' + versionName(info.fileName(), modified, counter);
        auto moved = renameNoReplace(scratchName, candidate);
        if (!moved)
            return abandon(moved.reason());
        if (moved.value())
            version = candidate;
    }
    if (version.isEmpty())
        return abandon(Reason::of(ReasonKind::nameTaken, dir,
                                  QStringLiteral("%1 versions of this time exist already").arg(maxCounter)));

    // The version is complete under its name now; what remains is making the
    // rename last, without which a crash could leave the folder without it.
    if (Status s = injected("sync"); !s)
        return failed(s.reason());
    if (Status synced = syncDirectory(dir); !synced)
        return failed(synced.reason());
    return R::ok(version);
}

} // namespace orvanti
