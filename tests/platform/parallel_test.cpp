#include "platform/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using kivra::platform::forEachInOrder;

// The items are taken in order, each with what its own work left in its slot, however the work
// is spread and in whatever order it ends; no item is begun more than the window (four items a
// thread) ahead of the ones taken, so only that many slots are ever held.
TEST(ForEachInOrder, TakesEveryItemInOrderWithItsOwnResult)
{
    for (const int threads : {1, 2, 5}) {
        SCOPED_TRACE(threads);
        constexpr size_t kCount = 300;
        std::atomic<size_t> takenSoFar{0};
        std::atomic<size_t> mostAhead{0};
        std::vector<size_t> takenOrder;
        bool slotsMatch = true;
        const bool completed = forEachInOrder<std::string>(
            kCount, threads,
            [&](size_t i, std::string& slot) {
                const size_t ahead = i - std::min(i, takenSoFar.load());
                size_t most = mostAhead.load();
                while (ahead > most && !mostAhead.compare_exchange_weak(most, ahead)) {
                }
                if (i % 7 == 0) // some items take longer, so later ones end first
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                slot = std::to_string(i);
            },
            [&](size_t i, std::string& slot) {
                takenOrder.push_back(i);
                slotsMatch = slotsMatch && slot == std::to_string(i);
                ++takenSoFar;
                return true;
            });
        EXPECT_TRUE(completed);
        ASSERT_EQ(takenOrder.size(), kCount);
        for (size_t i = 0; i < kCount; ++i)
            ASSERT_EQ(takenOrder[i], i);
        EXPECT_TRUE(slotsMatch);
        EXPECT_LT(mostAhead.load(), size_t(threads) * 4);
    }
}

// An exception of a work item or of take stops the workers and reaches the caller, whatever
// thread it was thrown on: nothing hangs, and no item is taken after it.
TEST(ForEachInOrder, AnExceptionStopsTheWorkAndIsPassedOn)
{
    for (const bool inTake : {false, true}) {
        for (const int threads : {1, 2}) {
            SCOPED_TRACE(std::string(inTake ? "take" : "work") + " throws, threads " + std::to_string(threads));
            size_t lastTaken = 0;
            std::atomic<size_t> worked{0};
            EXPECT_THROW(forEachInOrder<int>(
                             100, threads,
                             [&](size_t i, int&) {
                                 ++worked;
                                 if (!inTake && i == 3)
                                     throw std::runtime_error("item 3");
                             },
                             [&](size_t i, int&) {
                                 if (inTake && i == 3)
                                     throw std::runtime_error("item 3");
                                 lastTaken = i;
                                 return true;
                             }),
                         std::runtime_error);
            if (inTake)
                EXPECT_EQ(lastTaken, 2u);
            else
                EXPECT_LE(lastTaken, 2u);
            EXPECT_LT(worked.load(), 100u);
        }
    }
}

TEST(ForEachIndexInParallel, AnExceptionIsPassedOnOnceTheOtherCallsHaveReturned)
{
    std::atomic<int> calls{0};
    std::atomic<int> running{0};
    bool othersRunning = false;
    try {
        kivra::platform::forEachIndexInParallel(1000, 3, [&](int i) {
            ++calls;
            ++running;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            --running;
            if (i == 10)
                throw std::runtime_error("item 10");
        });
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "item 10");
        othersRunning = running.load() != 0;
    }
    EXPECT_FALSE(othersRunning);
    EXPECT_LT(calls.load(), 1000);
}

TEST(ForEachInOrder, StopsWhenTakeSaysSo)
{
    std::atomic<size_t> worked{0};
    size_t taken = 0;
    const bool completed = forEachInOrder<int>(
        1000, 2, [&](size_t, int&) { ++worked; },
        [&](size_t i, int&) {
            ++taken;
            return i < 9;
        });
    EXPECT_FALSE(completed);
    EXPECT_EQ(taken, 10u);
    // Work runs only a few items ahead of the last one taken.
    EXPECT_LE(worked.load(), 10u + 2 * 4 + 2);
    EXPECT_TRUE(forEachInOrder<int>(
        0, 2, [](size_t, int&) {}, [](size_t, int&) { return false; }));
}

// An item that keeps the taking thread waiting longer than its patience has it call waiting()
// before the item is taken; items done in time never do.
TEST(ForEachInOrder, CallsWaitingWhenAnItemKeepsItWaiting)
{
    std::atomic<bool> waited{false};
    int waitingCalls = 0;
    std::vector<bool> waitedWhenTaken;
    const bool completed = forEachInOrder<int>(
        4, 2,
        [&](size_t i, int&) {
            if (i != 2)
                return;
            // Item 2 ends only once the taking thread has said it waits (or after ten seconds).
            for (int t = 0; t < 10000 && !waited; ++t)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&](size_t, int&) {
            waitedWhenTaken.push_back(waited);
            return true;
        },
        std::chrono::milliseconds(1),
        [&] {
            ++waitingCalls;
            waited = true;
        });
    EXPECT_TRUE(completed);
    EXPECT_GE(waitingCalls, 1); // other items may have been slow to start too
    ASSERT_EQ(waitedWhenTaken.size(), 4u);
    EXPECT_TRUE(waitedWhenTaken[2]);
    EXPECT_TRUE(waitedWhenTaken[3]);

    waitingCalls = 0;
    EXPECT_TRUE(forEachInOrder<int>(
        50, 2, [](size_t, int&) {}, [](size_t, int&) { return true; }, std::chrono::hours(1), [&] { ++waitingCalls; }));
    EXPECT_EQ(waitingCalls, 0);
}
