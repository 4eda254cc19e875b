/*
 * Builds a recording folder on disk by saving a synthetic take, appending its journal row and
 * setting the modification times of both files from the take's time. The samples are computed from
 * the take alone, so the saved file, the fingerprint in the row and a later call of takeSamples
 * agree without anything being passed between them.
 */
#include "support/reviewfolder.h"

#include "folder/itemfile.h"
#include "audio/wavfile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTimeZone>

#include <cmath>
#include <vector>

namespace orvanti::testing {

QDateTime at(int seconds)
{
    return QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::systemTimeZone()).addSecs(seconds);
}

std::vector<std::int16_t> takeSamples(const JournalTake& take)
{
    // The time's remainder within 100 s becomes one full turn of phase. Takes 10 s apart differ by
    // 36 degrees, but takes exactly 100 s apart would get identical samples.
    const double phase = static_cast<double>(take.time.toMSecsSinceEpoch() % 100000) / 100000.0 * 2 * 3.14159265;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(takeFrames));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            static_cast<std::int16_t>(1000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / takeRate + phase));
    return samples;
}

void recordTake(const QString& folder, const JournalTake& take, bool writeFile, bool writeRow, const QString& inputDevice)
{
    const QString name = recordingFileName(take.itemno);
    const QString path = folder + u'/' + name;
    // Made even when writeFile is false, because a row without its file can still carry the
    // fingerprint.
    const std::vector<std::int16_t> samples = takeSamples(take);
    if (writeFile) {
        const auto saved = saveWavAtomic(path, samples, takeRate);
        ASSERT_TRUE(saved.isOk()) << saved.error().toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << path.toStdString();
        // A take is saved before its journal row is written.
        ASSERT_TRUE(file.setFileTime(take.time.addMSecs(-50), QFileDevice::FileModificationTime));
    }
    if (writeRow) {
        JournalRow row;
        row.time = take.time;
        row.participant = take.participant;
        row.session = take.session;
        row.inputDevice = inputDevice;
        row.listFile = QStringLiteral("lomira.csv");
        row.position = take.position;
        row.itemno = take.itemno;
        row.picname = QStringLiteral("p%1.png").arg(take.itemno);
        row.showord = QStringLiteral(u"詞%1").arg(take.itemno);
        row.seconds = 3;
        row.file = QStringLiteral("picrecwav/") + name;
        row.retake = take.retake;
        row.frames = takeFrames;
        row.rate = takeRate;
        row.pictureToCaptureMs = take.pictureToCaptureMs;
        row.voiceOnsetMs = take.voiceOnsetMs;
        if (take.fingerprint)
            row.fingerprint = pcmFingerprint(samples.data(), samples.size());
        const QString journal = folder + QStringLiteral("/journal.csv");
        const Status added = appendJournal(journal, row);
        ASSERT_TRUE(added.isOk()) << added.error().toStdString();
        // Appended when the row was written, as in a session.
        QFile file(journal);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Each call sets the journal's time to that of its own row, so takes must be recorded in
        // time order for the journal to end up with the latest one.
        ASSERT_TRUE(file.setFileTime(take.time, QFileDevice::FileModificationTime));
    }
}

} // namespace orvanti::testing
