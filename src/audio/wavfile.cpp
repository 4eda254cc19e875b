#include "audio/wavfile.h"

#include "audio/itemfile.h"
#include "audio/sndfileowner.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvanti {

namespace {

QString sysError(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The scratch file takes the mode a plain creat() would give: 0666 less umask.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

namespace testhooks {
int (*directoryFsync)(int fd) = ::fsync;
} // namespace testhooks

SndFile::~SndFile()
{
    if (file_)
        sf_close(file_);
}

SndFile::SndFile(SndFile&& other) noexcept : file_(other.file_) { other.file_ = nullptr; }

SndFile& SndFile::operator=(SndFile&& other) noexcept
{
    if (this != &other) {
        if (file_)
            sf_close(file_);
        file_ = other.file_;
        other.file_ = nullptr;
    }
    return *this;
}

Result<SndFile> SndFile::openRead(const QString& path, SF_INFO& info)
{
    info = SF_INFO{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f) {
        return Result<SndFile>::fail(QStringLiteral("opening \"%1\" for reading: %2")
                                         .arg(path, QString::fromUtf8(sf_strerror(nullptr))));
    }
    return Result<SndFile>::ok(SndFile(f));
}

Result<SndFile> SndFile::openWriteFd(int fd, SF_INFO& info, const QString& what)
{
    SNDFILE* f = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (!f) {
        return Result<SndFile>::fail(QStringLiteral("opening \"%1\" for writing: %2")
                                         .arg(what, QString::fromUtf8(sf_strerror(nullptr))));
    }
    return Result<SndFile>::ok(SndFile(f));
}

Status SndFile::close(const QString& what)
{
    if (!file_)
        return Status::ok();
    SNDFILE* f = file_;
    file_ = nullptr;
    const int rc = sf_close(f);
    if (rc != 0) {
        return Status::fail(QStringLiteral("closing \"%1\": %2")
                                .arg(what, QString::fromUtf8(sf_error_number(rc))));
    }
    return Status::ok();
}

Result<Take> readWav(const QString& path, long long maxSamples)
{
    SF_INFO info{};
    auto opened = SndFile::openRead(path, info);
    if (!opened)
        return Result<Take>::fail(opened.error());
    SndFile file = std::move(opened).value();

    if (info.channels < 1 || info.samplerate < 1) {
        return Result<Take>::fail(QStringLiteral("\"%1\" declares %2 channels at %3 Hz")
                                      .arg(path)
                                      .arg(info.channels)
                                      .arg(info.samplerate));
    }
    if (info.frames < 0 || info.frames > maxSamples / info.channels) {
        return Result<Take>::fail(QStringLiteral("\"%1\" holds %2 frames, more than can be played")
                                      .arg(path)
                                      .arg(static_cast<long long>(info.frames)));
    }
    Take take;
    take.rate = info.samplerate;
    take.channels = info.channels;
    take.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_short(file.get(), take.samples.data(), info.frames);
    if (got != info.frames) {
        return Result<Take>::fail(QStringLiteral("reading \"%1\": got %2 of %3 frames: %4")
                                      .arg(path)
                                      .arg(static_cast<long long>(got))
                                      .arg(static_cast<long long>(info.frames))
                                      .arg(QString::fromUtf8(sf_strerror(file.get()))));
    }
    return Result<Take>::ok(std::move(take));
}

Result<SavedTake> saveWavAtomic(const QString& target, std::span<const std::int16_t> samples, int rate)
{
    using R = Result<SavedTake>;
    const QString dir = QFileInfo(target).path();
    QByteArray scratch = QFile::encodeName(dir + u'/' + QLatin1String(saveScratchTemplate));
    const int fd = ::mkstemps(scratch.data(), 5); // 5: the ".part" after the Xs
    if (fd < 0) {
        const int err = errno;
        return R::fail(QStringLiteral("creating a scratch file in \"%1\" for \"%2\": %3")
                           .arg(dir, target, sysError(err)));
    }
    const QString scratchName = QFile::decodeName(scratch);

    // Every failure below removes the scratch file; `target` is untouched
    // until the final rename.
    bool fdOpen = true;
    const auto fail = [&](const QString& message) {
        if (fdOpen)
            ::close(fd);
        ::unlink(scratch.constData());
        return R::fail(message);
    };

    if (::fchmod(fd, newFileMode()) != 0) {
        const int err = errno;
        return fail(QStringLiteral("setting the mode of \"%1\": %2").arg(scratchName, sysError(err)));
    }

    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    auto opened = SndFile::openWriteFd(fd, info, scratchName);
    if (!opened)
        return fail(opened.error());
    SndFile file = std::move(opened).value();

    const auto frames = static_cast<sf_count_t>(samples.size());
    const sf_count_t written = sf_writef_short(file.get(), samples.data(), frames);
    if (written != frames) {
        const QString why = QString::fromUtf8(sf_strerror(file.get()));
        file = SndFile();
        return fail(QStringLiteral("writing \"%1\" for \"%2\": wrote %3 of %4 frames: %5")
                        .arg(scratchName, target)
                        .arg(static_cast<long long>(written))
                        .arg(static_cast<long long>(frames))
                        .arg(why));
    }
    if (Status closed = file.close(scratchName); !closed)
        return fail(closed.error());

    // sf_close may leave a short header write undetected; check the size.
    struct stat st {};
    const auto expected = static_cast<off_t>(44 + 2 * samples.size());
    if (::fstat(fd, &st) != 0 || st.st_size != expected) {
        return fail(QStringLiteral("writing \"%1\" for \"%2\": file holds %3 bytes, expected %4")
                        .arg(scratchName, target)
                        .arg(static_cast<long long>(st.st_size))
                        .arg(static_cast<long long>(expected)));
    }
    if (::fsync(fd) != 0) {
        const int err = errno;
        return fail(QStringLiteral("flushing \"%1\" to disk: %2").arg(scratchName, sysError(err)));
    }
    fdOpen = false;
    if (::close(fd) != 0) {
        const int err = errno;
        return fail(QStringLiteral("closing \"%1\": %2").arg(scratchName, sysError(err)));
    }
    if (::rename(scratch.constData(), QFile::encodeName(target).constData()) != 0) {
        const int err = errno;
        return fail(QStringLiteral("replacing \"%1\" with the new take: %2").arg(target, sysError(err)));
    }

    // The take is in place now. Flushing the directory makes the rename
    // itself durable; when that fails the file is still there to be played
    // and must not be offered for saving again, so it is a warning.
    const auto notDurable = [&](const char* doing, int err) {
        return R::ok(SavedTake{QStringLiteral("saved \"%1\", but %2 directory \"%3\" failed: %4; "
                                              "the take may not be on disk yet")
                                   .arg(target, QLatin1String(doing), dir, sysError(err))});
    };
    const int dirfd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0)
        return notDurable("opening", errno);
    if (testhooks::directoryFsync(dirfd) != 0) {
        const int err = errno;
        ::close(dirfd);
        return notDurable("flushing", err);
    }
    ::close(dirfd);
    return R::ok(SavedTake{});
}

} // namespace orvanti
