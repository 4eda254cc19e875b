/*
 * Turns the folders of a study into the rows of the long table, the list of score labels and the
 * agreement of the two examiners. For each take, takeFactsOf first settles which mark, onset and
 * end of speech hold, and both the table cells and the summary's Response are made from that one
 * result, so the two cannot disagree. The rows are then sorted with their keys beside them. Sites
 * keep the order in which their first folders come, in the table and in the agreement alike.
 */
#include "study/study.h"

#include "folder/studyfolders.h"
#include "storage/localtime.h"

#include <algorithm>
#include <optional>

namespace orvanti {

// takeCells fills these columns by position alone, so a column added, removed or moved here needs
// the same change at the same place there. A new number or 0/1 column whose name does not end in
// _ms must be named in isNumericColumn too.
QStringList exportColumns()
{
    return {QStringLiteral("participant"),      QStringLiteral("session"),          QStringLiteral("position"),
            QStringLiteral("itemno"),           QStringLiteral("caption"),          QStringLiteral("picname"),
            QStringLiteral("file"),             QStringLiteral("file_missing"),     QStringLiteral("in_journal"),
            QStringLiteral("retake"),           QStringLiteral("takes"),            QStringLiteral("take_saved"),
            QStringLiteral("picture_to_capture_ms"), QStringLiteral("voice_onset_ms"), QStringLiteral("checked_onset_ms"),
            QStringLiteral("onset_ms"),         QStringLiteral("onset_source"),     QStringLiteral("naming_latency_ms"),
            QStringLiteral("duration_ms"),      QStringLiteral("score"),            QStringLiteral("note"),
            QStringLiteral("checked_by"),       QStringLiteral("checked_at"),       QStringLiteral("rerecorded_after_scoring"),
            QStringLiteral("answer"),           QStringLiteral("site"),             QStringLiteral("input_device"),
            QStringLiteral("speech_at_start"),  QStringLiteral("silent"),           QStringLiteral("take_unreadable")};
}

// The columns in ms are known by their ending, the counts and flags by name. Codes such as itemno,
// participant and session stay text even when they consist of digits.
bool isNumericColumn(const QString& column)
{
    return column.endsWith(QStringLiteral("_ms")) ||
           QStringList{QStringLiteral("position"), QStringLiteral("file_missing"), QStringLiteral("in_journal"),
                       QStringLiteral("retake"), QStringLiteral("takes"), QStringLiteral("rerecorded_after_scoring"),
                       QStringLiteral("speech_at_start"), QStringLiteral("silent"), QStringLiteral("take_unreadable")}
               .contains(column);
}

namespace {

// The sites in the order of their first folder, each once.
QStringList siteOrderOf(const Study& study)
{
    QStringList order;
    for (const StudyFolder& folder : study.folders)
        if (!order.contains(folder.site))
            order << folder.site;
    return order;
}

// What a take's row makes of its mark and its file.
struct TakeFacts {
    bool again = false;                 // re-recorded after scoring: the mark is an earlier take's
    const ScoreMark* own = nullptr;     // the mark, unless it is an earlier take's
    bool unreadable = false;            // the file is there but is no take (checkTakeFile)
    const ScoreMark* scoring = nullptr; // own, unless the file is gone
    bool checked = false;               // the onset is the examiner's
    std::optional<double> onset, endMs, latency; // ms
};

TakeFacts takeFactsOf(const StudyFolder& folder, const TakeEntry& take)
{
    TakeFacts t;
    const ScoreMark* mark = markOf(folder.review.marks, take.itemno);
    // For example, an item scored at 10:00 and recorded again at 10:20 gives again = true and own
    // = null: the old score, note and answer are all left out, and the row is timed from the new
    // take.
    t.again = mark && reRecordedAfterScoring(take, *mark);
    t.own = t.again ? nullptr : mark;
    // A take whose file is gone has nothing to score or time: its row says
    // file_missing, and only the note stays. One whose file cannot be read
    // keeps its mark but has no onset to time: the journal's would describe
    // sound that is not there.
    t.unreadable = folder.unreadable.contains(take.itemno);
    t.scoring = take.missing ? nullptr : t.own;
    // With scoring null, effectiveOnsetMs falls back on the voice key's onset. It sets checked
    // through the pointer, so checked keeps its false when the call is skipped for a missing or
    // unreadable take.
    t.onset = take.missing || t.unreadable ? std::nullopt : effectiveOnsetMs(take, t.scoring, &t.checked);
    // A missing take needs no case of its own here: its onset is already empty, and
    // responseDurationMs gives a duration only when both ends are known.
    t.endMs = t.unreadable ? std::nullopt : speechEndOf(folder.review.ends, take.itemno);
    t.latency = take.latencyMs(t.onset);
    return t;
}

QString flagCell(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The cells of a take's row, in exportColumns()' order.
QStringList takeCells(const StudyFolder& folder, const TakeEntry& take, const TakeFacts& t)
{
    const TakeList& takes = folder.review.takes;
    // The score and the checked onset are taken from scoring, but the note, the answer and who
    // checked it and when from own, so a take whose file is gone still shows those four. A
    // position of 0 or less is written as an empty cell. The takes column is at least 1 for a take
    // in the journal, even when journalRows is 0.
    return {takes.participant,
            takes.session,
            take.position > 0 ? QString::number(take.position) : QString(),
            take.itemno,
            take.caption,
            take.picname,
            take.file,
            flagCell(take.missing),
            flagCell(take.inJournal),
            flagCell(take.retake),
            QString::number(std::max(take.journalRows, take.inJournal ? 1 : 0)),
            localTimeText(take.recorded),
            msText(take.pictureToCaptureMs),
            t.unreadable ? QString() : msText(take.voiceOnsetMs),
            t.scoring && !t.unreadable ? msText(t.scoring->checkedOnsetMs) : QString(),
            msText(t.onset),
            t.onset ? (t.checked ? QStringLiteral("checked") : QStringLiteral("voice_key")) : QString(),
            msText(t.latency),
            msText(responseDurationMs(t.onset, t.endMs)),
            t.scoring ? t.scoring->score : QString(),
            t.own ? t.own->note : QString(),
            t.own ? t.own->checkedBy : QString(),
            t.own ? localTimeText(t.own->checkedAt) : QString(),
            flagCell(t.again),
            t.own ? t.own->answer : QString(),
            folder.site,
            take.inputDevice,
            flagCell(take.speechAtStart),
            flagCell(take.silent),
            flagCell(t.unreadable)};
}

// What the summaries make of a take's row.
Response takeResponse(const StudyFolder& folder, const TakeEntry& take, const TakeFacts& t)
{
    const TakeList& takes = folder.review.takes;
    const QString score = t.scoring ? t.scoring->score : QString();
    // Whether a score is correct is asked of the folder's own labels, so one label may count as
    // correct in one folder and not in another. The last value flags a take without a latency
    // whose recording began with speech or was silent; the summaries count such takes as left out
    // when they were scored correct.
    return Response{folder.site, takes.participant, takes.session, take.itemno, take.caption, score,
                    !score.isEmpty() && folder.review.labels.isCorrect(score), t.latency,
                    t.own ? t.own->answer : QString(), !t.latency && (take.speechAtStart || take.silent)};
}

// The row's cells hold the site as a name and the position as text, where "10" would sort before
// "9"; the site's index and the numeric position are therefore kept beside the row for sorting.
struct Sorted {
    int site = 0;
    QString participant, session, itemno;
    int position = 0;
    ExportRow row;
};

// The table's order (exportRows).
bool sortsBefore(const Sorted& a, const Sorted& b)
{
    if (a.site != b.site)
        return a.site < b.site;
    if (const int c = naturalCompare(a.participant, b.participant); c != 0)
        return c < 0;
    if (const int c = naturalCompare(a.session, b.session); c != 0)
        return c < 0;
    // Takes without a position come after those with one: positions 0, 2 and 1 sort as 1, 2, 0.
    // Several takes at 0 compare equal here and go on to the item number.
    const bool aPlaced = a.position > 0, bPlaced = b.position > 0;
    if (aPlaced != bPlaced)
        return aPlaced;
    if (a.position != b.position)
        return a.position < b.position;
    return naturalCompare(a.itemno, b.itemno) < 0;
}

} // namespace

QList<ExportRow> exportRows(const Study& study)
{
    const QStringList sites = siteOrderOf(study);
    QList<Sorted> lines;
    for (const StudyFolder& folder : study.folders) {
        const TakeList& takes = folder.review.takes;
        for (const TakeEntry& take : takes.takes) {
            const TakeFacts facts = takeFactsOf(folder, take);
            // indexOf always finds the site, since the list was built from these same folders.
            lines << Sorted{static_cast<int>(sites.indexOf(folder.site)), takes.participant, takes.session,
                            take.itemno, take.position,
                            ExportRow{takeCells(folder, take, facts), takeResponse(folder, take, facts)}};
        }
    }
    // Stable, so that rows equal in every key, such as those of two folders with the same site,
    // participant and session, keep the order of the folders.
    std::stable_sort(lines.begin(), lines.end(), sortsBefore);
    QList<ExportRow> out;
    out.reserve(lines.size());
    for (Sorted& line : lines)
        out << std::move(line.row);
    return out;
}

QStringList studyLabels(const Study& study)
{
    // Labels are told apart by their text, not their key. A label with different keys in two
    // folders keeps the key of the first folder, and two different labels on one key both stay.
    QList<ScoreLabel> all;
    for (const StudyFolder& folder : study.folders)
        for (const ScoreLabel& label : folder.review.labels.labels)
            if (std::none_of(all.begin(), all.end(), [&](const ScoreLabel& l) { return l.label == label.label; }))
                all << label;
    // This is plain number order with 0 first, unlike the keyboard's order: the built-in labels
    // come out as 無反應, 正確, 錯誤, 自我更正.
    std::stable_sort(all.begin(), all.end(), [](const ScoreLabel& a, const ScoreLabel& b) { return a.key < b.key; });
    QStringList out;
    for (const ScoreLabel& l : all)
        out << l.label;
    return out;
}

QList<AgreementRow> agreementRows(const Study& study)
{
    QList<AgreementRow> out;
    QList<MarkPair> all;
    for (const StudyFolder& folder : study.folders) {
        // A folder the second examiner has not marked gets no row and adds nothing to the total.
        if (folder.second.isEmpty())
            continue;
        const QList<MarkPair> pairs = markPairs(folder.review.takes, folder.review.marks, folder.second);
        all << pairs;
        out << AgreementRow{folder.site, folder.review.takes.participant, folder.review.takes.session, agreementOf(pairs)};
    }
    const QStringList sites = siteOrderOf(study);
    std::stable_sort(out.begin(), out.end(), [&](const AgreementRow& a, const AgreementRow& b) {
        if (a.site != b.site)
            return sites.indexOf(a.site) < sites.indexOf(b.site); // the sites in the order given
        if (const int c = naturalCompare(a.participant, b.participant); c != 0)
            return c < 0;
        return naturalCompare(a.session, b.session) < 0;
    });
    // The total is worked out from the pooled pairs, not as a mean of the folders' figures, so a
    // folder with 40 pairs weighs four times as much as one with 10. It is added after the sort
    // because its empty site, at index -1, would otherwise come first. It is there even when no
    // folder has second marks.
    out << AgreementRow{{}, {}, {}, agreementOf(all)};
    return out;
}

} // namespace orvanti
