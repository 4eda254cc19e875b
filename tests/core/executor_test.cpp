// The executor's contract, one scenario per row: the order of jobs and of
// their results, the cancel, the bound on close and a job that throws. Each
// scenario writes what happened, in order, to a trace that is compared
// whole. Nothing here measures time: a job that must be under way when the
// owner acts waits on a gate the scenario opens, and "done never ran" is
// seen once a later job's done has run, as results come back in order.
#include "core/executor.h"
#include "core/result.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvanti {
namespace {

// What happened, from any thread, in the order it happened.
class Trace {
public:
    void add(std::string event)
    {
        const std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> events() const
    {
        const std::lock_guard lock(mutex_);
        return events_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// A one-shot signal between threads: a job waits for the scenario, or the
// scenario for a job.
class Gate {
public:
    void open()
    {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        wake_.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool open_ = false;
};

bool onOwner() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

// Runs the owner's event loop until `done` holds; a result that never comes
// fails the scenario instead of hanging it.
void spinUntil(const std::function<bool()>& done)
{
    EXPECT_TRUE(QTest::qWaitFor(done, 60000)) << "a result never came back";
}

// Queues a job whose done marks the end of the results before it, and
// waits for it.
void settle(Executor& executor, Trace& trace)
{
    bool settled = false;
    executor.run<int>([] { return 0; }, [&](int) { settled = true; });
    spinUntil([&] { return settled; });
    trace.add("settled");
}

// Gives `executor` a job that opens `started`, then runs until it sees its
// cancel, which it writes to the trace as "<name> saw its cancel".
JobHandle runUntilCancelled(Executor& executor, Trace& trace, Gate& started, const std::string& name)
{
    return executor.run<int>(
        [&trace, &started, name](const CancelToken& cancel) {
            started.open();
            while (!cancel.cancelled())
                QThread::yieldCurrentThread();
            trace.add(name + " saw its cancel");
            return 1;
        },
        [&trace, name](int) { trace.add(name + " done"); });
}

struct Scenario {
    const char* name;
    std::function<void(Trace&)> run;
    std::vector<std::string> expected;
};
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

const Scenario scenarios[] = {
    {"jobs and their results keep the order given, results on the owner's thread",
     [](Trace& trace) {
         Executor executor;
         // The jobs and the results each in their own order: a result may
         // come back before the next job runs.
         Trace runs, gets;
         int left = 3;
         for (int i = 1; i <= 3; ++i)
             executor.run<int>(
                 [&runs, i] {
                     runs.add(std::string(onOwner() ? "owner" : "worker") + " runs " + std::to_string(i));
                     return i * 10;
                 },
                 [&gets, &left](int v) {
                     gets.add(std::string(onOwner() ? "owner" : "worker") + " gets " + std::to_string(v));
                     --left;
                 });
         spinUntil([&] { return left == 0; });
         for (const auto& events : {runs.events(), gets.events()})
             for (const std::string& e : events)
                 trace.add(e);
     },
     {"worker runs 1", "worker runs 2", "worker runs 3", "owner gets 10", "owner gets 20", "owner gets 30"}},

    {"a job cancelled before it starts never runs, nor does its done",
     [](Trace& trace) {
         Executor executor;
         Gate started, go;
         executor.run<int>(
             [&] {
                 started.open();
                 go.wait();
                 return 1;
             },
             [&](int) { trace.add("first done"); });
         const JobHandle second = executor.run<int>(
             [&] {
                 trace.add("second runs");
                 return 2;
             },
             [&](int) { trace.add("second done"); });
         started.wait();
         second.cancel();
         trace.add(second.cancelled() ? "second cancelled" : "second not cancelled");
         go.open();
         settle(executor, trace);
     },
     {"second cancelled", "first done", "settled"}},

    {"a running job sees its cancel at its next step, and its done never runs",
     [](Trace& trace) {
         Executor executor;
         Gate started;
         const JobHandle job = runUntilCancelled(executor, trace, started, "job");
         started.wait();
         job.cancel();
         settle(executor, trace);
     },
     {"job saw its cancel", "settled"}},

    {"cancelAll cancels the running job and those queued; later jobs run",
     [](Trace& trace) {
         Executor executor;
         Gate started;
         runUntilCancelled(executor, trace, started, "first");
         executor.run<int>([&] { trace.add("second runs"); return 2; }, [&](int) { trace.add("second done"); });
         started.wait();
         executor.cancelAll();
         executor.run<int>([&] { trace.add("third runs"); return 3; }, [&](int) { trace.add("third done"); });
         settle(executor, trace);
     },
     {"first saw its cancel", "third runs", "third done", "settled"}},

    {"close with finish runs what is queued, and hands no result back",
     [](Trace& trace) {
         Executor executor;
         Gate go;
         executor.run<int>([&] { go.wait(); trace.add("first runs"); return 1; }, [&](int) { trace.add("first done"); });
         executor.run<int>([&] { trace.add("second runs"); return 2; }, [&](int) { trace.add("second done"); });
         go.open();
         trace.add(executor.close(Executor::Pending::finish, std::chrono::minutes(1)) ? "closed in time" : "let go");
         executor.run<int>([&] { trace.add("after close runs"); return 3; }, [&](int) { trace.add("after close done"); });
         QCoreApplication::processEvents(); // the results' wake-ups, had any been posted
     },
     {"first runs", "second runs", "closed in time"}},

    {"close with cancel stops a job that asks at its steps, and drops the queue",
     [](Trace& trace) {
         Executor executor;
         Gate started;
         runUntilCancelled(executor, trace, started, "job");
         executor.run<int>([&] { trace.add("queued runs"); return 2; }, [&](int) { trace.add("queued done"); });
         started.wait();
         trace.add(executor.close(Executor::Pending::cancel, std::chrono::minutes(1)) ? "closed in time" : "let go");
         QCoreApplication::processEvents();
     },
     {"job saw its cancel", "closed in time"}},

    {"close waits no longer than its bound for a job that does not ask",
     [](Trace& trace) {
         auto go = std::make_shared<Gate>();
         auto ended = std::make_shared<Gate>();
         auto executor = std::make_unique<Executor>();
         Gate started;
         executor->run<int>(
             [&started, go, ended] {
                 started.open();
                 go->wait(); // ignores its cancel
                 ended->open();
                 return 1;
             },
             [&](int) { trace.add("done"); });
         started.wait();
         trace.add(executor->close(Executor::Pending::cancel, std::chrono::milliseconds(50)) ? "closed in time" : "let go");
         executor.reset(); // the thread let go keeps what its job holds
         go->open();
         ended->wait();
         trace.add("job ended on its own");
         QCoreApplication::processEvents();
     },
     {"let go", "job ended on its own"}},

    {"a job that throws ends alone: a Status carries the failure, other results are dropped",
     [](Trace& trace) {
         Executor executor;
         executor.run<Status>([]() -> Status { throw std::runtime_error("disk on fire"); },
                              [&](Status s) {
                                  trace.add(!s && s.reason().kind == ReasonKind::jobFailed && s.reason().system == QStringLiteral("disk on fire")
                                                ? "status failed: jobFailed, disk on fire"
                                                : "status: " + s.error().toStdString());
                              });
         executor.run<int>([]() -> int { throw 42; }, [&](int) { trace.add("int done"); });
         executor.post([](const CancelToken&) { throw std::logic_error("posted"); });
         // Its thread goes on: the next job's result comes back.
         executor.run<int>([] { return 1; }, [&](int) { trace.add("next done"); });
         settle(executor, trace);
     },
     {"status failed: jobFailed, disk on fire", "next done", "settled"}},

    {"two threads run two jobs at once",
     [](Trace& trace) {
         Executor executor(Executor::Options{2, Executor::Pending::cancel, std::chrono::seconds(2)});
         auto a = std::make_shared<Gate>(), b = std::make_shared<Gate>();
         int left = 2;
         // Each waits for the other to start: on one thread they never would.
         executor.run<int>([a, b] { a->open(); b->wait(); return 1; }, [&](int) { --left; });
         executor.run<int>([a, b] { b->open(); a->wait(); return 2; }, [&](int) { --left; });
         spinUntil([&] { return left == 0; });
         trace.add(left == 0 ? "both ended" : "stuck");
     },
     {"both ended"}},
};

class ExecutorContract : public ::testing::TestWithParam<Scenario> {};

TEST_P(ExecutorContract, Holds)
{
    Trace trace;
    GetParam().run(trace);
    EXPECT_EQ(trace.events(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ExecutorContract, ::testing::ValuesIn(scenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return "case" + std::to_string(info.index); });

} // namespace
} // namespace orvanti

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
