/*
 * Works out how many processors this process can keep busy and runs the numbered parts of a job
 * side by side. On Linux the count starts from the affinity mask and then passes through
 * usableProcessorCount once for every cpu.max text from the process's own cgroup up to the root.
 * Each pass can lower the count but not raise it, so the tightest limit wins whatever the order.
 */
#include "system/threads.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace morvane {

namespace {

// A decimal number that is the whole of `text`.
bool wholeNumber(std::string_view text, std::uint64_t& value) {
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit and still reports success, so
    // "100x" is refused only because `at` falls short of `end`.
    return !text.empty() && error == std::errc() && at == end;
}

} // namespace

unsigned usableProcessorCount(unsigned affinityCount, std::string_view cpuMax) {
    const unsigned count = std::max(1u, affinityCount);
    // A line break left at the end would become part of the period and make wholeNumber refuse it,
    // losing the limit.
    while (!cpuMax.empty() && (cpuMax.back() == '\n' || cpuMax.back() == ' '))
        cpuMax.remove_suffix(1);
    const std::size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos) return count;
    const std::string_view quotaText = cpuMax.substr(0, space);
    std::uint64_t quota = 0, period = 0;
    if (!wholeNumber(cpuMax.substr(space + 1), period) || period == 0) return count;
    if (quotaText == "max") return count;
    if (!wholeNumber(quotaText, quota) || quota == 0) return count;
    // A part of a period still keeps one processor busy that long.
    const std::uint64_t processors = quota / period + (quota % period != 0 ? 1 : 0);
    // With a count of 8, "150000 100000" gives 1 + 1 = 2. The minimum is taken in 64 bits, so a
    // huge quota cannot wrap in the cast; quota and period are both above 0 here, so the result is
    // at least 1.
    return static_cast<unsigned>(std::min<std::uint64_t>(count, processors));
}

#ifdef __linux__

namespace {

// A file that cannot be opened gives an empty text, which usableProcessorCount takes as no limit.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The cpu.max texts of this process's cgroup and of those above it, as far
// as this process sees them.
std::vector<std::string> cpuMaxTexts() {
    std::vector<std::string> texts;
    std::string group;
    std::ifstream in("/proc/self/cgroup");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("0::")) group = line.substr(3);
    if (group.empty() || group[0] != '/') return texts;
    // From "/a/b" this reads the files of "/a/b", "/a" and "/", in that order; the root is read
    // before the loop ends.
    for (;;) {
        texts.push_back(
            fileText("/sys/fs/cgroup" + (group == "/" ? std::string() : group) + "/cpu.max"));
        if (group == "/") break;
        const std::size_t slash = group.rfind('/');
        group = slash == 0 ? "/" : group.substr(0, slash);
    }
    return texts;
}

} // namespace

unsigned usableProcessors() {
    cpu_set_t set;
    unsigned count = std::thread::hardware_concurrency();
    if (sched_getaffinity(0, sizeof set, &set) == 0) count = static_cast<unsigned>(CPU_COUNT(&set));
    // hardware_concurrency may return 0 when it cannot tell, and its figure stands if the affinity
    // call fails.
    count = std::max(1u, count);
    try {
        for (const std::string& text : cpuMaxTexts())
            count = usableProcessorCount(count, text);
    } catch (const std::exception&) {
        // No memory to read the quotas: the affinity alone.
    }
    return count;
}

#else

unsigned usableProcessors() {
    return std::max(1u, std::thread::hardware_concurrency());
}

#endif

unsigned spareProcessors() {
    // Cannot wrap below zero, as usableProcessors returns at least 1.
    return usableProcessors() - 1;
}

void runInParts(std::size_t parts, const std::function<void(std::size_t)>& part) {
    std::vector<std::thread> helpers;
    // Part 0 belongs to the calling thread. If a thread cannot be started, `started` still holds
    // the index of the first part without one.
    std::size_t started = 1;
    try {
        helpers.reserve(parts);
        for (; started < parts; ++started)
            helpers.emplace_back(part, started);
    } catch (const std::exception&) {
        // No more threads: this one runs the rest.
    }
    if (parts > 0) part(0);
    // With 4 parts and a failure on starting part 2, the helper runs part 1 and this thread runs
    // 0, 2 and 3.
    for (std::size_t p = started; p < parts; ++p)
        part(p);
    // Destroying a thread that has not been joined would end the program.
    for (auto& helper : helpers)
        helper.join();
}

} // namespace morvane
