/*
 * Holds key sequences for the review together with the scores.csv rows, the selection and the
 * playbacks each should lead to. The expected numbers follow from the onsets and capture times
 * given in recordThreeTakes, so changing a take there means working out the cases again.
 * scoreRowsOnDisk and playText bring the actual outcome into the same string forms that the cases
 * use.
 */
#include "support/reviewkeys.h"

#include "support/reviewfolder.h"
#include "storage/csv.h"
#include "folder/scores.h"

#include <QFile>

namespace orvanti::testing {

void recordThreeTakes(const QString& folder)
{
    // The expected latency is the onset plus the picture-to-capture time: 500.0 + 40.0 = 540.0.
    recordTake(folder, {u"1"_qs, 1, 500.0, 40.0, false, at(10), u"P01"_qs, {}});
    // Without an onset the latency stays blank until a click sets one. An onset of 111.0 then
    // gives 111.0 + 41.5 = 152.5.
    recordTake(folder, {u"2"_qs, 2, std::nullopt, 41.5, false, at(20), u"P01"_qs, {}});
    // As a retake it keeps a blank latency, although its onset and capture time are both known.
    recordTake(folder, {u"3"_qs, 3, 812.3, 39.0, true, at(30), u"P01"_qs, {}});
}

QStringList scoreRowsOnDisk(const QString& folder)
{
    QFile file(folder + u"/scores.csv"_qs);
    // The marker row keeps a file that was never written apart from one with only a header, which
    // gives an empty list.
    if (!file.open(QIODevice::ReadOnly))
        return {u"(no scores.csv)"_qs};
    const csv::Table table = csv::readTable(QString::fromUtf8(file.readAll()));
    const csv::Columns columns(table.header);
    QStringList rows;
    for (const csv::Record& r : table.rows) {
        const auto get = [&](const char* name) { return columns.get(r.fields, name); };
        rows << QStringList{get("itemno"), get("checked_onset_ms"), get("score"), get("naming_latency_ms"),
                            get("rerecorded_after_scoring")}
                    .join(u'|');
    }
    return rows;
}

QString playText(const ReviewModel::PlaySpan& span)
{
    // The end time is only tested, not printed, so a span that stops early reads "speech" wherever
    // it stops.
    return msText(span.fromMs) + u'-' + (span.toMs ? u"speech"_qs : u"end"_qs);
}

namespace {
constexpr int shift = Qt::ShiftModifier;
} // namespace

// The selected index counts from 0, and once anything is stored the rows list all three takes,
// marked or not. An arrow moves the onset by 1 ms, or by 10 ms with Shift: 500 + 1 + 1 + 10 - 1 =
// 511.0, with latency 551.0. In the undo case three undos take back the Delete, the 2 and the
// nudge, which leaves the first score and returns the selection to the first take.
const std::vector<KeysCase>& keysCases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<KeysCase> cases{
        KeysCase{"score_enter_score",
                 {{Qt::Key_1}, {Qt::Key_Return}, {Qt::Key_2}},
                 {u"1||正確|540.0|0"_qs, u"2||錯誤||0"_qs, u"3||||0"_qs},
                 1},
        KeysCase{"nudges_start_from_the_voice_key",
                 {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right, shift}, {Qt::Key_Left}},
                 {u"1|511.0||551.0|0"_qs, u"2||||0"_qs, u"3||||0"_qs},
                 0},
        KeysCase{"arrows_never_give_a_take_without_an_onset_one",
                 {{Qt::Key_Enter}, {Qt::Key_Left, shift}, {Qt::Key_Right}},
                 {},
                 1},
        KeysCase{"a_click_gives_one_the_arrows_then_move",
                 {{Qt::Key_Enter}, {Qt::Key_Right}, click(120), {Qt::Key_Right}, {Qt::Key_Left, shift}},
                 {u"1|||540.0|0"_qs, u"2|111.0||152.5|0"_qs, u"3||||0"_qs},
                 1},
        KeysCase{"play_then_a_digit_scores",
                 {{Qt::Key_Space, shift}, {Qt::Key_2}, {Qt::Key_Enter}, {Qt::Key_Space}, {Qt::Key_1}},
                 {u"1||錯誤|540.0|0"_qs, u"2||正確||0"_qs, u"3||||0"_qs},
                 1,
                 false,
                 false,
                 {u"500.0-end"_qs, u"0.0-end"_qs}},
        KeysCase{"delete_clears_the_score_and_r_the_checked_onset",
                 {{Qt::Key_1}, {Qt::Key_Right, shift}, {Qt::Key_Delete}, {ReviewModel::resetOnsetKey}},
                 {u"1|||540.0|0"_qs, u"2||||0"_qs, u"3||||0"_qs},
                 0},
        KeysCase{"ctrl_z_undoes_back_through_the_session",
                 {{Qt::Key_1}, {Qt::Key_Right}, {Qt::Key_Enter}, {Qt::Key_2}, {Qt::Key_Delete},
                  {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier},
                  {Qt::Key_Z, Qt::ControlModifier}},
                 {u"1||正確|540.0|0"_qs, u"2||||0"_qs, u"3||||0"_qs},
                 0},
        KeysCase{"undo_with_nothing_to_undo_writes_nothing",
                 {{Qt::Key_Z, Qt::ControlModifier}},
                 {},
                 0},
        KeysCase{"auto_advance_goes_to_the_next_unscored_round",
                 {{Qt::Key_Enter}, {Qt::Key_1}, {Qt::Key_0}},
                 {u"1|||540.0|0"_qs, u"2||正確||0"_qs, u"3||無反應||0"_qs},
                 0,
                 true},
        KeysCase{"auto_advance_stays_when_all_are_scored",
                 {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_3}, {Qt::Key_Space}},
                 {u"1||正確|540.0|0"_qs, u"2||錯誤||0"_qs, u"3||自我更正||0"_qs},
                 2,
                 true,
                 false,
                 {u"0.0-end"_qs}},
        KeysCase{"a_missing_take_takes_no_mark_and_is_skipped",
                 {pick(2), {Qt::Key_1}, {Qt::Key_Right}, {Qt::Key_Space}, click(100), pick(1), {Qt::Key_Enter},
                  {Qt::Key_Enter}},
                 {},
                 1,
                 true,
                 true},
        KeysCase{"enter_skips_the_scored_and_stays_when_all_are",
                 {{Qt::Key_1}, {Qt::Key_Return}, {Qt::Key_0}, {Qt::Key_Return}, {Qt::Key_3}, {Qt::Key_Return},
                  {Qt::Key_2}},
                 {u"1||正確|540.0|0"_qs, u"2||無反應||0"_qs, u"3||錯誤||0"_qs},
                 2},
        KeysCase{"enter_wraps_round_to_an_unscored_take",
                 {{Qt::Key_Return}, {Qt::Key_1}, {Qt::Key_Return}, {Qt::Key_1}, {Qt::Key_Return}},
                 {u"1|||540.0|0"_qs, u"2||正確||0"_qs, u"3||正確||0"_qs},
                 0},
        KeysCase{"a_retake_has_no_latency",
                 {{Qt::Key_Return}, {Qt::Key_Return}, {Qt::Key_Right, shift}, {Qt::Key_3}},
                 {u"1|||540.0|0"_qs, u"2||||0"_qs, u"3|822.3|自我更正||0"_qs},
                 2},
        KeysCase{"keys_that_are_not_taken",
                 {{Qt::Key_1, Qt::ControlModifier}, {Qt::Key_1, shift}, {Qt::Key_7}, {Qt::Key_A}, {Qt::Key_Left, Qt::AltModifier}},
                 {},
                 0}    };
    return cases;
}

} // namespace orvanti::testing
