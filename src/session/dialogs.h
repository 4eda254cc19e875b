#pragma once
// Every modal box the program shows goes through this interface, so that the
// logic tests can answer them (a chosen path or a cancel, yes or no) while the
// program itself uses the real Qt boxes. All calls block until answered and
// run on the GUI thread. A caller names no window: the implementation knows
// which window a box belongs to, so that the controllers stay free of widgets.
#include "session/devicemodel.h"

#include <QString>

#include <optional>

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

} // namespace orvanti
