// The record and listen buttons' actions on a real main window (offscreen
// platform), through the headless PulseAudio sound path: what lands in
// picrecwav, what reaches the speaker, and which boxes the examiner sees.
#include "app/flatbutton.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "audio/wavfile.h"
#include "support/fixture.h"
#include "support/printers.h"
#include "support/soundpath.h"
#include "support/windowfixture.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <deque>
#include <functional>

namespace orvanti {
namespace {

using orvanti::testing::fileBytes;

using soundpath::shared;

class AudioWindow : public testing::WindowFixture {
protected:
    void SetUp() override { startShown(); }
    void TearDown() override { shared()->stopTone(); }

    void tone(double freq)
    {
        std::string error;
        ASSERT_TRUE(shared()->startTone(freq, error)) << error;
    }
    void recWith(const QString& entry)
    {
        w->myentry->setText(entry);
        w->rec();
    }
    Take take(const QString& relative)
    {
        auto t = readWav(work.file(relative));
        EXPECT_TRUE(t.isOk()) << t.error().toStdString();
        return t.isOk() ? std::move(t).value() : Take{};
    }
    QStringList recordings() const
    {
        return QDir(work.file(QStringLiteral("picrecwav")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    std::vector<std::int16_t> heardDuring(const std::function<void()>& action)
    {
        std::string error;
        EXPECT_TRUE(shared()->startSinkRecording(44100, error)) << error;
        action();
        return shared()->stopSinkRecording();
    }
};

TEST_F(AudioWindow, ATakeBeforeTheFirstStepGoesToW0)
{
    tone(441);
    w->rec(); // the entry still holds its initial "2"
    EXPECT_EQ(boxes(), "");
    EXPECT_EQ(st.seconds, 2);
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_0.wav"));
    ASSERT_EQ(recordings(), QStringList{QStringLiteral("w_0.wav")});

    const QByteArray b = fileBytes(work.file(QStringLiteral("picrecwav/w_0.wav")));
    ASSERT_EQ(b.size(), 44 + 2 * 2 * 22050);
    EXPECT_EQ(b.mid(0, 4), QByteArray("RIFF"));
    EXPECT_EQ(b.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(b.mid(20, 16).toHex(), QByteArray("0100010022560000" "44ac0000" "0200" "1000"));
    EXPECT_EQ(b.mid(36, 4), QByteArray("data"));

    const Take t = take(QStringLiteral("picrecwav/w_0.wav"));
    EXPECT_EQ(t.frames(), 2 * 22050);
    EXPECT_GT(soundpath::toneAmplitude(t.samples, 22050, 441), 0.3);
    EXPECT_TRUE(w->ok_button->busyText().isEmpty()) << "the button's normal face is back";
}

// Two takes of item 1, the second with the entry emptied: one file, holding
// the later take, as long as the earlier one.
TEST_F(AudioWindow, AnEmptyEntryRepeatsTheDurationAndASecondTakeReplacesTheFirst)
{
    w->nextsti();
    ASSERT_EQ(st.itemno, QStringLiteral("1"));
    tone(441);
    recWith(QStringLiteral("3"));
    ASSERT_EQ(take(QStringLiteral("picrecwav/w_1.wav")).frames(), 3 * 22050);

    tone(882);
    recWith(QString());
    EXPECT_EQ(boxes(), "");
    EXPECT_EQ(st.seconds, 3);
    EXPECT_EQ(recordings(), QStringList{QStringLiteral("w_1.wav")});
    const Take t = take(QStringLiteral("picrecwav/w_1.wav"));
    EXPECT_EQ(t.frames(), 3 * 22050);
    EXPECT_GT(soundpath::toneAmplitude(t.samples, 22050, 882), 0.3) << "the later take";
    EXPECT_LT(soundpath::toneAmplitude(t.samples, 22050, 441), 0.05);
}

// Item 1 recorded, item 2 on display: the listen button plays item 1's take,
// all of it.
TEST_F(AudioWindow, PlaybackTakesTheLastFileWrittenAndPlaysItWhole)
{
    w->nextsti();
    tone(441);
    recWith(QStringLiteral("1"));
    shared()->stopTone();
    w->nextsti();
    ASSERT_EQ(st.itemno, QStringLiteral("2"));

    QStringList faces;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const QString face = w->listen1_button->busyText();
        if (!face.isEmpty() && !faces.contains(face))
            faces << face;
    });
    sampler.start(50);
    const auto heard = heardDuring([&] { w->playrec(); });
    sampler.stop();
    EXPECT_EQ(boxes(), "");
    EXPECT_EQ(faces, QStringList{QString::fromUtf8("播放中\n1")});
    const auto span = soundpath::soundSpan(heard, 3000);
    EXPECT_NEAR(static_cast<double>(span.frames()) / 44100, 1.0, 0.05);
    const std::span sound(heard.data() + std::max(0LL, span.first), static_cast<std::size_t>(span.frames()));
    EXPECT_GT(soundpath::toneAmplitude(sound, 44100, 441), 0.2);
    EXPECT_TRUE(w->listen1_button->busyText().isEmpty());
}

TEST_F(AudioWindow, AFileOfAnotherRatePlaysAtItsOwnSpeed)
{
    tone(441);
    recWith(QStringLiteral("1"));
    shared()->stopTone();
    // Put a 1.5 s, 44.1 kHz file of 660 Hz at the same path.
    const auto other = soundpath::makeTone(660, 44100, 66150, 0.5);
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(work.file(st.filename1)).constData(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(sf_writef_short(f, other.data(), 66150), 66150);
    ASSERT_EQ(sf_close(f), 0);

    const auto heard = heardDuring([&] { w->playrec(); });
    EXPECT_EQ(boxes(), "");
    const auto span = soundpath::soundSpan(heard, 3000);
    EXPECT_NEAR(static_cast<double>(span.frames()) / 44100, 1.5, 0.05);
    const std::span sound(heard.data() + std::max(0LL, span.first), static_cast<std::size_t>(span.frames()));
    EXPECT_GT(soundpath::toneAmplitude(sound, 44100, 660), 0.2) << "played at its own rate, the pitch stays";
}

TEST_F(AudioWindow, TheEndIsShownAfterPlaybackAtTheLastItemOnly)
{
    tone(441);
    w->nextsti();
    recWith(QStringLiteral("1"));
    w->playrec();
    EXPECT_EQ(boxes(), "") << "item 1 of 3 is not the end";

    w->nextsti();
    w->nextsti();
    ASSERT_FALSE(w->next_button->isEnabled());
    w->playrec();
    ASSERT_EQ(dialogs.shown.size(), 1) << boxes();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("inform"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("The end"));
    EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8("測試完畢，請檢視錄音音檔!"));
}

TEST_F(AudioWindow, ASilentTakeIsKeptAndReported)
{
    // Nothing feeds the source: the take is silence.
    recWith(QStringLiteral("1"));
    ASSERT_EQ(dialogs.shown.size(), 1) << boxes();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("warn"));
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QString::fromUtf8("錄音可能無聲"))) << boxes();
    EXPECT_EQ(take(QStringLiteral("picrecwav/w_0.wav")).frames(), 22050);
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_0.wav"));
}

TEST_F(AudioWindow, AClippedTakeIsKeptAndReported)
{
    std::string error;
    // Twice full scale: sox clips it, as an overdriven input would.
    ASSERT_TRUE(shared()->startTone(441, error, "square", 2.0)) << error;
    recWith(QStringLiteral("1"));
    ASSERT_EQ(dialogs.shown.size(), 1) << boxes();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("warn"));
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QString::fromUtf8("錄音音量過大"))) << boxes();
    EXPECT_EQ(take(QStringLiteral("picrecwav/w_0.wav")).frames(), 22050);
}

// While the take runs, a timer (timers still run) takes the directory away:
// the save fails after the capture and the examiner is asked whether to try
// again. Retry after the directory is back stores the take kept in memory.
TEST_F(AudioWindow, AFailedSaveCanBeRetriedWithTheTakeKept)
{
    tone(441);
    const QString dir = work.file(QStringLiteral("picrecwav"));
    const QString aside = work.file(QStringLiteral("aside"));
    QTimer::singleShot(300, [&] {
        QDir().rename(dir, aside);
        work.write(QStringLiteral("picrecwav"), "not a directory");
    });
    int retries = 0;
    dialogs.onRetry = [&] {
        if (++retries == 2) {
            QFile::remove(dir);
            QDir().rename(aside, dir);
        }
        return true;
    };
    recWith(QStringLiteral("2"));

    EXPECT_EQ(retries, 2);
    ASSERT_EQ(dialogs.shown.size(), 2) << boxes();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("askRetry"));
    EXPECT_TRUE(dialogs.shown[0].text.contains(QStringLiteral("picrecwav/w_0.wav"))) << boxes();
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_0.wav"));
    const Take t = take(QStringLiteral("picrecwav/w_0.wav"));
    EXPECT_EQ(t.frames(), 2 * 22050);
    EXPECT_GT(soundpath::toneAmplitude(t.samples, 22050, 441), 0.3);
}

TEST_F(AudioWindow, ACancelledSaveKeepsTheEarlierTakeAndPath)
{
    tone(441);
    recWith(QStringLiteral("1"));
    const QByteArray first = fileBytes(work.file(QStringLiteral("picrecwav/w_0.wav")));
    w->nextsti();
    const QString dir = work.file(QStringLiteral("picrecwav"));
    QTimer::singleShot(300, [&] { QDir().rename(dir, work.file(QStringLiteral("aside"))); });
    recWith(QStringLiteral("1"));

    ASSERT_EQ(dialogs.shown.size(), 1) << boxes();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("askRetry"));
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_0.wav")) << "the last file written is still item 0's";
    EXPECT_EQ(fileBytes(work.file(QStringLiteral("aside/w_0.wav"))), first);
    EXPECT_EQ(QDir(work.file(QStringLiteral("aside"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("w_0.wav")});
}

// During a take the window repaints and counts down, but a click on
// "下一題" is neither run then nor afterwards.
TEST_F(AudioWindow, ClicksDuringATakeAreDroppedWhileTheCountdownRuns)
{
    tone(441);
    QStringList faces;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const QString face = w->ok_button->busyText();
        if (!face.isEmpty() && (faces.isEmpty() || faces.last() != face))
            faces << face;
    });
    sampler.start(50);
    QTimer::singleShot(500, [&] {
        const QPointF at(20, 20);
        QCoreApplication::postEvent(w->next_button, new QMouseEvent(QEvent::MouseButtonPress, at, w->next_button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(w->next_button, new QMouseEvent(QEvent::MouseButtonRelease, at, w->next_button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    recWith(QStringLiteral("3"));
    sampler.stop();
    QCoreApplication::processEvents();

    EXPECT_EQ(st.showno, 0) << "the click on the next button must not act";
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_0.wav"));
    EXPECT_EQ(faces, (QStringList{QString::fromUtf8("錄音中\n3"), QString::fromUtf8("錄音中\n2"),
                                  QString::fromUtf8("錄音中\n1")}));
    EXPECT_TRUE(w->ok_button->busyText().isEmpty());

    // Input works again after the take.
    const QPointF at(20, 20);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->next_button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->next_button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->next_button, &press);
    QCoreApplication::sendEvent(w->next_button, &release);
    EXPECT_EQ(st.showno, 1);
}

// Each failure ends the action before anything is captured, with one box
// the examiner sees.
struct RefusalCase {
    const char* name;
    std::function<void(AudioWindow&, testing::WorkDir&, AppState&, MainWindow&)> arrange;
    bool play; // playrec instead of rec
    const char* boxContains;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refusal : public AudioWindow, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusal, EndsTheActionWithAMessage)
{
    const RefusalCase& c = GetParam();
    st.seconds = 4;
    w->myentry->clear();
    c.arrange(*this, work, st, *w);
    if (c.play)
        w->playrec();
    else
        w->rec();
    ASSERT_EQ(dialogs.shown.size(), 1) << boxes();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("warn"));
    EXPECT_TRUE(dialogs.shown[0].text.contains(QString::fromUtf8(c.boxContains))) << boxes();
    EXPECT_EQ(st.seconds, 4) << "the duration keeps its value";
    EXPECT_TRUE(w->ok_button->busyText().isEmpty());
    if (QFileInfo(work.file(QStringLiteral("picrecwav"))).isDir()) {
        EXPECT_EQ(recordings(), QStringList()) << "nothing may be written";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, Refusal,
    ::testing::Values(
        RefusalCase{"entry_not_integer",
                    [](AudioWindow&, testing::WorkDir&, AppState&, MainWindow& w) { w.myentry->setText(QStringLiteral("1.5")); },
                    false, "「1.5」不是整數"},
        RefusalCase{"entry_zero",
                    [](AudioWindow&, testing::WorkDir&, AppState&, MainWindow& w) { w.myentry->setText(QStringLiteral("0")); },
                    false, "超出範圍"},
        RefusalCase{"entry_over_600",
                    [](AudioWindow&, testing::WorkDir&, AppState&, MainWindow& w) { w.myentry->setText(QStringLiteral("601")); },
                    false, "超出範圍"},
        RefusalCase{"unsafe_item",
                    [](AudioWindow&, testing::WorkDir&, AppState& st, MainWindow&) { st.itemno = QStringLiteral("../x"); },
                    false, "題號「../x」"},
        RefusalCase{"no_directory",
                    [](AudioWindow&, testing::WorkDir& work, AppState&, MainWindow&) {
                        QDir(work.file(QStringLiteral("picrecwav"))).removeRecursively();
                    },
                    false, "picrecwav"},
        RefusalCase{"directory_is_a_file",
                    [](AudioWindow&, testing::WorkDir& work, AppState&, MainWindow&) {
                        QDir(work.file(QStringLiteral("picrecwav"))).removeRecursively();
                        work.write(QStringLiteral("picrecwav"), "x");
                    },
                    false, "picrecwav"},
        RefusalCase{"nothing_recorded_yet", [](AudioWindow&, testing::WorkDir&, AppState&, MainWindow&) {}, true,
                    "尚未錄音"},
        RefusalCase{"recording_gone",
                    [](AudioWindow&, testing::WorkDir&, AppState& st, MainWindow&) {
                        st.filename1 = QStringLiteral("picrecwav/w_7.wav");
                    },
                    true, "picrecwav/w_7.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioWindow, RefusalsLeaveTheDirectoryUncreated)
{
    QDir(work.file(QStringLiteral("picrecwav"))).removeRecursively();
    w->rec();
    EXPECT_FALSE(QFileInfo::exists(work.file(QStringLiteral("picrecwav"))));
}

} // namespace
} // namespace orvanti
