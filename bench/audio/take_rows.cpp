// A 2 s take through the headless PulseAudio sound path of the audio tests,
// with a tone feeding the default source the whole time (as a live
// microphone would), against its nominal 2.000 s:
//   - wall time: the whole rec action on a main window (entry, checks,
//     capture with repaints between blocks, atomic save, level check), from
//     the call to its return;
//   - click to first frame: from the start of rec to the capture of the
//     take's first frame, estimated from the stream (see Capture::firstFrame:
//     the first read's return less the frames delivered by then), so an
//     upper bound; the delay to the stream running is shown beside it;
//   - input overflows over all takes.
// Between two takes the event loop runs for a moment, as it does between two
// clicks, so that the window renews its audio session.
// For comparison, captureTake alone with a session of its own (PortAudio
// probes the host APIs at every take) and inside a session already open.
// Options: --takes=N (default 9); other arguments go to Google Benchmark.
#include "app/mainwindow.h"
#include "app/startup.h"
#include "audio/device.h"
#include "audio/pasession.h"
#include "common/rows.h"
#include "support/fixture.h"
#include "support/scripteddialogs.h"
#include "support/soundpath.h"
#include "support/window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>

#include <chrono>
#include <cstdio>
#include <vector>

namespace orvanti {
namespace {

using clk = std::chrono::steady_clock;

double ms(clk::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int takes = 9;

struct RecFigures {
    std::vector<double> wallMs, firstFrameMs, streamMs;
    long overflows = 0;
};
RecFigures recFigures;

// Lets the event loop run as between two clicks: at least half a second, and
// until the window holds its audio session again.
void betweenClicks(MainWindow& w)
{
    const QDeadlineTimer least(500), most(10000);
    while (!least.hasExpired() || (!w.holdsAudioSession() && !most.hasExpired()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void BM_RecAction2s(benchmark::State& state)
{
    testing::WorkDir work;
    work.list(QStringLiteral("lomira.csv"), 2);
    AppState st;
    testing::ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> w;
    if (const QString failure = testing::startWindow(st, dialogs, w); !failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    w->show();
    w->myentry->setText(QStringLiteral("2"));
    betweenClicks(*w);
    for (auto _ : state) {
        const auto start = clk::now();
        w->rec();
        const auto end = clk::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!dialogs.shown.isEmpty() || !w->lastTake) {
            state.SkipWithError(("the take showed a box: " + dialogs.summary().toStdString()).c_str());
            return;
        }
        recFigures.wallMs.push_back(ms(end - start));
        recFigures.firstFrameMs.push_back(ms(w->lastTake->toFirstFrame));
        recFigures.streamMs.push_back(ms(w->lastTake->toStreamRunning));
        recFigures.overflows += w->lastTake->overflows;
        betweenClicks(*w);
    }
    state.counters["first_frame_ms"] = bench::median(recFigures.firstFrameMs);
    state.counters["stream_running_ms"] = bench::median(recFigures.streamMs);
    state.counters["overflows"] = static_cast<double>(recFigures.overflows);
}

// captureTake alone; `standing` keeps a session open around it.
void captureBench(benchmark::State& state, bool standing)
{
    std::optional<PaSession> outer;
    if (standing) {
        auto s = PaSession::open();
        if (!s) {
            state.SkipWithError(s.error().toStdString().c_str());
            return;
        }
        outer.emplace(std::move(s).value());
    }
    std::vector<double> firstFrame;
    for (auto _ : state) {
        const auto start = clk::now();
        auto cap = captureTake(2, fs, {});
        state.SetIterationTime(std::chrono::duration<double>(clk::now() - start).count());
        if (!cap) {
            state.SkipWithError(cap.error().toStdString().c_str());
            return;
        }
        firstFrame.push_back(ms(cap.value().firstFrame - start));
    }
    state.counters["first_frame_ms"] = bench::median(firstFrame);
}

void BM_Capture2sOwnSession(benchmark::State& state) { captureBench(state, false); }
void BM_Capture2sOpenSession(benchmark::State& state) { captureBench(state, true); }

} // namespace
} // namespace orvanti

int main(int argc, char** argv)
{
    using namespace orvanti;
    takes = bench::intOption(argc, argv, "takes", 9);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string error;
    if (!soundpath::startShared(error)) {
        std::fprintf(stderr, "take_rows: %s\n", error.c_str());
        return 1;
    }
    QApplication app(argc, argv);
    if (!soundpath::shared()->startTone(441, error)) {
        std::fprintf(stderr, "take_rows: %s\n", error.c_str());
        return 1;
    }
    // The first capture after the server starts waits for the source to
    // settle; it would weigh on whichever benchmark ran first.
    if (auto warm = captureTake(1, fs, {}); !warm) {
        std::fprintf(stderr, "take_rows: %s\n", qPrintable(warm.error()));
        return 1;
    }
    benchmark::RegisterBenchmark("BM_RecAction2s", BM_RecAction2s)
        ->UseManualTime()->Iterations(takes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Capture2sOwnSession", BM_Capture2sOwnSession)
        ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Capture2sOpenSession", BM_Capture2sOpenSession)
        ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    soundpath::stopShared();

    const auto& f = recFigures;
    if (f.wallMs.size() != static_cast<std::size_t>(takes)) {
        std::fprintf(stderr, "take_rows: %zu of %d takes were made\n", f.wallMs.size(), takes);
        return 1;
    }
    const double wall = bench::median(f.wallMs), first = bench::median(f.firstFrameMs);
    const double ratio = wall / 2000.0;
    bench::appendRow("2 s take: wall time of rec (headless PulseAudio)", bench::fixed(wall, 0) + " ms",
                     "2000 ms (nominal)", bench::ratioText(ratio), "≤ 1.05×", ratio <= 1.05);
    bench::appendRow("2 s take: click to first frame", bench::fixed(first, 1) + " ms",
                     "— (stream running after " + bench::fixed(bench::median(f.streamMs), 1) + " ms)", "—",
                     "≤ 30 ms", first <= 30);
    bench::appendRow("2 s take: input overflows", std::to_string(f.overflows) + " in " + std::to_string(takes) + " takes",
                     "0", "—", "0", f.overflows == 0);
    return 0;
}
