#include "platform/OperationQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

using platform::Operation;
using platform::OperationQueue;
using namespace std::chrono_literals;

namespace {

// Long enough that only a fault reaches it; waits end early in a passing run.
constexpr auto kTimeout = 10s;
// Time a faulty queue gets to start work it must not start; a correct queue passes whatever the delay.
constexpr auto kChanceToMisbehave = 50ms;

// A one-shot gate that operations wait at, so a test decides when they may finish.
class Gate {
public:
    void open() {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_cv.notify_all();
    }
    bool wait() {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, kTimeout, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_open = false;
};

// Polls from any thread (workers too), without running events, until the condition holds or the time is up.
bool pollUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Counts the operations running at once and remembers the highest count.
struct Concurrency {
    std::atomic<int> active{0};
    std::atomic<int> peak{0};
    Gate release;

    std::function<void()> operation() {
        return [this] {
            const int now = ++active;
            for (int seen = peak.load(); seen < now && !peak.compare_exchange_weak(seen, now);) {}
            release.wait();
            --active;
        };
    }
};

}   // namespace

TEST(OperationQueue, RunsAsManyAtOnceAsItsWidthAndNoMore) {
    for (const int width : {1, 3}) {
        SCOPED_TRACE(width);
        OperationQueue queue(width);
        Concurrency concurrency;
        const int count = 2 * width + 1;
        for (int i = 0; i < count; ++i) {
            queue.addOperation(concurrency.operation());
        }
        ASSERT_TRUE(pollUntil([&] { return concurrency.active.load() == width; }));
        std::this_thread::sleep_for(kChanceToMisbehave);
        EXPECT_EQ(concurrency.active.load(), width);
        EXPECT_EQ(queue.operationCount(), count);

        concurrency.release.open();
        queue.waitUntilAllOperationsAreFinished();
        EXPECT_EQ(concurrency.peak.load(), width);
        EXPECT_EQ(queue.operationCount(), 0);
    }
}

TEST(OperationQueue, StartsOperationsInTheOrderAdded) {
    OperationQueue queue(1);
    std::mutex mutex;
    std::vector<int> started;
    for (int i = 0; i < 20; ++i) {
        queue.addOperation([&, i] {
            std::lock_guard lock(mutex);
            started.push_back(i);
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(started, expected);
}

TEST(OperationQueue, WaitReturnsOnlyWhenEveryOperationAndCompletionHasRun) {
    OperationQueue queue(3);
    std::atomic<int> worked{0};
    std::atomic<int> completed{0};
    std::vector<std::shared_ptr<Operation>> operations;
    for (int i = 0; i < 12; ++i) {
        auto operation = std::make_shared<Operation>([&](const Operation&) {
            std::this_thread::sleep_for(2ms);
            ++worked;
        });
        operation->setCompletion([&] { ++completed; });
        queue.addOperation(operation);
        operations.push_back(operation);
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(worked.load(), 12);
    EXPECT_EQ(completed.load(), 12);
    EXPECT_TRUE(std::all_of(operations.begin(), operations.end(), [](const auto& o) { return o->isFinished(); }));
    EXPECT_EQ(queue.operationCount(), 0);
}

TEST(OperationQueue, CancelledBeforeStartSkipsWorkButCompletesAndFinishes) {
    OperationQueue queue(1);
    Gate release;
    queue.addOperation([&] { release.wait(); });
    std::atomic<bool> worked{false};
    std::atomic<bool> completed{false};
    auto operation = std::make_shared<Operation>([&](const Operation&) { worked = true; });
    operation->setCompletion([&] { completed = true; });
    queue.addOperation(operation);

    operation->cancel();
    release.open();
    queue.waitUntilAllOperationsAreFinished();

    EXPECT_FALSE(worked.load());
    EXPECT_TRUE(completed.load());
    EXPECT_TRUE(operation->isFinished());
    EXPECT_EQ(queue.operationCount(), 0);
}

TEST(OperationQueue, CancelAllStopsRunningWorkAtItsPaceAndSkipsWaitingWork) {
    OperationQueue queue(1);
    Gate started;
    auto running = queue.addOperation([&](const Operation& self) {
        started.open();
        pollUntil([&] { return self.isCancelled(); });
    });
    std::atomic<bool> waitingWorked{false};
    auto waiting = queue.addOperation([&] { waitingWorked = true; });
    ASSERT_TRUE(started.wait());
    EXPECT_TRUE(running->isExecuting());

    queue.cancelAllOperations();
    queue.waitUntilAllOperationsAreFinished();

    EXPECT_TRUE(running->isCancelled());
    EXPECT_TRUE(running->isFinished());
    EXPECT_FALSE(running->isExecuting());
    EXPECT_FALSE(waitingWorked.load());
    EXPECT_TRUE(waiting->isFinished());
}

// Waiting work must follow a resume and every change of width, up or down. Lowering the width right after
// a wide batch also checks that the idle workers left from that batch do not all take work.
TEST(OperationQueue, SuspensionAndWidthChangesApplyToWaitingWork) {
    OperationQueue queue(1);
    queue.setSuspended(true);
    Concurrency wide;
    for (int i = 0; i < 4; ++i) {
        queue.addOperation(wide.operation());
    }
    std::this_thread::sleep_for(kChanceToMisbehave);
    EXPECT_EQ(wide.active.load(), 0);
    EXPECT_EQ(queue.operationCount(), 4);

    queue.setSuspended(false);
    ASSERT_TRUE(pollUntil([&] { return wide.active.load() == 1; }));
    queue.setMaxConcurrentOperationCount(4);
    EXPECT_TRUE(pollUntil([&] { return wide.active.load() == 4; }));
    wide.release.open();
    queue.waitUntilAllOperationsAreFinished();

    queue.setMaxConcurrentOperationCount(2);
    Concurrency narrow;
    for (int i = 0; i < 4; ++i) {
        queue.addOperation(narrow.operation());
    }
    ASSERT_TRUE(pollUntil([&] { return narrow.active.load() == 2; }));
    std::this_thread::sleep_for(kChanceToMisbehave);
    EXPECT_EQ(narrow.active.load(), 2);
    narrow.release.open();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(narrow.peak.load(), 2);
}

// Destroying a queue must wait for the operation that runs (it still uses the caller's state) and must
// not start the waiting one, whose completion still reports it finished.
TEST(OperationQueue, DestructorWaitsForRunningWorkAndCancelsWaitingWork) {
    Gate started;
    Gate release;
    std::atomic<bool> runningDone{false};
    std::atomic<bool> waitingWorked{false};
    std::atomic<bool> waitingCompleted{false};
    std::thread releaser;
    {
        OperationQueue queue(1);
        queue.addOperation([&] {
            started.open();
            release.wait();
            runningDone = true;
        });
        auto waiting = std::make_shared<Operation>([&](const Operation&) { waitingWorked = true; });
        waiting->setCompletion([&] { waitingCompleted = true; });
        queue.addOperation(waiting);
        ASSERT_TRUE(started.wait());
        releaser = std::thread([&] {
            std::this_thread::sleep_for(kChanceToMisbehave);
            release.open();
        });
    }
    releaser.join();
    EXPECT_TRUE(runningDone.load());
    EXPECT_FALSE(waitingWorked.load());
    EXPECT_TRUE(waitingCompleted.load());
}

TEST(OperationQueue, DestroyingASuspendedQueueRunsOnlyTheCompletions) {
    std::atomic<int> worked{0};
    std::atomic<int> completed{0};
    {
        OperationQueue queue(2);
        queue.setSuspended(true);
        for (int i = 0; i < 3; ++i) {
            auto operation = std::make_shared<Operation>([&](const Operation&) { ++worked; });
            operation->setCompletion([&] { ++completed; });
            queue.addOperation(operation);
        }
    }
    EXPECT_EQ(worked.load(), 0);
    EXPECT_EQ(completed.load(), 3);
}

TEST(OperationQueue, WaitingOperationsStartByPriorityThenInTheOrderAdded) {
    OperationQueue queue(1);
    Gate gate;
    std::mutex mutex;
    std::vector<std::string> order;
    auto record = [&](std::string name) {
        std::lock_guard lock(mutex);
        order.push_back(std::move(name));
    };
    const auto running = queue.addOperation([&] {
        gate.wait();
        record("running");
    });
    ASSERT_TRUE(pollUntil([&] { return running->isExecuting(); }));
    auto add = [&](std::string name, int priority) {
        auto operation = std::make_shared<Operation>([&record, name](const Operation&) { record(name); });
        operation->setQueuePriority(priority);
        queue.addOperation(operation);
        return operation;
    };
    add("movie", -8);
    add("still 1", 4);
    add("full", 0);
    add("still 2", 4);
    gate.open();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(order, (std::vector<std::string>{"running", "still 1", "still 2", "full", "movie"}));
}
