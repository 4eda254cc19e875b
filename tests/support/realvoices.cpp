/*
 * Prepares recorded voices with known word onsets as test stimuli. readList parses the
 * tab-separated list, loadAll finds each listed file in the cache folder and brings it to one
 * channel, one rate and one speech level, and mix puts a lead-in before a recording and adds the
 * noise of a condition. The true onset starts as milliseconds in the list and leaves mix as a
 * frame index into the finished take. Reading and loading stop at the first error and return no
 * partial result.
 */
#include "support/realvoices.h"

#include "audio/resample.h"
#include "audio/wavfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include <pwd.h>
#include <unistd.h>

namespace orvanti::realvoices {

namespace {

long long framesOf(double ms) { return std::llround(ms * rate / 1000.0); }
// 0 dBFS is an RMS of 32768 here, so -20 gives 3276.8 and -60 about 32.8.
double rmsOf(double dbfs) { return 32768.0 * std::pow(10.0, dbfs / 20.0); }

// Scales `noise` to `dbfs` RMS and adds it to `x`.
void addAt(std::vector<double>& x, const std::vector<double>& noise, double dbfs)
{
    // The noise may come in at any level, since its own RMS is measured first; the floor of 1e-30
    // avoids a division by zero for all-zero noise. It must be at least as long as `x`, whose
    // length drives the loop below.
    double sum = 0;
    for (const double v : noise)
        sum += v * v;
    const double gain = rmsOf(dbfs) / std::sqrt(std::max(sum, 1e-30) / static_cast<double>(noise.size()));
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] += gain * noise[i];
}

std::vector<double> white(std::size_t n, std::mt19937& rng)
{
    std::normal_distribution<double> g(0.0, 1.0);
    std::vector<double> w(n);
    for (double& v : w)
        v = g(rng);
    return w;
}

// Paul Kellet's economy pink filter: three one-pole low-passes of white
// noise, within 0.5 dB of -3 dB per octave from 20 Hz to a quarter of the rate.
std::vector<double> pink(std::size_t n, std::mt19937& rng)
{
    // Filtered in place: each sample is read into the three filter states before it is
    // overwritten. The output's level does not matter, because addAt rescales it.
    std::vector<double> w = white(n, rng);
    double b0 = 0, b1 = 0, b2 = 0;
    for (double& v : w) {
        b0 = 0.99765 * b0 + v * 0.0990460;
        b1 = 0.96300 * b1 + v * 0.2965164;
        b2 = 0.57000 * b2 + v * 1.0526913;
        v = b0 + b1 + b2 + v * 0.1848;
    }
    return w;
}

} // namespace

QString cacheDir()
{
    // A variable that is set but empty counts as unset. This one names the folder itself, while
    // the two fallbacks add their own subfolder.
    if (const QByteArray d = qgetenv("ORVANTI_VOICES_DIR"); !d.isEmpty())
        return QString::fromLocal8Bit(d);
    if (const QByteArray x = qgetenv("XDG_CACHE_HOME"); !x.isEmpty())
        return QString::fromLocal8Bit(x) + QStringLiteral("/orvanti/voices");
    // The user's home from the password database, not $HOME: the sound
    // path gives each test process a private $HOME.
    const passwd* user = ::getpwuid(::getuid());
    const QString home = user && user->pw_dir ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath();
    return home + QStringLiteral("/.cache/orvanti/voices");
}

const char* conditionName(Condition c)
{
    switch (c) {
    case Condition::quiet: return "quiet";
    case Condition::white: return "white";
    case Condition::pink: return "pink";
    case Condition::breath: return "breath";
    }
    return "?";
}

Result<std::vector<Item>> readList()
{
    QFile f(QStringLiteral(ORVANTI_REALVOICES_LIST));
    if (!f.open(QIODevice::ReadOnly))
        return Result<std::vector<Item>>::fail(QStringLiteral("opening %1: %2").arg(f.fileName(), f.errorString()));
    std::vector<Item> items;
    int line = 0;
    while (!f.atEnd()) {
        // Counted before comments and blank lines are skipped, so that an error names the line as
        // an editor shows it.
        ++line;
        // Trimming also removes trailing tabs, so a row whose last cell is empty comes out one
        // cell short and is rejected below.
        const QString text = QString::fromUtf8(f.readLine()).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = text.split(QLatin1Char('\t'));
        bool ok = false;
        // With fewer than six cells `ok` stays false, and the test below then stops before it
        // reads cells[4].
        const double truth = cells.size() >= 6 ? cells[3].toDouble(&ok) : 0.0;
        if (!ok || (cells[4] != QLatin1String("yes") && cells[4] != QLatin1String("no"))) {
            return Result<std::vector<Item>>::fail(
                QStringLiteral("%1 line %2: want file, kind, phone, truth in ms, yes/no, how").arg(f.fileName()).arg(line));
        }
        items.push_back({cells[0].toStdString(), cells[1].toStdString(), cells[2].toStdString(), truth,
                         cells[4] == QLatin1String("yes")});
    }
    return Result<std::vector<Item>>::ok(std::move(items));
}

Result<std::vector<Recording>> loadAll(std::span<const Item> items)
{
    const QString root = cacheDir() + QStringLiteral("/usr/share/klettres/");
    std::vector<Recording> out;
    for (const Item& item : items) {
        const QString path = root + QString::fromStdString(item.file) + QStringLiteral(".ogg");
        if (!QFileInfo::exists(path)) {
            return Result<std::vector<Recording>>::fail(
                QStringLiteral("%1 is missing: the real voices are fetched by orvanti_fetch_voices "
                               "(source scripts/voices.sh) into %2, or $ORVANTI_VOICES_DIR")
                    .arg(path, cacheDir()));
        }
        auto read = readWav(path);
        if (!read)
            return Result<std::vector<Recording>>::fail(read.error());
        const Take& t = read.value();
        std::vector<std::int16_t> mono(static_cast<std::size_t>(t.frames()));
        // Samples are interleaved, so this keeps the first channel and drops the others.
        for (std::size_t i = 0; i < mono.size(); ++i)
            mono[i] = t.samples[i * static_cast<std::size_t>(t.channels)];
        if (t.rate != rate) {
            // The length is scaled with the rate: one second at 44100 Hz becomes exactly `rate`
            // frames.
            const auto frames = std::llround(static_cast<double>(mono.size()) * rate / t.rate);
            auto converted = resample(mono, 1, t.rate, rate, frames);
            if (!converted)
                return Result<std::vector<Recording>>::fail(path + QStringLiteral(": ") + converted.error());
            mono = std::move(converted).value();
        }
        // The level of a close microphone: the loudest 10 ms at speechDbfs.
        const auto window = static_cast<std::size_t>(framesOf(10));
        // A running sum of squares over the last 10 ms: each step adds the new sample and drops
        // the one that leaves the window. The values are whole numbers small enough for a double
        // to hold exactly, so the sum does not drift.
        double loudest = 0, sum = 0;
        for (std::size_t i = 0; i < mono.size(); ++i) {
            sum += static_cast<double>(mono[i]) * mono[i];
            if (i >= window)
                sum -= static_cast<double>(mono[i - window]) * mono[i - window];
            loudest = std::max(loudest, sum);
        }
        // The floor of 1.0 keeps a silent recording from dividing by zero.
        const double gain = rmsOf(speechDbfs) / std::sqrt(std::max(loudest, 1.0) / static_cast<double>(window));
        // The gain is set from an RMS, and peaks lie above it, so they may need clipping to 16
        // bits.
        for (std::int16_t& v : mono)
            v = static_cast<std::int16_t>(std::clamp(std::lround(v * gain), -32768L, 32767L));
        out.push_back({item, std::move(mono)});
    }
    return Result<std::vector<Recording>>::ok(std::move(out));
}

Stimulus mix(const Recording& recording, Condition condition, unsigned seed)
{
    const std::vector<std::int16_t>& r = recording.samples;
    const long long lead = framesOf(leadMs);
    const long long onset = framesOf(recording.item.truthMs);
    // Mixed in double, so that rounding and clipping happen once, at the end.
    std::vector<double> x(static_cast<std::size_t>(lead) + r.size(), 0.0);
    // The recording's own background: [5 ms, onset - 40 ms), past a click
    // some recordings have at their first frame and clear of the word.
    const long long from = std::min<long long>(framesOf(5), static_cast<long long>(r.size()));
    // Clamped so that the span is never negative. An onset at 100 ms gives 5 to 60 ms, a span of
    // 55 ms; one at 45 ms or earlier gives an empty span, and the lead then holds only the added
    // noise.
    const long long to = std::clamp<long long>(onset - framesOf(40), from, static_cast<long long>(r.size()));
    const long long span = to - from;
    for (long long m = 0; m < lead && span > 0; ++m) {
        // Reflected back and forth so that the lead joins the recording without a step.
        long long k = (m + 1) % (2 * span);
        // The second half of each cycle runs backwards. With a span of 4, k goes 1, 2, 3, 3, 2, 1,
        // 0, 0, 1, so neighbouring lead samples are also neighbours in the recording, or the same
        // sample.
        if (k >= span)
            k = 2 * span - 1 - k;
        x[static_cast<std::size_t>(lead - 1 - m)] = r[static_cast<std::size_t>(from + k)];
    }
    for (std::size_t i = 0; i < r.size(); ++i)
        x[static_cast<std::size_t>(lead) + i] = r[i];

    // Everything random comes from this one generator, so a seed repeats its stimulus. Changing
    // the order of the draws below changes what each seed produces.
    std::mt19937 rng(seed);
    switch (condition) {
    case Condition::quiet: addAt(x, white(x.size(), rng), -60.0); break;
    case Condition::white: addAt(x, white(x.size(), rng), -45.0); break;
    case Condition::pink: addAt(x, pink(x.size(), rng), -40.0); break;
    case Condition::breath: {
        // The first draw, as in the quiet condition, so the same seed gives both the same noise
        // floor.
        addAt(x, white(x.size(), rng), -60.0);
        // Length and gap are in ms, the level in dBFS.
        std::uniform_real_distribution<double> length(10.0, 30.0), gap(15.0, 60.0), level(-40.0, -32.0);
        const long long n = framesOf(length(rng));
        // One past the puff's last frame: it stops 15 to 60 ms before the word.
        const long long end = lead + onset - framesOf(gap(rng));
        std::vector<double> puff = white(static_cast<std::size_t>(n), rng);
        // Coefficient of a one-pole low-pass at 500 Hz, which makes the puff duller than white
        // noise.
        const double a = std::exp(-2.0 * std::numbers::pi * 500.0 / rate);
        double y = 0;
        for (long long i = 0; i < n; ++i) {
            y = (1 - a) * puff[static_cast<std::size_t>(i)] + a * y;
            // The raised cosine is 0 at the start and 1 in the middle, so the puff swells and
            // fades without a click at its edges.
            puff[static_cast<std::size_t>(i)] = y * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n)));
        }
        std::vector<double> placed(x.size(), 0.0);
        for (long long i = 0; i < n; ++i) {
            const long long at = end - n + i;
            // Frames that would fall before the start of the take are dropped.
            if (at >= 0)
                placed[static_cast<std::size_t>(at)] = puff[static_cast<std::size_t>(i)];
        }
        // The level is the puff's own RMS over its length.
        double sum = 0;
        for (const double v : puff)
            sum += v * v;
        // addAt is not used here because it would average over the whole stimulus: a 20 ms puff in
        // 2 s would come out ten times, or 20 dB, too loud.
        const double gain = rmsOf(level(rng)) / std::sqrt(std::max(sum, 1e-30) / static_cast<double>(n));
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] += gain * placed[i];
        break;
    }
    }
    Stimulus s;
    s.take.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
        s.take[i] = static_cast<std::int16_t>(std::clamp(std::lround(x[i]), -32768L, 32767L));
    // Counted in frames from the start of the take, so the lead is included.
    s.truth = lead + onset;
    return s;
}

} // namespace orvanti::realvoices
