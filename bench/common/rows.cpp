/*
 * Carries a measurement from benchmark run to table row. runMedians runs the cases through a
 * reporter that keeps each median in seconds; a caller looks two of them up by name and puts them
 * in a Row, which is judged, turned into text and handed to the text overload of appendRow for
 * output. Cases timed in Python get their seconds from a child process, one request line and one
 * reply line at a time, so a PythonPeer used by a case must live until runMedians returns.
 */
#include "common/rows.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <vector>

namespace orvanti::bench {
namespace {

// Shows the usual console output and keeps the "median" aggregates.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> medians;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The key is the bare function name, so a manually timed case is found as "list/python",
        // without the "/manual_time" suffix. The adjusted time is in the run's own unit: 12.5 ms
        // is divided by 1000 and kept as 0.0125.
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

std::string duration(double seconds)
{
    char text[32];
    if (seconds >= 1.0)
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    else if (seconds >= 1e-3)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.1f µs", seconds * 1e6);
    return text;
}

} // namespace

std::map<std::string, double> runMedians(int argc, char** argv)
{
    std::vector<char*> args{argv[0]};
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char repetitions[] = "--benchmark_repetitions=15";
    static char minTime[] = "--benchmark_min_time=0.3";
    // The first iterations also pay for growing the heap and loading plugins.
    static char warmUp[] = "--benchmark_min_warmup_time=0.5";
    // The defaults go between the program name and the caller's flags, so that the caller's are
    // parsed after them.
    for (char* flag : {interleave, aggregates, repetitions, minTime, warmUp})
        args.push_back(flag);
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]); // later flags win
    // Counted before the terminating null is added: with no caller flags n is 6 while args holds 7
    // pointers.
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.medians;
}

double median(const std::map<std::string, double>& medians, const std::string& name)
{
    const auto it = medians.find(name);
    if (it != medians.end())
        return it->second;
    std::cerr << "no median for " << name << "; measured:";
    for (const auto& [key, value] : medians)
        std::cerr << ' ' << key;
    std::cerr << std::endl;
    std::exit(1);
}

bool appendRow(const Row& row)
{
    // The unrounded ratio is judged, so 1.204 against a goal of 1.2 prints as 1.20× and still
    // fails. With 0.03 s against 0.2 s and a strict goal of 0.2, r is 0.15 and the row is met.
    const double r = row.ours / row.against;
    const bool met = row.strict ? r < row.goal : r <= row.goal;
    char goal[32];
    std::snprintf(goal, sizeof goal, "%s %.2g×", row.strict ? "<" : "≤", row.goal);
    appendRow(row.row, duration(row.ours), duration(row.against) + " (" + row.peer + ")", ratioText(r), goal,
              met);
    return met;
}

void appendRow(const std::string& row, const std::string& ours, const std::string& against,
               const std::string& ratio, const std::string& goal, bool met)
{
    const std::string line =
        row + '\t' + ours + '\t' + against + '\t' + ratio + '\t' + goal + '\t' + (met ? "yes" : "no");
    std::cerr << line << std::endl;
    // An unset or empty variable leaves the row on stderr only.
    if (const char* file = std::getenv("ORVANTI_BENCH_ROWS"); file && *file) {
        std::ofstream out(file, std::ios::app);
        out << line << '\n';
        // A failed open leaves the stream in a failed state, so this one test after the write
        // catches it too; the program carries on.
        if (!out)
            std::cerr << "cannot append to " << file << std::endl;
    }
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // An even count takes the mean of the middle two: for four values, indexes 1 and 2.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percentile(std::vector<double> values, double percent)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // For 10 values and 95 percent, 9.5 rounds up to rank 10, which is index 9. The clamp keeps
    // the rank between 1 and the count.
    const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

std::string fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string ratioText(double ratio) { return fixed(ratio, 2) + "×"; }

int intOption(int argc, char** argv, const std::string& name, int fallback)
{
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The match must begin at position 0, and the first one wins. Text that is not a number
        // reads as 0 and becomes 1, not the fallback.
        if (a.rfind(prefix, 0) == 0)
            return std::max(1, std::atoi(a.c_str() + prefix.size()));
    }
    return fallback;
}

PythonPeer::PythonPeer()
{
    // Only stderr is passed through; stdout stays a pipe, because run() reads the replies from it.
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORVANTI_PYTHON_PEER)});
    if (!process_.waitForStarted()) {
        std::cerr << "cannot start /usr/bin/python3" << std::endl;
        std::exit(1);
    }
}

PythonPeer::~PythonPeer()
{
    // A blank line and end of input go out first, then the child has five seconds to exit before
    // it is killed.
    process_.write("\n");
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000))
        process_.kill();
}

double PythonPeer::run(const char* kind, int n, const QStringList& paths)
{
    // One request is one line, such as csv, 1 and a path separated by tabs, so a path must hold no
    // tab or line break.
    QByteArray line = QByteArray(kind) + '\t' + QByteArray::number(n);
    for (const QString& p : paths)
        line += '\t' + p.toUtf8();
    process_.write(line + '\n');
    // A reply may arrive in pieces, so this waits for a whole line; the 120-second limit applies
    // to each wait, not to the total.
    while (!process_.canReadLine()) {
        if (!process_.waitForReadyRead(120000)) {
            std::cerr << "the Python peer gave no answer to " << kind << std::endl;
            std::exit(1);
        }
    }
    // A reply that does not parse as a number counts as a failed request and ends the program.
    bool ok = false;
    const double seconds = process_.readLine().trimmed().toDouble(&ok);
    if (!ok) {
        std::cerr << "the Python peer failed on " << kind << std::endl;
        std::exit(1);
    }
    return seconds;
}

} // namespace orvanti::bench
