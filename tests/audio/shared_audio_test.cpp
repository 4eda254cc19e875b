// The main window and the review window in one process, sharing the sound
// path: a review playback and a take never run at once, a take is never
// held up by a review playback nor records it, and a review closed in the
// middle of its playback leaves nothing running.
#include "app/flatbutton.h"
#include "app/mainwindow.h"
#include "app/reviewwindow.h"
#include "session/texts.h"
#include "folder/takestore.h"
#include "audio/wavfile.h"
#include "support/printers.h"
#include "support/soundpath.h"
#include "support/windowfixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QTest>

namespace orvanti {
namespace {

using soundpath::shared;
using testing::parts;

constexpr double reviewFreq = 1000; // the tone of the take the review plays

class SharedAudio : public testing::WindowFixture {
protected:
    void SetUp() override
    {
        startShown();
        // A 12 s take for the review, longer than a take's first-block limit.
        Take take;
        take.rate = fs;
        take.samples = soundpath::makeTone(reviewFreq, fs, 12LL * fs, 0.5);
        JournalRow row;
        row.position = 1;
        row.itemno = QStringLiteral("7");
        row.file = work.file(QStringLiteral("picrecwav/w_7.wav"));
        auto stored = storeTake(take, row);
        ASSERT_TRUE(stored.isOk()) << stored.error().toStdString();
    }
    void TearDown() override { setDefaultSource("inject.monitor"); }

    // What the speaker plays comes back through the microphone, as in a
    // room with loudspeakers.
    static void setDefaultSource(const std::string& source)
    {
        soundpath::Child pactl = soundpath::Child::spawn({"pactl", "set-default-source", source});
        ASSERT_EQ(pactl.wait(), 0) << "pactl set-default-source " << source;
    }
    void openReview()
    {
        review = std::make_unique<ReviewWindow>(work.file(QStringLiteral("picrecwav")));
        review->show();
        playAll = review->findChild<QPushButton*>(QStringLiteral("play_all_button"));
        ASSERT_NE(playAll, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return review->signalShown(); }, 60'000));
    }
    // Clicks 播放全部 and waits until the review's tone reaches the speaker.
    void reviewPlays()
    {
        ASSERT_TRUE(playAll->isEnabled());
        playAll->click();
        std::string error;
        ASSERT_TRUE(shared()->waitForSound("speaker.monitor", 8000, error)) << error;
    }

    std::unique_ptr<ReviewWindow> review;
    QPushButton* playAll = nullptr;
};

// A take asked for while the review plays stops that playback first: the
// take is neither held up (it would fail once its first block was late)
// nor does it carry the review's sound coming back through the microphone.
TEST_F(SharedAudio, ATakeDuringAReviewPlaybackStopsItAndDoesNotRecordIt)
{
    setDefaultSource("speaker.monitor");
    openReview();
    reviewPlays();
    parts(w).myentry->setText(QStringLiteral("2"));
    ASSERT_TRUE(testing::recAndWait(*w));
    // Nothing else plays into the microphone: the take is silent, and the
    // examiner's notice beside the record button says so, with no box.
    EXPECT_EQ(boxes(), "");
    const auto* notice = w->findChild<QLabel*>(QStringLiteral("take_notice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().startsWith(texts::takeSilent())) << notice->text().toStdString();
    auto take = readWav(work.file(QStringLiteral("picrecwav/w_0.wav")));
    ASSERT_TRUE(take.isOk()) << take.error().toStdString();
    EXPECT_EQ(take.value().frames(), 2LL * fs);
    EXPECT_LT(soundpath::toneAmplitude(take.value().samples, fs, reviewFreq), 0.01)
        << "the review's playback was recorded into the take";
}

// While the main window records or plays (聽聽看), the review's play buttons
// are disabled and say why; afterwards they work again.
struct MainActionCase {
    const char* name;
    bool play;          // 聽聽看 rather than a take
    const char* reason; // what play_reason says meanwhile
};
void PrintTo(const MainActionCase& c, std::ostream* os) { *os << c.name; }

class ReviewDuringMainAction : public SharedAudio, public ::testing::WithParamInterface<MainActionCase> {};

TEST_P(ReviewDuringMainAction, CannotPlay)
{
    const MainActionCase& c = GetParam();
    std::string error;
    ASSERT_TRUE(shared()->startTone(441, error)) << error;
    parts(w).myentry->setText(QStringLiteral("2"));
    if (c.play) {
        ASSERT_TRUE(testing::recAndWait(*w));
    }
    openReview();
    auto* reason = review->findChild<QLabel*>(QStringLiteral("play_reason"));
    ASSERT_NE(reason, nullptr);
    EXPECT_TRUE(playAll->isEnabled());

    bool refused = false, explained = false, clickedAway = false;
    QString said;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        if (clickedAway || !w->session().busy())
            return;
        clickedAway = true;
        refused = !playAll->isEnabled();
        said = reason->text();
        explained = playAll->toolTip() == said;
        playAll->click();
    });
    poke.start(20);
    if (c.play) {
        w->session().playrec();
    } else {
        w->session().rec(parts(w).myentry->text());
    }
    ASSERT_TRUE(testing::waitIdle(w->session()));
    poke.stop();
    shared()->stopTone();

    ASSERT_TRUE(clickedAway);
    EXPECT_TRUE(refused) << "播放全部 must be disabled while the main window " << c.name;
    EXPECT_EQ(said.toStdString(), c.reason);
    EXPECT_TRUE(explained) << "the button's tooltip gives the reason";
    EXPECT_EQ(boxes(), "");
    EXPECT_EQ(AudioEngine::shared()->activity().kind, AudioActivity::Kind::idle) << "the click must start nothing";
    EXPECT_TRUE(playAll->isEnabled());
    EXPECT_TRUE(reason->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Actions, ReviewDuringMainAction,
                         ::testing::Values(MainActionCase{"records", false, "主視窗正在錄音，錄完才能播放。"},
                                           MainActionCase{"plays", true, "主視窗正在播放（聽聽看），播完才能播放。"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Closing the review in the middle of its playback stops the stream within
// a block and closes it; with the main window gone too, the audio thread
// ends. With the main window still there, its next take runs at once.
struct CloseCase {
    const char* name;
    bool mainWindowStays;
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class ClosingTheReview : public SharedAudio, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheReview, DuringItsPlaybackLeavesNothingRunning)
{
    const CloseCase& c = GetParam();
    if (!c.mainWindowStays)
        w.reset();
    openReview();
    reviewPlays();
    ASSERT_EQ(AudioEngine::openStreams(), 1);
    review.reset();
    EXPECT_TRUE(QTest::qWaitFor([] { return AudioEngine::openStreams() == 0; }, 20'000))
        << AudioEngine::openStreams() << " stream(s) still open after the review closed";
    if (!c.mainWindowStays) {
        EXPECT_EQ(AudioEngine::audioThreads(), 0) << "the audio thread outlived its last window";
        return;
    }
    std::string error;
    ASSERT_TRUE(shared()->startTone(441, error)) << error;
    parts(w).myentry->setText(QStringLiteral("1"));
    ASSERT_TRUE(testing::recAndWait(*w));
    shared()->stopTone();
    EXPECT_EQ(boxes(), "");
    auto take = readWav(work.file(QStringLiteral("picrecwav/w_0.wav")));
    ASSERT_TRUE(take.isOk()) << take.error().toStdString();
    EXPECT_GT(soundpath::toneAmplitude(take.value().samples, fs, 441), 0.2);
}

INSTANTIATE_TEST_SUITE_P(Windows, ClosingTheReview,
                         ::testing::Values(CloseCase{"main_window_stays", true}, CloseCase{"review_alone", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
