#pragma once
// Asking the examiner for the participant and the session: from the Setup
// menu ("受試者…") and in the folder chooser's flow at start.
#include "session/dialogs.h"
#include "folder/participant.h"

#include <optional>

namespace orvanti {

// Asks with Dialogs::askParticipant, filled with `current`, until the codes
// typed are accepted (makeStudyCodes) or the examiner cancels (empty). A code
// refused is named in a warning with its reason, and the box opens again
// with what was typed.
std::optional<StudyCodes> askStudyCodes(Dialogs& dialogs, const StudyCodes& current);

} // namespace orvanti
