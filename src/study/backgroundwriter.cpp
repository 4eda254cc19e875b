#include "study/backgroundwriter.h"

#include "storage/atomicfile.h"

#include <algorithm>
#include <thread>

namespace orvanti {

BackgroundWriter::BackgroundWriter(Done done, WriteFile write)
{
    state_->done = std::move(done);
    state_->write = write ? std::move(write) : WriteFile(writeFileAtomic);
}

BackgroundWriter::~BackgroundWriter() = default; // the executor finishes what is pending

void BackgroundWriter::submit(const QString& path, const QByteArray& bytes, quint64 generation)
{
    const std::lock_guard lock(state_->mutex);
    const auto same = std::find_if(state_->pending.begin(), state_->pending.end(),
                                   [&](const Pending& p) { return p.path == path; });
    if (same != state_->pending.end())
        *same = {path, bytes, generation};
    else
        state_->pending.append({path, bytes, generation});
    if (state_->scheduled)
        return; // the job under way takes these too
    state_->scheduled = true;
    executor_.post([state = state_](const CancelToken&) { writeAll(state); });
}

Status BackgroundWriter::waitIdle()
{
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return !state_->scheduled; });
    return state_->last;
}

void BackgroundWriter::writeAll(const std::shared_ptr<State>& state)
{
    std::unique_lock lock(state->mutex);
    while (!state->pending.isEmpty()) {
        const Pending next = state->pending.takeFirst();
        lock.unlock();
        Status written = state->write(next.path, next.bytes);
        // Excel, an antivirus or a backup holding the file lets go of it
        // within moments, mostly.
        const auto until = std::chrono::steady_clock::now() + inUseRetryFor;
        while (!written && written.reason().kind == ReasonKind::fileInUse && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            written = state->write(next.path, next.bytes);
        }
        if (state->done)
            state->done(next.path, written, next.generation);
        lock.lock();
        state->last = written;
    }
    state->scheduled = false;
    state->idle.notify_all();
}

} // namespace orvanti
