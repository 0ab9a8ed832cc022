// How many processors the launcher counts on, and the running of work in
// parts.
#include "system/threads.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>
#ifdef __linux__
#include <sched.h>
#endif

namespace morvane {
namespace {

struct Quota {
    const char* name;
    // The processor count given by the affinity; 0 stands for an unknown one and has to yield 1.
    unsigned affinity;
    // Quota and period in one text, or "max" in the quota's place for no limit.
    const char* cpuMax;
    unsigned usable;
    friend void PrintTo(const Quota& q, std::ostream* out) { *out << q.name; }
};

class UsableProcessors : public testing::TestWithParam<Quota> {};

// A quota rounds up to whole processors and can only lower the affinity's count: 150000 of every
// 100000 makes 2, while 800000 of 100000 makes 8 but stays at an affinity of 2. Text that isn't
// exactly two usable fields, or holds a zero or negative number, leaves the affinity's count as it
// is.
TEST_P(UsableProcessors, AffinityAndQuotaBothCount) {
    EXPECT_EQ(usableProcessorCount(GetParam().affinity, GetParam().cpuMax), GetParam().usable);
}

INSTANTIATE_TEST_SUITE_P(
    CpuMax, UsableProcessors,
    testing::Values(Quota{"NoLimit", 8, "max 100000\n", 8},
                    Quota{"OneAndAHalfPeriodsAreTwo", 8, "150000 100000\n", 2},
                    Quota{"HalfAPeriodIsOne", 8, "50000 100000", 1},
                    Quota{"WholePeriods", 8, "400000 100000", 4},
                    Quota{"QuotaAboveTheAffinity", 2, "800000 100000", 2},
                    Quota{"OtherPeriod", 16, "30000 10000", 3},
                    Quota{"NoAffinityToldIsOne", 0, "max 100000", 1}, Quota{"Empty", 8, "", 8},
                    Quota{"Words", 8, "unlimited please", 8}, Quota{"QuotaAlone", 8, "150000", 8},
                    Quota{"MaxAlone", 8, "max", 8}, Quota{"ZeroPeriod", 8, "150000 0", 8},
                    Quota{"ZeroQuota", 8, "0 100000", 8}, Quota{"NegativeQuota", 8, "-1 100000", 8},
                    Quota{"Fraction", 8, "1.5 1", 8}, Quota{"ThreeFields", 8, "150000 100000 7", 8},
                    Quota{"PastSixtyFourBits", 8, "99999999999999999999999 100000", 8}),
    [](const testing::TestParamInfo<Quota>& info) { return std::string(info.param.name); });

TEST(RunInParts, EachPartOnceTheFirstOnTheCallingThread) {
    for (const std::size_t parts : {0u, 1u, 2u, 5u}) {
        std::mutex lock;
        std::vector<std::size_t> ran;
        std::vector<std::thread::id> on(parts);
        runInParts(parts, [&](std::size_t p) {
            // Parts may run at the same time, and push_back on a shared vector needs the lock.
            const std::lock_guard guard(lock);
            ran.push_back(p);
            on[p] = std::this_thread::get_id();
        });
        // Threads finish in no fixed order. Once sorted, a part that was skipped or run twice
        // still shows as a difference from 0, 1, 2 and so on.
        std::sort(ran.begin(), ran.end());
        std::vector<std::size_t> all(parts);
        for (std::size_t p = 0; p < parts; ++p)
            all[p] = p;
        EXPECT_EQ(ran, all) << parts << " parts";
        if (parts > 0) {
            EXPECT_EQ(on[0], std::this_thread::get_id());
        }
        // Later parts must leave the calling thread, but whether they share a thread among
        // themselves is not checked.
        for (std::size_t p = 1; p < parts; ++p)
            EXPECT_NE(on[p], std::this_thread::get_id()) << "part " << p;
    }
}

#ifdef __linux__
// Confined to one processor (as with taskset), the launcher counts one and
// has none to spare beside the window's thread; then two, one spare.
TEST(UsableProcessors, FollowTheAffinityOfThisProcess) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &all)) cpus.push_back(cpu);
    // Taken before the affinity is narrowed. A quota can hold it below the number of allowed
    // processors, so it also caps what is expected in the loop.
    const unsigned everywhere = usableProcessors();
    EXPECT_GE(everywhere, 1u);
    EXPECT_LE(everywhere, cpus.size());
    for (std::size_t count = 1; count <= std::min<std::size_t>(2, cpus.size()); ++count) {
        cpu_set_t some;
        CPU_ZERO(&some);
        // Picks from the processors this process may use, since their numbers can have gaps: with
        // 4 and 6 allowed, the first round takes 4 and the second both.
        for (std::size_t k = 0; k < count; ++k)
            CPU_SET(cpus[k], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        const unsigned usable = usableProcessors();
        const unsigned spare = spareProcessors();
        // The full set returns before the counts are compared, so a wrong count doesn't leave the
        // thread confined for later tests.
        ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
        EXPECT_EQ(usable, std::min<unsigned>(static_cast<unsigned>(count), everywhere));
        EXPECT_EQ(spare, usable - 1);
    }
    EXPECT_EQ(usableProcessors(), everywhere);
}
#endif

} // namespace
} // namespace morvane
