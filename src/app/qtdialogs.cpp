/*
 * Asks the user questions in modal boxes and hands the answers back as values. Each QtDialogs
 * method gets a parent from boxOwner(), builds its box on the stack, blocks in exec() and turns
 * the result into its answer before the box is destroyed. Boxes with only standard buttons go
 * through runBox(); those with buttons of their own wording build a QMessageBox themselves and
 * compare clickedButton().
 */
#include "app/qtdialogs.h"

#include "app/devicedialog.h"
#include "session/texts.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvanti {
namespace {

// A modal box owned by `parent`. The text is shown as given: plain text,
// never read as markup, blanks and line feeds kept. Returns the button pressed.
QMessageBox::StandardButton runBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                   const QString& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    box.setWindowModality(Qt::ApplicationModal);
    // exec() returns a StandardButton only because every button here is a standard one; for
    // buttons added with their own text the value says nothing, and clickedButton() must be used.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

// Goes from the most specific window to the least. QtDialogs calls it anew for each box, since the
// window in front changes between calls.
QWidget* boxOwner(QWidget* preferred)
{
    if (preferred)
        return preferred;
    // A modal box already in front comes before the active window, so that a second box nests on
    // the first.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // No window in front (none shown yet, or a desktop without a window
    // manager): the program's one main window, if it has one.
    QWidget* main = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!qobject_cast<QMainWindow*>(widget))
            continue;
        // Two main windows leave no clear choice, so neither is taken: one gives that window, two
        // or none give null. The review window is a plain QWidget and isn't counted.
        if (main)
            return nullptr;
        main = widget;
    }
    return main;
}

QString QtDialogs::openFile(const QString& dir, const QString& filters)
{
    QWidget* const parent = boxOwner(window_);
    QFileDialog dialog(parent, QString(), dir, filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // One existing file at most can be accepted, so the first entry of selectedFiles() is the
    // whole answer; value(0) gives an empty string should the list be empty.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

// Enter answers Yes, the default button; Esc or closing the box answers No, the button Qt takes as
// the way out. False therefore means refused or dismissed.
bool QtDialogs::askYesNo(const QString& title, const QString& question)
{
    QWidget* const parent = boxOwner(window_);
    return runBox(parent, QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No,
                  QMessageBox::Yes)
        == QMessageBox::Yes;
}

void QtDialogs::inform(const QString& title, const QString& message)
{
    QWidget* const parent = boxOwner(window_);
    runBox(parent, QMessageBox::Information, title, message, QMessageBox::Ok, QMessageBox::Ok);
}

void QtDialogs::warn(const QString& title, const QString& message)
{
    QWidget* const parent = boxOwner(window_);
    runBox(parent, QMessageBox::Warning, title, message, QMessageBox::Ok, QMessageBox::Ok);
}

// Enter retries; Cancel, Esc and closing the box all give false.
bool QtDialogs::askRetry(const QString& title, const QString& message)
{
    QWidget* const parent = boxOwner(window_);
    return runBox(parent, QMessageBox::Warning, title, message, QMessageBox::Retry | QMessageBox::Cancel,
                  QMessageBox::Retry)
        == QMessageBox::Retry;
}

Dialogs::SaveAnswer QtDialogs::askAboutFailedSave(const QString& title, const QString& message)
{
    QWidget* const parent = boxOwner(window_);
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* retry = box.addButton(texts::retrySaveButton(), QMessageBox::AcceptRole);
    QPushButton* elsewhere = box.addButton(texts::saveElsewhereButton(), QMessageBox::ActionRole);
    // The one button with RejectRole, so Qt lets Esc and closing the box press it. It needs no
    // pointer: what is neither retry nor elsewhere is answered as cancel.
    box.addButton(texts::cancelButton(), QMessageBox::RejectRole);
    box.setDefaultButton(retry);
    box.exec();
    return box.clickedButton() == retry ? SaveAnswer::retry
        : box.clickedButton() == elsewhere ? SaveAnswer::saveElsewhere
                                           : SaveAnswer::cancel;
}

QString QtDialogs::saveFile(const QString& path, const QString& filters)
{
    QWidget* const parent = boxOwner(window_);
    QFileDialog dialog(parent, QString(), path, filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user name a file that doesn't exist yet; in AcceptSave mode Qt itself asks
    // before an existing one is accepted.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString QtDialogs::chooseFolder(const QString& title, const QString& dir)
{
    QWidget* const parent = boxOwner(window_);
    QFileDialog dialog(parent, title, dir);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

// Choosing again and cancelling are there for every offer; demo adds the fill button,
// recordingFolder the create button, and any other offer neither.
Dialogs::FolderAnswer QtDialogs::askAboutFolder(const QString& title, const QString& message,
                                                FolderOffer offer)
{
    QWidget* const parent = boxOwner(window_);
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* again = box.addButton(texts::chooseAgainButton(), QMessageBox::AcceptRole);
    QPushButton* fill = offer == FolderOffer::demo
        ? box.addButton(texts::fillWithDemoButton(), QMessageBox::ActionRole)
        : nullptr;
    QPushButton* create = offer == FolderOffer::recordingFolder
        ? box.addButton(texts::createRecordingsButton(), QMessageBox::ActionRole)
        : nullptr;
    // Enter creates the recording folder when that is offered, but never fills with demo data: for
    // FolderOffer::demo it chooses again.
    box.setDefaultButton(create ? create : again);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == again)
        return FolderAnswer::chooseAgain;
    // fill and create are null when not offered, and clickedButton() can be null too; without the
    // null test two nulls would match and report a button that was never shown.
    if (fill && box.clickedButton() == fill)
        return FolderAnswer::fillWithDemo;
    if (create && box.clickedButton() == create)
        return FolderAnswer::createRecordingFolder;
    return FolderAnswer::cancel;
}

// Returns both entries as typed, neither trimmed nor checked, so an empty code comes back as an
// empty string. nullopt means cancelled, which is not the same as two empty entries.
std::optional<Dialogs::ParticipantAnswer> QtDialogs::askParticipant(const QString& title,
                                                                    const ParticipantAnswer& current)
{
    QWidget* const parent = boxOwner(window_);
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* participant = new QLineEdit(current.participant, &dialog);
    participant->setObjectName(QStringLiteral("participant_entry"));
    participant->setAccessibleName(texts::participantCodeName());
    auto* session = new QLineEdit(current.session, &dialog);
    session->setObjectName(QStringLiteral("session_entry"));
    session->setAccessibleName(texts::sessionName());
    // Has no parent yet; addLayout(form) below hands it to the dialog's own layout.
    auto* form = new QFormLayout;
    form->addRow(texts::participantCodeLabel(), participant);
    form->addRow(texts::sessionLabel(), session);
    auto* note = new QLabel(texts::participantNote(), &dialog);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    participant->setFocus(Qt::OtherFocusReason);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ParticipantAnswer{participant->text(), session->text()};
}

// The model is read after the dialog was accepted and while it still exists; otherwise nullopt
// tells the caller that nothing was chosen.
std::optional<DeviceChoice> QtDialogs::chooseDevices(AudioEngine& engine, const DeviceChoice& current)
{
    QWidget* const parent = boxOwner(window_);
    DeviceDialog dialog(engine, current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.model().choice();
}

Dialogs::MissingDeviceAnswer QtDialogs::askAboutMissingDevice(const QString& title,
                                                              const QString& message)
{
    QWidget* const parent = boxOwner(window_);
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* choose = box.addButton(texts::chooseDeviceButton(), QMessageBox::AcceptRole);
    // RejectRole makes this the button Esc presses, so dismissing the box goes on with the default
    // device, while Enter leads to choosing one.
    QPushButton* fallback = box.addButton(texts::useDefaultDeviceButton(), QMessageBox::RejectRole);
    box.setDefaultButton(choose);
    box.exec();
    return box.clickedButton() == fallback ? MissingDeviceAnswer::useDefault : MissingDeviceAnswer::chooseDevice;
}

} // namespace orvanti
