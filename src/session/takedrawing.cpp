/*
 * Reads sound and picture independently into one shared result, so a failure of either leaves the
 * other usable.
 */
#include "session/takedrawing.h"

#include "stimuli/picture.h"

namespace orvanti {

std::shared_ptr<TakeDrawing> drawTake(const QString& path, const QString& picture)
{
    auto drawing = std::make_shared<TakeDrawing>();
    const FileStamp before = fileStamp(path);
    drawing->signal = readTakeSignal(path, signalWidth);
    // If the take is rewritten during the read, the stamps differ and `file` stays default.
    if (fileStamp(path) == before)
        drawing->file = before;
    if (!picture.isEmpty()) {
        if (auto image = loadPicture(picture, takePictureSize, PictureFit::keepAspect))
            drawing->picture = std::move(image).value();
        else
            drawing->pictureMissing = true;
    }
    return drawing;
}

} // namespace orvanti
