// The outline's folder selection as the application's selected folder, on copies of real camera folders.
#include "shell/AppController.h"
#include "folders/MyCompoundFolder.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "shell/sidebar/FolderOutlineView.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/menus/MainMenus.h"
#include "shell/window/MainWindow.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/shell/StripTestSupport.h"
#include "platform/NotificationNames.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// The application launched with copies of the jpeg, heic and png fixture folders, all imported.
struct ThreeFolderApp {
    explicit ThreeFolderApp(const QString& fixtures) {
        controller.applicationDidFinishLaunching();
        paths = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "heic", "png"});
        controller.openFolders(paths);
        imported = importEnded(controller, 3);
    }
    [[nodiscard]] std::vector<MySingleFolder*> folders() const { return controller.theDataSource().droppedFolders(); }
    [[nodiscard]] sidebar::FolderSelectionModel& selection() const {
        return *static_cast<sidebar::FolderSelectionModel*>(folderOutline(controller)->selectionModel());
    }
    [[nodiscard]] sidebar::FolderOutlineModel& outline() const {
        return *qobject_cast<sidebar::FolderOutlineModel*>(folderOutline(controller)->model());
    }
    // Selects the rows of the open folders at these list positions, as a range or Ctrl-clicks would.
    void selectFolders(std::initializer_list<int> positions) const {
        std::vector<int> rows;
        for (int position : positions) {
            rows.push_back(outline().tree().rowOfFolderIndex(position));
        }
        std::sort(rows.begin(), rows.end());
        selection().selectFlatRows(rows);
    }

    ShellEnvironment environment;
    QTemporaryDir copies;
    QStringList paths;
    AppController controller;
    bool imported = false;
};

std::vector<MySingleFolder*> membersOf(MediaFolder* folder) {
    auto* compound = compoundFolderOf(folder);
    return compound ? compound->members() : std::vector<MySingleFolder*>{};
}

}   // namespace

// The first folder opened is selected; a later one leaves the selection as the user made it, unless it brings a GPX
// file: then the map opens with the tracks' tab and shows that folder's pins, not those of the folder selected before.
TEST(FolderSelection, AFolderWhoseTracksOpenTheMapIsSelectedAnOtherLaterOneIsNot) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const auto folderWith = [&](const QString& name, std::initializer_list<const char*> files) {
        const QString path = QDir(copies.path()).filePath(name);
        QDir().mkpath(path);
        for (const char* file : files) {
            EXPECT_FALSE(testing_support::copyRealFixture(QLatin1String(file), path).isEmpty()) << file;
        }
        return path;
    };
    const QString first = folderWith(QStringLiteral("first"), {"jpeg/Apple.jpg", "jpeg/Google.jpg"});
    const QString tracked = folderWith(
        QStringLiteral("tracked"), {"jpeg/DSCN0010.jpg", "jpeg/GoPro.jpg", "gpx/gpxpy_around-visnjan-with-car.gpx"});
    const QString third = folderWith(QStringLiteral("third"), {"jpeg/Canon.jpg"});
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    const auto openAndWait = [&](const QString& path) -> MySingleFolder* {
        controller.openFolders({path});
        MySingleFolder* opened = nullptr;
        waitUntil(
            [&] {
                for (MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
                    if (folder->sfFolderPath() == path && folder->sfPics() > 0 &&
                        !controller.importBookkeeping().isImporting()) {
                        opened = folder;
                    }
                }
                return opened != nullptr;
            },
            30000);
        return opened;
    };
    MySingleFolder* trackedFolder = nullptr;
    for (const QString& path : {first, tracked, third}) {
        SCOPED_TRACE(path.toStdString());
        MySingleFolder* opened = openAndWait(path);
        ASSERT_NE(opened, nullptr);
        if (path == third) {
            // Loaded with its selection pass run: the folder selected before stays.
            QCoreApplication::processEvents();
            EXPECT_EQ(controller.selectedFolder(), trackedFolder);
            continue;
        }
        ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() == opened; }, 5000));
        if (path != tracked) {
            continue;
        }
        trackedFolder = opened;
        // The track opened the map; its pins are this folder's located items, the first folder's stay inactive.
        MapPlaceController* place = controller.mapPlace();
        ASSERT_TRUE(waitUntil([&] { return controller.isMapVisible() && place && place->isMapActive(); }, 10000));
        MyLocationController& map = place->locationController();
        EXPECT_EQ(map.activeFolder(), opened);
        int active = 0;
        ASSERT_TRUE(waitUntil(
            [&] {
                active = 0;
                for (const MapPin* pin : map.managedPins()) {
                    const bool ours = pin->relatedPic()->spSingleRealFolder() == opened;
                    if (ours == pin->isDeactivatedByFolder) {
                        return false;
                    }
                    active += ours ? 1 : 0;
                }
                return active == 2;
            },
            5000))
            << active;
    }
}

// Two rows make a compound folder of both in row order; one of them again is that folder alone, and every
// medium of both is numbered in its own folder again.
TEST(FolderSelection, SeveralRowsMakeACompoundFolder) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ThreeFolderApp app(fixtures);
    ASSERT_TRUE(app.imported);
    const std::vector<MySingleFolder*> folders = app.folders();
    int locationCountChanges = 0;
    const platform::ObserverToken token =
        platform::NotificationCenter::main().observe(notifications::kChangedImageCountOfLocationActiveFolder,
                                                     [&](const platform::Notification&) { ++locationCountChanges; });
    auto* bar = app.controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);
    app.selectFolders({0, 1});
    const std::vector<MySingleFolder*> members = membersOf(app.controller.selectedFolder());
    ASSERT_EQ(members.size(), 2U);
    // The compound status line, announced to the views that count located items.
    EXPECT_EQ(bar->selectedFoldersCountLabel()->text(),
              platform::localized(QStringLiteral("menu_compoundStatus")).arg(2).arg(3));
    EXPECT_GE(locationCountChanges, 1);
    EXPECT_EQ(app.outline().tree().rowOfFolderIndex(0) < app.outline().tree().rowOfFolderIndex(1),
              members[0] == folders[0]);
    EXPECT_EQ(app.controller.selectedFolders(), members);

    for (MySinglePic* pic : folders[1]->sfPicDetails_fullArray()) {
        pic->setIndexInFolder_full(-7);
    }
    locationCountChanges = 0;
    app.selectFolders({0});
    EXPECT_EQ(app.controller.selectedFolder(), folders[0]);
    EXPECT_TRUE(bar->selectedFoldersCountLabel()->text().isEmpty());
    EXPECT_GE(locationCountChanges, 1);   // the compound status went away
    const std::vector<MySinglePic*> media = folders[1]->sortedSfPicDetails_Full();
    for (size_t i = 0; i < media.size(); ++i) {
        EXPECT_EQ(media[i]->indexInFolder_full(), static_cast<int64_t>(i));
    }
}

// Folders that ignore their metadata show the bar without editing controls, which keeps its own record of the
// compound status line: leaving such a compound announces that the line went away there as well as on the
// editing bar's face.
TEST(FolderSelection, TheBarWithoutEditingControlsKeepsItsOwnCompoundStatus) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ThreeFolderApp app(fixtures);
    ASSERT_TRUE(app.imported);
    const std::vector<MySingleFolder*> folders = app.folders();
    auto* bar = app.controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);
    int announced = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kChangedImageCountOfLocationActiveFolder, [&](const platform::Notification&) { ++announced; });
    const QString compoundLine = platform::localized(QStringLiteral("menu_compoundStatus")).arg(2).arg(3);
    struct Step {
        const char* what;
        std::vector<bool> ignored;   // per folder
        std::initializer_list<int> selected;
        bool withoutControls;
        QString line;
        int minAnnounced;
        int maxAnnounced;
    };
    const Step steps[] = {
        {"compound ignoring its metadata", {true, true, false}, {0, 1}, true, compoundLine, 1, 1000},
        {"compound that reads its metadata", {true, false, false}, {1, 2}, false, compoundLine, 1, 1000},
        {"single folder ignoring its metadata", {true, false, false}, {0}, true, QString(), 2, 2},
        {"single folder that reads its metadata", {true, false, false}, {2}, false, QString(), 0, 0},
    };
    for (const Step& step : steps) {
        for (size_t i = 0; i < folders.size(); ++i) {
            folders[i]->setIsEXIFIgnored(step.ignored[i]);
        }
        announced = 0;
        app.selectFolders(step.selected);
        EXPECT_EQ(bar->uiType() == shiftbar::Face::WithoutControls, step.withoutControls) << step.what;
        EXPECT_EQ(bar->selectedFoldersCountLabel()->text(), step.line) << step.what;
        EXPECT_GE(announced, step.minAnnounced) << step.what;
        EXPECT_LE(announced, step.maxAnnounced) << step.what;
    }
}

// Narrowing three folders to two keeps only the selected media of those two; the main medium of the folder that
// left is replaced by the next selected medium after it, else the last one.
TEST(FolderSelection, NarrowingTheCompoundTrimsTheTimelinesSelections) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ThreeFolderApp app(fixtures);
    ASSERT_TRUE(app.imported);
    const std::vector<MySingleFolder*> folders = app.folders();
    app.selectFolders({0, 1, 2});
    ASSERT_EQ(membersOf(app.controller.selectedFolder()).size(), 3U);
    MyTimeline& timeline = app.controller.timelinesController().theTimelineView_1();
    const std::vector<MySinglePic*> a = folders[0]->sfPicDetails_fullArray();
    const std::vector<MySinglePic*> c = folders[2]->sfPicDetails_fullArray();
    // Two media of the first folder, one of the third, and the third's as main medium.
    PicSet multi{a[0], a[1], c[0]};
    timeline.setPicSelectionSilentExtreme(c[0]);
    timeline.multiSelectionReplaceAll(multi);

    app.selectFolders({0, 1});
    ASSERT_EQ(membersOf(app.controller.selectedFolder()).size(), 2U);
    EXPECT_EQ(timeline.multiSelectionNEW(), (PicSet{a[0], a[1]}));
    const std::vector<MySinglePic*> kept =
        MyTimelinesController::sortedThumbsArray(std::vector<MySinglePic*>{a[0], a[1]});
    MySinglePic* expected = kept.back();
    for (MySinglePic* pic : kept) {
        if (pic->indexInSource_full() > c[0]->indexInSource_full()) {
            expected = pic;
            break;
        }
    }
    EXPECT_EQ(timeline.picSelection(), expected);

    // Down to one folder: a multi-selection left with one medium is given up.
    timeline.multiSelectionReplaceAll(PicSet{a[0], folders[1]->sfPicDetails_fullArray()[0]});
    timeline.setPicSelectionSilentExtreme(a[0]);
    app.selectFolders({0});
    EXPECT_TRUE(timeline.multiSelectionNEW().empty());
    EXPECT_EQ(timeline.picSelection(), a[0]);
}

// Folders of another edit mode are left out of a selection made for them, and the answer says so.
TEST(FolderSelection, FoldersOfMixedModesCannotAllBeSelected) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ThreeFolderApp app(fixtures);
    ASSERT_TRUE(app.imported);
    std::vector<MySingleFolder*> folders = app.folders();
    // The first folder chosen (the import chose the last one it opened): the others are measured by its mode.
    app.selectFolders({0});
    folders[2]->setSfEditMode(EditMode::SingleItem);
    platform::NotificationCenter::main().post(notifications::kReloadThumbs);
    EXPECT_FALSE(app.controller.selectFoldersIfPossible(folders));
    EXPECT_EQ(app.controller.selectedFolders(), (std::vector<MySingleFolder*>{folders[0], folders[1]}));
    EXPECT_TRUE(app.controller.selectFoldersIfPossible({folders[2]}));
    EXPECT_EQ(app.controller.selectedFolder(), folders[2]);

    // Ctrl-click on a folder of the other mode leaves it out.
    const QModelIndex other = app.outline().indexOfFolder(0);
    app.selection().select(other, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(app.controller.selectedFolder(), folders[2]);
}

// A click on a row of a multi-selection waits a double-click interval before it selects that row alone; a double
// click in that time keeps the whole selection.
TEST(FolderSelection, AClickOnASelectedRowWaitsForADoubleClick) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ThreeFolderApp app(fixtures);
    ASSERT_TRUE(app.imported);
    auto* view = qobject_cast<FolderOutlineView*>(folderOutline(app.controller));
    ASSERT_NE(view, nullptr);
    app.selectFolders({0, 1, 2});
    const QModelIndex row = app.outline().indexOfFolder(1);
    const QPoint at = view->visualRect(row).center() + QPoint(40, 0);   // on the name, not the icon
    const auto click = [&](QEvent::Type type) {
        QMouseEvent event(type, QPointF(at), view->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    };
    click(QEvent::MouseButtonPress);
    click(QEvent::MouseButtonRelease);
    EXPECT_TRUE(view->isLateSelectPending());
    EXPECT_EQ(membersOf(app.controller.selectedFolder()).size(), 3U);
    click(QEvent::MouseButtonDblClick);
    click(QEvent::MouseButtonRelease);
    EXPECT_FALSE(view->isLateSelectPending());
    EXPECT_EQ(membersOf(app.controller.selectedFolder()).size(), 3U);

    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    waitUntil([] { return false; }, interval + 100);   // not the third click of a triple click
    click(QEvent::MouseButtonPress);
    click(QEvent::MouseButtonRelease);
    ASSERT_TRUE(waitUntil([&] { return !view->isLateSelectPending(); }, interval + 2000));
    EXPECT_EQ(app.controller.selectedFolder(), app.folders()[1]);
}

// The Edit menu's time-zone item names the selected folders when the menu opens.
TEST(FolderSelection, TheEditMenuCountsTheSelectedFolders) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ThreeFolderApp app(fixtures);
    ASSERT_TRUE(app.imported);
    MainMenus& menus = *app.controller.menus();
    QAction* item = menus.item(CommandId::OpenFolderTimezonePicker);
    QMenu* edit = menus.menu(QStringLiteral("editMenu"));
    ASSERT_TRUE(item && edit);
    const auto opened = [&] {
        Q_EMIT edit->aboutToShow();
        return item->text();
    };
    app.selectFolders({0, 1, 2});
    EXPECT_EQ(opened(), QStringLiteral("Time Zone Correction (3 folders)…"));
    app.selectFolders({1});
    EXPECT_EQ(opened(), QStringLiteral("Time Zone Correction (folder)…"));
    app.selectFolders({0, 2});
    EXPECT_EQ(opened(), QStringLiteral("Time Zone Correction (2 folders)…"));
}

// Ctrl+double-click on another folder's item in the strip adds that folder to the folder selection; Ctrl+Return on
// another folder's item, the selection target, adds its folder too.
TEST(FolderSelection, ControlOnAnotherFoldersItemAddsItsFolder) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ThreeFolderApp app(fixtures);
    ASSERT_TRUE(app.imported);
    app.controller.mainWindow()->resize(1300, 800);
    ASSERT_TRUE(shownAndActive(app.controller.mainWindow()));
    const std::vector<MySingleFolder*> folders = app.folders();
    app.selectFolders({0});
    ASSERT_EQ(app.controller.selectedFolder(), folders[0]);
    auto* strip = app.controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip1"));
    ASSERT_NE(strip, nullptr);
    MyTimeline& timeline = strip->timeline();
    const auto itemOf = [&](const MySingleFolder* folder) -> int64_t {
        const std::vector<MySinglePic*> shown = timeline.source_filtered();
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i]->spSingleRealFolder() == folder) {
                return static_cast<int64_t>(i);
            }
        }
        return -1;
    };
    const auto controlDoubleClick = [&](const MySingleFolder* folder) {
        const int64_t index = itemOf(folder);
        strip->scrollArea()->horizontalScrollBar()->setValue(static_cast<int>(strip->geometry().imageXAtIndex(index)) -
                                                             100);
        std::optional<QPointF> at;
        if (!waitUntil([&] { return (at = pointOver(*strip, index)).has_value(); })) {
            return false;
        }
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, *at, strip->mapToGlobal(*at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::ControlModifier);
            QApplication::sendEvent(strip, &event);
        }
        return true;
    };
    ASSERT_GE(itemOf(folders[1]), 0);
    ASSERT_TRUE(controlDoubleClick(folders[1]));
    ASSERT_TRUE(waitUntil([&] { return membersOf(app.controller.selectedFolder()).size() == 2; }));
    EXPECT_EQ(membersOf(app.controller.selectedFolder()), (std::vector<MySingleFolder*>{folders[0], folders[1]}));

    timeline.setCurrentSelectionTarget(timeline.source_filtered()[static_cast<size_t>(itemOf(folders[2]))]);
    QTest::keyClick(strip, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return membersOf(app.controller.selectedFolder()).size() == 3; }));
    EXPECT_EQ(membersOf(app.controller.selectedFolder()), folders);
}
