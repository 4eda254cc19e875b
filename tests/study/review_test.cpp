// The review while the folder changes under it and while others use it:
// takes saved again or deleted during an open review, two reviews of one
// folder, a read-only scores.csv, the scratch files a killed save leaves,
// and the writes of scores.csv that fail.
#include "storage/atomicfile.h"
#include "storage/folderlock.h"
#include "folder/itemfile.h"
#include "storage/csv.h"
#include "folder/versions.h"
#include "study/export.h"
#include "study/reviewcommands.h"
#include "study/reviewmodel.h"
#include "study/textgrid.h"
#include "support/reviewfolder.h"
#include "storage/platformfile.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <barrier>
#include <thread>
#include <sstream>

namespace orvanti {
namespace {

using testing::at;
using testing::recordTake;

// Two takes of participant P01; scores.csv written by hand from the model.
class Review : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        folder_ = tmp_.path() + u"/picrecwav/P01"_qs;
        ASSERT_TRUE(QDir().mkpath(folder_));
        recordTake(folder_, {u"1"_qs, 1, 500.0, 40.0, false, at(10), u"P01"_qs, {}});
        recordTake(folder_, {u"2"_qs, 2, 300.0, 41.0, false, at(20), u"P01"_qs, {}});
    }
    ReviewFolder open(const QString& who = u"甲"_qs) const
    {
        auto data = openReviewFolder(folder_, who);
        EXPECT_TRUE(data.isOk()) << data.error().toStdString();
        return data ? std::move(data).value() : ReviewFolder{};
    }
    // The row of `item` in scores.csv on disk: "voice_onset_ms|score|take_saved|rerecorded_after_scoring".
    QString rowOnDisk(const QString& item) const
    {
        QFile file(folder_ + u"/scores.csv"_qs);
        if (!file.open(QIODevice::ReadOnly))
            return u"(no scores.csv)"_qs;
        const csv::Table table = csv::readTable(QString::fromUtf8(file.readAll()));
        const csv::Columns c(table.header);
        for (const csv::Record& r : table.rows)
            if (c.get(r.fields, "itemno") == item)
                return QStringList{c.get(r.fields, "voice_onset_ms"), c.get(r.fields, "score"),
                                   c.get(r.fields, "take_saved"), c.get(r.fields, "rerecorded_after_scoring")}
                    .join(u'|');
        return u"(no row)"_qs;
    }
    QTemporaryDir tmp_;
    QString folder_;
};

// A model whose writes land on disk at once.
struct Scoring {
    explicit Scoring(ReviewFolder data)
        : model(std::move(data), [](const QString& path, const QByteArray& bytes, quint64) {
              const Status s = writeFileAtomic(path, bytes);
              EXPECT_TRUE(s.isOk()) << s.error().toStdString();
          }, [] { return at(1000); })
    {
    }
    ReviewModel model;
};

// ------------------------------------------------ the folder changes

struct ChangeCase {
    const char* name;
    bool retake;        // item 1 recorded again; else its file deleted
    bool takeMissing;   // afterwards the list shows item 1 without its file
    QString scoredRow;  // item 1's row once scored again (empty: cannot be)
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class FolderChanges : public Review, public ::testing::WithParamInterface<ChangeCase> {};

// Scored before the change, the mark stays the earlier take's; the view
// must show the take as it is now before a key marks it.
TEST_P(FolderChanges, AreSeenAndNoMarkGoesToATakeNotShown)
{
    const ChangeCase& c = GetParam();
    Scoring s(open());
    ReviewModel& model = s.model;
    ASSERT_TRUE(model.scoreKey(1));
    const QString marked = u"500.0|正確|"_qs + localTimeText(at(10)) + u"|0"_qs;
    EXPECT_EQ(rowOnDisk(u"1"_qs), marked);

    if (c.retake)
        recordTake(folder_, {u"1"_qs, 1, 480.0, 40.0, false, at(500), u"P01"_qs, {}});
    else
        ASSERT_TRUE(QFile::remove(folder_ + u"/w_1.wav"_qs));

    auto now = readTakesNow(folder_, model.files());
    ASSERT_TRUE(now.isOk()) << now.error().toStdString();
    const ReviewModel::Changes changes = model.takesChanged(std::move(now).value());
    EXPECT_EQ(changes.items, QStringList{u"1"_qs});
    EXPECT_TRUE(changes.selectedChanged);
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.take(0).missing, c.takeMissing);
    EXPECT_TRUE(model.reRecorded(0) || c.takeMissing) << "the earlier take's mark is not this take's";

    EXPECT_FALSE(model.scoreKey(2)) << "a key on a take the view has not shown yet";
    EXPECT_EQ(model.refusal(), ReviewModel::Refusal::takeChanged);
    // A refusal tells of the last edit only: a key the model does not take
    // leaves none behind.
    EXPECT_FALSE(model.key(Qt::Key_Tab, 0));
    EXPECT_EQ(model.refusal(), ReviewModel::Refusal::none);
    model.takeShown(0, model.file(0), 3000);
    EXPECT_FALSE(model.selectedChangedUnderView());
    if (c.scoredRow.isEmpty()) {
        // The mark outlives its file, written again as it was.
        ASSERT_TRUE(model.retrySave());
        EXPECT_EQ(rowOnDisk(u"1"_qs), marked);
        return;
    }
    ASSERT_TRUE(model.scoreKey(2));
    EXPECT_EQ(rowOnDisk(u"1"_qs), c.scoredRow);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, FolderChanges,
    ::testing::Values(ChangeCase{"recorded_again", true, false, u"480.0|錯誤|"_qs + localTimeText(at(500)) + u"|0"_qs},
                      ChangeCase{"deleted", false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// What the fault was: a take recorded again while the review is open, and
// the review not told, scores it with the earlier take's onset and time;
// read again, the mark shows as one on an earlier take, never as this one's.
TEST_F(Review, AMarkOnATakeTheReviewDidNotSeeChangeIsNeverThisTakesSilently)
{
    {
        Scoring s(open());
        recordTake(folder_, {u"1"_qs, 1, 480.0, 40.0, false, at(500), u"P01"_qs, {}});
        ASSERT_TRUE(s.model.scoreKey(1));
        EXPECT_EQ(rowOnDisk(u"1"_qs), u"500.0|正確|"_qs + localTimeText(at(10)) + u"|0"_qs);
    }
    Scoring again(open());
    EXPECT_TRUE(again.model.reRecorded(0));
    EXPECT_FALSE(again.model.scored(0));
    EXPECT_EQ(again.model.onsetMs(0), std::optional<double>(480.0));
}

// ------------------------------------------------ two reviews, one folder

TEST_F(Review, TheSecondReviewOfAFolderIsReadOnlyAndSaysWhoHoldsIt)
{
    auto first = std::make_unique<Scoring>(open(u"甲"_qs));
    ASSERT_NE(first->model.lock(), nullptr);
    EXPECT_FALSE(first->model.readOnly());
    ASSERT_TRUE(first->model.scoreKey(1));
    const QByteArray scores = [&] {
        QFile f(folder_ + u"/scores.csv"_qs);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();

    Scoring second(open(u"乙"_qs));
    ASSERT_TRUE(second.model.readOnly());
    EXPECT_EQ(second.model.readOnly()->kind, ReasonKind::heldByOther);
    EXPECT_EQ(second.model.readOnly()->args.value(0), u"甲"_qs);
    EXPECT_EQ(second.model.readOnly()->args.value(1), thisMachineName());
    EXPECT_TRUE(second.model.scored(0)) << "the first one's marks are shown";
    second.model.select(1);
    EXPECT_FALSE(second.model.scoreKey(2));
    EXPECT_EQ(second.model.refusal(), ReviewModel::Refusal::readOnly);

    // The command line reads while the folder is held.
    std::ostringstream info, err;
    EXPECT_EQ(textGridsCommand(folder_, info, err), 0) << err.str();
    EXPECT_EQ(exportCommand({tmp_.path()}, {}, {}, false, info, err), 0) << err.str();
    QFile f(folder_ + u"/scores.csv"_qs);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), scores) << "nothing but the holder writes scores.csv";

    // A refresh names the examiner from then on; the lock goes with its holder.
    ASSERT_TRUE(first->model.lock()->refresh(u"甲 林"_qs).isOk());
    EXPECT_EQ(Scoring(open()).model.readOnly()->args.value(0), u"甲 林"_qs);
    first.reset();
    EXPECT_FALSE(QFile::exists(folder_ + u'/' + lockFileName));
    Scoring third(open(u"乙"_qs));
    EXPECT_FALSE(third.model.readOnly()) << "the folder is free again";
}

// A second examiner scores the same takes blind: the review holds none of
// the first one's marks, writes scores-second.csv under a lock of its own
// while the first holds the folder, and leaves scores.csv as it was, byte
// for byte; --agreement then reads both.
TEST_F(Review, ASecondExaminerScoresBlindIntoAFileOfTheirOwn)
{
    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    const QString firstFile = folder_ + u"/scores.csv"_qs, secondFile = folder_ + u"/scores-second.csv"_qs;
    auto first = std::make_unique<Scoring>(open(u"甲"_qs));
    ASSERT_TRUE(first->model.setOnsetMs(620));
    ASSERT_TRUE(first->model.scoreKey(1));
    ASSERT_TRUE(first->model.setNote(u"很快"_qs));
    first->model.select(1);
    ASSERT_TRUE(first->model.scoreKey(2));
    ASSERT_TRUE(first->model.setAnswer(u"狗"_qs));
    const QByteArray firstBytes = bytesOf(firstFile);

    auto opened = openReviewFolder(folder_, u"乙"_qs, Examiner::second);
    ASSERT_TRUE(opened.isOk()) << opened.error().toStdString();
    auto second = std::make_unique<Scoring>(std::move(opened).value());
    ReviewModel& blind = second->model;
    EXPECT_FALSE(blind.readOnly()) << "the first one's lock does not hold the second examiner";
    EXPECT_EQ(blind.role(), Examiner::second);
    EXPECT_EQ(blind.scoresPath(), secondFile);
    for (int i = 0; i < blind.count(); ++i) {
        EXPECT_EQ(blind.mark(i), nullptr) << "take " << i;
        EXPECT_FALSE(blind.scored(i)) << "take " << i;
        EXPECT_FALSE(blind.onsetChecked(i)) << "take " << i;
        EXPECT_EQ(blind.onsetMs(i), blind.take(i).voiceOnsetMs) << "take " << i;
        EXPECT_EQ(blind.answer(i), QString()) << "take " << i;
    }
    EXPECT_FALSE(blind.scoresBytes().contains(u"很快"_qs.toUtf8())) << "nor does it write them";
    blind.select(0);
    ASSERT_TRUE(blind.setOnsetMs(610));
    ASSERT_TRUE(blind.scoreKey(1));
    blind.select(1);
    ASSERT_TRUE(blind.scoreKey(1));
    EXPECT_EQ(blind.answer(1), u"詞2"_qs);
    EXPECT_EQ(bytesOf(firstFile), firstBytes);

    const auto marks = readScores(folder_, Examiner::second);
    ASSERT_TRUE(marks.isOk()) << marks.error().toStdString();
    QStringList rows;
    for (const ScoreMark& m : marks.value())
        rows << QStringList{m.itemno, msText(m.checkedOnsetMs), m.score, m.answer, m.note}.join(u'|');
    EXPECT_EQ(rows, (QStringList{u"1|610.0|正確|詞1|"_qs, u"2||正確|詞2|"_qs}));

    // One second examiner at a time.
    auto third = openReviewFolder(folder_, u"丙"_qs, Examiner::second);
    ASSERT_TRUE(third.isOk()) << third.error().toStdString();
    ASSERT_TRUE(third.value().readOnly);
    EXPECT_EQ(third.value().readOnly->args.value(0), u"乙"_qs);
    EXPECT_TRUE(third.value().marks.contains(u"1"_qs)) << "it shows the second examiner's marks";

    // Both examiners' marks, as --agreement reads them: item 1 agreed with
    // onsets 620 and 610, item 2 not, with the voice key's onset for both.
    std::ostringstream info, err;
    ASSERT_EQ(agreementCommand(folder_, info, err), 0) << err.str();
    EXPECT_NE(info.str().find(",P01,,2,1,50.0,0.000,2,5.0,100.0,100.0"), std::string::npos) << info.str();

    second.reset();
    EXPECT_FALSE(QFile::exists(folder_ + u"/scoring-second.lock"_qs));
    EXPECT_TRUE(QFile::exists(folder_ + u'/' + lockFileName)) << "the first one still holds its own";
    first.reset();
    EXPECT_EQ(bytesOf(firstFile), firstBytes) << "scores.csv is the first examiner's alone";
    Scoring reopened(open(u"甲"_qs));
    EXPECT_EQ(reopened.model.answer(1), u"狗"_qs) << "the first one's marks are theirs as before";
    EXPECT_EQ(reopened.model.mark(0)->checkedOnsetMs, std::optional<double>(620.0));
}

struct StaleCase {
    const char* name;
    bool sameMachine;
    bool alive;
    int heartbeatAgeSeconds;
    bool stale;
};
void PrintTo(const StaleCase& c, std::ostream* os) { *os << c.name; }

class StaleLock : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleLock, IsOneWhoseProcessIsGoneOrWhoseHeartbeatStopped)
{
    const StaleCase& c = GetParam();
    const QDateTime now = at(10000);
    LockHolder h{u"甲"_qs, c.sameMachine ? u"here"_qs : u"there"_qs, 4242, now.addSecs(-3600),
                 now.addSecs(-c.heartbeatAgeSeconds), u"abc"_qs};
    EXPECT_EQ(lockIsStale(h, u"here"_qs, now, [&](qint64) { return c.alive; }), c.stale);
    // And its file reads back.
    const auto back = parseLockFile(lockFileText(h));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->who, h.who);
    EXPECT_EQ(back->heartbeat, h.heartbeat);
}

INSTANTIATE_TEST_SUITE_P(
    Holders, StaleLock,
    ::testing::Values(StaleCase{"here_running", true, true, 30, false},
                      StaleCase{"here_gone", true, false, 30, true},
                      StaleCase{"here_running_but_not_refreshed", true, true, 400, true},
                      StaleCase{"elsewhere_refreshed", false, false, 200, false},
                      StaleCase{"elsewhere_not_refreshed", false, true, 301, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Review, ALockLeftByAKilledReviewIsTakenOver)
{
    // A process id no system hands out.
    LockHolder dead{u"甲"_qs, thisMachineName(), 0x7ffffff0, QDateTime::currentDateTime(),
                    QDateTime::currentDateTime(), u"old"_qs};
    QFile file(folder_ + u'/' + lockFileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lockFileText(dead));
    file.close();
    Scoring s(open(u"乙"_qs));
    EXPECT_FALSE(s.model.readOnly());
    ASSERT_NE(s.model.lock(), nullptr);
    EXPECT_EQ(s.model.lock()->holder().who, u"乙"_qs);
}

// Two reviews opened on one folder at the same moment, each holding what
// it opened: exactly one may write, the other is read-only from the start
// and says who holds the folder; the mark of the one that writes is there
// when the folder is opened again.
TEST_F(Review, TwoReviewsOpenedTogetherLetExactlyOneWrite)
{
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::optional<Result<ReviewFolder>> opened[2];
        std::barrier start(2);
        const QString who[2] = {u"甲"_qs, u"乙"_qs};
        std::thread a([&] {
            start.arrive_and_wait();
            opened[0] = openReviewFolder(folder_, who[0]);
        });
        std::thread b([&] {
            start.arrive_and_wait();
            opened[1] = openReviewFolder(folder_, who[1]);
        });
        a.join();
        b.join();
        ASSERT_TRUE(opened[0]->isOk() && opened[1]->isOk());
        auto one = std::make_unique<Scoring>(std::move(*opened[0]).value());
        auto two = std::make_unique<Scoring>(std::move(*opened[1]).value());
        ASSERT_NE(!one->model.readOnly(), !two->model.readOnly()) << "exactly one writes";
        Scoring& writer = one->model.readOnly() ? *two : *one;
        Scoring& reader = one->model.readOnly() ? *one : *two;
        EXPECT_EQ(reader.model.readOnly()->kind, ReasonKind::heldByOther);
        EXPECT_EQ(reader.model.readOnly()->args.value(0), writer.model.lock()->holder().who);
        const QString note = u"第 %1 回"_qs.arg(round);
        ASSERT_TRUE(writer.model.setNote(note));
        EXPECT_FALSE(reader.model.setNote(u"不會寫入"_qs));
        one.reset();
        two.reset();
        EXPECT_FALSE(QFile::exists(folder_ + u'/' + lockFileName)) << "both gone, the folder is free";
        const auto marks = readScores(folder_);
        ASSERT_TRUE(marks.isOk()) << marks.error().toStdString();
        ASSERT_TRUE(marks.value().contains(u"1"_qs));
        EXPECT_EQ(marks.value().value(u"1"_qs).note, note) << "the mark that was written is there";
    }
}

// A mark another window writes before this review takes the lock is in
// what the review reads, so its first write keeps it: the folder is read
// only once the lock is held. (The lock is flushed into its folder as it
// is taken: a mark is written just then.)
int (*flushBefore)(int) = nullptr;
QString markedFolder;
std::atomic<bool> markWritten = false;
int writeAMarkAtTheLock(int fd)
{
    if (!markWritten.exchange(true)) {
        const QByteArray other = "itemno,score,checked_by\r\n2,錯誤,甲\r\n";
        EXPECT_TRUE(writeScores(markedFolder, other).isOk());
    }
    return flushBefore ? flushBefore(fd) : 0;
}

TEST_F(Review, AMarkWrittenBeforeTheLockIsTakenIsRead)
{
    markedFolder = folder_;
    markWritten = false;
    flushBefore = testhooks::directoryFsync;
    testhooks::directoryFsync = &writeAMarkAtTheLock;
    auto opened = openReviewFolder(folder_, u"乙"_qs);
    testhooks::directoryFsync = flushBefore;
    ASSERT_TRUE(opened.isOk()) << opened.error().toStdString();
    ASSERT_TRUE(markWritten) << "the lock was taken with a flush of its folder";
    Scoring s(std::move(opened).value());
    ASSERT_FALSE(s.model.readOnly());
    ASSERT_NE(s.model.mark(1), nullptr) << "the mark written just before the lock was read";
    EXPECT_EQ(s.model.mark(1)->score, u"錯誤"_qs);
    ASSERT_TRUE(s.model.scoreKey(1));
    EXPECT_EQ(rowOnDisk(u"2"_qs).section(u'|', 1, 1), u"錯誤"_qs) << "and kept by the first write";
}

// A lock written by a machine whose clock runs ahead: its heartbeat lies in
// the future, so its age tells nothing. It holds the folder until the same
// heartbeat has been seen for longer than the lock's own refresh interval
// by this machine's steady clock; a heartbeat that moves is a live holder.
struct FutureCase {
    const char* name;
    bool sameToken, sameHeartbeat;
    int seenForSeconds; // how long the sighting has seen it
    bool stale;
};
void PrintTo(const FutureCase& c, std::ostream* os) { *os << c.name; }

class FutureHeartbeat : public ::testing::TestWithParam<FutureCase> {};

TEST_P(FutureHeartbeat, IsStaleOnceSeenUnchangedForItsRefreshInterval)
{
    const FutureCase& c = GetParam();
    const QDateTime now = at(10000);
    const auto steadyNow = std::chrono::steady_clock::time_point(std::chrono::hours(1000));
    LockHolder h{u"甲"_qs, u"there"_qs, 4242, now.addDays(1), now.addDays(1), u"abc"_qs, std::chrono::seconds(60)};
    const LockSighting seen{c.sameToken ? h.token : u"older"_qs, c.sameHeartbeat ? h.heartbeat : h.heartbeat.addSecs(-60),
                            steadyNow - std::chrono::seconds(c.seenForSeconds)};
    EXPECT_EQ(lockIsStale(h, u"here"_qs, now, [](qint64) { return true; }, &seen, steadyNow), c.stale);
    EXPECT_FALSE(lockIsStale(h, u"here"_qs, now, [](qint64) { return true; }, nullptr, steadyNow))
        << "never at first sight";
    // Its file says how often it is refreshed.
    const auto back = parseLockFile(lockFileText(h));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->refreshInterval, std::chrono::milliseconds(60000));
}

INSTANTIATE_TEST_SUITE_P(
    Sightings, FutureHeartbeat,
    ::testing::Values(FutureCase{"unchanged_for_longer", true, true, 61, true},
                      FutureCase{"unchanged_for_less", true, true, 59, false},
                      FutureCase{"refreshed_since", true, false, 600, false},
                      FutureCase{"another_holder", false, true, 600, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A window that found the folder held by such a lock looks again with what
// it saw: once it has seen the heartbeat unchanged for longer than the
// lock's refresh interval, it takes the folder.
TEST_F(Review, ALockWithAHeartbeatInTheFutureIsTakenOverOnceItStopped)
{
    LockHolder ahead{u"甲"_qs, u"another-machine"_qs, 4242, QDateTime::currentDateTime().addSecs(3600),
                     QDateTime::currentDateTime().addSecs(3600), u"ahead"_qs};
    {
        QFile file(folder_ + u'/' + lockFileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lockFileText(ahead));
    }
    LockSighting seen;
    auto first = openReviewFolder(folder_, u"乙"_qs, Examiner::first, {}, &seen);
    ASSERT_TRUE(first.isOk()) << first.error().toStdString();
    ASSERT_TRUE(first.value().readOnly) << "held at first sight";
    EXPECT_EQ(seen.token, ahead.token);
    EXPECT_EQ(seen.heartbeat.toMSecsSinceEpoch(), ahead.heartbeat.toMSecsSinceEpoch());
    // As a later look finds it after the refresh interval has passed.
    seen.since -= ahead.refreshInterval + std::chrono::seconds(1);
    auto later = openReviewFolder(folder_, u"乙"_qs, Examiner::first, {}, &seen);
    ASSERT_TRUE(later.isOk()) << later.error().toStdString();
    EXPECT_FALSE(later.value().readOnly) << later.value().readOnly->english.toStdString();
    ASSERT_NE(later.value().lock, nullptr);
    EXPECT_EQ(later.value().lock->holder().who, u"乙"_qs);
}

// ------------------------------------------------ read-only, scratch files

TEST_F(Review, AReadOnlyScoresFileOpensTheReviewReadOnlyAndIsKept)
{
    const QString path = folder_ + u"/scores.csv"_qs;
    {
        Scoring s(open());
        ASSERT_TRUE(s.model.scoreKey(1));
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    Scoring s(open());
    ASSERT_TRUE(s.model.readOnly());
    EXPECT_EQ(s.model.readOnly()->kind, ReasonKind::readOnly);
    EXPECT_EQ(s.model.readOnly()->file, path);
    EXPECT_TRUE(s.model.scored(0));
    EXPECT_FALSE(s.model.scoreKey(2));
    EXPECT_FALSE(s.model.setNote(u"x"_qs));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFileInfo(path).permissions() & QFile::WriteOwner) << "still read-only";
    EXPECT_FALSE(QFile::exists(folder_ + u'/' + lockFileName));
}

TEST_F(Review, OpeningClearsTheScratchFilesOfKilledSavesButNotOfASaveUnderWay)
{
    ASSERT_TRUE(QDir().mkpath(folder_ + u'/' + replacedFolder));
    const QStringList old{folder_ + u"/.rec-AbC123.part"_qs, folder_ + u'/' + replacedFolder + u"/.rec-XyZ789.part"_qs};
    const QString young = folder_ + u"/.rec-New456.part"_qs;
    for (const QString& path : old + QStringList{young}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("RIFF");
        f.flush();
        if (path != young) {
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        }
    }
    {
        // Held by another: left alone.
        Scoring holder(open(u"甲"_qs));
        const ReviewFolder second = open(u"乙"_qs);
        EXPECT_TRUE(second.readOnly);
        // The holder cleared them when it opened.
        for (const QString& path : old)
            EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
        EXPECT_TRUE(QFile::exists(young));
        EXPECT_EQ(holder.model.count(), 2);
    }
}

// ------------------------------------------------ failing writes

// The writer's own retries: reviewsession_test.cpp.

TEST_F(Review, AMarkIsUnsavedUntilAWriteHoldingItSucceeds)
{
    QList<quint64> given;
    ReviewModel model(open(), [&](const QString&, const QByteArray&, quint64 g) { given << g; });
    EXPECT_TRUE(model.closable());
    ASSERT_TRUE(model.scoreKey(1));
    model.select(1);
    ASSERT_TRUE(model.scoreKey(2));
    ASSERT_EQ(given, (QList<quint64>{1, 2}));
    EXPECT_TRUE(model.writesPending());
    model.writeReported(2, Status::fail(Reason::of(ReasonKind::noPermission, model.scoresPath(), u"denied"_qs)));
    EXPECT_FALSE(model.writesPending());
    EXPECT_EQ(model.unsavedCount(), 2);
    EXPECT_TRUE(model.unsaved(0) && model.unsaved(1));
    ASSERT_TRUE(model.saveFailure());
    EXPECT_EQ(model.saveFailure()->kind, ReasonKind::noPermission);
    EXPECT_FALSE(model.closable());
    ASSERT_TRUE(model.retrySave());
    EXPECT_EQ(given.back(), 3u);
    model.writeReported(3, Status::ok());
    EXPECT_FALSE(model.saveFailure());
    EXPECT_TRUE(model.closable());
}

} // namespace
} // namespace orvanti
