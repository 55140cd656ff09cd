#pragma once
// Jobs 0, 1, 2 ... run on a few threads, their results taken in order: the
// readers and writers of large channel files cut the text or the list into
// pieces, work on the pieces at once, and join or write them in file order.
//
// The worker threads take the jobs in ascending order; waitFor(i) returns
// once job i has run, and while it waits the calling thread runs jobs that
// no worker has taken yet, so everything runs even when no thread could be
// started. The destructor stops handing out jobs, waits for those running
// and joins the threads: nothing outlives the object. A job must not throw
// across it except std::bad_alloc, which waitFor rethrows for that job.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class InOrderJobs {
public:
    // How many threads (the caller's included) are worth starting for
    // `amount` of work when each should get at least `perThread` of it:
    // 1 up to the machine's processors, 8 at most.
    static unsigned threadsFor(std::size_t amount, std::size_t perThread) noexcept;

    // Starts threads - 1 workers (fewer if not all can be started) on
    // job(0) ... job(count - 1).
    InOrderJobs(std::size_t count, unsigned threads, std::function<void(std::size_t)> job);
    InOrderJobs(const InOrderJobs&) = delete;
    InOrderJobs& operator=(const InOrderJobs&) = delete;
    ~InOrderJobs();

    // Returns once job(index) has run; rethrows its std::bad_alloc.
    void waitFor(std::size_t index);
    // waitFor each job in turn.
    void waitForAll();
    // No job not yet taken is started any more; waitFor of such a job
    // returns without it having run.
    void stop() noexcept;

private:
    enum class State { Waiting, Running, Done };

    void work() noexcept;
    // Runs job(index), which the caller has taken, and records its end.
    void run(std::size_t index, std::unique_lock<std::mutex>& lock) noexcept;

    std::function<void(std::size_t)> m_job;
    std::vector<State> m_states;
    std::vector<std::exception_ptr> m_failures;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_next = 0;  // the first job not yet taken
    bool m_stopped = false;
    std::vector<std::thread> m_threads;
};
