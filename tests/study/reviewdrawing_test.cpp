// What the review draws, as numbers: the spectrogram's greys on their fixed
// scale (a silent take looks silent, a quieter answer lighter by its level),
// the waveform's gain, the time axis's ticks, and the picker's folders.
#include "audio/spectrogram.h"
#include "study/reviewdrawing.h"
#include "folder/studyfolders.h"
#include "support/reviewfolder.h"
#include "support/printers.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <numbers>

namespace orvanti {
namespace {

constexpr int rate = 22050;

// One second of a 1 kHz tone at `dbfs` (its peak), or of digital silence.
std::vector<std::int16_t> tone(std::optional<double> dbfs)
{
    std::vector<std::int16_t> s(rate, 0);
    if (!dbfs)
        return s;
    const double amplitude = 32767 * std::pow(10, *dbfs / 20);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * std::numbers::pi * 1000 * static_cast<double>(i) / rate)));
    return s;
}

// The grey of the spectrogram picture at 1 kHz, half-way through the take.
int greyAtTheTone(const std::vector<std::int16_t>& frames)
{
    const auto s = computeSpectrogram(frames, rate);
    EXPECT_TRUE(s.isOk());
    const QImage image = spectrumImage(s.value(), 200);
    const int bin = static_cast<int>(std::lround(1000 / s.value().binHz));
    return qGray(image.pixel(100, s.value().bins - 1 - bin));
}

struct LevelCase {
    double dbfs;
};
class SpectrumScale : public ::testing::TestWithParam<LevelCase> {};

// Against a -12 dBFS answer, a quieter one is lighter by its level on the
// fixed scale: 255 greys over spectrumTopDb - spectrumFloorDb.
TEST_P(SpectrumScale, AQuieterTakeIsLighterByItsLevel)
{
    const double loud = -12;
    const double per = 255.0 / (spectrumTopDb - spectrumFloorDb);
    const int expected = static_cast<int>(std::lround((loud - GetParam().dbfs) * per));
    EXPECT_NEAR(greyAtTheTone(tone(GetParam().dbfs)) - greyAtTheTone(tone(loud)), expected, 3)
        << GetParam().dbfs << " dBFS against " << loud;
}

INSTANTIATE_TEST_SUITE_P(Levels, SpectrumScale, ::testing::Values(LevelCase{-12}, LevelCase{-32}, LevelCase{-52}),
                         [](const auto& info) { return "minus" + std::to_string(static_cast<int>(-info.param.dbfs)); });

TEST(SpectrumScale, ASilentTakeIsWhiteAndALoudOneDark)
{
    const auto silent = computeSpectrogram(tone(std::nullopt), rate);
    ASSERT_TRUE(silent.isOk());
    const QImage image = spectrumImage(silent.value(), 50);
    int darkest = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    EXPECT_EQ(darkest, 255) << "a silent take scaled to its own peak would show a black block";
    EXPECT_LT(greyAtTheTone(tone(-12)), 80);
}

// Past 46 341 columns (a take of some 135 s at the usual hop), a column's
// index times the picture's width no longer fits an int.
TEST(SpectrumScale, APictureOfManyColumnsTakesEachColumnInTurn)
{
    Spectrogram s;
    s.columns = 60000;
    s.bins = 1;
    s.db.assign(static_cast<std::size_t>(s.columns), spectrumFloorDb);
    s.db.back() = spectrumTopDb;
    const QImage image = spectrumImage(s, s.columns);
    ASSERT_EQ(image.width(), s.columns);
    EXPECT_EQ(qGray(image.pixel(s.columns - 1, 0)), 0) << "the last column";
    EXPECT_EQ(qGray(image.pixel(s.columns - 2, 0)), 255) << "the one before";
}

// A take as long as the recorder allows: 600 s of silence and a 1 kHz tone
// of 200 ms at 300.2 s, drawn whole and zoomed in. A pixel column whose
// time ends or starts within half a window (5.8 ms) of the tone shows it too.
struct ViewCase {
    const char* name;
    double fromMs, toMs;
    int width;
    int firstDark, lastDark; // the pixel columns the tone covers
};
void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }
class LongTake : public ::testing::TestWithParam<ViewCase> {
protected:
    static void SetUpTestSuite()
    {
        frames_ = new std::vector<std::int16_t>(static_cast<std::size_t>(600 * rate), 0);
        const std::vector<std::int16_t> burst = tone(-12);
        std::copy_n(burst.begin(), rate / 5, frames_->begin() + 300 * rate + rate / 5);
    }
    static void TearDownTestSuite() { delete std::exchange(frames_, nullptr); }
    static std::vector<std::int16_t>* frames_;
};
std::vector<std::int16_t>* LongTake::frames_ = nullptr;

TEST_P(LongTake, IsDrawnAtTheWidthAskedWithTheToneWhereItIs)
{
    const ViewCase& c = GetParam();
    const auto image = spectrumView(*frames_, rate, c.fromMs, c.toMs, c.width);
    ASSERT_TRUE(image.isOk()) << image.error().toStdString();
    const QImage& picture = image.value();
    ASSERT_EQ(picture.width(), c.width) << "one pixel column per pixel, whatever the take's length";
    const auto bins = computeSpectrogram(tone(-12), rate).value().bins;
    ASSERT_EQ(picture.height(), bins);
    const int y = bins - 1 - static_cast<int>(std::lround(1000 / (static_cast<double>(rate) / 256)));
    QString dark;
    for (int x = 0; x < c.width; ++x)
        if (qGray(picture.pixel(x, y)) < 128)
            dark += (dark.isEmpty() ? u""_qs : u" "_qs) + QString::number(x);
    QStringList expected;
    for (int x = c.firstDark; x <= c.lastDark; ++x)
        expected << QString::number(x);
    EXPECT_EQ(dark, expected.join(u' ')) << "the pixel columns dark at 1 kHz";
}

INSTANTIATE_TEST_SUITE_P(
    Views, LongTake,
    ::testing::Values(ViewCase{"whole_take", 0, 600000, 900, 450, 450},
                      ViewCase{"zoomed_on_the_tone", 299000, 301000, 400, 239, 280},
                      ViewCase{"before_the_tone", 0, 299000, 500, -1, -2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpectrumView, SaysWhyWhenThereIsNothingToDraw)
{
    const std::vector<std::int16_t> frames(rate, 0);
    for (const auto& [from, to, width] : {std::tuple{0.0, 1000.0, 0}, std::tuple{500.0, 500.0, 100}}) {
        const auto image = spectrumView(frames, rate, from, to, width);
        ASSERT_FALSE(image.isOk()) << from << " to " << to << " ms at " << width << " px";
        EXPECT_NE(image.error().toStdString().find("nothing to draw"), std::string::npos) << image.error().toStdString();
    }
}

struct GainCase {
    int peak;
    double gain;
    double topDbfs; // what the top edge then stands for
};
class Gain : public ::testing::TestWithParam<GainCase> {};

TEST_P(Gain, FitsThePeakToTheHeight)
{
    const auto& c = GetParam();
    const std::vector<WaveColumn> columns{{0, 10}, {static_cast<std::int16_t>(-c.peak), 5}, {-3, 0}};
    EXPECT_NEAR(waveformGain(columns), c.gain, 0.01) << "peak " << c.peak;
    EXPECT_NEAR(waveformTopDbfs(waveformGain(columns)), c.topDbfs, 0.05) << "peak " << c.peak;
}

// -12 dBFS (8231) fills the height; full scale stays, silence is not blown up
// beyond 64 times.
INSTANTIATE_TEST_SUITE_P(Peaks, Gain,
                         ::testing::Values(GainCase{32768, 1, 0}, GainCase{8231, 3.98, -12}, GainCase{100, 64, -36.1},
                                           GainCase{0, 64, -36.1}));

struct TicksCase {
    double startMs, endMs;
    int widthPx;
    QString ticks;
};
class Ticks : public ::testing::TestWithParam<TicksCase> {};

TEST_P(Ticks, NeverCloserThanALabel)
{
    const auto& c = GetParam();
    const int label = 44;
    const QList<double> ticks = axisTicks(c.startMs, c.endMs, c.widthPx, label);
    QStringList text;
    for (const double t : ticks)
        text << QString::number(t);
    EXPECT_EQ(text.join(u' '), c.ticks);
    for (qsizetype i = 1; i < ticks.size(); ++i)
        EXPECT_GT((ticks[i] - ticks[i - 1]) / (c.endMs - c.startMs) * c.widthPx, label);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, Ticks,
    ::testing::Values(TicksCase{0, 3000, 900, u"0 200 400 600 800 1000 1200 1400 1600 1800 2000 2200 2400 2600 2800 3000"_qs},
                      TicksCase{0, 3000, 300, u"0 1000 2000 3000"_qs},
                      TicksCase{1200, 1400, 900, u"1200 1220 1240 1260 1280 1300 1320 1340 1360 1380 1400"_qs},
                      TicksCase{0, 0, 900, u""_qs}));

TEST(StudyFolders, ListEachParticipantAndSessionWithItsCount)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString wav = tmp.path() + u"/picrecwav"_qs;
    for (const QString& code : {u"P10"_qs, u"P2"_qs, u"P2/S2"_qs})
        ASSERT_TRUE(QDir().mkpath(wav + u'/' + code));
    ASSERT_TRUE(QDir().mkpath(tmp.path() + u"/pic"_qs));
    testing::recordTake(wav + u"/P2"_qs, {u"1"_qs, 1, 500.0, 40.0, false, testing::at(10), u"P2"_qs, {}});
    testing::recordTake(wav + u"/P2"_qs, {u"2"_qs, 2, 500.0, 40.0, false, testing::at(20), u"P2"_qs, {}});
    testing::recordTake(wav + u"/P2"_qs, {u"3"_qs, 3, 500.0, 40.0, false, testing::at(30), u"P2"_qs, {}}, false, true);
    testing::recordTake(wav + u"/P2/S2"_qs, {u"1"_qs, 1, 500.0, 40.0, false, testing::at(40), u"P2"_qs, u"S2"_qs});
    testing::recordTake(wav + u"/P10"_qs, {u"1"_qs, 1, 500.0, 40.0, false, testing::at(50), u"P10"_qs, {}});
    QFile scores(wav + u"/P2/scores.csv"_qs);
    ASSERT_TRUE(scores.open(QIODevice::WriteOnly));
    scores.write(u"itemno,score,take_saved\r\n1,正確,"_qs.toUtf8() + testing::at(10).toString(Qt::ISODateWithMs).toUtf8() +
                 u"\r\n3,錯誤,\r\n"_qs.toUtf8());
    scores.close();

    const auto found = studyFolders(wav);
    ASSERT_TRUE(found.isOk()) << found.error().toStdString();
    QStringList got;
    for (const PickedFolder& f : found.value())
        got << QStringLiteral("%1 %2/%3").arg(f.label).arg(f.scored).arg(f.total);
    EXPECT_EQ(got, (QStringList{u"P2 1/2"_qs, u"P2/S2 0/1"_qs, u"P10 0/1"_qs})) << "a missing take is not counted";
    // A second examiner's picker counts their own marks alone.
    QFile second(wav + u"/P2/scores-second.csv"_qs);
    ASSERT_TRUE(second.open(QIODevice::WriteOnly));
    second.write(u"itemno,score\r\n1,錯誤\r\n2,正確\r\n"_qs.toUtf8());
    second.close();
    const auto theirs = studyFolders(wav, Examiner::second);
    ASSERT_TRUE(theirs.isOk()) << theirs.error().toStdString();
    QStringList counted;
    for (const PickedFolder& f : theirs.value())
        counted << QStringLiteral("%1 %2/%3").arg(f.label).arg(f.scored).arg(f.total);
    EXPECT_EQ(counted, (QStringList{u"P2 2/2"_qs, u"P2/S2 0/1"_qs, u"P10 0/1"_qs}));
    EXPECT_TRUE(holdsOnlyParticipants(wav));
    EXPECT_FALSE(holdsOnlyParticipants(wav + u"/P2"_qs));
    // Wherever the program was started, the pictures are the study's.
    const QString elsewhere = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
    EXPECT_EQ(pictureFolderOf(wav + u"/P2/S2"_qs), QDir(tmp.path()).absolutePath() + u"/pic"_qs);
    EXPECT_EQ(pictureFolderOf(tmp.path()), QString()) << "no picrecwav above";
    QDir::setCurrent(elsewhere);
}

} // namespace
} // namespace orvanti
