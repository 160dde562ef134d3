#include "fullscreen/FspFilterStatus.h"

#include "tests/fullscreen/FspTestTimers.h"

#include "platform/Localized.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <vector>

namespace {

QString text(const char* key) { return platform::localized(QLatin1String(key)); }

// The status texts and the countdown on the manual clock; what is shown, switched off and selected is recorded.
class FilterStatusScene {
public:
    FilterStatusScene()
        : timers(clock), engine(clock),
          status(FspFilterStatus::Hooks{[this] { return facts; }, [this](const QString& t) { shown.push_back(t); },
                                        [this](const QString& t) { countdown.push_back(t); }, [this] { ++removals; },
                                        [this] {
                                            ++filtersOff;
                                            // The views are rebuilt at once, before the first item shows: that
                                            // rebuild asks for the status with nothing visible yet.
                                            status.showFilterStatus();
                                            facts.anyVisible = true;
                                        },
                                        [this] { ++firstItemShown; }, timers.scheduler()}) {
        facts.previewInFront = true;
        facts.sidebarCollapsed = true;
    }
    void advance(double seconds) { timers.advance(seconds, engine); }

    FspManualClock clock;
    FspTestTimers timers;
    FspLayerEngine engine;
    FspFilterStatus::Facts facts;
    std::vector<QString> shown;
    std::vector<QString> countdown;
    int removals = 0;
    int filtersOff = 0;
    int firstItemShown = 0;
    FspFilterStatus status;
};

}   // namespace

TEST(FspFilterStatus, TextsNameTheFiltersTheSelectionAndTheList) {
    const QString off = text("slideshowState_filterOff");
    const QString selection = text("slideshowState_selection");
    const QString list = text("slideshowState_mediaList");
    struct Case {
        bool filterOn;
        int64_t multi;
        bool fromList;
        bool gridSelectionMode;
        QString expected;
    };
    const Case cases[] = {
        {false, 0, false, false, off},
        {true, 0, false, false, QStringLiteral("Keepers")},
        {true, 3, false, false, QStringLiteral("Keepers\n( %1 )").arg(selection)},
        {false, 0, true, false, QStringLiteral("%1\n( %2 )").arg(off, list)},
        // The selection wins over the list; the grid's selection mode names neither.
        {false, 2, true, false, QStringLiteral("%1\n( %2 )").arg(off, selection)},
        {true, 2, true, true, QStringLiteral("Keepers")},
    };
    for (const Case& c : cases) {
        FspFilterStatus::Facts facts;
        facts.filterOn = c.filterOn;
        facts.filtersName = QStringLiteral("Keepers");
        facts.multiSelectionCount = c.multi;
        facts.limitedFromList = c.fromList;
        facts.gridSelectionModeFront = c.gridSelectionMode;
        EXPECT_EQ(FspFilterStatus::filterStatusString(facts), c.expected)
            << c.filterOn << c.multi << c.fromList << c.gridSelectionMode;
    }

    FspFilterStatus::Facts facts;
    facts.openFoldersMediaWord = QStringLiteral("Photos");
    EXPECT_EQ(FspFilterStatus::allFilterStateString(facts),
              QStringLiteral("%1 Photos").arg(text("slideshowState_all")));
    facts.filterOn = true;
    facts.filtersName = QStringLiteral("Keepers");
    EXPECT_EQ(FspFilterStatus::allFilterStateString(facts),
              QStringLiteral("%1 Photos\n( Keepers )").arg(text("slideshowState_all")));
    facts.multiSelectionCount = 1200;
    facts.multiSelectionMediaType = 3;
    const QString count = QLocale::system().toString(1200);
    EXPECT_EQ(FspFilterStatus::selectionStatusString(facts),
              QStringLiteral("%1\n( %2 %3 )").arg(selection, count, text("importedMedia_type3")));
}

// Every item filtered out: "3", "2", "1" a second apart, then the filters switch off, the first item shows and the
// text goes.
TEST(FspFilterStatus, CountsDownThreeTwoOneThenSwitchesTheFiltersOff) {
    FilterStatusScene scene;
    scene.facts.anyVisible = false;
    scene.status.showFilterStatus();
    const auto number = [](int64_t n) { return text("filter_hidden_countDown").arg(n); };
    EXPECT_EQ(scene.countdown, std::vector<QString>{number(3)});
    EXPECT_TRUE(scene.status.isCountdownRunning());
    // A second call while it runs does not start it again.
    scene.advance(0.5);
    scene.status.showFilterStatus();
    scene.advance(0.55);
    EXPECT_EQ(scene.status.secondsLeft(), 2);
    scene.advance(1.0);
    EXPECT_EQ(scene.status.secondsLeft(), 1);
    EXPECT_EQ(scene.filtersOff, 0);
    scene.advance(1.0);
    EXPECT_EQ(scene.countdown, (std::vector<QString>{number(3), number(3), number(2), number(1)}));
    EXPECT_EQ(scene.filtersOff, 1);
    EXPECT_EQ(scene.firstItemShown, 1);
    EXPECT_EQ(scene.removals, 1);
    EXPECT_FALSE(scene.status.isCountdownRunning());
    scene.advance(3.0);
    EXPECT_EQ(scene.filtersOff, 1);
    EXPECT_EQ(scene.timers.pending(), 0u);
}

TEST(FspFilterStatus, AnItemBackOrTheFiltersEndingStopTheCountdown) {
    FilterStatusScene scene;
    scene.facts.anyVisible = false;
    scene.status.showFilterStatus();
    scene.advance(1.0);
    // The user chose another filter: an item shows, its text replaces the countdown.
    scene.facts.anyVisible = true;
    scene.facts.filterOn = true;
    scene.facts.filtersName = QStringLiteral("Movies");
    scene.status.showFilterStatus();
    EXPECT_EQ(scene.shown, std::vector<QString>{QStringLiteral("Movies")});
    scene.advance(5.0);
    EXPECT_EQ(scene.filtersOff, 0);
    EXPECT_EQ(scene.countdown.size(), 2u);

    scene.facts.anyVisible = false;
    scene.status.showFilterStatus();
    EXPECT_EQ(scene.status.secondsLeft(), 3);
    scene.status.endAllAreFiltered();
    EXPECT_EQ(scene.removals, 1);
    scene.advance(5.0);
    EXPECT_EQ(scene.filtersOff, 0);
    EXPECT_EQ(scene.status.secondsLeft(), 0);
}

TEST(FspFilterStatus, NothingWhileTheSidebarIsShownOrTheGridSelectsOrTheTextWasShownBeforeARemoval) {
    FilterStatusScene scene;
    scene.facts.anyVisible = false;
    scene.facts.sidebarCollapsed = false;
    scene.status.showFilterStatus();
    EXPECT_TRUE(scene.countdown.empty());
    // The sidebar hides: now the countdown starts.
    scene.facts.sidebarCollapsed = true;
    scene.status.sidebarDidHide();
    EXPECT_EQ(scene.countdown.size(), 1u);
    scene.status.endAllAreFiltered();

    scene.facts.anyVisible = true;
    scene.facts.gridSelectionModeFront = true;
    scene.status.showFilterStatus();
    EXPECT_TRUE(scene.shown.empty());
    scene.facts.gridSelectionModeFront = false;
    scene.status.rememberCurrentFilterStatusString();
    scene.status.showFilterStatus();
    EXPECT_TRUE(scene.shown.empty()) << "the same text as before the removal";
    scene.status.forgetRememberedFilterStatusString();
    scene.status.showFilterStatus();
    EXPECT_EQ(scene.shown, std::vector<QString>{text("slideshowState_filterOff")});
}

TEST(FspFilterStatus, OpeningShowsTheFiltersElseTheSelection) {
    FilterStatusScene scene;
    EXPECT_FALSE(scene.status.showSelectionAndOrFilterStatus());
    scene.facts.multiSelectionCount = 2;
    scene.facts.multiSelectionMediaType = 1;
    EXPECT_TRUE(scene.status.showSelectionAndOrFilterStatus());
    scene.facts.filterOn = true;
    scene.facts.filtersName = QStringLiteral("Keepers");
    EXPECT_TRUE(scene.status.showSelectionAndOrFilterStatus());
    ASSERT_EQ(scene.shown.size(), 2u);
    EXPECT_TRUE(scene.shown[0].startsWith(text("slideshowState_selection")));
    EXPECT_EQ(scene.shown[1], QStringLiteral("Keepers\n( %1 )").arg(text("slideshowState_selection")));
    scene.facts.previewInFront = false;
    EXPECT_FALSE(scene.status.showSelectionAndOrFilterStatus());
}
