// Timing of a take through the headless PulseAudio sound path, with a tone
// feeding the default source the whole time (as a live microphone would):
// the wall time of a 2 s take, the delay from the start of the action to the
// first captured frame, and the input overflows seen. The capture at the
// take's own rate and the capture through rate conversion run side by side,
// and so does the whole rec action on a main window.
#include "device.h"
#include "fixture.h"
#include "mainwindow.h"
#include "soundpath.h"
#include "startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <chrono>
#include <cstdio>

namespace orvanti {
namespace {

using clk = std::chrono::steady_clock;

double ms(clk::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void captureBench(benchmark::State& state, bool convert)
{
    double firstFrameMs = 0, firstBlockMs = 0, overflows = 0, deviceRate = 0;
    for (auto _ : state) {
        const auto start = clk::now();
        auto cap = captureTake(2, fs, {}, CaptureOptions{convert});
        state.SetIterationTime(std::chrono::duration<double>(clk::now() - start).count());
        if (!cap) {
            state.SkipWithError(cap.error().toStdString().c_str());
            return;
        }
        firstBlockMs += ms(cap.value().toFirstBlock);
        firstFrameMs += ms(cap.value().toFirstBlock) - cap.value().blockSeconds * 1000.0;
        overflows += static_cast<double>(cap.value().overflows);
        deviceRate = cap.value().deviceRate;
    }
    state.counters["first_frame_ms"] = benchmark::Counter(firstFrameMs, benchmark::Counter::kAvgIterations);
    state.counters["first_block_ms"] = benchmark::Counter(firstBlockMs, benchmark::Counter::kAvgIterations);
    state.counters["overflows"] = benchmark::Counter(overflows);
    state.counters["device_hz"] = deviceRate;
}

void BM_Take2s(benchmark::State& state) { captureBench(state, false); }
void BM_Take2sConverted(benchmark::State& state) { captureBench(state, true); }

// The whole record action on a main window: entry, checks, capture with
// repaints between blocks, atomic save, level check.
void BM_RecAction2s(benchmark::State& state)
{
    testing::WorkDir work;
    work.list(QStringLiteral("lomira.csv"), 2);
    AppState st;
    QtDialogs dialogs; // a box would block: a take with a tone shows none
    auto made = createMainWindow(st, dialogs, QSize(1000, 720));
    if (!made) {
        state.SkipWithError(made.error().toStdString().c_str());
        return;
    }
    auto w = std::move(made).value();
    w->show();
    w->myentry->setText(QStringLiteral("2"));
    for (auto _ : state) {
        const auto start = clk::now();
        w->rec();
        state.SetIterationTime(std::chrono::duration<double>(clk::now() - start).count());
    }
}

BENCHMARK(BM_Take2s)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Take2sConverted)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecAction2s)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace orvanti

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string error;
    if (!orvanti::soundpath::startShared(error)) {
        std::fprintf(stderr, "audio_bench: %s\n", error.c_str());
        return 1;
    }
    QApplication app(argc, argv);
    if (!orvanti::soundpath::shared()->startTone(441, error)) {
        std::fprintf(stderr, "audio_bench: %s\n", error.c_str());
        return 1;
    }
    // The first capture after the server starts waits for the sink to settle;
    // it would weigh on whichever benchmark ran first.
    if (auto warm = orvanti::captureTake(1, orvanti::fs, {}); !warm) {
        std::fprintf(stderr, "audio_bench: %s\n", qPrintable(warm.error()));
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    orvanti::soundpath::stopShared();
    return 0;
}
