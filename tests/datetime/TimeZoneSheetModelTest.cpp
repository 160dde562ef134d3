#include "tests/datetime/DateTestDoubles.h"

#include "datetime/TimeZoneSheetModel.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

using namespace date_testing;
using Selector = TimeZoneSheetModel::Selector;
using Key = MySinglePic::AttributeKey;
using platform::Bytes;
using platform::TimeZone;

namespace {

TimeZone zoneNamed(const char* name) { return TimeZone::named(QString::fromLatin1(name)).value(); }

// An item dated by a recorded EXIF original stamp (with its offset time when given), read in the zone.
MySinglePic* addStamped(MySingleFolder& folder, const QString& name, const char* stamp, const TimeZone& zone,
                        const char* offset = nullptr) {
    MySinglePic* pic = folder_testing::addItem(folder, name, std::nullopt, 1);
    const Bytes data = Bytes(stamp) + '\0';
    pic->setPicAttribute(data, Key::kExifDateTimeOriginalData);
    Bytes offsetData;
    if (offset) {
        offsetData = Bytes(offset) + '\0';
        pic->setPicAttribute(offsetData, Key::kExifOffsetTimeOriginalData);
    }
    const platform::OptionalDate date = offset ? TimestampCodecs::dateFromExifData(data, offsetData)
                                               : TimestampCodecs::dateFromExifData(data, zone);
    pic->setExifDateTimeOriginalOLD(date);
    pic->setSpDateTimeOriginal(date);
    pic->setIndexInFolder_full(folder.count());
    return pic;
}

class RecordingSheetPeers : public TimeZoneSheetPeers {
public:
    void silenceImports() override { ++silenced; }
    void resumeImports() override { --silenced; }
    void selectTableRows(const std::set<size_t>& rows) override { tableSelection = rows; }

    int silenced = 0;
    std::set<size_t> tableSelection;
};

struct SheetFixture {
    SheetFixture() { engines.hub.sheet = &sheet; }
    ~SheetFixture() { engines.hub.sheet = nullptr; }

    media_testing::ScopedSystemZone system{"UTC"};
    DateEngines engines;
    RecordingSheetPeers peers;
    TimeZoneSheetModel sheet{peers, engines.timeline, engines.singleChanges};
};

} // namespace

// Berlin to Tokyo on a folder: every local stamp is read again 7 hours earlier (summer time, +02:00 to +09:00); the
// application's undo puts the Berlin maps and dates back, redo Tokyo again.
TEST(TimeZoneSheetModel, SourceZoneChangeMovesLocalStampsByTheZoneDifferenceAndUndoes) {
    SheetFixture f;
    const TimeZone berlin = zoneNamed("Europe/Berlin");
    MySingleFolder folder(QStringLiteral("/tmp/tz"), false);
    folder.setTimeZonesDefaultName(false, QStringLiteral("Europe/Berlin"));
    MySinglePic* a = addStamped(folder, QStringLiteral("a.jpg"), "2021:07:04 10:30:00", berlin);
    MySinglePic* b = addStamped(folder, QStringLiteral("b.jpg"), "2021:07:04 12:00:00", berlin);
    const auto berlinA = a->spDateTimeOriginal();
    const auto berlinB = b->spDateTimeOriginal();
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
    EXPECT_EQ(a->spDateTimeOriginal(), berlinA->addingTimeInterval(-7 * 3600));
    EXPECT_EQ(b->spDateTimeOriginal(), berlinB->addingTimeInterval(-7 * 3600));
    EXPECT_EQ(folder.changedSourceTimeZoneNameForAllPics(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(f.engines.changes.kinds, std::vector<int64_t>{3});
    EXPECT_EQ(f.engines.hub.undo.undoActionName(), platform::localized(QStringLiteral("tzc_ui_undoRedo_full")));

    f.engines.hub.undo.undo();
    EXPECT_EQ(folder.changedSourceTimeZoneNameForAllPics(), QStringLiteral("Europe/Berlin"));
    EXPECT_EQ(a->spDateTimeOriginal(), berlinA);
    EXPECT_EQ(b->spDateTimeOriginal(), berlinB);
    f.engines.hub.undo.redo();
    EXPECT_EQ(folder.changedSourceTimeZoneNameForAllPics(), QStringLiteral("Asia/Tokyo"));
    EXPECT_EQ(a->spDateTimeOriginal(), utc(2021, 7, 4, 1, 30));
}

TEST(TimeZoneSheetModel, ConfirmingWithoutChangesRegistersAndPostsNothing) {
    SheetFixture f;
    MySingleFolder folder(QStringLiteral("/tmp/tz"), false);
    addStamped(folder, QStringLiteral("a.jpg"), "2021:07:04 10:30:00", TimeZone::system());
    f.sheet.openPickerForFolder(&folder);
    EXPECT_FALSE(f.sheet.sourceTimeZones());
    EXPECT_FALSE(f.sheet.confirmPicker());
    EXPECT_FALSE(f.engines.hub.undo.canUndo());
    EXPECT_TRUE(f.engines.changes.kinds.empty());
}

TEST(TimeZoneSheetModel, WritersOfTheWorkingMapsAndTheSheetUndo) {
    SheetFixture f;
    MySingleFolder folder(QStringLiteral("/tmp/tz"), false);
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
    MySingleFolder folder(QStringLiteral("/tmp/tz"), false);
    MySinglePic* pic = addStamped(folder, QStringLiteral("a.jpg"), "2021:10:31 02:30:00", TimeZone::system());
    f.sheet.openPickerForFolder(&folder);
    EXPECT_FALSE(f.sheet.prepareContextMenu(0).ambiguityItemVisible);

    f.sheet.completeSelectZone(QStringLiteral("Europe/Berlin"), Selector::SourceFolder);
    EXPECT_EQ(f.sheet.datesForRow(0).dateInSource, utc(2021, 10, 31, 1, 30));   // the later instant, +01:00
    EXPECT_NE(f.sheet.datesForRow(0).dstAmbiguousAtImport, 0u);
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
    EXPECT_EQ(pic->usesAltTimeAtAmbiguityReason(), 1);
    EXPECT_EQ(pic->spDateTimeOriginal(), utc(2021, 10, 31, 0, 30));
    EXPECT_EQ(f.engines.hub.undo.undoActionName(),
              QStringLiteral("%1 %2 %3")
                  .arg(platform::localized(QStringLiteral("tzc_ui_undoRedo_full")),
                       platform::localized(QStringLiteral("and")),
                       platform::localized(QStringLiteral("ambiguityCorrection_undoRedo"))));
    f.engines.hub.undo.undo();
    EXPECT_EQ(pic->usesAltTimeAtAmbiguityReason(), 0);
    EXPECT_EQ(pic->spDateTimeOriginal(), utc(2021, 10, 31, 2, 30));
    EXPECT_FALSE(folder.sourceTimeZones() && !folder.sourceTimeZones()->defaultName().isNull());
}

// An item whose stamp carries +09:00 disagrees with a UTC source zone and agrees with Tokyo. When another row's
// daylight-saving choice changes in the same confirmation, the date differences checked afterwards must use the
// stored Tokyo maps, not the UTC maps the folder had before.
TEST(TimeZoneSheetModel, DateDifferencesAreCheckedInTheZonesStoredByTheConfirmation) {
    SheetFixture f;
    MySingleFolder folder(QStringLiteral("/tmp/tz"), false);
    addStamped(folder, QStringLiteral("a.jpg"), "2021:07:04 09:00:00", TimeZone::system());
    MySinglePic* offsetItem =
        addStamped(folder, QStringLiteral("b.jpg"), "2021:07:04 18:00:00", TimeZone::system(), "+09:00");
    offsetItem->validateDateDifferences();
    ASSERT_NE(offsetItem->majorDateDifferenceType() & MySinglePic::MajorDateDifference::kEmbeddedZoneDisagrees, 0u);

    f.sheet.openPickerForFolder(&folder);
    f.sheet.completeSelectZone(QStringLiteral("Asia/Tokyo"), Selector::SourceFolder);
    f.sheet.applyAmbiguityCorrections({{0, 1, 0}});
    ASSERT_TRUE(f.sheet.confirmPicker());
    EXPECT_EQ(offsetItem->majorDateDifferenceType() & MySinglePic::MajorDateDifference::kEmbeddedZoneDisagrees, 0u);
}

TEST(TimeZoneSheetModel, CancelHandsTheSelectionBackWhereTheTimelineShowsIt) {
    SheetFixture f;
    MySingleFolder folder(QStringLiteral("/tmp/tz"), false);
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
    MySingleFolder folder(QStringLiteral("/tmp/tz"), false);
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
