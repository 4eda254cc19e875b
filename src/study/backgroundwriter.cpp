#include "study/backgroundwriter.h"

#include "storage/atomicfile.h"

#include <algorithm>

namespace orvanti {

BackgroundWriter::BackgroundWriter(Done done, WriteFile write)
    : done_(std::move(done)), write_(write ? std::move(write) : WriteFile(writeFileAtomic)), thread_([this] { run(); })
{
}

BackgroundWriter::~BackgroundWriter()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void BackgroundWriter::submit(const QString& path, const QByteArray& bytes, quint64 generation)
{
    {
        std::lock_guard lock(mutex_);
        const auto same = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.path == path; });
        if (same != pending_.end())
            *same = {path, bytes, generation};
        else
            pending_.append({path, bytes, generation});
    }
    wake_.notify_one();
}

Status BackgroundWriter::waitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_.isEmpty() && !busy_; });
    return last_;
}

void BackgroundWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.isEmpty(); });
        if (pending_.isEmpty()) // and stopping: everything given is written
            return;
        const Pending next = pending_.takeFirst();
        busy_ = true;
        lock.unlock();
        Status written = write_(next.path, next.bytes);
        // Excel, an antivirus or a backup holding the file lets go of it
        // within moments, mostly.
        const auto until = std::chrono::steady_clock::now() + inUseRetryFor;
        while (!written && written.reason().kind == ReasonKind::fileInUse && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            written = write_(next.path, next.bytes);
        }
        if (done_)
            done_(next.path, written, next.generation);
        lock.lock();
        busy_ = false;
        last_ = written;
        if (pending_.isEmpty())
            idle_.notify_all();
    }
}

} // namespace orvanti
