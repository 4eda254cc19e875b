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

} // namespace

StudySite siteOf(const QString& testFolder)
{
    return {testFolder, QDir(QDir::cleanPath(QDir(testFolder).absolutePath())).dirName()};
}

namespace {

// The recording folders of the sites in the table's order, each with its
// site. Fails, naming the folder, when a folder is given twice, when two
// sites have one name, or when a site has no picrecwav.
struct SiteFolders {
    QStringList folders, siteOfFolder;
};
Result<SiteFolders> siteFolders(const QList<StudySite>& sites)
{
    using R = Result<SiteFolders>;
    SiteFolders out;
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
            out.folders << folder;
            out.siteOfFolder << site.site;
        }
    }
    return R::ok(std::move(out));
}

// One recording folder as a worker read it, and the rows of its files that
// were skipped.
struct FolderRead {
    std::optional<Result<StudyFolder>> folder;
    QList<Reason> skipped;
};

// The journal, the labels, both examiners' marks (a bad row skipped and
// named) and the header of each take. On a worker.
FolderRead readStudyFolder(const QString& folder, const QString& site)
{
    FolderRead out;
    auto review = readReviewFolder(folder, false, Examiner::first, {}, &out.skipped);
    if (!review) {
        out.folder = Result<StudyFolder>::fail(review.reason());
        return out;
    }
    auto second = readScores(folder, Examiner::second, &out.skipped);
    if (!second) {
        out.folder = Result<StudyFolder>::fail(second.reason());
        return out;
    }
    (void)checkOnsetsWithinTakes(review.value().takes, second.value(), folder + u'/' + secondScoresFileName,
                                 &out.skipped);
    StudyFolder one{site, std::move(review).value(), std::move(second).value(), {}};
    for (const TakeEntry& take : one.review.takes.takes) {
        if (take.missing)
            continue;
        if (Status usable = checkTakeFile(one.review.takes.folder + u'/' + take.file, take.inJournal ? take.frames : 0);
            !usable)
            one.unreadable.insert(take.itemno, usable.reason());
    }
    out.folder = Result<StudyFolder>::ok(std::move(one));
    return out;
}

// Adds a folder read to the study with its notes and problems, or, when it
// could not be read, names it among the problems: the folder is left out,
// the others are written.
void addStudyFolder(Study& study, const QString& path, FolderRead& entry)
{
    auto& one = *entry.folder;
    if (!one) {
        Reason why = one.reason().within(QStringLiteral("exporting \"%1\"; the folder is left out").arg(path));
        study.problems << why;
        return;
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

// A take whose end of speech must come from its file.
struct PendingEnd {
    qsizetype folder;
    QString itemno, path;
};

// Puts the ends the journals give in the study, and gives the takes to
// analyse for the others: those whose rows lack the end (the journal's
// earlier forms) and those the journal lacks. A row that holds an empty end
// was analysed when its take was saved and found without speech, and is not
// read again.
std::vector<PendingEnd> journalEnds(Study& study)
{
    std::vector<PendingEnd> pending;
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
    return pending;
}

// Analyses the `pending` takes on all cores and puts their ends in the study.
void analysedEnds(Study& study, const std::vector<PendingEnd>& pending, const Progress& progress)
{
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
}

// Names in the notes each participant code found at more than one site.
void noteCodesAtSeveralSites(Study& study)
{
    QList<Response> codes;
    for (const StudyFolder& folder : study.folders)
        codes << Response{folder.site, folder.review.takes.participant, {}, {}, {}, {}, false, {}, {}};
    for (const auto& [code, at] : codesAtSeveralSites(codes))
        study.notes << QStringLiteral("the participant code \"%1\" is found at the sites %2: kept apart by the site column, "
                                      "not merged")
                           .arg(code, at.join(QStringLiteral(", ")));
}

} // namespace

Result<Study> readStudy(const QList<StudySite>& sites, const Progress& progress)
{
    using R = Result<Study>;
    auto found = siteFolders(sites);
    if (!found)
        return R::fail(found.reason());
    const QStringList& folders = found.value().folders;
    const int count = static_cast<int>(folders.size());
    std::vector<FolderRead> read(static_cast<std::size_t>(count));
    onAllCores(count, [&](int i) {
        read[static_cast<std::size_t>(i)] = readStudyFolder(folders.at(i), found.value().siteOfFolder.at(i));
    });
    Study study;
    for (int i = 0; i < count; ++i)
        addStudyFolder(study, folders.at(i), read[static_cast<std::size_t>(i)]);
    analysedEnds(study, journalEnds(study), progress);
    noteCodesAtSeveralSites(study);
    return R::ok(std::move(study));
}

QByteArray exportTable(const Study& study, bool forExcel)
{
    QByteArray out = forExcel ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    out += csv::line(exportColumns());
    for (const ExportRow& row : exportRows(study))
        out += csv::line(row.fields);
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
