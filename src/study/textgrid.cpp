#include "study/textgrid.h"

#include "storage/atomicfile.h"
#include "storage/platformfile.h"
#include "audio/wavfile.h"
#include "folder/itemfile.h"
#include "study/reviewfolder.h"
#include "study/takefile.h"

#include <QFileInfo>

#include <algorithm>

namespace orvanti {
namespace {

// Seconds with up to 4 decimals (0.1 ms), without trailing zeros.
QString seconds(double ms)
{
    QString s = QString::number(ms / 1000.0, 'f', 4);
    // The loop cannot run past the decimal point, so zeros of the whole part stay: 1500 ms gives
    // "1.5000" and then "1.5", while 10000 ms gives "10.0000", then "10." and, with the point cut
    // below, "10".
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

QString quoted(const QString& text)
{
    QString q = text;
    // The format marks a quote inside a text by doubling it; a single one would end the text
    // early. A label a"b becomes "a""b".
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

struct Interval {
    double from, to;
    QString text;
};

} // namespace

QString textGridName(const QString& itemno) { return QStringLiteral("w_%1.TextGrid").arg(itemno); }

QByteArray textGrid(const TextGridTake& take)
{
    // At least 0.1 ms, so that the upper bound of the clamp below, length - 0.1, does not fall
    // under its lower bound of 0, which std::clamp does not allow.
    const double length = std::max(take.lengthMs, 0.1);
    QList<Interval> intervals;
    std::optional<double> onset;
    if (take.onsetMs)
        onset = std::clamp(*take.onsetMs, 0.0, length - 0.1);
    if (!onset) {
        intervals << Interval{0, length, take.label};
    } else {
        // An end at or before the onset counts as unknown, and one past the take is cut to its
        // length.
        const double end = take.endMs && *take.endMs > *onset ? std::min(*take.endMs, length) : length;
        // With a length of 2000, an onset of 500 and an end of 1200 this gives 0-500, 500-1200
        // with the label, and 1200-2000. Without an end the third would be 2000-2000 and is
        // dropped; with an onset of 0 the first is.
        for (const Interval& i : {Interval{0, *onset, {}}, Interval{*onset, end, take.label}, Interval{end, length, {}}})
            if (i.to > i.from)
                intervals << i;
        if (intervals.isEmpty()) // an onset at the very end
            intervals << Interval{0, length, take.label};
    }

    QString t;
    t += QStringLiteral("File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n\n");
    t += QStringLiteral("xmin = 0 \nxmax = %1 \ntiers? <exists> \nsize = 2 \nitem []: \n").arg(seconds(length));
    t += QStringLiteral("    item [1]:\n        class = \"TextTier\" \n        name = \"onset\" \n");
    t += QStringLiteral("        xmin = 0 \n        xmax = %1 \n        points: size = %2 \n")
             .arg(seconds(length))
             .arg(onset ? 1 : 0);
    if (onset)
        t += QStringLiteral("        points [1]:\n            number = %1 \n            mark = %2 \n")
                 .arg(seconds(*onset), quoted(take.onsetChecked ? QStringLiteral("checked") : QStringLiteral("voice_key")));
    t += QStringLiteral("    item [2]:\n        class = \"IntervalTier\" \n        name = \"response\" \n");
    t += QStringLiteral("        xmin = 0 \n        xmax = %1 \n        intervals: size = %2 \n")
             .arg(seconds(length))
             .arg(intervals.size());
    // Intervals are numbered from 1 in the file. The label goes in with the last arg call, which
    // fills its three places in one pass, so a label that holds "%1" itself is left as it is.
    for (qsizetype i = 0; i < intervals.size(); ++i)
        t += QStringLiteral("        intervals [%1]:\n            xmin = %2 \n            xmax = %3 \n            text = %4 \n")
                 .arg(i + 1)
                 .arg(seconds(intervals.at(i).from), seconds(intervals.at(i).to), quoted(intervals.at(i).text));
    return t.toUtf8();
}

namespace {

// The TextGrid of a take whose file is gone, removed: a TextGrid beside no
// take would be read as the item's.
void removeStaleTextGrid(const QString& folder, const QString& itemno, TextGridsWritten& out)
{
    out.missing << itemno;
    const QString stale = folder + u'/' + textGridName(itemno);
    if (QFileInfo::exists(stale)) {
        if (Status gone = removeFile(stale); gone)
            out.removed << itemno;
        else
            out.problems << gone.reason();
    }
}

// The length of the take at `wav`, ms: the journal's, or else the file's.
Result<double> takeLengthMs(const TakeEntry& take, const QString& wav)
{
    using R = Result<double>;
    if (const auto length = take.lengthMs())
        return R::ok(*length);
    const auto read = readWav(wav);
    if (!read || read.value().rate <= 0)
        return R::fail(read ? Reason::of(ReasonKind::badValue, wav, QStringLiteral("%1: no TextGrid: the file has no rate").arg(wav))
                            : read.reason().within(QStringLiteral("%1: no TextGrid").arg(wav)));
    return R::ok(1000.0 * static_cast<double>(read.value().frames()) / read.value().rate);
}

// The TextGrid of one take of `data` written, its stale one removed, or why
// it has none in `out`; `known`: the ends of speech.
void writeTakeTextGrid(const QString& folder, const TakeEntry& take, const ReviewFolder& data, const SpeechEnds& known,
                       TextGridsWritten& out)
{
    // The TextGrid's name comes from the item number: one that cannot name
    // a file of the folder never becomes a path.
    if (Status name = checkItemName(take.itemno); !name) {
        Reason why = name.reason();
        why.file = folder;
        why.english = QStringLiteral("%1: no TextGrid: %2").arg(folder, why.english);
        out.problems << why;
        return;
    }
    if (take.missing)
        return removeStaleTextGrid(folder, take.itemno, out);
    const QString wav = folder + u'/' + take.file;
    // A take that is not one of this program's (empty, cut short, another
    // format) gets none: its onset and length would be made up.
    if (Status usable = checkTakeFile(wav, take.inJournal ? take.frames : 0); !usable) {
        out.problems << usable.reason().within(QStringLiteral("no TextGrid"));
        return;
    }
    const auto length = takeLengthMs(take, wav);
    if (!length) {
        out.problems << length.reason();
        return;
    }
    TextGridTake grid;
    grid.lengthMs = length.value();
    const ScoreMark* mark = markOf(data.marks, take.itemno);
    grid.onsetMs = effectiveOnsetMs(take, mark, &grid.onsetChecked);
    if (mark && !reRecordedAfterScoring(take, *mark))
        grid.label = mark->score;
    grid.endMs = speechEndOf(known, take.itemno);
    const QString path = folder + u'/' + textGridName(take.itemno);
    if (Status written = writeFileAtomic(path, textGrid(grid)); !written)
        out.problems << written.reason();
    else
        ++out.written;
}

} // namespace

Result<TextGridsWritten> writeTextGrids(const QString& folder, const SpeechEnds& ends, const CancelToken& cancel)
{
    using R = Result<TextGridsWritten>;
    // The ends given (the review window's) spare reading every take for them.
    auto data = readReviewFolder(folder, ends.isEmpty(), Examiner::first, cancel);
    if (!data)
        return R::fail(data.reason());
    TextGridsWritten out;
    // A journal row whose item number cannot name a file was left out of
    // the take list: its take gets no TextGrid, which is said.
    for (const Reason& row : data.value().takes.leftOut)
        if (row.kind == ReasonKind::badName)
            out.problems << row;
    const SpeechEnds& known = ends.isEmpty() ? data.value().ends : ends;
    for (const TakeEntry& take : data.value().takes.takes) {
        if (cancel.cancelled())
            return R::fail(Reason::of(ReasonKind::cancelled, folder,
                                      QStringLiteral("writing the TextGrids of %1 was cancelled after %2").arg(folder).arg(out.written)));
        writeTakeTextGrid(folder, take, data.value(), known, out);
    }
    return R::ok(out);
}

} // namespace orvanti
