/*
 * Turns the codes typed for a participant and a session into checked folder names, and those into
 * the folder the takes are saved in. makeStudyCodes passes each code that is given through
 * checkCode, and a refusal comes back as a Reason that names the field. recordingFolder and
 * makeRecordingFolder then join the codes below the given root without checking them again, so the
 * two must keep the same order of levels.
 */
#include "folder/participant.h"

#include "folder/itemfile.h"
#include "folder/versions.h"

#include <QDir>
#include <QFileInfo>

namespace orvanti {
namespace {

// A code refused by one of its own rules (namerule::codeTooLong ...).
Result<QString> refusedCode(const QString& code, const char* rule, const QString& why, const QString& detail = {})
{
    Reason r = Reason::of(ReasonKind::badName, {}, QStringLiteral("\"%1\" cannot name a file or folder: %2").arg(code, why));
    r.args = QStringList{code, QLatin1String(rule)};
    if (!detail.isEmpty())
        r.args << detail;
    return Result<QString>::fail(r);
}

// The failure of the code in `field` ("participant" or "session"), said as
// the command line's option says it.
Reason inField(Reason r, const char* field)
{
    r.column = QLatin1String(field);
    r.english = QStringLiteral("the %1 code: %2").arg(QLatin1String(field), r.english);
    return r;
}

} // namespace

Result<QString> checkCode(const QString& typed)
{
    using R = Result<QString>;
    // Trimmed and composed first, so that the checks, the length and the folder all see one
    // spelling: "e" with a combining acute counts as one character, not two.
    const QString code = typed.trimmed().normalized(QString::NormalizationForm_C);
    if (Status named = checkPortableName(code); !named)
        return R::fail(named.reason());
    // Counted in code points, since size() of the QString itself counts UTF-16 units: 40
    // characters outside the basic plane are 80 units, yet pass.
    if (code.toUcs4().size() > maxCodeLength) {
        return refusedCode(code, namerule::codeTooLong,
                           QStringLiteral("it is longer than %1 characters").arg(maxCodeLength),
                           QString::number(maxCodeLength));
    }
    // Case folded: Windows and macOS fold case in names, and "Replaced" is
    // the folder "replaced" there.
    for (const QString& own : {replacedFolder, partialFolder}) {
        if (code.toCaseFolded() == own)
            return refusedCode(code, namerule::ownFolder, QStringLiteral("the program keeps its own folder \"%1\" there").arg(own));
    }
    return R::ok(code);
}

Result<StudyCodes> makeStudyCodes(const QString& participant, const QString& session)
{
    using R = Result<StudyCodes>;
    StudyCodes codes;
    if (participant.trimmed().isEmpty()) {
        if (!session.trimmed().isEmpty()) {
            Reason r = Reason::of(ReasonKind::badName, {}, QStringLiteral("a session needs a participant"));
            r.column = QStringLiteral("session");
            r.args = QStringList{session.trimmed(), QLatin1String(namerule::noParticipant)};
            return R::fail(r);
        }
        return R::ok(codes);
    }
    const Result<QString> p = checkCode(participant);
    if (!p)
        return R::fail(inField(p.reason(), "participant"));
    codes.participant_ = p.value();
    if (!session.trimmed().isEmpty()) {
        const Result<QString> s = checkCode(session);
        if (!s)
            return R::fail(inField(s.reason(), "session"));
        codes.session_ = s.value();
    }
    return R::ok(codes);
}

QString recordingFolder(const QString& wavpath, const StudyCodes& codes)
{
    QString folder = wavpath;
    if (!codes.participant().isEmpty())
        folder += u'/' + codes.participant();
    if (!codes.session().isEmpty())
        folder += u'/' + codes.session();
    return folder;
}

Status makeRecordingFolder(const QString& wavpath, const StudyCodes& codes)
{
    QString folder = wavpath;
    // A session is set only below a participant, so the first empty code ends the path; the parent
    // is made before its child.
    for (const QString& part : {codes.participant(), codes.session()}) {
        if (part.isEmpty())
            break;
        folder += u'/' + part;
        if (Status made = makeSubfolder(folder); !made)
            return made;
    }
    return Status::ok();
}

QString listNameInFolder(const QString& path)
{
    if (QFileInfo(path).isRelative())
        return QDir::cleanPath(path);
    const QString relative = QDir::current().relativeFilePath(path);
    // Tested with the slash, so that a file named "..list.csv" in the folder still counts as
    // inside. On Windows a path on another drive stays absolute.
    if (relative.startsWith(QStringLiteral("../")) || relative == QStringLiteral("..") || QFileInfo(relative).isAbsolute())
        return path;
    return relative;
}

} // namespace orvanti
