#include "session/testfolder.h"

#include "session/texts.h"

#include "session/studyentry.h"
#include "folder/itemfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orvanti {
namespace {

struct Part {
    const char* path;
    bool folder;
};
// Matches what the start-up reads: the default list, the record button's
// image, the window icon, and the folder the recordings go to.
constexpr Part neededParts[] = {
    {"lomira.csv", false}, {"pic/ok.png", false}, {"r.ico", false}, {"picrecwav", true}};

bool isEmptyFolder(const QString& folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

// A failure of the demo set's copy about `file`; `system` is Qt's or the
// system's own text, when there is one.
Status refuse(ReasonKind kind, const QString& file, const QString& english, const QString& system = {})
{
    Reason r = Reason::of(kind, file, english);
    r.system = system;
    return Status::fail(std::move(r));
}

Status copyFile(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return refuse(ReasonKind::cannotCopyFile, from, QStringLiteral("%1: cannot read: %2").arg(from, in.errorString()),
                      in.errorString());
    QFile out(to);
    if (out.exists())
        return refuse(ReasonKind::nameTaken, to, QStringLiteral("%1 exists already; the demo set replaces nothing").arg(to));
    // NewOnly: created here or not at all, also if another program makes the
    // file between the check above and this open.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return refuse(ReasonKind::cannotCopyFile, to, QStringLiteral("%1: cannot create: %2").arg(to, out.errorString()),
                      out.errorString());
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError || out.write(bytes) != bytes.size() || !out.flush()) {
        const QString why = in.error() != QFileDevice::NoError ? in.errorString() : out.errorString();
        out.remove();
        return refuse(ReasonKind::cannotCopyFile, to, QStringLiteral("%1: cannot copy to %2: %3").arg(from, to, why), why);
    }
    return Status::ok();
}

} // namespace

QStringList missingParts(const QString& folder)
{
    QStringList missing;
    const QDir dir(folder);
    for (const Part& part : neededParts) {
        const QFileInfo info(dir.filePath(QString::fromLatin1(part.path)));
        if (part.folder ? !info.isDir() : !info.isFile())
            missing << QString::fromLatin1(part.path) + (part.folder ? QStringLiteral("/") : QString());
    }
    return missing;
}

Status enterTestFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.exists())
        return refuse(ReasonKind::noSuchFolder, folder, QStringLiteral("%1: no such folder").arg(folder));
    if (!info.isDir())
        return refuse(ReasonKind::notAFolder, folder, QStringLiteral("%1: not a folder").arg(folder));
    if (!QDir::setCurrent(folder))
        return refuse(ReasonKind::cannotEnterFolder, folder, QStringLiteral("%1: cannot enter the folder").arg(folder));
    return Status::ok();
}

QString findDemoSet(const QString& executableDir, const QString& buildTreeDemo)
{
    const QString installed = QDir(executableDir).absoluteFilePath(QStringLiteral("../share/orvanti/demo"));
    for (const QString& candidate : {installed, buildTreeDemo})
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            return QDir::cleanPath(candidate);
    return {};
}

Status copyDemoSet(const QString& demo, const QString& target)
{
    const QDir from(demo);
    if (!from.exists())
        return refuse(ReasonKind::demoSetMissing, demo, QStringLiteral("%1: the demo set is missing").arg(demo));
    const QDir to(target);
    for (const QFileInfo& entry : from.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString destination = to.filePath(entry.fileName());
        if (entry.isDir()) {
            const QFileInfo existing(destination);
            if (existing.exists() && !existing.isDir())
                return refuse(ReasonKind::nameTaken, destination,
                              QStringLiteral("%1 exists already and is not a folder").arg(destination));
            if (!existing.exists() && !to.mkdir(entry.fileName()))
                return refuse(ReasonKind::cannotCreateFolder, destination,
                              QStringLiteral("%1: cannot create the folder").arg(destination));
            if (Status copied = copyDemoSet(entry.filePath(), destination); !copied)
                return copied;
        } else if (Status copied = copyFile(entry.filePath(), destination); !copied) {
            return copied;
        }
    }
    return Status::ok();
}

QString chooseTestFolder(Dialogs& dialogs, const QString& startDir, const QString& demo)
{
    const QString title = texts::testFolderTitle();
    QString dir = startDir;
    for (;;) {
        const QString chosen = dialogs.chooseFolder(texts::chooseTestFolderTitle(), dir);
        if (chosen.isEmpty())
            return {};
        dir = chosen;
        const QStringList missing = missingParts(chosen);
        if (missing.isEmpty())
            return chosen;

        const bool offerDemo = !demo.isEmpty() && isEmptyFolder(chosen);
        const QString recordings = wavpath + u'/';
        const bool offerCreate = missing == QStringList{recordings};
        QString message;
        if (offerDemo)
            message = texts::testFolderEmpty(chosen, missing);
        else if (offerCreate)
            message = texts::testFolderLacksRecordings(chosen, recordings);
        else
            message = texts::testFolderLacksFiles(chosen, missing);
        const Dialogs::FolderOffer offer = offerDemo ? Dialogs::FolderOffer::demo
            : offerCreate                            ? Dialogs::FolderOffer::recordingFolder
                                                     : Dialogs::FolderOffer::none;
        switch (dialogs.askAboutFolder(title, message, offer)) {
        case Dialogs::FolderAnswer::cancel:
            return {};
        case Dialogs::FolderAnswer::chooseAgain:
            continue;
        case Dialogs::FolderAnswer::fillWithDemo:
            if (!offerDemo)
                continue; // not offered for this folder
            if (Status filled = copyDemoSet(demo, chosen); !filled) {
                dialogs.warn(title, texts::demoSetNotCopied(texts::reason(filled.reason())));
                continue;
            }
            if (missingParts(chosen).isEmpty())
                return chosen;
            continue; // an incomplete demo set: the next box names what is missing
        case Dialogs::FolderAnswer::createRecordingFolder:
            if (!offerCreate)
                continue; // not offered for this folder
            if (Status made = makeSubfolder(QDir(chosen).filePath(wavpath)); !made) {
                dialogs.warn(title, texts::folderNotMade(recordings, texts::reason(made.reason())));
                continue;
            }
            if (missingParts(chosen).isEmpty())
                return chosen;
            continue;
        }
    }
}

std::optional<TestStart> chooseTestStart(Dialogs& dialogs, const QString& startDir, const QString& demo,
                                         const StudyCodes& given)
{
    const QString folder = chooseTestFolder(dialogs, startDir, demo);
    if (folder.isEmpty())
        return std::nullopt;
    const std::optional<StudyCodes> codes = askStudyCodes(dialogs, given);
    if (!codes)
        return std::nullopt;
    return TestStart{folder, *codes};
}

} // namespace orvanti
