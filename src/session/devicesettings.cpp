/*
 * Keeps the chosen input and output between runs as four strings, a name and a host API for each.
 */
#include "session/devicesettings.h"

#include <QSettings>

namespace orvanti {

namespace {
const QString inputName = QStringLiteral("audio/inputDevice");
const QString inputApi = QStringLiteral("audio/inputHostApi");
const QString outputName = QStringLiteral("audio/outputDevice");
const QString outputApi = QStringLiteral("audio/outputHostApi");
} // namespace

// A key never written reads as an empty string, so a first run gets two empty refs, the system's
// defaults.
DeviceChoice loadDeviceChoice(QSettings& settings)
{
    DeviceChoice choice;
    choice.input = DeviceRef{settings.value(inputName).toString(), settings.value(inputApi).toString()};
    choice.output = DeviceRef{settings.value(outputName).toString(), settings.value(outputApi).toString()};
    return choice;
}

void saveDeviceChoice(QSettings& settings, const DeviceChoice& choice)
{
    settings.setValue(inputName, choice.input.name);
    settings.setValue(inputApi, choice.input.hostApi);
    settings.setValue(outputName, choice.output.name);
    settings.setValue(outputApi, choice.output.hostApi);
    // Writes the values out now instead of at some later moment.
    settings.sync();
}

} // namespace orvanti
