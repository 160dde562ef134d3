// The map pane without a display: the context menu's location items and what the moment hides, the drop menu, the
// folder-filter items, the preview strip's state, the overlapping pins' entries and a pin menu's sections, the column
// of panels over the map, the preview strip's size and bands, Ctrl+wheel stepping and the load error's pause.

#include "map/pane/MapMenus.h"
#include "map/pane/MapPanelColumn.h"
#include "map/pane/MapPreviewStripGeometry.h"
#include "map/pane/MapSubToolbar.h"

#include <array>

#include <gtest/gtest.h>

using namespace mapmenus;

namespace {

std::vector<std::string> paneShownItems(const std::vector<LocationItem>& items) {
    std::vector<std::string> out;
    for (const LocationItem& item : items) {
        if (item.shown) {
            out.push_back(std::to_string(item.tag) + ":" + item.titleKey.toStdString() +
                          (item.carriesPoint ? "" : "(no point)"));
        }
    }
    return out;
}

OverlapPin panePin(uint64_t id, int64_t index, bool rated = false, bool marked = false, bool group = false) {
    OverlapPin pin;
    pin.id = id;
    pin.indexFull = index;
    pin.rated = rated;
    pin.marked = marked;
    pin.mainGroup = group;
    return pin;
}

std::vector<uint64_t> paneIds(const std::vector<OverlapPin>& pins) {
    std::vector<uint64_t> ids;
    for (const OverlapPin& p : pins) {
        ids.push_back(p.id);
    }
    return ids;
}

}   // namespace

TEST(MapPaneMenus, TheLocationItemsFollowWhatTheSelectionHasAndLacks) {
    const LocationFacts has{true, true};
    const LocationFacts lacks{true, false};
    const LocationFacts locked{false, true};
    struct Case {
        const char* name;
        std::optional<LocationFacts> main;
        std::vector<LocationFacts> others;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases{
        {"NothingEditable", locked, {locked}, {"10:moveLocationToPointer(no point)"}},
        {"MainAndOthersLocated",
         has,
         {has},
         {"10:moveLocationToPointer_selection", "11:moveLocationToPointer_selection_alt"}},
        {"MainAloneLocated", has, {}, {"10:moveLocationToPointer"}},
        {"MainLocatedOneOtherEachWay",
         has,
         {has, lacks},
         {"10:addLocationToPointer_selection", "11:addLocationToPointer_selection_alt",
          "12:addLocationToPointer_multi_noMove"}},
        {"MainLocatedOthersLack", has, {lacks}, {"11:addLocationToPointer_main"}},
        {"NobodyLocated", lacks, {lacks}, {"11:addLocationToPointer"}},
        {"OneOtherLocated", lacks, {has}, {"11:addLocationToPointer_main", "12:addLocationToPointer_multi_noMove"}},
        {"TwoOthersLocated",
         lacks,
         {has, locked, has},
         {"11:addLocationToPointer_selection_alt", "12:addLocationToPointer_multi_noMove"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paneShownItems(locationItems(c.main, c.others)), c.shown) << c.name;
    }
}

TEST(MapPaneMenus, TheMomentHidesItemsAndTheDropMenuTakesTheShownLocationItems) {
    ContextInput in;
    in.movingPossible = true;
    in.main = LocationFacts{true, true};
    in.others = {{true, true}, {true, false}};
    Menu menu = contextMenu(in);
    for (const int tag : {kMoveToPointerTag, kMoveAllToPointerTag, kAddToPointerTag}) {
        EXPECT_FALSE(menu.itemWithTag(tag)->hidden) << tag;
    }
    EXPECT_TRUE(menu.itemWithTag(kSnapToTrackTag)->hidden);   // no track shows
    EXPECT_TRUE(menu.itemWithTag(kPreviewsBarTag)->hidden);   // the map in the main window, a click on the map
    std::vector<int> dropTags;
    for (const Item& item : dropMenuItems(menu)) {
        dropTags.push_back(item.tag);
    }
    EXPECT_EQ(dropTags, (std::vector<int>{12, 10, 11}));

    // The strip's menu (and the button's) has no location items; with the previews bar hidden it offers it.
    in.forStripOrButton = true;
    in.previewsBarVisible = false;
    in.trackVisible = true;
    menu = contextMenu(in);
    EXPECT_TRUE(menu.itemWithTag(kMoveToPointerTag)->hidden);
    EXPECT_FALSE(menu.itemWithTag(kPreviewsBarTag)->hidden);
    EXPECT_FALSE(menu.itemWithTag(kPreviewStateTag)->hidden);
    EXPECT_FALSE(menu.itemWithTag(kSnapToTrackTag)->hidden);

    // Pins that cannot be moved: no location items, and a drop with fewer than two choices opens no menu.
    in = {};
    in.main = LocationFacts{true, true};
    EXPECT_TRUE(contextMenu(in).itemWithTag(kMoveToPointerTag)->hidden);
    in.movingPossible = true;
    EXPECT_EQ(dropMenuItems(contextMenu(in)).size(), 1U);

    EXPECT_EQ(titleWithPlace(QStringLiteral("Move *, *"), QStringLiteral("Here")), QStringLiteral("Move Here, Here"));
}

TEST(MapPaneMenus, FolderFilterItemsAndThePreviewState) {
    struct FilterCase {
        int64_t tag;
        int64_t stored;
        bool compound;
        bool enabled;
        int state;
        const char* title;
    };
    const std::vector<FilterCase> filters{
        {0, 0, false, true, 1, "location_contextMenu_navTypeActive"},
        {2, 0, false, true, 0, ""},
        {2, 2, false, true, 1, ""},
        {0, 2, true, true, 1, "location_contextMenu_navTypeSelected"},
        {2, 2, true, false, -1, ""},
        {1, 2, true, false, 0, ""},
    };
    for (const FilterCase& c : filters) {
        const ItemCheck check = folderFilterItem(c.tag, c.stored, c.compound);
        EXPECT_EQ(check.enabled, c.enabled) << c.tag << " " << c.compound;
        EXPECT_EQ(check.state, c.state) << c.tag << " " << c.compound;
        EXPECT_EQ(check.titleKey.value_or(QString()).toStdString(), c.title) << c.tag << " " << c.compound;
    }
    struct StateCase {
        bool onMain;
        bool barVisible;
        int64_t stored;
        MapPreviewState state;
    };
    // A stored 0 is the user's choice of no strip; numbers that name no place read as the top left. A shown place
    // goes back to the number it was read from.
    using enum MapPreviewState;
    const std::vector<StateCase> states{
        {true, true, 2, None},     {true, false, 2, TopRight}, {true, false, 1, TopLeft}, {true, false, 0, None},
        {true, false, 3, TopLeft}, {true, false, -1, TopLeft}, {false, true, 2, TopRight}};
    for (const StateCase& c : states) {
        const MapPreviewState read = mapmenus::mapPreviewState(c.onMain, c.barVisible, c.stored);
        EXPECT_EQ(read, c.state) << c.onMain << c.barVisible << c.stored;
        EXPECT_EQ(mapPreviewState::fromNumber(mapPreviewState::number(read)), read) << c.stored;
    }
    // The items choosing the place: the stored choice checked; changed only on the shown map without the bar.
    struct ItemCase {
        int64_t tag;
        bool mapShown;
        bool barVisible;
        int64_t stored;
        bool enabled;
        int state;
    };
    const std::vector<ItemCase> items{{2, true, false, 2, true, 1},   {0, true, false, 2, true, 0},
                                      {2, true, true, 2, false, 1},   {0, true, true, 2, false, 0},
                                      {1, false, false, 5, false, 1}, {0, true, false, 0, true, 1}};
    for (const ItemCase& c : items) {
        const ItemCheck check = previewStateItem(c.tag, c.mapShown, c.barVisible, c.stored);
        EXPECT_EQ(check.enabled, c.enabled) << c.tag << c.mapShown << c.barVisible << c.stored;
        EXPECT_EQ(check.state, c.state) << c.tag << c.mapShown << c.barVisible << c.stored;
    }
}

TEST(MapPaneMenus, OverlappingPinsAreSortedAndTheirHeadsTellRatingsAndMarkers) {
    struct HeadCase {
        std::vector<OverlapPin> pins;
        int type;
    };
    const std::vector<HeadCase> heads{
        {{panePin(1, 0), panePin(2, 1)}, 0},
        {{panePin(1, 0, true), panePin(2, 1)}, 1},
        {{panePin(1, 0, false, true)}, 2},
        {{panePin(1, 0, true), panePin(2, 1, false, true)}, 3},
    };
    for (const HeadCase& c : heads) {
        EXPECT_EQ(headImageType(c.pins), c.type);
    }
    const std::optional<OverlapEntry> entry =
        overlapEntry({panePin(7, 30), panePin(8, 10), panePin(9, 20, false, false, true)}, 7);
    ASSERT_TRUE(entry);
    EXPECT_EQ(paneIds(entry->pins), (std::vector<uint64_t>{8, 7}));   // source order, the partner's pin left out
    EXPECT_EQ(entry->highlighted, 7U);
    EXPECT_FALSE(overlapEntry({}, 0));
}

TEST(MapPaneMenus, APinMenuOverThreePinsOffersSelectAddAndSelected) {
    // A multi-selected, B and C unselected in the main item's folder.
    const std::vector<ContextHit> hits{
        {panePin(1, 0), false, true, true}, {panePin(2, 1), false, false, true}, {panePin(3, 2), false, false, true}};
    struct Case {
        const char* name;
        bool validMain;
        bool whole;
        std::vector<uint64_t> unselected, addable, selected;
    };
    const std::vector<Case> cases{{"ItemMode", true, false, {2, 3}, {2, 3}, {1}},
                                  {"FolderShiftedAsAWhole", true, true, {2, 3}, {}, {1}},
                                  {"NoMainItem", false, false, {2, 3}, {}, {1}}};
    for (const Case& c : cases) {
        const ContextSections s = contextSections(hits, c.validMain, c.whole);
        EXPECT_EQ(paneIds(s.unselected), c.unselected) << c.name;
        EXPECT_EQ(paneIds(s.addable), c.addable) << c.name;
        EXPECT_EQ(paneIds(s.selected), c.selected) << c.name;
    }
    // The main item's own pin never offers itself; one hit gives no sections.
    std::vector<ContextHit> withMain = hits;
    withMain[1].isMainOrPartner = true;
    EXPECT_EQ(paneIds(contextSections(withMain, true, false).unselected), (std::vector<uint64_t>{3}));
    EXPECT_TRUE(contextSections({hits[1]}, true, false).unselected.empty());
}

TEST(MapPaneColumn, TheColumnStandsInACornerOrCentredAndTakesItsRoom) {
    mappane::ColumnInput in;
    in.pane = QSizeF(800, 600);
    // No panel: no room taken.
    mappane::ColumnLayout out = mappane::panelColumn(in);
    EXPECT_TRUE(out.sidebarFrame.isNull());
    EXPECT_EQ(out.insets, MapEdgeInsets{});

    in.errorShown = true;
    struct Case {
        double width;
        MapPreviewState state;
        double x;
    };
    using enum MapPreviewState;
    for (const Case& c :
         std::vector<Case>{{800, TopLeft, 630}, {800, TopRight, 20}, {300, TopLeft, 75}, {300, TopRight, 75}}) {
        in.pane.setWidth(c.width);
        in.previewState = c.state;
        out = mappane::panelColumn(in);
        EXPECT_EQ(out.toolbar.x(), c.x) << c.width << " " << mapPreviewState::number(c.state);
        EXPECT_EQ(out.toolbar.y(), 600 - 55 + 5) << c.width;
        ASSERT_TRUE(out.error);
        // The error panel hangs under the bar, 150 × 148, and takes its height + 5 from the map's top.
        EXPECT_EQ(*out.error, QRectF(c.x, 600 - 55 - 148, 150, 148)) << c.width;
        EXPECT_EQ(out.insets.top, 153.0);
        EXPECT_EQ(out.insets.left + out.insets.right, 0.0);   // without the tracks panel only the top counts
    }
    // The previews bar never takes mode 2, so no strip never puts the column at the right.
    EXPECT_FALSE(mappane::columnAtRight(MapPreviewState::None, 1));
    EXPECT_EQ(mappane::toViewRect(QRectF(20, 400, 150, 148), 600), QRectF(20, 52, 150, 148));
}

TEST(MapPaneColumn, TheTracksPanelIsCutAtTheVisibleContentAndGivesWayToTheError) {
    mappane::ColumnInput in;
    in.pane = QSizeF(800, 600);
    in.previewState = MapPreviewState::TopRight;
    in.tracks = QSizeF(260, 300);
    mappane::ColumnLayout out = mappane::panelColumn(in);
    ASSERT_TRUE(out.tracks);
    EXPECT_EQ(out.toolbar.width(), 260.0);
    EXPECT_EQ(*out.tracks, QRectF(20, 600 - 55 - 300, 260, 300));
    // Counted at the side (more free area than at the top): the left inset.
    EXPECT_EQ(out.insets.left, 260.0);
    EXPECT_EQ(out.insets.top, 0.0);

    // Ending below the visible content (its lower edge + 25): shortened; under 10 points: not placed.
    in.visibleMapContentY = 300;
    out = mappane::panelColumn(in);
    ASSERT_TRUE(out.tracks);
    EXPECT_EQ(out.tracks->y(), 325.0);
    EXPECT_EQ(out.tracks->height(), 220.0);
    in.visibleMapContentY = 520;
    EXPECT_FALSE(mappane::panelColumn(in).tracks);

    // No room for the error panel under the tracks panel: the tracks panel hides and the error takes its place.
    in.visibleMapContentY = 0;
    in.pane = QSizeF(800, 500);
    EXPECT_FALSE(mappane::panelColumn(in).tracksHidden);
    in.errorShown = true;
    out = mappane::panelColumn(in);
    EXPECT_TRUE(out.tracksHidden);
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->y(), 500 - 55 - 148);
}

TEST(MapPaneStrip, SizePlaceAndResizeBands) {
    mapstrip::Input in;
    in.state = MapPreviewState::TopLeft;
    in.superview = QSizeF(1000, 800);
    in.background = QSizeF(1000, 800);
    EXPECT_EQ(mapstrip::maxSide(in), 350.0);   // half the smaller side less 50
    EXPECT_EQ(mapstrip::side(0, in), 250.0);   // a stored 0 is the default
    EXPECT_EQ(mapstrip::side(1000, in), 350.0);
    EXPECT_EQ(mapstrip::side(20, in), 100.0);
    in.tracksPanelWidth = 700;
    EXPECT_EQ(mapstrip::maxSide(in), 243.0);
    in.tracksPanelWidth.reset();
    EXPECT_EQ(mapstrip::frame(250, in), QRectF(20, 19, 250, 250));
    in.state = MapPreviewState::TopRight;
    EXPECT_EQ(mapstrip::frame(250, in), QRectF(1000 - 270, 18, 250, 250));

    // At the top right: the left band grows the strip when dragged to the left; the lower band stops at the minimum.
    // Without a strip no press starts a drag.
    const mapstrip::Bands bands = mapstrip::bands(MapPreviewState::TopRight, 250, std::nullopt);
    using mapstrip::Resize;
    EXPECT_EQ(mapstrip::resizeAt({10, 100}, MapPreviewState::TopRight, bands), Resize::LeftEdge);
    EXPECT_EQ(mapstrip::resizeAt({100, 230}, MapPreviewState::TopRight, bands), Resize::LowerEdge);
    EXPECT_EQ(mapstrip::resizeAt({125, 125}, MapPreviewState::TopRight, bands), Resize::None);
    EXPECT_EQ(mapstrip::resizeAt({10, 100}, MapPreviewState::None, bands), Resize::None);
    EXPECT_EQ(mapstrip::resizeAt({235, 100}, MapPreviewState::TopLeft,
                                 mapstrip::bands(MapPreviewState::TopLeft, 250, std::nullopt)),
              Resize::RightEdge);
    in.state = MapPreviewState::None;
    EXPECT_EQ(mapstrip::frame(250, in), QRectF());
    EXPECT_EQ(mapstrip::resizedSide(Resize::LeftEdge, 250, {700, 100}, {660.6, 100}, 350), 289.0);
    EXPECT_EQ(mapstrip::resizedSide(Resize::LowerEdge, 100, {700, 300}, {700, 200}, 350), 100.0);
    EXPECT_EQ(mapstrip::resizedSide(Resize::RightEdge, 250, {500, 100}, {900, 100}, 350), 350.0);
    EXPECT_EQ(mapstrip::resizedSide(Resize::None, 250, {500, 100}, {900, 100}, 350), 250.0);
    // A pin near the lower band pushes it right.
    EXPECT_EQ(mapstrip::bands(MapPreviewState::TopLeft, 250, QRectF(10, 200, 20, 30)).bottom.x(), 50.0);
}

TEST(MapPaneStrip, CtrlWheelStepsPerNotchOrPer75TrackpadPoints) {
    struct Step {
        double dx, dy;
        bool precise;
        bool momentumEnded;
        int expected;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases{
        {"WheelNotchUp", {{0, 1.0, false, false, -1}}},
        {"WheelNotchDown", {{0, -1.0, false, false, 1}}},
        {"TrackpadGathers", {{0, 40, true, false, 0}, {0, 34.9, true, false, 0}, {0, 0.1, true, false, -1}}},
        {"HorizontalWins", {{-80, 10, true, false, 1}}},
        {"MomentumEndForgets", {{0, 70, true, true, 0}, {0, 10, true, false, 0}}},
    };
    for (const Case& c : cases) {
        mapstrip::ScrollStepper stepper;
        for (const Step& s : c.steps) {
            EXPECT_EQ(stepper.step(s.dx, s.dy, s.precise, s.momentumEnded), s.expected) << c.name;
        }
    }
}

TEST(MapPaneStrip, TheLoadErrorShowsOnlyAfterSixSecondsWithoutASuccess) {
    struct Case {
        const char* name;
        double successAt;   // negative: none
        double checkedAt;
        bool shown;
    };
    const std::vector<Case> cases{
        {"TooEarly", -1, 5.9, false}, {"AtSixSeconds", -1, 6.0, true}, {"LoadedMeanwhile", 3.0, 6.0, false}};
    for (const Case& c : cases) {
        mapstrip::LoadErrorState state;
        EXPECT_TRUE(state.failed(true, 0.0)) << c.name;
        EXPECT_FALSE(state.failed(true, 1.0)) << c.name;   // one pause at a time
        if (c.successAt >= 0) {
            EXPECT_TRUE(state.finished()) << c.name;
        }
        EXPECT_EQ(state.pauseEnded(c.checkedAt), c.shown) << c.name;
        EXPECT_EQ(state.isShown(), c.shown) << c.name;
    }
    mapstrip::LoadErrorState quiet;
    EXPECT_FALSE(quiet.failed(false, 0.0));   // a failure without an error shows nothing
    EXPECT_FALSE(quiet.finished());
}

TEST(MapPaneMenus, TheOwnWindowItemNamesWhereTheMapGoes) {
    ContextInput in;
    EXPECT_EQ(contextMenu(in).itemWithTag(kOwnWindowTag)->titleKey, QStringLiteral("location_openOwnWindow"));
    in.inOwnWindow = true;
    in.mapOpenOnMain = false;
    const Menu menu = contextMenu(in);
    EXPECT_EQ(menu.itemWithTag(kOwnWindowTag)->titleKey, QStringLiteral("location_showInMainWindow"));
    EXPECT_EQ(menu.itemWithTag(kOwnWindowTag)->command, CommandId::ToggleMapWindow);
    EXPECT_FALSE(menu.itemWithTag(kOwnWindowTag)->hidden);
}

// The map's toolbar: what each moment enables and checks, and a block that leaves every control as the moment has it
// once it ends.
TEST(MapSubToolbar, ControlsFollowTheMoment) {
    using mapsub::Inputs;
    const auto base = [] {
        Inputs in;
        in.mapEnabled = true;
        in.multiSelectionPossible = true;
        in.hasMain = true;
        in.moveControlEnabled = true;
        return in;
    };
    struct Case {
        const char* name;
        Inputs in;
        // zoom, radius enabled/selected, rect enabled/selected, filter, move, folder filter
        std::array<bool, 8> expected;
        bool wrongMode = false;
    };
    Inputs disabled = base();
    disabled.mapEnabled = false;
    Inputs searchPin = disabled;
    searchPin.searchPinShown = true;
    Inputs radius = base();
    radius.radiusOn = true;
    Inputs rect = base();
    rect.rectOn = true;
    Inputs moving = base();
    moving.movingPossible = true;
    Inputs noMain = base();
    noMain.hasMain = false;
    Inputs wholeFolder = base();
    wholeFolder.multiSelectionPossible = false;
    Inputs blocked = radius;
    blocked.appBlocked = true;
    blocked.searchPinShown = true;
    const std::vector<Case> cases{
        {"Enabled", base(), {true, true, false, true, false, true, true, true}},
        {"Disabled", disabled, {false, false, false, false, false, false, true, true}},
        {"DisabledWithSearchPin", searchPin, {true, false, false, false, false, false, true, true}},
        {"RadiusOn", radius, {true, true, true, false, false, true, true, true}},
        {"RectOn", rect, {true, false, false, true, true, true, true, true}},
        {"Moving", moving, {true, false, false, true, false, true, true, true}},
        {"NoMain", noMain, {true, false, false, true, false, true, true, true}},
        {"WholeFolder", wholeFolder, {true, false, false, false, false, true, true, true}, true},
        {"Blocked", blocked, {false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const mapsub::State s = mapsub::subToolbarState(c.in);
        EXPECT_EQ(s.zoomEnabled, c.expected[0]);
        EXPECT_EQ(s.radius.enabled, c.expected[1]);
        EXPECT_EQ(s.radius.selected, c.expected[2]);
        EXPECT_EQ(s.rect.enabled, c.expected[3]);
        EXPECT_EQ(s.rect.selected, c.expected[4]);
        EXPECT_EQ(s.filterEnabled, c.expected[5]);
        EXPECT_EQ(s.moveEnabled, c.expected[6]);
        EXPECT_EQ(s.folderFilterEnabled, c.expected[7]);
        EXPECT_EQ(s.radius.wrongMode, c.wrongMode);
    }
    // Unblocked, each control is back where the moment puts it (the radius still on).
    Inputs unblocked = blocked;
    unblocked.appBlocked = false;
    EXPECT_EQ(mapsub::subToolbarState(unblocked), mapsub::subToolbarState([&] {
                  Inputs in = radius;
                  in.searchPinShown = true;
                  return in;
              }()));
    EXPECT_TRUE(mapsub::subToolbarState(unblocked).radius.selected);
}
