#include "shell/sidebar/ImportProgressDisplay.h"
#include "shell/window/dimming/DimmOverlay.h"
#include "shell/window/dimming/DimmOverlayState.h"
#include "shell/window/dimming/DimmProgress.h"

#include "platform/Localized.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

TEST(ImportProgressDisplayTest, AbortButtonAndIndicators) {
    struct Case {
        int64_t count;
        bool abortable;
        bool reimport;
        bool shown;
    };
    const Case cases[] = {
        {1, false, false, false},
        {2, false, false, true},
        {1, true, false, true},
        {3, true, true, false},
    };
    for (const Case& c : cases) {
        ImportProgressDisplay display;
        const std::vector<int> posted = display.validateImportProgressUI(c.count, c.abortable, c.reimport);
        EXPECT_EQ(display.isAbortShown(), c.shown) << c.count << c.abortable << c.reimport;
        EXPECT_EQ(posted.back(), c.shown ? 2 : 4);
        EXPECT_TRUE(display.sidebarBar().visible);
        EXPECT_EQ(display.counterText(), QString::number(c.count));
    }

    ImportProgressDisplay display;
    display.setupProgressBar(10);
    display.setupProgressBar(0);   // changes nothing
    EXPECT_EQ(display.sidebarBar().maximum, 10);
    EXPECT_EQ(display.folderBar().maximum, 10);
    display.validateImportProgressUI(1, true, false);
    display.advanceProgressBar(2);
    display.advanceProgressBar(1);
    EXPECT_EQ(display.folderBar().value, 3);
    // The last folder: bar hidden at half strength, counter hidden, the toolbar's item back (5).
    const std::vector<int> posted = display.validateImportProgressUI(0, false, false);
    EXPECT_EQ(posted.front(), 5);
    EXPECT_FALSE(display.sidebarBar().visible);
    EXPECT_EQ(display.sidebarBar().alpha, 0.5);
    EXPECT_FALSE(display.isCounterVisible());
    display.clearProgressBar();
    EXPECT_EQ(display.sidebarBar().value, 0);
}

TEST(ImportProgressDisplayTest, DimmingFrameSpansBothTimelines) {
    ImportProgressDisplay::PositioningInputs inputs;
    inputs.contentFrame = QRect(0, 0, 1200, 800);
    inputs.firstTimeline = QRect(250, 100, 900, 200);
    inputs.secondTimeline = QRect(250, 320, 900, 200);
    inputs.sidebarWidth = 250;
    EXPECT_EQ(ImportProgressDisplay::dimmViewPositioningFrame(inputs), QRect(0, 100, 900, 420));
    inputs.secondTimeline.reset();
    EXPECT_EQ(ImportProgressDisplay::dimmViewPositioningFrame(inputs), QRect(0, 100, 900, 200));
    inputs.folderBarVisible = false;
    EXPECT_EQ(ImportProgressDisplay::dimmViewPositioningFrame(inputs), QRect(-250, 0, 1200, 800));
}

TEST(DimmOverlayStateTest, ProgressContentAndRemoval) {
    // An empty overlay asked for while none is shown adds nothing and leaves the focus alone; removing then does
    // nothing.
    DimmOverlayState state;
    DimmOverlayState::Effects effects = state.addEmptyDimmView(true);
    EXPECT_FALSE(state.isDimmViewVisible());
    EXPECT_FALSE(effects.rememberFocus);
    EXPECT_TRUE(effects.disableSearchBar);
    effects = state.removeDimmView(true, {});
    EXPECT_FALSE(effects.changed);
    EXPECT_FALSE(effects.clearStandardBlocked);

    // With progress: spinner turning, text shown, the focus kept once; a cancel is remembered until removal.
    effects = state.addDimmView();
    EXPECT_TRUE(state.isDimmViewVisible());
    EXPECT_TRUE(effects.rememberFocus);
    EXPECT_TRUE(state.isSpinnerRunning());
    EXPECT_TRUE(state.isLabelVisible());
    EXPECT_FALSE(state.isCancelVisible());   // left to the caller
    state.enableCancel(1);
    EXPECT_EQ(state.cancelTitleKey(), QStringLiteral("dimmProgress_dropUnsaved"));
    state.cancel();
    EXPECT_TRUE(state.isDimmCanceled());
    EXPECT_FALSE(state.isCancelVisible());
    state.enableCancel(2);
    EXPECT_EQ(state.cancelTitleKey(), QStringLiteral("dimmProgress_dropUnloaded"));
    EXPECT_FALSE(state.isDimmCanceled());
    state.cancel();
    // Shown again over itself: the spinner keeps turning, the focus is not taken twice.
    effects = state.addDimmView();
    EXPECT_FALSE(effects.rememberFocus);
    EXPECT_TRUE(state.isSpinnerRunning());
    state.pauseAnimation();
    EXPECT_FALSE(state.isSpinnerRunning());
    state.restartAnimation();
    EXPECT_TRUE(state.isSpinnerRunning());

    state.setNeedsExtendedFilterLayerAtRestore(true);
    effects = state.removeDimmView(false, {.searchBarOpen = true, .thumbDateViewActive = false});
    EXPECT_TRUE(effects.restoreFocus);
    EXPECT_TRUE(effects.enableSearchBar);
    EXPECT_TRUE(effects.showExtendedFilterStatus);
    EXPECT_FALSE(effects.clearStandardBlocked);
    EXPECT_FALSE(state.isDimmViewVisible());
    EXPECT_FALSE(state.isSpinnerRunning());
    EXPECT_FALSE(state.isDimmCanceled());

    // Freeing ends the block; a thumb date view keeps the search bar disabled.
    state.addDimmView();
    effects = state.removeDimmView(true, {.searchBarOpen = true, .thumbDateViewActive = true});
    EXPECT_TRUE(effects.clearStandardBlocked);
    EXPECT_FALSE(effects.enableSearchBar);
    EXPECT_FALSE(effects.showExtendedFilterStatus);
}

// The progress overlay over a window whose content is a splitter: it never becomes a pane, shows its text with a
// turning spinner, hands the cancel over once, and gives the focus back when it goes.
TEST(DimmProgressTest, OverlayOverSplitterContent) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter;
    auto* field = new QTextEdit;
    split->addWidget(field);
    split->addWidget(new QWidget);
    layout->addWidget(split);
    window.resize(800, 600);
    window.show();
    field->setFocus();
    QApplication::processEvents();

    DimmProgress::Hooks hooks;
    hooks.positioningFrame = [] { return QRect(100, 0, 600, 600); };
    DimmProgress progress(*split, hooks);
    progress.addDimmView(QStringLiteral("dimmProgress_saveFolder"));
    int cancels = 0;
    progress.enableCancel(1, [&cancels] { ++cancels; });
    QApplication::processEvents();
    ASSERT_NE(progress.overlay(), nullptr);
    EXPECT_EQ(split->count(), 2);
    EXPECT_EQ(progress.overlay()->parentWidget(), &window);
    EXPECT_TRUE(progress.overlay()->isVisible());
    EXPECT_EQ(progress.overlay()->label()->text(), platform::localized(QStringLiteral("dimmProgress_saveFolder")));
    EXPECT_EQ(progress.overlay()->spinner()->maximum(), 0);   // turning
    EXPECT_NE(QApplication::focusWidget(), field);
    // The content is centred in the positioning frame.
    EXPECT_NEAR(progress.overlay()->label()->geometry().center().x(), 400, 1);
    QPushButton* cancel = progress.overlay()->cancelButton();
    ASSERT_TRUE(cancel->isVisible());
    EXPECT_EQ(cancel->text(), platform::localized(QStringLiteral("dimmProgress_dropUnsaved")));
    cancel->click();
    cancel->click();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(progress.state().isDimmCanceled());
    EXPECT_FALSE(cancel->isVisible());

    progress.removeDimmView();
    EXPECT_FALSE(progress.overlay()->isVisible());
    EXPECT_FALSE(progress.state().isDimmCanceled());
    EXPECT_EQ(QApplication::focusWidget(), field);
}
