#pragma once

#include "allocator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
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

/// The threads for work that waits for the disk about as long as it computes, as files written
/// and synced one by one do: four a core keep the cores busy while the others wait.
inline int syncedWriteThreads()
{
    return workerThreads() * 4;
}

/// Calls job(i) once for every i from 0 to count - 1 on up to `threads` threads (the calling
/// one among them) and returns when every call has returned. The calls run in no set order, so
/// each must keep to its own data; results belong in a slot per index. When a call throws, no
/// further calls start, and the first exception is thrown on once the others have returned.
template <typename Job> void forEachIndexInParallel(int count, int threads, Job job)
{
    std::atomic<int> next{0};
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto work = [&] {
        preferHugePagesOnThisThread();
        for (int i = next.fetch_add(1, std::memory_order_relaxed); i < count;
             i = next.fetch_add(1, std::memory_order_relaxed)) {
            try {
                job(i);
            } catch (...) {
                next.store(count, std::memory_order_relaxed);
                std::lock_guard lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    {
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
    } // the helpers are joined here
    if (failure)
        std::rethrow_exception(failure);
}

/// Works through count items: work(i, slot) on `threads` threads of its own, in the order of i
/// as far as they go, and take(i, slot) for each item in order on the calling thread as soon as
/// that item is done, which may tell the progress window or stop (take returns false;
/// forEachInOrder then does too). The workers run at most a few items ahead of the one taken,
/// so only that many slots are held at once. When an item keeps the calling thread waiting
/// longer than patience (milliseconds::max(): never), it calls waiting() once and waits on.
/// When work or take throws, the workers stop and the first exception is thrown on to the caller.
template <typename Slot, typename Work, typename Take, typename Waiting>
bool forEachInOrder(size_t count, int threads, Work work, Take take, std::chrono::milliseconds patience,
                    Waiting waiting)
{
    if (count == 0)
        return true;
    const size_t window = size_t(std::max(threads, 1)) * 4;
    std::vector<Slot> ring(std::min(window, count));
    std::vector<char> done(ring.size(), 0);
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 0;  // the next item a worker takes up
    size_t taken = 0; // the items handed to take
    bool stop = false;
    std::exception_ptr failure; // the first exception of a worker's work
    auto worker = [&] {
        preferHugePagesOnThisThread();
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stop || next >= count || next < taken + ring.size(); });
            if (stop || next >= count)
                return;
            const size_t i = next++;
            lock.unlock();
            try {
                work(i, ring[i % ring.size()]);
            } catch (...) {
                lock.lock();
                if (!failure)
                    failure = std::current_exception();
                stop = true;
                changed.notify_all();
                return;
            }
            lock.lock();
            done[i % ring.size()] = 1;
            changed.notify_all();
        }
    };
    std::vector<std::jthread> workers;
    workers.reserve(size_t(std::max(threads, 1)));
    try {
        for (int t = 0; t < std::max(threads, 1); ++t)
            workers.emplace_back(worker);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones that started do the work.
    }
    if (workers.empty()) {
        for (size_t i = 0; i < count; ++i) {
            work(i, ring[0]);
            if (!take(i, ring[0]))
                return false;
            ring[0] = Slot{};
        }
        return true;
    }
    // Whatever ends the loop, the workers are told to stop before they are joined.
    const auto stopWorkers = [&] {
        std::lock_guard lock(mutex);
        stop = true;
        changed.notify_all();
    };
    bool completed = true;
    try {
        for (size_t i = 0; i < count; ++i) {
            Slot& slot = ring[i % ring.size()];
            {
                std::unique_lock lock(mutex);
                const auto isDone = [&] { return done[i % ring.size()] != 0 || failure; };
                if (patience == std::chrono::milliseconds::max()) {
                    changed.wait(lock, isDone); // (a wait_for of it would overflow the clock)
                } else if (!changed.wait_for(lock, patience, isDone)) {
                    lock.unlock();
                    waiting();
                    lock.lock();
                    changed.wait(lock, isDone);
                }
                if (failure)
                    std::rethrow_exception(failure);
            }
            const bool goOn = take(i, slot);
            slot = Slot{};
            std::lock_guard lock(mutex);
            done[i % ring.size()] = 0;
            taken = i + 1;
            if (!goOn) {
                stop = true;
                completed = false;
            }
            changed.notify_all();
            if (!goOn)
                break;
        }
    } catch (...) {
        stopWorkers();
        workers.clear(); // joined before the state they share goes
        throw;
    }
    return completed;
}

template <typename Slot, typename Work, typename Take>
bool forEachInOrder(size_t count, int threads, Work work, Take take)
{
    return forEachInOrder<Slot>(count, threads, work, take, std::chrono::milliseconds::max(), [] {});
}

} // namespace kivra::platform
