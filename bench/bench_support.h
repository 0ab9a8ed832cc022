#pragma once

// Timing and reporting shared by the benchmarks: medians of wall-clock runs
// and the ratio against a baseline measured in the same run.
#include "fixtures/test_support.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace morvane::bench {

using Clock = std::chrono::steady_clock;

inline double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
}

// The value below which a share `q` (0 to 1) of the runs fall, between the
// two nearest runs: the quartiles give a spread that one stray run does not move.
inline double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    if (below + 1 >= v.size()) return v.back();
    return v[below] + (at - static_cast<double>(below)) * (v[below + 1] - v[below]);
}

inline void printTimes(const char* label, const std::vector<double>& ms) {
    const auto [lo, hi] = std::minmax_element(ms.begin(), ms.end());
    std::printf("  %-38s median %9.2f ms   (min %.2f, max %.2f, %zu runs)\n", label, median(ms),
                *lo, *hi, ms.size());
}

// A target of 0 prints the ratio alone, for a baseline that does less by design.
inline void printRatio(const char* label, const std::vector<double>& subject,
                       const std::vector<double>& baseline, double target) {
    const double ratio = median(subject) / median(baseline);
    if (target <= 0) {
        std::printf("  %-38s ratio  %9.2f\n", label, ratio);
        return;
    }
    std::printf("  %-38s ratio  %9.2f      target <= %.2f: %s\n", label, ratio, target,
                ratio <= target ? "met" : "MISSED");
}

// Whether the median answers within a fixed time, such as a frame for a key press.
inline void printLimit(const char* label, const std::vector<double>& ms, double limitMs) {
    const double m = median(ms);
    std::printf("  %-38s median %9.2f ms   limit %.0f ms: %s\n", label, m, limitMs,
                m <= limitMs ? "within" : "OVER");
}

// The medians of a subject and its baseline, and their ratio against the target.
inline void printComparison(const char* subjectLabel, const std::vector<double>& subject,
                            const char* baselineLabel, const std::vector<double>& baseline,
                            const char* ratioLabel, double target) {
    printTimes(subjectLabel, subject);
    printTimes(baselineLabel, baseline);
    printRatio(ratioLabel, subject, baseline, target);
}

// bench/run.sh gathers every comparison into one table at the end: each
// appends a row to the file BENCH_SUMMARY names, when it is set. Tabs
// separate the benchmark, its baseline, both medians, their unit, the
// number of rounds, and the quartiles of each side (subject, then baseline).
inline void addSummaryRow(const std::string& benchmark, const std::string& baseline,
                          const std::vector<double>& subject, const std::vector<double>& base,
                          const char* unit = "ms") {
    const char* file = std::getenv("BENCH_SUMMARY");
    if (!file || !*file) return;
    FILE* out = std::fopen(file, "a");
    if (!out) {
        std::perror(file);
        return;
    }
    std::fprintf(out, "%s\t%s\t%.3f\t%.3f\t%s\t%zu\t%.3f\t%.3f\t%.3f\t%.3f\n", benchmark.c_str(),
                 baseline.c_str(), median(subject), median(base), unit,
                 std::min(subject.size(), base.size()), quantile(subject, 0.25),
                 quantile(subject, 0.75), quantile(base, 0.25), quantile(base, 0.75));
    std::fclose(out);
}

// Runs `subject` and `baseline` in turns for `runs` rounds after one unmeasured
// round; the one that goes first alternates from round to round, so neither
// always finds the caches as the other left them.
template <typename Subject, typename Baseline>
void inTurns(int runs, std::vector<double>& subjectMs, std::vector<double>& baselineMs,
             Subject&& subject, Baseline&& baseline) {
    for (int i = -1; i < runs; ++i) {
        double a = 0, b = 0;
        if (i % 2 == 0) {
            a = subject();
            b = baseline();
        } else {
            b = baseline();
            a = subject();
        }
        if (i >= 0) {
            subjectMs.push_back(a);
            baselineMs.push_back(b);
        }
    }
}

// The tests' own: a fresh directory, removed with everything in it at the end.
using morvane::test::TempDir;

// The number of runs given on the command line, or `fallback` when none is.
inline int runsFrom(const char* text, int fallback) {
    if (!text) return fallback;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 1 || n > 1000) {
        std::fprintf(stderr, "bad number of runs: %s\n", text);
        std::exit(2);
    }
    return static_cast<int>(n);
}

} // namespace morvane::bench
