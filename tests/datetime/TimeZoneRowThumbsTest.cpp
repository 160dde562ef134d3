#include "datetime/TimeZoneRowThumbs.h"

#include <gtest/gtest.h>

#include <string>

// The sheet's runs in the order a user scrolls: each step is the table as shown and what the run asks of the
// thumbnail service (nothing, or the visible rows with a direction).
TEST(TimeZoneRowThumbs, AsksOnlyForNewViewsAndFollowsTheScrollDirection) {
    struct Step {
        std::string name;
        int64_t first, length;
        std::set<int64_t> forced;
        bool autoBG;
        int64_t scrollY;
        bool lacksThumb;
        std::optional<bool> upwards;   // none: no request
    };
    const Step steps[] = {
        {"FirstView", 0, 10, {}, false, 0, true, false},
        {"SameViewAgain", 0, 10, {}, false, 0, true, std::nullopt},
        {"ScrolledDown", 20, 10, {}, false, 400, true, false},
        {"ScrolledUp", 10, 10, {}, false, 200, true, true},
        {"BackAtTheTop", 0, 10, {}, false, 0, true, true},
        // Already at the top before: nothing lies above, the run turns downwards.
        {"StillAtTheTopWithBackgroundBuilding", 0, 10, {}, true, 0, true, false},
        {"ANewSelectedRowAtTheTop", 0, 10, {3}, false, 0, true, true},
        {"EveryVisibleRowHasItsThumbnail", 40, 10, {3}, false, 800, false, std::nullopt},
        {"AtTheEnd", 90, 10, {3}, false, 1800, true, false},
        // The same view at the end: nothing lies below, the run turns upwards.
        {"AtTheEndAgainWithBackgroundBuilding", 90, 10, {3}, true, 1800, true, true},
    };
    TimeZoneRowThumbs thumbs;
    EXPECT_FALSE(thumbs.runThumbs({0, 10, 100, {}, true, 0, true}));   // every item has its thumbnail
    thumbs.setIgnoredThumbsCount(1);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const auto request =
            thumbs.runThumbs({step.first, step.length, 100, step.forced, step.autoBG, step.scrollY, step.lacksThumb});
        ASSERT_EQ(request.has_value(), step.upwards.has_value());
        if (request) {
            EXPECT_EQ(request->location, step.first);
            EXPECT_EQ(request->length, step.length);
            EXPECT_EQ(request->forced, step.forced);
            EXPECT_EQ(request->isAltDirection, *step.upwards);
        }
    }
    // A change of the service's modes asks for the forced rows again, though the view is the same.
    EXPECT_FALSE(thumbs.runThumbs({90, 10, 100, {3}, false, 1800, true}));
    thumbs.clearOldCheckThumbsForceIndexSet();
    EXPECT_TRUE(thumbs.runThumbs({90, 10, 100, {3}, false, 1800, true}));
}
