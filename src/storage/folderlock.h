#pragma once
// Who is scoring a recording folder: the first review to open a folder for
// scoring holds it with a lock file beside scores.csv, and every other one
// opens it read-only and says who holds it.
//
// The lock file ("scoring.lock", UTF-8, one "key=value" a line) names the
// holder (the examiner, else the system's user), the machine, the process,
// when it was taken and when it was last refreshed (its heartbeat), and a
// token of its own. It is made whole in one step (written to a scratch file
// and renamed beside, never over, an existing one), so that of two windows
// that open a folder at once exactly one holds it.
//
// A lock is stale, and is taken over, when its process is gone: on the same
// machine, when no process has its id; from any machine, when its heartbeat
// is older than staleAfter (its holder refreshes it every refreshEvery, so a
// lock that is not refreshed belongs to a program that was killed, a
// machine that went down, or a process id the system gave to another
// program since). A heartbeat that lies in the future was written by a
// machine whose clock runs ahead, and its age tells nothing: such a lock is
// stale once the same heartbeat has been seen for longer than the refresh
// interval the lock names, by this machine's steady clock (LockSighting: a
// window that opened read-only looks again every refreshEvery). Two windows that find the same stale lock at the same
// moment may both take it over; the one whose lock was replaced finds so at
// its next refresh (within refreshEvery) and turns read-only.
#include "core/result.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvanti {

inline const QString lockFileName = QStringLiteral("scoring.lock");

inline constexpr std::chrono::minutes refreshEvery{1};
inline constexpr std::chrono::minutes staleAfter{5};

struct LockHolder {
    QString who;      // the examiner's name, else the system's user
    QString machine;  // the machine's host name
    qint64 pid = 0;   // the process on that machine
    QDateTime since;  // when the lock was taken
    QDateTime heartbeat; // when it was last refreshed
    QString token;    // tells this holder's lock from a later one
    // How often the holder refreshes the heartbeat ("refresh_ms"; a lock
    // file without it is refreshed every refreshEvery).
    std::chrono::milliseconds refreshInterval = refreshEvery;
};

// What a window that found a folder held saw of the lock, for its next
// look: the holder's token and heartbeat, and when, by this machine's
// steady clock, it first saw that heartbeat.
struct LockSighting {
    QString token;
    QDateTime heartbeat;
    std::chrono::steady_clock::time_point since{};
};

// "lock=...": the file's text, and back. parseLockFile gives nothing for a
// text that names no machine or no time (a lock cut off while written is
// treated as held, see FolderLock::take).
QByteArray lockFileText(const LockHolder& holder);
std::optional<LockHolder> parseLockFile(const QByteArray& bytes);

// The system's user name; empty when it cannot be found.
QString systemUserName();
// The name of this machine as the lock file gives it.
QString thisMachineName();
// Whether a process with id `pid` runs on this machine.
bool processAlive(qint64 pid);

// Whether `holder` no longer holds its lock at `now` on the machine
// `machine`: see above. `alive` tells whether a process of this machine runs.
// A heartbeat after `now` is judged by `sighting` (null: not seen before)
// at `steadyNow`: stale when the sighting names this token and heartbeat and
// began more than the holder's refresh interval before `steadyNow`.
bool lockIsStale(const LockHolder& holder, const QString& machine, const QDateTime& now,
                 const std::function<bool(qint64)>& alive = processAlive, const LockSighting* sighting = nullptr,
                 std::chrono::steady_clock::time_point steadyNow = std::chrono::steady_clock::now());

// A lock this program holds. Pure file work: take, refresh and release it
// off the GUI thread (each is a few small file calls); one thread at a time.
class FolderLock {
public:
    // Either the lock, or who holds the folder.
    struct Taken {
        std::unique_ptr<FolderLock> lock;
        std::optional<LockHolder> heldBy; // set when `lock` is null
    };
    // Takes the lock of `folder` for `who` (empty: the system's user): the
    // file `name` in it, lockFileName unless a folder has several locks,
    // each for files of its own. A lock file that cannot be read as one is
    // held by "?" since its modification time: a lock cut off while
    // written, or not this program's file. Fails when the folder takes no
    // file (a read-only folder): the caller then opens it read-only as well.
    // With `sighting`, a lock held by another is judged by what the caller
    // saw of it before (lockIsStale), and `sighting` is set to what is seen
    // now: kept when the token and heartbeat are the same, else begun anew.
    static Result<Taken> take(const QString& folder, const QString& who, const QString& name = lockFileName,
                              LockSighting* sighting = nullptr);

    // Removes the lock file while it is still this holder's.
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Writes the heartbeat (and `who`, when not empty, from now on). Fails
    // with heldByOther when the file no longer names this holder: another
    // window took the lock over, judging it stale. The holder then holds it
    // no longer, and the file is left alone.
    Status refresh(const QString& who = {});

    const QString& path() const { return path_; }
    const LockHolder& holder() const { return holder_; }
    bool held() const { return held_; }

private:
    FolderLock(QString path, LockHolder holder) : path_(std::move(path)), holder_(std::move(holder)) {}
    QString path_;
    LockHolder holder_;
    bool held_ = true;
};

// The reason that the folder is held: kind heldByOther, its file the lock
// file, its args the holder's name, the machine and since when.
Reason heldByOtherReason(const QString& lockPath, const LockHolder& holder);

} // namespace orvanti
