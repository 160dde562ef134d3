// Selecting by criteria: the one operation that turns a set into the selection (edit mode, main item), criteria,
// custom selections, the keepers of a folder, and the quick-selection menu built over the shown media.

#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "filters/QuickSelectCommands.h"
#include "filters/QuickSelectionMenuModel.h"

#include "platform/Localized.h"
#include "tests/timeline/TimelinesTestDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using timeline_testing::setOf;
using timeline_testing::TimelinesFixture;

struct CommandsFixture : TimelinesFixture {
    CommandsFixture() : TimelinesFixture(6, 4) {
        QuickSelectCommands::Host host;
        host.timeline = [this]() -> MyTimeline& { return main(); };
        host.selectedFolder = [this] { return hub.selected; };
        host.switchToSingleMode = [this] {
            ++switches;
            if (auto* folder = singleFolderOf(hub.selected)) {
                folder->setSfEditMode(EditMode::SingleItem);
            }
        };
        host.beep = [this] { ++beeps; };
        host.isFullyVisible = [this](MySinglePic* pic) {
            const int64_t i = pic->indexInSource_filtered();
            return i >= view1.firstVisible && i <= view1.lastVisible;
        };
        // Ten points per item on the timeline; the middle of what shows.
        host.timelineMiddleOf = [](MySinglePic* pic) -> std::optional<double> {
            return static_cast<double>(pic->indexInSource_filtered()) * 10.0 + 5.0;
        };
        host.shownMiddle = [this]() -> std::optional<double> {
            return (static_cast<double>(view1.firstVisible) + static_cast<double>(view1.lastVisible) + 1.0) * 5.0;
        };
        commands = std::make_unique<QuickSelectCommands>(host);
    }
    std::unique_ptr<QuickSelectCommands> commands;
    int switches = 0;
    int beeps = 0;
};

}   // namespace

TEST(QuickSelectCommands, SelectionFromASet) {
    CommandsFixture f;
    MyTimeline& t = f.main();
    t.setPicSelection(f.itemsA[0]);

    // Two or more: a multi-selection; the main item stays when it is among them.
    f.commands->setSelectionFromSet(setOf({f.itemsA[0], f.itemsA[2]}));
    EXPECT_EQ(t.multiSelectionNEW(), setOf({f.itemsA[0], f.itemsA[2]}));
    EXPECT_EQ(t.picSelection(), f.itemsA[0]);

    // One item that is not the main item: no multi-selection, it becomes the main item.
    f.commands->setSelectionFromSet(setOf({f.itemsA[3]}));
    EXPECT_TRUE(t.multiSelectionNEW().empty());
    EXPECT_EQ(t.picSelection(), f.itemsA[3]);

    // Without the main item among them: the first in timeline order becomes main. Then nothing: the multi-selection
    // empties, the main item stays.
    f.commands->setSelectionFromSet(setOf({f.itemsA[4], f.itemsA[1]}));
    EXPECT_EQ(t.picSelection(), f.itemsA[1]);
    f.commands->setSelectionFromSet({});
    EXPECT_TRUE(t.multiSelectionNEW().empty());
    EXPECT_EQ(t.picSelection(), f.itemsA[1]);

    // The first selected item is off screen: the one nearest the middle of what shows becomes main.
    f.view1.firstVisible = 2;
    f.view1.lastVisible = 5;
    f.commands->setSelectionFromSet(setOf({f.itemsA[0], f.itemsA[2], f.itemsA[4], f.itemsA[5]}));
    EXPECT_EQ(t.picSelection(), f.itemsA[4]);
}

TEST(QuickSelectCommands, EditModeSwitchAndUnsavedFolders) {
    CommandsFixture f;
    f.hub.selected = f.b;   // shifted as a whole
    MyTimeline& t = f.main();
    f.commands->setSelectionFromSet(setOf({f.itemsB[0], f.itemsB[1]}));
    EXPECT_EQ(f.switches, 1);
    EXPECT_EQ(f.b->sfEditMode(), EditMode::SingleItem);
    EXPECT_EQ(t.multiSelectionNEW().size(), 2u);

    // A folder with a pending folder-wide shift never switches: the first item alone, and a beep.
    f.b->setSfEditMode(EditMode::Folder);
    t.setSelectedThumbs({});
    f.b->setSfDateModificationsFromTimeInterval(60.0, false);
    ASSERT_TRUE(f.b->isUnsavedFolderIgnoringErrorsAndFixedDates());
    f.commands->setSelectionFromSet(setOf({f.itemsB[2], f.itemsB[3]}));
    EXPECT_EQ(f.switches, 1);
    EXPECT_EQ(f.b->sfEditMode(), EditMode::Folder);
    EXPECT_TRUE(t.multiSelectionNEW().empty());
    EXPECT_EQ(f.beeps, 1);
    EXPECT_EQ(t.picSelection(), f.itemsB[2]);
}

TEST(QuickSelectCommands, CriteriaCustomSelectionAndKeepers) {
    CommandsFixture f;
    MyTimeline& t = f.main();
    f.itemsA[1]->setIsKeeper(true);
    f.itemsA[4]->setIsKeeper(true);
    f.itemsB[0]->setIsKeeper(true);   // another folder: never chosen
    ASSERT_TRUE(f.commands->performCriterion(QStringLiteral("quickSelectionsSelectKeepers")));
    EXPECT_EQ(t.multiSelectionNEW(), setOf({f.itemsA[1], f.itemsA[4]}));
    EXPECT_FALSE(f.commands->performCriterion(QStringLiteral("noSuchCommand")));
    EXPECT_EQ(QuickSelectCommands::criteriaCommands().size(), 22);

    // A criterion that matches nothing empties the multi-selection and keeps the main item.
    MySinglePic* main = t.picSelection();
    f.commands->performCriterion(QStringLiteral("quickSelectionsSelectRejects"));
    EXPECT_TRUE(t.multiSelectionNEW().empty());
    EXPECT_EQ(t.picSelection(), main);

    // The custom selection: saved from the multi-selection, loaded back.
    f.commands->setSelectionFromSet(setOf({f.itemsA[0], f.itemsA[5]}));
    f.commands->saveCustomSelection();
    EXPECT_EQ(f.a->quickSelection()->size(), 2);
    t.setSelectedThumbs({});
    f.commands->loadCustomSelection();
    EXPECT_EQ(t.multiSelectionNEW(), setOf({f.itemsA[0], f.itemsA[5]}));

    // Keepers of a folder shifted as a whole: only with the mode change allowed.
    f.hub.selected = f.b;
    f.itemsB[2]->setIsKeeper(true);
    t.setPicSelection(f.itemsA[0]);
    f.commands->selectKeepersChangingEditModeIfNec(false);
    EXPECT_EQ(f.b->sfEditMode(), EditMode::Folder);
    f.commands->selectKeepersChangingEditModeIfNec(true);
    EXPECT_EQ(f.b->sfEditMode(), EditMode::SingleItem);
    EXPECT_EQ(t.multiSelectionNEW(), setOf({f.itemsB[0], f.itemsB[2]}));
}

TEST(QuickSelectionMenu, EditModeRulesAndAlternates) {
    CommandsFixture f;
    f.itemsB[0]->setIsKeeper(true);
    f.itemsB[1]->setIsKeeper(true);
    f.itemsB[2]->setIsKeeper(true);
    f.itemsB[3]->setIsRejected(true);
    const std::vector<MySinglePic*> pics = f.itemsB;
    const auto entry = [](const std::vector<QuickSelectionMenuEntry>& menu, int64_t tag) {
        return *std::find_if(menu.begin(), menu.end(),
                             [tag](const QuickSelectionMenuEntry& e) { return e.tag == tag; });
    };
    const auto alternateAfter = [](const std::vector<QuickSelectionMenuEntry>& menu, int64_t tag) {
        const auto it =
            std::find_if(menu.begin(), menu.end(), [tag](const QuickSelectionMenuEntry& e) { return e.tag == tag; });
        return std::next(it) != menu.end() && std::next(it)->isAlternate ? std::optional(*std::next(it)) : std::nullopt;
    };

    QuickSelectionMenuFacts mode1;
    mode1.editMode = EditMode::Folder;
    std::vector<QuickSelectionMenuEntry> menu = quick_selection_menu::build(pics, f.b, mode1);
    // One reject: its own action. Three keepers: no action, a twin "(*) ..." with it, the title padded.
    EXPECT_EQ(entry(menu, 127).action, QStringLiteral("quickSelectionsSelectRejects"));
    EXPECT_FALSE(alternateAfter(menu, 127).has_value());
    const QuickSelectionMenuEntry keepers = entry(menu, 104);
    EXPECT_TRUE(keepers.action.isEmpty());
    EXPECT_TRUE(keepers.title.endsWith(QStringLiteral("      ")));
    ASSERT_TRUE(alternateAfter(menu, 104).has_value());
    EXPECT_EQ(alternateAfter(menu, 104)->title, QStringLiteral("(*) ") + keepers.title.chopped(6));
    EXPECT_EQ(alternateAfter(menu, 104)->action, QStringLiteral("quickSelectionsSelectKeepers"));
    EXPECT_TRUE(entry(menu, 138).hidden);   // no neutrals
    EXPECT_TRUE(entry(menu, 103).hidden);   // no changes
    EXPECT_TRUE(entry(menu, 112).hidden);   // something to select
    // The entry that is off says why; its twin says that it switches the mode first; one that works says nothing.
    const QString oneByOne = platform::localized(QStringLiteral("menuReason_mediaOneByOne"));
    EXPECT_EQ(keepers.toolTip, oneByOne);
    EXPECT_EQ(alternateAfter(menu, 104)->toolTip, platform::localized(QStringLiteral("menuReason_switchesToOneByOne")));
    EXPECT_TRUE(entry(menu, 127).toolTip.isEmpty());
    // With unsaved changes the mode cannot switch: no twin, and the reason says what to do first.
    QuickSelectionMenuFacts unsaved = mode1;
    unsaved.hasUnsavedChanges = true;
    menu = quick_selection_menu::build(pics, f.b, unsaved);
    EXPECT_FALSE(alternateAfter(menu, 104).has_value());
    EXPECT_EQ(entry(menu, 104).toolTip,
              oneByOne + u' ' + platform::localized(QStringLiteral("menuReason_saveFirstToSwitch")));
    menu = quick_selection_menu::build(pics, f.b, mode1);

    QuickSelectionMenuFacts mode2;
    mode2.editMode = EditMode::SingleItem;
    menu = quick_selection_menu::build(pics, f.b, mode2);
    EXPECT_EQ(entry(menu, 104).action, QStringLiteral("quickSelectionsSelectKeepers"));
    EXPECT_FALSE(alternateAfter(menu, 104).has_value());

    QuickSelectionMenuFacts blocked = mode1;
    blocked.isAppBlocked = true;
    menu = quick_selection_menu::build(pics, f.b, blocked);
    EXPECT_TRUE(entry(menu, 127).action.isEmpty());
    EXPECT_FALSE(alternateAfter(menu, 104).has_value());
    EXPECT_TRUE(entry(menu, 104).toolTip.isEmpty());

    // Only a trailing highlight mark comes off a title.
    EXPECT_EQ(quick_selection_menu::removeHighlight(QStringLiteral("Align (*)")), QStringLiteral("Align"));
    EXPECT_EQ(quick_selection_menu::removeHighlight(QStringLiteral("Align by gaps")), QStringLiteral("Align by gaps"));
    EXPECT_EQ(quick_selection_menu::addHighlight(QStringLiteral("Align")), QStringLiteral("Align (*)"));
}

// The date-source submenu groups the shown media by the field their date came from: an XMP counterpart and tags to be
// added make keys of their own, metadata ignored (still or movie) is one entry, and each entry selects its media.
TEST(QuickSelectionMenu, DateSourcesGroupByFieldXmpAndTagsToAdd) {
    CommandsFixture f;
    const std::vector<MySinglePic*>& p = f.itemsB;   // four items
    p[0]->setSpType(DateSource::ExifOriginal);
    p[1]->setSpType(DateSource::ExifOriginal);
    p[1]->dates().setIsCreaXmp(true);
    p[1]->changeStates().setShouldAddExifDateTimeTags(true);
    p[2]->setSpType(DateSource::StillMetadataIgnored);
    p[3]->setSpType(DateSource::MovieMetadataIgnored);
    QuickSelectionMenuFacts mode2;
    mode2.editMode = EditMode::SingleItem;
    const std::vector<QuickSelectionMenuEntry> menu = quick_selection_menu::build(p, f.b, mode2);
    const auto it =
        std::find_if(menu.begin(), menu.end(), [](const QuickSelectionMenuEntry& e) { return e.tag == 102; });
    ASSERT_NE(it, menu.end());
    EXPECT_FALSE(it->hidden);
    ASSERT_EQ(it->submenu.size(), 3u);
    // Keys in the standard (number-aware) order: "1", "1x_add", "13" (the movie's 22 counted with it).
    const auto& rows = it->submenu;
    EXPECT_EQ(rows[0].title, platform::localized(QStringLiteral("imageType_1")) + QStringLiteral(" (1)"));
    EXPECT_EQ(rows[1].title, platform::localized(QStringLiteral("imageType_1x_add")) + QStringLiteral(" (1)"));
    EXPECT_EQ(rows[2].title,
              platform::localized(QStringLiteral("quickSelections_noDateSource")) + QStringLiteral(" (2)"));
    ASSERT_TRUE(rows[2].pics);
    EXPECT_EQ(*rows[2].pics, setOf({p[2], p[3]}));
    for (const QuickSelectionMenuEntry& row : rows) {
        EXPECT_EQ(row.action, QStringLiteral("quickSelectPicsFromRepresentedHash:"));
    }
}

// The location submenu: every located medium, and five radii around the main item once it has a location in the
// selected folder and a second located medium exists; the radius titles follow the unit system.
TEST(QuickSelectionMenu, LocationRadiiFollowTheMainItemAndTheUnits) {
    CommandsFixture f;
    const std::vector<MySinglePic*>& p = f.itemsB;   // four items, none located
    for (MySinglePic* pic : p) {
        pic->setWasLocationDataSearched(true);
    }
    const auto find = [](const std::vector<QuickSelectionMenuEntry>& menu, int64_t tag) {
        const auto it =
            std::find_if(menu.begin(), menu.end(), [tag](const QuickSelectionMenuEntry& e) { return e.tag == tag; });
        return it == menu.end() ? nullptr : &*it;
    };
    const auto text = [](const char* key) { return platform::localized(QLatin1String(key)); };
    QuickSelectionMenuFacts facts;
    facts.editMode = EditMode::Folder;
    EXPECT_TRUE(find(quick_selection_menu::build(p, f.b, facts), 105)->hidden);   // nothing located

    p[0]->location().setPosition(MySinglePic::Coordinate{40.4, -3.7});
    p[1]->location().setPosition(MySinglePic::Coordinate{40.5, -3.6});
    struct Case {
        EditMode editMode;
        bool mainLocated;
        int located;
        const char* info;
        bool radii;
        const char* radiusAction;   // of the entry itself; the twin carries it when it has none
    };
    const Case cases[] = {
        {EditMode::Folder, true, 2, "quickSelections_gps_radius", true, ""},
        {EditMode::SingleItem, true, 2, "quickSelections_gps_radius", true, "quickSelectByLocationRadius:"},
        {EditMode::SingleItem, false, 2, "quickSelections_gps_missingSelection", false, ""},
        {EditMode::SingleItem, true, 1, "quickSelections_gps_notEnoughResults", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << editMode::number(c.editMode) << ", main located " << c.mainLocated
                                        << ", located " << c.located);
        p[1]->location().setPosition(c.located == 2 ? std::optional(MySinglePic::Coordinate{40.5, -3.6})
                                                    : std::nullopt);
        facts.editMode = c.editMode;
        facts.isMainItemLocatedInSelectedFolder = c.mainLocated;
        const std::vector<QuickSelectionMenuEntry> menu = quick_selection_menu::build(p, f.b, facts);
        const QuickSelectionMenuEntry* location = find(menu, 105);
        ASSERT_NE(location, nullptr);
        EXPECT_FALSE(location->hidden);
        EXPECT_EQ(location->represented.toLongLong(), c.located);
        const std::vector<QuickSelectionMenuEntry>& sub = location->submenu;
        // Mode 1 pads the title of an entry that acts through its twin.
        EXPECT_EQ(find(sub, 1)->title.trimmed(), text("quickSelections_gps") + QStringLiteral(" (%1)").arg(c.located));
        EXPECT_EQ(find(sub, 1)->action.isEmpty(), c.editMode == EditMode::Folder && c.located > 1);
        EXPECT_EQ(find(sub, 3)->title, text(c.info));
        for (int64_t tag = 10; tag <= 14; ++tag) {
            const auto it =
                std::find_if(sub.begin(), sub.end(), [tag](const QuickSelectionMenuEntry& e) { return e.tag == tag; });
            ASSERT_NE(it, sub.end());
            EXPECT_EQ(it->hidden, !c.radii);
            EXPECT_EQ(it->indentation, 1);
            if (!c.radii) {
                continue;
            }
            EXPECT_EQ(it->action, QLatin1String(c.radiusAction));
            // In mode 1 the radius acts through its twin, tagged 0: the command then takes the tag before it.
            const bool twin = std::next(it) != sub.end() && std::next(it)->isAlternate;
            EXPECT_EQ(twin, c.editMode == EditMode::Folder);
            if (twin) {
                EXPECT_EQ(std::next(it)->tag, 0);
                EXPECT_EQ(std::next(it)->action, QStringLiteral("quickSelectByLocationRadius:"));
                EXPECT_EQ(std::next(it)->title, QStringLiteral("(*) ") + it->title);   // no width padding
            }
        }
    }

    // The radii in metres and as titled, metric and imperial; other tags have none.
    struct Radius {
        int64_t tag;
        double metric;
        const char* metricTitle;
        double imperial;
        const char* imperialTitle;
    };
    const Radius radii[] = {
        {10, 100.0, "100 m", 152.4, "500 ft"},
        {11, 500.0, "500 m", 804.672, "0.5 mi"},
        {12, 1000.0, "1 km", 1609.344, "1 mi"},
        {13, 10000.0, "10 km", 16093.44, "10 mi"},
        {14, 100000.0, "100 km", 160934.4, "100 mi"},
        {9, 0.0, "", 0.0, ""},
        {0, 0.0, "", 0.0, ""},
    };
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const Radius& r : radii) {
        SCOPED_TRACE(r.tag);
        EXPECT_NEAR(quick_selection_menu::distanceForTag(r.tag, true), r.metric, 1e-9);
        EXPECT_NEAR(quick_selection_menu::distanceForTag(r.tag, false), r.imperial, 1e-9);
        EXPECT_EQ(quick_selection_menu::distanceTitleForTag(r.tag, true), QLatin1String(r.metricTitle));
        EXPECT_EQ(quick_selection_menu::distanceTitleForTag(r.tag, false), QLatin1String(r.imperialTitle));
    }
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(quick_selection_menu::distanceTitleForTag(11, false), QStringLiteral("0,5 mi"));
    QLocale::setDefault(previous);
}

// The search entry selects the shown media whose names hold the search text; values still to load hide the camera,
// lens and location submenus and show what waits for them with the command that loads them.
TEST(QuickSelectionMenu, SearchHitsAndValuesStillToLoad) {
    CommandsFixture f;
    const std::vector<MySinglePic*>& p = f.itemsB;   // B0.JPG to B3.JPG
    p[0]->location().setPosition(MySinglePic::Coordinate{40.4, -3.7});
    const auto find = [](const std::vector<QuickSelectionMenuEntry>& menu, int64_t tag) {
        return *std::find_if(menu.begin(), menu.end(),
                             [tag](const QuickSelectionMenuEntry& e) { return e.tag == tag; });
    };
    const std::vector<int64_t> waiting = {113, 114, 115, 116, 136};
    QuickSelectionMenuFacts facts;
    facts.editMode = EditMode::SingleItem;

    // Nothing searched; every value loaded.
    for (MySinglePic* pic : p) {
        pic->setWasLocationDataSearched(true);
    }
    std::vector<QuickSelectionMenuEntry> menu = quick_selection_menu::build(p, f.b, facts);
    EXPECT_TRUE(find(menu, 106).hidden);
    EXPECT_FALSE(find(menu, 112).hidden);   // nothing else to select
    EXPECT_FALSE(find(menu, 105).hidden);
    for (int64_t tag : waiting) {
        EXPECT_TRUE(find(menu, tag).hidden) << tag;
    }

    // "b2" finds B2.JPG whatever the case; a search alone makes something to select.
    facts.searchText = QStringLiteral("b2");
    menu = quick_selection_menu::build(p, f.b, facts);
    const QuickSelectionMenuEntry search = find(menu, 106);
    EXPECT_FALSE(search.hidden);
    EXPECT_EQ(
        search.title,
        platform::localized(QStringLiteral("quickSelections_search")).arg(QStringLiteral("b2"), QStringLiteral("1")));
    EXPECT_EQ(search.action, QStringLiteral("quickSelectPicsFromRepresentedHash:"));
    ASSERT_TRUE(search.pics);
    EXPECT_EQ(*search.pics, setOf({p[2]}));
    EXPECT_TRUE(find(menu, 112).hidden);

    // Two items not yet searched for their values.
    p[1]->setWasLocationDataSearched(false);
    p[3]->setWasLocationDataSearched(false);
    menu = quick_selection_menu::build(p, f.b, facts);
    EXPECT_TRUE(find(menu, 100).hidden);
    EXPECT_TRUE(find(menu, 135).hidden);
    EXPECT_TRUE(find(menu, 105).hidden);
    for (int64_t tag : waiting) {
        EXPECT_FALSE(find(menu, tag).hidden) << tag;
    }
    EXPECT_EQ(find(menu, 115).indentation, 1);
    EXPECT_EQ(find(menu, 114).title,
              platform::localized(QStringLiteral("quickSelections_loadMissingData")) + QStringLiteral(" (2)"));
    EXPECT_EQ(find(menu, 114).action, QStringLiteral("loadMissingImageValues"));
    facts.isAppBlocked = true;
    EXPECT_TRUE(find(quick_selection_menu::build(p, f.b, facts), 114).action.isEmpty());
}

TEST(QuickSelectionMenu, IdenticalTimesToTheWholeSecond) {
    TimelinesFixture f(3, 0);
    const platform::Date ten = testing_support::utcDate(2024, 6, 1, 10);
    f.itemsA[0]->dates().setSpDateTimeOriginal(ten.addingTimeInterval(0.2));
    f.itemsA[1]->dates().setSpDateTimeOriginal(ten.addingTimeInterval(0.9));
    f.itemsA[2]->dates().setSpDateTimeOriginal(ten.addingTimeInterval(1.0));
    EXPECT_TRUE(quick_selection_menu::areThereIdenticalTimesIn({f.itemsA[0], f.itemsA[1]}));
    EXPECT_FALSE(quick_selection_menu::areThereIdenticalTimesIn({f.itemsA[1], f.itemsA[2]}));
    EXPECT_FALSE(quick_selection_menu::areThereIdenticalTimesIn({f.itemsA[0]}));
}

// The new main item of a set that does not hold the main item: the first selected item when it shows wholly, else
// the selected item nearest the middle of what shows when that one shows wholly, else the one nearest the old main
// item, else the first.
TEST(QuickSelectCommands, TheNewMainItemIsChosenByWhatShows) {
    struct Case {
        const char* name;
        int64_t firstVisible;
        int64_t lastVisible;
        std::vector<int> selected;
        int oldMain;   // -1: none
        int main;
    };
    const Case cases[] = {
        {"the first shows", 0, 5, {3, 1}, 5, 1},
        {"the one nearest the middle shows", 1, 4, {0, 2, 4}, 5, 2},
        {"nearest the middle is hidden: nearest the old main", 2, 3, {0, 4, 5}, 1, 0},
        {"nothing shows, no old main: the first", 4, 5, {0, 1}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandsFixture f;
        MyTimeline& t = f.main();
        t.setPicSelection(c.oldMain < 0 ? nullptr : f.itemsA[static_cast<size_t>(c.oldMain)]);
        f.view1.firstVisible = c.firstVisible;
        f.view1.lastVisible = c.lastVisible;
        PicSet pics;
        for (int i : c.selected) {
            pics.insert(f.itemsA[static_cast<size_t>(i)]);
        }
        f.commands->setSelectionFromSet(pics);
        EXPECT_EQ(t.picSelection(), f.itemsA[static_cast<size_t>(c.main)]);
        EXPECT_EQ(t.multiSelectionNEW(), pics);
    }
}

// Loading a custom selection of which some items are hidden: with one timeline shown the whole saved selection is
// selected first, so a folder shifted as a whole switches to editing one by one even when one item of it shows;
// with more timelines only what shows counts. Either way what shows is the selection in the end.
TEST(QuickSelectCommands, LoadingACustomSelectionWithHiddenItems) {
    struct Case {
        const char* name;
        bool oneTimeline;
        EditMode mode;
    };
    const Case cases[] = {
        {"one timeline: the whole selection first", true, EditMode::SingleItem},
        {"two timelines: what shows only", false, EditMode::Folder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandsFixture f;
        QuickSelectCommands::Host host;
        host.timeline = [&f]() -> MyTimeline& { return f.main(); };
        host.selectedFolder = [&f] { return f.hub.selected; };
        host.switchToSingleMode = [&f] { f.b->setSfEditMode(EditMode::SingleItem); };
        host.isOneTimelineShown = [&c] { return c.oneTimeline; };
        QuickSelectCommands commands(host);
        f.b->setQuickSelection(QSet<MySinglePic*>{f.itemsB[0], f.itemsB[2]});
        // A quick selection hides B2.
        ShownSourceBuilder::Inputs in;
        in.folders = f.folders.all();
        in.quickSelection = setOf({f.itemsA[0], f.itemsB[0], f.itemsB[1], f.itemsB[3]});
        f.controller->setShownSource(ShownSourceBuilder::build(in));
        f.hub.selected = f.b;
        f.main().setPicSelection(f.itemsA[0]);

        commands.loadCustomSelection();
        EXPECT_EQ(f.b->sfEditMode(), c.mode);
        EXPECT_TRUE(f.main().multiSelectionNEW().empty());
        EXPECT_EQ(f.main().picSelection(), f.itemsB[0]);
    }
}

// A click on a Live Photo composition selects all its items with its first as the main item; with Shift it adds them
// to the selection, and with nothing selected then it changes nothing.
TEST(QuickSelectCommands, ALivePhotoCompositionIsSelectedWhole) {
    CommandsFixture f;
    MyTimeline& t = f.main();
    f.itemsA[1]->setCompoundLivePhotoNext(f.itemsA[2]);
    f.itemsA[2]->setCompoundLivePhotoPrev(f.itemsA[1]);
    f.itemsA[2]->setCompoundLivePhotoNext(f.itemsA[3]);
    f.itemsA[3]->setCompoundLivePhotoPrev(f.itemsA[2]);
    const PicSet composition = setOf({f.itemsA[1], f.itemsA[2], f.itemsA[3]});

    t.setPicSelection(f.itemsA[5]);
    f.commands->selectLivePhotoComposition(f.itemsA[3], false);
    EXPECT_EQ(t.multiSelectionNEW(), composition);
    EXPECT_EQ(t.picSelection(), f.itemsA[1]);

    t.setSelectedThumbs({});
    t.setPicSelection(f.itemsA[5]);
    f.commands->selectLivePhotoComposition(f.itemsA[2], true);
    EXPECT_EQ(t.multiSelectionNEW(), setOf({f.itemsA[1], f.itemsA[2], f.itemsA[3], f.itemsA[5]}));
    EXPECT_EQ(t.picSelection(), f.itemsA[1]);

    t.setSelectedThumbs({});
    t.setPicSelection(nullptr);
    f.commands->selectLivePhotoComposition(f.itemsA[2], true);
    EXPECT_TRUE(t.multiSelectionNEW().empty());
    EXPECT_EQ(t.picSelection(), nullptr);
}
