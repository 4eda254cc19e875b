#pragma once
// Small files beside the takes (scores, TextGrids, tables) written so that a
// kill or a full disk at any moment leaves either the previous version or the
// new one whole, never a mix: the same steps as a take's save.
#include "core/result.h"

#include <QByteArray>
#include <QString>

namespace orvanti {

// Writes `bytes` to `target`: to a scratch file in the target's folder
// (saveScratchTemplate in scratch.h, so that removeStaleScratch clears one
// left by a kill), flushed to disk, renamed over `target`, and the folder
// flushed so that the rename lasts. On a failure before the rename the
// scratch file is removed and `target` is as it was; a folder that cannot be
// flushed after the rename is a failure too, since the caller cannot tell
// the examiner the file is safe then. The message names the file and the step.
// Pure file work: never on the GUI thread.
Status writeFileAtomic(const QString& target, const QByteArray& bytes);

} // namespace orvanti
