#pragma once

// Timing and reporting shared by the benchmarks: medians of wall-clock runs
// and the ratio against a baseline measured in the same run.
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

inline void printTimes(const char* label, const std::vector<double>& ms) {
    const auto [lo, hi] = std::minmax_element(ms.begin(), ms.end());
    std::printf("  %-34s median %9.2f ms   (min %.2f, max %.2f, %zu runs)\n", label, median(ms),
                *lo, *hi, ms.size());
}

// A target of 0 prints the ratio alone, for a baseline that does less by design.
inline void printRatio(const char* label, const std::vector<double>& subject,
                       const std::vector<double>& baseline, double target) {
    const double ratio = median(subject) / median(baseline);
    if (target <= 0) {
        std::printf("  %-34s ratio  %9.2f\n", label, ratio);
        return;
    }
    std::printf("  %-34s ratio  %9.2f      target <= %.2f: %s\n", label, ratio, target,
                ratio <= target ? "met" : "MISSED");
}

// Whether the median answers within a fixed time, such as a frame for a key press.
inline void printLimit(const char* label, const std::vector<double>& ms, double limitMs) {
    const double m = median(ms);
    std::printf("  %-34s median %9.2f ms   limit %.0f ms: %s\n", label, m, limitMs,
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

// A fresh directory under the system's temporary directory, removed with
// everything in it at the end.
class TempDir {
  public:
    explicit TempDir(const char* prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::exit(2);
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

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
