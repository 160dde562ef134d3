#include "media/item/ItemDates.h"
#include "media/item/ItemQueries.h"
#include "tests/lists/ListTestSupport.h"

#include "lists/ListFormats.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

namespace {

using list_columns::Col;
using list_testing::ListFixture;

PicSet picSetOf(std::initializer_list<MySinglePic*> pics) { return PicSet(pics); }

void showColumn(MySelectionListController& c, Col col) { c.toggleColumnVisibility(c.columns().positionOf(col), true); }

// Which items get rows, which are shown and which are marked inactive, by the "all files" option and the filter.
TEST(SelectionListRows, RowSetsFollowTheFilterAndTheAllFilesOption) {
    struct Case {
        const char* name;
        bool showAll;
        bool filtered;
        size_t shown;
        int64_t deactivated;
        bool hasFilteredSet;
    };
    const Case cases[] = {
        {"VisibleOnly", false, true, 4, 0, true},
        {"AllWithFilter", true, true, 6, 2, false},
        {"AllWithoutFilter", true, false, 6, 0, false},
        {"NoFilter", false, false, 6, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f;
        f.hub.prefs.setValue(QStringLiteral("listView_shouldShowAllFilesFromSelectedFolders"), c.showAll);
        if (c.filtered) {
            f.hub.visible = picSetOf({f.items[0], f.items[2], f.items[3], f.items[5]});
        }
        f.controller.refreshSource();
        EXPECT_EQ(f.controller.listSource_full().size(), 6u);
        EXPECT_EQ(f.controller.listSource().size(), c.shown);
        EXPECT_EQ(f.controller.hasDeactivatedRow(), c.deactivated);
        EXPECT_EQ(f.controller.filteredThumbsSet().has_value(), c.hasFilteredSet);
        if (c.deactivated != 0) {
            EXPECT_TRUE(f.controller.rowForPic(f.items[1])->isDeactivated);
            EXPECT_FALSE(f.controller.isRowSelectable(f.controller.rowIndexOf(f.items[1])));
        }
    }
}

TEST(SelectionListRows, NoFolderGivesNoRows) {
    ListFixture f;
    f.hub.folder = nullptr;
    f.controller.refreshSource();
    EXPECT_TRUE(f.controller.listSource().empty());
}

// Values imports left out are loaded after the rows are built, when the shown columns need them: movie durations
// only for the size and duration columns. A loading that leaves values missing shows the grid in place of the list;
// a running loading or a restore starts none.
TEST(SelectionListRows, MissingValuesAreLoadedWhenTheColumnsNeedThem) {
    struct Case {
        int64_t state;   // the folder's loaded state
        bool sizeColumn;   // the media size column shows
        bool loads;
        int64_t stateAfter;
        bool gridInstead;
    };
    const Case cases[] = {
        {0, true, false, 0, false}, {1, false, false, 0, false}, {1, true, true, 0, false},
        {2, false, true, 0, false}, {2, false, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << (c.sizeColumn ? " with" : " without")
                                        << " the size column, " << c.stateAfter << " after");
        ListFixture f;
        f.controller.toggleColumnVisibility(f.controller.columns().positionOf(list_columns::Col::Duration), false);
        f.controller.toggleColumnVisibility(f.controller.columns().positionOf(list_columns::Col::MediaSize),
                                            c.sizeColumn);
        EXPECT_EQ(f.controller.metasStateForLateLoadNecessary(), c.sizeColumn ? 1 : 2);
        f.hub.missingState = c.state;
        f.hub.stateAfterLoading = c.stateAfter;
        f.controller.refreshSource();
        EXPECT_EQ(f.controller.rowCount(), 6);   // the rows come first
        EXPECT_TRUE(f.hub.loadedFolders.empty());
        if (!c.loads) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(f.hub.loadedFolders.empty());
            continue;
        }
        ASSERT_TRUE(testing_support::waitUntil([&] { return f.hub.loadsCompleted == 1; }));
        ASSERT_EQ(f.hub.loadedFolders.size(), 1u);
        EXPECT_EQ(f.hub.loadedFolders.front(), std::vector<MySingleFolder*>{f.folder});
        EXPECT_EQ(f.hub.gridShown, c.gridInstead ? 1 : 0);
    }

    ListFixture f;
    f.hub.missingState = 2;
    f.hub.lateLoadRunning = true;
    EXPECT_TRUE(f.controller.needsFullDataLateLoad());
    f.hub.lateLoadRunning = false;
    f.hub.restoring = true;
    EXPECT_TRUE(f.controller.needsFullDataLateLoad());
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.hub.loadedFolders.empty());
}

// The main row carries its marker only while a multi-selection of two or more exists.
TEST(SelectionListRows, MainRowMarkerNeedsAMultiSelection) {
    ListFixture f;
    f.hub.main = f.items[2];
    f.controller.refreshSource();
    EXPECT_FALSE(f.controller.rowForPic(f.items[2])->isMainRow);
    f.hub.multi = picSetOf({f.items[2], f.items[3]});
    f.controller.refreshSource();
    EXPECT_TRUE(f.controller.rowForPic(f.items[2])->isMainRow);
    EXPECT_FALSE(f.controller.rowForPic(f.items[3])->isMainRow);
}

// Values of the exposure and camera columns as the rows hold them (a key is absent when there is no value).
TEST(SelectionListRows, ExposureAndCameraValues) {
    ListFixture f(4);
    for (Col col : {Col::Make, Col::LensMake, Col::DigiZoom, Col::ExposureBias}) {
        showColumn(f.controller, col);
    }
    f.items[0]->setExifDict({{QStringLiteral("FNumber"), 0.95},
                             {QStringLiteral("FocalLength"), 50.0},
                             {QStringLiteral("ISOSpeedRatings"), QVariantList{1600}},
                             {QStringLiteral("ExposureBiasValue"), 0.7},
                             {QStringLiteral("ExposureTime"), 0.004},
                             {QStringLiteral("LensModel"), QStringLiteral("XF 23mm")}});
    f.items[0]->setTiffDict(
        {{QStringLiteral("Model"), QStringLiteral("  X-T5 ")}, {QStringLiteral("Make"), QStringLiteral("F")}});
    f.items[1]->setExifDict({{QStringLiteral("FNumber"), 0.0},
                             {QStringLiteral("ISOSpeedRatings"), QVariantList{}},
                             {QStringLiteral("ISOSpeed"), 200}});
    f.items[2]->setExifDict({{QStringLiteral("ISOSpeed"), 400}});
    f.controller.refreshSource();
    const ListRowRecord& a = *f.controller.rowForPic(f.items[0]);
    EXPECT_EQ(a.fNumber, 0.95);   // an aperture below 1 is a value
    EXPECT_EQ(a.focalLength, 50.0);
    EXPECT_EQ(a.iso, 1600.0);
    EXPECT_EQ(a.exposureBias, 0.7);
    EXPECT_EQ(a.exposureTime, 0.004);
    EXPECT_EQ(a.model, QStringLiteral("X-T5"));
    EXPECT_EQ(a.make, std::nullopt);   // shorter than two characters
    EXPECT_EQ(a.lensModel, QStringLiteral("XF 23mm"));
    const ListRowRecord& b = *f.controller.rowForPic(f.items[1]);
    EXPECT_EQ(b.fNumber, std::nullopt);
    EXPECT_EQ(b.iso, std::nullopt);   // an empty ratings list wins over the ISO speed
    EXPECT_EQ(f.controller.rowForPic(f.items[2])->iso, 400.0);
}

// A pair whose still has no pixel size takes its partner's; an item with empty date tags shows no old date but keeps
// its new one, also with the new column hidden; a folder that ignores metadata has no dates at all.
TEST(SelectionListRows, SizesAndDatesOfPairsAndUndatedItems) {
    ListFixture f(3);
    MySinglePic* raw = folder_testing::addDependent(*f.folder, *f.items[0], QStringLiteral("N0.CR2"));
    raw->setPivImageWidth(6000);
    raw->setPivImageHeight(4000);
    f.items[1]->setSpType(DateSource::EmptyModifyFileDate);
    f.controller.toggleColumnVisibility(f.controller.columns().positionOf(Col::New), false);
    f.controller.refreshSource();
    const ListRowRecord& pair = *f.controller.rowForPic(f.items[0]);
    EXPECT_TRUE(pair.mediaSize_isJustDep);
    EXPECT_EQ(pair.mediaSize, 24.0);
    EXPECT_EQ(pair.mediaType, 2);
    const ListRowRecord& undated = *f.controller.rowForPic(f.items[1]);
    EXPECT_EQ(undated.old_sort, platform::Date::distantPast());
    EXPECT_TRUE(undated.new_sort.has_value());
    EXPECT_FALSE(f.controller.rowForPic(f.items[2])->newDate.has_value());   // the new column is hidden
}

std::vector<QString> sortedNames(ListFixture& f, std::vector<ListSortDescriptor> sort) {
    f.controller.setSortDescriptors(std::move(sort));
    return f.shownNames();
}

// Rows without a value follow the others in natural order in both directions; equal values keep their natural order,
// reversed for descending dates, names and sizes; the type groups from movies down whatever the direction.
TEST(SelectionListSorting, OrdersTiesAndMissingValues) {
    ListFixture f(5);
    const QString lenses[] = {QStringLiteral("B 50mm"), QString(), QStringLiteral("A 35mm"), QString(),
                              QStringLiteral("Z 10mm")};
    for (int i = 0; i < 5; ++i) {
        if (!lenses[i].isEmpty()) {
            f.items[i]->setExifDict({{QStringLiteral("LensModel"), lenses[i]}});
        }
    }
    f.items[1]->dates().setSpDateTimeOriginal(f.items[3]->dates().spDateTimeOriginal());   // N1 and N3 share a date
    f.controller.refreshSource();
    const auto names = [](std::initializer_list<const char*> list) {
        std::vector<QString> v;
        for (const char* n : list) {
            v.push_back(QString::fromLatin1(n));
        }
        return v;
    };
    EXPECT_EQ(sortedNames(f, {{QStringLiteral("lensModel"), false}}),
              names({"N4.JPG", "N0.JPG", "N2.JPG", "N1.JPG", "N3.JPG"}));
    EXPECT_EQ(sortedNames(f, {{QStringLiteral("lensModel"), true}}),
              names({"N2.JPG", "N0.JPG", "N4.JPG", "N1.JPG", "N3.JPG"}));
    const std::vector<QString> descending = sortedNames(f, {{QStringLiteral("new"), false}});
    const auto n1 = std::find(descending.cbegin(), descending.cend(), QStringLiteral("N1.JPG"));
    const auto n3 = std::find(descending.cbegin(), descending.cend(), QStringLiteral("N3.JPG"));
    EXPECT_LT(n3, n1);   // equal dates in reversed natural order
    EXPECT_EQ(sortedNames(f, {{QStringLiteral("idx"), false}}),
              names({"N4.JPG", "N3.JPG", "N2.JPG", "N1.JPG", "N0.JPG"}));
    EXPECT_TRUE(f.controller.needsSpecialListViewOrder());
    f.controller.setSortDescriptors({{QStringLiteral("idx"), true}});
    EXPECT_FALSE(f.controller.needsSpecialListViewOrder());
}

TEST(SelectionListSorting, TypesGroupFromMoviesDownAndRatingStartsWithKeepers) {
    ListFixture f(4);
    folder_testing::addDependent(*f.folder, *f.items[1], QStringLiteral("N1.MOV"), DateSource::MovieHeaderCreation);
    folder_testing::addDependent(*f.folder, *f.items[2], QStringLiteral("N2.CR2"));
    f.items[3]->setSpType(DateSource::MovieHeaderCreation);
    f.items[0]->setIsKeeper(true);
    f.controller.refreshSource();
    const std::vector<QString> expected = {QStringLiteral("N3.JPG"), QStringLiteral("N2.JPG"), QStringLiteral("N1.JPG"),
                                           QStringLiteral("N0.JPG")};
    EXPECT_EQ(sortedNames(f, {{QStringLiteral("mediaType"), true}}), expected);
    EXPECT_EQ(sortedNames(f, {{QStringLiteral("mediaType"), false}}), expected);
    f.controller.setSortDescriptors({{QStringLiteral("idx"), false}});
    f.controller.headerClicked(Col::Rating);
    EXPECT_EQ(f.controller.sortDescriptors().front(), (ListSortDescriptor{QStringLiteral("rating"), false}));
    EXPECT_EQ(f.shownNames().front(), QStringLiteral("N0.JPG"));
    f.controller.headerClicked(Col::Rating);
    EXPECT_TRUE(f.controller.sortDescriptors().front().ascending);
}

// Applying a stored record: size values with their fall-backs and limits, the name width whole, unknown columns
// skipped, columns the record does not name hidden, the thumbnail column always back.
TEST(SelectionListSettings, ChangeToPrefsAppliesAndChecksTheRecord) {
    ListFixture f;
    QVariantMap record;
    record.insert(QStringLiteral("listView_rowHeight"), 200);
    record.insert(QStringLiteral("listView_rowHeight_split"), 10);
    record.insert(QStringLiteral("listView_autoColCustomMinWidth"), 163.7);
    record.insert(QStringLiteral("listView_shouldHideFileExtensions"), true);
    record.insert(QStringLiteral("sortKey"), QStringLiteral("name"));
    record.insert(QStringLiteral("sortAscending"), false);
    const auto entry = [](const char* id, bool hidden, double width) {
        return QVariantMap{{QStringLiteral("id"), QString::fromLatin1(id)},
                           {QStringLiteral("isHidden"), hidden},
                           {QStringLiteral("width"), width}};
    };
    record.insert(QStringLiteral("colsArray"),
                  QVariantList{entry("name", false, 300), entry("nosuchcolumn", false, 50), entry("idx", false, -5),
                               entry("thumb", true, 80), entry("model", false, 1e9)});
    f.controller.changeToPrefs(record);
    const platform::UserDefaults& d = f.hub.prefs;
    EXPECT_EQ(d.integerForKey(QStringLiteral("listView_rowHeight")), 120);
    EXPECT_EQ(d.integerForKey(QStringLiteral("listView_rowHeight_FUS")), 120);
    EXPECT_EQ(d.integerForKey(QStringLiteral("listView_rowHeight_split")), 30);
    EXPECT_EQ(d.integerForKey(QStringLiteral("listView_rowHeight_split_FUS")), 30);
    EXPECT_EQ(d.value(QStringLiteral("listView_autoColCustomMinWidth")).toLongLong(), 163);
    EXPECT_TRUE(d.boolForKey(QStringLiteral("listView_shouldHideFileExtensions")));
    const ListColumnModel& cols = f.controller.columns();
    EXPECT_EQ(cols.at(0).col, Col::Name);
    EXPECT_EQ(cols.at(0).width, 300.0);
    EXPECT_EQ(cols.at(1).col, Col::Idx);
    EXPECT_EQ(cols.at(1).width, list_columns::traitsOf(Col::Idx).minWidth);
    EXPECT_EQ(cols.at(2).col, Col::Thumb);
    EXPECT_FALSE(cols.at(2).hidden);
    EXPECT_EQ(cols.at(3).width, list_columns::traitsOf(Col::Model).maxWidth);
    EXPECT_FALSE(f.controller.isShown(Col::New));
    EXPECT_EQ(f.controller.sortDescriptors().front(), (ListSortDescriptor{QStringLiteral("name"), false}));
    // Read back: the same columns, order and sort.
    const QVariantMap saved = f.controller.prefsObject(15.0);
    const QVariantList savedCols = saved.value(QStringLiteral("colsArray")).toList();
    ASSERT_EQ(savedCols.size(), list_columns::kColumnCount);
    EXPECT_EQ(savedCols.first().toMap().value(QStringLiteral("width")).toDouble(), 315.0);
    EXPECT_EQ(saved.value(QStringLiteral("sortKey")).toString(), QStringLiteral("name"));
    EXPECT_FALSE(saved.value(QStringLiteral("sortAscending")).toBool());
}

// Hiding the primary sort column keeps the sort; showing it again while it is still primary sorts by index first.
// The index, name and thumbnail columns cannot be hidden.
TEST(SelectionListSettings, ColumnVisibilityAndSort) {
    ListFixture f;
    f.controller.refreshSource();
    f.controller.headerClicked(Col::Model);
    const int model = f.controller.columns().positionOf(Col::Model);
    f.controller.toggleColumnVisibility(model, false);
    EXPECT_EQ(f.controller.sortDescriptors().front().key, QStringLiteral("model"));
    f.controller.toggleColumnVisibility(model, true);
    EXPECT_EQ(f.controller.sortDescriptors().front(), (ListSortDescriptor{QStringLiteral("idx"), true}));
    for (Col col : {Col::Idx, Col::Name, Col::Thumb}) {
        f.controller.toggleColumnVisibility(f.controller.columns().positionOf(col), false);
        EXPECT_TRUE(f.controller.isShown(col));
    }
}

// The table's selection goes to the timeline: one row is no multi-selection, several rows carry the last activated
// row as main item. The timeline's selection comes back into the table, centred on the main row, but never echoes a
// change the table made itself.
TEST(SelectionListSync, BothDirections) {
    ListFixture f;
    f.controller.refreshSource();
    f.table.selected = {2};
    f.controller.setLastActivatedRow(2);
    f.controller.synchronizeTableToSelection();
    EXPECT_EQ(f.hub.main, f.items[2]);
    EXPECT_TRUE(f.hub.multi.empty());

    int echoes = 0;
    f.hub.onPush = [&] {
        f.table.selected.clear();   // an echo would change the table's selection
        f.controller.changedPicSelectionCurrentIndex();
        echoes += f.table.selected.empty() ? 0 : 1;
    };
    f.table.selected = {1, 2, 3};
    f.controller.setLastActivatedRow(3);
    f.controller.synchronizeTableToSelection();
    EXPECT_EQ(f.hub.multi, picSetOf({f.items[1], f.items[2], f.items[3]}));
    EXPECT_EQ(f.hub.main, f.items[3]);
    EXPECT_EQ(echoes, 0);
    EXPECT_TRUE(f.controller.rowForPic(f.items[3])->isMainRow);

    f.hub.main = f.items[5];
    f.hub.multi = picSetOf({f.items[4], f.items[5]});
    f.controller.changedPicSelectionCurrentIndex();
    EXPECT_EQ(f.table.selected, (std::vector<int>{4, 5}));
    EXPECT_EQ(f.table.centred.back(), 5);
    EXPECT_EQ(f.controller.lastActivatedRow(), 5);
    EXPECT_TRUE(f.controller.rowForPic(f.items[5])->isMainRow);
    EXPECT_FALSE(f.controller.rowForPic(f.items[3])->isMainRow);

    // A filtered-out main item has no row: nothing is selected.
    f.hub.visible = picSetOf({f.items[0], f.items[1]});
    f.controller.refreshSource();
    EXPECT_TRUE(f.table.selected.empty());
    EXPECT_EQ(f.controller.lastActivatedRow(), -1);
}

// The grid's rectangle shows in the table before the timeline has it: its rows are selected at once, the row at the
// rectangle's corner stands for the main row, and once the table held a selection the rows only come into view. The
// timeline's own notice afterwards puts the table back on the timeline's selection, centred; a notice the grid asked
// the list to skip is swallowed and ends that mode.
TEST(SelectionListSync, TheGridsRectangleShowsBeforeTheTimelineHasIt) {
    ListFixture f(8);
    f.controller.refreshSource();
    const int pushes = f.hub.pushes;
    // From an empty table: the first preview centres its corner row.
    f.controller.showRectSelection(f.items[2], picSetOf({f.items[1], f.items[2]}));
    EXPECT_EQ(f.table.selected, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.controller.lastActivatedRow(), 2);
    EXPECT_EQ(f.table.centred, (std::vector<int>{2}));
    EXPECT_TRUE(f.table.broughtIntoView.empty());
    // The rectangle grows upwards: its corner row comes into view without centring.
    f.controller.showRectSelection(f.items[0], picSetOf({f.items[0], f.items[1], f.items[2]}));
    EXPECT_EQ(f.table.selected, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(f.table.broughtIntoView, (std::vector<int>{0}));
    EXPECT_EQ(f.table.centred.size(), 1u);
    EXPECT_TRUE(f.controller.wasFirstTempMainSelected());
    // Nothing went back to the timeline, and the preview left no selection of its own behind.
    EXPECT_EQ(f.hub.pushes, pushes);
    EXPECT_EQ(f.hub.main, nullptr);

    // The timeline commits: its selection shows, centred again.
    f.hub.main = f.items[2];
    f.hub.multi = picSetOf({f.items[0], f.items[1], f.items[2]});
    f.controller.changedPicSelectionCurrentIndex();
    EXPECT_FALSE(f.controller.wasFirstTempMainSelected());
    EXPECT_EQ(f.table.centred.back(), 2);
    EXPECT_EQ(f.controller.lastActivatedRow(), 2);

    // A rectangle covering nothing selects no row; a skipped notice changes nothing and ends the mode.
    f.controller.showRectSelection(nullptr, {});
    EXPECT_TRUE(f.table.selected.empty());
    EXPECT_EQ(f.controller.lastActivatedRow(), -1);
    f.controller.showRectSelection(f.items[6], picSetOf({f.items[6]}));
    EXPECT_EQ(f.table.selected, (std::vector<int>{6}));
    f.controller.selectionListIgnoreNextRefresh();
    f.controller.changedPicSelectionCurrentIndex();
    EXPECT_EQ(f.table.selected, (std::vector<int>{6}));
    EXPECT_FALSE(f.controller.wasFirstTempMainSelected());
}

// The main row goes to the middle of the rows in view unless it is wholly in view already; some moments change that
// rule. Rows are 20 high; the rows in view are 100 to 190 (rows 5 to 8 wholly, row 9 half).
TEST(SelectionListCentring, TheMainRowCentresOnlyWhenNeeded) {
    struct Case {
        const char* name;
        int main;   // the main row
        std::function<void(ListFixture&)> setUp;
        int centred;   // the row centred, -1 none
        int intoView;   // the row only brought into view, -1 none
        bool kept = false;   // the rows stay put, and the table drops a centring it still owes
    };
    const std::vector<Case> cases = {
        {"wholly in view", 6, [](ListFixture&) {}, -1, -1, true},
        {"half in view", 9, [](ListFixture&) {}, 9, -1},
        {"out of view", 12, [](ListFixture&) {}, 12, -1},
        {"in view while the window enters full screen", 6, [](ListFixture& f) { f.hub.fullscreenChanging = true; }, 6,
         -1},
        {"in view while a state is restored", 6, [](ListFixture& f) { f.hub.restoring = true; }, 6, -1},
        {"the previews bar's arrow to the row below", 10, [](ListFixture& f) { f.hub.virtualArrow = true; }, -1, 10},
        {"the previews bar's arrow far off", 14, [](ListFixture& f) { f.hub.virtualArrow = true; }, 14, -1},
        {"a date drag with nothing to preview", 12,
         [](ListFixture& f) { f.hub.setCurrentActionAffectedType(CurrentAction::DateDrag); }, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f(16);
        f.controller.refreshSource();
        f.table.visible = {100.0, 90.0};
        f.table.centred.clear();
        c.setUp(f);
        f.hub.main = f.items[static_cast<size_t>(c.main)];
        f.controller.changedPicSelectionCurrentIndex();
        EXPECT_EQ(f.table.centred, c.centred < 0 ? std::vector<int>{} : std::vector<int>{c.centred});
        EXPECT_EQ(f.table.broughtIntoView, c.intoView < 0 ? std::vector<int>{} : std::vector<int>{c.intoView});
        EXPECT_EQ(f.table.kept, c.kept ? std::vector<int>{c.main} : std::vector<int>{});
    }
    // Asked to, the main row centres even in view; an item without row changes nothing.
    ListFixture f(16);
    f.controller.refreshSource();
    f.table.visible = {100.0, 100.0};
    f.hub.main = f.items[6];
    f.table.centred.clear();
    f.controller.centerMainIfNeeded();
    EXPECT_TRUE(f.table.centred.empty());
    f.controller.centerMain();
    EXPECT_EQ(f.table.centred, (std::vector<int>{6}));
    f.hub.visible = picSetOf({f.items[0]});
    f.controller.refreshSource();
    f.table.centred.clear();
    f.controller.centerPic(f.items[6]);
    EXPECT_TRUE(f.table.centred.empty());
}

// The middle of a view 100 high for a row 20 high at 300: 260 (half a point rounds away); near the ends the rows stay within the table; what
// covers the view's bottom does not count.
TEST(SelectionListCentring, TheMiddleStaysWithinTheRows) {
    struct Case {
        double rowY, viewHeight, covered, contentHeight, expected;
    };
    for (const Case& c : std::vector<Case>{{300, 100, 0, 1000, 260},
                                           {20, 100, 0, 1000, 0},
                                           {980, 100, 0, 1000, 900},
                                           {300, 100, 40, 1000, 280},
                                           {300, 101, 0, 1000, 259},
                                           {40, 400, 0, 200, 0}}) {
        EXPECT_EQ(
            MySelectionListController::centredScrollPosition({c.rowY, 20.0}, c.viewHeight, c.covered, c.contentHeight),
            c.expected)
            << c.rowY << " " << c.viewHeight << " " << c.covered;
    }
}

// What the views keep in view across a change of the main navigation: the main item while its row shows, else the
// item of the row in the middle; the timeline's target when the list is empty. While the navigation swaps the views
// the list centres that item's row rather than the main row.
TEST(SelectionListCentring, TheNavigationKeepsTheListsItemInView) {
    ListFixture f(16);
    f.controller.refreshSource();
    f.table.visible = {100.0, 100.0};   // rows 5 to 9
    f.hub.main = f.items[6];
    EXPECT_EQ(f.controller.picToKeepFocusedDuringMainNavi(), f.items[6]);
    f.hub.main = f.items[9];
    f.table.visible = {110.0, 80.0};   // row 9 just meets the bottom
    EXPECT_EQ(f.controller.picToKeepFocusedDuringMainNavi(), f.items[9]);
    f.hub.main = f.items[12];
    EXPECT_EQ(f.controller.picToKeepFocusedDuringMainNavi(), f.items[7]);   // the row at 150
    f.hub.main = nullptr;
    f.table.visible = {0.0, 0.0};
    EXPECT_EQ(f.controller.picToKeepFocusedDuringMainNavi(), f.items[0]);

    f.hub.main = f.items[2];
    f.hub.naviFocus = f.items[11];
    f.table.centred.clear();
    f.controller.changedPicSelectionCurrentIndex();
    EXPECT_EQ(f.table.centred, (std::vector<int>{2}));   // no change of the navigation: the main row
    f.hub.navigationChanging = true;
    f.controller.synchronizeSelectionToTable();
    EXPECT_EQ(f.table.centred.back(), 11);
    EXPECT_EQ(f.table.selected, (std::vector<int>{2}));
    EXPECT_EQ(f.controller.lastActivatedRow(), 2);

    f.hub.visible = picSetOf({});
    f.hub.target = f.items[3];
    f.controller.refreshSource();
    EXPECT_EQ(f.controller.picToKeepFocusedDuringMainNavi(), f.items[3]);
}

// The previews follow the other timeline: a list with a shelf rebuilds its rows for it, and a list without follows
// it at once.
TEST(SelectionListSync, TheListFollowsThePreviewsToTheOtherTimeline) {
    int first = 0;
    int second = 0;
    for (const bool shelf : {true, false}) {
        SCOPED_TRACE(shelf);
        ListFixture f;
        f.hub.mirrored = &first;
        f.hub.shelf = shelf;
        f.controller.refreshSource();
        const int reloads = f.table.reloads;
        f.hub.mirrored = &second;
        f.hub.main = f.items[4];
        f.controller.changedPicViewAtCurrentIndex();
        EXPECT_EQ(f.table.reloads - reloads, shelf ? 1 : 0);
        f.controller.changedPicSelectionCurrentIndex();
        EXPECT_EQ(f.table.reloads - reloads, shelf ? 1 : 0);
        EXPECT_EQ(f.table.selected, (std::vector<int>{4}));
    }
}

// With rows 3 and 4 inactive the arrows step over them; the ends stay put; the full-screen order skips them.
TEST(SelectionListSync, NavigationSkipsInactiveRows) {
    ListFixture f(8);
    f.hub.prefs.setValue(QStringLiteral("listView_shouldShowAllFilesFromSelectedFolders"), true);
    f.hub.visible = picSetOf({f.items[0], f.items[1], f.items[2], f.items[5], f.items[6], f.items[7]});
    f.controller.refreshSource();
    EXPECT_EQ(f.controller.nextSelectableIdx(true, 2), 5);
    EXPECT_EQ(f.controller.nextSelectableIdx(false, 5), 2);
    EXPECT_EQ(f.controller.nextSelectableIdx(true, 7), 7);
    EXPECT_EQ(f.controller.fspSource().size(), 6u);
    f.controller.setSortDescriptors({{QStringLiteral("name"), false}});
    EXPECT_EQ(f.controller.fspSource().front(), f.items[7]);
    f.controller.selectFirstOrLastBy(false);
    EXPECT_EQ(f.hub.selectedOnly.back(), f.items[0]);   // up from nothing: the last active row in list order
}

// A rating change removes the row of an item that leaves the filter at once and never adds one; with all files
// shown it deactivates the row instead.
TEST(SelectionListLive, RatingChangesRemoveOrDeactivateRows) {
    for (const bool showAll : {false, true}) {
        SCOPED_TRACE(showAll);
        ListFixture f;
        f.hub.prefs.setValue(QStringLiteral("listView_shouldShowAllFilesFromSelectedFolders"), showAll);
        f.hub.visible = picSetOf({f.items[0], f.items[1], f.items[2]});
        f.controller.refreshSource();
        f.hub.setCurrentActionAffectedType(CurrentAction::Rating);
        f.hub.visible = picSetOf({f.items[0], f.items[2], f.items[4]});
        f.hub.affected = {f.items[1], f.items[4]};
        const int reloads = f.table.reloads;
        f.controller.refreshSource();
        EXPECT_GT(f.table.reloads, reloads);
        if (showAll) {
            EXPECT_TRUE(f.controller.rowForPic(f.items[4])->isDeactivated);   // marked now, still inactive
            EXPECT_TRUE(f.controller.rowForPic(f.items[1])->isDeactivated);
            EXPECT_EQ(f.controller.hasDeactivatedRow(), 4);
        } else {
            EXPECT_EQ(f.controller.rowForPic(f.items[1]), nullptr);
            EXPECT_EQ(f.controller.rowIndexOf(f.items[4]), -1);   // no row added until the next full build
            EXPECT_EQ(f.controller.listSource().size(), 2u);
        }
    }
}

// A keyboard move rewrites the rows of the positions it changed and no other: a row outside them keeps what it showed
// (here a date changed without telling the list), the rows are sorted again and the table keeps its selection without
// scrolling. When the row count no longer matches the items, the rows are built anew instead.
TEST(SelectionListLive, AKeyboardMoveRewritesOnlyTheRowsItMoved) {
    struct Case {
        const char* name;
        bool itemLeft;   // an item left the folder meanwhile
        std::vector<QString> names;
    };
    for (const Case& c :
         {Case{"rows as many as items", false, {"N0.JPG", "N1.JPG", "N2.JPG", "N4.JPG", "N5.JPG", "N3.JPG"}},
          Case{"an item fewer", true, {"N0.JPG", "N2.JPG", "N4.JPG", "N5.JPG", "N3.JPG"}}}) {
        SCOPED_TRACE(c.name);
        ListFixture f(6);
        showColumn(f.controller, Col::New);
        f.hub.main = f.items[3];
        f.controller.refreshSource();
        ASSERT_EQ(f.table.selected, std::vector<int>{3});
        f.table.visible = {0.0, 400.0};   // every row in view
        f.table.centred.clear();
        f.table.broughtIntoView.clear();
        const platform::OptionalDate before = f.items[0]->dates().spDateTimeModified();
        f.items[0]->dates().updateSinglePicModificationBy(-30.0);
        // The move: N3 from :03 to :06, after N5; the positions 3 to 5 changed.
        f.items[3]->dates().updateSinglePicModificationBy(3.0);
        f.items[3]->setIndexInSource_full(5);
        f.items[4]->setIndexInSource_full(3);
        f.items[5]->setIndexInSource_full(4);
        f.hub.affected = {f.items[4], f.items[5], f.items[3]};
        if (c.itemLeft) {
            std::erase(f.hub.all, f.items[1]);
        }
        f.hub.setCurrentActionAffectedType(CurrentAction::KeyboardMove);
        const ListRowRecord* moved = f.controller.rowForPic(f.items[3]);
        f.controller.refreshSource();
        EXPECT_EQ(f.shownNames(), c.names);
        const ListRowRecord& row = *f.controller.rowForPic(f.items[3]);
        EXPECT_EQ(row.idx, 6);
        EXPECT_EQ(row.newDate, f.items[3]->dates().spDateTimeModified());
        EXPECT_EQ(f.controller.rowForPic(f.items[4])->idx, 4);
        EXPECT_EQ(f.controller.rowForPic(f.items[0])->newDate,
                  c.itemLeft ? f.items[0]->dates().spDateTimeModified() : before);
        if (!c.itemLeft) {
            EXPECT_EQ(&row, moved);   // the same row, rewritten
        }
        EXPECT_EQ(f.table.selected, std::vector<int>{f.controller.rowIndexOf(f.items[3])});
        EXPECT_TRUE(f.table.centred.empty());
        EXPECT_TRUE(f.table.broughtIntoView.empty());
    }
}

// While the keyboard move is armed, the row of an item it changes marks a new date that differs from the item's date
// at the move's start, in a refresh of the move as in a full build; the refresh at the end, the move no longer
// armed, takes the marks away.
TEST(SelectionListLive, TheKeyboardMoveMarksTheNewDatesOfItsItems) {
    ListFixture f(4);
    showColumn(f.controller, Col::New);
    f.controller.refreshSource();
    const auto marks = [&f] {
        std::vector<bool> marked;
        for (MySinglePic* pic : f.items) {
            marked.push_back(f.controller.rowForPic(pic)->hasTempNew);
        }
        return marked;
    };
    for (MySinglePic* pic : {f.items[1], f.items[2], f.items[3]}) {
        pic->dates().cacheCurrentModDate();
    }
    f.hub.liveMoveArmed = true;
    f.hub.liveMoved = picSetOf({f.items[1], f.items[2]});
    f.items[1]->dates().updateSinglePicModificationBy(10.0);   // moved by the keys
    f.items[3]->dates().updateSinglePicModificationBy(5.0);   // changed otherwise: not the move's
    f.hub.affected = {f.items[1], f.items[2], f.items[3]};
    f.hub.setCurrentActionAffectedType(CurrentAction::KeyboardMove);
    f.controller.refreshSource();
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(f.controller.rowForPic(f.items[1])->newDate, f.items[1]->dates().spDateTimeModified());
    f.hub.setCurrentActionAffectedType(CurrentAction::None);
    f.controller.refreshSource();
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false, false}));

    f.hub.liveMoveArmed = false;
    for (MySinglePic* pic : f.items) {
        pic->dates().clearModDateCache();
    }
    f.hub.setCurrentActionAffectedType(CurrentAction::KeyboardMove);
    f.controller.refreshSource();
    EXPECT_EQ(marks(), (std::vector<bool>(4, false)));
}

// A date drag shows the would-be order and live dates, refreshes the rows the previous step touched too, ignores a
// range beyond its source, and leaves no live values behind.
TEST(SelectionListLive, DateDragSteps) {
    ListFixture f(5);
    showColumn(f.controller, Col::New);
    f.controller.refreshSource();
    f.controller.thumbDragWillStart();
    EXPECT_EQ(f.hub.currentActionAffectedType(), CurrentAction::DateDrag);
    const platform::Date later = platform::Date::fromSecondsSince1970(1'700'000'000);
    f.items[0]->dates().setTempTimeDuringLiveMod(platform::OptionalDate(later));
    f.items[0]->dates().setTempIdxFullDuringLiveMod(4);
    f.hub.affected = {f.items[0]};
    const std::vector<MySinglePic*> moved = {f.items[1], f.items[2], f.items[3], f.items[4], f.items[0]};
    f.controller.thumbDragUpdated(moved, std::nullopt);
    const ListRowRecord& row = *f.controller.rowForPic(f.items[0]);
    EXPECT_EQ(row.new_sort, later);
    EXPECT_TRUE(row.hasTempNew);
    EXPECT_EQ(row.idx, 5);
    // The drag leaves the item again: the next step refreshes its row with the stored date.
    f.items[0]->dates().setTempTimeDuringLiveMod(std::nullopt);
    f.hub.affected = {f.items[1]};
    f.controller.thumbDragUpdated(moved, std::nullopt);
    EXPECT_FALSE(f.controller.rowForPic(f.items[0])->hasTempNew);
    // An update that changes nothing shows the stored order.
    f.controller.thumbDragUpdated(moved, false);
    f.hub.affected = {f.items[4], f.items[0]};
    f.items[4]->setIndexInSource_filtered(40);   // beyond the source
    f.controller.refreshSource();
    f.items[2]->dates().setTempTimeDuringLiveMod(platform::OptionalDate(later));
    f.controller.thumbDragWillEnd(true);
    EXPECT_EQ(f.hub.currentActionAffectedType(), CurrentAction::None);
    for (MySinglePic* pic : f.items) {
        EXPECT_FALSE(pic->dates().tempTimeDuringLiveMod().has_value());
        EXPECT_EQ(pic->dates().tempMoveDateByDuringLiveMod(), 0.0);
    }
}

// A drag step with a drop position counts its range in the would-be order; the step that follows without one counts
// in the shown order. Every row the drag gave would-be places and dates gets its stored ones back all the same.
TEST(SelectionListLive, AStepWithoutDropPositionGivesEveryDraggedRowItsStoredValuesBack) {
    ListFixture f(8);
    showColumn(f.controller, Col::New);
    f.controller.refreshSource();
    f.controller.thumbDragWillStart();
    // N1 goes after N5: the would-be order of the step holds N2 to N6, each at its place in the whole source.
    const std::vector<MySinglePic*> order = {f.items[2], f.items[3], f.items[4], f.items[5], f.items[1], f.items[6]};
    for (size_t i = 0; i < order.size(); ++i) {
        order[i]->dates().setTempIdxFullDuringLiveMod(static_cast<int64_t>(i) + 1);
    }
    f.items[1]->dates().setTempTimeDuringLiveMod(
        platform::OptionalDate(platform::Date::fromSecondsSince1970(1'600'000'005.5)));
    f.hub.affected = {f.items[1]};
    f.controller.thumbDragUpdated(order, std::nullopt);
    ASSERT_EQ(f.controller.rowForPic(f.items[5])->idx, 5);   // its would-be place
    ASSERT_TRUE(f.controller.rowForPic(f.items[1])->hasTempNew);

    // Away from every drop position.
    f.items[1]->dates().setTempTimeDuringLiveMod(std::nullopt);
    f.controller.thumbDragUpdated({f.items[1]}, false);
    for (MySinglePic* pic : f.items) {
        const ListRowRecord& row = *f.controller.rowForPic(pic);
        EXPECT_EQ(row.idx, 1 + mediaItem::indexInSource_full(*pic)) << row.name.toStdString();
        EXPECT_FALSE(row.hasTempNew) << row.name.toStdString();
    }
}

// The stored size is the thumbnail column's width: clamped, stepped by 5, giving the row height.
TEST(SelectionListSizes, SizeValueSteps) {
    ListFixture f;
    f.controller.setSizeValue(118);
    f.controller.increaseSize();
    EXPECT_EQ(f.controller.sizeValue(), 120);
    f.controller.setSizeValue(32);
    f.controller.decreaseSize();
    EXPECT_EQ(f.controller.sizeValue(), 30);
    EXPECT_EQ(f.controller.defaultRowHeight(), 26);
    f.controller.setSizeSituation(true, true);
    EXPECT_EQ(f.controller.rowHeightKey(), QStringLiteral("listView_rowHeight_split_FUS"));
}

// Alone, beside the grid and in full screen the list keeps a size of its own: changing the situation gives the rows
// and the thumbnail column the size last set there (the first size where none was set), and the name column gives or
// takes the difference.
TEST(SelectionListSizes, EachSituationKeepsItsOwnSize) {
    ListFixture f;
    f.controller.refreshSource();
    const int thumb = f.controller.columns().positionOf(list_columns::Col::Thumb);
    const int name = f.controller.columns().positionOf(list_columns::Col::Name);
    const double widths = f.controller.columns().at(thumb).width + f.controller.columns().at(name).width;
    struct Situation {
        bool fullScreen, split;
        const char* key;
        int size;
    };
    const Situation situations[] = {{false, false, "listView_rowHeight", 50},
                                    {false, true, "listView_rowHeight_split", 85},
                                    {true, false, "listView_rowHeight_FUS", 100},
                                    {true, true, "listView_rowHeight_split_FUS", 35}};
    const int first = f.controller.sizeValue();
    for (const Situation& s : situations) {
        SCOPED_TRACE(s.key);
        f.controller.setSizeSituation(s.fullScreen, s.split);
        EXPECT_EQ(f.controller.rowHeightKey(), QLatin1String(s.key));
        EXPECT_EQ(f.controller.sizeValue(), first);
        f.controller.setSizeValue(s.size);
    }
    // Back to each situation, from any other.
    for (const Situation& s : {situations[2], situations[0], situations[3], situations[1], situations[0]}) {
        SCOPED_TRACE(s.key);
        const int rowHeightChanges = f.table.rowHeightChanges;
        f.controller.setSizeSituation(s.fullScreen, s.split);
        EXPECT_EQ(f.controller.sizeValue(), s.size);
        EXPECT_EQ(f.controller.columns().at(thumb).width, s.size);
        EXPECT_EQ(f.controller.columns().at(thumb).width + f.controller.columns().at(name).width, widths);
        EXPECT_EQ(f.controller.defaultRowHeight(), list_formats::rowHeightForThumbWidth(s.size));
        EXPECT_GT(f.table.rowHeightChanges, rowHeightChanges) << "the table does not take the size";
        EXPECT_EQ(f.hub.defaults().integerForKey(QLatin1String(s.key)), s.size);
    }
}

// A new size keeps the main row in the middle while any of it shows, else the row that was in the middle of those in
// view, also when the main row is wholly in view; the selection and the row last activated stay; the name column
// gives or takes what the thumbnails take or give, down to its minimum.
TEST(SelectionListSizes, ANewSizeKeepsItsRowInTheMiddleAndTheOtherColumnsInPlace) {
    struct Case {
        const char* name;
        int main;   // the main row, -1 none
        ListSpan visible;   // rows 20 points high
        int centred;
    };
    for (const Case& c :
         {Case{"main row wholly in view", 3, {0.0, 100.0}, 3}, Case{"main row partly in view", 5, {0.0, 110.0}, 5},
          Case{"main row out of view", 30, {200.0, 100.0}, 12}, Case{"no main row", -1, {200.0, 90.0}, 12}}) {
        SCOPED_TRACE(c.name);
        ListFixture f(40);
        f.controller.refreshSource();
        f.controller.setSizeValue(60);
        if (c.main >= 0) {
            f.hub.main = f.items[static_cast<size_t>(c.main)];
        }
        f.table.visible = c.visible;
        f.table.selected = {2, 3, 30};
        f.controller.setLastActivatedRow(30);
        f.table.centred.clear();
        const ListColumnModel& cols = f.controller.columns();
        const double name = cols.at(cols.positionOf(list_columns::Col::Name)).width;
        f.controller.setSizeValue(100);
        EXPECT_EQ(f.table.centred, std::vector<int>{c.centred});
        EXPECT_EQ(f.table.selected, (std::vector<int>{2, 3, 30}));
        EXPECT_EQ(f.controller.lastActivatedRow(), 30);
        EXPECT_EQ(f.hub.pushes, 0);
        EXPECT_EQ(cols.at(cols.positionOf(list_columns::Col::Name)).width, name - 40.0);
        f.controller.setSizeValue(30);
        EXPECT_EQ(cols.at(cols.positionOf(list_columns::Col::Name)).width, name + 30.0);
    }
    // The name column is not narrowed below its minimum.
    ListFixture f;
    const ListColumnModel& cols = f.controller.columns();
    f.controller.setSizeValue(30);
    f.controller.setColumnWidth(cols.positionOf(list_columns::Col::Name), 0.0);
    f.controller.setSizeValue(120);
    EXPECT_EQ(cols.at(cols.positionOf(list_columns::Col::Name)).width,
              list_columns::traitsOf(list_columns::Col::Name).minWidth);
}

}   // namespace

// Several rows are selected at once only in a folder whose items change one by one (edit mode 2); a folder shifted as
// a whole and no folder at all select one row at a time.
TEST(SelectionListSync, MultipleRowsOnlyInAFolderChangedItemByItem) {
    ListFixture f;
    struct Case {
        const char* name;
        bool folder;
        EditMode mode;
        bool allows;
    };
    for (const Case& c :
         {Case{"item by item", true, EditMode::SingleItem, true}, Case{"as a whole", true, EditMode::Folder, false},
          Case{"no folder", false, EditMode::SingleItem, false}}) {
        SCOPED_TRACE(c.name);
        f.folder->setSfEditMode(c.mode);
        f.hub.folder = c.folder ? f.folder : nullptr;
        f.table.allowsMultiple = !c.allows;
        f.controller.changedFolderEditMode();
        EXPECT_EQ(f.table.allowsMultiple, c.allows);
    }
}

// Under the open preview the list pauses unless a second screen shows its panel beside the preview; the table takes
// no input meanwhile, and a paused list builds its rows again when the preview closes.
TEST(SelectionListPreview, PausesUnderThePreviewByTheScreensAndThePanel) {
    const QRect preview(0, 0, 1600, 1000);
    struct Case {
        const char* name;
        int screens;
        std::optional<QRect> panel;
        bool pauses;
    };
    for (const Case& c : {Case{"one screen, panel beside", 1, QRect(1700, 0, 500, 400), true},
                          Case{"two screens, panel beside", 2, QRect(1700, 0, 500, 400), false},
                          Case{"two screens, panel half over", 2, QRect(1400, 0, 500, 400), false},
                          Case{"two screens, panel covered", 2, QRect(100, 100, 500, 400), true},
                          Case{"two screens, no panel", 2, std::nullopt, true}}) {
        EXPECT_EQ(MySelectionListController::pausesUnderPreview(c.screens, c.panel, preview), c.pauses) << c.name;
    }

    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause);
        ListFixture f;
        f.controller.refreshSource();
        const int reloads = f.table.reloads;
        f.controller.fspDidOpen(pause);
        EXPECT_FALSE(f.table.enabled);
        EXPECT_EQ(f.controller.isVisible(), !pause);
        f.controller.fspWillClose();
        EXPECT_TRUE(f.table.enabled);
        EXPECT_TRUE(f.controller.isVisible());
        EXPECT_EQ(f.table.reloads > reloads, pause);   // only a paused list rebuilds
    }
}

// The list opens the preview only with a row that can open; without a selected row the first row is selected first. The space key takes the application's selection into the table before opening.
TEST(SelectionListPreview, OpensThePreviewFromItsSelection) {
    ListFixture f;
    f.controller.refreshSource();
    f.table.selected.clear();
    f.controller.showFspStartingFromFront(true, false);
    EXPECT_EQ(f.table.selected, std::vector<int>{0});
    EXPECT_EQ(f.hub.main, f.items[0]);
    EXPECT_EQ(f.hub.fspOpenings, (std::vector<std::pair<bool, bool>>{{true, false}}));

    f.hub.main = f.items[3];
    f.hub.multi.clear();
    f.controller.spacedListTable(false);
    EXPECT_EQ(f.table.selected, std::vector<int>{3});
    EXPECT_EQ(f.hub.fspOpenings.back(), std::make_pair(false, false));

    // Nothing that can open: no opening, no selection made.
    f.hub.visible = PicSet();
    f.controller.refreshSource();
    f.table.selected.clear();
    const size_t openings = f.hub.fspOpenings.size();
    f.controller.showFspStartingFromFront(false, false);
    EXPECT_EQ(f.hub.fspOpenings.size(), openings);
    EXPECT_TRUE(f.table.selected.empty());
}

// The scroll lock keeps the position taken at the locking while the rows keep their height; another height, or the
// unlocking, frees the scrolling.
TEST(SelectionListScrolling, TheLockHoldsWhileTheRowsKeepTheirHeight) {
    ListFixture f;
    f.table.scrollPosition = 120.0;
    f.table.height = 900.0;
    EXPECT_FALSE(f.controller.lockedScrollPosition(900.0));
    f.controller.fixScrollPosition(true);
    f.table.scrollPosition = 300.0;   // a later scroll does not move the lock
    EXPECT_TRUE(f.controller.isScrollLocked());
    EXPECT_EQ(f.controller.lockedScrollPosition(900.0), std::optional<double>(120.0));
    EXPECT_FALSE(f.controller.lockedScrollPosition(950.0));
    f.controller.fixScrollPosition(false);
    EXPECT_FALSE(f.controller.lockedScrollPosition(900.0));
}
