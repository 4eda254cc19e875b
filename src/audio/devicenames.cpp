/*
 * Reads ALSA's PCM hints into a hash from PCM name to description. An owning wrapper holds the
 * hint array while the loop copies each field into a QString, so nothing returned points into
 * ALSA's memory. Off Linux the same function succeeds with an empty hash, so callers need no
 * platform check.
 */
#include "audio/devicenames.h"

#ifdef __linux__
#include <alsa/asoundlib.h>

#include <cstdlib>
#include <memory>
#include <utility>
#endif

namespace orvanti {

#ifdef __linux__
namespace {

// The hint array of snd_device_name_hint, freed by snd_device_name_free_hint.
class NameHints {
public:
    static Result<NameHints> read(const char* iface)
    {
        NameHints hints;
        if (const int err = snd_device_name_hint(-1, iface, &hints.hints_); err < 0) {
            // Cleared so that the destructor of this object, which is not returned, has nothing to
            // free.
            hints.hints_ = nullptr;
            return Result<NameHints>::fail(QStringLiteral("reading ALSA's %1 device hints: %2")
                                               .arg(QLatin1String(iface), QString::fromUtf8(snd_strerror(err))));
        }
        return Result<NameHints>::ok(std::move(hints));
    }
    ~NameHints()
    {
        if (hints_)
            snd_device_name_free_hint(hints_);
    }
    // The source is left null, so the array is freed by one owner only.
    NameHints(NameHints&& other) noexcept : hints_(std::exchange(other.hints_, nullptr)) {}
    NameHints& operator=(NameHints&& other) noexcept
    {
        // Without this test, moving an object onto itself would leave it holding a freed array.
        if (this != &other) {
            if (hints_)
                snd_device_name_free_hint(hints_);
            hints_ = std::exchange(other.hints_, nullptr);
        }
        return *this;
    }
    NameHints(const NameHints&) = delete;
    NameHints& operator=(const NameHints&) = delete;

    // The array, ended by a null entry.
    void** get() const { return hints_; }

private:
    NameHints() = default;
    void** hints_ = nullptr;
};

// One field of a hint ("NAME", "DESC"), which snd_device_name_get_hint
// allocates with malloc; empty when the hint has none.
QString hintField(const void* hint, const char* field)
{
    const std::unique_ptr<char, decltype(&std::free)> text(snd_device_name_get_hint(hint, field), &std::free);
    return text ? QString::fromUtf8(text.get()) : QString();
}

} // namespace

Result<QHash<QString, QString>> alsaDeviceDescriptions()
{
    using R = Result<QHash<QString, QString>>;
    auto hints = NameHints::read("pcm");
    if (!hints)
        return R::fail(hints.reason());
    QHash<QString, QString> out;
    for (void** hint = hints.value().get(); hint && *hint; ++hint) {
        const QString name = hintField(*hint, "NAME");
        // "USB Audio" and "Front speakers" on two lines become "USB Audio, Front speakers";
        // simplified() also collapses runs of blanks.
        const QString description =
            hintField(*hint, "DESC").split(u'\n', Qt::SkipEmptyParts).join(QStringLiteral(", ")).simplified();
        // The first described hint of a name wins; a later one does not overwrite it.
        if (!name.isEmpty() && !description.isEmpty() && !out.contains(name))
            out.insert(name, description);
    }
    return R::ok(std::move(out));
}
#else
Result<QHash<QString, QString>> alsaDeviceDescriptions() { return Result<QHash<QString, QString>>::ok({}); }
#endif

} // namespace orvanti
