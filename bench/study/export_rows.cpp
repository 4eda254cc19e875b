// The export's rows of the benchmark table. A study made once in the build
// tree: three sites of 60 participants with 100 takes each, every journal
// row carrying its end of speech, and a fourth site of 60 x 100 takes whose
// rows, in the journal's earlier form, do not, so that each take is read and
// analysed. The peer is Python merging the same journals with csv: the floor
// of reading the files at all.
//
// The cold row drops the takes from the page cache before each pass
// (posix_fadvise DONTNEED on each file, which touches no other file on the
// machine), and is measured once on every core and once with the process
// held to one core.
#include "common/rows.h"
#include "folder/takestore.h"
#include "audio/wavfile.h"
#include "folder/journal.h"
#include "study/export.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <random>

namespace {

using namespace orvanti;

// A site holds 60 × 100 = 6,000 takes. The row labels in main spell these counts out, so a change
// here needs new labels too.
constexpr int participants = 60, takes = 100, rate = 22050;

// A 2 s take: quiet noise and a voiced burst at a place of its own.
std::vector<std::int16_t> takeSamples(int seed)
{
    std::mt19937 noise(static_cast<unsigned>(seed));
    std::normal_distribution<double> n(0, 30);
    // The burst starts at 300 to 999 ms and lasts 400 to 899 ms, so it ends within the take's
    // 2,000 ms. Seed 7919 gives a start of 300 + 219 = 519 ms and an end of 519 + 400 + 419 =
    // 1,338 ms.
    const double from = 300 + seed % 700, to = from + 400 + seed % 500;
    std::vector<std::int16_t> s(static_cast<std::size_t>(2 * rate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double ms = 1000.0 * static_cast<double>(i) / rate;
        double v = n(noise);
        if (ms >= from && ms < to)
            for (int h = 1; h <= 4; ++h)
                v += 5000.0 / h * std::sin(2 * M_PI * 170 * h * static_cast<double>(i) / rate);
        // The four harmonics add up to at most 5000 × (1 + 1/2 + 1/3 + 1/4), about 10,417. With
        // noise of standard deviation 30 on top, the sum stays far inside 16 bits, so the cast
        // needs no clamp.
        s[i] = static_cast<std::int16_t>(std::lround(v));
    }
    return s;
}

// Does not return, and callers rely on that: they go on to use what they have just checked.
// std::exit runs no destructors of the callers' locals.
void fail(const QString& why)
{
    std::cerr << why.toStdString() << std::endl;
    std::exit(1);
}

// <work>/<site>/picrecwav/P01..P60, each with 100 takes and a journal. With
// `ends`, the journal is this version's with each take's end of speech; else
// the third form, which lacks the column. Made once; kept between runs.
QString makeSite(const QString& site, bool ends, bool spoken)
{
    const QString test = QStringLiteral(ORVANTI_BENCH_WORK) + u'/' + site;
    // The marker is written last, so a site left half made lacks it and is built again from
    // nothing. Only its existence is checked: after a change to the constants or the samples, the
    // old site is reused until its folder is deleted.
    if (QFileInfo::exists(test + QStringLiteral("/complete")))
        return test;
    QDir(test).removeRecursively();
    // The takes of the sites with ends are never read: a short silent one
    // each keeps the fixture small.
    const std::vector<std::int16_t> silent(2205, 0);
    std::vector<std::vector<std::int16_t>> voices;
    if (spoken)
        for (int v = 0; v < 37; ++v)
            voices.push_back(takeSamples(v * 7919));
    QStringList third = journalForms().at(2);
    for (int p = 1; p <= participants; ++p) {
        const QString code = QStringLiteral("P%1").arg(p, 2, 10, QChar(u'0'));
        const QString folder = test + QStringLiteral("/picrecwav/") + code;
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("cannot make ") + folder);
        QByteArray journal = journalHeader();
        // Header and rows must use the same columns: `third` both here and in journalLine below,
        // or journalHeader() with an empty list. This branch has to add the byte order mark and
        // the line end itself.
        if (!ends)
            journal = QByteArrayLiteral("\xEF\xBB\xBF") + third.join(u',').toUtf8() + "\r\n";
        const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
        for (int t = 1; t <= takes; ++t) {
            const QString file = folder + QStringLiteral("/w_%1.wav").arg(t);
            // 37 shares no factor with 100, so neighbouring participants get different voices for
            // the same take number: P01's take 1 uses voice 101 % 37 = 27, P02's uses 201 % 37 =
            // 16.
            const std::vector<std::int16_t>& samples = spoken ? voices[static_cast<std::size_t>((p * takes + t) % 37)] : silent;
            if (auto saved = saveWavAtomic(file, samples, rate); !saved)
                fail(saved.error());
            JournalRow row;
            row.time = start.addSecs(p * takes + t);
            row.participant = code;
            row.listFile = QStringLiteral("lomira.csv");
            row.position = t;
            row.itemno = QString::number(t);
            row.picname = QStringLiteral("p%1.png").arg(t);
            row.showord = QStringLiteral(u"詞%1").arg(t);
            row.seconds = 2;
            row.file = QStringLiteral("picrecwav/%1/w_%2.wav").arg(code).arg(t);
            row.frames = static_cast<long long>(samples.size());
            row.rate = rate;
            row.pictureToCaptureMs = 300 + t % 40;
            row.voiceOnsetMs = 400 + (p * t) % 500;
            // The onset lies in 400 to 899 ms and the end in 1,000 to 1,699 ms, so the end always
            // follows the onset. Both are computed from p and t, not measured in the samples.
            row.speechEndMs = 1000 + (p * t) % 700;
            journal += journalLine(row, ends ? QStringList() : third);
            // setFileTime needs an open file, and ReadWrite keeps the contents where WriteOnly
            // alone would truncate the take.
            QFile f(file);
            if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(row.time.addMSecs(-50), QFileDevice::FileModificationTime))
                fail(QStringLiteral("cannot set the time of ") + file);
        }
        QFile j(folder + QStringLiteral("/journal.csv"));
        if (!j.open(QIODevice::WriteOnly) || j.write(journal) != journal.size())
            fail(QStringLiteral("cannot write ") + j.fileName());
        // Closing writes out the buffered bytes. If the time were set before that, the later write
        // would move it again.
        j.close();
        if (!j.open(QIODevice::ReadWrite) ||
            !j.setFileTime(start.addSecs(p * takes + takes), QFileDevice::FileModificationTime))
            fail(QStringLiteral("cannot set the time of ") + j.fileName());
    }
    QFile done(test + QStringLiteral("/complete"));
    if (!done.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write ") + done.fileName());
    return test;
}

QStringList journalsOf(const QStringList& tests)
{
    QStringList out;
    for (const QString& test : tests)
        for (int p = 1; p <= participants; ++p)
            out << QStringLiteral("%1/picrecwav/P%2/journal.csv").arg(test).arg(p, 2, 10, QChar(u'0'));
    return out;
}

void evict(const QStringList& tests)
{
    for (const QString& test : tests)
        for (int p = 1; p <= participants; ++p)
            for (int t = 1; t <= takes; ++t) {
                const QByteArray path = QFile::encodeName(
                    QStringLiteral("%1/picrecwav/P%2/w_%3.wav").arg(test).arg(p, 2, 10, QChar(u'0')).arg(t));
                // POSIX_FADV_DONTNEED does not drop dirty pages, so fdatasync writes them out
                // first, which matters when makeSite has just created the files. A length of 0
                // means up to the end of the file.
                const int fd = ::open(path.constData(), O_RDONLY);
                if (fd < 0)
                    continue;
                ::fdatasync(fd);
                ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
                ::close(fd);
            }
}

// Returns the seconds taken by reading the study and building its rows together. The clock stops
// before the checks, so they are not counted.
double readOnce(const QList<StudySite>& sites, int expectRows)
{
    const auto t0 = std::chrono::steady_clock::now();
    const auto study = readStudy(sites);
    const QList<ExportRow> rows = study ? exportRows(study.value()) : QList<ExportRow>{};
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!study)
        fail(study.error());
    // A pass that lost rows would look fast, so a wrong count ends the run instead of giving a
    // time.
    if (rows.size() != expectRows)
        fail(QStringLiteral("%1 rows, not %2").arg(rows.size()).arg(expectRows));
    return s;
}

} // namespace

// The sites are made before the benchmarks are registered, which keeps that work out of the
// timings. The registered lambdas hold main's locals by reference, so they must run before main
// returns.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList sites = {makeSite(QStringLiteral("north"), true, false), makeSite(QStringLiteral("south"), true, false),
                               makeSite(QStringLiteral("east"), true, false)};
    const QString old = makeSite(QStringLiteral("older"), false, true);
    bench::PythonPeer python;
    const int one = participants * takes;

    const auto study = [](const QStringList& tests) {
        QList<StudySite> out;
        for (const QString& t : tests)
            out << siteOf(t);
        return out;
    };
    // With UseManualTime the reported figure is the seconds handed to SetIterationTime. The list
    // from study() is built before readOnce starts its clock and so is left out.
    benchmark::RegisterBenchmark("one/ours", [&](benchmark::State& state) {
        for (auto _ : state)
            state.SetIterationTime(readOnce(study({sites.front()}), one));
    })->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("one/python", [&](benchmark::State& state) {
        for (auto _ : state)
            state.SetIterationTime(python.run("journals", 1, journalsOf({sites.front()})));
    })->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("three/ours", [&](benchmark::State& state) {
        for (auto _ : state)
            state.SetIterationTime(readOnce(study(sites), 3 * one));
    })->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("three/python", [&](benchmark::State& state) {
        for (auto _ : state)
            state.SetIterationTime(python.run("journals", 1, journalsOf(sites)));
    })->UseManualTime()->Unit(benchmark::kMillisecond);
    const auto cold = [&](benchmark::State& state, bool oneCore) {
        cpu_set_t all, single;
        sched_getaffinity(0, sizeof all, &all);
        CPU_ZERO(&single);
        // Takes the first core the process is already allowed to use. Core 0 may lie outside that
        // set, for instance in a container, and pinning to it would then fail.
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &all)) {
                CPU_SET(c, &single);
                break;
            }
        for (auto _ : state) {
            evict({old});
            if (oneCore)
                sched_setaffinity(0, sizeof single, &single); // the workers inherit it
            state.SetIterationTime(readOnce(study({old}), one));
            // The full mask is put back after each pass, so that later evictions and benchmarks
            // are not held to one core.
            sched_setaffinity(0, sizeof all, &all);
        }
    };
    benchmark::RegisterBenchmark("cold/ours", [&](benchmark::State& state) { cold(state, false); })
        ->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cold/one_core", [&](benchmark::State& state) { cold(state, true); })
        ->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("cold/python", [&](benchmark::State& state) {
        for (auto _ : state)
            state.SetIterationTime(python.run("journals", 1, journalsOf({old})));
    })->UseManualTime()->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

    const auto m = bench::runMedians(argc, argv);
    // Takes seconds and prints milliseconds. The goal alone decides the verdict, not the ratio to
    // Python: 0.42 s against a goal of 0.5 shows as 420 ms and passes.
    const auto absolute = [](const std::string& row, double ours, double against, double goal) {
        bench::appendRow(row, bench::fixed(ours * 1000, 0) + " ms", bench::fixed(against * 1000, 0) + " ms (Python csv)",
                         bench::ratioText(ours / against), "≤ " + bench::fixed(goal, 1) + " s", ours <= goal);
    };
    absolute("export of 60 × 100 takes, the ends from the journal", bench::median(m, "one/ours"),
             bench::median(m, "one/python"), 0.5);
    absolute("export of 3 sites × 60 × 100 takes, the ends from the journal", bench::median(m, "three/ours"),
             bench::median(m, "three/python"), 2.0);
    const double coldAll = bench::median(m, "cold/ours"), coldOne = bench::median(m, "cold/one_core");
    // The ratio shown is against Python, but the verdict sets all cores against one: 3 s passes if
    // one core took 6 s or more.
    bench::appendRow("cold first analysis of 6,000 takes (rows without their ends), all cores",
                     bench::fixed(coldAll, 2) + " s", bench::fixed(bench::median(m, "cold/python") * 1000, 0) + " ms (Python csv)",
                     bench::ratioText(coldAll / bench::median(m, "cold/python")), "≤ half the time on one core",
                     coldAll <= 0.5 * coldOne);
    // Hands over the same two medians and the same 0.5 as the verdict above, so a new limit has to
    // go in both places.
    bench::appendRow({"cold first analysis of 6,000 takes: all cores against one", coldAll, coldOne,
                      "the same on one core", 0.5, false});
    return 0;
}
