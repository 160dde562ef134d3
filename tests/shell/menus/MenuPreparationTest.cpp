// Submenus prepared as they open: the Edit menu's align submenu over a selection whose neighbours share a second,
// the strip's daylight-saving ambiguity submenu over the selection; the trash entry and Select All as they validate.

#include "folders/MediaTypeTexts.h"
#include "shell/AppController.h"
#include "shell/menus/MenuItemValidation.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/timeline/StripMenuPresenter.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/shell/ShellTestDoubles.h"

#include "shell/window/MainWindow.h"

#include "platform/Localized.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidgetAction>

#include <gtest/gtest.h>

#include <optional>

using namespace shell_testing;

namespace {

// Three stills, the first two taken in the same second, open and chosen in the sidebar.
struct ThreeStills {
    ShellEnvironment environment;
    QTemporaryDir dir;
    AppController controller;
    std::vector<MySinglePic*> shown;

    bool open() {
        const char* const stamps[] = {"2024:06:01 12:00:00", "2024:06:01 12:00:00", "2024:06:01 12:05:00"};
        for (int i = 0; i < 3; ++i) {
            if (still_testing::writeFile(dir.path(), QStringLiteral("IMG_%1.JPG").arg(i),
                                         still_testing::jpegTaken(stamps[i]))
                    .isEmpty()) {
                return false;
            }
        }
        if (!launchedWithOneSelectedFolder(controller, dir.path()) ||
            !waitUntil([&] { return origin().sortedVisibleThumbsFromSelectedFolder().size() == 3; })) {
            return false;
        }
        shown = origin().sortedVisibleThumbsFromSelectedFolder();
        return true;
    }
    MyTimeline& origin() { return controller.timelinesController().timeline_previewOrigin(); }
    void select(MySinglePic* a, MySinglePic* b) {
        origin().multiSelectionReplaceAll(PicSet{a, b});
        origin().setPicSelectionSilent(a);
    }
};

QMenu* submenuTitled(const QMenu& menu, const QString& title) {
    for (QAction* item : menu.actions()) {
        if (item->menu() && item->text() == title) {
            return item->menu();
        }
    }
    return nullptr;
}

QString alignEntryTitle(const QMenu& menu, int index) {
    int seen = 0;
    for (QAction* item : menu.actions()) {
        if (!item->isSeparator() && !qobject_cast<QWidgetAction*>(item) && seen++ == index) {
            return item->text();
        }
    }
    return {};
}

}   // namespace

// Two selected neighbours of the same second: the warning comes once however often the menu opens, the entry that
// separates them is retitled and the two that keep them together are marked; a selection without such neighbours
// takes it all back.
TEST(EditMenuPreparation, AlignMenuWarnsOfIdenticalSeconds) {
    ThreeStills stills;
    ASSERT_TRUE(stills.open());
    AppController& controller = stills.controller;
    const std::vector<MySinglePic*>& shown = stills.shown;
    auto* align = controller.mainWindow()->findChild<QMenu*>(QStringLiteral("alignMenu"));
    ASSERT_NE(align, nullptr);
    const auto select = [&](MySinglePic* a, MySinglePic* b) { stills.select(a, b); };
    const auto warnings = [&] {
        return align->findChildren<QWidgetAction*>(QStringLiteral("alignIdenticalTimesWarning")).size();
    };
    const QString minimizing = platform::localized(QStringLiteral("alignByMinimizingGaps"));

    select(shown[0], shown[1]);
    Q_EMIT align->aboutToShow();
    Q_EMIT align->aboutToShow();
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(alignEntryTitle(*align, 1), platform::localized(QStringLiteral("alignByMinimizingGapsAlt")));
    EXPECT_TRUE(alignEntryTitle(*align, 2).endsWith(QStringLiteral(" (*)")));
    EXPECT_TRUE(alignEntryTitle(*align, 3).endsWith(QStringLiteral(" (*)")));
    EXPECT_FALSE(alignEntryTitle(*align, 3).endsWith(QStringLiteral(" (*) (*)")));

    select(shown[0], shown[2]);
    Q_EMIT align->aboutToShow();
    EXPECT_EQ(warnings(), 0);
    EXPECT_EQ(alignEntryTitle(*align, 1), minimizing);
    EXPECT_EQ(alignEntryTitle(*align, 2), platform::localized(QStringLiteral("alignByFileName")));
    EXPECT_EQ(alignEntryTitle(*align, 3), platform::localized(QStringLiteral("alignByReversing")));
    EXPECT_TRUE(align->findChildren<QAction*>(QStringLiteral("alignIdenticalTimesSeparator")).isEmpty());
    EXPECT_FALSE(align->actions().constLast()->isSeparator());
}

// One ambiguous still in a selection of two: the submenu counts one file and offers the earlier time, unchecked;
// choosing it makes the still use the earlier time, and the submenu made again shows the choice checked.
TEST(StripMenuPreparation, AmbiguitySubmenuCountsAndChoosesForTheSelection) {
    ThreeStills stills;
    ASSERT_TRUE(stills.open());
    MySinglePic* ambiguous = stills.shown[0];
    ambiguous->zones().setDstAmbiguityAtImportState(DateKind::Original);
    stills.select(ambiguous, stills.shown[2]);
    const QString title = platform::localized(QStringLiteral("ambiguityCorrection_mainMenu_selection"));
    const auto optionOf = [&](QMenu& menu) -> QAction* {
        QMenu* sub = submenuTitled(menu, title);
        return sub ? sub->findChild<QAction*>(QStringLiteral("useAmbiguityAlternative1")) : nullptr;
    };

    std::unique_ptr<QMenu> menu(
        strip_menu_presenter::menuFor(stills.controller.stripMenus(), stills.origin(), ambiguous, false, nullptr));
    ASSERT_NE(menu, nullptr);
    QMenu* sub = submenuTitled(*menu, title);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(menuTitles(sub).value(0),
              QStringLiteral("%1 (1 %2):")
                  .arg(platform::localized(QStringLiteral("ambiguityCorrection_subMenu_all")),
                       platform::localized(QStringLiteral("ambiguityCorrection_subMenu_file"))));
    QAction* option = optionOf(*menu);
    ASSERT_NE(option, nullptr);
    EXPECT_FALSE(option->isChecked());
    option->trigger();
    EXPECT_NE(ambiguous->zones().usesAltTimeAtAmbiguityReason(), 0);

    std::unique_ptr<QMenu> again(
        strip_menu_presenter::menuFor(stills.controller.stripMenus(), stills.origin(), ambiguous, false, nullptr));
    ASSERT_NE(again, nullptr);
    QAction* checked = optionOf(*again);
    ASSERT_NE(checked, nullptr);
    EXPECT_TRUE(checked->isChecked());
}

namespace {

// The enabled state of the strip item menu's entry titled by the key, or nothing without such an entry.
std::optional<bool> stripEntryEnabled(ThreeStills& stills, MySinglePic* pic, const char* titleKey) {
    std::unique_ptr<QMenu> menu(
        strip_menu_presenter::menuFor(stills.controller.stripMenus(), stills.origin(), pic, false, nullptr));
    if (!menu) {
        return std::nullopt;
    }
    const QString title = platform::localized(QLatin1String(titleKey));
    for (QAction* item : menu->actions()) {
        if (item->text() == title) {
            return item->isEnabled();
        }
    }
    return std::nullopt;
}

}   // namespace

// A selection in a strip can go to the Trash from the item's menu as long as one of its files is still on disk.
TEST(StripMenuPreparation, MoveToTrashStaysOfferedUntilEverySelectedFileIsMissing) {
    ThreeStills stills;
    ASSERT_TRUE(stills.open());
    ASSERT_TRUE(shownAndActive(stills.controller.mainWindow()));
    ASSERT_TRUE(waitUntil([&] { return !stills.controller.isAppBlocked(); }));
    MySinglePic* first = stills.shown[0];
    MySinglePic* last = stills.shown[2];
    stills.select(first, last);
    EXPECT_EQ(stripEntryEnabled(stills, first, "menu_moveToTrash"), true);
    first->verification().setFileUnchangedState(MySinglePic::FileState::Missing);
    EXPECT_EQ(stripEntryEnabled(stills, first, "menu_moveToTrash"), true);
    last->verification().setFileUnchangedState(MySinglePic::FileState::Missing);
    EXPECT_EQ(stripEntryEnabled(stills, first, "menu_moveToTrash"), false);

    // A single selected item whose file is there again.
    first->verification().setFileUnchangedState(MySinglePic::FileState::Unchanged);
    stills.origin().multiSelectionReplaceAll(PicSet{});
    stills.origin().setPicSelectionSilent(first);
    EXPECT_EQ(stripEntryEnabled(stills, first, "menu_moveToTrash"), true);
}

// Select All and Invert Selection work on a strip with the keys in a folder changed item by item, and not in a folder
// changed as a whole.
TEST(EditMenuPreparation, SelectAllFollowsTheFoldersModeAndTheKeys) {
    ThreeStills stills;
    ASSERT_TRUE(stills.open());
    AppController& controller = stills.controller;
    ASSERT_TRUE(shownAndActive(controller.mainWindow()));
    ASSERT_TRUE(waitUntil([&] { return !controller.isAppBlocked(); }));
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    auto* strip = controller.mainWindow()->findChild<MyTimelineView*>();
    ASSERT_NE(strip, nullptr);
    strip->setFocus();
    ASSERT_TRUE(waitUntil([&] { return controller.mainWindow()->focusWidget() == strip; }));
    const auto enabled = [&](const char* action) {
        MenuItemInfo item;
        item.action = QLatin1String(action);
        return controller.validateMenuItem(item).enabled;
    };
    struct Case {
        EditMode mode;
        bool enabled;
    };
    for (const Case& c : {Case{EditMode::SingleItem, true}, Case{EditMode::Folder, false}}) {
        folder->setSfEditMode(c.mode);
        EXPECT_EQ(enabled("selectAll:"), c.enabled) << "mode " << editMode::number(c.mode);
        EXPECT_EQ(enabled("invertSelection:"), c.enabled) << "mode " << editMode::number(c.mode);
    }
}

namespace {

// The entry of a menu titled by the key, or none.
QAction* entryTitled(const QMenu& menu, const char* titleKey) {
    const QString title = platform::localized(QLatin1String(titleKey));
    for (QAction* item : menu.actions()) {
        if (item->text() == title) {
            return item;
        }
    }
    return nullptr;
}

}   // namespace

// The date items of the strip's item menu act on the selection as the Edit menu's do: the align submenu reverses the
// dates of the selection's ends, Reset Date Changes gives the item its date back, Add Missing Date Tags marks the
// tags for the save and its counterpart takes that back. Each entry shows only while it has something to do.
TEST(StripMenuPreparation, DateItemsRunTheirCommands) {
    ThreeStills stills;
    ASSERT_TRUE(stills.open());
    AppController& controller = stills.controller;
    controller.changeEditMode(EditMode::SingleItem);
    const std::vector<MySinglePic*>& shown = stills.shown;
    const platform::Date first = *shown[0]->dates().spDateTimeModified_sort();
    const platform::Date last = *shown[2]->dates().spDateTimeModified_sort();
    ASSERT_NE(first, last);
    const auto menuOf = [&](MySinglePic* pic) {
        return std::unique_ptr<QMenu>(
            strip_menu_presenter::menuFor(controller.stripMenus(), stills.origin(), pic, false, nullptr));
    };

    stills.select(shown[0], shown[2]);
    std::unique_ptr<QMenu> menu = menuOf(shown[0]);
    ASSERT_NE(menu, nullptr);
    const auto resetItemOf = [](const QMenu& in, const MySinglePic* pic) {
        // The item names the clicked item's kind of media.
        const QString title = MediaTypeTexts::stringByAddingMediaTypeTo(
            platform::localized(QStringLiteral("thumbCM_resetItemDates")), pic, true);
        EXPECT_FALSE(title.contains(QLatin1String(MediaTypeTexts::kPlaceholder)));
        const QList<QAction*> items = in.actions();
        const auto found = std::find_if(items.begin(), items.end(), [&](QAction* a) { return a->text() == title; });
        return found == items.end() ? nullptr : *found;
    };
    EXPECT_EQ(resetItemOf(*menu, shown[0]), nullptr);
    QMenu* align = submenuTitled(*menu, platform::localized(QStringLiteral("thumbCM_alignSelection")));
    ASSERT_NE(align, nullptr);
    ASSERT_TRUE(align->menuAction()->isEnabled());
    QAction* reverse = entryTitled(*align, "alignByReversing");
    ASSERT_NE(reverse, nullptr);
    ASSERT_TRUE(reverse->isEnabled());
    reverse->trigger();
    EXPECT_EQ(*shown[0]->dates().spDateTimeModified_sort(), last);
    EXPECT_EQ(*shown[2]->dates().spDateTimeModified_sort(), first);

    stills.origin().multiSelectionReplaceAll(PicSet{});
    stills.origin().setPicSelectionSilent(shown[0]);
    menu = menuOf(shown[0]);
    QAction* reset = resetItemOf(*menu, shown[0]);
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(reset->isEnabled());
    reset->trigger();
    EXPECT_EQ(*shown[0]->dates().spDateTimeModified_sort(), first);
    EXPECT_EQ(*shown[2]->dates().spDateTimeModified_sort(), first);   // the other end keeps its change

    // The still holds its capture date alone: the other two date tags can be added by the save.
    ASSERT_TRUE(shown[0]->inPlaceSave().areBundleExifDateTimeTagsAddable());
    ASSERT_FALSE(shown[0]->inPlaceSave().shouldBundleAddExifDateTimeTags());
    menu = menuOf(shown[0]);
    EXPECT_EQ(entryTitled(*menu, "thumbCM_keepExifDateTags"), nullptr);
    QAction* add = entryTitled(*menu, "thumbCM_addExifDateTags");
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isEnabled());
    add->trigger();
    EXPECT_TRUE(shown[0]->inPlaceSave().shouldBundleAddExifDateTimeTags());
    menu = menuOf(shown[0]);
    QAction* keep = entryTitled(*menu, "thumbCM_keepExifDateTags");
    ASSERT_NE(keep, nullptr);
    ASSERT_TRUE(keep->isEnabled());
    keep->trigger();
    EXPECT_FALSE(shown[0]->inPlaceSave().shouldBundleAddExifDateTimeTags());
}

// Remove Location Changes shows on an item whose place was moved, gives the selected items their places back, and is
// gone once nothing is left to take back.
TEST(StripMenuPreparation, RemoveLocationChangesRunsItsCommand) {
    ThreeStills stills;
    ASSERT_TRUE(stills.open());
    AppController& controller = stills.controller;
    controller.changeEditMode(EditMode::SingleItem);
    const std::vector<MySinglePic*>& shown = stills.shown;
    const auto menuOf = [&](MySinglePic* pic) {
        return std::unique_ptr<QMenu>(
            strip_menu_presenter::menuFor(controller.stripMenus(), stills.origin(), pic, false, nullptr));
    };
    stills.select(shown[0], shown[1]);
    std::unique_ptr<QMenu> menu = menuOf(shown[0]);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entryTitled(*menu, "thumbCM_removeLocationChanges"), nullptr);

    // Both selected items are moved from where they were taken; the third keeps its move.
    for (MySinglePic* pic : shown) {
        pic->location().setGpsLat(48.0);
        pic->location().setGpsLong(11.0);
        pic->location().setGpsLatOld(48.0);
        pic->location().setGpsLongOld(11.0);
        pic->location().updateCoord(MySinglePic::Coordinate{50.0, 10.0}, true, true, std::nullopt);
        ASSERT_TRUE(pic->changeStates().hasGroupLocationChangeExcludingTrackLink());
    }
    menu = menuOf(shown[0]);
    QAction* remove = entryTitled(*menu, "thumbCM_removeLocationChanges");
    ASSERT_NE(remove, nullptr);
    ASSERT_TRUE(remove->isEnabled());
    remove->trigger();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(waitUntil([&] { return !shown[i]->changeStates().hasGroupLocationChangeExcludingTrackLink(); }))
            << i;
        EXPECT_EQ(shown[i]->location().gpsLat(), 48.0) << i;
        EXPECT_EQ(shown[i]->location().gpsLong(), 11.0) << i;
    }
    EXPECT_TRUE(shown[2]->changeStates().hasGroupLocationChangeExcludingTrackLink());
    EXPECT_EQ(shown[2]->location().gpsLat(), 50.0);
    menu = menuOf(shown[0]);
    EXPECT_EQ(entryTitled(*menu, "thumbCM_removeLocationChanges"), nullptr);
}
