#include "study/listcheck.h"

#include "folder/itemfile.h"
#include "stimuli/appstate.h"
#include "stimuli/picture.h"
#include "stimuli/stimuluslist.h"

#include <QHash>

#include <vector>

namespace orvanti {

ListCheck checkList(const QString& path, QSize pictureSize, const CancelToken& cancel)
{
    ListCheck out;
    out.path = path;
    ListNotes notes;
    const Result<QList<Card>> read = readStimulusList(path, &notes);
    if (!read) {
        out.unreadable = read.reason();
        return out;
    }
    const QList<Card>& cards = read.value();
    out.items = static_cast<int>(cards.size());
    out.encoding = notes.encoding.isEmpty() ? QStringLiteral("UTF-8") : notes.encoding;

    const auto itemAt = [&](qsizetype i) {
        return ListItem{static_cast<int>(i + 1), cards.at(i).value(QStringLiteral("itemno"))};
    };
    for (qsizetype i = 0; i < cards.size() && !cancel.cancelled(); ++i) {
        const QString picname = cards.at(i).value(QStringLiteral("picname"));
        if (picname.isEmpty()) {
            out.problems << ListProblem{ListProblem::Kind::noPictureName, {itemAt(i)}, {}, {}};
            continue;
        }
        // A name that leads out of pic/ is never opened.
        if (const Status inside = checkPictureName(picname); !inside) {
            out.problems << ListProblem{ListProblem::Kind::pictureNotShown, {itemAt(i)}, picdir + picname, inside.reason()};
            continue;
        }
        const Result<QImage> picture = loadPicture(picdir + picname, pictureSize);
        if (!picture)
            out.problems << ListProblem{ListProblem::Kind::pictureNotShown, {itemAt(i)}, picdir + picname, picture.reason()};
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
        ListProblem same{ListProblem::Kind::sameRecording, {},
                         recordingPath(wavpath, cards.at(at.front()).value(QStringLiteral("itemno"))), {}};
        for (const qsizetype i : at)
            same.items << itemAt(i);
        out.problems << same;
    }

    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (const Status name = checkItemName(cards.at(i).value(QStringLiteral("itemno"))); !name)
            out.problems << ListProblem{ListProblem::Kind::badItemNumber, {itemAt(i)}, {}, name.reason()};
    }

    // The lossy items by their numbers, as the read noticed them.
    for (const QString& itemno : notes.lossyItems)
        out.problems << ListProblem{ListProblem::Kind::lostText, {ListItem{0, itemno}}, {}, {}};
    return out;
}

int listCheckStatus(const ListCheck& check)
{
    if (check.unreadable)
        return 2;
    return check.problems.isEmpty() ? 0 : 1;
}

} // namespace orvanti
