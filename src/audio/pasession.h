#pragma once
// Move-only owners of the PortAudio session and of one PortAudio stream.
#include "core/result.h"

#include <QString>
#include <portaudio.h>

namespace orvanti {

// Routes the ALSA and JACK libraries' own messages (device probing, "jack
// server is not running", ...) to nowhere, so that stderr carries only the
// program's diagnostics. Must run before Pa_Initialize; PaSession::open does.
void quietAudioLibraries();

// One Pa_Initialize. Pa_Terminate runs in the destructor, and only for a
// session whose initialise succeeded. Sessions may nest (PortAudio counts).
class PaSession {
public:
    static Result<PaSession> open();
    // Gives up this session's Pa_Terminate, for a session whose stream hung
    // and was left open: terminating would close that stream.
    void release() noexcept { active_ = false; }
    ~PaSession();
    PaSession(PaSession&& other) noexcept;
    PaSession& operator=(PaSession&& other) noexcept;
    PaSession(const PaSession&) = delete;
    PaSession& operator=(const PaSession&) = delete;

private:
    PaSession() = default;
    bool active_ = false;
};

// One open stream. Must not outlive the PaSession it was opened in. The
// destructor closes the stream (which aborts it if still running); it is
// noexcept and reports a failing close on stderr only.
class PaStreamHandle {
public:
    // Opens a blocking stream (no callback). `what` says what the stream is
    // for, e.g. "capture from the default input", and heads every message.
    static Result<PaStreamHandle> open(const PaStreamParameters* input,
                                       const PaStreamParameters* output, double rate,
                                       unsigned long framesPerBuffer, const QString& what);
    ~PaStreamHandle();
    PaStreamHandle(PaStreamHandle&& other) noexcept;
    PaStreamHandle& operator=(PaStreamHandle&& other) noexcept;
    PaStreamHandle(const PaStreamHandle&) = delete;
    PaStreamHandle& operator=(const PaStreamHandle&) = delete;

    PaStream* get() const { return stream_; }
    // Leaves the stream open and forgets it, for a stream that hung inside
    // PortAudio: closing it could block for good.
    void release() noexcept { stream_ = nullptr; }
    Status start();
    Status stop();
    // Stops at once, dropping what is still buffered.
    Status abort();

    // "<what>: <doing>: <PortAudio error text>"
    QString message(const QString& doing, PaError err) const;
    // The failure `err` of the running stream while `doing`: a streamFailed
    // reason naming the device, with message()'s English.
    Reason failure(const QString& doing, PaError err) const;

private:
    PaStreamHandle(PaStream* s, QString what, QString device)
        : stream_(s), what_(std::move(what)), device_(std::move(device))
    {
    }
    void closeNow() noexcept;
    PaStream* stream_ = nullptr;
    QString what_;
    QString device_; // the device's name, for the examiner
};

// PortAudio's text for `err`, with the host API's own error for
// paUnanticipatedHostError.
QString paText(PaError err);
// "<doing>: <PortAudio error text>".
QString paMessage(const QString& doing, PaError err);
// A reason of `kind` for `err` while `doing`: paMessage's English,
// PortAudio's text as `system`, `err` as `code`, and `args` as the kind says.
Reason paReason(ReasonKind kind, const QString& doing, PaError err, QStringList args = {});

// The streams open in the process (opened and not yet closed, those left
// open on purpose included).
int openStreamCount();

// A device's name as PortAudio gives it, as text. PortAudio hands most host
// APIs' names on in UTF-8, but MME's (and DirectSound's) in the system's
// ANSI code page on Windows, where a Chinese name read as UTF-8 would come
// out broken.
QString deviceNameText(const char* name, PaHostApiTypeId hostApi);

} // namespace orvanti
