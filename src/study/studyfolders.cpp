/*
 * Finds the folders around a recording folder by climbing to the nearest picrecwav, and lists the
 * recording folders under a root with how many of their takes one examiner has scored. The listing
 * reads each folder's takes and marks and writes nothing.
 */
#include "study/studyfolders.h"

#include "storage/itemfile.h"
#include "storage/journal.h"
#include "study/export.h"
#include "study/scores.h"
#include "study/takelist.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace orvanti {

namespace {

// The nearest folder named picrecwav at or above `folder`; empty for none.
QString picrecwavAbove(const QString& folder)
{
    // Made absolute first, so that a relative path can be climbed as well. From /t/picrecwav/P1/S1
    // the loop stops at /t/picrecwav; where there is none, cdUp fails at the root and ends it.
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
    // Outside any picrecwav the folder itself serves as the root.
    return wav.isEmpty() ? QFileInfo(folder).absoluteFilePath() : wav;
}

Result<QList<PickedFolder>> studyFolders(const QString& root, Examiner examiner)
{
    using R = Result<QList<PickedFolder>>;
    const QString base = QFileInfo(root).absoluteFilePath();
    QList<PickedFolder> out;
    for (const QString& path : recordingFolders(base)) {
        auto takes = readTakeList(path);
        // One folder whose takes or marks cannot be read fails the whole listing.
        if (!takes)
            return R::fail(takes.reason());
        auto marks = readScores(path, examiner);
        if (!marks)
            return R::fail(marks.reason());
        PickedFolder f;
        f.path = QFileInfo(path).absoluteFilePath();
        f.label = f.path == base ? QDir(base).dirName() : QDir(base).relativeFilePath(f.path);
        for (const TakeEntry& take : takes.value().takes) {
            if (take.missing)
                continue;
            ++f.total;
            const ScoreMark* m = markOf(marks.value(), take.itemno);
            // A take recorded again after scoring counts as still to be scored. With 30 takes, 2
            // of them missing, and 20 of the others scored, 1 of these recorded again since, the
            // folder shows 19 of 28.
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
    // A journal or a take directly in the folder makes it a recording folder itself, whatever lies
    // below it.
    if (dir.exists(journalFileName) || !dir.entryList({QStringLiteral("w_*.wav")}, QDir::Files).isEmpty())
        return false;
    const QString self = QFileInfo(folder).absoluteFilePath();
    const QStringList found = recordingFolders(folder);
    // The folder itself does not count as a find, so one with no recording folder below it gives
    // false.
    return std::any_of(found.cbegin(), found.cend(),
                       [&](const QString& p) { return QFileInfo(p).absoluteFilePath() != self; });
}

} // namespace orvanti
