/*
 * Builds the Traditional Chinese wording a recording program uses for refused input, device
 * faults, sound checks and save problems. The functions keep no state and need no order of calls:
 * they choose a literal from their arguments, fill its numbered markers and return the finished
 * QString, leaving display to the caller. Text of open length, such as a typed entry or an item
 * number, goes through shortened first, while paths are put in whole. soundCheckReport takes its
 * last line from soundVerdictText, so the verdict reads the same alone and inside the report.
 */
#include "app/texts.h"


namespace orvanti::texts {

QString shortened(const QString& text)
{
    // Counted in UTF-16 units, without the ellipsis: 20 units come back unchanged, 21 come back as
    // the first 20 plus "…".
    constexpr qsizetype shown = 20;
    return text.size() <= shown ? text : text.left(shown) + QStringLiteral(u"…");
}

// With notInteger false the entry is described as out of range. The lower bound 1 is part of the
// literal; only max and the kept value are passed in.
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

// Only a missing folder and a file in its place have their own advice; any other fault gets the
// not-writable text, the one that quotes check.reason.
QString recordingDirRefused(const QString& shownPath, const DirCheck& check)
{
    switch (check.fault) {
    case DirFault::missing:
        return QStringLiteral(u"錄音目錄「%1」不存在，未錄音。\n請先建立此目錄，再按一次錄音鈕。").arg(shownPath);
    case DirFault::notFolder:
        return QStringLiteral(u"「%1」不是目錄，無法存放錄音，未錄音。\n請改名或移走這個檔案，建立同名的目錄，再按一次錄音鈕。")
            .arg(shownPath);
    // none shares this path, so a call without a fault still returns the not-writable message.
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

// The result has three parts: the cause with its advice, the invitation to try again, and what
// became of the sound recorded before the break.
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
    case AudioFault::cancelled:
        text = QStringLiteral(u"無法錄音：錄音時發生錯誤。\n請檢查麥克風與系統的音效設定。");
        break;
    }
    text += QStringLiteral(u"之後可以再按一次錄音鈕。");
    // A saved partial file wins over partialFailed, and both a positive length and a path are
    // needed to name it. The seconds are filled in before the path, so percent signs in the path
    // are not taken for markers. 3.24 seconds reads "3.2".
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
    case AudioFault::cancelled:
        text = QStringLiteral(u"無法播放：播放時發生錯誤。\n請檢查喇叭或耳機，以及系統的音效設定。");
        break;
    }
    return text + QStringLiteral(u"之後可以再按一次聽聽看。錄音檔不受影響。");
}

QString systemDefaultDevice(const QString& currentName)
{
    return currentName.isEmpty() ? QStringLiteral(u"系統預設") : QStringLiteral(u"系統預設（目前為 %1）").arg(currentName);
}

// The host API is part of the label because PortAudio can list one device under several APIs with
// the same name.
QString deviceLabel(const QString& name, const QString& hostApi, bool isDefault)
{
    QString label = QStringLiteral("%1 [%2]").arg(name, hostApi);
    if (isDefault)
        label += QStringLiteral(u"（系統預設）");
    return label;
}

QString deviceBusy() { return QStringLiteral(u"另一個視窗正在錄音或播放，請稍後再試。"); }

QString soundVerdictText(SoundVerdict verdict)
{
    switch (verdict) {
    case SoundVerdict::good:
        return QStringLiteral(u"良好：音量與背景噪音都合適，可以開始施測。");
    case SoundVerdict::tooQuiet:
        return QStringLiteral(u"太小聲：請把麥克風靠近說話者，或在系統的音效設定中調高輸入音量；"
                              u"若完全沒有聲音，請確認選的是正確的麥克風。");
    case SoundVerdict::tooLoud:
        return QStringLiteral(u"太大聲（有破音）：請把麥克風移遠一點，或在系統的音效設定中調低輸入音量。");
    case SoundVerdict::tooNoisy:
        return QStringLiteral(u"背景噪音太大：請關掉風扇、冷氣等噪音來源或換到安靜的房間，"
                              u"並把麥克風靠近說話者。");
    }
    // Reached only by a value outside the enumerators; the result is then a null string.
    return QString();
}

QString soundCheckReport(const SoundCheck& check)
{
    const auto level = [](double dbfs) {
        // Levels at or below -199 read as silence instead of a number: -200 gives "無聲", -42.34
        // gives "-42.3 dBFS".
        return dbfs <= -199 ? QStringLiteral(u"無聲") : QStringLiteral("%1 dBFS").arg(dbfs, 0, 'f', 1);
    };
    // All four values go in by one arg call, which does not scan inserted text again, so the
    // percent sign in the clipping text stays as it is. Any share above zero counts as clipping,
    // even one that rounds to 0.00.
    return QStringLiteral(u"背景噪音：%1\n峰值：%2\n破音：%3\n結果：%4")
        .arg(level(check.noiseFloorDbfs), level(check.peakDbfs),
             check.clippedPercent > 0 ? QStringLiteral(u"有（%1% 的樣本）").arg(check.clippedPercent, 0, 'f', 2)
                                      : QStringLiteral(u"無"),
             soundVerdictText(check.verdict));
}

// An empty name means that device is not missing and drops its line. With both empty only the
// closing advice is returned.
QString devicesMissing(const QString& input, const QString& output)
{
    QStringList lines;
    if (!input.isEmpty())
        lines << QStringLiteral(u"選定的錄音裝置「%1」找不到。").arg(input);
    if (!output.isEmpty())
        lines << QStringLiteral(u"選定的播放裝置「%1」找不到。").arg(output);
    lines << QStringLiteral(u"請接上裝置後重新選擇，或這次改用系統預設的裝置。在選好之前不會錄音。");
    return lines.join(u'\n');
}

QString playWhileReviewPlays()
{
    return QStringLiteral(u"檢視與評分視窗正在播放錄音，請等它播完或停止後再按聽聽看。");
}

QString saveRetry(const QString& path)
{
    return QStringLiteral(u"錄音已完成，但無法存入「%1」。\n要再試一次存檔嗎？").arg(path);
}

// Both parameters are strings, so swapping them compiles: the recording comes first, the journal
// second.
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
