#include "audio/audioengine.h"

#include "audio/streamruns.h"
#include "audio/resample.h"
#include "core/exceptiontext.h"
#include "core/jobqueue.h"
#include "core/mailbox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <map>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

namespace orvanti {

namespace {

using Clock = std::chrono::steady_clock;

// How often the owner's thread looks at a running action's progress.
constexpr std::chrono::milliseconds watchInterval{50};

// The PortAudio handles of an audio thread that was given up and has come
// back: closed by the live audio thread (close), or, when that never comes
// (the engine is gone), forgotten without a PortAudio call.
struct Orphans {
    std::optional<PaStreamHandle> stream;
    std::optional<PaSession> session;
    bool adopted = false; // close() has run

    // On the live audio thread.
    void close()
    {
        adopted = true;
        stream.reset();
        session.reset();
    }
    ~Orphans()
    {
        if (adopted)
            return;
        if (stream)
            stream->release();
        if (session)
            session->release();
    }
};

// Held by an audio thread for every job it runs: at any moment at most one
// thread of the process is inside PortAudio, which is not thread-safe. A
// thread given up while stuck inside it (a hung sound server) keeps the
// gate until it returns; the next action's thread waits here meanwhile, and
// its own watchdog gives it up in turn if the server stays hung.
std::mutex portAudioGate;

// The audio threads whose loop runs, given-up ones included.
std::atomic<int> runningThreads{0};

// One audio thread's queue. The thread holds the PortAudio session kept
// between actions; all its PortAudio calls are made by the jobs it runs.
struct Worker {
    using Job = std::function<void(std::optional<PaSession>& kept)>;
    // Abandoned when the engine gave up on this thread (stuck inside
    // PortAudio) or was destroyed while it was: the thread then makes no
    // further PortAudio call, hands its handles over (handOver), and ends
    // once it is back.
    JobQueue<Job> jobs;
    std::mutex exitMutex;
    bool exited = false; // under exitMutex: the loop has ended
    std::condition_variable exitedWake;
    // Set before the thread starts: takes the handles of a thread that was
    // given up, from that thread, once it is back.
    std::function<void(std::shared_ptr<Orphans>)> handOver;

    static void loop(const std::shared_ptr<Worker>& self)
    {
        ++runningThreads;
        std::optional<PaSession> kept;
        while (auto job = self->jobs.next()) {
            {
                const std::lock_guard gate(portAudioGate);
                try {
                    (*job)(kept);
                } catch (...) {
                    // An action's job turns its own exceptions into its
                    // result; this catches the renewal's. The next action
                    // opens its own session and reports why it fails.
                    kept.reset();
                }
            }
            if (self->jobs.abandoned())
                break;
        }
        if (kept) {
            const std::lock_guard gate(portAudioGate);
            if (self->jobs.abandoned()) {
                auto orphans = std::make_shared<Orphans>();
                orphans->session.emplace(std::move(*kept));
                kept.reset();
                self->handOver(std::move(orphans));
            } else {
                kept.reset();
            }
        }
        {
            const std::lock_guard lock(self->exitMutex);
            self->exited = true;
        }
        self->exitedWake.notify_all();
        --runningThreads;
    }

    // Waits up to `bound` for the loop to end.
    bool waitExited(std::chrono::milliseconds bound)
    {
        std::unique_lock lock(exitMutex);
        return exitedWake.wait_for(lock, bound, [this] { return exited; });
    }
};

} // namespace

struct AudioEngine::Impl {
    enum class Kind { Capture, Playback, Meter, Armed };

    explicit Impl(AudioEngine* engine, AudioLimits l) : q(engine), limits(l)
    {
        mailbox->open(&waker);
        watchdog.setInterval(watchInterval);
        QObject::connect(&watchdog, &QTimer::timeout, q, [this] { watch(); });
    }

    AudioEngine* q;
    const AudioLimits limits;
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
    MailboxWaker waker{*mailbox};
    std::shared_ptr<Worker> worker;
    std::thread thread;
    QTimer watchdog;

    // The running action; `run` is empty while none runs.
    std::shared_ptr<StreamRun> run;
    quint64 runId = 0;
    quint64 lastId = 0; // the last id handed out
    // A capture asked for while a playback or a meter ran: started once
    // that has ended.
    std::function<void()> pendingStart;
    quint64 pendingId = 0;
    std::map<int, std::function<void(const AudioActivity&)>> watchers;
    int lastWatcher = 0;
    Kind kind = Kind::Capture;
    Clock::time_point requested;
    Clock::time_point lastProgressAt;
    long long lastDone = 0;
    double lengthSeconds = 0;
    int captureRate = 0; // the rate a capture was asked for
    std::function<void(const StreamStarted&)> started;
    std::function<void(const BlockProgress&)> progress;
    std::function<void(AudioLoss)> lost;
    std::function<void(Result<Capture>)> captureDone;
    std::function<void(Result<Playback>)> playbackDone;
    // An armed stream's takes (Kind::Armed): the one asked for or under way,
    // and its handlers.
    std::shared_ptr<ArmedTakes> armed;
    quint64 takeId = 0;
    CaptureHandlers take;

    bool takeRunning() const { return run && kind == Kind::Armed && takeId != 0; }

    // An armed stream without a take gives way to any other action: it is
    // stopped, and `start` runs once its stream is closed. False when no such
    // stream runs.
    bool yieldArmed(quint64 id, std::function<void()> start)
    {
        if (!run || kind != Kind::Armed || takeRunning())
            return false;
        run->stopAsked = true;
        pendingId = id;
        pendingStart = std::move(start);
        return true;
    }

    // Ends the armed stream's take with `result`; its frames so far go to its
    // `lost` first when it failed.
    void finishTake(Result<Capture> result)
    {
        CaptureHandlers h = std::move(take);
        take = {};
        takeId = 0;
        if (!result.isOk() && h.lost && armed) {
            AudioLoss loss;
            loss.fault = run ? run->fault.load() : AudioFault::other;
            {
                const std::lock_guard lock(armed->mutex);
                loss.frames = armed->frames;
                armed->asked.reset();
                armed->running = 0;
                armed->frames.clear();
            }
            loss.deviceRate = run ? run->deviceRate.load() : 0;
            loss.rate = captureRate;
            h.lost(std::move(loss));
        }
        notify();
        if (h.finished)
            h.finished(std::move(result));
    }

    Worker& liveWorker()
    {
        if (!worker) {
            worker = std::make_shared<Worker>();
            auto box = mailbox;
            AudioEngine* engine = q;
            worker->handOver = [box, engine](std::shared_ptr<Orphans> orphans) {
                box->post([engine, orphans] { engine->d->adopt(orphans); });
            };
            thread = std::thread([w = worker] { Worker::loop(w); });
        }
        return *worker;
    }

    // The handles of a thread given up earlier, now back: the live thread
    // closes them, which ends that thread's PortAudio sessions, and then
    // renews its own, which sees the devices as they are now.
    void adopt(const std::shared_ptr<Orphans>& orphans)
    {
        liveWorker().jobs.push([orphans](std::optional<PaSession>& kept) {
            kept.reset();
            orphans->close();
        });
        if (!run)
            queueRenewal();
    }

    // Lets go of a worker stuck inside PortAudio.
    void abandonWorker()
    {
        if (!worker)
            return;
        worker->jobs.abandon();
        thread.detach();
        worker.reset();
    }

    void queueRenewal()
    {
        liveWorker().jobs.push([](std::optional<PaSession>& kept) {
            // The old session ends first: inside it a new one would only
            // count up and keep the old device list.
            kept.reset();
            if (auto session = PaSession::open())
                kept.emplace(std::move(session).value());
        });
    }

    void queueSessionEnd()
    {
        liveWorker().jobs.push([](std::optional<PaSession>& kept) { kept.reset(); });
    }

    AudioActivity activity() const
    {
        if (pendingStart)
            return AudioActivity{AudioActivity::Kind::capture, pendingId};
        if (!run)
            return {};
        // An armed stream gives way to any action (yieldArmed) until it takes.
        if (kind == Kind::Armed)
            return takeId ? AudioActivity{AudioActivity::Kind::capture, takeId} : AudioActivity{};
        const auto k = kind == Kind::Capture ? AudioActivity::Kind::capture
            : kind == Kind::Playback         ? AudioActivity::Kind::playback
                                             : AudioActivity::Kind::meter;
        return AudioActivity{k, runId};
    }

    void notify()
    {
        const AudioActivity now = activity();
        // A watcher may unwatch (or watch) from its call.
        const auto calls = watchers;
        for (const auto& [id, call] : calls)
            if (watchers.count(id))
                call(now);
    }

    // Starts the bookkeeping of action `id` and returns its run.
    std::shared_ptr<StreamRun> begin(quint64 id, Kind k, double seconds, std::function<void(const StreamStarted&)> s,
                                     std::function<void(const BlockProgress&)> p)
    {
        run = std::make_shared<StreamRun>();
        runId = id;
        kind = k;
        requested = Clock::now();
        lastProgressAt = requested;
        lastDone = 0;
        lengthSeconds = seconds;
        started = std::move(s);
        progress = std::move(p);
        watchdog.start();
        return run;
    }

    // The hooks the audio thread calls, posting to this thread.
    RunHooks hooksFor(quint64 id)
    {
        RunHooks hooks;
        auto box = mailbox;
        AudioEngine* engine = q;
        hooks.started = [box, engine, id](Clock::time_point running, double rate) {
            box->post([engine, id, running, rate] {
                Impl& self = *engine->d;
                if (self.run && self.runId == id && self.started)
                    self.started(StreamStarted{running, rate});
            });
        };
        hooks.block = [box, engine, id](double left, double peak) {
            box->post([engine, id, left, peak] {
                Impl& self = *engine->d;
                if (!self.run || self.runId != id)
                    return;
                if (self.progress)
                    self.progress(BlockProgress{left, peak});
                if (self.takeRunning() && self.take.progress)
                    self.take.progress(BlockProgress{left, peak});
            });
        };
        hooks.taken = [box, engine, id](quint64 take, Result<Capture> result) {
            box->post([engine, id, take, result = std::move(result)]() mutable {
                Impl& self = *engine->d;
                if (self.run && self.runId == id && self.takeId == take)
                    self.finishTake(std::move(result));
            });
        };
        return hooks;
    }

    // Ends the running action: clears it first, so that a handler may start
    // the next one, then tells its owner.
    template <class T>
    void finish(std::function<void(Result<T>)>& done, Result<T> result)
    {
        // A take of an armed stream ends with the stream, whatever ended it.
        if (takeRunning())
            finishTake(result.isOk() ? Result<Capture>::fail(Reason::of(ReasonKind::cancelled, {},
                                                                        QStringLiteral("capture: the stream was stopped")))
                                     : Result<Capture>::fail(result.reason()));
        armed.reset();
        watchdog.stop();
        AudioLoss loss;
        if (!result.isOk() && run) {
            loss.fault = run->fault.load();
            // Frames [0, framesDone) are final (StreamRun::captured).
            const long long done = run->framesDone.load();
            if (kind == Kind::Capture && done > 0 && run->deviceRate > 0) {
                // A copy only: converting a long take would hold up this
                // (GUI) thread; partialTake() does it on the owner's worker.
                loss.frames.assign(run->captured.begin(), run->captured.begin() + static_cast<std::ptrdiff_t>(done));
                loss.deviceRate = run->deviceRate;
                loss.rate = captureRate;
            }
        }
        auto lostCall = std::move(lost);
        lost = nullptr;
        run.reset();
        started = nullptr;
        progress = nullptr;
        auto call = std::move(done);
        captureDone = nullptr;
        playbackDone = nullptr;
        // After a failure the devices may be gone (a sound server that died
        // or hung): a session opened now would keep a device list without
        // them, which a later session inside it could not renew. The next
        // action opens its own instead.
        if (result.isOk())
            queueRenewal();
        else
            queueSessionEnd();
        if (!result.isOk() && lostCall)
            lostCall(std::move(loss));
        if (call)
            call(std::move(result));
        if (pendingStart && !run) {
            auto start = std::move(pendingStart);
            pendingStart = nullptr;
            start();
        }
        notify();
    }

    // Drops the handlers of the running action.
    void dropHandlers()
    {
        started = nullptr;
        progress = nullptr;
        lost = nullptr;
        captureDone = nullptr;
        playbackDone = nullptr;
    }

    void watch()
    {
        if (!run)
            return;
        const auto now = Clock::now();
        const long long done = run->framesDone;
        if (done != lastDone) {
            lastDone = done;
            lastProgressAt = now;
        }
        // A meter runs until it is stopped: it has no deadline.
        const auto deadline = std::isfinite(lengthSeconds)
            ? requested + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(lengthSeconds))
                + limits.slack
            : Clock::time_point::max();
        const bool closing = run->phase == StreamRun::Phase::Closing;
        const auto stallLimit = done == 0 ? limits.firstBlock : limits.blockStall;
        if (closing ? now <= deadline : now - lastProgressAt <= stallLimit && now <= deadline)
            return;

        run->givenUp = true;
        run->fault = done == 0 ? AudioFault::cannotOpen : AudioFault::stopped;
        abandonWorker();
        const QString action = kind == Kind::Playback ? QStringLiteral("playback on the output device")
                                                      : QStringLiteral("capture from the input device");
        Reason message = Reason::of(ReasonKind::deviceStalled, {}, {});
        if (closing) {
            const double slack = std::chrono::duration<double>(limits.slack).count();
            message.english = QStringLiteral("%1: stopping the stream did not end within %2 s of the action's length; "
                                             "it was given up")
                                  .arg(action)
                                  .arg(slack);
            message.args << QString::number(slack, 'f', 1);
        } else {
            const double quiet = std::chrono::duration<double>(now - lastProgressAt).count();
            const long long wanted = run->framesWanted;
            message.english = QStringLiteral("%1: no sound %2 for %3 s after %4 of %5 frames (the sound server may "
                                             "have stopped or hung); the stream was given up")
                                  .arg(action,
                                       kind == Kind::Capture ? QStringLiteral("arrived") : QStringLiteral("was taken"))
                                  .arg(quiet, 0, 'f', 1)
                                  .arg(done)
                                  .arg(wanted);
            message.args << QString::number(quiet, 'f', 1);
        }
        if (kind == Kind::Playback)
            finish(playbackDone, Result<Playback>::fail(message));
        else
            finish(captureDone, Result<Capture>::fail(message));
    }

    // The job that runs one action on the audio thread: `body` makes the
    // PortAudio calls into `session` and `stream`; the result is posted back.
    template <class T, class Body>
    Worker::Job job(quint64 id, std::shared_ptr<StreamRun> r, Body body, QString what)
    {
        auto box = mailbox;
        AudioEngine* engine = q;
        std::weak_ptr<Worker> self = worker;
        return [box, engine, id, r = std::move(r), body = std::move(body), what = std::move(what),
                self](std::optional<PaSession>&) mutable {
            std::optional<PaSession> session;
            std::optional<PaStreamHandle> stream;
            std::optional<Result<T>> result;
            try {
                result.emplace(body(*r, session, stream));
            } catch (...) {
                const QString thrown = exceptionText(std::current_exception());
                Reason failed = Reason::of(ReasonKind::jobFailed, {}, QStringLiteral("%1: %2").arg(what, thrown));
                failed.system = thrown;
                result.emplace(Result<T>::fail(std::move(failed)));
            }
            // Given up: the owner may be using PortAudio on another thread by
            // now, so this one hands its stream and session over instead of
            // closing them.
            const auto worker = self.lock();
            if (r->abandoned() || (worker && worker->jobs.abandoned())) {
                auto orphans = std::make_shared<Orphans>();
                orphans->stream = std::move(stream);
                orphans->session = std::move(session);
                if (worker && (orphans->stream || orphans->session))
                    worker->handOver(std::move(orphans));
            }
            stream.reset();
            session.reset();
            box->post([engine, id, res = std::move(*result)]() mutable {
                Impl& d = *engine->d;
                if (!d.run || d.runId != id)
                    return;
                if constexpr (std::is_same_v<T, Capture>)
                    d.finish(d.captureDone, std::move(res));
                else
                    d.finish(d.playbackDone, std::move(res));
            });
        };
    }
};

AudioEngine::AudioEngine(AudioLimits limits, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>(this, limits))
{
}

AudioEngine::~AudioEngine()
{
    d->mailbox->close();
    d->watchdog.stop();
    d->pendingStart = nullptr;
    if (!d->worker)
        return;
    // A running action ends after the block under way, and its thread closes
    // its stream and session.
    if (d->run)
        d->run->stopAsked = true;
    d->worker->jobs.stop();
    // The action, or the queue's renewal, may be stuck inside PortAudio with
    // a hung sound server: the wait is bounded, and a thread still stuck is
    // left to the process exit with what it holds.
    if (d->worker->waitExited(d->limits.quitWait)) {
        d->thread.join();
    } else {
        if (d->run)
            d->run->givenUp = true;
        d->worker->jobs.abandon();
        d->thread.detach();
    }
}

std::shared_ptr<AudioEngine> AudioEngine::shared(AudioLimits limits)
{
    static std::weak_ptr<AudioEngine> one;
    if (auto engine = one.lock())
        return engine;
    auto engine = std::make_shared<AudioEngine>(limits);
    one = engine;
    return engine;
}

int AudioEngine::openStreams() { return openStreamCount(); }

int AudioEngine::audioThreads() { return runningThreads.load(); }

AudioActivity AudioEngine::activity() const { return d->activity(); }

int AudioEngine::watch(std::function<void(const AudioActivity&)> changed)
{
    const int id = ++d->lastWatcher;
    d->watchers.emplace(id, std::move(changed));
    return id;
}

void AudioEngine::unwatch(int watcher) { d->watchers.erase(watcher); }

void AudioEngine::stop(quint64 id)
{
    if (d->run && d->runId == id)
        d->run->stopAsked = true;
}

void AudioEngine::forget(quint64 id)
{
    if (d->pendingStart && d->pendingId == id) {
        d->pendingStart = nullptr;
        d->notify();
        return;
    }
    if (!d->run || d->runId != id)
        return;
    d->run->stopAsked = true;
    d->dropHandlers();
}

void AudioEngine::listDevices(std::function<void(Result<DeviceList>)> listed)
{
    auto box = d->mailbox;
    auto call = std::make_shared<std::function<void(Result<DeviceList>)>>(std::move(listed));
    d->liveWorker().jobs.push([box, call](std::optional<PaSession>& kept) {
        // The old session ends first, so that PortAudio lists the devices
        // afresh (inside it a new one would keep the old list).
        kept.reset();
        auto session = PaSession::open();
        Result<DeviceList> result = session ? Result<DeviceList>::ok(orvanti::listDevices())
                                            : Result<DeviceList>::fail(session.reason());
        if (session)
            kept.emplace(std::move(session).value());
        box->post([call, result = std::move(result)]() mutable { (*call)(std::move(result)); });
    });
}

void AudioEngine::renewSession()
{
    // An action renews the session when it ends.
    if (!d->run)
        d->queueRenewal();
}

bool AudioEngine::busy() const { return d->run != nullptr; }

quint64 AudioEngine::startCapture(int seconds, int rate, CaptureHandlers handlers, CaptureOptions options)
{
    if (d->pendingStart)
        return 0;
    const quint64 id = ++d->lastId;
    const auto startNow = [this, id, seconds, rate, options](CaptureHandlers h) {
        auto run = d->begin(id, Impl::Kind::Capture, seconds, std::move(h.started), std::move(h.progress));
        d->captureRate = rate;
        d->lost = std::move(h.lost);
        d->captureDone = std::move(h.finished);
        const RunHooks hooks = d->hooksFor(id);
        d->liveWorker();
        d->worker->jobs.push(d->job<Capture>(
            id, std::move(run),
            [seconds, rate, options, hooks](StreamRun& r, std::optional<PaSession>& session,
                                            std::optional<PaStreamHandle>& stream) {
                return runCapture(r, session, stream, seconds, rate, options, hooks);
            },
            QStringLiteral("capture")));
    };
    if (d->run && d->kind == Impl::Kind::Armed) {
        if (!d->yieldArmed(id, [startNow, h = std::move(handlers)]() mutable { startNow(std::move(h)); }))
            return 0;
    } else if (d->run) {
        if (!options.stopPlayback || d->kind == Impl::Kind::Capture)
            return 0;
        // Started once the playback's (or meter's) stream is closed.
        d->run->stopAsked = true;
        d->pendingId = id;
        d->pendingStart = [startNow, h = std::move(handlers)]() mutable { startNow(std::move(h)); };
    } else {
        startNow(std::move(handlers));
    }
    d->notify();
    return id;
}

quint64 AudioEngine::startMeter(CaptureHandlers handlers, CaptureOptions options)
{
    if (d->pendingStart || (d->run && d->kind != Impl::Kind::Armed))
        return 0;
    const quint64 id = ++d->lastId;
    const auto startNow = [this, id, options](CaptureHandlers h) {
        auto run = d->begin(id, Impl::Kind::Meter, std::numeric_limits<double>::infinity(), std::move(h.started),
                            std::move(h.progress));
        d->lost = std::move(h.lost);
        d->captureDone = std::move(h.finished);
        const RunHooks hooks = d->hooksFor(id);
        d->liveWorker();
        d->worker->jobs.push(d->job<Capture>(
            id, std::move(run),
            [options, hooks](StreamRun& r, std::optional<PaSession>& session, std::optional<PaStreamHandle>& stream) {
                return runMeter(r, session, stream, options, hooks);
            },
            QStringLiteral("level meter")));
    };
    if (d->run) {
        if (!d->yieldArmed(id, [startNow, h = std::move(handlers)]() mutable { startNow(std::move(h)); }))
            return 0;
    } else {
        startNow(std::move(handlers));
    }
    d->notify();
    return id;
}

quint64 AudioEngine::startArmed(CaptureHandlers handlers, CaptureOptions options)
{
    if (d->run || d->pendingStart)
        return 0;
    const quint64 id = ++d->lastId;
    auto run = d->begin(id, Impl::Kind::Armed, std::numeric_limits<double>::infinity(), std::move(handlers.started),
                        std::move(handlers.progress));
    d->lost = std::move(handlers.lost);
    d->captureDone = std::move(handlers.finished);
    d->captureRate = 22050;
    d->armed = std::make_shared<ArmedTakes>();
    const RunHooks hooks = d->hooksFor(id);
    d->liveWorker();
    d->worker->jobs.push(d->job<Capture>(
        id, std::move(run),
        [options, hooks, takes = d->armed](StreamRun& r, std::optional<PaSession>& session,
                                           std::optional<PaStreamHandle>& stream) {
            return runArmed(r, session, stream, *takes, options, hooks);
        },
        QStringLiteral("armed capture")));
    d->notify();
    return id;
}

quint64 AudioEngine::takeArmed(quint64 armed, std::chrono::steady_clock::time_point from, int seconds,
                               CaptureHandlers handlers)
{
    if (!d->run || d->runId != armed || d->kind != Impl::Kind::Armed || d->takeId != 0 || d->pendingStart ||
        seconds < 1)
        return 0;
    const quint64 id = ++d->lastId;
    d->takeId = id;
    d->take = std::move(handlers);
    {
        const std::lock_guard lock(d->armed->mutex);
        d->armed->asked = ArmedTakes::Ask{id, from, seconds};
    }
    d->notify();
    return id;
}

quint64 AudioEngine::startPlayback(Take take, PlaybackHandlers handlers, PlaybackOptions options)
{
    if (d->pendingStart || (d->run && d->kind != Impl::Kind::Armed))
        return 0;
    const quint64 id = ++d->lastId;
    const auto startNow = [this, id, options](Take t, PlaybackHandlers h) {
        const double seconds = t.rate > 0 ? static_cast<double>(t.frames()) / t.rate : 0.0;
        auto run = d->begin(id, Impl::Kind::Playback, seconds, std::move(h.started), std::move(h.progress));
        d->lost = std::move(h.lost);
        d->playbackDone = std::move(h.finished);
        const RunHooks hooks = d->hooksFor(id);
        d->liveWorker();
        d->worker->jobs.push(d->job<Playback>(
            id, std::move(run),
            [take = std::move(t), options, hooks](StreamRun& r, std::optional<PaSession>& session,
                                                  std::optional<PaStreamHandle>& stream) {
                return runPlayback(r, session, stream, take, options, hooks);
            },
            QStringLiteral("playback")));
    };
    if (d->run) {
        auto shared = std::make_shared<Take>(std::move(take));
        if (!d->yieldArmed(id, [startNow, shared, h = std::move(handlers)]() mutable {
                startNow(std::move(*shared), std::move(h));
            }))
            return 0;
    } else {
        startNow(std::move(take), std::move(handlers));
    }
    d->notify();
    return id;
}

} // namespace orvanti
