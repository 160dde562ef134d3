// The sidebar's quick selections over copies of the real JPEG, RAW and HEIC folders: a camera row per camera with
// exiftool's count of its files, selected rows narrowing the shown media, the Edit menu's selection by criteria, and
// a picture of the tab kept as screenshot-quick-selections.png in the build folder.

#include "filters/MyFiltersItem.h"
#include "filters/QuickSelections.h"
#include "folders/MySingleFolder.h"
#include "shell/AppController.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MapSelectionController.h"
#include "shell/map/MyLocationController.h"
#include "shell/map/MapPin.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "shell/menus/MainMenus.h"
#include "shell/previews/AppPreviewsBar.h"
#include "previews/PreviewsBarController.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/sidebar/QuickSelectionsView.h"
#include "shell/timeline/MyTimelineView.h"
#include "timeline/drawing/StripPainter.h"
#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "media/item/MySinglePic.h"
#include "shell/map/widget/MapView.h"
#include "media/thumbs/ThumbsHost.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "tests/shell/DragTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/ExifToolOracle.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <optional>
#include <set>

using namespace shell_testing;

TEST(QuickSelectionsTab, CameraRowsFilterAndScreenshot) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "raw", "heic"});
    ASSERT_EQ(folders.size(), 3);
    QStringList files;
    for (const QString& folder : folders) {
        for (const QString& name : QDir(folder).entryList(QDir::Files)) {
            files << QDir(folder).filePath(name);
        }
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.openFolders(folders);
    MyTimelinesController& timelines = controller.timelinesController();
    ASSERT_TRUE(waitUntil([&] { return timelines.source_full().size() == static_cast<size_t>(files.size()); }, 120000));
    QuickSelections& qs = controller.sidebarController()->quickSelections();
    ASSERT_TRUE(waitUntil([&] { return qs.valueSets().allAddedMedia().size() == static_cast<size_t>(files.size()); }));

    // Each camera key's row counts the files exiftool gives that make and model; files without a camera have none.
    controller.perform(CommandId::ChangeCamLensDisplayType, 0);
    std::map<QString, std::set<QString>> byItemCamera;   // camera key → file names
    for (MySinglePic* pic : timelines.source_full()) {
        byItemCamera[pic->pivMakeModel()].insert(pic->spName());
    }
    if (testing_support::exiftoolAvailable()) {
        const auto tags =
            testing_support::exiftoolJsonForFiles(files, {QStringLiteral("-Make"), QStringLiteral("-Model")});
        ASSERT_TRUE(tags.has_value());
        std::map<QString, std::set<QString>> byExiftool;   // "make|model" → file names
        for (const auto& [path, values] : *tags) {
            // The main image's tags (IFD0) first, as the readers take them.
            const auto tag = [&values](const QString& name) {
                QString found = values.value(QStringLiteral("IFD0:") + name).toString().trimmed();
                for (auto it = values.begin(); found.isEmpty() && it != values.end(); ++it) {
                    if (it.key().endsWith(QLatin1Char(':') + name)) {
                        found = it.value().toString().trimmed();
                    }
                }
                return found;
            };
            const QString make = tag(QStringLiteral("Make"));
            const QString model = tag(QStringLiteral("Model"));
            if (!model.isEmpty()) {
                byExiftool[make + QLatin1Char('|') + model].insert(QFileInfo(path).fileName());
            }
        }
        std::set<std::set<QString>> expected, found;
        for (const auto& [camera, names] : byExiftool) {
            expected.insert(names);
        }
        for (const auto& [camera, names] : byItemCamera) {
            if (camera != QLatin1String("-")) {
                found.insert(names);
                const MyFiltersItem* row = qs.itemForKey(QStringLiteral("camera/") + camera);
                ASSERT_NE(row, nullptr) << camera.toStdString();
                EXPECT_EQ(row->count(), names.size()) << camera.toStdString();
            }
        }
        EXPECT_EQ(found, expected);
    }

    // A camera row with the keepers row: the shown source is the camera's keepers.
    controller.mainWindow()->resize(1200, 800);
    MySinglePic* keeper = nullptr;
    QString cameraKey;
    for (const auto& [camera, names] : byItemCamera) {
        if (camera != QLatin1String("-") && names.size() >= 2) {
            cameraKey = QStringLiteral("camera/") + camera;
            break;
        }
    }
    ASSERT_FALSE(cameraKey.isEmpty());
    for (MySinglePic* pic : timelines.source_full()) {
        if (QStringLiteral("camera/") + pic->pivMakeModel() == cameraKey) {
            keeper = pic;
            break;
        }
    }
    MyTimeline& origin = timelines.timeline_previewOrigin();
    origin.setKeeper(keeper);
    ASSERT_TRUE(waitUntil([&] { return qs.itemForKey(QStringLiteral("rating/keepers")) != nullptr; }));
    qs.selectRows({qs.rowForKey(cameraKey), qs.rowForKey(QStringLiteral("rating/keepers"))}, false);
    ASSERT_TRUE(qs.selectedPicsToFilter().has_value());
    EXPECT_EQ(*qs.selectedPicsToFilter(), PicSet{keeper});
    EXPECT_TRUE(waitUntil([&] { return origin.source_filtered() == std::vector<MySinglePic*>{keeper}; }));
    // The thumbnail service learns how many items the selection hides (their thumbnails come after the shown ones).
    ASSERT_NE(controller.thumbsHost(), nullptr);
    EXPECT_EQ(controller.thumbsHost()->filteredImagesCount(), static_cast<int64_t>(timelines.source_full().size()) - 1);

    QuickSelectionsView* view = controller.sidebarController()->quickSelectionsView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 2);
    QCoreApplication::processEvents();
    const QImage shot = controller.sidebarController()->sidebarContentView()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QStringLiteral(HORAVANE_BUILD_DIR "/screenshot-quick-selections.png");
    ASSERT_TRUE(shot.save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    // The no-filter row again: everything shows.
    qs.userSelect({0});
    EXPECT_FALSE(qs.selectedPicsToFilter().has_value());
    EXPECT_TRUE(waitUntil([&] { return origin.source_filtered().size() == static_cast<size_t>(files.size()); }));
}

TEST(QuickSelectionsTab, EditMenuSelectsByCriteria) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    MyTimeline& origin = controller.timelinesController().timeline_previewOrigin();
    ASSERT_TRUE(waitUntil([&] { return origin.sortedVisibleThumbsFromSelectedFolder().size() >= 3; }));
    const std::vector<MySinglePic*> shown = origin.sortedVisibleThumbsFromSelectedFolder();
    shown[0]->setIsKeeper(true);
    shown[2]->setIsKeeper(true);

    // The folder is shifted as a whole: the keepers entry selects only after switching, as its "(*)" twin.
    QMenu* menu = controller.mainWindow()->findChild<QMenu*>(QStringLiteral("quickSelectionsMenu"));
    ASSERT_NE(menu, nullptr);
    controller.fillQuickSelectionMenu(*menu);
    auto* twin = menu->findChild<QAction*>(QStringLiteral("quickSelectionsSelectKeepers0"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->text().startsWith(QStringLiteral("(*) ")));
    twin->trigger();
    EXPECT_EQ(origin.multiSelectionNEW(), (PicSet{shown[0], shown[2]}));
    EXPECT_EQ(controller.selectedFolder()->sfEditMode(), EditMode::SingleItem);

    // Inverting: the other shown items.
    controller.perform(CommandId::InvertSelection);
    EXPECT_FALSE(origin.multiSelectionNEW().contains(shown[0]));
    EXPECT_TRUE(origin.multiSelectionNEW().contains(shown[1]));

    // The selected folder's own menu offers the same entries; now in the per-item mode, the keepers entry selects.
    controller.showFolderContextMenu();
    QMenu* folderMenu = controller.openFolderMenu();
    ASSERT_NE(folderMenu, nullptr);
    auto* quick = folderMenu->findChild<QMenu*>(QStringLiteral("folderQuickSelectionsMenu"));
    ASSERT_NE(quick, nullptr);
    Q_EMIT quick->aboutToShow();
    auto* keepers =
        quick->findChild<QAction*>(QStringLiteral("quickSelectionsSelectKeepers104"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(keepers, nullptr);
    EXPECT_TRUE(keepers->isEnabled());
    keepers->trigger();
    EXPECT_EQ(origin.multiSelectionNEW(), (PicSet{shown[0], shown[2]}));
    folderMenu->close();
}

// While the folder is shifted as a whole, the Edit menu's camera, file-type and date-source submenus are redrawn
// every half second as long as they are open: the timer runs for the open submenu only and leaves its titles as they
// were; any menu closing stops it, and other submenus, or the per-item mode, start none.
TEST(QuickSelectionsTab, EditMenuValueSubmenusRedrawWhileOpen) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    MyTimeline& origin = controller.timelinesController().timeline_previewOrigin();
    ASSERT_TRUE(waitUntil([&] { return !origin.sortedVisibleThumbsFromSelectedFolder().empty(); }));
    auto* folder = singleFolderOf(controller.selectedFolder());
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->sfEditMode(), EditMode::Folder);
    MainMenus& menus = *controller.menus();
    QMenu* quick = controller.mainWindow()->findChild<QMenu*>(QStringLiteral("quickSelectionsMenu"));
    ASSERT_NE(quick, nullptr);
    const auto submenu = [quick](const char* name) -> QMenu* {
        for (QAction* entry : quick->actions()) {
            if (entry->menu() && entry->menu()->objectName() == QLatin1String(name)) {
                return entry->menu();
            }
        }
        return nullptr;
    };

    Q_EMIT quick->aboutToShow();
    QMenu* types = submenu("quickSelectionsMenu101");
    ASSERT_NE(types, nullptr);
    ASSERT_FALSE(types->actions().isEmpty());
    Q_EMIT types->aboutToShow();
    ASSERT_NE(menus.menuTimer(), nullptr);
    EXPECT_TRUE(menus.menuTimer()->isActive());
    EXPECT_EQ(menus.menuTimer()->interval(), 500);
    EXPECT_EQ(menus.menuTimerMenu(), types);
    QAction* first = types->actions().constFirst();
    const QString title = first->text();
    int changes = 0;
    QObject::connect(first, &QAction::changed, [&changes] { ++changes; });
    ASSERT_TRUE(waitUntil([&] { return changes >= 2; }, 5000));
    EXPECT_EQ(first->text(), title);

    Q_EMIT types->aboutToHide();
    EXPECT_EQ(menus.menuTimer(), nullptr);

    // Another submenu (the orientations) starts none; nor do the file types in the per-item mode.
    if (QMenu* orientations = submenu("quickSelectionsMenu131")) {
        Q_EMIT orientations->aboutToShow();
        EXPECT_EQ(menus.menuTimer(), nullptr);
        Q_EMIT orientations->aboutToHide();
    }
    folder->setSfEditMode(EditMode::SingleItem);
    Q_EMIT types->aboutToShow();
    EXPECT_EQ(menus.menuTimer(), nullptr);
    Q_EMIT types->aboutToHide();
    Q_EMIT quick->aboutToHide();
}

// Edit ▸ Quick Selections ▸ Locations: in the folder shifted as a whole, the "(*)" twin of a radius switches to
// per-item editing, opens the map and starts its radius selection around the main item with that radius; in the
// per-item mode the radius entries act themselves, and the first entry selects every located medium.
TEST(QuickSelectionsTab, EditMenuSelectsAroundTheMainItemOnTheMap) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults::standard().setValue(QStringLiteral("useMeasurementOverride"),
                                                QVariant::fromValue<qint64>(1));
    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    controller.mainWindow()->resize(1400, 900);
    MyTimeline& origin = controller.timelinesController().timeline_previewOrigin();
    ASSERT_TRUE(waitUntil([&] { return origin.sortedVisibleThumbsFromSelectedFolder().size() >= 10; }));
    std::map<QString, MySinglePic*> items;
    for (MySinglePic* pic : origin.sortedVisibleThumbsFromSelectedFolder()) {
        items[pic->spName()] = pic;
    }
    MySinglePic* google = items.at(QStringLiteral("Google.jpg"));   // Madrid
    MySinglePic* canon = items.at(QStringLiteral("Canon.jpg"));   // no location
    ASSERT_TRUE(waitUntil([&] { return google->location().hasBundleLocation(); }));
    origin.selectThumbRemovingMultiSelection_redrawing(google);
    ASSERT_EQ(controller.selectedFolder()->sfEditMode(), EditMode::Folder);
    ASSERT_FALSE(controller.isMapVisible());

    QMenu* quick = controller.mainWindow()->findChild<QMenu*>(QStringLiteral("quickSelectionsMenu"));
    ASSERT_NE(quick, nullptr);
    const auto locationEntry = [&](const QString& name) -> QAction* {
        controller.fillQuickSelectionMenu(*quick);
        QMenu* locations = quick->findChild<QMenu*>(QStringLiteral("quickSelectionsMenu105"));
        if (!locations) {
            return nullptr;
        }
        for (QAction* item : locations->actions()) {
            if (item->text().trimmed() == name) {
                return item;
            }
        }
        return nullptr;
    };

    QAction* twin = locationEntry(QStringLiteral("(*) 100 km"));
    ASSERT_NE(twin, nullptr);
    ASSERT_NE(locationEntry(QStringLiteral("100 km")), nullptr);
    EXPECT_FALSE(locationEntry(QStringLiteral("100 km"))->isEnabled());
    locationEntry(QStringLiteral("(*) 100 km"))->trigger();
    EXPECT_EQ(controller.selectedFolder()->sfEditMode(), EditMode::SingleItem);
    MapPlaceController& place = *controller.mapPlace();
    ASSERT_TRUE(waitUntil(
        [&] { return controller.isMapVisible() && place.selectionController().isRadiusSelectionEnabled(); }, 10000));
    EXPECT_DOUBLE_EQ(place.selectionRadius(), 100000.0);
    // The map shows Madrid's surroundings, three radii across; the nearest other located photo is 290 km away.
    const GeoRegion shown = place.mapView()->region();
    EXPECT_NEAR(shown.center.latitude, 40.4, 1.5);
    EXPECT_NEAR(shown.center.longitude, -3.7, 2.0);
    EXPECT_LT(std::min(shown.latitudeDelta, shown.longitudeDelta), 5.0);
    EXPECT_EQ(origin.picSelection(), google);
    EXPECT_TRUE(origin.multiSelectionNEW().empty() || origin.multiSelectionNEW() == PicSet{google});

    // A second photo a few kilometres away: now in the per-item mode the 10 km entry itself selects both.
    canon->location().setPosition(MySinglePic::Coordinate{40.45, -3.69});
    QAction* ten = locationEntry(QStringLiteral("10 km"));
    ASSERT_NE(ten, nullptr);
    ASSERT_TRUE(ten->isEnabled());
    ten->trigger();
    ASSERT_TRUE(waitUntil([&] { return origin.multiSelectionNEW() == PicSet{google, canon}; }, 5000));
    EXPECT_TRUE(place.selectionController().isRadiusSelectionEnabled());
    EXPECT_DOUBLE_EQ(place.selectionRadius(), 10000.0);

    // Every located medium.
    controller.fillQuickSelectionMenu(*quick);
    auto* all = quick->findChild<QMenu*>(QStringLiteral("quickSelectionsMenu105"))
                    ->findChild<QAction*>(QStringLiteral("quickSelectionsSelectGPS1"), Qt::FindDirectChildrenOnly);
    ASSERT_NE(all, nullptr);
    all->trigger();
    int64_t located = 0;
    for (const auto& [name, pic] : items) {
        located += pic->location().hasBundleLocation() ? 1 : 0;
        EXPECT_EQ(origin.multiSelectionNEW().contains(pic), pic->location().hasBundleLocation()) << name.toStdString();
    }
    EXPECT_GE(located, 9);
    platform::UserDefaults::standard().removeValue(QStringLiteral("useMeasurementOverride"));
}

// A date row narrows the shown media: the status bar then says what the selection hides, and what it hides and what
// the strip shows make up the open media; the no-filter row brings back the count of all open media. The folder is
// shifted as a whole, so Select All is off and its tool tip says why.
TEST(QuickSelectionsTab, TheStatusBarCountsWhatTheViewsShow) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "raw"});
    ASSERT_EQ(folders.size(), 2);
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    controller.openFolders(folders);
    MyTimelinesController& timelines = controller.timelinesController();
    MyTimeline& origin = timelines.timeline_previewOrigin();
    const size_t all = QDir(folders[0]).entryList(QDir::Files).size() + QDir(folders[1]).entryList(QDir::Files).size();
    ASSERT_TRUE(
        waitUntil([&] { return timelines.source_full().size() == all && !controller.isStandardBlocked(); }, 120000));
    QuickSelections& qs = controller.sidebarController()->quickSelections();
    ASSERT_TRUE(waitUntil([&] { return qs.valueSets().allAddedMedia().size() == all; }));
    const auto status = [&] { return controller.mainWindow()->statusStrip()->statusText()->text(); };
    const QString everything = platform::localized(QStringLiteral("statusText_items")).arg(all);
    ASSERT_TRUE(waitUntil([&] { return status().startsWith(everything); })) << status().toStdString();

    // The year with the most items, fewer than all.
    const MyFiltersItem* year = nullptr;
    for (const QuickSelections::Row& row : qs.rows()) {
        if (row.item->key.startsWith(QStringLiteral("time/")) && row.item->key.count(u'/') == 1 &&
            row.item->count() < all && (!year || row.item->count() > year->count())) {
            year = row.item;
        }
    }
    ASSERT_NE(year, nullptr);
    ASSERT_GE(year->count(), 2u);
    const size_t shown = year->count();
    qs.userSelect({qs.rowOf(year)});
    ASSERT_TRUE(waitUntil([&] { return origin.source_filtered().size() == shown; }));
    const int64_t hidden = static_cast<int64_t>(all - shown);
    EXPECT_EQ(timelines.filteredImagesCount(), hidden);
    const QString filtered = controller.hiddenItemsText(controller.currentFiltersNameOfType(0), hidden);
    EXPECT_TRUE(filtered.contains(QLocale().toString(static_cast<qlonglong>(hidden))));
    EXPECT_TRUE(waitUntil([&] { return status() == filtered; })) << status().toStdString();
    EXPECT_FALSE(status().contains(everything));

    // Select All is off in a folder shifted as a whole, and says why.
    controller.selectFolder(controller.theDataSource().droppedFolders().front(), false);
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() != nullptr; }));
    ASSERT_EQ(controller.selectedFolder()->sfEditMode(), EditMode::Folder);
    QMenu* edit = controller.mainWindow()->findChild<QMenu*>(QStringLiteral("editMenu"));
    ASSERT_NE(edit, nullptr);
    Q_EMIT edit->aboutToShow();
    QAction* selectAll = nullptr;
    for (QAction* action : edit->actions()) {
        if (action->property("hvAction").toString() == commandName(CommandId::SelectAll)) {
            selectAll = action;
        }
    }
    ASSERT_NE(selectAll, nullptr);
    EXPECT_FALSE(selectAll->isEnabled());
    EXPECT_EQ(selectAll->toolTip(), platform::localized(QStringLiteral("menuReason_mediaOneByOne")));
    EXPECT_TRUE(edit->toolTipsVisible());
    edit->close();

    qs.userSelect({0});
    ASSERT_TRUE(waitUntil([&] { return origin.source_filtered().size() == all; }));
    EXPECT_TRUE(waitUntil([&] { return status().startsWith(everything); })) << status().toStdString();
}

// A double click on the bar that ties a Live Photo composition together under the timeline selects the whole
// composition, its first item the main one, in a folder whose items are changed one by one.
TEST(QuickSelectionsTab, ADoubleClickOnACompositionBarSelectsTheComposition) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    controller.mainWindow()->resize(1400, 900);
    controller.mainWindow()->show();
    MyTimeline& origin = controller.timelinesController().timeline_previewOrigin();
    ASSERT_TRUE(waitUntil([&] { return origin.sortedVisibleThumbsFromSelectedFolder().size() >= 4; }));
    controller.changeEditMode(EditMode::SingleItem);
    ASSERT_EQ(controller.selectedFolder()->sfEditMode(), EditMode::SingleItem);
    const std::vector<MySinglePic*> shown = origin.sortedVisibleThumbsFromSelectedFolder();
    for (size_t i = 1; i < 3; ++i) {
        shown[i]->setCompoundLivePhotoNext(shown[i + 1]);
        shown[i + 1]->setCompoundLivePhotoPrev(shown[i]);
    }
    origin.selectThumb(shown[0]);
    ASSERT_FALSE(controller.timelineStrips().empty());
    MyTimelineView* strip = controller.timelineStrips().front();
    ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && strip->width() > 0; }));
    strip->redrawAll();
    const int64_t middle = shown[2]->indexInSource_filtered();
    std::optional<QPoint> bar;
    for (int y = 0; y < strip->height() && !bar; ++y) {
        for (int x = 0; x < strip->width() && !bar; x += 2) {
            if (StripPainter::livePhotoCompositionAt(strip->lastScene(), QPointF(x, y)) == middle &&
                StripPainter::picAt(strip->lastScene(), QPointF(x, y)) < 0) {
                bar = QPoint(x, y);
            }
        }
    }
    ASSERT_TRUE(bar.has_value());
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, *bar, strip->mapToGlobal(*bar), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &event);
    }
    EXPECT_EQ(origin.multiSelectionNEW(), (PicSet{shown[1], shown[2], shown[3]}));
    EXPECT_EQ(origin.picSelection(), shown[1]);
}

// The launched application, shown and active, with copies of the real JPEGs imported and nothing blocking.
bool importedJpegCopies(AppController& controller, const QString& fixtures, const QTemporaryDir& copies) {
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
    if (folders.size() != 1) {
        return false;
    }
    controller.applicationDidFinishLaunching();
    if (!shownAndActive(controller.mainWindow())) {
        return false;
    }
    controller.openFolders(folders);
    MyTimelinesController& timelines = controller.timelinesController();
    return waitUntil(
        [&] {
            return controller.folderImporter() && !controller.folderImporter()->isImporting() &&
                   timelines.source_full().size() > 1 && !controller.isAppBlocked();
        },
        60000);
}

// The filter menu's first item switches the quick selections off: the no-filter row is selected again (rather than
// no row) and everything shows. The item is on while the keyboard is with the strip that holds the selection, and off
// while it is with a text field. Without the extended filter the item's key is a plain "a", which works from the
// views while the menu is closed; a text field with the keyboard keeps the letter, and with the extended filter the
// key belongs to no item.
TEST(QuickSelectionsTab, TheFilterMenusSwitchSelectsTheNoFilterRowAgain) {
    enum class How { MenuItem, MenuItemInSearchField, Key, KeyInGrid, KeyInSearchField };
    struct Case {
        const char* name;
        bool extended;
        How how;
        bool switchesOff;
    };
    const Case cases[] = {
        {"the menu's item", false, How::MenuItem, true},
        {"the menu's item with the search field's keys", false, How::MenuItemInSearchField, false},
        {"the key", false, How::Key, true},
        {"the key in the grid", false, How::KeyInGrid, true},
        {"the key in the search field", false, How::KeyInSearchField, false},
        {"the key with the extended filter", true, How::Key, false},
    };
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellEnvironment environment;
        environment.defaults().setValue(
            QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"), c.extended);
        QTemporaryDir copies;
        AppController controller;
        ASSERT_TRUE(importedJpegCopies(controller, fixtures, copies));
        MyTimelinesController& timelines = controller.timelinesController();
        const size_t all = timelines.source_full().size();
        MySinglePic* keeper = timelines.source_full().front();
        timelines.timeline_previewOrigin().setKeeper(keeper);
        QuickSelections& qs = controller.sidebarController()->quickSelections();
        const QString keepers = QStringLiteral("rating/keepers");
        ASSERT_TRUE(waitUntil([&] { return qs.rowForKey(keepers) > 0; }));
        qs.selectRows({qs.rowForKey(keepers)}, false);
        ASSERT_TRUE(waitUntil([&] { return timelines.source_filtered() == std::vector<MySinglePic*>{keeper}; }));

        QAction* item = controller.menus()->expressFilterSwitch();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->shortcut(), c.extended ? QKeySequence() : QKeySequence(Qt::Key_A));
        QLineEdit* search = controller.sidebarController()->searchBox()->field();
        switch (c.how) {
        case How::MenuItem:
        case How::MenuItemInSearchField: {
            QWidget* keys = search;
            if (c.how == How::MenuItem) {
                keys = dynamic_cast<QWidget*>(timelines.timeline_previewOrigin().view());
            } else {
                controller.perform(CommandId::OpenSearch, 0);
            }
            ASSERT_NE(keys, nullptr);
            keys->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(waitUntil([&] { return keys->hasFocus(); }));
            QMenu* filter = controller.mainWindow()->findChild<QMenu*>(QStringLiteral("filterMenu"));
            ASSERT_NE(filter, nullptr);
            Q_EMIT filter->aboutToShow();
            ASSERT_FALSE(filter->actions().isEmpty());
            ASSERT_EQ(filter->actions().front(), item);
            EXPECT_EQ(item->isEnabled(), c.switchesOff);
            if (item->isEnabled()) {
                item->trigger();
            }
            break;
        }
        case How::Key: {
            auto* strip = dynamic_cast<QWidget*>(timelines.timeline_previewOrigin().view());
            ASSERT_NE(strip, nullptr);
            strip->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(waitUntil([&] { return strip->hasFocus(); }));
            QTest::keyClick(controller.mainWindow()->windowHandle(), Qt::Key_A);
            break;
        }
        case How::KeyInGrid: {
            controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kGrid,
                                                                          MainNavigator::Source::Control);
            ASSERT_NE(controller.vqsController(), nullptr);
            VQSView* grid = controller.vqsController()->theView();
            grid->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && grid->hasFocus(); }));
            QTest::keyClick(controller.mainWindow()->windowHandle(), Qt::Key_A);
            break;
        }
        case How::KeyInSearchField:
            controller.perform(CommandId::OpenSearch, 0);
            ASSERT_TRUE(waitUntil([&] { return search->hasFocus(); }));
            QTest::keyClick(controller.mainWindow()->windowHandle(), Qt::Key_A);
            EXPECT_EQ(search->text(), QStringLiteral("a"));
            break;
        }
        if (c.switchesOff) {
            EXPECT_EQ(qs.selectedRows(), std::vector<int>{0});
            EXPECT_TRUE(waitUntil([&] { return timelines.source_filtered().size() == all; }));
        } else {
            EXPECT_EQ(qs.selectedRows(), std::vector<int>{qs.rowForKey(keepers)});
            EXPECT_EQ(timelines.source_filtered(), std::vector<MySinglePic*>{keeper});
        }
    }
}

// While no quick selection narrows the media the switch is off, and its plain "a" goes to the view with the keyboard
// (an outline's type-to-find) instead of being taken for nothing.
TEST(QuickSelectionsTab, APlainAReachesTheFocusedViewWhileNoQuickSelectionNarrows) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                                    false);
    QTemporaryDir copies;
    AppController controller;
    ASSERT_TRUE(importedJpegCopies(controller, fixtures, copies));
    QAction* item = controller.menus()->expressFilterSwitch();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->shortcut(), QKeySequence(Qt::Key_A));

    // Counts the plain "a" presses that reach the view.
    struct KeyCounter : QObject {
        int presses = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_A) {
                ++presses;
            }
            return false;
        }
    } counter;
    QWidget* view = controller.sidebarController()->quickSelectionsView();
    ASSERT_NE(view, nullptr);
    view->installEventFilter(&counter);
    view->setFocus();
    ASSERT_TRUE(waitUntil([&] { return view->hasFocus(); }));
    QTest::keyClick(controller.mainWindow()->windowHandle(), Qt::Key_A);
    EXPECT_EQ(counter.presses, 1);
    EXPECT_FALSE(item->isEnabled());
    view->removeEventFilter(&counter);
}

// A quick selection remembers the selection from before it narrowed the media, to go back to when it is switched off;
// an item the user chooses meanwhile replaces that memory, so switching the quick selection off keeps it selected.
TEST(QuickSelectionsTab, AnItemChosenUnderAQuickSelectionStaysSelectedWhenItIsSwitchedOff) {
    TwelvePicturesApp app;
    ASSERT_NE(app.openChangingItemByItem(), nullptr);
    AppController& controller = app.controller;
    MyTimelinesController& timelines = controller.timelinesController();
    MyTimeline& origin = timelines.timeline_previewOrigin();
    const std::vector<MySinglePic*> all = timelines.source_full();
    ASSERT_EQ(all.size(), 12U);
    for (const size_t i : {2, 5, 8}) {
        origin.setKeeper(all[i]);
    }
    origin.selectThumb(all[3]);
    timelines.postSelectionChanged();
    QuickSelections& qs = controller.sidebarController()->quickSelections();
    const QString keepers = QStringLiteral("rating/keepers");
    ASSERT_TRUE(waitUntil([&] { return qs.rowForKey(keepers) > 0; }));
    qs.selectRows({qs.rowForKey(keepers)}, false);
    ASSERT_TRUE(waitUntil([&] {
        return timelines.source_filtered() == std::vector<MySinglePic*>{all[2], all[5], all[8]};
    }));
    ASSERT_EQ(origin.preFilter_selection(), all[3]);

    origin.selectThumb(all[8]);
    timelines.postSelectionChanged();
    EXPECT_EQ(origin.preFilter_selection(), nullptr);

    platform::NotificationCenter::main().post(notifications::kDisableFilters);
    ASSERT_TRUE(waitUntil([&] { return timelines.source_filtered().size() == all.size(); }));
    EXPECT_EQ(origin.picSelection(), all[8]);
}

// A quick selection narrows every view the same: the strip, the grid, the list, the map's pins and the full-screen
// preview's count show the selection's media and nothing else; the no-filter row brings all of them back.
TEST(QuickSelectionsTab, AQuickSelectionNarrowsEveryView) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("locationFoldersFilter"), QVariant::fromValue<qint64>(0));
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
    ASSERT_EQ(folders.size(), 1);
    const size_t all = QDir(folders[0]).entryList(QDir::Files).size();
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1400, 900);
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    controller.openFolders(folders);
    MyTimelinesController& timelines = controller.timelinesController();
    MyTimeline& origin = timelines.timeline_previewOrigin();
    ASSERT_TRUE(waitUntil([&] { return timelines.source_full().size() == all && !controller.isAppBlocked(); }, 120000));
    ASSERT_TRUE(controller.selectFoldersIfPossible(controller.theDataSource().droppedFolders()));
    QuickSelections& qs = controller.sidebarController()->quickSelections();
    ASSERT_TRUE(waitUntil([&] { return qs.valueSets().allAddedMedia().size() == all; }));

    // A year that holds located media and leaves other located media out.
    const std::vector<MySinglePic*> full = timelines.source_full();
    const auto located = [](const std::set<const MySinglePic*>& items) {
        return std::count_if(items.begin(), items.end(),
                             [](const MySinglePic* p) { return p->location().hasBundleLocation(); });
    };
    const MyFiltersItem* year = nullptr;
    for (const QuickSelections::Row& row : qs.rows()) {
        if (!row.item->key.startsWith(QStringLiteral("time/")) || row.item->key.count(u'/') != 1 ||
            row.item->count() >= all || row.item->count() < 2) {
            continue;
        }
        qs.userSelect({qs.rowOf(row.item)});
        if (!waitUntil([&] { return origin.source_filtered().size() == row.item->count(); })) {
            continue;
        }
        const std::vector<MySinglePic*> filtered = origin.source_filtered();
        const std::set<const MySinglePic*> in(filtered.begin(), filtered.end());
        std::set<const MySinglePic*> out(full.begin(), full.end());
        for (const MySinglePic* pic : in) {
            out.erase(pic);
        }
        if (located(in) > 0 && located(out) > 0) {
            year = row.item;
            break;
        }
    }
    ASSERT_NE(year, nullptr) << "no year holds some of the located media";
    const std::vector<MySinglePic*> shownItems = origin.source_filtered();
    const std::set<const MySinglePic*> shown(shownItems.begin(), shownItems.end());
    const auto showNavigation = [&](int64_t navigation) {
        controller.mainWindowController()->navigator().toggleMainNavi(navigation, MainNavigator::Source::Control);
    };

    // The grid.
    showNavigation(MainNavigation::kGrid);
    ASSERT_TRUE(waitUntil([&] { return controller.vqsController() && controller.vqsController()->theView(); }));
    const VQSController& grid = *controller.vqsController();
    EXPECT_TRUE(waitUntil([&] {
        const std::vector<MySinglePic*>& items = grid.theSource();
        return items.size() == shown.size() &&
               std::all_of(items.begin(), items.end(), [&](const MySinglePic* p) { return shown.count(p) != 0; });
    })) << grid.theSource().size()
        << " in the grid of " << shown.size();

    // The list.
    showNavigation(MainNavigation::kList);
    auto* list = controller.findChild<SelectionListPlace*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(list, nullptr);
    const auto listRows = [&] {
        std::set<const MySinglePic*> rows;
        for (int r = 0; r < list->controller().rowCount(); ++r) {
            rows.insert(list->controller().rowAt(r)->pic);
        }
        return rows;
    };
    EXPECT_TRUE(waitUntil([&] { return listRows() == shown; })) << list->controller().rowCount() << " rows";

    // The map: a pin for each located medium shown, none for the others.
    showNavigation(MainNavigation::kMap);
    MapPlaceController* place = controller.mapPlace();
    ASSERT_NE(place, nullptr);
    const auto pinned = [&] {
        std::set<const MySinglePic*> items;
        for (const MapPin* pin : place->locationController().managedPins()) {
            items.insert(pin->relatedPic());
        }
        return items;
    };
    std::set<const MySinglePic*> shownLocated;
    std::copy_if(shown.begin(), shown.end(), std::inserter(shownLocated, shownLocated.end()),
                 [](const MySinglePic* p) { return p->location().hasBundleLocation(); });
    EXPECT_TRUE(waitUntil([&] { return place->isMapActive() && pinned() == shownLocated; }))
        << pinned().size() << " pins for " << shownLocated.size() << " located media shown";

    // The full-screen preview counts the selection's media.
    showNavigation(MainNavigation::kTimelines);
    auto* strip = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip1"));
    ASSERT_NE(strip, nullptr);
    origin.selectThumb(shownItems.front());
    strip->setFocus();
    QTest::keyClick(controller.mainWindow()->windowHandle(), Qt::Key_Space);
    FullScreenPreviewController& preview = controller.fullScreenPreview()->controller();
    ASSERT_TRUE(waitUntil([&] { return preview.isPrevOpening() && !preview.isOpeneningOrClosing(); }, 10000));
    EXPECT_TRUE(preview.currentSlideCountString().endsWith(QStringLiteral(" / %1").arg(shown.size())))
        << preview.currentSlideCountString().toStdString();
    QTest::keyClick(controller.mainWindow()->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !preview.isPrevOpening() && !preview.isOpeneningOrClosing(); }, 10000));

    // No filter: everything again, in every view.
    qs.userSelect({0});
    ASSERT_TRUE(waitUntil([&] { return origin.source_filtered().size() == all; }));
    showNavigation(MainNavigation::kList);
    EXPECT_TRUE(waitUntil([&] { return listRows().size() == all; })) << list->controller().rowCount() << " rows";
}

// In a split each timeline remembers its selection from before a quick selection. The keyboard passing to the other
// timeline changes the timeline the previews follow, not its selection: that timeline keeps its memory (switching the
// quick selection off brings its own item back), and an item then chosen there replaces it, also when both timelines
// stood at the same place in their shown media (no new place for the previews when the keyboard passed).
TEST(QuickSelectionsTab, TheOtherTimelineOfASplitKeepsItsMemoryUntilAnItemIsChosenThere) {
    struct Case {
        const char* name;
        size_t mainBefore;   // the timelines' items before the quick selection
        size_t secondBefore;
        std::optional<size_t> chosen;   // chosen in the second timeline under the quick selection
        size_t expected;   // its item once the quick selection is off
    };
    const Case cases[] = {
        {"same place, an item chosen", 3, 3, 8, 8},
        {"another place, nothing chosen", 5, 9, std::nullopt, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TwelvePicturesApp app;
        MyTimelineView* strip = app.openChangingItemByItem();
        ASSERT_NE(strip, nullptr);
        AppController& controller = app.controller;
        MyTimelinesController& timelines = controller.timelinesController();
        MyTimeline& main = strip->timeline();
        const std::vector<MySinglePic*> all = timelines.source_full();
        ASSERT_EQ(all.size(), 12U);
        for (const size_t i : {2, 5, 8}) {
            main.setKeeper(all[i]);
        }
        controller.perform(CommandId::AddTimelineMirror);
        auto* mirrorStrip = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip2"));
        ASSERT_NE(mirrorStrip, nullptr);
        MyTimeline& mirror = mirrorStrip->timeline();
        strip->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitUntil([&] { return &timelines.timeline_previewOrigin() == &main; }));
        main.selectThumb(all[c.mainBefore]);
        mirror.selectThumb(all[c.secondBefore]);
        timelines.postSelectionChanged();

        QuickSelections& qs = controller.sidebarController()->quickSelections();
        const QString keepers = QStringLiteral("rating/keepers");
        ASSERT_TRUE(waitUntil([&] { return qs.rowForKey(keepers) > 0; }));
        qs.selectRows({qs.rowForKey(keepers)}, false);
        const std::vector<MySinglePic*> shown = {all[2], all[5], all[8]};
        ASSERT_TRUE(waitUntil([&] { return main.source_filtered() == shown && mirror.source_filtered() == shown; }));
        ASSERT_EQ(mirror.preFilter_selection(), all[c.secondBefore]);
        ASSERT_EQ(main.picSelectionCurrentIndex() == mirror.picSelectionCurrentIndex(), c.mainBefore == c.secondBefore);

        // The keyboard passes to the second timeline, and the previews follow it.
        int notices = 0;
        const platform::ObserverToken token = platform::NotificationCenter::main().observe(
            MyTimelinesController::kChangedPicSelectionCurrentIndex, [&](const platform::Notification&) { ++notices; });
        mirrorStrip->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] {
            const MySinglePic* centre = controller.previewsBar()->controller().tiles().front().pic;
            return notices == 1 && &timelines.timeline_previewOrigin() == &mirror && centre == mirror.picSelection();
        }));
        // The keyboard leaving the strip and coming back to it passes nothing: no selection notice (which would end
        // the map's radius selection, among others), even once the strip has kept the keyboard a while.
        mirrorStrip->clearFocus();
        mirrorStrip->setFocus(Qt::OtherFocusReason);
        bool keptAWhile = false;
        QTimer::singleShot(100, mirrorStrip, [&] { keptAWhile = true; });
        ASSERT_TRUE(waitUntil([&] { return keptAWhile; }));
        EXPECT_EQ(notices, 1);
        if (c.chosen) {
            mirror.selectThumb(all[*c.chosen]);
            timelines.postSelectionChanged();
        }
        platform::NotificationCenter::main().post(notifications::kDisableFilters);
        ASSERT_TRUE(waitUntil([&] { return mirror.source_filtered().size() == all.size(); }));
        EXPECT_EQ(mirror.picSelection(), all[c.expected]);
    }
}
