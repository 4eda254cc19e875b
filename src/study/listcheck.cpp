#include "study/listcheck.h"

#include "study/reasons.h"

#include "storage/itemfile.h"
#include "stimuli/appstate.h"
#include "stimuli/picture.h"
#include "stimuli/stimuluslist.h"

#include <QHash>

#include <vector>

namespace orvanti {

ListCheck checkList(const QString& path, QSize pictureSize)
{
    ListCheck out;
    out.path = path;
    ListNotes notes;
    const Result<QList<Card>> read = readStimulusList(path, &notes);
    if (!read) {
        out.unreadable = read.error();
        return out;
    }
    const QList<Card>& cards = read.value();
    out.items = static_cast<int>(cards.size());
    out.encoding = notes.encoding.isEmpty() ? QStringLiteral("UTF-8") : notes.encoding;

    const auto itemAt = [&](qsizetype i) {
        return QStringLiteral(u"第 %1 題（題號「%2」）").arg(i + 1).arg(cards.at(i).value(QStringLiteral("itemno")));
    };
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const QString picname = cards.at(i).value(QStringLiteral("picname"));
        if (picname.isEmpty()) {
            out.problems << itemAt(i) + QStringLiteral(u"：沒有圖檔名稱");
            continue;
        }
        const Result<QImage> picture = loadPicture(picdir + picname, pictureSize);
        if (!picture)
            out.problems << itemAt(i)
                    + QStringLiteral(u"：圖片 %1 無法顯示：%2")
                          .arg(picdir + picname, pictureReasonInChinese(picdir + picname, picture.error()));
    }

    // Two items whose numbers name the same file: the later take replaces
    // the earlier one. Case and Unicode form are folded, as the file systems
    // of Windows and macOS fold them.
    QHash<QString, std::vector<qsizetype>> byFile;
    QStringList order;
    for (qsizetype i = 0; i < cards.size(); ++i) {
        const QString key = cards.at(i).value(QStringLiteral("itemno")).normalized(QString::NormalizationForm_C).toCaseFolded();
        if (!byFile.contains(key))
            order << key;
        byFile[key].push_back(i);
    }
    for (const QString& key : order) {
        const std::vector<qsizetype>& at = byFile.value(key);
        if (at.size() < 2)
            continue;
        QStringList positions;
        QStringList numbers; // each spelling once
        for (const qsizetype i : at) {
            positions << QString::number(i + 1);
            const QString itemno = QStringLiteral(u"「%1」").arg(cards.at(i).value(QStringLiteral("itemno")));
            if (!numbers.contains(itemno))
                numbers << itemno;
        }
        out.problems << QStringLiteral(u"題號%1重複：第 %2 題會寫入同一個錄音檔 %3，後錄的會取代先錄的")
                            .arg(numbers.join(QStringLiteral(u"、")), positions.join(QStringLiteral(u"、")),
                                 recordingPath(wavpath, cards.at(at.front()).value(QStringLiteral("itemno"))));
    }

    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (const Status name = checkItemName(cards.at(i).value(QStringLiteral("itemno"))); !name)
            out.problems << itemAt(i) + QStringLiteral(u"：") + reasonInChinese(name.error());
    }

    for (const QString& itemno : notes.lossyItems)
        out.problems << QStringLiteral(u"題號「%1」的文字或圖檔名稱變成「??」：存檔時可能遺失了中文字，請另存為「CSV UTF-8」")
                            .arg(itemno);
    return out;
}

QString listCheckReport(const ListCheck& check)
{
    if (!check.unreadable.isEmpty())
        return QStringLiteral(u"資料檔：%1\n無法讀取資料檔：%2").arg(check.path, reasonInChinese(check.unreadable));
    QStringList lines;
    lines << QStringLiteral(u"資料檔：%1").arg(check.path);
    lines << QStringLiteral(u"編碼：%1").arg(check.encoding);
    lines << check.problems;
    lines << (check.problems.isEmpty() ? QStringLiteral(u"共 %1 題，沒有發現問題。").arg(check.items)
                                       : QStringLiteral(u"共 %1 題，%2 個問題。").arg(check.items).arg(check.problems.size()));
    return lines.join(u'\n');
}

int listCheckStatus(const ListCheck& check)
{
    if (!check.unreadable.isEmpty())
        return 2;
    return check.problems.isEmpty() ? 0 : 1;
}

} // namespace orvanti
