#include "platform/LifetimeGuard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using platform::LifetimeGuard;

// Work runs through its watcher while the guard stands, and not after it ended; work may queue more work that
// runs at once on the same thread.
TEST(LifetimeGuard, WorkRunsOnlyWhileTheGuardStands) {
    auto guard = std::make_unique<LifetimeGuard>();
    const LifetimeGuard::Watcher watcher = guard->watcher();
    int runs = 0;
    EXPECT_TRUE(watcher.runIfAlive([&] {
        ++runs;
        EXPECT_TRUE(watcher.runIfAlive([&] { ++runs; }));
    }));
    guard.reset();
    EXPECT_FALSE(watcher.runIfAlive([&] { ++runs; }));
    EXPECT_EQ(runs, 2);
}

// Ending the guard on one thread while work runs on another waits for that work: the object is never destroyed
// under it.
TEST(LifetimeGuard, EndingWaitsForWorkThatIsRunning) {
    auto guard = std::make_unique<LifetimeGuard>();
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    std::thread worker([&started, &finished, watcher = guard->watcher()] {
        watcher.runIfAlive([&] {
            started = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            finished = true;
        });
    });
    while (!started) {
        std::this_thread::yield();
    }
    guard.reset();
    EXPECT_TRUE(finished);
    worker.join();
}
