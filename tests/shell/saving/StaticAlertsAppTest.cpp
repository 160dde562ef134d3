// The register of the items with a warning in the running application, over copies of real files: a date change
// that puts a file-dated picture before 1970 gives it that warning in the register, the sidebar's quick selections
// and the views' marks; the change taken back takes it away, and a closing folder takes its items along.

#include "shell/AppController.h"
#include "shell/datetime/AppDateEngines.h"
#include "shell/sidebar/MySidebarController.h"

#include "datetime/FolderDateShift.h"
#include "filters/QuickSelections.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "saving/StaticAlerts.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace shell_testing;

TEST(StaticAlertsApp, ADateBefore1970WarnsUntilItIsTakenBackAndTheFolderTakesItsItemsAlong) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    ShellEnvironment environment;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    AppController controller;
    // A picture dated by its file only, beside one dated by its metadata.
    ASSERT_TRUE(launchedOverCopies(controller, dir.path(), {"png/exiv2_1343_exif.png", "jpeg/Canon.jpg"}));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() == folder; }));
    MySinglePic* fileDated = nullptr;
    MySinglePic* embedded = nullptr;
    for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
        (pic->spName().endsWith(QLatin1String(".png")) ? fileDated : embedded) = pic;
    }
    ASSERT_TRUE(fileDated && embedded);
    StaticAlerts& alerts = controller.staticAlerts();
    const QuickSelections& quick = controller.sidebarController()->quickSelections();
    const QString before1970Row = QStringLiteral("alert/%1").arg(StaticAlerts::kBefore1970);
    const auto warnedBefore1970 = [&] {
        return alerts.picsWithStaticAlertOfType(StaticAlerts::kBefore1970).contains(fileDated) &&
               alerts.picsWithStaticAlerts().contains(fileDated) && quick.itemForKey(before1970Row) != nullptr;
    };
    ASSERT_FALSE(alerts.hasTypeSet(StaticAlerts::kBefore1970));
    ASSERT_EQ(quick.itemForKey(before1970Row), nullptr);

    // Sixty years back: the file-dated picture now lies before 1970; the other keeps its own date source.
    FolderDateShift& shift = controller.dateEngines().folderShift();
    const double sixtyYears = -60.0 * 365.25 * 86400.0;
    shift.dragChangedDates(sixtyYears, folder, FolderDateShift::Sender::None);
    ASSERT_TRUE(waitUntil(warnedBefore1970));
    EXPECT_FALSE(alerts.picsWithStaticAlertOfType(StaticAlerts::kBefore1970).contains(embedded));
    EXPECT_TRUE(alerts.hasPicStaticAlert(*fileDated));

    // Taken back: the warning goes from the register and the quick selections.
    shift.dragChangedDates(0.0, folder, FolderDateShift::Sender::None);
    EXPECT_TRUE(waitUntil(
        [&] { return !alerts.hasTypeSet(StaticAlerts::kBefore1970) && quick.itemForKey(before1970Row) == nullptr; }));
    EXPECT_FALSE(alerts.picsWithStaticAlertOfType(StaticAlerts::kBefore1970).contains(fileDated));

    // Warned again, then the folder closes: nothing of it stays in the register.
    shift.dragChangedDates(sixtyYears, folder, FolderDateShift::Sender::None);
    ASSERT_TRUE(waitUntil(warnedBefore1970));
    controller.theDataSource().deleteFolders({folder}, true);
    EXPECT_TRUE(alerts.picsWithStaticAlerts().isEmpty());
    EXPECT_TRUE(alerts.picsWithStaticAlertOfType(StaticAlerts::kBefore1970).isEmpty());
}
