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

#include <QLabel>
#include <sndfile.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMenuBar>
#include <QTest>
#include <QWindow>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

#include <deque>
#include <functional>

namespace orvanti {
namespace {

// The faces a busy button showed, in order, as its countdown: "準備中"
// (the device being opened) may come first and, after a take, "存檔中" (the
// take being saved) last, each for too short a time to be seen by every
// sampler; what lies between is the countdown. A playback saves nothing, so
// its faces never end on "存檔中".
enum class Ends { playing, saving };
QStringList countdown(QStringList faces, Ends ends)
{
    const QString preparing = QString::fromUtf8("準備中");
    const QString saving = QString::fromUtf8("存檔中");
    if (!faces.isEmpty() && faces.first() == preparing)
        faces.removeFirst();
    if (ends == Ends::saving && !faces.isEmpty() && faces.last() == saving)
        faces.removeLast();
    return faces;
}

using ::orvanti::testing::parts;
using ::orvanti::testing::recAndWait;
using ::orvanti::testing::playAndWait;

using orvanti::testing::fileBytes;

using soundpath::shared;

class AudioWindow : public testing::WindowFixture {
public:
    // The examiner's word beside the record button; empty while hidden.
    QString takeNotice() const
    {
        const auto* notice = w->findChild<QLabel*>(QStringLiteral("take_notice"));
        return notice && !notice->isHidden() ? notice->text() : QString();
    }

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
        parts(w).myentry->setText(entry);
        recAndWait(*w);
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
    recAndWait(*w); // the entry still holds its initial "2"
    EXPECT_EQ(boxes(), "");
    EXPECT_EQ(st.seconds, 2);
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_0.wav"));
    ASSERT_EQ(recordings(), (QStringList{QStringLiteral("journal.csv"), QStringLiteral("w_0.wav")}));

    const QByteArray b = fileBytes(work.file(QStringLiteral("picrecwav/w_0.wav")));
    ASSERT_EQ(b.size(), 44 + 2 * 2 * 22050);
    EXPECT_EQ(b.mid(0, 4), QByteArray("RIFF"));
    EXPECT_EQ(b.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(b.mid(20, 16).toHex(), QByteArray("0100010022560000" "44ac0000" "0200" "1000"));
    EXPECT_EQ(b.mid(36, 4), QByteArray("data"));

    const Take t = take(QStringLiteral("picrecwav/w_0.wav"));
    EXPECT_EQ(t.frames(), 2 * 22050);
    EXPECT_GT(soundpath::toneAmplitude(t.samples, 22050, 441), 0.3);
    EXPECT_TRUE(parts(w).ok_button->busyText().isEmpty()) << "the button's normal face is back";
}

// Two takes of item 1, the second with the entry emptied: one file, holding
// the later take, as long as the earlier one.
TEST_F(AudioWindow, AnEmptyEntryRepeatsTheDurationAndASecondTakeReplacesTheFirst)
{
    w->session().nextsti();
    ASSERT_EQ(st.itemno, QStringLiteral("1"));
    tone(441);
    recWith(QStringLiteral("3"));
    ASSERT_EQ(take(QStringLiteral("picrecwav/w_1.wav")).frames(), 3 * 22050);

    tone(882);
    recWith(QString());
    EXPECT_EQ(boxes(), "");
    EXPECT_EQ(st.seconds, 3);
    EXPECT_EQ(recordings(),
              (QStringList{QStringLiteral("journal.csv"), QStringLiteral("replaced"), QStringLiteral("w_1.wav")}));
    const Take t = take(QStringLiteral("picrecwav/w_1.wav"));
    EXPECT_EQ(t.frames(), 3 * 22050);
    EXPECT_GT(soundpath::toneAmplitude(t.samples, 22050, 882), 0.3) << "the later take";
    EXPECT_LT(soundpath::toneAmplitude(t.samples, 22050, 441), 0.05);
    // The earlier take is kept beside it.
    const QStringList kept = QDir(work.file(QStringLiteral("picrecwav/replaced"))).entryList(QDir::Files);
    ASSERT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
    EXPECT_TRUE(kept.front().startsWith(QStringLiteral("w_1_"))) << kept.front().toStdString();
    const Take earlier = take(QStringLiteral("picrecwav/replaced/") + kept.front());
    EXPECT_EQ(earlier.frames(), 3 * 22050);
    EXPECT_GT(soundpath::toneAmplitude(earlier.samples, 22050, 441), 0.3) << "the earlier take";
}

// The picture onset of a take is when the window painted the item's picture,
// not when the step was taken: the GUI thread is held for 200 ms after the
// step, so the painting comes after that, and the take's picture-to-capture
// time must be no longer than from the end of the hold to the first frame.
// (Its lower end is not asserted: the first frame is estimated back from the
// first read, and frames the server had buffered may place it before the
// click, which here follows the painting at once.)
TEST_F(AudioWindow, ThePictureOnsetIsWhenThePictureWasPainted)
{
    tone(441);
    w->session().nextsti();
    QThread::msleep(200);
    const auto afterHold = std::chrono::steady_clock::now();
    ASSERT_FALSE(w->session().picturePaintedSinceStep()) << "nothing can paint while the thread is held";
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->session().picturePaintedSinceStep(); }, 60'000));
    recWith(QStringLiteral("1"));
    ASSERT_TRUE(w->session().lastTake().has_value());
    const TakeRecord& r = *w->session().lastTake();
    ASSERT_TRUE(r.pictureToCaptureMs.has_value());
    const double bound = std::chrono::duration<double, std::milli>(r.firstFrame - afterHold).count();
    EXPECT_LE(*r.pictureToCaptureMs, bound);
}

// Item 1 recorded, item 2 on display: the listen button plays item 1's take,
// all of it.
TEST_F(AudioWindow, PlaybackTakesTheLastFileWrittenAndPlaysItWhole)
{
    w->session().nextsti();
    tone(441);
    recWith(QStringLiteral("1"));
    shared()->stopTone();
    w->session().nextsti();
    ASSERT_EQ(st.itemno, QStringLiteral("2"));

    QStringList faces;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const QString face = parts(w).listen1_button->busyText();
        if (!face.isEmpty() && !faces.contains(face))
            faces << face;
    });
    sampler.start(50);
    const auto heard = heardDuring([&] { playAndWait(*w); });
    sampler.stop();
    EXPECT_EQ(boxes(), "");
    EXPECT_EQ(countdown(faces, Ends::playing), QStringList{QString::fromUtf8("播放中\n1")});
    const auto span = soundpath::soundSpan(heard, 3000);
    EXPECT_NEAR(static_cast<double>(span.frames()) / 44100, 1.0, 0.05);
    const std::span sound(heard.data() + std::max(0LL, span.first), static_cast<std::size_t>(span.frames()));
    EXPECT_GT(soundpath::toneAmplitude(sound, 44100, 441), 0.2);
    EXPECT_TRUE(parts(w).listen1_button->busyText().isEmpty());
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

    const auto heard = heardDuring([&] { playAndWait(*w); });
    EXPECT_EQ(boxes(), "");
    const auto span = soundpath::soundSpan(heard, 3000);
    EXPECT_NEAR(static_cast<double>(span.frames()) / 44100, 1.5, 0.05);
    const std::span sound(heard.data() + std::max(0LL, span.first), static_cast<std::size_t>(span.frames()));
    EXPECT_GT(soundpath::toneAmplitude(sound, 44100, 660), 0.2) << "played at its own rate, the pitch stays";
}

TEST_F(AudioWindow, TheEndIsShownAfterPlaybackAtTheLastItemOnly)
{
    tone(441);
    w->session().nextsti();
    recWith(QStringLiteral("1"));
    playAndWait(*w);
    EXPECT_EQ(boxes(), "") << "item 1 of 3 is not the end";

    w->session().nextsti();
    w->session().nextsti();
    ASSERT_FALSE(parts(w).next_button->isEnabled());
    playAndWait(*w);
    ASSERT_EQ(dialogs.shown.size(), 1) << boxes();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("inform"));
    EXPECT_EQ(dialogs.shown[0].title, QStringLiteral("The end"));
    EXPECT_EQ(dialogs.shown[0].text, QString::fromUtf8("測試完畢，請檢視錄音音檔!"));
}

TEST_F(AudioWindow, ASilentTakeIsKeptAndReported)
{
    // Nothing feeds the source: the take is silence.
    recWith(QStringLiteral("1"));
    // Told beside the record button, not in a box over the picture.
    EXPECT_EQ(boxes(), "");
    EXPECT_TRUE(takeNotice().startsWith(QString::fromUtf8("錄音可能無聲"))) << takeNotice().toStdString();
    EXPECT_EQ(take(QStringLiteral("picrecwav/w_0.wav")).frames(), 22050);
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_0.wav"));
}

TEST_F(AudioWindow, AClippedTakeIsKeptAndReported)
{
    std::string error;
    // Twice full scale: sox clips it, as an overdriven input would.
    ASSERT_TRUE(shared()->startTone(441, error, "square", 2.0)) << error;
    recWith(QStringLiteral("1"));
    EXPECT_EQ(boxes(), "");
    EXPECT_TRUE(takeNotice().startsWith(QString::fromUtf8("錄音音量過大"))) << takeNotice().toStdString();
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
    dialogs.onFailedSave = [&] {
        if (++retries == 2) {
            QFile::remove(dir);
            QDir().rename(aside, dir);
        }
        return Dialogs::SaveAnswer::retry;
    };
    recWith(QStringLiteral("2"));

    EXPECT_EQ(retries, 2);
    ASSERT_EQ(dialogs.shown.size(), 2) << boxes();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("askAboutFailedSave"));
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
    w->session().nextsti();
    const QString dir = work.file(QStringLiteral("picrecwav"));
    QTimer::singleShot(300, [&] { QDir().rename(dir, work.file(QStringLiteral("aside"))); });
    recWith(QStringLiteral("1"));
    ASSERT_TRUE(testing::waitIdle(w->session()));

    // Cancelled, the take is kept outside the test folder, and a box says
    // where.
    ASSERT_EQ(dialogs.shown.size(), 2) << boxes();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("askAboutFailedSave"));
    EXPECT_TRUE(dialogs.shown[1].text.contains(QString::fromUtf8("未存錄音"))) << boxes();
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_0.wav")) << "the last file written is still item 0's";
    EXPECT_EQ(fileBytes(work.file(QStringLiteral("aside/w_0.wav"))), first);
    EXPECT_EQ(QDir(work.file(QStringLiteral("aside"))).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("journal.csv"), QStringLiteral("w_0.wav")}));
}

// During a take the window repaints and counts down, from the first block
// on: before it the button says the device is being prepared, and after it
// that the take is being saved.
TEST_F(AudioWindow, TheCountdownRunsOnTheBusyButton)
{
    tone(441);
    QStringList faces;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const QString face = parts(w).ok_button->busyText();
        if (!face.isEmpty() && (faces.isEmpty() || faces.last() != face))
            faces << face;
    });
    sampler.start(50);
    recWith(QStringLiteral("3"));
    sampler.stop();

    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_0.wav"));
    EXPECT_EQ(countdown(faces, Ends::saving), (QStringList{QString::fromUtf8("錄音中\n3"), QString::fromUtf8("錄音中\n2"),
                                             QString::fromUtf8("錄音中\n1")}));
    EXPECT_TRUE(parts(w).ok_button->busyText().isEmpty());
}

// Clicks, keys and a close request made while a take runs, while it is
// being saved (held up on the store worker) or during a playback reach the
// window as the window system delivers them, and are dropped: neither
// carried out then nor afterwards. The controls look unavailable meanwhile,
// the busy button excepted. Input works again once the action has ended.
struct InputCase {
    const char* name;
    bool play;        // during a playback rather than a take
    const char* face; // the busy button's face during which the input is made
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class InputDuringAction : public AudioWindow, public ::testing::WithParamInterface<InputCase> {
protected:
    void SetUp() override
    {
        // Long enough for the input below to be made while the save waits.
        options.storeDelay = std::chrono::milliseconds(1500);
        AudioWindow::SetUp();
    }
};

TEST_P(InputDuringAction, IsDropped)
{
    const InputCase& c = GetParam();
    tone(441);
    if (c.play) {
        recWith(QStringLiteral("2"));
        ASSERT_EQ(boxes(), "");
    }
    QWindow* window = w->windowHandle();
    ASSERT_NE(window, nullptr);
    const auto p = parts(w);
    const QPoint nextAt = p.next_button->mapTo(w.get(), p.next_button->rect().center());
    const QPoint entryAt = p.myentry->mapTo(w.get(), p.myentry->rect().center());
    const QPoint menuAt = w->menuBar()->mapTo(w.get(), QPoint(15, w->menuBar()->height() / 2));
    const QPoint recordAt = p.ok_button->mapTo(w.get(), p.ok_button->rect().center());
    p.next_button->setFocus();
    const QString entryBefore = p.myentry->text();
    const QString face = QString::fromUtf8(c.face);
    FlatButton* const busy = c.play ? p.listen1_button : p.ok_button;

    bool acted = false;
    bool closeRefused = false;
    bool dimmed = false;
    QTimer poke;
    QObject::connect(&poke, &QTimer::timeout, [&] {
        if (acted || !busy->busyText().startsWith(face))
            return;
        acted = true;
        dimmed = p.next_button->dimmed() && p.pre_button->dimmed() && !busy->dimmed() && !p.myentry->isEnabled()
            && !w->menuBar()->isEnabled();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, nextAt);
        QTest::keyClick(window, Qt::Key_Space);  // next_button had the focus
        QTest::keyClick(window, Qt::Key_Return);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, entryAt);
        QTest::keyClick(window, Qt::Key_9);
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, recordAt);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, menuAt);
        QTest::keyClick(window, Qt::Key_S, Qt::AltModifier);
        closeRefused = !w->close();
    });
    poke.start(20);
    if (c.play)
        playAndWait(*w);
    else
        recWith(QStringLiteral("2"));
    poke.stop();
    testing::waitIdle(w->session());

    ASSERT_TRUE(acted) << "the action never showed the face " << c.face;
    EXPECT_TRUE(dimmed) << "the other controls must look unavailable";
    EXPECT_TRUE(closeRefused) << "closing must be refused while the action runs";
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(st.showno, 0) << "the click and the keys on the next button must not act";
    EXPECT_EQ(p.myentry->text(), entryBefore) << "typing into the entry must not land";
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu may open";
    EXPECT_EQ(boxes(), "");
    EXPECT_FALSE(w->session().busy().has_value()) << "the double click must not start a take";
    const QStringList rows = QString::fromUtf8(fileBytes(work.file(QStringLiteral("picrecwav/journal.csv"))))
                                 .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(rows.size(), 2) << "the header and one take: " << rows.join(u'|').toStdString();
    EXPECT_FALSE(p.next_button->dimmed());
    EXPECT_TRUE(p.myentry->isEnabled());

    // Afterwards the same click acts, and the focus is back where it was.
    EXPECT_EQ(QApplication::focusWidget(), p.next_button);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, nextAt);
    EXPECT_EQ(st.showno, 1);
    EXPECT_TRUE(w->close()) << "closing works again";
}

INSTANTIATE_TEST_SUITE_P(Actions, InputDuringAction,
                         ::testing::Values(InputCase{"during_a_take", false, "錄音中"},
                                           InputCase{"during_its_save", false, "存檔中"},
                                           InputCase{"during_a_playback", true, "播放中"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level meter on the record button follows the input while the take
// runs and is gone afterwards.
struct MeterCase {
    const char* name;
    double volume; // of the tone fed to the source; 0 for none
    const char* wave;
    double lowest;  // the highest level shown lies within [lowest, highest]
    double highest;
    bool fullScale; // the full-scale mark shows
};
void PrintTo(const MeterCase& c, std::ostream* os) { *os << c.name; }

class Meter : public AudioWindow, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(Meter, FollowsTheInputAndDisappears)
{
    const MeterCase& c = GetParam();
    if (c.volume > 0) {
        std::string error;
        ASSERT_TRUE(shared()->startTone(441, error, c.wave, c.volume)) << error;
    }
    const auto p = parts(w);
    double highest = -1;
    bool markSeen = false;
    int shown = 0;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (p.ok_button->busyText().isEmpty())
            return;
        ++shown;
        highest = std::max(highest, p.ok_button->level());
        markSeen = markSeen || p.ok_button->fullScaleSeen();
    });
    sampler.start(20);
    recWith(QStringLiteral("2"));
    sampler.stop();

    ASSERT_GT(shown, 0);
    EXPECT_GE(highest, c.lowest);
    EXPECT_LE(highest, c.highest);
    EXPECT_EQ(markSeen, c.fullScale);
    EXPECT_LT(p.ok_button->level(), 0) << "the meter is gone after the take";
    EXPECT_FALSE(p.ok_button->fullScaleSeen());
}

INSTANTIATE_TEST_SUITE_P(Levels, Meter,
                         ::testing::Values(MeterCase{"silence", 0, "sine", 0.0, 0.001, false},
                                           MeterCase{"tone", 0.5, "sine", 0.4, 0.6, false},
                                           MeterCase{"clipped", 2.0, "square", 0.99, 1.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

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
    parts(w).myentry->clear();
    c.arrange(*this, work, st, *w);
    if (c.play)
        playAndWait(*w);
    else
        recAndWait(*w);
    ASSERT_EQ(dialogs.shown.size(), 1) << boxes();
    EXPECT_EQ(dialogs.shown[0].kind, QStringLiteral("warn"));
    EXPECT_TRUE(dialogs.shown[0].text.contains(QString::fromUtf8(c.boxContains))) << boxes();
    EXPECT_EQ(st.seconds, 4) << "the duration keeps its value";
    EXPECT_TRUE(parts(w).ok_button->busyText().isEmpty());
    if (QFileInfo(work.file(QStringLiteral("picrecwav"))).isDir()) {
        EXPECT_EQ(recordings(), QStringList()) << "nothing may be written";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, Refusal,
    ::testing::Values(
        RefusalCase{"entry_not_integer",
                    [](AudioWindow&, testing::WorkDir&, AppState&, MainWindow& w) { parts(w).myentry->setText(QStringLiteral("1.5")); },
                    false, "「1.5」不是整數"},
        RefusalCase{"entry_zero",
                    [](AudioWindow&, testing::WorkDir&, AppState&, MainWindow& w) { parts(w).myentry->setText(QStringLiteral("0")); },
                    false, "超出範圍"},
        RefusalCase{"entry_over_600",
                    [](AudioWindow&, testing::WorkDir&, AppState&, MainWindow& w) { parts(w).myentry->setText(QStringLiteral("601")); },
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
    recAndWait(*w);
    EXPECT_FALSE(QFileInfo::exists(work.file(QStringLiteral("picrecwav"))));
}

} // namespace
} // namespace orvanti
