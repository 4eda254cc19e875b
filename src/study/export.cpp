#include "study/export.h"

#include "storage/atomicfile.h"
#include "folder/itemfile.h"
#include "folder/takestore.h"
#include "audio/voicekey.h"
#include "audio/wavfile.h"
#include "folder/versions.h"
#include "storage/csv.h"
#include "storage/platformfile.h"
#include "study/takefile.h"
#include "study/workbook.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <zlib.h>

namespace orvanti {
QStringList exportColumns()
{
    return {QStringLiteral("participant"),      QStringLiteral("session"),          QStringLiteral("position"),
            QStringLiteral("itemno"),           QStringLiteral("caption"),          QStringLiteral("picname"),
            QStringLiteral("file"),             QStringLiteral("file_missing"),     QStringLiteral("in_journal"),
            QStringLiteral("retake"),           QStringLiteral("takes"),            QStringLiteral("take_saved"),
            QStringLiteral("picture_to_capture_ms"), QStringLiteral("voice_onset_ms"), QStringLiteral("checked_onset_ms"),
            QStringLiteral("onset_ms"),         QStringLiteral("onset_source"),     QStringLiteral("naming_latency_ms"),
            QStringLiteral("duration_ms"),      QStringLiteral("score"),            QStringLiteral("note"),
            QStringLiteral("checked_by"),       QStringLiteral("checked_at"),       QStringLiteral("rerecorded_after_scoring"),
            QStringLiteral("answer"),           QStringLiteral("site"),             QStringLiteral("input_device"),
            QStringLiteral("speech_at_start"),  QStringLiteral("silent"),           QStringLiteral("take_unreadable")};
}

namespace {

// Runs job(0) ... job(count - 1) on as many threads as there are cores
// (never more than the jobs), each taking the next index not yet taken.
void onAllCores(int count, const std::function<void(int)>& job)
{
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(count, 1));
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread& t : pool)
        t.join();
}

// The voice key's end of speech of the take at `path`, as the journal
// would have it (analyseTake); empty when it cannot be read or holds no
// speech.
std::optional<double> analysedSpeechEnd(const QString& path)
{
    const auto read = readWav(path);
    if (!read || read.value().rate <= 0 || read.value().channels != 1)
        return std::nullopt;
    const VoiceOnset voice = findVoiceOnset(read.value().samples, read.value().rate);
    if (!voice.endFrame)
        return std::nullopt;
    return speechEndMsOf(*voice.endFrame, read.value().rate);
}

struct Sorted {
    int site = 0;
    QString participant, session, itemno;
    int position = 0;
    ExportRow row;
};

} // namespace

StudySite siteOf(const QString& testFolder)
{
    return {testFolder, QDir(QDir::cleanPath(QDir(testFolder).absolutePath())).dirName()};
}

Result<Study> readStudy(const QList<StudySite>& sites, const Progress& progress)
{
    using R = Result<Study>;
    Study study;
    QStringList folders, siteOfFolder;
    QHash<QString, QString> seenFolders, seenSites;
    for (const StudySite& site : sites) {
        const QString absolute = QDir::cleanPath(QDir(site.testFolder).absolutePath());
        if (seenFolders.contains(absolute))
            return R::fail(QStringLiteral("exporting: the folder \"%1\" is given twice").arg(site.testFolder));
        if (const auto other = seenSites.constFind(site.site); other != seenSites.constEnd())
            return R::fail(QStringLiteral("exporting: the folders \"%1\" and \"%2\" both name the site \"%3\"; "
                                          "rename one of them")
                               .arg(*other, site.testFolder, site.site));
        seenFolders.insert(absolute, site.site);
        seenSites.insert(site.site, site.testFolder);
        const QString wav = QDir(site.testFolder).filePath(wavpath);
        if (!QFileInfo(wav).isDir())
            return R::fail(QStringLiteral("exporting \"%1\": it has no %2 folder").arg(site.testFolder, wavpath));
        QStringList found = recordingFolders(wav);
        std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return naturalCompare(a, b) < 0; });
        for (const QString& folder : found) {
            folders << folder;
            siteOfFolder << site.site;
        }
    }

    // Each folder on a worker: the journal, the labels, both examiners'
    // marks (a bad row skipped and named) and the header of each take.
    struct FolderRead {
        std::optional<Result<StudyFolder>> folder;
        QList<Reason> skipped;
    };
    const int count = static_cast<int>(folders.size());
    std::vector<FolderRead> read(static_cast<std::size_t>(count));
    onAllCores(count, [&](int i) {
        const QString& folder = folders.at(i);
        FolderRead& out = read[static_cast<std::size_t>(i)];
        const auto fail = [&](const Reason& why) { out.folder = Result<StudyFolder>::fail(why); };
        auto review = readReviewFolder(folder, false, Examiner::first, {}, &out.skipped);
        if (!review)
            return fail(review.reason());
        auto second = readScores(folder, Examiner::second, &out.skipped);
        if (!second)
            return fail(second.reason());
        (void)checkOnsetsWithinTakes(review.value().takes, second.value(), folder + u'/' + secondScoresFileName,
                                     &out.skipped);
        StudyFolder one{siteOfFolder.at(i), std::move(review).value(), std::move(second).value(), {}};
        for (const TakeEntry& take : one.review.takes.takes) {
            if (take.missing)
                continue;
            if (Status usable = checkTakeFile(one.review.takes.folder + u'/' + take.file, take.inJournal ? take.frames : 0);
                !usable)
                one.unreadable.insert(take.itemno, usable.reason());
        }
        out.folder = Result<StudyFolder>::ok(std::move(one));
    });
    for (int i = 0; i < count; ++i) {
        FolderRead& entry = read[static_cast<std::size_t>(i)];
        auto& one = *entry.folder;
        if (!one) {
            // The folder is left out; the others are written.
            Reason why = one.reason().within(QStringLiteral("exporting \"%1\"; the folder is left out").arg(folders.at(i)));
            study.problems << why;
            continue;
        }
        const TakeList& takes = one.value().review.takes;
        QStringList leftOutNotes;
        for (const Reason& row : takes.leftOut)
            leftOutNotes << row.english;
        for (const QString& note : takes.notes)
            if (!leftOutNotes.contains(note))
                study.notes << note;
        study.problems << takes.leftOut << entry.skipped;
        for (const Reason& take : one.value().unreadable)
            study.problems << take;
        study.folders << std::move(one).value();
    }

    // The ends the journal gives, and the takes to analyse for the others:
    // those whose rows lack the end (the journal's earlier forms) and those
    // the journal lacks. A row that holds an empty end was analysed when its
    // take was saved and found without speech, and is not read again.
    struct Pending {
        qsizetype folder;
        QString itemno, path;
    };
    std::vector<Pending> pending;
    for (qsizetype f = 0; f < study.folders.size(); ++f) {
        ReviewFolder& review = study.folders[f].review;
        for (const TakeEntry& take : review.takes.takes) {
            if (take.missing || study.folders.at(f).unreadable.contains(take.itemno))
                continue;
            if (take.inJournal && take.speechEndMs)
                review.ends.insert(take.itemno, *take.speechEndMs);
            else if (!take.inJournal || !take.speechEndWritten)
                pending.push_back({f, take.itemno, review.takes.folder + u'/' + take.file});
        }
    }
    const int total = static_cast<int>(pending.size());
    std::vector<std::optional<double>> ends(pending.size());
    std::mutex reporting;
    int done = 0;
    onAllCores(total, [&](int i) {
        ends[static_cast<std::size_t>(i)] = analysedSpeechEnd(pending[static_cast<std::size_t>(i)].path);
        if (progress) {
            const std::lock_guard lock(reporting);
            progress(++done, total);
        }
    });
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (ends[i])
            study.folders[pending[i].folder].review.ends.insert(pending[i].itemno, *ends[i]);
    study.analysed = total;

    QList<Response> codes;
    for (const StudyFolder& folder : study.folders)
        codes << Response{folder.site, folder.review.takes.participant, {}, {}, {}, {}, false, {}, {}};
    for (const auto& [code, at] : codesAtSeveralSites(codes))
        study.notes << QStringLiteral("the participant code \"%1\" is found at the sites %2: kept apart by the site column, "
                                      "not merged")
                           .arg(code, at.join(QStringLiteral(", ")));
    return R::ok(std::move(study));
}

QList<ExportRow> exportRows(const Study& study)
{
    QStringList siteOrder;
    for (const StudyFolder& folder : study.folders)
        if (!siteOrder.contains(folder.site))
            siteOrder << folder.site;
    QList<Sorted> lines;
    for (const StudyFolder& folder : study.folders) {
        const TakeList& takes = folder.review.takes;
        for (const TakeEntry& take : takes.takes) {
            const ScoreMark* mark = markOf(folder.review.marks, take.itemno);
            const bool again = mark && reRecordedAfterScoring(take, *mark);
            const ScoreMark* own = again ? nullptr : mark;
            // A take whose file is gone has nothing to score or time: its
            // row says file_missing, and only the note stays. One whose
            // file cannot be read keeps its mark but has no onset to time:
            // the journal's would describe sound that is not there.
            const bool unreadable = folder.unreadable.contains(take.itemno);
            const ScoreMark* scoring = take.missing ? nullptr : own;
            bool checked = false;
            const std::optional<double> onset =
                take.missing || unreadable ? std::nullopt : effectiveOnsetMs(take, scoring, &checked);
            const std::optional<double> endMs =
                unreadable ? std::nullopt : speechEndOf(folder.review.ends, take.itemno);
            const std::optional<double> latency = take.latencyMs(onset);
            const QString answer = own ? own->answer : QString();
            Sorted line{static_cast<int>(siteOrder.indexOf(folder.site)), takes.participant, takes.session, take.itemno,
                        take.position, {}};
            line.row.fields = {takes.participant,
                               takes.session,
                               take.position > 0 ? QString::number(take.position) : QString(),
                               take.itemno,
                               take.caption,
                               take.picname,
                               take.file,
                               take.missing ? QStringLiteral("1") : QStringLiteral("0"),
                               take.inJournal ? QStringLiteral("1") : QStringLiteral("0"),
                               take.retake ? QStringLiteral("1") : QStringLiteral("0"),
                               QString::number(std::max(take.journalRows, take.inJournal ? 1 : 0)),
                               localTimeText(take.recorded),
                               msText(take.pictureToCaptureMs),
                               unreadable ? QString() : msText(take.voiceOnsetMs),
                               scoring && !unreadable ? msText(scoring->checkedOnsetMs) : QString(),
                               msText(onset),
                               onset ? (checked ? QStringLiteral("checked") : QStringLiteral("voice_key")) : QString(),
                               msText(latency),
                               msText(responseDurationMs(onset, endMs)),
                               scoring ? scoring->score : QString(),
                               own ? own->note : QString(),
                               own ? own->checkedBy : QString(),
                               own ? localTimeText(own->checkedAt) : QString(),
                               again ? QStringLiteral("1") : QStringLiteral("0"),
                               answer,
                               folder.site,
                               take.inputDevice,
                               take.speechAtStart ? QStringLiteral("1") : QStringLiteral("0"),
                               take.silent ? QStringLiteral("1") : QStringLiteral("0"),
                               unreadable ? QStringLiteral("1") : QStringLiteral("0")};
            const QString score = scoring ? scoring->score : QString();
            line.row.response = Response{folder.site, takes.participant, takes.session, take.itemno, take.caption, score,
                                         !score.isEmpty() && folder.review.labels.isCorrect(score), latency, answer,
                                         !latency && (take.speechAtStart || take.silent)};
            lines << line;
        }
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Sorted& a, const Sorted& b) {
        if (a.site != b.site)
            return a.site < b.site;
        if (const int c = naturalCompare(a.participant, b.participant); c != 0)
            return c < 0;
        if (const int c = naturalCompare(a.session, b.session); c != 0)
            return c < 0;
        const bool aPlaced = a.position > 0, bPlaced = b.position > 0;
        if (aPlaced != bPlaced)
            return aPlaced;
        if (a.position != b.position)
            return a.position < b.position;
        return naturalCompare(a.itemno, b.itemno) < 0;
    });
    QList<ExportRow> out;
    out.reserve(lines.size());
    for (Sorted& line : lines)
        out << std::move(line.row);
    return out;
}

bool isNumericColumn(const QString& column)
{
    return column.endsWith(QStringLiteral("_ms")) ||
           QStringList{QStringLiteral("position"), QStringLiteral("file_missing"), QStringLiteral("in_journal"),
                       QStringLiteral("retake"), QStringLiteral("takes"), QStringLiteral("rerecorded_after_scoring"),
                       QStringLiteral("speech_at_start"), QStringLiteral("silent"), QStringLiteral("take_unreadable")}
               .contains(column);
}

QByteArray exportTable(const Study& study, bool forExcel)
{
    QByteArray out = forExcel ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    out += csv::line(exportColumns());
    for (const ExportRow& row : exportRows(study))
        out += csv::line(row.fields);
    return out;
}

QStringList studyLabels(const Study& study)
{
    QList<ScoreLabel> all;
    for (const StudyFolder& folder : study.folders)
        for (const ScoreLabel& label : folder.review.labels.labels)
            if (std::none_of(all.begin(), all.end(), [&](const ScoreLabel& l) { return l.label == label.label; }))
                all << label;
    std::stable_sort(all.begin(), all.end(), [](const ScoreLabel& a, const ScoreLabel& b) { return a.key < b.key; });
    QStringList out;
    for (const ScoreLabel& l : all)
        out << l.label;
    return out;
}

QList<AgreementRow> agreementRows(const Study& study)
{
    QList<AgreementRow> out;
    QList<MarkPair> all;
    for (const StudyFolder& folder : study.folders) {
        if (folder.second.isEmpty())
            continue;
        const QList<MarkPair> pairs = markPairs(folder.review.takes, folder.review.marks, folder.second);
        all << pairs;
        out << AgreementRow{folder.site, folder.review.takes.participant, folder.review.takes.session, agreementOf(pairs)};
    }
    QStringList siteOrder;
    for (const StudyFolder& folder : study.folders)
        if (!siteOrder.contains(folder.site))
            siteOrder << folder.site;
    std::stable_sort(out.begin(), out.end(), [&](const AgreementRow& a, const AgreementRow& b) {
        if (a.site != b.site)
            return siteOrder.indexOf(a.site) < siteOrder.indexOf(b.site); // the sites in the order given
        if (const int c = naturalCompare(a.participant, b.participant); c != 0)
            return c < 0;
        return naturalCompare(a.session, b.session) < 0;
    });
    out << AgreementRow{{}, {}, {}, agreementOf(all)};
    return out;
}

ExportFormat exportFormatFor(const QString& out, bool excelCsv)
{
    if (out.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        return ExportFormat::workbook;
    return excelCsv ? ExportFormat::excelCsv : ExportFormat::csv;
}

Result<ExportWritten> exportStudy(const QList<StudySite>& sites, const QString& out, bool excelCsv, const Progress& progress)
{
    using R = Result<ExportWritten>;
    auto study = readStudy(sites, progress);
    if (!study)
        return R::fail(study.reason());
    ExportWritten written;
    written.path = out;
    written.format = exportFormatFor(out, excelCsv);
    written.folders = static_cast<int>(study.value().folders.size());
    written.analysed = study.value().analysed;
    written.notes = study.value().notes;
    written.problems = study.value().problems;
    for (const StudyFolder& folder : study.value().folders)
        written.rows += static_cast<int>(folder.review.takes.takes.size());
    if (written.format == ExportFormat::workbook) {
        if (Status saved = writeWorkbook(out, study.value()); !saved)
            return R::fail(saved.reason());
        return R::ok(written);
    }
    if (Status saved = writeFileAtomic(out, exportTable(study.value(), written.format == ExportFormat::excelCsv)); !saved)
        return R::fail(saved.reason());
    return R::ok(written);
}

namespace {

// The columns a header must begin with to be an earlier export's: those
// every version of the export has had.
constexpr qsizetype exportHeaderColumns = 20;

bool isExportHeader(const QStringList& header)
{
    const QStringList ours = exportColumns();
    QStringList names = header;
    for (QString& name : names)
        name = name.trimmed();
    const qsizetype n = std::min(names.size(), ours.size());
    return n >= exportHeaderColumns && names.mid(0, n) == ours.mid(0, n);
}

quint32 le(const QByteArray& b, qsizetype at, int bytes)
{
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b.at(at + i));
    return v;
}

// The member `name` of the ZIP archive `zip`, inflated; empty when it is
// not there or cannot be read. Through the central directory, since a
// member's sizes may follow its data.
QByteArray zipMember(const QByteArray& zip, const QByteArray& name)
{
    const qsizetype end = zip.lastIndexOf(QByteArrayLiteral("PK\x05\x06"));
    if (end < 0 || end + 22 > zip.size())
        return {};
    const qsizetype entries = le(zip, end + 10, 2);
    qsizetype at = le(zip, end + 16, 4);
    for (qsizetype e = 0; e < entries && at + 46 <= zip.size() && zip.mid(at, 4) == "PK\x01\x02"; ++e) {
        const quint32 method = le(zip, at + 10, 2), packed = le(zip, at + 20, 4), unpacked = le(zip, at + 24, 4);
        const qsizetype nameLength = le(zip, at + 28, 2), extra = le(zip, at + 30, 2), comment = le(zip, at + 32, 2);
        const qsizetype local = le(zip, at + 42, 4);
        if (zip.mid(at + 46, nameLength) == name) {
            if (local + 30 > zip.size() || unpacked > 64u * 1024 * 1024)
                return {};
            const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
            if (data + packed > zip.size())
                return {};
            if (method == 0)
                return zip.mid(data, packed);
            if (method != 8)
                return {};
            QByteArray out(static_cast<qsizetype>(unpacked), '\0');
            z_stream z{};
            if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
                return {};
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = unpacked;
            const int done = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            return done == Z_STREAM_END ? out : QByteArray();
        }
        at += 46 + nameLength + extra + comment;
    }
    return {};
}

// A workbook is an earlier export when its strings hold the export's
// column names.
bool isExportWorkbook(const QByteArray& zip)
{
    const QByteArray strings = zipMember(zip, QByteArrayLiteral("xl/sharedStrings.xml"));
    if (strings.isEmpty())
        return false;
    const QStringList ours = exportColumns().mid(0, exportHeaderColumns);
    return std::all_of(ours.begin(), ours.end(),
                       [&](const QString& c) { return strings.contains("<t>" + c.toUtf8() + "</t>"); });
}

} // namespace

Status checkExportTarget(const QString& out, bool force)
{
    const QFileInfo info(out);
    const auto refuse = [&](const QString& why) {
        return Status::fail(Reason::of(ReasonKind::nameTaken, out, QStringLiteral("not writing the table to \"%1\": %2").arg(out, why)));
    };
    for (QDir dir(info.absolutePath());;) {
        if (dir.dirName() == wavpath)
            return refuse(QStringLiteral("it lies inside the recording folder \"%1\", beside the takes and journals; "
                                         "write the table elsewhere")
                              .arg(dir.path()));
        if (!dir.cdUp())
            break;
    }
    if (!info.exists() || force)
        return Status::ok();
    if (!info.isFile())
        return refuse(QStringLiteral("it is not a file"));
    const QString overwrite = QStringLiteral("give --force to replace it");
    if (exportFormatFor(out, false) == ExportFormat::workbook) {
        if (info.size() > 512LL * 1024 * 1024)
            return refuse(QStringLiteral("it exists and is not an earlier export; ") + overwrite);
        auto bytes = csv::readSmallFile(out, "earlier export");
        if (!bytes)
            return Status::fail(bytes.reason());
        if (!bytes.value() || !isExportWorkbook(*bytes.value()))
            return refuse(QStringLiteral("it exists and is not a workbook of an earlier export; ") + overwrite);
        return Status::ok();
    }
    auto opened = NativeFile::openRead(out);
    if (!opened)
        return Status::fail(opened.reason());
    NativeFile file = std::move(opened).value();
    csv::RecordStream stream([&file](char* data, std::int64_t bytes) { return file.read(data, bytes); });
    auto first = stream.next();
    (void)file.close(); // read only
    if (!first)
        return Status::fail(first.reason());
    if (!first.value() || !isExportHeader(first.value()->fields))
        return refuse(QStringLiteral("it exists and its header is not an export's; ") + overwrite);
    return Status::ok();
}

Result<ExportWritten> exportStudy(const QString& testFolder, const QString& out)
{
    return exportStudy({siteOf(testFolder)}, out);
}

} // namespace orvanti
