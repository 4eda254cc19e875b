/*
 * Builds the names of recording files, checks that an item number and a folder can carry them, and
 * clears scratch files left by a save or probe that was cut off. checkItemName measures the very
 * name that recordingFileName makes, so a change to that name changes the limit too.
 * inspectRecordingDir tries a folder by making a probe file in it, checkRecordingDir reduces the
 * answer to a Status, and removeStaleScratch finds leftovers by the same templates that the
 * scratch files are made from.
 */
#include "storage/itemfile.h"

#include "storage/platformfile.h"

#include <QChar>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <string_view>

namespace orvanti {

namespace {
constexpr qsizetype maxNameBytes = 255; // NAME_MAX on the file systems in use

// Whether `name` is what mkstemp makes of `pattern`: the same text, with
// each X replaced by an ASCII letter or digit.
bool fitsTemplate(const QByteArray& name, std::string_view pattern)
{
    // Equal length keeps every index below in range. For ".rec-XXXXXX.part", 16 bytes,
    // ".rec-a1B2c3.part" fits and ".rec-a1B2c.part" is one byte short.
    if (static_cast<std::size_t>(name.size()) != pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = name[static_cast<qsizetype>(i)];
        if (pattern[i] == 'X') {
            // Spelled out because isalnum depends on the locale and may accept other bytes.
            const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (!alnum)
                return false;
        } else if (c != pattern[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

QString recordingFileName(const QString& itemno) { return QStringLiteral("w_%1.wav").arg(itemno); }

QString recordingPath(const QString& dir, const QString& itemno) { return dir + u'/' + recordingFileName(itemno); }

Status checkItemName(const QString& itemno)
{
    // `rule` names the rule broken for texts (itemfile.h), `why` says it in English.
    const auto refuse = [&](const char* rule, const char* why) {
        Reason r = Reason::of(ReasonKind::badName, {},
                              QStringLiteral("item number \"%1\" cannot name a recording file: %2")
                                  .arg(itemno, QString::fromUtf8(why)));
        r.args = QStringList{itemno, QString::fromLatin1(rule)};
        return Status::fail(std::move(r));
    };
    if (itemno.isEmpty())
        return refuse("empty", "it is empty");
    if (itemno == QStringLiteral(".") || itemno == QStringLiteral(".."))
        return refuse("dots", "it is a directory name");
    for (qsizetype i = 0; i < itemno.size(); ++i) {
        const QChar c = itemno[i];
        if (c == u'/' || c == u'\\')
            return refuse("separator", "it holds a path separator");
        if (c.category() == QChar::Other_Control)
            return refuse("control", "it holds a control character");
        // A proper pair is one character beyond the 16-bit range; both halves are stepped over, so
        // that the low one is not taken for a lone surrogate below.
        if (c.isHighSurrogate() && i + 1 < itemno.size() && itemno[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return refuse("surrogate", "it holds an unpaired surrogate");
    }
    // Measured after the loop, since UTF-8 cannot carry a lone surrogate. "w_" and ".wav" take 6
    // of the 255 bytes: 249 ASCII letters pass and 250 do not; of two-byte letters, 124 pass and
    // 125 do not.
    const QByteArray name = recordingFileName(itemno).toUtf8();
    if (name.size() > maxNameBytes)
        return refuse("long", "the file name would be longer than 255 bytes");
    return Status::ok();
}

DirCheck inspectRecordingDir(const QString& dir)
{
    DirCheck check;
    const QFileInfo info(dir);
    // Asked before isDir, which is false for a missing path too and would report it as not a
    // directory.
    if (!info.exists()) {
        check.fault = DirFault::missing;
        check.message = QStringLiteral("recording directory \"%1\" does not exist").arg(dir);
        return check;
    }
    if (!info.isDir()) {
        check.fault = DirFault::notFolder;
        check.message = QStringLiteral("recording directory \"%1\" is not a directory").arg(dir);
        return check;
    }
    auto probe = NativeFile::createScratch(dir, probeScratchTemplate, &check.reason);
    if (!probe) {
        check.fault = DirFault::notWritable;
        check.message = QStringLiteral("recording directory \"%1\" cannot be written: %2").arg(dir, probe.error());
        return check;
    }
    const QString probePath = probe.value().path();
    // Only whether the file could be made matters; the probe goes at once,
    // and one left behind is cleared by removeStaleScratch.
    (void)probe.value().close();
    (void)removeFile(probePath);
    return check;
}

Status checkRecordingDir(const QString& dir)
{
    const DirCheck check = inspectRecordingDir(dir);
    return check.fault == DirFault::none ? Status::ok() : Status::fail(check.message);
}

Status makeSubfolder(const QString& dir)
{
    if (Status made = makeDirectory(dir); !made)
        return Status::fail(made.reason().within(QStringLiteral("creating the recording folder \"%1\"").arg(dir)));
    // `dir` must come without a trailing slash: the path of "a/b" is its parent "a", but that of
    // "a/b/" is "a/b" itself.
    if (Status synced = syncDirectory(QFileInfo(dir).path()); !synced)
        return Status::fail(synced.reason().within(QStringLiteral("creating the recording folder \"%1\"").arg(dir)));
    return Status::ok();
}

ScratchCleanup removeStaleScratch(const QString& dir, const QDateTime& modifiedBefore)
{
    ScratchCleanup out;
    // Both templates begin with a dot, which hides the files on POSIX, so without Hidden none
    // would be listed there.
    const QStringList hidden = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : hidden) {
        const QByteArray encoded = QFile::encodeName(name);
        if (!fitsTemplate(encoded, saveScratchTemplate) && !fitsTemplate(encoded, probeScratchTemplate))
            continue;
        const QString path = dir + u'/' + name;
        // A link or a folder that happens to bear such a name is not ours.
        if (!isPlainFile(path))
            continue;
        // A file changed exactly at `modifiedBefore` is kept.
        if (modifiedBefore.isValid() && !(QFileInfo(path).lastModified() < modifiedBefore))
            continue;
        // One file that cannot be removed is noted, and the rest are still tried.
        if (Status removed = removeFile(path); !removed) {
            out.problems << QStringLiteral("%1 (the scratch file of a save that was cut off)").arg(removed.error());
            continue;
        }
        out.removed << name;
    }
    return out;
}

} // namespace orvanti
