// Saves long takes through the program's own save, over and over, so that a
// test can kill it with SIGKILL at a random moment of a save. Started in a
// folder holding "picrecwav", it first removes the scratch files a killed
// run left, as the program does at start-up, then saves 600 s takes
// (26 MB) to picrecwav/w_long_a.wav and w_long_b.wav in turn until killed.
// After each save it prints the number of saves so far on stdout.
//
// Every sample of a take is a function of its index and of a seed stored in
// its first sample, so a checker can tell a whole take from a mixed one.
#include "folder/itemfile.h"
#include "audio/wavfile.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int rate = 22050;
constexpr long long frames = 600LL * rate;

} // namespace

int main(int argc, char** argv)
{
    const int seed0 = argc > 1 ? std::atoi(argv[1]) : 1;
    const orvanti::ScratchCleanup cleaned = orvanti::removeStaleScratch(QStringLiteral("picrecwav"));
    for (const QString& p : cleaned.problems)
        std::fprintf(stderr, "%s\n", qPrintable(p));

    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames));
    for (int n = 0;; ++n) {
        const int seed = (seed0 * 7 + n) % 1000 + 1;
        samples[0] = static_cast<std::int16_t>(seed);
        for (long long i = 1; i < frames; ++i)
            samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((i * 31 + seed * 977) % 60000 - 30000);
        const QString target = QStringLiteral("picrecwav/w_long_%1.wav").arg(QLatin1Char(n % 2 ? 'b' : 'a'));
        if (const auto s = orvanti::saveWavAtomic(target, samples, rate); !s) {
            std::fprintf(stderr, "%s\n", qPrintable(s.error()));
            return 1;
        }
        std::printf("%d\n", n + 1);
        std::fflush(stdout);
    }
}
