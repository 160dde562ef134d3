#include "shell/ImportProgressDisplay.h"

#include <gtest/gtest.h>

TEST(ImportProgressDisplayTest, AbortButtonAndIndicators) {
    struct Case {
        int64_t count;
        bool abortable;
        bool reimport;
        bool shown;
    };
    const Case cases[] = {
        {1, false, false, false},
        {2, false, false, true},
        {1, true, false, true},
        {3, true, true, false},
    };
    for (const Case& c : cases) {
        ImportProgressDisplay display;
        const std::vector<int> posted = display.validateImportProgressUI(c.count, c.abortable, c.reimport);
        EXPECT_EQ(display.isAbortShown(), c.shown) << c.count << c.abortable << c.reimport;
        EXPECT_EQ(posted.back(), c.shown ? 2 : 4);
        EXPECT_TRUE(display.sidebarBar().visible);
        EXPECT_EQ(display.counterText(), QString::number(c.count));
    }

    ImportProgressDisplay display;
    display.setupProgressBar(10);
    display.setupProgressBar(0);   // changes nothing
    EXPECT_EQ(display.sidebarBar().maximum, 10);
    EXPECT_EQ(display.folderBar().maximum, 10);
    display.validateImportProgressUI(1, true, false);
    display.advanceProgressBar(2);
    display.advanceProgressBar(1);
    EXPECT_EQ(display.folderBar().value, 3);
    // The last folder: bar hidden at half strength, counter hidden, the toolbar's item back (5).
    const std::vector<int> posted = display.validateImportProgressUI(0, false, false);
    EXPECT_EQ(posted.front(), 5);
    EXPECT_FALSE(display.sidebarBar().visible);
    EXPECT_EQ(display.sidebarBar().alpha, 0.5);
    EXPECT_FALSE(display.isCounterVisible());
    display.clearProgressBar();
    EXPECT_EQ(display.sidebarBar().value, 0);
}

TEST(ImportProgressDisplayTest, DimmingFrameSpansBothTimelines) {
    ImportProgressDisplay::PositioningInputs inputs;
    inputs.contentFrame = QRect(0, 0, 1200, 800);
    inputs.firstTimeline = QRect(250, 100, 900, 200);
    inputs.secondTimeline = QRect(250, 320, 900, 200);
    inputs.sidebarWidth = 250;
    EXPECT_EQ(ImportProgressDisplay::dimmViewPositioningFrame(inputs), QRect(0, 100, 900, 420));
    inputs.secondTimeline.reset();
    EXPECT_EQ(ImportProgressDisplay::dimmViewPositioningFrame(inputs), QRect(0, 100, 900, 200));
    inputs.folderBarVisible = false;
    EXPECT_EQ(ImportProgressDisplay::dimmViewPositioningFrame(inputs), QRect(-250, 0, 1200, 800));
}
