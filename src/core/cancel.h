#pragma once
// A job's cancel, as the job sees it (CancelToken) and as its owner holds it
// (JobHandle). Made by an Executor (executor.h); the file work that runs in
// its jobs takes a token without needing the executor.
#include <atomic>
#include <memory>
#include <utility>

namespace orvanti {

// What a job sees of its cancel. A job that does work in steps (a take, a
// file) asks before each and stops early when cancelled; what it returns
// then is never handed back. A default token is never cancelled.
class CancelToken {
public:
    CancelToken() = default;
    bool cancelled() const { return flag_ && flag_->load(std::memory_order_acquire); }

private:
    friend class Executor;
    explicit CancelToken(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<const std::atomic<bool>> flag_;
};

// The owner's hold on one job. Copies share the job; an empty handle does
// nothing.
class JobHandle {
public:
    JobHandle() = default;
    // On the owner's thread (or any thread, for a post()ed job): the job
    // never starts when it has not, sees its token cancelled when running,
    // and its `done` never runs.
    void cancel() const
    {
        if (flag_)
            flag_->store(true, std::memory_order_release);
    }
    bool cancelled() const { return flag_ && flag_->load(std::memory_order_acquire); }
    explicit operator bool() const { return flag_ != nullptr; }

private:
    friend class Executor;
    explicit JobHandle(std::shared_ptr<std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<std::atomic<bool>> flag_;
};

} // namespace orvanti
