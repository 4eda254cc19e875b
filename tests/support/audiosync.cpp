/*
 * Turns the engine's callback interface into plain blocking calls. Both public functions hand
 * waitFor a small lambda that starts their action; waitFor builds a fresh engine, installs the
 * handlers and runs a local event loop until the finished handler has stored a result.
 */
#include "support/audiosync.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <memory>
#include <optional>

namespace orvanti::testing {

namespace {

void ensureApplication()
{
    // Qt allows one application object per process, so one made by the test program is used as it
    // is.
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to argc and argv, which must therefore live as long as it
    // does.
    static int argc = 1;
    static char name[] = "orvanti-test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

template <class T, class Start>
Result<T> waitFor(const BlockSeen& seen, const AudioLimits& limits, Start start)
{
    ensureApplication();
    AudioEngine engine(limits);
    QEventLoop loop;
    std::optional<Result<T>> result;
    AudioHandlers<T> handlers;
    // Set only for a non-empty callback, since calling an empty std::function throws.
    if (seen)
        handlers.progress = [&](const BlockProgress& p) { seen(p.secondsLeft, p.peak); };
    handlers.finished = [&](Result<T> r) {
        result.emplace(std::move(r));
        loop.quit();
    };
    if (!start(engine, std::move(handlers)))
        return Result<T>::fail(QStringLiteral("the engine refused the action"));
    // A quit() before exec() is lost, so a result delivered during start must skip the loop or it
    // would never end.
    if (!result)
        loop.exec();
    return std::move(*result);
}

} // namespace

Result<Capture> captureTake(int seconds, int rate, const BlockSeen& seen, const CaptureOptions& options,
                            const AudioLimits& limits)
{
    return waitFor<Capture>(seen, limits, [&](AudioEngine& e, CaptureHandlers h) {
        return e.startCapture(seconds, rate, std::move(h), options);
    });
}

Result<Playback> playTake(const Take& take, const BlockSeen& seen, const PlaybackOptions& options,
                          const AudioLimits& limits)
{
    return waitFor<Playback>(seen, limits, [&](AudioEngine& e, PlaybackHandlers h) {
        return e.startPlayback(take, std::move(h), options);
    });
}

} // namespace orvanti::testing
