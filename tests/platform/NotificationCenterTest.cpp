#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using platform::Notification;
using platform::NotificationCenter;
using platform::ObserverToken;
using testing_support::waitUntil;

namespace {

struct Picture {
    int id = 0;
};

constexpr QLatin1StringView kChanged{"changed"};
constexpr QLatin1StringView kOther{"other"};

}   // namespace

// Observers by name and optional object, called at once and in subscription order.
class NotificationCenterRouting : public testing::Test {
protected:
    void SetUp() override {
        m_tokens.push_back(m_center.observe(kChanged, [this](const Notification&) { m_calls << "any"; }));
        m_tokens.push_back(m_center.observe(
            kChanged,
            [this](const Notification& n) {
                m_calls << "first";
                m_seenId = n.objectAs<Picture>() ? n.objectAs<Picture>()->id : -1;
                m_seenInfo = n.userInfo.value(QStringLiteral("k")).toString();
            },
            &m_first));
        m_tokens.push_back(m_center.observe(
            kChanged, [this](const Notification&) { m_calls << "second"; }, &m_second));
        m_tokens.push_back(m_center.observe(kOther, [this](const Notification&) { m_calls << "other"; }));
    }

    NotificationCenter m_center;
    Picture m_first{1};
    Picture m_second{2};
    std::vector<ObserverToken> m_tokens;
    QStringList m_calls;
    int m_seenId = 0;
    QString m_seenInfo;
};

TEST_F(NotificationCenterRouting, DeliversByNameAndObjectInSubscriptionOrder) {
    struct Case {
        const char* name;
        std::function<void()> post;
        QStringList expected;
    };
    const Case cases[] = {
        {"NoObjectReachesOnlyNameObservers", [&] { m_center.post(kChanged); }, {"any"}},
        {"FirstObject", [&] { m_center.post(kChanged, &m_first); }, {"any", "first"}},
        {"SecondObject", [&] { m_center.post(kChanged, &m_second); }, {"any", "second"}},
        {"OtherName", [&] { m_center.post(kOther, &m_first); }, {"other"}},
        {"UnobservedName", [&] { m_center.post(QLatin1StringView("nobody")); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls.clear();
        c.post();
        EXPECT_EQ(m_calls, c.expected);
    }
}

TEST_F(NotificationCenterRouting, HandlerReceivesTypedObjectAndUserInfo) {
    m_center.post(kChanged, &m_first, {{QStringLiteral("k"), QStringLiteral("v")}});
    EXPECT_EQ(m_seenId, 1);
    EXPECT_EQ(m_seenInfo, QStringLiteral("v"));
}

// A handler that drops its own token and a later observer's, and subscribes a new one: the dropped one is
// not called even though it was due in this delivery, and the new one only hears later notifications.
TEST(NotificationCenter, HandlerMayChangeObserversDuringDelivery) {
    NotificationCenter center;
    QStringList calls;
    ObserverToken first;
    ObserverToken later;
    ObserverToken added;
    first = center.observe(kChanged, [&](const Notification&) {
        calls << "first";
        first.reset();
        later.reset();
        added = center.observe(kChanged, [&](const Notification&) { calls << "added"; });
    });
    later = center.observe(kChanged, [&](const Notification&) { calls << "later"; });

    center.post(kChanged);
    EXPECT_EQ(calls, QStringList{"first"});
    center.post(kChanged);
    EXPECT_EQ(calls, (QStringList{"first", "added"}));
}

TEST(NotificationCenter, TokenEndsObservationWhenResetMovedOverOrOutlivingTheCentre) {
    auto center = std::make_unique<NotificationCenter>();
    int a = 0;
    int b = 0;
    ObserverToken tokenA = center->observe(kChanged, [&](const Notification&) { ++a; });
    ObserverToken tokenB = center->observe(kChanged, [&](const Notification&) { ++b; });

    ObserverToken moved(std::move(tokenA));
    EXPECT_FALSE(tokenA.isActive());   // NOLINT(bugprone-use-after-move): moved-from state is defined
    center->post(kChanged);
    EXPECT_EQ(a, 1);

    moved = std::move(tokenB);   // assigning over an active token ends its observation
    center->post(kChanged);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);

    center.reset();
    moved.reset();
    EXPECT_FALSE(moved.isActive());
}

TEST(NotificationCenter, PostFromAnotherThreadIsQueuedToTheMainThreadInOrder) {
    NotificationCenter center;
    QList<int> order;
    bool allOnMain = true;
    ObserverToken token = center.observe(kChanged, [&](const Notification& n) {
        allOnMain = allOnMain && platform::isMainThread();
        order << n.userInfo.value(QStringLiteral("n")).toInt();
    });

    std::thread poster([&] {
        for (int i = 1; i <= 3; ++i) {
            center.post(kChanged, {{QStringLiteral("n"), i}});
        }
    });
    poster.join();   // the poster did not wait: the main thread has run nothing yet
    EXPECT_TRUE(order.isEmpty());

    ASSERT_TRUE(waitUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (QList<int>{1, 2, 3}));
    EXPECT_TRUE(allOnMain);
}

TEST(NotificationCenter, PostAndWaitReturnsOnlyAfterDelivery) {
    NotificationCenter center;
    std::atomic<bool> delivered{false};
    std::atomic<bool> deliveredBeforeReturn{false};
    std::atomic<bool> posterDone{false};
    ObserverToken token = center.observe(kChanged, [&](const Notification&) { delivered = true; });

    std::thread poster([&] {
        center.postAndWait(NotificationCenter::makeNotification(kChanged, nullptr));
        deliveredBeforeReturn = delivered.load();
        posterDone = true;
    });
    const bool finished = waitUntil([&] { return posterDone.load(); });
    poster.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(deliveredBeforeReturn);
}

// An observer that goes away while a notification is on its way to the main thread is never called.
TEST(NotificationCenter, NothingIsCalledAfterTokenOrCentreIsGoneBeforeQueuedDelivery) {
    auto center = std::make_unique<NotificationCenter>();
    int droppedCalls = 0;
    int centreGoneCalls = 0;
    ObserverToken dropped = center->observe(kChanged, [&](const Notification&) { ++droppedCalls; });
    ObserverToken kept = center->observe(kOther, [&](const Notification&) { ++centreGoneCalls; });

    std::thread poster([&] { center->post(kChanged); });
    poster.join();
    dropped.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(droppedCalls, 0);

    std::thread secondPoster([&] { center->post(kOther); });
    secondPoster.join();
    center.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(centreGoneCalls, 0);
}

TEST(NotificationCenter, CoalescedNotificationsArriveOnceOnTheNextPass) {
    Picture a;
    Picture b;
    struct Enqueue {
        Picture* object;
        bool byObject;
    };
    struct Case {
        const char* name;
        std::vector<Enqueue> enqueues;
        int expected;
    };
    const Case cases[] = {
        {"SameNameIsDropped", {{nullptr, false}, {nullptr, false}, {nullptr, false}}, 1},
        {"ByNameIgnoresObject", {{&a, false}, {&b, false}}, 1},
        {"ByObjectKeepsEachObject", {{&a, true}, {&b, true}, {&a, true}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationCenter center;
        int calls = 0;
        ObserverToken token = center.observe(kChanged, [&](const Notification&) { ++calls; });
        for (const auto& e : c.enqueues) {
            center.enqueueCoalesced(NotificationCenter::makeNotification(kChanged, e.object), e.byObject);
        }
        EXPECT_EQ(calls, 0);   // never synchronous, even on the main thread
        ASSERT_TRUE(waitUntil([&] { return calls >= c.expected; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(calls, c.expected);

        // Once delivered, the same notification is no longer waiting, so a new one goes out again.
        center.enqueueCoalesced(NotificationCenter::makeNotification(kChanged, nullptr));
        ASSERT_TRUE(waitUntil([&] { return calls == c.expected + 1; }));
    }
}
