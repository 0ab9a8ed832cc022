#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace morvane {

// A few threads that run jobs in the order they were added, each job once:
// by the first reader free for it, or by the one who asks for it before any
// reader has (who would otherwise wait with its processor idle). Readers
// run every job that is not dropped before they end; without readers a job
// runs only when it is asked for. A job reports its own failures: whatever
// it throws ends the program.
class ReaderPool {
  public:
    using Job = std::size_t;

    ReaderPool() = default;
    // Waits for the readers, which end once no job is left.
    ~ReaderPool();
    ReaderPool(const ReaderPool&) = delete;
    ReaderPool& operator=(const ReaderPool&) = delete;

    // Before start only. `after` runs on the same thread once the job has
    // ended, when finish no longer waits for it.
    Job add(std::function<void()> work, std::function<void()> after = {});
    // Starts up to `readers` threads; fewer when the system has no more to
    // give. Returns how many run.
    unsigned start(unsigned readers);

    // Runs `job` here unless a reader has taken it, else waits until it has
    // ended. Once it returns, what the job wrote may be read.
    void finish(Job job);
    // Keeps any reader from starting `job`, or waits for the one that did.
    void drop(Job job);

  private:
    enum class State { Waiting, Running, Done, Dropped };
    struct Entry {
        std::function<void()> work;
        std::function<void()> after;
        State state = State::Waiting;
    };
    void read();
    void run(Job job, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable ended_;
    std::deque<Entry> jobs_;
    std::size_t next_ = 0; // the first job a reader may still find waiting
    std::vector<std::thread> readers_;
};

} // namespace morvane
