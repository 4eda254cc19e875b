#pragma once
// The one way to run work off the owner's thread (the GUI thread, usually)
// and hand its result back to it: an Executor runs jobs on threads of its
// own, taken from a JobQueue, and hands each result to the owner's thread
// through a Mailbox, never through Qt's own event queue (mailbox.h says
// why). The audio thread is built from the same queue and mailbox, as
// PortAudio needs a thread of its own that outlives any one job.
//
// The owner:
// - run()s a job with a `done` for its result, or post()s one that reports
//   through its own channel; each gives a JobHandle;
// - cancel()s a job (or every job, cancelAll): one not started never
//   starts, a running one sees its CancelToken cancelled at its next step,
//   and its `done` never runs;
// - close()s the executor, the destructor with the bound it was made with:
//   no job is taken from then on, no result is handed back, and the owner's
//   thread waits no longer than the bound. Threads still running after it
//   are let go and end on their own: a job must hold by value (or shared)
//   everything it touches.
#include "core/cancel.h"
#include "core/exceptiontext.h"
#include "core/jobqueue.h"
#include "core/mailbox.h"
#include "core/reason.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace orvanti {

class Executor {
public:
    // What close() does with the jobs given and not yet run.
    enum class Pending {
        finish, // runs them first: a take being saved is never cut off
        cancel, // cancels them and the running one
    };
    struct Options {
        int threads = 1;                   // one: the jobs run in the order given
        Pending onClose = Pending::cancel; // for the destructor
        std::chrono::milliseconds closeBound{2000};
    };

    // Hands results back on the thread that makes it, whose event loop
    // must run.
    Executor() : Executor(Options{}) {}
    explicit Executor(Options options) : options_(options)
    {
        shared_->box.open(&waker_);
        const int threads = std::max(options.threads, 1);
        shared_->running = threads;
        for (int i = 0; i < threads; ++i)
            threads_.emplace_back([s = shared_] { loop(s); });
    }
    ~Executor() { close(options_.onClose, options_.closeBound); }
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // Runs `job` on a thread of this executor, then `done` with its result
    // on the owner's thread. A job that throws ends alone: a T that can
    // carry a failure (Result, Status) is handed back as one of kind
    // jobFailed; for any other T `done` is not called and the failure is
    // written to standard error.
    template <class T>
    JobHandle run(std::function<T(const CancelToken&)> job, std::function<void(T)> done)
    {
        auto flag = std::make_shared<std::atomic<bool>>(false);
        std::weak_ptr<Shared> weak = shared_;
        push(flag, [flag, weak, job = std::move(job), done = std::move(done)](const CancelToken& token) mutable {
            std::shared_ptr<T> result;
            try {
                result = std::make_shared<T>(job(token));
            } catch (...) {
                const QString what = exceptionText(std::current_exception());
                if constexpr (requires { T::fail(Reason{}); }) {
                    result = std::make_shared<T>(T::fail(thrown(what)));
                } else {
                    std::fprintf(stderr, "background job failed: %s\n", what.toLocal8Bit().constData());
                    return;
                }
            }
            if (const auto s = weak.lock())
                s->box.post([flag, done = std::move(done), result] {
                    if (!flag->load(std::memory_order_acquire))
                        done(std::move(*result));
                });
        });
        return JobHandle(flag);
    }
    template <class T>
    JobHandle run(std::function<T()> job, std::function<void(T)> done)
    {
        return run<T>([job = std::move(job)](const CancelToken&) { return job(); }, std::move(done));
    }

    // Runs `job`, which reports through its own channel (and, when it
    // throws, to standard error only).
    JobHandle post(std::function<void(const CancelToken&)> job)
    {
        auto flag = std::make_shared<std::atomic<bool>>(false);
        push(flag, [job = std::move(job)](const CancelToken& token) {
            try {
                job(token);
            } catch (...) {
                std::fprintf(stderr, "background job failed: %s\n",
                             exceptionText(std::current_exception()).toLocal8Bit().constData());
            }
        });
        return JobHandle(flag);
    }

    // Cancels every job given so far.
    void cancelAll()
    {
        const std::lock_guard lock(shared_->mutex);
        for (const auto& weak : shared_->given)
            if (const auto flag = weak.lock())
                flag->store(true, std::memory_order_release);
        shared_->given.clear();
    }

    // On the owner's thread; once. Takes no more jobs and hands back no
    // more results; with Pending::cancel cancels every job given; then waits
    // at most `bound` for the threads to end. True when they ended within
    // it; false when one was let go, still running its job.
    bool close(Pending pending, std::chrono::milliseconds bound)
    {
        if (closed_)
            return closedInTime_;
        closed_ = true;
        shared_->box.close();
        if (pending == Pending::cancel)
            cancelAll();
        shared_->jobs.stop();
        bool ended;
        {
            std::unique_lock lock(shared_->mutex);
            ended = shared_->exited.wait_for(lock, bound, [this] { return shared_->running == 0; });
        }
        for (std::thread& t : threads_) {
            if (ended)
                t.join();
            else
                t.detach(); // it holds only the shared state and its job
        }
        threads_.clear();
        closedInTime_ = ended;
        return ended;
    }

    // The reason a job that threw is handed back with.
    static Reason thrown(const QString& what)
    {
        Reason r = Reason::of(ReasonKind::jobFailed, {}, QStringLiteral("a background job failed: ") + what);
        r.system = what;
        return r;
    }

private:
    struct Entry {
        std::shared_ptr<std::atomic<bool>> flag;
        std::function<void(const CancelToken&)> work;
    };
    struct Shared {
        JobQueue<Entry> jobs;
        Mailbox box;
        std::mutex mutex;
        std::condition_variable exited;
        int running = 0; // under mutex: threads whose loop has not ended
        // The jobs given and not yet ended, for cancelAll (under mutex).
        std::vector<std::weak_ptr<std::atomic<bool>>> given;
    };

    void push(const std::shared_ptr<std::atomic<bool>>& flag, std::function<void(const CancelToken&)> work)
    {
        if (closed_)
            return; // never runs, never hands back
        {
            const std::lock_guard lock(shared_->mutex);
            std::erase_if(shared_->given, [](const std::weak_ptr<std::atomic<bool>>& w) { return w.expired(); });
            shared_->given.push_back(flag);
        }
        shared_->jobs.push(Entry{flag, std::move(work)});
    }

    static void loop(const std::shared_ptr<Shared>& s)
    {
        while (auto entry = s->jobs.next()) {
            if (entry->flag->load(std::memory_order_acquire))
                continue;
            entry->work(CancelToken(entry->flag));
        }
        {
            const std::lock_guard lock(s->mutex);
            --s->running;
        }
        s->exited.notify_all();
    }

    Options options_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    MailboxWaker waker_{shared_->box};
    std::vector<std::thread> threads_;
    bool closed_ = false;
    bool closedInTime_ = false;
};

} // namespace orvanti
