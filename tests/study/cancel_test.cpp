// The review's long file work stops at the next take once cancelled: the
// folder's read (which reads every take for its voice) and the TextGrids'
// writing, which is cancelled inside its first take (as the flush of that
// TextGrid's folder runs), so that the cancel always falls within the work.
#include "core/executor.h"
#include "storage/platformfile.h"
#include "study/reviewfolder.h"
#include "study/textgrid.h"

#include "support/reviewfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

using namespace Qt::StringLiterals;

namespace orvanti {
namespace {

// A job's token and its handle, held outside the job, so that the work can
// be run on the test's thread with it.
struct Held {
    CancelToken token;
    JobHandle handle;
};
Held holdToken()
{
    // Closed with finish: a close with cancel would cancel the token too.
    Executor executor(Executor::Options{1, Executor::Pending::finish, std::chrono::minutes(1)});
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<CancelToken> token;
    const JobHandle handle = executor.post([&](const CancelToken& t) {
        const std::lock_guard lock(mutex);
        token = t;
        wake.notify_all();
    });
    std::unique_lock lock(mutex);
    wake.wait(lock, [&] { return token.has_value(); });
    return {*token, handle};
}

// Cancels `cancelAtFlush` the first time a save flushes its folder.
JobHandle cancelAtFlush;
int flushThenCancel(int fd)
{
    cancelAtFlush.cancel();
    return ::fsync(fd);
}

struct CancelRow {
    const char* name;
    bool cancelInside; // cancelled at the first flush, else before the work
    std::function<Status(const QString& folder, const CancelToken&)> work;
    QStringList gridsAfter; // the TextGrids in the folder once cancelled
};
void PrintTo(const CancelRow& r, std::ostream* os) { *os << r.name; }

const CancelRow cancelRows[] = {
    {"FolderRead", false,
     [](const QString& folder, const CancelToken& cancel) {
         const auto read = openReviewFolder(folder, u"examiner"_qs, Examiner::first, cancel);
         return read ? Status::ok() : Status::fail(read.reason());
     },
     {}},
    {"TextGridsReadingTheTakes", false,
     [](const QString& folder, const CancelToken& cancel) {
         const auto written = writeTextGrids(folder, {}, cancel);
         return written ? Status::ok() : Status::fail(written.reason());
     },
     {}},
    {"TextGridsWriting", true,
     [](const QString& folder, const CancelToken& cancel) {
         // Ends given: the folder is read without the takes.
         const auto written = writeTextGrids(folder, {{u"1"_qs, 1400.0}}, cancel);
         return written ? Status::ok() : Status::fail(written.reason());
     },
     {u"w_1.TextGrid"_qs}},
};

class CancelledAtTheNextTake : public ::testing::TestWithParam<CancelRow> {};

TEST_P(CancelledAtTheNextTake, AndSaysSo)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.path() + u"/picrecwav"_qs;
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int i = 1; i <= 3; ++i)
        testing::recordTake(folder, {QString::number(i), i, 500.0, 40.0, false, testing::at(10 * i), {}, {}});

    const Held held = holdToken();
    Status outcome = Status::ok();
    if (GetParam().cancelInside) {
        cancelAtFlush = held.handle;
        const auto kept = testhooks::directoryFsync;
        testhooks::directoryFsync = flushThenCancel;
        outcome = GetParam().work(folder, held.token);
        testhooks::directoryFsync = kept;
        cancelAtFlush = {};
    } else {
        held.handle.cancel();
        outcome = GetParam().work(folder, held.token);
    }

    ASSERT_FALSE(outcome) << "the work ended as if whole";
    EXPECT_EQ(outcome.reason().kind, ReasonKind::cancelled) << outcome.error().toStdString();
    EXPECT_EQ(QDir(folder).entryList({u"*.TextGrid"_qs}, QDir::Files), GetParam().gridsAfter) << outcome.error().toStdString() << " / " << QDir(folder).entryList().join(u" "_qs).toStdString();
    EXPECT_FALSE(QFile::exists(folder + u"/scoring.lock"_qs)) << "a cancelled read takes no lock";
}

INSTANTIATE_TEST_SUITE_P(Work, CancelledAtTheNextTake, ::testing::ValuesIn(cancelRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvanti
#endif
