#include "shell/sheets/TimeZoneSheet.h"
#include "commands/CommandId.h"
#include "datetime/TimeZoneDetails.h"
#include "platform/UserDefaults.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"

#include "folders/MyDroppedFolders.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/MySingleFolder.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"
#include "shell/AppController.h"
#include "shell/sidebar/FolderImporter.h"
#include "shell/window/MainWindow.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/timeline/MyTimelineView.h"
#include "timeline/view/TimelineDateFormatters.h"
#include "timeline/view/TimelineLabelPlanner.h"
#include "shell/help/MyHelpController.h"
#include "platform/NotificationCenter.h"
#include "shell/sheets/SheetManager.h"
#include "sidebar/FolderOutlineModel.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "platform/Localized.h"
#include "tests/media/StillFileBuilders.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtWidgets/QTextBrowser>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QFileInfo>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTreeView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSlider>
#include <QtWidgets/QHeaderView>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// A folder "local" in `dir` with a picture per name, each taken at its stamp without an offset time; empty when one
// could not be written.
QString localStampsFolder(const QTemporaryDir& dir, std::initializer_list<std::pair<const char*, const char*>> files) {
    const QString path = dir.filePath(QStringLiteral("local"));
    QDir().mkpath(path);
    for (const auto& [name, stamp] : files) {
        QFile file(QDir(path).filePath(QLatin1String(name)));
        const QByteArray bytes = still_testing::jpegTaken(stamp);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            return {};
        }
    }
    return path;
}

}   // namespace

// The time-zone sheet over a real folder: rows with thumbnails, a zone chosen from the folder's source pop-up changes
// the rows and is undone inside the sheet; OK applies it to the folder as one step of the application's undo; the
// picture of the sheet is kept in the build folder.
TEST(TimeZoneSheet, OpensOverAFolderWithThumbnailsAndAppliesAZone) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    controller.mainWindow()->show();

    TimeZoneSheetController* picker = shell_testing::openedTimeZoneSheet(controller);
    ASSERT_NE(picker, nullptr);
    TimeZoneSheetDialog* sheet = picker->dialog();
    EXPECT_EQ(controller.sheetManager()->currentSheet(), sheet);
    const int rows = sheet->tableModel().rowCount();
    ASSERT_EQ(static_cast<int64_t>(rows), folder->sfPics());
    // Rows without a thumbnail are built by the thumbnail service and shown as they arrive.
    const auto withThumbnail = [&] {
        int count = 0;
        for (int row = 0; row < rows; ++row) {
            if (!sheet->tableModel()
                     .data(sheet->tableModel().index(row, TimeZoneTableModel::Thumb), Qt::DecorationRole)
                     .isNull()) {
                ++count;
            }
        }
        return count;
    };
    EXPECT_TRUE(shell_testing::waitUntil([&] { return withThumbnail() > 0; }, 20000));

    // A source zone for the folder: the dates after change, and the sheet's own undo takes it back.
    const QString before =
        sheet->tableModel().data(sheet->tableModel().index(0, TimeZoneTableModel::After), Qt::DisplayRole).toString();
    picker->model().completeSelectZone(QStringLiteral("Pacific/Kiritimati"),
                                       TimeZoneSheetModel::Selector::SourceFolder);
    sheet->reload();
    EXPECT_EQ(sheet->zoneButton(TimeZoneSheetModel::Selector::SourceFolder)->text(),
              QStringLiteral("Pacific / Kiritimati"));
    const QString shifted =
        sheet->tableModel().data(sheet->tableModel().index(0, TimeZoneTableModel::After), Qt::DisplayRole).toString();
    EXPECT_NE(shifted, before);
    // The details of one selected row (with its picture) are built once; a reload builds them again.
    int pictured = 0;
    while (sheet->tableModel()
               .data(sheet->tableModel().index(pictured, TimeZoneTableModel::Thumb), Qt::DecorationRole)
               .isNull()) {
        ++pictured;
    }
    sheet->table()->selectRow(pictured);
    const QString shownDetails = sheet->details()->toPlainText();
    EXPECT_TRUE(shownDetails.contains(platform::localized(QStringLiteral("tzc_ui_details_mainTitle")).trimmed()))
        << shownDetails.toStdString();
    sheet->details()->setHtml(QStringLiteral("kept"));
    sheet->showDetails(std::nullopt);
    EXPECT_EQ(sheet->details()->toPlainText(), QStringLiteral("kept"));
    sheet->reload();
    EXPECT_EQ(sheet->details()->toPlainText(), shownDetails);
    sheet->table()->selectRow(0);
    sheet->setSizeMode(20);
    // The size keys reach the sheet from its table: five steps, never past 29 or below 0.
    for (const auto& [key, mode] : {std::pair{Qt::Key_Plus, 25}, std::pair{Qt::Key_Plus, 29},
                                    std::pair{Qt::Key_Plus, 29}, std::pair{Qt::Key_Minus, 24}}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(sheet->table(), &event);
        EXPECT_EQ(sheet->sizeMode(), mode);
        EXPECT_EQ(sheet->sizeSlider()->value(), mode);
    }
    // The size commands' validation at either end; the application's thumbnail commands stay available.
    sheet->setSizeMode(29);
    EXPECT_FALSE(sheet->validateMenuItem(QStringLiteral("increaseSize:"), 0));
    EXPECT_TRUE(sheet->validateMenuItem(QStringLiteral("decreaseSize:"), 0));
    EXPECT_TRUE(sheet->validateMenuItem(QStringLiteral("changeAutoThumbMode:"), 2));
    sheet->setSizeMode(0);
    EXPECT_FALSE(sheet->validateMenuItem(QStringLiteral("decreaseSize:"), 0));
    // The folder's name and the generic names of its zones above and under the pop-ups.
    const auto* sourceName = sheet->findChild<QLabel*>(QStringLiteral("sourceZoneLocNameFolder"));
    ASSERT_NE(sourceName, nullptr);
    EXPECT_EQ(sourceName->text(), picker->model().folderZoneLocName(false));
    EXPECT_FALSE(sourceName->text().isEmpty());
    EXPECT_TRUE(sheet->findChild<QLabel*>(QStringLiteral("folderName"))->text().contains(folder->sfFolder()));
    sheet->setSizeMode(20);

    const QString path =
        QDir(QStringLiteral(HORAVANE_BUILD_DIR)).filePath(QStringLiteral("screenshot-timezone-sheet.png"));
    ASSERT_TRUE(sheet->grab().save(path));
    EXPECT_GT(QFileInfo(path).size(), 0);

    EXPECT_FALSE(controller.uManager()->canUndo());
    controller.sheetManager()->endSheet(sheet, QDialog::Accepted);
    EXPECT_FALSE(picker->hasTargetFolder());
    EXPECT_TRUE(folder->isUnsavedFolder());
    controller.uManager()->closeEventGroup();
    EXPECT_TRUE(controller.uManager()->canUndo());
}

// The imports pause and the application's standard actions are blocked while the sheet is open; both go on once it
// closes.
TEST(TimeZoneSheet, TheImportsPauseAndTheApplicationIsBlockedWhileItIsOpen) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    const QTemporaryDir copies;
    ASSERT_TRUE(shell_testing::openedFixtureCopies(controller, fixtures, copies, {QStringLiteral("jpeg")}));
    shell_testing::selectFolderRow(controller, 0);
    ASSERT_FALSE(controller.importBookkeeping().areImportsSilenced());
    ASSERT_TRUE(shell_testing::waitUntil([&] { return !controller.isAppBlocked(); }));   // the import has ended

    TimeZoneSheetController* picker = shell_testing::openedTimeZoneSheet(controller);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(controller.importBookkeeping().areImportsSilenced());
    EXPECT_TRUE(controller.isStandardBlocked());
    // Blocked, the application refuses to change the folder selection under the sheet.
    EXPECT_FALSE(controller.theDataSource().selectionShouldChange());
    controller.sheetManager()->endSheet(picker->dialog(), QDialog::Rejected);
    ASSERT_TRUE(shell_testing::waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));
    EXPECT_FALSE(controller.importBookkeeping().areImportsSilenced());
    EXPECT_FALSE(controller.isStandardBlocked());
}

// A folder of local stamps (no offset time): the rows read them again in a new source zone, and the details of a
// row name the local date source.
TEST(TimeZoneSheet, LocalStampsFollowTheSourceZoneAndTheDetailsNameThem) {
    shell_testing::ShellEnvironment environment;
    QTemporaryDir dir;
    const QString path = localStampsFolder(dir, {{"a.jpg", "2021:07:04 10:30:00"}, {"b.jpg", "2021:07:04 10:30:00"}});
    ASSERT_FALSE(path.isEmpty());
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, path));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    ASSERT_FALSE(folder->sfPicDetails_fullArray().front()->changeStates().sourceDateExifData().isEmpty());

    TimeZoneSheetController* picker = shell_testing::openedTimeZoneSheet(controller);
    ASSERT_NE(picker, nullptr);
    TimeZoneSheetDialog* sheet = picker->dialog();
    const platform::OptionalDate before = picker->model().datesForRow(0).dateInSource;
    ASSERT_TRUE(before);
    picker->model().completeSelectZone(QStringLiteral("Asia/Tokyo"), TimeZoneSheetModel::Selector::SourceFolder);
    sheet->reload();
    const platform::OptionalDate after = picker->model().datesForRow(0).dateInSource;
    ASSERT_TRUE(after);
    EXPECT_NE(after->secondsSince1970(), before->secondsSince1970());
    // The date columns name the zone they read or write the date in, as the menus name it; the picture its file.
    const auto toolTip = [&](int column) {
        return sheet->tableModel().data(sheet->tableModel().index(0, column), Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(toolTip(TimeZoneTableModel::Before), QStringLiteral("Asia / Tokyo"));
    EXPECT_FALSE(toolTip(TimeZoneTableModel::After).isEmpty());
    EXPECT_NE(toolTip(TimeZoneTableModel::After), toolTip(TimeZoneTableModel::Before));
    EXPECT_TRUE(toolTip(TimeZoneTableModel::Thumb).endsWith(QStringLiteral(".jpg")))
        << toolTip(TimeZoneTableModel::Thumb).toStdString();

    // A new system zone while the sheet is open: the rows are read again at once.
    const auto systemText = [&] {
        return sheet->tableModel()
            .data(sheet->tableModel().index(0, TimeZoneTableModel::System), Qt::DisplayRole)
            .toString();
    };
    const QString inSystemZone = systemText();
    {
        testing_support::ScopedEnv tz("TZ", QByteArrayLiteral("Pacific/Kiritimati"));
        controller.systemTimeZoneDidChangeNotification();
        EXPECT_NE(systemText(), inSystemZone);
    }
    platform::TimeZone::resetSystem();
    controller.systemTimeZoneDidChangeNotification();
    EXPECT_EQ(systemText(), inSystemZone);

    sheet->table()->selectRow(0);
    sheet->showDetails(std::nullopt);
    const QString details = sheet->details()->toPlainText();
    EXPECT_TRUE(details.contains(platform::localized(QStringLiteral("tzc_ui_details_datesourceNone"))))
        << details.toStdString();
    controller.sheetManager()->endAllSheets();
}

// The sheet keeps its size and its size mode apart for the standard window and for full screen: each opens as the
// user left it in that screen mode, and full screen starts from the standard window's size.
TEST(TimeZoneSheet, SizeAndSizeModeAreKeptPerScreenMode) {
    shell_testing::ShellEnvironment environment;
    QTemporaryDir dir;
    const QString path = localStampsFolder(dir, {{"a.jpg", "2021:07:04 10:30:00"}});
    ASSERT_FALSE(path.isEmpty());
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, path));
    controller.mainWindow()->show();
    platform::UserDefaults& defaults = controller.userDefaults();
    defaults.setValue(QStringLiteral("tzcSheetSizeStd"), QStringLiteral("{1200, 720}"));
    defaults.setValue(QStringLiteral("tzcUISizeMode"), 7);
    defaults.setValue(QStringLiteral("tzcUISizeMode_FS"), 21);

    // Opens the sheet, checks the size and mode it opened at, leaves it at a new size and mode, and closes it.
    const auto openedAs = [&](QSize size, int mode, QSize leftSize, int leftMode) {
        SCOPED_TRACE(controller.isFullscreen() ? "full screen" : "standard window");
        TimeZoneSheetController* picker = shell_testing::openedTimeZoneSheet(controller);
        ASSERT_NE(picker, nullptr);
        TimeZoneSheetDialog* sheet = picker->dialog();
        EXPECT_EQ(sheet->size(), size);
        EXPECT_EQ(sheet->sizeMode(), mode);
        EXPECT_EQ(sheet->sizeSlider()->value(), mode);
        EXPECT_EQ(sheet->table()->verticalHeader()->defaultSectionSize(), mode + 25);
        sheet->resize(leftSize);
        sheet->setSizeMode(leftMode);
        controller.sheetManager()->endSheet(sheet, QDialog::Rejected);
        ASSERT_TRUE(shell_testing::waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));
    };
    const auto fullScreen = [&](bool on) {
        controller.perform(CommandId::ToggleFullScreen);
        return shell_testing::waitUntil(
            [&] { return controller.isFullscreen() == on && !controller.isFullscreenChanging(); });
    };

    openedAs(QSize(1200, 720), 7, QSize(1150, 690), 12);
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("tzcSheetSizeStd")), QStringLiteral("{1150, 690}"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("tzcUISizeMode")), 12);

    ASSERT_TRUE(fullScreen(true));
    openedAs(QSize(1150, 690), 21, QSize(1120, 620), 3);
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("tzcSheetSizeFS")), QStringLiteral("{1120, 620}"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("tzcUISizeMode_FS")), 3);
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("tzcSheetSizeStd")), QStringLiteral("{1150, 690}"));
    EXPECT_EQ(defaults.integerForKey(QStringLiteral("tzcUISizeMode")), 12);
    openedAs(QSize(1120, 620), 3, QSize(1120, 620), 3);

    ASSERT_TRUE(fullScreen(false));
    openedAs(QSize(1150, 690), 12, QSize(1150, 690), 12);
}

// A selected row keeps its warning colours on the highlight: the red "before" date of a stamp whose offset time
// disagrees with the source zone is lightened and drawn on a shadow, the grey "after" date turns light grey rather
// than white, the system date white. Off the highlight the cells keep their own colours.
TEST(TimeZoneSheet, SelectedRowsKeepTheirWarningColoursOnTheHighlight) {
    shell_testing::ShellEnvironment environment;
    testing_support::ScopedEnv tz("TZ", QByteArrayLiteral("UTC"));
    platform::TimeZone::resetSystem();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("offset"));
    ASSERT_TRUE(QDir().mkpath(path));
    {
        using namespace still_testing;
        TiffBuilder tiff(ByteOrder::Big);
        const int exif = tiff.addIfd();
        tiff.pointer(0, 0x8769, exif);
        tiff.ascii(exif, 0x9003, text("2021:07:04 10:30:00") + Bytes(1, '\0'));
        tiff.ascii(exif, 0x9011, text("+09:00") + Bytes(1, '\0'));
        const Bytes bytes = JpegBuilder().exif(tiff.build()).append(platform::bytesOf({0xFF, 0xD9})).build();
        ASSERT_FALSE(writeFile(path, QStringLiteral("a.jpg"), bytes).isEmpty());
    }
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, path));
    controller.mainWindow()->show();
    TimeZoneSheetController* picker = shell_testing::openedTimeZoneSheet(controller);
    ASSERT_NE(picker, nullptr);
    TimeZoneSheetDialog* sheet = picker->dialog();
    TimeZoneTableModel& model = sheet->tableModel();
    const auto colourName = [&](int column) {
        return static_cast<tzdetails::CellColour>(
            model.data(model.index(0, column), TimeZoneTableModel::CellColourRole).toInt());
    };
    ASSERT_EQ(colourName(TimeZoneTableModel::Before), tzdetails::CellColour::Red);
    ASSERT_EQ(colourName(TimeZoneTableModel::After), tzdetails::CellColour::Disabled);

    auto* delegate = qobject_cast<TimeZoneCellDelegate*>(sheet->table()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // The colour a cell's text is drawn in, and whether it stands on a shadow, on or off the highlight.
    const auto drawn = [&](int column, bool selected) {
        QStyleOptionViewItem option;
        option.initFrom(sheet->table()->viewport());
        option.state = QStyle::State_Enabled | QStyle::State_Active;
        if (selected) {
            option.state |= QStyle::State_Selected;
        }
        const QModelIndex index = model.index(0, column);
        const QStyleOptionViewItem cell = delegate->cellOption(option, index);
        return std::pair{cell.palette.color(selected ? QPalette::HighlightedText : QPalette::Text).rgba(),
                         TimeZoneCellDelegate::drawsShadow(cell, index)};
    };
    const QColor red = model.data(model.index(0, TimeZoneTableModel::Before), Qt::ForegroundRole).value<QColor>();
    const QColor grey = model.data(model.index(0, TimeZoneTableModel::After), Qt::ForegroundRole).value<QColor>();
    EXPECT_EQ(drawn(TimeZoneTableModel::Before, false), std::pair(red.rgba(), false));
    EXPECT_EQ(drawn(TimeZoneTableModel::After, false), std::pair(grey.rgba(), false));
    EXPECT_EQ(drawn(TimeZoneTableModel::Before, true),
              std::pair(tzdetails::selectedTextColour(tzdetails::CellColour::Red, red).colour.rgba(), true));
    EXPECT_EQ(drawn(TimeZoneTableModel::After, true), std::pair(QColor(Qt::lightGray).rgba(), false));
    EXPECT_EQ(drawn(TimeZoneTableModel::System, true), std::pair(QColor(Qt::white).rgba(), false));

    // The selected row is drawn: its red date shows lightened red pixels on the highlight.
    sheet->table()->selectRow(0);
    const QRect cell = sheet->table()->visualRect(model.index(0, TimeZoneTableModel::Before));
    const QImage image = sheet->table()->viewport()->grab(cell).toImage();
    bool reddish = false;
    for (int y = 0; y < image.height() && !reddish; ++y) {
        for (int x = 0; x < image.width() && !reddish; ++x) {
            const QColor pixel = image.pixelColor(x, y);
            reddish = pixel.red() > 200 && pixel.green() < 150 && pixel.blue() < 150;
        }
    }
    EXPECT_TRUE(reddish);
    controller.sheetManager()->endAllSheets();
    platform::TimeZone::resetSystem();
}

// OK with a new zone to show and save in: the strip shows the folder's dates in that zone at once.
TEST(TimeZoneSheet, TheStripShowsTheDatesInTheChosenZone) {
    shell_testing::ShellEnvironment environment;
    testing_support::ScopedEnv tz("TZ", QByteArrayLiteral("UTC"));
    platform::TimeZone::resetSystem();
    QTemporaryDir dir;
    const QString path = localStampsFolder(dir, {{"a.jpg", "2021:07:04 10:30:00"}});
    ASSERT_FALSE(path.isEmpty());
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, path));
    ASSERT_TRUE(shell_testing::shownAndActive(controller.mainWindow()));
    MyTimelineView* strip = controller.timelineStrips().front();
    MySinglePic* pic = controller.theDataSource().droppedFolders().front()->sfPicDetails_fullArray().front();
    const platform::Date taken = *pic->dates().spDateTimeModified_sort();
    const TimelineDateFormatters formatters;
    const auto timeLabels = [&] {
        strip->repaint();
        QStringList texts;
        for (const TimelineLabelPlanner::Label& label : strip->lastScene().labels) {
            if (!label.isDate) {
                texts << label.text;
            }
        }
        return texts;
    };
    const platform::TimeZone tokyo = *platform::TimeZone::named(QStringLiteral("Asia/Tokyo"));
    ASSERT_TRUE(timeLabels().contains(formatters.dateFormatter(4).format(taken, platform::TimeZone::system())));

    ASSERT_TRUE(shell_testing::choseFolderTargetZone(controller, QStringLiteral("Asia/Tokyo")));
    EXPECT_EQ(*pic->dates().spDateTimeModified_sort(), taken);   // the same instant, shown in Tokyo
    // The folder has work to save: the window's edited mark and the bar's Save say so.
    EXPECT_TRUE(controller.mainWindow()->isWindowModified());
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->saveTogetherButton()->isEnabled());
    EXPECT_TRUE(shell_testing::waitUntil([&] {
        return timeLabels().contains(formatters.dateFormatter(4).format(taken, tokyo));
    })) << timeLabels().join(u',').toStdString();
    platform::TimeZone::resetSystem();
}

// The city search by keys: the typed city completes and Return takes it (the zone, OK and Cancel back); in a new search
// Escape empties the typed text, a second Escape closes the search, and a third cancels the sheet.
TEST(TimeZoneSheet, TheCitySearchTakesReturnAndEscapeLeavesItStepByStep) {
    shell_testing::ShellEnvironment environment;
    QTemporaryDir dir;
    const QString path = localStampsFolder(dir, {{"a.jpg", "2021:07:04 10:30:00"}});
    ASSERT_FALSE(path.isEmpty());
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, path));
    ASSERT_TRUE(shell_testing::shownAndActive(controller.mainWindow()));
    TimeZoneSheetController* picker = shell_testing::openedTimeZoneSheet(controller);
    ASSERT_NE(picker, nullptr);
    TimeZoneSheetDialog* sheet = picker->dialog();
    auto* ok = sheet->findChild<QPushButton*>(QStringLiteral("sheetOkButton"));
    ASSERT_NE(ok, nullptr);
    // Keys as the keyboard gives them (the shortcut announcement first): the search's combo box has them while it is
    // open, the sheet's table after.
    const auto typeKey = [&](Qt::Key key) {
        QWidget* receiver = sheet->searchField()->isVisible() ? static_cast<QWidget*>(sheet->searchField())
                                                              : static_cast<QWidget*>(sheet->table());
        QTest::keyClick(receiver, key);
    };
    const auto typeText = [&](const QString& text) { QTest::keyClicks(sheet->searchField(), text); };
    const auto target = TimeZoneSheetModel::Selector::TargetFolder;

    sheet->showTextSearch(target);
    sheet->searchField()->lineEdit()->setFocus();
    EXPECT_FALSE(ok->isEnabled());
    typeText(QStringLiteral("Tokyo"));
    EXPECT_TRUE(sheet->searchField()->lineEdit()->text().startsWith(QStringLiteral("Tokyo")));
    typeKey(Qt::Key_Return);
    EXPECT_FALSE(sheet->searchField()->isVisible());
    EXPECT_EQ(sheet->zoneButton(target)->text(), QStringLiteral("Asia / Tokyo"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(sheet->isVisible());   // Return took the city, not the sheet's OK

    sheet->showTextSearch(target);
    sheet->searchField()->lineEdit()->setFocus();
    typeText(QStringLiteral("Par"));
    ASSERT_FALSE(sheet->searchField()->lineEdit()->text().isEmpty()) << "typed";
    typeKey(Qt::Key_Escape);
    EXPECT_TRUE(sheet->searchField()->isVisible());
    EXPECT_TRUE(sheet->searchField()->lineEdit()->text().isEmpty());
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(sheet->searchField()->isVisible());
    EXPECT_EQ(sheet->zoneButton(target)->text(), QStringLiteral("Asia / Tokyo"));   // unchanged
    EXPECT_TRUE(ok->isEnabled());
    typeKey(Qt::Key_Escape);
    EXPECT_TRUE(shell_testing::waitUntil([&] { return !controller.sheetManager()->hasSheet(); }));
}

// The live preview under the pointer while Shift and Control (Meta here) are held: the hovered row's details, a click
// that opens the context menu without changing the selection, the preview resumed after the menu, everything back
// when the keys are released. Sorting from the menu keeps the selected item selected.
TEST(TimeZoneSheet, LivePreviewClicksAndSortingFromTheContextMenu) {
    shell_testing::ShellEnvironment environment;
    QTemporaryDir dir;
    const QString path = localStampsFolder(
        dir, {{"a.jpg", "2021:07:04 12:00:00"}, {"b.jpg", "2021:07:04 09:00:00"}, {"c.jpg", "2021:07:04 15:00:00"}});
    ASSERT_FALSE(path.isEmpty());
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, path));
    controller.mainWindow()->show();
    TimeZoneSheetController* picker = shell_testing::openedTimeZoneSheet(controller);
    ASSERT_NE(picker, nullptr);
    TimeZoneSheetDialog* sheet = picker->dialog();
    TimeZoneTableView* table = sheet->table();
    ASSERT_EQ(sheet->tableModel().rowCount(), 3);
    QApplication::processEvents();
    const auto rowCentre = [&](int row) { return table->visualRect(sheet->tableModel().index(row, 2)).center(); };
    table->selectRow(0);
    MySinglePic* selected = picker->model().rows()[0].pic;

    // Below the last row no menu opens.
    const QPoint below(rowCentre(2).x(), table->viewport()->height() - 2);
    ASSERT_FALSE(table->indexAt(below).isValid());
    QContextMenuEvent belowMenu(QContextMenuEvent::Mouse, table->viewport()->mapTo(table, below));
    QApplication::sendEvent(table, &belowMenu);
    EXPECT_EQ(sheet->contextMenu(), nullptr);

    int moved = 0;
    int ended = 0;
    const platform::ObserverToken movedToken = platform::NotificationCenter::main().observe(
        notifications::kMovedTZCLivePreviewTo, [&](const platform::Notification&) { ++moved; });
    const platform::ObserverToken endedToken = platform::NotificationCenter::main().observe(
        notifications::kEndedTZCLivePreview, [&](const platform::Notification&) { ++ended; });
    Qt::KeyboardModifiers held = Qt::ShiftModifier | Qt::MetaModifier;
    sheet->setModifierSource([&held] { return held; });
    QCursor::setPos(table->viewport()->mapToGlobal(rowCentre(1)));
    sheet->checkLivePreview();
    ASSERT_TRUE(sheet->isLivePreviewRunning());
    EXPECT_EQ(sheet->livePreviewRow(), 1);
    EXPECT_GE(moved, 1);
    EXPECT_EQ(ended, 0);
    const QString title = platform::localized(QStringLiteral("tzc_ui_details_mainTitle")).trimmed();
    const QString hovered = sheet->details()->toPlainText();
    EXPECT_TRUE(hovered.contains(title)) << hovered.toStdString();
    // Outside the table: the summary, and the zone pop-ups wait.
    QCursor::setPos(table->viewport()->mapToGlobal(QPoint(-50, -50)));
    sheet->checkLivePreview();
    EXPECT_EQ(sheet->livePreviewRow(), -1);
    EXPECT_FALSE(sheet->zoneButton(TimeZoneSheetModel::Selector::SourceFolder)->isEnabled());

    // A click on row 2 opens the menu; the selection stays.
    QCursor::setPos(table->viewport()->mapToGlobal(rowCentre(2)));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(rowCentre(2)),
                      table->viewport()->mapToGlobal(QPointF(rowCentre(2))), Qt::LeftButton, Qt::LeftButton, held);
    QApplication::sendEvent(table->viewport(), &press);
    ASSERT_NE(sheet->contextMenu(), nullptr);
    EXPECT_TRUE(sheet->contextMenu()->isVisible());
    EXPECT_EQ(picker->model().selectedRows(), std::set<size_t>{0});
    sheet->contextMenu()->close();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return sheet->livePreviewRow() == 2; }));
    EXPECT_TRUE(sheet->isLivePreviewRunning());

    held = Qt::NoModifier;
    sheet->checkLivePreview();
    EXPECT_EQ(ended, 1);
    sheet->checkLivePreview();
    EXPECT_EQ(ended, 1);   // announced once
    EXPECT_FALSE(sheet->isLivePreviewRunning());
    EXPECT_FALSE(sheet->livePreviewRow());
    EXPECT_TRUE(sheet->zoneButton(TimeZoneSheetModel::Selector::SourceFolder)->isEnabled());
    // The selected row's details again: another date than the hovered row's.
    EXPECT_TRUE(sheet->details()->toPlainText().contains(title));
    EXPECT_NE(sheet->details()->toPlainText(), hovered);

    // Sorting: by the date after only with unsaved changes; by the date before puts 09:00, 12:00, 15:00 in order.
    QMenu* menu = sheet->openContextMenu(rowCentre(0));
    ASSERT_NE(menu, nullptr);
    QAction* byBefore = menu->findChild<QAction*>(QStringLiteral("arrangeByBefore"));
    QAction* byAfter = menu->findChild<QAction*>(QStringLiteral("arrangeByAfter"));
    ASSERT_TRUE(byBefore && byAfter);
    EXPECT_TRUE(byBefore->isEnabled());
    EXPECT_FALSE(byAfter->isEnabled());
    byBefore->trigger();
    menu->close();
    for (size_t row = 1; row < 3; ++row) {
        EXPECT_LT(*picker->model().datesForRow(row - 1).dateInSource, *picker->model().datesForRow(row).dateInSource);
    }
    ASSERT_EQ(picker->model().selectedTableObjects(), std::vector<MySinglePic*>{selected});
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(picker->model().rows()[static_cast<size_t>(rows.front().row())].pic, selected);

    // During the live preview the selection's pop-ups name the hovered item's own zones; released, the selection's.
    picker->model().completeSelectZone(QStringLiteral("Asia/Tokyo"), TimeZoneSheetModel::Selector::SourceSelection);
    sheet->reload();
    QPushButton* sourceOfSelection = sheet->zoneButton(TimeZoneSheetModel::Selector::SourceSelection);
    const QString selectionTitle = sourceOfSelection->text();
    const int selectedRow = rows.front().row();
    held = Qt::ShiftModifier | Qt::MetaModifier;
    QCursor::setPos(table->viewport()->mapToGlobal(rowCentre(selectedRow)));
    sheet->checkLivePreview();
    EXPECT_EQ(sourceOfSelection->text(), QStringLiteral("Asia / Tokyo"));
    QCursor::setPos(table->viewport()->mapToGlobal(rowCentre(selectedRow == 0 ? 1 : 0)));
    sheet->checkLivePreview();
    EXPECT_EQ(sourceOfSelection->text(), platform::localized(QStringLiteral("tzc_ui_unchangedUp")));
    held = Qt::NoModifier;
    sheet->checkLivePreview();
    EXPECT_EQ(sourceOfSelection->text(), selectionTitle);
    EXPECT_NE(selectionTitle, platform::localized(QStringLiteral("tzc_ui_unchangedUp")));

    // New colour settings or a new appearance: the details are built again.
    const QString shown = sheet->details()->toPlainText();
    sheet->details()->setHtml(QStringLiteral("kept"));
    platform::NotificationCenter::main().post(notifications::kPrefsChangedColors);
    EXPECT_EQ(sheet->details()->toPlainText(), shown);
    sheet->details()->setHtml(QStringLiteral("kept"));
    QPalette dark = sheet->palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    sheet->setPalette(dark);
    EXPECT_EQ(sheet->details()->toPlainText(), shown);

    // The help: tag 3 beside its button; Escape closes it and leaves the sheet open.
    sheet->helpButton()->click();
    MyHelpController& help = controller.helpController();
    ASSERT_TRUE(help.isShown());
    EXPECT_EQ(help.visibleHelp(), 3);
    EXPECT_EQ(help.shownText(), platform::localized(QStringLiteral("helptext_3")));
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(sheet, &escape);
    EXPECT_FALSE(help.isShown());
    EXPECT_TRUE(sheet->isVisible());
    controller.sheetManager()->endAllSheets();
}
