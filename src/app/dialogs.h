#pragma once
// Every modal box the program shows goes through this interface, so that the
// logic tests can answer them (a chosen path or a cancel, yes or no) while the
// program itself uses the real Qt boxes. All calls block until answered and
// run on the GUI thread. A caller names no window: the implementation knows
// which window a box belongs to, so that the controllers stay free of widgets.
#include "app/devicemodel.h"

#include <QString>

#include <optional>

class QWidget;

namespace orvanti {

class AudioEngine;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Open-file dialog. `filters` uses Qt's ";;"-separated form. Empty on cancel.
    virtual QString openFile(const QString& dir, const QString& filters) = 0;
    // Yes/no question box; true means "yes".
    virtual bool askYesNo(const QString& title, const QString& question) = 0;
    // Information box with one button to close it.
    virtual void inform(const QString& title, const QString& message) = 0;
    // A failure the examiner must see, with one button to close it.
    virtual void warn(const QString& title, const QString& message) = 0;
    // A failure that can be tried again (Retry / Cancel); true means retry.
    virtual bool askRetry(const QString& title, const QString& message) = 0;
    // The answers to a file that could not be written.
    enum class SaveAnswer { retry, saveElsewhere, cancel };
    // Offers to try the write again, to save to another file, or to cancel;
    // closing the box cancels. A Dialogs without such a box asks askRetry.
    virtual SaveAnswer askAboutFailedSave(const QString& title, const QString& message)
    {
        return askRetry(title, message) ? SaveAnswer::retry : SaveAnswer::cancel;
    }
    // Save-file dialog, opened on `path`; the chosen path, or empty on
    // cancel. A Dialogs without one cancels.
    virtual QString saveFile(const QString& path, const QString& filters)
    {
        (void)path, (void)filters;
        return {};
    }
    // Folder dialog for an existing folder, opened in `dir`. Empty on cancel.
    virtual QString chooseFolder(const QString& title, const QString& dir) = 0;
    // The answers to a chosen folder that cannot be used as it is.
    enum class FolderAnswer { chooseAgain, fillWithDemo, createRecordingFolder, cancel };
    // What the box offers besides choosing again and cancelling.
    enum class FolderOffer { none, demo, recordingFolder };
    // Offers to choose another folder, to fill this one with the demo set
    // (FolderOffer::demo) or to create its recording folder
    // (FolderOffer::recordingFolder), or to cancel; closing the box cancels.
    virtual FolderAnswer askAboutFolder(const QString& title, const QString& message,
                                        FolderOffer offer) = 0;
    // The participant's code and the session label as typed, not yet checked.
    struct ParticipantAnswer {
        QString participant;
        QString session;
    };
    // A box with two entries, filled with `current`; empty on cancel.
    virtual std::optional<ParticipantAnswer> askParticipant(const QString& title,
                                                            const ParticipantAnswer& current) = 0;
    // The device dialog over `engine`, opened on `current`; empty on cancel.
    virtual std::optional<DeviceChoice> chooseDevices(AudioEngine& engine,
                                                      const DeviceChoice& current) = 0;
    // A chosen device is not there: use the system's default for this run,
    // or choose in the device dialog (closing the box chooses).
    enum class MissingDeviceAnswer { useDefault, chooseDevice };
    virtual MissingDeviceAnswer askAboutMissingDevice(const QString& title,
                                                      const QString& message) = 0;
};

// The real modal boxes, each owned by boxOwner(window). The file and folder dialogs are
// Qt's own, never the desktop's: a desktop's dialog speaks the system's
// language and ignores the application's font and translation, while every
// text of the program is Traditional Chinese.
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
