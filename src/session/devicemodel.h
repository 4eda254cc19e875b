#pragma once
// The device dialog ("錄音裝置…") without its window: the input and output
// devices as the engine lists them, the system's default marked, a live
// level of the chosen input, the sound check and a test tone on the chosen
// output. It runs on the GUI thread and never waits: the engine reports
// back through its handlers, the sound check is measured on a worker. The
// choice is kept by device name and host API (devicesettings.h).
#include "audio/audioengine.h"
#include "audio/soundcheck.h"
#include "core/executor.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace orvanti {

// The devices takes are recorded from and played to; an empty name is the
// system's default.
struct DeviceChoice {
    DeviceRef input;
    DeviceRef output;
    bool operator==(const DeviceChoice&) const = default;
};

// One line of the dialog's lists: the system's default first, then each
// device by its description and name (texts::deviceLabel); chosen by name.
struct DeviceEntry {
    DeviceRef ref;
    QString label;
};

class DeviceModel {
public:
    DeviceModel(AudioEngine& engine, DeviceChoice current);
    // Stops the meter and the test tone; a sound check under way is dropped.
    ~DeviceModel();
    DeviceModel(const DeviceModel&) = delete;
    DeviceModel& operator=(const DeviceModel&) = delete;

    // Called after every change the view shows.
    void setChangedHandler(std::function<void()> changed) { changed_ = std::move(changed); }

    // Lists the devices afresh (attached since included), then runs the
    // meter on the chosen input.
    void refresh();
    bool listed() const { return listed_; }
    const QList<DeviceEntry>& inputs() const { return inputs_; }
    const QList<DeviceEntry>& outputs() const { return outputs_; }
    // Rows of inputs() and outputs(); -1 when the chosen device is not
    // listed (it is not there).
    int inputRow() const;
    int outputRow() const;
    void chooseInput(int row);
    void chooseOutput(int row);
    const DeviceChoice& choice() const { return choice_; }

    // The chosen input's last block peak (0..1); -1 while the meter does not run.
    double level() const { return level_; }

    // Records soundCheckSeconds from the chosen input and measures it.
    void soundCheck();
    bool checking() const { return checking_; }
    const std::optional<SoundCheck>& lastCheck() const { return lastCheck_; }
    // A short tone on the chosen output.
    void playTest();
    bool playing() const { return playId_ != 0; }
    // Why the last action failed (in Chinese); empty when it did not.
    const QString& problem() const { return problem_; }

private:
    void changed();
    void startMeter();
    // After the meter stopped: the step that waited for it.
    void resume();

    AudioEngine& engine_;
    DeviceChoice choice_;
    DeviceList devices_;
    QList<DeviceEntry> inputs_, outputs_;
    bool listed_ = false;
    quint64 meterId_ = 0, checkId_ = 0, playId_ = 0;
    bool playWaits_ = false;    // the test tone starts once the meter has stopped
    bool meterWanted_ = true;   // false once the dialog goes
    double level_ = -1;
    bool checking_ = false;
    std::optional<SoundCheck> lastCheck_;
    QString problem_;
    Executor worker_;
    std::function<void()> changed_;
};

} // namespace orvanti
