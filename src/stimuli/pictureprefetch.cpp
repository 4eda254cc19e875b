#include "stimuli/pictureprefetch.h"

#include "core/jobqueue.h"
#include "core/mailbox.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace orvanti {

// The decoding threads: jobs in order, each result posted to the mailbox.
struct PicturePrefetch::Decoders {
    struct Job {
        quint64 id;
        QString path;
        PictureFit fit;
        std::shared_ptr<std::atomic<bool>> dropped;
    };
    JobQueue<Job> jobs;
    Mailbox box;
    MailboxWaker waker{box};
    std::vector<std::thread> threads;

    void loop(QSize size, PicturePrefetch* owner)
    {
        while (auto job = jobs.next()) {
            if (*job->dropped)
                continue;
            auto image = std::make_shared<Result<QImage>>(loadPicture(job->path, size, job->fit));
            box.post([owner, id = job->id, image] { owner->decoded(id, std::move(*image)); });
        }
    }
};

PicturePrefetch::PicturePrefetch(QSize size, PictureFit fit)
    : size_(size), fit_(fit), decoders_(std::make_unique<Decoders>())
{
    decoders_->box.open(&decoders_->waker);
    // The two neighbours at once, on the two cores of a small machine.
    for (int i = 0; i < 2; ++i)
        decoders_->threads.emplace_back([this, size] { decoders_->loop(size, this); });
}

PicturePrefetch::~PicturePrefetch()
{
    decoders_->box.close();
    decoders_->jobs.abandon();
    for (std::thread& t : decoders_->threads)
        t.join();
}

void PicturePrefetch::start(Entry& entry)
{
    entry.job = ++nextJob_;
    entry.dropped = std::make_shared<std::atomic<bool>>(false);
    decoders_->jobs.push(Decoders::Job{entry.job, entry.path, fit_, entry.dropped});
}

void PicturePrefetch::prepare(const QStringList& paths, const QString& onDisplay)
{
    QList<Entry> kept;
    for (Entry& e : entries_) {
        if (paths.contains(e.path) || e.path == onDisplay || (waiting_ && e.path == waitingPath_))
            kept.append(std::move(e));
        else if (e.dropped)
            *e.dropped = true; // a decode not started yet never starts; a running one is dropped when done
    }
    entries_ = std::move(kept);
    for (const QString& path : paths) {
        const bool held = std::any_of(entries_.cbegin(), entries_.cend(), [&](const Entry& e) { return e.path == path; });
        if (held)
            continue;
        // The identity is taken before the decode starts, so that a file
        // replaced while it is decoded is never taken for the one decoded.
        const FileIdentity identity = identityOf(path);
        if (!identity.exists)
            continue; // told at the step, as a missing picture
        entries_.append(Entry{path, identity, 0, nullptr, std::nullopt});
        start(entries_.last());
    }
}

void PicturePrefetch::setFit(PictureFit fit)
{
    if (fit == fit_)
        return;
    fit_ = fit;
    for (Entry& e : entries_)
        if (e.dropped)
            *e.dropped = true;
    entries_.clear();
    if (waiting_) {
        auto ready = std::move(waiting_);
        request(waitingPath_, std::move(ready));
    }
}

void PicturePrefetch::request(const QString& path, std::function<void(Taken)> ready)
{
    waiting_ = std::move(ready);
    waitingPath_ = path;
    const FileIdentity identity = identityOf(path);
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; });
    if (it != entries_.end()) {
        if (it->identity == identity) {
            waitingPrepared_ = true;
            if (it->image)
                answer(*it, true);
            return;
        }
        if (it->dropped)
            *it->dropped = true;
        entries_.erase(it);
    }
    // Not prepared, or changed since: decoded now, and kept only when it
    // could be read (a failure is told, never held).
    waitingPrepared_ = false;
    entries_.append(Entry{path, identity, 0, nullptr, std::nullopt});
    start(entries_.last());
}

void PicturePrefetch::decoded(quint64 job, Result<QImage> image)
{
    const auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.job == job; });
    if (it == entries_.end())
        return; // dropped meanwhile
    it->image = std::move(image);
    if (waiting_ && it->path == waitingPath_)
        answer(*it, waitingPrepared_);
}

void PicturePrefetch::answer(Entry& entry, bool prepared)
{
    auto ready = std::move(waiting_);
    waiting_ = nullptr;
    Taken taken{*entry.image, prepared};
    // A picture decoded for the step that could not be read is not held: the
    // next request reads the file again. A prepared one that failed stays,
    // as its file has not changed since.
    if (!taken.image && !prepared) {
        const QString path = entry.path;
        entries_.erase(std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; }));
    }
    ready(std::move(taken));
}

QStringList PicturePrefetch::held() const
{
    QStringList paths;
    for (const Entry& e : entries_)
        paths << e.path;
    return paths;
}

} // namespace orvanti
