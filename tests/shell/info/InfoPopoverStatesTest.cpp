#include "shell/info/InfoPopoverStates.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The ten queries in a fixed order, for comparing rows.
std::vector<bool> flags(const info_popover::States& s) {
    return {s.isBivGuest,
            s.willBivBeGuest,
            s.isBivActivated,
            s.isBivVisible,
            s.isBivActivatedButHidden,
            s.isTdvActivated,
            s.isTdvVisible,
            s.isTdvActivatedButNotVisible,
            s.isBivOrTdvActivated,
            s.isBivOrTdvVisible};
}

}   // namespace

TEST(InfoPopoverStatesTest, Queries) {
    using info_popover::Facts;
    struct Row {
        const char* name;
        std::function<void(Facts&)> set;
        std::vector<bool>
            expected;   // guest, will be guest, activated, visible, hidden, tdv act., tdv vis., tdv not vis., any act., any vis.
    };
    const Row rows[] = {
        {"nothing", [](Facts&) {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Without a controller only the guest counts.
        {"no controller, stale flags",
         [](Facts& f) {
             f.infoActive = true;
             f.reallyActivated = true;
             f.infoPopoverShown = true;
             f.thumbDateActive = true;
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"no controller, a guest", [](Facts& f) { f.centreTileHasGuest = true; }, {1, 0, 1, 1, 0, 0, 0, 0, 0, 0}},
        {"grid with its side bar",
         [](Facts& f) {
             f.vqsSelectionModeFront = true;
             f.sidePrevsBarVisible = true;
         },
         {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"information shown",
         [](Facts& f) {
             f.hasController = true;
             f.infoActive = true;
             f.reallyActivated = true;
             f.infoPopoverShown = true;
             f.controllerPopoverShown = true;
         },
         {0, 0, 1, 1, 0, 0, 0, 0, 1, 1}},
        {"information paused (refreshes off)",
         [](Facts& f) {
             f.hasController = true;
             f.infoActive = true;
             f.infoPopoverShown = true;
             f.controllerPopoverShown = true;
         },
         {0, 0, 0, 1, 0, 0, 0, 0, 1, 1}},
        {"information hidden",
         [](Facts& f) {
             f.hasController = true;
             f.infoActive = true;
             f.reallyActivated = true;
             f.isHidden = true;
         },
         {0, 0, 1, 0, 1, 0, 0, 0, 1, 0}},
        {"thumb date view opening",
         [](Facts& f) {
             f.hasController = true;
             f.thumbDateActive = true;
         },
         {0, 0, 0, 0, 0, 1, 0, 1, 1, 0}},
        {"thumb date view shown",
         [](Facts& f) {
             f.hasController = true;
             f.thumbDateActive = true;
             f.thumbDatePopoverShown = true;
             f.controllerPopoverShown = true;
         },
         {0, 0, 0, 0, 0, 1, 1, 0, 1, 1}},
    };
    for (const Row& row : rows) {
        Facts facts;
        row.set(facts);
        EXPECT_EQ(flags(info_popover::statesFor(facts)), row.expected) << row.name;
    }
}

TEST(InfoPopoverStatesTest, VisiblePreviewsCount) {
    EXPECT_EQ(info_popover::visiblePreviewsCount(true, 150, 11), 300);
    EXPECT_EQ(info_popover::visiblePreviewsCount(false, 150, 11), 11);
    EXPECT_EQ(info_popover::visiblePreviewsCount(false, 150, std::nullopt), 0);
    EXPECT_EQ(info_popover::visiblePreviewsCount(true, 0, std::nullopt), 0);
}

// The popover points at the main row of an active list (the left half without a split, whole points with halves
// rounded away from zero), at the map strip's location tile while the map is active without the grid's selection
// mode, and otherwise at the thumbnail the previews follow.
TEST(InfoPopoverStatesTest, ListRowAttachment) {
    using info_popover::AttachTo;
    struct Case {
        bool listActive;
        SplitType split;
        bool mapActive;
        bool gridSelectionVisible;
        AttachTo expected;
    };
    for (const Case& c : {Case{true, SplitType::None, false, false, AttachTo::ListRow},
                          Case{false, SplitType::ListAndMap, false, false, AttachTo::ListRow},
                          Case{true, SplitType::None, true, false, AttachTo::ListRow},
                          Case{false, SplitType::ListAndMap, true, false, AttachTo::ListRow},
                          Case{false, SplitType::GridAndList, false, false, AttachTo::PreviewOrigin},
                          Case{false, SplitType::None, false, false, AttachTo::PreviewOrigin},
                          Case{false, SplitType::None, true, false, AttachTo::MapPreview},
                          Case{false, SplitType::GridAndMap, true, false, AttachTo::MapPreview},
                          Case{false, SplitType::GridAndMap, true, true, AttachTo::PreviewOrigin}}) {
        EXPECT_EQ(info_popover::attachTargetFor(c.listActive, c.split, c.mapActive, c.gridSelectionVisible), c.expected)
            << c.listActive << " split " << splitType::number(c.split) << " map " << c.mapActive << " grid "
            << c.gridSelectionVisible;
    }
    struct Row {
        double width;
        SplitType split;
        double anchorWidth;
    };
    for (const Row& row : {Row{300.5, SplitType::None, 150}, Row{301, SplitType::None, 151},
                           Row{301, SplitType::GridAndList, 301}, Row{300.5, SplitType::ListAndMap, 300.5}}) {
        const QRectF anchor = info_popover::listRowAnchor(QRectF(10, 40, row.width, 22), row.split);
        EXPECT_EQ(anchor, QRectF(10, 40, row.anchorWidth, 22))
            << row.width << " split " << splitType::number(row.split);
    }
}
