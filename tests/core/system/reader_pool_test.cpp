// The readers of the start-up: jobs in the order given, each run once by the
// first of a reader and the one who asks, and none run by a reader that is
// not there.
#include "system/reader_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace morvane {
namespace {

using namespace std::chrono_literals;

TEST(ReaderPool, OneReaderRunsTheJobsInTheirOrder) {
    std::mutex mutex;
    std::vector<int> ran;
    {
        ReaderPool pool;
        for (int i = 0; i < 5; ++i)
            pool.add([&, i] {
                const std::lock_guard<std::mutex> lock(mutex);
                ran.push_back(i);
            });
        ASSERT_EQ(pool.start(1), 1u);
    }
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4})) << "every job, before the pool ends";
}

// Readers and an asker race for every job: each runs once, and what it wrote
// is there for the asker once finish returns.
TEST(ReaderPool, EachJobRunsOnceWhoeverTakesItFirst) {
    for (const unsigned readers : {0u, 1u, 2u, 4u}) {
        SCOPED_TRACE(std::to_string(readers) + " readers");
        constexpr int kJobs = 200;
        std::vector<std::atomic<int>> runs(kJobs);
        std::vector<int> written(kJobs, 0);
        ReaderPool pool;
        std::vector<ReaderPool::Job> jobs;
        for (int i = 0; i < kJobs; ++i)
            jobs.push_back(pool.add([&, i] {
                ++runs[i];
                written[i] = i + 1;
            }));
        pool.start(readers);
        for (int i = kJobs - 1; i >= 0; --i) {
            pool.finish(jobs[i]);
            EXPECT_EQ(written[i], i + 1);
        }
        for (int i = 0; i < kJobs; ++i)
            EXPECT_EQ(runs[i].load(), 1) << "job " << i;
    }
}

// No reader: a job runs on the thread that asks for it, and one nobody asks
// for never runs.
TEST(ReaderPool, WithoutReadersAJobRunsWhereItIsAskedFor) {
    std::thread::id ranOn;
    bool other = false;
    {
        ReaderPool pool;
        const auto job = pool.add([&] { ranOn = std::this_thread::get_id(); });
        pool.add([&] { other = true; });
        EXPECT_EQ(pool.start(0), 0u);
        pool.finish(job);
    }
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(other);
}

// A job a reader runs is waited for by finish and by drop; one dropped
// before any reader came to it never runs. `after` runs on the job's thread.
TEST(ReaderPool, FinishAndDropWaitForTheReaderThatRunsTheJob) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> begun{false}, ended{false}, dropped{false};
    std::thread::id jobThread, afterThread;
    {
        ReaderPool pool;
        const auto slow = pool.add(
            [&] {
                jobThread = std::this_thread::get_id();
                begun = true;
                released.wait();
                ended = true;
            },
            [&] { afterThread = std::this_thread::get_id(); });
        const auto neverRun = pool.add([&] { dropped = true; });
        pool.drop(neverRun);
        ASSERT_EQ(pool.start(1), 1u);
        while (!begun)
            std::this_thread::sleep_for(1ms);
        std::atomic<bool> endedBeforeDrop{false}, endedBeforeFinish{false};
        auto dropping = std::async(std::launch::async, [&] {
            pool.drop(slow);
            endedBeforeDrop = ended.load();
        });
        auto finishing = std::async(std::launch::async, [&] {
            pool.finish(slow);
            endedBeforeFinish = ended.load();
        });
        EXPECT_EQ(dropping.wait_for(100ms), std::future_status::timeout) << "drop went on";
        release.set_value();
        dropping.get();
        finishing.get();
        EXPECT_TRUE(endedBeforeDrop);
        EXPECT_TRUE(endedBeforeFinish);
        pool.finish(slow);
        pool.finish(neverRun);
    }
    EXPECT_FALSE(dropped);
    EXPECT_NE(jobThread, std::this_thread::get_id());
    EXPECT_EQ(afterThread, jobThread);
}

} // namespace
} // namespace morvane
