#include "shell/datetime/HoraVaneDatePicker.h"

#include "folders/MyCompoundFolder.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/UndoManager.h"
#include "shell/AppController.h"
#include "shell/window/status/StatusTexts.h"
#include "shell/datetime/AppDateEngines.h"
#include "datetime/FolderDateShift.h"
#include "datetime/SingleDateChanges.h"
#include "shell/datetime/DateShiftWidgets.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/sidebar/FolderImporter.h"
#include "shell/sidebar/MySearchBox.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/datetime/FolderShiftBarController.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/datetime/ThumbDateView.h"
#include "platform/NotificationCenter.h"
#include "timeline/view/DragPreview.h"
#include "folders/SingleItemSaveRun.h"
#include "media/writing/SaveOptions.h"
#include "platform/DateFormatter.h"
#include "platform/UserDefaults.h"
#include "tests/support/ExifToolOracle.h"
#include <QtCore/QTemporaryDir>
#include "datetime/DateEngineSupport.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"
#include "platform/TimeZone.h"
#include "tests/support/TestSupport.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include "platform/Localized.h"
#include "platform/NotificationNames.h"
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <array>

#include <gtest/gtest.h>

namespace {

void press(QWidget* widget, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget, QPointF at, QEvent::Type type = QEvent::MouseButtonPress) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Copies of Canon.jpg and Sony.jpg in two folders, opened (in that order, `open`), shifted by `shifts` and selected
// together in the sidebar; the main window shows.
void twoFoldersSelectedTogether(AppController& controller, const QString& copies, std::pair<double, double> shifts,
                                std::vector<MySingleFolder*>& open) {
    QStringList folders;
    for (const char* name : {"Canon.jpg", "Sony.jpg"}) {
        const QString folder = QDir(copies).filePath(QLatin1String(name).chopped(4));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_FALSE(testing_support::copyRealFixture(QStringLiteral("jpeg/") + QLatin1String(name), folder).isEmpty());
        folders << folder;
    }
    controller.applicationDidFinishLaunching();
    controller.openFolders(folders);
    ASSERT_TRUE(shell_testing::importEnded(controller, 2));
    open = controller.theDataSource().droppedFolders();
    ASSERT_EQ(open.size(), 2u);
    for (const auto& [folder, shift] : {std::pair{open[0], shifts.first}, std::pair{open[1], shifts.second}}) {
        if (shift != 0.0) {
            controller.dateEngines().folderShift().dragChangedDates(shift, folder, FolderDateShift::Sender::None);
        }
        ASSERT_EQ(folder->sfDateModificationsTimeInterval(), shift);
    }

    QTreeView* outline = shell_testing::folderOutline(controller);
    ASSERT_NE(outline, nullptr);
    auto* model = qobject_cast<sidebar::FolderOutlineModel*>(outline->model());
    std::vector<int> rows{model->tree().rowOfFolderIndex(0), model->tree().rowOfFolderIndex(1)};
    std::sort(rows.begin(), rows.end());
    static_cast<sidebar::FolderSelectionModel*>(outline->selectionModel())->selectFlatRows(rows);
    ASSERT_TRUE(shell_testing::waitUntil([&] { return compoundFolderOf(controller.selectedFolder()) != nullptr; }));

    controller.mainWindow()->show();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.mainWindow()->isVisible(); }));
}

}   // namespace

TEST(HoraVaneDatePickerWidget, KeysAndClicksEditTheHighlightedElement) {
    const platform::TimeZone zone = platform::TimeZone::system();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* picker = new HoraVaneDatePicker(0);
    auto* after = new QLineEdit;
    layout->addWidget(picker);
    layout->addWidget(after);
    window.show();
    QApplication::setActiveWindow(&window);

    picker->setDateValue(zone.dateFromLocal({2024, 4, 9, 10, 59, 0}));
    int actions = 0;
    QObject::connect(picker, &HoraVaneDatePicker::dateAction, [&] { ++actions; });
    picker->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(picker->hasFocus());
    EXPECT_EQ(picker->model().highlightedIndex(), 0);

    // A click on the "4" of the minutes highlights them; Alt+Up carries into the hour.
    const QString text = picker->model().display().text;   // "2024:04:09 10:59:00"
    QPointF minute;
    for (double x = 0; x < picker->width(); x += 1.0) {
        if (picker->characterIndexAt(QPointF(x, picker->height() / 2.0)) == 15) {
            minute = QPointF(x + 1.0, picker->height() / 2.0);
            break;
        }
    }
    ASSERT_FALSE(minute.isNull());
    click(picker, minute);
    EXPECT_EQ(picker->model().highlightedIndex(), 4);
    press(picker, Qt::Key_Up, {}, Qt::AltModifier);
    EXPECT_EQ(zone.localFromDate(*picker->dateValue()), (platform::CivilDateTime{2024, 4, 9, 11, 0, 0}));
    EXPECT_EQ(actions, 1);

    // Typed digits; Ctrl+Z is the field's own undo.
    press(picker, Qt::Key_Left);
    press(picker, Qt::Key_1, QStringLiteral("1"));
    press(picker, Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(zone.localFromDate(*picker->dateValue()).hour, 15);
    press(picker, Qt::Key_Z, QStringLiteral("z"), Qt::ControlModifier);
    EXPECT_EQ(zone.localFromDate(*picker->dateValue()).hour, 11);

    // Tab on the last element leaves the field for the next one.
    EXPECT_EQ(picker->model().highlightedIndex(), 3);
    press(picker, Qt::Key_Right);
    press(picker, Qt::Key_Right);
    EXPECT_EQ(picker->model().highlightedIndex(), 5);
    press(picker, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(picker->model().highlightedIndex(), -1);
}

// The folder date-shift bar over a real folder: the pop-ups and the day field set the folder's shift through the
// engine in one undo step each, undo brings the fields back, and a drag's temporary display shows the would-be shift.
TEST(FolderDateShiftBar, SetsTheSelectedFoldersShiftWithUndo) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(shell_testing::openedOneFolderWithMedia(controller, QDir(fixtures).filePath("jpeg")));
    QWidget* sidebar = controller.mainWindow()->view(MainWindow::Place::Sidebar);
    auto* bar = sidebar->findChild<FolderDateShiftBar*>();
    ASSERT_TRUE(shell_testing::folderOutline(controller) && bar);
    // The one imported folder is selected by itself.
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.selectedFolder() == folder; }));
    EXPECT_EQ(bar->uiType(), shiftbar::Face::FolderMode);
    EXPECT_EQ(bar->height(), 76);
    EXPECT_FALSE(bar->saveTogetherButton()->isEnabled());

    bar->hours()->setCurrentIndex(2);
    Q_EMIT bar->hours()->activated(2);
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 7200.0);
    EXPECT_TRUE(bar->saveTogetherButton()->isEnabled());
    EXPECT_TRUE(controller.mainWindow()->isWindowModified());
    controller.uManager()->closeEventGroup();
    controller.uManager()->undo();
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
    EXPECT_FALSE(controller.mainWindow()->isWindowModified());
    EXPECT_EQ(bar->hours()->selectedTag(), 0);

    // Typed days are applied once after the pause.
    bar->days()->setText(QStringLiteral("125"));
    bar->days()->model().keyReleased(QStringLiteral("12"));
    bar->days()->model().keyReleased(QStringLiteral("125"));
    bar->days()->model().timerFired();
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 125 * 86400.0);
    EXPECT_EQ(bar->days()->text(), QStringLiteral("125"));

    // A drag's temporary display, then its end.
    FolderShiftBarController* shiftBar = controller.folderShiftBar();
    shiftBar->tempUpdateFolderUI(-90061.5, false);
    EXPECT_EQ(bar->direction()->shownTitle(), QStringLiteral("-"));
    EXPECT_TRUE(bar->direction()->shownChanged());
    EXPECT_EQ(bar->days()->text(), QStringLiteral("1"));
    EXPECT_EQ(bar->hours()->shownTitle(), QStringLiteral("1"));
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 125 * 86400.0);   // nothing applied
    shiftBar->clearFullFolderUI();
    EXPECT_EQ(bar->days()->text(), QStringLiteral("125"));
    EXPECT_EQ(bar->direction()->shownTitle(), QStringLiteral("+"));
    EXPECT_FALSE(bar->direction()->shownChanged());
}

// The days label warns when the folder-wide shift moves a medium across a daylight-saving change. Both photos are
// from December 2003: 120 days on lands one after the spring change in Berlin, 2 days does not. The first folder is
// shifted alone; selected together with the unshifted second, the compound folder answers for its members, and the
// second folder selected alone afterwards carries no warning of the first.
TEST(FolderDateShiftBar, TheDaysLabelTellsAShiftAcrossADaylightSavingChange) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    const media_testing::ScopedSystemZone zone("Europe/Berlin");
    struct Case {
        const char* days;
        bool jump;
    };
    for (const Case& c : {Case{"120", true}, Case{"2", false}}) {
        SCOPED_TRACE(std::string(c.days) + " days");
        shell_testing::ShellEnvironment environment;
        QTemporaryDir copies;
        ASSERT_TRUE(copies.isValid());
        QStringList folders;
        for (const char* name : {"Canon.jpg", "Sony.jpg"}) {
            const QString folder = QDir(copies.path()).filePath(QLatin1String(name).chopped(4));
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_FALSE(
                testing_support::copyRealFixture(QStringLiteral("jpeg/") + QLatin1String(name), folder).isEmpty());
            folders << folder;
        }
        AppController controller;
        controller.applicationDidFinishLaunching();
        controller.openFolders(folders);
        ASSERT_TRUE(shell_testing::importEnded(controller, 2));
        const std::vector<MySingleFolder*> open = controller.theDataSource().droppedFolders();
        auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
        QTreeView* outline = shell_testing::folderOutline(controller);
        ASSERT_TRUE(bar && outline);
        auto* model = qobject_cast<sidebar::FolderOutlineModel*>(outline->model());
        const auto select = [&](std::vector<int> indexes) {
            std::vector<int> rows;
            for (int index : indexes) {
                rows.push_back(model->tree().rowOfFolderIndex(index));
            }
            std::sort(rows.begin(), rows.end());
            static_cast<sidebar::FolderSelectionModel*>(outline->selectionModel())->selectFlatRows(rows);
            return shell_testing::waitUntil([&] {
                return indexes.size() > 1 ? compoundFolderOf(controller.selectedFolder()) != nullptr
                                          : controller.selectedFolder() == open[static_cast<size_t>(indexes.front())];
            });
        };
        const QString plain = platform::localized(QStringLiteral("edit_ui_days"));
        const QString jump = platform::localized(QStringLiteral("edit_ui_days_DSTjump"));
        ASSERT_NE(plain, jump);

        ASSERT_TRUE(select({0}));
        EXPECT_EQ(bar->daysLabel()->text(), plain);
        bar->days()->setText(QLatin1String(c.days));
        bar->days()->model().keyReleased(QLatin1String(c.days));
        bar->days()->model().timerFired();
        ASSERT_EQ(open[0]->sfDateModificationsTimeInterval(), QString::fromLatin1(c.days).toDouble() * 86400.0);
        EXPECT_EQ(bar->daysLabel()->text(), c.jump ? jump : plain);
        EXPECT_EQ(bar->days()->toolTip().isEmpty(), !c.jump);

        ASSERT_TRUE(select({0, 1}));
        EXPECT_EQ(bar->daysLabel()->text(), c.jump ? jump : plain);

        ASSERT_TRUE(select({1}));
        EXPECT_EQ(open[1]->sfDateModificationsTimeInterval(), 0.0);
        EXPECT_EQ(bar->daysLabel()->text(), plain);
    }
}

// Undoing a folder's shift while another folder is selected selects the shifted folder's row again.
TEST(FolderDateShiftBar, UndoSelectsTheShiftedFolderAgain) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    const QTemporaryDir copies;
    ASSERT_TRUE(shell_testing::openedFixtureCopies(controller, fixtures, copies,
                                                   {QStringLiteral("jpeg"), QStringLiteral("png")}));
    const std::vector<MySingleFolder*> open = controller.theDataSource().droppedFolders();
    ASSERT_EQ(open.size(), 2U);
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_TRUE(bar);
    shell_testing::selectFolderRow(controller, 0);
    ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.selectedFolder() == open[0]; }));
    bar->hours()->setCurrentIndex(2);
    Q_EMIT bar->hours()->activated(2);
    ASSERT_EQ(open[0]->sfDateModificationsTimeInterval(), 7200.0);
    controller.uManager()->closeEventGroup();

    shell_testing::selectFolderRow(controller, 1);
    ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.selectedFolder() == open[1]; }));
    controller.uManager()->undo();
    EXPECT_EQ(open[0]->sfDateModificationsTimeInterval(), 0.0);
    EXPECT_TRUE(shell_testing::waitUntil([&] { return controller.selectedFolder() == open[0]; }));
}

// At the sidebar's usual width every control of the folder bar gets the room it asks for: each pop-up shows its widest
// value in full (not "0" cut to "("), and the Save button stands whole inside the bar.
TEST(FolderDateShiftBar, EveryControlFitsTheSidebar) {
    shell_testing::ShellEnvironment environment;
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("shots"));
    QDir().mkpath(path);
    ASSERT_TRUE(shell_testing::wrotePlainPictures(path, 2, [](int i) { return QColor::fromHsv(i * 120, 200, 200); }));
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, path));
    ASSERT_TRUE(shell_testing::shownAndActive(controller.mainWindow()));
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(shell_testing::waitUntil(
        [&] { return bar->uiType() == shiftbar::Face::FolderMode && bar->hours()->isVisible(); }));
    for (MyDateTimeUIPopUpButton* popUp : {bar->direction(), bar->hours(), bar->minutes(), bar->seconds()}) {
        SCOPED_TRACE(popUp->objectName().toStdString());
        int widest = 0;
        for (int i = 0; i < popUp->count(); ++i) {
            widest = std::max(widest, popUp->fontMetrics().horizontalAdvance(popUp->itemText(i)));
        }
        EXPECT_GT(popUp->sizeHint().width(), widest);
        EXPECT_GE(popUp->width(), popUp->sizeHint().width());
    }
    QPushButton* save = bar->saveTogetherButton();
    EXPECT_GE(save->width(), save->sizeHint().width());
    EXPECT_GT(save->width(), save->fontMetrics().horizontalAdvance(save->text()));
    EXPECT_LE(save->geometry().right(), save->parentWidget()->width());
    EXPECT_LE(bar->hours()->geometry().right(), save->geometry().left());
}

// The days field is as wide as the widest number of the digit count it shows: longer texts count by their first six
// digits, an empty field by its placeholder; typing and the placeholder both refit it.
TEST(DaysTextField, IsAsWideAsTheWidestNumberOfItsDigits) {
    const auto widthFor = [](const QString& text, const QString& placeholder) {
        DaysTextField field;
        field.setPlaceholderText(placeholder);
        field.setText(text);
        return field.width();
    };
    struct Case {
        const char* name;
        QString text;
        QString placeholder;
        QString measuredAs;
    };
    const Case cases[] = {
        {"SevenDigitsAsSixNines", QStringLiteral("1234567"), {}, QStringLiteral("999999")},
        {"EmptyByItsPlaceholder", {}, QStringLiteral("0"), QStringLiteral("9")},
        {"ThreeDigits", QStringLiteral("125"), QStringLiteral("4"), QStringLiteral("999")},
        {"PlaceholderOfFourDigits", {}, QStringLiteral("1200"), QStringLiteral("9999")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(widthFor(c.text, c.placeholder), widthFor(c.measuredAs, {}));
    }
    DaysTextField field;
    const int one = field.width();
    EXPECT_GE(one, 20);
    EXPECT_GT(one, field.fontMetrics().horizontalAdvance(QStringLiteral("9")));
    field.setText(QStringLiteral("12345"));
    EXPECT_GT(field.width(), one);
    EXPECT_GT(field.width(), field.fontMetrics().horizontalAdvance(QStringLiteral("99999")));
    field.setText({});
    field.setPlaceholderText(QStringLiteral("123456"));
    EXPECT_EQ(field.width(), widthFor(QStringLiteral("999999"), {}));
}

// The date command opens the thumb date view at the main item; an hour more previews in the folder bar and OK makes
// it the folder's shift in one undo step. The picker keeps the folder's items within the supported dates.
TEST(ThumbDateView, SetsTheFolderShiftFromThePickedDate) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const auto shown = timeline.visibleThumbsFromFolder(folder);
    ASSERT_FALSE(shown.empty());
    MySinglePic* pic = *shown.begin();
    timeline.setPicSelection(pic);
    // The folder of the item in focus is selected by its command (here it already is: nothing changes).
    controller.perform(CommandId::SelectFolderWithCurrentImage);
    EXPECT_EQ(controller.selectedFolder(), folder);

    controller.mainWindow()->show();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.mainWindow()->isVisible(); }));
    controller.perform(CommandId::OpenSearch);
    ASSERT_TRUE(controller.isSearchOpen());
    QWidget* search = controller.sidebarController()->searchBox();
    controller.perform(CommandId::ChangeDates);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(view->windowFlags() & Qt::Tool);
    // It stands over the item's thumbnail on the strip, centred on it.
    std::optional<QRect> frame;
    for (MyTimelineView* strip : controller.timelineStrips()) {
        if (&strip->timeline() == &timeline) {
            frame = strip->screenFrameOfPic(pic);
        }
    }
    ASSERT_TRUE(frame);
    EXPECT_EQ(view->frameGeometry().bottom() + 1, frame->top());
    EXPECT_NEAR(view->frameGeometry().center().x(), frame->center().x(), 1);
    HoraVaneDatePickerModel& picker = view->picker()->model();
    EXPECT_EQ(*picker.dateValue(), *pic->dates().spDateTimeModified_sort());
    ASSERT_TRUE(picker.dateValueInternal());
    EXPECT_GE(*picker.dateValueInternal(), date_engines::minDate());

    // While the view is the active window the application's Undo, Redo and Close are off, Undo and Redo plainly titled.
    ASSERT_TRUE(shell_testing::waitUntil([&] { return view->isActiveWindow(); }));
    const auto validated = [&](const char* action) {
        MenuItemInfo item;
        item.action = QLatin1String(action);
        return controller.validateMenuItem(item);
    };
    for (const auto& [action, title] :
         {std::pair{"undo:", "empty_undo"}, std::pair{"redo:", "empty_redo"}, std::pair{"performClose:", ""}}) {
        const MenuItemValidation result = validated(action);
        EXPECT_FALSE(result.enabled) << action;
        EXPECT_EQ(result.titleKey.value_or(QString()), QLatin1String(title)) << action;
    }

    picker.becomeFirstResponder();
    picker.clickedCharacterAtIndex(picker.rangeInDateStringOfElement(3).first);   // the hour
    picker.keyDown(HoraVaneDatePickerModel::Key::Up, {}, /*carry*/ true);
    EXPECT_TRUE(controller.folderShiftBar()->isShowingTemporaryValues());
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    EXPECT_EQ(bar->hours()->shownTitle(), QStringLiteral("1"));
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
    // Nothing in the bar or the open search changes the folder or the selection under the edit.
    EXPECT_FALSE(search->isEnabled());
    for (QWidget* control : std::initializer_list<QWidget*>{bar->direction(), bar->days(), bar->hours(), bar->minutes(),
                                                            bar->seconds(), bar->saveTogetherButton()}) {
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    }

    view->tdvAcceptDateChange();
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(controller.folderShiftBar()->isShowingTemporaryValues());
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 3600.0);
    EXPECT_TRUE(search->isEnabled());
    for (QWidget* control : std::initializer_list<QWidget*>{bar->direction(), bar->days(), bar->hours(), bar->minutes(),
                                                            bar->seconds(), bar->saveTogetherButton()}) {
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    }
    controller.uManager()->closeEventGroup();
    const MenuItemValidation undo = validated("undo:");
    EXPECT_TRUE(undo.enabled);
    EXPECT_EQ(undo.titleKey.value_or(QString()), QStringLiteral("menu_undo"));
    controller.uManager()->undo();
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
}

// A search opened while the view edits, or a step to the next hit, would move the selection under the edit: the
// menu commands are off and a search bar that opens anyway stays disabled until the view closes.
TEST(ThumbDateView, NoSearchMovesTheSelectionUnderTheEdit) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const auto shown = timeline.visibleThumbsFromFolder(folder);
    ASSERT_FALSE(shown.empty());
    timeline.setPicSelection(*shown.begin());
    controller.mainWindow()->show();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.mainWindow()->isVisible(); }));
    controller.setCurrentSearchString(QStringLiteral("jpg"));
    const auto searchCommandsEnabled = [&](bool expected) {
        for (const char* action : {"openSearch:", "searchNext:", "searchPrevious:"}) {
            MenuItemInfo item;
            item.action = QLatin1String(action);
            EXPECT_EQ(controller.validateMenuItem(item).enabled, expected) << action;
        }
    };
    searchCommandsEnabled(true);

    controller.perform(CommandId::ChangeDates);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    searchCommandsEnabled(false);
    QWidget* search = controller.sidebarController()->searchBox();
    controller.perform(CommandId::OpenSearch);   // as a restored state does
    ASSERT_TRUE(controller.isSearchOpen());
    EXPECT_FALSE(search->isEnabled());

    view->tdvAbortDateChange();
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(search->isEnabled());
    searchCommandsEnabled(true);
}

// While the view edits, the menus hold it for a block as they do a sheet: nothing saves, renames or drops the
// folder's changes under the edit, and the items come back once the view has closed.
TEST(ThumbDateView, TheMenusTreatTheOpenViewAsABlock) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const auto shown = timeline.visibleThumbsFromFolder(folder);
    ASSERT_FALSE(shown.empty());
    timeline.setPicSelection(*shown.begin());
    controller.mainWindow()->show();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.mainWindow()->isVisible(); }));

    // A first edit leaves the folder shifted by an hour and unsaved.
    const auto openView = [&] {
        controller.perform(CommandId::ChangeDates);
        ThumbDateView* view = controller.thumbDateView();
        return view && view->isVisible() ? view : nullptr;
    };
    ThumbDateView* view = openView();
    ASSERT_NE(view, nullptr);
    HoraVaneDatePickerModel& picker = view->picker()->model();
    picker.becomeFirstResponder();
    picker.clickedCharacterAtIndex(picker.rangeInDateStringOfElement(3).first);   // the hour
    picker.keyDown(HoraVaneDatePickerModel::Key::Up, {}, /*carry*/ true);
    view->tdvAcceptDateChange();
    ASSERT_EQ(folder->sfDateModificationsTimeInterval(), 3600.0);
    controller.uManager()->closeEventGroup();

    const auto validated = [&](const char* action) {
        MenuItemInfo item;
        item.action = QLatin1String(action);
        return controller.validateMenuItem(item);
    };
    static constexpr std::array kBlocked = {"dateValuesSave:",
                                            "dateValuesSaveAll:",
                                            "dateValuesSaveEvenWithoutDateChanges:",
                                            "renameCurrent:",
                                            "renameAll:",
                                            "removeAllDates:",
                                            "undo:"};
    const auto expectEnabled = [&](bool expected, const char* when) {
        for (const char* action : kBlocked) {
            EXPECT_EQ(validated(action).enabled, expected) << action << " " << when;
        }
    };
    expectEnabled(true, "before the view opens");

    ASSERT_EQ(openView(), view);
    expectEnabled(false, "while the view edits");
    // Shown but off: the item keeps its title.
    EXPECT_TRUE(validated("dateValuesSaveEvenWithoutDateChanges:").titleText.has_value());

    view->tdvAbortDateChange();
    ASSERT_FALSE(view->isVisible());
    expectEnabled(true, "after the view closed");
}

// Two folders selected together, one of them shifted by a day: a date picked for an item of the shifted one moves
// both folders by the change it makes to that item, and the day between them stays.
TEST(ThumbDateView, APickedDateInACompoundFolderKeepsTheMembersShiftsApart) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    QTemporaryDir copies;
    ASSERT_TRUE(copies.isValid());
    AppController controller;
    std::vector<MySingleFolder*> open;
    ASSERT_NO_FATAL_FAILURE(twoFoldersSelectedTogether(controller, copies.path(), {86400.0, 0.0}, open));
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    MySinglePic* pic = nullptr;
    for (MySinglePic* shown : timeline.source_filtered()) {
        pic = shown->spSingleRealFolder() == open[0] ? shown : pic;
    }
    ASSERT_NE(pic, nullptr);
    timeline.setPicSelection(pic);
    controller.perform(CommandId::ChangeDates);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_TRUE(view && view->isVisible());
    HoraVaneDatePickerModel& picker = view->picker()->model();
    // The picker keeps the other folder's later item within the supported dates too.
    const platform::Date main = *pic->dates().spDateTimeModified_sort();
    const platform::Date latest = *open[1]->sfPicDetails_fullArray().front()->dates().spDateTimeModified_sort();
    ASSERT_GT(latest, main);
    ASSERT_TRUE(picker.maxDate());
    EXPECT_EQ(*picker.maxDate(), date_engines::maxDate().addingTimeInterval(-latest.timeIntervalSince(main)));
    picker.becomeFirstResponder();
    picker.clickedCharacterAtIndex(picker.rangeInDateStringOfElement(3).first);   // the hour
    picker.keyDown(HoraVaneDatePickerModel::Key::Up, {}, /*carry*/ true);
    view->tdvAcceptDateChange();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(open[0]->sfDateModificationsTimeInterval(), 86400.0 + 3600.0);
    EXPECT_EQ(open[1]->sfDateModificationsTimeInterval(), 3600.0);

    // Accepted unchanged, nothing moves.
    controller.uManager()->closeEventGroup();
    controller.perform(CommandId::ChangeDates);
    ASSERT_TRUE(view->isVisible());
    view->tdvAcceptDateChange();
    EXPECT_EQ(open[0]->sfDateModificationsTimeInterval(), 86400.0 + 3600.0);
    EXPECT_EQ(open[1]->sfDateModificationsTimeInterval(), 3600.0);
}

// Two folders, the view opened at an item of the first while it alone is selected; the outline then selects the
// other folder, or none, before Return: the first folder, whose items the strip previewed, takes the hour, and the
// folder selected meanwhile keeps its shift.
TEST(ThumbDateView, OKShiftsTheItemsFolderWhateverTheOutlineSelectedMeanwhile) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    struct Case {
        const char* name;
        bool otherSelected;   // else no folder
    };
    for (const Case& c : {Case{"the other folder selected", true}, Case{"no folder selected", false}}) {
        SCOPED_TRACE(c.name);
        shell_testing::ShellEnvironment environment;
        QTemporaryDir copies;
        ASSERT_TRUE(copies.isValid());
        AppController controller;
        std::vector<MySingleFolder*> open;
        ASSERT_NO_FATAL_FAILURE(twoFoldersSelectedTogether(controller, copies.path(), {0.0, 0.0}, open));
        QTreeView* outline = shell_testing::folderOutline(controller);
        auto* model = qobject_cast<sidebar::FolderOutlineModel*>(outline->model());
        auto* selection = static_cast<sidebar::FolderSelectionModel*>(outline->selectionModel());
        selection->selectFlatRows({model->tree().rowOfFolderIndex(0)});
        ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.selectedFolder() == open[0]; }));
        MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
        ASSERT_FALSE(timeline.source_filtered().empty());
        MySinglePic* pic = timeline.source_filtered().front();
        ASSERT_EQ(pic->spSingleRealFolder(), open[0]);
        timeline.setPicSelection(pic);

        controller.perform(CommandId::ChangeDates);
        ThumbDateView* view = controller.thumbDateView();
        ASSERT_TRUE(view && view->isVisible());
        HoraVaneDatePicker* field = view->picker();
        ASSERT_NE(field, nullptr);
        HoraVaneDatePickerModel& picker = field->model();
        picker.becomeFirstResponder();
        picker.clickedCharacterAtIndex(picker.rangeInDateStringOfElement(3).first);   // the hour
        picker.keyDown(HoraVaneDatePickerModel::Key::Up, {}, /*carry*/ true);

        if (c.otherSelected) {
            selection->selectFlatRows({model->tree().rowOfFolderIndex(1)});
        } else {
            selection->clearSelection();
        }
        MediaFolder* const meanwhile = c.otherSelected ? open[1] : nullptr;
        ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.selectedFolder() == meanwhile; }));
        ASSERT_TRUE(view->isVisible());
        press(field, Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_TRUE(shell_testing::waitUntil([&] { return !view->isVisible(); }));
        EXPECT_EQ(open[0]->sfDateModificationsTimeInterval(), 3600.0);
        EXPECT_EQ(open[1]->sfDateModificationsTimeInterval(), 0.0);
    }
}

// Two folders selected together, shifted apart (a day, two hours), edited at an item of the member that is not the
// first: while the date is picked the strip moves every member's items as OK will, and the folder bar shows the
// first member's shift as OK will leave it (as a compound folder's bar always does), not the item's own folder's.
TEST(ThumbDateView, TheLivePreviewOfACompoundFolderShowsWhatOKApplies) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    QTemporaryDir copies;
    ASSERT_TRUE(copies.isValid());
    AppController controller;
    std::vector<MySingleFolder*> open;
    ASSERT_NO_FATAL_FAILURE(twoFoldersSelectedTogether(controller, copies.path(), {86400.0, 7200.0}, open));
    MyCompoundFolder* compound = compoundFolderOf(controller.selectedFolder());
    ASSERT_NE(compound, nullptr);
    ASSERT_EQ(compound->members().size(), 2u);
    MySingleFolder* first = compound->members().front();
    MySingleFolder* own = compound->members().back();
    const double firstShift = first->sfDateModificationsTimeInterval();
    const double ownShift = own->sfDateModificationsTimeInterval();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    ASSERT_EQ(timeline.source_filtered().size(), 2u);
    MySinglePic* pic = nullptr;
    for (MySinglePic* shown : timeline.source_filtered()) {
        pic = shown->spSingleRealFolder() == own ? shown : pic;
    }
    ASSERT_NE(pic, nullptr);
    timeline.setPicSelection(pic);
    controller.perform(CommandId::ChangeDates);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_TRUE(view && view->isVisible());
    HoraVaneDatePickerModel& picker = view->picker()->model();
    picker.becomeFirstResponder();
    picker.clickedCharacterAtIndex(picker.rangeInDateStringOfElement(3).first);   // the hour
    picker.keyDown(HoraVaneDatePickerModel::Key::Up, {}, /*carry*/ true);

    ASSERT_TRUE(timeline.tempSource());
    for (MySinglePic* item : timeline.source_filtered()) {
        SCOPED_TRACE(item->spSingleRealFolder() == first ? "first member" : "own folder");
        EXPECT_EQ(item->dates().tempTimeDuringLiveModCompleted(),
                  item->dates().spDateTimeModified_sort()->addingTimeInterval(3600.0));
    }
    // The members differ in days and hours: both fields show the difference; an hour more changes the first
    // member's hours and leaves its days.
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(controller.folderShiftBar()->isShowingTemporaryValues());
    EXPECT_TRUE(bar->hours()->shownChanged());
    EXPECT_TRUE(bar->days()->styleSheet().isEmpty()) << bar->days()->styleSheet().toStdString();

    view->tdvAcceptDateChange();
    EXPECT_EQ(first->sfDateModificationsTimeInterval(), firstShift + 3600.0);
    EXPECT_EQ(own->sfDateModificationsTimeInterval(), ownShift + 3600.0);
}

// While the picked date changes the strip shows the order it would give, the view following its item there, and the
// edit is announced like a drag: Cancel puts the strip's own order back, OK hands the change on.
TEST(ThumbDateView, TheStripPreviewsTheOrderAndTheEditIsAnnounced) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    MySingleFolder* folder = shell_testing::launchedForDateEdits(controller, QDir(fixtures).filePath("jpeg"));
    ASSERT_NE(folder, nullptr);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const std::vector<MySinglePic*> before = timeline.source_filtered();
    ASSERT_GE(before.size(), 3u);
    MySinglePic* pic = before.back();
    timeline.setPicSelection(pic);
    MyTimelineView* strip = nullptr;
    for (MyTimelineView* candidate : controller.timelineStrips()) {
        strip = &candidate->timeline() == &timeline ? candidate : strip;
    }
    ASSERT_NE(strip, nullptr);

    drag_preview::Record started;
    drag_preview::Record updated;
    int updates = 0;
    std::vector<bool> ended;
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    const platform::ObserverToken startToken =
        center.observe(notifications::kThumbDragWillStart,
                       [&](const platform::Notification& n) { started = *n.objectAs<drag_preview::Record>(); });
    const platform::ObserverToken updateToken =
        center.observe(notifications::kThumbDragUpdated, [&](const platform::Notification& n) {
            updated = *n.objectAs<drag_preview::Record>();
            ++updates;
        });
    const platform::ObserverToken endToken =
        center.observe(notifications::kThumbDragWillEnd, [&](const platform::Notification& n) {
            ended.push_back(n.userInfo.value(QStringLiteral("dropped")).toBool());
        });

    controller.mainWindow()->show();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.mainWindow()->isVisible(); }));
    controller.perform(CommandId::ChangeDates);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_TRUE(view && view->isVisible());
    EXPECT_EQ(started.items, before);
    EXPECT_EQ(started.mainPosition, static_cast<int64_t>(before.size()) - 1);

    // A year earlier at a time until the item goes first.
    HoraVaneDatePickerModel& picker = view->picker()->model();
    picker.becomeFirstResponder();
    picker.clickedCharacterAtIndex(picker.rangeInDateStringOfElement(0).first);
    const auto previewedFirst = [&] { return timeline.tempSource() && timeline.tempSource()->front() == pic; };
    for (int i = 0; i < 200 && !previewedFirst(); ++i) {
        picker.keyDown(HoraVaneDatePickerModel::Key::Down);
    }
    ASSERT_TRUE(previewedFirst());
    EXPECT_GT(updates, 0);
    EXPECT_EQ(updated.items, *timeline.tempSource());
    EXPECT_EQ(updated.mainPosition, 0);
    EXPECT_EQ(strip->lastScene().source->front(), pic);
    EXPECT_EQ(timeline.source_filtered(), before);
    // The strip brought the item into view and the view stands over it.
    const std::optional<QRect> frame = strip->screenFrameOfPic(pic);
    ASSERT_TRUE(frame);
    EXPECT_EQ(view->frameGeometry().bottom() + 1, frame->top());
    EXPECT_NEAR(view->frameGeometry().center().x(), frame->center().x(), 1);

    press(view, Qt::Key_Escape);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(ended, std::vector<bool>{true});
    EXPECT_FALSE(timeline.tempSource());
    EXPECT_EQ(*strip->lastScene().source, before);
    EXPECT_EQ(pic->dates().tempTimeDuringLiveModCompleted(), pic->dates().spDateTimeModified_sort());

    // OK with a change: the views stay with the new order.
    const platform::OptionalDate date = pic->dates().spDateTimeModified_sort();
    controller.perform(CommandId::ChangeDates);
    picker.becomeFirstResponder();
    picker.clickedCharacterAtIndex(picker.rangeInDateStringOfElement(0).first);
    picker.keyDown(HoraVaneDatePickerModel::Key::Down);
    view->tdvAcceptDateChange();
    EXPECT_EQ(ended, (std::vector<bool>{true, false}));
    EXPECT_FALSE(timeline.tempSource());
    EXPECT_NE(pic->dates().spDateTimeModified_sort(), date);
}

// A copy of a real photo with an offset time (+02:00): an hour more set in the thumb date view and saved is what
// exiftool reads afterwards.
TEST(ThumbDateView, APickedDateIsSavedIntoTheFile) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    if (!testing_support::exiftoolAvailable()) {
        GTEST_SKIP() << "exiftool not found";
    }
    shell_testing::ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = testing_support::copyRealFixture(QStringLiteral("jpeg/Google.jpg"), dir.path());
    ASSERT_FALSE(copy.isEmpty());
    const QStringList tags{QStringLiteral("-DateTimeOriginal"), QStringLiteral("-OffsetTimeOriginal")};
    const auto before = testing_support::exiftoolJson(copy, tags);
    ASSERT_TRUE(before);
    const QString stamp = before->value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString();
    ASSERT_FALSE(stamp.isEmpty());

    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, dir.path()));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    MySinglePic* pic = folder->sfPicDetails_fullArray().front();
    controller.timelinesController().timeline_previewOrigin().setPicSelection(pic);

    controller.perform(CommandId::ChangeDates);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_TRUE(view && view->isVisible());
    HoraVaneDatePickerModel& picker = view->picker()->model();
    picker.becomeFirstResponder();
    picker.clickedCharacterAtIndex(picker.rangeInDateStringOfElement(3).first);
    picker.keyDown(HoraVaneDatePickerModel::Key::Up, {}, /*carry*/ true);
    view->tdvAcceptDateChange();
    ASSERT_EQ(folder->sfDateModificationsTimeInterval(), 3600.0);

    {
        platform::UserDefaults defaults;
        SaveOptions::registerDefaults(defaults);
        SingleItemSaveRun run(pic->appHub(), defaults);
        const SingleItemSaveRun::Outcome outcome = run.saveItem(*pic);
        ASSERT_TRUE(outcome.saved) << QStringList(outcome.preSaveErrors.values()).join(u' ').toStdString();
    }
    const auto after = testing_support::exiftoolJson(copy, tags);
    ASSERT_TRUE(after);
    // The save writes the date with its offset time in the target zone (here the system zone): the instant moved
    // by the hour.
    const platform::DateFormatter withOffset(QStringLiteral("yyyy:MM:dd HH:mm:ssxxx"));
    const auto instant = [&](const QVariantMap& values) {
        return withOffset.parse(values.value(QStringLiteral("ExifIFD:DateTimeOriginal")).toString() +
                                    values.value(QStringLiteral("ExifIFD:OffsetTimeOriginal")).toString(),
                                platform::TimeZone::gmt());
    };
    EXPECT_EQ(before->value(QStringLiteral("ExifIFD:OffsetTimeOriginal")).toString(), QStringLiteral("+02:00"));
    const platform::OptionalDate old = instant(*before);
    const platform::OptionalDate saved = instant(*after);
    ASSERT_TRUE(old && saved);
    EXPECT_EQ(saved->timeIntervalSince(*old), 3600.0);
}

// The view belongs to the main window it opens over: a click on that window (its menu bar, say) leaves the view above
// it rather than sending it behind, on every opening.
TEST(ThumbDateView, StaysAboveTheMainWindowItOpensOver) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const auto shown = timeline.visibleThumbsFromFolder(folder);
    ASSERT_FALSE(shown.empty());
    timeline.setPicSelection(*shown.begin());
    MainWindow* window = controller.mainWindow();
    window->show();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return window->isVisible() && window->windowHandle(); }));

    for (const char* opening : {"first opening", "opening again"}) {
        controller.perform(CommandId::ChangeDates);
        ThumbDateView* view = controller.thumbDateView();
        ASSERT_TRUE(view && view->isVisible()) << opening;
        ASSERT_NE(view->windowHandle(), nullptr) << opening;
        EXPECT_EQ(view->windowHandle()->transientParent(), window->windowHandle()) << opening;
        view->tdvAbortDateChange();
        ASSERT_FALSE(view->isVisible()) << opening;
    }
}

// The reset command puts the folder-wide shift back in one undo step named for it; Alt+Ctrl+Shift offers the save of
// the whole folder while nothing is changed, and the single-mode bar has the reset menu of what there is to remove.
// A folder moved an hour back ("-") and reset, from the bar's reset or from Edit > Remove All Date Changes: the shift
// is zero and its direction "+" again, so the folder counts as unchanged, and the undo step brings the hour back.
TEST(FolderDateShiftBar, AResetBackwardsShiftComesBackForwards) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    struct Case {
        CommandId command;
        const char* undoName;
    };
    for (const Case& c : {Case{CommandId::DateValuesReset, "resetAllInFolderMode"},
                          Case{CommandId::RemoveAllDates, "undoDateChangeText"}}) {
        SCOPED_TRACE(c.undoName);
        shell_testing::ShellEnvironment environment;
        AppController controller;
        controller.applicationDidFinishLaunching();
        ASSERT_TRUE(shell_testing::openedOneFolderWithMedia(controller, QDir(fixtures).filePath("jpeg")));
        MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
        ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.selectedFolder() == folder; }));
        auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
        ASSERT_NE(bar, nullptr);
        bar->direction()->setCurrentIndex(1);
        Q_EMIT bar->direction()->activated(1);
        bar->hours()->setCurrentIndex(1);
        Q_EMIT bar->hours()->activated(1);
        controller.uManager()->closeEventGroup();
        ASSERT_EQ(folder->sfDateModificationsTimeInterval(), -3600.0);
        ASSERT_TRUE(folder->hasChangedDirection());

        controller.perform(c.command);
        EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
        EXPECT_FALSE(folder->hasChangedDirection());
        EXPECT_FALSE(folder->isTogetherDateUIModified());
        EXPECT_EQ(bar->direction()->shownTitle(), QStringLiteral("+"));
        EXPECT_EQ(controller.uManager()->undoActionName(), platform::localized(QLatin1String(c.undoName)));
        controller.uManager()->closeEventGroup();
        controller.uManager()->undo();
        EXPECT_EQ(folder->sfDateModificationsTimeInterval(), -3600.0);
        EXPECT_EQ(bar->direction()->shownTitle(), QStringLiteral("-"));
    }
}

TEST(FolderDateShiftBar, ResetAlternativeSaveAndSingleModeMenu) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    controller.applicationDidFinishLaunching();
    ASSERT_TRUE(shell_testing::openedOneFolderWithMedia(controller, QDir(fixtures).filePath("jpeg")));
    controller.mainWindow()->show();
    shell_testing::selectFolderRow(controller, 0);
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(shell_testing::waitUntil([&] { return bar->isVisible(); }));

    bar->hours()->setCurrentIndex(3);
    Q_EMIT bar->hours()->activated(3);
    ASSERT_EQ(folder->sfDateModificationsTimeInterval(), 3 * 3600.0);
    controller.uManager()->closeEventGroup();
    controller.perform(CommandId::DateValuesReset);
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 0.0);
    EXPECT_EQ(controller.uManager()->undoActionName(), platform::localized(QStringLiteral("resetAllInFolderMode")));
    controller.uManager()->closeEventGroup();
    controller.uManager()->undo();
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 3 * 3600.0);
    controller.uManager()->undo();
    ASSERT_FALSE(bar->saveTogetherButton()->isEnabled());

    FolderShiftBarController* shiftBar = controller.folderShiftBar();
    shiftBar->isOptionButtonNeeded(true);
    EXPECT_TRUE(shiftBar->isAltSaveButtonEnabled());
    EXPECT_TRUE(bar->saveTogetherButton()->isEnabled());
    EXPECT_EQ(bar->saveTogetherButton()->property("saveAction").toString(),
              QStringLiteral("dateValuesSaveEvenWithoutDateChanges:"));
    EXPECT_TRUE(bar->saveOptionText()->isVisible());
    shiftBar->isOptionButtonNeeded(false);
    EXPECT_FALSE(shiftBar->isAltSaveButtonEnabled());
    EXPECT_FALSE(bar->saveTogetherButton()->isEnabled());
    EXPECT_FALSE(bar->saveOptionText()->isVisible());

    // A status shown for a moment gives way to the open folders' text again.
    const auto statusText = [&] { return controller.mainWindow()->statusStrip()->statusText()->text(); };
    const QString summary = statusText();
    controller.statusTexts().showTempStatusObject(QStringLiteral("for a moment"), 20);
    EXPECT_EQ(statusText(), QStringLiteral("for a moment"));
    EXPECT_EQ(controller.statusTexts().tempStatusObject(), QStringLiteral("for a moment"));
    EXPECT_TRUE(shell_testing::waitUntil([&] { return statusText() == summary; }));
    EXPECT_TRUE(controller.statusTexts().tempStatusObject().isEmpty());

    // Single mode with one item moved: the menu offers the removal of the date changes only.
    folder->setSfEditMode(EditMode::SingleItem);
    MySinglePic* pic = folder->sfPicDetails_fullArray().front();
    controller.dateEngines().singleChanges().updateThumbValues({{pic, 60.0}}, pic);
    QMenu* menu = shiftBar->showDateValuesResetSingleModeCM({}, false);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), platform::localized(QStringLiteral("resetAllInSingleMode")));
    delete menu;
}
