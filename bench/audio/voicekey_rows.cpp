// The voice key's accuracy over the word table (tests/support/voicekeycorpus.h):
// each word, spoken by espeak-ng after 400 ms of silence in white noise at
// -45 dBFS, is played into the headless PulseAudio server's default source
// while the session's rec action records a 3 s take; the onset the voice key
// finds in the saved take is held against the truth (where cross-correlation
// places the source in the take, plus the word's own onset in the clean
// recording). Two rows: every word, and the words beginning with a fricative;
// each gives the median and the 95th percentile (nearest rank) of
// |found - true| in ms. A word without an onset counts as missed and fails
// its row. Prints the per-word table on stderr.
// Options: --rounds=N (default 1): the table N times, each with fresh noise.
#include "audio/voicekey.h"
#include "common/rows.h"
#include "support/soundpath.h"
#include "support/voicekeycorpus.h"
#include "support/voicekeytake.h"

#include <QGuiApplication>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace orvanti;
using namespace orvanti::voicekeycorpus;

struct Figures {
    std::vector<double> errors;
    int missed = 0;
    int words = 0;
};

void appendFigures(const std::string& row, const Figures& f)
{
    const double med = bench::median(f.errors), p95 = bench::percentile(f.errors, 95);
    std::string ours = "median " + bench::fixed(med, 1) + " ms, p95 " + bench::fixed(p95, 1) + " ms";
    if (f.missed > 0)
        ours += ", " + std::to_string(f.missed) + " missed";
    bench::appendRow(row + " (" + std::to_string(f.words) + " takes)", ours,
                     "truth: source placed by cross-correlation + the word's clean onset", "—",
                     "median ≤ 10 ms, p95 ≤ 30 ms", f.missed == 0 && med <= 10.0 && p95 <= 30.0);
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = bench::intOption(argc, argv, "rounds", 1);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string error;
    if (!soundpath::startShared(error)) {
        std::fprintf(stderr, "voicekey_rows: %s\n", error.c_str());
        return 1;
    }
    QGuiApplication app(argc, argv);
    Figures all, fricatives;
    {
        WordRecorder recorder;
        // The word last: its Han characters would upset a padded column.
        std::fprintf(stderr, "%-10s %9s %9s %8s  %s\n", "initial", "true ms", "found ms", "error", "word");
        for (int round = 0; round < rounds; ++round) {
            for (std::size_t i = 0; i < words().size(); ++i) {
                const Word& word = words()[i];
                const auto seed = static_cast<unsigned>(round * 100 + static_cast<int>(i) + 1);
                auto source = makeSource(word, recorder.dir(), seed);
                if (!source) {
                    std::fprintf(stderr, "voicekey_rows: %s\n", qPrintable(source.error()));
                    return 1;
                }
                auto taken = recorder.record(source.value());
                if (!taken) {
                    std::fprintf(stderr, "voicekey_rows: %s: %s\n", word.label, qPrintable(taken.error()));
                    return 1;
                }
                const WordTake& t = taken.value();
                const VoiceOnset found = findVoiceOnset(t.take, rate);
                const double trueMs = 1000.0 * static_cast<double>(t.trueOnset) / rate;
                for (Figures* f : {&all, word.initial == Initial::fricative ? &fricatives : nullptr}) {
                    if (!f)
                        continue;
                    ++f->words;
                    if (found.onsetFrame)
                        f->errors.push_back(errorMs(*found.onsetFrame, t.trueOnset));
                    else
                        ++f->missed;
                }
                if (found.onsetFrame) {
                    const double foundMs = 1000.0 * static_cast<double>(*found.onsetFrame) / rate;
                    std::fprintf(stderr, "%-10s %9.1f %9.1f %+8.1f  %s\n", initialName(word.initial), trueMs,
                                 foundMs, foundMs - trueMs, word.label);
                } else {
                    std::fprintf(stderr, "%-10s %9.1f %9s %8s  %s\n", initialName(word.initial), trueMs, "none",
                                 "missed", word.label);
                }
            }
        }
    }
    soundpath::stopShared();
    appendFigures("voice onset error over the word table", all);
    appendFigures("voice onset error, words beginning with a fricative", fricatives);
    return 0;
}
