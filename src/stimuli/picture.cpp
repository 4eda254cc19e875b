#include "stimuli/picture.h"

#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImageReader>
#include <QThread>
#include "core/jobqueue.h"
#include "core/mailbox.h"

#include <thread>
#include <vector>

#include <algorithm>
#include <cstdio>

#ifdef _WIN32
#include "core/windowsapi.h"

#include <QDir>
#else
#include <sys/stat.h>
#endif

namespace orvanti {
namespace {

// JPEG: the largest reduction by 2, 4 or 8 that still covers `need`, as a
// size to hand to the reader, or an invalid size when there is none.
// libjpeg-turbo has fast (SIMD) inverse DCTs for exactly these reductions;
// Qt otherwise picks any M/8 (7/8, 3/8, ...), whose plain C paths cost more
// than decoding at full size. The sizes are rounded down so that Qt's choice
// of M/8 from them comes out as 8/d and not one step larger.
QSize jpegReduction(QSize full, QSize need)
{
    for (const int d : {8, 4, 2}) {
        const QSize reduced(full.width() / d, full.height() / d);
        if (reduced.width() >= need.width() && reduced.height() >= need.height())
            return reduced;
    }
    return {};
}

// A picture refused for a reason of `kind`; `why` is the system's or the
// decoder's own text.
Result<QImage> refuse(ReasonKind kind, const QString& path, const QString& why)
{
    Reason r = Reason::of(kind, path, QStringLiteral("%1: cannot read the picture: %2").arg(path, why));
    r.system = why;
    return Result<QImage>::fail(std::move(r));
}

// The kind of a failed open of the picture at `path`, from the file itself.
ReasonKind openFailureKind(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return ReasonKind::pictureMissing;
    if (info.isDir())
        return ReasonKind::pictureIsFolder;
    if (info.exists() && !info.isReadable())
        return ReasonKind::pictureNoPermission;
    return ReasonKind::pictureUnreadable; // a symbolic-link loop, a device that refuses
}

// While it lives, collects the messages that the image decoders log on this
// thread. On the GUI thread it passes them on to the handler that was in
// place; a prefetch worker keeps them to itself, since the examiner hears of
// a picture at its step (the failure message carries them), not before.
// Pictures are decoded on the GUI thread and on the workers at once, and
// Qt's message handler is process-wide: it is installed once, and each
// thread collects into its own collector.
class DecoderMessages {
public:
    DecoderMessages()
    {
        static std::once_flag installed;
        std::call_once(installed, [] { previous_ = qInstallMessageHandler(&DecoderMessages::handle); });
        active_ = this;
        const QCoreApplication* app = QCoreApplication::instance();
        forward_ = !app || QThread::currentThread() == app->thread();
    }
    ~DecoderMessages() { active_ = nullptr; }
    DecoderMessages(const DecoderMessages&) = delete;
    DecoderMessages& operator=(const DecoderMessages&) = delete;

    // The decoder's report that the data ended early, or empty. libjpeg fills
    // the missing part of a truncated JPEG with grey and calls it a warning.
    QString truncation() const
    {
        for (const QString& m : messages_)
            if (m.contains(QLatin1String("premature end"), Qt::CaseInsensitive))
                return m;
        return {};
    }
    // Everything logged, for the message of a failed read: the reader's own
    // error text ("Unable to read image data") does not say why.
    QString all() const { return messages_.join(QStringLiteral("; ")); }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (active_) {
            active_->messages_.append(message);
            if (!active_->forward_)
                return;
        }
        if (previous_)
            previous_(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
    static inline thread_local DecoderMessages* active_ = nullptr;
    static inline QtMessageHandler previous_ = nullptr;
    QStringList messages_;
    bool forward_ = true;
};

} // namespace

Result<QImage> loadPicture(const QString& path, QSize area, PictureFit fit)
{
    // Opened here rather than by the reader, whose only message for every
    // kind of open failure is "File not found": a directory, a symbolic-link
    // loop or a file without read permission is named as such.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(openFailureKind(path), path, file.errorString());
    if (file.size() == 0)
        return refuse(ReasonKind::pictureEmpty, path, QStringLiteral("the file is empty"));

    // The format comes from the content, whatever the suffix says: a JPEG
    // saved as "apple.png", a PNG named ".jpg" or without a suffix. The
    // suffix only helps where the content does not tell (an SVG file may
    // start with anything XML allows).
    // Without a format name the reader asks each format's handler to
    // recognise the content; only when none does is the suffix tried.
    QImageReader reader(&file);
    if (!reader.canRead()) {
        reader.setDevice(&file); // forgets the failed handler
        reader.setFormat(QFileInfo(path).suffix().toLower().toLatin1());
    }
    if (!reader.canRead())
        return refuse(ReasonKind::pictureUnreadable, path, QStringLiteral("not a picture in a format the program reads"));
    reader.setAutoTransform(true);
    QSize size = area;
    if (fit == PictureFit::keepAspect) {
        QSize source = reader.size();
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            source.transpose();
        if (source.isValid() && !source.isEmpty())
            size = source.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    }
    // Only JPEG gains from scaling while decoding; other formats' readers
    // decode in full and then scale, more slowly than the scaling below.
    // format() is the format the content was recognised as.
    if (const QByteArray format = reader.format(); format == "jpeg" || format == "jpg") {
        QSize need = size;
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            need.transpose(); // the reduction applies before the rotation
        if (const QSize reduced = jpegReduction(reader.size(), need); reduced.isValid()) {
            reader.setScaledSize(reduced);
            reader.setQuality(100); // smooth scaling should Qt's size differ by a pixel
        }
    }
    // A vector picture is rendered straight at the area's size: no scaling
    // filter, so line drawings stay sharp at every screen size.
    if (const QByteArray format = reader.format(); format == "svg" || format == "svgz")
        reader.setScaledSize(size);
    QImage image;
    QString truncated;
    QString logged;
    {
        const DecoderMessages messages;
        image = reader.read();
        truncated = messages.truncation();
        logged = messages.all();
    }
    if (image.isNull()) {
        QString why = reader.error() == QImageReader::InvalidDataError
            ? QStringLiteral("the picture data are damaged or cut short (%1)").arg(reader.errorString())
            : reader.errorString();
        if (!logged.isEmpty())
            why += QStringLiteral(" (%1)").arg(logged);
        return refuse(ReasonKind::pictureUnreadable, path, why);
    }
    if (!truncated.isEmpty())
        return refuse(ReasonKind::pictureUnreadable, path, QStringLiteral("the picture data end early (%1)").arg(truncated));
    // A picture whose size the reader could not tell before decoding (some
    // vector pictures) is fitted now.
    if (fit == PictureFit::keepAspect && size == area && !image.size().isEmpty())
        size = image.size().scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (image.size() != size)
        image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return Result<QImage>::ok(std::move(image));
}

#ifdef _WIN32
namespace {
// Owner of a Win32 file handle opened only to read its attributes.
class AttributeHandle {
public:
    explicit AttributeHandle(const QString& path)
        : h_(::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr))
    {
    }
    ~AttributeHandle()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
    }
    AttributeHandle(const AttributeHandle&) = delete;
    AttributeHandle& operator=(const AttributeHandle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};
} // namespace

// The volume's serial number and the file index stand for device and inode;
// the last write time (100 ns since 1601) gives the modification time.
FileIdentity identityOf(const QString& path)
{
    const AttributeHandle file(path);
    BY_HANDLE_FILE_INFORMATION info{};
    if (file.get() == INVALID_HANDLE_VALUE || !::GetFileInformationByHandle(file.get(), &info))
        return {};
    FileIdentity id;
    id.exists = true;
    id.device = info.dwVolumeSerialNumber;
    id.inode = (static_cast<quint64>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    id.size = static_cast<qint64>((static_cast<quint64>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    const quint64 ticks = (static_cast<quint64>(info.ftLastWriteTime.dwHighDateTime) << 32)
                          | info.ftLastWriteTime.dwLowDateTime;
    id.mtimeNs = static_cast<qint64>(ticks) * 100;
    return id;
}
#else
FileIdentity identityOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    FileIdentity id;
    id.exists = true;
    id.device = static_cast<quint64>(st.st_dev);
    id.inode = static_cast<quint64>(st.st_ino);
    id.size = static_cast<qint64>(st.st_size);
#ifdef __APPLE__
    const struct timespec& mtime = st.st_mtimespec;
#else
    const struct timespec& mtime = st.st_mtim;
#endif
    id.mtimeNs = static_cast<qint64>(mtime.tv_sec) * 1'000'000'000 + mtime.tv_nsec;
    return id;
}
#endif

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
