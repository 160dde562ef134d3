// The outline's selection: the filter set it yields, the rules for the "noFilter" row, group rows and empty
// selections, locks, the rating filter's toggle and templates, the short names, and the saved state.

#include "tests/filters/FiltersTestSupport.h"

#include "platform/Localized.h"

#include <gtest/gtest.h>

using filters_testing::QuickSelectionsFixture;

namespace {

QString selectionText(const char* key) { return platform::localized(QLatin1String(key)); }

const QString kKeepers = QStringLiteral("rating/keepers");
const QString kNeutrals = QStringLiteral("rating/neutrals");
const QString kRejects = QStringLiteral("rating/rejects");
const QString kCamA = QStringLiteral("camera/A");
const QString kCamB = QStringLiteral("camera/B");
const QString kNoFilter = QStringLiteral("noFilter");

// Cameras A, B and C; keepers among A and C, a reject on B.
struct RatedFixture : QuickSelectionsFixture {
    RatedFixture() {
        a1 = item(QStringLiteral("A"));
        a2 = item(QStringLiteral("A"));
        b1 = item(QStringLiteral("B"));
        c1 = item(QStringLiteral("C"));
        a1->setIsKeeper(true);
        c1->setIsKeeper(true);
        b1->setIsRejected(true);
        registerAll();
    }
    MySinglePic *a1, *a2, *b1, *c1;
};

}   // namespace

TEST(QuickSelectionSelection, FilterSetOfTheSelectedRows) {
    RatedFixture f;
    EXPECT_EQ(f.selectedKeys(), std::vector<QString>{kNoFilter});
    EXPECT_FALSE(f.qs().selectedPicsToFilter().has_value());

    // Rows of one type widen, types narrow: (A ∪ B) ∩ keepers.
    f.userSelectKeys({kCamA});
    EXPECT_EQ(f.selectedKeys(), std::vector<QString>{kCamA});   // choosing a row replaces the "noFilter" row
    f.userSelectKeys({kCamA, kCamB, kKeepers});
    EXPECT_EQ(f.qs().selectedPicsToFilter(), PicSet{f.a1});
    EXPECT_GE(f.sourceRebuilds, 2);

    // The same selection again does nothing.
    const int rebuilds = f.sourceRebuilds;
    f.userSelectKeys({kCamA, kCamB, kKeepers});
    EXPECT_EQ(f.sourceRebuilds, rebuilds);

    // The user cannot add "noFilter" to other rows; code can, and then nothing is restricted.
    f.userSelectKeys({kCamA, kNoFilter});
    EXPECT_EQ(f.selectedKeys(), (std::vector<QString>{kKeepers, kCamA, kCamB}));
    f.qs().selectRows({0, f.qs().rowForKey(kCamA)}, false);
    EXPECT_FALSE(f.qs().selectedPicsToFilter().has_value());

    // Group rows are not selectable; an empty proposal falls back to "noFilter" unless an empty filter is allowed.
    f.userSelectKeys({kCamA});
    f.userSelectKeys({QStringLiteral("camera")});
    EXPECT_EQ(f.selectedKeys(), std::vector<QString>{kCamA});
    f.qs().userSelect({});
    EXPECT_EQ(f.selectedKeys(), std::vector<QString>{kNoFilter});
}

TEST(QuickSelectionSelection, LocksKeepRowsSelected) {
    RatedFixture f;
    f.userSelectKeys({kCamA});
    MyFiltersItem* camA = f.qs().itemForKey(kCamA);
    EXPECT_TRUE(camA->showLock);
    f.qs().toggleRowLock(camA);
    ASSERT_TRUE(camA->isLocked);

    f.userSelectKeys({kCamB});
    EXPECT_EQ(f.selectedKeys(), (std::vector<QString>{kCamA, kCamB}));
    EXPECT_EQ(f.qs().selectedPicsToFilter(), (PicSet{f.a1, f.a2, f.b1}));

    // A click on "noFilter" alone lets every locked row go and hides the lock buttons.
    f.userSelectKeys({kNoFilter});
    EXPECT_EQ(f.selectedKeys(), std::vector<QString>{kNoFilter});
    EXPECT_FALSE(f.qs().itemForKey(kCamA)->showLock);
    // The lock went with the selection: chosen again, the row gives way to the next choice.
    f.userSelectKeys({kCamA});
    EXPECT_FALSE(f.qs().itemForKey(kCamA)->isLocked);
    f.userSelectKeys({kCamB});
    EXPECT_EQ(f.selectedKeys(), std::vector<QString>{kCamB});
    f.userSelectKeys({kNoFilter});

    // Collapsing the group of the only selected rows selects "noFilter" and releases their locks.
    f.userSelectKeys({kCamB});
    f.qs().toggleRowLock(f.qs().itemForKey(kCamB));
    f.qs().collapse(f.qs().itemForKey(QStringLiteral("camera")));
    EXPECT_EQ(f.selectedKeys(), std::vector<QString>{kNoFilter});
    EXPECT_FALSE(f.qs().itemForKey(kCamB)->isLocked);
}

TEST(QuickSelectionSelection, ReloadKeepsSelectionOrEmptiesTheFilter) {
    RatedFixture f;
    f.userSelectKeys({kCamB});
    f.qs().toggleRowLock(f.qs().itemForKey(kCamB));
    f.qs().prepareFullRefresh();
    EXPECT_EQ(f.selectedKeys(), std::vector<QString>{kCamB});
    EXPECT_TRUE(f.qs().itemForKey(kCamB)->isLocked);
    EXPECT_EQ(f.qs().filterSelectionsState(), (QVariantMap{{kCamB, true}}));

    EXPECT_TRUE(f.qs().canDisableFilters());
    // The selected value goes away: nothing is shown, and the countdown to switch the filters off starts. The
    // user may switch them off at once.
    f.qs().removeFixedValuesFor({f.b1}, true);
    EXPECT_TRUE(f.selectedKeys().empty());
    ASSERT_TRUE(f.qs().selectedPicsToFilter().has_value());
    EXPECT_TRUE(f.qs().selectedPicsToFilter()->empty());
    EXPECT_EQ(f.countdowns, 1);
    EXPECT_FALSE(f.qs().hasActiveFilterSelection());
    EXPECT_TRUE(f.qs().canDisableFilters());
    f.qs().disableFilters();
    EXPECT_EQ(f.selectedKeys(), std::vector<QString>{kNoFilter});
    EXPECT_FALSE(f.qs().canDisableFilters());
    EXPECT_EQ(f.qs().filterSelectionsState(), (QVariantMap{{kNoFilter, false}}));

    // Emptied again, a collapse of any group (not the one that held the value) brings the "noFilter" row back at
    // once, with every item shown.
    f.userSelectKeys({kCamA});
    f.qs().removeFixedValuesFor({f.a1, f.a2}, true);
    ASSERT_TRUE(f.selectedKeys().empty());
    f.qs().collapse(f.qs().itemForKey(QStringLiteral("rating")));
    EXPECT_EQ(f.selectedKeys(), std::vector<QString>{kNoFilter});
    EXPECT_FALSE(f.qs().selectedPicsToFilter().has_value());
}

TEST(QuickSelectionSelection, RatingFilterToggleRemembersRowsAndLocks) {
    RatedFixture f;
    // Nothing remembered, no stored option: keepers and neutrals, both locked.
    f.qs().toggleRatingFilter();
    EXPECT_EQ(f.selectedKeys(), (std::vector<QString>{kKeepers, kNeutrals}));
    EXPECT_TRUE(f.qs().itemForKey(kKeepers)->isLocked);
    EXPECT_TRUE(f.qs().itemForKey(kNeutrals)->isLocked);
    EXPECT_TRUE(f.qs().isNoRejectsActive());

    // Keepers locked, neutrals unlocked by hand (1 + 8 + 2 = 11), a camera row beside them: off and on again.
    f.qs().toggleRowLock(f.qs().itemForKey(kNeutrals));
    f.userSelectKeys({kKeepers, kNeutrals, kCamA});
    f.qs().toggleRatingFilter();
    EXPECT_EQ(f.qs().previousActiveRatingsType(), 11u);
    EXPECT_EQ(f.selectedKeys(), std::vector<QString>{kCamA});
    f.qs().toggleRatingFilter();
    EXPECT_EQ(f.selectedKeys(), (std::vector<QString>{kKeepers, kNeutrals, kCamA}));
    EXPECT_TRUE(f.qs().itemForKey(kKeepers)->isLocked);
    EXPECT_FALSE(f.qs().itemForKey(kNeutrals)->isLocked);

    // The keepers-only template, stored for the next time; choosing the checked template does nothing.
    f.qs().ratingFilterSelectTemplate(1, false);
    EXPECT_TRUE(f.qs().isKeepersOnlyActive());
    EXPECT_EQ(f.defaults.integerForKey(QStringLiteral("ratingFilterSelectedOption")), 1);
    f.qs().toggleRowLock(f.qs().itemForKey(kKeepers));
    f.qs().ratingFilterSelectTemplate(1, true);
    EXPECT_FALSE(f.qs().itemForKey(kKeepers)->isLocked);
    f.qs().ratingFilterNextTemplate();
    EXPECT_TRUE(f.qs().isNoRejectsActive());
    EXPECT_EQ(f.defaults.integerForKey(QStringLiteral("ratingFilterSelectedOption")), 0);
}

TEST(QuickSelectionSelection, NamesOfTheActiveSelections) {
    RatedFixture f;
    f.qs().valueSets().rebuildTimes(*platform::TimeZone::named(QStringLiteral("UTC")));
    f.qs().prepareFullRefresh();
    const QString year = QStringLiteral("time/1 - 2023");
    const struct {
        std::vector<QString> rows;
        QString name;
    } cases[] = {
        {{kNoFilter}, QString(QLatin1String(""))},
        {{kKeepers}, selectionText("sidebar_rating_1")},
        {{kKeepers, kNeutrals, kRejects}, selectionText("sidebar_filter_1")},
        {{kKeepers, kRejects, kCamA}, selectionText("sidebar_filter_2").arg(selectionText("sidebar_rating_6"))},
        {{kKeepers, kCamA, year}, selectionText("sidebar_filter_3").arg(selectionText("sidebar_rating_1")).arg(2)},
        {{kCamA, year, QStringLiteral("type/") + selectionText("quickSelections_typePic")},
         selectionText("sidebar_filter_4").arg(3)},
    };
    for (const auto& c : cases) {
        f.userSelectKeys({kNoFilter});
        f.userSelectKeys(c.rows);
        EXPECT_EQ(f.qs().currentFiltersNameOfType(0), c.name) << c.rows.front().toStdString();
        EXPECT_EQ(f.qs().currentFiltersNameOfType(1), c.name);
    }
}

TEST(QuickSelectionSelection, SavedStateComesBack) {
    RatedFixture f;
    f.userSelectKeys({kCamA, kKeepers});
    f.qs().toggleRowLock(f.qs().itemForKey(kKeepers));
    f.qs().collapse(f.qs().itemForKey(QStringLiteral("type")));
    const QVariantMap selections = f.qs().filterSelectionsState();
    const QVariantMap expanded = f.qs().filterExpandedState();
    EXPECT_EQ(selections, (QVariantMap{{kCamA, false}, {kKeepers, true}}));
    EXPECT_EQ(expanded.value(QStringLiteral("type")), QVariant(false));

    RatedFixture g;
    g.qs().rebuildFilterSelectionsState(selections, expanded);
    EXPECT_EQ(g.selectedKeys(), (std::vector<QString>{kKeepers, kCamA}));
    EXPECT_TRUE(g.qs().itemForKey(kKeepers)->isLocked);
    EXPECT_FALSE(g.qs().itemForKey(QStringLiteral("type"))->isExpanded.value_or(true));
    EXPECT_EQ(g.qs().selectedPicsToFilter(), PicSet{g.a1});

    // Keys inside a collapsed group are dropped: nothing left selects "noFilter" during a restore.
    RatedFixture h;
    h.qs().rebuildFilterSelectionsState({{kCamA, true}}, {{QStringLiteral("camera"), false}});
    EXPECT_EQ(h.selectedKeys(), std::vector<QString>{kNoFilter});
}
