#pragma once
// Runs work(0) ... work(count - 1) at once: work(k) for k from 1 on its own
// thread, work(0) on the calling thread, and any k whose thread could not
// be started on the calling thread after it. Returns when every one has
// run and every thread is joined. work must not throw.
//
// The store's ranged read and the list builder's ranges share it; the
// board library keeps no threads between calls.

#include <cstddef>
#include <functional>

void runRangesAtOnce(std::size_t count, const std::function<void(std::size_t)>& work);
