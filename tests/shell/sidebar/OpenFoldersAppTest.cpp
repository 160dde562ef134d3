// The open-folders collection inside the running application: what it asks of the application controller is
// answered by the controller's own formatter, search and timelines, on copies of real camera folders.
#include "shell/AppController.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/sidebar/FolderImporter.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell_testing;

namespace {

// The application launched with copies of the jpeg and heic fixture folders, both imported.
struct TwoFolderApp {
    explicit TwoFolderApp(const QString& fixtures) {
        controller.applicationDidFinishLaunching();
        controller.openFolders(testing_support::copyFixtureFolders(fixtures, copies.path(), {"jpeg", "heic"}));
        imported = importEnded(controller, 2);
    }

    ShellEnvironment environment;
    QTemporaryDir copies;
    AppController controller;
    bool imported = false;
};

}   // namespace

// A folder row's first and last dates are written the way the application writes every date for the user.
TEST(OpenFoldersInTheApp, FolderRowDatesAreInTheUsersDateFormat) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    TwoFolderApp app(fixtures);
    ASSERT_TRUE(app.imported);
    const UserDateFormatter* formatter = app.controller.userDateFormatter();
    ASSERT_NE(formatter, nullptr);
    MyDroppedFolders& collection = app.controller.theDataSource();
    for (MySingleFolder* folder : collection.droppedFolders()) {
        ASSERT_TRUE(folder->sfFrom() && folder->sfTill()) << folder->sfFolder().toStdString();
        EXPECT_TRUE(collection.fromObjectFor(*folder).text.startsWith(formatter->stringFromDate(*folder->sfFrom())))
            << collection.fromObjectFor(*folder).text.toStdString();
        EXPECT_TRUE(collection.tillObjectFor(*folder).text.startsWith(formatter->stringFromDate(*folder->sfTill())))
            << collection.tillObjectFor(*folder).text.toStdString();
    }
}

// Closing every folder closes the search that was open, and the timelines keep no item of the closed folders.
TEST(OpenFoldersInTheApp, ClosingEveryFolderClosesTheSearchAndEmptiesTheTimelines) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    TwoFolderApp app(fixtures);
    ASSERT_TRUE(app.imported);
    AppController& controller = app.controller;
    MyTimeline& origin = controller.timelinesController().timeline_previewOrigin();
    ASSERT_TRUE(waitUntil([&] { return !origin.source_filtered().empty(); }, 10000));
    origin.selectThumb(origin.source_filtered().front());
    controller.perform(CommandId::OpenSearch);
    ASSERT_TRUE(controller.isSearchOpen());

    controller.theDataSource().deleteAllRows();
    EXPECT_TRUE(waitUntil([&] { return controller.theDataSource().count() == 0; }, 5000));
    EXPECT_FALSE(controller.isSearchOpen());
    EXPECT_EQ(origin.picSelection(), nullptr);
    EXPECT_TRUE(origin.source_filtered().empty());
    EXPECT_EQ(controller.timelinesController().fullSourceCount(), 0);
}
