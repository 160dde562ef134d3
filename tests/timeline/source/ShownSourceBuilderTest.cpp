#include "timeline/source/ShownSourceBuilder.h"
#include "timeline/source/SourceFilter.h"
#include "timeline/source/SourceRebuildGate.h"

#include "tests/timeline/TimelineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

namespace {

using folder_testing::addItem;
using folder_testing::RecordingHub;
using testing_support::utcDate;
using timeline_testing::Folders;
using timeline_testing::names;

class FunctionFilter : public SourceFilter {
public:
    explicit FunctionFilter(std::function<bool(const MySinglePic&)> passes) : m_passes(std::move(passes)) {}
    bool evaluate(const MySinglePic& pic) const override { return m_passes(pic); }
    QString predicateFormat() const override { return QStringLiteral("test"); }

private:
    std::function<bool(const MySinglePic&)> m_passes;
};

struct SortItem {
    int folder;   // 0: the folder listed first (opened second, folderSortGeneral 2); 1: the other (order 1)
    QString name;
    platform::OptionalDate date;
};
struct SortCase {
    const char* name;
    std::vector<SortItem> items;
    std::vector<QString> expected;   // names, "name@folder" where two folders hold the same name
};

const platform::Date kNoon = utcDate(2024, 5, 1, 12);

const SortCase kSortCases[] = {
    {"DigitRunsCompareAsNumbers", {{0, "IMG_10.JPG", kNoon}, {0, "IMG_9.JPG", kNoon}}, {"IMG_9.JPG", "IMG_10.JPG"}},
    {"CaseIsIgnored", {{0, "img_2.jpg", kNoon}, {0, "IMG_1.JPG", kNoon}}, {"IMG_1.JPG", "img_2.jpg"}},
    {"DateBeforeName", {{0, "A.JPG", kNoon.addingTimeInterval(1)}, {0, "Z.JPG", kNoon}}, {"Z.JPG", "A.JPG"}},
    {"SameDateAndNameFollowTheFolderOrder",
     {{0, "IMG_1.JPG", kNoon}, {1, "IMG_1.JPG", kNoon}},
     {"IMG_1.JPG@1", "IMG_1.JPG@0"}},
    {"NameBeforeFolderOrder", {{1, "B.JPG", kNoon}, {0, "A.JPG", kNoon}}, {"A.JPG", "B.JPG"}},
    {"ItemsWithoutDateFirst", {{0, "A.JPG", kNoon}, {1, "B.JPG", std::nullopt}}, {"B.JPG", "A.JPG"}},
};

class ShownSourceSort : public testing::TestWithParam<SortCase> {};

TEST_P(ShownSourceSort, OrdersByDateThenNaturalNameThenFolderOrder) {
    RecordingHub hub;
    Folders folders;
    MySingleFolder& first = folders.add("first", 2);
    MySingleFolder& second = folders.add("second", 1);
    std::map<MySinglePic*, int> folderOf;
    for (const SortItem& item : GetParam().items) {
        MySinglePic* pic = addItem(item.folder == 0 ? first : second, item.name, item.date);
        folderOf[pic] = item.folder;
    }
    ShownSourceBuilder::Inputs in;
    in.folders = folders.all();
    const ShownSource source = ShownSourceBuilder::build(in);
    std::vector<QString> got;
    for (MySinglePic* pic : source.full) {
        const bool qualified =
            std::ranges::any_of(GetParam().expected, [](const QString& n) { return n.contains('@'); });
        got.push_back(qualified ? QStringLiteral("%1@%2").arg(pic->spName()).arg(folderOf[pic]) : pic->spName());
    }
    EXPECT_EQ(got, GetParam().expected);
    ASSERT_EQ(source.filtered, source.full);
    for (size_t i = 0; i < source.full.size(); ++i) {
        EXPECT_EQ(source.full[i]->indexInSource_full(), static_cast<int64_t>(i));
        EXPECT_EQ(source.full[i]->indexInSource_filtered(), static_cast<int64_t>(i));
    }
    EXPECT_FALSE(source.hidden);
    EXPECT_EQ(source.filteredImagesCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShownSourceSort, testing::ValuesIn(kSortCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Four items, A1 A2 in folder A and B1 B2 in folder B, at increasing dates A1 B1 A2 B2.
class ShownSourceFilter : public testing::Test {
protected:
    ShownSourceFilter() : a(folders.add("A", 1)), b(folders.add("B", 2)) {
        a1 = addItem(a, "A1.JPG", kNoon);
        b1 = addItem(b, "B1.JPG", kNoon.addingTimeInterval(10));
        a2 = addItem(a, "A2.JPG", kNoon.addingTimeInterval(20));
        b2 = addItem(b, "B2.JPG", kNoon.addingTimeInterval(30));
    }
    ShownSourceBuilder::Inputs inputs() const {
        ShownSourceBuilder::Inputs in;
        in.folders = folders.all();
        return in;
    }

    RecordingHub hub;
    Folders folders;
    MySingleFolder& a;
    MySingleFolder& b;
    MySinglePic* a1;
    MySinglePic* b1;
    MySinglePic* a2;
    MySinglePic* b2;
};

// A source large enough for the filter to run on several threads: the items it keeps stay in full-source order and
// are numbered in it, the others are hidden.
TEST(ShownSourceLargeFilter, KeptItemsStayInOrderAndTheOthersAreHidden) {
    constexpr int kItems = 20'000;
    RecordingHub hub;
    Folders folders;
    MySingleFolder& folder = folders.add("many", 1);
    for (int i = 0; i < kItems; ++i) {
        addItem(folder, QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')), kNoon.addingTimeInterval(i));
    }
    const FunctionFilter hidesEveryThird(
        [](const MySinglePic& pic) { return pic.spName().mid(4, 5).toInt() % 3 != 0; });
    ShownSourceBuilder::Inputs in;
    in.folders = folders.all();
    in.filter = &hidesEveryThird;
    const ShownSource source = ShownSourceBuilder::build(in);
    ASSERT_EQ(source.full.size(), size_t(kItems));
    ASSERT_EQ(source.filtered.size(), size_t(kItems - (kItems + 2) / 3));
    ASSERT_TRUE(source.hidden);
    EXPECT_EQ(source.hidden->size(), size_t((kItems + 2) / 3));
    EXPECT_EQ(source.filteredImagesCount, (kItems + 2) / 3);
    for (size_t i = 0; i < source.filtered.size(); ++i) {
        const int number = int(i / 2 * 3 + i % 2 + 1);   // 1 2 4 5 7 8 ...
        ASSERT_EQ(source.filtered[i]->spName(), QStringLiteral("IMG_%1.JPG").arg(number, 5, 10, QLatin1Char('0')));
        ASSERT_EQ(source.filtered[i]->indexInSource_filtered(), int64_t(i));
    }
    for (int i = 0; i < kItems; i += 3) {
        EXPECT_TRUE(source.hidden->contains(source.full[size_t(i)])) << i;
    }
}

// Every way to a filtered source, over items of three folders mixed in date order and enough of them for the work to
// be shared by several threads: each kept item is numbered by its place in the filtered source and in its folder's
// share of it, and each folder's counter ends at the number of its items kept.
TEST(ShownSourceLargeFilter, KeptItemsAreNumberedInTheSourceAndInTheirFolders) {
    constexpr int kItems = 30'000;
    RecordingHub hub;
    Folders folders;
    std::vector<MySingleFolder*> three{&folders.add("A", 1), &folders.add("B", 2), &folders.add("C", 3)};
    std::vector<MySinglePic*> items;
    for (int i = 0; i < kItems; ++i) {
        // Runs of one folder's items of uneven lengths, as folders of one trip interleave.
        MySingleFolder& folder = *three[size_t((i / 7 + i / 11) % 3)];
        items.push_back(
            addItem(folder, QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')), kNoon.addingTimeInterval(i)));
    }
    const FunctionFilter hidesEveryFifth(
        [](const MySinglePic& pic) { return pic.spName().mid(4, 5).toInt() % 5 != 0; });
    PicSet shelf;
    for (int i = 1; i < kItems; i += 13) {
        shelf.insert(items[size_t(i)]);
    }
    ShownSourceBuilder::Inputs fresh;
    fresh.folders = folders.all();
    const ShownSource first = ShownSourceBuilder::build(fresh);
    const std::optional<PicSet> noneHidden;
    struct Case {
        const char* name;
        const SourceFilter* filter;
        const PicSet* shelf;
        bool refilter;   // the full source kept from the first build
    };
    const Case cases[] = {
        {"Filter", &hidesEveryFifth, nullptr, false},
        {"Refilter", &hidesEveryFifth, nullptr, true},
        {"FilterAndShelf", &hidesEveryFifth, &shelf, true},
        {"ShelfOnly", nullptr, &shelf, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownSourceBuilder::Inputs in;
        in.folders = folders.all();
        in.filter = c.filter;
        in.shelf = c.shelf;
        if (c.refilter) {
            in.optimized = true;
            in.previousFull = &first.full;
            in.previousHidden = &noneHidden;
        }
        const ShownSource source = ShownSourceBuilder::build(in);
        std::vector<MySinglePic*> expected;
        for (MySinglePic* pic : items) {
            const bool hidden = c.filter && !c.filter->evaluate(*pic);
            if (!hidden && !(c.shelf && c.shelf->contains(pic))) {
                expected.push_back(pic);
            }
        }
        ASSERT_EQ(source.filtered, expected);
        std::map<const MediaFolder*, int64_t> perFolder;
        for (size_t i = 0; i < source.filtered.size(); ++i) {
            const MySinglePic* pic = source.filtered[i];
            ASSERT_EQ(pic->indexInSource_filtered(), int64_t(i)) << i;
            ASSERT_EQ(pic->indexInFolder_filtered(), perFolder[pic->spSingleRealFolder()]++) << i;
        }
        for (const MySingleFolder* folder : three) {
            EXPECT_EQ(folder->imageCounter(), perFolder[folder]);
        }
    }
}

TEST_F(ShownSourceFilter, FilterAndShelfTable) {
    const FunctionFilter hidesAll([](const MySinglePic&) { return false; });
    const FunctionFilter hidesB([](const MySinglePic& pic) { return !pic.spName().startsWith('B'); });
    const PicSet shelfA2{a2};
    struct Case {
        const char* name;
        const SourceFilter* filter;
        const PicSet* shelf;
        std::vector<QString> filtered;
        std::optional<int64_t> hiddenCount;   // none: no hidden set at all
    };
    const Case cases[] = {
        {"NoFilter", nullptr, nullptr, {"A1.JPG", "B1.JPG", "A2.JPG", "B2.JPG"}, std::nullopt},
        {"EverythingFiltered", &hidesAll, nullptr, {}, 4},
        {"SomeFiltered", &hidesB, nullptr, {"A1.JPG", "A2.JPG"}, 2},
        {"ShelfWithoutFilter", nullptr, &shelfA2, {"A1.JPG", "B1.JPG", "B2.JPG"}, std::nullopt},
        {"ShelfWithFilter", &hidesB, &shelfA2, {"A1.JPG"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownSourceBuilder::Inputs in = inputs();
        in.filter = c.filter;
        in.shelf = c.shelf;
        const ShownSource source = ShownSourceBuilder::build(in);
        EXPECT_EQ(source.full.size(), 4u);
        EXPECT_EQ(names(source.filtered), c.filtered);
        EXPECT_EQ(source.hidden.has_value(), c.hiddenCount.has_value());
        EXPECT_EQ(source.filteredImagesCount, c.hiddenCount.value_or(0));
        if (source.hidden) {
            EXPECT_EQ(static_cast<int64_t>(source.hidden->size()), *c.hiddenCount);
        }
        // The filtered source is numbered by its own positions, and per folder in its order.
        std::map<const MediaFolder*, int64_t> perFolder;
        for (size_t i = 0; i < source.filtered.size(); ++i) {
            MySinglePic* pic = source.filtered[i];
            EXPECT_EQ(pic->indexInSource_filtered(), static_cast<int64_t>(i));
            EXPECT_EQ(pic->indexInFolder_filtered(), perFolder[pic->spSingleRealFolder()]++);
        }
    }
}

TEST_F(ShownSourceFilter, FoldersFilterKeepsTheSelectedFoldersAddedMediaOrQuickSelection) {
    ShownSourceBuilder::Inputs in = inputs();
    in.foldersFilterActive = true;
    in.selectedFolderItems = {a1, a2};
    in.allAddedMedia = {a1, a2, b1};
    EXPECT_EQ(names(ShownSourceBuilder::build(in).filtered), (std::vector<QString>{"A1.JPG", "A2.JPG"}));
    in.quickSelection = PicSet{a2, b2};
    const ShownSource source = ShownSourceBuilder::build(in);
    EXPECT_EQ(names(source.filtered), std::vector<QString>{"A2.JPG"});
    EXPECT_EQ(source.filteredImagesCount, 3);
}

// A re-filter keeps the full source's order and numbering and names only the items it newly hides.
TEST_F(ShownSourceFilter, OptimizedRefilterKeepsTheFullSourceAndReportsNewlyHidden) {
    const FunctionFilter hidesB1([this](const MySinglePic& pic) { return &pic != b1; });
    const FunctionFilter hidesB([](const MySinglePic& pic) { return !pic.spName().startsWith('B'); });
    ShownSourceBuilder::Inputs in = inputs();
    in.filter = &hidesB1;
    const ShownSource first = ShownSourceBuilder::build(in);
    EXPECT_EQ(first.newlyHidden, std::vector<MySinglePic*>{b1});

    b1->setIndexInSource_full(99);   // an optimized build must not renumber the full source
    in.filter = &hidesB;
    in.optimized = true;
    in.previousFull = &first.full;
    in.previousHidden = &first.hidden;
    const ShownSource second = ShownSourceBuilder::build(in);
    EXPECT_EQ(second.full, first.full);
    EXPECT_EQ(b1->indexInSource_full(), 99);
    EXPECT_EQ(second.newlyHidden, std::vector<MySinglePic*>{b2});
    EXPECT_EQ(names(second.filtered), (std::vector<QString>{"A1.JPG", "A2.JPG"}));
    EXPECT_EQ(a2->indexInSource_filtered(), 1);
}

// During a keyboard move the filter is not asked: the moving timeline's items stay, whatever it says.
TEST_F(ShownSourceFilter, LiveMovePassesItsItemsWithoutTheFilter) {
    const FunctionFilter hidesAll([](const MySinglePic&) { return false; });
    const std::vector<MySinglePic*> shown{a1, b2};
    ShownSourceBuilder::Inputs in = inputs();
    in.filter = &hidesAll;
    in.liveMovePassItems = &shown;
    const ShownSource source = ShownSourceBuilder::build(in);
    EXPECT_EQ(source.filtered, shown);
    EXPECT_EQ(source.filteredImagesCount, 2);
}

TEST(SourceRebuildGate, ExpressImportsPauseTheirRequestsUntilAtMostOneRuns) {
    struct Request {
        int64_t expressImports;
        bool fromExpressFolder;
        bool rebuilds;
        bool pausedAfter;
    };
    struct Case {
        const char* name;
        std::vector<Request> requests;
    };
    const Case cases[] = {
        {"FewImportsNeverPause", {{3, true, true, false}, {24, true, true, false}}},
        {"PauseFrom25", {{25, true, false, true}, {10, true, false, true}, {10, false, true, true}}},
        {"ExactlyOneLiftsThePause", {{30, true, false, true}, {1, true, true, false}, {5, true, true, false}}},
        // The last express import ended before its request: none runs, and the pause must not stay on.
        {"NoneLeftLiftsThePause", {{25, true, false, true}, {0, true, true, false}, {2, true, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SourceRebuildGate gate;
        for (const Request& r : c.requests) {
            EXPECT_EQ(gate.shouldRebuild(r.expressImports, r.fromExpressFolder), r.rebuilds) << r.expressImports;
            EXPECT_EQ(gate.pauseBuildingSource(), r.pausedAfter) << r.expressImports;
        }
    }
}

}   // namespace
