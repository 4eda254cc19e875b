#pragma once
// What the review window's worker makes of the selected take for the window
// to show.
#include "core/result.h"
#include "storage/filestamp.h"
#include "study/reviewmodel.h"
#include "study/takesignal.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace orvanti {

// Waveform columns computed over the whole take: enough for the drawing's
// width at the deepest zoom.
inline constexpr int signalWidth = 900 * ReviewModel::maxZoom;
inline constexpr QSize takePictureSize(160, 160);

// What the worker gives for the selected take: its signal and the item's
// picture, small. The spectrogram follows for the part in view
// (reviewdrawing.h, spectrumView).
struct TakeDrawing {
    Result<TakeSignal> signal = Result<TakeSignal>::fail(QString());
    FileStamp file; // the file read; not `exists` when it changed while read
    QImage picture;
    bool pictureMissing = false; // named, but not found in the pictures' folder
};

// Reads the take at `path` and the picture at `picture` (none when empty).
// Pure file work and analysis: on a worker.
std::shared_ptr<TakeDrawing> drawTake(const QString& path, const QString& picture);

} // namespace orvanti
