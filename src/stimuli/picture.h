#pragma once
// Decoding a stimulus picture for display.
#include "core/result.h"

#include <QImage>
#include <QSize>

namespace orvanti {

// Decodes the picture file at `path` into exactly `size`, stretched (the
// aspect ratio is not kept) and smoothly resampled; an SVG picture is
// rendered at exactly that size, its transparent parts left transparent. A
// JPEG at least twice
// that size is decoded straight at a half, quarter or eighth. Qt's
// image allocation limit stays in force, so a giant or corrupt file fails
// with a message instead of exhausting memory. A truncated picture that the
// decoder would fill out with grey (JPEG) is refused too. Of an animated
// picture the first frame is shown. Messages say why: no such file, a
// directory, a symbolic-link loop, no permission, an empty file, not a
// picture, too large.
Result<QImage> loadPicture(const QString& path, QSize size);

} // namespace orvanti
