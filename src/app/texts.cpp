#include "app/texts.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace orvanti::texts {

QString shortened(const QString& text)
{
    constexpr qsizetype shown = 20;
    return text.size() <= shown ? text : text.left(shown) + QStringLiteral(u"…");
}

QString durationRefused(const QString& entry, bool notInteger, int max, int kept)
{
    return QStringLiteral(u"錄音秒數「%1」%2，未錄音。\n請輸入 1 到 %3 的整數；目前仍為 %4 秒。")
        .arg(shortened(entry), notInteger ? QStringLiteral(u"不是整數") : QStringLiteral(u"超出範圍"))
        .arg(max)
        .arg(kept);
}

QString itemNameRefused(const QString& itemno)
{
    return QStringLiteral(u"題號「%1」無法作為錄音檔名，未錄音。\n請在資料檔中改用只含文字與數字的題號。")
        .arg(shortened(itemno));
}

QString recordingDirRefused(const QString& shownPath, const DirCheck& check)
{
    switch (check.fault) {
    case DirFault::missing:
        return QStringLiteral(u"錄音目錄「%1」不存在，未錄音。\n請先建立此目錄，再按一次錄音鈕。").arg(shownPath);
    case DirFault::notFolder:
        return QStringLiteral(u"「%1」不是目錄，無法存放錄音，未錄音。\n請改名或移走這個檔案，建立同名的目錄，再按一次錄音鈕。")
            .arg(shownPath);
    case DirFault::notWritable:
    case DirFault::none:
        break;
    }
    return QStringLiteral(u"錄音目錄「%1」無法寫入（%2），未錄音。\n"
                          u"請確認此目錄允許寫入、所在的磁碟或隨身碟不是唯讀且尚有空間，再按一次錄音鈕。")
        .arg(shownPath, check.reason);
}

QString participantDirRefused(const QString& folder)
{
    return QStringLiteral(u"受試者的錄音目錄「%1」無法建立或無法寫入，未錄音。").arg(folder);
}

QString captureFailed(AudioFault fault, double partialSeconds, const QString& partialPath, bool partialFailed)
{
    QString text;
    switch (fault) {
    case AudioFault::noDevice:
        text = QStringLiteral(u"無法錄音：找不到錄音裝置。\n請確認麥克風已接上，並在系統的音效設定中選為輸入裝置。");
        break;
    case AudioFault::cannotOpen:
        text = QStringLiteral(u"無法錄音：錄音裝置無法開啟。\n請確認麥克風已接上、沒有被其他程式占用，並檢查系統的音效設定。");
        break;
    case AudioFault::stopped:
        text = QStringLiteral(u"無法錄音：錄音裝置在錄音途中停止送出聲音。\n請檢查麥克風的連接與系統的音效設定。");
        break;
    case AudioFault::other:
        text = QStringLiteral(u"無法錄音：錄音時發生錯誤。\n請檢查麥克風與系統的音效設定。");
        break;
    }
    text += QStringLiteral(u"之後可以再按一次錄音鈕。");
    if (partialSeconds > 0 && !partialPath.isEmpty())
        text += QStringLiteral(u"\n\n中斷前錄到的 %1 秒已另存為「%2」，不算是這一題的錄音。")
                    .arg(partialSeconds, 0, 'f', 1)
                    .arg(partialPath);
    else if (partialFailed)
        text += QStringLiteral(u"\n\n中斷前錄到的聲音無法存檔。");
    else
        text += QStringLiteral(u"\n\n這一題沒有存檔。");
    return text;
}

QString playbackFailed(AudioFault fault)
{
    QString text;
    switch (fault) {
    case AudioFault::noDevice:
        text = QStringLiteral(u"無法播放：找不到播放裝置。\n請確認喇叭或耳機已接上，並在系統的音效設定中選為輸出裝置。");
        break;
    case AudioFault::cannotOpen:
        text = QStringLiteral(u"無法播放：播放裝置無法開啟。\n請檢查喇叭或耳機，以及系統的音效設定。");
        break;
    case AudioFault::stopped:
        text = QStringLiteral(u"無法播放：播放裝置在播放途中停止。\n請檢查喇叭或耳機，以及系統的音效設定。");
        break;
    case AudioFault::other:
        text = QStringLiteral(u"無法播放：播放時發生錯誤。\n請檢查喇叭或耳機，以及系統的音效設定。");
        break;
    }
    return text + QStringLiteral(u"之後可以再按一次聽聽看。錄音檔不受影響。");
}

QString saveRetry(const QString& path)
{
    return QStringLiteral(u"錄音已完成，但無法存入「%1」。\n要再試一次存檔嗎？").arg(path);
}

QString journalFailed(const QString& path, const QString& journal)
{
    return QStringLiteral(u"錄音已存入「%1」，但無法寫入錄音紀錄「%2」。").arg(path, journal);
}

QString notOnDisk(const QString& path)
{
    return QStringLiteral(u"錄音已存入「%1」，但可能尚未完全寫入磁碟。\n若電腦此時斷電或當機，這段錄音可能遺失。").arg(path);
}

QString framesLost() { return QStringLiteral(u"錄音時有部分聲音遺失，建議重錄此題。"); }
QString takeSilent() { return QStringLiteral(u"錄音可能無聲，請檢查麥克風後重錄。"); }
QString takeClipped() { return QStringLiteral(u"錄音音量過大，可能失真，請調低音量後重錄。"); }
QString speechAtStart() { return QStringLiteral(u"錄音開始時已有語音，答案開頭可能被截掉，建議重錄此題。"); }

QString nothingToPlay() { return QStringLiteral(u"尚未錄音，沒有可播放的錄音。"); }
QString cannotReadTake(const QString& path) { return QStringLiteral(u"無法讀取錄音檔「%1」。").arg(path); }

namespace {

const QString saveAsCsv = QStringLiteral(u"請在試算表中另存為「CSV UTF-8」後重新選擇。");

// One known reason: the English pattern (anchored, after "<file>:<line>: "
// or "<file>: ") and its Chinese text, whose %1, %2 are the pattern's groups.
struct Known {
    const char* english;
    const char16_t* chinese;
    bool remedyIsSave; // add "save it as CSV UTF-8"
};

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

QString inChinese(const QString& message)
{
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
        for (int group = 1; group <= m.lastCapturedIndex(); ++group)
            text = text.arg(m.captured(group));
        if (known.remedyIsSave)
            text += saveAsCsv;
        const QString place = line.isEmpty() ? QStringLiteral(u"「%1」：").arg(subjectFile)
                                             : QStringLiteral(u"「%1」第 %2 行：").arg(subjectFile, line);
        return place + text;
    }
    return QStringLiteral(u"發生錯誤（%1）。").arg(message);
}

QString pictureReason(const QString& path, const QString& detail)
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
    const QString why = at >= 0 ? detail.mid(at + 27) : detail;
    return QStringLiteral(u"不是程式能讀的圖檔，或圖檔已損壞、不完整（%1）。請用 PNG 或 JPEG 重新存檔。").arg(why);
}

QString pictureNotShown(const QString& itemno, const QString& path, const QString& reason)
{
    return QStringLiteral(u"第 %1 題的圖片「%2」無法顯示：%3\n請檢查圖檔後再回到這一題。")
        .arg(shortened(itemno), path, reason);
}

} // namespace orvanti::texts
