// The review's session without a window: the keys' table of the review
// model played through the session, its writer on the executor and its
// mailbox; a close while a write is under way, and the rescue of a failed
// write (try again, save elsewhere, cancel, give the marks up); the folder
// read again while a write is under way; a folder held by another window,
// opened afresh once let go; and the writer's retries of a file in use.
// Every write of these tests is held until the test lets it go, so that
// "under way" is a state the test makes, not a race it hopes to win.
#include "session/texts.h"
#include "support/reviewfolder.h"
#include "support/reviewkeys.h"
#include "storage/atomicfile.h"
#include "session/reviewsession.h"
#include "support/printers.h"
#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace orvanti {
namespace {

using testing::at;
using testing::KeysCase;
using testing::recordTake;
using testing::ScriptedDialogs;

constexpr int waitMs = 60000;

// Writes held at a gate until the test opens it; the first `failures` of
// them then fail for want of permission, the rest go to disk.
class HeldWrites {
public:
    explicit HeldWrites(int failures = 0) : state_(std::make_shared<State>()) { state_->failures = failures; }
    // Shared with the writer's thread, which may still run when the test ends.
    BackgroundWriter::WriteFile write() const
    {
        return [state = state_](const QString& path, const QByteArray& bytes) {
            {
                std::unique_lock lock(state->mutex);
                ++state->arrived;
                state->wake.notify_all();
                state->wake.wait(lock, [&] { return state->open; });
                if (state->failures-- > 0)
                    return Status::fail(Reason::of(ReasonKind::noPermission, path, u"denied"_qs));
            }
            return writeFileAtomic(path, bytes);
        };
    }
    // Waits until a write has come to the gate.
    void waitForAWrite() const
    {
        std::unique_lock lock(state_->mutex);
        state_->wake.wait(lock, [&] { return state_->arrived > 0; });
    }
    void open() const
    {
        const std::lock_guard lock(state_->mutex);
        state_->open = true;
        state_->wake.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable wake;
        bool open = false;
        int failures = 0;
        int arrived = 0;
    };
    std::shared_ptr<State> state_;
};

// A participant's folder of three takes, and sessions on it that play
// nothing (no audio engine) and answer their boxes from a script.
class Session : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        folder_ = tmp_.path() + u"/picrecwav/P01"_qs;
        ASSERT_TRUE(QDir().mkpath(folder_));
        testing::recordThreeTakes(folder_);
    }
    void TearDown() override { held_.open(); }
    // A session on the folder once it has been read, its first take drawn.
    std::unique_ptr<ReviewSession> open(BackgroundWriter::WriteFile write = {})
    {
        auto session = std::make_unique<ReviewSession>(dialogs_, u"pic/"_qs, std::move(write), Examiner::first, nullptr);
        session->openFolder(folder_);
        EXPECT_TRUE(QTest::qWaitFor([&] { return session->model() != nullptr; }, waitMs)) << session->status().toStdString();
        if (session->model())
            drawn(*session);
        return session;
    }
    // Waits until the selected take is drawn, as the examiner waits to see
    // it before clicking on it; a missing take is never drawn.
    static void drawn(const ReviewSession& s)
    {
        const ReviewModel& m = *s.model();
        if (m.selected() >= 0 && !m.take(m.selected()).missing) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return s.signalShown(); }, waitMs)) << s.status().toStdString();
        }
    }
    static void written(const ReviewSession& s)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !s.model()->writesPending(); }, waitMs)) << s.status().toStdString();
    }
    QStringList rows() const { return testing::scoreRowsOnDisk(folder_); }
    QStringList boxes() const
    {
        QStringList kinds;
        for (const testing::ShownBox& box : dialogs_.shown)
            kinds << box.kind;
        return kinds;
    }

    QTemporaryDir tmp_;
    QString folder_;
    ScriptedDialogs dialogs_;
    HeldWrites held_;
};

// ------------------------------------------------ the keys' table

class SessionKeys : public Session, public ::testing::WithParamInterface<KeysCase> {};

// The model's table, each key forwarded as the window forwards it, a click
// on a drawing 3000 px wide showing 0..3000 ms: the rows written by the
// writer on the executor are the rows the model gives.
TEST_P(SessionKeys, GiveTheRowsOfScoresCsvThroughTheWriter)
{
    const KeysCase& c = GetParam();
    if (c.thirdMissing) {
        ASSERT_TRUE(QFile::remove(folder_ + u"/w_3.wav"_qs));
    }
    auto s = open();
    ASSERT_NE(s->model(), nullptr);
    s->setExaminer(u" 林 "_qs);
    s->setAutoAdvance(c.autoAdvance);
    QStringList plays;
    int lists = 0;
    QObject::connect(s.get(), &ReviewSession::playRequested,
                     [&](const ReviewModel::PlaySpan& span) { plays << testing::playText(span); });
    QObject::connect(s.get(), &ReviewSession::itemsChanged, [&] { ++lists; });
    for (const testing::Key& k : c.keys) {
        drawn(*s);
        if (k.key == 0)
            s->click(k.clickMs, 3000, 0, 3000);
        else if (k.key == -1)
            s->select(k.modifiers);
        else
            s->key(k.key, k.modifiers);
    }
    EXPECT_EQ(s->model()->selected(), c.selected);
    EXPECT_EQ(plays, c.plays);
    written(*s);
    EXPECT_FALSE(s->model()->saveFailure()) << s->status().toStdString();
    EXPECT_TRUE(s->closable());
    if (c.rows.isEmpty()) {
        EXPECT_FALSE(QFile::exists(folder_ + u"/scores.csv"_qs));
        EXPECT_EQ(lists, 0) << "no write, no report";
        return;
    }
    EXPECT_EQ(rows(), c.rows);
    EXPECT_GT(lists, 0) << "each write reported, and the list told";
    for (int i = 0; i < s->model()->count(); ++i)
        if (const ScoreMark* mark = s->model()->mark(i)) {
            EXPECT_EQ(mark->checkedBy, u"林"_qs) << "take " << i;
        }
}

INSTANTIATE_TEST_SUITE_P(Sequences, SessionKeys, ::testing::ValuesIn(testing::keysCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------ the close

struct CloseCase {
    const char* name;
    int failures; // of the held write and those after it
    QList<Dialogs::SaveAnswer> saveAnswers;
    QList<bool> yesNo;
    QStringList boxes; // what was shown, in order
    bool closes;
    QString where; // the file holding the mark afterwards: scores.csv, elsewhere.csv, beside (scores-unsaved-*.csv); empty: none
};
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Close : public Session, public ::testing::WithParamInterface<CloseCase> {};

// A score, and a close while its write is under way: the close waits; the
// write then succeeds or fails, and the box answers as the row says. The
// window closes only once the mark is on disk somewhere, or the examiner
// agreed to a close that keeps it beside scores.csv and was told where.
TEST_P(Close, WithAWriteUnderWayLosesNoMark)
{
    const CloseCase& c = GetParam();
    held_ = HeldWrites(c.failures);
    dialogs_.saveAnswers = c.saveAnswers;
    dialogs_.answers = c.yesNo;
    const QString elsewhere = tmp_.path() + u"/elsewhere.csv"_qs;
    dialogs_.savePaths = {elsewhere};
    auto s = open(held_.write());
    ASSERT_NE(s->model(), nullptr);
    int closed = 0;
    QObject::connect(s.get(), &ReviewSession::closeNow, [&] { ++closed; });
    QList<ReasonKind> failures;
    QObject::connect(s.get(), &ReviewSession::writeFailed, [&](const Reason& why) { failures << why.kind; });

    ASSERT_TRUE(s->key(Qt::Key_1, 0));
    held_.waitForAWrite();
    EXPECT_FALSE(s->askToClose()) << "the write is under way";
    EXPECT_EQ(s->status(), texts::review::waitingForWrites());
    held_.open();
    const auto settled = [&] { return closed > 0 || boxes().size() >= c.boxes.size(); };
    ASSERT_TRUE(QTest::qWaitFor(settled, waitMs)) << dialogs_.summary().toStdString();
    if (c.closes) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return closed > 0; }, waitMs)) << dialogs_.summary().toStdString();
    }
    EXPECT_EQ(boxes(), c.boxes) << dialogs_.summary().toStdString();
    EXPECT_EQ(failures.size(), c.failures);
    EXPECT_EQ(closed > 0, c.closes);
    if (!c.boxes.isEmpty() && c.boxes.front() == u"askAboutFailedSave"_qs) {
        const QString text = dialogs_.shown.front().text;
        EXPECT_TRUE(text.contains(QDir::toNativeSeparators(folder_ + u"/scores.csv"_qs))) << text.toStdString();
        EXPECT_TRUE(text.contains(u"沒有權限"_qs)) << text.toStdString();
        EXPECT_FALSE(text.contains(u"denied"_qs)) << text.toStdString();
    }
    if (!c.closes) {
        EXPECT_FALSE(s->closable());
        EXPECT_TRUE(s->model()->unsaved(0));
        EXPECT_TRUE(s->notice().contains(u"未儲存"_qs)) << s->notice().toStdString();
        return;
    }
    EXPECT_TRUE(s->askToClose()) << "the window's close that follows is taken";
    QString holder;
    if (c.where == u"beside"_qs) {
        const QStringList kept = QDir(folder_).entryList({u"scores-unsaved-*.csv"_qs}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        holder = folder_ + u'/' + kept.front();
        EXPECT_TRUE(dialogs_.shown.back().text.contains(QDir::toNativeSeparators(holder))) << dialogs_.summary().toStdString();
    } else {
        holder = c.where == u"scores.csv"_qs ? folder_ + u"/scores.csv"_qs : elsewhere;
    }
    // Saved only to another file: the notice says that scores.csv lacks it.
    if (c.where == u"elsewhere.csv"_qs) {
        EXPECT_EQ(s->notice().toStdString(), texts::review::savedElsewhereNotice(1, u"scores.csv"_qs).toStdString());
    }
    QFile file(holder);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << holder.toStdString();
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(u"正確"_qs));
}

using Answer = Dialogs::SaveAnswer;

INSTANTIATE_TEST_SUITE_P(
    Answers, Close,
    ::testing::Values(
        CloseCase{"written_then_closed", 0, {}, {}, {}, true, u"scores.csv"_qs},
        CloseCase{"failed_then_tried_again", 1, {Answer::retry}, {}, {u"askAboutFailedSave"_qs}, true, u"scores.csv"_qs},
        CloseCase{"failed_then_saved_elsewhere", 1, {Answer::saveElsewhere}, {},
                  {u"askAboutFailedSave"_qs, u"saveFile"_qs}, true, u"elsewhere.csv"_qs},
        CloseCase{"failed_then_cancelled_and_kept_open", 1, {Answer::cancel}, {false},
                  {u"askAboutFailedSave"_qs, u"askYesNo"_qs}, false, {}},
        CloseCase{"failed_then_given_up_and_kept_beside", 1, {Answer::cancel}, {true},
                  {u"askAboutFailedSave"_qs, u"askYesNo"_qs, u"inform"_qs}, true, u"beside"_qs},
        CloseCase{"failed_again_after_a_retry_asks_again", 2, {Answer::retry, Answer::cancel}, {false},
                  {u"askAboutFailedSave"_qs, u"askAboutFailedSave"_qs, u"askYesNo"_qs}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Marks left unsaved when the session goes at once (the program ends): the
// write under way is waited for, its failure taken in, and the marks kept
// beside scores.csv.
TEST_F(Session, GoingAtOnceKeepsTheMarksAFailedWriteLeft)
{
    held_ = HeldWrites(1);
    {
        auto s = open(held_.write());
        ASSERT_NE(s->model(), nullptr);
        ASSERT_TRUE(s->key(Qt::Key_2, 0));
        held_.waitForAWrite();
        held_.open();
    }
    const QStringList kept = QDir(folder_).entryList({u"scores-unsaved-*.csv"_qs}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    QFile file(folder_ + u'/' + kept.front());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(u"錯誤"_qs));
    EXPECT_TRUE(dialogs_.shown.isEmpty()) << "no box once the window is gone: " << dialogs_.summary().toStdString();
}

// ------------------------------------------------ the folder read again

struct RescanCase {
    const char* name;
    testing::JournalTake saved; // saved while the write of item 1's score is under way
    QString changed;            // the items the status names
    int take;                   // the take then scored with 0
    QStringList rows;           // scores.csv afterwards
};
void PrintTo(const RescanCase& c, std::ostream* os) { *os << c.name; }

class RescanDuringAWrite : public Session, public ::testing::WithParamInterface<RescanCase> {};

// A take saved while the write of a score is under way: the folder is read
// again at once (the watcher), the list shows the take as it is now while the
// write still waits, the write's report then lands on the mark it was for,
// and the take is scored as any other once drawn.
TEST_P(RescanDuringAWrite, ShowsTheTakeAndLosesNoMark)
{
    const RescanCase& c = GetParam();
    auto s = open(held_.write());
    ASSERT_NE(s->model(), nullptr);
    ASSERT_TRUE(s->key(Qt::Key_1, 0));
    held_.waitForAWrite();
    recordTake(folder_, c.saved);
    const QString status = texts::review::takesChanged({c.changed});
    // The take's file and then its journal row: read again until both are seen.
    const auto seen = [&] {
        for (int i = 0; i < s->model()->count(); ++i)
            if (s->model()->take(i).itemno == c.saved.itemno)
                return s->model()->take(i).voiceOnsetMs == c.saved.voiceOnsetMs;
        return false;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->status() == status && seen(); }, waitMs)) << s->status().toStdString();
    EXPECT_TRUE(s->model()->writesPending()) << "read again while the write waits";
    held_.open();
    written(*s);
    EXPECT_FALSE(s->model()->saveFailure());
    EXPECT_FALSE(s->model()->unsaved(0)) << "the report lands on the mark it was for";
    s->select(c.take);
    drawn(*s);
    ASSERT_TRUE(s->key(Qt::Key_0, 0)) << s->status().toStdString();
    written(*s);
    EXPECT_EQ(rows(), c.rows);
    EXPECT_TRUE(s->closable());
}

INSTANTIATE_TEST_SUITE_P(
    Takes, RescanDuringAWrite,
    ::testing::Values(RescanCase{"a_new_item",
                                 {u"4"_qs, 4, 600.0, 40.0, false, at(40), u"P01"_qs, {}},
                                 u"4"_qs,
                                 3,
                                 {u"1||正確|540.0|0"_qs, u"2||||0"_qs, u"3||||0"_qs, u"4||無反應|640.0|0"_qs}},
                      RescanCase{"the_scored_item_again",
                                 {u"1"_qs, 1, 480.0, 40.0, false, at(500), u"P01"_qs, {}},
                                 u"1"_qs,
                                 0,
                                 {u"1||無反應|520.0|0"_qs, u"2||||0"_qs, u"3||||0"_qs}}),
    [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------ two windows, one folder

// The second window of a folder is read-only and refuses a score, saying
// why; once the first lets the folder go, a look at the lock opens it afresh
// and the second window scores.
TEST_F(Session, AFolderHeldByAnotherWindowOpensOnceLetGo)
{
    auto first = open();
    auto second = open();
    ASSERT_TRUE(first->model() && second->model());
    EXPECT_TRUE(first->editable());
    EXPECT_FALSE(second->editable());
    EXPECT_TRUE(second->notice().startsWith(u"唯讀"_qs)) << second->notice().toStdString();
    QList<ReviewModel::Refusal> refusals;
    QObject::connect(second.get(), &ReviewSession::refused, [&](ReviewModel::Refusal r) { refusals << r; });
    EXPECT_TRUE(second->key(Qt::Key_1, 0)) << "a refused key is taken, and explained";
    EXPECT_EQ(refusals, QList<ReviewModel::Refusal>{ReviewModel::Refusal::readOnly});
    EXPECT_TRUE(second->status().startsWith(u"唯讀，評分不會寫入"_qs)) << second->status().toStdString();

    first.reset();
    second->refreshLock();
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->editable(); }, waitMs)) << second->status().toStdString();
    drawn(*second);
    ASSERT_TRUE(second->key(Qt::Key_1, 0));
    written(*second);
    EXPECT_EQ(rows(), (QStringList{u"1||正確|540.0|0"_qs, u"2||||0"_qs, u"3||||0"_qs}));
}

// The first mark made without a name asks for one, once.
TEST_F(Session, TheFirstMarkWithoutANameAsksForOneOnce)
{
    auto s = open();
    ASSERT_NE(s->model(), nullptr);
    int asked = 0;
    QObject::connect(s.get(), &ReviewSession::examinerWanted, [&] { ++asked; });
    ASSERT_TRUE(s->key(Qt::Key_1, 0));
    EXPECT_EQ(s->status(), texts::review::examinerWanted());
    ASSERT_TRUE(s->key(Qt::Key_Return, 0));
    drawn(*s);
    ASSERT_TRUE(s->key(Qt::Key_2, 0));
    EXPECT_EQ(asked, 1);
    written(*s);
}

// ------------------------------------------------ the writer

struct WriteCase {
    const char* name;
    int failures;       // the writes that fail before one succeeds
    ReasonKind kind;    // how they fail
    int calls;          // the writes tried for one submit
    bool reportedOk;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class Writes : public ::testing::TestWithParam<WriteCase> {};

TEST_P(Writes, AFileInUseIsTriedAgainBeforeAFailureIsReported)
{
    const WriteCase& c = GetParam();
    auto calls = std::make_shared<std::atomic<int>>(0);
    QList<std::pair<quint64, bool>> reports;
    {
        Executor executor;
        BackgroundWriter writer(
            executor, [&](const QString&, const Status& s, quint64 g) { reports.append({g, s.isOk()}); },
            [calls, c](const QString& path, const QByteArray&) {
                return ++*calls <= c.failures ? Status::fail(Reason::of(c.kind, path, u"held"_qs)) : Status::ok();
            });
        writer.submit(u"/x/scores.csv"_qs, "a", 7);
        EXPECT_EQ(writer.waitIdle().isOk(), c.reportedOk);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !writer.busy(); }, waitMs)) << "reported on the owner's thread";
    }
    if (c.calls >= 0) {
        EXPECT_EQ(calls->load(), c.calls);
    } else {
        EXPECT_GT(calls->load(), 2) << "tried again until the retries ran out";
    }
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports.front().first, 7u);
    EXPECT_EQ(reports.front().second, c.reportedOk);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, Writes,
    ::testing::Values(WriteCase{"in_use_then_free", 2, ReasonKind::fileInUse, 3, true},
                      WriteCase{"no_permission_at_once", 5, ReasonKind::noPermission, 1, false},
                      WriteCase{"in_use_for_good", 1000000, ReasonKind::fileInUse, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
