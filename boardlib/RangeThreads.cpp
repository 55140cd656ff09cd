/*
 * Hands out the indexes in order until a thread cannot be started; started then marks the first
 * index left for the caller.
 */
#include "boardlib/RangeThreads.h"

#include <system_error>
#include <thread>
#include <vector>

void runRangesAtOnce(std::size_t count, const std::function<void(std::size_t)>& work)
{
    if (count == 0)
        return;
    std::vector<std::jthread> threads;  // joined when the function returns
    // count is at least 1 here, so count - 1 cannot wrap.
    threads.reserve(count - 1);
    std::size_t started = 1;
    for (; started < count; ++started) {
        try {
            threads.emplace_back(work, started);
        } catch (const std::system_error&) {
            break;  // the rest runs here
        }
    }
    work(0);
    for (std::size_t k = started; k < count; ++k)
        work(k);
}
