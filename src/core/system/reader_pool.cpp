/*
 * Runs a fixed list of jobs on several threads, with each job's state guarded by one mutex. Jobs
 * are added first, then start launches the readers, and finish or drop settles a single job from
 * outside. Whoever finds a job waiting marks it under the lock before letting go, so no job runs
 * twice.
 */
#include "system/reader_pool.h"

#include <new>
#include <system_error>
#include <utility>

namespace morvane {

ReaderPool::~ReaderPool() {
    for (std::thread& reader : readers_)
        reader.join();
}

ReaderPool::Job ReaderPool::add(std::function<void()> work, std::function<void()> after) {
    const std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back({std::move(work), std::move(after), State::Waiting});
    return jobs_.size() - 1;
}

unsigned ReaderPool::start(unsigned readers) {
    readers_.reserve(readers);
    for (unsigned r = 0; r < readers; ++r) {
        try {
            readers_.emplace_back([this] { read(); });
        } catch (const std::system_error&) {
            break; // those that run take every job; with none, the askers do
        } catch (const std::bad_alloc&) {
            break; // the same, for want of memory for another thread
        }
    }
    return static_cast<unsigned>(readers_.size());
}

// Runs a job taken under `lock`, without it.
void ReaderPool::run(Job job, std::unique_lock<std::mutex>& lock) {
    jobs_[job].state = State::Running;
    lock.unlock();
    jobs_[job].work();
    lock.lock();
    jobs_[job].state = State::Done;
    // Wakes all waiters, as each may be waiting for a different job. This comes before `after`, so
    // finish and drop can return while that still runs.
    ended_.notify_all();
    if (jobs_[job].after) {
        lock.unlock();
        jobs_[job].after();
        lock.lock();
    }
}

void ReaderPool::read() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // No state goes back to Waiting, so next_ only moves forward, past jobs that finish ran or
        // drop took out.
        while (next_ < jobs_.size() && jobs_[next_].state != State::Waiting)
            ++next_;
        if (next_ == jobs_.size()) return;
        run(next_, lock);
    }
}

void ReaderPool::finish(Job job) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (jobs_[job].state == State::Waiting) {
        run(job, lock);
        return;
    }
    // A dropped job passes at once, without having run.
    ended_.wait(lock, [&] { return jobs_[job].state != State::Running; });
}

void ReaderPool::drop(Job job) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (jobs_[job].state == State::Waiting) {
        jobs_[job].state = State::Dropped;
        return;
    }
    ended_.wait(lock, [&] { return jobs_[job].state != State::Running; });
}

} // namespace morvane
