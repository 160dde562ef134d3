#include "datetime/DateClipboard.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/UndoManager.h"
#include "shell/AppController.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/menus/MenuItemValidation.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

// The Edit menu's date commands over the jpeg fixtures, one item at a time: Copy puts the main item's date on the
// clipboard, Paste opens the date view for another item with it and OK gives that item the date, Remove Date Change
// gives it its date as read back, with Undo; Reverse Order swaps the dates of the selection's ends.
TEST(DateCommands, CopyPasteRemoveAndAlign) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    shell_testing::ShellEnvironment environment;
    AppController controller;
    MySingleFolder* folder = shell_testing::launchedForDateEdits(controller, QDir(fixtures).filePath("jpeg"));
    ASSERT_NE(folder, nullptr);
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_GE(items.size(), 3u);
    MySinglePic* first = items.front();
    MySinglePic* last = items.back();
    const platform::Date firstDate = *first->dates().spDateTimeModified_sort();
    const platform::Date lastDate = *last->dates().spDateTimeModified_sort();
    ASSERT_NE(firstDate, lastDate);
    controller.mainWindow()->show();
    ASSERT_TRUE(shell_testing::waitUntil([&] { return controller.mainWindow()->isVisible(); }));
    const auto enabled = [&](const char* action, qint64 tag = 0) {
        return controller.validateMenuItem({QLatin1String(action), tag}).enabled;
    };

    timeline.setPicSelection(first);
    ASSERT_TRUE(enabled("copy:"));
    controller.perform(CommandId::Copy);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(DateClipboard::decodeDate(copied->data(DateClipboard::kDateType)), firstDate);

    timeline.setPicSelection(last);
    controller.perform(CommandId::Paste);
    ThumbDateView* view = controller.thumbDateView();
    ASSERT_TRUE(view && view->isVisible());
    EXPECT_EQ(view->picker()->dateValue(), firstDate);
    view->tdvAcceptDateChange();
    EXPECT_EQ(*last->dates().spDateTimeModified_sort(), firstDate);
    controller.uManager()->closeEventGroup();

    timeline.setPicSelection(last);
    ASSERT_TRUE(enabled("removeSelectedDates:"));
    controller.perform(CommandId::RemoveSelectedDates);
    EXPECT_EQ(*last->dates().spDateTimeModified_sort(), lastDate);
    controller.uManager()->closeEventGroup();
    controller.uManager()->undo();
    EXPECT_EQ(*last->dates().spDateTimeModified_sort(), firstDate);
    controller.uManager()->undo();
    EXPECT_EQ(*last->dates().spDateTimeModified_sort(), lastDate);

    // Reverse Order over the first three: the first and the third trade their dates.
    const platform::Date thirdDate = *items[2]->dates().spDateTimeModified_sort();
    timeline.setPicSelection(first);
    timeline.setSelectedThumbs({items[0], items[1], items[2]});
    ASSERT_TRUE(enabled("realignSelection:", 4));
    controller.perform(CommandId::RealignSelection, 4);
    EXPECT_EQ(*items[0]->dates().spDateTimeModified_sort(), thirdDate);
    EXPECT_EQ(*items[2]->dates().spDateTimeModified_sort(), firstDate);
}
