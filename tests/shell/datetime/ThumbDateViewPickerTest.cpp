// The thumb date view's opening and its two kinds of field, in the running application on a copy of real photos.
#include "shell/datetime/ThumbDateView.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "shell/AppController.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/datetime/DateShiftWidgets.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/media/StillFileBuilders.h"
#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

platform::Date shownDate(const QDateTimeEdit& field) {
    return platform::Date::fromSecondsSince1970(static_cast<double>(field.dateTime().toMSecsSinceEpoch()) / 1000.0);
}

}   // namespace

// The view fades in standing on the thumbnail. A change of "preventCustomDatePicker" while it is open puts the
// other kind of field in place with the date being edited (the preview in the folder bar stays), only resizing the
// view; OK takes the date of whichever field shows. Opened with the setting on, the system's field shows from the
// start, and Return in it is OK.
TEST(ThumbDateViewPicker, OpensFadingInAndSwapsItsFieldKeepingTheDate) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, QDir(fixtures).filePath("jpeg")));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    MySinglePic* pic = *timeline.visibleThumbsFromFolder(folder).begin();
    timeline.setPicSelection(pic);
    const platform::Date opened = *pic->dates().spDateTimeModified_sort();
    controller.mainWindow()->show();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.mainWindow()->isVisible(); }));
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);

    // The view exists once the command has run; from then on its opening runs on this clock.
    controller.perform(CommandId::ChangeDates);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_NE(view, nullptr);
    view->tdvAbortDateChange();
    qint64 now = 1000;
    view->setClock([&now] { return now; });

    controller.perform(CommandId::ChangeDates);
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(view->isOpening());
    EXPECT_DOUBLE_EQ(view->windowOpacity(), 0.0);
    std::optional<QRect> thumb;
    for (MyTimelineView* strip : controller.timelineStrips()) {
        if (&strip->timeline() == &timeline) {
            thumb = strip->screenFrameOfPic(pic);
        }
    }
    ASSERT_TRUE(thumb);
    const auto standsOnTheThumbnail = [&] {
        return view->geometry().bottom() + 1 == thumb->top() &&
               std::abs(view->geometry().center().x() - thumb->center().x()) <= 1;
    };
    EXPECT_TRUE(standsOnTheThumbnail());
    now += tdvopening::kDurationMs / 2;
    EXPECT_TRUE(shell_testing::waitUntil([&] { return std::abs(view->windowOpacity() - 0.5) < 0.01; }, 2000));
    now += tdvopening::kDurationMs;
    EXPECT_TRUE(shell_testing::waitUntil([&] { return !view->isOpening(); }, 2000));
    EXPECT_DOUBLE_EQ(view->windowOpacity(), 1.0);

    // An hour more in the application's own field, previewed in the folder bar.
    ASSERT_NE(view->picker(), nullptr);
    EXPECT_EQ(view->systemPicker(), nullptr);
    HoraVaneDatePickerModel& own = view->picker()->model();
    own.becomeFirstResponder();
    own.clickedCharacterAtIndex(own.rangeInDateStringOfElement(3).first);   // the hour
    own.keyDown(HoraVaneDatePickerModel::Key::Up, {}, /*carry*/ true);
    EXPECT_EQ(bar->hours()->shownTitle(), QStringLiteral("1"));

    // The system's field takes over with that date; the view keeps its opacity and grows or shrinks on its anchor.
    const int widthBefore = view->width();
    environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), true);
    EXPECT_EQ(view->picker(), nullptr);
    QDateTimeEdit* system = view->systemPicker();
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->isVisible());
    EXPECT_EQ(shownDate(*system), opened.addingTimeInterval(3600));
    EXPECT_DOUBLE_EQ(view->windowOpacity(), 1.0);
    EXPECT_EQ(view->width(), widthBefore);
    EXPECT_TRUE(standsOnTheThumbnail());
    EXPECT_EQ(bar->hours()->shownTitle(), QStringLiteral("1"));
    now += tdvopening::kDurationMs;
    EXPECT_TRUE(shell_testing::waitUntil([&] { return !view->isOpening(); }, 2000));
    EXPECT_EQ(view->size(), view->sizeHint());
    EXPECT_TRUE(standsOnTheThumbnail());

    // Edited there, then back to the own field, which OK reads.
    system->setDateTime(system->dateTime().addSecs(3600));
    EXPECT_EQ(bar->hours()->shownTitle(), QStringLiteral("2"));
    environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), false);
    ASSERT_NE(view->picker(), nullptr);
    EXPECT_EQ(*view->picker()->dateValue(), opened.addingTimeInterval(7200));
    view->tdvAcceptDateChange();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 7200.0);

    // Opened with the setting on: the system's field from the start, within its years; Return in it is OK.
    environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), true);
    controller.perform(CommandId::ChangeDates);
    ASSERT_TRUE(view->isVisible());
    system = view->systemPicker();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(shownDate(*system), opened.addingTimeInterval(7200));
    EXPECT_GE(system->minimumDate().year(), 100);
    system->setDateTime(system->dateTime().addSecs(-60));
    QLineEdit* text = system->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(text, &enter);
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(folder->sfDateModificationsTimeInterval(), 7140.0);
}

// In a folder of media changed one by one, a new hour typed in the view and Return is a change like any other: it is
// counted in the sidebar, Save and the window's edited mark come on, the strip sorts the item anew, and one Undo takes
// it back.
TEST(ThumbDateViewPicker, AChangeInOneByOneModeIsCounted) {
    shell_testing::ShellEnvironment environment;
    environment.defaults().setValue(QStringLiteral("folderMode"), 1);   // media one by one
    environment.defaults().setValue(QStringLiteral("preventCustomDatePicker"), true);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("day"));
    QDir().mkpath(path);
    for (const char* stamp : {"2021:07:04 10:00:00", "2021:07:04 11:00:00", "2021:07:04 12:00:00"}) {
        QFile file(QDir(path).filePath(QStringLiteral("IMG_%1.JPG").arg(QLatin1String(stamp).mid(11, 2))));
        const QByteArray bytes = still_testing::jpegTaken(stamp);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    AppController controller;
    ASSERT_TRUE(shell_testing::launchedWithOneSelectedFolder(controller, path));
    ASSERT_TRUE(shell_testing::shownAndActive(controller.mainWindow()));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    ASSERT_EQ(folder->sfEditMode(), EditMode::SingleItem);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return timeline.source_filtered().size() == 3; }));
    MySinglePic* first = timeline.source_filtered().front();
    timeline.setPicSelection(first);
    auto* bar = controller.mainWindow()->view(MainWindow::Place::Sidebar)->findChild<FolderDateShiftBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_FALSE(controller.mainWindow()->isWindowModified());

    controller.perform(CommandId::ChangeDates);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_TRUE(view && view->isVisible());
    QDateTimeEdit* field = view->systemPicker();
    ASSERT_NE(field, nullptr);
    field->setDateTime(field->dateTime().addSecs(3 * 3600));   // 13:00, after the others
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(field->findChild<QLineEdit*>(), &enter);
    ASSERT_FALSE(view->isVisible());

    EXPECT_EQ(first->dates().singlePicModification(), 3 * 3600.0);
    EXPECT_EQ(bar->changesCountLabel()->text(), QStringLiteral("1"));
    EXPECT_TRUE(bar->saveSeparateButton()->isEnabled());
    EXPECT_TRUE(controller.mainWindow()->isWindowModified());
    EXPECT_EQ(timeline.source_filtered().back(), first);

    QTest::keyClick(controller.mainWindow(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(first->dates().singlePicModification(), 0.0);
    EXPECT_EQ(timeline.source_filtered().front(), first);
    EXPECT_FALSE(controller.mainWindow()->isWindowModified());
}
