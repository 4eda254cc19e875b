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
// Between two takes the event loop runs for half a second, as it does between
// two clicks, while the audio thread renews its session.
// For comparison, a capture on a fresh audio engine (PortAudio probes the
// host APIs at every take) and inside a session already open.
// The GUI thread's longest stall during a 5 s take and during its playback:
// the largest gap between two ticks of a 5 ms timer on the GUI thread, from
// the click until the action has ended, beside the same window idle for 5 s
// (the machine's own scheduling noise); the median of three runs.
// Options: --takes=N (default 9); other arguments go to Google Benchmark.
#include "app/flatbutton.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "audio/device.h"
#include "folder/itemfile.h"
#include "audio/pasession.h"
#include "common/rows.h"
#include "support/fixture.h"
#include "support/scripteddialogs.h"
#include "support/soundpath.h"
#include "support/audiosync.h"
#include "support/window.h"
#include "folder/participant.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <vector>

namespace orvanti {
namespace {

using ::orvanti::testing::parts;
using ::orvanti::testing::playAndWait;
using ::orvanti::testing::recAndWait;

using clk = std::chrono::steady_clock;

double ms(clk::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int takes = 9;

struct RecFigures {
    std::vector<double> wallMs, firstFrameMs, streamMs;
    long overflows = 0;
};
RecFigures recFigures;

// Lets the event loop run as between two clicks.
void betweenClicks()
{
    QEventLoop loop;
    QTimer::singleShot(500, &loop, &QEventLoop::quit);
    loop.exec();
}

// The largest gap between two ticks of a 5 ms timer on the GUI thread while
// `action` runs (it runs the event loop until the action has ended).
double longestStallMs(const std::function<void()>& action)
{
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    auto last = clk::now();
    clk::duration longest{};
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const auto now = clk::now();
        longest = std::max(longest, now - last);
        last = now;
    });
    ticks.start(5);
    last = clk::now();
    action();
    const auto now = clk::now();
    longest = std::max(longest, now - last);
    return ms(longest);
}

// The longest stall of the same window left idle for 5 s: the machine's own noise.
double idleStallMs()
{
    return longestStallMs([] {
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
    });
}

// A shown main window in a working folder of two items, with `seconds` in
// the duration entry, once the event loop has run as between two clicks.
struct Bench {
    bool start(benchmark::State& state, int seconds)
    {
        work.list(QStringLiteral("lomira.csv"), 2);
        if (const QString failure = testing::startWindow(st, dialogs, w); !failure.isEmpty()) {
            state.SkipWithError(failure.toStdString().c_str());
            return false;
        }
        w->show();
        parts(w).myentry->setText(QString::number(seconds));
        betweenClicks();
        return true;
    }
    testing::WorkDir work;
    AppState st;
    testing::ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> w;
};

struct StallFigures {
    std::vector<double> takeMs, playMs, idleMs;
};
StallFigures stallFigures;

// A long take: the longest stall while it is captured, and after its last
// frame (the analysis, the save, the journal, the boxes, and a second more).
struct LongTakeFigures {
    std::vector<double> duringMs, afterMs, idleMs;
};
LongTakeFigures longTake;
constexpr int longSeconds = 60;

void BM_RecAction2s(benchmark::State& state)
{
    Bench b;
    if (!b.start(state, 2))
        return;
    MainWindow* w = b.w.get();
    testing::ScriptedDialogs& dialogs = b.dialogs;
    for (auto _ : state) {
        const auto start = clk::now();
        recAndWait(*w);
        const auto end = clk::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!dialogs.shown.isEmpty() || !w->session().lastTake()) {
            state.SkipWithError(("the take showed a box: " + dialogs.summary().toStdString()).c_str());
            return;
        }
        recFigures.wallMs.push_back(ms(end - start));
        recFigures.firstFrameMs.push_back(ms(w->session().lastTake()->firstFrame - start));
        recFigures.streamMs.push_back(ms(w->session().lastTake()->streamRunning - start));
        recFigures.overflows += w->session().lastTake()->overflows;
        betweenClicks();
    }
    state.counters["first_frame_ms"] = bench::median(recFigures.firstFrameMs);
    state.counters["stream_running_ms"] = bench::median(recFigures.streamMs);
    state.counters["overflows"] = static_cast<double>(recFigures.overflows);
}

void BM_GuiStall5s(benchmark::State& state)
{
    Bench b;
    if (!b.start(state, 5))
        return;
    MainWindow* w = b.w.get();
    testing::ScriptedDialogs& dialogs = b.dialogs;
    for (auto _ : state) {
        const double idle = idleStallMs();
        const double take = longestStallMs([&] { recAndWait(*w); });
        betweenClicks();
        const double play = longestStallMs([&] { playAndWait(*w); });
        betweenClicks();
        if (!dialogs.shown.isEmpty()) {
            state.SkipWithError(("an action showed a box: " + dialogs.summary().toStdString()).c_str());
            return;
        }
        stallFigures.takeMs.push_back(take);
        stallFigures.playMs.push_back(play);
        stallFigures.idleMs.push_back(idle);
        std::fprintf(stderr, "GUI thread's longest stall: %.1f ms in the take, %.1f ms in its playback, %.1f ms idle\n",
                     take, play, idle);
        state.SetIterationTime(take / 1000.0);
    }
    state.counters["take_stall_ms"] = bench::median(stallFigures.takeMs);
    state.counters["play_stall_ms"] = bench::median(stallFigures.playMs);
    state.counters["idle_stall_ms"] = bench::median(stallFigures.idleMs);
}

// From the click to the take's first block, for a participant's session
// folder: the longest stall of the GUI thread now (the folder was checked
// when it was chosen), beside what the same checks cost when the click ran
// them on the GUI thread before the capture (two probe files and a folder
// flush), measured in the same run.
void BM_ClickToFirstBlock(benchmark::State& state)
{
    Bench b;
    if (!b.start(state, 1))
        return;
    MainWindow* w = b.w.get();
    const StudyCodes codes = makeStudyCodes(QStringLiteral("P01"), QStringLiteral("T1")).value();
    w->session().setStudyCodes(codes);
    betweenClicks();
    std::vector<double> stalls, checks;
    for (auto _ : state) {
        const auto checkStart = clk::now();
        (void)inspectRecordingDir(wavpath);
        (void)makeRecordingFolder(wavpath, codes);
        (void)checkRecordingDir(recordingFolder(wavpath, codes));
        checks.push_back(ms(clk::now() - checkStart));
        const double stall = longestStallMs([&] {
            w->session().rec(parts(*w).myentry->text());
            QEventLoop loop;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (parts(*w).ok_button->busyText().startsWith(QString::fromUtf8("錄音中")) || !w->session().busy())
                    loop.quit();
            });
            poll.start(1);
            loop.exec();
        });
        testing::waitIdle(w->session());
        betweenClicks();
        stalls.push_back(stall);
        state.SetIterationTime(stall / 1000.0);
    }
    state.counters["stall_to_first_block_ms"] = bench::median(stalls);
    state.counters["folder_checks_on_click_ms"] = bench::median(checks);
    state.counters["stall_max_ms"] = *std::max_element(stalls.begin(), stalls.end());
    state.counters["checks_max_ms"] = *std::max_element(checks.begin(), checks.end());
}

void BM_GuiStall60s(benchmark::State& state)
{
    Bench b;
    if (!b.start(state, longSeconds))
        return;
    MainWindow* w = b.w.get();
    testing::ScriptedDialogs& dialogs = b.dialogs;
    for (auto _ : state) {
        const double idle = idleStallMs();
        // Every gap between two ticks, with the moment it ended.
        std::vector<std::pair<clk::time_point, double>> gaps;
        QTimer ticks;
        ticks.setTimerType(Qt::PreciseTimer);
        auto last = clk::now();
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const auto now = clk::now();
            gaps.emplace_back(now, ms(now - last));
            last = now;
        });
        ticks.start(5);
        last = clk::now();
        recAndWait(*w);
        QEventLoop after;
        QTimer::singleShot(1000, &after, &QEventLoop::quit);
        after.exec();
        ticks.stop();
        if (!dialogs.shown.isEmpty() || !w->session().lastTake()) {
            state.SkipWithError(("the take showed a box: " + dialogs.summary().toStdString()).c_str());
            return;
        }
        // The take's last frame was captured about this long after its first.
        const auto lastFrame = w->session().lastTake()->firstFrame + std::chrono::seconds(longSeconds);
        double during = 0, afterwards = 0;
        for (const auto& [at, gap] : gaps) {
            double& slot = at <= lastFrame ? during : afterwards;
            slot = std::max(slot, gap);
        }
        longTake.duringMs.push_back(during);
        longTake.afterMs.push_back(afterwards);
        longTake.idleMs.push_back(idle);
        std::fprintf(stderr, "GUI thread's longest stall: %.1f ms during a %d s take, %.1f ms after it, %.1f ms idle\n",
                     during, longSeconds, afterwards, idle);
        state.SetIterationTime(afterwards / 1000.0);
        betweenClicks();
    }
    state.counters["during_stall_ms"] = bench::median(longTake.duringMs);
    state.counters["after_stall_ms"] = bench::median(longTake.afterMs);
}

// A capture on a fresh audio engine; `standing` keeps a session open around it.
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
        auto cap = testing::captureTake(2, fs);
        state.SetIterationTime(std::chrono::duration<double>(clk::now() - start).count());
        if (!cap) {
            state.SkipWithError(cap.error().toStdString().c_str());
            return;
        }
        firstFrame.push_back(ms(cap.value().firstFrame - start));
    }
    state.counters["first_frame_ms"] = bench::median(firstFrame);
}

// Takes on one engine, which keeps its session between them, as the window's does.
void BM_Capture2sKeptSession(benchmark::State& state)
{
    AudioEngine engine;
    engine.renewSession();
    betweenClicks();
    std::vector<double> firstFrame;
    for (auto _ : state) {
        const auto start = clk::now();
        std::optional<Result<Capture>> result;
        QEventLoop loop;
        CaptureHandlers h;
        h.finished = [&](Result<Capture> r) {
            result.emplace(std::move(r));
            loop.quit();
        };
        engine.startCapture(2, fs, std::move(h));
        loop.exec();
        state.SetIterationTime(std::chrono::duration<double>(clk::now() - start).count());
        if (!*result) {
            state.SkipWithError(result->error().toStdString().c_str());
            return;
        }
        firstFrame.push_back(ms(result->value().firstFrame - start));
        betweenClicks();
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
    if (auto warm = testing::captureTake(1, fs); !warm) {
        std::fprintf(stderr, "take_rows: %s\n", qPrintable(warm.error()));
        return 1;
    }
    benchmark::RegisterBenchmark("BM_RecAction2s", BM_RecAction2s)
        ->UseManualTime()->Iterations(takes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ClickToFirstBlock", BM_ClickToFirstBlock)
        ->UseManualTime()->Iterations(takes)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GuiStall5s", BM_GuiStall5s)
        ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GuiStall60s", BM_GuiStall60s)
        ->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Capture2sOwnSession", BM_Capture2sOwnSession)
        ->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Capture2sKeptSession", BM_Capture2sKeptSession)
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
                     "≤ 5 ms", first <= 5);
    if (stallFigures.takeMs.empty()) {
        std::fprintf(stderr, "take_rows: the stall rows made no take\n");
        return 1;
    }
    // The median over the runs of each run's longest stall: one run's worst
    // moment is the figure, the median keeps a single scheduling accident out.
    // Each row stands beside the idle stall measured in the same runs.
    const auto stallRow = [](const std::string& name, const std::vector<double>& runs, double idle) {
        const double ms = bench::median(runs);
        bench::appendRow(name, bench::fixed(ms, 1) + " ms", "idle 5 s: " + bench::fixed(idle, 1) + " ms",
                         bench::ratioText(ms / idle), "≤ 20 ms", ms <= 20);
    };
    const double idleStall = bench::median(stallFigures.idleMs);
    stallRow("5 s take: GUI thread's longest stall (5 ms timer)", stallFigures.takeMs, idleStall);
    stallRow("5 s take: GUI thread's longest stall during its playback", stallFigures.playMs, idleStall);
    if (longTake.duringMs.empty()) {
        std::fprintf(stderr, "take_rows: the 60 s stall rows made no take\n");
        return 1;
    }
    const double longIdle = bench::median(longTake.idleMs);
    stallRow("60 s take: GUI thread's longest stall while it is captured", longTake.duringMs, longIdle);
    stallRow("60 s take: GUI thread's longest stall after its last frame (analysis, save, journal)", longTake.afterMs,
             longIdle);
    bench::appendRow("2 s take: input overflows", std::to_string(f.overflows) + " in " + std::to_string(takes) + " takes",
                     "0", "—", "0", f.overflows == 0);
    return 0;
}
