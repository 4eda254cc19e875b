/*
 * Looks devices up by first match in list order, and turns the frames a failed capture left into a
 * take.
 */
#include "audio/device.h"

#include "audio/resample.h"

#include <cmath>

namespace orvanti {

std::optional<DeviceInfo> DeviceList::find(const DeviceRef& ref, bool input) const
{
    for (const DeviceInfo& d : devices) {
        if ((input ? d.inputChannels : d.outputChannels) < 1)
            continue;
        if (ref.isDefault() ? (input ? d.defaultInput : d.defaultOutput)
                            : d.name == ref.name && (ref.hostApi.isEmpty() || d.hostApi == ref.hostApi))
            return d;
    }
    return std::nullopt;
}

std::optional<DeviceInfo> DeviceList::named(const QString& text, bool input) const
{
    if (text.isEmpty())
        return std::nullopt;
    // Every name is tried before any description, so an exact name late in the list beats a
    // description early in it.
    for (const bool byDescription : {false, true})
        for (const DeviceInfo& d : devices)
            if ((input ? d.inputChannels : d.outputChannels) >= 1 && (byDescription ? d.description : d.name) == text)
                return d;
    return std::nullopt;
}

Take partialTake(const AudioLoss& loss)
{
    Take take;
    take.rate = loss.rate;
    take.channels = 1;
    // A NaN device rate fails this test too.
    if (loss.frames.empty() || loss.rate <= 0 || !(loss.deviceRate > 0))
        return take;
    if (loss.deviceRate == static_cast<double>(loss.rate)) {
        take.samples = loss.frames;
    } else {
        // Rounded down, so that no frame is asked for beyond the captured sound: 1000 frames at
        // 48000 Hz, wanted at 22050, give 459.375, hence 459.
        const auto wanted = static_cast<long long>(
            std::floor(static_cast<double>(loss.frames.size()) * loss.rate / loss.deviceRate));
        if (auto converted = resample(loss.frames, 1, loss.deviceRate, loss.rate, wanted))
            take.samples = std::move(converted).value();
    }
    return take;
}

} // namespace orvanti
