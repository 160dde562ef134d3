#include "state/StateTrayRowAnimation.h"

#include <gtest/gtest.h>

namespace {

using namespace StateTrayRowAnimation;

QStringList keys(const char* text) { return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts); }

struct PlanCase {
    const char* name;
    const char* oldKeys;
    const char* newKeys;
    Hint hint;
    std::vector<Effect> rows;
    std::vector<Ghost> ghosts;   // oldRow, key, effect, beforeRow
};

TEST(StateTrayRowAnimationTest, OnlyTheRowsAChangeNamesSlideOrFade) {
    const std::vector<PlanCase> cases = {
        {"stored state slides in between",
         "f a c",
         "f a b c",
         {{{"b", Effect::SlideLeft}}, {}},
         {Effect::None, Effect::None, Effect::SlideLeft, Effect::None},
         {}},
        {"stored state replaces the empty-folder row, which just goes",
         "f -",
         "f b",
         {{{"b", Effect::SlideLeft}}, {}},
         {Effect::None, Effect::SlideLeft},
         {}},
        {"deleted state fades, its gap above the next row",
         "f a b c",
         "f a c",
         {{}, {{"b", Effect::Fade}}},
         {Effect::None, Effect::None, Effect::None},
         {{2, "b", Effect::Fade, 2}}},
        {"the last row leaves below the table's end",
         "f a b",
         "f a",
         {{}, {{"b", Effect::SlideLeft}}},
         {Effect::None, Effect::None},
         {{2, "b", Effect::SlideLeft, 2}}},
        {"replaced in place: out to the right, in from the right",
         "f a b c",
         "f a b c",
         {{{"b", Effect::SlideLeft}}, {{"b", Effect::SlideRight}}},
         {Effect::None, Effect::None, Effect::SlideLeft, Effect::None},
         {{2, "b", Effect::SlideRight, 3}}},
        {"a renamed row moves to its sorted place",
         "f a b c",
         "f b c a",
         {{{"a", Effect::Grow}}, {{"a", Effect::Fade}}},
         {Effect::None, Effect::None, Effect::None, Effect::Grow},
         {{1, "a", Effect::Fade, 1}}},
        {"a renamed row that keeps its place does not move",
         "f a b",
         "f a b",
         {{{"a", Effect::Grow}}, {{"a", Effect::Fade}}},
         {Effect::None, Effect::None, Effect::None},
         {}},
        {"a renamed row that left the search fades",
         "f a b",
         "f b",
         {{{"a", Effect::Grow}}, {{"a", Effect::Fade}}},
         {Effect::None, Effect::None},
         {{1, "a", Effect::Fade, 1}}},
        {"rows the change does not name appear and go at once",
         "f a b",
         "g x y",
         {{{"q", Effect::SlideLeft}}, {{"r", Effect::Fade}}},
         {Effect::None, Effect::None, Effect::None},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan p = plan(keys(c.oldKeys), keys(c.newKeys), c.hint);
        EXPECT_EQ(p.rows, c.rows);
        ASSERT_EQ(p.ghosts.size(), c.ghosts.size());
        for (size_t i = 0; i < c.ghosts.size(); ++i) {
            EXPECT_EQ(p.ghosts[i].oldRow, c.ghosts[i].oldRow);
            EXPECT_EQ(p.ghosts[i].key, c.ghosts[i].key);
            EXPECT_EQ(p.ghosts[i].effect, c.ghosts[i].effect);
            EXPECT_EQ(p.ghosts[i].beforeRow, c.ghosts[i].beforeRow);
        }
    }
}

TEST(StateTrayRowAnimationTest, LooksRunFromStartToEndInTheDuration) {
    struct LookCase {
        Effect effect;
        Look inStart, outHalf;
    };
    const std::vector<LookCase> cases = {
        {Effect::SlideLeft, {0.0, 1.0, 1.0}, {0.5, -0.5, 1.0}},
        {Effect::SlideRight, {0.0, -1.0, 1.0}, {0.5, 0.5, 1.0}},
        {Effect::Fade, {0.0, 0.0, 0.0}, {0.5, 0.0, 0.5}},
        {Effect::Grow, {0.0, 0.0, 1.0}, {0.5, 0.0, 0.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.effect));
        EXPECT_EQ(appearing(c.effect, 0.0), c.inStart);
        EXPECT_EQ(appearing(c.effect, 1.0), Look{});
        EXPECT_EQ(leaving(c.effect, 0.5), c.outHalf);
        EXPECT_EQ(leaving(c.effect, 1.0).height, 0.0);
    }
    EXPECT_EQ(progress(-5), 0.0);
    EXPECT_DOUBLE_EQ(progress(kDurationMs / 2), 0.5);
    EXPECT_EQ(progress(kDurationMs), 1.0);
    EXPECT_LT(progress(kDurationMs / 4), 0.25);   // eased: slow at the start
}

TEST(StateTrayRowAnimationTest, AChangeDuringAnAnimationLeavesTheTableRight) {
    Animator animator;
    EXPECT_FALSE(animator.change(keys("f a b c"), {}, 0));   // the first rows simply appear
    EXPECT_FALSE(animator.isRunning(0));

    // A deleted row fades; a new selection (same rows) lets the animation go on.
    ASSERT_TRUE(animator.change(keys("f a c"), {{}, {{"b", Effect::Fade}}}, 1000));
    EXPECT_TRUE(animator.change(keys("f a c"), {}, 1100));
    ASSERT_EQ(animator.ghosts(1100).size(), 1u);
    EXPECT_GT(animator.ghostLook(animator.ghosts(1100).front(), 1100).opacity, 0.0);

    // A store comes while the fade runs: the fading ghost is gone at once and only the new row slides in, at the
    // index the new rows give it.
    ASSERT_TRUE(animator.change(keys("f a d c"), {{{"d", Effect::SlideLeft}}, {}}, 1150));
    EXPECT_TRUE(animator.ghosts(1150).empty());
    EXPECT_EQ(animator.rowLook(2, 1150), appearing(Effect::SlideLeft, 0.0));
    EXPECT_EQ(animator.rowLook(1, 1150), Look{});
    EXPECT_EQ(animator.rowLook(2, 1150 + kDurationMs / 2).height, 0.5);

    // A change without animation (another folder) ends it: every row whole, no ghosts.
    EXPECT_FALSE(animator.change(keys("g x"), {}, 1200));
    EXPECT_EQ(animator.rowLook(0, 1200), Look{});
    EXPECT_EQ(animator.rowLook(1, 1200), Look{});
    EXPECT_TRUE(animator.ghosts(1200).empty());
    EXPECT_EQ(animator.keys(), keys("g x"));

    // Rows asked for outside the table are whole; an animation is over after its duration.
    ASSERT_TRUE(animator.change(keys("g x y"), {{{"y", Effect::SlideLeft}}, {}}, 2000));
    EXPECT_EQ(animator.rowLook(7, 2000), Look{});
    EXPECT_FALSE(animator.isRunning(2000 + kDurationMs));
    EXPECT_EQ(animator.rowLook(2, 2000 + kDurationMs), Look{});
}

}   // namespace
