#pragma once
// The device choice as it is kept between runs, in the program's QSettings
// under "audio/": each device by its name and its host API. Nothing kept
// means the system's defaults.
#include "session/devicemodel.h"

class QSettings;

namespace orvanti {

DeviceChoice loadDeviceChoice(QSettings& settings);
void saveDeviceChoice(QSettings& settings, const DeviceChoice& choice);

} // namespace orvanti
