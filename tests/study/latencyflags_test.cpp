// A take whose answer did not start inside it has no naming latency, and
// says why: an answer already under way when the capture began
// (speech_at_start) or a take with nothing in it (silent). Each take is
// stored as the recorder stores it, scored, written to scores.csv by the
// review's writer and exported; the flags and the empty latency go through
// all three, and the summaries leave the flagged answers out and count them.
#include "folder/takestore.h"
#include "storage/csv.h"
#include "study/export.h"
#include "folder/scores.h"
#include "study/summary.h"
#include "folder/takelist.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <random>

namespace orvanti {
namespace {

constexpr int rate = 22050;
constexpr double pictureToCaptureMs = 1500;

// Two seconds of a quiet room (noise near -70 dBFS), with a voiced burst
// from `fromMs` to `toMs` when they differ.
Take takeWith(double fromMs, double toMs)
{
    std::mt19937 noise(11);
    std::normal_distribution<double> n(0, 3);
    Take take{std::vector<std::int16_t>(static_cast<std::size_t>(2 * rate)), rate, 1};
    for (std::size_t i = 0; i < take.samples.size(); ++i) {
        const double ms = 1000.0 * static_cast<double>(i) / rate;
        double v = n(noise);
        if (ms >= fromMs && ms < toMs)
            for (int h = 1; h <= 5; ++h)
                v += 6000.0 / h * std::sin(2 * M_PI * 180 * h * static_cast<double>(i) / rate);
        take.samples[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return take;
}

struct FlagCase {
    const char* name;
    double fromMs, toMs; // the answer within the take
    const char* speechAtStart;
    const char* silent;
    bool latency;  // a naming latency is given
    bool leftOut;  // the summaries leave its latency out as flagged
};
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }

// The examiner clicks record 1.5 s after the picture.
const FlagCase cases[] = {
    // The answer began at 0.4 s and was over before the click: nothing in
    // the take.
    {"answer_before_the_click", 0, 0, "0", "1", false, true},
    // It began at 1.3 s: under way as the capture starts.
    {"answer_overlapping_the_click", 0, 600, "1", "0", false, true},
    {"answer_after_the_click", 400, 1200, "0", "0", true, false},
};

class LatencyFlags : public ::testing::TestWithParam<FlagCase> {
protected:
    // One folder, a take per case, each scored correct; then scores.csv and
    // the export.
    static void SetUpTestSuite()
    {
        tmp_ = new QTemporaryDir;
        ASSERT_TRUE(tmp_->isValid());
        const QString folder = tmp_->path() + u"/picrecwav"_qs;
        ASSERT_TRUE(QDir().mkpath(folder));
        int position = 0;
        for (const FlagCase& c : cases) {
            const Take take = takeWith(c.fromMs, c.toMs);
            JournalRow row;
            row.position = ++position;
            row.itemno = QString::number(position);
            row.showord = QString::fromLatin1(c.name);
            row.seconds = 2;
            row.file = folder + u"/w_"_qs + row.itemno + u".wav"_qs;
            row.pictureToCaptureMs = pictureToCaptureMs;
            recordAnalysis(row, analyseTake(take));
            ASSERT_TRUE(storeTake(take, row).isOk()) << c.name;
        }
        const auto list = readTakeList(folder);
        ASSERT_TRUE(list.isOk()) << list.error().toStdString();
        ScoreMarks marks;
        for (const TakeEntry& take : list.value().takes) {
            ScoreMark mark;
            mark.itemno = take.itemno;
            mark.score = QString::fromUtf8("正確");
            mark.takeSaved = take.recorded;
            marks.insert(take.itemno, mark);
        }
        QFile scores(folder + u"/scores.csv"_qs);
        ASSERT_TRUE(scores.open(QIODevice::WriteOnly));
        scores.write(scoresFile(list.value(), marks));
        scores.close();
        const QString out = tmp_->path() + u"/export.csv"_qs;
        const auto exported = exportStudy({siteOf(tmp_->path())}, out);
        ASSERT_TRUE(exported.isOk()) << exported.error().toStdString();
        journal_ = rows(folder + u"/journal.csv"_qs);
        scores_ = rows(folder + u"/scores.csv"_qs);
        exported_ = rows(out);
        const auto study = readStudy({siteOf(tmp_->path())});
        ASSERT_TRUE(study.isOk()) << study.error().toStdString();
        for (const ExportRow& r : exportRows(study.value()))
            responses_ << r.response;
    }
    static void TearDownTestSuite() { delete tmp_; }

    // A CSV's rows by item number, as column -> cell.
    static QMap<QString, QMap<QString, QString>> rows(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const csv::Table table = csv::readTable(file.readAll());
        QMap<QString, QMap<QString, QString>> out;
        for (const csv::Record& r : table.rows) {
            QMap<QString, QString> row;
            for (qsizetype c = 0; c < table.header.size(); ++c)
                row.insert(table.header.at(c), r.fields.value(c));
            out.insert(row.value(u"itemno"_qs), row);
        }
        return out;
    }
    // The case's item: its place in `cases`.
    static QString item()
    {
        int n = 1;
        while (std::string(cases[n - 1].name) != GetParam().name)
            ++n;
        return QString::number(n);
    }

    static QTemporaryDir* tmp_;
    static QMap<QString, QMap<QString, QString>> journal_, scores_, exported_;
    static QList<Response> responses_;
};
QTemporaryDir* LatencyFlags::tmp_ = nullptr;
QMap<QString, QMap<QString, QString>> LatencyFlags::journal_, LatencyFlags::scores_, LatencyFlags::exported_;
QList<Response> LatencyFlags::responses_;

TEST_P(LatencyFlags, TheFlagsAndTheLatencyGoThroughEveryFile)
{
    const FlagCase& c = GetParam();
    const std::string speech = c.speechAtStart, silent = c.silent;
    for (const auto& [name, file] : {std::pair{"journal.csv", &journal_}, std::pair{"scores.csv", &scores_},
                                     std::pair{"the export", &exported_}}) {
        ASSERT_TRUE(file->contains(item())) << name;
        const QMap<QString, QString>& row = file->value(item());
        EXPECT_EQ(row.value(u"speech_at_start"_qs).toStdString(), speech) << name;
        EXPECT_EQ(row.value(u"silent"_qs).toStdString(), silent) << name;
        const QString latency = row.value(u"naming_latency_ms"_qs);
        EXPECT_EQ(!latency.isEmpty(), c.latency) << name << ": naming_latency_ms \"" << latency.toStdString() << '"';
        if (c.latency) {
            EXPECT_NEAR(latency.toDouble(), pictureToCaptureMs + c.fromMs, 15) << name;
        }
    }
}

TEST_P(LatencyFlags, TheSummariesLeaveTheFlaggedLatencyOutAndCountIt)
{
    const FlagCase& c = GetParam();
    QList<Response> one;
    for (const Response& r : responses_)
        if (r.itemno == item())
            one << r;
    ASSERT_EQ(one.size(), 1);
    const auto items = summariseItems(one);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front().latency.n, c.latency ? 1 : 0);
    EXPECT_EQ(items.front().latencyLeftOut, c.leftOut ? 1 : 0);
    const auto people = summariseParticipants(one, {QString::fromUtf8("正確")});
    ASSERT_EQ(people.size(), 1);
    EXPECT_EQ(people.front().latencyLeftOut, c.leftOut ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(ClickedTakes, LatencyFlags, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
