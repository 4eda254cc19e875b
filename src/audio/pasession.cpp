/*
 * Ties PortAudio's C calls to object lifetimes and turns its error codes into Reason and Status
 * values. A PaSession comes first, since its Pa_Initialize has to precede the other PortAudio
 * calls; streams are then opened as PaStreamHandle objects, which must go before the session does.
 * Each handle keeps the text saying what the stream is for and the device's name, so that a later
 * failure can name both. A process-wide counter goes up when a stream opens and down when one is
 * closed.
 */
#include "audio/pasession.h"

#ifdef __linux__
#include <alsa/asoundlib.h>
#include <jack/jack.h>
#endif

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#ifdef _WIN32
#include "core/windowsapi.h"
#endif

namespace orvanti {

#ifdef __linux__
namespace {

// Variadic because ALSA's handler type is; the format and its arguments are dropped unread.
void alsaSilent(const char*, int, const char*, int, const char*, ...) {}
void jackSilent(const char*) {}

} // namespace

void quietAudioLibraries()
{
    static std::once_flag once;
    // The handlers are process-wide, so once is enough, however many sessions are opened and from
    // whichever threads.
    std::call_once(once, [] {
        snd_lib_error_set_handler(&alsaSilent);
        jack_set_error_function(&jackSilent);
        jack_set_info_function(&jackSilent);
    });
}
#else
// ALSA and JACK, whose chatter this silences, are Linux's only.
void quietAudioLibraries() {}
#endif

namespace {
// Released handles stay counted: release() clears the pointer, and closeNow() then returns before
// it counts down.
std::atomic<int> openStreams{0};
} // namespace

int openStreamCount() { return openStreams.load(); }

QString deviceNameText(const char* name, PaHostApiTypeId hostApi)
{
    if (!name)
        return QString();
#ifdef _WIN32
    if (hostApi == paMME || hostApi == paDirectSound) {
        const int length = static_cast<int>(std::strlen(name));
        // With no output buffer the call only returns the number of wide characters needed. The
        // length passed leaves out the terminating null, so the string is sized exactly. An empty
        // name or a failed conversion gives 0 and falls through to the UTF-8 reading below.
        const int wide = MultiByteToWideChar(CP_ACP, 0, name, length, nullptr, 0);
        if (wide > 0) {
            std::wstring text(static_cast<std::size_t>(wide), L'\0');
            MultiByteToWideChar(CP_ACP, 0, name, length, text.data(), wide);
            return QString::fromStdWString(text);
        }
    }
#else
    (void)hostApi;
#endif
    return QString::fromUtf8(name);
}

QString paText(PaError err)
{
    QString text = QString::fromUtf8(Pa_GetErrorText(err));
    // This code alone says only that the host API failed; the useful text lies in the host error,
    // which is added in brackets when there is one.
    if (err == paUnanticipatedHostError) {
        if (const PaHostErrorInfo* host = Pa_GetLastHostErrorInfo(); host && host->errorText)
            text += QStringLiteral(" (%1)").arg(QString::fromUtf8(host->errorText));
    }
    return text;
}

// Both texts go into a single arg call, so a percent sign followed by a digit inside `doing` is
// not taken for a placeholder.
QString paMessage(const QString& doing, PaError err) { return QStringLiteral("%1: %2").arg(doing, paText(err)); }

Reason paReason(ReasonKind kind, const QString& doing, PaError err, QStringList args)
{
    Reason r = Reason::of(kind, {}, paMessage(doing, err));
    r.code = err;
    r.system = paText(err);
    r.args = std::move(args);
    return r;
}

namespace {

// The name of the device a stream's parameters name, as the examiner knows it.
QString deviceOf(const PaStreamParameters* params)
{
    const PaDeviceInfo* info = params ? Pa_GetDeviceInfo(params->device) : nullptr;
    if (!info)
        return {};
    // Without host API information the type falls back to paInDevelopment, which is neither MME
    // nor DirectSound, so the name is read as UTF-8.
    const PaHostApiInfo* api = Pa_GetHostApiInfo(info->hostApi);
    return deviceNameText(info->name, api ? api->type : paInDevelopment);
}

} // namespace

Result<PaSession> PaSession::open()
{
    quietAudioLibraries();
    // On failure no active session exists yet, so no Pa_Terminate runs for an initialise that did
    // not succeed.
    if (const PaError err = Pa_Initialize(); err != paNoError)
        return Result<PaSession>::fail(paReason(ReasonKind::soundSystemFailed, QStringLiteral("starting PortAudio"), err));
    PaSession s;
    s.active_ = true;
    return Result<PaSession>::ok(std::move(s));
}

PaSession::~PaSession()
{
    if (active_)
        Pa_Terminate();
}

// Clearing the source's flag leaves one owner for the one Pa_Terminate.
PaSession::PaSession(PaSession&& other) noexcept : active_(other.active_) { other.active_ = false; }

PaSession& PaSession::operator=(PaSession&& other) noexcept
{
    if (this != &other) {
        // The session held so far ends first. If it was the last one, PortAudio closes the streams
        // still open, so their handles must be gone by then.
        if (active_)
            Pa_Terminate();
        active_ = other.active_;
        other.active_ = false;
    }
    return *this;
}

Result<PaStreamHandle> PaStreamHandle::open(const PaStreamParameters* input,
                                            const PaStreamParameters* output, double rate,
                                            unsigned long framesPerBuffer, const QString& what)
{
    PaStream* s = nullptr;
    const PaError err = Pa_OpenStream(&s, input, output, rate, framesPerBuffer, paNoFlag,
                                      nullptr, nullptr);
    // Looked up before the error check because both the failure and the handle need it. With both
    // directions given, the input's device is the one named.
    const QString device = deviceOf(input ? input : output);
    if (err != paNoError) {
        return Result<PaStreamHandle>::fail(paReason(ReasonKind::deviceCannotOpen,
                                                     QStringLiteral("%1: opening the stream at %2 Hz").arg(what).arg(rate),
                                                     err, {device, QString::number(rate, 'g', 12)}));
    }
    // Counted only once the open has succeeded, to match the one countdown in closeNow().
    ++openStreams;
    return Result<PaStreamHandle>::ok(PaStreamHandle(s, what, device));
}

void PaStreamHandle::closeNow() noexcept
{
    if (!stream_)
        return;
    // There is no caller to return a failure to here, so it is printed. The count and the pointer
    // are updated even then, so a stream is never closed twice.
    if (const PaError err = Pa_CloseStream(stream_); err != paNoError)
        std::fprintf(stderr, "%s\n", qPrintable(message(QStringLiteral("closing the stream"), err)));
    --openStreams;
    stream_ = nullptr;
}

PaStreamHandle::~PaStreamHandle() { closeNow(); }

PaStreamHandle::PaStreamHandle(PaStreamHandle&& other) noexcept
    : stream_(other.stream_), what_(std::move(other.what_)), device_(std::move(other.device_))
{
    other.stream_ = nullptr;
}

PaStreamHandle& PaStreamHandle::operator=(PaStreamHandle&& other) noexcept
{
    if (this != &other) {
        // Must come before the members are replaced, since a failing close builds its message from
        // the old what_.
        closeNow();
        stream_ = other.stream_;
        what_ = std::move(other.what_);
        device_ = std::move(other.device_);
        other.stream_ = nullptr;
    }
    return *this;
}

Status PaStreamHandle::start()
{
    if (const PaError err = Pa_StartStream(stream_); err != paNoError)
        return Status::fail(failure(QStringLiteral("starting the stream"), err));
    return Status::ok();
}

Status PaStreamHandle::stop()
{
    if (const PaError err = Pa_StopStream(stream_); err != paNoError)
        return Status::fail(failure(QStringLiteral("stopping the stream"), err));
    return Status::ok();
}

Status PaStreamHandle::abort()
{
    if (const PaError err = Pa_AbortStream(stream_); err != paNoError)
        return Status::fail(failure(QStringLiteral("aborting the stream"), err));
    return Status::ok();
}

QString PaStreamHandle::message(const QString& doing, PaError err) const
{
    return paMessage(QStringLiteral("%1: %2").arg(what_, doing), err);
}

Reason PaStreamHandle::failure(const QString& doing, PaError err) const
{
    return paReason(ReasonKind::streamFailed, QStringLiteral("%1: %2").arg(what_, doing), err, {device_});
}

} // namespace orvanti
