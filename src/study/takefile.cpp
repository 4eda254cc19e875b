#include "study/takefile.h"

#include "storage/platformfile.h"
#include "audio/take.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>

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

} // namespace

Status checkTakeFile(const QString& path, long long frames)
{
    const auto refuse = [&](const QString& why) {
        Reason r = Reason::of(ReasonKind::takeUnreadable, path,
                              QStringLiteral("%1: the take cannot be read as a recording of this program: %2").arg(path, why));
        r.system = why;
        return Status::fail(r);
    };
    auto opened = NativeFile::openRead(path);
    if (!opened)
        return Status::fail(opened.reason());
    NativeFile file = std::move(opened).value();
    const auto size = file.size();
    if (!size)
        return Status::fail(size.reason());
    QByteArray head(static_cast<qsizetype>(std::min(size.value(), headerBytes)), '\0');
    const auto got = file.read(head.data(), head.size());
    (void)file.close(); // read only
    if (!got)
        return Status::fail(got.reason());
    head.truncate(static_cast<qsizetype>(got.value()));
    const std::int64_t fileSize = size.value();
    if (fileSize == 0)
        return refuse(QStringLiteral("the file is empty"));
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return refuse(QStringLiteral("it is not a WAVE file"));
    if (static_cast<std::int64_t>(le32(head, 4)) + 8 > fileSize)
        return refuse(QStringLiteral("it declares %1 bytes but has %2 (cut short, or a size it does not have)")
                          .arg(static_cast<std::int64_t>(le32(head, 4)) + 8)
                          .arg(fileSize));
    bool format = false;
    for (qsizetype at = 12; at + 8 <= head.size();) {
        const QByteArray id = head.mid(at, 4);
        const std::int64_t length = le32(head, at + 4);
        const std::int64_t body = at + 8;
        if (id == "fmt ") {
            if (length < 16 || body + 16 > head.size())
                return refuse(QStringLiteral("its format chunk is cut short"));
            const int tag = le16(head, body), channels = le16(head, body + 2), bits = le16(head, body + 14);
            const std::uint32_t rate = le32(head, body + 4);
            if (tag != 1 || channels != 1 || bits != 16 || rate != static_cast<std::uint32_t>(fs))
                return refuse(QStringLiteral("it holds format %1, %2 channels, %3 bits at %4 Hz, not PCM, 1 channel, 16 bits "
                                             "at %5 Hz")
                                  .arg(tag)
                                  .arg(channels)
                                  .arg(bits)
                                  .arg(rate)
                                  .arg(fs));
            format = true;
        } else if (id == "data") {
            if (!format)
                return refuse(QStringLiteral("its sound comes before its format"));
            if (body + length > fileSize)
                return refuse(QStringLiteral("its sound is cut short: %1 of %2 bytes").arg(fileSize - body).arg(length));
            if (length % 2 != 0)
                return refuse(QStringLiteral("its sound holds half a frame"));
            if (frames > 0 && length / 2 != frames)
                return refuse(QStringLiteral("it holds %1 frames, the journal %2").arg(length / 2).arg(frames));
            return Status::ok();
        }
        at = body + length + (length % 2); // chunks are padded to an even size
    }
    return refuse(format ? QStringLiteral("it holds no sound (no data chunk)") : QStringLiteral("it has no format chunk"));
}

} // namespace orvanti
