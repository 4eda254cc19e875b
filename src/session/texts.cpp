#include "session/texts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <utility>


namespace orvanti::texts {
namespace {

// Every text of this file is looked up through Texts::tr, under the context
// "Texts" of the catalogues in translations/, in the language in use
// (app/qttexts.h). Traditional Chinese, the language the texts are written
// in, has no catalogue: the texts are shown as they stand.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(Texts)
};

} // namespace

QString recTitle() { return Texts::tr("錄音"); }
QString playTitle() { return Texts::tr("播放"); }
QString listTitle() { return Texts::tr("資料檔"); }
QString pictureTitle() { return Texts::tr("圖片"); }
QString devicesTitle() { return Texts::tr("錄音裝置"); }

namespace {

// The rule a name broke (namerule, folder/itemfile.h), said to the
// examiner; `detail` is the rule's third argument.
QString nameRule(const QString& rule, const QString& detail)
{
    const auto is = [&](const char* id) { return rule == QLatin1String(id); };
    if (is(namerule::empty))
        return Texts::tr("名稱是空的");
    if (is(namerule::dotName))
        return Texts::tr("「.」和「..」是目錄本身的名稱");
    if (is(namerule::leadingDot))
        return Texts::tr("不可以「.」開頭");
    if (is(namerule::separator))
        return Texts::tr("不可含有路徑分隔字元「/」或「\\」");
    if (is(namerule::control))
        return Texts::tr("不可含有控制字元（例如換行或定位字元）");
    if (is(namerule::surrogate))
        return Texts::tr("含有無效的字元");
    if (is(namerule::windowsChar))
        return Texts::tr("不可含有「%1」（Windows 不允許名稱中有 < > : \" | ? * 這些字元）").arg(detail);
    if (is(namerule::trailing))
        return Texts::tr("結尾不可為「.」或空白（Windows 會把它去掉）");
    if (is(namerule::device))
        return Texts::tr("這是 Windows 保留的裝置名稱（如 CON、NUL、COM1）");
    if (is(namerule::tooLong))
        return Texts::tr("太長，檔名會超過 255 位元組");
    if (is(namerule::codeTooLong))
        return Texts::tr("超過 %1 個字").arg(detail);
    if (is(namerule::ownFolder))
        return Texts::tr("「replaced」和「partial」是本程式自用的目錄名稱");
    if (is(namerule::noParticipant))
        return Texts::tr("有場次時也需要受試者代號");
    return Texts::tr("不能作為檔名或目錄名");
}

} // namespace

QString systemWhy(const Reason& r)
{
    switch (r.kind) {
    case ReasonKind::fileMissing:
        return Texts::tr("找不到這個檔案或目錄。請確認它還在，或隨身碟、網路磁碟仍連著。");
    case ReasonKind::noPermission:
        return Texts::tr("沒有權限。請確認這個檔案或目錄允許目前的使用者讀寫。");
    case ReasonKind::readOnly:
        return Texts::tr("檔案或磁碟是唯讀的。請取消唯讀，或改存到可寫入的位置。");
    case ReasonKind::diskFull:
        return Texts::tr("磁碟已滿。請清出空間，或改存到其他磁碟。");
    case ReasonKind::fileInUse:
        return Texts::tr("檔案正被其他程式使用。請關閉開啟此檔的程式，例如 Excel");
    case ReasonKind::notFolder:
        return Texts::tr("路徑中有一段不是目錄。");
    case ReasonKind::nameTaken:
        return Texts::tr("已有同名的檔案。");
    case ReasonKind::ioFailed:
        return r.system.isEmpty() ? Texts::tr("讀寫失敗。請確認磁碟或隨身碟沒有問題。")
                                  : Texts::tr("讀寫失敗（系統訊息：%1）。請確認磁碟或隨身碟沒有問題。").arg(r.system);
    default:
        return {};
    }
}

namespace {

// Looked up at each use: the language is chosen after the program starts.
QString saveAsCsv() { return Texts::tr("請在試算表中另存為「CSV UTF-8」後重新選擇。"); }

// The system's or a library's own text, in brackets; nothing when there is none.
QString bracketed(const QString& system)
{
    return system.isEmpty() ? QString() : Texts::tr("（%1）").arg(system);
}

// The kinds of a study's files (journal, scores, labels, takes) and of names.
QString studyFileWhy(const Reason& r)
{
    const QString arg0 = r.args.value(0), arg1 = r.args.value(1), arg2 = r.args.value(2);
    switch (r.kind) {
    case ReasonKind::notUtf8:
        return Texts::tr("內容不是 UTF-8 文字。");
    case ReasonKind::notAJournal:
        return Texts::tr("標題列沒有錄音紀錄的欄位，這不是本程式的錄音紀錄檔。");
    case ReasonKind::rowCut:
        return Texts::tr("這一列不完整（可能在寫入時中斷），已略過。");
    case ReasonKind::badValue:
        return r.column.isEmpty() ? Texts::tr("有一格無法讀取「%1」。").arg(arg0)
                                  : Texts::tr("「%1」欄的「%2」無法讀取。").arg(r.column, arg0);
    case ReasonKind::unknownLabel:
        return Texts::tr("評分「%1」不在評分標籤中。").arg(arg0);
    case ReasonKind::duplicateRow:
        return r.column.isEmpty() ? Texts::tr("「%1」出現在不只一列。").arg(arg0)
                                  : Texts::tr("「%1」欄的「%2」出現在不只一列。").arg(r.column, arg0);
    case ReasonKind::badHeader:
        return Texts::tr("標題列須是「%1」。").arg(arg0);
    case ReasonKind::missingValue:
        return Texts::tr("「%1」欄是空的。").arg(r.column);
    case ReasonKind::extraCells:
        return Texts::tr("這一列的格數比標題列多。請刪除多出的儲存格。");
    case ReasonKind::takeUnreadable:
        return Texts::tr("錄音檔無法當作本程式的錄音讀取（空的、不完整，或是其他格式%1），已略過，沒有起始點與反應時間。請找回原本的錄音檔，或重錄此題。")
            .arg(bracketed(r.system));
    case ReasonKind::heldByOther:
        return Texts::tr("%1 正在 %2 上評分這個目錄（自 %3 起），這裡只能檢視。").arg(arg0, arg1, arg2);
    case ReasonKind::badName: {
        const QString rule = nameRule(arg1, arg2);
        if (r.column == QLatin1String("participant"))
            return Texts::tr("受試者代號「%1」無法使用：%2。").arg(arg0, rule);
        if (r.column == QLatin1String("session"))
            return Texts::tr("場次「%1」無法使用：%2。").arg(arg0, rule);
        if (r.column == QLatin1String("itemno"))
            return Texts::tr("題號「%1」無法作為錄音檔名：%2。").arg(arg0, rule);
        return Texts::tr("「%1」無法作為檔名或目錄名：%2。").arg(arg0, rule);
    }
    default:
        return {};
    }
}

// The kinds of the stimulus list.
QString listWhy(const Reason& r)
{
    const QString arg0 = r.args.value(0), arg1 = r.args.value(1);
    switch (r.kind) {
    case ReasonKind::listNoHeader:
        return Texts::tr("沒有標題列。第一行須是欄名：itemno,picname,showord。");
    case ReasonKind::listOpenQuote:
        return Texts::tr("有一格以引號開始，卻一直沒有結束的引號。請檢查這一格。");
    case ReasonKind::listNotText:
        return Texts::tr("文字既不是 UTF-8 也不是 Big5 編碼。") + saveAsCsv();
    case ReasonKind::listUtf16:
        return Texts::tr("檔案是 UTF-16 文字，不是 UTF-8。") + saveAsCsv();
    case ReasonKind::listWorkbook:
        return Texts::tr("這是試算表的活頁簿（xlsx、ods 或 xls），不是 CSV 文字檔。") + saveAsCsv();
    case ReasonKind::listNul:
        return Texts::tr("文字中有 NUL 位元組，這不是 CSV 文字檔。") + saveAsCsv();
    case ReasonKind::listNoColumn:
        return Texts::tr("標題列沒有「%1」欄。資料檔須有 itemno、picname、showord 三欄。").arg(r.column);
    case ReasonKind::listSeparators:
        return (arg0 == u'\t' ? Texts::tr("欄位以 Tab 分隔，須以逗號分隔。")
                              : Texts::tr("欄位以分號「%1」分隔，須以逗號分隔。").arg(arg0))
            + saveAsCsv();
    case ReasonKind::listDuplicateColumn:
        return Texts::tr("標題列中「%1」欄出現不只一次。請刪除或改名重複的欄。").arg(r.column);
    case ReasonKind::listTooManyCells:
        return Texts::tr("這一列有 %1 格，但標題列只有 %2 欄。請刪除多出的儲存格，或在標題列補上欄名。").arg(arg0, arg1);
    case ReasonKind::listCannotOpen:
        return Texts::tr("無法開啟%1。請確認檔案存在，而且可以讀取。").arg(bracketed(r.system));
    case ReasonKind::listCannotRead:
        return Texts::tr("無法讀取%1。請確認檔案可以讀取。").arg(bracketed(r.system));
    case ReasonKind::listTooLarge:
        return Texts::tr("檔案大於 %1 MB，不像是題目清單。請確認選的是正確的檔案。").arg(arg0);
    default:
        return {};
    }
}

// The kinds of the test folder and of the files the program starts with.
QString folderWhy(const Reason& r)
{
    switch (r.kind) {
    case ReasonKind::noSuchFolder:
        return Texts::tr("找不到這個目錄。請確認路徑正確。");
    case ReasonKind::notAFolder:
        return Texts::tr("這不是目錄，是一個檔案。請選擇測驗資料夾。");
    case ReasonKind::cannotEnterFolder:
        return Texts::tr("無法進入這個目錄，請確認有權限讀取。");
    case ReasonKind::demoSetMissing:
        return Texts::tr("找不到示範檔案，程式可能沒有完整安裝。");
    case ReasonKind::cannotCreateFolder:
        return Texts::tr("無法建立這個目錄，請確認所在位置可以寫入。");
    case ReasonKind::cannotCopyFile:
        return Texts::tr("無法複製%1。請確認這個資料夾可以寫入，而且磁碟尚有空間。").arg(bracketed(r.system));
    case ReasonKind::startFileUnreadable:
        return Texts::tr("無法讀取%1。請確認程式目錄中有這個檔案。").arg(bracketed(r.system));
    default:
        return {};
    }
}

// The kinds of a stimulus picture.
QString pictureWhy(const Reason& r)
{
    switch (r.kind) {
    case ReasonKind::pictureMissing:
        return Texts::tr("找不到這個檔案。請確認 pic 目錄中有此檔，且檔名與資料檔的 picname 一致。");
    case ReasonKind::pictureIsFolder:
        return Texts::tr("這是目錄，不是圖檔。");
    case ReasonKind::pictureNoPermission:
        return Texts::tr("沒有讀取這個檔案的權限。");
    case ReasonKind::pictureEmpty:
        return Texts::tr("檔案是空的。");
    case ReasonKind::pictureUnreadable:
        return Texts::tr("不是程式能讀的圖檔，或圖檔已損壞、不完整%1。請用 PNG 或 JPEG 重新存檔。")
            .arg(bracketed(r.system));
    case ReasonKind::pictureOutside:
        return Texts::tr("圖片名稱指向 pic 目錄以外的位置（絕對路徑或「..」），程式不會讀取。請把圖片放進 pic 目錄，資料檔的 picname 只寫 pic 裡的檔名。");
    default:
        return {};
    }
}

// The kinds of work off the GUI thread.
QString jobWhy(const Reason& r)
{
    switch (r.kind) {
    case ReasonKind::cancelled:
        return Texts::tr("工作已取消，沒有做完。");
    case ReasonKind::jobFailed:
        return Texts::tr("程式內部發生意外錯誤%1，這項工作沒有做完。請再試一次；若一再發生，請回報。").arg(bracketed(r.system));
    default:
        return {};
    }
}

// The kinds of the sound system, the devices and their streams.
QString soundWhy(const Reason& r)
{
    const QString arg0 = r.args.value(0), arg1 = r.args.value(1), arg2 = r.args.value(2);
    switch (r.kind) {
    case ReasonKind::soundSystemFailed:
        return Texts::tr("音效系統無法啟動%1。請確認電腦的音效裝置與驅動程式正常，再試一次；若一再發生，請重新啟動電腦。")
            .arg(bracketed(r.system));
    case ReasonKind::inputDeviceMissing:
        return arg0.isEmpty() ? Texts::tr("找不到系統預設的錄音裝置。請確認麥克風已接上，並在系統的音效設定中選為輸入裝置。")
                              : Texts::tr("找不到錄音裝置「%1」。請確認它已接上，或在「錄音裝置…」中改選其他裝置。").arg(arg0);
    case ReasonKind::outputDeviceMissing:
        return arg0.isEmpty() ? Texts::tr("找不到系統預設的播放裝置。請確認喇叭或耳機已接上，並在系統的音效設定中選為輸出裝置。")
                              : Texts::tr("找不到播放裝置「%1」。請確認它已接上，或在「錄音裝置…」中改選其他裝置。").arg(arg0);
    case ReasonKind::deviceCannotOpen:
        return Texts::tr("音效裝置「%1」無法以 %2 Hz 開啟%3。請確認裝置已接上、沒有被其他程式占用，並檢查系統的音效設定。")
            .arg(arg0, arg1, bracketed(r.system));
    case ReasonKind::deviceRateRefused:
        return Texts::tr("音效裝置「%1」不接受 %2 Hz，也不接受它自己的 %3 Hz%4。請在系統的音效設定中檢查這個裝置，或改選其他裝置。")
            .arg(arg0, arg1, arg2, bracketed(r.system));
    case ReasonKind::streamFailed:
        return Texts::tr("音效裝置「%1」在錄音或播放途中發生錯誤%2。請檢查裝置的連接與系統的音效設定，再試一次。")
            .arg(arg0, bracketed(r.system));
    case ReasonKind::deviceStalled:
        return Texts::tr("音效裝置 %1 秒沒有回應（音效系統可能已停止或當住），這次的錄音或播放已停止。請檢查裝置與系統的音效設定，再試一次。")
            .arg(arg0);
    case ReasonKind::tooManyChannels:
        return Texts::tr("播放裝置無法播放 %1 聲道的聲音。請改選其他播放裝置。").arg(arg0);
    case ReasonKind::resampleFailed:
        return Texts::tr("聲音無法從 %1 Hz 轉換成 %2 Hz%3。請改選其他裝置，或在系統的音效設定中更改裝置的取樣率。")
            .arg(arg0, arg1, bracketed(r.system));
    default:
        return {};
    }
}

// The kinds of a take's WAV file.
QString takeFileWhy(const Reason& r)
{
    const QString arg0 = r.args.value(0), arg1 = r.args.value(1);
    switch (r.kind) {
    case ReasonKind::wavUnreadable:
        return Texts::tr("無法讀取這個錄音檔%1。請確認檔案還在，而且是 WAV 錄音檔。").arg(bracketed(r.system));
    case ReasonKind::wavBadFormat:
        return Texts::tr("錄音檔的格式不對：標示為 %1 聲道、%2 Hz。請找回原本的錄音檔，或重錄此題。").arg(arg0, arg1);
    case ReasonKind::wavTooLong:
        return Texts::tr("錄音檔有 %1 個取樣，太長，無法讀入。請確認這是本程式的錄音檔。").arg(arg0);
    case ReasonKind::wavCutShort:
        return Texts::tr("錄音檔不完整：只讀到 %1 個取樣，標頭標示有 %2 個%3。請找回原本的錄音檔，或重錄此題。")
            .arg(arg0, arg1, bracketed(r.system));
    case ReasonKind::wavEmpty:
        return Texts::tr("錄音檔中沒有聲音。請重錄此題。");
    case ReasonKind::wavWriteFailed:
        return Texts::tr("錄音無法寫入檔案%1。請確認磁碟尚有空間而且可以寫入，再試一次。").arg(bracketed(r.system));
    case ReasonKind::wavSizeWrong:
        return Texts::tr("錄音檔沒有完整寫入：檔案有 %1 位元組，應有 %2 位元組。請確認磁碟尚有空間，再試一次。").arg(arg0, arg1);
    default:
        return {};
    }
}

// The kinds of the review's pictures of a take.
QString drawingWhy(const Reason& r)
{
    switch (r.kind) {
    case ReasonKind::outOfMemory:
        return Texts::tr("記憶體不足，這項工作沒有做完。請關閉其他程式後再試一次。");
    case ReasonKind::nothingToDraw:
        return Texts::tr("沒有可以繪製的範圍（%1 像素寬，%2 到 %3 毫秒）。請把視窗放大，或選一段較長的時間。")
            .arg(r.args.value(0), r.args.value(1), r.args.value(2));
    default:
        return {};
    }
}

} // namespace

QString why(const Reason& r)
{
    // Each stage says the kinds of its family, and nothing for the others.
    using Stage = QString (*)(const Reason&);
    for (const Stage stage : {&systemWhy, &studyFileWhy, &listWhy, &folderWhy, &pictureWhy, &soundWhy, &takeFileWhy,
                              &drawingWhy, &jobWhy})
        if (QString text = stage(r); !text.isEmpty())
            return text;
    // A failure without a kind of its own: a plain lead, and what happened
    // in the words it came with.
    return Texts::tr("發生錯誤（%1）。").arg(r.english);
}

QString reason(const Reason& r)
{
    QString place;
    if (!r.file.isEmpty())
        place = r.line > 0 ? Texts::tr("「%1」第 %2 行：").arg(r.file).arg(r.line) : Texts::tr("「%1」：").arg(r.file);
    return place + why(r);
}

QString itemNumberWhy(const Reason& r)
{
    return Texts::tr("題號「%1」無法作為錄音檔名：%2。請在資料檔中改用只含文字與數字的題號。")
        .arg(r.args.value(0), nameRule(r.args.value(1), r.args.value(2)));
}

QString listProblem(const ListProblem& problem)
{
    const ListItem item = problem.items.value(0);
    const QString itemAt = Texts::tr("第 %1 題（題號「%2」）").arg(item.position).arg(item.itemno);
    switch (problem.kind) {
    case ListProblem::Kind::noPictureName:
        return itemAt + Texts::tr("：沒有圖檔名稱");
    case ListProblem::Kind::pictureNotShown:
        return itemAt + Texts::tr("：圖片 %1 無法顯示：%2").arg(problem.file, why(problem.why));
    case ListProblem::Kind::sameRecording: {
        QStringList positions;
        QStringList numbers; // each spelling once
        for (const ListItem& same : problem.items) {
            positions << QString::number(same.position);
            const QString itemno = Texts::tr("「%1」").arg(same.itemno);
            if (!numbers.contains(itemno))
                numbers << itemno;
        }
        return Texts::tr("題號%1重複：第 %2 題會寫入同一個錄音檔 %3，後錄的會取代先錄的")
            .arg(numbers.join(Texts::tr("、")), positions.join(Texts::tr("、")), problem.file);
    }
    case ListProblem::Kind::badItemNumber:
        return itemAt + Texts::tr("：")
            + (problem.why.kind == ReasonKind::badName ? itemNumberWhy(problem.why) : why(problem.why));
    case ListProblem::Kind::lostText:
        return Texts::tr("題號「%1」的文字或圖檔名稱變成「??」：存檔時可能遺失了中文字，請另存為「CSV UTF-8」")
            .arg(item.itemno);
    }
    return {};
}

QString listCheckReport(const ListCheck& check)
{
    if (check.unreadable)
        return Texts::tr("資料檔：%1\n無法讀取資料檔：%2").arg(check.path, reason(*check.unreadable));
    QStringList lines;
    lines << Texts::tr("資料檔：%1").arg(check.path);
    lines << Texts::tr("編碼：%1").arg(check.encoding);
    for (const ListProblem& problem : check.problems)
        lines << listProblem(problem);
    lines << (check.problems.isEmpty() ? Texts::tr("共 %1 題，沒有發現問題。").arg(check.items)
                                       : Texts::tr("共 %1 題，%2 個問題。").arg(check.items).arg(check.problems.size()));
    return lines.join(u'\n');
}

QString shortened(const QString& text)
{
    constexpr qsizetype shown = 20;
    return text.size() <= shown ? text : text.left(shown) + Texts::tr("…");
}

QString durationRefused(const QString& entry, bool notInteger, int max, int kept)
{
    return Texts::tr("錄音秒數「%1」%2，未錄音。\n請輸入 1 到 %3 的整數；目前仍為 %4 秒。")
        .arg(shortened(entry), notInteger ? Texts::tr("不是整數") : Texts::tr("超出範圍"))
        .arg(max)
        .arg(kept);
}

QString itemNameRefused(const QString& itemno)
{
    return Texts::tr("題號「%1」無法作為錄音檔名，未錄音。\n請在資料檔中改用只含文字與數字的題號。")
        .arg(shortened(itemno));
}

QString recordingDirRefused(const QString& shownPath, const DirCheck& check)
{
    switch (check.fault) {
    case DirFault::missing:
        return Texts::tr("錄音目錄「%1」不存在，未錄音。\n請先建立此目錄，再按一次錄音鈕。").arg(shownPath);
    case DirFault::notFolder:
        return Texts::tr("「%1」不是目錄，無法存放錄音，未錄音。\n請改名或移走這個檔案，建立同名的目錄，再按一次錄音鈕。")
            .arg(shownPath);
    case DirFault::notWritable:
    case DirFault::none:
        break;
    }
    return Texts::tr("錄音目錄「%1」無法寫入（%2），未錄音。\n"
                          "請確認此目錄允許寫入、所在的磁碟或隨身碟不是唯讀且尚有空間，再按一次錄音鈕。")
        .arg(shownPath, check.reason);
}

QString participantDirRefused(const QString& folder)
{
    return Texts::tr("受試者的錄音目錄「%1」無法建立或無法寫入，未錄音。").arg(folder);
}

QString captureFailed(AudioFault fault, double partialSeconds, const QString& partialPath, bool partialFailed)
{
    QString text;
    switch (fault) {
    case AudioFault::noDevice:
        text = Texts::tr("無法錄音：找不到錄音裝置。\n請確認麥克風已接上，並在系統的音效設定中選為輸入裝置。");
        break;
    case AudioFault::cannotOpen:
        text = Texts::tr("無法錄音：錄音裝置無法開啟。\n請確認麥克風已接上、沒有被其他程式占用，並檢查系統的音效設定。");
        break;
    case AudioFault::stopped:
        text = Texts::tr("無法錄音：錄音裝置在錄音途中停止送出聲音。\n請檢查麥克風的連接與系統的音效設定。");
        break;
    case AudioFault::other:
    case AudioFault::cancelled:
        text = Texts::tr("無法錄音：錄音時發生錯誤。\n請檢查麥克風與系統的音效設定。");
        break;
    }
    text += Texts::tr("之後可以再按一次錄音鈕。");
    if (partialSeconds > 0 && !partialPath.isEmpty())
        text += Texts::tr("\n\n中斷前錄到的 %1 秒已另存為「%2」，不算是這一題的錄音。")
                    .arg(partialSeconds, 0, 'f', 1)
                    .arg(partialPath);
    else if (partialFailed)
        text += Texts::tr("\n\n中斷前錄到的聲音無法存檔。");
    else
        text += Texts::tr("\n\n這一題沒有存檔。");
    return text;
}

QString playbackFailed(AudioFault fault)
{
    QString text;
    switch (fault) {
    case AudioFault::noDevice:
        text = Texts::tr("無法播放：找不到播放裝置。\n請確認喇叭或耳機已接上，並在系統的音效設定中選為輸出裝置。");
        break;
    case AudioFault::cannotOpen:
        text = Texts::tr("無法播放：播放裝置無法開啟。\n請檢查喇叭或耳機，以及系統的音效設定。");
        break;
    case AudioFault::stopped:
        text = Texts::tr("無法播放：播放裝置在播放途中停止。\n請檢查喇叭或耳機，以及系統的音效設定。");
        break;
    case AudioFault::other:
    case AudioFault::cancelled:
        text = Texts::tr("無法播放：播放時發生錯誤。\n請檢查喇叭或耳機，以及系統的音效設定。");
        break;
    }
    return text + Texts::tr("之後可以再按一次聽聽看。錄音檔不受影響。");
}

QString systemDefaultDevice(const QString& currentName)
{
    return currentName.isEmpty() ? Texts::tr("系統預設") : Texts::tr("系統預設（目前為 %1）").arg(currentName);
}

QString deviceLabel(const QString& description, const QString& name, const QString& hostApi, bool isDefault)
{
    QString label = description.isEmpty() ? QStringLiteral("%1 [%2]").arg(name, hostApi)
                                          : Texts::tr("%1（%2） [%3]").arg(description, name, hostApi);
    if (isDefault)
        label += Texts::tr("（系統預設）");
    return label;
}

QString deviceBusy() { return Texts::tr("另一個視窗正在錄音或播放，請稍後再試。"); }

QString soundVerdictText(SoundVerdict verdict)
{
    switch (verdict) {
    case SoundVerdict::good:
        return Texts::tr("良好：音量與背景噪音都合適，可以開始施測。");
    case SoundVerdict::tooQuiet:
        return Texts::tr("太小聲：請把麥克風靠近說話者，或在系統的音效設定中調高輸入音量；"
                              "若完全沒有聲音，請確認選的是正確的麥克風。");
    case SoundVerdict::tooLoud:
        return Texts::tr("太大聲（有破音）：請把麥克風移遠一點，或在系統的音效設定中調低輸入音量。");
    case SoundVerdict::tooNoisy:
        return Texts::tr("背景噪音太大：請關掉風扇、冷氣等噪音來源或換到安靜的房間，"
                              "並把麥克風靠近說話者。");
    }
    return QString();
}

QString soundCheckReport(const SoundCheck& check)
{
    const auto level = [](double dbfs) {
        return dbfs <= -199 ? Texts::tr("無聲") : QStringLiteral("%1 dBFS").arg(dbfs, 0, 'f', 1);
    };
    return Texts::tr("背景噪音：%1\n峰值：%2\n破音：%3\n結果：%4")
        .arg(level(check.noiseFloorDbfs), level(check.peakDbfs),
             check.clippedPercent > 0 ? Texts::tr("有（%1% 的樣本）").arg(check.clippedPercent, 0, 'f', 2)
                                      : Texts::tr("無"),
             soundVerdictText(check.verdict));
}

QString devicesMissing(const QString& input, const QString& output)
{
    QStringList lines;
    if (!input.isEmpty())
        lines << Texts::tr("選定的錄音裝置「%1」找不到。").arg(input);
    if (!output.isEmpty())
        lines << Texts::tr("選定的播放裝置「%1」找不到。").arg(output);
    lines << Texts::tr("請接上裝置後重新選擇，或這次改用系統預設的裝置。在選好之前不會錄音。");
    return lines.join(u'\n');
}

QString playWhileReviewPlays()
{
    return Texts::tr("檢視與評分視窗正在播放錄音，請等它播完或停止後再按聽聽看。");
}

QString saveRetry(const QString& path)
{
    return Texts::tr("錄音已完成，但無法存入「%1」。\n要再試一次存檔嗎？").arg(path);
}

QString saveFailed(const QString& path, const QString& why)
{
    return Texts::tr("錄音已完成，但無法存入「%1」：%2\n要再試一次、另存到其他資料夾，還是取消？取消時錄音會另存到使用者資料夾，不會遺失。")
        .arg(path, why);
}

QString takeKeptElsewhere(const QString& path)
{
    return Texts::tr("錄音沒有存進測驗資料夾，已另存為「%1」。請把它搬回錄音資料夾。").arg(path);
}

QString diskSpaceShort(const QString& folder, qint64 free, qint64 needed)
{
    return Texts::tr("磁碟空間不足：「%1」只剩 %2 MB，這段錄音需要 %3 MB。未錄音，請先清出空間。")
        .arg(folder)
        .arg(static_cast<double>(free) / (1024.0 * 1024.0), 0, 'f', 1)
        .arg(static_cast<double>(needed) / (1024.0 * 1024.0), 0, 'f', 1);
}

QString takeNotKept(const QString& why) { return Texts::tr("錄音也無法另存：%1").arg(why); }

QString unsavedMarksKept(int count, const QString& scoresPath, const QString& keptPath)
{
    if (keptPath.isEmpty())
        return Texts::tr("有 %1 筆評分無法寫入「%2」，也無法另存到其他位置，已遺失。").arg(count).arg(scoresPath);
    return Texts::tr("有 %1 筆評分無法寫入「%2」，已另存到「%3」。請在能寫入時把其中的評分併回 %4。")
        .arg(count)
        .arg(scoresPath, keptPath, QFileInfo(scoresPath).fileName());
}

QString closeKeepingUnsavedMarks(int count, const QString& scoresPath, const QString& fallbackFolder)
{
    return Texts::tr("有 %1 筆評分尚未存入「%2」。關閉時會把它們另存一份在同一個資料夾，"
                          "若無法寫入則存到「%3」，並告訴您存在哪裡。仍要關閉嗎？")
        .arg(count)
        .arg(scoresPath, fallbackFolder);
}

QString journalFailed(const QString& path, const QString& journal)
{
    return Texts::tr("錄音已存入「%1」，但無法寫入錄音紀錄「%2」。").arg(path, journal);
}

QString journalConverted(const JournalConversion& c)
{
    using Form = JournalConversion::Form;
    QString found;
    switch (c.form) {
    case Form::utf16:
        found = Texts::tr("是 UTF-16 文字");
        break;
    case Form::separator:
        found = c.detail == u'\t' ? Texts::tr("欄位以 Tab 分隔") : Texts::tr("欄位以「%1」分隔").arg(c.detail);
        break;
    case Form::noHeader:
        found = Texts::tr("沒有標題列");
        break;
    case Form::duplicateColumn:
        found = Texts::tr("標題列中「%1」欄出現不只一次").arg(c.detail);
        break;
    case Form::foreign:
        found = Texts::tr("不是本程式的錄音紀錄格式");
        break;
    }
    return Texts::tr("錄音已儲存。錄音紀錄「%1」%2，無法直接加上新的一列，"
                          "已轉成本程式的格式（UTF-8、逗號分隔）並加上這次的紀錄，原有各列都保留。\n"
                          "原本的檔案另存為「%3」。")
        .arg(c.journal, found, c.kept);
}

QString notOnDisk(const QString& path)
{
    return Texts::tr("錄音已存入「%1」，但可能尚未完全寫入磁碟。\n若電腦此時斷電或當機，這段錄音可能遺失。").arg(path);
}

QString framesLost() { return Texts::tr("錄音時有部分聲音遺失，建議重錄此題。"); }
QString takeSilent()
{
    return Texts::tr("錄音可能無聲：可能是麥克風收不到聲音，也可能受試者在開始錄音前已作答。此題不計命名潛伏期，請檢查後重錄。");
}
QString takeClipped() { return Texts::tr("錄音音量過大，可能失真，請調低音量後重錄。"); }
QString speechAtStart()
{
    return Texts::tr("錄音開始時已有語音：受試者可能在開始錄音前已作答，答案開頭被截掉。此題不計命名潛伏期。");
}

QString runRunning() { return Texts::tr("自動進行中：按 F8 在這題錄完後暫停。"); }
QString runPaused() { return Texts::tr("已暫停：按 F8 繼續；可按錄音鍵重錄此題。"); }
QString runEnded() { return Texts::tr("自動進行已完成：全部題目都已錄音。"); }
QString runStopped() { return Texts::tr("已暫停：這題沒有存好錄音，請處理後按 F8 繼續。"); }

QString nothingToPlay() { return Texts::tr("尚未錄音，沒有可播放的錄音。"); }
QString cannotReadTake(const QString& path) { return Texts::tr("無法讀取錄音檔「%1」。").arg(path); }

QString pictureNotShown(const QString& itemno, const QString& path, const QString& reason)
{
    return Texts::tr("第 %1 題的圖片「%2」無法顯示：%3\n請檢查圖檔後再回到這一題。")
        .arg(shortened(itemno), path, reason);
}

// ------------------------------------------------------------------ the testing window

QString programTitle() { return QStringLiteral("Orvanti"); }
QString introword() { return Texts::tr("請先按[下一題]看圖，再按[V]錄音，之後可按[聽聽看]。"); }
QString durationLabel() { return Texts::tr("錄音秒數:"); }
QString durationName() { return Texts::tr("錄音秒數"); }
QString recordButtonName() { return Texts::tr("錄音"); }
QString nextButton() { return Texts::tr("下一題"); }
QString previousButton() { return Texts::tr("上一題"); }
QString listenButton() { return Texts::tr("聽聽看"); }
QString setupMenu() { return QStringLiteral("Setup"); }
QString helpMenu() { return QStringLiteral("Help"); }
QString menuChooseList() { return Texts::tr("設定資料檔(csv)"); }
QString menuOrder() { return Texts::tr("順序設定"); }
QString menuParticipant() { return Texts::tr("受試者…"); }
QString menuCheckList() { return Texts::tr("檢查資料檔"); }
QString menuReview() { return Texts::tr("檢視與評分…"); }
QString menuDevices() { return Texts::tr("錄音裝置…"); }
QString menuHideCaption() { return Texts::tr("隱藏目標詞"); }
QString menuKeepAspect() { return Texts::tr("保持圖片比例"); }
QString menuRecordOnPicture() { return Texts::tr("圖片出現即錄音"); }
QString menuAutoNext() { return Texts::tr("自動進行"); }
QString menuInstruction() { return Texts::tr("使用說明"); }
QString menuCredits() { return Texts::tr("版權"); }
QString menuQuit() { return Texts::tr("退出"); }
QString menuLanguage() { return Texts::tr("語言"); }
QString languageTitle() { return Texts::tr("語言"); }
QString languageAtNextStart(const QString& name) { return Texts::tr("下次啟動時改用%1。").arg(name); }

QString studyLine(const QString& participant, const QString& session)
{
    if (participant.isEmpty())
        return {};
    QString text = Texts::tr("受試者：%1").arg(participant);
    if (!session.isEmpty())
        text += Texts::tr("　場次：%1").arg(session);
    return text;
}

QString preparing() { return Texts::tr("準備中"); }
QString storing() { return Texts::tr("存檔中"); }
QString recordingCountdown(int seconds) { return Texts::tr("錄音中\n%1").arg(seconds); }
QString playingCountdown(int seconds) { return Texts::tr("播放中\n%1").arg(seconds); }

// ------------------------------------------------------------------ the session's boxes

// "*.*" alone would hide files without a dot; "*" shows those too.
QString listFilters() { return QStringLiteral("csv files (*.csv);;all files (*.* *)"); }

QString listNotLoaded(const QString& path, const QString& why)
{
    return Texts::tr("無法載入資料檔 %1，題目清單維持不變。\n\n%2").arg(path, why);
}

QString listLoaded(const QString& path) { return Texts::tr("資料檔為 ") + path + QStringLiteral(u" !"); }

QString listLostText(const QString& path, const QStringList& itemnos)
{
    const QString shown = itemnos.size() > 5 ? QStringList(itemnos.mid(0, 5)).join(Texts::tr("、")) + Texts::tr("…")
                                             : itemnos.join(Texts::tr("、"));
    return Texts::tr("資料檔 %1 有 %2 題的文字或圖檔名稱變成「??」（題號 %3），"
                          "可能是存檔時遺失了中文字。\n請在試算表中另存為「CSV UTF-8」後重新載入。")
        .arg(path)
        .arg(itemnos.size())
        .arg(shown);
}

QString orderTitle() { return Texts::tr("題項順序?"); }
QString orderQuestion() { return Texts::tr("題項順序是否要改為隨機順序?"); }
QString participantTitle() { return Texts::tr("受試者"); }

QString changeParticipantQuestion()
{
    return Texts::tr("測驗進行中。更換受試者後會回到開頭的說明，從第一題重新開始（題目清單不變）。\n"
                          "要更換受試者嗎？");
}

QString checkListTitle() { return Texts::tr("檢查資料檔"); }
QString instructionTitle() { return Texts::tr("注意事項"); }

QString instructionText()
{
    return Texts::tr("1.文字刺激檔預設為lomira.csv，可用Setup manu第1項改為其他檔案， 但格式須和lomira.csv一致(如utf-8、檔頭等)。\n"
        " 2.預設音檔存檔是w_數字.wav，存於picrecwav目錄中。\n"
        " 3.題項呈現順序可用Setup manu第2項改隨機呈現。\n"
        " 4.錄音時若該題需較久時間，需改錄音時間，預設為2秒、22kHz");
}

QString creditsTitle() { return Texts::tr("開發"); }

QString creditsText(const QString& institution, const QString& department, const QString& developer,
                    const QString& contact)
{
    // One sentence, so that each language can place the names as it needs.
    return Texts::tr("此程式為%1 %2 %3教授開發，\n 敬請指教，%4").arg(institution, department, developer, contact);
}

// ------------------------------------------------------------------ the take's boxes

QString codesRefusedForTake(const QString& why) { return why + Texts::tr("\n未錄音。"); }
QString saveFailedTitle() { return Texts::tr("存檔失敗"); }
QString saveElsewhereTitle() { return Texts::tr("另存錄音"); }
QString endTitle() { return QStringLiteral("The end"); }
QString endText() { return Texts::tr("測試完畢，請檢視錄音音檔!"); }

// ------------------------------------------------------------------ the participant's codes

QString codesRefusedRetry(const QString& why) { return why + Texts::tr("\n請重新輸入。"); }
QString participantCodeName() { return Texts::tr("受試者代號"); }
QString sessionName() { return Texts::tr("場次"); }
QString participantCodeLabel() { return Texts::tr("受試者代號:"); }
QString sessionLabel() { return Texts::tr("場次（可留空）:"); }
QString participantNote() { return Texts::tr("錄音存於 picrecwav/受試者代號/場次/；兩者都留空則存於 picrecwav/。"); }

// ------------------------------------------------------------------ the test folder and start-up

QString testFolderTitle() { return Texts::tr("測驗資料夾"); }
QString chooseTestFolderTitle() { return Texts::tr("選擇測驗資料夾"); }

QString testFolderEmpty(const QString& chosen, const QStringList& missing)
{
    return Texts::tr("資料夾 %1 是空的，沒有程式需要的檔案：\n%2\n\n請重新選擇資料夾，或放入示範檔案試用程式。")
        .arg(chosen, missing.join(u'\n'));
}

QString testFolderLacksRecordings(const QString& chosen, const QString& recordings)
{
    return Texts::tr("資料夾 %1 缺少程式需要的資料夾：\n%2\n\n要建立存放錄音的資料夾 %2，或重新選擇資料夾？")
        .arg(chosen, recordings);
}

QString testFolderLacksFiles(const QString& chosen, const QStringList& missing)
{
    return Texts::tr("資料夾 %1 缺少程式需要的檔案：\n%2\n\n請重新選擇資料夾。").arg(chosen, missing.join(u'\n'));
}

QString demoSetNotCopied(const QString& why) { return Texts::tr("無法放入示範檔案：\n%1").arg(why); }
QString folderNotMade(const QString& folder, const QString& why) { return Texts::tr("無法建立 %1：\n%2").arg(folder, why); }
QString cannotStart(const QString& why) { return Texts::tr("程式無法啟動：\n%1").arg(why); }

// ------------------------------------------------------------------ the device dialog

QString inputDevicesName() { return Texts::tr("錄音裝置"); }
QString outputDevicesName() { return Texts::tr("播放裝置"); }
QString inputLevelName() { return Texts::tr("輸入音量"); }
QString inputDevicesLabel() { return Texts::tr("錄音裝置："); }
QString inputLevelLabel() { return Texts::tr("輸入音量："); }
QString outputDevicesLabel() { return Texts::tr("播放裝置："); }
QString soundCheckButton() { return Texts::tr("聲音檢查"); }
QString soundCheckPrompt(int seconds) { return Texts::tr("請按「聲音檢查」，用平常的音量說幾句話（%1 秒）。").arg(seconds); }
QString soundCheckRunning() { return Texts::tr("聲音檢查中，請用平常的音量說話…"); }
QString playTestButton() { return Texts::tr("播放測試音"); }
QString listingDevices() { return Texts::tr("正在列出裝置…"); }

// ------------------------------------------------------------------ the boxes' buttons

QString retrySaveButton() { return Texts::tr("再試一次"); }
QString saveElsewhereButton() { return Texts::tr("另存到其他檔案…"); }
QString cancelButton() { return Texts::tr("取消"); }
QString chooseAgainButton() { return Texts::tr("重新選擇"); }
QString fillWithDemoButton() { return Texts::tr("放入示範檔案"); }
QString createRecordingsButton() { return Texts::tr("建立 picrecwav"); }
QString chooseDeviceButton() { return Texts::tr("選擇裝置…"); }
QString useDefaultDeviceButton() { return Texts::tr("這次用系統預設"); }

} // namespace orvanti::texts

// ------------------------------------------------------------------ the review

namespace orvanti::texts::review {

QString pickerName() { return Texts::tr("參與者與場次"); }
QString pickerChoose() { return Texts::tr("（選擇參與者與場次）"); }
QString secondExaminer() { return Texts::tr("第二評分者"); }
QString examinerLabel() { return Texts::tr("評分者："); }
QString examinerName() { return Texts::tr("評分者"); }
QString writeTextGrids() { return Texts::tr("寫出 TextGrid"); }
QString secondWritesNoTextGrids() { return Texts::tr("第二評分者不寫出 TextGrid。"); }
QString playAll() { return Texts::tr("播放全部（空白鍵）"); }
QString playSpeech() { return Texts::tr("從起點播放到語音結束（Shift+空白鍵）"); }
QString autoAdvance() { return Texts::tr("評分後跳到下一個未評分"); }
QString answerLabel() { return Texts::tr("回答："); }
QString answerName() { return Texts::tr("回答"); }
QString noteLabel() { return Texts::tr("備註："); }
QString noteName() { return Texts::tr("備註"); }
QString marksNotSavedTitle() { return Texts::tr("評分未儲存"); }
QString marksBeingWrittenTitle() { return Texts::tr("評分寫入中"); }
QString csvFilter() { return QStringLiteral("CSV (*.csv)"); }

QString keys()
{
    return Texts::tr("按鍵：數字鍵評分，Delete 清除評分，空白鍵播放（Shift+空白鍵從起點播放到語音結束），"
                          "←/→ 移動起點 1 ms（加 Shift 為 10 ms），R 起點回到自動偵測，Ctrl+Z 復原，"
                          "+/− 或 Ctrl+滾輪 縮放，Enter 到下一個未評分的錄音，F5 重新讀取，"
                          "Esc 離開備註與評分者欄；沒有自動起點的錄音請在圖上點一下設定起點。");
}

QString title(const QString& folder, bool second)
{
    return second ? Texts::tr("檢視與評分（第二評分者）：%1").arg(folder) : Texts::tr("檢視與評分：%1").arg(folder);
}

QString pickerLine(const QString& label, int scored, int total)
{
    return Texts::tr("%1　已評分 %2/%3").arg(label).arg(scored).arg(total);
}

QString progress(int scored, int total)
{
    return scored == total && total > 0 ? Texts::tr("已評分 %1/%2　全部評分完成").arg(scored).arg(total)
                                        : Texts::tr("已評分 %1/%2").arg(scored).arg(total);
}

QString ms(std::optional<double> value)
{
    return value ? QStringLiteral("%1 ms").arg(*value, 0, 'f', 1) : Texts::tr("—");
}

QString row(const ReviewModel& model, int i)
{
    const TakeEntry& take = model.take(i);
    const QString state = take.missing ? Texts::tr("檔案不見")
        : model.reRecorded(i)          ? Texts::tr("評分後重錄")
        : !model.scored(i)             ? Texts::tr("未評分")
                                       : model.mark(i)->score;
    const ReviewModel::Flags flags = model.flags(i);
    QStringList marks;
    if (flags.note)
        marks << Texts::tr("備註");
    if (flags.retake)
        marks << Texts::tr("重錄");
    if (flags.speechAtStart)
        marks << Texts::tr("開頭有語音");
    if (flags.silent)
        marks << Texts::tr("無聲");
    return Texts::tr("%1. 題號 %2　%3　［%4］　起點 %5%6%7")
        .arg(take.position)
        .arg(take.itemno, take.caption, state, ms(model.onsetMs(i)),
             marks.isEmpty() ? QString() : Texts::tr("　⚑ ") + marks.join(Texts::tr("、")),
             model.unsaved(i) ? Texts::tr("　（未儲存）") : QString());
}

QString takeInfo(const ReviewModel& model, int i)
{
    const TakeEntry& take = model.take(i);
    const ScoreMark* mark = model.mark(i);
    QString score = model.scored(i) && !model.reRecorded(i) ? mark->score : Texts::tr("未評分");
    if (model.reRecorded(i))
        score += Texts::tr("（評分後重錄）");
    QString info = Texts::tr("題號 %1　%2\n評分：%3\n起點：%4（%5）\n命名潛伏期：%6\n反應長度：%7\n評分者：%8")
                       .arg(take.itemno, take.caption, score, ms(model.onsetMs(i)),
                            model.onsetChecked(i) ? Texts::tr("已確認") : Texts::tr("自動"),
                            ms(model.latencyMs(i)), ms(model.durationMs(i)),
                            mark && !mark->checkedBy.isEmpty() ? mark->checkedBy : Texts::tr("—"));
    if (take.missing)
        info += takeFileMissing(take.file);
    return info;
}

QString takeFileMissing(const QString& file) { return Texts::tr("\n檔案不見：%1（不能評分或設定起點）").arg(file); }

QString pictureMissing(const QString& picname) { return Texts::tr("找不到圖片\n%1").arg(picname); }

QString waveformTop(double dbfs) { return Texts::tr("頂端 %1 dBFS").arg(dbfs, 0, 'f', 0); }

QString spectrumRange(double floorDb, double topDb)
{
    return Texts::tr("%1 至 %2 dB").arg(floorDb, 0, 'f', 0).arg(topDb, 0, 'f', 0);
}

QString cannotDrawSpectrum(const Reason& why) { return Texts::tr("無法繪製聲譜圖：%1").arg(reason(why)); }

QString reading() { return Texts::tr("讀取中…"); }
QString rereading() { return Texts::tr("重新讀取中…"); }

QString takesRead(int count, bool picturesFound)
{
    return picturesFound ? Texts::tr("%1 個錄音").arg(count)
                         : Texts::tr("%1 個錄音。找不到圖片：測驗資料夾裡沒有 pic/ 資料夾。").arg(count);
}

QString cannotRead(const Reason& why) { return Texts::tr("無法讀取：%1").arg(reason(why)); }
QString cannotReadTake(const Reason& why) { return Texts::tr("無法讀取錄音：%1").arg(reason(why)); }
QString cannotReadAgain(const Reason& why) { return Texts::tr("無法重新讀取錄音：%1").arg(reason(why)); }

QString onlyParticipants()
{
    return Texts::tr("這個資料夾裡是參與者的資料夾：請在左上方選擇參與者與場次。");
}

QString notYetWrittenToSwitch() { return Texts::tr("評分尚未寫入完成，請稍候再換資料夾。"); }

QString takesChanged(const QStringList& items)
{
    return Texts::tr("錄音有變更（題號 %1），已顯示目前的錄音。").arg(items.join(Texts::tr("、")));
}

QString nothingChanged() { return Texts::tr("已重新讀取，沒有變更。"); }

QString examinerWanted()
{
    return Texts::tr("請在「評分者」填入您的姓名：之後的評分會記下是誰評的（之前的評分沒有姓名）。");
}

QString refusal(ReviewModel::Refusal refusal, const std::optional<Reason>& readOnly)
{
    switch (refusal) {
    case ReviewModel::Refusal::readOnly:
        return Texts::tr("唯讀，評分不會寫入：%1").arg(readOnly ? reason(*readOnly) : QString());
    case ReviewModel::Refusal::takeChanged:
        return Texts::tr("這個錄音剛在磁碟上變更（重錄或刪除），請等畫面顯示目前的錄音後再評分。");
    case ReviewModel::Refusal::missing:
        return Texts::tr("這個錄音的檔案不見了，不能評分或設定起點。");
    case ReviewModel::Refusal::noOnset:
        return Texts::tr("這個錄音沒有自動起點：請在圖上點一下設定起點，之後才能用方向鍵微調。");
    case ReviewModel::Refusal::none:
        break;
    }
    return {};
}

QString cannotPlay(const Reason& why) { return Texts::tr("無法播放：%1").arg(reason(why)); }
QString playbackStopped() { return Texts::tr("播放已停止：主視窗開始錄音。"); }

QString playBlocked(AudioActivity::Kind busy)
{
    switch (busy) {
    case AudioActivity::Kind::capture:
        return Texts::tr("主視窗正在錄音，錄完才能播放。");
    case AudioActivity::Kind::playback:
        return Texts::tr("主視窗正在播放（聽聽看），播完才能播放。");
    case AudioActivity::Kind::meter:
    case AudioActivity::Kind::idle:
        break;
    }
    return Texts::tr("正在設定錄音裝置，關閉設定後才能播放。");
}

QString writingTextGrids() { return Texts::tr("寫出 TextGrid 中…"); }
QString cannotWriteTextGrids(const Reason& why) { return Texts::tr("無法寫出 TextGrid：%1").arg(reason(why)); }

QString textGridsWritten(int written, const QList<Reason>& problems)
{
    if (problems.isEmpty())
        return Texts::tr("已寫出 %1 個 TextGrid").arg(written);
    return Texts::tr("已寫出 %1 個 TextGrid，%2 個無法寫出：%3")
        .arg(written)
        .arg(problems.size())
        .arg(reason(problems.front()));
}

QString readOnlyNotice(const Reason& why) { return Texts::tr("唯讀：%1").arg(reason(why)); }

QString unsavedNotice(int count, const QString& scoresPath, const Reason& why)
{
    return Texts::tr("%1 筆評分未儲存。無法寫入「%2」：%3").arg(count).arg(scoresPath, reason(why));
}

QString savedElsewhereNotice(int count, const QString& scoresFile)
{
    return Texts::tr("%1 筆評分只另存到其他檔案，%2 尚未更新。").arg(count).arg(scoresFile);
}

QString marksNotSaved(const Reason& why) { return Texts::tr("評分未儲存：%1").arg(reason(why)); }

QString writeFailed(const QString& scoresPath, const Reason& why, int unsaved)
{
    return Texts::tr("評分無法寫入「%1」：\n%2\n\n有 %3 筆評分尚未儲存。要再試一次，或把評分另存到其他檔案？")
        .arg(scoresPath, reason(why))
        .arg(unsaved);
}

QString retrying() { return Texts::tr("再試一次寫入評分…"); }
QString savingElsewhere() { return Texts::tr("評分另存中…"); }
QString cannotSaveElsewhere(const Reason& why) { return Texts::tr("無法另存評分：%1").arg(reason(why)); }
QString savedElsewhere(const QString& path) { return Texts::tr("評分已另存到「%1」。").arg(path); }
QString waitingForWrites() { return Texts::tr("等待評分寫入完成…"); }

QString stillWriting(const QString& scoresPath, long long seconds, const QString& fallbackFolder)
{
    return Texts::tr("評分仍在寫入「%1」，已等候 %2 秒。仍要關閉嗎？關閉時會等寫入結束；"
                          "若寫入失敗，評分會另存一份在同一個資料夾，若無法寫入則存到「%3」。")
        .arg(scoresPath)
        .arg(seconds)
        .arg(fallbackFolder);
}

QString keepingUnsaved() { return Texts::tr("另存未儲存的評分中…"); }

} // namespace orvanti::texts::review
