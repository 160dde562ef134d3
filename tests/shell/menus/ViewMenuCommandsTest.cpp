#include "shell/menus/JumpMarkers.h"
#include "shell/menus/MenuItemCounterAddition.h"
#include "shell/menus/ViewMenuCommands.h"

#include <QtCore/QHash>

#include <tuple>

#include <gtest/gtest.h>

namespace {

struct Item {
    int64_t value = 0;
    [[nodiscard]] int64_t marker() const { return value; }
    void setMarker(int64_t m) { value = m; }
};

}   // namespace

// A marker moves from its holder to the marked item, the item's own other marker goes, and marking an item with the
// marker it carries clears it; the changed items are answered, the former holder first.
TEST(JumpMarkers, OneItemPerMarkerOneMarkerPerItem) {
    Item a, b, c;
    std::vector<Item*> items{&a, &b, &c};
    EXPECT_EQ(jump_markers::markPhoto(items, &a, 2), (std::vector<Item*>{&a}));
    EXPECT_EQ(jump_markers::markedPhotoWithTag(items, 2), &a);
    EXPECT_EQ(jump_markers::markPhoto(items, &b, 2), (std::vector<Item*>{&a, &b}));
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 2);
    // b moves from marker 2 to 4: marker 2 is free afterwards.
    EXPECT_EQ(jump_markers::markPhoto(items, &b, 4), (std::vector<Item*>{&b}));
    EXPECT_EQ(jump_markers::markedPhotoWithTag(items, 2), nullptr);
    EXPECT_EQ(jump_markers::markPhoto(items, &b, 4), (std::vector<Item*>{&b}));
    EXPECT_EQ(b.value, 0);
    // Outside 1 to 5 nothing changes.
    EXPECT_TRUE(jump_markers::markPhoto(items, &c, 0).empty());
    EXPECT_TRUE(jump_markers::markPhoto(items, &c, 6).empty());
    EXPECT_TRUE(jump_markers::markPhoto<Item>(items, nullptr, 1).empty());
    EXPECT_EQ(jump_markers::markedPhotoWithTag(items, 0), nullptr);

    c.value = 1;
    a.value = 3;
    EXPECT_EQ(jump_markers::slotStates<Item>(items, &c), (std::vector<int64_t>{1, 0, 2, 0, 0}));
    EXPECT_EQ(jump_markers::slotStates<Item>(items, nullptr), (std::vector<int64_t>{2, 0, 2, 0, 0}));
}

// The tag-carrying display settings: checked on the stored tag, stored only when it changes, disabled while the
// application is blocked; other commands are not theirs.
TEST(ViewMenuCommands, TheTagIsTheSetting) {
    QHash<QString, qint64> stored{{QStringLiteral("jumpMarkerSize"), 1}, {QStringLiteral("chapterThumbSize"), 1}};
    int writes = 0;
    view_menu::Settings settings;
    settings.integerForKey = [&](const QString& name) { return stored.value(name); };
    settings.store = [&](const QString& name, qint64 value) {
        stored[name] = value;
        ++writes;
    };
    const auto validate = [&](const char* action, qint64 tag, bool blocked) {
        MenuItemInfo item;
        item.action = QLatin1String(action);
        item.tag = tag;
        view_menu::Views views;
        views.isAppBlocked = blocked;
        return view_menu::validate(item, views, settings);
    };
    ASSERT_TRUE(validate("changeJumpMarkerSize:", 1, false));
    EXPECT_EQ(validate("changeJumpMarkerSize:", 1, false)->state, MenuItemState::On);
    EXPECT_EQ(validate("changeJumpMarkerSize:", 2, false)->state, MenuItemState::Off);
    EXPECT_TRUE(validate("changeJumpMarkerSize:", 2, false)->enabled);
    EXPECT_FALSE(validate("changeMovieChapterSize:", 0, true)->enabled);
    EXPECT_FALSE(validate("toggleTimeLabels:", 0, false).has_value());

    // The size that is set already changes nothing (the markers are not drawn again).
    EXPECT_FALSE(view_menu::perform(CommandId::ChangeJumpMarkerSize, 1, settings));
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(view_menu::perform(CommandId::ChangeJumpMarkerSize, 2, settings));
    EXPECT_EQ(stored.value(QStringLiteral("jumpMarkerSize")), 2);
    EXPECT_EQ(validate("changeJumpMarkerSize:", 2, false)->state, MenuItemState::On);
    EXPECT_TRUE(view_menu::perform(CommandId::ToggleShouldEnterFullscreenForSlideshow, 1, settings));
    EXPECT_EQ(stored.value(QStringLiteral("shouldEnterFullscreenForSlideshow")), 1);
    EXPECT_FALSE(view_menu::perform(CommandId::ToggleTimeLabels, 1, settings));
    EXPECT_EQ(writes, 2);
}

// The information popover's size is checked on the setting of where the popover shows (the grid's own while it shows
// its previews, else the main window's family) and can be chosen only while the popover shows outside the
// full-screen views; the dimming of non-keepers is checked while on and chosen only in the full-screen grid.
TEST(ViewMenuCommands, PopoverSizeAndNonKeepersFollowTheShownViews) {
    QHash<QString, qint64> stored{{QStringLiteral("usePopoverAltSize"), 1},
                                  {QStringLiteral("usePopoverAltSizeFullscreen"), 2},
                                  {QStringLiteral("usePopoverAltSizeVQS_STD"), 0}};
    view_menu::Settings settings;
    settings.integerForKey = [&](const QString& name) { return stored.value(name); };
    settings.storeBool = [&](const QString& name, bool value) { stored[name] = value ? 1 : 0; };
    struct Case {
        const char* name;
        bool prevs, fullScreen, fspFront, vqsFspFront, biv, blocked;
        const char* key;   // the setting the size items check
        bool sizeEnabled, dimEnabled;
        const char* titleKey;   // the size menu's first item, previews bar shown at the side
    };
    const Case cases[] = {
        {"timelines", false, false, false, false, true, false, "usePopoverAltSize", true, false,
         "infos_size_timeline_STD"},
        {"full screen", false, true, false, false, true, false, "usePopoverAltSizeFullscreen", true, false,
         "infos_size_timeline_FUS"},
        {"grid", true, false, false, false, true, false, "usePopoverAltSizeVQS_STD", true, false,
         "infos_size_prevs_STD"},
        {"no popover", false, false, false, false, false, false, "usePopoverAltSize", false, false,
         "infos_size_timeline_STD"},
        {"full-screen grid", true, true, true, true, true, false, "usePopoverAltSizeVQS_STD", false, true,
         "infos_size_prevs_FUS"},
        {"blocked", true, true, true, true, true, true, "usePopoverAltSizeVQS_STD", false, false,
         "infos_size_prevs_FUS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view_menu::Views views;
        views.isAnyPrevOpening = c.prevs;
        views.isFullscreen = c.fullScreen;
        views.isFspOrVqsFspInFront = c.fspFront;
        views.isVqsFspModeFront = c.vqsFspFront;
        views.isBivVisible = c.biv;
        views.isAppBlocked = c.blocked;
        views.gridInfoSizeKey = QStringLiteral("usePopoverAltSizeVQS_STD");
        EXPECT_EQ(view_menu::popoverSizeKey(views), QLatin1String(c.key));
        EXPECT_EQ(view_menu::infoSizeMenuTitleKey(views, true, 1), QLatin1String(c.titleKey));
        MenuItemInfo item;
        item.action = QStringLiteral("togglePopoverSize:");
        for (qint64 tag = 0; tag <= 2; ++tag) {
            item.tag = tag;
            const std::optional<MenuItemValidation> size = view_menu::validate(item, views, settings);
            ASSERT_TRUE(size);
            EXPECT_EQ(size->enabled, c.sizeEnabled);
            EXPECT_EQ(size->state, stored.value(QLatin1String(c.key)) == tag ? MenuItemState::On : MenuItemState::Off);
        }
        item.action = QStringLiteral("toggleNonKeepersDimming:");
        item.tag = 0;
        EXPECT_EQ(view_menu::validate(item, views, settings)->enabled, c.dimEnabled);
    }
    // Previews hidden, or shown below the grid: the size applies to the grid.
    view_menu::Views grid;
    grid.isAnyPrevOpening = true;
    EXPECT_EQ(view_menu::infoSizeMenuTitleKey(grid, false, 1), QStringLiteral("infos_size_grid_STD"));
    EXPECT_EQ(view_menu::infoSizeMenuTitleKey(grid, true, 0), QStringLiteral("infos_size_grid_STD"));

    MenuItemInfo dim;
    dim.action = QStringLiteral("toggleNonKeepersDimming:");
    EXPECT_EQ(view_menu::validate(dim, {}, settings)->state, MenuItemState::Off);
    view_menu::toggleNonKeepersDimming(settings);
    EXPECT_EQ(view_menu::validate(dim, {}, settings)->state, MenuItemState::On);
    view_menu::toggleNonKeepersDimming(settings);
    EXPECT_EQ(stored.value(QStringLiteral("vqsFspDimsNonKeepers")), 0);
}

// The grid's previews bar: its item says what it will do and is enabled only while the grid is in front (not the
// full-screen preview over the timelines, not the full-screen grid); the position items are checked on the stored
// position, which changes only to another one.
TEST(ViewMenuCommands, PreviewsBarShownHiddenAndPlaced) {
    QHash<QString, qint64> stored{{QStringLiteral("vqsSelectionArePreviewsVisible"), 1},
                                  {QStringLiteral("vqsPreviewBarPosition"), 0}};
    view_menu::Settings settings;
    settings.integerForKey = [&](const QString& name) { return stored.value(name); };
    settings.store = [&](const QString& name, qint64 value) { stored[name] = value; };
    settings.storeBool = [&](const QString& name, bool value) { stored[name] = value ? 1 : 0; };
    view_menu::Views grid;
    grid.isAnyPrevOpening = true;
    grid.isVqsSelectionModeFront = true;
    MenuItemInfo toggle;
    toggle.action = QStringLiteral("togglePreviewsBar:");
    MenuItemInfo bottom;
    bottom.action = QStringLiteral("togglePreviewsBarPosition:");
    EXPECT_EQ(view_menu::validate(toggle, grid, settings)->titleKey, QStringLiteral("vqs_previewsBar_hide"));
    view_menu::Views fullScreenPreview;
    fullScreenPreview.isAnyPrevOpening = true;
    view_menu::Views fullScreenGrid = fullScreenPreview;
    fullScreenGrid.isVqsFspModeFront = true;
    for (const auto& [views, enabled, name] :
         {std::tuple{grid, true, "grid"}, std::tuple{view_menu::Views{}, false, "timelines"},
          std::tuple{fullScreenPreview, false, "full-screen preview"},
          std::tuple{fullScreenGrid, false, "full-screen grid"}}) {
        EXPECT_EQ(view_menu::validate(toggle, views, settings)->enabled, enabled) << name;
        EXPECT_EQ(view_menu::validate(bottom, views, settings)->enabled, enabled) << name;
    }
    view_menu::togglePreviewsBar(settings);
    EXPECT_EQ(view_menu::validate(toggle, grid, settings)->titleKey, QStringLiteral("vqs_previewsBar_show"));

    MenuItemInfo side;
    side.action = QStringLiteral("togglePreviewsBarPosition:");
    side.tag = 1;
    EXPECT_EQ(view_menu::validate(side, grid, settings)->state, MenuItemState::Off);
    EXPECT_TRUE(view_menu::togglePreviewsBarPosition(1, settings));
    EXPECT_FALSE(view_menu::togglePreviewsBarPosition(1, settings));
    EXPECT_EQ(view_menu::validate(side, grid, settings)->state, MenuItemState::On);
}

// A counting title names the selected folders: "(folder)" for one folder (or none), "(3 folders)" for a compound of
// three; it is rebuilt only when the count changed since the last refresh.
TEST(MenuItemCounterAddition, TheTitleFollowsTheFolderCount) {
    MenuItemCounterAddition item(QStringLiteral("Time Zone Correction (*)…"));
    EXPECT_EQ(item.lastFolderCount(), -1);
    EXPECT_EQ(item.refreshTitle(0, false), QStringLiteral("Time Zone Correction (folder)…"));
    EXPECT_FALSE(item.refreshTitle(0, false).has_value());
    EXPECT_EQ(item.refreshTitle(3, true), QStringLiteral("Time Zone Correction (3 folders)…"));
    EXPECT_FALSE(item.refreshTitle(3, true).has_value());
    EXPECT_EQ(item.refreshTitle(2, true), QStringLiteral("Time Zone Correction (2 folders)…"));
    EXPECT_EQ(item.lastFolderCount(), 2);
    EXPECT_EQ(item.originalTitle(), QStringLiteral("Time Zone Correction (*)…"));
}
