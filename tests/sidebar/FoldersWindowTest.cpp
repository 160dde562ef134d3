#include "sidebar/FoldersHelpTexts.h"
#include "sidebar/FoldersWindowInput.h"
#include "sidebar/FoldersWindowLayout.h"

#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <vector>

using sidebar::FoldersWindowEvent;

namespace {

sidebar::FoldersWindowPlacement placement(int rows, double widestTitle, double pullDownWidth = 100.0) {
    sidebar::FoldersWindowPlacement p;
    p.pullDown = QRectF(400.0, 40.0, pullDownWidth, 24.0);
    p.rows = rows;
    p.widestTitle = widestTitle;
    p.screen = QRectF(0.0, 0.0, 1000.0, 800.0);
    p.visibleScreen = QRectF(0.0, 30.0, 1000.0, 770.0);
    return p;
}

// The window as the input handling sees it: rows, a highlight, the folder selection (every row of one kind unless
// told otherwise) and a log of what was asked.
class FakeWindow : public sidebar::FoldersWindowPort {
public:
    int rowCount() const override { return rows; }
    int highlightedRow() const override { return highlighted; }
    void highlightRow(int row) override { highlighted = row; }
    bool isCloseButtonFocused() const override { return closeFocused; }
    void focusCloseButton(bool on) override { closeFocused = on; }
    void moveHighlight(int by) override { highlighted = std::clamp(highlighted + by, 0, rows - 1); }
    void scrollByWheel() override { log.push_back("wheel"); }
    bool isScrollTimerRunning() const override { return false; }
    bool isTopDelayRunning() const override { return false; }
    void scrollToTop() override { log.push_back("top"); }
    void scrollToBottom() override { log.push_back("bottom"); }
    void startTopDelay() override { log.push_back("delay"); }
    void presentTooltip() override {}
    void dismiss() override { log.push_back("close"); }
    void chooseRow(int row) override { log.push_back("choose " + std::to_string(row)); }
    std::set<int> selectedRows() const override { return selected; }
    bool selectRowsIfAllowed(const std::set<int>& wanted) override {
        std::set<int> allowed;
        for (int row : wanted) {
            if (!unlike.count(row)) {
                allowed.insert(row);
            }
        }
        if (allowed.empty() || allowed == selected) {
            return false;
        }
        selected = allowed;
        return true;
    }
    void selectAll() override { log.push_back("selectAll"); }
    void deselectAll() override {
        selected.clear();
        log.push_back("deselectAll");
    }
    void focusFirstMediumOfHighlightedFolder() override { log.push_back("focus"); }
    void usedOption(int option) override { log.push_back("used " + std::to_string(option)); }

    int rows = 8;
    int highlighted = -1;
    bool closeFocused = false;
    std::set<int> selected;
    std::set<int> unlike;
    std::vector<std::string> log;
};

FoldersWindowEvent pointer(FoldersWindowEvent::Kind kind, int row, double seconds = 1.0) {
    FoldersWindowEvent e;
    e.kind = kind;
    e.rowUnder = row;
    e.inWindow = row >= 0;
    e.inList = row >= 0;
    e.secondsSinceOpening = seconds;
    return e;
}

FoldersWindowEvent key(FoldersWindowEvent::Key k, bool command = false, bool option = false, bool shift = false) {
    FoldersWindowEvent e;
    e.kind = FoldersWindowEvent::Kind::KeyDown;
    e.key = k;
    e.command = command;
    e.option = option;
    e.shift = shift;
    e.secondsSinceOpening = 1.0;
    return e;
}

}   // namespace

TEST(FoldersWindowLayout, FrameUnderThePullDownKeptOnTheScreen) {
    // 19 points a row + 21; 74 points left of the pull-down, 4 below it.
    EXPECT_EQ(sidebar::foldersWindowFrame(placement(5, 200.0)), QRectF(326.0, 68.0, 300.0, 116.0));
    // A single row covers the pull-down.
    EXPECT_EQ(sidebar::foldersWindowFrame(placement(1, 200.0)), QRectF(326.0, 32.0, 300.0, 40.0));
    // A long title stops at half the screen; a wide pull-down wins even beyond it.
    EXPECT_EQ(sidebar::foldersWindowFrame(placement(5, 700.0)).width(), 500.0);
    EXPECT_EQ(sidebar::foldersWindowFrame(placement(5, 100.0, 600.0)).width(), 660.0);
    EXPECT_EQ(sidebar::foldersWindowFrame(placement(5, 100.0, 600.0)).left(), 326.0);

    struct Case {
        const char* name;
        QRectF frame;
        QRectF expected;
    };
    const sidebar::FoldersWindowPlacement p = placement(5, 100.0);
    const Case cases[] = {
        // Taller than the screen less 38: cut to that and laid on the bottom bound, 5 above the screen's bottom.
        {"TooTall", QRectF(100.0, 68.0, 200.0, 900.0), QRectF(100.0, 33.0, 200.0, 762.0)},
        {"BelowTheBottom", QRectF(100.0, 700.0, 200.0, 300.0), QRectF(100.0, 495.0, 200.0, 300.0)},
        {"LeftOfTheScreen", QRectF(-30.0, 68.0, 200.0, 100.0), QRectF(0.0, 68.0, 200.0, 100.0)},
        {"RightOfTheScreen", QRectF(900.0, 68.0, 200.0, 100.0), QRectF(800.0, 68.0, 200.0, 100.0)},
        {"WiderThanTheScreen", QRectF(10.0, 68.0, 1200.0, 100.0), QRectF(0.0, 68.0, 1000.0, 100.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sidebar::constrainedFoldersWindowRect(c.frame, p), c.expected);
    }
    // In full screen with little room below the pull-down, the whole visible height is used.
    sidebar::FoldersWindowPlacement full = placement(60, 100.0);
    full.fullScreen = true;
    full.pullDown.moveTop(500.0);
    const QRectF frame = sidebar::constrainedFoldersWindowRect(QRectF(326.0, 528.0, 200.0, 1161.0), full);
    EXPECT_EQ(frame.height(), 760.0);
    EXPECT_EQ(frame.bottom(), 795.0);
}

TEST(FoldersWindowLayout, TooltipPullDownWidthAndTitles) {
    const QRectF row(300.0, 200.0, 200.0, 19.0);
    const QRectF bounds(0.0, 0.0, 1000.0, 800.0);
    // 4 points right of the row; its bottom half its height + 10 below the row's top.
    EXPECT_EQ(sidebar::foldersTooltipFrame(row, QSizeF(85.0, 30.0), bounds), QRectF(504.0, 190.0, 100.0, 40.0));
    // No room on the right: 4 points left of the row.
    EXPECT_EQ(sidebar::foldersTooltipFrame(QRectF(800.0, 200.0, 150.0, 19.0), QSizeF(85.0, 30.0), bounds).left(),
              696.0);
    // Above the bounds: pushed down.
    EXPECT_EQ(sidebar::foldersTooltipFrame(QRectF(300.0, 2.0, 200.0, 19.0), QSizeF(85.0, 30.0), bounds).top(), 5.0);

    EXPECT_EQ(sidebar::clampedListScroll(10.0, -19.0, 500.0, 200.0), 0.0);
    EXPECT_EQ(sidebar::clampedListScroll(290.0, 38.0, 500.0, 200.0), 300.0);
    EXPECT_EQ(sidebar::clampedListScroll(100.0, 19.0, 500.0, 200.0), 119.0);

    EXPECT_EQ(sidebar::pullDownWidthForTitle(10.0), 75.0);
    EXPECT_EQ(sidebar::pullDownWidthForTitle(60.2), 96.0);

    sidebar::FolderSelectionTitleFacts facts;
    EXPECT_EQ(sidebar::folderSelectionTitle(facts), QStringLiteral("No Folders Open"));
    facts.openFolders = 4;
    EXPECT_EQ(sidebar::folderSelectionTitle(facts), QStringLiteral("No Folder Selected"));
    facts.hasSelection = true;
    facts.name = QStringLiteral("Rome");
    facts.marked = true;
    EXPECT_EQ(sidebar::folderSelectionTitle(facts), QStringLiteral("Rome *"));
    facts.compoundMembers = 3;
    EXPECT_EQ(sidebar::folderSelectionTitle(facts), QStringLiteral("3 of 4 Folders"));
}

// A Ctrl-drag toggles the rows between its start and the pointer against the selection at the start: moving back
// gives the rows left behind their old state again.
TEST(FoldersWindowInput, CtrlDragTogglesTheRangeAgainstTheStartingSelection) {
    EXPECT_EQ(sidebar::toggledRows({0, 3}, 2, 5), (std::set<int>{0, 2, 4, 5}));
    FakeWindow window;
    window.selected = {0};
    sidebar::FoldersWindowInput input(window);
    auto press = pointer(FoldersWindowEvent::Kind::LeftDown, 2);
    press.command = true;
    window.highlighted = 2;
    EXPECT_TRUE(input.handle(press));
    EXPECT_EQ(window.selected, (std::set<int>{0, 2}));
    EXPECT_TRUE(input.isCmdDragging());
    EXPECT_TRUE(input.handle(pointer(FoldersWindowEvent::Kind::Dragged, 5)));
    EXPECT_EQ(window.selected, (std::set<int>{0, 2, 3, 4, 5}));
    input.handle(pointer(FoldersWindowEvent::Kind::Dragged, 3));
    EXPECT_EQ(window.selected, (std::set<int>{0, 2, 3}));
    input.handle(pointer(FoldersWindowEvent::Kind::LeftUp, 3));
    EXPECT_FALSE(input.isCmdDragging());
    EXPECT_TRUE(input.didChangeMulti());
    // A plain choice of a row inside the changed multi-selection keeps the window open.
    window.highlighted = 2;
    input.handle(pointer(FoldersWindowEvent::Kind::LeftUp, 2));
    EXPECT_EQ(std::count(window.log.begin(), window.log.end(), "choose 2"), 0);
    // Rows the outline refuses stay out.
    window.unlike = {6};
    input.multiSelectRow(6, false);
    EXPECT_EQ(window.selected, (std::set<int>{0, 2, 3}));
}

TEST(FoldersWindowInput, KeysClicksAndStrips) {
    struct KeyCase {
        const char* name;
        FoldersWindowEvent event;
        int highlighted;
        std::string expected;   // the last thing asked; "" nothing
    };
    const KeyCase keys[] = {
        {"ReturnWithoutHighlightCloses", key(FoldersWindowEvent::Key::Choose), -1, "close"},
        {"ReturnChoosesTheHighlight", key(FoldersWindowEvent::Key::Choose), 4, "choose 4"},
        {"CtrlReturnAddsTheRow", key(FoldersWindowEvent::Key::Choose, true), 4, "used 1"},
        {"EscapeCloses", key(FoldersWindowEvent::Key::Escape), 4, "close"},
        {"CtrlASelectsAll", key(FoldersWindowEvent::Key::A, true), 4, "selectAll"},
        {"CtrlAltAClears", key(FoldersWindowEvent::Key::A, true, true), 4, "deselectAll"},
        {"ShiftKeysDoNothing", key(FoldersWindowEvent::Key::A, true, false, true), 4, ""},
        {"OtherKeysDoNothing", key(FoldersWindowEvent::Key::Other), 4, ""},
        {"RightClicksDoNothing", pointer(FoldersWindowEvent::Kind::RightDown, 3), 4, ""},
    };
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(c.name);
        FakeWindow window;
        window.highlighted = c.highlighted;
        sidebar::FoldersWindowInput input(window);
        EXPECT_TRUE(input.handle(c.event));
        EXPECT_EQ(window.log.empty() ? std::string() : window.log.back(), c.expected);
    }

    // The release of the opening click lets the window stay open; a later release over nothing does not close it.
    FakeWindow window;
    sidebar::FoldersWindowInput input(window);
    EXPECT_FALSE(input.handle(pointer(FoldersWindowEvent::Kind::LeftUp, -1, 0.2)));
    EXPECT_TRUE(input.handle(pointer(FoldersWindowEvent::Kind::LeftUp, -1, 0.8)));
    EXPECT_TRUE(window.log.empty());
    // Pressed, held and released over a row chooses it; a press outside closes.
    FakeWindow held;
    sidebar::FoldersWindowInput holding(held);
    holding.handle(pointer(FoldersWindowEvent::Kind::Moved, 3, 0.7));
    EXPECT_EQ(held.highlighted, 3);
    holding.handle(pointer(FoldersWindowEvent::Kind::LeftUp, 3, 0.8));
    EXPECT_EQ(held.log.back(), "choose 3");
    holding.handle(pointer(FoldersWindowEvent::Kind::LeftDown, -1));
    EXPECT_EQ(held.log.back(), "close");

    // The top strip waits after the opening until the pointer has been in the list; the bottom strip scrolls at once.
    FakeWindow strips;
    sidebar::FoldersWindowInput scrolling(strips);
    auto top = pointer(FoldersWindowEvent::Kind::Moved, -1);
    top.inWindow = top.inTopStrip = top.inTopExtended = true;
    EXPECT_FALSE(scrolling.handle(top));
    EXPECT_EQ(strips.log.back(), "delay");
    scrolling.handle(pointer(FoldersWindowEvent::Kind::Moved, 2));
    scrolling.handle(top);
    EXPECT_EQ(strips.log.back(), "top");
    auto bottom = pointer(FoldersWindowEvent::Kind::Moved, -1);
    bottom.inBottomExtended = true;
    scrolling.handle(bottom);
    EXPECT_EQ(strips.log.back(), "bottom");
}

TEST(FoldersHelpTexts, HintsWhileUsefulAndUntilLearnt) {
    platform::UserDefaults defaults;
    sidebar::FoldersHelpTexts help(defaults);
    const auto never = [] { return false; };
    help.refreshCanUseValues({{false, true, true}}, never);
    EXPECT_FALSE(help.applies());   // one folder: nothing to learn
    help.refreshCanUseValues({{false, true, true}, {false, false, true}}, never);
    EXPECT_FALSE(help.canUseMultiSelection());   // two kinds
    help.refreshCanUseValues({{false, true, true}, {false, true, true}}, [] { return true; });
    ASSERT_TRUE(help.applies());
    EXPECT_TRUE(help.hintText().startsWith(QStringLiteral("Ctrl-click")));
    EXPECT_TRUE(help.canUseFocusScrolling());

    EXPECT_FALSE(help.usedOption(1));
    EXPECT_FALSE(help.usedOption(1));   // counted once per action
    help.clearPreventFlags();
    EXPECT_FALSE(help.usedOption(1));
    help.clearPreventFlags();
    EXPECT_TRUE(help.usedOption(1));   // the third use: the hint goes at once
    EXPECT_FALSE(help.canUseMultiSelection());
    EXPECT_TRUE(help.applies());
    for (int i = 0; i < 2; ++i) {
        help.clearPreventFlags();
        help.usedOption(2);
    }
    help.clearPreventFlags();
    EXPECT_TRUE(help.usedOption(2));
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("folderUIPreventHelpText")));
    sidebar::FoldersHelpTexts later(defaults);
    later.refreshCanUseValues({{false, true, true}, {false, true, true}}, [] { return true; });
    EXPECT_FALSE(later.applies());
}
