/*
 * Puts English failure messages into Chinese by matching their text. reasonInChinese tries the
 * item number message first, then splits off file and line and walks a table of patterns; a
 * message that fits none is quoted whole after a general lead. The patterns repeat the English
 * wording, so a message reworded where it is made ends at that lead until its pattern is changed
 * too. pictureReasonInChinese goes the other way: it looks at the file on disk and turns to the
 * decoder's message when the disk explains nothing.
 */
#include "study/reasons.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <utility>

namespace orvanti {

namespace {

const QString saveAsCsv = QStringLiteral(u"請在試算表中另存為「CSV UTF-8」後重新選擇。");

// One known reason: the English pattern (anchored, after "<file>:<line>: "
// or "<file>: ") and its Chinese text, whose %1, %2 are the pattern's groups.
struct Known {
    // A regular expression, so literal brackets are escaped; the anchors are added where it is
    // compiled.
    const char* english;
    const char16_t* chinese;
    bool remedyIsSave; // add "save it as CSV UTF-8"
};

// The first match wins, so order counts: "cannot read the stimulus list: (.*)" has to stand before
// "cannot read the .*: (.*)", which would match the same message. A pattern's groups must agree in
// number and order with the markers in its Chinese text.
const Known knownReasons[] = {
    {"the header row is missing", u"沒有標題列。第一行須是欄名：itemno,picname,showord。", false},
    {"quoted cell is never closed", u"有一格以引號開始，卻一直沒有結束的引號。請檢查這一格。", false},
    {"the text is neither UTF-8 nor Big5 \\(code page 950\\).*", u"文字既不是 UTF-8 也不是 Big5 編碼。", true},
    {"text is not valid UTF-8", u"文字不是有效的 UTF-8 編碼。", true},
    {"the file is UTF-16 text.*", u"檔案是 UTF-16 文字，不是 UTF-8。", true},
    {"the file is a spreadsheet workbook.*", u"這是試算表的活頁簿（xlsx、ods 或 xls），不是 CSV 文字檔。", true},
    {"the text holds a NUL byte", u"文字中有 NUL 位元組，這不是 CSV 文字檔。", true},
    {"the header has no column \"(.*)\"", u"標題列沒有「%1」欄。資料檔須有 itemno、picname、showord 三欄。", false},
    {"the columns are separated by \";\".*", u"欄位以分號「;」分隔，須以逗號分隔。", true},
    {"the columns are separated by tabs.*", u"欄位以 Tab 分隔，須以逗號分隔。", true},
    {"the header names the column \"(.*)\" more than once", u"標題列中「%1」欄出現不只一次。請刪除或改名重複的欄。", false},
    {"the row has (\\d+) cells but the header names (\\d+) columns",
     u"這一列有 %1 格，但標題列只有 %2 欄。請刪除多出的儲存格，或在標題列補上欄名。", false},
    {"cannot open the stimulus list: (.*)", u"無法開啟（%1）。請確認檔案存在，而且可以讀取。", false},
    {"cannot read the stimulus list: (.*)", u"無法讀取（%1）。請確認檔案可以讀取。", false},
    {"the file is larger than (\\d+) MB.*", u"檔案大於 %1 MB，不像是題目清單。請確認選的是正確的檔案。", false},
    {"no such folder", u"找不到這個目錄。請確認路徑正確。", false},
    {"not a folder", u"這不是目錄。", false},
    {"cannot enter the folder", u"無法進入這個目錄，請確認有權限讀取。", false},
    {"the demo set is missing", u"找不到示範檔案，程式可能沒有完整安裝。", false},
    {"cannot create the folder", u"無法建立這個目錄，請確認所在位置可以寫入。", false},
    {"cannot read the .*: (.*)", u"無法讀取（%1）。請確認程式目錄中有這個檔案。", false},
};

} // namespace

QString reasonInChinese(const QString& message)
{
    // An item number that cannot name a file (storage/itemfile.h).
    static const QRegularExpression itemName(QStringLiteral("^item number \"(.*)\" cannot name a recording file: (.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    if (const auto m = itemName.match(message); m.hasMatch()) {
        // Compared whole, not as patterns, so each English text must equal the message's second
        // group to the letter.
        static const std::pair<const char*, const char16_t*> whys[] = {
            {"it is empty", u"題號是空的"},
            {"it is a directory name", u"「.」和「..」是目錄的名稱"},
            {"it holds a path separator", u"題號含有路徑分隔字元「/」或「\\」"},
            {"it holds a control character", u"題號含有控制字元"},
            {"it holds an unpaired surrogate", u"題號含有無效的字元"},
            {"the file name would be longer than 255 bytes", u"題號太長，檔名會超過 255 位元組"},
            {"it begins with a dot", u"題號不可以「.」開頭"},
            {"it ends with a dot or a blank, which Windows drops", u"題號結尾不可為「.」或空白（Windows 會把它去掉）"},
            {"Windows reserves it for a device", u"這是 Windows 保留的裝置名稱（如 CON、NUL、COM1）"},
        };
        // The fallback: the English detail in brackets, replaced below if its wording is known.
        QString why = QStringLiteral(u"（%1）").arg(m.captured(2));
        for (const auto& [english, chinese] : whys)
            if (m.captured(2) == QLatin1String(english))
                why = QStringLiteral(u"：") + QString::fromUtf16(chinese);
        // This reason names the offending character, which varies, so it needs a pattern and
        // cannot stand in the list above.
        static const QRegularExpression windowsChar(QStringLiteral("^it holds '(.)', which Windows does not allow in a name$"));
        if (const auto c = windowsChar.match(m.captured(2)); c.hasMatch())
            why = QStringLiteral(u"：題號不可含有「%1」（Windows 不允許名稱中有 < > : \" | ? * 這些字元）").arg(c.captured(1));
        // Both values go into one arg() call, so an item number that itself contains "%2" is not
        // filled in a second time.
        return QStringLiteral(u"題號「%1」無法作為錄音檔名%2。請在資料檔中改用只含文字與數字的題號。")
            .arg(m.captured(1), why);
    }

    // "<file>:<line>: <reason>" or "<file>: <reason>"; the file may hold
    // colons itself, so the reason is matched from the end.
    static const QRegularExpression withLine(QStringLiteral("^(.*):(\\d+): (.*)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString file;
    QString line;
    QString reason = message;
    if (const auto m = withLine.match(message); m.hasMatch()) {
        file = m.captured(1);
        line = m.captured(2);
        reason = m.captured(3);
    }
    for (const Known& known : knownReasons) {
        const QRegularExpression pattern(QStringLiteral("^") + QString::fromUtf8(known.english) + QStringLiteral("$"),
                                         QRegularExpression::DotMatchesEverythingOption);
        QString subject = reason;
        QString subjectFile = file;
        if (line.isEmpty()) {
            // Without a line the file is what comes before the first ": "
            // whose rest is a known reason.
            for (qsizetype at = message.indexOf(QStringLiteral(": ")); at >= 0;
                 at = message.indexOf(QStringLiteral(": "), at + 1)) {
                // For "a: b.csv: not a folder" the first try, "b.csv: not a folder", fails the
                // anchored pattern; the second, "not a folder", fits, and the file is "a: b.csv".
                if (pattern.match(message.mid(at + 2)).hasMatch()) {
                    subjectFile = message.left(at);
                    subject = message.mid(at + 2);
                    break;
                }
            }
        }
        const auto m = pattern.match(subject);
        if (!m.hasMatch())
            continue;
        QString text = QString::fromUtf16(known.chinese);
        // Each arg() fills the lowest marker left, so group 1 goes to %1 and group 2 to %2: a row
        // of 5 cells under 3 columns names 5, then 3.
        for (int group = 1; group <= m.lastCapturedIndex(); ++group)
            text = text.arg(m.captured(group));
        if (known.remedyIsSave)
            text += saveAsCsv;
        // The place is filled before the text is joined on, so percent signs in the text are left
        // alone.
        const QString place = line.isEmpty() ? QStringLiteral(u"「%1」：").arg(subjectFile)
                                             : QStringLiteral(u"「%1」第 %2 行：").arg(subjectFile, line);
        return place + text;
    }
    return QStringLiteral(u"發生錯誤（%1）。").arg(message);
}

// The tests run from the outside in: presence, kind, permission, size. The last message, about
// damaged content, is reached after all of these have passed.
QString pictureReasonInChinese(const QString& path, const QString& detail)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral(u"找不到這個檔案。請確認 pic 目錄中有此檔，且檔名與資料檔的 picname 一致。");
    if (info.isDir())
        return QStringLiteral(u"這是目錄，不是圖檔。");
    if (!info.isReadable())
        return QStringLiteral(u"沒有讀取這個檔案的權限。");
    if (info.size() == 0)
        return QStringLiteral(u"檔案是空的。");
    // What follows the path in the decoder's message ("<path>: cannot read
    // the picture: <why>").
    const qsizetype at = detail.lastIndexOf(QStringLiteral(": cannot read the picture: "));
    // 27 is the length of the marker searched for above and has to change with it: "a.png: cannot
    // read the picture: bad data" leaves "bad data". Without the marker the whole detail is shown.
    const QString why = at >= 0 ? detail.mid(at + 27) : detail;
    return QStringLiteral(u"不是程式能讀的圖檔，或圖檔已損壞、不完整（%1）。請用 PNG 或 JPEG 重新存檔。").arg(why);
}

} // namespace orvanti
