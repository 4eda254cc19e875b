#pragma once
// The row protocol of bench/run, for the row programs: one line per table
// row, six tab-separated fields, appended to the file named by the
// environment variable ORVANTI_BENCH_ROWS (and echoed on stdout).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvanti::bench {

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline std::string fixed(double value, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

inline std::string ratioText(double ratio) { return fixed(ratio, 2) + "×"; }

inline void appendRow(const std::string& row, const std::string& ours, const std::string& against,
                      const std::string& ratio, const std::string& goal, bool met)
{
    const std::string line =
        row + '\t' + ours + '\t' + against + '\t' + ratio + '\t' + goal + '\t' + (met ? "yes" : "no") + '\n';
    std::fputs(line.c_str(), stdout);
    std::fflush(stdout);
    if (const char* file = std::getenv("ORVANTI_BENCH_ROWS"); file && *file) {
        if (std::FILE* f = std::fopen(file, "a")) {
            std::fputs(line.c_str(), f);
            std::fclose(f);
        } else {
            std::fprintf(stderr, "cannot append to %s\n", file);
        }
    }
}

// The value of "--name=N" among the arguments, or `fallback`.
inline int intOption(int argc, char** argv, const std::string& name, int fallback)
{
    const std::string prefix = "--" + name + "=";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind(prefix, 0) == 0)
            return std::max(1, std::atoi(a.c_str() + prefix.size()));
    }
    return fallback;
}

} // namespace orvanti::bench
