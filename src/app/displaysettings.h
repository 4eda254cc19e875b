#pragma once
// The settings of the Setup menu (AppState::hideCaption,
// AppState::keepAspect, AppState::recordOnPicture) as they are kept between
// runs, in the program's QSettings under "display/".
#include "stimuli/appstate.h"

class QSettings;

namespace orvanti {

// Sets the three settings of `st` from `settings`; what is missing stays off.
void loadDisplaySettings(QSettings& settings, AppState& st);
void saveDisplaySettings(QSettings& settings, const AppState& st);

} // namespace orvanti
