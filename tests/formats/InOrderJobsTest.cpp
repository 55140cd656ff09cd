/*
 * Runs numbered jobs through InOrderJobs and checks what a caller sees that waits for them by
 * index. Atomic counters record the runs, since workers and the caller may both run jobs. Further
 * tests stop the jobs part way, let one job throw, and bound the thread count chosen for an amount
 * of work.
 */
#include "formats/InOrderJobs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <vector>

namespace {

TEST(InOrderJobs, RunsEveryJobOnceWhateverTheThreads)
{
    for (const unsigned threads : {0u, 1u, 3u, 8u}) {
        SCOPED_TRACE(threads);
        std::vector<std::atomic<int>> runs(200);
        InOrderJobs jobs(runs.size(), threads, [&](std::size_t i) { ++runs[i]; });
        // In order, as a writer takes them: each is done when waitFor returns.
        for (std::size_t i = 0; i < runs.size(); ++i) {
            jobs.waitFor(i);
            EXPECT_EQ(runs[i].load(), 1) << i;
        }
        jobs.waitForAll();
        for (const auto& count : runs)
            EXPECT_EQ(count.load(), 1);
    }
}

TEST(InOrderJobs, StoppedJobsAreNotStarted)
{
    std::atomic<int> ran{0};
    InOrderJobs jobs(1000, 1, [&](std::size_t) { ++ran; });
    jobs.waitFor(2);  // with no worker, the caller ran jobs 0 to 2
    jobs.stop();
    // Job 999 never ran, yet this wait has to return: after stop() it must not block.
    jobs.waitFor(999);
    EXPECT_EQ(ran.load(), 3);
}

TEST(InOrderJobs, OutOfMemoryInAJobReachesItsWaiter)
{
    InOrderJobs jobs(4, 3, [](std::size_t i) {
        if (i == 2)
            throw std::bad_alloc();
    });
    jobs.waitFor(1);
    EXPECT_THROW(jobs.waitFor(2), std::bad_alloc);
    EXPECT_NO_THROW(jobs.waitFor(3));
}

TEST(InOrderJobs, ThreadsForSmallWorkIsOne)
{
    EXPECT_EQ(InOrderJobs::threadsFor(10, 1000), 1u);
    EXPECT_EQ(InOrderJobs::threadsFor(0, 0), 1u);
    EXPECT_LE(InOrderJobs::threadsFor(1'000'000, 1), 8u);
    EXPECT_GE(InOrderJobs::threadsFor(1'000'000, 1), 1u);
}

}  // namespace
