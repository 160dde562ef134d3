// The search bar's stepping through matches and its category switching.

#include "filters/SearchStepping.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// [a, b*, c, d*]: b and d match.
TEST(SearchSteppingTest, StepsToTheNextMatchWithWrapAround) {
    const std::string starred = "0101";
    const auto matches = [&starred](size_t i) { return starred[i] == '1'; };
    constexpr std::optional<size_t> none;
    struct Case {
        std::optional<size_t> current;
        bool forward;
        bool fromField;
        std::optional<size_t> expected;
    };
    const Case cases[] = {
        {1, true, true, 1},   // typing: the current item itself matches
        {1, true, false, 3},   // the next button moves on
        {3, true, false, 1},   // and wraps from the last match to the first
        {1, false, false, 3},   // previous wraps backwards
        {3, false, false, 1},    {2, false, true, 1},   // typing backwards from a non-match
        {0, false, false, 3},   // one before the first is the last
        {none, true, false, 1},   // no current item: from the first
        {none, false, false, 3}, {7, true, false, 1},   // an item not in the list counts as none
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchStepping::nextMatch(starred.size(), c.current, c.forward, c.fromField, matches), c.expected)
            << c.current.value_or(99) << c.forward << c.fromField;
    }
    // One match only: next and previous keep it; no match or no list: none.
    const auto onlyTwo = [](size_t i) { return i == 2; };
    EXPECT_EQ(SearchStepping::nextMatch(4, 2, true, false, onlyTwo), 2U);
    EXPECT_EQ(SearchStepping::nextMatch(4, 2, false, false, onlyTwo), 2U);
    EXPECT_FALSE(SearchStepping::nextMatch(4, 2, true, false, [](size_t) { return false; }));
    EXPECT_FALSE(SearchStepping::nextMatch(0, none, true, true, onlyTwo));
}

TEST(SearchSteppingTest, ArrowsMoveAlongMediaFoldersMap) {
    using namespace SearchStepping;
    struct Case {
        int current;
        bool up;
        int expected;
    };
    const Case cases[] = {{kMedia, true, kMedia},  {kMedia, false, kFolders}, {kFolders, true, kMedia},
                          {kFolders, false, kMap}, {kMap, true, kFolders},    {kMap, false, kMap},
                          {7, true, kFolders},     {-3, false, kMap}};
    for (const Case& c : cases) {
        EXPECT_EQ(changedCategory(c.current, c.up), c.expected) << c.current << c.up;
    }
}

}   // namespace
