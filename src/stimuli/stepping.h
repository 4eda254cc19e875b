#pragma once
// The two steps through the stimulus list. They change only the AppState;
// the window then shows what they left there.
#include "core/result.h"
#include "stimuli/appstate.h"

namespace orvanti {

// Moves to the next position (staying at the last) and makes that Card
// current: showno, current_card, itemno, picnameL, caption. Fails when the
// new position lies outside to_show; showno has changed by then, nothing else.
Status stepNext(AppState& st);

// Moves to the previous position (staying at 1), otherwise as stepNext.
Status stepPrev(AppState& st);

// True while the last Card of to_show is the one on display.
bool lastItemOnDisplay(const AppState& st);

} // namespace orvanti
