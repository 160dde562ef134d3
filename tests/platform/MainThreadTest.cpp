#include "platform/MainThread.h"

#include "platform/OperationQueue.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using platform::MainThreadCalls;

// Waits without running the event loop; false when the deadline passed first.
bool becomesTrueWithoutEvents(const std::atomic<bool>& flag, std::chrono::seconds deadline = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// A worker and the operation queue it made wait for the main thread, whose loop does not run. Stopping the worker's
// calls ends both waits at once, their work never runs (also when the loop comes to it later, nor does work it queued
// without waiting), and a call after the stop returns without waiting. A call served before the stop ran its work and
// says so.
TEST(MainThreadCalls, StoppingEndsTheWaitsOfAWorkerAndItsQueuesWithoutTheirWork) {
    const std::shared_ptr<MainThreadCalls> calls = MainThreadCalls::create();
    std::atomic<int> ran{0};
    std::atomic<bool> firstServed{false};
    std::atomic<bool> goOn{false};
    std::atomic<bool> asking{false};
    std::atomic<bool> finished{false};
    bool ownWaitServed = true;
    bool queueWaitServed = true;
    bool laterCallServed = true;
    std::thread worker([&] {
        const MainThreadCalls::Scope bound(calls);
        firstServed = platform::runOnMainThread([&ran] { ++ran; }, true);
        while (!goOn.load()) {
            std::this_thread::yield();
        }
        platform::runOnMainThread([&ran] { ++ran; }, false);   // queued without waiting
        platform::OperationQueue queue(1);
        queue.addOperation([&] { queueWaitServed = platform::runOnMainThread([&ran] { ++ran; }, true); });
        asking = true;
        ownWaitServed = platform::runOnMainThread([&ran] { ++ran; }, true);
        queue.waitUntilAllOperationsAreFinished();
        laterCallServed = platform::runOnMainThread([&ran] { ++ran; }, true);
        finished = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!firstServed.load() && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_TRUE(firstServed);
    EXPECT_EQ(ran, 1);
    goOn = true;
    ASSERT_TRUE(becomesTrueWithoutEvents(asking));
    calls->stop();
    if (!becomesTrueWithoutEvents(finished)) {
        ADD_FAILURE() << "the stopped calls kept the worker waiting";
        std::abort();   // the worker could never be joined
    }
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(ownWaitServed);
    EXPECT_FALSE(queueWaitServed);
    EXPECT_FALSE(laterCallServed);
    EXPECT_TRUE(calls->isStopped());
}

// Outside every scope a waiting call is the plain blocking one, and the binding ends with its scope.
TEST(MainThreadCalls, TheBindingHoldsForItsScopeOnly) {
    const std::shared_ptr<MainThreadCalls> calls = MainThreadCalls::create();
    calls->stop();
    std::atomic<bool> finished{false};
    bool inScope = true;
    bool afterScope = false;
    std::thread worker([&] {
        {
            const MainThreadCalls::Scope bound(calls);
            EXPECT_EQ(MainThreadCalls::current(), calls);
            inScope = platform::runOnMainThread([] {}, true);
        }
        EXPECT_EQ(MainThreadCalls::current(), nullptr);
        afterScope = platform::runOnMainThread([] {}, true);
        finished = true;
    });
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!finished.load() && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    worker.join();
    EXPECT_FALSE(inScope);
    EXPECT_TRUE(afterScope);
}

}   // namespace
