#include "shell/window/toolbar/ToolbarModel.h"

#include <gtest/gtest.h>

using namespace ToolbarModel;

TEST(ToolbarModel, IdentifierListsOfBothToolbars) {
    EXPECT_EQ(allowedItemIdentifiers(false).size(), 15);
    EXPECT_EQ(allowedItemIdentifiers(true).size(), 20);
    EXPECT_EQ(defaultItemIdentifiers(false).size(), 21);
    EXPECT_EQ(defaultItemIdentifiers(true).size(), 26);
    EXPECT_EQ(immovableItemIdentifiers(), QStringList{kSidebarToggle});
    // The folder UI's two sub-items appear only inside its group.
    EXPECT_FALSE(allowedItemIdentifiers(true).contains(kEditMode));
    EXPECT_FALSE(defaultItemIdentifiers(true).contains(kFolderUI));
    EXPECT_FALSE(defaultItemIdentifiers(false).contains(kMapZoom));
}

TEST(ToolbarModel, ConfigurationFollowsTheSidebar) {
    const QStringList collapsed = itemIdentifiersForSidebar(true, true);
    EXPECT_FALSE(collapsed.contains(kSidebarCM));
    EXPECT_TRUE(collapsed.contains(kFolderUIGroup));
    EXPECT_TRUE(collapsed.contains(kMapCM));
    const QStringList expanded = itemIdentifiersForSidebar(true, false);
    EXPECT_TRUE(expanded.contains(kSidebarCM));
    EXPECT_FALSE(expanded.contains(kFolderUIGroup));
    EXPECT_FALSE(expanded.contains(kMapCM));
    const QVariantMap configuration = configurationForSidebar(false, true);
    EXPECT_EQ(configuration.size(), 6);
    EXPECT_EQ(configuration.value("TB Item Identifiers").toStringList(), itemIdentifiersForSidebar(false, true));
    EXPECT_EQ(configuration.value("TB Default Item Identifiers").toStringList(), allowedItemIdentifiers(false));
    EXPECT_EQ(configuration.value("TB Display Mode").toInt(), 2);
    EXPECT_FALSE(isKnownItem(kMapFilter));
    EXPECT_TRUE(isMapItem(kMapCM));
    EXPECT_FALSE(isMapItem(kPrevsBarTracking));
}

TEST(ToolbarModel, MultiModeSymbol) {
    EXPECT_EQ(multiModeSymbol(false, false, 1), "rectangle.split.1x2");
    EXPECT_EQ(multiModeSymbol(false, false, 2), "rectangle.split.1x2.fill");
    EXPECT_EQ(multiModeSymbol(true, false, 1), "rectangle.split.2x1");
    EXPECT_EQ(multiModeSymbol(true, true, 2), "rectangle.split.1x2.fill");
}

TEST(ToolbarModel, EditModeItemServesAsCancelButtonOnlyBetweenOneAndFive) {
    using Effect = EditModeItemState::Effect;
    EditModeItemState item;
    // 2, 3 or 4 before any 1 do nothing.
    EXPECT_EQ(item.changeMode(2), Effect::None);
    EXPECT_EQ(item.changeMode(4), Effect::None);
    EXPECT_EQ(item.changeMode(5), Effect::None);
    EXPECT_EQ(item.changeMode(1), Effect::EnterCancelMode);
    // A second 1 shows the button again without binding it a second time.
    EXPECT_EQ(item.changeMode(1), Effect::Show);
    EXPECT_EQ(item.changeMode(3), Effect::Disable);
    EXPECT_EQ(item.changeMode(2), Effect::Enable);
    EXPECT_EQ(item.changeMode(4), Effect::Hide);
    EXPECT_EQ(item.changeMode(7), Effect::None);
    EXPECT_EQ(item.changeMode(5), Effect::LeaveCancelMode);
    EXPECT_FALSE(item.isCancelMode());
}
