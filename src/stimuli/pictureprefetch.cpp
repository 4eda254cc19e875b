#include "stimuli/pictureprefetch.h"

#include <algorithm>

namespace orvanti {

PicturePrefetch::PicturePrefetch(QSize size, PictureFit fit) : size_(size), fit_(fit) {}

PicturePrefetch::~PicturePrefetch() = default;

void PicturePrefetch::start(Entry& entry)
{
    entry.job = ++nextJob_;
    entry.decode = decoders_.run<Result<QImage>>(
        [path = entry.path, size = size_, fit = fit_] { return loadPicture(path, size, fit); },
        [this, job = entry.job](Result<QImage> image) { decoded(job, std::move(image)); });
}

void PicturePrefetch::prepare(const QStringList& paths, const QString& onDisplay)
{
    QList<Entry> kept;
    for (Entry& e : entries_) {
        if (paths.contains(e.path) || e.path == onDisplay || (waiting_ && e.path == waitingPath_))
            kept.append(std::move(e));
        else
            e.decode.cancel(); // a decode not started yet never starts; a running one is dropped when done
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
        entries_.append(Entry{path, identity, 0, {}, std::nullopt});
        start(entries_.last());
    }
}

void PicturePrefetch::setFit(PictureFit fit)
{
    if (fit == fit_)
        return;
    fit_ = fit;
    for (Entry& e : entries_)
        e.decode.cancel();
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
        it->decode.cancel();
        entries_.erase(it);
    }
    // Not prepared, or changed since: decoded now, and kept only when it
    // could be read (a failure is told, never held).
    waitingPrepared_ = false;
    entries_.append(Entry{path, identity, 0, {}, std::nullopt});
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
