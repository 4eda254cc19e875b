#pragma once
// The Qt side of Dialogs: the real modal boxes, and which window owns them.
#include "session/dialogs.h"

class QWidget;

namespace orvanti {

// The real modal boxes, each owned by boxOwner(window). The file and folder dialogs are
// Qt's own, never the desktop's: a desktop's dialog speaks the system's
// language and ignores the application's font and translation, while every
// text of the program is in the language chosen for it.
class QtDialogs final : public Dialogs {
public:
    // `window` owns every box when given (the review window's own boxes);
    // otherwise the window in front at the time of the box does.
    explicit QtDialogs(QWidget* window = nullptr) : window_(window) {}

    QString openFile(const QString& dir, const QString& filters) override;
    bool askYesNo(const QString& title, const QString& question) override;
    void inform(const QString& title, const QString& message) override;
    void warn(const QString& title, const QString& message) override;
    bool askRetry(const QString& title, const QString& message) override;
    SaveAnswer askAboutFailedSave(const QString& title, const QString& message) override;
    QString saveFile(const QString& path, const QString& filters) override;
    QString chooseFolder(const QString& title, const QString& dir) override;
    FolderAnswer askAboutFolder(const QString& title, const QString& message,
                                FolderOffer offer) override;
    // The entries are named "participant_entry" and "session_entry", and for
    // screen readers "受試者代號" and "場次".
    std::optional<ParticipantAnswer> askParticipant(const QString& title,
                                                    const ParticipantAnswer& current) override;
    // DeviceDialog (devicedialog.h).
    std::optional<DeviceChoice> chooseDevices(AudioEngine& engine,
                                              const DeviceChoice& current) override;
    MissingDeviceAnswer askAboutMissingDevice(const QString& title,
                                              const QString& message) override;

private:
    QWidget* window_;
};

// The window a box belongs to: `preferred` when given, else the modal box or
// the active window in front, else the program's main window; null before
// the main window exists (the boxes of the start).
QWidget* boxOwner(QWidget* preferred = nullptr);

} // namespace orvanti
