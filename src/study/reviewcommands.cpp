/*
 * Runs the export, the examiners' agreement and the TextGrid writing as commands. Each function
 * checks its arguments, leaves the real work to the study functions, and turns their result into
 * text and an exit status. Results go to `info`; failures, notes and progress go to `err`, so the
 * agreement table can be redirected without stray lines in it. Nothing is kept between calls.
 */
#include "study/reviewcommands.h"

#include "storage/csv.h"
#include "folder/itemfile.h"
#include "study/export.h"
#include "study/textgrid.h"

#include <QDir>
#include <QFileInfo>

namespace orvanti {

namespace {

// "\r" and the count, at most each per cent; the line is ended once all are done.
Progress progressLine(std::ostream& err)
{
    // The stream is held by reference and must outlive the callback. `shown` lives in the callback
    // and starts at -1, so that 0 per cent is printed too.
    return [&err, shown = -1](int done, int total) mutable {
        // With nothing to do this counts as 100, which also avoids dividing by zero. Of 300 takes,
        // the 3rd, 4th and 5th all give 1 per cent, and the line is printed for the 3rd.
        const int percent = total > 0 ? done * 100 / total : 100;
        if (percent == shown && done != total)
            return;
        shown = percent;
        err << "\rAnalysing the takes whose journal rows give no end of speech: " << done << " of " << total;
        if (done == total)
            err << '\n';
        err << std::flush;
    };
}

// No value gives an empty cell, which a reader of the table can tell from a measured 0.
QString fixed(const std::optional<double>& v, int decimals) { return v ? QString::number(*v, 'f', decimals) : QString(); }

// A share of 0 to 1 as a percent, to 0.1.
QString percent(const std::optional<double>& share) { return share ? QString::number(*share * 100, 'f', 1) : QString(); }

} // namespace

int exportCommand(const QStringList& testFolders, const QStringList& sites, const QString& out, bool excelCsv,
                  std::ostream& info, std::ostream& err, bool force)
{
    if (testFolders.isEmpty()) {
        err << "orvanti: --export needs a folder" << std::endl;
        return 1;
    }
    // Fewer names than folders is allowed, but a surplus name would belong to no folder, so it is
    // refused before anything is read.
    if (sites.size() > testFolders.size()) {
        err << "orvanti: " << sites.size() << " site names for " << testFolders.size() << " folders" << std::endl;
        return 1;
    }
    QList<StudySite> study;
    for (qsizetype i = 0; i < testFolders.size(); ++i) {
        // Names are matched by position; folders past the end of `sites` keep the name siteOf gave
        // them.
        StudySite site = siteOf(testFolders.at(i));
        if (i < sites.size())
            site.site = sites.at(i);
        study << site;
    }
    const QString path = out.isEmpty() ? QDir(testFolders.front()).filePath(exportFileName) : out;
    // Asked before the export starts, so that a refused target does not cost the analysis of every
    // take first.
    if (Status target = checkExportTarget(path, force); !target) {
        err << "orvanti: " << target.error().toStdString() << std::endl;
        return 1;
    }
    const auto written = exportStudy(study, path, excelCsv, progressLine(err));
    if (!written) {
        err << "orvanti: " << written.error().toStdString() << std::endl;
        return 1;
    }
    // Notes are printed but leave the exit status alone; the problems after them change it.
    for (const QString& note : written.value().notes)
        err << note.toStdString() << '\n';
    const QList<Reason>& problems = written.value().problems;
    for (const Reason& problem : problems)
        err << "orvanti: problem: " << problem.english.toStdString() << '\n';
    info << "Wrote " << written.value().rows << " rows from " << written.value().folders << " folders to "
         << written.value().path.toStdString() << std::endl;
    if (problems.isEmpty())
        return 0;
    err << "orvanti: the table was written with " << problems.size()
        << (problems.size() == 1 ? " problem" : " problems")
        << " (listed above): what could not be read is left out or flagged" << std::endl;
    // Not 1, because the table exists: a script can tell an incomplete table from none.
    return exportWithProblems;
}

int agreementCommand(const QString& folder, std::ostream& info, std::ostream& err)
{
    // A test folder, or picrecwav/ (or a folder below it) itself.
    const bool testFolder = QFileInfo(QDir(folder).filePath(wavpath)).isDir();
    if (!testFolder && !QFileInfo(folder).isDir()) {
        err << "orvanti: " << folder.toStdString() << ": no such folder" << std::endl;
        return 1;
    }
    Study study;
    if (testFolder) {
        auto read = readStudy({siteOf(folder)}, progressLine(err));
        if (!read) {
            err << "orvanti: " << read.error().toStdString() << std::endl;
            return 1;
        }
        study = std::move(read).value();
    } else {
        for (const QString& one : recordingFolders(folder)) {
            // `false` leaves out the search for the end of speech, so no take's sound is analysed
            // on this path.
            auto review = readReviewFolder(one, false);
            // A failed first read hands its reason to `second`, so the one test below covers both
            // reads and `review` surely holds a value once it is passed. One unreadable folder
            // ends the command with 1 before any table is printed.
            auto second = review ? readScores(one, Examiner::second) : Result<ScoreMarks>::fail(review.reason());
            if (!second) {
                err << "orvanti: " << second.error().toStdString() << std::endl;
                return 1;
            }
            study.folders << StudyFolder{{}, std::move(review).value(), std::move(second).value(), {}};
        }
    }
    for (const QString& note : study.notes)
        err << note.toStdString() << '\n';
    QByteArray table = csv::line({QStringLiteral("site"), QStringLiteral("participant"), QStringLiteral("session"),
                                  QStringLiteral("both_scored"), QStringLiteral("agreed"), QStringLiteral("agreement_percent"),
                                  QStringLiteral("kappa"), QStringLiteral("onset_pairs"), QStringLiteral("onset_median_abs_diff_ms"),
                                  QStringLiteral("onset_within_10ms_percent"), QStringLiteral("onset_within_20ms_percent")});
    const QList<AgreementRow> rows = agreementRows(study);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const AgreementRow& r = rows.at(i);
        const Agreement& a = r.agreement;
        // The last row is labelled "all" by its position, so agreementRows has to put the total at
        // the end. It must also give at least one row, as rows.back() below relies on it.
        table += csv::line({i + 1 == rows.size() ? QStringLiteral("all") : r.site, r.participant, r.session,
                            QString::number(a.both), QString::number(a.agreed), percent(a.share), fixed(a.kappa, 3),
                            QString::number(a.onsets), fixed(a.medianOnsetDiffMs, 1), percent(a.within10),
                            percent(a.within20)});
    }
    info << table.toStdString() << std::flush;
    // Still a success: the table has been printed, and this line explains its empty comparison.
    if (rows.back().agreement.both == 0)
        err << "No take was scored by both examiners (the second examiner's marks are in " << secondScoresFileName.toStdString()
            << " beside scores.csv)." << std::endl;
    return 0;
}

int textGridsCommand(const QString& folder, std::ostream& info, std::ostream& err)
{
    if (!QFileInfo(folder).isDir()) {
        err << "orvanti: " << folder.toStdString() << ": no such folder" << std::endl;
        return 1;
    }
    const auto written = writeTextGrids(folder);
    if (!written) {
        err << "orvanti: " << written.error().toStdString() << std::endl;
        return 1;
    }
    for (const Reason& problem : written.value().problems)
        err << problem.english.toStdString() << '\n';
    // A missing take is reported, with word of any older TextGrid removed, but does not count as a
    // failure; the status below depends on `problems`.
    for (const QString& item : written.value().missing)
        err << "orvanti: item " << item.toStdString() << ": no TextGrid, its take file is missing"
            << (written.value().removed.contains(item) ? "; the TextGrid of an earlier take was removed" : "") << '\n';
    info << "Wrote " << written.value().written << " TextGrids in " << folder.toStdString() << std::endl;
    return written.value().problems.isEmpty() ? 0 : 1;
}

} // namespace orvanti
