// The tracks list's context menu by tag: which items show for the affected tracks, their titles, and the keys every
// acting item carries.
#include "tracks/TracksMenus.h"

#include "platform/Localized.h"

#include <gtest/gtest.h>

using namespace tracks_menu;

namespace {

QString menuTitleOf(const sidebar::MenuModel& menu, int tag) {
    const sidebar::MenuItemModel* item = menu.itemWithTag(tag);
    return item ? item->title : QStringLiteral("<none>");
}

QString menuText(const char* name) { return platform::localized(QLatin1String(name)); }

}   // namespace

TEST(TracksMenus, LinkTitlesByTracksFoldersAndRows) {
    struct Case {
        int tracks;
        int folders;
        bool single;
        bool compound;
        QString title;
    };
    const std::vector<Case> cases{
        {1, 1, true, false, menuText("trackLink_add_ss_ss")},
        {1, 1, true, true, menuText("trackLink_add_ss_sm")},
        {1, 1, false, false, menuText("trackLink_add_ss_ms")},
        {1, 1, false, true, menuText("trackLink_add_ss_mm")},
        {3, 1, false, false, menuText("trackLink_add_ms_s").arg(3)},
        {3, 1, false, true, menuText("trackLink_add_ms_m").arg(3)},
        {1, 2, true, true, menuText("trackLink_add_sm_s").arg(2)},
        {1, 2, false, true, menuText("trackLink_add_sm_m").arg(2)},
        {2, 3, false, true, menuText("trackLink_add_mm").arg(2).arg(3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(linkTitle(QStringLiteral("trackLink_add_"), c.tracks, c.folders, c.single, c.compound), c.title)
            << c.tracks << " " << c.folders << " " << c.single << " " << c.compound;
    }
}

// One unlinked track on a single folder: link "ss_ss", no unlink. Two rows of which one is linked: link "ss_ms" and
// unlink "ss_ms". Restore titles by the number of corrected tracks.
TEST(TracksMenus, ItemsForTheAffectedTracks) {
    Facts facts;
    facts.hasTracks = true;
    facts.affected = {"a"};
    facts.activeCount = 1;
    facts.memberLinks = {QSet<QString>{}};
    sidebar::MenuModel menu = contextMenu(facts);
    EXPECT_EQ(menuTitleOf(menu, kLink), menuText("trackLink_add_ss_ss"));
    EXPECT_FALSE(menu.containsTag(kUnlink));
    EXPECT_FALSE(menu.containsTag(kRestoreTime));
    EXPECT_EQ(menuTitleOf(menu, kEditTime), menuText("trackTimeEdit_s"));
    EXPECT_EQ(menuTitleOf(menu, kRemove), menuText("trackDelete_s"));

    facts.affected = {"a", "b"};
    facts.activeCount = 2;
    facts.memberLinks = {QSet<QString>{"b"}};
    facts.corrected = 1;
    menu = contextMenu(facts);
    EXPECT_EQ(menuTitleOf(menu, kLink), menuText("trackLink_add_ss_ms"));
    EXPECT_EQ(menuTitleOf(menu, kUnlink), menuText("trackLink_remove_ss_ms"));
    EXPECT_EQ(menuTitleOf(menu, kRestoreTime), menuText("trackTimeRestore_sm"));
    EXPECT_EQ(menuTitleOf(menu, kEditTime), menuText("trackTimeEdit_m").arg(2));
    EXPECT_EQ(menuTitleOf(menu, kRemove), menuText("trackDelete_m").arg(2));
    facts.corrected = 2;
    EXPECT_EQ(menuTitleOf(contextMenu(facts), kRestoreTime), menuText("trackTimeRestore_m").arg(2));
    facts.activeCount = 1;   // one of the two is invalid
    EXPECT_EQ(menuTitleOf(contextMenu(facts), kEditTime), menuText("trackTimeEdit_m_s"));
}

// A right click on a row outside a selection of others: the menu names the clicked track only, offers no time edit,
// and every acting item carries that track's key, never a row.
TEST(TracksMenus, ItemsCarryTrackKeys) {
    Facts facts;
    facts.hasTracks = true;
    facts.focusKey = QStringLiteral("c");
    facts.focusAllIn = false;
    facts.affected = {"c"};
    facts.activeCount = 1;
    facts.clickedOutsideSelection = true;
    facts.memberLinks = {QSet<QString>{"c"}};
    const sidebar::MenuModel menu = contextMenu(facts);
    EXPECT_FALSE(menu.containsTag(kEditTime));
    ASSERT_TRUE(menu.containsTag(kShow));
    ASSERT_TRUE(menu.containsTag(kShowWithFolders));
    EXPECT_TRUE(menu.itemWithTag(kShowWithFolders)->alternate);
    for (const sidebar::MenuItemModel& item : menu.items) {
        if (item.command) {
            EXPECT_EQ(keysOf(item.represented), QStringList{"c"}) << item.tag;
        }
    }
    facts.focusIsVisible = true;
    facts.focusAllIn = true;
    const sidebar::MenuModel visible = contextMenu(facts);
    EXPECT_FALSE(visible.containsTag(kShow));
    EXPECT_TRUE(visible.containsTag(kSelectMedium));
    EXPECT_FALSE(visible.containsTag(kSelectMediumWithFolders));
}

// Nothing affected: only "select all" while there are tracks; the link submenu lists unlinked tracks by key.
TEST(TracksMenus, NothingAffected) {
    Facts facts;
    EXPECT_TRUE(contextMenu(facts).items.empty());
    facts.hasTracks = true;
    facts.unlinkedTracks = {{"x", "01   track x  0", false}};
    const sidebar::MenuModel menu = contextMenu(facts);
    EXPECT_TRUE(menu.containsTag(kSelectAll));
    ASSERT_TRUE(menu.containsTag(kLinkMenu));
    ASSERT_EQ(menu.itemWithTag(kLinkMenu)->submenu.size(), 1u);
    EXPECT_EQ(keysOf(menu.itemWithTag(kLinkMenu)->submenu.front().represented), QStringList{"x"});
    EXPECT_FALSE(menu.containsTag(kRemove));
}

// The media link submenu from the selected media: the hint alone without linked tracks or linked media with a
// location of their own; one link item with its state while no medium keeps its own location apart; the submenu of
// the two ways to link otherwise; the unlink item's state beside them; no action to link without linked tracks.
TEST(TracksMenus, MediaLinkSubmenuBySelection) {
    const MediumLink plain{false, TrackLink::Unlinked, false};   // takes part
    const MediumLink prevented{false, TrackLink::Unlinked, true};   // no own location, kept out
    const MediumLink ownApart{true, TrackLink::Unlinked, false};   // own location, not linked
    const MediumLink ownLinked{true, trackLink::fromNumber(2), false};   // own location, replaced by the tracks
    struct Case {
        const char* name;
        std::vector<MediumLink> selection;
        int linkedTracks;
        std::vector<int> tags;   // the shown items
        int linkState;   // item 1's state, or item 2's
        int unlinkState;
        bool linkAction;   // item 1 (or 2.1) acts
        bool ignoringAction;   // item 2.0 acts
    };
    const std::vector<Case> cases = {
        {"no tracks, no own locations", {plain, prevented}, 0, {0}, 0, 0, false, false},
        {"no tracks, a linked own location", {ownLinked}, 0, {1, 3}, 1, 0, false, false},
        {"all take part", {plain, plain}, 2, {1, 3}, 1, 0, true, false},
        {"all kept out", {prevented}, 1, {1, 3}, 0, 1, true, false},
        {"some kept out", {plain, prevented}, 1, {1, 3}, -1, -1, true, false},
        {"own location apart, others kept out", {ownApart, prevented}, 1, {2, 3}, 0, 1, true, true},
        {"own location apart, others take part", {ownApart, plain}, 1, {2, 3}, -1, -1, true, false},
    };
    for (const Case& c : cases) {
        const std::vector<MediaLinkItem> items = mediaLinkMenu(c.selection, c.linkedTracks);
        std::vector<int> tags;
        for (const MediaLinkItem& item : items) {
            tags.push_back(item.tag);
        }
        EXPECT_EQ(tags, c.tags) << c.name;
        if (c.tags.size() < 2) {
            EXPECT_FALSE(items.front().command) << c.name;
            continue;
        }
        const MediaLinkItem& link = items.front();
        EXPECT_EQ(link.state, c.linkState) << c.name;
        EXPECT_EQ(items.back().state, c.unlinkState) << c.name;
        EXPECT_EQ(items.back().kind, 3) << c.name;
        if (link.tag == 1) {
            EXPECT_EQ(link.command.has_value(), c.linkAction) << c.name;
        } else {
            ASSERT_EQ(link.submenu.size(), 2u) << c.name;
            EXPECT_EQ(link.submenu[0].command.has_value(), c.ignoringAction) << c.name;
            EXPECT_EQ(link.submenu[1].command.has_value(), c.linkAction) << c.name;
            EXPECT_EQ(link.submenu[0].kind, 1) << c.name;
            EXPECT_EQ(link.submenu[1].kind, 2) << c.name;
        }
    }
}
