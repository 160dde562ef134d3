#include "shell/JumpMarkers.h"
#include "shell/ViewMenuCommands.h"

#include <QtCore/QHash>

#include <gtest/gtest.h>

namespace {

struct Item {
    int64_t value = 0;
    [[nodiscard]] int64_t marker() const { return value; }
    void setMarker(int64_t m) { value = m; }
};

} // namespace

// A marker moves from its holder to the marked item, the item's own other marker goes, and marking an item with the
// marker it carries clears it; the changed items are answered, the former holder first.
TEST(JumpMarkers, OneItemPerMarkerOneMarkerPerItem) {
    Item a, b, c;
    std::vector<Item*> items{&a, &b, &c};
    EXPECT_EQ(jump_markers::markPhoto(items, &a, 2), (std::vector<Item*>{&a}));
    EXPECT_EQ(jump_markers::markedPhotoWithTag(items, 2), &a);
    EXPECT_EQ(jump_markers::markPhoto(items, &b, 2), (std::vector<Item*>{&a, &b}));
    EXPECT_EQ(a.value, 0);
    EXPECT_EQ(b.value, 2);
    // b moves from marker 2 to 4: marker 2 is free afterwards.
    EXPECT_EQ(jump_markers::markPhoto(items, &b, 4), (std::vector<Item*>{&b}));
    EXPECT_EQ(jump_markers::markedPhotoWithTag(items, 2), nullptr);
    EXPECT_EQ(jump_markers::markPhoto(items, &b, 4), (std::vector<Item*>{&b}));
    EXPECT_EQ(b.value, 0);
    // Outside 1 to 5 nothing changes.
    EXPECT_TRUE(jump_markers::markPhoto(items, &c, 0).empty());
    EXPECT_TRUE(jump_markers::markPhoto(items, &c, 6).empty());
    EXPECT_TRUE(jump_markers::markPhoto<Item>(items, nullptr, 1).empty());
    EXPECT_EQ(jump_markers::markedPhotoWithTag(items, 0), nullptr);

    c.value = 1;
    a.value = 3;
    EXPECT_EQ(jump_markers::slotStates<Item>(items, &c), (std::vector<int64_t>{1, 0, 2, 0, 0}));
    EXPECT_EQ(jump_markers::slotStates<Item>(items, nullptr), (std::vector<int64_t>{2, 0, 2, 0, 0}));
}

// The tag-carrying display settings: checked on the stored tag, stored only when it changes, disabled while the
// application is blocked; other commands are not theirs.
TEST(ViewMenuCommands, TheTagIsTheSetting) {
    QHash<QString, qint64> stored{{QStringLiteral("jumpMarkerSize"), 1}, {QStringLiteral("chapterThumbSize"), 1}};
    int writes = 0;
    view_menu::Settings settings;
    settings.integerForKey = [&](const QString& name) { return stored.value(name); };
    settings.store = [&](const QString& name, qint64 value) {
        stored[name] = value;
        ++writes;
    };
    const auto validate = [&](const char* action, qint64 tag, bool blocked) {
        MenuItemInfo item;
        item.action = QLatin1String(action);
        item.tag = tag;
        return view_menu::validate(item, blocked, settings);
    };
    ASSERT_TRUE(validate("changeJumpMarkerSize:", 1, false));
    EXPECT_EQ(validate("changeJumpMarkerSize:", 1, false)->state, MenuItemState::On);
    EXPECT_EQ(validate("changeJumpMarkerSize:", 2, false)->state, MenuItemState::Off);
    EXPECT_TRUE(validate("changeJumpMarkerSize:", 2, false)->enabled);
    EXPECT_FALSE(validate("changeMovieChapterSize:", 0, true)->enabled);
    EXPECT_FALSE(validate("toggleTimeLabels:", 0, false).has_value());

    // The size that is set already changes nothing (the markers are not drawn again).
    EXPECT_FALSE(view_menu::perform(QStringLiteral("changeJumpMarkerSize:"), 1, settings));
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(view_menu::perform(QStringLiteral("changeJumpMarkerSize:"), 2, settings));
    EXPECT_EQ(stored.value(QStringLiteral("jumpMarkerSize")), 2);
    EXPECT_EQ(validate("changeJumpMarkerSize:", 2, false)->state, MenuItemState::On);
    EXPECT_TRUE(view_menu::perform(QStringLiteral("toggleShouldEnterFullscreenForSlideshow:"), 1, settings));
    EXPECT_EQ(stored.value(QStringLiteral("shouldEnterFullscreenForSlideshow")), 1);
    EXPECT_FALSE(view_menu::perform(QStringLiteral("toggleTimeLabels:"), 1, settings));
    EXPECT_EQ(writes, 2);
}
