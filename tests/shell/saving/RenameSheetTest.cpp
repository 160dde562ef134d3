#include "shell/AppController.h"
#include "folders/import/ImportBookkeeping.h"
#include "shell/window/MainWindow.h"
#include "shell/sheets/SheetManager.h"
#include "shell/saving/PreSaveAlertSheet.h"
#include "shell/saving/RenameSheet.h"
#include "shell/saving/RenameSheetControls.h"
#include "shell/help/MyHelpController.h"
#include "shell/saving/SavingController.h"
#include "shell/saving/TemplateEditorSheet.h"
#include "shell/saving/TextModPopover.h"

#include "folders/MyDroppedFolders.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/Localized.h"
#include "platform/RegisteredDefaults.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"
#include "saving/PreSaveAlertModel.h"
#include "saving/RenameNamesModel.h"
#include "saving/SelectionSummary.h"
#include "saving/RenameSheetModel.h"
#include "saving/TextModRowsModel.h"
#include "saving/TextModifications.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QRadioButton>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace shell_testing;

namespace {

// Copies of the real JPEG and HEIC files, one folder each.
QStringList copyFixtureFolders(const QString& fixtures, const QTemporaryDir& into, size_t& files) {
    QStringList folders;
    for (const char* kind : {"jpeg", "heic"}) {
        const QDir from(QDir(fixtures).filePath(QLatin1String(kind)));
        const QString to = QDir(into.path()).filePath(QLatin1String(kind));
        QDir().mkpath(to);
        for (const QString& name : from.entryList(QDir::Files)) {
            if (QFile::copy(from.filePath(name), QDir(to).filePath(name))) {
                QFile(QDir(to).filePath(name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
                ++files;
            }
        }
        folders.append(to);
    }
    return folders;
}

// The screen, copies of the real JPEG and HEIC folders and the application launched, for the tests that run
// whole sheets against real files.
struct LaunchedWithCopies {
    explicit LaunchedWithCopies(const QString& fixtures) : folders(copyFixtureFolders(fixtures, copies, files)) {
        controller.applicationDidFinishLaunching();
    }
    ShellEnvironment environment;
    QTemporaryDir copies;
    size_t files = 0;
    QStringList folders;
    AppController controller;
};

// Where Tab goes from a control: the next widget of the focus chain that takes Tab and is shown and enabled.
QWidget* nextTabStop(QWidget* from) {
    for (QWidget* next = from->nextInFocusChain(); next && next != from; next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(from->window()) && next->isEnabled() &&
            next->window() == from->window()) {
            return next;
        }
    }
    return nullptr;
}

}   // namespace

// Rename All from the menu: the sheet lists every item with the name the run then gives its file; the picture of the
// sheet is kept in the build folder.
TEST(RenameSheetOnScreen, ListedNamesAreTheNamesTheRunWrites) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    testing_support::ScopedEnv zone("TZ", "UTC");
    platform::TimeZone::resetSystem();
    LaunchedWithCopies app(fixtures);
    AppController& controller = app.controller;
    controller.openFolders(app.folders);
    MyTimelinesController& timelines = controller.timelinesController();
    ASSERT_TRUE(waitUntil([&] { return timelines.source_full().size() == app.files; }, 20000));

    controller.perform(CommandId::RenameAll);
    RenameSheet* sheet = controller.savingController()->renameSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(controller.sheetManager()->currentSheet(), sheet);
    const RenameNamesModel& names = sheet->namesModel();
    ASSERT_EQ(static_cast<size_t>(names.rowCount()), app.files);
    // The display options button stands over the first column's header; the help button shows its text.
    QToolButton* options = sheet->displayOptionsButton();
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->isHidden());
    const QHeaderView* header = sheet->namesView()->horizontalHeader();
    EXPECT_TRUE(QRect(header->mapTo(sheet->namesView(), QPoint(0, 0)), QSize(header->sectionSize(0), header->height()))
                    .contains(options->geometry()));
    auto* help = sheet->findChild<QToolButton*>(QStringLiteral("helpButton41"));
    ASSERT_NE(help, nullptr);
    help->click();
    EXPECT_TRUE(controller.helpController().isShown());
    EXPECT_EQ(controller.helpController().shownText(), platform::localized(QStringLiteral("helptext_41")));
    controller.helpController().closeHelpPopover();
    // The dimmer covers the sheet while a popover is open and takes the clicks meant for the controls below.
    MyAllDimmer* dimmer = sheet->dimmer();
    ASSERT_NE(dimmer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
    EXPECT_TRUE(dimmer->isHidden());
    sheet->findChild<QPushButton*>(QStringLiteral("advancedRename"))->click();
    auto* advanced = sheet->findChild<QFrame*>(QStringLiteral("advancedPopoverRename"));
    ASSERT_NE(advanced, nullptr);
    EXPECT_TRUE(waitUntil([&] { return dimmer->isVisible() && dimmer->geometry() == sheet->rect(); }));
    advanced->close();
    EXPECT_TRUE(waitUntil([&] { return dimmer->isHidden(); }));
    sheet->setMainColorsDimmed(true);
    EXPECT_TRUE(dimmer->isVisible());
    QPushButton* cancel = sheet->findChild<QPushButton*>(QStringLiteral("renameSheetCancel"));
    QTest::mouseClick(dimmer, Qt::LeftButton, {}, cancel->mapTo(sheet, cancel->rect().center()));
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.sheetManager()->currentSheet(), sheet);
    sheet->setMainColorsDimmed(false);
    EXPECT_TRUE(dimmer->isHidden());
    // Tab: the names list leads to cancel and the main button back to the template chooser.
    EXPECT_EQ(nextTabStop(sheet->namesView()), sheet->findChild<QPushButton*>(QStringLiteral("renameSheetCancel")));
    EXPECT_EQ(nextTabStop(sheet->mainButton()), sheet->findChild<QWidget*>(QStringLiteral("templateChooser")));
    std::map<MySinglePic*, QString> listed;
    for (int row = 0; row < names.rowCount(); ++row) {
        listed[names.itemAt(row)] = names.newFileName(row);
        EXPECT_FALSE(names.newFileName(row).isEmpty()) << names.oldName(row).toStdString();
    }

    // The template editor names the first listed items with the template as it is being edited.
    sheet->findChild<QPushButton*>(QStringLiteral("templateAdd"))->click();
    auto* editor = sheet->findChild<TemplateEditorSheet*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->findChild<QLabel*>(QStringLiteral("sampleNamesSheet"))->text().isEmpty() ||
                !editor->saveButton()->isEnabled());
    EXPECT_TRUE(dimmer->isVisible());
    editor->findChild<QToolButton*>(QStringLiteral("paletteToken7"))->click();
    EXPECT_TRUE(
        editor->findChild<QLabel*>(QStringLiteral("sampleNamesSheet"))->text().contains(QStringLiteral("0001")));
    editor->reject();
    QCoreApplication::processEvents();
    EXPECT_TRUE(waitUntil([&] { return dimmer->isHidden(); }));

    sheet->resize(760, 560);
    QCoreApplication::processEvents();
    const QString path =
        QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-rename-sheet.png"));
    ASSERT_TRUE(sheet->grab().save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    sheet->mainButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] {
            return !controller.sheetManager()->hasSheet() &&
                   std::all_of(listed.begin(), listed.end(), [](const auto& entry) {
                       return QFileInfo(entry.first->spPath()).fileName() == entry.second;
                   });
        },
        30000));
    for (const auto& [pic, name] : listed) {
        EXPECT_TRUE(QFileInfo::exists(pic->spPath())) << name.toStdString();
        EXPECT_EQ(QFileInfo(pic->spPath()).fileName(), name);
    }
    platform::TimeZone::resetSystem();
}

// Renaming one of three open folders with a counter (the date template "2013_10_02_001"): its items are numbered 1,
// 2, 3 ... in source order, however many items of the other folders lie between them, and the sheet lists the numbers
// the run gives.
TEST(RenameSheetOnScreen, CounterOfOneFolderNumbersItsOwnItemsWithoutGaps) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    testing_support::ScopedEnv zone("TZ", "UTC");
    platform::TimeZone::resetSystem();
    ShellEnvironment environment;
    QTemporaryDir copies;
    // The real JPEG files dealt out over three folders, so that their dates interleave in the source.
    const QDir from(QDir(fixtures).filePath(QStringLiteral("jpeg")));
    const QStringList names = from.entryList(QDir::Files, QDir::Name);
    QStringList folders;
    for (int i = 0; i < 3; ++i) {
        folders.append(QDir(copies.path()).filePath(QStringLiteral("folder%1").arg(i)));
        QDir().mkpath(folders.back());
    }
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString to = QDir(folders[i % 3]).filePath(names[i]);
        ASSERT_TRUE(QFile::copy(from.filePath(names[i]), to));
        QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.openFolders(folders);
    MyTimelinesController& timelines = controller.timelinesController();
    ASSERT_TRUE(waitUntil(
        [&] {
            return timelines.source_full().size() == static_cast<size_t>(names.size()) &&
                   !controller.importBookkeeping().isImporting();
        },
        30000));
    MySingleFolder* renamedFolder = nullptr;
    for (MySingleFolder* open : controller.theDataSource().droppedFolders()) {
        if (open->sfFolderPath() == folders[1]) {
            renamedFolder = open;
        }
    }
    ASSERT_NE(renamedFolder, nullptr);
    controller.selectFolder(renamedFolder, true);
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() == renamedFolder; }, 5000));
    std::vector<MySinglePic*> renamed;
    size_t last = 0;
    const std::vector<MySinglePic*> source = timelines.source_full();
    for (size_t i = 0; i < source.size(); ++i) {
        if (source[i]->spSingleRealFolder() == renamedFolder) {
            last = i;
            renamed.push_back(source[i]);
        }
    }
    // The fixture's point: items of the other folders lie before or between the renamed ones.
    ASSERT_GE(renamed.size(), 3u);
    ASSERT_GT(last + 1, renamed.size());

    environment.defaults().setValue(QStringLiteral("templateSelectedIndex"), 4);
    controller.perform(CommandId::RenameCurrent);
    RenameSheet* sheet = controller.savingController()->renameSheet();
    ASSERT_NE(sheet, nullptr);
    const RenameNamesModel& listedNames = sheet->namesModel();
    ASSERT_EQ(static_cast<size_t>(listedNames.rowCount()), renamed.size());
    std::map<MySinglePic*, QString> listed;
    for (int row = 0; row < listedNames.rowCount(); ++row) {
        listed[listedNames.itemAt(row)] = listedNames.newFileName(row);
    }
    sheet->mainButton()->click();
    ASSERT_TRUE(waitUntil(
        [&] {
            return !controller.sheetManager()->hasSheet() &&
                   std::all_of(renamed.begin(), renamed.end(),
                               [&](MySinglePic* pic) { return QFileInfo(pic->spPath()).fileName() == listed[pic]; });
        },
        30000));
    for (size_t k = 0; k < renamed.size(); ++k) {
        const QString name = QFileInfo(renamed[k]->spPath()).fileName();
        EXPECT_TRUE(QFileInfo::exists(renamed[k]->spPath())) << name.toStdString();
        // "yyyy_MM_dd_NNN.jpg": the counter is the last three digits of the base name.
        EXPECT_EQ(QFileInfo(name).completeBaseName().right(3), QStringLiteral("%1").arg(k + 1, 3, 10, QLatin1Char('0')))
            << name.toStdString();
    }
    platform::TimeZone::resetSystem();
}

// With every item listed under a restriction to a timeline's selection, the list shows the first renamed item: when the
// restriction is chosen and when the sheet opens again with it; the items outside it keep their present names.
TEST(RenameSheetOnScreen, RestrictedListScrollsToTheFirstRenamedItem) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir copies;
    AppController controller;
    ASSERT_TRUE(openedFixtureCopies(controller, fixtures, copies, {QStringLiteral("jpeg")}));
    selectFolderRow(controller, 0);
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() != nullptr && !controller.isAppBlocked(); }));
    MyTimeline& timeline = controller.timelinesController().theTimelineView_1();
    const std::vector<MySinglePic*> source = controller.timelinesController().source_full();
    // The fixture's point: more items than the list shows at once.
    ASSERT_GE(source.size(), 20u);
    // Three items in the middle of the folder are selected.
    const size_t first = source.size() / 2;
    timeline.selectThumb(source[first]);
    timeline.selectThumbWithAddingToMultiSelection(source[first + 1], true);
    timeline.selectThumbWithAddingToMultiSelection(source[first + 2], true);
    ASSERT_EQ(timeline.sortedAllSelectedThumbsArray().size(), 3u);
    environment.defaults().setValue(QStringLiteral("rename_dontHideFilteredMedia"), true);

    const auto firstRenamedIsShown = [](RenameSheet* sheet, const MySinglePic* pic) {
        const RenameNamesModel& names = sheet->namesModel();
        const int row = names.rowOf(pic);
        QTableView* view = sheet->namesView();
        const int top = view->rowViewportPosition(row);
        return row >= 0 && names.firstRenamedRow() == row && view->verticalScrollBar()->value() > 0 && top >= 0 &&
               top + view->rowHeight(row) <= view->viewport()->height();
    };
    controller.perform(CommandId::RenameCurrent);
    RenameSheet* sheet = controller.savingController()->renameSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->resize(600, 420);
    auto* restriction = sheet->findChild<QComboBox*>(QStringLiteral("restrictRename"));
    ASSERT_NE(restriction, nullptr);
    ASSERT_TRUE(
        waitUntil([&] { return restriction->isVisible() && sheet->namesView()->verticalScrollBar()->maximum() > 0; }));
    EXPECT_EQ(sheet->namesModel().firstRenamedRow(), -1);
    EXPECT_EQ(sheet->namesView()->verticalScrollBar()->value(), 0);
    restriction->setCurrentIndex(1);
    Q_EMIT restriction->activated(1);
    const RenameNamesModel& names = sheet->namesModel();
    ASSERT_EQ(static_cast<size_t>(names.rowCount()), source.size());
    EXPECT_TRUE(waitUntil([&] { return firstRenamedIsShown(sheet, source[first]); }));
    EXPECT_TRUE(names.newFileName(names.rowOf(source[first - 1])).isEmpty());
    EXPECT_FALSE(names.newFileName(names.rowOf(source[first])).isEmpty());
    // The summary line counts the renamed items only.
    const auto summary = [](size_t media) {
        return RenameSheetModel::summaryText(RenameSheetModel::renameSummary(static_cast<int64_t>(media), 0, 0))
            .toHtmlEscaped();
    };
    EXPECT_TRUE(sheet->alertLabel()->text().contains(summary(3))) << sheet->alertLabel()->text().toStdString();
    EXPECT_FALSE(sheet->alertLabel()->text().contains(summary(source.size())));
    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));

    // Opened again, the sheet keeps the restriction and shows the same row.
    controller.perform(CommandId::RenameCurrent);
    sheet = controller.savingController()->renameSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(waitUntil([&] { return sheet->isVisible() && firstRenamedIsShown(sheet, source[first]); }));
    sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));
}

// The template editor's wiring: a palette click inserts its token, typing goes through the file-name rule, the
// status line and the save button follow, Return saves the new template and makes it the chosen one.
TEST(TemplateEditorOnScreen, PaletteTypingAndReturnSave) {
    ShellEnvironment environment;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    platform::RegisteredDefaults::registerAll(defaults);
    const qsizetype stored = RenameTemplate::storedTemplates(defaults).size();
    TemplateEditorSheet editor(defaults, 2);
    editor.show();
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    EXPECT_EQ(editor.statusLabel()->text(), platform::localized(QStringLiteral("templateStatusText1")));

    auto* counter = editor.findChild<QToolButton*>(QStringLiteral("paletteToken7"));
    ASSERT_NE(counter, nullptr);
    counter->click();
    EXPECT_TRUE(editor.saveButton()->isEnabled());
    EXPECT_TRUE(editor.statusLabel()->text().isEmpty());
    EXPECT_EQ(editor.findChild<QToolButton*>(QStringLiteral("paletteToken7")),
              nullptr);   // used: gone from the palette

    TemplateTextEdit* view = editor.templateView();
    const auto type = [view](Qt::Key key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(view, &press);
    };
    type(Qt::Key_Colon, QStringLiteral(":"));   // refused
    type(Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(editor.model().state().parts,
              (std::vector<RenameTemplate::Part>{{false, QStringLiteral("7.tif")}, {true, QStringLiteral("a")}}));
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::sendEvent(view, &undo);
    EXPECT_EQ(editor.model().state().parts.size(), 1U);
    type(Qt::Key_Return, QString());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(RenameTemplate::storedTemplates(defaults).size(), stored + 1);
    EXPECT_EQ(RenameTemplate::selectedTemplate(defaults)->parts().size(), 1U);
}

// The template view's context menu holds cut, copy and paste only, and each of them edits the template itself; drags
// from elsewhere (plain text, or template parts not from this editor) are refused and change nothing.
TEST(TemplateEditorOnScreen, EditMenuEditsTheTemplateAndForeignDragsAreRefused) {
    ShellEnvironment environment;
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    platform::RegisteredDefaults::registerAll(defaults);
    TemplateEditorSheet editor(defaults, 2);
    editor.show();
    editor.findChild<QToolButton*>(QStringLiteral("paletteToken3"))->click();
    editor.findChild<QToolButton*>(QStringLiteral("paletteToken7"))->click();
    TemplateTextEdit* view = editor.templateView();
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(view, &typed);
    const std::vector<RenameTemplate::Part> whole = editor.model().state().parts;
    ASSERT_EQ(whole.size(), 3U);

    const auto trigger = [view](const char* name) {
        std::unique_ptr<QMenu> menu(view->createEditMenu());
        QStringList names;
        for (const QAction* action : menu->actions()) {
            names.append(action->objectName());
        }
        EXPECT_EQ(names,
                  (QStringList{QStringLiteral("edit-cut"), QStringLiteral("edit-copy"), QStringLiteral("edit-paste")}));
        QAction* action = menu->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    };
    view->selectAll();
    trigger("edit-cut");
    EXPECT_TRUE(editor.model().state().parts.empty());
    EXPECT_TRUE(view->toPlainText().isEmpty());
    trigger("edit-paste");
    EXPECT_EQ(editor.model().state().parts, whole);

    QMimeData plain;
    plain.setText(QStringLiteral("abc"));
    const std::unique_ptr<QMimeData> parts(TemplateParts::mimeData({{true, QStringLiteral("abc")}}));
    for (QMimeData* data : {&plain, parts.get()}) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &enter);
        EXPECT_FALSE(enter.isAccepted()) << data->formats().join(u',').toStdString();
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &drop);
        EXPECT_EQ(editor.model().state().parts, whole) << data->formats().join(u',').toStdString();
    }
}

// Save All from the menu: a folder shifted by an hour is saved through the sheet (save without renaming) and the
// progress sheet, and is saved afterwards.
TEST(SaveSheetOnScreen, SaveAllWritesAShiftedFolder) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    LaunchedWithCopies app(fixtures);
    AppController& controller = app.controller;
    controller.openFolders({app.folders.front()});
    MyTimelinesController& timelines = controller.timelinesController();
    ASSERT_TRUE(waitUntil(
        [&] { return !timelines.source_full().empty() && !controller.folderImporter()->isImporting(); }, 20000));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    folder->setSfDateModificationsFromTimeInterval(3600, false);
    ASSERT_TRUE(folder->isUnsavedFolder());

    controller.perform(CommandId::DateValuesSaveAll);
    RenameSheet* sheet = controller.savingController()->renameSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(controller.savingController()->sheetModel().mode(), RenameSheetModel::kModeSave);
    EXPECT_EQ(sheet->size(), QSize(500, 175));
    EXPECT_EQ(nextTabStop(sheet->mainButton()), sheet->findChild<QWidget*>(QStringLiteral("saveWithRenameOption")));
    // The advanced save options: the RAW choices come out under their disclosure button, and the popover grows.
    sheet->findChild<QPushButton*>(QStringLiteral("advancedSave"))->click();
    auto* popover = sheet->findChild<QFrame*>(QStringLiteral("advancedPopoverSave"));
    ASSERT_NE(popover, nullptr);
    auto* more = popover->findChild<QToolButton*>(QStringLiteral("advancedSaveMoreOptions"));
    QWidget* raw = popover->findChild<QWidget*>(QStringLiteral("advancedSaveRawOptions"));
    ASSERT_TRUE(more && raw);
    EXPECT_TRUE(raw->isHidden());
    const int closedHeight = popover->height();
    more->click();
    EXPECT_TRUE(waitUntil([&] { return !raw->isHidden() && popover->height() > closedHeight; }));
    popover->close();
    QCoreApplication::processEvents();
    sheet->mainButton()->click();
    // A file the save cannot write in place shows the pre-save alert or the error alert; either is answered.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (QDialog* open = controller.sheetManager()->currentSheet();
                open && open != sheet && open->objectName() != QLatin1String("progressSheet")) {
                open->objectName() == QLatin1String("preSaveAlert") ? open->accept() : open->done(0);
            }
            return !controller.sheetManager()->hasSheet() && !folder->isUnsavedFolder();
        },
        60000));
    EXPECT_FALSE(controller.isAppBlocked());
}

// The text modification popover's Tab order: the table, every row's controls in order, then the add button.
TEST(TextModPopoverOnScreen, TabWalksTheRowsThenTheButtons) {
    ShellEnvironment environment;
    platform::UserDefaults defaults;
    TextModifications modifications(defaults);
    modifications.loadTemplates();
    auto* popover = new TextModPopover(modifications, TextModifications::kFileTag);
    popover->popUpBeside(nullptr, 800);
    const int rows = popover->rowsModel().rowCount();
    ASSERT_GT(rows, 1);
    QWidget* first = popover->findChild<QWidget*>(QStringLiteral("textModRow0_0"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(nextTabStop(popover->table()), first);
    // The last control of a row leads to the first of the next.
    QWidget* lastOfFirstRow = nullptr;
    for (int control = 0;; ++control) {
        QWidget* found = popover->findChild<QWidget*>(QStringLiteral("textModRow0_%1").arg(control));
        if (!found) {
            break;
        }
        lastOfFirstRow = found;
    }
    EXPECT_EQ(nextTabStop(lastOfFirstRow), popover->findChild<QWidget*>(QStringLiteral("textModRow1_0")));
    QWidget* lastOfLastRow = nullptr;
    for (int control = 0;; ++control) {
        QWidget* found = popover->findChild<QWidget*>(QStringLiteral("textModRow%1_%2").arg(rows - 1).arg(control));
        if (!found) {
            break;
        }
        lastOfLastRow = found;
    }
    ASSERT_NE(lastOfLastRow, nullptr);
    EXPECT_EQ(nextTabStop(lastOfLastRow), popover->findChild<QWidget*>(QStringLiteral("addUIRowButton")));
    delete popover;
}

// Saving, renaming and deleting a template happen in boxes inside the popover, which stays open: the name box offers
// the chosen template's name (or the one deleted last) and Escape leaves it; the deletion box keeps the rows or clears
// them.
TEST(TextModPopoverOnScreen, NameAndDeletionBoxesWorkInsideThePopover) {
    ShellEnvironment environment;
    platform::UserDefaults defaults;
    TextModifications modifications(defaults);
    modifications.loadTemplates();
    QPointer<TextModPopover> popover = new TextModPopover(modifications, TextModifications::kFileTag);
    popover->popUpBeside(nullptr, 800);
    TextModRowsModel& rows = popover->rowsModel();
    rows.addRow(3);
    const QVariantList own = rows.rows();
    const auto button = [&popover](const char* name) {
        auto* found = popover->findChild<QPushButton*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    };
    auto* field = popover->findChild<QLineEdit*>(QStringLiteral("templateNameField"));
    QWidget* nameBox = popover->findChild<QWidget*>(QStringLiteral("renameTemplateBox"));
    QWidget* deleteBox = popover->findChild<QWidget*>(QStringLiteral("deleteTemplateBox"));
    ASSERT_TRUE(field && nameBox && deleteBox);

    button("saveRenameTemplateButton")->click();
    EXPECT_TRUE(nameBox->isVisible());
    EXPECT_FALSE(popover->table()->isEnabled());
    EXPECT_TRUE(field->text().isEmpty());
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isVisible());
    EXPECT_TRUE(nameBox->isHidden());
    EXPECT_TRUE(popover->table()->isEnabled());

    button("saveRenameTemplateButton")->click();
    field->setText(QStringLiteral("Upper"));
    QTest::keyClick(field, Qt::Key_Return);
    const int number = rows.selectedTemplateTag();
    ASSERT_GT(number, 0);
    EXPECT_TRUE(nameBox->isHidden());
    // Renaming: the chosen template's name is offered, and the template keeps its number.
    button("saveRenameTemplateButton")->click();
    EXPECT_EQ(field->text(), QStringLiteral("Upper"));
    field->setText(QStringLiteral("Capitals"));
    button("renameTemplateBoxSaveButton")->click();
    EXPECT_EQ(rows.templateEntries(),
              (std::vector<TextModRowsModel::TemplateEntry>{{QStringLiteral("Capitals"), number}}));

    button("deleteTemplateButton")->click();
    EXPECT_TRUE(deleteBox->isVisible());
    EXPECT_EQ(rows.templateEntries().size(), 1U);
    button("deleteTemplateBoxDeleteButton")->click();
    EXPECT_TRUE(rows.templateEntries().empty());
    EXPECT_EQ(rows.rows(), own);
    EXPECT_EQ(rows.selectedTemplateTag(), TextModRowsModel::kChangedSettings);
    button("saveRenameTemplateButton")->click();
    EXPECT_EQ(field->text(), QStringLiteral("Capitals"));
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_GT(rows.selectedTemplateTag(), 0);

    button("deleteTemplateButton")->click();
    button("deleteTemplateBoxDeleteAndClearButton")->click();
    EXPECT_TRUE(rows.templateEntries().empty());
    EXPECT_EQ(rows.rows(), TextModifications::defaultSource());
    EXPECT_EQ(rows.selectedTemplateTag(), TextModRowsModel::kNoTemplate);
    EXPECT_TRUE(popover->isVisible());
    delete popover;
}

// The name and deletion boxes hold the keyboard while they are open: each opens with the focus on its first stop and
// Tab walks its controls in order, coming back to the first.
TEST(TextModPopoverOnScreen, TabStaysInsideTheOpenBox) {
    ShellEnvironment environment;
    platform::UserDefaults defaults;
    TextModifications modifications(defaults);
    modifications.loadTemplates();
    QPointer<TextModPopover> popover = new TextModPopover(modifications, TextModifications::kFileTag);
    popover->popUpBeside(nullptr, 800);
    popover->rowsModel().addRow(3);
    popover->rowsModel().saveAsTemplate(QStringLiteral("Upper"));
    struct Case {
        const char* opener;
        std::vector<const char*> stops;
        const char* cancel;
    };
    const std::vector<Case> cases = {
        {"saveRenameTemplateButton",
         {"templateNameField", "renameTemplateBoxAbortButton", "renameTemplateBoxSaveButton"},
         "renameTemplateBoxAbortButton"},
        {"deleteTemplateButton",
         {"deleteTemplateBoxAbortButton", "deleteTemplateBoxDeleteButton", "deleteTemplateBoxDeleteAndClearButton"},
         "deleteTemplateBoxAbortButton"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.opener);
        auto* opener = popover->findChild<QPushButton*>(QLatin1String(test.opener));
        ASSERT_NE(opener, nullptr);
        opener->click();
        EXPECT_EQ(popover->focusWidget(), popover->findChild<QWidget*>(QLatin1String(test.stops.front())));
        for (std::size_t i = 0; i < test.stops.size(); ++i) {
            QWidget* stop = popover->findChild<QWidget*>(QLatin1String(test.stops[i]));
            ASSERT_NE(stop, nullptr) << test.stops[i];
            EXPECT_EQ(nextTabStop(stop),
                      popover->findChild<QWidget*>(QLatin1String(test.stops[(i + 1) % test.stops.size()])))
                << "after " << test.stops[i];
        }
        popover->findChild<QPushButton*>(QLatin1String(test.cancel))->click();
        EXPECT_EQ(popover->focusWidget(), popover->table());
    }
    delete popover;
}

// The pre-save alert over the main window: the live preview shows the row under the pointer (without the help
// button) and gives the selection's details back when the keys are let go; the context menu of an unselected row
// adds it to the selection; the help button shows the explanations; the sheet's size is remembered.
TEST(PreSaveAlertOnScreen, LivePreviewMenuHelpAndSize) {
    ShellEnvironment environment;
    QTemporaryDir photos;
    AppController controller;
    ASSERT_TRUE(launchedWithOneSelectedFolder(controller, mediaFolder(photos, QStringLiteral("shots"), 3)));
    const std::vector<MySinglePic*>& items = controller.timelinesController().source_full();
    ASSERT_EQ(items.size(), 3u);
    PreSaveAlertModel::Errors errors;
    for (const MySinglePic* pic : items) {
        errors[QStringLiteral("error_05_notFound")].insert(pic);
    }
    PreSaveAlertModel alert(errors, SaveRenameProcessType::Save);
    auto* sheet = new PreSaveAlertSheet(
        alert, {controller.userDefaults(), controller.thumbsController(), controller.helpController()},
        controller.mainWindow());
    controller.sheetManager()->beginSheet(sheet);
    ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
    const QString firstRow = sheet->details()->toPlainText();
    EXPECT_FALSE(sheet->helpButton()->isHidden());

    sheet->livePreviewMoved(true, 2);
    EXPECT_TRUE(sheet->helpButton()->isHidden());
    sheet->livePreviewMoved(true, -1);
    EXPECT_EQ(sheet->details()->toPlainText(), platform::localized(QStringLiteral("tzc_ui_infoTextLivePreviewNone")));
    sheet->livePreviewMoved(false, -1);
    EXPECT_EQ(sheet->details()->toPlainText(), firstRow);
    EXPECT_FALSE(sheet->helpButton()->isHidden());

    sheet->helpButton()->click();
    EXPECT_TRUE(controller.helpController().isShown());
    EXPECT_EQ(controller.helpController().shownText(),
              PreSaveAlertModel::alertText(alert.detailsForPic(*items[0]).explanations));
    controller.helpController().closeHelpPopover();

    EXPECT_FALSE(sheet->showsContextMenuFor(0));
    EXPECT_TRUE(sheet->showsContextMenuFor(1));
    sheet->addRowToSelection(1);
    EXPECT_TRUE(sheet->details()->toPlainText().startsWith(SelectionSummary::summaryStringFor(
        std::vector<const MySinglePic*>{items[0], items[1]}, QStringLiteral("tzc_ui_infoTextMulti"))));
    EXPECT_TRUE(sheet->helpButton()->isHidden());

    sheet->resize(700, 610);
    EXPECT_EQ(controller.userDefaults().stringForKey(QStringLiteral("psaSheetSizeStd")), QStringLiteral("{700, 610}"));
    sheet->accept();
    EXPECT_TRUE(waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));
}

// A button's title beside it: a press on the title presses the button, dragging away lets it go and back presses it
// again; a release away clicks nothing, a release on the pair clicks.
TEST(RenameButtonLabel, PressDragAndRelease) {
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* box = new QCheckBox(&row);
    auto* label = new MyRenameButtonLabel(QStringLiteral("Modify the file names"), &row);
    label->setRelatedButton(box);
    layout->addWidget(box);
    layout->addWidget(label);
    layout->addStretch(1);
    row.resize(500, 40);
    row.show();
    QCoreApplication::processEvents();
    const auto send = [label](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(label->mapToGlobal(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(label, &event);
    };
    const QPoint inside(label->width() / 2, label->height() / 2);
    const QPoint away(label->width() + 200, inside.y());
    send(QEvent::MouseButtonPress, inside, Qt::LeftButton);
    EXPECT_TRUE(box->isDown());
    send(QEvent::MouseMove, away, Qt::LeftButton);
    EXPECT_FALSE(box->isDown());
    send(QEvent::MouseMove, inside, Qt::LeftButton);
    EXPECT_TRUE(box->isDown());
    send(QEvent::MouseMove, away, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, away, Qt::NoButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(box->isDown());
    send(QEvent::MouseButtonPress, inside, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, inside, Qt::NoButton);
    EXPECT_TRUE(box->isChecked());
}
