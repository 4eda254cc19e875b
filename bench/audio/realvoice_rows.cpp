// The voice key on real voices (tests/support/realvoices.h): every recording
// of the table mixed offline under each condition goes straight through the
// detector. One row per condition over all words, one over the words that
// begin with a fricative; each gives the median, the 95th percentile
// (nearest rank) and the maximum of |found - true| in ms, and counts the
// words missed and those wrongly taken as speech at start. A last row times
// the analysis of a 60 s take (a word after 59 s of pink noise): the median
// CPU time of the analysing thread over 30 runs, with the wall time beside it. Prints the per-kind figures and the worst items on stderr, and
// with --items the error of every take.
#include "audio/voicekey.h"
#include "common/rows.h"
#include "support/realvoices.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace orvanti;
using namespace orvanti::realvoices;

struct Figures {
    std::vector<double> errors;
    int missed = 0;
    int atStart = 0;
    int words = 0;
    void add(const VoiceOnset& found, long long truth)
    {
        ++words;
        atStart += found.speechAtStart ? 1 : 0;
        if (found.onsetFrame)
            errors.push_back(1000.0 * static_cast<double>(std::llabs(*found.onsetFrame - truth)) / rate);
        else
            ++missed;
    }
    double max() const { return errors.empty() ? 0.0 : *std::max_element(errors.begin(), errors.end()); }
    std::string text() const
    {
        std::string t = "median " + bench::fixed(bench::median(errors), 1) + " ms, p95 " +
                        bench::fixed(bench::percentile(errors, 95), 1) + " ms, max " + bench::fixed(max(), 1) + " ms";
        if (missed > 0)
            t += ", " + std::to_string(missed) + " missed";
        if (atStart > 0)
            t += ", " + std::to_string(atStart) + " speech at start";
        return t;
    }
    bool met() const
    {
        return missed == 0 && atStart == 0 && bench::median(errors) <= 8.0 && bench::percentile(errors, 95) <= 25.0;
    }
};

// CPU time of the calling thread, ms: on a machine that other work shares,
// the wall time of a run grows with the load and the CPU time does not.
double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return 1000.0 * static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Worst {
    double error;
    std::string what;
};

} // namespace

int main(int argc, char** argv)
{
    // --items: the error of every take on stderr as well.
    const bool verbose = argc > 1 && std::string(argv[1]) == "--items";
    auto list = readList();
    if (!list) {
        std::fprintf(stderr, "realvoice_rows: %s\n", qPrintable(list.error()));
        return 1;
    }
    auto all = loadAll(list.value());
    if (!all) {
        std::fprintf(stderr, "realvoice_rows: %s\n", qPrintable(all.error()));
        return 1;
    }
    std::vector<Worst> worst;
    std::map<std::string, Figures> byKind; // "condition kind"
    for (const Condition c : conditions) {
        Figures every, fricatives;
        unsigned seed = 1;
        for (const Recording& r : all.value()) {
            const Stimulus s = mix(r, c, seed++);
            const VoiceOnset found = findVoiceOnset(s.take, rate);
            every.add(found, s.truth);
            byKind[std::string(conditionName(c)) + " " + r.item.kind].add(found, s.truth);
            if (r.item.kind == "fricative")
                fricatives.add(found, s.truth);
            const double e = found.onsetFrame ? 1000.0 * static_cast<double>(*found.onsetFrame - s.truth) / rate : NAN;
            if (verbose)
                std::fprintf(stderr, "%-7s %-22s %-11s %-3s %8.1f  %s\n", conditionName(c), r.item.file.c_str(),
                             r.item.kind.c_str(), r.item.phone.c_str(), e, r.item.uncertain ? "uncertain" : "");
            worst.push_back({std::isnan(e) ? 1e9 : std::abs(e),
                             std::string(conditionName(c)) + " " + r.item.file + " (" + r.item.kind + " " +
                                 r.item.phone + (r.item.uncertain ? ", uncertain" : "") + "): " +
                                 (std::isnan(e) ? std::string("missed") : bench::fixed(e, 1) + " ms")});
        }
        const std::string name = conditionName(c);
        const std::string goal = "median ≤ 8 ms, p95 ≤ 25 ms, none missed or at start";
        bench::appendRow("voice onset error, real voices, " + name + " (" + std::to_string(every.words) + " takes)",
                         every.text(), "truth: judged on spectrogram and waveform", "—", goal, every.met());
        bench::appendRow("voice onset error, real voices, " + name + ", fricatives (" +
                             std::to_string(fricatives.words) + " takes)",
                         fricatives.text(), "the same", "—", goal, fricatives.met());
    }
    for (const auto& [key, f] : byKind)
        std::fprintf(stderr, "%-24s %3d  %s\n", key.c_str(), f.words, f.text().c_str());
    std::sort(worst.begin(), worst.end(), [](const Worst& a, const Worst& b) { return a.error > b.error; });
    std::fprintf(stderr, "worst:\n");
    for (std::size_t i = 0; i < std::min<std::size_t>(10, worst.size()); ++i)
        std::fprintf(stderr, "  %s\n", worst[i].what.c_str());

    // A 60 s take: the first recording after 59 s of its lead, in pink noise.
    const Recording& longTake = all.value().front();
    Stimulus s = mix(longTake, Condition::pink, 7);
    std::vector<std::int16_t> take(static_cast<std::size_t>(60 * rate), 0);
    const std::size_t at = take.size() - s.take.size();
    for (std::size_t i = 0; i < take.size(); ++i)
        take[i] = i < at ? s.take[i % static_cast<std::size_t>(leadMs * rate / 1000.0)] : s.take[i - at];
    std::vector<double> times, cpu;
    for (int i = 0; i < 30; ++i) {
        const double c0 = threadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        const VoiceOnset found = findVoiceOnset(take, rate);
        const auto t1 = std::chrono::steady_clock::now();
        cpu.push_back(threadCpuMs() - c0);
        if (!found.onsetFrame) {
            std::fprintf(stderr, "realvoice_rows: no onset in the 60 s take\n");
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const double med = bench::median(cpu);
    bench::appendRow("voice key: analysis of a 60 s take (22050 Hz), CPU time",
                     bench::fixed(med, 2) + " ms (wall " + bench::fixed(bench::median(times), 2) + " ms)", "—", "—",
                     "≤ 10 ms", med <= 10.0);
    return 0;
}
