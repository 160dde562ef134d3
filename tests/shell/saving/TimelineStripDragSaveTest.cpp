// A drag on the strip and a save on copies of real camera files, in the running application: only the bytes of the
// dates the dragged item records change, our own readers read the dropped date back, and exiftool (when installed)
// reads every other tag as before.

#include "shell/AppController.h"
#include "tests/media/MediaTestDoubles.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/sheets/SheetManager.h"
#include "shell/timeline/StripDragAndDrop.h"
#include "shell/saving/RenameSheet.h"
#include "shell/saving/SavingController.h"

#include "folders/import/MediaFileImport.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "platform/TimeZone.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/folders/InPlaceSaveTestSupport.h"
#include "tests/shell/DragTestSupport.h"
#include "tests/shell/ShellTestDoubles.h"
#include "tests/shell/StripTestSupport.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QMouseEvent>
#include <QtGui/QStyleHints>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

using namespace shell_testing;

// Kodak (2002), Canon and Sony (December 2003): the Kodak picture dropped on the right half of the Canon one is dated
// one second after it; saved, its file differs only inside the date fields it records.
TEST(TimelineStripDragSave, ADroppedRealPictureIsSavedInItsDateBytesOnly) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    testing_support::ScopedEnv zone("TZ", "UTC");
    platform::TimeZone::resetSystem();
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList copies;
    for (const char* name : {"jpeg/Kodak.jpg", "jpeg/Canon.jpg", "jpeg/Sony.jpg"}) {
        copies << testing_support::copyRealFixture(QLatin1String(name), dir.path());
        ASSERT_FALSE(copies.last().isEmpty()) << name;
    }
    const QString kodak = copies.first();
    const QByteArray before = testing_support::fileBytes(kodak);
    const bool exiftool = testing_support::exiftoolAvailable();
    const auto tagsBefore = exiftool ? testing_support::exiftoolGroupedTagsForFiles({kodak}) : std::nullopt;

    AppController controller;
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(1200, 800);
    MyTimelineView* strip = openedOnStrip(controller, dir.path(), 3);
    ASSERT_NE(strip, nullptr);
    controller.changeEditMode(EditMode::SingleItem);
    QCoreApplication::processEvents();
    strip->repaint();
    MyTimeline& timeline = strip->timeline();
    const std::vector<MySinglePic*> items = timeline.source_filtered();
    ASSERT_EQ(items.size(), 3u);
    MySinglePic* moved = items[0];
    ASSERT_EQ(moved->spPath(), kodak);
    const auto ranges = save_testing::recordedDateRanges(*moved);
    ASSERT_FALSE(ranges.empty());
    const double dropped = secondsOf(items[1]) + 1.0;

    const std::optional<QPointF> from = pointOver(*strip, 0);
    const std::optional<QPointF> over = pointOver(*strip, 1, 0.75);
    ASSERT_TRUE(from && over);
    mouse(*strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(*strip, QEvent::MouseButtonRelease, *from, Qt::NoButton);
    wait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    mouse(*strip, QEvent::MouseButtonPress, *from, Qt::LeftButton);
    mouse(*strip, QEvent::MouseMove, *from + QPointF(6, 0), Qt::LeftButton);
    mouse(*strip, QEvent::MouseMove, *over, Qt::LeftButton);
    ASSERT_TRUE(strip->dragAndDrop().isRunning());
    mouse(*strip, QEvent::MouseButtonRelease, *over, Qt::NoButton);
    ASSERT_TRUE(waitUntil([&] { return secondsOf(moved) == dropped; }, 5000));

    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    ASSERT_TRUE(folder->isUnsavedFolder());
    ASSERT_TRUE(saveAllThroughTheSheet(controller, *folder));

    // The file keeps its size and differs only inside the recorded date fields, and somewhere in them.
    const QByteArray after = testing_support::fileBytes(kodak);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_NE(after, before);
    EXPECT_EQ(save_testing::maskedWith(after, before, ranges), before);

    // Our readers read the dropped date back from a fresh import of the saved file.
    MySingleFolder reread(media_testing::neutralHub(), dir.path(), true);
    MySinglePic* again = MediaFileImport::importFile(reread, QStringLiteral("Kodak.jpg"));
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(again->dates().spDateTimeOriginal().has_value());
    EXPECT_EQ(again->dates().spDateTimeOriginal()->secondsSince1970(), dropped);

    if (!tagsBefore) {
        std::cout << "exiftool not found: the tags were not compared\n";
        return;
    }
    const auto tagsAfter = testing_support::exiftoolGroupedTagsForFiles({kodak});
    ASSERT_TRUE(tagsAfter);
    const QVariantMap& was = tagsBefore->at(kodak);
    const QVariantMap& now = tagsAfter->at(kodak);
    EXPECT_EQ(now.value(QStringLiteral("ExifIFD:Time:Main:DateTimeOriginal")).toString(),
              QStringLiteral("2003:12:04 06:46:53"));
    for (auto it = was.cbegin(); it != was.cend(); ++it) {
        // Dates ("Time" category) may change; so do the file system's own values.
        if (it.key().contains(QLatin1String(":Time:")) || it.key().startsWith(QLatin1String("System:"))) {
            continue;
        }
        EXPECT_EQ(now.value(it.key()), it.value()) << it.key().toStdString();
    }
}
