/*
 * Writes files one after another in an executor job and reports each outcome to a callback. submit
 * queues bytes and starts a job if none is scheduled, writeAll empties the queue, and deliver
 * hands over the reports. The job co-owns the mutex-guarded state, so it can outlive the writer.
 */
#include "study/backgroundwriter.h"

#include "core/exceptiontext.h"
#include "storage/atomicfile.h"

#include <algorithm>
#include <thread>

namespace orvanti {

BackgroundWriter::BackgroundWriter(Executor& executor, Done done, WriteFile write)
    : executor_(executor), done_(std::move(done))
{
    state_->write = write ? std::move(write) : WriteFile(writeFileAtomic);
}

// The job is not waited for: it writes on from the shared state, and its completion skips deliver.
BackgroundWriter::~BackgroundWriter() { *self_ = nullptr; }

void BackgroundWriter::submit(const QString& path, const QByteArray& bytes, quint64 generation)
{
    {
        const std::lock_guard lock(state_->mutex);
        const auto same = std::find_if(state_->pending.begin(), state_->pending.end(),
                                       [&](const Pending& p) { return p.path == path; });
        // Newer bytes take over a waiting entry's place: A1, B2, A3 writes A3, then B2, and A1 is
        // never reported.
        if (same != state_->pending.end())
            *same = {path, bytes, generation};
        else
            state_->pending.append({path, bytes, generation});
        if (state_->scheduled)
            return; // the job under way takes these too
        state_->scheduled = true;
    }
    executor_.run<bool>(
        [state = state_] {
            writeAll(state);
            return true;
        },
        [self = self_](bool) {
            if (*self)
                (*self)->deliver();
        });
}

bool BackgroundWriter::busy() const
{
    const std::lock_guard lock(state_->mutex);
    return state_->scheduled || !state_->written.isEmpty();
}

bool BackgroundWriter::finish(std::chrono::milliseconds bound)
{
    bool idle;
    {
        std::unique_lock lock(state_->mutex);
        idle = state_->idle.wait_for(lock, bound, [this] { return !state_->scheduled; });
    }
    deliver();
    return idle;
}

Status BackgroundWriter::waitIdle()
{
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return !state_->scheduled; });
    // Only the last write's outcome: an earlier failure shows up in the reports alone.
    return state_->last;
}

void BackgroundWriter::deliver()
{
    QList<Report> written;
    {
        const std::lock_guard lock(state_->mutex);
        written.swap(state_->written);
    }
    // The mutex is free again here, so the callback may call submit without a deadlock.
    for (const Report& r : std::as_const(written))
        if (done_)
            done_(r.path, r.status, r.generation);
}

Status BackgroundWriter::writeOnce(const State& state, const Pending& next)
{
    // An exception let through would leave scheduled set, and waitIdle would then wait forever.
    try {
        return state.write(next.path, next.bytes);
    } catch (...) {
        return Status::fail(Executor::thrown(exceptionText(std::current_exception())));
    }
}

void BackgroundWriter::writeAll(const std::shared_ptr<State>& state)
{
    std::unique_lock lock(state->mutex);
    while (!state->pending.isEmpty()) {
        const Pending next = state->pending.takeFirst();
        lock.unlock();
        Status written = writeOnce(*state, next);
        // Excel, an antivirus or a backup holding the file lets go of it
        // within moments, mostly.
        const auto until = std::chrono::steady_clock::now() + inUseRetryFor;
        while (!written && written.reason().kind == ReasonKind::fileInUse && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            written = writeOnce(*state, next);
        }
        lock.lock();
        state->written.append({next.path, written, next.generation});
        state->last = written;
    }
    // Cleared under the same lock that found the list empty, so a submit is either seen by this
    // loop or starts a new job.
    state->scheduled = false;
    state->idle.notify_all();
}

} // namespace orvanti
