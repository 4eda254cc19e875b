#pragma once
// Earlier takes are kept, never overwritten: before a new take replaces
// w_<itemno>.wav, a copy of the earlier file goes into the folder
// `replaced` beside it, under a name no other file has.
#include "core/result.h"

#include <QDateTime>
#include <QString>

namespace orvanti {

// The folder, inside the recording folder, that holds the replaced takes.
inline const QString replacedFolder = QStringLiteral("replaced");

// "<stem>_<yyyyMMdd-HHmmss.zzz>.wav" for `fileName` "<stem>.wav" modified at
// `modified` (local time, to the millisecond); from `counter` 2 on,
// "_<counter>" follows the time.
QString versionName(const QString& fileName, const QDateTime& modified, int counter);

// Keeps the take at `target` (a plain file) as a version in
// "<folder of target>/replaced/", created when missing. The version is
// written to a scratch file there (saveScratchTemplate), flushed, given the
// earlier file's modification time, then renamed to its versionName, which
// never replaces a file (the counter goes up instead), and the folder is
// flushed. A version of `target` that is there already under one of those
// names, byte for byte (kept by a save that was killed before the new take
// took its place), is given instead, after the folder is flushed: one copy
// per take however often its save was cut off. `target` itself is only
// read. On a failure no version is left half-written and `target` is as it
// was. Gives the version's path.
Result<QString> keepVersion(const QString& target);

namespace testhooks {
// Called before each step of keepVersion with its name ("folder", "open",
// "scratch", "copy", "flush", "rename", "sync"); a failure it gives ends
// keepVersion there as the real step's failure would. Null (the default)
// injects nothing. Only tests set it, while no save runs.
extern Status (*versionStep)(const char* step);
} // namespace testhooks

} // namespace orvanti
