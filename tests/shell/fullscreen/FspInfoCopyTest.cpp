#include "shell/fullscreen/FspInfoCopy.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Item = std::pair<FspInfoText::Inputs, std::optional<FspInfoText::Inputs>>;

Item itemNamed(const QString& name, const QString& description = {}) {
    FspInfoText::Inputs in;
    in.folder = QStringLiteral("trip");
    in.name = name;
    in.info1 = QStringLiteral("600 x 900");
    in.info2 = QStringLiteral("-");
    in.camera = QStringLiteral("-");
    in.description = description;
    in.metaInfo = QString();   // the sidecar was looked at before: nothing is read from disk
    in.showsDates = false;
    return {in, std::nullopt};
}

}   // namespace

// The copy of many items composes from values read before (no item is touched on the composing thread), joins the
// texts item by item, reports its progress at every tenth item and at the last, and stops with no text once the
// abort flag (set on another thread) is seen.
TEST(FspInfoCopy, ManyItemsAreJoinedAndAnAbortLeavesNoText) {
    std::vector<Item> items;
    for (int i = 0; i < 12; ++i) {
        items.push_back(
            itemNamed(QStringLiteral("p%1.jpg").arg(i), i == 3 ? QStringLiteral("at the lake") : QString()));
    }
    std::vector<int64_t> progress;
    FspInfoCopy::ManyResult all = FspInfoCopy::composeMany(
        items, [] { return false; }, [&progress](int64_t done) { progress.push_back(done); });
    ASSERT_TRUE(all.text.has_value());
    EXPECT_EQ(all.text->count(FspInfoText::kItemSeparator), 11);
    EXPECT_TRUE(all.text->startsWith(QStringLiteral("trip / p0.jpg"))) << all.text->toStdString();
    EXPECT_TRUE(all.text->contains(QStringLiteral("at the lake")));
    EXPECT_EQ(all.findings.size(), 12u);
    EXPECT_EQ(progress, (std::vector<int64_t>{10, 12}));

    // Aborted from another thread after the fifth item.
    std::atomic<bool> aborted{false};
    std::atomic<int> composed{0};
    FspInfoCopy::ManyResult stopped;
    std::thread worker([&] {
        stopped = FspInfoCopy::composeMany(items,
                                           [&] {
                                               if (++composed == 5) {
                                                   std::thread([&aborted] { aborted.store(true); }).join();
                                               }
                                               return aborted.load();
                                           },
                                           {});
    });
    worker.join();
    EXPECT_FALSE(stopped.text.has_value());
    EXPECT_EQ(stopped.findings.size(), 5u);
}
