/*
 * Turns the participant and session codes a user types into folder names, and builds or creates
 * the recording path from them. makeStudyCodes passes each typed code through checkCode, which
 * gives back a cleaned code or a reason in Chinese, and keeps the cleaned form. recordingFolder
 * and makeRecordingFolder both append participant, then session, one as text and the other on
 * disk, so a change of layout has to be made in both. listNameInFolder stands apart and shortens a
 * list's path.
 */
#include "study/participant.h"

#include "storage/itemfile.h"

#include <QDir>
#include <QFileInfo>

namespace orvanti {
namespace {

// Windows' device names: a folder named so (with or without an extension)
// cannot be made there, or opens the device. The superscript digits count
// as digits to Windows too.
bool isReservedOnWindows(const QString& code)
{
    QString stem = code.section(u'.', 0, 0);
    // "nul .txt" has the stem "nul ", which must lose its blank to match.
    while (stem.endsWith(u' '))
        stem.chop(1);
    stem = stem.toUpper();
    for (const char* name : {"CON", "PRN", "AUX", "NUL"})
        if (stem == QLatin1String(name))
            return true;
    if (stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))) {
        const QChar digit = stem.at(3);
        return (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3';
    }
    return false;
}

} // namespace

Result<QString> checkCode(const QString& typed)
{
    using R = Result<QString>;
    // Composed form, so that an accented letter typed as one character or as letter plus accent
    // gives one folder, not two. All checks below see this cleaned text, and it is what the caller
    // gets.
    const QString code = typed.trimmed().normalized(QString::NormalizationForm_C);
    if (code.isEmpty())
        return R::fail(QStringLiteral(u"代號是空的"));
    if (code == QStringLiteral(".") || code == QStringLiteral(".."))
        return R::fail(QStringLiteral(u"代號不可為「.」或「..」"));
    if (code.startsWith(u'.'))
        return R::fail(QStringLiteral(u"代號不可以「.」開頭"));
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'/' || c == u'\\')
            return R::fail(QStringLiteral(u"代號不可含有「/」或「\\」"));
        if (c.category() == QChar::Other_Control)
            return R::fail(QStringLiteral(u"代號不可含有控制字元"));
        if (QStringLiteral("<>:\"|?*").contains(c))
            return R::fail(QStringLiteral(u"代號不可含有「%1」（Windows 不允許用於資料夾名稱的字元：< > : \" | ? *）").arg(c));
        // A valid pair is stepped over whole, so the test below meets unpaired halves alone.
        if (c.isHighSurrogate() && i + 1 < code.size() && code.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            return R::fail(QStringLiteral(u"代號含有無效的字元"));
    }
    if (code.endsWith(u'.') || code.endsWith(u' '))
        return R::fail(QStringLiteral(u"代號結尾不可為「.」或空白"));
    if (isReservedOnWindows(code))
        return R::fail(QStringLiteral(u"「%1」是 Windows 保留的裝置名稱，不能作為資料夾名稱").arg(code));
    // Counted in code points: a character outside the basic plane is one here, though size() would
    // count two.
    if (code.toUcs4().size() > maxCodeLength)
        return R::fail(QStringLiteral(u"代號超過 %1 個字").arg(maxCodeLength));
    // Bytes, not characters: at 3 bytes each, 85 Chinese characters make 255 and pass this test,
    // 86 make 258 and fail.
    if (code.toUtf8().size() > 255)
        return R::fail(QStringLiteral(u"代號作為資料夾名稱太長（超過 255 位元組）"));
    return R::ok(code);
}

Result<StudyCodes> makeStudyCodes(const QString& participant, const QString& session)
{
    using R = Result<StudyCodes>;
    StudyCodes codes;
    if (participant.trimmed().isEmpty()) {
        // A session alone would land in the participant's place in the path. With both empty the
        // codes stay empty, and recordingFolder gives the base path itself.
        if (!session.trimmed().isEmpty())
            return R::fail(QStringLiteral(u"有場次時也需要受試者代號"));
        return R::ok(codes);
    }
    const Result<QString> p = checkCode(participant);
    if (!p)
        return R::fail(QStringLiteral(u"受試者代號「%1」無法使用：%2").arg(participant, p.error()));
    codes.participant_ = p.value();
    if (!session.trimmed().isEmpty()) {
        const Result<QString> s = checkCode(session);
        if (!s)
            return R::fail(QStringLiteral(u"場次「%1」無法使用：%2").arg(session, s.error()));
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
    // Parent before child. If the session's folder fails, the participant's folder just made
    // stays.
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
    // From /data/test, "/data/test/a.csv" becomes "a.csv", while "/data/b.csv" would become
    // "../b.csv" and is given back as it came. The result is still absolute when no relative path
    // exists, as between two Windows drives.
    const QString relative = QDir::current().relativeFilePath(path);
    if (relative.startsWith(QStringLiteral("../")) || relative == QStringLiteral("..") || QFileInfo(relative).isAbsolute())
        return path;
    return relative;
}

} // namespace orvanti
