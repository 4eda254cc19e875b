#pragma once
// Private to orvanti_audio: the owner of a libsndfile handle. Nothing outside
// the audio library includes this header, so libsndfile stays an
// implementation detail of the recording files.
#include "storage/platformfile.h"
#include "core/result.h"

#include <QString>
#include <sndfile.h>

#include <optional>

namespace orvanti {

// Owner of one SNDFILE*. Move-only; the destructor closes a file still open.
// Use close() where the outcome matters (writing), since closing a written
// file rewrites its header and can fail.
class SndFile {
public:
    SndFile() = default;
    ~SndFile();
    SndFile(SndFile&& other) noexcept;
    SndFile& operator=(SndFile&& other) noexcept;
    SndFile(const SndFile&) = delete;
    SndFile& operator=(const SndFile&) = delete;

    // Opens `path` for reading; `info` receives its format.
    static Result<SndFile> openRead(const QString& path, SF_INFO& info);
    // Opens a SNDFILE that writes through `target.file` (libsndfile's
    // virtual I/O). `target` stays the caller's and must outlive the
    // SNDFILE*; the file is not closed with it.
    struct Target {
        NativeFile* file = nullptr;
        std::optional<Reason> lastFailure; // the system's reason for the last failed call, if any
    };
    static Result<SndFile> openWrite(Target& target, SF_INFO& info);

    SNDFILE* get() const { return file_; }
    Status close(const QString& what);

private:
    explicit SndFile(SNDFILE* f) : file_(f) {}
    SNDFILE* file_ = nullptr;
};

} // namespace orvanti
