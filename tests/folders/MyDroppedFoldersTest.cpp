// The open-folders collection: opening and closing folders with the neighbour chosen on close, the clean-up of
// empty rows, sorting and its renumbering, the colour palette, the frozen lists of save runs, the sidebar's row
// texts and the notifications the views observe; the views and controllers it drives are small fakes.

#include "folders/FolderPalette.h"
#include "folders/FolderTimeZonePicker.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MyDroppedFolders.h"
#include "folders/import/UnattendedImportHub.h"
#include "folders/MySingleFolder.h"
#include "platform/NotificationCenter.h"
#include "platform/RegisteredDefaults.h"
#include "tests/folders/CollectionPeerDoubles.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using folder_testing::addItem;
using folder_testing::RecordingHub;
using platform::Date;
using testing_support::utcDate;
using Log = std::vector<QString>;

using FakeHub = folder_testing::FakeOpenFoldersHub;
using FakeSidebar = folder_testing::FakeFolderSidebar;
using FakeTimelines = folder_testing::FakeFolderTimelines;
using FakeGrids = folder_testing::FakeFolderGrids;
using FakeWatcher = folder_testing::FakeFolderWatching;
using FakeFileBrowser = folder_testing::FakeFileBrowser;

// The notifications the views observe, in the order they were posted.
class PostedNotifications {
public:
    PostedNotifications() {
        using namespace notifications;
        for (const QLatin1StringView name :
             {kAddedFolder, kDeletedFolders, kReloadThumbs, kManualSelectionChanged, kExpertRelevantChangeWasMade,
              kDisableFilters, kMinimizePreviewCache, kPrefsChanged}) {
            m_tokens.push_back(platform::NotificationCenter::main().observe(
                name, [this](const platform::Notification& n) { record(n); }));
        }
    }
    Log names;
    std::vector<std::vector<QString>> deletedFolders;

private:
    void record(const platform::Notification& n) {
        QString entry = n.name;
        if (n.name == notifications::kExpertRelevantChangeWasMade) {
            entry += " " + n.userInfo.value(QStringLiteral("changeType")).toString();
        }
        if (const auto* folders = n.objectAs<const std::vector<MySingleFolder*>>()) {
            std::vector<QString> closed;
            for (const MySingleFolder* folder : *folders) {
                closed.push_back(folder->sfFolder());
            }
            deletedFolders.push_back(closed);
        }
        names.push_back(entry);
    }
    std::vector<platform::ObserverToken> m_tokens;
};

class MyDroppedFoldersTest : public testing::Test {
protected:
    void SetUp() override {
        platform::RegisteredDefaults::registerAll(m_hub.defaults);
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // A new folder opened the way the import opens one: numbered, coloured, appended.
    MySingleFolder& open(const QString& name, int mode = 1, bool ignoresMetadata = false) {
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(QDir().mkpath(path));
        std::shared_ptr<MySingleFolder> folder = m_folders.newFolderRecord(path, mode == 2);
        folder->setIsEXIFIgnored(ignoresMetadata);
        return *m_folders.appendFolder(std::move(folder));
    }
    std::vector<QString> names() const {
        std::vector<QString> list;
        for (const MySingleFolder* folder : m_folders.droppedFolders()) {
            list.push_back(folder->sfFolder());
        }
        return list;
    }
    std::vector<uint16_t> colours() const {
        std::vector<uint16_t> list;
        for (const MySingleFolder* folder : m_folders.droppedFolders()) {
            list.push_back(folder->colorIndex());
        }
        return list;
    }
    void setPaletteSize(int size) {
        const std::vector<QColor> palette(static_cast<size_t>(size), QColor(Qt::darkCyan));
        m_hub.defaults.setValue(FolderPalette::kFolderColorsKey, FolderPalette::valueForColors(palette));
    }

    RecordingHub m_hub;
    QTemporaryDir m_dir;
    Log m_log;
    FakeHub m_openHub{m_log};
    FakeSidebar m_sidebar{m_log};
    FakeTimelines m_timelines{m_log};
    FakeGrids m_grids{m_log};
    FakeWatcher m_watcher{m_log};
    FakeFileBrowser m_browser;
    UnattendedImportHub m_imports;
    MyDroppedFolders m_folders{m_hub, m_imports, {m_openHub, m_sidebar, m_timelines, m_grids, m_watcher, m_browser}};
};

struct NeighbourCase {
    const char* name;
    std::vector<int> sortModes;   // folderSortMode of each folder in list order
    size_t closing;
    std::optional<size_t> selected;
};

TEST_F(MyDroppedFoldersTest, NeighbourSelectedOnCloseStaysInTheSidebarGroup) {
    const NeighbourCase cases[] = {
        {"OnlyFolder", {1}, 0, std::nullopt},
        {"NextInTheSameGroup", {1, 1, 1}, 1, 2},
        {"MiddleWithNeighboursOfOtherGroups", {2, 1, 3}, 1, 2},
        {"LastOfAGroupGoesBack", {1, 1, 2}, 1, 0},
        {"LastFolderGoesBackAcrossGroups", {2, 1}, 1, 0},
        {"FirstFolderOfItsGroup", {1, 2, 2}, 0, 1},
        {"NextOfAnotherGroupOverPreviousOfAnother", {1, 2, 3, 4}, 2, 3},
    };
    for (const NeighbourCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<MySingleFolder>> owned;
        std::vector<MySingleFolder*> folders;
        for (const int mode : c.sortModes) {
            owned.push_back(std::make_unique<MySingleFolder>(m_hub, m_dir.path(), mode % 2 == 0));
            owned.back()->setIsEXIFIgnored(mode > 2);
            ASSERT_EQ(owned.back()->folderSortMode(), mode);
            folders.push_back(owned.back().get());
        }
        EXPECT_EQ(MyDroppedFolders::neighbourToSelectAfterClosing(folders, c.closing), c.selected);
    }
}

TEST_F(MyDroppedFoldersTest, ClosingAFolderEmptiesItAndTellsTheViewsBeforeItGoes) {
    MySingleFolder& a = open(QStringLiteral("a"));
    std::shared_ptr<MySingleFolder> record = m_folders.newFolderRecord(m_dir.filePath(QStringLiteral("b")), false);
    const std::weak_ptr<MySingleFolder> alive = record;
    MySingleFolder& b = *m_folders.appendFolder(std::move(record));
    open(QStringLiteral("c"), 2);
    MySinglePic* pic = addItem(b, QStringLiteral("b.jpg"), utcDate(2021, 7, 4));
    b.setFolderFileDescriptor(7);
    PostedNotifications posted;
    m_log.clear();

    m_folders.deleteFolder(b);
    EXPECT_EQ(names(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("c")}));
    // The closed folder's items are out of the views; the folder itself lives until the next pass.
    EXPECT_TRUE(pic->isMovedToTrash());
    EXPECT_EQ(m_hub.layersRemoved, std::vector<MySinglePic*>{pic});
    EXPECT_TRUE(b.sfDateModifications().isEmpty());
    EXPECT_EQ(b.folderFileDescriptor(), -1);
    EXPECT_EQ(m_log, (Log{"watcher.stop b", "hub.deleteFolder b", "sidebar.select a", "timelines.clearPreFilter",
                          "hub.delayedValidateAlerts", "hub.resumeImports"}));
    EXPECT_EQ(posted.names, (Log{"reloadThumbs", "deletedFolders", "manualSelectionChanged", "minimizePreviewCache",
                                 "expertRelevantChangeWasMade 32"}));
    EXPECT_EQ(posted.deletedFolders, (std::vector<std::vector<QString>>{{QStringLiteral("b")}}));
    EXPECT_EQ(m_hub.markerUpdates, 1);
    EXPECT_FALSE(alive.expired());
    QCoreApplication::processEvents();   // now the folder and its items are gone
    EXPECT_TRUE(alive.expired());

    // Closing the last folders: nothing is left to select, and the filters are switched off.
    m_folders.deleteFolder(*m_folders.droppedFolders().back());
    m_log.clear();
    posted.names.clear();
    m_folders.deleteFolder(a);
    EXPECT_TRUE(m_folders.droppedFolders().empty());
    EXPECT_NE(std::find(m_log.cbegin(), m_log.cend(), QStringLiteral("sidebar.deselectAll")), m_log.cend());
    EXPECT_NE(std::find(posted.names.cbegin(), posted.names.cend(), QString(notifications::kDisableFilters)),
              posted.names.cend());
}

// Only folders that were loaded and hold nothing go; a folder still loading (-1) stays, whatever else happens.
TEST_F(MyDroppedFoldersTest, EmptyRowsCleanUpNeverRemovesAFolderStillLoading) {
    MySingleFolder& loading = open(QStringLiteral("loading"));
    MySingleFolder& empty = open(QStringLiteral("empty"));
    MySingleFolder& full = open(QStringLiteral("full"));
    empty.sfUpdatePicsFromAndTillMain();
    addItem(full, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    full.sfUpdatePicsFromAndTillMain();
    ASSERT_EQ(loading.sfPics(), -1);
    ASSERT_EQ(empty.sfPics(), 0);
    EXPECT_FALSE(m_folders.shouldSelectRow(0));
    EXPECT_TRUE(m_folders.shouldSelectRow(1));
    PostedNotifications posted;
    m_log.clear();

    m_folders.deleteAllEmptyRows();
    EXPECT_EQ(names(), (std::vector<QString>{QStringLiteral("loading"), QStringLiteral("full")}));
    EXPECT_EQ(posted.deletedFolders, (std::vector<std::vector<QString>>{{QStringLiteral("empty")}}));
    EXPECT_EQ(posted.names.back(), QStringLiteral("expertRelevantChangeWasMade 32"));
    EXPECT_EQ(m_log.back(), QStringLiteral("hub.resumeImports"));
    EXPECT_EQ(m_folders.availableColorIndexes()->count(1), 1u);   // its colour is free again

    // Nothing empty: nothing happens at all.
    m_log.clear();
    posted.names.clear();
    m_folders.deleteAllEmptyRows();
    EXPECT_TRUE(m_log.empty());
    EXPECT_TRUE(posted.names.empty());
}

TEST_F(MyDroppedFoldersTest, PaletteOfEightColoursTheNinthFolderWaitsForAFreeOne) {
    for (int i = 1; i <= 9; ++i) {
        open(QStringLiteral("f%1").arg(i));
    }
    EXPECT_EQ(m_folders.maxColorIndex(), 7);
    EXPECT_EQ(colours(), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, MyDroppedFolders::kNoColor}));

    // More folders than colours: the third folder's colour passes straight to the ninth.
    m_folders.deleteFolder(*m_folders.droppedFolders()[2]);
    EXPECT_EQ(colours(), (std::vector<uint16_t>{0, 1, 3, 4, 5, 6, 7, 2}));
    EXPECT_TRUE(m_folders.availableColorIndexes()->empty());

    // Fewer: a closed folder's colour is free again, and the next new folder takes the lowest free one.
    m_folders.deleteFolder(*m_folders.droppedFolders()[0]);
    m_folders.deleteFolder(*m_folders.droppedFolders()[0]);
    m_folders.deleteFolder(*m_folders.droppedFolders()[0]);
    EXPECT_EQ(*m_folders.availableColorIndexes(), (std::set<uint16_t>{0, 1, 3}));
    EXPECT_EQ(open(QStringLiteral("new")).colorIndex(), 0);
}

TEST_F(MyDroppedFoldersTest, PaletteChangesRedistributionAndRestore) {
    for (int i = 1; i <= 10; ++i) {
        open(QStringLiteral("f%1").arg(i));
    }
    // Two more colours go to the two folders without one, in list order.
    setPaletteSize(10);
    m_folders.prefsChanged();
    EXPECT_EQ(colours(), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // A smaller palette leaves the folders beyond it without a colour.
    setPaletteSize(4);
    m_folders.prefsChanged();
    EXPECT_EQ(m_folders.maxColorIndex(), 3);
    const uint16_t none = MyDroppedFolders::kNoColor;
    EXPECT_EQ(colours(), (std::vector<uint16_t>{0, 1, 2, 3, none, none, none, none, none, none}));
    EXPECT_FALSE(m_folders.canReDistributeColors());

    // Out of list order: redistribution gives 0, 1, 2 ... and says so.
    m_folders.droppedFolders()[0]->setColorIndex(1);
    m_folders.droppedFolders()[1]->setColorIndex(0);
    EXPECT_TRUE(m_folders.canReDistributeColors());
    PostedNotifications posted;
    m_folders.reDistributeColors();
    EXPECT_EQ(colours(), (std::vector<uint16_t>{0, 1, 2, 3, none, none, none, none, none, none}));
    EXPECT_EQ(posted.names, Log{"prefsChanged"});

    // Drawn in one grey while mono is on (the registered choice); a palette that cannot be read gives way to the
    // registered one of eight colours.
    EXPECT_EQ(FolderPalette::folderColors(m_hub.defaults).size(), 1u);
    m_hub.defaults.setValue(FolderPalette::kUseMonoFolderColorsKey, false);
    m_hub.defaults.setValue(FolderPalette::kFolderColorsKey, QByteArray("not an archive"));
    EXPECT_EQ(FolderPalette::maxColorIndex(m_hub.defaults), -1);
    m_folders.prefsChanged();
    EXPECT_EQ(m_folders.maxColorIndex(), 7);
    EXPECT_EQ(FolderPalette::folderColors(m_hub.defaults).size(), 8u);
    setPaletteSize(4);
    m_folders.prefsChanged();

    // A restored list keeps its folders' colours and numbers them in list order; the others are free.
    MyDroppedFolders restored(m_hub, m_imports, {m_openHub, m_sidebar, m_timelines, m_grids, m_watcher, m_browser});
    std::vector<std::shared_ptr<MySingleFolder>> list;
    for (const uint16_t colour : {uint16_t(3), none, uint16_t(1)}) {
        list.push_back(std::make_shared<MySingleFolder>(m_hub, m_dir.path(), false));
        list.back()->setColorIndex(colour);
        list.back()->setFolderSortGeneral(40);
    }
    restored.setDroppedFolders(list);
    EXPECT_EQ(*restored.availableColorIndexes(), (std::set<uint16_t>{0, 2}));
    EXPECT_EQ(list[2]->folderSortGeneral(), 2);
    restored.possiblyUseNewlyAddedColors();
    EXPECT_EQ(list[1]->colorIndex(), 0);
}

TEST_F(MyDroppedFoldersTest, SortingRenumbersTheOpeningOrder) {
    MySingleFolder& few = open(QStringLiteral("few"));
    MySingleFolder& many = open(QStringLiteral("many"));
    MySingleFolder& single = open(QStringLiteral("single"), 2);
    MySingleFolder& some = open(QStringLiteral("some"));
    for (auto [folder, count] : {std::pair{&few, 1}, std::pair{&many, 3}, std::pair{&single, 4}, std::pair{&some, 2}}) {
        for (int i = 0; i < count; ++i) {
            addItem(*folder, QStringLiteral("%1.jpg").arg(i), utcDate(2021, 7, 4 + i));
        }
        folder->sfUpdatePicsFromAndTillMain();
    }
    MyCompoundFolder compound(m_hub, {&few, &some});
    m_hub.selected = &compound;
    m_log.clear();

    // By media count, most first; the single-item folder keeps to its own group at the end.
    m_folders.resortTableView(1, true);
    EXPECT_EQ(names(), (std::vector<QString>{"many", "some", "few", "single"}));
    EXPECT_EQ(single.folderSortGeneral(), 0);   // numbered in the sorted order, shown by group
    EXPECT_EQ(many.folderSortGeneral(), 1);
    EXPECT_EQ(few.folderSortGeneral(), 3);
    EXPECT_EQ(m_log, (Log{"timelines.renumber Compound folder with 2 \"subfolders\"", "timelines.endSlideshowOnly"}));
    EXPECT_EQ(open(QStringLiteral("next")).folderSortGeneral(), 4);

    // By name with natural numbers; a tag without a sort does nothing.
    m_folders.resortTableView(0, false);
    EXPECT_EQ(names(), (std::vector<QString>{"few", "many", "next", "some", "single"}));
    m_log.clear();
    m_folders.resortTableView(4, false);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(MyDroppedFoldersTest, RowTextsOfDatesAndPositions) {
    MySingleFolder& dated = open(QStringLiteral("dated"));
    MySingleFolder& express = open(QStringLiteral("express"), 1, true);
    addItem(dated, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    dated.sfUpdatePicsFromAndTillMain();
    MySinglePic* expressPic =
        addItem(express, QStringLiteral("b.jpg"), Date::distantPast(), DateSource::StillMetadataIgnored);
    expressPic->setIndexInSource_full(6);
    express.sfUpdatePicsFromAndTillMain();
    m_timelines.fullCount = 1234;
    using Colour = MyDroppedFolders::RowText::Colour;

    EXPECT_EQ(m_folders.fromObjectFor(dated).text, QString::number(utcDate(2021, 7, 4).secondsSince1970()));
    dated.setTZDefaultsSource(QStringLiteral("Asia/Tokyo"), false);
    EXPECT_TRUE(m_folders.fromObjectFor(dated).text.endsWith(QStringLiteral(" *")));
    EXPECT_EQ(m_folders.tillStringFor(express).text, QStringLiteral("( # 7 )"));

    // One folder ignores metadata: grey and unpadded; the distant past shows the position.
    EXPECT_EQ(m_folders.fromObjectFor(express), (MyDroppedFolders::RowText{"( # 7 )", Colour::Grey}));
    // None or two: padded to the full source's digits with invisible zeros; indented when the last item of the
    // full source is in a folder that ignores metadata.
    express.setIsEXIFIgnored(false);
    EXPECT_EQ(m_folders.numberInSourceStringForIndex(6),
              (MyDroppedFolders::RowText{"( # 0007 )", Colour::SecondaryLabel, 4, 3}));
    open(QStringLiteral("x"), 1, true);
    open(QStringLiteral("y"), 1, true);
    m_timelines.last = expressPic;
    express.setIsEXIFIgnored(true);
    EXPECT_EQ(m_folders.numberInSourceStringForIndex(1233),
              (MyDroppedFolders::RowText{"  ( # 1234 )", Colour::SecondaryLabel, 6, 0}));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(m_folders.numberInSourceStringForIndex(6),
              (MyDroppedFolders::RowText{"  ( # 0,007 )", Colour::SecondaryLabel, 6, 4}));
    EXPECT_FALSE(m_folders.numberInSourceStringForIndex(-1));
    EXPECT_EQ(m_folders.fromObjectFor(*m_folders.droppedFolders()[2]).text, QString());   // no date yet
}

TEST_F(MyDroppedFoldersTest, ClosingEverythingWaitsForAnOpenSearchToClose) {
    for (const bool searchOpen : {false, true}) {
        SCOPED_TRACE(searchOpen);
        open(QStringLiteral("a"));
        open(QStringLiteral("b"));
        m_openHub.searchOpen = searchOpen;
        PostedNotifications posted;
        m_log.clear();
        m_folders.deleteAllRows();
        EXPECT_EQ(m_folders.droppedFolders().empty(), !searchOpen);
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_folders.droppedFolders().empty());
        EXPECT_EQ(posted.deletedFolders, (std::vector<std::vector<QString>>{{"a", "b"}}));
        // Nothing resumes the imports or counts as a change here: the quit and state paths do.
        EXPECT_EQ(std::count(m_log.cbegin(), m_log.cend(), QStringLiteral("hub.resumeImports")), 0);
        EXPECT_EQ(std::count(posted.names.cbegin(), posted.names.cend(), "expertRelevantChangeWasMade 32"), 0);
        EXPECT_EQ(open(QStringLiteral("again")).colorIndex(), 0);   // the palette starts afresh
        m_folders.deleteAllRows();
    }
}

// What is open in front of the folders goes first; while the state tray changes the working state the folders close at
// once, the search closed without waiting for it.
TEST_F(MyDroppedFoldersTest, ClosingEverythingClosesWhatIsOpenInFrontFirst) {
    struct Case {
        const char* name;
        bool stateChanging;
        bool infoPopoverOpen;
        bool thumbDateViewActive;
        Log inFront;   // the hub's calls about the views in front, in order
    };
    const Case cases[] = {
        {"date view open", false, false, true, {"hub.tdvAbort", "hub.closeSearch"}},
        {"state change, popover open", true, true, false, {"hub.closeSearch", "hub.closeInfoPopover"}},
        {"state change, date view open", true, false, true, {"hub.tdvAbort", "hub.closeSearch", "hub.tdvAbort"}},
        {"state change, popover and date view",
         true,
         true,
         true,
         {"hub.tdvAbort", "hub.closeSearch", "hub.closeInfoPopover"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(QStringLiteral("a"));
        m_openHub.searchOpen = true;
        m_openHub.stateChanging = c.stateChanging;
        m_openHub.infoPopoverOpen = c.infoPopoverOpen;
        m_openHub.thumbDateViewActive = c.thumbDateViewActive;
        m_log.clear();
        m_folders.deleteAllRows();
        EXPECT_EQ(m_folders.droppedFolders().empty(), c.stateChanging);
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_folders.droppedFolders().empty());
        Log inFront;
        std::copy_if(m_log.cbegin(), m_log.cend(), std::back_inserter(inFront), [](const QString& entry) {
            return entry.startsWith(QStringLiteral("hub.tdv")) || entry.startsWith(QStringLiteral("hub.close"));
        });
        EXPECT_EQ(inFront, c.inFront);
    }
    m_openHub.stateChanging = m_openHub.infoPopoverOpen = m_openHub.thumbDateViewActive = false;
}

TEST_F(MyDroppedFoldersTest, SeveralFoldersAndTheCompoundsMembersCloseTogether) {
    MySingleFolder& a = open(QStringLiteral("a"));
    MySingleFolder& b = open(QStringLiteral("b"));
    open(QStringLiteral("c"));
    MyCompoundFolder compound(m_hub, {&a, &b});
    m_hub.selected = &compound;
    PostedNotifications posted;
    m_log.clear();

    m_folders.deleteAllFromCompoundFolder();
    EXPECT_EQ(names(), std::vector<QString>{"c"});
    EXPECT_EQ(posted.deletedFolders, (std::vector<std::vector<QString>>{{"a", "b"}}));
    EXPECT_EQ(m_log.front(), QStringLiteral("grids.remove a"));
    EXPECT_EQ(m_log.back(), QStringLiteral("hub.resumeImports"));

    // Quick (a discarded state): no sidebar recount, no change notice, imports stay silenced.
    m_hub.selected = nullptr;
    m_log.clear();
    posted.names.clear();
    m_folders.quickDeleteFolders(m_folders.droppedFolders());
    EXPECT_TRUE(m_folders.droppedFolders().empty());
    EXPECT_EQ(std::count(m_log.cbegin(), m_log.cend(), QStringLiteral("hub.resumeImports")), 0);
    EXPECT_EQ(posted.names.back(), notifications::kDisableFilters);
}

TEST_F(MyDroppedFoldersTest, SaveRunsWorkOnFrozenListsThatOutliveClosing) {
    MySingleFolder& a = open(QStringLiteral("a"));
    MySingleFolder& b = open(QStringLiteral("b"));
    MySingleFolder& c = open(QStringLiteral("c"));
    MyCompoundFolder compound(m_hub, {&a, &c});
    m_hub.selected = &compound;
    m_openHub.limitedToCompound = true;

    m_folders.startSaveRename(true);   // save the members, rename every folder
    EXPECT_EQ(m_folders.droppedFoldersTempFix(), (std::vector<MySingleFolder*>{&a, &c}));
    EXPECT_EQ(m_folders.droppedFoldersTempFixRename(), (std::vector<MySingleFolder*>{&a, &b, &c}));
    m_folders.endSaveRename();
    EXPECT_TRUE(m_folders.droppedFoldersTempFixRename().empty());

    // A special rename takes the unsaved folders only.
    m_openHub.limitedToCompound = false;
    addItem(b, QStringLiteral("b.jpg"), utcDate(2021, 7, 4));
    b.setSfDateModificationsFromTimeInterval(60, false);
    m_folders.startSpecialRename();
    EXPECT_EQ(m_folders.droppedFoldersTempFixRename(), std::vector<MySingleFolder*>{&b});

    // A folder closed during the run stays alive for it.
    m_folders.deleteFolder(b);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_folders.droppedFoldersTempFixRename().front()->sfFolder(), QStringLiteral("b"));
    m_log.clear();
    m_folders.endSaveRename();
    EXPECT_EQ(m_log, (Log{"hub.validate a", "hub.validate b", "hub.validate c", "hub.validateAlerts"}));
}

TEST_F(MyDroppedFoldersTest, KindsOfMediaOpenAndTheirNames) {
    MySingleFolder& photos = open(QStringLiteral("photos"));
    MySingleFolder& movies = open(QStringLiteral("movies"));
    EXPECT_EQ(m_folders.globalMediaTypeString(), QStringLiteral("Photos and Movies"));   // none open yet
    EXPECT_EQ(m_folders.globalMediaTypeStringSingular(), QString());
    photos.setMediaTypesState(1);
    m_log.clear();
    platform::NotificationCenter::main().post(notifications::kFolderMediaTypesStateChanged,
                                              static_cast<MediaFolder*>(&photos));
    EXPECT_EQ(m_folders.globalMediaState(), 1);
    EXPECT_TRUE(m_log.empty());   // not the selected folder
    // The selected folder in single-item mode: its display follows.
    m_hub.selected = &photos;
    photos.setSfEditMode(EditMode::SingleItem);
    platform::NotificationCenter::main().post(notifications::kFolderMediaTypesStateChanged,
                                              static_cast<MediaFolder*>(&photos));
    EXPECT_EQ(m_log, Log{"hub.updateSinglePicSelectionUI"});
    m_hub.selected = nullptr;
    EXPECT_EQ(m_folders.globalMediaTypeStringRunningText(), QStringLiteral("photos"));
    movies.setMediaTypesState(2);
    m_folders.updateFolderWidthUILimit();
    EXPECT_EQ(m_folders.globalMediaState(), 3);

    addItem(movies, QStringLiteral("a.mov"), utcDate(2021, 7, 4), DateSource::MovieHeaderCreation);
    movies.sfUpdatePicsFromAndTillMain();
    EXPECT_EQ(MyDroppedFolders::mediaStringForFolders({&movies}), QStringLiteral("Movie"));
    EXPECT_EQ(MyDroppedFolders::mediaStringForFolders({&photos, &movies}), QStringLiteral("Photo or Movie"));
    addItem(photos, QStringLiteral("a.jpg"), utcDate(2021, 7, 4));
    photos.sfUpdatePicsFromAndTillMain();
    EXPECT_EQ(MyDroppedFolders::mediaStringForFolders({&photos, &movies}), QStringLiteral("Photos and Movies"));
    EXPECT_EQ(MyDroppedFolders::titleForMediaState(0), QStringLiteral("#"));
}

TEST_F(MyDroppedFoldersTest, RevealingShowsFoldersAndFilesInTheFileBrowser) {
    MySingleFolder& a = open(QStringLiteral("a"));
    MySingleFolder& b = open(QStringLiteral("b"));
    MyCompoundFolder compound(m_hub, {&a, &b});
    m_hub.selected = &compound;
    m_folders.revealFolder(nullptr);
    EXPECT_EQ(m_browser.revealed,
              (QList<QUrl>{QUrl::fromLocalFile(a.sfFolderPath()), QUrl::fromLocalFile(b.sfFolderPath())}));

    m_browser.revealed.clear();
    m_folders.revealFiles();   // nothing selected
    EXPECT_TRUE(m_browser.revealed.isEmpty());
    MySinglePic* pic = addItem(a, QStringLiteral("IMG_1.CR2"), utcDate(2021, 7, 4));
    pic->addSidecarExtension(QStringLiteral("xmp"));
    m_openHub.target = pic;
    m_folders.revealFiles();
    EXPECT_EQ(m_browser.revealed, (QList<QUrl>{QUrl::fromLocalFile(a.sfFolderPath() + "/IMG_1.CR2"),
                                               QUrl::fromLocalFile(a.sfFolderPath() + "/IMG_1.xmp")}));

    EXPECT_EQ(m_folders.unselectedFolderRepresendedBy(1), &b);
    EXPECT_EQ(m_folders.unselectedFolderRepresendedBy(2), nullptr);
    EXPECT_EQ(m_folders.unselectedFolderRepresendedBy(std::nullopt), nullptr);
}

TEST_F(MyDroppedFoldersTest, FolderFoundAgainAtAnotherOpenFoldersPathIsLostForGood) {
    MySingleFolder& owner = open(QStringLiteral("owner"));
    MySingleFolder& lost = open(QStringLiteral("lost"));
    lost.setIsDisconnected(true);
    const QString lostPath = lost.sfLastKnownFolderPath();
    EXPECT_EQ(m_folders.folderWithPath(owner.sfFolderPath()), &owner);
    EXPECT_EQ(m_folders.connectedFolderWithPath(lostPath, nullptr), nullptr);   // disconnected

    m_log.clear();
    m_folders.repairFolder(lost, owner.sfFolderPath());
    EXPECT_FALSE(lost.sfFolderReference());
    EXPECT_EQ(lost.sfLastKnownFolderPath(), lostPath + QStringLiteral(" (!\u200B)"));
    EXPECT_EQ(m_log, Log{"watcher.deleted lost"});

    // A path nobody else has: reconnected once.
    MySingleFolder& moved = open(QStringLiteral("moved"));
    m_log.clear();
    m_folders.repairFolder(moved, m_dir.filePath(QStringLiteral("elsewhere")));
    m_folders.repairFolder(moved, m_dir.filePath(QStringLiteral("elsewhere")));
    EXPECT_EQ(m_log, (Log{"watcher.renamed moved", "watcher.revalidate moved"}));
}

struct FakePicker : FolderTimeZonePicker {
    void openPickerForFolder(MediaFolder* folder) override { opened.push_back(folder); }
    bool hasTargetFolder() const override { return target; }
    void localeDidChange() override { ++localeChanges; }
    bool hasTargetedComboButton() const override { return false; }
    void specialWAEscDown() override {}
    std::vector<MediaFolder*> opened;
    bool target = false;
    int localeChanges = 0;
};

TEST_F(MyDroppedFoldersTest, TimeZoneSheetIsMadeOnFirstUseAndOpensAMomentLater) {
    MySingleFolder& a = open(QStringLiteral("a"));
    m_hub.selected = &a;
    int made = 0;
    FakePicker* picker = nullptr;
    m_folders.setTimeZonePickerFactory([&] {
        ++made;
        auto made = std::make_unique<FakePicker>();
        picker = made.get();
        return made;
    });
    m_folders.localeDidChange();   // no sheet yet: nothing to tell
    m_folders.openFolderTimezonePicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->opened.empty());
    QElapsedTimer timer;
    timer.start();
    while (picker->opened.empty() && timer.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(picker->opened, std::vector<MediaFolder*>{&a});
    m_folders.openFolderTimezonePicker();
    EXPECT_EQ(picker->opened.size(), 2u);
    EXPECT_EQ(made, 1);

    m_folders.localeDidChange();
    EXPECT_EQ(picker->localeChanges, 0);
    picker->target = true;
    m_folders.localeDidChange();
    EXPECT_EQ(picker->localeChanges, 1);
}

}   // namespace
