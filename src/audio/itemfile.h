#pragma once
// Where a take goes, and the checks made before anything is captured.
#include "result.h"

#include <QString>

namespace orvanti {

// "<dir>/w_<itemno>.wav": the recording file of one item.
QString recordingPath(const QString& dir, const QString& itemno);

// Refuses an item number that cannot safely name a file of its own inside
// the recording directory: empty, "." or "..", holding '/', '\\', NUL, any
// other control character or a lone surrogate, or making "w_<itemno>.wav"
// longer than 255 bytes in UTF-8. The message names the item.
Status checkItemName(const QString& itemno);

// The recording directory must already exist (it is never created) and must
// take a new file. Writability is tested by creating and removing a scratch
// file, since a permission check says nothing for root or a read-only mount.
Status checkRecordingDir(const QString& dir);

} // namespace orvanti
