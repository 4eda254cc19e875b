#pragma once
// The settings of the Setup menu (AppState::hideCaption,
// AppState::keepAspect, AppState::recordOnPicture, AppState::autoNext with
// AppState::gapMs) as they are kept between
// runs, in the program's QSettings under "display/".
#include "stimuli/appstate.h"

class QSettings;

namespace orvanti {

// The longest pause between two items of a list that runs by itself, ms.
inline constexpr int maxGapMs = 60'000;

// Sets the settings of `st` from `settings`; what is missing stays off (the
// pause 1000 ms; one out of 0 .. maxGapMs too).
void loadDisplaySettings(QSettings& settings, AppState& st);
void saveDisplaySettings(QSettings& settings, const AppState& st);

} // namespace orvanti
