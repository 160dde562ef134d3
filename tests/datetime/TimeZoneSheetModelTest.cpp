#include "media/item/ItemRecord.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "tests/datetime/DateTestDoubles.h"
#include "tests/media/MediaTestDoubles.h"

#include "datetime/TimeZoneSheetModel.h"
#include "folders/MyCompoundFolder.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

#include <map>

using namespace date_testing;
using Selector = TimeZoneSheetModel::Selector;
using Key = MySinglePic::AttributeKey;
using platform::Bytes;
using platform::TimeZone;

namespace {

TimeZone zoneNamed(const char* name) { return TimeZone::named(QString::fromLatin1(name)).value(); }

// The item dated by a recorded EXIF original stamp (with its offset time when given), read in the zone.
MySinglePic* stamped(MySinglePic* pic, const char* stamp, const TimeZone& zone, const char* offset = nullptr) {
    const Bytes data = Bytes(stamp) + '\0';
    pic->record().setPicAttribute(data, Key::kExifDateTimeOriginalData);
    Bytes offsetData;
    if (offset) {
        offsetData = Bytes(offset) + '\0';
        pic->record().setPicAttribute(offsetData, Key::kExifOffsetTimeOriginalData);
    }
    const platform::OptionalDate date =
        offset ? TimestampCodecs::dateFromExifData(data, offsetData) : TimestampCodecs::dateFromExifData(data, zone);
    pic->dates().setExifDateTimeOriginalOLD(date);
    pic->dates().setSpDateTimeOriginal(date);
    return pic;
}

MySinglePic* addStamped(MySingleFolder& folder, const QString& name, const char* stamp, const TimeZone& zone,
                        const char* offset = nullptr) {
    MySinglePic* pic =
        stamped(folder_testing::addItem(folder, name, std::nullopt, DateSource::ExifOriginal), stamp, zone, offset);
    pic->setIndexInFolder_full(folder.count());
    return pic;
}

struct SheetFixture {
    SheetFixture() { engines.hub.sheet = &sheet; }
    ~SheetFixture() { engines.hub.sheet = nullptr; }

    media_testing::ScopedSystemZone system{"UTC"};
    DateEngines engines;
    date_testing::RecordingSheetPeers peers;
    TimeZoneSheetModel sheet{engines.hub, peers, engines.timeline, engines.singleChanges};
};

}   // namespace

// Berlin to Tokyo on a folder: every local stamp is read again 7 hours earlier (summer time, +02:00 to +09:00); the
// application's undo puts the Berlin maps and dates back, redo Tokyo again.
TEST(TimeZoneSheetModel, SourceZoneChangeMovesLocalStampsByTheZoneDifferenceAndUndoes) {
    SheetFixture f;
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    MySingleFolder folder(f.engines.hub, QStringLiteral("/tmp/tz"), false);
    folder.setTimeZonesDefaultName(false, QStringLiteral("Europe/Berlin"));
    MySinglePic* a = addStamped(folder, QStringLiteral("a.jpg"), "2021:07:04 10:30:00", berlin);
    MySinglePic* b = addStamped(folder, QStringLiteral("b.jpg"), "2021:07:04 12:00:00", berlin);
    const auto berlinA = a->dates().spDateTimeOriginal();
    const auto berlinB = b->dates().spDateTimeOriginal();
    EXPECT_EQ(berlinA, utc(2021, 7, 4, 8, 30));

    f.sheet.openPickerForFolder(&folder);
    EXPECT_EQ(f.peers.silenced, 1);
    ASSERT_EQ(f.sheet.rows().size(), 2u);
    f.sheet.completeSelectZone(QStringLiteral("Asia/Tokyo"), Selector::SourceFolder);
    EXPECT_EQ(f.sheet.datesForRow(0).dateInSource, utc(2021, 7, 4, 1, 30));
    EXPECT_EQ(folder.changedSourceTimeZoneNameForAllPics(), QStringLiteral("Europe/Berlin"));   // untouched until OK

    const auto changed = f.sheet.confirmPicker();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size(), 2);
    EXPECT_FALSE(f.sheet.isOpen());
    EXPECT_EQ(f.peers.silenced, 0);
    EXPECT_EQ(a->dates().spDateTimeOriginal(), berlinA->addingTimeInterval(-7 * 3600));
    EXPECT_EQ(b->dates().spDateTimeOriginal(), berlinB->addingTimeInterval(-7 * 3600));
    EXPECT_EQ(folder.changedSourceTimeZoneNameForAllPics(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(f.engines.changes.kinds, std::vector<int64_t>{3});
    EXPECT_EQ(f.engines.hub.undo.undoActionName(), platform::localized(QStringLiteral("tzc_ui_undoRedo_full")));

    f.engines.hub.undo.undo();
    EXPECT_EQ(folder.changedSourceTimeZoneNameForAllPics(), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(a->dates().spDateTimeOriginal(), berlinA);
    EXPECT_EQ(b->dates().spDateTimeOriginal(), berlinB);
    f.engines.hub.undo.redo();
    EXPECT_EQ(folder.changedSourceTimeZoneNameForAllPics(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(a->dates().spDateTimeOriginal(), utc(2021, 7, 4, 1, 30));
}

TEST(TimeZoneSheetModel, ConfirmingWithoutChangesRegistersAndPostsNothing) {
    SheetFixture f;
    MySingleFolder folder(f.engines.hub, QStringLiteral("/tmp/tz"), false);
    addStamped(folder, QStringLiteral("a.jpg"), "2021:07:04 10:30:00", TimeZone::system());
    f.sheet.openPickerForFolder(&folder);
    EXPECT_FALSE(f.sheet.sourceTimeZones());
    EXPECT_FALSE(f.sheet.confirmPicker());
    EXPECT_FALSE(f.engines.hub.undo.canUndo());
    EXPECT_TRUE(f.engines.changes.kinds.empty());
}

TEST(TimeZoneSheetModel, WritersOfTheWorkingMapsAndTheSheetUndo) {
    SheetFixture f;
    MySingleFolder folder(f.engines.hub, QStringLiteral("/tmp/tz"), false);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        addStamped(folder, QString::fromLatin1(name), "2021:07:04 10:30:00", TimeZone::system());
    }
    f.sheet.openPickerForFolder(&folder);

    f.sheet.completeSelectZone(QStringLiteral("Europe/Paris"), Selector::SourceFolder);
    EXPECT_EQ(f.sheet.sourceTimeZones()->defaultName(), QStringLiteral("Europe/Paris"));
    // The system zone as the folder source is the missing default; "_SYSTEM" as target is stored.
    f.sheet.completeSelectZone(FolderZoneMap::kSystem, Selector::SourceFolder);
    EXPECT_TRUE(f.sheet.sourceTimeZones()->defaultName().isNull());
    f.sheet.completeSelectZone(FolderZoneMap::kSystem, Selector::TargetFolder);
    EXPECT_EQ(f.sheet.targetTimeZones()->defaultName(), FolderZoneMap::kSystem);

    // Own entries: different names or names mixed with none summarise as "_MULTIPLE".
    f.sheet.setSelectedRows({0});
    f.sheet.completeSelectZone(QStringLiteral("Asia/Tokyo"), Selector::SourceSelection);
    f.sheet.setSelectedRows({1});
    f.sheet.completeSelectZone(QStringLiteral("America/New_York"), Selector::SourceSelection);
    f.sheet.setSelectedRows({0, 1});
    EXPECT_EQ(f.sheet.tempSourceZoneNameForSelection(), FolderZoneMap::kMultiple);
    f.sheet.setSelectedRows({1, 2});
    EXPECT_EQ(f.sheet.tempSourceZoneNameForSelection(), FolderZoneMap::kMultiple);
    f.sheet.setSelectedRows({2});
    EXPECT_TRUE(f.sheet.tempSourceZoneNameForSelection().isNull());
    EXPECT_EQ(f.sheet.tempTargetZoneNameForSelection(), FolderZoneMap::kUnchanged);

    // Following the folder removes the selected rows' entries; with no rows it is still an undoable step.
    f.sheet.setSelectedRows({0, 1});
    f.sheet.completeSelectZone(FolderZoneMap::kUnchanged, Selector::SourceSelection);
    EXPECT_TRUE(f.sheet.tempSourceZoneNameForSelection().isNull());
    f.sheet.setSelectedRows({});
    f.sheet.completeSelectZone(FolderZoneMap::kUnchanged, Selector::SourceSelection);
    EXPECT_EQ(f.sheet.undoManager().undoActionName(),
              platform::localized(QStringLiteral("tzc_ui_undoRedo_sourceSelection")));

    // The sheet's undo restores the working map and reselects the rows the choice concerned.
    f.sheet.undoManager().undo();
    f.sheet.undoManager().undo();
    EXPECT_EQ(f.peers.tableSelection, (std::set<size_t>{0, 1}));
    EXPECT_EQ(f.sheet.tempSourceZoneNameForSelection(), FolderZoneMap::kMultiple);
    f.sheet.undoManager().redo();
    EXPECT_TRUE(f.sheet.tempSourceZoneNameForSelection().isNull());

    // Nothing reaches the folder or the application's undo manager before OK; cancel drops the sheet's history.
    EXPECT_FALSE(folder.sourceTimeZones());
    EXPECT_FALSE(f.engines.hub.undo.canUndo());
    f.sheet.abortPicker();
    EXPECT_FALSE(f.sheet.undoManager().canUndo());
    EXPECT_FALSE(folder.sourceTimeZones());
}

TEST(TimeZoneSheetModel, CleanComponentsAndBack) {
    EXPECT_EQ(TimeZoneSheetModel::cleanComponent(QStringLiteral("America/Argentina/Buenos_Aires")),
              QStringLiteral("America / Argentina / Buenos Aires"));
    EXPECT_EQ(TimeZoneSheetModel::unCleanComponent(QStringLiteral("America / Argentina / Buenos Aires")),
              QStringLiteral("America/Argentina/Buenos_Aires"));
    EXPECT_EQ(TimeZoneSheetModel::unCleanComponent(QStringLiteral("Berlin (Europe / Berlin)")),
              QStringLiteral("Europe/Berlin"));
    EXPECT_TRUE(TimeZoneSheetModel::unCleanComponent(QStringLiteral("Nowhere / At All")).isNull());
}

// 2021-10-31 02:30 happens twice in Berlin. In UTC the stamp is not ambiguous; with Berlin as the source the row
// offers the alternative (the earlier instant), the choice is undone in the sheet and reaches the item on OK.
TEST(TimeZoneSheetModel, AmbiguousRowOffersTheAlternativeReading) {
    SheetFixture f;
    MySingleFolder folder(f.engines.hub, QStringLiteral("/tmp/tz"), false);
    MySinglePic* pic = addStamped(folder, QStringLiteral("a.jpg"), "2021:10:31 02:30:00", TimeZone::system());
    f.sheet.openPickerForFolder(&folder);
    EXPECT_FALSE(f.sheet.prepareContextMenu(0).ambiguityItemVisible);

    f.sheet.completeSelectZone(QStringLiteral("Europe/Berlin"), Selector::SourceFolder);
    EXPECT_EQ(f.sheet.datesForRow(0).dateInSource, utc(2021, 10, 31, 1, 30));   // the later instant, +01:00
    EXPECT_TRUE(f.sheet.datesForRow(0).dstAmbiguousAtImport.any());
    const TimeZoneSheetModel::ContextMenuState menu = f.sheet.prepareContextMenu(0);
    EXPECT_TRUE(menu.ambiguityItemVisible);
    EXPECT_TRUE(menu.selectItemsVisible);   // the clicked row is not selected
    EXPECT_EQ(menu.ambiguityTitleKey, QStringLiteral("ambiguityCorrection_mainMenu_single"));
    const std::vector<TimeZoneSheetModel::MenuEntry> entries = f.sheet.ambiguityMenu();
    ASSERT_EQ(entries.size(), 2u);   // the header and the choice for all stamps
    EXPECT_TRUE(entries[0].isHeader);
    EXPECT_EQ(entries[1].tag, 1);
    EXPECT_EQ(entries[1].state, TimeZoneSheetModel::CheckState::Off);

    f.sheet.useAmbiguityAlternative(1, entries[1].state);
    EXPECT_EQ(f.sheet.rows()[0].usesAltTimeAtAmbiguityReason, 1);
    EXPECT_EQ(f.sheet.datesForRow(0).dateInSource, utc(2021, 10, 31, 0, 30));   // the earlier instant, +02:00
    f.sheet.undoManager().undo();
    EXPECT_EQ(f.sheet.rows()[0].usesAltTimeAtAmbiguityReason, 0);
    EXPECT_EQ(f.peers.tableSelection, std::set<size_t>{0});
    f.sheet.undoManager().redo();
    EXPECT_EQ(f.sheet.rows()[0].usesAltTimeAtAmbiguityReason, 1);

    ASSERT_TRUE(f.sheet.confirmPicker());
    EXPECT_EQ(pic->zones().usesAltTimeAtAmbiguityReason(), 1);
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), utc(2021, 10, 31, 0, 30));
    EXPECT_EQ(f.engines.hub.undo.undoActionName(),
              QStringLiteral("%1 %2 %3")
                  .arg(platform::localized(QStringLiteral("tzc_ui_undoRedo_full")),
                       platform::localized(QStringLiteral("and")),
                       platform::localized(QStringLiteral("ambiguityCorrection_undoRedo"))));
    f.engines.hub.undo.undo();
    EXPECT_EQ(pic->zones().usesAltTimeAtAmbiguityReason(), 0);
    EXPECT_EQ(pic->dates().spDateTimeOriginal(), utc(2021, 10, 31, 2, 30));
    EXPECT_FALSE(folder.sourceTimeZones() && !folder.sourceTimeZones()->defaultName().isNull());
}

// An item whose stamp carries +09:00 disagrees with a UTC source zone and agrees with Tokyo. When another row's
// daylight-saving choice changes in the same confirmation, the date differences checked afterwards must use the
// stored Tokyo maps, not the UTC maps the folder had before.
TEST(TimeZoneSheetModel, DateDifferencesAreCheckedInTheZonesStoredByTheConfirmation) {
    SheetFixture f;
    MySingleFolder folder(f.engines.hub, QStringLiteral("/tmp/tz"), false);
    addStamped(folder, QStringLiteral("a.jpg"), "2021:07:04 09:00:00", TimeZone::system());
    MySinglePic* offsetItem =
        addStamped(folder, QStringLiteral("b.jpg"), "2021:07:04 18:00:00", TimeZone::system(), "+09:00");
    offsetItem->zones().validateDateDifferences();
    ASSERT_TRUE(offsetItem->zones().majorDateDifferenceType().has(MajorDateDifference::EmbeddedZoneDisagrees));

    f.sheet.openPickerForFolder(&folder);
    f.sheet.completeSelectZone(QStringLiteral("Asia/Tokyo"), Selector::SourceFolder);
    f.sheet.applyAmbiguityCorrections({{0, 1, 0}});
    ASSERT_TRUE(f.sheet.confirmPicker());
    EXPECT_FALSE(offsetItem->zones().majorDateDifferenceType().has(MajorDateDifference::EmbeddedZoneDisagrees));
}

TEST(TimeZoneSheetModel, CancelHandsTheSelectionBackWhereTheTimelineShowsIt) {
    SheetFixture f;
    MySingleFolder folder(f.engines.hub, QStringLiteral("/tmp/tz"), false);
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
        addStamped(folder, QString::fromLatin1(name), "2021:07:04 10:30:00", TimeZone::system());
    }
    const std::vector<MySinglePic*> pics = folder.sfPicDetails_fullArray();
    f.engines.timeline.selection = pics[2];
    f.sheet.openPickerForFolder(&folder);
    EXPECT_EQ(f.sheet.selectedRows(), std::set<size_t>{2});   // the application-wide selection is preselected

    // Several rows in folder mode: only the main item is selected.
    f.sheet.setSelectedRows({0, 1});
    f.sheet.abortPicker();
    EXPECT_EQ(f.engines.timeline.selection, pics[0]);
    EXPECT_TRUE(f.engines.timeline.multi.empty());
    EXPECT_FALSE(f.sheet.isOpen());
}

// Sorting moves the rows under the sheet's undo steps: a step taken before the sort must come back on the same items
// (their zone entry, their daylight-saving choice, the reselected rows), not on whatever rows now stand where they
// stood.
TEST(TimeZoneSheetModel, SortingKeepsTheSelectionAndTheUndoStepsOnTheirItems) {
    SheetFixture f;
    MySingleFolder folder(f.engines.hub, QStringLiteral("/tmp/tz"), false);
    MySinglePic* a = addStamped(folder, QStringLiteral("a.jpg"), "2021:07:04 12:00:00", TimeZone::system());
    MySinglePic* b = addStamped(folder, QStringLiteral("b.jpg"), "2021:07:04 09:00:00", TimeZone::system());
    MySinglePic* c = addStamped(folder, QStringLiteral("c.jpg"), "2021:07:04 15:00:00", TimeZone::system());
    f.sheet.openPickerForFolder(&folder);
    ASSERT_EQ(f.sheet.rows()[0].pic, a);
    EXPECT_TRUE(f.sheet.canArrangeTableView(0));
    EXPECT_FALSE(f.sheet.canArrangeTableView(1));   // nothing unsaved: the dates after are the dates before

    f.sheet.setSelectedRows({0});
    f.sheet.completeSelectZone(QStringLiteral("Asia/Tokyo"), Selector::SourceSelection);
    f.sheet.applyAmbiguityCorrections({{0, 1, 0}});
    f.sheet.arrangeTableView(0);
    const auto order = [&f] {
        std::vector<MySinglePic*> pics;
        for (const TimeZoneTableRow& row : f.sheet.rows()) {
            pics.push_back(row.pic);
        }
        return pics;
    };
    // a read in Tokyo is 03:00 UTC, before b at 09:00.
    EXPECT_EQ(order(), (std::vector<MySinglePic*>{a, b, c}));
    f.sheet.arrangeTableView(1);
    EXPECT_EQ(order(), (std::vector<MySinglePic*>{a, b, c}));
    f.sheet.undoManager().undo();   // the daylight-saving choice: back to a's default reading
    EXPECT_EQ(f.sheet.rows()[0].usesAltTimeAtAmbiguityReason, 0);
    f.sheet.undoManager().undo();   // a's Tokyo entry
    EXPECT_FALSE(f.sheet.sourceTimeZones() && !f.sheet.sourceTimeZones()->ownNameForPic(*a).isNull());
    f.sheet.arrangeTableView(0);
    EXPECT_EQ(order(), (std::vector<MySinglePic*>{b, a, c}));
    EXPECT_EQ(f.sheet.selectedTableObjects(), std::vector<MySinglePic*>{a});
    EXPECT_EQ(f.peers.tableSelection, std::set<size_t>{1});

    f.sheet.undoManager().redo();   // a's Tokyo entry again, though a now stands in row 1
    ASSERT_TRUE(f.sheet.sourceTimeZones());
    EXPECT_EQ(f.sheet.sourceTimeZones()->ownNameForPic(*a), QStringLiteral("Asia/Tokyo"));
    EXPECT_TRUE(f.sheet.sourceTimeZones()->ownNameForPic(*b).isNull());
    EXPECT_EQ(f.peers.tableSelection, std::set<size_t>{1});
    f.sheet.undoManager().redo();
    EXPECT_EQ(f.sheet.rows()[1].usesAltTimeAtAmbiguityReason, 1);
    EXPECT_EQ(f.sheet.rows()[0].usesAltTimeAtAmbiguityReason, 0);
    f.sheet.reallyAbort();
}

// The submenu over a pair whose two stamps are ambiguous and a single ambiguous item: every kind of choice is offered,
// each acts only on its own stamps (masters, dependents, whole groups), and the choices reach master and dependent on
// OK.
TEST(TimeZoneSheetModel, AmbiguityChoicesForMastersDependentsAndWholeGroups) {
    SheetFixture f;
    MySingleFolder folder(f.engines.hub, QStringLiteral("/tmp/tz"), false);
    MySinglePic* raw = addStamped(folder, QStringLiteral("a.cr2"), "2021:10:31 02:30:00", TimeZone::system());
    MySinglePic* jpeg = stamped(folder_testing::addDependent(folder, *raw, QStringLiteral("a.jpg")),
                                "2021:10:31 02:40:00", TimeZone::system());
    MySinglePic* single = addStamped(folder, QStringLiteral("b.jpg"), "2021:10:31 02:50:00", TimeZone::system());
    f.sheet.openPickerForFolder(&folder);
    ASSERT_EQ(f.sheet.rows().size(), 2u);   // the dependent rides with its master
    f.sheet.completeSelectZone(QStringLiteral("Europe/Berlin"), Selector::SourceFolder);
    f.sheet.setSelectedRows({0, 1});
    EXPECT_FALSE(f.sheet.prepareContextMenu(0).selectItemsVisible);   // a selected row: the whole selection

    const auto choices = [&f] {
        f.sheet.prepareContextMenu(0);
        std::map<int64_t, TimeZoneSheetModel::CheckState> states;
        for (const TimeZoneSheetModel::MenuEntry& entry : f.sheet.ambiguityMenu()) {
            if (!entry.isHeader && !entry.isSeparator) {
                states[entry.tag] = entry.state;
            }
        }
        return states;
    };
    const auto pairs = [&f] {
        return std::vector<std::pair<int64_t, int64_t>>{
            {f.sheet.rows()[0].usesAltTimeAtAmbiguityReason, f.sheet.rows()[0].usesAltTimeAtAmbiguityReason_dep},
            {f.sheet.rows()[1].usesAltTimeAtAmbiguityReason, f.sheet.rows()[1].usesAltTimeAtAmbiguityReason_dep}};
    };
    using State = TimeZoneSheetModel::CheckState;
    using Pairs = std::vector<std::pair<int64_t, int64_t>>;
    f.sheet.prepareContextMenu(0);
    const std::vector<TimeZoneSheetModel::MenuEntry> menu = f.sheet.ambiguityMenu();
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(menu.front().title,
              QStringLiteral("%1 (2 %2 + 1 %3):")
                  .arg(platform::localized(QStringLiteral("ambiguityCorrection_subMenu_all")),
                       platform::localized(QStringLiteral("ambiguityCorrection_subMenu_files")),
                       platform::localized(QStringLiteral("ambiguityCorrection_subMenu_dependent"))));
    EXPECT_EQ(choices(),
              (std::map<int64_t, State>{{1, State::Off}, {2, State::Off}, {3, State::Off}, {4, State::Off}}));

    // Masters only: the single item is no master and the dependent stays.
    f.sheet.useAmbiguityAlternative(2, State::Off);
    EXPECT_EQ(pairs(), (Pairs{{1, 0}, {0, 0}}));
    EXPECT_EQ(choices(),
              (std::map<int64_t, State>{{1, State::Mixed}, {2, State::On}, {3, State::Off}, {4, State::Off}}));
    // A mixed choice turns every stamp to the alternative; dependents only then turn the dependent back.
    f.sheet.useAmbiguityAlternative(1, State::Mixed);
    EXPECT_EQ(pairs(), (Pairs{{1, 1}, {1, 0}}));
    f.sheet.prepareContextMenu(0);
    f.sheet.useAmbiguityAlternative(3, State::On);
    EXPECT_EQ(pairs(), (Pairs{{1, 0}, {1, 0}}));
    // Whole groups: only the pair, both members.
    f.sheet.prepareContextMenu(0);
    f.sheet.useAmbiguityAlternative(4, State::Off);
    EXPECT_EQ(pairs(), (Pairs{{1, 1}, {1, 0}}));
    f.sheet.undoManager().undo();
    EXPECT_EQ(pairs(), (Pairs{{1, 0}, {1, 0}}));
    f.sheet.undoManager().redo();

    ASSERT_TRUE(f.sheet.confirmPicker());
    EXPECT_EQ(raw->zones().usesAltTimeAtAmbiguityReason(), 1);
    EXPECT_EQ(jpeg->zones().usesAltTimeAtAmbiguityReason(), 1);
    EXPECT_EQ(single->zones().usesAltTimeAtAmbiguityReason(), 1);
    EXPECT_EQ(jpeg->dates().spDateTimeOriginal(), utc(2021, 10, 31, 0, 40));   // the earlier instant, +02:00
}

// Several selected folders are corrected as one: one undo step holds a record per member folder, and undo gives each
// member its own maps back.
TEST(TimeZoneSheetModel, CompoundFolderIsOneStepWithARecordPerMember) {
    SheetFixture f;
    MySingleFolder berlin(f.engines.hub, QStringLiteral("/tmp/tz-a"), false);
    MySingleFolder newYork(f.engines.hub, QStringLiteral("/tmp/tz-b"), false);
    berlin.setTimeZonesDefaultName(false, QStringLiteral("Europe/Berlin"));
    newYork.setTimeZonesDefaultName(false, QStringLiteral("America/New_York"));
    addStamped(berlin, QStringLiteral("a.jpg"), "2021:07:04 10:30:00", zoneNamed("Europe/Berlin"));
    addStamped(newYork, QStringLiteral("b.jpg"), "2021:07:04 10:30:00", zoneNamed("America/New_York"));
    MyCompoundFolder both(f.engines.hub, {&berlin, &newYork});

    f.sheet.openPickerForFolder(&both);
    ASSERT_EQ(f.sheet.rows().size(), 2u);
    f.sheet.completeSelectZone(QStringLiteral("Asia/Tokyo"), Selector::SourceFolder);
    const auto changed = f.sheet.confirmPicker();
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->size(), 2);
    EXPECT_EQ(berlin.changedSourceTimeZoneNameForAllPics(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(newYork.changedSourceTimeZoneNameForAllPics(), QStringLiteral("Asia/Tokyo"));

    f.engines.hub.undo.undo();
    EXPECT_EQ(berlin.changedSourceTimeZoneNameForAllPics(), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(newYork.changedSourceTimeZoneNameForAllPics(), QStringLiteral("America/New_York"));
    EXPECT_FALSE(f.engines.hub.undo.canUndo());   // both records were one step
    f.engines.hub.undo.redo();
    EXPECT_EQ(newYork.changedSourceTimeZoneNameForAllPics(), QStringLiteral("Asia/Tokyo"));
}

// Two folders whose sources differ, both leaving the target to their own source: a new target for one item changes
// that item alone; every other item stays without a zone change to save.
TEST(TimeZoneSheetModel, TargetLeftToEachFoldersSourceChangesOnlyTheChosenItem) {
    SheetFixture f;
    MySingleFolder berlin(f.engines.hub, QStringLiteral("/tmp/tz-a"), false);
    MySingleFolder newYork(f.engines.hub, QStringLiteral("/tmp/tz-b"), false);
    std::vector<MySinglePic*> pics;
    for (auto* folder : {&berlin, &newYork}) {
        const char* zone = folder == &berlin ? "Europe/Berlin" : "America/New_York";
        folder->setTimeZonesDefaultName(false, QString::fromLatin1(zone));
        folder->setTimeZonesDefaultName(true, FolderZoneMap::kUnchangedLeftFolder);
        for (const char* name : {"a.jpg", "b.jpg"}) {
            pics.push_back(addStamped(*folder, QString::fromLatin1(name), "2021:07:04 10:30:00", zoneNamed(zone)));
        }
    }
    MyCompoundFolder both(f.engines.hub, {&berlin, &newYork});
    f.sheet.openPickerForFolder(&both);
    ASSERT_EQ(f.sheet.rows().size(), 4u);
    f.sheet.setSelectedRows(f.sheet.rowsOf({pics[2]}));
    f.sheet.completeSelectZone(QStringLiteral("Asia/Tokyo"), Selector::TargetSelection);
    const auto changed = f.sheet.confirmPicker();
    ASSERT_TRUE(changed);
    EXPECT_EQ(*changed, QSet<MySinglePic*>{pics[2]});
    for (MySinglePic* pic : pics) {
        EXPECT_EQ(pic->zones().isUnsavedDueToTZC(), pic == pics[2]) << pic->spName().toStdString();
    }
}

// Without a preselection the sheet opens on the first shown item whose group disagrees much, else on the first that
// disagrees a little; the texts above the pop-ups speak of one folder or of several, and name the folder's zones.
TEST(TimeZoneSheetModel, OpeningCentresADisagreeingGroupAndNamesTheFolderAndItsZones) {
    SheetFixture f;
    MySingleFolder folder(f.engines.hub, QStringLiteral("/tmp/tz-trip"), false);
    std::vector<MySinglePic*> pics;
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) {
        pics.push_back(addStamped(folder, QString::fromLatin1(name), "2021:07:04 10:30:00", TimeZone::system()));
        pics.back()->setIndexInFolder_filtered(static_cast<int64_t>(pics.size()) - 1);
    }
    pics[1]->zones().setHasMinorDateDifference(true);
    pics[2]->zones().setMajorDateDifferenceType(MajorDateDifference::GroupMembersApart);
    pics[2]->setIndexInFolder_filtered(-1);   // hidden by a filter: not centred, and the walk ends there
    pics[3]->zones().setMajorDateDifferenceType(MajorDateDifference::GroupMembersApart);
    f.sheet.openPickerForFolder(&folder);
    EXPECT_EQ(f.sheet.rowToCentreAtOpening(), std::optional<size_t>(1));
    EXPECT_EQ(f.sheet.folderTexts().prefix, platform::localized(QStringLiteral("tzc_ui_folder_single")));
    EXPECT_TRUE(f.sheet.folderTexts().name.contains(QStringLiteral("tz-trip")));
    f.sheet.completeSelectZone(QStringLiteral("Europe/Berlin"), Selector::SourceFolder);
    EXPECT_EQ(f.sheet.folderZoneLocName(false), QStringLiteral("Central European Time"));
    f.sheet.completeSelectZone(FolderZoneMap::kUnchangedLeftFolder, Selector::TargetFolder);
    EXPECT_EQ(f.sheet.folderZoneLocName(true), QStringLiteral("Central European Time"));
    f.sheet.completeSelectZone(QStringLiteral("Asia/Tokyo"), Selector::TargetFolder);
    EXPECT_EQ(f.sheet.folderZoneLocName(true), QStringLiteral("Japan Time"));
    f.sheet.reallyAbort();

    pics[2]->setIndexInFolder_filtered(2);
    f.sheet.openPickerForFolder(&folder);
    EXPECT_EQ(f.sheet.rowToCentreAtOpening(), std::optional<size_t>(2));
    f.sheet.reallyAbort();
    f.engines.timeline.selection = pics[4];
    f.sheet.openPickerForFolder(&folder);
    EXPECT_EQ(f.sheet.rowToCentreAtOpening(), std::optional<size_t>(4));   // the preselection comes first
    f.sheet.reallyAbort();

    MySingleFolder other(f.engines.hub, QStringLiteral("/tmp/tz-other"), false);
    addStamped(other, QStringLiteral("z.jpg"), "2021:07:04 10:30:00", TimeZone::system());
    MyCompoundFolder both(f.engines.hub, {&folder, &other});
    f.engines.timeline.selection = nullptr;
    f.sheet.openPickerForFolder(&both);
    EXPECT_EQ(f.sheet.folderTexts().prefix, platform::localized(QStringLiteral("tzc_ui_folder_compound")));
    EXPECT_EQ(f.sheet.folderTexts().name, platform::localized(QStringLiteral("tzc_ui_folder_compound_count")).arg(2));
    EXPECT_EQ(f.sheet.folderTexts().defaultHint, platform::localized(QStringLiteral("tzc_ui_folder_default_compound")));
    f.sheet.reallyAbort();
}
