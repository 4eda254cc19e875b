#pragma once
// Whether a take's file can be read as a take of this program, told from
// its header alone, so that a folder's takes are checked without reading
// their sound. Pure file work: a worker or the command line.
#include "core/result.h"

#include <QString>

namespace orvanti {

// The file at `path` is a take as the recorder writes it (wavfile.h): a
// RIFF WAVE file whose format is PCM (tag 1), one channel, 16 bits, 22050
// frames per second, whose data chunk lies whole within the file, and, when
// `frames` is above 0 (the journal's count), holds exactly that many
// frames. Reads the first 64 KB at most. Refused with kind takeUnreadable,
// the file named, `system` saying what is wrong (empty, not a WAVE file,
// another format, cut short, a size it does not have), or with the
// system's kind when it cannot be opened.
Status checkTakeFile(const QString& path, long long frames = 0);

} // namespace orvanti
