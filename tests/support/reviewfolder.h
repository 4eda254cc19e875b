#pragma once
// Recording folders for the review's tests, made with the program's own
// writers: takes through saveWavAtomic, journal rows through appendJournal.
#include "folder/journal.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvanti::testing {

// The program's rate and a 3 s take.
inline constexpr int takeRate = 22050;
inline constexpr long long takeFrames = 3LL * takeRate;

struct JournalTake {
    QString itemno;
    int position = 0;
    std::optional<double> voiceOnsetMs;
    std::optional<double> pictureToCaptureMs;
    bool retake = false;
    QDateTime time;            // when saved; the file is given this modification time
    QString participant, session;
    // The row carries the fingerprint of the take's samples, as the recorder
    // writes it; false: a row of an earlier form, told by its time alone.
    bool fingerprint = true;
};

// Saves w_<itemno>.wav in `folder` (a quiet tone, takeFrames long, its
// phase set by the take's time, so that every take of a test has samples of
// its own) with the take's time as its modification time, and appends its
// journal row (file
// named "picrecwav/.../w_<itemno>.wav" as the program names it). Stops the
// test with a failure when either cannot be written. The journal is given
// the row's time, as a session leaves it.
// `inputDevice` goes into the row's input_device.
void recordTake(const QString& folder, const JournalTake& take, bool writeFile = true, bool writeRow = true,
                const QString& inputDevice = {});

// The samples recordTake saves for `take`.
std::vector<std::int16_t> takeSamples(const JournalTake& take);

// A fixed moment of the test day, `seconds` later.
QDateTime at(int seconds);

} // namespace orvanti::testing
