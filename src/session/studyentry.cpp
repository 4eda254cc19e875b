/*
 * A loop alternates the input box with makeStudyCodes; the raw text lives outside it, so only
 * accepted codes leave the function.
 */
#include "session/studyentry.h"

#include "session/texts.h"

namespace orvanti {

std::optional<StudyCodes> askStudyCodes(Dialogs& dialogs, const StudyCodes& current)
{
    Dialogs::ParticipantAnswer typed{current.participant(), current.session()};
    for (;;) {
        const std::optional<Dialogs::ParticipantAnswer> answer = dialogs.askParticipant(texts::participantTitle(), typed);
        if (!answer)
            return std::nullopt;
        // Kept before the check, so a refused pair refills the next box instead of `current`.
        typed = *answer;
        Result<StudyCodes> codes = makeStudyCodes(typed.participant, typed.session);
        if (codes)
            return std::move(codes).value();
        dialogs.warn(texts::participantTitle(), texts::codesRefusedRetry(texts::reason(codes.reason())));
    }
}

} // namespace orvanti
