// Media moved to another open folder in the running application, on copies of real camera files: the File menu
// offers the other folder, the folders' counts and date ranges follow the move, an item the shelf holds leaves it when the target shifts as a whole, and
// media imported again into their folder keep their unsaved changes and their selection.

#include "shell/AppController.h"
#include "shell/menus/MainMenus.h"
#include "shell/sheets/SheetManager.h"
#include "shell/sidebar/MoveSubmenu.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/window/MainWindow.h"

#include "filters/QuickSelections.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "tests/shell/ShellTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

#include <map>

using namespace shell_testing;

namespace {

MySinglePic* itemNamed(MySingleFolder& folder, const QString& name) {
    for (MySinglePic* pic : folder.sfPicDetails_fullArray()) {
        if (QFileInfo(pic->spPath()).fileName() == name) {
            return pic;
        }
    }
    return nullptr;
}

// Confirms the move's alert; true once no sheet is left.
bool confirmedMove(AppController& controller) {
    bool confirmed = false;
    return waitUntil(
        [&] {
            QDialog* open = controller.sheetManager()->currentSheet();
            if (auto* box = qobject_cast<QMessageBox*>(open);
                box && !confirmed && box->objectName() == QLatin1String("runConfirmation")) {
                confirmed = true;
                box->defaultButton()->click();
            }
            return confirmed && !controller.sheetManager()->hasSheet();
        },
        30000);
}

// Moves the preview origin's selection to the open folder at the list position, confirming the alert.
bool movedSelectionTo(AppController& controller, int position) {
    controller.perform(CommandId::MoveFiles, position);
    return confirmedMove(controller);
}

}   // namespace

// Kodak (2002) and Canon (December 2003) in one folder, Sony (December 2003) in another.
class MoveToFolderApp : public ::testing::Test {
protected:
    void SetUp() override {
        HV_REQUIRE_REAL_FIXTURES(fixtures);
        for (const auto& [folder, names] : {std::pair{"a", QStringList{"jpeg/Kodak.jpg", "jpeg/Canon.jpg"}},
                                            std::pair{"b", QStringList{"jpeg/Sony.jpg"}}}) {
            const QString path = m_dir.filePath(QLatin1String(folder));
            QDir().mkpath(path);
            for (const QString& name : names) {
                ASSERT_FALSE(testing_support::copyRealFixture(name, path).isEmpty()) << name.toStdString();
            }
        }
        controller.applicationDidFinishLaunching();
        controller.mainWindow()->resize(1400, 900);
        controller.openFolders({m_dir.filePath(QStringLiteral("a")), m_dir.filePath(QStringLiteral("b"))});
        ASSERT_TRUE(waitUntil([&] { return controller.timelinesController().source_full().size() == 3; }, 60000));
        ASSERT_TRUE(waitUntil([&] { return !controller.isAppBlocked(); }, 20000));
        const std::vector<MySingleFolder*> open = controller.theDataSource().droppedFolders();
        ASSERT_EQ(open.size(), 2u);
        from = open[0]->sfFolder() == QLatin1String("a") ? open[0] : open[1];
        to = from == open[0] ? open[1] : open[0];
        targetPosition = to == open[0] ? 0 : 1;
        selectFolderRow(controller, from == open[0] ? 0 : 1);
        ASSERT_TRUE(waitUntil([&] { return controller.selectedFolder() == from; }, 20000));
        kodak = itemNamed(*from, QStringLiteral("Kodak.jpg"));
        canon = itemNamed(*from, QStringLiteral("Canon.jpg"));
        ASSERT_TRUE(kodak && canon);
    }

    ShellEnvironment environment;
    QTemporaryDir m_dir;
    AppController controller;
    MySingleFolder* from = nullptr;
    MySingleFolder* to = nullptr;
    int targetPosition = 0;
    MySinglePic* kodak = nullptr;
    MySinglePic* canon = nullptr;
};

TEST_F(MoveToFolderApp, TheFoldersCountAndDateRangeFollowTheMovedItem) {
    const platform::OptionalDate kodakDate = kodak->dates().spDateTimeModified_sort();
    const platform::OptionalDate canonDate = canon->dates().spDateTimeModified_sort();
    ASSERT_EQ(from->sfPics(), 2);
    ASSERT_EQ(from->sfFrom(), kodakDate);
    ASSERT_EQ(to->sfPics(), 1);

    controller.timelinesController().timeline_previewOrigin().selectThumb(kodak);
    ASSERT_TRUE(movedSelectionTo(controller, targetPosition));

    ASSERT_TRUE(waitUntil([&] { return to->sfPics() == 2 && from->sfPics() == 1; }, 20000));
    EXPECT_EQ(from->sfFrom(), canonDate);
    EXPECT_EQ(from->sfTill(), canonDate);
    EXPECT_EQ(to->sfFrom(), kodakDate);
    EXPECT_TRUE(QFileInfo::exists(QDir(m_dir.filePath(QStringLiteral("b"))).filePath(QStringLiteral("Kodak.jpg"))));
}

// A move into a folder that ignores the files' metadata takes the item out of its camera quick selection and into
// the slideshow row.
TEST_F(MoveToFolderApp, AnItemMovedIntoAFolderIgnoringMetadataLeavesItsCameraRow) {
    QuickSelections& qs = controller.sidebarController()->quickSelections();
    const QString camera = QuickSelectionValueSets::cameraKey(*kodak);
    ASSERT_TRUE(qs.valueSets().cameras().contains(camera));
    ASSERT_EQ(qs.itemForKey(QStringLiteral("slideshowOnly")), nullptr);
    to->setIsEXIFIgnored(true);

    controller.timelinesController().timeline_previewOrigin().selectThumb(kodak);
    ASSERT_TRUE(movedSelectionTo(controller, targetPosition));
    ASSERT_TRUE(waitUntil([&] { return to->sfPics() == 2; }, 20000));
    EXPECT_TRUE(qs.valueSets().mediaWithTempIgnoredInfos().contains(kodak));
    EXPECT_FALSE(qs.valueSets().cameras().contains(camera));
    EXPECT_NE(qs.itemForKey(QStringLiteral("camera/") + QuickSelectionValueSets::cameraKey(*canon)), nullptr);
    EXPECT_NE(qs.itemForKey(QStringLiteral("slideshowOnly")), nullptr);
}

// The File menu sums up the selection and offers the other open folder, named with its parent directory; choosing it
// moves the file there.
TEST_F(MoveToFolderApp, TheFileMenuMovesTheSelectionToTheFolderItOffers) {
    controller.timelinesController().timeline_previewOrigin().selectThumb(kodak);
    QMenu* file = controller.menus()->menu(QStringLiteral("fileMenu"));
    ASSERT_NE(file, nullptr);
    Q_EMIT file->aboutToShow();
    const auto* summary = file->findChild<QAction*>(QStringLiteral("selectionSummaryItem"));
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->text(), controller.folderMenuItemTitle(18).value_or(QString()));
    EXPECT_TRUE(summary->text().endsWith(u':'));
    EXPECT_FALSE(summary->isEnabled());
    auto* move = file->findChild<QMenu*>(QStringLiteral("fileMoveMenu"));
    ASSERT_NE(move, nullptr);
    EXPECT_TRUE(move->menuAction()->isEnabled());
    Q_EMIT move->aboutToShow();
    ASSERT_EQ(move->actions().size(), 1);
    QAction* target = move->actions().constFirst();
    EXPECT_TRUE(target->isEnabled());
    EXPECT_EQ(target->property(move_submenu::kNameProperty).toString(), QStringLiteral("b"));
    EXPECT_EQ(target->property(move_submenu::kLocationProperty).toString(),
              QStringLiteral("   ") + QDir::cleanPath(m_dir.path()) + u'/');
    EXPECT_EQ(target->font().pointSizeF(), 14.0);

    target->trigger();
    ASSERT_TRUE(confirmedMove(controller));
    ASSERT_TRUE(waitUntil([&] { return to->sfPics() == 2 && from->sfPics() == 1; }, 20000));
    EXPECT_TRUE(QFileInfo::exists(QDir(m_dir.filePath(QStringLiteral("b"))).filePath(QStringLiteral("Kodak.jpg"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(m_dir.filePath(QStringLiteral("a"))).filePath(QStringLiteral("Kodak.jpg"))));

    // Opened again without a main item: nothing to move, the parent is off.
    controller.timelinesController().timeline_previewOrigin().selectThumb(nullptr);
    Q_EMIT file->aboutToShow();
    EXPECT_FALSE(move->menuAction()->isEnabled());
}

TEST_F(MoveToFolderApp, ItemsOnTheShelfLeaveItWhenTheTargetShiftsAsAWhole) {
    MyTimelinesController& timelines = controller.timelinesController();
    timelines.timeline_previewOrigin().selectThumb(kodak);
    // The shelf takes the selection (the whole folder, which shifts as a whole) and with it the focus.
    timelines.shelfMoveSelection();
    ASSERT_TRUE(waitUntil([&] { return timelines.source_allShelfs() && timelines.source_allShelfs()->contains(kodak); },
                          20000));
    ASSERT_TRUE(timelines.timeline_previewOrigin().isShelf());
    ASSERT_EQ(to->sfEditMode(), EditMode::Folder);
    const std::vector<MySinglePic*> moving = timelines.timeline_previewOrigin().sortedAllSelectedThumbsArray();
    ASSERT_FALSE(moving.empty());

    ASSERT_TRUE(movedSelectionTo(controller, targetPosition));

    ASSERT_TRUE(waitUntil([&] { return to->sfPics() == 1 + static_cast<int64_t>(moving.size()); }, 20000));
    const PicSet* held = timelines.source_allShelfs();
    for (MySinglePic* pic : moving) {
        EXPECT_TRUE(!held || !held->contains(pic)) << pic->spName().toStdString();
    }
}

// Two media changed one by one and not saved are changed on disk behind the application and imported again into
// their folder: they keep their unsaved date changes and come back as the multi-selection.
TEST_F(MoveToFolderApp, MediaImportedAgainKeepTheirDateChangesAndTheirSelection) {
    controller.changeEditMode(EditMode::SingleItem);
    ASSERT_TRUE(waitUntil([&] { return from->sfEditMode() == EditMode::SingleItem; }, 20000));
    std::map<QString, platform::OptionalDate> changed;
    for (MySinglePic* pic : {kodak, canon}) {
        pic->dates().updateSinglePicModificationBy(3 * 86400.0);
        changed[pic->spName()] = pic->dates().spDateTimeModified();
        ASSERT_NE(changed[pic->spName()], pic->dates().spDateTimeOriginal());
        QFile file(pic->spPath());
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("changed on disk");
        file.close();
        ASSERT_TRUE(fileState::isChangedOnDisk(pic->verification().updatedBundleUnchangedState()))
            << pic->spName().toStdString();
    }
    MyTimeline& timeline = controller.timelinesController().timeline_previewOrigin();
    timeline.selectThumb(kodak);
    timeline.setSelectedThumbs({kodak, canon});
    ASSERT_EQ(timeline.allSelectedThumbs(), (PicSet{kodak, canon}));

    controller.perform(CommandId::ReimportSelection, 0);

    // The items are built anew (perhaps where the old ones were): found again by name once both are unchanged.
    MySinglePic* newKodak = nullptr;
    MySinglePic* newCanon = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            newKodak = itemNamed(*from, QStringLiteral("Kodak.jpg"));
            newCanon = itemNamed(*from, QStringLiteral("Canon.jpg"));
            return newKodak && newCanon && newKodak->verification().bundleUnchangedState() == FileState::Unchanged &&
                   newCanon->verification().bundleUnchangedState() == FileState::Unchanged &&
                   !controller.isAppBlocked() && timeline.picSelection() != nullptr;
        },
        30000));
    EXPECT_EQ(newKodak->dates().spDateTimeModified(), changed[QStringLiteral("Kodak.jpg")]);
    EXPECT_EQ(newCanon->dates().spDateTimeModified(), changed[QStringLiteral("Canon.jpg")]);
    EXPECT_EQ(timeline.allSelectedThumbs(), (PicSet{newKodak, newCanon}));
}
