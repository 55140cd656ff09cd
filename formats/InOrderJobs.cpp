/*
 * Runs numbered jobs on worker threads while the waiting caller lends a hand. Workers and waitFor
 * both claim a job by advancing m_next under m_mutex, so no job is claimed twice. The lock is
 * given up only while a job itself runs; each finished job and stop() wake the waiters, which then
 * look at the states again.
 */
#include "formats/InOrderJobs.h"

#include <algorithm>
#include <new>
#include <system_error>

unsigned InOrderJobs::threadsFor(std::size_t amount, std::size_t perThread) noexcept
{
    constexpr unsigned kMostThreads = 8;
    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    // The division rounds down: 10000 entries at 4096 per thread are worth 2 threads, and 3000
    // give 0, which the clamp raises to 1.
    const std::size_t worth = perThread == 0 ? amount : amount / perThread;
    return static_cast<unsigned>(std::clamp<std::size_t>(worth, 1, std::min(processors, kMostThreads)));
}

InOrderJobs::InOrderJobs(std::size_t count, unsigned threads, std::function<void(std::size_t)> job)
    : m_job(std::move(job)),
      m_states(count, State::Waiting),
      m_failures(count)
{
    // More workers than jobs would find nothing to do: 8 threads for 3 jobs start 3 workers, not
    // 7.
    const std::size_t workers = std::min<std::size_t>(threads > 0 ? threads - 1 : 0, count);
    m_threads.reserve(workers);
    for (std::size_t i = 0; i < workers; ++i) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;  // the ones started, and waitFor's caller, do the work
        }
    }
}

InOrderJobs::~InOrderJobs()
{
    stop();
    for (std::thread& thread : m_threads)
        thread.join();
}

void InOrderJobs::stop() noexcept
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_changed.notify_all();
}

void InOrderJobs::work() noexcept
{
    std::unique_lock lock(m_mutex);
    // run() returns with the lock held again, so this test and the taking of m_next are one step.
    while (!m_stopped && m_next < m_states.size())
        run(m_next++, lock);
}

void InOrderJobs::run(std::size_t index, std::unique_lock<std::mutex>& lock) noexcept
{
    m_states[index] = State::Running;
    lock.unlock();
    std::exception_ptr failure;
    try {
        // Any other exception meets noexcept and ends the program.
        m_job(index);
    } catch (const std::bad_alloc&) {
        failure = std::current_exception();
    }
    lock.lock();
    m_failures[index] = failure;
    m_states[index] = State::Done;
    m_changed.notify_all();
}

void InOrderJobs::waitFor(std::size_t index)
{
    std::unique_lock lock(m_mutex);
    while (m_states[index] != State::Done) {
        if (m_states[index] == State::Waiting && m_stopped)
            return;
        // With m_next at 3 and index 5, the caller runs job 3 first and then looks again.
        if (!m_stopped && m_next <= index)
            run(m_next++, lock);  // not taken yet: run it here, or one before it
        else
            m_changed.wait(lock);
    }
    if (m_failures[index])
        std::rethrow_exception(m_failures[index]);
}

void InOrderJobs::waitForAll()
{
    for (std::size_t i = 0; i < m_states.size(); ++i)
        waitFor(i);
}
