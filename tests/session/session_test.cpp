// The testing session without any window: the actions and their decisions,
// told to a recording view, through the headless PulseAudio sound path.
#include "session/session.h"
#include "session/texts.h"
#include "folder/participant.h"
#include "folder/versions.h"
#include "audio/wavfile.h"
#include "support/fixture.h"
#include "support/printers.h"
#include "support/scripteddialogs.h"
#include "support/soundpath.h"
#include "support/stderrcapture.h"
#include "support/window.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>
#include <algorithm>
#include <random>
#include <iostream>
#include <tuple>

namespace orvanti {
namespace {

using soundpath::shared;

// Every call of the view, in order, as one line each; boxes are logged into
// the same sequence by a Dialogs wrapper, so that their order against the
// view's calls shows.
class LoggingView final : public SessionView {
public:
    void showItem(const AppState& st) override { log << QStringLiteral("item %1 %2").arg(st.showno).arg(st.caption); }
    void showPicture(const Result<QImage>& picture) override
    {
        log << (picture ? QStringLiteral("picture") : QStringLiteral("no picture"));
        if (onPicture)
            onPicture();
    }
    void takeStoring() override
    {
        log << QStringLiteral("storing");
        if (onStoring)
            onStoring();
    }
    void showPosition(const AppState& st) override { log << QStringLiteral("position %1").arg(st.showno); }
    void audioStarted(AudioAction action, double seconds) override
    {
        log << QStringLiteral("started %1 %2").arg(name(action)).arg(seconds);
    }
    void audioProgress(AudioAction action, double secondsLeft, double peak) override
    {
        ++blocks;
        secondsSeen.push_back(secondsLeft);
        peaks.push_back(peak);
        if (onBlock)
            onBlock();
        (void)action;
    }
    void audioEnded(AudioAction action) override { log << QStringLiteral("ended %1").arg(name(action)); }
    void takeNotice(const QString& text) override
    {
        if (!text.isEmpty())
            log << QStringLiteral("notice ") + text;
    }
    void showStudy(const AppState& st) override { log << QStringLiteral("study %1 %2").arg(st.participant, st.session); }
    void showOpening(const AppState& st) override { log << QStringLiteral("opening %1").arg(st.showno); }
    void blankPicture() override { log << QStringLiteral("blank"); }
    void showFixation() override { log << QStringLiteral("fixation"); }
    void showRun(const QString& state) override
    {
        run = state;
        log << QStringLiteral("run ") + state.section(u'：', 0, 0);
    }
    QString run;

    static QString name(AudioAction a) { return a == AudioAction::recording ? QStringLiteral("rec") : QStringLiteral("play"); }

    QStringList log;
    int blocks = 0;
    std::vector<double> secondsSeen;
    std::vector<double> peaks;
    std::function<void()> onBlock;
    std::function<void()> onStoring;
    std::function<void()> onPicture;
};

class LoggingDialogs final : public Dialogs {
public:
    explicit LoggingDialogs(QStringList& log) : log_(log) {}
    QString openFile(const QString& d, const QString& f) override { return note(inner.openFile(d, f)); }
    bool askYesNo(const QString& t, const QString& q) override { return note(inner.askYesNo(t, q)); }
    void inform(const QString& t, const QString& m) override { inner.inform(t, m), note(0); }
    void warn(const QString& t, const QString& m) override { inner.warn(t, m), note(0); }
    bool askRetry(const QString& t, const QString& m) override { return note(inner.askRetry(t, m)); }
    QString chooseFolder(const QString& t, const QString& d) override { return note(inner.chooseFolder(t, d)); }
    FolderAnswer askAboutFolder(const QString& t, const QString& m, FolderOffer o) override
    {
        return note(inner.askAboutFolder(t, m, o));
    }
    std::optional<ParticipantAnswer> askParticipant(const QString& t, const ParticipantAnswer& c) override
    {
        return note(inner.askParticipant(t, c));
    }
    std::optional<DeviceChoice> chooseDevices(AudioEngine& e, const DeviceChoice& c) override
    {
        return note(inner.chooseDevices(e, c));
    }
    MissingDeviceAnswer askAboutMissingDevice(const QString& t, const QString& m) override
    {
        return note(inner.askAboutMissingDevice(t, m));
    }
    testing::ScriptedDialogs inner;

private:
    template <class T>
    T note(T answer)
    {
        const testing::ShownBox& b = inner.shown.last();
        log_ << QStringLiteral("box %1 %2").arg(b.kind, b.text.section(u'\n', 0, 0));
        return answer;
    }
    QStringList& log_;
};

bool waitIdle(Session& s)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!s.busy() || clock.elapsed() > 120'000)
            loop.quit();
    });
    poll.start(10);
    loop.exec();
    return !s.busy();
}

class SessionTest : public ::testing::Test {
protected:
    SessionTest()
    {
        work.list(QStringLiteral("lomira.csv"), 3);
        QDir().mkpath(QStringLiteral("picrecwav"));
        session.setView(&view);
        EXPECT_TRUE(session.loadStartList().isOk());
    }
    ~SessionTest() override
    {
        shared()->stopTone();
        shared()->stopPlaying();
    }
    void tone(double freq, double volume = 0.5)
    {
        std::string error;
        ASSERT_TRUE(shared()->startTone(freq, error, "sine", volume)) << error;
    }
    std::string log() const { return view.log.join(u'\n').toStdString(); }

    testing::WorkDir work;
    AppState st;
    LoggingView view;
    LoggingDialogs dialogs{view.log};
    Session session{st, dialogs, QSize(350, 400)};
};

TEST_F(SessionTest, StepsTellTheViewWhatIsOnDisplay)
{
    ASSERT_TRUE(testing::stepAndWait(session));
    ASSERT_TRUE(testing::stepAndWait(session));
    ASSERT_TRUE(testing::stepAndWait(session, false));
    ASSERT_TRUE(testing::stepAndWait(session, false));
    ASSERT_TRUE(testing::stepAndWait(session, false)); // stays at the first item
    EXPECT_EQ(log(), "item 1 w1\npicture\nitem 2 w2\npicture\nitem 1 w1\npicture\nitem 1 w1\npicture\nitem 1 w1\npicture");
}

// A take through the session alone: the view hears the start, a block at
// least ten times a second with the seconds going down to 0 and the tone's
// level, then the end; the take is saved and becomes the one to play.
TEST_F(SessionTest, ATakeIsToldToTheViewAndSaved)
{
    ASSERT_TRUE(testing::stepAndWait(session));
    tone(441);
    view.log.clear();
    session.rec(QStringLiteral("2"));
    ASSERT_TRUE(session.busy().has_value());
    EXPECT_EQ(*session.busy(), AudioAction::recording);
    ASSERT_TRUE(waitIdle(session));

    EXPECT_EQ(log(), "started rec 2\nstoring\nended rec");
    EXPECT_GE(view.blocks, 20);
    EXPECT_TRUE(std::is_sorted(view.secondsSeen.rbegin(), view.secondsSeen.rend())) << "the countdown only goes down";
    EXPECT_EQ(view.secondsSeen.back(), 0.0);
    EXPECT_GT(*std::max_element(view.peaks.begin(), view.peaks.end()), 0.4);
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_1.wav"));
    auto t = readWav(work.file(QStringLiteral("picrecwav/w_1.wav")));
    ASSERT_TRUE(t.isOk()) << t.error().toStdString();
    EXPECT_EQ(t.value().frames(), 2 * 22050);

    ASSERT_TRUE(session.lastTake().has_value());
    const TakeRecord& r = *session.lastTake();
    EXPECT_EQ(r.path, QStringLiteral("picrecwav/w_1.wav"));
    EXPECT_LE(r.requested, r.streamRunning);
    // The first frame is estimated back from the first read; frames the
    // server had buffered may place it a little before the stream ran, but
    // never after the first read.
    EXPECT_LT(r.firstFrame, r.streamRunning + std::chrono::seconds(1));
    EXPECT_GT(r.level.peakDbfs, -10.0);
}

// While a take runs, and while it is being stored, every other action is
// refused and leaves no trace, and a second take is not started. The
// warning about the silent take comes after the view has heard the end.
TEST_F(SessionTest, ActionsDuringATakeAreRefusedAndTheBoxesComeAfterItsEnd)
{
    ASSERT_TRUE(testing::stepAndWait(session));
    view.log.clear();
    int tried = 0;
    const auto tryEverything = [&] {
        ++tried;
        session.nextsti();
        session.presti();
        session.rec(QStringLiteral("1"));
        session.playrec();
        session.popupwin1();
        session.popupwin2();
        session.chooseparticipant();
    };
    view.onBlock = [&] {
        if (tried == 0)
            tryEverything();
    };
    view.onStoring = tryEverything;
    session.rec(QStringLiteral("1")); // nothing feeds the source: a silent take
    ASSERT_TRUE(waitIdle(session));
    EXPECT_EQ(tried, 2) << "once during the take, once while it was stored";
    EXPECT_EQ(st.showno, 1);
    EXPECT_EQ(log(), "started rec 1\nstoring\nended rec\nnotice 錄音可能無聲：可能是麥克風收不到聲音，也可能受試者在開始錄音前已作答。此題不計命名潛伏期，請檢查後重錄。");
}

// Each check before the capture ends rec with one box, and nothing is started.
struct CheckCase {
    const char* name;
    const char* entry;
    std::function<void(AppState&)> arrange;
    const char* box;
    bool folder = false; // a check of the folder, made off the GUI thread
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class CheckBeforeCapture : public SessionTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckBeforeCapture, RefusesWithOneBox)
{
    const CheckCase& c = GetParam();
    if (c.arrange)
        c.arrange(st);
    testing::StderrCapture err;
    session.rec(QString::fromUtf8(c.entry));
    ASSERT_TRUE(waitIdle(session));
    // "{cwd}": the working directory; the box names the folder by its full path.
    const QString box = QString::fromUtf8(c.box).replace(QStringLiteral("{cwd}"), QDir::currentPath());
    // The folder is checked on the store worker, the controls held meanwhile;
    // no block is ever captured.
    const std::string held = c.folder ? "started rec 1\nended rec\n" : "";
    EXPECT_EQ(log(), held + "box warn " + box.toStdString());
    EXPECT_EQ(view.blocks, 0);
    EXPECT_TRUE(err.text().startsWith(QStringLiteral("rec: "))) << err.text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Checks, CheckBeforeCapture,
    ::testing::Values(
        CheckCase{"not_an_integer", "2.5", {}, "錄音秒數「2.5」不是整數，未錄音。"},
        CheckCase{"too_long", "601", {}, "錄音秒數「601」超出範圍，未錄音。"},
        CheckCase{"unsafe_item_number", "1", [](AppState& st) { st.itemno = QStringLiteral("a/b"); },
                  "題號「a/b」無法作為錄音檔名，未錄音。"},
        CheckCase{"no_recording_folder", "1", [](AppState&) { QDir(QStringLiteral("picrecwav")).removeRecursively(); },
                  "錄音目錄「{cwd}/picrecwav」不存在，未錄音。", true},
        // A file where the participant's folder would be: nothing is captured.
        CheckCase{"participant_folder_blocked", "1",
                  [](AppState& st) {
                      st.participant = QStringLiteral(u"王小明");
                      QFile blocker(QStringLiteral(u"picrecwav/王小明"));
                      ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
                  },
                  "受試者的錄音目錄「picrecwav/王小明」無法建立或無法寫入，未錄音。", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The journal's records as field lists, the header first (without the byte
// order mark). No field of these tests holds a comma or a quote.
QList<QStringList> journalRecords(const QString& path = QStringLiteral("picrecwav/journal.csv"))
{
    QList<QStringList> out;
    const QString text = QString::fromUtf8(testing::fileBytes(path).mid(3));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << line.split(u',');
    return out;
}

QString column(const QList<QStringList>& records, int row, const char* name)
{
    const qsizetype at = records.front().indexOf(QLatin1String(name));
    return at < 0 || row >= records.size() ? QStringLiteral("<none>") : records.at(row).value(at);
}

// Every take saved gets a row with what was on display; a re-take keeps the
// earlier take under replaced/ and names it in its row; a save that fails
// and is not tried again adds no row.
TEST_F(SessionTest, TakesAreJournaledAndARetakeKeepsTheEarlierOne)
{
    tone(441);
    // From before each row's step to after its take: the picture-to-capture
    // time lies within.
    std::vector<double> stepToEndMs;
    const auto clockFrom = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(testing::stepAndWait(session));
    session.rec(QStringLiteral("1"));
    ASSERT_TRUE(waitIdle(session));
    stepToEndMs.push_back(clockFrom(start));
    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(testing::stepAndWait(session));
    session.rec(QStringLiteral("1"));
    ASSERT_TRUE(waitIdle(session));
    stepToEndMs.push_back(clockFrom(start));
    const QByteArray earlier = testing::fileBytes(QStringLiteral("picrecwav/w_2.wav"));
    session.rec(QStringLiteral("2"));
    ASSERT_TRUE(waitIdle(session));
    stepToEndMs.push_back(clockFrom(start)); // the re-take keeps its step's onset
    ASSERT_TRUE(session.lastTake().has_value());
    const QString kept = session.lastTake()->replaced;
    EXPECT_TRUE(kept.startsWith(QStringLiteral("picrecwav/replaced/w_2_"))) << kept.toStdString();
    EXPECT_EQ(testing::fileBytes(kept), earlier) << "the earlier take, byte for byte";

    const QList<QStringList> rows = journalRecords();
    ASSERT_EQ(rows.size(), 4) << log();
    const std::vector<std::vector<std::pair<const char*, QString>>> expected{
        {{"position", "1"}, {"itemno", "1"}, {"picname", "p1.png"}, {"showord", "w1"}, {"seconds", "1"},
         {"file", "picrecwav/w_1.wav"}, {"replaced", ""}, {"frames", "22050"}, {"rate", "22050"},
         {"participant", ""}, {"session", ""}, {"retake", "0"}},
        {{"position", "2"}, {"itemno", "2"}, {"file", "picrecwav/w_2.wav"}, {"replaced", ""}, {"frames", "22050"},
         {"retake", "0"}},
        {{"position", "2"}, {"itemno", "2"}, {"seconds", "2"}, {"file", "picrecwav/w_2.wav"}, {"replaced", kept},
         {"frames", "44100"}, {"list", "lomira.csv"}, {"retake", "1"}, {"naming_latency_ms", ""}},
    };
    for (int row = 1; row <= 3; ++row) {
        for (const auto& [name, value] : expected.at(static_cast<std::size_t>(row - 1)))
            EXPECT_EQ(column(rows, row, name), value) << "row " << row << ", column " << name;
        bool isNumber = false;
        const double onsetToCapture = column(rows, row, "picture_to_capture_ms").toDouble(&isNumber);
        EXPECT_TRUE(isNumber) << "row " << row;
        EXPECT_LE(onsetToCapture, stepToEndMs.at(static_cast<std::size_t>(row - 1))) << "row " << row;
        EXPECT_GT(column(rows, row, "peak_dbfs").toDouble(), -10.0) << "row " << row;
    }

    view.log.clear();
    testhooks::versionStep = [](const char*) { return Status::fail(QStringLiteral("injected")); };
    session.rec(QStringLiteral("1"));
    ASSERT_TRUE(waitIdle(session));
    testhooks::versionStep = nullptr;
    // The reason in the examiner's words, the full path; cancelled, the
    // take is kept in the data folder, and a box says where.
    const QString text = view.log.join(u'\n');
    EXPECT_TRUE(text.startsWith(QStringLiteral("started rec 1\nstoring\nended rec\nbox askRetry 錄音已完成，但無法存入「") +
                                QDir::toNativeSeparators(QFileInfo(QStringLiteral("picrecwav/w_2.wav")).absoluteFilePath())))
        << log();
    EXPECT_TRUE(text.contains(QStringLiteral("box warn 錄音沒有存進測驗資料夾，已另存為「"))) << log();
    EXPECT_TRUE(text.contains(QStringLiteral("未存錄音"))) << log();
    EXPECT_EQ(journalRecords().size(), 4) << "a take not saved has no row";
    EXPECT_EQ(testing::fileBytes(kept), earlier);
}

// Every path below `root`, folders with a trailing '/', sorted; the
// versions' times replaced by "T", since they are the takes' own.
QStringList tree(const QString& root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString relative = QDir(QDir(root).absolutePath()).relativeFilePath(QFileInfo(path).absoluteFilePath());
        relative.replace(QRegularExpression(QStringLiteral("_\\d{8}-\\d{6}\\.\\d{3}")), QStringLiteral("_T"));
        out << relative + (QFileInfo(path).isDir() ? QStringLiteral("/") : QString());
    }
    out.sort();
    return out;
}

// Two participants tested one after the other in the same folder, on the
// real sound path: each one's takes, versions and journal in their own
// folder, nothing in picrecwav/ itself. The change asks first and starts
// again at the opening instruction with the list unchanged; the list chosen
// from the menu is named relative to the test folder.
TEST_F(SessionTest, TwoParticipantsKeepTheirTakesApart)
{
    tone(441);
    work.list(QStringLiteral("second.csv"), 2, QStringLiteral("s"), 11);
    dialogs.inner.files << work.file(QStringLiteral("second.csv"));
    session.popupwin1();
    dialogs.inner.participants << Dialogs::ParticipantAnswer{QStringLiteral("P01"), QString()};
    session.chooseparticipant(); // nothing under way: no question first
    ASSERT_TRUE(testing::stepAndWait(session));
    session.rec(QStringLiteral("1"));
    ASSERT_TRUE(waitIdle(session));
    const QByteArray firstTake = testing::fileBytes(QStringLiteral("picrecwav/P01/w_11.wav"));
    session.rec(QStringLiteral("1")); // a retake at the same step
    ASSERT_TRUE(waitIdle(session));
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/P01/w_11.wav"));

    view.log.clear();
    dialogs.inner.answers << true;
    dialogs.inner.participants << Dialogs::ParticipantAnswer{QStringLiteral(u" 王小明"), QStringLiteral("T1")};
    session.chooseparticipant();
    EXPECT_EQ(log(), "box askYesNo 測驗進行中。更換受試者後會回到開頭的說明，從第一題重新開始（題目清單不變）。\n"
                     "box askParticipant P01|\nstudy 王小明 T1\nopening 0");
    EXPECT_EQ(st.showno, 0);
    EXPECT_EQ(st.itemno, QStringLiteral("0"));
    EXPECT_EQ(st.filename1, QString()) << "the earlier participant's take is not the one to play";
    EXPECT_EQ(st.to_show.size(), 2) << "the list stays";
    ASSERT_TRUE(testing::stepAndWait(session));
    EXPECT_EQ(st.itemno, QStringLiteral("11")) << "from the first item again";
    session.rec(QStringLiteral("1"));
    ASSERT_TRUE(waitIdle(session));
    EXPECT_EQ(st.filename1, QStringLiteral(u"picrecwav/王小明/T1/w_11.wav"));

    const QStringList layout = tree(QStringLiteral("picrecwav"));
    EXPECT_EQ(layout, (QStringList{u"P01/"_qs, u"P01/journal.csv"_qs, u"P01/replaced/"_qs, u"P01/replaced/w_11_T.wav"_qs,
                                   u"P01/w_11.wav"_qs, u"王小明/"_qs, u"王小明/T1/"_qs, u"王小明/T1/journal.csv"_qs,
                                   u"王小明/T1/w_11.wav"_qs}));
    const QStringList versions = QDir(QStringLiteral("picrecwav/P01/replaced")).entryList(QDir::Files);
    ASSERT_EQ(versions.size(), 1);
    EXPECT_EQ(testing::fileBytes(QStringLiteral("picrecwav/P01/replaced/") + versions.front()), firstTake);

    const QList<QStringList> first = journalRecords(QStringLiteral("picrecwav/P01/journal.csv"));
    const QList<QStringList> second = journalRecords(QStringLiteral(u"picrecwav/王小明/T1/journal.csv"));
    ASSERT_EQ(first.size(), 3);
    ASSERT_EQ(second.size(), 2);
    const std::vector<std::tuple<const QList<QStringList>*, int, std::vector<std::pair<const char*, QString>>>> expected{
        {&first, 1, {{"participant", "P01"}, {"session", ""}, {"list", "second.csv"}, {"file", "picrecwav/P01/w_11.wav"},
                     {"replaced", ""}, {"retake", "0"}}},
        {&first, 2, {{"participant", "P01"}, {"retake", "1"}, {"naming_latency_ms", ""},
                     {"replaced", QStringLiteral("picrecwav/P01/replaced/") + versions.front()}}},
        {&second, 1, {{"participant", u"王小明"_qs}, {"session", "T1"}, {"list", "second.csv"}, {"position", "1"},
                      {"file", u"picrecwav/王小明/T1/w_11.wav"_qs}, {"replaced", ""}, {"retake", "0"}}},
    };
    for (const auto& [records, row, fields] : expected)
        for (const auto& [name, value] : fields)
            EXPECT_EQ(column(*records, row, name), value) << (records == &first ? "P01" : "王小明") << " row " << row
                                                          << ", column " << name;
    // The answer is the tone, there from the take's first frame: the voice
    // onset stays in the retake's row, only the latency goes.
    EXPECT_NE(column(first, 2, "picture_to_capture_ms"), QString());

    // What a study's folder looks like, for whoever reads the test's output.
    std::cout << "picrecwav/\n";
    for (const QString& path : layout)
        std::cout << "  " << path.toStdString() << '\n';
    for (const QString& journal : {u"picrecwav/P01/journal.csv"_qs, u"picrecwav/王小明/T1/journal.csv"_qs})
        std::cout << journal.toStdString() << ":\n" << testing::fileBytes(journal).mid(3).toStdString();
}

// Without a participant the takes go into picrecwav/ as before; a journal
// begun there by an earlier version goes on in its own order, its header
// widened by the columns it lacked, its rows untouched.
TEST_F(SessionTest, WithoutAParticipantAnEarlierJournalGoesOnInItsOwnColumns)
{
    const QByteArray earlierHeader = "time,list,position,itemno,picname,showord,seconds,file,replaced,frames,rate,"
                                     "peak_dbfs,clipped_percent,overflows,picture_to_capture_ms,voice_onset_ms,"
                                     "naming_latency_ms";
    const QByteArray earlierRows = "2026-12-01T09:00:00.000+08:00,lomira.csv,1,1,p1.png,w1,2,picrecwav/w_1.wav,,44100,"
                                   "22050,-6.0,0.00,0,812.5,402.0,1214.5\r\n";
    work.write(QStringLiteral("picrecwav/journal.csv"), "\xEF\xBB\xBF" + earlierHeader + "\r\n" + earlierRows);
    tone(441);
    ASSERT_TRUE(testing::stepAndWait(session));
    ASSERT_TRUE(testing::stepAndWait(session));
    session.rec(QStringLiteral("1"));
    ASSERT_TRUE(waitIdle(session));
    EXPECT_EQ(tree(QStringLiteral("picrecwav")), (QStringList{u"journal.csv"_qs, u"w_2.wav"_qs}));
    const QByteArray bytes = testing::fileBytes(QStringLiteral("picrecwav/journal.csv"));
    const QByteArray widened = "\xEF\xBB\xBF" + earlierHeader + ",participant,session,retake,partial,input_device,speech_end_ms,speech_at_start,silent,fingerprint\r\n";
    ASSERT_TRUE(bytes.startsWith(widened + earlierRows)) << bytes.toStdString();
    const QList<QStringList> rows = journalRecords();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(2).size(), rows.at(0).size()) << bytes.toStdString();
    EXPECT_EQ(column(rows, 2, "file"), QStringLiteral("picrecwav/w_2.wav"));
    EXPECT_EQ(column(rows, 2, "participant"), QString());
    EXPECT_EQ(column(rows, 2, "retake"), QStringLiteral("0"));
    EXPECT_EQ(column(rows, 2, "partial"), QStringLiteral("0"));
    EXPECT_EQ(column(rows, 2, "frames"), QStringLiteral("22050"));
}

// A journal that cannot be written is reported; the take is saved all the same.
TEST_F(SessionTest, AJournalThatCannotBeWrittenDoesNotCostTheTake)
{
    ASSERT_TRUE(QDir().mkdir(QStringLiteral("picrecwav/journal.csv")));
    tone(441);
    ASSERT_TRUE(testing::stepAndWait(session));
    view.log.clear();
    session.rec(QStringLiteral("1"));
    ASSERT_TRUE(waitIdle(session));
    EXPECT_EQ(log(), "started rec 1\nstoring\nended rec\nbox warn 錄音已存入「picrecwav/w_1.wav」，但無法寫入錄音紀錄「picrecwav/journal.csv」。");
    auto t = readWav(work.file(QStringLiteral("picrecwav/w_1.wav")));
    ASSERT_TRUE(t.isOk()) << t.error().toStdString();
    EXPECT_EQ(t.value().frames(), 22050);
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_1.wav"));
}

// An answer already under way when the take starts (the tone, stopped after
// the take's first second, over steady noise): the take is kept and
// journaled, and a box after it advises recording the item again.
TEST_F(SessionTest, SpeechAtTheStartOfTheTakeIsReported)
{
    // Noise at about -45 dBFS for longer than the take, beside the tone.
    std::vector<std::int16_t> noise(static_cast<std::size_t>(20 * 22050));
    std::mt19937 rng(7);
    std::normal_distribution<double> gauss(0.0, 184.0);
    for (auto& s : noise)
        s = static_cast<std::int16_t>(std::clamp(gauss(rng), -32768.0, 32767.0));
    const QString noiseFile = work.file(QStringLiteral("noise.wav"));
    ASSERT_TRUE(saveWavAtomic(noiseFile, noise, 22050).isOk());

    ASSERT_TRUE(testing::stepAndWait(session));
    tone(330, 0.3);
    std::string error;
    ASSERT_TRUE(shared()->playOnce(noiseFile.toStdString(), error)) << error;
    view.log.clear();
    view.onBlock = [&] {
        if (view.blocks == 20) // one second into the take
            shared()->stopTone();
    };
    session.rec(QStringLiteral("3"));
    ASSERT_TRUE(waitIdle(session));
    EXPECT_EQ(log(), "started rec 3\nstoring\nended rec\nnotice 錄音開始時已有語音：受試者可能在開始錄音前已作答，答案開頭被截掉。此題不計命名潛伏期。");
    ASSERT_TRUE(session.lastTake().has_value());
    EXPECT_TRUE(session.lastTake()->speechAtStart);
    EXPECT_TRUE(session.lastTake()->journaled);
    EXPECT_EQ(st.filename1, QStringLiteral("picrecwav/w_1.wav"));
}

// Playback: nothing recorded yet is refused; a take played at the last item
// ends the test with "The end", after the view has heard the end.
TEST_F(SessionTest, PlaybackAtTheLastItemEndsWithTheEnd)
{
    session.playrec();
    EXPECT_EQ(log(), "box warn 尚未錄音，沒有可播放的錄音。");
    ASSERT_TRUE(testing::stepAndWait(session));
    ASSERT_TRUE(testing::stepAndWait(session));
    ASSERT_TRUE(testing::stepAndWait(session));
    tone(441);
    session.rec(QStringLiteral("1"));
    ASSERT_TRUE(waitIdle(session));
    view.log.clear();
    session.playrec();
    EXPECT_EQ(*session.busy(), AudioAction::playing);
    ASSERT_TRUE(waitIdle(session));
    EXPECT_EQ(log(), "started play 1\nended play\nbox inform 測試完畢，請檢視錄音音檔!");
}

// The picture starts the take, without a click on the record button: the
// input runs before the picture is shown, and the take holds its frames
// from the picture's onset. A word played just after the onset, after
// 250, 500 or 1000 ms of silence, is in the take whole, and its latency
// lies between what the harness saw: no sooner than the player was started
// plus the word's silence, no later than another client of the sound
// server heard it.
class PictureStartsTheTake : public SessionTest, public ::testing::WithParamInterface<int> {};

TEST_P(PictureStartsTheTake, WithTheWordWhole)
{
    const int silenceMs = GetParam();
    const std::string word = work.file(QStringLiteral("word.wav")).toStdString();
    ASSERT_TRUE(soundpath::writeWordAfter(word, silenceMs));
    soundpath::Arrivals arrivals(*shared());
    std::string error;
    ASSERT_TRUE(arrivals.start(error)) << error;
    std::chrono::steady_clock::time_point onset, played;
    view.onPicture = [&] {
        // As the window's first painting of the picture.
        onset = std::chrono::steady_clock::now();
        session.picturePainted(onset);
        played = std::chrono::steady_clock::now();
        std::string e;
        EXPECT_TRUE(shared()->playOnce(word, e)) << e;
    };
    session.setRecordOnPicture(true);
    session.nextsti(QStringLiteral("2"));
    ASSERT_TRUE(testing::runUntil([&] { return session.busy().has_value(); }, 30000, 5)) << log();
    ASSERT_TRUE(waitIdle(session));
    shared()->waitPlayed();
    const auto heard = arrivals.firstLoud(played, 2000);
    ASSERT_TRUE(heard.has_value()) << "the word reached the source";
    EXPECT_EQ(log(), "item 1 w1\npicture\nstarted rec 2\nstoring\nended rec");

    const QList<QStringList> records = journalRecords();
    ASSERT_EQ(records.size(), 2) << "one take, without a click on the record button";
    EXPECT_EQ(column(records, 1, "frames"), QStringLiteral("44100"));
    EXPECT_EQ(column(records, 1, "retake"), QStringLiteral("0"));
    EXPECT_EQ(column(records, 1, "speech_at_start"), QStringLiteral("0"));
    EXPECT_EQ(column(records, 1, "silent"), QStringLiteral("0"));
    const double toCapture = column(records, 1, "picture_to_capture_ms").toDouble();
    EXPECT_LE(toCapture, 0.05) << "the take begins at the onset";
    EXPECT_GT(toCapture, -60.0) << "within a block of it";
    const QString latencyText = column(records, 1, "naming_latency_ms");
    ASSERT_FALSE(latencyText.isEmpty()) << "the word is in the take";
    const double latency = latencyText.toDouble();
    const auto ms = [&](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - onset).count();
    };
    EXPECT_GE(latency, ms(played) + silenceMs - 15) << "not before the player was started";
    EXPECT_LE(latency, ms(*heard) + 15) << "not after another client heard it";
    const double end = column(records, 1, "speech_end_ms").toDouble();
    EXPECT_NEAR(end - column(records, 1, "voice_onset_ms").toDouble(), 400, 30) << "the word whole";
}

INSTANTIATE_TEST_SUITE_P(Silences, PictureStartsTheTake, ::testing::Values(250, 500, 1000),
                         [](const auto& info) { return "after_" + std::to_string(info.param) + "_ms"; });

// A list that runs by itself: one 下一題, then every item in turn, each with
// a take from its picture's onset, a blank and the fixation cross between
// them. F8 during the first take pauses after it: nothing more happens, and
// the state says so; F8 again goes on to the end.
TEST_F(SessionTest, AListThatRunsByItselfTakesEachItemInTurnAndPauses)
{
    st.gapMs = 300;
    view.onPicture = [&] { session.picturePainted(std::chrono::steady_clock::now()); };
    bool paused = false;
    view.onBlock = [&] {
        if (!paused && st.showno == 1) {
            paused = true;
            session.pauseRun();
        }
    };
    session.setRecordOnPicture(true);
    session.setAutoNext(true);
    session.nextsti(QStringLiteral("1"));
    ASSERT_TRUE(testing::runUntil([&] { return journalRecords().size() == 2 && !session.busy(); }, 60000, 5)) << log();
    // Paused: as long as a take and three pauses, nothing more.
    testing::runUntil([] { return false; }, 1000 + 3 * st.gapMs, 20);
    EXPECT_EQ(st.showno, 1) << log();
    EXPECT_EQ(journalRecords().size(), 2);
    EXPECT_TRUE(session.runActive() && session.runPaused());
    EXPECT_EQ(view.run, texts::runPaused());

    session.pauseRun();
    ASSERT_TRUE(testing::runUntil([&] { return !session.runActive(); }, 60000, 5)) << log();
    const QList<QStringList> records = journalRecords();
    ASSERT_EQ(records.size(), 4) << "a take per item";
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(column(records, row, "position"), QString::number(row));
        EXPECT_EQ(column(records, row, "itemno"), QString::number(row));
        EXPECT_EQ(column(records, row, "retake"), QStringLiteral("0"));
        EXPECT_LE(column(records, row, "picture_to_capture_ms").toDouble(), 0.05) << "row " << row;
    }
    EXPECT_EQ(view.run, texts::runEnded());
    // Between two items: the blank, the cross, then the next item.
    const QString text = view.log.join(u'\n');
    const qsizetype second = text.indexOf(QStringLiteral("item 2 w2"));
    ASSERT_GE(second, 0) << log();
    const QString before = text.left(second);
    EXPECT_GT(before.lastIndexOf(QStringLiteral("fixation")), before.lastIndexOf(QStringLiteral("blank"))) << log();
    EXPECT_GE(before.lastIndexOf(QStringLiteral("blank")), before.lastIndexOf(QStringLiteral("ended rec"))) << log();
}

// The participant's folder is made by the first take, not when the code is
// given: a participant never recorded leaves no folder behind.
TEST_F(SessionTest, AParticipantsFolderIsMadeByTheFirstTake)
{
    const auto codes = makeStudyCodes(QStringLiteral("P07"), QString());
    ASSERT_TRUE(codes.isOk()) << codes.error().toStdString();
    session.setStudyCodes(codes.value());
    ASSERT_TRUE(testing::stepAndWait(session));
    bool thereDuringTheTake = true;
    view.onBlock = [&] { thereDuringTheTake = QFileInfo::exists(QStringLiteral("picrecwav/P07")); };
    tone(441);
    session.rec(QStringLiteral("1"));
    ASSERT_TRUE(waitIdle(session));
    EXPECT_FALSE(thereDuringTheTake) << "the folder waits for the take to be saved";
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("picrecwav/P07/w_1.wav"))) << log();
}

} // namespace
} // namespace orvanti
