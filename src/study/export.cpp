#include "study/export.h"

#include "storage/atomicfile.h"
#include "storage/itemfile.h"
#include "audio/takestore.h"
#include "storage/versions.h"
#include "storage/csv.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace orvanti {
namespace {

bool holdsTakes(const QDir& dir)
{
    return dir.exists(journalFileName) || !dir.entryList({QStringLiteral("w_*.wav")}, QDir::Files).isEmpty();
}

struct Line {
    QString participant, session, itemno;
    int position = 0;
    QStringList fields;
};

} // namespace

int naturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Without leading zeros, the longer run is the larger number.
            qsizetype si = i, sj = j;
            while (si + 1 < ei && a.at(si) == u'0')
                ++si;
            while (sj + 1 < ej && b.at(sj) == u'0')
                ++sj;
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            if (const int c = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj)); c != 0)
                return c < 0 ? -1 : 1;
            i = ei;
            j = ej;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Equal as numbers ("07" and "7"): the text decides, so the order is total.
    return a == b ? 0 : (a < b ? -1 : 1);
}

QStringList exportColumns()
{
    return {QStringLiteral("participant"),      QStringLiteral("session"),          QStringLiteral("position"),
            QStringLiteral("itemno"),           QStringLiteral("caption"),          QStringLiteral("picname"),
            QStringLiteral("file"),             QStringLiteral("file_missing"),     QStringLiteral("in_journal"),
            QStringLiteral("retake"),           QStringLiteral("takes"),            QStringLiteral("take_saved"),
            QStringLiteral("picture_to_capture_ms"), QStringLiteral("voice_onset_ms"), QStringLiteral("checked_onset_ms"),
            QStringLiteral("onset_ms"),         QStringLiteral("onset_source"),     QStringLiteral("naming_latency_ms"),
            QStringLiteral("duration_ms"),      QStringLiteral("score"),            QStringLiteral("note"),
            QStringLiteral("checked_by"),       QStringLiteral("checked_at"),       QStringLiteral("rerecorded_after_scoring")};
}

QStringList recordingFolders(const QString& wavFolder)
{
    QStringList found;
    const QDir root(wavFolder);
    if (holdsTakes(root))
        found << root.path();
    const auto below = [](const QDir& dir) {
        QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        names.removeAll(replacedFolder);
        names.removeAll(partialFolder);
        return names;
    };
    for (const QString& participant : below(root)) {
        const QDir p(root.filePath(participant));
        if (holdsTakes(p))
            found << p.path();
        for (const QString& session : below(p)) {
            const QDir s(p.filePath(session));
            if (holdsTakes(s))
                found << s.path();
        }
    }
    return found;
}

QByteArray exportTable(const QList<ReviewFolder>& folders)
{
    QList<Line> lines;
    for (const ReviewFolder& folder : folders) {
        for (const TakeEntry& take : folder.takes.takes) {
            const ScoreMark* mark = markOf(folder.marks, take.itemno);
            const bool again = mark && reRecordedAfterScoring(take, *mark);
            const ScoreMark* own = again ? nullptr : mark;
            // A take whose file is gone has nothing to score or time: its
            // row says file_missing, and only the note stays.
            const ScoreMark* scoring = take.missing ? nullptr : own;
            bool checked = false;
            const std::optional<double> onset =
                take.missing ? std::nullopt : effectiveOnsetMs(take, scoring, &checked);
            const std::optional<double> endMs = speechEndOf(folder.ends, take.itemno);
            Line line{folder.takes.participant, folder.takes.session, take.itemno, take.position, {}};
            line.fields = {folder.takes.participant,
                           folder.takes.session,
                           take.position > 0 ? QString::number(take.position) : QString(),
                           take.itemno,
                           take.caption,
                           take.picname,
                           take.file,
                           take.missing ? QStringLiteral("1") : QStringLiteral("0"),
                           take.inJournal ? QStringLiteral("1") : QStringLiteral("0"),
                           take.retake ? QStringLiteral("1") : QStringLiteral("0"),
                           QString::number(std::max(take.journalRows, take.inJournal ? 1 : 0)),
                           localTimeText(take.recorded),
                           msText(take.pictureToCaptureMs),
                           msText(take.voiceOnsetMs),
                           scoring ? msText(scoring->checkedOnsetMs) : QString(),
                           msText(onset),
                           onset ? (checked ? QStringLiteral("checked") : QStringLiteral("voice_key")) : QString(),
                           msText(take.latencyMs(onset)),
                           msText(responseDurationMs(onset, endMs)),
                           scoring ? scoring->score : QString(),
                           own ? own->note : QString(),
                           own ? own->checkedBy : QString(),
                           own ? localTimeText(own->checkedAt) : QString(),
                           again ? QStringLiteral("1") : QStringLiteral("0")};
            lines << line;
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (const int c = naturalCompare(a.participant, b.participant); c != 0)
            return c < 0;
        if (const int c = naturalCompare(a.session, b.session); c != 0)
            return c < 0;
        const bool aPlaced = a.position > 0, bPlaced = b.position > 0;
        if (aPlaced != bPlaced)
            return aPlaced;
        if (a.position != b.position)
            return a.position < b.position;
        return naturalCompare(a.itemno, b.itemno) < 0;
    });
    QByteArray out = csv::line(exportColumns());
    for (const Line& line : lines)
        out += csv::line(line.fields);
    return out;
}

Result<ExportWritten> exportStudy(const QString& testFolder, const QString& out)
{
    using R = Result<ExportWritten>;
    const QString wav = QDir(testFolder).filePath(wavpath);
    if (!QFileInfo(wav).isDir())
        return R::fail(Reason::of(ReasonKind::fileMissing, wav,
                                  QStringLiteral("exporting \"%1\": it has no %2 folder").arg(testFolder, wavpath)));
    ExportWritten written;
    written.path = out;
    QList<ReviewFolder> folders;
    for (const QString& folder : recordingFolders(wav)) {
        auto data = readReviewFolder(folder);
        if (!data)
            return R::fail(data.reason().within(QStringLiteral("exporting \"%1\"").arg(testFolder)));
        written.rows += static_cast<int>(data.value().takes.takes.size());
        written.notes << data.value().takes.notes;
        folders << std::move(data).value();
    }
    written.folders = static_cast<int>(folders.size());
    if (Status saved = writeFileAtomic(out, exportTable(folders)); !saved)
        return R::fail(saved.reason());
    return R::ok(written);
}

} // namespace orvanti
