#include "previews/PreviewsPinDrag.h"

#include "media/item/MySinglePic.h"
#include "tests/media/MediaTestDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

std::shared_ptr<MySinglePic> pinDragItem(uint32_t id) {
    auto pic = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("P%1").arg(id),
                                             DateSource::ExifOriginal, std::nullopt);
    pic->setSessionUniqueId(id);
    return pic;
}

// A timeline of ten items; items may be dragged when they are selected. The map covers x ≥ 1000 on the screen.
class PinDragTimeline : public PinDragHost {
public:
    std::vector<std::shared_ptr<MySinglePic>> items;
    MySinglePic* main = nullptr;
    std::vector<MySinglePic*> multi;
    std::vector<QPointF> drops;
    int presentations = 0;
    bool presenting = false;
    int announcements = 0;
    bool dropPlaces = true;   // false: the map's drop menu closes without a choice

    PinDragTimeline() {
        for (uint32_t i = 0; i < 10; ++i) {
            items.push_back(pinDragItem(i + 1));
        }
    }
    MySinglePic* at(size_t i) const { return items[i].get(); }
    int64_t indexOf(const MySinglePic& pic) const {
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].get() == &pic) {
                return static_cast<int64_t>(i);
            }
        }
        return -1;
    }

    MySinglePic* mainSelection() const override { return main; }
    std::vector<MySinglePic*> multiSelection() const override { return multi; }
    void setMainSilently(MySinglePic* pic) override { main = pic; }
    void setMultiSelection(const std::vector<MySinglePic*>& pics) override { multi = pics; }
    std::vector<MySinglePic*> draggableSelection() const override {
        std::vector<MySinglePic*> selected;
        for (const auto& item : items) {
            if (item.get() == main || std::find(multi.begin(), multi.end(), item.get()) != multi.end()) {
                selected.push_back(item.get());
            }
        }
        return selected;
    }
    void beginPresentation(const std::vector<MySinglePic*>&, QPointF) override {
        ++presentations;
        presenting = true;
    }
    void endPresentation() override { presenting = false; }
    bool isOverMap(QPointF global) const override { return global.x() >= 1000; }
    bool dropOnMap(QPointF point) override {
        drops.push_back(point);
        return dropPlaces;
    }
    void announceSelection() override { ++announcements; }
    void selectionChangedSilently() override {}
    void movePresentation(QPointF) override {}
    void selectFolderOfMainItem() override {}
};

// The bar shows items 3 to 7.
PreviewsPinDrag::Span pinDragSpan(const PinDragTimeline& t) {
    PreviewsPinDrag::Span span;
    for (size_t i = 3; i <= 7; ++i) {
        span.tileItems.push_back(t.at(i));
    }
    span.first = t.at(3);
    span.firstIndex = 3;
    span.last = t.at(7);
    span.lastIndex = 7;
    return span;
}

bool pinDragStart(PreviewsPinDrag& drag, PinDragTimeline& t, MySinglePic* under, QPointF to = {10, 0}) {
    drag.prepare({0, 0});
    return drag.move(to, QPointF(500, 500), under, pinDragSpan(t),
                     [&t](const MySinglePic& pic) { return t.indexOf(pic); });
}

TEST(PreviewsPinDrag, StartsOnlyBeyondFivePoints) {
    struct Case {
        QPointF to;
        bool starts;
    };
    const Case cases[] = {{{4, 4}, false}, {{-4, 4}, false}, {{5, 0}, true}, {{0, -5}, true}, {{4.9, -4.9}, false}};
    for (const Case& c : cases) {
        PinDragTimeline t;
        t.main = t.at(4);
        PreviewsPinDrag drag(t);
        EXPECT_EQ(pinDragStart(drag, t, t.at(4), c.to), c.starts) << c.to.x() << "," << c.to.y();
        EXPECT_EQ(drag.state() == PreviewsPinDrag::State::Dragging, c.starts);
    }
}

TEST(PreviewsPinDrag, AnUnselectedTilesPinDragsItAloneAndAbandoningGivesTheSelectionBack) {
    struct Case {
        const char* name;
        int key;
        bool control;
        bool abandons;
    };
    const Case cases[] = {
        {"Escape", Qt::Key_Escape, false, true},
        {"Ctrl+.", Qt::Key_Period, true, true},
        {"a plain .", Qt::Key_Period, false, false},
    };
    for (const Case& c : cases) {
        PinDragTimeline t;
        t.main = t.at(4);
        t.multi = {t.at(4), t.at(5), t.at(6)};
        PreviewsPinDrag drag(t);
        ASSERT_TRUE(pinDragStart(drag, t, t.at(3))) << c.name;
        EXPECT_EQ(t.main, t.at(3)) << c.name;
        EXPECT_TRUE(t.multi.empty()) << c.name;
        EXPECT_EQ(drag.dragged(), std::vector<MySinglePic*>{t.at(3)}) << c.name;
        EXPECT_TRUE(drag.key(c.key, c.control)) << c.name;
        EXPECT_EQ(drag.isPinDragging(), !c.abandons) << c.name;
        if (c.abandons) {
            EXPECT_EQ(t.main, t.at(4)) << c.name;
            EXPECT_EQ(t.multi, (std::vector<MySinglePic*>{t.at(4), t.at(5), t.at(6)})) << c.name;
            EXPECT_FALSE(t.presenting) << c.name;
        }
    }
}

TEST(PreviewsPinDrag, TheMainItemsPinCarriesTheSelectionWithStandInsForItemsBeyondTheBar) {
    PinDragTimeline t;
    t.main = t.at(4);
    t.multi = {t.at(1), t.at(4), t.at(6), t.at(9)};
    PreviewsPinDrag drag(t);
    ASSERT_TRUE(pinDragStart(drag, t, t.at(4)));
    // Nothing was reduced; the bar's first tile stands for item 1, its last for item 9.
    EXPECT_EQ(drag.reducedMain(), nullptr);
    EXPECT_EQ(drag.dragged(), (std::vector<MySinglePic*>{t.at(4), t.at(6), t.at(3), t.at(7)}));
}

TEST(PreviewsPinDrag, DropsOnTheMapBelowThePointerAndAbandonsElsewhere) {
    struct Case {
        const char* name;
        QPointF release;
        bool menuChoice;   // the map's drop menu: a choice, or closed without one
        size_t drops;
        bool keepsReduced;   // the reduced selection stays, announced; else the selection comes back
    };
    for (const Case& c : std::vector<Case>{{"OnTheMap", {1200, 300}, true, 1, true},
                                           {"MenuClosedWithoutAChoice", {1200, 300}, false, 1, false},
                                           {"AwayFromTheMap", {300, 300}, true, 0, false}}) {
        PinDragTimeline t;
        t.dropPlaces = c.menuChoice;
        t.main = t.at(4);
        t.multi = {t.at(4), t.at(5)};
        PreviewsPinDrag drag(t);
        ASSERT_TRUE(pinDragStart(drag, t, t.at(6))) << c.name;
        drag.release(c.release);
        ASSERT_EQ(t.drops.size(), c.drops) << c.name;
        if (c.drops > 0) {
            EXPECT_EQ(t.drops[0], QPointF(1200, 322)) << c.name;
        }
        if (c.keepsReduced) {
            EXPECT_EQ(t.main, t.at(6)) << c.name;
            EXPECT_EQ(t.announcements, 1) << c.name;
        } else {
            EXPECT_EQ(t.main, t.at(4)) << c.name;
            EXPECT_EQ(t.multi, (std::vector<MySinglePic*>{t.at(4), t.at(5)})) << c.name;
            EXPECT_EQ(t.announcements, 0) << c.name;
        }
        EXPECT_FALSE(drag.isPinDragging()) << c.name;
        EXPECT_FALSE(t.presenting) << c.name;
    }
}

TEST(PreviewsPinDrag, AReleaseWithoutADragOnlyClearsThePreparation) {
    PinDragTimeline t;
    t.main = t.at(4);
    PreviewsPinDrag drag(t);
    drag.prepare({0, 0});
    EXPECT_TRUE(drag.isPinDragging());
    drag.release(QPointF(1200, 300));
    EXPECT_FALSE(drag.isPinDragging());
    EXPECT_TRUE(t.drops.empty());
    EXPECT_EQ(t.presentations, 0);
}

}   // namespace
