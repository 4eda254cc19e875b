#pragma once
// A word of the voice key's table recorded on the real sound path: the
// session's rec action captures a take from the default source while the
// word's source plays once into it, as a participant answering into the
// microphone. Shared by the voice key's accuracy test and its benchmark row;
// needs a QGuiApplication and the shared sound server (soundpath.h).
#include "session/session.h"
#include "support/fixture.h"
#include "support/scripteddialogs.h"
#include "support/voicekeycorpus.h"

#include <memory>
#include <optional>

namespace orvanti::voicekeycorpus {

struct WordTake {
    std::vector<std::int16_t> take; // the saved take, mono at `rate`
    long long lag = 0;              // where the source starts in the take, frames (sourceLag)
    long long trueOnset = 0;        // where the word starts in the take, frames: lag + wordOnset
    long long trueEnd = 0;          // where the word ends in the take, frames: lag + wordEnd
    // The onset the session itself found in the take and wrote to the
    // journal, ms (TakeRecord::voiceOnsetMs).
    std::optional<double> sessionOnsetMs;
};

// A working folder with a one-item list and picrecwav/, and a headless
// session on it with the item on display. While it lives, the process's
// working directory is that folder.
class WordRecorder {
public:
    WordRecorder();
    ~WordRecorder();
    WordRecorder(const WordRecorder&) = delete;
    WordRecorder& operator=(const WordRecorder&) = delete;

    // Takes `seconds` with rec; once the capture delivers its first block,
    // plays `source.file` once. Fails with why when the take showed a box,
    // could not be read back or does not hold the source's loudest 200 ms
    // (sourceLag). Make the sources in dir(), the working folder.
    Result<WordTake> record(const Source& source, int seconds = 3);
    std::string dir() const;

private:
    struct View;
    testing::WorkDir work_;
    AppState st_;
    testing::ScriptedDialogs dialogs_;
    std::unique_ptr<View> view_;
    std::unique_ptr<Session> session_;
};

} // namespace orvanti::voicekeycorpus
