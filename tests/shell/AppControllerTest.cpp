#include "shell/AppController.h"
#include "shell/commands/SettingToggles.h"
#include "folders/import/ImportBookkeeping.h"
#include "datetime/FolderDateShift.h"
#include "shell/grid/VQSController.h"
#include "folders/FolderPalette.h"
#include "shell/preferences/PrefWindow.h"
#include "shell/sidebar/SidebarDropTarget.h"
#include "shell/sidebar/MySidebarController.h"
#include "filters/QuickSelections.h"
#include "shell/sidebar/FolderOutlineDelegate.h"
#include "folders/MySingleFolder.h"
#include "datetime/UndoRestoration.h"
#include "shell/datetime/AppDateEngines.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/UndoManager.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemLivePhotoTimes.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/state/ShellStateViews.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyStateErrorController.h"
#include "state/MyAppStateTrayController.h"
#include "state/RestoreCompletion.h"
#include "shell/map/LocationSearchPanel.h"
#include "shell/grid/VQSView.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/map/MapPlaceController.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "media/thumbs/ThumbsController.h"
#include "sidebar/FolderOutlineModel.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/menus/MainMenus.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/frames/WindowFrameAutosave.h"
#include "shell/window/frames/WindowLevels.h"
#include "shell/sheets/SheetManager.h"
#include "shell/state/MyTrayWindow.h"
#include "shell/window/status/StatusStrip.h"
#include "shell/datetime/DateShiftWidgets.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/AppLateLoading.h"

#include "platform/TimeZone.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/shell/ShellTestDoubles.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QTreeWidget>

#include <QtWidgets/QTreeView>

#include <QtCore/QSignalBlocker>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// The application given an importer that takes folders in at once, and the open folders it adds them to.
FakeImporter* installFakeImporter(AppController& controller, FakeOpenFolders& folders) {
    auto importer = std::make_unique<FakeImporter>(folders);
    FakeImporter* fake = importer.get();
    controller.installFolderImporter(std::move(importer));
    controller.setOpenFolders(&folders);
    return fake;
}

QString statusText(const AppController& controller) {
    return controller.mainWindow()->statusStrip()->statusText()->text();
}

// The application's own import of one folder has ended with the folder in the collection.
bool importedOneFolder(const AppController& controller) {
    return waitUntil([&] {
        return controller.folderImporter() && !controller.folderImporter()->isImporting() &&
               controller.theDataSource().count() == 1 &&
               controller.theDataSource().droppedFolders().front()->sfPics() >= 0;
    });
}

// The application launched with one imported folder "One" of n empty media files.
struct OneFolderApp {
    explicit OneFolderApp(int media) {
        controller.applicationDidFinishLaunching();
        controller.openFolders({mediaFolder(photos, "One", media)});
        imported = importedOneFolder(controller);
    }
    ShellEnvironment environment;
    QTemporaryDir photos;
    AppController controller;
    bool imported = false;
};

// The application launched with the folders "One" and "Two" of one empty media file each, both imported, and the
// outline's model.
struct TwoFolderApp {
    TwoFolderApp() {
        controller.applicationDidFinishLaunching();
        controller.openFolders({mediaFolder(photos, "One", 1), mediaFolder(photos, "Two", 1)});
        imported = waitUntil([&] {
            return !controller.folderImporter()->isImporting() && controller.theDataSource().count() == 2 &&
                   controller.theDataSource().droppedFolders().back()->sfPics() >= 0;
        });
        outline = folderOutline(controller);
        model = qobject_cast<sidebar::FolderOutlineModel*>(outline->model());
    }
    ShellEnvironment environment;
    QTemporaryDir photos;
    AppController controller;
    bool imported = false;
    QTreeView* outline = nullptr;
    sidebar::FolderOutlineModel* model = nullptr;
};

// The application's own state store: a folder imported and shifted, the state kept at quit, and the next start
// brings the folder back with its shift, consuming the saved state.
TEST(AppController, RealStateStoreKeepsTheFoldersAcrossAQuit) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    const QString jpegs = QDir(fixtures).filePath("jpeg");
    const qsizetype files = QDir(jpegs).entryList(QDir::Files).size();
    {
        AppController controller;
        controller.applicationDidFinishLaunching();
        controller.openFolders({jpegs});
        ASSERT_TRUE(waitUntil(
            [&] {
                return controller.folderImporter() && !controller.folderImporter()->isImporting() &&
                       controller.theDataSource().count() == 1 &&
                       controller.theDataSource().droppedFolders().front()->sfPics() >= 0;
            },
            30000));
        controller.theDataSource().droppedFolders().front()->setSfDateModificationsFromTimeInterval(7200.0, false);
        controller.perform(CommandId::TerminateCustom, 1);   // quit and keep the state
        ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }, 30000));
    }
    const QString foldersFile = QDir(environment.supportFolder()).filePath("savedFolders_v6");
    ASSERT_TRUE(QFile::exists(foldersFile));
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(
        waitUntil([&] { return controller.theDataSource().count() == 1 && !controller.isAppBlocked(); }, 30000));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    EXPECT_EQ(folder->sfPics(), files);
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 7200.0);
    EXPECT_FALSE(QFile::exists(foldersFile));
}

// A folder the quit-time state cannot find at the next start is offered for reconnection before the start goes on.
// There is nothing to go back to: the sheet has no Cancel, and Escape leaves the folder missing as Done does.
TEST(AppController, AFolderMissingAtTheNextStartIsOfferedForReconnection) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
    ASSERT_EQ(folders.size(), 1);
    {
        AppController controller;
        controller.applicationDidFinishLaunching();
        controller.openFolders(folders);
        ASSERT_TRUE(importedOneFolder(controller));
        controller.perform(CommandId::TerminateCustom, 1);   // quit and keep the state
        ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }, 30000));
    }
    ASSERT_TRUE(QDir().rename(folders.front(), copies.filePath(QStringLiteral("jpeg moved"))));
    AppController controller;
    controller.applicationDidFinishLaunching();
    MyStateErrorController* sheet = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            sheet = controller.stateTray() ? controller.stateTray()->stateErrorSheet() : nullptr;
            return (sheet && sheet->isVisible()) ||
                   (controller.theDataSource().count() == 1 && !controller.isAppBlocked());
        },
        30000));
    ASSERT_EQ(controller.theDataSource().count(), 1);
    if (!controller.theDataSource().droppedFolders().front()->isDisconnected()) {
        GTEST_SKIP() << "the restore found the folder by itself";
    }
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_EQ(sheet->kind(), MyStateErrorController::Kind::LaunchRestore);
    EXPECT_TRUE(controller.isAppBlocked());
    auto* cancel = sheet->findChild<QAbstractButton*>(QStringLiteral("stateErrorCancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isVisible());
    QTest::keyClick(sheet, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !sheet->isVisible() && !controller.isAppBlocked(); }));
    ASSERT_EQ(controller.theDataSource().count(), 1);
    EXPECT_TRUE(controller.theDataSource().droppedFolders().front()->isDisconnected());
}

// Discarding the missing folders spares a folder whose directory is back by now: it is connected again with its
// changes, and only the folder still missing leaves the workspace.
TEST(AppController, DiscardingTheMissingFoldersSparesOneThatIsBack) {
    TwoFolderApp app;
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    const std::vector<MySingleFolder*> open = controller.theDataSource().droppedFolders();
    MySingleFolder* back = open[0];
    back->setSfDateModificationsFromTimeInterval(3600, false);
    // Both folders go missing: one is taken away for a while, the other is gone for good.
    const QString backPath = back->sfFolderPath();
    ASSERT_TRUE(QDir().rename(backPath, backPath + QStringLiteral(" away")));
    ASSERT_TRUE(QDir(open[1]->sfFolderPath()).removeRecursively());
    EXPECT_FALSE(back->unlockedSecUrl());
    EXPECT_FALSE(open[1]->unlockedSecUrl());
    ASSERT_TRUE(waitUntil([&] { return back->isDisconnected() && open[1]->isDisconnected(); }));
    MyStateErrorController* sheet =
        controller.appStateTray().showStateErrorSheetIfNeeded(MyStateErrorController::Kind::Reconnect);
    ASSERT_NE(sheet, nullptr);
    EXPECT_GT(sheet->tree().topLevelItemCount(), 0);
    // The first comes back while the sheet is up.
    ASSERT_TRUE(QDir().rename(backPath + QStringLiteral(" away"), backPath));
    sheet->discardMissing();
    ASSERT_TRUE(waitUntil([&] { return controller.theDataSource().count() == 1; }));
    EXPECT_EQ(controller.theDataSource().droppedFolders().front(), back);
    EXPECT_EQ(back->sfDateModificationsTimeInterval(), 3600);
    EXPECT_TRUE(waitUntil([&] { return !back->isDisconnected(); }));
    EXPECT_TRUE(waitUntil([&] { return !sheet->isVisible(); }));
}

// While a sheet of the main window is up the state tray floats no more (it would cover the sheet) and the search is
// closed; when the sheet ends the tray floats again and is the active window as before, and the main window's frame
// is kept.
TEST(AppController, ASheetLowersTheTrayUntilItEnds) {
    OneFolderApp app(1);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    MainWindow* window = controller.mainWindow();
    ASSERT_NE(window, nullptr);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    controller.perform(CommandId::OpenSearch);
    ASSERT_TRUE(controller.isSearchOpen());
    controller.perform(CommandId::ShowAppStateTray);
    QWidget* tray = controller.stateTray()->window();
    ASSERT_NE(tray, nullptr);
    tray->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(tray));
    ASSERT_EQ(WindowLevels::levelOfFlags(tray->windowFlags()), WindowLevels::kFloating);
    const QString frameKey = WindowFrameAutosave::frameKey(MainWindowController::kFrameAutosaveName);
    controller.userDefaults().removeValue(frameKey);

    auto* sheet = new QDialog;
    controller.sheetManager()->beginSheet(sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
    EXPECT_FALSE(controller.isSearchOpen());
    EXPECT_EQ(WindowLevels::levelOfFlags(tray->windowFlags()), WindowLevels::kNormal);

    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !controller.isStandardBlocked(); }));
    EXPECT_EQ(WindowLevels::levelOfFlags(tray->windowFlags()), WindowLevels::kFloating);
    EXPECT_TRUE(waitUntil([&] { return tray->isActiveWindow(); }));
    EXPECT_FALSE(controller.userDefaults().stringForKey(frameKey).isEmpty());
}

// Discard Missing Folders asks first: the folders stay, with their changes, until the bar under the list confirms;
// meanwhile the sheet's other controls wait, and Keep Them goes back to the sheet as it was.
TEST(AppController, DiscardingTheMissingFoldersAsksFirst) {
    OneFolderApp app(1);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    folder->setSfDateModificationsFromTimeInterval(3600, false);
    ASSERT_TRUE(QDir().rename(folder->sfFolderPath(), folder->sfFolderPath() + QStringLiteral(" away")));
    EXPECT_FALSE(folder->unlockedSecUrl());
    ASSERT_TRUE(waitUntil([&] { return folder->isDisconnected(); }));
    MyStateErrorController* sheet =
        controller.appStateTray().showStateErrorSheetIfNeeded(MyStateErrorController::Kind::Reconnect);
    ASSERT_TRUE(sheet && waitUntil([&] { return sheet->isVisible(); }));
    const auto button = [&](const char* name) {
        auto* found = sheet->findChild<QAbstractButton*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    QAbstractButton* discard = button("stateErrorDiscard");
    QAbstractButton* done = button("stateErrorDone");
    ASSERT_TRUE(discard && done);

    for (const char* answer : {"stateErrorDiscardAbort", "stateErrorDiscardConfirm"}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(discard->isVisible());
        discard->click();
        EXPECT_TRUE(sheet->isConfirmingDiscard());
        EXPECT_FALSE(done->isEnabled());
        EXPECT_FALSE(sheet->tree().isEnabled());
        ASSERT_EQ(controller.theDataSource().count(), 1);
        QAbstractButton* choice = button(answer);
        ASSERT_TRUE(choice && choice->isVisible());
        choice->click();
        EXPECT_FALSE(sheet->isConfirmingDiscard());
        if (QLatin1String(answer) == QLatin1String("stateErrorDiscardAbort")) {
            EXPECT_TRUE(done->isEnabled());
            EXPECT_TRUE(sheet->isVisible());
            EXPECT_EQ(controller.theDataSource().count(), 1);
        }
    }
    EXPECT_TRUE(waitUntil([&] { return controller.theDataSource().count() == 0 && !sheet->isVisible(); }));
}

// A folder reconnected from the sheet that goes missing again is listed again: Reconnect… opens the sheet for it.
TEST(AppController, AReconnectedFolderThatGoesMissingAgainIsOfferedAgain) {
    OneFolderApp app(1);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    ASSERT_EQ(folder->sfPicDetails_fullArray().size(), 1u);
    const MySinglePic* pic = folder->sfPicDetails_fullArray().front();
    const QString path = folder->sfFolderPath();
    // Gone, and its items marked missing (the collection has taken the loss in).
    const auto takeAway = [&](const QString& from, const QString& to) {
        return QDir().rename(from, to) && !folder->unlockedSecUrl() && waitUntil([&] {
                   return folder->isDisconnected() && pic->verification().fileUnchangedState() == FileState::Missing;
               });
    };
    const auto leafRow = [](MyStateErrorController& sheet) {
        QTreeWidgetItem* row = sheet.tree().topLevelItem(0);
        while (row && row->childCount() > 0) {
            row = row->child(0);
        }
        return row;
    };
    const QString away = path + QStringLiteral(" away");
    ASSERT_TRUE(takeAway(path, away));
    MyStateErrorController* sheet =
        controller.appStateTray().showStateErrorSheetIfNeeded(MyStateErrorController::Kind::Reconnect);
    ASSERT_NE(sheet, nullptr);
    QTreeWidgetItem* row = leafRow(*sheet);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(sheet->reconnect(row, away), 1);
    ASSERT_TRUE(waitUntil([&] { return !sheet->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] {
        return !folder->isDisconnected() && QDir::cleanPath(folder->sfFolderPath()) == QDir::cleanPath(away);
    })) << folder->sfFolderPath().toStdString()
        << " disconnected " << folder->isDisconnected();

    ASSERT_TRUE(takeAway(away, path + QStringLiteral(" gone")));
    ASSERT_EQ(controller.appStateTray().showStateErrorSheetIfNeeded(MyStateErrorController::Kind::Reconnect), sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
    EXPECT_NE(leafRow(*sheet), nullptr);
    sheet->accept();
}

// The Reconnect sheet holds imports back while it is up; a silence hold taken and given back meanwhile leaves the
// sheet's silence standing, and the sheet's end lowers the thumbnail block it raised.
TEST(AppController, TheReconnectSheetGivesBackItsThumbnailBlockAfterASilenceHold) {
    OneFolderApp app(1);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    ASSERT_TRUE(QDir().rename(folder->sfFolderPath(), folder->sfFolderPath() + QStringLiteral(" away")));
    EXPECT_FALSE(folder->unlockedSecUrl());
    ASSERT_TRUE(waitUntil([&] { return folder->isDisconnected(); }));
    ImportBookkeeping& imports = controller.importBookkeeping();
    const int32_t block = imports.liveThumbBlockCount();
    selectFolderRow(controller, 0);
    MainMenus& menus = *controller.menus();
    QAction* reconnect = menus.item(QStringLiteral("reconnectSelectedFolder:"));
    ASSERT_NE(reconnect, nullptr);
    Q_EMIT menus.menu(QStringLiteral("fileMenu"))->aboutToShow();
    ASSERT_TRUE(reconnect->isEnabled());
    reconnect->trigger();
    MyStateErrorController* sheet = controller.stateTray()->stateErrorSheet();
    ASSERT_TRUE(sheet && waitUntil([&] { return sheet->isVisible(); }));
    EXPECT_TRUE(imports.areImportsSilenced());
    EXPECT_EQ(imports.liveThumbBlockCount(), block + 1);
    imports.holdSilenceWithoutBlockingThumbs().release();
    EXPECT_TRUE(imports.areImportsSilenced());
    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !sheet->isVisible() && !controller.isStandardBlocked(); }));
    EXPECT_FALSE(imports.areImportsSilenced());
    EXPECT_EQ(imports.liveThumbBlockCount(), block);
}

// The Reconnect sheet ends only its own silence: one that another party started (a save run, an import alert),
// before the sheet opened or while it was up, outlives the sheet and ends with that party's resume.
TEST(AppController, TheReconnectSheetLeavesAnotherPartysSilenceStanding) {
    OneFolderApp app(1);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    ASSERT_TRUE(QDir().rename(folder->sfFolderPath(), folder->sfFolderPath() + QStringLiteral(" away")));
    ASSERT_TRUE(waitUntil([&] { return folder->isDisconnected(); }));
    ImportBookkeeping& imports = controller.importBookkeeping();
    const int32_t block = imports.liveThumbBlockCount();
    selectFolderRow(controller, 0);
    for (const bool silencedBefore : {true, false}) {
        SCOPED_TRACE(silencedBefore ? "silenced before the sheet" : "silenced while the sheet is up");
        if (silencedBefore) {
            imports.silenceImports();
        }
        controller.perform(CommandId::ReconnectSelectedFolder);
        MyStateErrorController* sheet = controller.stateTray()->stateErrorSheet();
        ASSERT_TRUE(sheet && waitUntil([&] { return sheet->isVisible(); }));
        if (!silencedBefore) {
            imports.silenceImports();
        }
        sheet->reject();
        ASSERT_TRUE(waitUntil([&] { return !sheet->isVisible() && !controller.isStandardBlocked(); }));
        EXPECT_TRUE(imports.areImportsSilenced());
        EXPECT_EQ(imports.liveThumbBlockCount(), block + 1);
        imports.resumeImports();
        EXPECT_FALSE(imports.areImportsSilenced());
        EXPECT_EQ(imports.liveThumbBlockCount(), block);
    }
}

// A folder that an older version saved gets its full data loaded again once the state is restored, behind the
// progress sheet and before the folders opened with the launch; afterwards the folder is current. A photo the older
// version dated by its file although it has date tags is marked for a new import, which the alert offers.
TEST(AppController, ARestoredOlderFolderIsLoadedAgain) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg"});
    ASSERT_EQ(folders.size(), 1);
    const qsizetype files = QDir(folders.front()).entryList(QDir::Files).size();
    QString redated;
    {
        AppController controller;
        controller.applicationDidFinishLaunching();
        controller.openFolders(folders);
        ASSERT_TRUE(waitUntil(
            [&] {
                return controller.folderImporter() && !controller.folderImporter()->isImporting() &&
                       controller.theDataSource().count() == 1 &&
                       controller.theDataSource().droppedFolders().front()->sfPics() == files;
            },
            30000));
        MySingleFolder& folder = *controller.theDataSource().droppedFolders().front();
        folder.setLastConnectedState(80);
        // A photo with date tags that the older version dated by its file: only a new import reads its tags.
        const std::vector<MySinglePic*> pics = folder.sfPicDetails_fullArray();
        const auto tagged = std::find_if(pics.begin(), pics.end(), [](const MySinglePic* pic) {
            return pic->fileFormatType() == FileFormat::kJpeg && pic->spType() == DateSource::ExifOriginal;
        });
        ASSERT_NE(tagged, pics.end());
        redated = (*tagged)->spName();
        (*tagged)->setSpType(DateSource::StillFileDate);
        controller.perform(CommandId::TerminateCustom, 1);   // quit and keep the state
        ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }, 30000));
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    bool alerted = false;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (QMessageBox* alert =
                    controller.mainWindow()->findChild<QMessageBox*>(QStringLiteral("betterImportAlert"));
                alert && alert->isVisible()) {
                alerted = true;
                alert->close();   // later: nothing is imported again now
            }
            return controller.theDataSource().count() == 1 &&
                   controller.theDataSource().droppedFolders().front()->lastConnectedState() ==
                       RestoreCompletion::kCurrentFolderVersion &&
                   !controller.isAppBlocked();
        },
        30000));
    EXPECT_EQ(controller.lateLoading().sessionId(), 1);
    EXPECT_EQ(controller.theDataSource().droppedFolders().front()->sfPics(), files);
    EXPECT_TRUE(alerted);
    const std::vector<MySinglePic*> pics =
        controller.theDataSource().droppedFolders().front()->sfPicDetails_fullArray();
    const auto marked =
        std::find_if(pics.begin(), pics.end(), [&](const MySinglePic* pic) { return pic->spName() == redated; });
    ASSERT_NE(marked, pics.end());
    EXPECT_EQ((*marked)->wouldBenefitFromReImport(), 1);
    EXPECT_EQ((*marked)->verification().fileUnchangedState(), MySinglePic::FileState::Outdated);
}

// The information size is the main window's setting on the timelines and the grid's own while the grid shows, and
// the size menu's first item names which; no information popover is shown, so the items stay disabled. The dimming
// of non-keepers flips its setting.
TEST(AppController, ViewMenuInformationSizeFollowsTheShownView) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    platform::UserDefaults& defaults = controller.userDefaults();
    MainMenus& menus = *controller.menus();
    QMenu* sizes = menus.menu(QStringLiteral("infosSizeSubmenu"));
    ASSERT_NE(sizes, nullptr);
    int posted = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kChangedPopoverSize, [&](const platform::Notification&) { ++posted; });
    const auto header = [&] {
        Q_EMIT sizes->aboutToShow();
        return sizes->actions().constFirst()->text();
    };
    const auto other = [&](const QString& key) { return (defaults.integerForKey(key) + 1) % 3; };

    EXPECT_EQ(header(), platform::localized(QStringLiteral("infos_size_timeline_STD")));
    EXPECT_FALSE(menus.item(QStringLiteral("togglePopoverSize:"), 1)->isEnabled());
    const qint64 timelineSize = other(QStringLiteral("usePopoverAltSize"));
    controller.perform(CommandId::TogglePopoverSize, timelineSize);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("usePopoverAltSize")), timelineSize);
    EXPECT_TRUE(waitUntil([&] { return posted == 1; }));

    controller.mainWindowController()->navigator().toggleMainNavi(3);   // the grid
    ASSERT_TRUE(controller.isAnyPrevOpening());
    EXPECT_EQ(header(), platform::localized(QStringLiteral("infos_size_grid_STD")));
    const QString gridKey = controller.vqsController()->infoSizeKey();
    const qint64 gridSize = other(gridKey);
    controller.perform(CommandId::TogglePopoverSize, gridSize);
    controller.perform(CommandId::TogglePopoverSize, gridSize);   // already the size: nothing more
    EXPECT_EQ(defaults.integerForKey(gridKey), gridSize);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("usePopoverAltSize")), timelineSize);
    EXPECT_TRUE(waitUntil([&] { return posted >= 2; }));
    QTest::qWait(50);
    EXPECT_EQ(posted, 2);

    const bool dims = defaults.boolForKey(QStringLiteral("vqsFspDimsNonKeepers"));
    controller.perform(CommandId::ToggleNonKeepersDimming);
    EXPECT_EQ(defaults.boolForKey(QStringLiteral("vqsFspDimsNonKeepers")), !dims);
    menus.validate();
    EXPECT_FALSE(menus.item(QStringLiteral("toggleNonKeepersDimming:"))->isEnabled());   // no full-screen grid
}

// The View menu's orders of equal dates and thumbnail modes: each item stores its setting once and is checked after it;
// a new Live Photo order makes the stills find their exact times again; new folder colours reach the views.
TEST(AppController, ViewMenuSortingThumbnailModesAndNewColours) {
    OneFolderApp app(1);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    platform::UserDefaults& defaults = controller.userDefaults();
    MainMenus& menus = *controller.menus();
    MySingleFolder& folder = *controller.theDataSource().droppedFolders().front();
    MySinglePic* still = folder.addPic(std::make_unique<MySinglePic>(
        QStringLiteral("LP.HEIC"), folder, DateSource::ExifOriginal, platform::Date::fromSecondsSince1970(1.6e9)));
    MySinglePic* movie = folder.addDependentPic(
        std::make_unique<MySinglePic>(QStringLiteral("LP.MOV"), folder, DateSource::MovieHeaderCreation,
                                      platform::Date::fromSecondsSince1970(1.6e9)),
        MySingleFolder::DependentKind::LivePhoto);
    still->setBundleDependentImage(movie);
    movie->setBundleMasterImage(still);
    still->livePhotoTimes().setLivePhotoExactTimeCached(platform::Date::fromSecondsSince1970(1.6e9 + 0.5));

    const bool byMovie = defaults.boolForKey(QStringLiteral("sortLPsByMov"));
    controller.perform(CommandId::ChangeLivePhotoSortMode, byMovie ? 0 : 1);
    EXPECT_EQ(defaults.boolForKey(QStringLiteral("sortLPsByMov")), !byMovie);
    // The stale exact time is gone (the refresh may have found the still's exact time again).
    EXPECT_NE(still->livePhotoTimes().livePhotoExactTimeCached(),
              std::optional(platform::Date::fromSecondsSince1970(1.6e9 + 0.5)));
    menus.validate();
    EXPECT_TRUE(menus.item(QStringLiteral("changeLivePhotoSortMode:"), byMovie ? 0 : 1)->isChecked());
    EXPECT_FALSE(menus.item(QStringLiteral("changeLivePhotoSortMode:"), byMovie ? 1 : 0)->isChecked());

    controller.perform(CommandId::ChangeSlideshowOnlyMode, 1);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("isSlideshowOnlyAltMode")));
    controller.perform(CommandId::ChangeAutoThumbMode, 4);
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("autoThumbModeMovies")), 4);
    controller.perform(CommandId::ChangedAutoBGThumbGeneration, 5);
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("autoBGThumbGeneration")));
    menus.validate();
    EXPECT_TRUE(menus.item(QStringLiteral("changeSlideshowOnlyMode:"), 1)->isChecked());
    EXPECT_TRUE(menus.item(QStringLiteral("changeAutoThumbMode:"), 4)->isChecked());
    EXPECT_FALSE(menus.item(QStringLiteral("changeAutoThumbMode:"), 3)->isChecked());
    EXPECT_TRUE(menus.item(QStringLiteral("changedAutoBGThumbGeneration:"), 5)->isChecked());
    controller.perform(CommandId::ChangedAutoBGThumbGeneration, 6);
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("autoBGThumbGeneration")));

    int coloured = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kPrefsChangedColors, [&](const platform::Notification&) { ++coloured; });
    platform::NotificationCenter::main().post(notifications::kPrefsChanged);
    EXPECT_EQ(coloured, 1);
}

// The per-folder date options of the selected folder ask for its warnings to be checked again when they gave its
// media new dates: the movie-header zone only when a movie is dated by its header, the RAW+JPEG harmonisation always.
TEST(AppController, PerFolderDateOptionsRecheckTheFoldersWarnings) {
    OneFolderApp app(1);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    MySingleFolder& folder = *controller.theDataSource().droppedFolders().front();
    ASSERT_EQ(controller.selectedFolders(), std::vector<MySingleFolder*>{&folder});
    int rechecks = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kStaticAlertsNeedValidation, [&](const platform::Notification& notification) {
            rechecks += notification.objectAs<MySingleFolder>() == &folder ? 1 : 0;
        });
    const auto toggle = [&](CommandId command, qint64 tag) {
        rechecks = 0;
        controller.perform(command, tag);
        return rechecks;
    };
    const bool corrected = folder.isQuicktimeMVHDTimezoneCorrectionEnabled();
    // No movie dated by its header yet: nothing is recomputed and nothing is checked.
    EXPECT_EQ(toggle(CommandId::ToggleQtMvhdTimezoneCorrection, corrected ? 0 : 1), 0);
    folder.addPic(std::make_unique<MySinglePic>(QStringLiteral("Clip.MOV"), folder, DateSource::MovieHeaderCreation,
                                                platform::Date::fromSecondsSince1970(1.6e9)));
    EXPECT_EQ(toggle(CommandId::ToggleQtMvhdTimezoneCorrection, corrected ? 1 : 0), 1);
    // The option the folder has already changes nothing.
    EXPECT_EQ(toggle(CommandId::ToggleQtMvhdTimezoneCorrection, corrected ? 1 : 0), 0);

    MySinglePic* jpeg = folder.addPic(std::make_unique<MySinglePic>(
        QStringLiteral("Pair.JPG"), folder, DateSource::ExifOriginal, platform::Date::fromSecondsSince1970(1.6e9)));
    MySinglePic* raw = folder.addDependentPic(
        std::make_unique<MySinglePic>(QStringLiteral("Pair.CR2"), folder, DateSource::ExifOriginal,
                                      platform::Date::fromSecondsSince1970(1.6e9 + 400)),
        MySingleFolder::DependentKind::RawAndJpg);
    jpeg->setBundleDependentImage(raw);
    raw->setBundleMasterImage(jpeg);
    ASSERT_TRUE(folder.hasRawJpgs());
    const RawJpgHarmonizing other = folder.rawJpgHarmonizing() == RawJpgHarmonizing::BeyondLoose
                                        ? RawJpgHarmonizing::BeyondStrict
                                        : RawJpgHarmonizing::BeyondLoose;
    EXPECT_EQ(toggle(CommandId::ToggleGroupHarmonizationRawJpg, rawJpgHarmonizing::number(other)), 1);
    EXPECT_EQ(folder.rawJpgHarmonizing(), other);
}

// The navigation travels in a saved state's interface data and comes back with it; values no window has are left.
TEST(AppController, SavedStateCarriesTheNavigation) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    StateViews& views = controller.stateViews();
    controller.mainWindowController()->navigator().toggleMainNavi(3);   // the grid
    const QVariantMap data = views.interfaceData(0);
    EXPECT_EQ(data.value("stateAtQuitType").toLongLong(), 3);
    EXPECT_FALSE(data.value("isPicInfoPopoverShown").toBool());
    controller.mainWindowController()->navigator().toggleMainNavi(1);   // the timelines
    views.applyInterfaceData({{"stateAtQuitType", qint64(57)}, {"splitAtQuitType", qint64(0)}});
    EXPECT_EQ(controller.mainWindowController()->navigator().selectedSegmentTag(), 1);
    views.applyInterfaceData(data);
    EXPECT_EQ(controller.mainWindowController()->navigator().selectedSegmentTag(), 3);

    // A split goes out as its stored number and comes back as the split it was; a number naming no split is left.
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    navigator.toggleSplits(MainNavigation::kSplitGridList);
    ASSERT_EQ(navigator.lastSplitType(), SplitType::GridAndList);
    const QVariantMap split = views.interfaceData(0);
    EXPECT_EQ(split.value("splitAtQuitType").toLongLong(), 1);
    navigator.toggleMainNavi(1);
    ASSERT_EQ(navigator.lastSplitType(), SplitType::None);
    QVariantMap unknown = split;
    unknown.insert("splitAtQuitType", qint64(2));
    views.applyInterfaceData(unknown);
    EXPECT_EQ(navigator.selectedSegmentTag(), 1);
    EXPECT_EQ(navigator.lastSplitType(), SplitType::None);
    views.applyInterfaceData(split);
    EXPECT_EQ(navigator.lastSplitType(), SplitType::GridAndList);
    EXPECT_EQ(controller.mainWindowController()->navigationViews().splitType(), SplitType::GridAndList);
}

// One still taken at noon, in the folder.
bool wroteOneStill(const QString& folder) {
    return !still_testing::writeFile(folder, QStringLiteral("IMG_1.JPG"),
                                     still_testing::jpegTaken("2024:06:01 12:00:00"))
                .isEmpty();
}

// A state saved while the thumb date view edits a date keeps that date and the element its field had highlighted;
// it notes whether the map was made and carries the tray's description of the resumed state (none: empty).
TEST(AppController, SavedStateCarriesTheThumbDateViewAndTheMap) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    ASSERT_TRUE(wroteOneStill(photos.path()));
    AppController controller;
    ASSERT_NE(launchedForDateEdits(controller, photos.path()), nullptr);
    StateViews& views = controller.stateViews();
    EXPECT_EQ(views.popoverTypeAtSave(), 0);
    QVariantMap data = views.interfaceData(views.popoverTypeAtSave());
    EXPECT_FALSE(data.value("tdvDate").isValid());
    EXPECT_EQ(data.value("tdvRememberedElementCalUnit").toLongLong(), 0);
    EXPECT_EQ(data.value("locationWindowVisibilityState_8").toLongLong(), 0);
    EXPECT_EQ(data.value("userDataCurrentState").typeId(), QMetaType::QVariantMap);
    EXPECT_TRUE(data.contains("fspLocalRestoreSettings"));

    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.setPicSelection(timeline.source_filtered().front());
    controller.perform(CommandId::ChangeDates);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_TRUE(view && view->isVisible());
    HoraVaneDatePicker* picker = view->picker();
    ASSERT_NE(picker, nullptr);
    const platform::Date edited = picker->dateValue()->addingTimeInterval(3600.0);
    picker->setDateValue(edited);
    picker->model().clickedCharacterAtIndex(0);
    const int highlighted = picker->model().calUnitForCurrentElement();
    ASSERT_NE(highlighted, 0);
    ASSERT_EQ(views.popoverTypeAtSave(), 2);
    data = views.interfaceData(2);
    EXPECT_TRUE(data.value("isThumbDateViewActive").toBool());
    EXPECT_EQ(data.value("tdvDate").value<platform::Date>(), edited);
    EXPECT_EQ(data.value("tdvRememberedElementCalUnit").toLongLong(), highlighted);
    view->tdvAbortDateChange();

    controller.mainWindowController()->navigator().toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    ASSERT_TRUE(waitUntil([&] { return controller.mapPlace()->mapView() != nullptr; }));
    EXPECT_EQ(views.interfaceData(0).value("locationWindowVisibilityState_8").toLongLong(), 1);
}

// The next start takes up what the quit left: the thumb date view editing its date with the element its field had
// highlighted, the radius of the map that had been shown, and the name of the state the tray had resumed.
TEST(AppController, AStartTakesUpTheDateEditTheMapAndTheResumedStatesName) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    ASSERT_TRUE(wroteOneStill(photos.path()));
    platform::Date edited;
    int highlighted = 0;
    {
        AppController controller;
        ASSERT_NE(launchedForDateEdits(controller, photos.path()), nullptr);
        MainNavigator& navigator = controller.mainWindowController()->navigator();
        navigator.toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
        ASSERT_TRUE(waitUntil([&] { return controller.mapPlace()->mapView() != nullptr; }));
        controller.mapPlace()->restoreSelectionRadius(1234.0);
        navigator.toggleMainNavi(MainNavigation::kTimelines, MainNavigator::Source::Control);
        controller.appStateTray().controller().setUserDataCurrentState({{"altFolderName", "Trip north"}});

        MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
        timeline.setPicSelection(timeline.source_filtered().front());
        controller.perform(CommandId::ChangeDates);
        ThumbDateView* view = controller.thumbDateView();
        ASSERT_TRUE(view && view->isVisible() && view->picker());
        HoraVaneDatePicker* picker = view->picker();
        edited = picker->dateValue()->addingTimeInterval(3 * 3600.0);
        picker->setDateValue(edited);
        picker->model().clickedCharacterAtIndex(0);
        highlighted = picker->model().calUnitForCurrentElement();
        ASSERT_NE(highlighted, 0);
        controller.perform(CommandId::TerminateCustom, 1);   // quit and keep the state
        ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }, 30000));
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(
        waitUntil([&] { return controller.theDataSource().count() == 1 && !controller.isAppBlocked(); }, 30000));
    ASSERT_TRUE(
        waitUntil([&] { return controller.thumbDateView() && controller.thumbDateView()->isVisible(); }, 10000));
    HoraVaneDatePicker* picker = controller.thumbDateView()->picker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->dateValue(), edited);
    EXPECT_TRUE(waitUntil([&] { return picker->model().hasFocus(); }));
    EXPECT_EQ(picker->model().calUnitForCurrentElement(), highlighted);
    // The strip already shows the order the edited date gives, as before the quit.
    EXPECT_TRUE(controller.timelinesController().timeline_previewOrigin().tempSource().has_value());
    EXPECT_EQ(controller.mapPlace()->selectionRadius(), 1234.0);
    ASSERT_NE(controller.stateTray(), nullptr);
    EXPECT_EQ(controller.stateTray()->controller().userDataCurrentState().value("altFolderName"), "Trip north");
    controller.thumbDateView()->tdvAbortDateChange();
}

// Closing every folder leaves nothing of them waiting: the grid's rows whose height a question held back, and the
// map's place search text.
TEST(AppController, ClosingEveryFolderClearsTheGridRowsAndTheMapSearch) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    ASSERT_TRUE(wroteOneStill(photos.path()));
    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, photos.path()));
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    navigator.toggleMainNavi(MainNavigation::kGrid, MainNavigator::Source::Control);
    ASSERT_TRUE(waitUntil([&] { return controller.vqsController() && controller.vqsController()->theView(); }));
    VQSController& grid = *controller.vqsController();
    grid.rowsWithNewHeight().insert(0);
    grid.theView()->setIsMissingRowHeightValidation(true);
    navigator.toggleMainNavi(MainNavigation::kMap, MainNavigator::Source::Control);
    ASSERT_TRUE(waitUntil([&] { return controller.mapPlace()->searchPanel() != nullptr; }));
    QLineEdit* search = controller.mapPlace()->searchPanel()->field();
    {
        const QSignalBlocker quiet(search);
        search->setText(QStringLiteral("Lyon"));
    }

    controller.perform(CommandId::RemoveCurrentFolder, 22);
    ASSERT_TRUE(
        waitUntil([&] { return controller.theDataSource().droppedFolders().empty() && !controller.isAppBlocked(); }));
    EXPECT_TRUE(grid.rowsWithNewHeight().empty());
    EXPECT_FALSE(grid.theView()->isMissingRowHeightValidation());
    EXPECT_TRUE(search->text().isEmpty());
}

}   // namespace

// The start-up path the executable takes: the controller exists, launching finishes on the event loop,
// the main window is shown, and tearing it all down is clean.
TEST(AppController, LaunchShowsTheMainWindowAndQuitsCleanly) {
    ShellEnvironment environment;
    {
        AppController controller;
        controller.applicationDidFinishLaunching();
        QCoreApplication::processEvents();
        ASSERT_NE(controller.mainWindow(), nullptr);
        EXPECT_TRUE(controller.mainWindow()->isVisible());
        EXPECT_TRUE(controller.isLaunched());
        EXPECT_EQ(environment.defaults().integerForKey("prefVersion"), 810);
        EXPECT_EQ(statusText(controller), "No folder open");
    }
}

TEST(AppController, OpenFolderShowsTheItemCountAndTheProgress) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    const QString trip = mediaFolder(photos, "Trip", 3);
    const QString party = mediaFolder(photos, "Party", 1);
    FakeOpenFolders folders;
    AppController controller;
    FakeImporter* fake = installFakeImporter(controller, folders);
    controller.applicationDidFinishLaunching();

    controller.openFolders({trip});
    const StatusStrip* strip = controller.mainWindow()->statusStrip();
    ASSERT_TRUE(waitUntil([&] { return strip->progressIndicator()->isVisibleTo(controller.mainWindow()); }));
    EXPECT_EQ(strip->progressText()->text(), "Opening Trip: 3 of 3");
    ASSERT_TRUE(waitUntil([&] { return fake->imported.size() == 1; }));
    EXPECT_EQ(statusText(controller), "3 items · 1 folder");
    EXPECT_FALSE(controller.mainWindow()->statusStrip()->progressIndicator()->isVisibleTo(controller.mainWindow()));
    controller.openFolders({party});
    ASSERT_TRUE(waitUntil([&] { return fake->imported.size() == 2; }));
    EXPECT_EQ(statusText(controller), "4 items · 2 folders");
}

// The application's own import: the folder joins the open-folders collection, read on the import's thread, and the
// status bar counts its media once the import has ended.
TEST(AppController, OpenFolderImportsTheFolderIntoTheCollection) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    const QString jpegs = QDir(fixtures).filePath("jpeg");
    const qsizetype files = QDir(jpegs).entryList(QDir::Files).size();
    controller.openFolders({jpegs});
    ASSERT_TRUE(importedOneFolder(controller));
    EXPECT_EQ(controller.theDataSource().droppedFolders().front()->sfPics(), files);
    EXPECT_EQ(statusText(controller), QStringLiteral("%1 items · 1 folder").arg(files));
    // The indicator turns while thumbnails are built, and stops once none is left.
    EXPECT_TRUE(waitUntil(
        [&] {
            return !controller.mainWindow()->statusStrip()->progressIndicator()->isVisibleTo(controller.mainWindow());
        },
        20000));
    // Every item reached the thumbnail service: it has its thumbnail, or waits for one.
    ThumbsController& thumbs = controller.thumbsController();
    for (MySinglePic* pic : controller.theDataSource().droppedFolders().front()->sfPicDetails_fullArray()) {
        EXPECT_TRUE(thumbs.thumbCache().contains(pic->sessionUniqueId()) || thumbs.isImageWithoutThumb(*pic))
            << pic->spName().toStdString();
    }
}

// A folder's date shift made through the application's engines is undone and redone on the application's undo
// manager, the step's selection comes back, and closing the folder takes its steps along.
TEST(AppController, DateStepsAreUndoneThroughTheApplicationAndGoWithTheirFolder) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.openFolders({QDir(fixtures).filePath("jpeg")});
    ASSERT_TRUE(importedOneFolder(controller));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    MySinglePic* first = folder->sortedSfPicDetails_Full().front();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.setPicSelection(first);
    const platform::OptionalDate before = first->dates().spDateTimeModified();

    controller.dateEngines().folderShift().dragChangedDates(3600.0, folder, FolderDateShift::Sender::None);
    ASSERT_EQ(folder->sfDateModificationsTimeInterval(), 3600.0);
    timeline.clearSelection();
    controller.uManager()->undo();
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
    EXPECT_EQ(first->dates().spDateTimeModified(), before);
    // The undo restoration took the step's bookkeeping through the application hub and gave the timeline its item
    // back (as the selection target while no folder is selected in the sidebar).
    EXPECT_EQ(controller.dateEngines().undoRestoration().lastAffectedFolders(), std::vector<MySingleFolder*>{folder});
    EXPECT_EQ(timeline.targetOrPicSelection(), first);
    controller.uManager()->redo();
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 3600.0);

    controller.theDataSource().deleteFolders({folder}, true);
    EXPECT_FALSE(controller.uManager()->canUndo());
    EXPECT_FALSE(controller.uManager()->canRedo());
}

// The sidebar lists the open folder; choosing its row makes it the selected folder, and closing it clears that.
TEST(AppController, TheFolderOutlineListsOpenFoldersAndSelectsOne) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.openFolders({QDir(fixtures).filePath("jpeg")});
    ASSERT_TRUE(importedOneFolder(controller));
    auto* outline = folderOutline(controller);
    ASSERT_NE(outline, nullptr);
    auto* model = qobject_cast<sidebar::FolderOutlineModel*>(outline->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex row = model->indexOfFolder(0);
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(row.data().toString(), QStringLiteral("jpeg"));
    // The folder imported while none was selected became the selected one.
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    EXPECT_TRUE(waitUntil([&] { return controller.selectedFolder() == folder; }));
    outline->selectionModel()->clearSelection();
    EXPECT_EQ(controller.selectedFolder(), nullptr);

    outline->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(controller.selectedFolder(), folder);

    controller.theDataSource().deleteFolders({folder}, true);
    EXPECT_EQ(controller.selectedFolder(), nullptr);
    EXPECT_FALSE(model->indexOfFolder(0).isValid());
}

// The only open folder, whose import ends while no folder is selected, becomes the selected one, so that its media are
// not shown veiled and its shift bar shows; the import changed nothing, so the title has no edited mark. A folder
// imported while another is selected leaves the selection alone.
TEST(AppController, AnImportedFolderIsSelectedWhileNoneIs) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    const QString first = QDir(dir.path()).filePath(QStringLiteral("first"));
    const QString second = QDir(dir.path()).filePath(QStringLiteral("second"));
    for (const QString& path : {first, second}) {
        QDir().mkpath(path);
        for (const char* stamp : {"2021:07:04 10:00:00", "2021:07:04 11:00:00"}) {
            QFile file(QDir(path).filePath(QStringLiteral("IMG_%1.JPG").arg(QLatin1String(stamp).mid(11, 2))));
            const QByteArray bytes = still_testing::jpegTaken(stamp);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        }
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    ASSERT_TRUE(openedOneFolderWithMedia(controller, first));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    EXPECT_TRUE(waitUntil([&] { return controller.selectedFolder() == folder; }));
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->hours()->isVisibleTo(controller.mainWindow()));
    EXPECT_FALSE(controller.mainWindow()->isWindowModified());

    controller.openFolders({second});
    ASSERT_TRUE(waitUntil([&] {
        return controller.theDataSource().count() == 2 && !controller.folderImporter()->isImporting() &&
               controller.theDataSource().droppedFolders().back()->sfPics() > 0;
    }));
    QCoreApplication::processEvents();   // the pass in which a selection would be made
    EXPECT_EQ(controller.selectedFolder(), folder);
}

// Undo and Redo reach the application wherever the keyboard focus is in the main window: on a shift bar pop-up right
// after a value was picked in it, in the day field, on the strip.
TEST(AppController, UndoAndRedoRunWhereverTheFocusIs) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("shots"));
    QDir().mkpath(path);
    ASSERT_TRUE(wrotePlainPictures(path, 2, [](int i) { return QColor::fromHsv(i * 120, 200, 200); }));
    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, path));
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);
    MyDateTimeUIPopUpButton* hours = bar->hours();
    ASSERT_TRUE(waitUntil([&] { return hours->isVisibleTo(controller.mainWindow()) && hours->isEnabled(); }));
    MyTimelineView* strip = nullptr;
    for (MyTimelineView* candidate : controller.timelineStrips()) {
        if (&candidate->timeline() == &controller.timelinesController().timeline_previewOrigin()) {
            strip = candidate;
        }
    }
    ASSERT_NE(strip, nullptr);

    for (QWidget* focus : std::initializer_list<QWidget*>{hours, bar->days(), strip}) {
        SCOPED_TRACE(focus->metaObject()->className());
        hours->setCurrentIndex(1);   // one hour, picked as the user picks it
        Q_EMIT hours->activated(1);
        ASSERT_EQ(folder->sfDateModificationsTimeInterval(), 3600.0);
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 3600.0);
        QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
    }
}

TEST(AppController, RealFixtureFolderCountsItsMedia) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    FakeOpenFolders folders;
    AppController controller;
    FakeImporter* fake = installFakeImporter(controller, folders);
    controller.applicationDidFinishLaunching();
    const QString jpegs = QDir(fixtures).filePath("jpeg");
    if (!QFileInfo(jpegs).isDir()) {
        GTEST_SKIP() << "no jpeg folder in " << fixtures.toStdString();
    }
    controller.openFolders({jpegs});
    ASSERT_TRUE(waitUntil([&] { return fake->imported.size() == 1; }));
    ASSERT_EQ(folders.folders.size(), 1u);
    EXPECT_GT(folders.folders.front().mediaCount, 0);
    EXPECT_TRUE(statusText(controller).startsWith(QString::number(folders.folders.front().mediaCount) + " item"));
}

TEST(AppController, WithoutAnImportOpeningFoldersSaysItIsNotAvailable) {
    ShellEnvironment environment;
    AppController controller;
    controller.installFolderImporter(nullptr);
    controller.applicationDidFinishLaunching();
    controller.perform(CommandId::OpenFolders);
    ASSERT_NE(controller.openAlert(), nullptr);
    EXPECT_TRUE(controller.openAlert()->text().contains("not available yet"));
    // The alert blocks the interface while it is up, like every sheet.
    EXPECT_TRUE(controller.isAppBlocked());
    controller.openAlert()->accept();
    EXPECT_FALSE(controller.isAppBlocked());
}

// Quitting with the working state kept writes it; the next start restores the folders it held.
TEST(AppController, QuitWithStateAndStartAgainRestoresTheFolder) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    const QString trip = mediaFolder(photos, "Trip", 2);
    {
        FakeOpenFolders folders;
        AppController controller;
        auto importer = std::make_unique<FakeImporter>(folders);
        FakeImporter* fake = importer.get();
        controller.installFolderImporter(std::move(importer));
        controller.installStateStore(
            std::make_unique<FakeStateStore>(controller, folders, environment.supportFolder()));
        controller.setOpenFolders(&folders);
        controller.applicationDidFinishLaunching();
        controller.openFolders({trip});
        ASSERT_TRUE(waitUntil([&] { return fake->imported.size() == 1; }));
        controller.mainWindowController()->navigator().toggleMainNavi(3);   // the grid
        controller.perform(CommandId::TerminateCustom, 1);   // quit and keep the state
        ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }));
        EXPECT_TRUE(QFile::exists(QDir(environment.supportFolder()).filePath("savedFolders_v6")));
        EXPECT_EQ(environment.defaults().integerForKey("stateAtQuitType"), 3);
    }
    FakeOpenFolders folders;
    AppController controller;
    auto importer = std::make_unique<FakeImporter>(folders);
    FakeImporter* fake = importer.get();
    auto store = std::make_unique<FakeStateStore>(controller, folders, environment.supportFolder());
    FakeStateStore* fakeStore = store.get();
    controller.installFolderImporter(std::move(importer));
    controller.installStateStore(std::move(store));
    controller.setOpenFolders(&folders);
    controller.applicationDidFinishLaunching();
    EXPECT_EQ(fakeStore->restores, 1);
    ASSERT_TRUE(waitUntil([&] { return fake->imported.size() == 1; }));
    EXPECT_EQ(fake->imported, QStringList{trip});
    EXPECT_EQ(statusText(controller), "2 items · 1 folder");
    // The navigation comes back too, and the record is consumed.
    EXPECT_EQ(controller.mainWindowController()->navigator().selectedSegmentTag(), 3);
    EXPECT_EQ(controller.mainWindow()->currentPage(), MainWindow::Page::GridArea);
    EXPECT_EQ(environment.defaults().integerForKey("stateAtQuitType"), 0);
}

// The labels command switches the labels of what is in front: the grid's own in the grid, the timelines' from the
// strip's menu (tag 111) and outside the grid.
TEST(AppController, TheLabelsCommandSwitchesTheLabelsOfWhatIsInFront) {
    struct LabelsCase {
        const char* name;
        int64_t navigation;   // the main navigation's segment
        qint64 tag;
        const char* switched;
        const char* kept;
    };
    const LabelsCase cases[] = {
        {"GridFromTheMenu", 3, 0, "displayVqsLabels", "displayTimelineLabels"},
        {"GridFromTheStripMenu", 3, 111, "displayTimelineLabels", "displayVqsLabels"},
        {"Timeline", 1, 0, "displayTimelineLabels", "displayVqsLabels"},
    };
    for (const LabelsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ShellEnvironment environment;
        QTemporaryDir photos;
        const QString trip = mediaFolder(photos, "Trip", 2);
        FakeOpenFolders folders;
        AppController controller;
        FakeImporter* fake = installFakeImporter(controller, folders);
        controller.applicationDidFinishLaunching();
        controller.openFolders({trip});
        ASSERT_TRUE(waitUntil([&] { return fake->imported.size() == 1; }));
        controller.mainWindowController()->navigator().toggleMainNavi(c.navigation);
        platform::UserDefaults& defaults = controller.userDefaults();
        const bool switchedBefore = defaults.boolForKey(QLatin1String(c.switched));
        const bool keptBefore = defaults.boolForKey(QLatin1String(c.kept));
        controller.perform(CommandId::ToggleTimeLabels, c.tag);
        EXPECT_NE(defaults.boolForKey(QLatin1String(c.switched)), switchedBefore);
        EXPECT_EQ(defaults.boolForKey(QLatin1String(c.kept)), keptBefore);
    }
}

TEST(AppController, QuitRules) {
    ShellEnvironment environment;
    FakeOpenFolders folders;
    folders.folders.push_back({"/x", "x", 1, false, false});
    AppController controller;
    controller.setOpenFolders(&folders);
    controller.applicationDidFinishLaunching();
    // While a sheet is up quitting is refused.
    controller.setIsStandardBlocked(true);
    controller.requestTermination();
    EXPECT_FALSE(controller.isTerminating());
    controller.setIsStandardBlocked(false);
    // Keeping the state without a state store: the user is told, then the quit goes on without it.
    controller.installStateStore(nullptr);
    controller.perform(CommandId::TerminateCustom, 1);
    EXPECT_FALSE(controller.isTerminating());
    ASSERT_NE(controller.openAlert(), nullptr);
    EXPECT_TRUE(controller.openAlert()->text().contains("not available yet"));
    controller.openAlert()->accept();
    ASSERT_TRUE(waitUntil([&] { return controller.isTerminating(); }));
}

// Command-line folders open once launching has finished.
TEST(AppController, FoldersFromTheCommandLineOpenAfterLaunch) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    const QString trip = mediaFolder(photos, "Trip", 1);
    FakeOpenFolders folders;
    AppController controller;
    FakeImporter* fake = installFakeImporter(controller, folders);
    controller.setFoldersToOpenAtLaunch({trip});
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(waitUntil([&] { return fake->imported.size() == 1; }));
}

TEST(AppController, SettingsTogglesAndTheirMenuStates) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    platform::UserDefaults& defaults = environment.defaults();
    QAction* dst = controller.menus()->item("toggleDstMarkers:");
    ASSERT_NE(dst, nullptr);
    controller.menus()->validate();
    EXPECT_TRUE(dst->isChecked());
    controller.perform(CommandId::ToggleDstMarkers);
    EXPECT_FALSE(defaults.boolForKey("displayTimelineDstMarkers"));
    EXPECT_FALSE(dst->isChecked());
    controller.perform(CommandId::ToggleLivePhotoPreview, 2);
    EXPECT_EQ(defaults.integerForKey("livePhotoPreviewType"), 2);
    controller.perform(CommandId::ToggleQtMdtaEnabledGeneralValue, 0);
    EXPECT_FALSE(defaults.boolForKey("isMDTADateEnabled"));
    // A command whose subsystem is missing stays disabled in the menu.
    QAction* trash = controller.menus()->item("dateValuesSave:");
    ASSERT_NE(trash, nullptr);
    EXPECT_FALSE(trash->isEnabled());
}

// Every setting toggle changes the setting of its row, and its menu item shows the setting that way.
TEST(AppController, EverySettingToggleChangesItsSettingAndShowsIt) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    platform::UserDefaults& defaults = environment.defaults();
    const auto shown = [&](CommandId command, qint64 tag) {
        return controller.validateMenuItem({QString(commandName(command)), tag}).state;
    };
    for (const SettingToggle& toggle : kSettingToggles) {
        const QString setting = QLatin1String(toggle.setting);
        SCOPED_TRACE(setting.toStdString());
        switch (toggle.kind) {
        case SettingToggleKind::Tag: {
            const qint64 other = defaults.integerForKey(setting) == 1 ? 0 : 1;
            controller.perform(toggle.command, other);
            EXPECT_EQ(defaults.integerForKey(setting), other);
            EXPECT_EQ(shown(toggle.command, other), MenuItemState::On);
            EXPECT_EQ(shown(toggle.command, 1 - other), MenuItemState::Off);
            break;
        }
        case SettingToggleKind::Flag:
            for (const qint64 tag : {0, 1, 0}) {
                controller.perform(toggle.command, tag);
                EXPECT_EQ(defaults.boolForKey(setting), tag != 0);
            }
            break;
        case SettingToggleKind::Highlighting:
        case SettingToggleKind::PreviewHighlighting:
            for (int step = 0; step < 2; ++step) {
                const bool before = defaults.boolForKey(setting);
                controller.perform(toggle.command, 0);
                EXPECT_EQ(defaults.boolForKey(setting), !before);
                EXPECT_EQ(shown(toggle.command, 0), before ? MenuItemState::Off : MenuItemState::On);
            }
            break;
        }
    }
}

// A change of the system's zone reaches the user date formatter and is announced.
TEST(AppController, SystemZoneChangeRebuildsTheUserDateFormatter) {
    ShellEnvironment environment;
    testing_support::ScopedEnv zone("TZ", "Europe/Berlin");
    platform::TimeZone::resetSystem();
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_NE(controller.userDateFormatter(), nullptr);
    EXPECT_EQ(controller.userDateFormatter()->zone().name(), "Europe/Berlin");
    int updates = 0;
    const auto token = platform::NotificationCenter::main().observe(
        notifications::kUserDateFormatterUpdated, [&updates](const platform::Notification&) { ++updates; });
    {
        testing_support::ScopedEnv tokyo("TZ", "Asia/Tokyo");
        controller.systemTimeZoneDidChangeNotification();
        EXPECT_EQ(controller.userDateFormatter()->zone().name(), "Asia/Tokyo");
        EXPECT_EQ(updates, 1);
    }
    // While imports are held the change waits for them.
    controller.importBookkeeping().silenceImports();
    controller.systemTimeZoneDidChangeNotification();
    EXPECT_TRUE(controller.isTimezoneRefreshPaused());
    EXPECT_EQ(updates, 1);
    controller.importBookkeeping().resumeImports();
    EXPECT_FALSE(controller.isTimezoneRefreshPaused());
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(controller.userDateFormatter()->zone().name(), "Europe/Berlin");
    platform::TimeZone::resetSystem();
}

TEST(AppController, FastRedrawAndFocusAroundExternalDrags) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    int turnedOff = 0;
    const auto token = platform::NotificationCenter::main().observe(
        notifications::kPrevFastRedrawTurnedOff, [&turnedOff](const platform::Notification&) { ++turnedOff; });
    controller.setPrevUsesFastRedraw(false);
    EXPECT_EQ(turnedOff, 0);   // only a change from on to off is announced
    controller.setPrevUsesFastRedraw(true);
    controller.setPrevUsesFastRedraw(false);
    controller.setPrevUsesFastRedraw(false);
    EXPECT_EQ(turnedOff, 1);

    // The focus comes back when a drag ends, but not after a drop.
    auto* field = new QLineEdit(controller.mainWindow());
    auto* other = new QLineEdit(controller.mainWindow());
    field->show();
    other->show();
    controller.mainWindow()->activateWindow();
    field->setFocus();
    ASSERT_TRUE(waitUntil([&] { return controller.mainWindow()->focusWidget() == field; }));
    controller.rememberFirstRespWhenStartingExternalDrag();
    other->setFocus();
    controller.rememberFirstRespWhenStartingExternalDrag();   // the first one counts
    controller.restoreFirstRespWhenStartingExternalDrag();
    EXPECT_EQ(controller.mainWindow()->focusWidget(), field);
    controller.rememberFirstRespWhenStartingExternalDrag();
    other->setFocus();
    controller.clearFirstRespWhenStartingExternalDrag();
    controller.restoreFirstRespWhenStartingExternalDrag();
    EXPECT_EQ(controller.mainWindow()->focusWidget(), other);
}

// The first activation after launch changes nothing; a later one brings a hidden main window back, once even when
// the activation arrives twice at the same moment.
TEST(AppController, ActivationBringsTheHiddenMainWindowBackOnce) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    MainWindow* window = controller.mainWindow();
    ASSERT_TRUE(window->isVisible());
    window->hide();
    controller.applicationDidBecomeActive();   // the launch's own activation
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(controller.didHandleActivationAndOrReopen());

    controller.applicationDidResignActive();
    EXPECT_TRUE(controller.isAppInactive());
    controller.applicationDidBecomeActive();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(controller.isAppInactive());
    EXPECT_TRUE(controller.didHandleActivationAndOrReopen());
    window->hide();
    controller.applicationDidBecomeActive();   // the same activation again, within the moment
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(waitUntil([&] { return !controller.didHandleActivationAndOrReopen(); }));
    controller.applicationDidBecomeActive();
    EXPECT_TRUE(window->isVisible());
}

// The preferences open from the menu command, keep their window, and a palette edit reaches the folders' colour count.
TEST(AppController, PreferencesOpenFromTheMenuAndThePaletteSizeFollowsThem) {
    ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    platform::UserDefaults& defaults = environment.defaults();
    defaults.setValue("useMonoFolderColors", false);
    EXPECT_EQ(controller.folderColorsCount(), 8);
    controller.perform(CommandId::ShowPrefPanel);
    const auto prefWindows = [] {
        int shown = 0;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            shown += widget->objectName() == QLatin1String("Preferences") && widget->isVisible() ? 1 : 0;
        }
        return shown;
    };
    EXPECT_EQ(prefWindows(), 1);
    auto* window = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* prefs = qobject_cast<MyPrefWindow*>(widget)) {
                return prefs;
            }
        }
        return static_cast<MyPrefWindow*>(nullptr);
    }();
    ASSERT_NE(window, nullptr);
    window->showPane(0);
    window->close();
    controller.perform(CommandId::ShowPrefPanel);
    EXPECT_EQ(prefWindows(), 1);

    std::vector<QColor> palette = FolderPalette::folderColors(defaults);
    palette.push_back(Qt::black);
    defaults.setValue(FolderPalette::kFolderColorsKey, FolderPalette::valueForColors(palette));
    EXPECT_EQ(controller.folderColorsCount(), 9);
    defaults.setValue("useMonoFolderColors", true);
    EXPECT_EQ(controller.folderColorsCount(), 1);
}

// A folder dragged onto the sidebar is highlighted and opened on drop; once open in full it is refused, a file is not.
TEST(AppController, FoldersDroppedOnTheSidebarAreOpened) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    const QString trip = mediaFolder(photos, "Trip", 2);
    AppController controller;
    controller.applicationDidFinishLaunching();
    auto* outline = folderOutline(controller);
    ASSERT_NE(outline, nullptr);
    auto* target = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<SidebarDropTarget*>();
    ASSERT_NE(target, nullptr);
    const auto drag = [&](const QStringList& paths) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths) {
            urls.append(QUrl::fromLocalFile(path));
        }
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(20, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(outline->viewport(), &enter);
        const bool accepted = enter.isAccepted();
        if (accepted) {
            QDropEvent drop(QPointF(20, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(outline->viewport(), &drop);
        }
        return accepted;
    };
    const QString file = QDir(trip).filePath("IMG_0.JPG");
    ASSERT_TRUE(drag({trip}));
    EXPECT_FALSE(target->isShowingFeedback());   // the drop ended it
    ASSERT_TRUE(importedOneFolder(controller));
    EXPECT_FALSE(drag({trip}));
    EXPECT_FALSE(target->isShowingFeedback());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(trip), QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(QPoint(20, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(outline->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(target->isShowingFeedback());
    QDragLeaveEvent leave;
    QApplication::sendEvent(outline->viewport(), &leave);
    EXPECT_FALSE(target->isShowingFeedback());
}

// Closing the only folder closes it at once when nothing would be lost.
TEST(AppController, ClosingACleanFolderNeedsNoQuestion) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    const QString trip = mediaFolder(photos, "Trip", 2);
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.openFolders({trip});
    ASSERT_TRUE(importedOneFolder(controller));
    controller.perform(CommandId::RemoveCurrentFolder);
    EXPECT_TRUE(waitUntil([&] { return controller.theDataSource().count() == 0; }));
}

// The remove-all item asks once for every open folder: cancelled, everything stays; "don't save", every folder goes
// and the window is empty. With nothing unsaved, the workspace closes at once.
TEST(AppController, TheRemoveAllItemAsksOnceAndClosesEveryFolder) {
    TwoFolderApp app;
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    MyDroppedFolders& folders = controller.theDataSource();
    const QStringList paths = {folders.droppedFolders()[0]->sfFolderPath(),
                               folders.droppedFolders()[1]->sfFolderPath()};
    // Close Folder needs a selected row of the outline; Close All does not.
    const auto enabled = [&](qint64 tag) {
        return controller.validateMenuItem({QStringLiteral("removeCurrentFolder:"), tag}).enabled;
    };
    app.outline->selectionModel()->clearSelection();
    EXPECT_FALSE(enabled(0));
    EXPECT_TRUE(enabled(22));
    app.outline->setCurrentIndex(app.model->indexOfFolder(0));
    EXPECT_TRUE(enabled(0));
    folders.droppedFolders()[0]->setSfDateModificationsFromTimeInterval(3600, false);
    const QuickSelections& quick = controller.sidebarController()->quickSelections();
    const auto unsavedRow = [&] { return quick.rowForKey(QStringLiteral("unsavedDateTime")) >= 0; };
    ASSERT_TRUE(waitUntil(unsavedRow));   // the quick selections list the shifted media as unsaved
    const auto question = [&] {
        controller.perform(CommandId::RemoveCurrentFolder, 22);
        return qobject_cast<QMessageBox*>(controller.sheetManager()->currentSheet());
    };

    QMessageBox* box = question();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->buttons().size(), 3);
    box->escapeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));
    ASSERT_EQ(folders.count(), 2);
    EXPECT_EQ(folders.droppedFolders()[0]->sfDateModificationsTimeInterval(), 3600);
    EXPECT_FALSE(controller.importBookkeeping().areImportsSilenced());

    box = question();
    ASSERT_NE(box, nullptr);
    QAbstractButton* dontSave = nullptr;
    for (QAbstractButton* button : box->buttons()) {
        dontSave = box->buttonRole(button) == QMessageBox::DestructiveRole ? button : dontSave;
    }
    ASSERT_NE(dontSave, nullptr);
    dontSave->click();
    ASSERT_TRUE(waitUntil([&] { return folders.count() == 0; }));
    EXPECT_TRUE(controller.timelinesController().source_full().empty());
    EXPECT_FALSE(unsavedRow());   // nothing is left unsaved
    EXPECT_FALSE(controller.importBookkeeping().areImportsSilenced());

    // Nothing unsaved: closing all (as the state tray does) asks nothing.
    controller.openFolders(paths);
    ASSERT_TRUE(waitUntil([&] {
        return !controller.folderImporter()->isImporting() && folders.count() == 2 &&
               folders.droppedFolders().back()->sfPics() >= 0;
    }));
    controller.perform(CommandId::RemoveAllFolders);
    ASSERT_TRUE(waitUntil([&] { return folders.count() == 0; }));
    EXPECT_FALSE(controller.sheetManager()->hasSheet());
    EXPECT_FALSE(controller.importBookkeeping().areImportsSilenced());
}

// With the selected folder empty and another holding media, the remove-all item closes only the empty folders.
TEST(AppController, TheRemoveAllItemClosesOnlyTheEmptyFoldersFromAnEmptyOne) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    const QString empty = QDir(photos.path()).filePath("Empty");
    QDir().mkpath(empty);
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.openFolders({mediaFolder(photos, "Trip", 2), empty});
    MyDroppedFolders& folders = controller.theDataSource();
    ASSERT_TRUE(waitUntil([&] {
        const std::vector<MySingleFolder*> open = folders.droppedFolders();
        return !controller.folderImporter()->isImporting() && open.size() == 2 &&
               std::all_of(open.begin(), open.end(), [](const MySingleFolder* f) { return f->sfPics() >= 0; });
    }));
    MySingleFolder* emptyFolder =
        folders.droppedFolders()[0]->sfPics() == 0 ? folders.droppedFolders()[0] : folders.droppedFolders()[1];
    controller.selectFolder(emptyFolder, false);
    ASSERT_EQ(controller.selectedFolder(), emptyFolder);
    controller.perform(CommandId::RemoveCurrentFolder, 22);
    ASSERT_TRUE(waitUntil([&] { return folders.count() == 1; }));
    EXPECT_EQ(folders.droppedFolders().front()->sfFolder(), QStringLiteral("Trip"));
    EXPECT_FALSE(controller.importBookkeeping().areImportsSilenced());
}

// "Save" in a removal question saves first; when the save has ended the folders close: the selected one, or all.
TEST(AppController, SavingFromTheRemovalQuestionClosesTheFoldersAfterTheSave) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir dir;
    const QString trip = QDir(dir.path()).filePath("Trip");
    const QString home = QDir(dir.path()).filePath("Home");
    QDir().mkpath(trip);
    QDir().mkpath(home);
    const QString photo = QDir(trip).filePath("Canon.jpg");
    const QString homePhoto = QDir(home).filePath("Apple.jpg");
    ASSERT_TRUE(QFile::copy(QDir(fixtures).filePath("jpeg/Canon.jpg"), photo));
    ASSERT_TRUE(QFile::copy(QDir(fixtures).filePath("jpeg/Apple.jpg"), homePhoto));
    const auto bytes = [](const QString& path) {
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray tripBefore = bytes(photo);
    const QByteArray homeBefore = bytes(homePhoto);

    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.openFolders({trip, home});
    MyDroppedFolders& folders = controller.theDataSource();
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::vector<MySingleFolder*> open = folders.droppedFolders();
            return !controller.folderImporter()->isImporting() && open.size() == 2 &&
                   std::all_of(open.begin(), open.end(), [](const MySingleFolder* f) { return f->sfPics() > 0; });
        },
        30000));
    const auto named = [&](const char* name) {
        for (MySingleFolder* folder : folders.droppedFolders()) {
            if (folder->sfFolder() == QLatin1String(name)) {
                return folder;
            }
        }
        return static_cast<MySingleFolder*>(nullptr);
    };
    named("Trip")->setSfDateModificationsFromTimeInterval(3600, false);
    named("Home")->setSfDateModificationsFromTimeInterval(-3600, false);
    // Answers the question with its first button (save) and saves through the save sheet.
    const auto saveFromQuestion = [&](qint64 tag) {
        controller.perform(CommandId::RemoveCurrentFolder, tag);
        auto* box = qobject_cast<QMessageBox*>(controller.sheetManager()->currentSheet());
        if (!box) {
            return false;
        }
        box->buttons().front()->click();
        return waitUntil([&] { return controller.savingController()->renameSheet() != nullptr; }) &&
               saveThroughTheSheet(controller, [&] { return !controller.savingController()->renameSheet(); });
    };

    controller.selectFolder(named("Home"), false);
    ASSERT_TRUE(saveFromQuestion(0));
    ASSERT_TRUE(waitUntil([&] { return folders.count() == 1; }));
    EXPECT_NE(named("Trip"), nullptr);
    EXPECT_TRUE(named("Trip")->isUnsavedFolder());
    EXPECT_NE(bytes(homePhoto), homeBefore);
    EXPECT_EQ(bytes(photo), tripBefore);

    ASSERT_TRUE(saveFromQuestion(22));
    ASSERT_TRUE(waitUntil([&] { return folders.count() == 0; }));
    EXPECT_NE(bytes(photo), tripBefore);   // the shift was written before the folder closed
    EXPECT_FALSE(controller.importBookkeeping().areImportsSilenced());
}

// A right click on the outline gives the selected folder's menu, another folder's menu or the empty area's.
TEST(AppController, TheOutlineOffersTheFolderMenus) {
    TwoFolderApp app;
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    QTreeView* outline = app.outline;
    sidebar::FolderOutlineModel* model = app.model;
    ASSERT_TRUE(model->indexOfFolder(0).isValid() && model->indexOfFolder(1).isValid());
    EXPECT_FALSE(qvariant_cast<QIcon>(model->indexOfFolder(0).data(Qt::DecorationRole)).isNull());
    outline->setCurrentIndex(model->indexOfFolder(0));
    ASSERT_EQ(controller.selectedFolder(), controller.theDataSource().droppedFolders()[0]);
    const auto centre = [&](int folder) { return outline->visualRect(model->indexOfFolder(folder)).center(); };

    controller.showFolderMenu(centre(0));
    ASSERT_NE(controller.openFolderMenu(), nullptr);
    const QStringList selected = menuTitles(controller.openFolderMenu());
    EXPECT_TRUE(selected.contains(platform::localized("menu_revealFolder")));
    EXPECT_TRUE(selected.contains(platform::localized("menu_moveTo")));
    controller.openFolderMenu()->close();

    controller.showFolderMenu(centre(1));
    QMenu* other = controller.openFolderMenu();
    ASSERT_NE(other, nullptr);
    QAction* select = nullptr;
    for (QAction* action : other->actions()) {
        select = action->text() == platform::localized("menu_selectFolder") ? action : select;
    }
    ASSERT_NE(select, nullptr);
    select->trigger();
    EXPECT_EQ(controller.selectedFolder(), controller.theDataSource().droppedFolders()[1]);
    other->close();

    controller.showFolderMenu(QPoint(5, outline->viewport()->height() - 2));
    ASSERT_NE(controller.openFolderMenu(), nullptr);
    EXPECT_FALSE(menuTitles(controller.openFolderMenu()).contains(platform::localized("menu_revealFolder")));
}

// A menu made for a folder names that folder, not its place in the list: when the folder is closed while the menu is
// open, its items act on no other folder and the user is told.
TEST(AppController, AFolderClosedWhileItsMenuIsOpenIsReportedNotReplaced) {
    TwoFolderApp app;
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    app.outline->setCurrentIndex(app.model->indexOfFolder(0));
    MySingleFolder* first = controller.theDataSource().droppedFolders()[0];
    ASSERT_EQ(controller.selectedFolder(), first);

    controller.showFolderMenu(app.outline->visualRect(app.model->indexOfFolder(1)).center());
    QMenu* menu = controller.openFolderMenu();
    ASSERT_NE(menu, nullptr);
    QAction* select = nullptr;
    for (QAction* action : menu->actions()) {
        select = action->text() == platform::localized("menu_selectFolder") ? action : select;
    }
    ASSERT_NE(select, nullptr);
    controller.theDataSource().deleteFolder(*controller.theDataSource().droppedFolders()[1]);
    ASSERT_TRUE(waitUntil([&] { return controller.theDataSource().count() == 1; }));
    select->trigger();
    auto* alert = controller.mainWindow()->findChild<QMessageBox*>(QStringLiteral("folderGoneAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->text().contains(QStringLiteral("Two")));
    EXPECT_EQ(controller.selectedFolder(), first);
    alert->close();
}

// The toolbar's folder button opens the selected folder's menu (the imported folder became the selected one), or the
// empty area's while no folder is selected.
TEST(AppController, TheToolbarFolderButtonOpensTheFolderMenu) {
    OneFolderApp app(1);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() != nullptr; }));
    controller.perform(CommandId::ShowFolderContextMenu);
    ASSERT_NE(controller.openFolderMenu(), nullptr);
    QStringList titles = menuTitles(controller.openFolderMenu());
    EXPECT_TRUE(titles.contains(platform::localized("menu_removeCurrent")));
    EXPECT_TRUE(titles.contains(platform::localized("menu_revealFolder")));
    controller.openFolderMenu()->close();

    folderOutline(controller)->selectionModel()->clearSelection();
    ASSERT_EQ(controller.selectedFolder(), nullptr);
    controller.perform(CommandId::ShowFolderContextMenu);
    ASSERT_NE(controller.openFolderMenu(), nullptr);
    titles = menuTitles(controller.openFolderMenu());
    EXPECT_TRUE(titles.contains(platform::localized("menu_removeCurrent")));
    EXPECT_FALSE(titles.contains(platform::localized("menu_revealFolder")));
}

// A press on a folder's icon opens its edit-mode menu; choosing the other mode switches the folder and its group.
TEST(AppController, TheFolderIconSwitchesTheEditMode) {
    OneFolderApp app(1);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    ASSERT_EQ(folder->sfEditMode(), EditMode::Folder);
    auto* outline = folderOutline(controller);
    auto* model = qobject_cast<sidebar::FolderOutlineModel*>(outline->model());
    const QModelIndex row = model->indexOfFolder(0);
    const QRect icon = FolderOutlineDelegate::iconRect(
        outline->visualRect(row), !row.data(sidebar::FolderOutlineModel::SecondLineRole).toString().isEmpty());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(icon.center()),
                      outline->viewport()->mapToGlobal(QPointF(icon.center())), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(outline->viewport(), &press);
    EXPECT_EQ(controller.selectedFolder(), folder);
    QMenu* menu = controller.openFolderMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    ASSERT_TRUE(menu->actions()[1]->isEnabled());
    menu->actions()[1]->trigger();
    EXPECT_EQ(folder->sfEditMode(), EditMode::SingleItem);
    EXPECT_EQ(model->indexOfFolder(0).data(sidebar::FolderOutlineModel::KindRole).toInt(),
              sidebar::folderKind(EditMode::SingleItem, false));
    EXPECT_EQ(controller.selectedFolder(), folder);
}

// The move submenu's item moves the selection's file into the chosen open folder.
TEST(AppController, MovingTheSelectionToAnotherOpenFolder) {
    ShellEnvironment environment;
    environment.defaults().setValue("movingPicAlertSuppressed", true);
    QTemporaryDir photos;
    const QString one = mediaFolder(photos, "One", 1);
    const QString two = mediaFolder(photos, "Two", 0);
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.openFolders({one, two});
    ASSERT_TRUE(waitUntil([&] {
        return !controller.folderImporter()->isImporting() && controller.theDataSource().count() == 2 &&
               controller.theDataSource().droppedFolders()[0]->sfPics() >= 0 &&
               controller.theDataSource().droppedFolders()[1]->sfPics() >= 0;
    }));
    const std::vector<MySingleFolder*> folders = controller.theDataSource().droppedFolders();
    const int source = folders[0]->sfFolderPath() == one ? 0 : 1;
    const std::vector<MySinglePic*> pics = folders[static_cast<size_t>(source)]->sfPicDetails_fullArray();
    ASSERT_EQ(pics.size(), 1U);
    selectFolderRow(controller, source);
    controller.timelinesController().timeline_previewOrigin().selectThumb(pics.front());
    controller.perform(CommandId::MoveFiles, 1 - source);
    EXPECT_TRUE(waitUntil([&] { return QFile::exists(QDir(two).filePath("IMG_0.JPG")); }));
    EXPECT_FALSE(QFile::exists(QDir(one).filePath("IMG_0.JPG")));
}

// Re-import and removal commands leave media whose files are unchanged and present as they are.
TEST(AppController, ReimportAndRemovalCommandsTouchOnlyChangedOrMissingMedia) {
    OneFolderApp app(2);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    selectFolderRow(controller, 0);
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    for (const CommandId command : {CommandId::ReimportAll, CommandId::RemoveAllData, CommandId::ReimportSelection,
                                    CommandId::RemoveSelectionData}) {
        controller.perform(command, 0);
        EXPECT_EQ(folder->sfPicDetails_fullArray().size(), 2U) << QString(commandName(command)).toStdString();
    }
}
