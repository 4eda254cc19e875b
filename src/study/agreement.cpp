/*
 * Measures how far two sets of marks agree, in two steps. markPairs keeps the takes with a usable
 * mark from both sides, and agreementOf works out label agreement, kappa and onset differences
 * from those pairs alone. Neither keeps state between calls, and ratios without data stay empty.
 */
#include "study/agreement.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvanti {

QList<MarkPair> markPairs(const TakeList& list, const ScoreMarks& first, const ScoreMarks& second)
{
    QList<MarkPair> out;
    for (const TakeEntry& take : list.takes) {
        const ScoreMark* a = markOf(first, take.itemno);
        const ScoreMark* b = markOf(second, take.itemno);
        // The null tests come first because the later ones dereference both marks.
        if (!a || !b || !a->scored() || !b->scored() || reRecordedAfterScoring(take, *a) || reRecordedAfterScoring(take, *b))
            continue;
        out << MarkPair{a->score, b->score, effectiveOnsetMs(take, a), effectiveOnsetMs(take, b)};
    }
    return out;
}

Agreement agreementOf(const QList<MarkPair>& pairs)
{
    Agreement out;
    out.both = static_cast<int>(pairs.size());
    if (pairs.isEmpty())
        return out;
    QHash<QString, long long> firstCounts, secondCounts;
    std::vector<double> diffs;
    for (const MarkPair& p : pairs) {
        if (p.first == p.second)
            ++out.agreed;
        ++firstCounts[p.first];
        ++secondCounts[p.second];
        if (p.firstOnsetMs && p.secondOnsetMs)
            diffs.push_back(std::abs(*p.firstOnsetMs - *p.secondOnsetMs));
    }
    const long long n = out.both;
    out.share = static_cast<double>(out.agreed) / static_cast<double>(n);
    // pe = sum of a_k b_k / n^2, in whole numbers so that pe == 1 is exact.
    long long chance = 0;
    // Labels a, a, b, b against a, b, b, b give 2 x 1 + 2 x 3 = 8, so pe is 8/16, share 0.75 and
    // kappa 0.5. A label missing from secondCounts adds 0.
    for (auto it = firstCounts.cbegin(); it != firstCounts.cend(); ++it)
        chance += it.value() * secondCounts.value(it.key());
    if (chance != n * n) {
        const double pe = static_cast<double>(chance) / static_cast<double>(n * n);
        out.kappa = (*out.share - pe) / (1 - pe);
    }
    out.onsets = static_cast<int>(diffs.size());
    if (!diffs.empty()) {
        std::sort(diffs.begin(), diffs.end());
        // With sorted differences 2, 4, 9, 30, half is 2, so the median is (4 + 9) / 2 = 6.5 and
        // within10 is 0.75.
        const std::size_t half = diffs.size() / 2;
        out.medianOnsetDiffMs = diffs.size() % 2 == 1 ? diffs[half] : (diffs[half - 1] + diffs[half]) / 2;
        const auto within = [&](double ms) {
            // Onsets are kept to 0.1 ms: a hair of rounding is no difference.
            const auto count = std::count_if(diffs.begin(), diffs.end(), [&](double d) { return d <= ms + 1e-6; });
            return static_cast<double>(count) / static_cast<double>(diffs.size());
        };
        out.within10 = within(10);
        out.within20 = within(20);
    }
    return out;
}

} // namespace orvanti
