#include "study/listcheck.h"

#include "folder/itemfile.h"
#include "stimuli/appstate.h"
#include "stimuli/picture.h"
#include "stimuli/stimuluslist.h"

#include <QHash>

#include <vector>

namespace orvanti {

namespace {

// Item `i` of the list as the check names it: its place, from 1, and its number.
ListItem itemAt(const QList<Card>& cards, qsizetype i)
{
    return ListItem{static_cast<int>(i + 1), cards.at(i).value(QStringLiteral("itemno"))};
}

// Each item whose picture cannot be shown: no name, a name that leads out
// of pic/ (never opened), or a picture that cannot be read at `pictureSize`.
// Stops when `cancel` is.
void checkPictures(const QList<Card>& cards, QSize pictureSize, const CancelToken& cancel, ListCheck& out)
{
    for (qsizetype i = 0; i < cards.size() && !cancel.cancelled(); ++i) {
        const QString picname = cards.at(i).value(QStringLiteral("picname"));
        if (picname.isEmpty()) {
            out.problems << ListProblem{ListProblem::Kind::noPictureName, {itemAt(cards, i)}, {}, {}};
            continue;
        }
        if (const Status inside = checkPictureName(picname); !inside) {
            out.problems << ListProblem{ListProblem::Kind::pictureNotShown, {itemAt(cards, i)}, picdir + picname,
                                        inside.reason()};
            continue;
        }
        const Result<QImage> picture = loadPicture(picdir + picname, pictureSize);
        if (!picture)
            out.problems << ListProblem{ListProblem::Kind::pictureNotShown, {itemAt(cards, i)}, picdir + picname,
                                        picture.reason()};
    }
}

// Two items whose numbers name the same file: the later take replaces the
// earlier one. Case and Unicode form are folded, as the file systems of
// Windows and macOS fold them.
void checkSameRecordings(const QList<Card>& cards, ListCheck& out)
{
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
            same.items << itemAt(cards, i);
        out.problems << same;
    }
}

} // namespace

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
    checkPictures(cards, pictureSize, cancel, out);
    checkSameRecordings(cards, out);
    for (qsizetype i = 0; i < cards.size(); ++i) {
        if (const Status name = checkItemName(cards.at(i).value(QStringLiteral("itemno"))); !name)
            out.problems << ListProblem{ListProblem::Kind::badItemNumber, {itemAt(cards, i)}, {}, name.reason()};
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
