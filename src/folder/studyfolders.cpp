/*
 * Finds the recording folders of a study on disk, at most two levels below a root, and counts each
 * one's takes and scores for a picker. studyFolders joins the folder walk with the journal and
 * marks readers and orders the result with naturalCompare. The path functions go the other way,
 * climbing from a recording folder to the nearest picrecwav. Nothing is kept between calls, so
 * each call looks at the disk again.
 */
#include "folder/studyfolders.h"

#include "folder/itemfile.h"
#include "folder/journal.h"
#include "folder/versions.h"
#include "folder/scores.h"
#include "folder/takelist.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace orvanti {
namespace {

// A journal alone is enough: a folder whose take files are gone is still listed, its takes counted
// as missing.
bool holdsTakes(const QDir& dir)
{
    return dir.exists(journalFileName) || !dir.entryList({QStringLiteral("w_*.wav")}, QDir::Files).isEmpty();
}

} // namespace

int naturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Without leading zeros, the longer run is the larger number.
            qsizetype si = i, sj = j;
            // The last digit always stays, so "000" becomes "0" and not an empty run.
            while (si + 1 < ei && a.at(si) == u'0')
                ++si;
            while (sj + 1 < ej && b.at(sj) == u'0')
                ++sj;
            // Comparing lengths avoids converting to a number, so a run of any length cannot
            // overflow: "007" against "12" is 1 digit against 2, hence smaller.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            if (const int c = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj)); c != 0)
                return c < 0 ? -1 : 1;
            // Runs equal in value may differ in length, so each index jumps to its own run's end:
            // "P07a" and "P7b" go on at "a" and "b".
            i = ei;
            j = ej;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    // One text ran out first and sorts before the longer: "P1" before "P1/S2".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Equal as numbers ("07" and "7"): the text decides, so the order is total.
    return a == b ? 0 : (a < b ? -1 : 1);
}

QStringList recordingFolders(const QString& wavFolder)
{
    QStringList found;
    const QDir root(wavFolder);
    if (holdsTakes(root))
        found << root.path();
    // Used at both levels, so takes set aside in these two folders never make a recording folder
    // of their own.
    const auto below = [](const QDir& dir) {
        QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        names.removeAll(replacedFolder);
        names.removeAll(partialFolder);
        return names;
    };
    for (const QString& participant : below(root)) {
        const QDir p(root.filePath(participant));
        if (holdsTakes(p))
            found << p.path();
        // Sessions are looked at even when the participant's folder holds no take itself.
        for (const QString& session : below(p)) {
            const QDir s(p.filePath(session));
            if (holdsTakes(s))
                found << s.path();
        }
    }
    return found;
}


namespace {

// The nearest folder named picrecwav at or above `folder`; empty for none.
QString picrecwavAbove(const QString& folder)
{
    // Made absolute first, since a relative path such as "." has neither the real folder name nor
    // parents to climb by name.
    QDir dir(QFileInfo(folder).absoluteFilePath());
    for (;;) {
        if (dir.dirName() == wavpath)
            return dir.absolutePath();
        if (!dir.cdUp())
            return {};
    }
}

} // namespace

QString testFolderOf(const QString& recordingFolder)
{
    const QString wav = picrecwavAbove(recordingFolder);
    if (wav.isEmpty())
        return {};
    QDir dir(wav);
    return dir.cdUp() ? dir.absolutePath() : QString();
}

QString pictureFolderOf(const QString& recordingFolder)
{
    const QString test = testFolderOf(recordingFolder);
    if (test.isEmpty())
        return {};
    const QString pictures = test + QStringLiteral("/pic");
    return QFileInfo(pictures).isDir() ? pictures : QString();
}

QString studyRootOf(const QString& folder)
{
    const QString wav = picrecwavAbove(folder);
    return wav.isEmpty() ? QFileInfo(folder).absoluteFilePath() : wav;
}

Result<QList<PickedFolder>> studyFolders(const QString& root, Examiner examiner)
{
    using R = Result<QList<PickedFolder>>;
    // Absolute like f.path below, so that the two can be compared as text.
    const QString base = QFileInfo(root).absoluteFilePath();
    QList<PickedFolder> out;
    for (const QString& path : recordingFolders(base)) {
        auto takes = readTakeList(path);
        // One unreadable folder fails the whole listing; no shortened list is returned.
        if (!takes)
            return R::fail(takes.reason());
        auto marks = readScores(path, examiner);
        if (!marks)
            return R::fail(marks.reason());
        PickedFolder f;
        f.path = QFileInfo(path).absoluteFilePath();
        // The root's path relative to itself would be ".", so its own name is used.
        f.label = f.path == base ? QDir(base).dirName() : QDir(base).relativeFilePath(f.path);
        for (const TakeEntry& take : takes.value().takes) {
            // Skipped before both counts, so scored never exceeds total.
            if (take.missing)
                continue;
            ++f.total;
            const ScoreMark* m = markOf(marks.value(), take.itemno);
            // A take recorded again after its mark counts as unscored until it is marked anew.
            f.scored += m && m->scored() && !reRecordedAfterScoring(take, *m) ? 1 : 0;
        }
        out << f;
    }
    std::sort(out.begin(), out.end(),
              [](const PickedFolder& a, const PickedFolder& b) { return naturalCompare(a.label, b.label) < 0; });
    return R::ok(out);
}

bool holdsOnlyParticipants(const QString& folder)
{
    const QDir dir(folder);
    if (dir.exists(journalFileName) || !dir.entryList({QStringLiteral("w_*.wav")}, QDir::Files).isEmpty())
        return false;
    const QString self = QFileInfo(folder).absoluteFilePath();
    const QStringList found = recordingFolders(folder);
    // The found paths are relative when `folder` is, so both sides are compared as absolute paths.
    return std::any_of(found.cbegin(), found.cend(),
                       [&](const QString& p) { return QFileInfo(p).absoluteFilePath() != self; });
}

} // namespace orvanti
