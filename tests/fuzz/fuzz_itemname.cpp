// The item number check and the recording path, fed an item number as UTF-8
// text (first byte even) or as raw UTF-16 code units (first byte odd, so that
// lone surrogates are reached too).
//
// Properties:
// - the check refuses exactly the names a plain reference refuses: empty,
//   "." or "..", a leading dot, a '/', '\\' or control character, a lone
//   surrogate, one of <>:"|?*, a trailing dot or blank, a Windows device
//   name, or a file name over 255 bytes; a refusal names the item number;
// - an accepted name, joined to picrecwav and resolved lexically, is the
//   direct child "w_<name>.wav" of picrecwav, and its bytes on disk hold no
//   '/' or NUL, fit in 255 bytes and decode back to the same name.
#include "folder/itemfile.h"
#include "fuzzcheck.h"

#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>

using namespace orvanti;
using orvanti::fuzz::shown;

namespace {

QString itemFrom(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return {};
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const auto n = static_cast<qsizetype>(size - 1);
    if (data[0] % 2 == 0)
        return QString::fromUtf8(rest, n);
    QString s;
    for (qsizetype i = 0; i + 1 < n; i += 2)
        s.append(QChar(static_cast<char16_t>(static_cast<unsigned char>(rest[i])
                                             | static_cast<unsigned char>(rest[i + 1]) << 8)));
    return s;
}

// Why a reference reading refuses the name, or nullptr when it takes it.
const char* refusal(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return "empty or a directory name";
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            return "a separator or control character";
    }
    if (!QStringView(name).isValidUtf16())
        return "a lone surrogate";
    if (name.startsWith(u'.'))
        return "a leading dot";
    for (const QChar c : QStringLiteral("<>:\"|?*"))
        if (name.contains(c))
            return "a character Windows refuses";
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return "a trailing dot or blank";
    QString stem = name.section(u'.', 0, 0).toUpper();
    while (stem.endsWith(u' '))
        stem.chop(1);
    static const QStringList devices = [] {
        QStringList d{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL")};
        for (const QString& port : {QStringLiteral("COM"), QStringLiteral("LPT")})
            for (const QChar digit : QStringLiteral(u"123456789\u00B9\u00B2\u00B3"))
                d << port + digit;
        return d;
    }();
    if (devices.contains(stem))
        return "a Windows device name";
    if (QByteArray("w_.wav").size() + name.toUtf8().size() > 255)
        return "longer than 255 bytes";
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString name = itemFrom(data, size);
    const Status check = checkItemName(name);
    const char* why = refusal(name);

    if (!check) {
        FUZZ_CHECK(why != nullptr, QStringLiteral("%1 refused: %2").arg(shown(name), shown(check.error())));
        FUZZ_CHECK(check.error().contains(u'"' + name + u'"'),
                   QStringLiteral("message %1 does not name %2").arg(shown(check.error()), shown(name)));
        return 0;
    }
    FUZZ_CHECK(why == nullptr, QStringLiteral("%1 accepted though %2").arg(shown(name), QString::fromLatin1(why)));

    const QString path = recordingPath(wavpath, name);
    const QString resolved = QDir::cleanPath(path);
    const qsizetype slash = resolved.lastIndexOf(u'/');
    const QString parent = resolved.left(slash);
    const QString file = resolved.mid(slash + 1);
    const QString want = QStringLiteral("w_") + name + QStringLiteral(".wav");
    FUZZ_CHECK(slash > 0 && parent == wavpath && file == want,
               QStringLiteral("%1 resolves to %2").arg(shown(name), shown(resolved)));
    FUZZ_CHECK(file != u"." && file != u".." && !file.contains(u'\\'), shown(file));

    const QByteArray onDisk = QFile::encodeName(file);
    FUZZ_CHECK(!onDisk.contains('/') && !onDisk.contains('\0') && onDisk.size() <= 255,
               QStringLiteral("%1 is %2 bytes on disk").arg(shown(file)).arg(onDisk.size()));
    FUZZ_CHECK(QFile::decodeName(onDisk) == file,
               QStringLiteral("%1 reads back as %2").arg(shown(file), shown(QFile::decodeName(onDisk))));
    return 0;
}
