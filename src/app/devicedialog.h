#pragma once
// The device dialog ("錄音裝置"): a thin view over DeviceModel. The widgets
// have object names for the tests: "input_devices", "output_devices",
// "input_level", "sound_check_button", "sound_check_result",
// "play_test_button", "device_problem".
#include "session/devicemodel.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace orvanti {

class DeviceDialog final : public QDialog {
public:
    DeviceDialog(AudioEngine& engine, const DeviceChoice& current, QWidget* parent = nullptr);
    DeviceModel& model() { return model_; }

private:
    void refresh();

    DeviceModel model_;
    QComboBox* inputs_ = nullptr;
    QComboBox* outputs_ = nullptr;
    QProgressBar* level_ = nullptr;
    QPushButton* check_ = nullptr;
    QLabel* result_ = nullptr;
    QPushButton* play_ = nullptr;
    QLabel* problem_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace orvanti
