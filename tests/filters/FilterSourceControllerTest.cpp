// The filter controller: the final predicate it gives the shown source, the rating filter, templates chosen and
// saved, and the changes of item values that make it rebuild.

#include "filters/FilterSourceController.h"
#include "filters/PredicateForms.h"
#include "platform/ArchivedPropertyTree.h"
#include "platform/RegisteredDefaults.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

namespace {

struct ControllerFixture {
    explicit ControllerFixture(bool available = true) {
        platform::RegisteredDefaults::registerAll(defaults);
        defaults.setValue(QStringLiteral("reEnableLegacyExtendedFilterThatMightEndUpNotWorkingAnyReleaseNow"),
                          available);
        hooks.rebuildSource = [this](int option, bool optimized) {
            EXPECT_TRUE(optimized);
            rebuilds.push_back(option);
        };
        hooks.zone = [] { return *platform::TimeZone::named(QStringLiteral("UTC")); };
        hooks.isVqsFspModeFront = [this] { return fullScreen; };
        hooks.disableQuickSelections = [this] { ++quickSelectionsOff; };
    }
    FilterSourceController& controller() {
        if (!made) {
            made = std::make_unique<FilterSourceController>(defaults, hooks);
        }
        return *made;
    }
    QString finalFormat() {
        const auto& p = controller().filter_finalPredicate();
        return p ? p->format() : QStringLiteral("<nil>");
    }
    void set(const char* key, const QVariant& value) { defaults.setValue(QString::fromLatin1(key), value); }

    platform::UserDefaults defaults;
    FilterSourceController::Hooks hooks;
    std::unique_ptr<FilterSourceController> made;
    std::vector<int> rebuilds;
    bool fullScreen = false;
    int quickSelectionsOff = 0;
};

Predicate readRow(const char* text) { return *Predicate::parse(QString::fromUtf8(text)); }

TEST(FilterSourceControllerTest, FinalPredicateFromEditorFilterSwitchAndRatingFilter) {
    ControllerFixture f;
    FilterSourceController& c = f.controller();
    // The untouched editor: no source predicate, and with the filter on a final one asking for any name.
    f.set("isFilterActive", true);
    EXPECT_FALSE(c.filter_sourcePredicate());
    EXPECT_EQ(f.finalFormat(), QStringLiteral("spDisplayName !=[cd] \"\""));

    c.editorDidChange(Predicate::andOf({readRow("spName CONTAINS[cd] \"img\""), readRow("filter_miscState ==[cd] 1")}));
    EXPECT_EQ(f.finalFormat(), QStringLiteral("(spDisplayName CONTAINS[c] \"img\") AND (filter_miscState_1 ==[cd] 1)"));
    EXPECT_EQ(c.filter_sourcePredicate()->format(),
              QStringLiteral("(spName CONTAINS[cd] \"img\") AND (filter_miscState ==[cd] 1)"));
    // The separate rating filter comes first.
    f.set("isRatingFilterActive", true);
    f.set("ratingFilterSelectedOption", 1);
    c.didChangePredicate();
    EXPECT_EQ(f.finalFormat(), QStringLiteral("(filter_rating == 1) AND ((spDisplayName CONTAINS[c] \"img\") AND "
                                              "(filter_miscState_1 ==[cd] 1))"));
    // The editor off: the rating filter alone, by its option.
    f.set("isFilterActive", false);
    EXPECT_EQ(f.finalFormat(), QStringLiteral("filter_rating == 1"));
    f.set("ratingFilterSelectedOption", 0);
    c.didChangePredicate();
    EXPECT_EQ(f.finalFormat(), QStringLiteral("filter_rating != -1"));
    ASSERT_FALSE(f.rebuilds.empty());
    EXPECT_EQ(f.rebuilds.back(), 1);
    // Switching everything off also switches the quick selections off.
    c.disableFilters();
    EXPECT_EQ(f.finalFormat(), QStringLiteral("<nil>"));
    EXPECT_EQ(f.quickSelectionsOff, 1);
}

TEST(FilterSourceControllerTest, WithoutTheExtendedFilterNoPredicateIsComputed) {
    ControllerFixture f(false);
    f.set("areFiltersCombined", true);
    f.set("isFilterActive", true);
    f.set("isRatingFilterActive", true);
    FilterSourceController& c = f.controller();
    EXPECT_FALSE(f.defaults.boolForKey(QStringLiteral("areFiltersCombined")));
    c.editorDidChange(Predicate::andOf({readRow("filter_mediaType ==[cd] 1")}));
    EXPECT_EQ(f.finalFormat(), QStringLiteral("<nil>"));
    EXPECT_FALSE(c.filter_sourcePredicate());
    EXPECT_FALSE(f.rebuilds.empty());   // the change still rebuilds the source
}

// A date row's range is a day (hour, week ...) on the host's clock: after the host's zone changed, the final
// predicate covers the day of the new zone. A filter that tests no date is left alone.
TEST(FilterSourceControllerTest, DateRangesFollowTheHostsZone) {
    ControllerFixture f;
    QString zone = QStringLiteral("Asia/Tokyo");
    f.hooks.zone = [&zone] { return *platform::TimeZone::named(zone); };
    FilterSourceController& c = f.controller();
    f.set("isFilterActive", true);
    // "not equal to" (code 5): the day around 2024-05-01 10:30 UTC, on Tokyo's clock and then on UTC's.
    const Predicate sameDay =
        Predicate::andOf({readRow("filter_dateTimeModified !=[cd] CAST(736252200.000000, \"NSDate\")")});
    c.editorDidChange(sameDay);
    const QString tokyoDay = f.finalFormat();
    zone = QStringLiteral("UTC");
    c.editorDidChange(sameDay);
    ASSERT_TRUE(f.finalFormat().contains(QLatin1String("filter_dateTimeModified >=")));
    ASSERT_NE(f.finalFormat(), tokyoDay);

    const size_t rebuilds = f.rebuilds.size();
    zone = QStringLiteral("Asia/Tokyo");
    c.hostZoneDidChange();
    EXPECT_EQ(f.finalFormat(), tokyoDay);
    EXPECT_EQ(f.rebuilds.size(), rebuilds + 1);

    c.editorDidChange(Predicate::andOf({readRow("filter_mediaType ==[cd] 1")}));
    const size_t withoutDates = f.rebuilds.size();
    zone = QStringLiteral("UTC");
    c.hostZoneDidChange();
    EXPECT_EQ(f.rebuilds.size(), withoutDates);
}

TEST(FilterSourceControllerTest, TemplatesChosenSavedAndDeleted) {
    ControllerFixture f;
    f.set("areFiltersCombined", true);
    FilterSourceController& c = f.controller();
    // The registered templates, the rating ones included while the filters are combined.
    ASSERT_EQ(c.templates().all().size(), 4U);
    ASSERT_EQ(c.listedTemplates().size(), 4U);
    EXPECT_EQ(c.selectedTag(), FilterSourceController::kEmptyTag);
    EXPECT_FALSE(c.currentFilterName());

    // Choosing template 4 (movies) switches the filter on and filters.
    c.templateSelectionChanged(4);
    EXPECT_TRUE(f.defaults.boolForKey(QStringLiteral("isFilterActive")));
    EXPECT_EQ(c.selectedTag(), 4);
    EXPECT_EQ(f.finalFormat(), QStringLiteral("filter_mediaType ==[cd] 1"));
    EXPECT_EQ(c.currentFilterName(), c.templates().find(4)->name);
    // Template 3's state row becomes the item's state key.
    c.templateSelectionChanged(3);
    EXPECT_EQ(f.finalFormat(), QStringLiteral("filter_miscState_6 ==[cd] 1"));

    // An edited predicate is unsaved; saved, it is a new template under the next key.
    c.editorDidChange(Predicate::andOf({readRow("spName BEGINSWITH[cd] \"DSC\"")}));
    EXPECT_EQ(c.selectedTag(), FilterSourceController::kUnsavedTag);
    EXPECT_EQ(c.currentFilterName(), QString());
    c.saveTemplate(QStringLiteral("Sony"));
    EXPECT_EQ(c.selectedTag(), 5);
    EXPECT_EQ(c.currentFilterName(), QStringLiteral("Sony"));
    // Stored, and read back by a new controller.
    {
        ControllerFixture g;
        g.defaults.setValue(QStringLiteral("filterTemplates"), f.defaults.value(QStringLiteral("filterTemplates")));
        EXPECT_TRUE(g.controller().templates().find(5));
    }
    // Deleting and keeping the filter: the predicate stays, unsaved, and its name is proposed again.
    c.deleteSelectedTemplate(false);
    EXPECT_FALSE(c.templates().find(5));
    EXPECT_EQ(c.selectedTag(), FilterSourceController::kUnsavedTag);
    EXPECT_EQ(f.finalFormat(), QStringLiteral("spDisplayName BEGINSWITH[c] \"DSC\""));
    EXPECT_EQ(c.proposedTemplateName(), QStringLiteral("Sony"));

    // Stepping through the listed templates wraps around.
    c.generalFilterSelectTemplate(c.listedTemplates().back().key.toLongLong());
    c.generalFilterStepTemplate(true);
    EXPECT_EQ(QString::number(c.selectedTag()), c.listedTemplates().front().key);
}

TEST(FilterSourceControllerTest, UnreadableStoredValuesCountAsAbsent) {
    ControllerFixture f;
    f.set("filterTemplates", QByteArray("\x00garbage", 8));
    const auto archived = platform::ArchivedPropertyTree::archivedData(
        QVariantMap{{QStringLiteral("compound"), QStringLiteral("AND")},
                    {QStringLiteral("subpredicates"), QVariantList{QStringLiteral("FUNCTION(spPath, 'x') == 1")}}});
    f.set("lastActiveFilterPredicate", QVariant(*archived));
    FilterSourceController& c = f.controller();
    EXPECT_TRUE(c.templates().all().empty());
    EXPECT_EQ(c.editorPredicate(), PredicateForms::emptyPredicate());
}

TEST(FilterSourceControllerTest, ItemChangesRebuildOnlyWhenTheFilterTestsThem) {
    ControllerFixture f;
    f.set("isFilterActive", true);
    FilterSourceController& c = f.controller();
    c.editorDidChange(Predicate::andOf({readRow("filter_miscState ==[cd] 2")}));   // the zone-change state only
    struct Case {
        const char* key;
        bool rebuilds;
    };
    for (const Case& k :
         {Case{"filter_miscState", false}, Case{"filter_miscState_1", false}, Case{"filter_dataSource", false},
          Case{"filter_miscState_2", true}, Case{"filter_rating", true}}) {
        f.rebuilds.clear();
        c.filterRelevantChangeWasMade(QString::fromLatin1(k.key));
        EXPECT_EQ(!f.rebuilds.empty(), k.rebuilds) << k.key;
    }
    c.editorDidChange(Predicate::andOf({readRow("filter_miscState ==[cd] 0")}));
    f.rebuilds.clear();
    c.filterRelevantChangeWasMade(QStringLiteral("filter_miscState_1"));
    EXPECT_EQ(f.rebuilds, (std::vector<int>{1}));

    // In the full-screen grid rating changes wait for one delayed rebuild; closing the preview applies it at once.
    f.fullScreen = true;
    f.rebuilds.clear();
    c.filterRelevantChangeWasMade(QStringLiteral("filter_rating"));
    c.filterRelevantChangeWasMade(QStringLiteral("filter_rating"));
    EXPECT_TRUE(f.rebuilds.empty());
    EXPECT_TRUE(c.isRefreshPending());
    c.endFilterTimerNow();
    EXPECT_EQ(f.rebuilds, (std::vector<int>{2}));
    c.filterRelevantChangeWasMade(QStringLiteral("filter_rating"));
    EXPECT_TRUE(testing_support::waitUntil([&f] { return f.rebuilds.size() == 2; }));
    EXPECT_FALSE(c.isRefreshPending());
}

}   // namespace

// A filter testing cameras or the presence of a location first has the values loaded that imports skipped; when some
// are still missing after the loading, the extended filter goes off. Other filters, a filter that is off and the
// relevant rating filter load nothing.
TEST(FilterSourceControllerTest, CameraAndLocationTestsLoadSkippedValuesFirst) {
    struct Case {
        const char* row;
        bool filterOn;
        bool loads;
    };
    const Case cases[] = {
        {"pivMakeModel ==[cd] \"Canon EOS 7D\"", true, true},
        {"filter_miscState ==[cd] 1", true, true},
        {"filter_miscState !=[cd] 1", true, true},
        {"filter_miscState ==[cd] 2", true, false},
        {"spName CONTAINS[cd] \"img\"", true, false},
        {"pivMakeModel ==[cd] \"Canon EOS 7D\"", false, false},
    };
    for (const Case& k : cases) {
        for (const bool stillMissing : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << k.row << (k.filterOn ? " on" : " off") << (stillMissing ? ", still missing" : ""));
            ControllerFixture f;
            bool missing = true;
            int loads = 0;
            int completed = 0;
            f.hooks.isAnyDataMissing = [&missing] { return missing; };
            f.hooks.loadMissingValues = [&](std::function<void()> done) {
                ++loads;
                missing = stillMissing;
                done();
                return true;
            };
            f.hooks.loadMissingImageValuesAtMainCompleted = [&completed] { ++completed; };
            FilterSourceController& c = f.controller();
            f.set("isFilterActive", k.filterOn);
            c.editorDidChange(Predicate::andOf({readRow(k.row)}));
            EXPECT_EQ(loads > 0, k.loads);
            EXPECT_EQ(completed, loads);
            EXPECT_EQ(c.isFilterActive(), k.filterOn && !(k.loads && stillMissing));
        }
    }
    // Nothing missing: no loading.
    ControllerFixture f;
    int loads = 0;
    f.hooks.isAnyDataMissing = [] { return false; };
    f.hooks.loadMissingValues = [&loads](std::function<void()>) { return ++loads > 0; };
    f.set("isFilterActive", true);
    f.controller().editorDidChange(Predicate::andOf({readRow("filter_miscState ==[cd] 1")}));
    EXPECT_EQ(loads, 0);
}
