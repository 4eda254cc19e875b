#pragma once
// What the system calls its sound devices, beside the names PortAudio
// gives them; private to the audio library. On Linux, ALSA's device hints
// (snd_device_name_hint): a PCM of the ALSA configuration may carry a
// description (`hint { description "..." }`), and PortAudio's ALSA host API
// names such a device by the PCM's name. Elsewhere the host APIs' names are
// the system's own descriptive ones (MME, WASAPI, Core Audio), and there is
// nothing to add.
#include "core/result.h"

#include <QHash>
#include <QString>

namespace orvanti {

// The description of each ALSA PCM that has one, by the PCM's name; its
// lines (card, then device) joined by ", ". Empty on other systems. Reads
// the ALSA configuration afresh (a PCM defined since is included). Fails
// with ALSA's error text when the hints cannot be read.
Result<QHash<QString, QString>> alsaDeviceDescriptions();

} // namespace orvanti
