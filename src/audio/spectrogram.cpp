#include "audio/spectrogram.h"

#include <kiss_fftr.h>

#include <QString>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace orvanti {
namespace {

// Owner of one KissFFT real-input plan. Move-only; the plan is freed with
// its owner. A plan is read-only during a transform but holds scratch
// space, so one plan serves one thread at a time.
class RealFftPlan {
public:
    static Result<RealFftPlan> make(int length)
    {
        kiss_fftr_cfg cfg = kiss_fftr_alloc(length, 0, nullptr, nullptr);
        if (!cfg)
            return Result<RealFftPlan>::fail(Reason::of(
                ReasonKind::outOfMemory, {}, QStringLiteral("making a KissFFT plan for %1 frames failed (out of memory)").arg(length)));
        return Result<RealFftPlan>::ok(RealFftPlan(cfg));
    }
    RealFftPlan(RealFftPlan&& other) noexcept : cfg_(std::exchange(other.cfg_, nullptr)) {}
    RealFftPlan& operator=(RealFftPlan&& other) noexcept
    {
        if (this != &other) {
            kiss_fftr_free(cfg_);
            cfg_ = std::exchange(other.cfg_, nullptr);
        }
        return *this;
    }
    RealFftPlan(const RealFftPlan&) = delete;
    RealFftPlan& operator=(const RealFftPlan&) = delete;
    ~RealFftPlan() { kiss_fftr_free(cfg_); }

    // `in` holds the plan's length in frames, `out` length / 2 + 1 bins.
    void run(const float* in, kiss_fft_cpx* out) const { kiss_fftr(cfg_, in, out); }

private:
    explicit RealFftPlan(kiss_fftr_cfg cfg) : cfg_(cfg) {}
    kiss_fftr_cfg cfg_ = nullptr;
};

// Why the transform cannot be made with a window of `n` frames, a hop of
// `hop` frames at `rate` up to `maxHz`; nothing when it can.
std::optional<QString> transformFault(int n, double hop, int rate, double maxHz)
{
    if (n < 2 || n % 2 != 0)
        return QStringLiteral("spectrogram: the window must be an even number of frames, not %1").arg(n);
    if (!(hop > 0))
        return QStringLiteral("spectrogram: the hop must be more than 0 frames, not %1").arg(hop);
    if (rate < 1)
        return QStringLiteral("spectrogram: the rate must be positive, not %1").arg(rate);
    if (!(maxHz >= 0))
        return QStringLiteral("spectrogram: the highest frequency must be 0 Hz or more, not %1").arg(maxHz);
    return std::nullopt;
}

// One column's transform: the window of `n` frames from a frame on,
// weighted, transformed by `plan` and turned into dB of density. Holds its
// buffers, so that the columns cost no allocation.
class ColumnTransform {
public:
    ColumnTransform(const RealFftPlan& plan, int n, int rate, int bins, float floorDb)
        : plan_(plan), n_(n), bins_(bins), floorDb_(floorDb), window_(static_cast<std::size_t>(n)),
          in_(static_cast<std::size_t>(n)), out_(static_cast<std::size_t>(n / 2 + 1))
    {
        // The periodic Hann window with the full-scale step folded in, and
        // the density scale: 1 / (rate * sum of the squared window), doubled
        // for every bin but 0 Hz and the Nyquist frequency (one-sided).
        double sumSquares = 0;
        for (int i = 0; i < n; ++i) {
            const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / n);
            sumSquares += w * w;
            window_[static_cast<std::size_t>(i)] = static_cast<float>(w / 32768.0);
        }
        const double scale = 1.0 / (rate * sumSquares);
        // 10 log10(scale * p) = 10 log10(p) + offset, with p the squared magnitude.
        offset_ = static_cast<float>(10 * std::log10(scale));
        twice_ = static_cast<float>(10 * std::log10(2.0));
    }

    // The bins of the window that starts at frame `first` of `mono` into
    // `column`; frames outside `mono` count as silence.
    void operator()(std::span<const std::int16_t> mono, long long first, float* column)
    {
        const auto frames = static_cast<long long>(mono.size());
        for (int i = 0; i < n_; ++i) {
            const long long f = first + i;
            const float x = f >= 0 && f < frames ? static_cast<float>(mono[static_cast<std::size_t>(f)]) : 0.0f;
            in_[static_cast<std::size_t>(i)] = x * window_[static_cast<std::size_t>(i)];
        }
        plan_.run(in_.data(), out_.data());
        for (int k = 0; k < bins_; ++k) {
            const kiss_fft_cpx v = out_[static_cast<std::size_t>(k)];
            const float p = v.r * v.r + v.i * v.i;
            float db = p > 0 ? 10 * std::log10(p) + offset_ + (k == 0 || k == n_ / 2 ? 0.0f : twice_) : floorDb_;
            column[k] = std::max(db, floorDb_);
        }
    }

private:
    const RealFftPlan& plan_;
    int n_, bins_;
    float floorDb_;
    std::vector<float> window_;
    float offset_ = 0, twice_ = 0;
    std::vector<float> in_;
    std::vector<kiss_fft_cpx> out_;
};

// The one transform behind both entry points: column c's window starts at
// frame firstStart + floor(c * hop); frames outside `mono` count as silence.
Result<Spectrogram> transformColumns(std::span<const std::int16_t> mono, int rate, double firstStart, double hop,
                                     int columns, const SpectrogramParams& params)
{
    using R = Result<Spectrogram>;
    const int n = params.windowFrames;
    if (const auto fault = transformFault(n, hop, rate, params.maxHz))
        return R::fail(*fault);
    auto plan = RealFftPlan::make(n);
    if (!plan)
        return R::fail(plan.reason());

    Spectrogram s;
    s.binHz = static_cast<double>(rate) / n;
    s.bins = static_cast<int>(std::min<double>(n / 2, std::floor(params.maxHz / s.binHz))) + 1;
    s.hopMs = 1000.0 * hop / rate;
    s.firstCentreMs = 1000.0 * (std::floor(firstStart) + n / 2) / rate;
    s.columns = std::max(columns, 0);
    s.db.resize(static_cast<std::size_t>(s.columns) * static_cast<std::size_t>(s.bins));
    ColumnTransform transform(plan.value(), n, rate, s.bins, params.floorDb);
    for (int c = 0; c < s.columns; ++c)
        transform(mono, static_cast<long long>(std::floor(firstStart + c * hop)),
                  s.db.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(s.bins));
    return R::ok(std::move(s));
}

} // namespace

Result<Spectrogram> computeSpectrogram(std::span<const std::int16_t> mono, int rate, const SpectrogramParams& params)
{
    if (params.hopFrames < 1)
        return Result<Spectrogram>::fail(
            QStringLiteral("spectrogram: the hop must be at least one frame, not %1").arg(params.hopFrames));
    const int n = params.windowFrames;
    const auto frames = static_cast<long long>(mono.size());
    const long long columns = n < 1 || frames < n ? 0 : (frames - n) / params.hopFrames + 1;
    return transformColumns(mono, rate, 0, params.hopFrames, static_cast<int>(std::min<long long>(columns, INT_MAX)),
                            params);
}

Result<Spectrogram> computeSpectrogramAt(std::span<const std::int16_t> mono, int rate, double firstCentreFrame,
                                         double hopFrames, int columns, const SpectrogramParams& params)
{
    return transformColumns(mono, rate, firstCentreFrame - params.windowFrames / 2, hopFrames, columns, params);
}

} // namespace orvanti
