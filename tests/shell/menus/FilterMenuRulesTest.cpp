#include "shell/menus/FilterMenuRules.h"

#include <gtest/gtest.h>

namespace {

MenuItemInfo itemOf(CommandId command) {
    MenuItemInfo item;
    item.action = QString(commandName(command));
    return item;
}

}   // namespace

// The filter menu's entries by the facts they read: the quick selections' switch is off while the keys go elsewhere
// (unless the filter window is the key one) and while nothing narrows the media; the extended filter's switch is off
// while the keys go elsewhere only when no grid shows its previews; every entry is off while a sheet is up.
TEST(FilterMenuRules, EachEntryFollowsItsOwnRule) {
    using F = filter_menu::Facts;
    struct Case {
        const char* name;
        F facts;
        bool expressSwitch;
        bool generalSwitch;
        bool others;
    };
    const F free{.canDisableQuickSelections = true};
    const auto with = [&free](auto change) {
        F f = free;
        change(f);
        return f;
    };
    const Case cases[] = {
        {"keys at the selection", free, true, true, true},
        {"keys elsewhere", with([](F& f) { f.isWindowOrKeyBlocked = true; }), false, false, true},
        {"keys elsewhere, a grid shows its previews",
         with([](F& f) { f.isWindowOrKeyBlocked = f.isAnyPrevOpening = true; }), false, true, true},
        {"the filter window is key", with([](F& f) { f.isWindowOrKeyBlocked = f.isFilterWindowKey = true; }), true,
         true, true},
        {"nothing narrows the media", with([](F& f) { f.canDisableQuickSelections = false; }), false, true, true},
        {"a sheet is up", with([](F& f) { f.isAppBlocked = true; }), false, false, false},
        {"a sheet is up over the filter window",
         with([](F& f) { f.isAppBlocked = f.isFilterWindowKey = f.isAnyPrevOpening = true; }), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(filter_menu::validate(itemOf(CommandId::DeactivateExpressFilter), c.facts)->enabled, c.expressSwitch);
        EXPECT_EQ(filter_menu::validate(itemOf(CommandId::ToggleGeneralFilter), c.facts)->enabled, c.generalSwitch);
        for (const CommandId other : {CommandId::CustomizeFilter, CommandId::GeneralFilterSelectTemplate,
                                      CommandId::GeneralFilterNextTemplate, CommandId::GeneralFilterPreviousTemplate}) {
            EXPECT_EQ(filter_menu::validate(itemOf(other), c.facts)->enabled, c.others)
                << QString(commandName(other)).toStdString();
        }
    }
    // Items of other menus are not the filter menu's to decide.
    EXPECT_FALSE(filter_menu::validate(itemOf(CommandId::ToggleRatingFilter), free).has_value());
    EXPECT_FALSE(filter_menu::validate(MenuItemInfo{}, free).has_value());
}
