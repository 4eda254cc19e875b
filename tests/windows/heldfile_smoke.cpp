// The platform layer's Windows side against files another program holds,
// run under wine by scripts/windows/smoke.sh (the real Win32 calls cannot run
// on the Linux test machine):
//   orvanti_heldfile_smoke <folder>
// Each case prints "ok <case>" or "FAILED <case>: <why>"; the exit status
// is the number of cases that failed.
#include "storage/atomicfile.h"
#include "storage/platformfile.h"
#include "folder/versions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <functional>

#include "core/windowsapi.h"

using namespace orvanti;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Another program's handle on `path`: read access, sharing only `share`
// (Excel shares a workbook it shows for reading alone).
HANDLE hold(const QString& path, DWORD share)
{
    return ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), GENERIC_READ, share, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// What the platform layer saw of the hold: how often it waited, and the
// handle to let go of at the first wait (when set).
int waits = 0;
HANDLE letGoAtFirstWait = INVALID_HANDLE_VALUE;
void onHeld(const QString&)
{
    ++waits;
    if (letGoAtFirstWait != INVALID_HANDLE_VALUE) {
        ::CloseHandle(letGoAtFirstWait);
        letGoAtFirstWait = INVALID_HANDLE_VALUE;
    }
}

QStringList scratchFiles(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral(".rec-*")}, QDir::Files | QDir::Hidden | QDir::System);
}

const char* kindName(ReasonKind kind)
{
    switch (kind) {
    case ReasonKind::fileInUse: return "fileInUse";
    case ReasonKind::readOnly: return "readOnly";
    case ReasonKind::noPermission: return "noPermission";
    case ReasonKind::fileMissing: return "fileMissing";
    default: return "another kind";
    }
}

// A failure's check: its kind and the file it names.
QString failedAs(const Status& s, ReasonKind kind, const QString& file)
{
    if (s)
        return QStringLiteral("it succeeded");
    if (s.reason().kind != kind)
        return QStringLiteral("kind %1, not %2: %3").arg(QLatin1String(kindName(s.reason().kind)), QLatin1String(kindName(kind)), s.error());
    if (s.reason().file != file)
        return QStringLiteral("it names \"%1\", not \"%2\"").arg(s.reason().file, file);
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: orvanti_heldfile_smoke <folder>\n");
        return 100;
    }
    const QString dir = args.at(1);
    const QString scores = dir + QStringLiteral("/scores.csv");
    testhooks::fileHeld = &onHeld;

    int failed = 0;
    const auto run = [&](const char* name, const std::function<QString()>& check) {
        waits = 0;
        letGoAtFirstWait = INVALID_HANDLE_VALUE;
        if (!writeFile(scores, "old")) {
            std::printf("FAILED %s: cannot write %s\n", name, qPrintable(scores));
            ++failed;
            return;
        }
        const QString why = check();
        if (why.isEmpty()) {
            std::printf("ok %s\n", name);
        } else {
            std::printf("FAILED %s: %s\n", name, why.toUtf8().constData());
            ++failed;
        }
        std::fflush(stdout);
    };

    // Held to the end, as by Excel: the write waits, then fails naming the
    // file, and leaves it and the folder as they were.
    run("held_scores_fail_as_in_use", [&]() -> QString {
        const HANDLE h = hold(scores, FILE_SHARE_READ);
        if (h == INVALID_HANDLE_VALUE)
            return QStringLiteral("cannot hold the file");
        const Status s = writeFileAtomic(scores, "new");
        ::CloseHandle(h);
        if (QString why = failedAs(s, ReasonKind::fileInUse, scores); !why.isEmpty())
            return why;
        if (waits == 0)
            return QStringLiteral("it failed without waiting");
        if (contentOf(scores) != "old")
            return QStringLiteral("the file changed");
        if (!scratchFiles(dir).isEmpty())
            return QStringLiteral("scratch files left: ") + scratchFiles(dir).join(u' ');
        return {};
    });

    // Let go while the write waits: it goes through.
    run("scores_let_go_while_waiting_are_written", [&]() -> QString {
        letGoAtFirstWait = hold(scores, FILE_SHARE_READ);
        if (letGoAtFirstWait == INVALID_HANDLE_VALUE)
            return QStringLiteral("cannot hold the file");
        const Status s = writeFileAtomic(scores, "new");
        if (!s)
            return s.error();
        if (waits == 0)
            return QStringLiteral("the file was never found held");
        return contentOf(scores) == "new" ? QString() : QStringLiteral("the file holds the old bytes");
    });

    // Our own reader shares the file for writing and deleting: another
    // program may delete it or rename it away meanwhile.
    run("our_reader_lets_others_delete_and_rename", [&]() -> QString {
        auto reader = NativeFile::openRead(scores);
        if (!reader)
            return reader.error();
        const QString moved = dir + QStringLiteral("/scores-moved.csv");
        const bool renamed = ::MoveFileExW(QDir::toNativeSeparators(scores).toStdWString().c_str(),
                                           QDir::toNativeSeparators(moved).toStdWString().c_str(), 0)
                             != 0;
        const DWORD renameErr = renamed ? 0 : ::GetLastError();
        const bool deleted = ::DeleteFileW(QDir::toNativeSeparators(renamed ? moved : scores).toStdWString().c_str()) != 0;
        const DWORD deleteErr = deleted ? 0 : ::GetLastError();
        (void)reader.value().close();
        if (!renamed)
            return QStringLiteral("another program could not rename it (error %1)").arg(renameErr);
        if (!deleted)
            return QStringLiteral("another program could not delete it (error %1)").arg(deleteErr);
        return {};
    });

    // Our own reader, briefly: a replace waits for it and goes through.
    // (wine refuses to replace any file that is open, whatever its sharing.)
    run("a_replace_waits_for_our_reader", [&]() -> QString {
        auto reader = NativeFile::openRead(scores);
        if (!reader)
            return reader.error();
        static NativeFile* open = nullptr;
        open = &reader.value();
        testhooks::fileHeld = [](const QString&) {
            ++waits;
            if (open)
                (void)open->close();
        };
        const Status s = writeFileAtomic(scores, "new");
        testhooks::fileHeld = &onHeld;
        open = nullptr;
        if (!s)
            return s.error();
        return contentOf(scores) == "new" ? QString() : QStringLiteral("the file holds the old bytes");
    });

    // Another program reading a take: its earlier version is still kept.
    run("a_take_another_program_reads_is_kept", [&]() -> QString {
        const QString take = dir + QStringLiteral("/w_1.wav");
        if (!writeFile(take, "take"))
            return QStringLiteral("cannot write the take");
        const HANDLE h = hold(take, FILE_SHARE_READ);
        auto kept = keepVersion(take);
        ::CloseHandle(h);
        if (!kept)
            return kept.error();
        return contentOf(kept.value()) == "take" ? QString() : QStringLiteral("the version is not the take");
    });

    // A removal of a held file waits, then fails naming it.
    run("held_file_removal_fails_as_in_use", [&]() -> QString {
        const HANDLE h = hold(scores, FILE_SHARE_READ);
        const Status s = removeFile(scores);
        ::CloseHandle(h);
        if (QString why = failedAs(s, ReasonKind::fileInUse, scores); !why.isEmpty())
            return why;
        return QFile::exists(scores) ? QString() : QStringLiteral("the file is gone");
    });

    return failed;
}
