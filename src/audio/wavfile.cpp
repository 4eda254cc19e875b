#include "audio/wavfile.h"

#include "storage/scratch.h"
#include "audio/sndfileowner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace orvanti {

namespace {

// libsndfile's virtual I/O on a NativeFile (user data: SndFile::Target).
// Every call reports failure as libsndfile expects (-1, or fewer bytes than
// asked) and keeps the system's reason in the target.
SndFile::Target& targetOf(void* user) { return *static_cast<SndFile::Target*>(user); }

sf_count_t virtualLength(void* user)
{
    auto& t = targetOf(user);
    auto size = t.file->size();
    if (!size) {
        t.lastFailure = size.reason();
        return -1;
    }
    return static_cast<sf_count_t>(size.value());
}

sf_count_t virtualSeek(sf_count_t offset, int whence, void* user)
{
    auto& t = targetOf(user);
    const auto from = whence == SEEK_SET ? NativeFile::From::Start
                      : whence == SEEK_CUR ? NativeFile::From::Current
                                           : NativeFile::From::End;
    auto at = t.file->seek(static_cast<std::int64_t>(offset), from);
    if (!at) {
        t.lastFailure = at.reason();
        return -1;
    }
    return static_cast<sf_count_t>(at.value());
}

sf_count_t virtualRead(void* data, sf_count_t count, void* user)
{
    auto& t = targetOf(user);
    auto got = t.file->read(data, static_cast<std::int64_t>(count));
    if (!got) {
        t.lastFailure = got.reason();
        return 0;
    }
    return static_cast<sf_count_t>(got.value());
}

sf_count_t virtualWrite(const void* data, sf_count_t count, void* user)
{
    auto& t = targetOf(user);
    if (Status written = t.file->write(data, static_cast<std::int64_t>(count)); !written) {
        t.lastFailure = written.reason();
        return 0;
    }
    return count;
}

// A seek by 0 from the current position moves nothing and returns where the file stands.
sf_count_t virtualTell(void* user) { return virtualSeek(0, SEEK_CUR, user); }

// The initialisers are positional: length, seek, read, write, tell, in the order SF_VIRTUAL_IO
// declares them.
SF_VIRTUAL_IO virtualIo{virtualLength, virtualSeek, virtualRead, virtualWrite, virtualTell};

// libsndfile's reason, or the system's when a call on the file failed.
QString whyOf(SNDFILE* f, const SndFile::Target& target)
{
    return target.lastFailure ? target.lastFailure->english : QString::fromUtf8(sf_strerror(f));
}

// A failure of a save, said as `english`, of the kind and with the system's
// details of `cause` (the failed call on the file) when there is one: a
// full disk is told as such. Without one it is libsndfile's own failure,
// with its text `library`. Its file is the take's: saveWavAtomic names it.
Reason saveFailure(const QString& english, const std::optional<Reason>& cause, const QString& library = {})
{
    Reason r = cause ? *cause : Reason::of(ReasonKind::wavWriteFailed, {}, {});
    if (!cause)
        r.system = library;
    r.file.clear();
    r.english = english;
    return r;
}

// A take's file that cannot be read as one, of `kind`, with `args` as the
// kind says and libsndfile's text `library`.
Reason unreadable(ReasonKind kind, const QString& path, const QString& english, QStringList args = {},
                  const QString& library = {})
{
    Reason r = Reason::of(kind, path, english);
    r.args = std::move(args);
    r.system = library;
    return r;
}

} // namespace

SndFile::~SndFile()
{
    if (file_)
        sf_close(file_);
}

SndFile::SndFile(SndFile&& other) noexcept : file_(other.file_) { other.file_ = nullptr; }

SndFile& SndFile::operator=(SndFile&& other) noexcept
{
    // Without this check, assigning an object to itself would close its handle and leave it empty.
    // The handle held before is closed here with its result dropped; close() is the way to learn
    // of a failure.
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
#ifdef _WIN32
    // Wide characters: the ANSI code page cannot name every folder.
    SNDFILE* f = sf_wchar_open(QDir::toNativeSeparators(path).toStdWString().c_str(), SFM_READ, &info);
#else
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
#endif
    if (!f) {
        const QString library = QString::fromUtf8(sf_strerror(nullptr));
        return Result<SndFile>::fail(unreadable(ReasonKind::wavUnreadable, path,
                                                QStringLiteral("opening \"%1\" for reading: %2").arg(path, library),
                                                {}, library));
    }
    return Result<SndFile>::ok(SndFile(f));
}

Result<SndFile> SndFile::openWrite(Target& target, SF_INFO& info)
{
    SNDFILE* f = sf_open_virtual(&virtualIo, SFM_WRITE, &info, &target);
    if (!f) {
        return Result<SndFile>::fail(saveFailure(QStringLiteral("opening \"%1\" for writing: %2")
                                                     .arg(target.file->path(), whyOf(nullptr, target)),
                                                 target.lastFailure, QString::fromUtf8(sf_strerror(nullptr))));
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
        const QString library = QString::fromUtf8(sf_error_number(rc));
        return Status::fail(saveFailure(QStringLiteral("closing \"%1\": %2").arg(what, library), std::nullopt, library));
    }
    return Status::ok();
}

Result<Take> readWav(const QString& path, long long maxSamples)
{
    SF_INFO info{};
    auto opened = SndFile::openRead(path, info);
    if (!opened)
        return Result<Take>::fail(opened.reason());
    SndFile file = std::move(opened).value();

    if (info.channels < 1 || info.samplerate < 1) {
        return Result<Take>::fail(unreadable(ReasonKind::wavBadFormat, path,
                                             QStringLiteral("\"%1\" declares %2 channels at %3 Hz")
                                                 .arg(path)
                                                 .arg(info.channels)
                                                 .arg(info.samplerate),
                                             {QString::number(info.channels), QString::number(info.samplerate)}));
    }
    if (info.frames < 0 || info.frames > maxSamples / info.channels) {
        return Result<Take>::fail(unreadable(ReasonKind::wavTooLong, path,
                                             QStringLiteral("\"%1\" holds %2 frames, more than can be played")
                                                 .arg(path)
                                                 .arg(static_cast<long long>(info.frames)),
                                             {QString::number(static_cast<long long>(info.frames))}));
    }
    Take take;
    take.rate = info.samplerate;
    take.channels = info.channels;
    take.samples.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_short(file.get(), take.samples.data(), info.frames);
    if (got != info.frames) {
        const QString library = QString::fromUtf8(sf_strerror(file.get()));
        return Result<Take>::fail(unreadable(ReasonKind::wavCutShort, path,
                                             QStringLiteral("reading \"%1\": got %2 of %3 frames: %4")
                                                 .arg(path)
                                                 .arg(static_cast<long long>(got))
                                                 .arg(static_cast<long long>(info.frames))
                                                 .arg(library),
                                             {QString::number(static_cast<long long>(got)),
                                              QString::number(static_cast<long long>(info.frames))},
                                             library));
    }
    return Result<Take>::ok(std::move(take));
}

namespace {

// `samples` written into `scratch` through libsndfile as 16-bit PCM, mono,
// at `rate`, and the SNDFILE closed (which writes the header). The failure
// names the scratch file and `target`.
Status writeWavInto(NativeFile& scratch, std::span<const std::int16_t> samples, int rate, const QString& target)
{
    const QString scratchName = scratch.path();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SndFile::Target io{&scratch, {}};
    auto opened = SndFile::openWrite(io, info);
    if (!opened)
        return Status::fail(opened.reason());
    SndFile file = std::move(opened).value();

    const auto frames = static_cast<sf_count_t>(samples.size());
    const sf_count_t written = sf_writef_short(file.get(), samples.data(), frames);
    if (written != frames) {
        const QString why = whyOf(file.get(), io);
        const QString library = QString::fromUtf8(sf_strerror(file.get()));
        file = SndFile();
        return Status::fail(saveFailure(QStringLiteral("writing \"%1\" for \"%2\": wrote %3 of %4 frames: %5")
                                            .arg(scratchName, target)
                                            .arg(static_cast<long long>(written))
                                            .arg(static_cast<long long>(frames))
                                            .arg(why),
                                        io.lastFailure, library));
    }
    if (Status closed = file.close(scratchName); !closed) {
        if (io.lastFailure)
            return Status::fail(
                saveFailure(QStringLiteral("%1 (%2)").arg(closed.error(), io.lastFailure->english), io.lastFailure));
        return Status::fail(closed.reason());
    }
    return Status::ok();
}

// sf_close may leave a short header write undetected: the scratch file must
// hold the header and every one of `samples` samples.
Status checkWavSize(const NativeFile& scratch, std::size_t samples, const QString& target)
{
    const auto expected = static_cast<std::int64_t>(44 + 2 * samples);
    const auto size = scratch.size();
    if (!size)
        return Status::fail(saveFailure(size.error(), size.reason()));
    if (size.value() != expected) {
        Reason r = Reason::of(ReasonKind::wavSizeWrong, {},
                              QStringLiteral("writing \"%1\" for \"%2\": file holds %3 bytes, expected %4")
                                  .arg(scratch.path(), target)
                                  .arg(static_cast<long long>(size.value()))
                                  .arg(static_cast<long long>(expected)));
        r.args = QStringList{QString::number(static_cast<long long>(size.value())),
                             QString::number(static_cast<long long>(expected))};
        return Status::fail(std::move(r));
    }
    return Status::ok();
}

// The take written into `scratch`, flushed and closed, the earlier take at
// `target` kept (options.keepEarlier) when it is given, and the scratch
// file renamed over `target`: the path of the version kept, empty when
// none. `target` is untouched until the rename.
Result<QString> writeTakeOver(NativeFile& scratch, std::span<const std::int16_t> samples, int rate,
                              const QString& target, const SaveOptions& options)
{
    using R = Result<QString>;
    if (Status written = writeWavInto(scratch, samples, rate, target); !written)
        return R::fail(written.reason());
    if (Status whole = checkWavSize(scratch, samples.size(), target); !whole)
        return R::fail(whole.reason());
    if (Status flushed = scratch.flush(); !flushed)
        return R::fail(saveFailure(flushed.error(), flushed.reason()));
    if (Status closed = scratch.close(); !closed)
        return R::fail(saveFailure(closed.error(), closed.reason()));
    QString kept;
    if (options.keepEarlier && isPlainFile(target)) {
        auto version = options.keepEarlier(target);
        if (!version)
            return R::fail(saveFailure(version.error(), version.reason()));
        kept = std::move(version).value();
    }
    if (Status replaced = replaceFile(scratch.path(), target); !replaced)
        return R::fail(saveFailure(replaced.error(), replaced.reason()));
    return R::ok(kept);
}

} // namespace

Result<SavedTake> saveWavAtomic(const QString& target, std::span<const std::int16_t> samples, int rate,
                                const SaveOptions& options)
{
    using R = Result<SavedTake>;
    const QString dir = QFileInfo(target).path();
    auto created = NativeFile::createScratch(dir, saveScratchTemplate);
    // Every failure names the take's file, whichever step of its save failed.
    const auto failed = [&target](Reason why) {
        why.file = target;
        return R::fail(std::move(why));
    };
    if (!created)
        return failed(saveFailure(QStringLiteral("%1 (saving \"%2\")").arg(created.error(), target), created.reason()));
    NativeFile scratch = std::move(created).value();
    const QString scratchName = scratch.path();

    // Every failure removes the scratch file. The first failure is the one
    // reported; one in this clean-up would only leave a scratch file that
    // removeStaleScratch clears later.
    auto kept = writeTakeOver(scratch, samples, rate, target, options);
    if (!kept) {
        (void)scratch.close();
        (void)removeFile(scratchName);
        return failed(kept.reason());
    }

    // The take is in place now. Flushing the directory makes the rename
    // itself durable; when that fails the file is still there to be played
    // and must not be offered for saving again, so it is a warning.
    if (Status synced = syncDirectory(dir); !synced) {
        return R::ok(SavedTake{QStringLiteral("saved \"%1\", but %2; the take may not be on disk yet")
                                   .arg(target, synced.error()),
                               kept.value()});
    }
    return R::ok(SavedTake{{}, kept.value()});
}

} // namespace orvanti
