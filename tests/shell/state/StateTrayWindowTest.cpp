#include "shell/AppController.h"
#include "shell/menus/MainMenus.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/sidebar/DroppedPathRouting.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyTrayTableModel.h"
#include "shell/state/MyTrayTableView.h"
#include "shell/state/MyTrayWindow.h"

#include "folders/MyDroppedFolders.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/Localized.h"
#include "platform/SupportFolder.h"
#include "platform/UserDefaults.h"
#include "state/StateLocations.h"
#include "state/StateTraySkimGate.h"
#include "codecs/PropertyList.h"
#include "datetime/FolderDateShift.h"
#include "filters/QuickSelections.h"
#include "shell/datetime/AppDateEngines.h"
#include "saving/StaticAlerts.h"
#include "shell/sidebar/MySidebarController.h"
#include "filters/FilterSourceController.h"
#include "filters/Predicate.h"
#include "map/MapDisplaySettings.h"
#include "map/MapGeometry.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MyLocationController.h"
#include "shell/map/widget/MapView.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/frames/WindowFrameAutosave.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QtEndian>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>

using namespace shell_testing;
using testing_support::copyFixtureFolders;

namespace {

// Every item's path with its new date.
QMap<QString, double> datesOf(AppController& controller) {
    QMap<QString, double> dates;
    for (const MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
        for (const MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            dates.insert(pic->spPath(), pic->dates().spDateTimeModified_sort()
                                            ? pic->dates().spDateTimeModified_sort()->secondsSince1970()
                                            : -1.0);
        }
    }
    return dates;
}

// A state package in the tray folder whose one thumbnail is a picture of the colour; none without a colour.
bool trayPackage(const QString& root, const QString& name, const QColor& colour) {
    const QString package = QDir(root).filePath(name + QStringLiteral(".vaneing"));
    if (!QDir().mkpath(package)) {
        return false;
    }
    if (!colour.isValid()) {
        return true;
    }
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QByteArray head(16, '\0');
    qToLittleEndian<qint64>(png.size(), head.data());
    QByteArray version(8, '\0');
    qToLittleEndian<qint64>(4, version.data());
    const auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const auto members = StateLocations::packageMembers(package);
    return writeFile(members.thumbs, QByteArray("vexlaThumbs") + version + head + png) &&
           writeFile(members.thumbsLocations, *PropertyList::xmlData(QVariantList{QVariantList{qint64(11 + 8)}}));
}

// The pointer moves to the point of the table's viewport.
void pointerMoved(MyTrayTableView& table, QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, table.viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(table.viewport(), &move);
}

// Whether exactly `count` folders are open, each with its items read, and the application is free again.
bool foldersImported(AppController& controller, size_t count) {
    const auto open = controller.theDataSource().droppedFolders();
    return open.size() == count && !controller.isStandardBlocked() &&
           std::all_of(open.begin(), open.end(),
                       [](MySingleFolder* f) { return !f->sfPicDetails_fullArray().empty(); });
}

// The screen and a launched application, with a folder of its own for the copies of the fixtures it opens.
struct LaunchedApp {
    LaunchedApp() { controller.applicationDidFinishLaunching(); }
    QTemporaryDir photos;
    ShellEnvironment environment;
    AppController controller;
};

// Stores the current state from the tray and waits until it has closed the folders.
bool storeAndCloseFolders(AppController& controller, MyAppStateTrayController& tray) {
    tray.storeCurrentState();
    return waitUntil(
        [&] { return !tray.isStateChangingInProgress() && controller.theDataSource().droppedFolders().empty(); },
        30000);
}

}   // namespace

// Through the tray's window and buttons, as a user would: copies of the JPEG and HEIC folders are opened and
// shifted, stored into the tray (which empties the workspace), and resumed with the same dates; a second state
// stored beside it, and the window with both kept as a picture in the build folder.
TEST(StateTrayWindow, StoreAndResumeThroughTheButtonsKeepTheShiftedDates) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    LaunchedApp app;
    ASSERT_TRUE(app.photos.isValid());
    AppController& controller = app.controller;
    const QStringList folders = copyFixtureFolders(fixtures, app.photos.path(), {"jpeg", "heic"});
    const auto imported = [&] { return foldersImported(controller, size_t(folders.size())); };
    controller.openFolders(folders);
    ASSERT_TRUE(waitUntil(imported, 30000));
    controller.theDataSource().droppedFolders().front()->setSfDateModificationsFromTimeInterval(3 * 3600.0, false);
    const QMap<QString, double> before = datesOf(controller);
    // A selected item with a jump marker comes back selected and marked.
    MyTimeline& main = controller.timelinesController().theTimelineView_1();
    ASSERT_TRUE(waitUntil([&] { return main.source_filtered().size() >= 3; }, 10000));
    MySinglePic* chosen = main.source_filtered()[2];
    const QString chosenPath = chosen->spPath();
    main.selectThumb(chosen);
    chosen->setMarker(2);

    controller.perform(CommandId::ShowAppStateTray);
    ASSERT_NE(controller.stateTray(), nullptr);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    MyTrayWindow* window = controller.stateTray()->window();
    ASSERT_NE(window, nullptr);
    const auto button = [window](const QString& titleKey) {
        for (QPushButton* b : window->findChildren<QPushButton*>()) {
            if (b->text() == platform::localized(titleKey) && b->isVisible()) {
                return b;
            }
        }
        return static_cast<QPushButton*>(nullptr);
    };
    QPushButton* store = button(QStringLiteral("trayButton_store"));
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->isEnabled());
    store->click();
    ASSERT_TRUE(waitUntil(
        [&] { return !tray.isStateChangingInProgress() && controller.theDataSource().droppedFolders().empty(); },
        30000));
    const QString root = StateLocations::trayRoot(platform::supportFolderPath());
    const QStringList packages = QDir(root).entryList({QStringLiteral("*.vaneing")}, QDir::Dirs);
    ASSERT_EQ(packages.size(), 1);
    EXPECT_EQ(tray.selectedStatePath(), QDir(root).filePath(packages.front()));

    QPushButton* resume = button(QStringLiteral("trayButton_resume"));
    ASSERT_NE(resume, nullptr);
    ASSERT_TRUE(resume->isEnabled());
    resume->click();
    ASSERT_TRUE(waitUntil([&] { return !tray.isStateChangingInProgress() && imported(); }, 30000));
    EXPECT_EQ(datesOf(controller), before);
    ASSERT_TRUE(waitUntil([&] { return main.picSelection() != nullptr; }, 10000));
    EXPECT_EQ(main.picSelection()->spPath(), chosenPath);
    for (const MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
        for (const MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            EXPECT_EQ(pic->marker(), pic->spPath() == chosenPath ? 2 : 0) << pic->spPath().toStdString();
        }
    }
    // The resumed package left the tray.
    EXPECT_TRUE(QDir(root).entryList({QStringLiteral("*.vaneing")}, QDir::Dirs).isEmpty());

    // Two states in the tray for the picture: the resumed one stored again, and one of the JPEG folder alone.
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));
    controller.openFolders({folders.front()});
    ASSERT_TRUE(waitUntil(
        [&] { return controller.theDataSource().droppedFolders().size() == 1 && !controller.isStandardBlocked(); },
        30000));
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));
    EXPECT_EQ(QDir(root).entryList({QStringLiteral("*.vaneing")}, QDir::Dirs).size(), 2);
    ASSERT_EQ(window->model().rowCount(), 3);   // the root's row and two states

    QCoreApplication::processEvents();
    const QString path = QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-state-tray.png"));
    ASSERT_TRUE(window->grab().save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

#include "shell/state/MyStateErrorController.h"
#include "sidebar/FolderOutlineModel.h"

#include <QtGui/QCloseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QTreeWidget>

#include <functional>
#include <utility>

namespace {

// Resumes the selected state, whose folder is gone from its place: the sheet of missing folders, once it shows;
// none when the restore found the folder by itself.
MyStateErrorController* resumeWithAMissingFolder(AppController& controller, MyAppStateTrayController& tray) {
    tray.resumeSelectedState();
    const auto sheet = [&] {
        MyStateErrorController* shown = controller.stateTray()->stateErrorSheet();
        return shown && shown->isVisible() ? shown : nullptr;
    };
    // The tray's resume goes on while the sheet is up.
    if (!waitUntil([&] { return sheet() || !tray.isStateChangingInProgress(); }, 30000)) {
        ADD_FAILURE() << "the resume did not end";
        return nullptr;
    }
    return sheet();
}

QPushButton* button(QWidget* sheet, const char* name) {
    auto* found = sheet->findChild<QPushButton*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

}   // namespace

// Cancelling the sheet of missing folders after a resume from the tray abandons the resumed state: the workspace is
// empty again, the interface free, and the package stays in the tray (not consumed by the resume) to be resumed
// later.
TEST(StateTrayWindow, CancellingTheMissingFoldersAbandonsTheResumedStateAndKeepsItsPackage) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    LaunchedApp app;
    ASSERT_TRUE(app.photos.isValid());
    AppController& controller = app.controller;
    const QStringList folders = copyFixtureFolders(fixtures, app.photos.path(), {"jpeg"});
    controller.openFolders(folders);
    ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));
    const std::optional<QString> package = tray.selectedStatePath();
    ASSERT_TRUE(package);

    ASSERT_TRUE(QDir().rename(folders.front(), app.photos.filePath(QStringLiteral("jpeg moved"))));
    MyStateErrorController* sheet = resumeWithAMissingFolder(controller, tray);
    if (!sheet) {
        GTEST_SKIP() << "the restore found the folder by itself";
    }
    EXPECT_TRUE(controller.isStandardBlocked());
    QPushButton* cancel = button(sheet, "stateErrorCancel");
    ASSERT_TRUE(cancel && cancel->isVisible());
    cancel->click();
    ASSERT_TRUE(waitUntil(
        [&] {
            return !sheet->isVisible() && !tray.isStateChangingInProgress() &&
                   controller.theDataSource().droppedFolders().empty();
        },
        10000));
    EXPECT_FALSE(controller.isStandardBlocked());
    EXPECT_TRUE(QFileInfo::exists(*package));
    EXPECT_EQ(tray.selectedStatePath(), package);
    // Nothing failed: no alert tells of an unsuccessful resume.
    const QWidgetList widgets = QApplication::allWidgets();
    EXPECT_FALSE(std::any_of(widgets.begin(), widgets.end(), [](const QWidget* widget) {
        return qobject_cast<const QMessageBox*>(widget) && widget->isVisible();
    }));
}

// While the sheet asks whether to discard the missing folders, Escape and the window's close button answer that
// question ("keep them") and leave the sheet up: they do not cancel the resume, which would empty the workspace.
TEST(StateTrayWindow, EscapeOrCloseDuringTheDiscardQuestionKeepsTheFoldersAndTheSheet) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    LaunchedApp app;
    ASSERT_TRUE(app.photos.isValid());
    AppController& controller = app.controller;
    const QStringList folders = copyFixtureFolders(fixtures, app.photos.path(), {"jpeg"});
    controller.openFolders(folders);
    ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));

    ASSERT_TRUE(QDir().rename(folders.front(), app.photos.filePath(QStringLiteral("jpeg moved"))));
    MyStateErrorController* sheet = resumeWithAMissingFolder(controller, tray);
    if (!sheet) {
        GTEST_SKIP() << "the restore found the folder by itself";
    }
    QPushButton* discard = button(sheet, "stateErrorDiscard");
    QPushButton* cancel = button(sheet, "stateErrorCancel");
    auto* bar = sheet->findChild<QWidget*>(QStringLiteral("stateErrorDiscardBar"));
    ASSERT_TRUE(discard && cancel && bar);
    const std::pair<const char*, std::function<void()>> answers[] = {
        {"Escape",
         [&] {
             QWidget* focus = sheet->focusWidget() ? sheet->focusWidget() : sheet;
             QTest::keyClick(focus, Qt::Key_Escape);
         }},
        {"the close button",
         [&] {
             ASSERT_NE(sheet->windowHandle(), nullptr);
             QCloseEvent close;
             QCoreApplication::sendEvent(sheet->windowHandle(), &close);
         }},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        discard->click();
        ASSERT_TRUE(sheet->isConfirmingDiscard());
        answer();
        QCoreApplication::processEvents();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_FALSE(sheet->isConfirmingDiscard());
        EXPECT_TRUE(bar->isHidden());
        EXPECT_TRUE(cancel->isEnabled() && discard->isEnabled());
        EXPECT_EQ(sheet->tree().topLevelItemCount(), 1);
        EXPECT_EQ(controller.theDataSource().droppedFolders().size(), 1u);
        EXPECT_TRUE(tray.isStateChangingInProgress());
    }
    button(sheet, "stateErrorDone")->click();
    ASSERT_TRUE(waitUntil([&] { return !sheet->isVisible() && !tray.isStateChangingInProgress(); }));
    EXPECT_EQ(controller.theDataSource().droppedFolders().size(), 1u);
}

// A stored state whose folder was renamed on disk comes back with the folder missing: the sheet lists it under its
// old path and reconnects it to the folder's new name. Closed, the sheet comes back through the Reconnect item of the
// menu that stands in for the disconnected folder's menus.
TEST(StateTrayWindow, AMovedFolderIsReconnectedFromTheStateErrorSheet) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    LaunchedApp app;
    ASSERT_TRUE(app.photos.isValid());
    AppController& controller = app.controller;
    const QStringList folders = copyFixtureFolders(fixtures, app.photos.path(), {"jpeg"});
    controller.openFolders(folders);
    ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));

    const QString moved = app.photos.filePath(QStringLiteral("jpeg moved"));
    ASSERT_TRUE(QDir().rename(folders.front(), moved));
    MyStateErrorController* sheet = resumeWithAMissingFolder(controller, tray);
    if (!sheet) {
        GTEST_SKIP() << "the restore found the folder by itself";
    }
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    // Done keeps the missing folder as it is, and only now the tray hears that its state was resumed.
    EXPECT_TRUE(tray.isStateChangingInProgress());
    EXPECT_FALSE(button(sheet, "stateErrorCancel")->isHidden());
    button(sheet, "stateErrorDone")->click();
    ASSERT_TRUE(waitUntil(
        [&] { return !sheet->isVisible() && !controller.isStandardBlocked() && !tray.isStateChangingInProgress(); }));
    ASSERT_EQ(controller.theDataSource().droppedFolders().size(), 1u);
    EXPECT_TRUE(folder->isDisconnected());

    selectFolderRow(controller, 0);
    // The File menu: the folder cannot be shown in the file manager; Reconnect… stands in its place and opens the
    // sheet again.
    MainMenus& menus = *controller.menus();
    QMenu* file = menus.menu(QStringLiteral("fileMenu"));
    ASSERT_NE(file, nullptr);
    QAction* revealFolder = menus.item(QStringLiteral("revealFolder:"));
    QAction* reconnectFolder = menus.item(QStringLiteral("reconnectSelectedFolder:"));
    ASSERT_TRUE(revealFolder && reconnectFolder);
    Q_EMIT file->aboutToShow();
    EXPECT_FALSE(revealFolder->isVisible());
    EXPECT_TRUE(reconnectFolder->isVisible());
    ASSERT_TRUE(reconnectFolder->isEnabled());
    reconnectFolder->trigger();
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible() && controller.isStandardBlocked(); }));
    // Imports hold their sheets back while it is up.
    EXPECT_TRUE(controller.importBookkeeping().areImportsSilenced());
    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !sheet->isVisible() && !controller.isStandardBlocked(); }));
    EXPECT_FALSE(controller.importBookkeeping().areImportsSilenced());
    ASSERT_EQ(controller.theDataSource().droppedFolders().size(), 1u);

    QTreeView* outline = folderOutline(controller);
    const auto* model = qobject_cast<sidebar::FolderOutlineModel*>(outline->model());
    controller.showFolderMenu(outline->visualRect(model->indexOfFolder(0)).center());
    QMenu* menu = controller.openFolderMenu();
    ASSERT_NE(menu, nullptr);
    QAction* reconnectItem = nullptr;
    QStringList titles;
    for (QAction* action : menu->actions()) {
        titles.append(action->text());
        reconnectItem =
            action->text() == platform::localized("disconnectedFolder_optionReconnect") ? action : reconnectItem;
    }
    EXPECT_EQ(titles.front(), platform::localized("disconnectedFolder_status_single"));
    EXPECT_FALSE(titles.contains(platform::localized("menu_revealFolder")));
    ASSERT_NE(reconnectItem, nullptr) << titles.join(u'|').toStdString();
    ASSERT_TRUE(reconnectItem->isEnabled());
    reconnectItem->trigger();
    menu->close();
    ASSERT_EQ(controller.stateTray()->stateErrorSheet(), sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));

    QTreeWidgetItem* row = sheet->tree().topLevelItem(0);
    ASSERT_NE(row, nullptr);
    while (row->childCount() > 0) {
        row = row->child(0);
    }
    EXPECT_EQ(row->text(0), QStringLiteral("jpeg"));
    EXPECT_EQ(sheet->reconnect(row, moved), 1);
    EXPECT_TRUE(waitUntil(
        [&] { return !folder->isDisconnected() && QDir::cleanPath(folder->sfFolderPath()) == QDir::cleanPath(moved); },
        10000))
        << folder->sfFolderPath().toStdString() << " disconnected " << folder->isDisconnected();

    // Connected again: the folder is shown in the file manager, and Reconnect… is its Alt alternate, with nothing
    // left to reconnect.
    Q_EMIT file->aboutToShow();
    EXPECT_TRUE(revealFolder->isVisible());
    EXPECT_TRUE(revealFolder->isEnabled());
    EXPECT_FALSE(reconnectFolder->isVisible());
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(file, &altDown);
    EXPECT_FALSE(revealFolder->isVisible());
    EXPECT_TRUE(reconnectFolder->isVisible());
    EXPECT_FALSE(reconnectFolder->isEnabled());
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(file, &altUp);
    EXPECT_TRUE(revealFolder->isVisible());
    EXPECT_FALSE(reconnectFolder->isVisible());
}

// A resumed state puts the main strip back where it was scrolled to, with the random order and thumbnail size
// it had.
TEST(StateTrayWindow, AResumedStateScrollsTheStripBackAndKeepsTheRandomOrder) {
    LaunchedApp app;
    ASSERT_TRUE(app.photos.isValid());
    ASSERT_TRUE(wrotePlainPictures(app.photos.path(), 60, [](int i) { return QColor(20, 60 + i, 20); }));
    AppController& controller = app.controller;
    controller.mainWindow()->resize(1000, 700);
    controller.openFolders({app.photos.path()});
    ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
    MyTimelineView* strip = controller.mainTimelineStrip();
    ASSERT_NE(strip, nullptr);
    QScrollBar* bar = strip->scrollArea()->horizontalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 600; }, 10000));
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    MyTimelinesController& timelines = controller.timelinesController();
    timelines.seedRandomGenerator(7);
    timelines.randomFullReshuffle();
    ASSERT_TRUE(timelines.source_full_random());
    QStringList randomBefore;
    for (const MySinglePic* pic : *timelines.source_full_random()) {
        randomBefore.append(pic->spPath());
    }
    controller.userDefaults().setValue(QStringLiteral("cachedThumbSizeMode"), 2);

    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));
    controller.userDefaults().setValue(QStringLiteral("cachedThumbSizeMode"), 1);
    timelines.clearRandomSource();
    tray.resumeSelectedState();
    ASSERT_TRUE(waitUntil([&] { return !tray.isStateChangingInProgress() && foldersImported(controller, 1); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return timelines.theTimelineView_1().source_filtered().size() == 60; }, 5000))
        << timelines.theTimelineView_1().source_filtered().size();
    EXPECT_TRUE(waitUntil([&] { return bar->value() == scrolled; }, 5000)) << bar->value() << " " << scrolled;
    ASSERT_TRUE(timelines.source_full_random());
    QStringList randomAfter;
    for (const MySinglePic* pic : *timelines.source_full_random()) {
        randomAfter.append(pic->spPath());
    }
    EXPECT_EQ(randomAfter, randomBefore);
    EXPECT_EQ(controller.userDefaults().integerForKey(QStringLiteral("cachedThumbSizeMode")), 2);
}

// A package opened with the application (here dropped on it) is shown in the tray, in its folder: with other
// folders it waits there selected while they are imported; alone it is resumed there, as the tray's Resume does
// (in normal mode that consumes the package).
TEST(StateTrayWindow, APackageOpenedWithTheApplicationIsShownAndResumedInTheTray) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    LaunchedApp app;
    ASSERT_TRUE(app.photos.isValid());
    AppController& controller = app.controller;
    const QStringList folders = copyFixtureFolders(fixtures, app.photos.path(), {"jpeg", "heic"});
    controller.openFolders({folders.front()});
    ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));
    const QString root = StateLocations::trayRoot(platform::supportFolderPath());
    const QStringList stored = QDir(root).entryList({QStringLiteral("*.vaneing")}, QDir::Dirs);
    ASSERT_EQ(stored.size(), 1);
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("Trips")));
    const QString package = QDir(root).filePath(QStringLiteral("Trips/") + stored.front());
    ASSERT_TRUE(QDir().rename(QDir(root).filePath(stored.front()), package));
    tray.setStateTraySubfolderPath(QStringLiteral("/"));

    // With a folder: the tray shows the package in its folder, not resumed; the folder is imported (in normal mode
    // the tray then lets no state row be selected while folders are open).
    ASSERT_TRUE(controller.dropRouting().openDroppedPaths({package, folders[1]}, false));
    EXPECT_EQ(tray.subfolderPath(), QStringLiteral("/Trips"));
    const auto& rows = tray.rows();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const MyAppStateTrayController::TrayRow& row) {
        return row.data.statePath == package;
    }));
    ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
    EXPECT_EQ(QFileInfo(controller.theDataSource().droppedFolders().front()->sfFolderPath()).fileName(),
              QFileInfo(folders[1]).fileName());
    EXPECT_TRUE(QFileInfo(package).isDir());

    // Alone, into an empty workspace: resumed from the tray.
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));
    tray.setStateTraySubfolderPath(QStringLiteral("/"));
    ASSERT_TRUE(controller.dropRouting().openDroppedPaths({package}, false));
    EXPECT_EQ(tray.subfolderPath(), QStringLiteral("/Trips"));
    ASSERT_TRUE(waitUntil([&] { return !tray.isStateChangingInProgress() && foldersImported(controller, 1); }, 30000));
    EXPECT_EQ(QFileInfo(controller.theDataSource().droppedFolders().front()->sfFolderPath()).fileName(),
              QFileInfo(folders.front()).fileName());
    EXPECT_FALSE(QFileInfo::exists(package));
}

// A state resumed while the main window fills the screen keeps its window frame for the way out of full screen:
// leaving it, the window takes the state's frame, not the one it had before.
TEST(StateTrayWindow, AStateResumedInFullScreenGivesItsFrameOnLeavingIt) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    LaunchedApp app;
    ASSERT_TRUE(app.photos.isValid());
    AppController& controller = app.controller;
    MainWindow* window = controller.mainWindow();
    ASSERT_NE(window, nullptr);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect room = screen->availableGeometry();
    window->setGeometry(room.x() + 40, room.y() + 30, room.width() / 2, room.height() / 2);
    controller.openFolders(copyFixtureFolders(fixtures, app.photos.path(), {"jpeg"}));
    ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    const QRect stored = window->geometry();   // as the window has it when the state is stored
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));

    const QRect other = stored.translated(60, 50);
    window->setGeometry(other);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->geometry(), other);
    controller.perform(CommandId::ToggleFullScreen);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->isFullScreen());
    tray.resumeSelectedState();
    ASSERT_TRUE(waitUntil([&] { return !tray.isStateChangingInProgress() && foldersImported(controller, 1); }, 30000));
    controller.perform(CommandId::ToggleFullScreen);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window->isFullScreen());
    // The window is wider than this screen's room: it comes back moved into it sideways, at the state's height.
    EXPECT_EQ(window->geometry().size(), stored.size());
    EXPECT_EQ(window->geometry().top(), stored.top());
}

// The state an interrupted run had parked to delete is rescued into the tray at the next start: the tray opens on
// the folder of states to verify and the user is told that the state is kept there.
TEST(StateTrayWindow, ARescuedStateOpensTheTrayWithAnAlertThatSaysWhere) {
    ShellEnvironment environment;
    const QDir parked(QDir(platform::supportFolderPath()).filePath(StateLocations::kTempStateFolderName));
    ASSERT_TRUE(parked.mkpath(QStringLiteral(".")));
    QFile folders(parked.filePath(QStringLiteral("savedFolders_v6")));
    ASSERT_TRUE(folders.open(QIODevice::WriteOnly));
    folders.write("folders");
    folders.close();
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_NE(controller.stateTray(), nullptr);
    EXPECT_TRUE(waitUntil([&] { return controller.stateTray()->isVisible(); }, 5000));
    EXPECT_EQ(controller.stateTray()->controller().subfolderPath(), QStringLiteral("/statesToVerify.localized"));
    QMessageBox* alert = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            alert = controller.mainWindow()->findChild<QMessageBox*>(QStringLiteral("notAvailableAlert"));
            return alert != nullptr && alert->isVisible();
        },
        5000));
    EXPECT_EQ(alert->text(), platform::localized(QStringLiteral("trayAlert_undeleted_message")));
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("\"statesToVerify\"")))
        << alert->informativeText().toStdString();
}

// The tray's window comes back where the user left it, also after the application was started again.
TEST(StateTrayWindow, TheTrayWindowComesBackWhereItWasLeft) {
    ShellEnvironment environment;
    QRect left;
    {
        AppController controller;
        controller.applicationDidFinishLaunching();
        controller.perform(CommandId::ShowAppStateTray);
        MyTrayWindow* window = controller.stateTray()->window();
        ASSERT_NE(window, nullptr);
        window->setGeometry(window->geometry().adjusted(37, 23, 81, 45));
        left = window->geometry();
        const QString key = WindowFrameAutosave::frameKey(QStringLiteral("AppStateTray"));
        ASSERT_TRUE(waitUntil([&] { return !controller.userDefaults().stringForKey(key).isEmpty(); }, 5000));
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.perform(CommandId::ShowAppStateTray);
    MyTrayWindow* window = controller.stateTray()->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(waitUntil([&] { return window->geometry() == left; }, 5000))
        << window->geometry().x() << "," << window->geometry().y() << " " << window->geometry().width() << "x"
        << window->geometry().height();
}

// In manual mode the stored package stays the loaded state; quitting with the state kept and starting again
// brings the folders back with that package still loaded, and the tray marks its row.
TEST(StateTrayWindow, TheLoadedStateOfManualModeSurvivesAQuitAndAStart) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    for (int i = 0; i < 3; ++i) {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(QColor(200, 20 + i, 20));
        ASSERT_TRUE(picture.save(QDir(photos.path()).filePath(QStringLiteral("IMG_%1.JPG").arg(i)), "JPG"));
    }
    QString package;
    {
        AppController controller;
        controller.applicationDidFinishLaunching();
        controller.openFolders({photos.path()});
        ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
        controller.perform(CommandId::ShowAppStateTray);
        MyAppStateTrayController& tray = controller.stateTray()->controller();
        tray.toggleExpertMode();
        ASSERT_TRUE(tray.isExpertModeEnabled());
        tray.storeCurrentState();
        ASSERT_TRUE(waitUntil([&] { return !tray.isStateChangingInProgress(); }, 30000));
        ASSERT_EQ(controller.theDataSource().droppedFolders().size(), 1u);   // manual mode keeps the workspace
        const auto loaded = tray.expertBookmarkPath();
        ASSERT_TRUE(loaded);
        package = *loaded;
        controller.perform(CommandId::TerminateCustom, 1);   // quit and keep the state
        ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }, 30000));
    }
    ASSERT_TRUE(QFileInfo(package).isDir());
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    EXPECT_EQ(tray.expertBookmarkPath(), package);
    EXPECT_TRUE(tray.expertRelevantChangesTypes().empty());
    tray.refreshData();
    int loadedRows = 0;
    for (int row = 0; row < int(tray.rows().size()); ++row) {
        loadedRows += tray.isLoadedStateRow(row) && tray.rows()[size_t(row)].data.statePath == package ? 1 : 0;
    }
    EXPECT_EQ(loadedRows, 1);
}

// The sidebar's selection comes back with a resumed state: two folders selected together stay a compound folder.
TEST(StateTrayWindow, AResumedStateSelectsItsFoldersAgain) {
    LaunchedApp app;
    ASSERT_TRUE(app.photos.isValid());
    QStringList folders;
    for (const char* name : {"A", "B", "C"}) {
        const QString folder = app.photos.filePath(QLatin1String(name));
        ASSERT_TRUE(QDir().mkpath(folder));
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        ASSERT_TRUE(picture.save(QDir(folder).filePath(QStringLiteral("IMG_1.JPG")), "JPG"));
        folders.append(folder);
    }
    AppController& controller = app.controller;
    controller.openFolders(folders);
    ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 3); }, 30000));
    const auto names = [&] {
        QStringList selected;
        for (const MySingleFolder* folder : controller.selectedFolders()) {
            selected.append(QFileInfo(folder->sfFolderPath()).fileName());
        }
        selected.sort();
        return selected;
    };
    std::vector<MySingleFolder*> open = controller.theDataSource().droppedFolders();
    std::vector<MySingleFolder*> chosen;
    for (MySingleFolder* folder : open) {
        if (QFileInfo(folder->sfFolderPath()).fileName() != QStringLiteral("B")) {
            chosen.push_back(folder);
        }
    }
    ASSERT_TRUE(controller.selectFoldersIfPossible(chosen));
    ASSERT_EQ(names(), QStringList({"A", "C"}));

    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));
    EXPECT_TRUE(names().isEmpty());
    tray.resumeSelectedState();
    ASSERT_TRUE(waitUntil([&] { return !tray.isStateChangingInProgress() && foldersImported(controller, 3); }, 30000));
    EXPECT_TRUE(waitUntil(
        [&] {
            return names() == QStringList({"A", "C"});
        },
        5000))
        << names().join(u',').toStdString();
}

// A shelf beside the main timeline comes back with a resumed state: the same items on it, its own selection, and
// the keyboard focus it had.
TEST(StateTrayWindow, AResumedStateBringsBackTheShelfWithItsItemsAndSelection) {
    LaunchedApp app;
    ASSERT_TRUE(app.photos.isValid());
    ASSERT_TRUE(wrotePlainPictures(app.photos.path(), 12, [](int i) { return QColor(60 + i, 20, 20); }));
    AppController& controller = app.controller;
    controller.openFolders({app.photos.path()});
    ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
    // Items one by one: a move takes the selection, not the folder.
    controller.theDataSource().droppedFolders().front()->setSfEditMode(EditMode::SingleItem);
    MyTimelinesController& timelines = controller.timelinesController();
    MyTimeline& main = timelines.theTimelineView_1();
    ASSERT_TRUE(waitUntil([&] { return main.source_filtered().size() == 12; }, 10000));
    main.selectThumb(main.source_filtered()[3]);
    main.multiSelectionReplaceAll({main.source_filtered()[3], main.source_filtered()[5], main.source_filtered()[6]});
    timelines.shelfMoveSelection();
    ASSERT_TRUE(timelines.isShelfed());
    MyTimeline* shelf = timelines.theTimelineView_2();
    ASSERT_NE(shelf, nullptr);
    const auto shelved = [&] {
        QStringList paths;
        if (MyTimeline* second = timelines.theTimelineView_2(); second && second->source_shelf_full()) {
            for (const MySinglePic* pic : *second->source_shelf_full()) {
                paths.append(pic->spPath());
            }
        }
        paths.sort();
        return paths;
    };
    const QStringList before = shelved();
    ASSERT_EQ(before.size(), 3);
    ASSERT_TRUE(waitUntil([&] { return shelf->source_filtered().size() == 3; }, 10000));
    MySinglePic* chosen = shelf->source_filtered()[1];
    const QString chosenPath = chosen->spPath();
    shelf->selectThumb(chosen);
    timelines.setLastFirstResp(shelf);

    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));
    tray.resumeSelectedState();
    ASSERT_TRUE(waitUntil([&] { return !tray.isStateChangingInProgress() && foldersImported(controller, 1); }, 30000));
    ASSERT_TRUE(waitUntil([&] { return timelines.isShelfed(); }, 5000));
    EXPECT_EQ(shelved(), before);
    EXPECT_TRUE(waitUntil([&] { return main.source_filtered().size() == 9; }, 5000)) << main.source_filtered().size();
    MyTimeline* second = timelines.theTimelineView_2();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->picSelection(), nullptr);
    EXPECT_EQ(second->picSelection()->spPath(), chosenPath);
    EXPECT_EQ(&timelines.timeline_previewOrigin(), second);
}

// A state resumed from the tray ends as one restored at launch does: its items' warnings are collected afresh. A
// picture dated by its file, which its folder's shift puts before 1970, is a warned item again once resumed, in the
// register and in the sidebar's quick selections; the picture dated by its metadata is not.
TEST(StateTrayWindow, AResumedStateWarnsOfItsItemsAgain) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir photos;
    ASSERT_TRUE(photos.isValid());
    AppController controller;
    ASSERT_TRUE(launchedOverCopies(controller, photos.path(), {"png/exiv2_1343_exif.png", "jpeg/Canon.jpg"}));
    controller.dateEngines().folderShift().dragChangedDates(
        -60.0 * 365.25 * 86400.0, controller.theDataSource().droppedFolders().front(), FolderDateShift::Sender::None);
    StaticAlerts& alerts = controller.staticAlerts();
    const QuickSelections& quick = controller.sidebarController()->quickSelections();
    const QString before1970Row = QStringLiteral("alert/%1").arg(StaticAlerts::kBefore1970);
    // The names of the items warned of a date before 1970, and whether the quick selections offer that warning.
    const auto warned = [&] {
        QStringList names;
        for (const MySinglePic* pic : alerts.picsWithStaticAlertOfType(StaticAlerts::kBefore1970)) {
            if (alerts.picsWithStaticAlerts().contains(pic)) {
                names.append(pic->spName());
            }
        }
        names.sort();
        return std::pair{names, quick.itemForKey(before1970Row) != nullptr};
    };
    const std::pair expected{QStringList{QStringLiteral("exiv2_1343_exif.png")}, true};
    ASSERT_TRUE(waitUntil([&] { return warned() == expected; }));

    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));
    ASSERT_TRUE(alerts.picsWithStaticAlerts().isEmpty());
    tray.resumeSelectedState();
    ASSERT_TRUE(waitUntil([&] { return !tray.isStateChangingInProgress() && foldersImported(controller, 1); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return warned() == expected; }, 5000))
        << warned().first.join(u',').toStdString() << " " << warned().second;
}

// A state resumed with the map shown comes back with the camera it was stored with, also when the main item lies
// outside it: showing the map again in the state's navigation does not re-centre the stored camera on the main item.
// With an extended filter switched on meanwhile that tests whether files changed on disk, the resume switches it off
// (a state records no filter switch) and the camera stays as well. (A pin build while the state is put back is
// guarded by MapPlace.WhileAStateIsPutBackTheCameraStays.)
TEST(StateTrayWindow, AResumedStateKeepsTheMapsCameraAwayFromTheMainItem) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    for (const bool filtered : {false, true}) {
        SCOPED_TRACE(filtered ? "with the filter" : "without a filter");
        ShellEnvironment environment;
        environment.defaults().setValue(
            QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"), true);
        environment.defaults().setValue(mapdisplay::kAutoCamKey, QVariant::fromValue<qint64>(0));   // main in view
        QTemporaryDir photos;
        ASSERT_TRUE(photos.isValid());
        const QStringList folders = copyFixtureFolders(fixtures, photos.path(), {"jpeg"});
        ASSERT_EQ(folders.size(), 1);
        AppController controller;
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1400, 900);
        controller.openFolders(folders);
        ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
        MyTimelinesController& timelines = controller.timelinesController();
        const auto located = [&] {
            std::vector<MySinglePic*> items;
            for (MySinglePic* pic : timelines.source_full()) {
                if (const auto p = pic->location().position();
                    p && GeoCoordinate{p->latitude, p->longitude}.isValid()) {
                    items.push_back(pic);
                }
            }
            return items;
        };
        ASSERT_GE(located().size(), 2u);
        timelines.timeline_previewOrigin().selectThumb(located().front());

        MainNavigator& navigator = controller.mainWindowController()->navigator();
        navigator.toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
        MapPlaceController* place = controller.mapPlace();
        ASSERT_NE(place, nullptr);
        ASSERT_TRUE(waitUntil([&] {
            return place->mapView() && place->isMapActive() && place->mapView()->pins().size() == located().size() &&
                   !place->mapView()->isAnimating();
        }));
        MapView& view = *place->mapView();
        // Far out at sea, where no item stands.
        view.setRegion(mapgeo::regionMakeWithDistance(GeoCoordinate{-40.0, -30.0}, 20000, 20000), false);
        const GeoCoordinate stored = view.centerCoordinate();

        controller.perform(CommandId::ShowAppStateTray);
        MyAppStateTrayController& tray = controller.stateTray()->controller();
        ASSERT_TRUE(storeAndCloseFolders(controller, tray));
        if (filtered) {
            FilterSourceController* filters = controller.filterSourceController();
            ASSERT_NE(filters, nullptr);
            filters->editorDidChange(Predicate::andOf({*Predicate::parse(QStringLiteral("filter_miscState_4 == 0"))}));
            ASSERT_FALSE(filters->isFilterActive());
            filters->toggleGeneralFilter();
            ASSERT_TRUE(filters->isFilterActive());
        }
        tray.resumeSelectedState();
        ASSERT_TRUE(
            waitUntil([&] { return !tray.isStateChangingInProgress() && foldersImported(controller, 1); }, 30000));
        ASSERT_TRUE(waitUntil([&] {
            return place->isMapActive() && view.pins().size() == located().size() && !view.isAnimating() &&
                   !controller.isRestoreInProgress();
        }));
        QCoreApplication::processEvents();   // what the resume's end queued
        ASSERT_NE(timelines.timeline_previewOrigin().picSelection(), nullptr);
        EXPECT_NEAR(view.centerCoordinate().latitude, stored.latitude, 1e-4);
        EXPECT_NEAR(view.centerCoordinate().longitude, stored.longitude, 1e-4);
    }
}

// A resumed state brings back the filter settings it was stored with: the editor's predicate, applied, filters
// combined again for a predicate that tests the rating, the rating option and the cameras' display in the quick
// selections. A state records no filter switch: the extended filter switched on while the tray held the state is off
// after the resume, and every item shows.
TEST(StateTrayWindow, AResumedStateBringsBackItsFilterSettingsWithTheFilterOff) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    platform::UserDefaults& defaults = environment.defaults();
    defaults.setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"), true);
    QTemporaryDir photos;
    ASSERT_TRUE(photos.isValid());
    AppController controller;
    ASSERT_TRUE(launchedOverCopies(controller, photos.path(), {"jpeg/Canon.jpg", "jpeg/Apple.jpg"}));
    FilterSourceController* filters = controller.filterSourceController();
    ASSERT_NE(filters, nullptr);
    const auto setting = [&](const char* key) { return defaults.integerForKey(QLatin1String(key)); };
    const auto filterOf = [](const char* format) {
        return Predicate::andOf({*Predicate::parse(QString::fromLatin1(format))});
    };
    defaults.setValue(QStringLiteral("areFiltersCombined"), true);
    defaults.setValue(QStringLiteral("ratingFilterSelectedOption"), QVariant::fromValue<qint64>(1));
    defaults.setValue(QStringLiteral("camLensDisplayType"), QVariant::fromValue<qint64>(0));
    const Predicate stored = filterOf("filter_rating != -1");
    filters->editorDidChange(stored);
    filters->toggleGeneralFilter();
    ASSERT_TRUE(filters->isFilterActive());
    const MyTimeline& main = controller.timelinesController().theTimelineView_1();
    ASSERT_TRUE(waitUntil([&] { return main.source_filtered().size() == 2; }));

    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));
    // Meanwhile: filters apart, another rating option and display, another predicate switched on.
    defaults.setValue(QStringLiteral("areFiltersCombined"), false);
    defaults.setValue(QStringLiteral("ratingFilterSelectedOption"), QVariant::fromValue<qint64>(0));
    defaults.setValue(QStringLiteral("camLensDisplayType"), QVariant::fromValue<qint64>(1));
    filters->editorDidChange(filterOf("filter_mediaType == 1"));
    if (!filters->isFilterActive()) {
        filters->toggleGeneralFilter();
    }
    ASSERT_TRUE(filters->isFilterActive());

    tray.resumeSelectedState();
    ASSERT_TRUE(waitUntil([&] { return !tray.isStateChangingInProgress() && foldersImported(controller, 1); }, 30000));
    EXPECT_FALSE(filters->isFilterActive());
    EXPECT_TRUE(filters->areFiltersCombined());
    EXPECT_EQ(filters->editorPredicate().format(), stored.format());
    EXPECT_EQ(setting("ratingFilterSelectedOption"), 1);
    EXPECT_EQ(setting("camLensDisplayType"), 0);
    EXPECT_TRUE(waitUntil([&] { return main.source_filtered().size() == 2; }, 5000)) << main.source_filtered().size();
}

// With folder pop-ups the subfolders sit behind one row whose menu goes into the chosen one, and the shown
// folder's own row lists its siblings.
TEST(StateTrayWindow, FolderPopUpMenusGoIntoTheChosenFolder) {
    LaunchedApp app;
    AppController& controller = app.controller;
    const QString root = StateLocations::trayRoot(platform::supportFolderPath());
    for (const char* folder : {"A", "B", "C"}) {
        ASSERT_TRUE(QDir().mkpath(QDir(root).filePath(QLatin1String(folder))));
    }
    controller.userDefaults().setValue(QStringLiteral("stateTrayUseFolderPopUps"), true);
    controller.userDefaults().setValue(QStringLiteral("stateTraySubfolderPath"), QStringLiteral("/"));
    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    MyTrayWindow* window = controller.stateTray()->window();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(tray.rows().size(), 3u);   // the root's row, the pop-up row, the empty-folder row
    const auto menuNamed = [window](const QString& name) {
        for (QMenu* menu : window->findChildren<QMenu*>(name)) {
            if (menu->isVisible()) {
                return menu;
            }
        }
        return static_cast<QMenu*>(nullptr);
    };
    window->openFolderPopUp(1);
    QMenu* subfolders = menuNamed(QStringLiteral("subfolders"));
    ASSERT_NE(subfolders, nullptr);
    ASSERT_EQ(subfolders->actions().size(), 3);
    subfolders->actions().at(2)->trigger();
    subfolders->close();
    EXPECT_EQ(tray.subfolderPath(), u'/' + subfolders->actions().at(2)->text());
    const QString entered = tray.subfolderPath();

    window->openFolderPopUp(0);
    QMenu* siblings = menuNamed(QStringLiteral("superfolders"));
    ASSERT_NE(siblings, nullptr);
    ASSERT_EQ(siblings->actions().size(), 3);
    QAction* other = nullptr;
    for (QAction* item : siblings->actions()) {
        EXPECT_EQ(item->isChecked(), u'/' + item->text() == entered) << item->text().toStdString();
        other = item->isChecked() ? other : item;
    }
    ASSERT_NE(other, nullptr);
    other->trigger();
    siblings->close();
    EXPECT_EQ(tray.subfolderPath(), u'/' + other->text());
}

// The pointer skims the thumbnails of the package under it, also after the listing changed beneath it: the row a
// package without thumbnails left, and the row whose package went away, show the thumbnails of the package that
// now takes their place, never nothing or the package that was there before.
TEST(StateTrayWindow, SkimmingFollowsThePackageUnderThePointerWhenTheListingChanges) {
    LaunchedApp app;
    AppController& controller = app.controller;
    const QString root = StateLocations::trayRoot(platform::supportFolderPath());
    // A without thumbnails, B red, C blue; listed by name.
    for (const auto& [name, colour] :
         {std::pair{"A", QColor()}, std::pair{"B", QColor(Qt::red)}, std::pair{"C", QColor(Qt::blue)}}) {
        ASSERT_TRUE(trayPackage(root, QLatin1String(name), colour));
    }
    controller.userDefaults().setValue(QStringLiteral("stateTraySortType"), 1);
    controller.userDefaults().setValue(QStringLiteral("stateTraySortDirection"), 0);
    controller.userDefaults().setValue(QStringLiteral("stateTraySubfolderPath"), QStringLiteral("/"));
    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    MyTrayWindow* window = controller.stateTray()->window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    ASSERT_EQ(tray.rows().size(), 4u);   // the root's row and the three states
    MyTrayTableView& table = window->table();
    // The first move arms skimming; the pointer then travels more than 10 points, as after the rows were read.
    const auto skimOver = [&](int row) {
        const QRect picture = MyTrayTableCellDelegate::pictureArea(table.visualRect(window->model().index(row)));
        ASSERT_GT(picture.width(), 24);
        pointerMoved(table, picture.center() - QPoint(12, 0));
        pointerMoved(table, picture.center());
    };
    const auto shownColour = [&](int row) {
        const QImage image = window->model().previewImage(row);
        return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2);
    };
    const auto removePackage = [&](const char* name) {
        ASSERT_TRUE(QDir(QDir(root).filePath(QLatin1String(name) + QStringLiteral(".vaneing"))).removeRecursively());
        tray.refreshData();
        ASSERT_EQ(tray.rows().size(), 4u - (name[0] - 'A' + 1));
    };

    ASSERT_NO_FATAL_FAILURE(skimOver(1));   // A: nothing to skim
    EXPECT_NE(shownColour(1), QColor(Qt::red));
    ASSERT_NO_FATAL_FAILURE(removePackage("A"));
    ASSERT_NO_FATAL_FAILURE(skimOver(1));   // now B
    EXPECT_EQ(shownColour(1), QColor(Qt::red));
    ASSERT_NO_FATAL_FAILURE(removePackage("B"));
    ASSERT_NO_FATAL_FAILURE(skimOver(1));   // now C
    EXPECT_EQ(shownColour(1), QColor(Qt::blue));
}

// Skimming waits for the pointer: the first move over a picture only arms it, and after the rows were read the
// pointer must first travel 10 points. Scrolling puts the row's picture back and holds skimming until 0.2 s after the
// last scroll; a move over a picture in the table's top band ends skimming.
TEST(StateTrayWindow, SkimmingWaitsForTravelPausesWhileScrollingAndEndsInTheTopBand) {
    LaunchedApp app;
    AppController& controller = app.controller;
    const QString root = StateLocations::trayRoot(platform::supportFolderPath());
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(trayPackage(root, QStringLiteral("S%1").arg(i), QColor(Qt::red)));
    }
    controller.userDefaults().setValue(QStringLiteral("stateTraySortType"), 1);
    controller.userDefaults().setValue(QStringLiteral("stateTraySubfolderPath"), QStringLiteral("/"));
    controller.perform(CommandId::ShowAppStateTray);
    MyTrayWindow* window = controller.stateTray()->window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    ASSERT_EQ(controller.stateTray()->controller().rows().size(), 9u);
    window->resize(window->width(), 360);   // too low for every row: the table scrolls
    MyTrayTableView& table = window->table();
    ASSERT_TRUE(waitUntil([&] { return table.verticalScrollBar()->maximum() > 0; }));
    const auto pictureOf = [&](int row) {
        return MyTrayTableCellDelegate::pictureArea(table.visualRect(window->model().index(row)));
    };
    const auto red = [&](int row) {
        const QImage image = window->model().previewImage(row);
        return !image.isNull() && image.pixelColor(image.width() / 2, image.height() / 2) == QColor(Qt::red);
    };
    // The first state row whose picture lies wholly below the top band.
    int row = 1;
    while (row < 9 && pictureOf(row).top() < StateTraySkimGate::kTopBand) {
        ++row;
    }
    ASSERT_LT(row, 9);
    ASSERT_GT(pictureOf(row).width(), 24);

    const QPoint start = pictureOf(row).center() - QPoint(12, 0);
    pointerMoved(table, start);
    EXPECT_FALSE(red(row)) << "the first move only arms";
    pointerMoved(table, start + QPoint(6, 6));
    EXPECT_FALSE(red(row)) << "less than 10 points after the rows were read";
    pointerMoved(table, start + QPoint(12, 0));
    EXPECT_TRUE(red(row));

    // Scrolling so that the row's picture reaches into the top band: its own picture comes back at once, and the
    // pointer skims again once the pause is over.
    QScrollBar* bar = table.verticalScrollBar();
    bar->setValue(std::min(bar->maximum(), bar->value() + pictureOf(row).top() - 10));
    const QRect picture = pictureOf(row);
    ASSERT_LT(picture.top(), StateTraySkimGate::kTopBand);
    ASSERT_GT(picture.bottom(), StateTraySkimGate::kTopBand + 12);
    EXPECT_FALSE(red(row));
    const QPoint low(picture.center().x() - 12, picture.bottom() - 4);
    EXPECT_TRUE(waitUntil([&] {
        pointerMoved(table, low);
        pointerMoved(table, low + QPoint(12, 0));
        return red(row);
    }));
    // Into the top band over the same picture: skimming ends and does not start there again.
    const QPoint high(low.x(), picture.top() + 2);
    ASSERT_LT(high.y(), StateTraySkimGate::kTopBand);
    pointerMoved(table, high);
    EXPECT_FALSE(red(row));
    pointerMoved(table, high + QPoint(12, 0));
    pointerMoved(table, high + QPoint(24, 0));
    EXPECT_FALSE(red(row));
}

// Escape that nothing in the main window takes reaches the tray while it stands over the main window: an active
// search ends first, the next Escape closes the tray. Away from the main window the tray keeps it.
TEST(StateTrayWindow, EscapeReachesTheTrayOverTheMainWindow) {
    LaunchedApp app;
    AppController& controller = app.controller;
    MainWindow* main = controller.mainWindow();
    ASSERT_NE(main, nullptr);
    controller.perform(CommandId::ShowAppStateTray);
    MyTrayWindow* window = controller.stateTray()->window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible() && main->isVisible(); }));
    MyAppStateTrayController& tray = controller.stateTray()->controller();

    window->move(main->frameGeometry().right() + 200, main->frameGeometry().top());
    ASSERT_FALSE(window->frameGeometry().intersects(main->frameGeometry()));
    controller.perform(CommandId::CancelOperation);
    EXPECT_TRUE(window->isVisible());

    window->move(main->frameGeometry().topLeft() + QPoint(60, 60));
    tray.setSearchText(QStringLiteral("trip"));
    ASSERT_TRUE(tray.isSearchActive());
    controller.perform(CommandId::CancelOperation);
    EXPECT_FALSE(tray.isSearchActive());
    EXPECT_TRUE(window->isVisible());
    controller.perform(CommandId::CancelOperation);
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
}

// A resumed state brings back the main window's frame it was stored with.
TEST(StateTrayWindow, AResumedStateBringsBackTheWindowFrame) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    LaunchedApp app;
    ASSERT_TRUE(app.photos.isValid());
    AppController& controller = app.controller;
    controller.openFolders(copyFixtureFolders(fixtures, app.photos.path(), {"jpeg"}));
    ASSERT_TRUE(waitUntil([&] { return foldersImported(controller, 1); }, 30000));
    MainWindow* window = controller.mainWindow();
    ASSERT_NE(window, nullptr);
    const QSize stored = window->size();

    controller.perform(CommandId::ShowAppStateTray);
    MyAppStateTrayController& tray = controller.stateTray()->controller();
    ASSERT_TRUE(storeAndCloseFolders(controller, tray));
    window->resize(stored + QSize(60, 40));
    ASSERT_TRUE(waitUntil([&] { return window->size() != stored; }, 5000));
    tray.resumeSelectedState();
    ASSERT_TRUE(waitUntil([&] { return !tray.isStateChangingInProgress() && foldersImported(controller, 1); }, 30000));
    EXPECT_TRUE(waitUntil([&] { return window->size() == stored; }, 5000))
        << window->width() << "x" << window->height();
}
