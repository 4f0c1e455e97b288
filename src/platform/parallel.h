#pragma once

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace kivra::platform {

/// The threads for work that keeps a core busy: one per core, and two on a machine that says
/// it has fewer.
inline int workerThreads()
{
    return int(std::max(2u, std::thread::hardware_concurrency()));
}

/// Calls job(i) once for every i from 0 to count - 1 on up to `threads` threads (the calling
/// one among them) and returns when every call has returned. The calls run in no set order, so
/// each must keep to its own data; results belong in a slot per index.
template <typename Job> void forEachIndexInParallel(int count, int threads, Job job)
{
    std::atomic<int> next{0};
    auto work = [&] {
        for (int i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed))
            job(i);
    };
    std::vector<std::jthread> helpers;
    const int extra = std::clamp(threads, 1, std::max(count, 1)) - 1;
    helpers.reserve(size_t(extra));
    try {
        for (int t = 0; t < extra; ++t)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones that started and this one do the rest.
    }
    work();
}

/// Works through count items a few per thread at a time: work(i, slot) for a batch of items on
/// up to `threads` threads, then take(i, slot) for each of them in order on the calling thread,
/// which may tell the progress window or stop (take returns false; forEachInOrder then does too).
/// Only a batch's slots are held at once.
template <typename Slot, typename Work, typename Take>
bool forEachInOrder(size_t count, int threads, Work work, Take take)
{
    const size_t step = size_t(std::max(threads, 1)) * 4;
    std::vector<Slot> batch;
    for (size_t first = 0; first < count; first += step) {
        const size_t n = std::min(step, count - first);
        batch.clear();
        batch.resize(n);
        forEachIndexInParallel(int(n), threads, [&](int i) { work(first + size_t(i), batch[size_t(i)]); });
        for (size_t j = 0; j < n; ++j)
            if (!take(first + j, batch[j]))
                return false;
    }
    return true;
}

} // namespace kivra::platform
