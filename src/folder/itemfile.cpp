/*
 * Decides whether a name can become a file or folder of a study, and whether a recording directory
 * can take files. Both name checks run the same list of rules, which stops at the first one
 * broken; the item check then also measures the full recording file name. The directory check
 * creates a scratch file and removes it, and its findings are turned into a Status for callers
 * that need only pass or fail. Creating a subfolder ends with a flush of its parent.
 */
#include "folder/itemfile.h"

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

} // namespace

QString recordingFileName(const QString& itemno) { return QStringLiteral("w_%1.wav").arg(itemno); }

QString recordingPath(const QString& dir, const QString& itemno) { return dir + u'/' + recordingFileName(itemno); }

namespace {

// Why a name is refused: its rule, the reason in English, and the detail.
struct Refusal {
    const char* rule = nullptr; // null: the name is fine
    QString why;
    QString detail;
};

Refusal refused(const char* rule, const QString& why, const QString& detail = {}) { return Refusal{rule, why, detail}; }

// Windows' device names: a file or folder named so (with or without an
// extension) cannot be made there, or opens the device. The superscript
// digits count as digits to Windows too.
bool isReservedOnWindows(const QString& name)
{
    // Cut at the first dot, then stripped of blanks: "nul.tar.gz" gives "nul" and "con .txt" gives
    // "con".
    QString stem = name.section(u'.', 0, 0);
    while (stem.endsWith(u' '))
        stem.chop(1);
    stem = stem.toUpper();
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (stem == QLatin1String(device))
            return true;
    // Exactly four characters, so "COM10" passes, and so does "COM0", whose digit is outside 1 to
    // 9.
    if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))) {
        const QChar digit = stem.at(3);
        return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
    }
    return false;
}

// Gives the first rule broken, or a Refusal with a null rule. Length must stay the last test:
// checkItemName takes tooLong to mean that nothing else is wrong with the name.
Refusal portableRefusal(const QString& name)
{
    if (name.isEmpty())
        return refused(namerule::empty, QStringLiteral("it is empty"));
    // Tested before the leading dot, which would otherwise claim both names.
    if (name == QStringLiteral(".") || name == QStringLiteral(".."))
        return refused(namerule::dotName, QStringLiteral("it is a directory name"));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == u'/' || c == u'\\')
            return refused(namerule::separator, QStringLiteral("it holds a path separator"));
        if (c.category() == QChar::Other_Control)
            return refused(namerule::control, QStringLiteral("it holds a control character"));
        if (QStringLiteral("<>:\"|?*").contains(c))
            return refused(namerule::windowsChar, QStringLiteral("it holds '%1', which Windows does not allow in a name").arg(c), QString(c));
        // A valid pair is one character beyond U+FFFF: its second half is skipped here, so that
        // the surrogate test below meets only unpaired halves.
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return refused(namerule::surrogate, QStringLiteral("it holds an unpaired surrogate"));
    }
    if (name.startsWith(u'.'))
        return refused(namerule::leadingDot, QStringLiteral("it begins with a dot"));
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return refused(namerule::trailing, QStringLiteral("it ends with a dot or a blank, which Windows drops"));
    if (isReservedOnWindows(name))
        return refused(namerule::device, QStringLiteral("Windows reserves it for a device"));
    // Counted in UTF-8 bytes, not in QChars: 200 letters "é" make 400 bytes and are refused.
    if (name.toUtf8().size() > maxNameBytes)
        return refused(namerule::tooLong, QStringLiteral("it is longer than 255 bytes"));
    return {};
}

Reason nameReason(const QString& name, const Refusal& refusal, const QString& english)
{
    Reason r = Reason::of(ReasonKind::badName, {}, english);
    r.args = QStringList{name, QLatin1String(refusal.rule)};
    // The list has a third element only when there is a detail, so a reader must check its size
    // first.
    if (!refusal.detail.isEmpty())
        r.args << refusal.detail;
    return r;
}

} // namespace

Status checkPortableName(const QString& name)
{
    const Refusal refusal = portableRefusal(name);
    if (!refusal.rule)
        return Status::ok();
    // Both values go into one arg call: a name may hold "%2", which a second, chained call would
    // replace.
    return Status::fail(
        nameReason(name, refusal, QStringLiteral("\"%1\" cannot name a file or folder: %2").arg(name, refusal.why)));
}

Status checkItemName(const QString& itemno)
{
    Refusal refusal = portableRefusal(itemno);
    // The prefix and extension add 6 bytes: an item number of 250 ASCII letters passes the
    // portable check but makes 256 bytes, so 249 is the most. Any other refusal keeps its own
    // reason. The rule is compared by address, which works because the namerule arrays are inline
    // and have one address in the whole program.
    if ((!refusal.rule || refusal.rule == namerule::tooLong) && recordingFileName(itemno).toUtf8().size() > maxNameBytes)
        refusal = refused(namerule::tooLong, QStringLiteral("the file name would be longer than 255 bytes"));
    if (!refusal.rule)
        return Status::ok();
    Reason r = nameReason(
        itemno, refusal, QStringLiteral("item number \"%1\" cannot name a recording file: %2").arg(itemno, refusal.why));
    r.column = QStringLiteral("itemno");
    return Status::fail(r);
}

DirCheck inspectRecordingDir(const QString& dir)
{
    DirCheck check;
    const QFileInfo info(dir);
    // A symbolic link to a missing target counts as missing too, since exists() follows links.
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
        check.probe = probe.reason();
        return check;
    }
    // The file is closed before it is removed, because Windows may refuse to delete an open one.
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
    switch (check.fault) {
    case DirFault::none:
        return Status::ok();
    case DirFault::missing:
        return Status::fail(Reason::of(ReasonKind::fileMissing, dir, check.message));
    case DirFault::notFolder:
        return Status::fail(Reason::of(ReasonKind::notFolder, dir, check.message));
    case DirFault::notWritable:
        break;
    }
    // Keeps the kind of the scratch file's failure, but names the directory and its message
    // instead.
    Reason r = check.probe;
    r.file = dir;
    r.english = check.message;
    return Status::fail(std::move(r));
}

Status makeSubfolder(const QString& dir)
{
    if (Status made = makeDirectory(dir); !made)
        return Status::fail(made.reason().within(QStringLiteral("creating the recording folder \"%1\"").arg(dir)));
    // The parent is the text before the last slash, so `dir` must not end in one: "a/b/" would
    // flush "a/b" itself. When this fails, the new folder stays although a failure is returned.
    if (Status synced = syncDirectory(QFileInfo(dir).path()); !synced)
        return Status::fail(synced.reason().within(QStringLiteral("creating the recording folder \"%1\"").arg(dir)));
    return Status::ok();
}

} // namespace orvanti
