#include "shell/datetime/AmbiguityAlternativeCommand.h"
#include "shell/AppController.h"

#include "media/item/MySinglePic.h"
#include "media/item/ItemZones.h"
#include "platform/UndoManager.h"

#include "tests/shell/ShellTestDoubles.h"

#include <gtest/gtest.h>

namespace {

struct Selection {
    MySinglePic single;
    MySinglePic master;
    MySinglePic partner;
    MySinglePic plain;

    explicit Selection(AppHub& hub)
        : single(hub, "single.jpg", DateSource::ExifOriginal, std::nullopt),
          master(hub, "pair.jpg", DateSource::ExifOriginal, std::nullopt),
          partner(hub, "pair.cr3", DateSource::ExifOriginal, std::nullopt),
          plain(hub, "plain.jpg", DateSource::ExifOriginal, std::nullopt) {
        single.zones().setDstAmbiguityAtImportState(DateKind::Original);
        master.zones().setDstAmbiguityAtImportState(DateKind::Original);
        partner.zones().setDstAmbiguityAtImportState(DateKind::Original);
        master.setBundleDependentImage(&partner);
    }
    std::vector<MySinglePic*> all() { return {&single, &master, &plain}; }
    std::vector<int64_t> reasons() const {
        return {single.zones().usesAltTimeAtAmbiguityReason(), master.zones().usesAltTimeAtAmbiguityReason(),
                partner.zones().usesAltTimeAtAmbiguityReason(), plain.zones().usesAltTimeAtAmbiguityReason()};
    }
};

}   // namespace

TEST(AmbiguityAlternativeCommand, TagsChooseWhichItemsChange) {
    shell_testing::ShellEnvironment environment;
    AppController hub;
    struct Case {
        int64_t tag;
        std::vector<int64_t> reasons;   // single, master, partner, plain
    };
    const Case cases[] = {
        {1, {1, 1, 1, 0}},   // every ambiguous item, single ones too
        {2, {0, 1, 0, 0}},   // main items of groups only
        {3, {0, 0, 1, 0}},   // partners of groups only
        {4, {0, 1, 1, 0}},   // complete groups
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Selection selection(hub);
        AmbiguityAlternativeCommand::useAmbiguityAlternative(c.tag, MenuItemState::Off, selection.all(),
                                                             &selection.master, *hub.uManager());
        EXPECT_EQ(selection.reasons(), c.reasons);
        hub.uManager()->removeAllActions();
    }
}

// With the item on, the first instant comes back; one undo restores every affected item together.
TEST(AmbiguityAlternativeCommand, OnTurnsBackAndOneUndoRestoresAll) {
    shell_testing::ShellEnvironment environment;
    AppController hub;
    Selection selection(hub);
    AmbiguityAlternativeCommand::useAmbiguityAlternative(1, MenuItemState::Mixed, selection.all(), &selection.single,
                                                         *hub.uManager());
    EXPECT_EQ(selection.reasons(), (std::vector<int64_t>{1, 1, 1, 0}));
    hub.uManager()->closeEventGroup();
    AmbiguityAlternativeCommand::useAmbiguityAlternative(1, MenuItemState::On, selection.all(), &selection.single,
                                                         *hub.uManager());
    EXPECT_EQ(selection.reasons(), (std::vector<int64_t>{0, 0, 0, 0}));
    hub.uManager()->undo();
    EXPECT_EQ(selection.reasons(), (std::vector<int64_t>{1, 1, 1, 0}));
    EXPECT_EQ(hub.uManager()->redoActionName(), "Daylight-Saving Time Choice");
    hub.uManager()->removeAllActions();
}
