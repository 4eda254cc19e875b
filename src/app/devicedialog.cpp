/*
 * Shows a DeviceModel in widgets and hands the user's choices back to it. Control runs in a
 * circle: a combo box or button calls the model, the model's changed handler calls refresh(), and
 * refresh() sets the widgets from the model's state. The choice itself lives in the model, not in
 * the widgets.
 */
#include "app/devicedialog.h"

#include "session/texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace orvanti {

DeviceDialog::DeviceDialog(AudioEngine& engine, const DeviceChoice& current, QWidget* parent)
    : QDialog(parent), model_(engine, current)
{
    setWindowTitle(texts::devicesTitle());
    setWindowModality(Qt::ApplicationModal);
    inputs_ = new QComboBox(this);
    inputs_->setObjectName(QStringLiteral("input_devices"));
    inputs_->setAccessibleName(texts::inputDevicesName());
    outputs_ = new QComboBox(this);
    outputs_->setObjectName(QStringLiteral("output_devices"));
    outputs_->setAccessibleName(texts::outputDevicesName());
    level_ = new QProgressBar(this);
    level_->setObjectName(QStringLiteral("input_level"));
    level_->setAccessibleName(texts::inputLevelName());
    level_->setRange(0, 60); // dB above -60 dBFS
    level_->setTextVisible(false);
    check_ = new QPushButton(texts::soundCheckButton(), this);
    check_->setObjectName(QStringLiteral("sound_check_button"));
    result_ = new QLabel(texts::soundCheckPrompt(soundCheckSeconds), this);
    result_->setObjectName(QStringLiteral("sound_check_result"));
    result_->setWordWrap(true);
    // Plain text keeps Qt from guessing the format and rendering a text that looks like markup as
    // rich text.
    result_->setTextFormat(Qt::PlainText);
    // Room for the report's four lines and a wrapped remedy: the dialog
    // does not jump when the report comes.
    result_->setMinimumHeight(result_->fontMetrics().lineSpacing() * 6);
    result_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    play_ = new QPushButton(texts::playTestButton(), this);
    play_->setObjectName(QStringLiteral("play_test_button"));
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("device_problem"));
    problem_->setWordWrap(true);
    problem_->setTextFormat(Qt::PlainText);

    auto* form = new QFormLayout;
    form->addRow(texts::inputDevicesLabel(), inputs_);
    form->addRow(texts::inputLevelLabel(), level_);
    form->addRow(QString(), check_);
    form->addRow(QString(), result_);
    form->addRow(texts::outputDevicesLabel(), outputs_);
    form->addRow(QString(), play_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // refresh() dereferences ok_, so this must be set before the first refresh() below.
    ok_ = buttons->button(QDialogButtonBox::Ok);
    auto* all = new QVBoxLayout(this);
    all->addLayout(form);
    all->addWidget(problem_);
    all->addWidget(buttons);
    setMinimumWidth(520);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(inputs_, &QComboBox::currentIndexChanged, this, [this](int row) { model_.chooseInput(row); });
    connect(outputs_, &QComboBox::currentIndexChanged, this, [this](int row) { model_.chooseOutput(row); });
    connect(check_, &QPushButton::clicked, this, [this] { model_.soundCheck(); });
    connect(play_, &QPushButton::clicked, this, [this] { model_.playTest(); });
    // The handler goes in before model_.refresh(), so that a change reported from there on reaches
    // the widgets. The dialog's own refresh() comes first and shows the state before that call.
    model_.setChangedHandler([this] { refresh(); });
    refresh();
    model_.refresh();
}

void DeviceDialog::refresh()
{
    const auto fill = [](QComboBox* box, const QList<DeviceEntry>& entries, int row) {
        // Without the blocker, clear(), addItem() and setCurrentIndex() would emit
        // currentIndexChanged and send the view's own update to the model as if the user had
        // chosen a row.
        const QSignalBlocker blocker(box);
        if (box->count() != entries.size()) {
            box->clear();
            for (const DeviceEntry& e : entries)
                box->addItem(e.label);
        }
        // Row -1 leaves the box with no selection.
        box->setCurrentIndex(row);
    };
    fill(inputs_, model_.inputs(), model_.inputRow());
    fill(outputs_, model_.outputs(), model_.outputRow());
    const double peak = model_.level();
    // The peak is a share of full scale: 0.1 is -20 dBFS and gives 40, 0.001 gives 0, and anything
    // above 1 stays at 60. Zero is caught first because its logarithm is minus infinity, which
    // lround() cannot convert.
    level_->setValue(peak > 0 ? std::clamp(static_cast<int>(std::lround(20.0 * std::log10(peak) + 60.0)), 0, 60) : 0);
    // A sound check and a test playback exclude each other: while either runs, both buttons are
    // off.
    const bool ready = model_.listed() && !model_.checking() && !model_.playing();
    check_->setEnabled(ready && model_.inputRow() >= 0);
    play_->setEnabled(ready && model_.outputRow() >= 0);
    // OK needs a row in both lists but does not wait for a running check or playback.
    ok_->setEnabled(model_.listed() && model_.inputRow() >= 0 && model_.outputRow() >= 0);
    // With no check running and none finished, the label keeps the prompt set in the constructor.
    if (model_.checking())
        result_->setText(texts::soundCheckRunning());
    else if (model_.lastCheck())
        result_->setText(texts::soundCheckReport(*model_.lastCheck()));
    // An empty list not yet explained by a problem reads as still being listed; once the model has
    // a problem text, that takes its place.
    problem_->setText(!model_.listed() && model_.problem().isEmpty() ? texts::listingDevices()
                                                                       : model_.problem());
}

} // namespace orvanti
