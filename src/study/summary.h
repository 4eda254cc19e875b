#pragma once
// What a study's summaries say of its answers: per participant and session,
// and per item. Pure arithmetic over the rows of the export, no files.
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace orvanti {

// One take as the summaries see it: a row of the export.
struct Response {
    QString site, participant, session, itemno, caption;
    QString score;    // the label; empty: not scored (or scored for an earlier take)
    bool correct = false; // the label counts as correct (ScoreLabels::isCorrect)
    std::optional<double> latencyMs; // the naming latency; empty when unknown
    QString answer;   // what the participant said; empty when not written down
    // The take was flagged (speech already at its start, or silent) and so
    // has no latency: the summaries leave it out of the latencies and count
    // it.
    bool latencyFlagged = false;
};

// Naming latencies, ms. The mean of none, the SD of fewer than two (the
// sample SD, n - 1) and the median of none are empty.
struct LatencyStats {
    int n = 0;
    std::optional<double> mean, sd, median;
};
LatencyStats latencyStats(std::vector<double> ms);

struct ParticipantSummary {
    QString site, participant, session;
    int takes = 0;
    int scored = 0;
    int correct = 0;
    QList<std::pair<QString, int>> counts; // per label, in the order given
    // correct / scored: a take not scored yet counts neither way; empty
    // when none is scored.
    std::optional<double> accuracy;
    LatencyStats latency; // of the correct answers only
    // The correct answers left out of `latency` as flagged (Response).
    int latencyLeftOut = 0;
    // Other sites where a participant of the same code was tested: the
    // code is reported, never merged, since a code is a site's own.
    QStringList alsoAtSites;
};

// A row per site, participant and session, in the order of their first
// take. `labels` orders the counts; a score not among them (a label since
// taken out of the labels file) gets a count of its own after them.
QList<ParticipantSummary> summariseParticipants(const QList<Response>& rows, const QStringList& labels);

struct ItemSummary {
    QString itemno, caption; // the caption of the item's first take
    int takes = 0;
    int scored = 0;
    int correct = 0;
    std::optional<double> accuracy; // correct / scored; empty when none is scored
    LatencyStats latency;           // of the correct answers
    int latencyLeftOut = 0;         // the correct answers left out of it as flagged (Response)
    // Over the takes with an answer written down (blanks around it and the
    // Unicode form of its characters do not count): how many, the share
    // that gave the most common answer, H = sum of p log2(1/p) over the
    // distinct answers (0 when all agree), and the most common answer (of
    // several as common, the one given first). Empty when no answer is
    // written down.
    int answers = 0;
    std::optional<double> nameAgreement;
    std::optional<double> h;
    QString modalAnswer;
};

// A row per item over every site, participant and session, in the order of
// their first take.
QList<ItemSummary> summariseItems(const QList<Response>& rows);

// The participant codes found at more than one site: code -> its sites, in
// the order given.
QList<std::pair<QString, QStringList>> codesAtSeveralSites(const QList<Response>& rows);

} // namespace orvanti
