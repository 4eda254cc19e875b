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
// A path that holds a ".." segment (between '/' or '\', as either
// separates on Windows) is refused unread with kind pictureOutside: a
// picture's path is the list's picture name joined to pic/, and such a name
// would read a file outside it ("../../../../etc/passwd").
//
// With PictureFit::keepAspect the picture keeps its proportions instead: it
// comes back as large as fits into `size`, one side equal to it.
enum class PictureFit { stretch, keepAspect };
Result<QImage> loadPicture(const QString& path, QSize size, PictureFit fit = PictureFit::stretch);

// A picture name of a stimulus list that stays inside the folder it is
// joined to (pic/; a folder inside it is fine). Refused with kind
// pictureOutside, the name as `file`, when it is an absolute path ("/x",
// "\\x", "C:x") or holds a ".." segment.
Status checkPictureName(const QString& picname);

} // namespace orvanti
