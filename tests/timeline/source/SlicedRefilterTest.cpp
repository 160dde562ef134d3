#include "timeline/source/ShownSourceBuilder.h"
#include "timeline/source/SlicedRefilter.h"
#include "timeline/source/SourceFilter.h"

#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "tests/timeline/TimelineTestSupport.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>

namespace {

using folder_testing::addItem;
using folder_testing::RecordingHub;
using timeline_testing::Folders;

// Keeps the items whose number (the digits of "IMG_<n>.JPG") the test holds for.
class NumberFilter : public SourceFilter {
public:
    NumberFilter(QString format, std::function<bool(int)> keeps)
        : m_format(std::move(format)), m_keeps(std::move(keeps)) {}
    bool evaluate(const MySinglePic& pic) const override { return m_keeps(pic.spName().mid(4, 6).toInt()); }
    QString predicateFormat() const override { return m_format; }

private:
    QString m_format;
    std::function<bool(int)> m_keeps;
};

const NumberFilter kEven(QStringLiteral("even"), [](int n) { return n % 2 == 0; });
const NumberFilter kThirds(QStringLiteral("thirds"), [](int n) { return n % 3 == 0; });
const NumberFilter kBelow100(QStringLiteral("below 100"), [](int n) { return n < 100; });
const NumberFilter* const kFilters[] = {&kEven, &kThirds, &kBelow100};

class SlicedRefilterTest : public testing::Test {
protected:
    std::vector<MySinglePic*> makeItems(int count) {
        MySingleFolder& folder = folders.add(QStringLiteral("f%1").arg(count), 1);
        std::vector<MySinglePic*> items;
        for (int i = 0; i < count; ++i) {
            items.push_back(addItem(folder, QStringLiteral("IMG_%1.JPG").arg(i, 6, 10, QLatin1Char('0')),
                                    testing_support::utcDate(2024, 5, 1, 12).addingTimeInterval(i)));
        }
        return items;
    }
    static std::vector<uint8_t> answersOf(const SourceFilter& filter, const std::vector<MySinglePic*>& items) {
        std::vector<uint8_t> answers;
        for (MySinglePic* pic : items) {
            answers.push_back(filter.evaluate(*pic) ? 1 : 0);
        }
        return answers;
    }

    RecordingHub hub;
    Folders folders;
};

// A run of edits (each starts a pass over the same items), turns of the event loop and cancels: only the last edit's
// answers are handed over, once, and they are the filter's own answers for every item. A source that fits in the first
// slice hands every edit's answers over inside the edit.
TEST_F(SlicedRefilterTest, TheLastEditWinsAndItsAnswersAreTheFiltersOwn) {
    enum class Step { Edit0, Edit1, Edit2, Turn, Cancel };
    struct Case {
        const char* name;
        int items;
        std::vector<Step> steps;
        std::vector<int> handedOver;   // the filters whose answers were handed over, in order
    };
    using enum Step;
    const Case cases[] = {
        {"OneEdit", 6000, {Edit0}, {0}},
        {"SecondEditBeforeTheFirstGetsATurn", 6000, {Edit0, Edit1}, {1}},
        {"SecondEditAfterSomeSlices", 6000, {Edit0, Turn, Edit1}, {1}},
        {"ThreeEditsWithTurnsBetween", 6000, {Edit0, Turn, Edit1, Turn, Turn, Edit2}, {2}},
        {"CancelledAfterSomeSlices", 6000, {Edit0, Turn, Cancel}, {}},
        {"EditAfterACancel", 6000, {Edit0, Cancel, Edit2}, {2}},
        {"SmallSourceHandsEveryEditOverAtOnce", int(SlicedRefilter::kFirstChunk), {Edit0, Edit1, Edit2}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MySinglePic*> items = makeItems(c.items);
        // No budget: every slice past the first tests its least chunk, so a large pass takes many turns.
        SlicedRefilter refilter(std::chrono::microseconds(0));
        std::vector<int> handedOver;
        std::vector<uint8_t> lastAnswers;
        for (const Step step : c.steps) {
            if (step == Turn) {
                // Single turns of the event loop (waitUntil may turn it many times in one go) until two slices ran.
                const int slices = refilter.slicesTaken();
                QElapsedTimer clock;
                clock.start();
                while (refilter.slicesTaken() < slices + 2 && clock.elapsed() < 10000) {
                    QCoreApplication::processEvents();
                }
                ASSERT_GE(refilter.slicesTaken(), slices + 2);
                ASSERT_TRUE(refilter.isRunning());
            } else if (step == Cancel) {
                refilter.cancel();
            } else {
                const int index = static_cast<int>(step);
                const size_t before = handedOver.size();
                refilter.start(items, *kFilters[index], [&, index](const SlicedRefilter::Result& result) {
                    handedOver.push_back(index);
                    EXPECT_EQ(result.filter, kFilters[index]);
                    EXPECT_EQ(result.items, items);
                    lastAnswers = result.passed;
                });
                // Within the first chunk, the answers are in before the edit returns.
                EXPECT_EQ(handedOver.size() > before, size_t(c.items) <= SlicedRefilter::kFirstChunk);
            }
        }
        ASSERT_TRUE(testing_support::waitUntil([&] { return !refilter.isRunning(); }));
        // Further turns run no slice and hand nothing more over.
        const int slices = refilter.slicesTaken();
        bool turned = false;
        QTimer::singleShot(1, [&turned] { turned = true; });
        ASSERT_TRUE(testing_support::waitUntil([&] { return turned; }));
        EXPECT_EQ(refilter.slicesTaken(), slices);
        EXPECT_EQ(handedOver, c.handedOver);
        if (!c.handedOver.empty()) {
            EXPECT_EQ(lastAnswers, answersOf(*kFilters[c.handedOver.back()], items));
        }
    }
}

// While a pass over many items runs, the event loop keeps turning: a timer fires between its slices, before the
// answers are handed over.
TEST_F(SlicedRefilterTest, ATimerFiresWhileAPassRuns) {
    const std::vector<MySinglePic*> items = makeItems(20'000);
    SlicedRefilter refilter(std::chrono::microseconds(0));
    int ticks = 0;
    int ticksBeforeHandOver = -1;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(0);
    refilter.start(items, kThirds, [&](const SlicedRefilter::Result&) { ticksBeforeHandOver = ticks; });
    EXPECT_EQ(ticksBeforeHandOver, -1);
    ASSERT_TRUE(testing_support::waitUntil([&] { return ticksBeforeHandOver >= 0; }));
    EXPECT_GT(ticksBeforeHandOver, 0);
    EXPECT_GT(refilter.slicesTaken(), 2);
}

// Items that grow costly along the source (cheap ones first, then items that take 100 µs each) are still tested a
// few blocks at a time: a slice ends near its budget however cheap the items before it were, and the event loop
// turns many times before the answers are handed over.
TEST_F(SlicedRefilterTest, ASliceEndsNearItsBudgetWhenTheItemsGrowCostly) {
    constexpr int kCheap = 4096;
    const std::vector<MySinglePic*> items = makeItems(kCheap + 4096);
    std::atomic<int> tested{0};   // costly items tested
    const NumberFilter costly(QStringLiteral("costly"), [&tested](int n) {
        if (n >= kCheap) {
            tested.fetch_add(1, std::memory_order_relaxed);
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
            while (std::chrono::steady_clock::now() < until) {}
        }
        return n % 2 == 0;
    });
    SlicedRefilter refilter(std::chrono::microseconds(2000));
    int mostInOneTurn = 0;
    int testedAtLastTurn = 0;
    QTimer ticker;
    const auto turn = [&] {
        mostInOneTurn = std::max(mostInOneTurn, tested.load() - testedAtLastTurn);
        testedAtLastTurn = tested.load();
    };
    QObject::connect(&ticker, &QTimer::timeout, turn);
    ticker.start(0);
    std::vector<uint8_t> answers;
    refilter.start(items, costly, [&](const SlicedRefilter::Result& result) {
        answers = result.passed;
        turn();   // the last slice's turn
    });
    turn();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !answers.empty(); }, 60000));
    EXPECT_EQ(answers, answersOf(kEven, items));
    // A slice of 2 ms tests about 20 costly items on each processor, plus the block each thread has begun; testing all
    // costly items in one slice (as an estimate from the cheap ones would) takes 4,096.
    const int processors = std::max(1, QThread::idealThreadCount());
    EXPECT_LE(mostInOneTurn, processors * 100);
    EXPECT_GT(refilter.slicesTaken(), 4);
}

// The shown source built from answers tested before is the one built by testing the filter in the build, with and
// without a quick selection, a shelf and items hidden by the previous build.
TEST_F(SlicedRefilterTest, BuildFromAnswersEqualsTheBuildThatTestsTheFilter) {
    const std::vector<MySinglePic*> items = makeItems(3000);
    ShownSourceBuilder::Inputs first;
    first.folders = folders.all();
    first.filter = &kBelow100;
    const ShownSource previous = ShownSourceBuilder::build(first);
    const PicSet quick(items.begin(), items.begin() + 1500);
    const PicSet shelf{items[6], items[9]};
    struct Case {
        const char* name;
        const NumberFilter* filter;
        bool quickSelection;
        bool withShelf;
    };
    const Case cases[] = {
        {"FilterAlone", &kEven, false, false},
        {"WithQuickSelection", &kThirds, true, false},
        {"WithShelf", &kThirds, false, true},
        {"AllThree", &kEven, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownSourceBuilder::Inputs in;
        in.folders = folders.all();
        in.filter = c.filter;
        in.optimized = true;
        in.previousFull = &previous.full;
        in.previousHidden = &previous.hidden;
        if (c.quickSelection) {
            in.quickSelection = quick;
        }
        in.shelf = c.withShelf ? &shelf : nullptr;
        const ShownSource tested = ShownSourceBuilder::build(in);
        const std::vector<uint8_t> answers = answersOf(*c.filter, previous.full);
        in.filterAnswers = &answers;
        const ShownSource answered = ShownSourceBuilder::build(in);
        EXPECT_EQ(answered.full, tested.full);
        EXPECT_EQ(answered.filtered, tested.filtered);
        EXPECT_EQ(answered.hidden, tested.hidden);
        EXPECT_EQ(answered.filteredImagesCount, tested.filteredImagesCount);
        EXPECT_EQ(answered.newlyHidden, tested.newlyHidden);
        EXPECT_FALSE(answered.filtered.empty());
    }
}

}   // namespace
