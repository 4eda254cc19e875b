#pragma once
// One worker thread that runs jobs in the order given and reports each
// result back on the owner's thread (the thread that made the worker, whose
// event loop must run) through a Mailbox. For the slow work that must not
// hold up the GUI thread: the analysis of a take, its save, the journal.
#include "core/jobqueue.h"
#include "core/mailbox.h"

#include <functional>
#include <memory>
#include <thread>

namespace orvanti {

class SerialWorker {
public:
    SerialWorker()
    {
        box_->open(&waker_);
        thread_ = std::thread([q = queue_] { loop(q); });
    }
    // Runs the jobs still queued to their end, and waits for them: a take
    // being written is never cut off. Their results are no longer reported.
    ~SerialWorker()
    {
        box_->close();
        queue_->stop();
        thread_.join();
    }
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    // Runs `job` on the worker after the jobs given before it, then `done`
    // with its result on the owner's thread. `job` turns its failures into
    // its result; it must not throw.
    template <class T>
    void run(std::function<T()> job, std::function<void(T)> done)
    {
        auto box = box_;
        queue_->push([box, job = std::move(job), done = std::move(done)]() mutable {
            auto result = std::make_shared<T>(job());
            box->post([done = std::move(done), result] { done(std::move(*result)); });
        });
    }

private:
    using Queue = JobQueue<std::function<void()>>;

    static void loop(const std::shared_ptr<Queue>& queue)
    {
        while (auto job = queue->next())
            (*job)();
    }

    std::shared_ptr<Mailbox> box_ = std::make_shared<Mailbox>();
    MailboxWaker waker_{*box_};
    std::shared_ptr<Queue> queue_ = std::make_shared<Queue>();
    std::thread thread_;
};

} // namespace orvanti
