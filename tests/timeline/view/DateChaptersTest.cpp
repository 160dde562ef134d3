#include "timeline/view/DateChapters.h"
#include "timeline/view/StripCalendar.h"
#include "timeline/view/StripGeometry.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using testing_support::utcDate;

namespace {

platform::TimeZone berlinZone() { return *platform::TimeZone::named(QStringLiteral("Europe/Berlin")); }

}   // namespace

TEST(DateChapters, NumberedChaptersInAFolderImportedWithoutMetadata) {
    const StripCalendar calendar(berlinZone(), "de_DE");
    std::vector<DateChapters::Item> items(160, DateChapters::Item{utcDate(2024, 6, 1), true});
    const DateChapters chapters(items, 1, calendar);
    EXPECT_EQ(chapters.nextChapterFrom(0), 49);
    EXPECT_EQ(chapters.nextChapterFrom(49), 99);
    EXPECT_EQ(chapters.nextChapterFrom(100), 149);
    // On the last chapter: the last item.
    EXPECT_EQ(chapters.nextChapterFrom(150), 159);
    EXPECT_EQ(chapters.previousChapterFrom(120), 99);
    EXPECT_EQ(chapters.previousChapterFrom(30), 0);
}

TEST(DateChapters, DaysWeeksAndHoursByDisplayMode) {
    const StripCalendar calendar(berlinZone(), "de_DE");
    const std::vector<DateChapters::Item> items = {
        {utcDate(2024, 6, 7, 8), false},   // Friday
        {utcDate(2024, 6, 7, 9), false},      {utcDate(2024, 6, 10, 8), false},   // Monday: a new week and day
        {utcDate(2024, 6, 10, 8, 30), false}, {utcDate(2024, 6, 10, 10), false},   // a new hour
    };
    EXPECT_EQ(DateChapters(items, 3, calendar).nextChapterFrom(0), 2);
    EXPECT_EQ(DateChapters(items, 4, calendar).nextChapterFrom(2), 4);   // no hour chapters below mode 5: the end
    EXPECT_EQ(DateChapters(items, 5, calendar).nextChapterFrom(0), 1);
    EXPECT_EQ(DateChapters(items, 5, calendar).nextChapterFrom(2), 4);
    EXPECT_EQ(DateChapters(items, 3, calendar).previousChapterFrom(4), 2);
    EXPECT_EQ(DateChapters(items, 3, calendar).previousChapterFrom(1), 0);
}

TEST(DateChapters, FrontTarget) {
    // In the left margin: 6; else 6 past the frame less half the spacing; never past the end.
    EXPECT_EQ(DateChapters::frontTarget(20.0, 26.0, 36.0, 5000.0), 6.0);
    EXPECT_EQ(DateChapters::frontTarget(500.0, 26.0, 36.0, 5000.0), 493.0);
    EXPECT_EQ(DateChapters::frontTarget(5500.0, 26.0, 36.0, 5000.5), 5000.0);
}

TEST(StripGeometry, ClickTolerancesNearestSlotAndKeyboardDragLimit) {
    StripGeometry g = StripGeometry::forStoredHeight(128.0, 400.0, false);   // thumbSize 55, pitch 81, margin 36
    g.updateWidth(100.0, 10, false);
    const auto raise = [](int64_t) { return 20.0f; };
    const auto noMargin = [](int64_t) { return 0.0f; };
    // On item 1's image; just right of it only with the full-width tolerance (half the spacing).
    EXPECT_EQ(g.optimizedPicAtLocation(117.0 + 20, 40.0, 10, false, raise, noMargin), 1);
    EXPECT_EQ(g.optimizedPicAtLocation(117.0 + 55 + 5, 40.0, 10, false, raise, noMargin), std::nullopt);
    EXPECT_EQ(g.optimizedPicAtLocation(117.0 + 55 + 5, 40.0, 10, true, raise, noMargin), 1);
    // Below the raised image: nothing.
    EXPECT_EQ(g.optimizedPicAtLocation(117.0 + 20, 10.0, 10, false, raise, noMargin), std::nullopt);
    EXPECT_EQ(g.optimizedPicAtLocation(117.0 + 20, 40.0, 0, false, raise, noMargin), std::nullopt);
    EXPECT_EQ(g.extraSelectionMargin(true, true), 7.0f + 5.0f);
    EXPECT_EQ(g.extraSelectionMargin(false, true), 7.0f + 4.0f);
    EXPECT_EQ(g.extraSelectionMargin(true, false), 7.0f + 3.0f);
    EXPECT_EQ(g.extraSelectionMargin(false, false), 0.0f);
    EXPECT_EQ(g.thumbNearestToX(36.0 + 81.0 * 3 + 27.0, {0, 2, 3, 7}), 3);
    EXPECT_EQ(g.thumbNearestToX(0.0, {}), std::nullopt);
    EXPECT_EQ(g.maxThumbCountToKeyboardAltDrag(1000.0, false), 4);   // floor(2 * 1000 / 81 / 5)
    EXPECT_EQ(g.maxThumbCountToKeyboardAltDrag(5000.0, false), 5);
    EXPECT_EQ(g.maxThumbCountToKeyboardAltDrag(150.0, false), 1);
    EXPECT_EQ(g.maxThumbCountToKeyboardAltDrag(5000.0, true), 1);
}
