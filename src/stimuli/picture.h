#pragma once
// Decoding a stimulus picture for display.
#include "core/result.h"

#include <QImage>
#include <QSize>
#include <QString>

namespace orvanti {

// Decodes the picture file at `path` into exactly `size`, stretched (the
// aspect ratio is not kept) and smoothly resampled; an SVG picture is
// rendered at exactly that size, its transparent parts left transparent. A
// JPEG at least twice
// that size is decoded straight at a half, quarter or eighth. Qt's
// image allocation limit stays in force, so a giant or corrupt file fails
// with a message instead of exhausting memory. A truncated picture that the
// decoder would fill out with grey (JPEG) is refused too. Of an animated
// picture the first frame is shown. A failure's Reason is of the picture
// kinds (no such file, a directory, no permission, an empty file; anything
// else, such as a symbolic-link loop, not a picture or too large, with the
// system's or the decoder's text), its English message naming the file.
//
// With PictureFit::keepAspect the picture keeps its proportions instead: it
// comes back as large as fits into `size`, one side equal to it.
enum class PictureFit { stretch, keepAspect };
Result<QImage> loadPicture(const QString& path, QSize size, PictureFit fit = PictureFit::stretch);

} // namespace orvanti
