#pragma once
// Stepping through the list: the item on display, its picture (decoded
// ahead for the neighbouring positions, and never waited for: it is shown
// when ready) and its picture onset. Runs on the GUI thread.
#include "session/dialogs.h"
#include "session/sessionview.h"
#include "stimuli/appstate.h"
#include "stimuli/pictureprefetch.h"

#include <QObject>
#include <QSize>

#include <chrono>
#include <memory>
#include <optional>


namespace orvanti {

class ItemDisplay {
public:
    ItemDisplay(AppState& st, Dialogs& dialogs, QSize pictureSize);

    void setView(SessionView* view);

    // One step forward or back (stepping.h), shown on the view; a failed
    // step is reported on stderr and changes nothing on display.
    void next();
    void previous();
    // Back to the state before the first step, the list as it is.
    void restart();
    // Shows the item on display afresh: the picture area blank for `blank`,
    // then the picture again, with an onset of its own (its first painting
    // after that) and no take at the step yet. Nothing before the first step.
    void represent(std::chrono::milliseconds blank);
    // st.keepAspect has changed: the pictures are decoded again with it, the
    // one on display too.
    void fitChanged();

    // Starts decoding the pictures of the next and previous positions, and
    // drops any other prepared picture but the one on display.
    void prepareNeighbours();
    QStringList preparedPictures() const { return prefetch_.held(); }

    // The window has painted the picture of the item on display, at `when`:
    // its picture onset. Without a window the onset is the moment the
    // picture was handed to the view.
    void picturePainted(std::chrono::steady_clock::time_point when);
    bool picturePaintedSinceStep() const { return onsetPainted_; }
    // Whether the picture of the item on display has reached the view.
    bool pictureShown() const { return pictureShown_; }

    // The item's picture onset, once its picture has been shown; and
    // whether a take has been captured at this step already.
    std::optional<std::chrono::steady_clock::time_point> pictureOnset() const { return pictureOnset_; }
    bool takenAtStep() const { return takenAtStep_; }
    void markTaken() { takenAtStep_ = true; }

private:
    void show(const Status& stepped);
    // A new step (or the opening): its picture, onset and takes start afresh,
    // and a picture still on its way for the one before is dropped.
    void forgetStep();
    void pictureReady(quint64 step, const QString& path, PicturePrefetch::Taken taken);

    AppState& st;
    Dialogs& dialogs;
    SessionView* view_ = nullptr;
    PicturePrefetch prefetch_;
    quint64 step_ = 0; // counts the steps, so that a late picture of an earlier one is dropped
    std::optional<std::chrono::steady_clock::time_point> pictureOnset_;
    bool onsetPainted_ = false;
    bool pictureShown_ = false;
    bool takenAtStep_ = false;
    // The context of represent's timer (the display is no QObject).
    std::unique_ptr<QObject> timers_ = std::make_unique<QObject>();
};

} // namespace orvanti
