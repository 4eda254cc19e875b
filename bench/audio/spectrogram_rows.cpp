// The spectrogram row: computeSpectrogram over a 60 s take against
// scipy.signal.spectrogram on the same samples with the same parameters
// (periodic Hann window of 256 frames, hop 64, no detrending, power
// spectral density, the bins up to 8 kHz in dB), in a persistent Python
// child that times its own call (bench/common/python_peer.py). Both sides
// compute in single precision from the samples in memory: reading the file
// is not timed on either side.
//
// The take is made in the build tree: a word-like signal, a harmonic tone
// gliding in pitch with noise bursts, after a quiet start.
#include "audio/spectrogram.h"
#include "audio/wavfile.h"
#include "common/rows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>
#include <vector>

namespace {

constexpr int rate = 22050;
constexpr int seconds = 60;

std::vector<std::int16_t> makeTake()
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate) * seconds);
    std::uint32_t s = 2463534242u;
    double phase = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        s ^= s << 13, s ^= s >> 17, s ^= s << 5;
        const double t = static_cast<double>(i) / rate;
        const double pitch = 120 + 40 * std::sin(2 * std::numbers::pi * 0.7 * t);
        phase += 2 * std::numbers::pi * pitch / rate;
        double v = 0;
        for (int h = 1; h <= 12; ++h)
            v += std::sin(h * phase) / h;
        const double noise = (static_cast<double>(s % 2001) - 1000) / 1000;
        const double burst = std::fmod(t, 1.3) < 0.15 ? 0.3 : 0.01;
        samples[i] = static_cast<std::int16_t>(std::lround(4000 * (t < 1 ? 0.02 : 1.0) * (0.8 * v + burst * noise)));
    }
    return samples;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/inputs"));
    dir.mkpath(QStringLiteral("."));
    const QString path = dir.filePath(QStringLiteral("take-60s.wav"));
    const std::vector<std::int16_t> samples = makeTake();
    if (!QFileInfo::exists(path)) {
        if (const auto saved = orvanti::saveWavAtomic(path, samples, rate); !saved) {
            std::cerr << saved.error().toStdString() << std::endl;
            return 1;
        }
    }
    orvanti::bench::PythonPeer python;
    // Reads the file into the child once, before anything is timed.
    python.run("spectrogram_load", 1, {path});

    int columns = 0;
    benchmark::RegisterBenchmark("spectrogram/ours", [&samples, &columns](benchmark::State& state) {
        for (auto _ : state) {
            auto s = orvanti::computeSpectrogram(samples, rate);
            if (!s) {
                state.SkipWithError(s.error().toStdString().c_str());
                break;
            }
            columns = s.value().columns;
            benchmark::DoNotOptimize(s.value().db.data());
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("spectrogram/scipy", [&path, &python](benchmark::State& state) {
        for (auto _ : state)
            state.SetIterationTime(python.run("spectrogram", 1, {path}));
    })->Unit(benchmark::kMillisecond)->UseManualTime();

    const auto m = orvanti::bench::runMedians(argc, argv);
    std::cerr << "columns: " << columns << " x 93 bins" << std::endl;
    orvanti::bench::appendRow({"the spectrogram of a 60 s take (256-frame window, hop 64, 0-8 kHz, dB)",
                               orvanti::bench::median(m, "spectrogram/ours"),
                               orvanti::bench::median(m, "spectrogram/scipy"),
                               "scipy.signal.spectrogram, float32, same parameters", 1.0, false});
    return 0;
}
