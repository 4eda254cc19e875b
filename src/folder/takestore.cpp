/*
 * Measures a captured take, writes it as a WAV file and records it in the folder's journal. The
 * analysis is a separate step: its result reaches the journal only if the caller passes it through
 * recordAnalysis before handing the row to a store function. Both store functions save the sound
 * first and append the row second, through one shared helper, so a failed save leaves no row
 * behind.
 */
#include "folder/takestore.h"
#include "folder/versions.h"

#include "folder/itemfile.h"
#include "audio/voicekey.h"

#include <QDir>
#include <QFileInfo>

namespace orvanti {

TakeAnalysis analyseTake(const Take& take)
{
    TakeAnalysis a;
    a.level = measureTake(take.samples);
    const VoiceOnset voice = findVoiceOnset(take.samples, take.rate);
    // Left empty without an onset, so that no speech stays distinct from speech at 0 ms; frame
    // 24000 at 48000 frames per second gives 500 ms.
    if (voice.onsetFrame)
        a.voiceOnsetMs = static_cast<double>(*voice.onsetFrame) * 1000.0 / take.rate;
    if (voice.endFrame)
        a.speechEndMs = speechEndMsOf(*voice.endFrame, take.rate);
    a.speechAtStart = voice.speechAtStart;
    return a;
}

namespace {

// The row completed with what the save did, appended to the journal beside
// the take's file.
StoredTake journalTake(const Take& take, JournalRow& row, const QString& journalFolder, const SavedTake& saved)
{
    StoredTake out;
    out.path = row.file;
    out.warning = saved.warning;
    out.replaced = saved.replaced;
    // Taken after the save, close to the file's modification time, which readTakeList compares
    // with the row's.
    row.time = QDateTime::currentDateTime();
    row.replaced = saved.replaced;
    row.frames = take.frames();
    row.rate = take.rate;
    row.fingerprint = pcmFingerprint(take.samples.data(), take.samples.size());
    out.journal = journalFolder + u'/' + journalFileName;
    // A failed append does not fail the store: the sound is already saved, so callers must check
    // journaled as well.
    out.journaled = appendJournal(out.journal, row, &out.journalConverted);
    return out;
}

} // namespace

Result<StoredTake> storeTake(const Take& take, JournalRow row)
{
    Result<SavedTake> saved = saveWavAtomic(row.file, take.samples, take.rate, SaveOptions{keepVersion});
    if (!saved)
        return Result<StoredTake>::fail(saved.reason());
    return Result<StoredTake>::ok(journalTake(take, row, QFileInfo(row.file).path(), saved.value()));
}

void recordAnalysis(JournalRow& row, const TakeAnalysis& analysis)
{
    row.peakDbfs = analysis.level.peakDbfs;
    // A fraction of 0.02 is written as 2 percent.
    row.clippedPercent = analysis.level.clippedFraction * 100;
    row.voiceOnsetMs = analysis.voiceOnsetMs;
    row.speechEndMs = analysis.speechEndMs;
    row.speechAtStart = analysis.speechAtStart;
    row.silent = judgeTake(analysis.level) == TakeVerdict::Silent;
}

QString partialPath(const QString& folder, const QString& itemno, const QDateTime& time)
{
    const QString stem = folder + u'/' + partialFolder + QStringLiteral("/w_") + itemno + u'_'
        + time.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString path = stem + QStringLiteral(".wav");
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + u'-' + QString::number(n) + QStringLiteral(".wav");
    return path;
}

Result<StoredTake> storePartialTake(const Take& take, JournalRow row)
{
    // Taken before row.file is redirected into partial/, so that the row goes to the recording
    // folder's own journal.
    const QString folder = QFileInfo(row.file).path();
    if (Status made = makeSubfolder(folder + u'/' + partialFolder); !made)
        return Result<StoredTake>::fail(made.reason());
    row.file = partialPath(folder, row.itemno, QDateTime::currentDateTime());
    row.partial = true;
    // No keepVersion here, since partialPath picked a name not in use.
    Result<SavedTake> saved = saveWavAtomic(row.file, take.samples, take.rate);
    if (!saved)
        return Result<StoredTake>::fail(saved.reason());
    return Result<StoredTake>::ok(journalTake(take, row, folder, saved.value()));
}

} // namespace orvanti
