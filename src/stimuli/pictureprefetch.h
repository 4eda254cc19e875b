#pragma once
#include "core/executor.h"
#include "stimuli/fileidentity.h"
#include "stimuli/picture.h"

#include <QList>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace orvanti {

// The pictures of the positions around the one on display, decoded ahead on
// two threads of its own (an Executor's; loadPicture at `size`), so that a
// step finds its picture ready; and the picture of a step, decoded without
// holding up the thread that asked. Used from one thread (the GUI thread),
// whose event loop must run.
class PicturePrefetch {
public:
    explicit PicturePrefetch(QSize size, PictureFit fit = PictureFit::stretch);
    // Drops the decodes not started, and waits for the ones under way (a
    // decode is not cut off), for Executor's bound at most.
    ~PicturePrefetch();
    PicturePrefetch(const PicturePrefetch&) = delete;
    PicturePrefetch& operator=(const PicturePrefetch&) = delete;

    // Starts decoding each of `paths` not held yet, and drops every other
    // picture held but the one of `onDisplay`, so that no more than these are
    // held. A file that does not exist is not prepared.
    void prepare(const QStringList& paths, const QString& onDisplay = {});

    struct Taken {
        Result<QImage> image;
        bool prepared = false; // the prepared picture was used
    };
    // The picture of `path` for a step, handed to `ready` on this thread:
    // the prepared one when the file is still the one that was decoded (at
    // once when its decode has ended), otherwise one decoded now. Failures
    // come back here, never at the prepare. A picture taken stays held (its
    // pixels shared with the one on display), so that a step back to it
    // needs no decode. A later request replaces this one, whose `ready`
    // then never runs.
    void request(const QString& path, std::function<void(Taken)> ready);

    // The paths prepared or being prepared, in no set order.
    QStringList held() const;

    // Decodes from now on with `fit`; what was prepared with the other fit
    // is dropped. A request waiting for its picture is asked again.
    void setFit(PictureFit fit);

private:
    struct Entry {
        QString path;
        FileIdentity identity; // when the decode was started
        quint64 job = 0;
        JobHandle decode; // cancelled: a decode not started never starts, a result never comes
        std::optional<Result<QImage>> image; // once decoded
    };
    void start(Entry& entry);
    void decoded(quint64 job, Result<QImage> image);
    void answer(Entry& entry, bool prepared);

    QSize size_;
    PictureFit fit_;
    QList<Entry> entries_;
    quint64 nextJob_ = 0;
    // The request waiting for its decode.
    QString waitingPath_;
    std::function<void(Taken)> waiting_;
    bool waitingPrepared_ = false;
    // The two neighbours at once, on the two cores of a small machine.
    Executor decoders_{Executor::Options{2, Executor::Pending::cancel, std::chrono::seconds(2)}};
};

} // namespace orvanti
