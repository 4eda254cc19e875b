#include "app/texts.h"


namespace orvanti::texts {

namespace {

// The rule a name broke (namerule, storage/itemfile.h), said to the
// examiner; `detail` is the rule's third argument.
QString nameRule(const QString& rule, const QString& detail)
{
    const auto is = [&](const char* id) { return rule == QLatin1String(id); };
    if (is(namerule::empty))
        return QStringLiteral(u"名稱是空的");
    if (is(namerule::dotName))
        return QStringLiteral(u"「.」和「..」是目錄本身的名稱");
    if (is(namerule::leadingDot))
        return QStringLiteral(u"不可以「.」開頭");
    if (is(namerule::separator))
        return QStringLiteral(u"不可含有路徑分隔字元「/」或「\\」");
    if (is(namerule::control))
        return QStringLiteral(u"不可含有控制字元（例如換行或定位字元）");
    if (is(namerule::surrogate))
        return QStringLiteral(u"含有無效的字元");
    if (is(namerule::windowsChar))
        return QStringLiteral(u"不可含有「%1」（Windows 不允許名稱中有 < > : \" | ? * 這些字元）").arg(detail);
    if (is(namerule::trailing))
        return QStringLiteral(u"結尾不可為「.」或空白（Windows 會把它去掉）");
    if (is(namerule::device))
        return QStringLiteral(u"這是 Windows 保留的裝置名稱（如 CON、NUL、COM1）");
    if (is(namerule::tooLong))
        return QStringLiteral(u"太長，檔名會超過 255 位元組");
    if (is(namerule::codeTooLong))
        return QStringLiteral(u"超過 %1 個字").arg(detail);
    if (is(namerule::ownFolder))
        return QStringLiteral(u"「replaced」和「partial」是本程式自用的目錄名稱");
    if (is(namerule::noParticipant))
        return QStringLiteral(u"有場次時也需要受試者代號");
    return QStringLiteral(u"不能作為檔名或目錄名");
}

} // namespace

QString systemWhy(const Reason& r)
{
    switch (r.kind) {
    case ReasonKind::fileMissing:
        return QStringLiteral(u"找不到這個檔案或目錄。請確認它還在，或隨身碟、網路磁碟仍連著。");
    case ReasonKind::noPermission:
        return QStringLiteral(u"沒有權限。請確認這個檔案或目錄允許目前的使用者讀寫。");
    case ReasonKind::readOnly:
        return QStringLiteral(u"檔案或磁碟是唯讀的。請取消唯讀，或改存到可寫入的位置。");
    case ReasonKind::diskFull:
        return QStringLiteral(u"磁碟已滿。請清出空間，或改存到其他磁碟。");
    case ReasonKind::fileInUse:
        return QStringLiteral(u"檔案正被其他程式使用。請關閉開啟此檔的程式，例如 Excel");
    case ReasonKind::notFolder:
        return QStringLiteral(u"路徑中有一段不是目錄。");
    case ReasonKind::nameTaken:
        return QStringLiteral(u"已有同名的檔案。");
    case ReasonKind::ioFailed:
        return r.system.isEmpty() ? QStringLiteral(u"讀寫失敗。請確認磁碟或隨身碟沒有問題。")
                                  : QStringLiteral(u"讀寫失敗（系統訊息：%1）。請確認磁碟或隨身碟沒有問題。").arg(r.system);
    default:
        return {};
    }
}

QString reason(const Reason& r)
{
    QString place;
    if (!r.file.isEmpty())
        place = r.line > 0 ? QStringLiteral(u"「%1」第 %2 行：").arg(r.file).arg(r.line) : QStringLiteral(u"「%1」：").arg(r.file);
    if (const QString why = systemWhy(r); !why.isEmpty())
        return place + why;
    const QString arg0 = r.args.value(0), arg1 = r.args.value(1), arg2 = r.args.value(2);
    switch (r.kind) {
    case ReasonKind::notUtf8:
        return place + QStringLiteral(u"內容不是 UTF-8 文字。");
    case ReasonKind::notAJournal:
        return place + QStringLiteral(u"標題列沒有錄音紀錄的欄位，這不是本程式的錄音紀錄檔。");
    case ReasonKind::rowCut:
        return place + QStringLiteral(u"這一列不完整（可能在寫入時中斷），已略過。");
    case ReasonKind::badValue:
        return place + (r.column.isEmpty() ? QStringLiteral(u"有一格無法讀取「%1」。").arg(arg0)
                                           : QStringLiteral(u"「%1」欄的「%2」無法讀取。").arg(r.column, arg0));
    case ReasonKind::unknownLabel:
        return place + QStringLiteral(u"評分「%1」不在評分標籤中。").arg(arg0);
    case ReasonKind::duplicateRow:
        return place + QStringLiteral(u"錄音「%1」出現在不只一列。").arg(arg0);
    case ReasonKind::heldByOther:
        return place + QStringLiteral(u"%1 正在 %2 上評分這個目錄（自 %3 起），這裡只能檢視。").arg(arg0, arg1, arg2);
    case ReasonKind::badName: {
        const QString rule = nameRule(arg1, arg2);
        if (r.column == QLatin1String("participant"))
            return QStringLiteral(u"受試者代號「%1」無法使用：%2。").arg(arg0, rule);
        if (r.column == QLatin1String("session"))
            return QStringLiteral(u"場次「%1」無法使用：%2。").arg(arg0, rule);
        if (r.column == QLatin1String("itemno"))
            return place + QStringLiteral(u"題號「%1」無法作為錄音檔名：%2。").arg(arg0, rule);
        return place + QStringLiteral(u"「%1」無法作為檔名或目錄名：%2。").arg(arg0, rule);
    }
    default:
        break;
    }
    return reasonInChinese(r.english);
}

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

QString pictureNotShown(const QString& itemno, const QString& path, const QString& reason)
{
    return QStringLiteral(u"第 %1 題的圖片「%2」無法顯示：%3\n請檢查圖檔後再回到這一題。")
        .arg(shortened(itemno), path, reason);
}

} // namespace orvanti::texts
