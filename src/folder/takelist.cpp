#include "folder/takelist.h"

#include "audio/wavfile.h"
#include "folder/itemfile.h"
#include "storage/csv.h"
#include "storage/platformfile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace orvanti {
namespace {

// A FAT volume keeps modification times to 2 s.
constexpr qint64 fileTimeSlackMs = 2000;

// Numbers as the journal writes them; empty text is `fallback`.
bool readLong(const QString& text, long long& out, long long fallback = 0)
{
    if (text.trimmed().isEmpty()) {
        out = fallback;
        return true;
    }
    bool ok = false;
    out = text.trimmed().toLongLong(&ok);
    return ok;
}

bool readOptional(const QString& text, std::optional<double>& out)
{
    if (text.trimmed().isEmpty()) {
        out.reset();
        return true;
    }
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (ok)
        out = v;
    return ok;
}

// Empty text is 0.
bool readDouble(const QString& text, double& out)
{
    std::optional<double> v;
    if (!readOptional(text, v))
        return false;
    out = v.value_or(0.0);
    return true;
}

} // namespace

namespace {

// A take kept of a capture cut off by a device failure: partial/ in the
// recording folder. Such a file is never its item's take, whatever the row
// says (a row written in a journal's earlier columns has no `partial`).
bool underPartial(const QString& file)
{
    const QString path = QDir::fromNativeSeparators(file);
    return path.startsWith(partialFolder + u'/') || path.contains(u'/' + partialFolder + u'/');
}

// Two takes apart by a capture's start of at least the first take's length
// (in ms), less this, were taken from the same picture onset.
constexpr double sameOnsetSlackMs = 50;

} // namespace

namespace {

// Reads a journal's records one by one: its header first, then each row,
// each whole row handed on as it is read, so that a journal is never held
// whole (parseJournal's contract).
class JournalParser {
public:
    explicit JournalParser(QString source) : source_(std::move(source)) {}

    // The header record: fails for one that is no journal's, or names a
    // column twice (its cells would be read as the other's).
    Status header(const csv::Record& r)
    {
        header_ = r.fields;
        for (QString& name : header_)
            name = name.trimmed();
        const csv::Columns col(header_);
        if (!r.text || (!col.has("itemno") && !col.has("file"))) {
            Reason why = Reason::of(ReasonKind::notAJournal, source_,
                                    QStringLiteral("%1:%2: the header names neither \"itemno\" nor \"file\"; this is not a journal")
                                        .arg(source_)
                                        .arg(r.line));
            why.line = r.line;
            return Status::fail(why);
        }
        for (qsizetype i = 0; i < header_.size(); ++i) {
            if (!header_.at(i).isEmpty() && header_.indexOf(header_.at(i)) != i) {
                Reason why = Reason::of(ReasonKind::listDuplicateColumn, source_,
                                        QStringLiteral("%1:%2: the header names \"%3\" twice").arg(source_).arg(r.line).arg(header_.at(i)));
                why.line = r.line;
                why.column = header_.at(i);
                return Status::fail(why);
            }
        }
        col_.emplace(header_);
        widths_ = journalRowWidths(header_);
        hasRetake_ = col_->has("retake");
        return Status::ok();
    }
    int width() const { return static_cast<int>(header_.size()); }

    // The row `r`, when it is whole and can be read; else a note names it.
    std::optional<JournalRow> row(const csv::Record& r);

    QStringList notes;
    QList<Reason> leftOut; // the rows of `notes`, as reasons

private:
    // Leaves row `r` out, `why` in the notes.
    std::optional<JournalRow> skip(const csv::Record& r, const QString& why, ReasonKind kind = ReasonKind::badValue);
    // Why row `r`, `width` fields wide, is not whole (cut off by a kill or a
    // full disk); nothing when it is.
    std::optional<QString> cutOff(const csv::Record& r, int width) const;
    // The row's cells of text.
    void readTexts(const csv::Record& r, JournalRow& row) const;
    // The row's numbers and flags; false when one cannot be read or lies
    // out of its range.
    bool readNumbers(const csv::Record& r, JournalRow& row) const;
    // For a row without the retake column (a journal's earlier form, or a
    // row written before its header was widened), `width` fields wide:
    // whether it was a retake. A further take of the same item at the same
    // position whose capture began after the earlier take had ended,
    // counted from the same picture onset, was one. Nothing when the row
    // says so itself, or has no earlier take to go by.
    std::optional<bool> inferredRetake(const JournalRow& row, int width) const;

    QString source_;
    QStringList header_;
    std::optional<csv::Columns> col_;
    QList<int> widths_;
    bool hasRetake_ = false;
    int widest_ = 0; // rows never become narrower: a narrower one is cut off
    // The last whole take's row, for the retakes of an earlier form.
    std::optional<JournalRow> previous_;
};

std::optional<JournalRow> JournalParser::row(const csv::Record& r)
{
    // Empty cells beyond the header at the end are a spreadsheet's, not a
    // row of another width.
    const int width = static_cast<int>(csv::significantWidth(r.fields, header_.size()));
    if (const auto cut = cutOff(r, width))
        return skip(r, *cut, ReasonKind::rowCut);
    JournalRow row;
    const QString time = col_->get(r.fields, "time");
    if (!time.isEmpty()) {
        row.time = QDateTime::fromString(time, Qt::ISODateWithMs);
        if (!row.time.isValid())
            return skip(r, QStringLiteral("its time \"%1\" cannot be read").arg(time));
    }
    readTexts(r, row);
    if (!readNumbers(r, row))
        return skip(r, QStringLiteral("a number in it cannot be read"));
    if (row.itemno.isEmpty() && row.file.isEmpty())
        return skip(r, QStringLiteral("it names neither an item nor a file"), ReasonKind::missingValue);
    // The item number names the take's file and its TextGrid: one that
    // cannot name a file of the folder ("../x", "a/b") never becomes a path.
    if (!row.itemno.isEmpty())
        if (const Status name = checkItemName(row.itemno); !name)
            return skip(r, name.error(), ReasonKind::badName);
    widest_ = width;
    row.partial = row.partial || underPartial(row.file);
    const qsizetype endColumn = header_.indexOf(QStringLiteral("speech_end_ms"));
    row.speechEndWritten = endColumn >= 0 && endColumn < width;
    if (const auto retake = inferredRetake(row, width))
        row.retake = *retake;
    if (!row.partial)
        previous_ = row;
    return row;
}

std::optional<JournalRow> JournalParser::skip(const csv::Record& r, const QString& why, ReasonKind kind)
{
    const QString note = QStringLiteral("%1:%2: row left out: %3").arg(source_).arg(r.line).arg(why);
    notes << note;
    Reason reason = Reason::of(kind, source_, note);
    reason.line = r.line;
    leftOut << reason;
    return std::nullopt;
}

std::optional<QString> JournalParser::cutOff(const csv::Record& r, int width) const
{
    if (!r.ended)
        return QStringLiteral("it was cut off (no line break after it)");
    if (!r.text)
        return QStringLiteral("it is not UTF-8 text (cut off inside a character)");
    if (!widths_.contains(width) || width < widest_)
        return QStringLiteral("it has %1 fields, the header %2 (cut off)").arg(width).arg(header_.size());
    return std::nullopt;
}

void JournalParser::readTexts(const csv::Record& r, JournalRow& row) const
{
    const csv::Columns& col = *col_;
    row.participant = col.get(r.fields, "participant");
    row.session = col.get(r.fields, "session");
    row.listFile = col.get(r.fields, "list");
    row.itemno = itemKey(col.get(r.fields, "itemno"));
    row.picname = col.get(r.fields, "picname");
    row.showord = col.get(r.fields, "showord");
    row.file = col.get(r.fields, "file");
    row.replaced = col.get(r.fields, "replaced");
    row.inputDevice = col.get(r.fields, "input_device");
    row.fingerprint = col.get(r.fields, "fingerprint").trimmed().toLower();
}

bool JournalParser::readNumbers(const csv::Record& r, JournalRow& row) const
{
    const csv::Columns& col = *col_;
    long long position = 0, seconds = 0, frames = 0, rate = 0, overflows = 0, retake = 0, partial = 0,
              speechAtStart = 0, silent = 0;
    const bool ok = readLong(col.get(r.fields, "position"), position) && readLong(col.get(r.fields, "seconds"), seconds) &&
                    readLong(col.get(r.fields, "frames"), frames) && readLong(col.get(r.fields, "rate"), rate) &&
                    readLong(col.get(r.fields, "overflows"), overflows) && readLong(col.get(r.fields, "retake"), retake) &&
                    readLong(col.get(r.fields, "partial"), partial) &&
                    readLong(col.get(r.fields, "speech_at_start"), speechAtStart) &&
                    readLong(col.get(r.fields, "silent"), silent) &&
                    readDouble(col.get(r.fields, "peak_dbfs"), row.peakDbfs) &&
                    readDouble(col.get(r.fields, "clipped_percent"), row.clippedPercent) &&
                    readOptional(col.get(r.fields, "picture_to_capture_ms"), row.pictureToCaptureMs) &&
                    readOptional(col.get(r.fields, "voice_onset_ms"), row.voiceOnsetMs) &&
                    readOptional(col.get(r.fields, "speech_end_ms"), row.speechEndMs);
    const auto flag = [](long long v) { return v == 0 || v == 1; };
    if (!ok || position < 0 || position > 1'000'000'000 || rate < 0 || rate > 10'000'000 || seconds < 0 ||
        seconds > 1'000'000 || !flag(retake) || !flag(partial) || !flag(speechAtStart) || !flag(silent))
        return false;
    row.position = static_cast<int>(position);
    row.seconds = static_cast<int>(seconds);
    row.frames = frames;
    row.rate = static_cast<int>(rate);
    row.overflows = static_cast<long>(overflows);
    row.retake = retake == 1;
    row.partial = partial == 1;
    row.speechAtStart = speechAtStart == 1;
    row.silent = silent == 1;
    return true;
}

std::optional<bool> JournalParser::inferredRetake(const JournalRow& row, int width) const
{
    const bool knowsRetake = hasRetake_ && header_.indexOf(QStringLiteral("retake")) < width;
    const JournalRow* previous = previous_ ? &*previous_ : nullptr;
    if (knowsRetake || row.partial || !previous || previous->itemno != row.itemno ||
        previous->position != row.position || previous->participant != row.participant ||
        previous->session != row.session || !row.pictureToCaptureMs || !previous->pictureToCaptureMs ||
        previous->frames <= 0 || previous->rate <= 0)
        return std::nullopt;
    const double earlierMs = 1000.0 * static_cast<double>(previous->frames) / previous->rate;
    return *row.pictureToCaptureMs >= *previous->pictureToCaptureMs + earlierMs - sameOnsetSlackMs;
}

// Reads the records of `stream` through a JournalParser, handing each
// whole row to `sink`; the notes go to `notes`.
Status parseStream(csv::RecordStream& stream, const QString& source, const RowSink& sink, QStringList& notes,
                   QList<Reason>& leftOut)
{
    JournalParser parser(source);
    auto first = stream.next();
    if (!first)
        return Status::fail(first.reason().within(QStringLiteral("reading the journal \"%1\"").arg(source)));
    if (!first.value())
        return Status::ok();
    if (Status header = parser.header(*first.value()); !header)
        return header;
    stream.setExpectedFields(parser.width());
    for (;;) {
        auto next = stream.next();
        if (!next)
            return Status::fail(next.reason().within(QStringLiteral("reading the journal \"%1\"").arg(source)));
        if (!next.value())
            break;
        if (auto row = parser.row(*next.value()))
            sink(std::move(*row), next.value()->line);
    }
    notes << parser.notes;
    leftOut << parser.leftOut;
    return Status::ok();
}

RowSink collect(JournalRead& out)
{
    return [&out](JournalRow&& row, int line) {
        out.rows << std::move(row);
        out.lines << line;
    };
}

} // namespace

Result<JournalRead> parseJournal(const QByteArray& bytes, const QString& source)
{
    JournalRead out;
    csv::RecordStream stream(bytes);
    if (Status read = parseStream(stream, source, collect(out), out.notes, out.leftOut); !read)
        return Result<JournalRead>::fail(read.reason());
    return Result<JournalRead>::ok(std::move(out));
}

Result<JournalRead> parseJournal(const QString& text, const QString& source)
{
    return parseJournal(text.toUtf8(), source);
}

Status streamJournal(const QString& path, const RowSink& sink, QStringList& notes, QList<Reason>& leftOut)
{
    auto opened = NativeFile::openRead(path);
    if (!opened) {
        if (opened.reason().kind == ReasonKind::fileMissing)
            return Status::ok();
        return Status::fail(opened.reason().within(QStringLiteral("reading the journal \"%1\"").arg(path)));
    }
    NativeFile file = std::move(opened).value();
    csv::RecordStream stream([&file](char* data, std::int64_t bytes) { return file.read(data, bytes); });
    Status read = parseStream(stream, path, sink, notes, leftOut);
    (void)file.close(); // read only: nothing of ours is lost by a failed close
    return read;
}

Result<JournalRead> readJournal(const QString& path)
{
    JournalRead out;
    if (Status read = streamJournal(path, collect(out), out.notes, out.leftOut); !read)
        return Result<JournalRead>::fail(read.reason());
    return Result<JournalRead>::ok(std::move(out));
}

QString itemOfTakeFile(const QString& fileName)
{
    if (!fileName.startsWith(QStringLiteral("w_")) || !fileName.endsWith(QStringLiteral(".wav")) || fileName.size() <= 6)
        return {};
    return itemKey(fileName.mid(2, fileName.size() - 6));
}

QString takeFileFingerprint(const QString& path)
{
    const auto read = readWav(path);
    if (!read)
        return {};
    return pcmFingerprint(read.value().samples.data(), read.value().samples.size());
}

std::optional<double> TakeEntry::lengthMs() const
{
    if (frames <= 0 || rate <= 0)
        return std::nullopt;
    return 1000.0 * static_cast<double>(frames) / rate;
}

std::optional<double> TakeEntry::latencyMs(std::optional<double> onsetMs) const
{
    if (retake || speechAtStart || !pictureToCaptureMs || !onsetMs)
        return std::nullopt;
    return *pictureToCaptureMs + *onsetMs;
}

namespace {

// Where each take file's entry lies in a take list, by file name.
using TakesByFile = QHash<QString, qsizetype>;

// The take that the journal row `row` describes, saved as `name`.
TakeEntry entryOfRow(const JournalRow& row, const QString& name)
{
    TakeEntry entry;
    entry.itemno = row.itemno.isEmpty() ? itemOfTakeFile(name) : row.itemno;
    entry.file = name;
    entry.position = row.position;
    entry.caption = row.showord;
    entry.picname = row.picname;
    entry.recorded = row.time;
    entry.pictureToCaptureMs = row.pictureToCaptureMs;
    entry.voiceOnsetMs = row.voiceOnsetMs;
    entry.speechEndMs = row.speechEndMs;
    entry.speechEndWritten = row.speechEndWritten;
    entry.inputDevice = row.inputDevice;
    entry.retake = row.retake;
    entry.speechAtStart = row.speechAtStart;
    entry.silent = row.silent;
    entry.fingerprint = row.fingerprint;
    entry.frames = row.frames;
    entry.rate = row.rate;
    return entry;
}

// Adds to `list` the take of `row` when it is the latest row of its take
// file, and counts the rows that name it.
void addJournalTake(const JournalRow& row, TakeList& list, TakesByFile& byFile)
{
    // The frames kept of a take cut off by a device failure lie in
    // partial/ under a name of their own: they are not the item's take.
    if (row.partial)
        return;
    QString name = QFileInfo(row.file).fileName();
    if (name.isEmpty())
        name = recordingFileName(row.itemno);
    TakeEntry entry = entryOfRow(row, name);
    const auto found = byFile.constFind(name);
    if (found == byFile.constEnd()) {
        entry.journalRows = 1;
        byFile.insert(name, list.takes.size());
        list.takes << entry;
    } else {
        entry.journalRows = list.takes.at(*found).journalRows + 1;
        list.takes[*found] = entry;
    }
}

// Whether the files' times are those of the recording: the journal was last
// changed when its latest row was written. A folder copied without its
// times (or touched) has new ones, and a take's time then tells nothing;
// `notes` then says so when `judgedByTime` (a take whose row has no
// fingerprint is told from a later one by its file's time alone).
bool recordingTimesKept(const QString& folder, const QDateTime& latestRow, bool judgedByTime, QStringList& notes)
{
    const QFileInfo journalInfo(folder + u'/' + journalFileName);
    const bool timesKept = latestRow.isValid() && journalInfo.exists() &&
                           std::llabs(journalInfo.lastModified().toMSecsSinceEpoch() - latestRow.toMSecsSinceEpoch()) <=
                               fileTimeSlackMs;
    if (latestRow.isValid() && !timesKept && judgedByTime)
        notes << QStringLiteral("%1: changed at %2, not when its latest row was written (%3): the folder's "
                                "times are not the recording's (copied?), so a take saved after its journal "
                                "row cannot be told")
                     .arg(journalInfo.filePath(), journalInfo.lastModified().toString(Qt::ISODateWithMs),
                          latestRow.toString(Qt::ISODateWithMs));
    return timesKept;
}

// A take file that no journal row describes, saved at `modified`, whose
// samples have the fingerprint `fingerprint`.
TakeEntry unjournalledTake(const QFileInfo& info, const QDateTime& modified, const QString& fingerprint)
{
    TakeEntry entry;
    entry.itemno = itemOfTakeFile(info.fileName());
    entry.file = info.fileName();
    entry.recorded = modified;
    entry.inJournal = false;
    entry.fingerprint = fingerprint;
    return entry;
}

// Whether the take file `info` holds another take than the row of `entry`
// describes. By its content when the row has a fingerprint: the file is
// read only when its time is not the row's, and a file that cannot be read
// is taken as the row's (the export flags it unreadable). By its time
// otherwise, while the folder keeps the recording's times. `fingerprint`
// receives the file's fingerprint when it was read.
bool anotherTake(const QFileInfo& info, const TakeEntry& entry, bool timesKept, QString& fingerprint)
{
    const QDateTime modified = info.lastModified();
    const bool inTime = entry.recorded.isValid() &&
                        std::llabs(modified.toMSecsSinceEpoch() - entry.recorded.toMSecsSinceEpoch()) <= fileTimeSlackMs;
    if (!entry.fingerprint.isEmpty()) {
        if (inTime)
            return false;
        fingerprint = takeFileFingerprint(info.filePath());
        return !fingerprint.isEmpty() && fingerprint != entry.fingerprint;
    }
    return timesKept && entry.recorded.isValid() &&
           modified.toMSecsSinceEpoch() > entry.recorded.toMSecsSinceEpoch() + fileTimeSlackMs;
}

// Matches the folder's take files with the journal's takes in `list`: a
// file the journal does not name is added, one that holds another take than
// its latest row (anotherTake) replaces that row's take, and a take whose
// file is not there is marked missing.
void matchTakeFiles(const QString& folder, bool timesKept, TakeList& list, TakesByFile& byFile)
{
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("w_*.wav")}, QDir::Files | QDir::Hidden, QDir::Name);
    QHash<QString, QFileInfo> present;
    for (const QFileInfo& info : files) {
        if (itemOfTakeFile(info.fileName()).isEmpty())
            continue;
        present.insert(info.fileName(), info);
        const QDateTime modified = info.lastModified();
        const auto found = byFile.constFind(info.fileName());
        if (found == byFile.constEnd()) {
            list.notes << QStringLiteral("%1: the journal has no row for this take").arg(dir.filePath(info.fileName()));
            byFile.insert(info.fileName(), list.takes.size());
            list.takes << unjournalledTake(info, modified, takeFileFingerprint(info.filePath()));
            continue;
        }
        TakeEntry& entry = list.takes[*found];
        QString fingerprint;
        if (anotherTake(info, entry, timesKept, fingerprint)) {
            // A later take whose journal row was never written: nothing of
            // the earlier row describes it.
            list.notes << QStringLiteral("%1: modified at %2, its latest journal row written at %3; %4: the "
                                         "journal has no row for this take")
                              .arg(dir.filePath(info.fileName()), modified.toString(Qt::ISODateWithMs),
                                   entry.recorded.toString(Qt::ISODateWithMs),
                                   entry.fingerprint.isEmpty() ? QStringLiteral("saved after that row")
                                                               : QStringLiteral("its samples are not the row's"));
            const int rows = entry.journalRows;
            const QString caption = entry.caption, picname = entry.picname;
            const int position = entry.position;
            entry = unjournalledTake(info, modified,
                                     fingerprint.isEmpty() ? takeFileFingerprint(info.filePath()) : fingerprint);
            entry.journalRows = rows;
            // The caption and picture are the item's whatever the take; the
            // position is the last one the journal knows.
            entry.caption = caption;
            entry.picname = picname;
            entry.position = position;
        }
    }
    for (TakeEntry& entry : list.takes)
        entry.missing = !present.contains(entry.file);
}

// The participant and session: the journal's latest that names one (in
// `list` already), else the folder's place, picrecwav/<participant>[/<session>].
void findParticipant(const QString& folder, TakeList& list)
{
    if (!list.participant.isEmpty())
        return;
    const QStringList parts = QDir::cleanPath(QDir(folder).absolutePath()).split(u'/');
    const qsizetype root = parts.lastIndexOf(wavpath);
    if (root >= 0 && root + 1 < parts.size())
        list.participant = parts.at(root + 1);
    if (root >= 0 && root + 2 < parts.size())
        list.session = parts.at(root + 2);
}

// In the list's order: the takes with a position by position, then the
// others; the item number breaks ties.
void sortByPosition(QList<TakeEntry>& takes)
{
    std::stable_sort(takes.begin(), takes.end(), [](const TakeEntry& a, const TakeEntry& b) {
        const bool aPlaced = a.position > 0, bPlaced = b.position > 0;
        if (aPlaced != bPlaced)
            return aPlaced;
        if (a.position != b.position)
            return a.position < b.position;
        return a.itemno < b.itemno;
    });
}

} // namespace

Result<TakeList> readTakeList(const QString& folder)
{
    using R = Result<TakeList>;
    TakeList list;
    list.folder = folder;
    TakesByFile byFile;
    QDateTime latestRow;
    // The rows one by one: only the latest take of each file is kept.
    const Status read = streamJournal(
        folder + u'/' + journalFileName,
        [&](JournalRow&& row, int) {
            if (row.time.isValid() && (!latestRow.isValid() || row.time > latestRow))
                latestRow = row.time;
            if (!row.participant.isEmpty()) {
                list.participant = row.participant;
                list.session = row.session;
            }
            addJournalTake(row, list, byFile);
        },
        list.notes, list.leftOut);
    if (!read)
        return R::fail(read.reason());
    const bool judgedByTime = std::any_of(list.takes.cbegin(), list.takes.cend(),
                                          [](const TakeEntry& t) { return t.fingerprint.isEmpty(); });
    const bool timesKept = recordingTimesKept(folder, latestRow, judgedByTime, list.notes);
    matchTakeFiles(folder, timesKept, list, byFile);
    findParticipant(folder, list);
    sortByPosition(list.takes);
    return R::ok(list);
}

} // namespace orvanti
