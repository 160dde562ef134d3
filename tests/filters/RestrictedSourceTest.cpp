// The part of the open media the views show: none while they show everything; the full-screen preview's starting
// multi-selection; the shelf's or the timeline's media; the selected folders of a list limited to them.

#include "filters/RestrictedSource.h"

#include "media/item/MySinglePic.h"
#include "tests/media/MediaTestDoubles.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Media {
    Media() {
        for (int i = 0; i < 6; ++i) {
            owned.push_back(std::make_unique<MySinglePic>(media_testing::neutralHub(), QStringLiteral("N%1.JPG").arg(i),
                                                          DateSource::ExifOriginal,
                                                          platform::Date::fromSecondsSince1970(1'700'000'000 + i)));
            all.push_back(owned.back().get());
        }
        shelf = {all[4], all[5]};
    }
    std::vector<std::unique_ptr<MySinglePic>> owned;
    std::vector<MySinglePic*> all;
    PicSet shelf;

    RestrictedSourceFacts facts() const {
        RestrictedSourceFacts f;
        f.selectedFolderCount = 1;
        f.openFolderCount = 1;
        f.allShelfs = &shelf;
        f.fullWithoutShelfs = {all[0], all[1], all[2], all[3]};
        f.selectedFolderMedia = {all[0], all[1]};
        return f;
    }
};

}   // namespace

TEST(RestrictedSource, TypesAndSets) {
    const Media m;
    struct Case {
        const char* name;
        std::function<void(RestrictedSourceFacts&)> set;
        int type;   // -1: none
        PicSet pics;
    };
    const Case cases[] = {
        {"everything shown", [](RestrictedSourceFacts&) {}, -1, {}},
        {"one of two folders, list hidden", [](RestrictedSourceFacts& f) { f.openFolderCount = 2; }, -1, {}},
        {"one of two folders in the visible list",
         [](RestrictedSourceFacts& f) {
             f.openFolderCount = 2;
             f.listVisible = true;
         },
         10,
         {m.all[0], m.all[1]}},
        {"two of three folders in the visible list",
         [](RestrictedSourceFacts& f) {
             f.selectedFolderCount = 2;
             f.openFolderCount = 3;
             f.listVisible = true;
         },
         20,
         {m.all[0], m.all[1]}},
        {"the list beside a grid split of another kind",
         [](RestrictedSourceFacts& f) {
             f.openFolderCount = 2;
             f.listVisible = true;
             f.gridSplitType = SplitType::GridAndList;
         },
         -1,
         {}},
        {"full screen over a multi-selection",
         [&m](RestrictedSourceFacts& f) {
             f.fullScreen = true;
             f.fullScreenStartMultiSelection = PicSet{m.all[1], m.all[2]};
             f.multiSelectionCount = 2;
         },
         1,
         {m.all[1], m.all[2]}},
        {"full screen without a selection or limit", [](RestrictedSourceFacts& f) { f.fullScreen = true; }, -1, {}},
        {"shelf mode with the map shown",
         [](RestrictedSourceFacts& f) {
             f.shelfed = true;
             f.listOrMapVisible = true;
         },
         2,
         {m.all[0], m.all[1], m.all[2], m.all[3]}},
        {"the shelf itself, the grid's selection mode visible",
         [](RestrictedSourceFacts& f) {
             f.shelfed = true;
             f.listOrMapVisible = true;
             f.timelineIsShelf = true;
             f.gridSelectionModeVisible = true;
         },
         3,
         {m.all[4], m.all[5]}},
        {"a limited list in shelf mode",
         [](RestrictedSourceFacts& f) {
             f.openFolderCount = 2;
             f.listVisible = true;
             f.listOrMapVisible = true;
             f.shelfed = true;
         },
         12,
         {m.all[0], m.all[1]}},
    };
    for (const Case& c : cases) {
        RestrictedSourceFacts facts = m.facts();
        c.set(facts);
        const std::optional<RestrictedSource> source = restricted_source::compute(facts);
        if (c.type < 0) {
            EXPECT_FALSE(source.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(source.has_value()) << c.name;
        EXPECT_EQ(source->type, c.type) << c.name;
        EXPECT_EQ(source->pics, c.pics) << c.name;
    }
    RestrictedSource restriction{10, {m.all[0], m.all[1]}};
    EXPECT_EQ(restricted_source::countWithin(PicSet{m.all[1], m.all[2], m.all[3]}, restriction), 1u);
}
