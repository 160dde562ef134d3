#include "lists/ListTableSelection.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace {

// A table of rows with a selection and a main row; pushes are counted.
class TablePort : public ListSelectionPort {
public:
    explicit TablePort(int count, std::set<int> deactivated = {}) : count(count), deactivated(std::move(deactivated)) {}
    int rowCount() const override { return count; }
    bool isRowSelectable(int row) const override { return row >= 0 && row < count && !deactivated.contains(row); }
    bool hasDeactivatedRow() const override { return !deactivated.empty(); }
    int mainRow() const override { return main; }
    std::set<int> selectedRowSet() const override { return selected; }
    void setSelectedRows(const std::set<int>& rows) override { selected = rows; }
    bool allowsMultipleSelection() const override { return multiple; }
    void prepareNewMain(int row) override { pendingMain = row; }
    void synchronize() override {
        main = pendingMain;
        ++pushes;
    }
    void scrollRowToVisible(int row) override { scrolled = row; }
    void selectFirstOrLastBy(bool down) override { firstOrLast.push_back(down); }
    int nextSelectable(bool down, int from) const override {
        for (int r = down ? from + 1 : from - 1; r >= 0 && r < count; r += down ? 1 : -1) {
            if (!deactivated.contains(r)) {
                return r;
            }
        }
        return from;
    }

    int count;
    bool multiple = true;
    std::set<int> deactivated;
    std::set<int> selected;
    int main = -1;
    int pendingMain = -1;
    int pushes = 0;
    int scrolled = -1;
    std::vector<bool> firstOrLast;
};

ListModifiers mods(const char* held) {
    const std::string h(held);
    return {h.find('s') != std::string::npos, h.find('^') != std::string::npos, h.find('o') != std::string::npos,
            h.find('c') != std::string::npos};
}

// The arrow keys with their modifiers, from a selection and main row, to the selection and main row after.
TEST(ListKeySelection, ArrowKeysMoveGrowAndShrinkTheSelection) {
    using Key = ListKeySelection::Key;
    struct Case {
        const char* name;
        std::set<int> selected;
        int main;
        Key key;
        const char* held;
        std::set<int> after;
        int mainAfter;
    };
    const Case cases[] = {
        {"DownMovesSingle", {0}, 0, Key::Down, "", {1}, 1},
        {"UpFromTopStays", {0}, 0, Key::Up, "", {0}, 0},
        {"DownOnLastStays", {9}, 9, Key::Down, "", {9}, 9},
        {"DownSkipsDeactivated", {2}, 2, Key::Down, "", {5}, 5},
        {"DownInsideMultiMovesMainOnly", {6, 7, 8}, 7, Key::Down, "", {6, 7, 8}, 8},
        {"ShiftDownGrows", {6, 7}, 7, Key::Down, "s", {6, 7, 8}, 8},
        {"ShiftUpShrinksBack", {6, 7, 8}, 8, Key::Up, "s", {6, 7}, 7},
        {"ControlCommandDownCarriesMain", {6, 7, 8}, 8, Key::Down, "^c", {6, 7, 9}, 9},
        {"OptionUpJumpsToRunStart", {5, 6, 7, 8}, 8, Key::Up, "o", {5, 6, 7, 8}, 5},
        {"OptionCommandUpDoesNothing", {6, 7}, 7, Key::Up, "oc", {6, 7}, 7},
        {"ControlDownDoesNothing", {6}, 6, Key::Down, "^", {6}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TablePort port(10, {3, 4});
        port.selected = c.selected;
        port.main = c.main;
        ListKeySelection keys(port);
        EXPECT_TRUE(keys.keyDown(c.key, mods(c.held), false));
        EXPECT_EQ(port.selected, c.after);
        EXPECT_EQ(port.main, c.mainAfter);
    }
}

// With nothing selected (or no main row among the selected rows) the arrow starts from the remembered item or an
// end; Option with it does nothing, other keys go to the table.
TEST(ListKeySelection, WithoutMainRowTheArrowStartsFromAnEnd) {
    TablePort port(10);
    ListKeySelection keys(port);
    EXPECT_TRUE(keys.keyDown(ListKeySelection::Key::Down, {}, false));
    EXPECT_TRUE(keys.keyDown(ListKeySelection::Key::Down, mods("o"), false));
    port.selected = {4, 5};   // rows selected, the main item has no row
    EXPECT_TRUE(keys.keyDown(ListKeySelection::Key::Up, mods("s"), false));
    EXPECT_EQ(port.firstOrLast, (std::vector<bool>{true, false}));
    EXPECT_FALSE(keys.keyDown(ListKeySelection::Key::Other, {}, false));
}

// A plain drag selects the rows between its start and the pointer, following the pointer back.
TEST(ListMouseSelection, PlainDragFollowsThePointer) {
    TablePort port(12);
    ListMouseSelection mouse(port);
    mouse.mouseDown(5, false, 1, {});
    EXPECT_EQ(port.selected, (std::set<int>{5}));
    const std::pair<int, std::set<int>> steps[] = {{9, {5, 6, 7, 8, 9}}, {7, {5, 6, 7}}, {5, {5}}, {3, {3, 4, 5}}};
    for (const auto& [row, expected] : steps) {
        SCOPED_TRACE(row);
        mouse.mouseDragged(row, {});
        EXPECT_EQ(port.selected, expected);
        EXPECT_EQ(port.main, row);
    }
    EXPECT_FALSE(mouse.mouseUp(3, 1));
    EXPECT_EQ(mouse.pendingSingleRow(), -1);
}

// A Command drag inverts the rows it passes, relative to the selection when it began.
TEST(ListMouseSelection, CommandDragInverts) {
    TablePort port(12);
    port.selected = {2, 3, 4};
    port.main = 4;
    ListMouseSelection mouse(port);
    mouse.mouseDown(3, false, 1, mods("c"));   // toggles row 3 off
    EXPECT_EQ(port.selected, (std::set<int>{2, 4}));
    mouse.mouseDragged(6, mods("c"));
    EXPECT_EQ(port.selected, (std::set<int>{2, 5, 6}));
    EXPECT_EQ(port.main, 6);
}

// A click on one row of a multi-selection collapses it only when no second click follows; a double click keeps it.
TEST(ListMouseSelection, ClickOnMultiSelectionCollapsesLate) {
    TablePort port(12);
    port.selected = {2, 3, 4};
    port.main = 4;
    ListMouseSelection mouse(port);
    mouse.mouseDown(3, false, 1, {});
    EXPECT_FALSE(mouse.mouseUp(3, 1));
    EXPECT_EQ(port.selected, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(mouse.pendingSingleRow(), 3);
    mouse.mouseDown(3, false, 2, {});   // the second click cancels the collapse
    EXPECT_EQ(mouse.pendingSingleRow(), -1);
    EXPECT_TRUE(mouse.mouseUp(3, 2));
    EXPECT_EQ(port.selected, (std::set<int>{2, 3, 4}));
    mouse.mouseDown(2, false, 1, {});
    mouse.mouseUp(2, 1);
    mouse.firePendingSingleRow();
    EXPECT_EQ(port.selected, (std::set<int>{2}));
    EXPECT_EQ(port.main, 2);
}

// Shift-click extends from the main row; without a main row, from the nearest selected row; a click on the index
// column of a multi-selection only moves the main row.
TEST(ListMouseSelection, ShiftAndIndexClicks) {
    TablePort port(12, {7});
    port.selected = {3};
    port.main = 3;
    ListMouseSelection mouse(port);
    mouse.mouseDown(8, false, 1, mods("s"));
    mouse.mouseUp(8, 1);
    EXPECT_EQ(port.selected, (std::set<int>{3, 4, 5, 6, 8}));
    EXPECT_EQ(port.main, 8);
    mouse.mouseDown(4, true, 1, {});
    EXPECT_EQ(port.main, 4);
    EXPECT_EQ(port.selected, (std::set<int>{3, 4, 5, 6, 8}));
    port.selected = {10};
    port.main = -1;
    mouse.mouseDown(8, false, 1, mods("s"));
    EXPECT_EQ(port.selected, (std::set<int>{8, 9, 10}));
}

// Command-click toggles a row; in a table that selects one row at a time it only takes the selected row away, and
// on another row it is a plain click.
TEST(ListMouseSelection, CommandClicks) {
    struct Case {
        const char* what;
        bool multiple;
        std::set<int> selected;
        int main;
        int clicked;
        std::set<int> selectedAfter;
        int mainAfter;
    };
    const Case cases[] = {
        {"adds a row", true, {2, 5}, 5, 7, {2, 5, 7}, 7},
        {"removes the main row: the nearest before it", true, {3, 5, 7}, 5, 5, {3, 7}, 3},
        {"removes the only row", true, {4}, 4, 4, {}, -1},
        {"one at a time: takes the selected row away", false, {4}, 4, 4, {}, -1},
        {"one at a time: another row is a plain click", false, {4}, 4, 6, {6}, 6},
    };
    for (const Case& c : cases) {
        TablePort port(12);
        port.multiple = c.multiple;
        port.selected = c.selected;
        port.main = c.main;
        ListMouseSelection mouse(port);
        mouse.mouseDown(c.clicked, false, 1, mods("c"));
        mouse.mouseUp(c.clicked, 1);
        EXPECT_EQ(port.selected, c.selectedAfter) << c.what;
        EXPECT_EQ(port.main, c.mainAfter) << c.what;
    }
}

// The live preview announces the row under the pointer while the keys are held, once per new place, ends once when
// they are let go, and after a menu runs again only when it ran before.
TEST(ListLivePreview, FollowsThePointerWhileTheKeysAreHeldAndSurvivesAMenu) {
    using A = ListLivePreview::Answer;
    const auto same = [](const A& a, std::optional<int64_t> post, bool started, bool ended) {
        return a.post == post && a.started == started && a.ended == ended;
    };
    ListLivePreview preview;
    EXPECT_TRUE(same(preview.update(true, false, 3), std::nullopt, false, false));   // blocked: nothing starts
    EXPECT_TRUE(same(preview.update(false, true, 3), std::nullopt, false, false));   // no keys: nothing to end
    EXPECT_TRUE(same(preview.update(true, true, 3), 3, true, false));
    EXPECT_TRUE(same(preview.update(true, true, 3), std::nullopt, false, false));   // the same row again
    EXPECT_TRUE(same(preview.update(true, true, -1), -1, false, false));   // below the rows
    EXPECT_TRUE(same(preview.update(false, true, 4), std::nullopt, false, true));
    EXPECT_TRUE(same(preview.disable(), std::nullopt, false, false));

    // A menu while it runs: afterwards it announces where the pointer is, or ends when the keys went up meanwhile.
    preview.update(true, true, 2);
    preview.pause();
    EXPECT_TRUE(preview.wasEnabled());
    EXPECT_TRUE(same(preview.resume(true, 5), 5, true, false));
    preview.pause();
    EXPECT_TRUE(same(preview.resume(false, 5), std::nullopt, false, true));
    EXPECT_FALSE(preview.isEnabled());
    // A menu while it did not run changes nothing.
    preview.pause();
    EXPECT_TRUE(same(preview.resume(true, 5), std::nullopt, false, false));
}

}   // namespace
