#pragma once
// Recording files through libsndfile: reading a whole file, and saving a take
// so that a failure never leaves a cut-off file or destroys an earlier one.
#include "audio/take.h"
#include "core/result.h"

#include <QString>

#include <functional>

#include <cstdint>
#include <span>

namespace orvanti {

// Reads the whole file at `path` as signed 16-bit samples with the rate and
// channel count stored in it. Refuses files of more than maxSamples samples
// (all channels counted; 100 M samples take 200 MB, some 38 minutes of
// 44.1 kHz stereo).
Result<Take> readWav(const QString& path, long long maxSamples = 100'000'000);

// A save that has replaced its target with the new take. `warning` is empty
// when the take is known to be on disk; otherwise it says why it may not be
// yet (the directory could not be opened or flushed after the rename, so a
// crash or power cut soon after could still bring back the earlier file).
struct SavedTake {
    QString warning;
    // Where the earlier take at the target was kept (keepVersion), when the
    // save was asked to keep it and there was one; empty otherwise.
    QString replaced;
};

struct SaveOptions {
    // Keeps an earlier take at the target before the new take replaces it
    // (the recording folder's keepVersion, folder/versions.h), returning
    // where it went. Called only when a plain file stands at the target,
    // after the new take is on disk in its scratch file and before the
    // rename; when it fails the save fails and the target is left as it was.
    std::function<Result<QString>(const QString& target)> keepEarlier;
};

// Writes `samples` (mono, `rate` frames per second) as a plain PCM WAV file
// (format tag 1, 16 bits) to `target`, atomically: the data go to a scratch
// file in the target's directory, are flushed to disk (fsync; on Windows
// FlushFileBuffers), the scratch file is renamed over `target`, and the
// directory is flushed so that the rename lasts (on Windows the rename is
// written through instead, and there is no directory flush). On a failure before the rename the scratch file is removed,
// and `target` is left exactly as it was before the call. Once the rename
// has happened the save has succeeded: a directory that cannot be flushed
// gives a SavedTake with a warning, not a failure. A process killed in the
// middle leaves the scratch file (saveScratchTemplate, storage/scratch.h) and an
// intact `target`; removeStaleScratch clears it.
Result<SavedTake> saveWavAtomic(const QString& target, std::span<const std::int16_t> samples, int rate,
                                const SaveOptions& options = {});

} // namespace orvanti
