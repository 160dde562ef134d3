// When a file becomes the dependent of a group (a RAW beside its JPEG, a Live Photo's movie), its jump marker goes
// to the group's main member: the marker moves, so no two items ever carry it.

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(GroupMarker, TheDependentsMarkerMovesToTheMainMember) {
    struct Case {
        int64_t dependentMarker;
        int64_t masterMarker;
        int64_t masterAfter;
        int updates;
    };
    for (const Case c : {Case{3, 0, 3, 1}, Case{2, 4, 2, 1}, Case{0, 4, 4, 0}}) {
        SCOPED_TRACE(c.dependentMarker);
        folder_testing::RecordingHub hub;
        QTemporaryDir dir;
        MySingleFolder folder(hub, dir.path(), false);
        const platform::Date when = testing_support::utcDate(2022, 5, 1, 12, 0, 0);
        MySinglePic* master = folder_testing::addItem(folder, QStringLiteral("IMG_1.JPG"), when);
        MySinglePic* dependent = folder_testing::addItem(folder, QStringLiteral("IMG_1.CR2"), when);
        dependent->setMarker(c.dependentMarker);
        master->setMarker(c.masterMarker);
        folder.moveInfosFromDependentToMaster(*dependent, *master);
        EXPECT_EQ(master->marker(), c.masterAfter);
        EXPECT_EQ(dependent->marker(), 0);
        EXPECT_EQ(hub.markerUpdates.load(), c.updates);
    }
}

}   // namespace
