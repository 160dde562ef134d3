// Reports of changed unsaved states and dates from several threads become one refresh on the main thread.

#include "filters/RefreshCoalescer.h"

#include "media/item/MySinglePic.h"
#include "platform/MainThread.h"
#include "tests/support/WaitUntil.h"
#include "tests/media/MediaTestDoubles.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(RefreshCoalescer, HundredMarksFromTwoThreadsGiveOneRefresh) {
    std::vector<std::unique_ptr<MySinglePic>> items;
    for (int i = 0; i < 100; ++i) {
        items.push_back(std::make_unique<MySinglePic>(media_testing::neutralHub(), QStringLiteral("N%1.JPG").arg(i),
                                                      DateSource::ExifOriginal,
                                                      platform::Date::fromSecondsSince1970(i)));
    }
    int calls = 0;
    std::vector<MySinglePic*> got;
    unsigned kinds = 0;
    bool onMain = false;
    std::atomic<bool> restoring{false};
    RefreshCoalescer coalescer(
        [&](const std::vector<MySinglePic*>& pics, unsigned k) {
            ++calls;
            got = pics;
            kinds = k;
            onMain = platform::isMainThread();
        },
        [&] { return restoring.load(); });

    // Threads without an event loop of their own: the refresh still comes, once, on the main thread.
    const auto mark = [&](int from) {
        for (int i = from; i < from + 50; ++i) {
            coalescer.markForPicsDateTimeRefresh({items[static_cast<size_t>(i)].get()});
        }
    };
    std::thread first(mark, 0);
    std::thread second(mark, 50);
    first.join();
    second.join();
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(testing_support::waitUntil([&] { return calls > 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got.size(), 100u);
    EXPECT_EQ(kinds, RefreshCoalescer::kUnsavedState | RefreshCoalescer::kDateTime);
    EXPECT_TRUE(onMain);

    // The next report queues a new refresh, with its own kinds only; reports during a restore are dropped.
    coalescer.markForUnsavedStateRefresh();
    ASSERT_TRUE(testing_support::waitUntil([&] { return calls == 2; }));
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(kinds, unsigned(RefreshCoalescer::kUnsavedState));
    restoring = true;
    coalescer.markForUnsavedStateRefresh();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 2);
}
