#include "storage/scratch.h"

#include "storage/platformfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <string_view>

namespace orvanti {
namespace {

// Whether `name` is what mkstemp makes of `pattern`: the same text, with
// each X replaced by an ASCII letter or digit.
bool fitsTemplate(const QByteArray& name, std::string_view pattern)
{
    if (static_cast<std::size_t>(name.size()) != pattern.size())
        return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = name[static_cast<qsizetype>(i)];
        if (pattern[i] == 'X') {
            const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (!alnum)
                return false;
        } else if (c != pattern[i]) {
            return false;
        }
    }
    return true;
}
} // namespace

ScratchCleanup removeStaleScratch(const QString& dir, const QDateTime& modifiedBefore)
{
    ScratchCleanup out;
    const QStringList hidden = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : hidden) {
        const QByteArray encoded = QFile::encodeName(name);
        if (!fitsTemplate(encoded, saveScratchTemplate) && !fitsTemplate(encoded, probeScratchTemplate))
            continue;
        const QString path = dir + u'/' + name;
        // A link or a folder that happens to bear such a name is not ours.
        if (!isPlainFile(path))
            continue;
        if (modifiedBefore.isValid() && !(QFileInfo(path).lastModified() < modifiedBefore))
            continue;
        if (Status removed = removeFile(path); !removed) {
            out.problems << QStringLiteral("%1 (the scratch file of a save that was cut off)").arg(removed.error());
            continue;
        }
        out.removed << name;
    }
    return out;
}

} // namespace orvanti
