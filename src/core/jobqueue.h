#pragma once
// The queue of a worker thread, or of a few: owners push jobs, the threads
// take them in order. The queue of every Executor and of the audio thread.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

namespace orvanti {

template <class Job>
class JobQueue {
public:
    void push(Job job)
    {
        {
            const std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }
    // No more jobs come: next() still hands out those queued, then none.
    void stop()
    {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
    }
    // The owner gives the thread up: next() hands out none from now on,
    // queued or not. Safe from any thread.
    void abandon()
    {
        {
            // Set under the lock, so that a thread about to wait sees it.
            const std::lock_guard lock(mutex_);
            abandoned_ = true;
        }
        wake_.notify_all();
    }
    bool abandoned() const { return abandoned_; }

    // On a worker thread: waits for the next job; none once stopped and
    // drained, or once abandoned.
    std::optional<Job> next()
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || abandoned_ || !jobs_.empty(); });
        if (abandoned_ || jobs_.empty())
            return std::nullopt;
        std::optional<Job> job(std::move(jobs_.front()));
        jobs_.pop_front();
        return job;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;            // under mutex_
    bool stopping_ = false;           // under mutex_
    std::atomic<bool> abandoned_{false}; // written under mutex_
};

} // namespace orvanti
