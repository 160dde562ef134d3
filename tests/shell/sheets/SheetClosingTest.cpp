// Every sheet and dialog of the application ends alike whether the user presses its Cancel button, Escape or the close
// button of its title bar; it opens over the main window, and afterwards the main window takes commands again.

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "saving/PreSaveAlertModel.h"
#include "shell/AppController.h"
#include "shell/sheets/FirstDateSheet.h"
#include "shell/sheets/ImportOptionsSheet.h"
#include "shell/sheets/MovieImportSheet.h"
#include "folders/import/ImportBookkeeping.h"
#include "shell/sheets/ShellImportUi.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/sheets/TimeZoneSheet.h"
#include "shell/preferences/PrefWindow.h"
#include "shell/saving/PreSaveAlertSheet.h"
#include "shell/saving/ProgressSheet.h"
#include "shell/saving/RenameSheet.h"
#include "shell/saving/SavingController.h"
#include "shell/saving/TemplateEditorSheet.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyStateErrorController.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/media/BoxBuilder.h"
#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QCloseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace shell_testing;

namespace {

enum class Way { CancelButton, Escape, CloseButton };

const char* nameOf(Way way) {
    switch (way) {
    case Way::CancelButton:
        return "its Cancel button";
    case Way::Escape:
        return "Escape";
    case Way::CloseButton:
        return "its close button";
    }
    return "";
}

// Ends the dialog as the user would: the button, Escape where the keyboard focus is, or the window manager's close
// request (the title bar's button).
void endBy(QDialog* dialog, Way way, QAbstractButton* cancel) {
    switch (way) {
    case Way::CancelButton:
        ASSERT_NE(cancel, nullptr);
        cancel->click();
        break;
    case Way::Escape: {
        QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(focus, Qt::Key_Escape);
        break;
    }
    case Way::CloseButton: {
        // The close request arrives at the dialog's window, as the window system hands it on.
        ASSERT_NE(dialog->windowHandle(), nullptr);
        QCloseEvent close;
        QCoreApplication::sendEvent(dialog->windowHandle(), &close);
        break;
    }
    }
}

// The main window takes commands: no sheet, nothing blocked, no dimming left, and its shortcuts run (Ctrl+2 shows the
// grid, Ctrl+1 the timelines again).
bool takesCommands(AppController& controller) {
    const auto dimmed = [&] {
        const DimmOverlay* overlay = controller.sheetManager()->dimmOverlay();
        return overlay && overlay->isVisible();
    };
    MainWindow* window = controller.mainWindow();
    // The window is active again once the last sheet has gone.
    waitUntil([&] { return !controller.sheetManager()->hasSheet() && !dimmed() && window->isActiveWindow(); });
    if (controller.sheetManager()->hasSheet() || dimmed() || controller.isAppBlocked()) {
        return false;
    }
    MainNavigator& navigator = controller.mainWindowController()->navigator();
    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    const bool grid = navigator.selectedSegmentTag() == 3;
    QTest::keyClick(window, Qt::Key_1, Qt::ControlModifier);
    return grid && navigator.selectedSegmentTag() == 1;
}

// The dialog stands over the main window.
bool overTheMainWindow(AppController& controller, QDialog* dialog) {
    return controller.mainWindow()->frameGeometry().contains(dialog->frameGeometry().center());
}

struct Opened {
    QDialog* dialog = nullptr;
    QAbstractButton* cancel = nullptr;
};

// One sheet of the application: how it is opened, and what must hold after it was cancelled.
struct Case {
    const char* name;
    std::function<Opened()> open;
    std::function<void()> afterwards = [] {};
    std::vector<Way> ways = {Way::CancelButton, Way::Escape, Way::CloseButton};
    bool overMainWindow = true;   // a sheet; the preferences window keeps a place of its own
};

}   // namespace

TEST(SheetClosing, EverySheetEndsAlikeByCancelEscapeAndCloseButton) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    const QString folderPath = QDir(dir.path()).filePath(QStringLiteral("shots"));
    QDir().mkpath(folderPath);
    ASSERT_TRUE(wrotePlainPictures(folderPath, 3, [](int i) { return QColor::fromHsv(i * 90, 200, 200); }));
    const QString otherPath = QDir(dir.path()).filePath(QStringLiteral("more"));
    QDir().mkpath(otherPath);
    ASSERT_TRUE(wrotePlainPictures(otherPath, 1, [](int) { return QColor(Qt::gray); }));

    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, folderPath));
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    MyDroppedFolders& folders = controller.theDataSource();
    MySingleFolder* folder = folders.droppedFolders().front();
    const auto button = [](QDialog* dialog, const char* name) {
        return dialog->findChild<QAbstractButton*>(QLatin1String(name));
    };

    std::unique_ptr<PreSaveAlertModel> alert;   // the pre-save alert's rows, kept while its sheet is up
    std::vector<Case> cases;
    cases.push_back({"import options sheet",
                     [&] {
                         environment.defaults().setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), false);
                         controller.openFolders({otherPath});
                         environment.defaults().setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), true);
                         ImportOptionsSheet* sheet = controller.importUi()->optionsSheet();
                         return sheet ? Opened{sheet, button(sheet, "cancelTempOptionsButton")} : Opened{};
                     },
                     [&] {
                         // The drop was given up: nothing imported, nothing waiting.
                         EXPECT_FALSE(folders.isDropWaiting());
                         EXPECT_EQ(folders.count(), 1);
                     }});
    cases.push_back({"time-zone sheet", [&] {
                         controller.perform(CommandId::OpenFolderTimezonePicker);
                         TimeZoneSheetDialog* sheet = shown<TimeZoneSheetDialog>([&]() -> TimeZoneSheetDialog* {
                             auto* picker = dynamic_cast<TimeZoneSheetController*>(folders.folderTimeZonePicker());
                             return picker ? picker->dialog() : nullptr;
                         });
                         return sheet ? Opened{sheet, button(sheet, "sheetCancelButton")} : Opened{};
                     }});
    cases.push_back({"rename sheet", [&] {
                         controller.perform(CommandId::RenameAll);
                         RenameSheet* sheet = controller.savingController()->renameSheet();
                         return sheet ? Opened{sheet, button(sheet, "renameSheetCancel")} : Opened{};
                     }});
    cases.push_back({"pre-save alert", [&, folder] {
                         PreSaveAlertModel::Errors errors;
                         errors[QStringLiteral("error_05_notFound")].insert(folder->sfPicDetails_fullArray().front());
                         alert = std::make_unique<PreSaveAlertModel>(errors, SaveRenameProcessType::Save);
                         auto* sheet = new PreSaveAlertSheet(
                             *alert,
                             {controller.userDefaults(), controller.thumbsController(), controller.helpController()},
                             controller.mainWindow());
                         controller.sheetManager()->beginSheet(sheet);
                         return Opened{sheet, button(sheet, "preSaveCancel")};
                     }});
    cases.push_back({"alert", [&] {
                         controller.perform(CommandId::ArrangeTableView);   // no handler in the table
                         QMessageBox* box = controller.openAlert();
                         // Its one button is its cancel.
                         return box ? Opened{box, box->buttons().value(0)} : Opened{};
                     }});
    cases.push_back({"folder removal question",
                     [&] {
                         folder->setSfDateModificationsFromTimeInterval(3600, false);
                         controller.perform(CommandId::RemoveCurrentFolder);
                         auto* box = qobject_cast<QMessageBox*>(controller.sheetManager()->currentSheet());
                         return box ? Opened{box, box->escapeButton()} : Opened{};
                     },
                     [&] {
                         // Cancelled: the folder stays open with its shift.
                         ASSERT_EQ(folders.count(), 1);
                         EXPECT_EQ(folders.droppedFolders().front()->sfDateModificationsTimeInterval(), 3600);
                     }});
    cases.push_back({"state-error sheet",
                     [&] {
                         folder->setIsDisconnected(true);
                         MyStateErrorController* sheet = controller.appStateTray().showStateErrorSheetIfNeeded(
                             MyStateErrorController::Kind::Reconnect);
                         folder->setIsDisconnected(false);
                         // Done leaves the missing folders as they are, as cancelling does.
                         return sheet ? Opened{sheet, button(sheet, "stateErrorDone")} : Opened{};
                     },
                     [&] { EXPECT_EQ(folders.count(), 1); }});
    // The import's sheets have no cancel: OK, Escape and the close button each give the user's answer as shown, and
    // the folder's import goes on. Each opening imports a folder of its own holding a movie whose header dates are
    // zero, which asks first how QuickTime movies are read, then how files without dates are dated.
    int importedFolders = 0;
    const auto openZeroDateMovieFolder = [&] {
        const QString path = QDir(dir.path()).filePath(QStringLiteral("movies%1").arg(++importedFolders));
        QDir().mkpath(path);
        const QByteArray movie =
            box_testing::fileOf({box_testing::Box("ftyp").text("qt  ").u32(0).text("qt  "),
                                 box_testing::Box("moov").add(
                                     box_testing::Box("mvhd").fullBox(0).u32(0).u32(0).u32(600).u32(2401).zeros(80))});
        QFile file(QDir(path).filePath(QStringLiteral("ZERO.MOV")));
        if (!file.open(QIODevice::WriteOnly) || file.write(movie) != movie.size()) {
            return QString();
        }
        environment.defaults().setValue(QStringLiteral("skipEmptyTagImportOptions"), false);
        environment.defaults().setValue(QStringLiteral("useMovieOptionsQTValuesWithoutShowingSheet"), false);
        controller.openFolders({path});
        return path;
    };
    const auto askedAgainAfterwards = [&] {
        environment.defaults().setValue(QStringLiteral("skipEmptyTagImportOptions"), true);
        environment.defaults().setValue(QStringLiteral("useMovieOptionsQTValuesWithoutShowingSheet"), true);
    };
    cases.push_back({"movie sheet",
                     [&] {
                         if (openZeroDateMovieFolder().isEmpty()) {
                             return Opened{};
                         }
                         MovieImportSheet* sheet =
                             shown<MovieImportSheet>([&] { return controller.importUi()->movieSheet(); });
                         return sheet ? Opened{sheet, sheet->commitButton()} : Opened{};
                     },
                     [&] {
                         // The first-date sheet follows; answered, the folder's import ends.
                         FirstDateSheet* next =
                             shown<FirstDateSheet>([&] { return controller.importUi()->firstDateSheet(); });
                         ASSERT_NE(next, nullptr);
                         next->commitButton()->click();
                         askedAgainAfterwards();
                         EXPECT_TRUE(waitUntil([&] { return folders.count() == int64_t(1 + importedFolders); }));
                         EXPECT_TRUE(waitUntil([&] { return !controller.importBookkeeping().isImporting(); }));
                     }});
    cases.push_back(
        {"first-date sheet",
         [&] {
             if (openZeroDateMovieFolder().isEmpty()) {
                 return Opened{};
             }
             MovieImportSheet* movies = shown<MovieImportSheet>([&] { return controller.importUi()->movieSheet(); });
             if (!movies) {
                 return Opened{};
             }
             movies->commitButton()->click();
             FirstDateSheet* sheet = shown<FirstDateSheet>([&] { return controller.importUi()->firstDateSheet(); });
             return sheet ? Opened{sheet, sheet->commitButton()} : Opened{};
         },
         [&] {
             askedAgainAfterwards();
             ASSERT_TRUE(waitUntil([&] {
                 return folders.count() == int64_t(1 + importedFolders) &&
                        !controller.importBookkeeping().isImporting() && folders.droppedFolders().back()->sfPics() == 1;
             }));
             // Dated as the sheet showed it: by the movie file's date.
             const MySingleFolder* added = folders.droppedFolders().back();
             EXPECT_EQ(added->sfPicDetails_fullArray().front()->spType(), DateSource::EmptyMovieHeaderFileDate);
         }});
    cases.push_back({"import alert",
                     [&] {
                         environment.defaults().setValue(QStringLiteral("isAdvanced"), false);
                         controller.openFolders({QDir(folderPath).filePath(QStringLiteral("IMG_00.JPG"))});
                         auto* box = qobject_cast<QMessageBox*>(
                             shown<QDialog>([&] { return controller.sheetManager()->currentSheet(); }));
                         return box && box->objectName() == QLatin1String("importAlert")
                                    ? Opened{box, box->escapeButton()}
                                    : Opened{};
                     },
                     [&] {
                         // The single file was given up.
                         EXPECT_FALSE(folders.isDropWaiting());
                         EXPECT_EQ(folders.count(), int64_t(1 + importedFolders));
                     }});
    cases.push_back({"preferences window",
                     [&] {
                         controller.perform(CommandId::ShowPrefPanel);
                         return Opened{shown<QDialog>([] {
                                           for (QWidget* window : QApplication::topLevelWidgets()) {
                                               if (auto* prefs = qobject_cast<MyPrefWindow*>(window)) {
                                                   return static_cast<QDialog*>(prefs);
                                               }
                                           }
                                           return static_cast<QDialog*>(nullptr);
                                       }),
                                       nullptr};
                     },
                     [] {},
                     {Way::Escape, Way::CloseButton},
                     false});

    for (const Case& sheetCase : cases) {
        for (const Way way : sheetCase.ways) {
            SCOPED_TRACE(std::string(sheetCase.name) + " ended by " + nameOf(way));
            const Opened opened = sheetCase.open();
            ASSERT_NE(opened.dialog, nullptr);
            ASSERT_TRUE(waitUntil([&] { return opened.dialog->isVisible(); }));
            if (sheetCase.overMainWindow) {
                EXPECT_TRUE(overTheMainWindow(controller, opened.dialog));
            }
            const QPointer<QDialog> dialog(opened.dialog);
            endBy(dialog, way, opened.cancel);
            EXPECT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
            sheetCase.afterwards();
            EXPECT_TRUE(takesCommands(controller));
        }
    }
}

// A sheet on a sheet: the template editor over the rename sheet ends alike by all three, and leaves the rename sheet
// as it was.
TEST(SheetClosing, TheTemplateEditorEndsAlikeOverTheRenameSheet) {
    ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, mediaFolder(dir, QStringLiteral("shots"), 2)));
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    controller.perform(CommandId::RenameAll);
    RenameSheet* sheet = controller.savingController()->renameSheet();
    ASSERT_NE(sheet, nullptr);
    for (const Way way : {Way::CancelButton, Way::Escape, Way::CloseButton}) {
        SCOPED_TRACE(nameOf(way));
        sheet->findChild<QAbstractButton*>(QStringLiteral("templateAdd"))->click();
        auto* editor = sheet->findChild<TemplateEditorSheet*>();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(waitUntil([&] { return editor->isVisible(); }));
        const QPointer<TemplateEditorSheet> open(editor);
        endBy(editor, way, editor->findChild<QAbstractButton*>(QStringLiteral("templateEditorCancel")));
        EXPECT_TRUE(waitUntil([&] { return !open; }));
        EXPECT_EQ(controller.sheetManager()->currentSheet(), sheet);
        EXPECT_TRUE(sheet->isVisible());
    }
    sheet->findChild<QAbstractButton*>(QStringLiteral("renameSheetCancel"))->click();
    EXPECT_TRUE(takesCommands(controller));
}

// The progress sheet ends with its job: Cancel, Escape and the close button each ask the job to stop, once.
TEST(SheetClosing, TheProgressSheetAsksItsJobToStopByAllThree) {
    ShellEnvironment environment;
    ProgressSheetModel model;
    for (const Way way : {Way::CancelButton, Way::Escape, Way::CloseButton}) {
        SCOPED_TRACE(nameOf(way));
        int stops = 0;
        ProgressSheet sheet(model, [&stops] { ++stops; });
        sheet.show();
        ASSERT_TRUE(waitUntil([&] { return sheet.isVisible(); }));
        endBy(&sheet, way, sheet.findChild<QAbstractButton*>(QStringLiteral("progressCancel")));
        QCoreApplication::processEvents();
        EXPECT_EQ(stops, 1);
        EXPECT_TRUE(sheet.isVisible());
    }
}
