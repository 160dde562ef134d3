#include "media/MyFullScreenSimpleCache.h"

#include <QtCore/QRectF>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

using Cache = MyFullScreenSimpleCache<int>;

void insertAll(Cache& cache, const QStringList& keys) {
    int value = 0;
    for (const QString& key : keys) {
        cache.setObject(++value, key);
    }
}

TEST(MyFullScreenSimpleCache, EvictsTheLeastRecentlyUsedKey) {
    Cache cache(2);
    insertAll(cache, {"A", "B"});
    ASSERT_EQ(cache.objectForUniqueString("A"), 1);
    cache.setObject(3, "C");

    EXPECT_EQ(cache.order(), QStringList({"C", "A"}));
    EXPECT_FALSE(cache.objectForUniqueString("B"));
    EXPECT_EQ(cache.objectForUniqueString("A"), 1);
    EXPECT_EQ(cache.objectForUniqueString("C"), 3);
}

TEST(MyFullScreenSimpleCache, SetKeepsTheStoredObjectAndReplaceSwapsItBothRefreshingRecency) {
    Cache cache(3);
    insertAll(cache, {"A", "B"});

    cache.setObject(10, "A");
    EXPECT_EQ(cache.order(), QStringList({"A", "B"}));
    EXPECT_EQ(cache.objectForUniqueString("A"), 1);

    cache.replaceObject(20, "B");
    EXPECT_EQ(cache.order(), QStringList({"B", "A"}));
    EXPECT_EQ(cache.objectForUniqueString("B"), 20);
    EXPECT_EQ(cache.count(), 2);
}

TEST(MyFullScreenSimpleCache, LookupOfAnAbsentKeyKeepsTheOrder) {
    Cache cache(3);
    insertAll(cache, {"A", "B", "C"});
    EXPECT_FALSE(cache.objectForUniqueString("Z"));
    EXPECT_EQ(cache.order(), QStringList({"C", "B", "A"}));
}

TEST(MyFullScreenSimpleCache, LimitZeroStoresNothing) {
    Cache cache(0);
    insertAll(cache, {"A", "B"});
    cache.replaceObject(3, "C");
    EXPECT_EQ(cache.count(), 0);
    EXPECT_FALSE(cache.objectForUniqueString("C"));
}

TEST(MyFullScreenSimpleCache, NegativeLimitBehavesAsZero) {
    Cache cache(-4);
    insertAll(cache, {"A"});
    EXPECT_EQ(cache.countLimit(), 0);
    EXPECT_EQ(cache.count(), 0);
}

TEST(MyFullScreenSimpleCache, ShrinkingTheLimitDropsTheLeastRecentlyUsedKeys) {
    Cache cache(10);
    insertAll(cache, {"A", "B", "C", "D", "E"});
    ASSERT_TRUE(cache.objectForUniqueString("A"));

    cache.resetLimit(3);
    EXPECT_EQ(cache.order(), QStringList({"A", "E", "D"}));
    EXPECT_FALSE(cache.objectForUniqueString("B"));
    EXPECT_FALSE(cache.objectForUniqueString("C"));

    cache.setObject(6, "F");
    EXPECT_EQ(cache.order(), QStringList({"F", "A", "E"}));
}

// Limit 0 pauses caching: what is held stays, nothing new is kept, and a later limit starts from there.
TEST(MyFullScreenSimpleCache, LimitZeroPausesWithoutDiscarding) {
    Cache cache(5);
    insertAll(cache, {"A", "B", "C"});
    cache.resetLimit(0);
    cache.setObject(4, "D");
    EXPECT_EQ(cache.order(), QStringList({"C", "B", "A"}));

    cache.resetLimit(2);
    EXPECT_EQ(cache.order(), QStringList({"C", "B"}));
    cache.setObject(5, "E");
    EXPECT_EQ(cache.order(), QStringList({"E", "C"}));
}

TEST(MyFullScreenSimpleCache, NeverStoresTheNoCacheKeyOrANullKey) {
    Cache cache(3);
    cache.setObject(1, kNoCachedImagePossibleKey);
    cache.replaceObject(2, kNoCachedImagePossibleKey);
    cache.setObject(3, QString());
    EXPECT_EQ(cache.count(), 0);
    EXPECT_FALSE(cache.objectForUniqueString(kNoCachedImagePossibleKey));
}

TEST(MyFullScreenSimpleCache, RemovedKeysFreeTheirPlace) {
    Cache cache(2);
    insertAll(cache, {"A", "B"});
    cache.removedObjectForUniqueString("B");
    cache.removedObjectForUniqueString("never stored");
    cache.setObject(3, "C");
    EXPECT_EQ(cache.order(), QStringList({"C", "A"}));

    cache.removeAllObjects();
    EXPECT_EQ(cache.count(), 0);
    cache.setObject(4, "A");
    EXPECT_EQ(cache.objectForUniqueString("A"), 4);
}

TEST(MyFullScreenSimpleCache, HoldsTheValueTypesViewsCache) {
    MyFullScreenSimpleCache<QImage> images(1);
    images.setObject(QImage(3, 2, QImage::Format_ARGB32), "1_2");
    ASSERT_TRUE(images.objectForUniqueString("1_2"));
    EXPECT_EQ(images.objectForUniqueString("1_2")->size(), QSize(3, 2));

    MyFullScreenSimpleCache<QRectF> rects(20);
    rects.replaceObject(QRectF(1, 2, 3, 4), "fit");
    EXPECT_EQ(rects.objectForUniqueString("fit"), QRectF(1, 2, 3, 4));
}

}   // namespace
