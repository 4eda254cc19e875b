#include "study/takefile.h"

#include "storage/platformfile.h"
#include "audio/take.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace orvanti {
namespace {

std::uint32_t le32(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b.at(at))) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b.at(at + 1))) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b.at(at + 2))) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b.at(at + 3))) << 24;
}

std::uint16_t le16(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b.at(at)) |
                                      static_cast<unsigned char>(b.at(at + 1)) << 8);
}

// The header read: chunks before the sound are small (libsndfile writes 36
// bytes of them).
constexpr std::int64_t headerBytes = 64 * 1024;

// The first bytes of a take's file (at most headerBytes), and its size.
struct TakeHead {
    QByteArray head;
    std::int64_t fileSize = 0;
};

Result<TakeHead> readTakeHead(const QString& path)
{
    using R = Result<TakeHead>;
    auto opened = NativeFile::openRead(path);
    if (!opened)
        return R::fail(opened.reason());
    NativeFile file = std::move(opened).value();
    const auto size = file.size();
    if (!size)
        return R::fail(size.reason());
    QByteArray head(static_cast<qsizetype>(std::min(size.value(), headerBytes)), '\0');
    const auto got = file.read(head.data(), head.size());
    (void)file.close(); // read only
    if (!got)
        return R::fail(got.reason());
    head.truncate(static_cast<qsizetype>(got.value()));
    return R::ok(TakeHead{std::move(head), size.value()});
}

// Why the format chunk whose body of `length` bytes begins at `body` is not
// this program's (PCM, 1 channel, 16 bits at fs); nothing when it is.
std::optional<QString> formatChunkFault(const QByteArray& head, std::int64_t body, std::int64_t length)
{
    if (length < 16 || body + 16 > head.size())
        return QStringLiteral("its format chunk is cut short");
    const int tag = le16(head, body), channels = le16(head, body + 2), bits = le16(head, body + 14);
    const std::uint32_t rate = le32(head, body + 4);
    if (tag != 1 || channels != 1 || bits != 16 || rate != static_cast<std::uint32_t>(fs))
        return QStringLiteral("it holds format %1, %2 channels, %3 bits at %4 Hz, not PCM, 1 channel, 16 bits "
                              "at %5 Hz")
            .arg(tag)
            .arg(channels)
            .arg(bits)
            .arg(rate)
            .arg(fs);
    return std::nullopt;
}

// Why the data chunk whose `length` bytes begin at `body` of a file of
// `fileSize` bytes does not hold a whole take of `frames` frames (0: any);
// nothing when it does.
std::optional<QString> dataChunkFault(std::int64_t body, std::int64_t length, std::int64_t fileSize, long long frames)
{
    if (body + length > fileSize)
        return QStringLiteral("its sound is cut short: %1 of %2 bytes").arg(fileSize - body).arg(length);
    if (length % 2 != 0)
        return QStringLiteral("its sound holds half a frame");
    if (frames > 0 && length / 2 != frames)
        return QStringLiteral("it holds %1 frames, the journal %2").arg(length / 2).arg(frames);
    return std::nullopt;
}

// Why `take` is not a whole take of this program of `frames` frames (0:
// any), by its RIFF header and chunks; nothing when it is.
std::optional<QString> takeHeadFault(const TakeHead& take, long long frames)
{
    const QByteArray& head = take.head;
    const std::int64_t fileSize = take.fileSize;
    if (fileSize == 0)
        return QStringLiteral("the file is empty");
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return QStringLiteral("it is not a WAVE file");
    if (static_cast<std::int64_t>(le32(head, 4)) + 8 > fileSize)
        return QStringLiteral("it declares %1 bytes but has %2 (cut short, or a size it does not have)")
            .arg(static_cast<std::int64_t>(le32(head, 4)) + 8)
            .arg(fileSize);
    bool format = false;
    for (qsizetype at = 12; at + 8 <= head.size();) {
        const QByteArray id = head.mid(at, 4);
        const std::int64_t length = le32(head, at + 4);
        const std::int64_t body = at + 8;
        if (id == "fmt ") {
            if (auto fault = formatChunkFault(head, body, length))
                return fault;
            format = true;
        } else if (id == "data") {
            if (!format)
                return QStringLiteral("its sound comes before its format");
            return dataChunkFault(body, length, fileSize, frames);
        }
        at = body + length + (length % 2); // chunks are padded to an even size
    }
    return format ? QStringLiteral("it holds no sound (no data chunk)") : QStringLiteral("it has no format chunk");
}

} // namespace

Status checkTakeFile(const QString& path, long long frames)
{
    const auto read = readTakeHead(path);
    if (!read)
        return Status::fail(read.reason());
    if (const auto why = takeHeadFault(read.value(), frames)) {
        Reason r = Reason::of(ReasonKind::takeUnreadable, path,
                              QStringLiteral("%1: the take cannot be read as a recording of this program: %2").arg(path, *why));
        r.system = *why;
        return Status::fail(r);
    }
    return Status::ok();
}

} // namespace orvanti
