/*
 * Adds up the takes' Responses per participant and session, and per item. Both summaries work in
 * two steps: one pass over the rows collects counts and latencies, with a hash from key to list
 * index so that the results keep the order of first appearance, and a second pass derives the
 * shares and latency figures, which need the full counts. Latencies are collected from correct
 * answers only.
 */
#include "study/summary.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace orvanti {

// Takes its own copy because the median needs it sorted. For 400, 500 and 900 the mean is 600, the
// sd √(140000 / 2) ≈ 264.6 and the median 500. Without values only n is set; a single value gives
// a mean and a median but no sd, which divides by n - 1.
LatencyStats latencyStats(std::vector<double> ms)
{
    LatencyStats out;
    out.n = static_cast<int>(ms.size());
    if (ms.empty())
        return out;
    double sum = 0;
    for (const double v : ms)
        sum += v;
    const double mean = sum / static_cast<double>(ms.size());
    out.mean = mean;
    if (ms.size() >= 2) {
        double squares = 0;
        for (const double v : ms)
            squares += (v - mean) * (v - mean);
        out.sd = std::sqrt(squares / static_cast<double>(ms.size() - 1));
    }
    std::sort(ms.begin(), ms.end());
    // For an even count the median is the mean of the two middle values: 400, 500, 900, 1000 gives
    // half = 2 and (500 + 900) / 2 = 700.
    const std::size_t half = ms.size() / 2;
    out.median = ms.size() % 2 == 1 ? ms[half] : (ms[half - 1] + ms[half]) / 2;
    return out;
}

namespace {

// Nothing to divide by gives an empty share rather than 0, which would read as none correct.
std::optional<double> share(int part, int whole)
{
    if (whole <= 0)
        return std::nullopt;
    return static_cast<double>(part) / whole;
}

// An answer as it is compared: "貓 " and "貓" are one name, as are the
// composed and decomposed forms of a character.
QString answerKey(const QString& answer) { return answer.simplified().normalized(QString::NormalizationForm_C); }

} // namespace

QList<ParticipantSummary> summariseParticipants(const QList<Response>& rows, const QStringList& labels)
{
    QList<ParticipantSummary> out;
    QHash<QString, qsizetype> index;
    QList<std::vector<double>> latencies;
    // The order must be complete before the first summary is made: each one's counts are laid out
    // from it, and order.indexOf below is used directly as the index into them. Scores not among
    // the labels go at the end, so that index is never -1.
    QStringList order = labels;
    for (const Response& r : rows)
        if (!r.score.isEmpty() && !order.contains(r.score))
            order << r.score;
    for (const Response& r : rows) {
        // The separator keeps the parts apart; without it participant "P1" with session "12" and
        // "P11" with "2" would share a key.
        const QString key = r.site + u'\x1f' + r.participant + u'\x1f' + r.session;
        auto found = index.constFind(key);
        if (found == index.constEnd()) {
            ParticipantSummary s;
            s.site = r.site;
            s.participant = r.participant;
            s.session = r.session;
            for (const QString& label : order)
                s.counts << std::pair{label, 0};
            // The index is taken before the summary is appended, so it is the place the summary is
            // about to get. latencies grows in step with out and shares its indices.
            found = index.insert(key, out.size());
            out << s;
            latencies << std::vector<double>{};
        }
        ParticipantSummary& s = out[*found];
        ++s.takes;
        if (r.score.isEmpty())
            continue;
        ++s.scored;
        s.counts[order.indexOf(r.score)].second += 1;
        if (r.correct) {
            ++s.correct;
            // A correct take without a latency that is not flagged either is counted neither here
            // nor as left out, so the latency's n and latencyLeftOut may add up to less than
            // correct.
            if (r.latencyMs)
                latencies[*found].push_back(*r.latencyMs);
            else if (r.latencyFlagged)
                ++s.latencyLeftOut;
        }
    }
    const auto several = codesAtSeveralSites(rows);
    for (qsizetype i = 0; i < out.size(); ++i) {
        ParticipantSummary& s = out[i];
        s.accuracy = share(s.correct, s.scored);
        s.latency = latencyStats(std::move(latencies[i]));
        for (const auto& [code, sites] : several)
            if (code == s.participant)
                for (const QString& site : sites)
                    if (site != s.site)
                        s.alsoAtSites << site;
    }
    return out;
}

namespace {

// What an item's rows add up to, before its summary is made of them.
struct ItemTally {
    ItemSummary summary; // its counts
    std::vector<double> latencies;
    // Each distinct answer (answerKey) with its count, in the order first given.
    QList<std::pair<QString, int>> answers;
    QHash<QString, QString> shown; // key -> the answer as first written
};

// Adds one row of the item to its tally.
void addToTally(ItemTally& t, const Response& r)
{
    ItemSummary& s = t.summary;
    // The caption is the first one that is not empty among the item's rows.
    if (s.caption.isEmpty())
        s.caption = r.caption;
    ++s.takes;
    if (!r.score.isEmpty()) {
        ++s.scored;
        if (r.correct) {
            ++s.correct;
            if (r.latencyMs)
                t.latencies.push_back(*r.latencyMs);
            else if (r.latencyFlagged)
                ++s.latencyLeftOut;
        }
    }
    // Answers count whatever the score, even on a take not scored yet; only empty ones are passed
    // over. So answers and scored are separate totals.
    const QString key = answerKey(r.answer);
    if (key.isEmpty())
        return;
    ++s.answers;
    const auto same = std::find_if(t.answers.begin(), t.answers.end(), [&](const auto& c) { return c.first == key; });
    if (same == t.answers.end()) {
        t.answers << std::pair{key, 1};
        t.shown.insert(key, r.answer.simplified());
    } else {
        same->second += 1;
    }
}

// The item's answers in its summary: the most common, the share that gave
// it, and H. For an item with an answer written down.
void summariseAnswers(const ItemTally& t, ItemSummary& s)
{
    // Needs at least one answer, since modal is dereferenced; summariseItems checks this before
    // the call.
    const auto& counts = t.answers;
    // max_element keeps the first of equals: the answer given first.
    const auto modal =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    s.modalAnswer = t.shown.value(modal->first);
    s.nameAgreement = share(modal->second, s.answers);
    // H is the sum of p · log2(1 / p) over the distinct answers. Counts of 2, 1 and 1 give 0.5 · 1
    // + 0.25 · 2 + 0.25 · 2 = 1.5, with a name agreement of 0.5; one answer given by all gives 0.
    // No count is 0, so p never is.
    double h = 0;
    for (const auto& c : counts) {
        const double p = static_cast<double>(c.second) / s.answers;
        h += p * std::log2(1 / p);
    }
    s.h = h;
}

} // namespace

QList<ItemSummary> summariseItems(const QList<Response>& rows)
{
    QList<ItemTally> tallies;
    QHash<QString, qsizetype> index;
    for (const Response& r : rows) {
        auto found = index.constFind(r.itemno);
        if (found == index.constEnd()) {
            found = index.insert(r.itemno, tallies.size());
            ItemTally t;
            t.summary.itemno = r.itemno;
            t.summary.caption = r.caption;
            tallies << std::move(t);
        }
        addToTally(tallies[*found], r);
    }
    QList<ItemSummary> out;
    out.reserve(tallies.size());
    for (ItemTally& t : tallies) {
        ItemSummary& s = t.summary;
        s.accuracy = share(s.correct, s.scored);
        s.latency = latencyStats(std::move(t.latencies));
        if (s.answers > 0)
            summariseAnswers(t, s);
        // Moved out last, because s refers into the tally that summariseAnswers still reads.
        out << std::move(s);
    }
    return out;
}

QList<std::pair<QString, QStringList>> codesAtSeveralSites(const QList<Response>& rows)
{
    QList<std::pair<QString, QStringList>> sitesOf;
    QHash<QString, qsizetype> index;
    for (const Response& r : rows) {
        // Takes without a participant code are passed over, or the empty code would seem to be one
        // person at several sites.
        if (r.participant.isEmpty())
            continue;
        auto found = index.constFind(r.participant);
        if (found == index.constEnd()) {
            found = index.insert(r.participant, sitesOf.size());
            sitesOf << std::pair{r.participant, QStringList{}};
        }
        QStringList& sites = sitesOf[*found].second;
        // Each site is listed once per code, so several sessions at one site do not make a code
        // count as shared.
        if (!sites.contains(r.site))
            sites << r.site;
    }
    QList<std::pair<QString, QStringList>> out;
    for (const auto& entry : sitesOf)
        if (entry.second.size() > 1)
            out << entry;
    return out;
}

} // namespace orvanti
