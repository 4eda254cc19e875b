#pragma once
// Decoding a stimulus picture for display.
#include "core/result.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace orvanti {

// Decodes the picture file at `path` into exactly `size`, stretched (the
// aspect ratio is not kept) and smoothly resampled; an SVG picture is
// rendered at exactly that size, its transparent parts left transparent. A
// JPEG at least twice
// that size is decoded straight at a half, quarter or eighth. Qt's
// image allocation limit stays in force, so a giant or corrupt file fails
// with a message instead of exhausting memory. A truncated picture that the
// decoder would fill out with grey (JPEG) is refused too. Of an animated
// picture the first frame is shown. A failure's Reason is of the picture
// kinds (no such file, a directory, no permission, an empty file; anything
// else, such as a symbolic-link loop, not a picture or too large, with the
// system's or the decoder's text), its English message naming the file.
//
// With PictureFit::keepAspect the picture keeps its proportions instead: it
// comes back as large as fits into `size`, one side equal to it.
enum class PictureFit { stretch, keepAspect };
Result<QImage> loadPicture(const QString& path, QSize size, PictureFit fit = PictureFit::stretch);

// What tells a file replaced on disk from the one read before: device,
// inode, size and modification time (to the nanosecond).
struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 mtimeNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
FileIdentity identityOf(const QString& path);

// The pictures of the positions around the one on display, decoded ahead on
// two threads of its own (loadPicture at `size`), so that a step finds its
// picture ready; and the picture of a step, decoded without holding up the
// thread that asked. Used from one thread (the GUI thread), whose event loop
// must run: results come back to it through a mailbox, never through Qt's
// own locking.
class PicturePrefetch {
public:
    explicit PicturePrefetch(QSize size, PictureFit fit = PictureFit::stretch);
    // Drops the decodes not started, and waits for the ones under way.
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
    struct Decoders;
    struct Entry {
        QString path;
        FileIdentity identity; // when the decode was started
        quint64 job = 0;
        std::shared_ptr<std::atomic<bool>> dropped; // a decode not started yet never starts
        std::optional<Result<QImage>> image;       // once decoded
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
    std::unique_ptr<Decoders> decoders_;
};

} // namespace orvanti
