#pragma once
// What the session tells its window, on the GUI thread.
#include "core/result.h"
#include "stimuli/appstate.h"

#include <QImage>

namespace orvanti {

enum class AudioAction { recording, playing };

class SessionView {
public:
    virtual ~SessionView() = default;
    // A step has put a new item on display (st.caption, st.showno, ...). Its
    // picture follows with showPicture, at once when it was ready.
    virtual void showItem(const AppState& st) = 0;
    // The picture of the item on display, at the picture area's size, or the
    // reason it cannot be shown (the area then stays plain).
    virtual void showPicture(const Result<QImage>& picture) = 0;
    // The picture area goes blank (plain) for a moment, before the item on
    // display is shown afresh (showPicture follows).
    virtual void blankPicture() {}
    // The fixation cross in the picture area, before the next picture of a
    // list that runs by itself.
    virtual void showFixation() {}
    // The state of a list that runs by itself, in the examiner's words
    // (texts::runRunning, ...); empty: none runs.
    virtual void showRun(const QString& state) { (void)state; }
    // The position or the list changed without a new item on display (a
    // failed step, a new list, a shuffle): what depends on it (next_button).
    virtual void showPosition(const AppState& st) = 0;
    // A take or a playback of `seconds` has been asked for: the controls take
    // no input until audioEnded. The device is being opened; the countdown
    // starts with the first audioProgress. A playback is told once its file
    // has been read, with the file's length; a file that cannot be read is
    // told by a box alone.
    virtual void audioStarted(AudioAction action, double seconds) = 0;
    // After every block: the seconds still to come, and the block's peak as
    // a share of full scale (0..1; -1 for a playback).
    virtual void audioProgress(AudioAction action, double secondsLeft, double peak) = 0;
    // The capture is over and the take is being stored (or stored again
    // after a retry was asked): the controls still take no input.
    virtual void takeStoring() {}
    // The take is stored (or given up) or the playback is over, before any
    // box about it is shown. Input made until now has been dropped.
    virtual void audioEnded(AudioAction action) = 0;
    // A word for the examiner about the take just stored (silent, speech at
    // its start, a level problem), shown beside the record button and not
    // over the participant's picture; empty: none. Cleared by the next take.
    virtual void takeNotice(const QString& text) { (void)text; }
    // The participant or session changed (st.participant, st.session).
    virtual void showStudy(const AppState& st) { (void)st; }
    // The display settings changed (st.hideCaption, st.keepAspect).
    virtual void showSettings(const AppState& st) { (void)st; }
    // The session is back at its start, before the first step: the opening
    // instruction, no caption, no picture, position 0.
    virtual void showOpening(const AppState& st) { (void)st; }
};

} // namespace orvanti
