/*
 * Writes, reads and judges the lock file by which one holder keeps a folder. FolderLock::take
 * writes the whole text to a scratch file and renames it into place without replacing, so the
 * rename decides who wins; where a lock already stands, standingHolder either names its holder or
 * removes it as stale for another round. refresh and the destructor read the file again and change
 * it only while it bears the token kept in holder_. Once refresh finds another token or no file,
 * held_ is false for good and the destructor leaves the path alone.
 */
#include "storage/folderlock.h"

#include "storage/csv.h"
#include "storage/scratch.h"
#include "storage/localtime.h"
#include "storage/platformfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#ifdef _WIN32
#include "core/windowsapi.h"
#else
#include <cerrno>
#include <limits>
#include <csignal>
#include <unistd.h>
#endif

namespace orvanti {

// The keys must stay those that parseLockFile looks for, and the times must stay in a form that it
// can read back; otherwise a lock just written would be read as one held by "?".
QByteArray lockFileText(const LockHolder& h)
{
    QByteArray out;
    const auto line = [&out](const char* key, const QString& value) {
        // A line break in a name would start a line of its own.
        QString flat = value;
        flat.replace(u'\r', u' ').replace(u'\n', u' ');
        out += key;
        out += '=';
        out += flat.toUtf8();
        out += '\n';
    };
    line("who", h.who);
    line("machine", h.machine);
    line("pid", QString::number(h.pid));
    line("since", localTimeText(h.since));
    line("heartbeat", localTimeText(h.heartbeat));
    line("token", h.token);
    line("refresh_ms", QString::number(h.refreshInterval.count()));
    return out;
}

std::optional<LockHolder> parseLockFile(const QByteArray& bytes)
{
    LockHolder h;
    for (const QByteArray& raw : bytes.split('\n')) {
        // Only the first '=' divides key from value, so a name may hold one itself: "who=a=b"
        // gives "a=b". Lines without '=' and unknown keys are passed over, and of a key given
        // twice the later value counts.
        const qsizetype eq = raw.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = raw.left(eq).trimmed();
        const QString value = QString::fromUtf8(raw.mid(eq + 1)).trimmed();
        if (key == "who")
            h.who = value;
        else if (key == "machine")
            h.machine = value;
        else if (key == "pid")
            h.pid = value.toLongLong();
        else if (key == "since")
            h.since = QDateTime::fromString(value, Qt::ISODateWithMs);
        else if (key == "heartbeat")
            h.heartbeat = QDateTime::fromString(value, Qt::ISODateWithMs);
        else if (key == "token")
            h.token = value;
        else if (key == "refresh_ms") {
            bool ok = false;
            const qint64 ms = value.toLongLong(&ok);
            // Text that is no number, zero or a negative number leaves the default interval. With
            // an interval of zero, a lock with a heartbeat in the future would be stale at the
            // second look.
            if (ok && ms > 0)
                h.refreshInterval = std::chrono::milliseconds(ms);
        }
    }
    // A missing name or process id is let through; these four are what judging the lock and
    // knowing it again depend on.
    if (h.machine.isEmpty() || !h.since.isValid() || !h.heartbeat.isValid() || h.token.isEmpty())
        return std::nullopt;
    return h;
}

QString systemUserName()
{
    // The first variable that holds more than blanks wins, in this order.
    for (const char* name : {"USERNAME", "USER", "LOGNAME"})
        if (const QString user = qEnvironmentVariable(name).trimmed(); !user.isEmpty())
            return user;
    return {};
}

QString thisMachineName()
{
    const QString name = QSysInfo::machineHostName();
    // Never empty, because parseLockFile refuses a lock without a machine name.
    return name.isEmpty() ? QStringLiteral("?") : name;
}

bool processAlive(qint64 pid)
{
    // To kill, zero and negative numbers mean process groups, not one process.
    if (pid <= 0)
        return false;
#ifdef _WIN32
    const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!h)
        return GetLastError() == ERROR_ACCESS_DENIED; // there, but not ours to look at
    DWORD code = 0;
    // A process that has ended can still be opened while someone keeps a handle to it, so opening
    // it proves nothing and the exit code is asked as well.
    const bool running = GetExitCodeProcess(h, &code) && code == STILL_ACTIVE;
    CloseHandle(h);
    return running;
#else
    // The cast below would cut a larger number down to some other process's id: with a 32-bit
    // pid_t, 4294967297 would become 1.
    if (pid > std::numeric_limits<pid_t>::max())
        return false;
    // Signal 0 delivers nothing and only checks the target. EPERM means that the process exists
    // but belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

bool lockIsStale(const LockHolder& holder, const QString& machine, const QDateTime& now,
                 const std::function<bool(qint64)>& alive, const LockSighting* sighting,
                 std::chrono::steady_clock::time_point steadyNow)
{
    // A process id means something only on the machine that gave it, so the names are compared
    // first. A living process does not settle the matter: the heartbeat is still judged below.
    if (holder.machine == machine && !alive(holder.pid))
        return true;
    // Must come before the age test: msecsTo is negative for such a heartbeat and would stay under
    // the limit until this clock had caught up.
    if (holder.heartbeat > now) {
        // Written by a clock ahead of this one: only this machine's own
        // clock can tell that it is no longer refreshed.
        return sighting && sighting->token == holder.token && sighting->heartbeat == holder.heartbeat &&
               steadyNow - sighting->since > holder.refreshInterval;
    }
    // With staleAfter at 5 minutes the limit is 300000 ms; a heartbeat exactly that old still
    // holds, one of 300001 ms is stale.
    const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(staleAfter).count();
    return holder.heartbeat.msecsTo(now) > limit;
}

Reason heldByOtherReason(const QString& lockPath, const LockHolder& holder)
{
    const QString since = holder.since.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // One arg call with all four texts fills the places in a single pass, so a "%2" inside a
    // folder or user name stays as it is.
    Reason r = Reason::of(ReasonKind::heldByOther, lockPath,
                          QStringLiteral("%1 is being scored by %2 on %3 since %4; opened read-only")
                              .arg(QFileInfo(lockPath).path(), holder.who, holder.machine, since));
    r.args = {holder.who, holder.machine, since};
    return r;
}

namespace {

// `bytes` in a new scratch file of `dir`, flushed and closed.
Result<QString> scratchWith(const QString& dir, const QByteArray& bytes)
{
    using R = Result<QString>;
    // Made in the lock's own folder, so that the later rename stays within one file system. The
    // name fits a template that removeStaleScratch knows, which clears the file if the program
    // dies before the rename.
    auto created = NativeFile::createScratch(dir, saveScratchTemplate);
    if (!created)
        return R::fail(created.reason());
    NativeFile file = std::move(created).value();
    const QString path = file.path();
    Status written = file.write(bytes.constData(), bytes.size());
    if (written)
        written = file.flush();
    // Closed even after a failed write; the first failure is the one reported.
    if (Status closed = file.close(); written && !closed)
        written = closed;
    if (!written) {
        (void)removeFile(path);
        return R::fail(written.reason());
    }
    // The file now belongs to the caller, who must rename or remove it.
    return R::ok(path);
}

// The holder the lock file at `path` names; nullopt when it is missing.
Result<std::optional<LockHolder>> readHolder(const QString& path)
{
    using R = Result<std::optional<LockHolder>>;
    auto bytes = csv::readSmallFile(path, "scoring lock");
    if (!bytes)
        return R::fail(bytes.reason());
    if (!bytes.value())
        return R::ok(std::nullopt);
    if (auto holder = parseLockFile(*bytes.value()))
        return R::ok(holder);
    // Cut off while written, or not ours: held since the file was last
    // changed, by nobody known, on no machine known.
    LockHolder unknown;
    // The machine stays empty, which thisMachineName never returns, so the process id of 0 is not
    // asked about and only the heartbeat can make this lock stale.
    unknown.who = QStringLiteral("?");
    unknown.since = unknown.heartbeat = QFileInfo(path).lastModified();
    return R::ok(std::optional<LockHolder>(unknown));
}

// A holder of a lock taken now by this process on `machine`, for `who`
// (the system's user name when empty).
LockHolder newHolder(const QString& who, const QString& machine)
{
    LockHolder mine;
    mine.who = who.isEmpty() ? systemUserName() : who;
    mine.machine = machine;
    mine.pid = QCoreApplication::applicationPid();
    mine.since = mine.heartbeat = QDateTime::currentDateTime();
    // Drawn anew for each lock, so that even two locks taken by the same process differ.
    mine.token = QString::number(QRandomGenerator::system()->generate64(), 16);
    return mine;
}

// Who holds the lock at `path` that a new one could not replace: its
// holder while the lock stands (told to `sighting`, lockIsStale). Nothing
// when it was released meanwhile, or was stale and is removed now, so that
// the lock can be taken again.
Result<std::optional<LockHolder>> standingHolder(const QString& path, const QString& machine, LockSighting* sighting)
{
    using R = Result<std::optional<LockHolder>>;
    auto holder = readHolder(path);
    if (!holder)
        return R::fail(holder.reason());
    if (!holder.value())
        return R::ok(std::nullopt); // released meanwhile
    const LockHolder& found = *holder.value();
    const auto steadyNow = std::chrono::steady_clock::now();
    if (!lockIsStale(found, machine, QDateTime::currentDateTime(), processAlive, sighting, steadyNow)) {
        // An unchanged sighting keeps its first time. Starting it again at each look would keep
        // the time waited from adding up, and a lock with a heartbeat in the future could stand
        // on.
        if (sighting && (sighting->token != found.token || sighting->heartbeat != found.heartbeat))
            *sighting = LockSighting{found.token, found.heartbeat, steadyNow};
        return R::ok(found);
    }
    // A file already gone is as good as removed: another window may have cleared the same stale
    // lock first.
    if (Status removed = removeFile(path); !removed && removed.reason().kind != ReasonKind::fileMissing)
        return R::fail(removed.reason().within(QStringLiteral("removing the stale scoring lock \"%1\"").arg(path)));
    return R::ok(std::nullopt);
}

// Whoever holds the lock at `path` now, or nobody known: for a lock that
// other windows kept taking while this one tried.
LockHolder currentHolder(const QString& path)
{
    auto holder = readHolder(path);
    if (holder && holder.value())
        return *holder.value();
    return LockHolder{QStringLiteral("?"), QStringLiteral("?"), 0, QDateTime::currentDateTime(),
                      QDateTime::currentDateTime(), {}};
}

} // namespace

Result<FolderLock::Taken> FolderLock::take(const QString& folder, const QString& who, const QString& name,
                                           LockSighting* sighting)
{
    using R = Result<Taken>;
    const QString path = folder + u'/' + name;
    const QString machine = thisMachineName();
    const LockHolder mine = newHolder(who, machine);
    auto scratch = scratchWith(folder, lockFileText(mine));
    if (!scratch)
        return R::fail(scratch.reason().within(QStringLiteral("taking the scoring lock of \"%1\"").arg(folder)));
    // From here each way out must remove this file, except after a rename that succeeded, which
    // has turned it into the lock.
    const QString& placing = scratch.value();
    // A lock that is stale is removed and the rename tried again; a few
    // rounds, in case other windows come and go meanwhile.
    for (int round = 0; round < 4; ++round) {
        auto placed = renameNoReplace(placing, path);
        if (!placed) {
            (void)removeFile(placing);
            return R::fail(placed.reason().within(QStringLiteral("taking the scoring lock of \"%1\"").arg(folder)));
        }
        if (placed.value()) {
            (void)syncDirectory(folder);
            Taken taken;
            // The constructor is private, so std::make_unique could not call it.
            taken.lock.reset(new FolderLock(path, mine));
            return R::ok(std::move(taken));
        }
        auto standing = standingHolder(path, machine, sighting);
        // An empty answer means that the name is free again, and the next round tries the same
        // scratch file.
        if (!standing || standing.value()) {
            (void)removeFile(placing);
            if (!standing)
                return R::fail(standing.reason());
            Taken taken;
            taken.heldBy = *standing.value();
            return R::ok(std::move(taken));
        }
    }
    (void)removeFile(placing);
    // After four lost rounds the folder counts as held, even if its holder can only be given as
    // "?".
    Taken taken;
    taken.heldBy = currentHolder(path);
    return R::ok(std::move(taken));
}

Status FolderLock::refresh(const QString& who)
{
    if (!held_)
        return Status::fail(Reason::of(ReasonKind::heldByOther, path_, QStringLiteral("the scoring lock is no longer held")));
    auto now = readHolder(path_);
    // A failed read does not tell who holds the lock, so held_ stays and a later refresh can try
    // again.
    if (!now)
        return Status::fail(now.reason());
    if (!now.value() || now.value()->token != holder_.token) {
        held_ = false;
        return Status::fail(now.value() ? heldByOtherReason(path_, *now.value())
                                        : Reason::of(ReasonKind::heldByOther, path_,
                                                     QStringLiteral("the scoring lock \"%1\" was removed").arg(path_)));
    }
    // Changed as a copy that keeps the token and the time of taking. holder_ follows only after
    // the replace has succeeded, so a failed refresh leaves it matching the file.
    LockHolder next = holder_;
    if (!who.isEmpty())
        next.who = who;
    next.heartbeat = QDateTime::currentDateTime();
    auto scratch = scratchWith(QFileInfo(path_).path(), lockFileText(next));
    if (!scratch)
        return Status::fail(scratch.reason().within(QStringLiteral("refreshing the scoring lock \"%1\"").arg(path_)));
    if (Status replaced = replaceFile(scratch.value(), path_); !replaced) {
        (void)removeFile(scratch.value());
        return Status::fail(replaced.reason().within(QStringLiteral("refreshing the scoring lock \"%1\"").arg(path_)));
    }
    holder_ = next;
    return Status::ok();
}

FolderLock::~FolderLock()
{
    if (!held_)
        return;
    // Another window may have taken the lock over since the last refresh; without the token check
    // its lock would be deleted here. If the read fails, the file stays and goes stale by its age.
    auto now = readHolder(path_);
    if (now && now.value() && now.value()->token == holder_.token)
        (void)removeFile(path_);
}

} // namespace orvanti
