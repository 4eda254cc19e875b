#pragma once
// What the row programs share: running the registered Google Benchmark
// cases as repeated, randomly interleaved repetitions (so that ours and its
// peer take turns under the same machine load), collecting each case's
// median, and appending table rows to the file bench/run prints.
#include <QProcess>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

namespace orvanti::bench {

// Runs every registered benchmark (the command-line flags of Google Benchmark
// apply; by default 15 randomly interleaved repetitions of at least 0.3 s
// each after 0.5 s of warm-up, and the arguments may change that) and
// returns the median real time per iteration, in seconds, by benchmark name.
std::map<std::string, double> runMedians(int argc, char** argv);

struct Row {
    std::string row;         // what is measured
    double ours = 0;         // seconds
    double against = 0;      // seconds
    std::string peer;        // what "against" is
    double goal = 0;         // the ratio ours / against to stay within
    bool strict = false;     // goal is "<" rather than "<="
};

// Prints the row and appends it, six tab-separated fields, to the file named
// by ORVANTI_BENCH_ROWS (when set). Returns whether the goal was met.
bool appendRow(const Row& row);

// The same for a row whose cells are already text (figures that are not a
// ratio of two times, or several figures in one row).
void appendRow(const std::string& row, const std::string& ours, const std::string& against,
               const std::string& ratio, const std::string& goal, bool met);

// The median of a list of measurements; 0 for none.
double median(std::vector<double> values);

// The nearest-rank `percent` percentile (0 < percent <= 100) of a list of
// measurements; 0 for none.
double percentile(std::vector<double> values, double percent);

// `value` with `decimals` digits after the point.
std::string fixed(double value, int decimals);

// A ratio as shown in the table ("1.04×").
std::string ratioText(double ratio);

// The value of "--name=N" among the arguments (at least 1), or `fallback`.
int intOption(int argc, char** argv, const std::string& name, int fallback);

// Looks a median up by name; prints the names on hand and exits when absent
// (a filter left the case out).
double median(const std::map<std::string, double>& medians, const std::string& name);

// The Python side of a row: /usr/bin/python3 running python_peer.py as a
// child that times its own iterations. Needs a QCoreApplication.
class PythonPeer {
public:
    PythonPeer();
    ~PythonPeer();
    PythonPeer(const PythonPeer&) = delete;
    PythonPeer& operator=(const PythonPeer&) = delete;

    // Seconds that `n` iterations of request `kind` took, as the child measured them.
    double run(const char* kind, int n, const QStringList& paths);

private:
    QProcess process_;
};

} // namespace orvanti::bench
