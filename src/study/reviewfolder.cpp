#include "study/reviewfolder.h"

#include "audio/level.h"
#include "audio/voicekey.h"
#include "audio/wavfile.h"

#include "folder/itemfile.h"
#include "folder/versions.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace orvanti {

namespace {

Reason cancelledReading(const QString& folder)
{
    return Reason::of(ReasonKind::cancelled, folder, QStringLiteral("reading %1 was cancelled").arg(folder));
}

} // namespace

TakeVoices findTakeVoices(const TakeList& list, const CancelToken& cancel)
{
    TakeVoices voices;
    for (const TakeEntry& take : list.takes) {
        if (cancel.cancelled())
            break;
        if (take.missing)
            continue;
        const auto read = readWav(list.folder + u'/' + take.file);
        if (!read || read.value().rate <= 0 || read.value().channels != 1)
            continue;
        const auto& samples = read.value().samples;
        const VoiceOnset voice = findVoiceOnset(samples, read.value().rate);
        if (voice.endFrame)
            voices.ends.insert(take.itemno, static_cast<double>(*voice.endFrame + 1) * 1000.0 / read.value().rate);
        if (voice.speechAtStart)
            voices.speechAtStart.insert(take.itemno);
        if (judgeTake(measureTake(samples)) == TakeVerdict::Silent)
            voices.silent.insert(take.itemno);
    }
    return voices;
}

namespace {

// readReviewFolder; with `duplicateReadOnly`, a marks file whose header
// names a column twice gives the folder without marks, read-only.
Result<ReviewFolder> readFolder(const QString& folder, bool findEnds, Examiner examiner, const CancelToken& cancel,
                                QList<Reason>* skippedMarks, bool duplicateReadOnly)
{
    using R = Result<ReviewFolder>;
    ReviewFolder data;
    auto takes = readTakeList(folder);
    if (!takes)
        return R::fail(takes.reason());
    auto labels = readScoreLabels(folder);
    if (!labels)
        return R::fail(labels.reason());
    auto marks = readScores(folder, examiner, skippedMarks, &data.marksColumns);
    if (!marks && (!duplicateReadOnly || marks.reason().kind != ReasonKind::listDuplicateColumn))
        return R::fail(marks.reason());
    data.takes = std::move(takes).value();
    data.labels = std::move(labels).value();
    data.examiner = examiner;
    if (marks) {
        data.marks = std::move(marks).value();
        const QString source = folder + u'/' + scoresFileNameOf(examiner);
        if (Status within = checkOnsetsWithinTakes(data.takes, data.marks, source, skippedMarks); !within)
            return R::fail(within.reason());
    } else {
        // Which of a column's two cells counts cannot be told: nothing of
        // the file is shown, and it is never written over.
        data.readOnly = marks.reason();
    }
    if (findEnds) {
        TakeVoices voices = findTakeVoices(data.takes, cancel);
        if (cancel.cancelled())
            return R::fail(cancelledReading(folder));
        data.ends = std::move(voices.ends);
        data.speechAtStart = std::move(voices.speechAtStart);
        data.silent = std::move(voices.silent);
    }
    data.files = takeFiles(data.takes);
    return R::ok(std::move(data));
}

} // namespace

Result<ReviewFolder> readReviewFolder(const QString& folder, bool findEnds, Examiner examiner, const CancelToken& cancel,
                                      QList<Reason>* skippedMarks)
{
    return readFolder(folder, findEnds, examiner, cancel, skippedMarks, false);
}

QMap<QString, FileStamp> takeFiles(const TakeList& list)
{
    QMap<QString, FileStamp> files;
    for (const TakeEntry& take : list.takes)
        files.insert(take.itemno, fileStamp(list.folder + u'/' + take.file));
    return files;
}

namespace {

// scores.csv exists and nobody may write it: no write permission at all, as
// chmod 444 or Windows' read-only attribute leaves it. Looked at by its
// permission bits, since an administrator (or root) could write it anyway.
bool scoresMarkedReadOnly(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    constexpr auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & writable);
}

} // namespace

Result<ReviewFolder> openReviewFolder(const QString& folder, const QString& who, Examiner examiner,
                                      const CancelToken& cancel, LockSighting* sighting)
{
    using R = Result<ReviewFolder>;
    const QString scores = folder + u'/' + scoresFileNameOf(examiner);
    const QString lockName = scoringLockFileNameOf(examiner);
    // Why the marks cannot be written, found before the folder is read.
    std::optional<Reason> readOnly;
    std::unique_ptr<FolderLock> lock;
    if (scoresMarkedReadOnly(scores)) {
        readOnly = Reason::of(ReasonKind::readOnly, scores,
                              QStringLiteral("%1 is marked read-only; the review opens read-only").arg(scores));
    } else if (auto taken = FolderLock::take(folder, who, lockName, sighting); !taken) {
        readOnly = taken.reason().within(QStringLiteral("opened read-only"));
    } else if (!taken.value().lock) {
        readOnly = heldByOtherReason(folder + u'/' + lockName, *taken.value().heldBy);
    } else {
        lock = std::move(taken.value().lock);
    }
    // Read holding the lock: a mark another window writes before this read
    // is in it, and none can be written after it.
    auto read = readFolder(folder, true, examiner, cancel, nullptr, true);
    if (!read)
        return read; // the lock goes with it
    ReviewFolder data = std::move(read).value();
    if (data.readOnly || readOnly) {
        if (!data.readOnly)
            data.readOnly = readOnly;
        return R::ok(std::move(data));
    }
    data.lock = std::move(lock);
    // Holding the folder, nobody else writes this examiner's marks here; the
    // recorder's save under way, and the other examiner's, keep their young
    // scratch files.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-std::chrono::seconds(scratchKeptFor).count());
    for (const QString& dir : {folder, folder + u'/' + replacedFolder}) {
        const ScratchCleanup cleaned = removeStaleScratch(dir, before);
        for (const QString& name : cleaned.removed)
            data.notes << QStringLiteral("removed \"%1/%2\", the scratch file of a save that was cut off").arg(dir, name);
        data.notes << cleaned.problems;
    }
    return R::ok(std::move(data));
}

Result<TakesNow> readTakesNow(const QString& folder, const QMap<QString, FileStamp>& before,
                              const CancelToken& cancel)
{
    using R = Result<TakesNow>;
    auto takes = readTakeList(folder);
    if (!takes)
        return R::fail(takes.reason());
    TakesNow now;
    now.takes = std::move(takes).value();
    now.files = takeFiles(now.takes);
    TakeList changed;
    changed.folder = now.takes.folder;
    for (const TakeEntry& take : now.takes.takes)
        if (before.value(take.itemno) != now.files.value(take.itemno))
            changed.takes << take;
    TakeVoices voices = findTakeVoices(changed, cancel);
    if (cancel.cancelled())
        return R::fail(cancelledReading(folder));
    now.ends = std::move(voices.ends);
    now.speechAtStart = std::move(voices.speechAtStart);
    now.silent = std::move(voices.silent);
    return R::ok(std::move(now));
}

} // namespace orvanti
