/*
 * Keeps the state behind the device dialog and shares the engine out between the level meter, the
 * sound check and the test tone. refresh fills the two lists and starts the meter. Each use is
 * known by its id, 0 while it does not run, and its finished handler clears that id before trying
 * the next step. The meter gives way to the other two and comes back through startMeter when they
 * end.
 */
#include "session/devicemodel.h"

#include "session/texts.h"
#include "audio/take.h"

#include <cmath>
#include <iostream>
#include <numbers>

namespace orvanti {

namespace {

// Row 0 carries an empty DeviceRef for the system's default, so it is there even when no device is
// listed; its label gets an empty name when list.find returns nothing. A device without a channel
// in the asked direction is left out.
QList<DeviceEntry> entries(const DeviceList& list, bool input)
{
    QList<DeviceEntry> out;
    const std::optional<DeviceInfo> fallback = list.find(DeviceRef{}, input);
    out.append({DeviceRef{}, texts::systemDefaultDevice(fallback ? fallback->shownName() : QString())});
    for (const DeviceInfo& d : list.devices) {
        if ((input ? d.inputChannels : d.outputChannels) < 1)
            continue;
        const bool isDefault = input ? d.defaultInput : d.defaultOutput;
        out.append({d.ref(), texts::deviceLabel(d.description, d.name, d.hostApi, isDefault)});
    }
    return out;
}

// The first match wins. An empty hostApi in `ref` matches any host API, so a device known by name
// alone is still found; an entirely empty ref lands on row 0, the system's default.
int rowOf(const QList<DeviceEntry>& list, const DeviceRef& ref)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].ref.name == ref.name && (ref.hostApi.isEmpty() || list[i].ref.hostApi == ref.hostApi))
            return static_cast<int>(i);
    return -1;
}

// One second of 440 Hz at a third of full scale, faded in and out.
Take testTone()
{
    Take take;
    take.rate = 22050;
    take.channels = 1;
    const int frames = take.rate;
    take.samples.resize(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // The fade is linear over 1000 frames, about 45 ms at this rate: 0 at frame 0, 0.5 at
        // frame 500, 1 from frame 1000 on, and down to 0.001 at the last frame, 22049.
        const double fade = std::min({1.0, i / 1000.0, (frames - i) / 1000.0});
        take.samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            std::lround(fade * 0.3 * 32767.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / take.rate)));
    }
    return take;
}

} // namespace

DeviceModel::DeviceModel(AudioEngine& engine, DeviceChoice current) : engine_(engine), choice_(std::move(current)) {}

DeviceModel::~DeviceModel()
{
    meterWanted_ = false;
    // The handlers of these jobs capture `this`, so none may stay with the engine once the model
    // is gone.
    for (const quint64 id : {meterId_, checkId_, playId_})
        if (id)
            engine_.forget(id);
}

void DeviceModel::changed()
{
    if (changed_)
        changed_();
}

void DeviceModel::refresh()
{
    // Holds startMeter back until the new list is in. After a failed listing it stays false, while
    // the rows of the last good one remain.
    listed_ = false;
    engine_.listDevices([this](Result<DeviceList> list) {
        if (!list) {
            std::cerr << "devices: " << list.error().toStdString() << std::endl;
            problem_ = texts::reason(list.reason());
            changed();
            return;
        }
        devices_ = std::move(list).value();
        for (const QString& note : devices_.notes)
            std::cerr << "devices: " << note.toStdString() << std::endl;
        inputs_ = entries(devices_, true);
        outputs_ = entries(devices_, false);
        listed_ = true;
        changed();
        startMeter();
    });
}

int DeviceModel::inputRow() const { return rowOf(inputs_, choice_.input); }
int DeviceModel::outputRow() const { return rowOf(outputs_, choice_.output); }

void DeviceModel::chooseInput(int row)
{
    // Picking the present choice again keeps its last check and the running meter.
    if (row < 0 || row >= inputs_.size() || inputs_[row].ref == choice_.input)
        return;
    choice_.input = inputs_[row].ref;
    // The last check was measured on the input just left.
    lastCheck_.reset();
    level_ = -1;
    changed();
    // The meter moves to the new input once the old one has stopped.
    if (meterId_)
        engine_.stop(meterId_);
    else
        startMeter();
}

void DeviceModel::chooseOutput(int row)
{
    if (row < 0 || row >= outputs_.size())
        return;
    choice_.output = outputs_[row].ref;
    changed();
}

void DeviceModel::startMeter()
{
    // Nothing is queued here: the handler that ends a check or a tone calls startMeter again.
    if (!meterWanted_ || !listed_ || meterId_ || checkId_ || playId_ || engine_.busy())
        return;
    CaptureHandlers handlers;
    handlers.progress = [this](const BlockProgress& p) {
        level_ = p.peak;
        changed();
    };
    handlers.finished = [this](Result<Capture> done) {
        // Cleared first, since resume may call playTest, which would otherwise find a running
        // meter and wait for it again.
        meterId_ = 0;
        level_ = -1;
        // Stopped by the program, to move to another input or to let the
        // sound check or the test tone have the device: no problem.
        if (!done && done.reason().kind != ReasonKind::cancelled) {
            std::cerr << "devices: " << done.error().toStdString() << std::endl;
            problem_ = texts::reason(done.reason());
        }
        changed();
        resume();
    };
    CaptureOptions options;
    options.device = choice_.input;
    meterId_ = engine_.startMeter(std::move(handlers), options);
}

void DeviceModel::resume()
{
    if (playWaits_) {
        playWaits_ = false;
        playTest();
        return;
    }
    startMeter();
}

void DeviceModel::soundCheck()
{
    if (checking_ || playId_)
        return;
    problem_.clear();
    CaptureHandlers handlers;
    handlers.progress = [this](const BlockProgress& p) {
        level_ = p.peak;
        changed();
    };
    handlers.finished = [this](Result<Capture> captured) {
        checkId_ = 0;
        if (!captured) {
            std::cerr << "sound check: " << captured.error().toStdString() << std::endl;
            checking_ = false;
            problem_ = texts::reason(captured.reason());
            changed();
            startMeter();
            return;
        }
        // The worker shares the take while it measures. checking_ stays true until then although
        // checkId_ is already 0, so neither a second check nor a tone can start before the result
        // is in.
        auto take = std::make_shared<const Take>(std::move(captured).value().take);
        worker_.run<SoundCheck>([take] { return measureSoundCheck(take->samples, take->rate); },
                                [this](SoundCheck check) {
                                    checking_ = false;
                                    lastCheck_ = check;
                                    changed();
                                    startMeter();
                                });
    };
    CaptureOptions options;
    options.device = choice_.input;
    // The meter stops first; the check records from its own stream.
    options.stopPlayback = true;
    checkId_ = engine_.startCapture(soundCheckSeconds, fs, std::move(handlers), options);
    checking_ = checkId_ != 0;
    if (!checking_)
        problem_ = texts::deviceBusy();
    changed();
}

void DeviceModel::playTest()
{
    if (checking_ || playId_)
        return;
    problem_.clear();
    // The tone waits for the meter: the finished handler of the meter comes back here through
    // resume, with meterId_ at 0.
    if (meterId_) {
        playWaits_ = true;
        engine_.stop(meterId_);
        return;
    }
    PlaybackHandlers handlers;
    handlers.finished = [this](Result<Playback> played) {
        playId_ = 0;
        if (!played) {
            std::cerr << "devices: " << played.error().toStdString() << std::endl;
            problem_ = texts::reason(played.reason());
        }
        changed();
        startMeter();
    };
    PlaybackOptions options;
    options.device = choice_.output;
    playId_ = engine_.startPlayback(testTone(), std::move(handlers), options);
    if (!playId_)
        problem_ = texts::deviceBusy();
    changed();
}

} // namespace orvanti
