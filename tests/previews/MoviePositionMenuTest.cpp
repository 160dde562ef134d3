#include "previews/MoviePositionCommands.h"
#include "previews/MoviePositionMenu.h"

#include "codecs/ThumbImageCodec.h"
#include "fullscreen/movie/MoviePositions.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "tests/media/MediaTestDoubles.h"
#include "media/item/ItemKeys.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <memory>

using platform::MediaTime;
namespace menu = movie_position_menu;

namespace {

std::shared_ptr<MySinglePic> movieWithPositions(std::initializer_list<double> seconds) {
    auto pic = std::make_shared<MySinglePic>(media_testing::neutralHub(), QStringLiteral("clip.mov"),
                                             DateSource::MovieHeaderCreation, platform::OptionalDate());
    QVariantMap positions;
    for (const double s : seconds) {
        // The timescale of many phone movies: times a hair below a whole second occur.
        positions.insert(mediaItem::movPositionKey(s), MoviePositions::entryFor(MediaTime::fromSeconds(s, 30000)));
    }
    pic->setMovPositions(positions);
    return pic;
}

QString key(double seconds) { return mediaItem::movPositionKey(seconds); }

// What the commands asked of the views, in order.
class RecordingHost : public MoviePositionCommands::Host {
public:
    std::vector<QString> calls;
    bool fullScreenTakes = false;

    bool loadInFullScreenPreview(MySinglePic&, double seconds) override {
        if (fullScreenTakes) {
            calls.push_back(QStringLiteral("fsp %1").arg(seconds));
        }
        return fullScreenTakes;
    }
    void rebuildThumbAtCurrentTime(MySinglePic& pic) override {
        calls.push_back(QStringLiteral("rebuild %1").arg(pic.movCurrentTime().seconds()));
    }
    void clearCachesForImage(const MySinglePic&) override { calls.push_back(QStringLiteral("clear")); }
    void refreshJustImages() override { calls.push_back(QStringLiteral("refresh")); }
    void post(QLatin1StringView name, std::optional<ExpertChange> change) override {
        calls.push_back(change ? QStringLiteral("%1 %2").arg(name).arg(expertChange::number(*change)) : name);
    }
};

}   // namespace

// One line of the chapter text; the time is rounded to whole milliseconds before it is split, so that a time just
// below a whole second does not read a second early.
TEST(MoviePositionMenuTest, ChapterLines) {
    struct Row {
        double seconds;
        int64_t counter;
        const char* line;
    };
    for (const Row& row : {Row{3725.5, 3, "01:02:05.500 Chapter 3\n"}, Row{75.25, 1, "00:01:15.250 Chapter 1\n"},
                           Row{75.9996, 2, "00:01:16.000 Chapter 2\n"}, Row{0, 1, "00:00:00.000 Chapter 1\n"},
                           Row{36000.0004, 12, "10:00:00.000 Chapter 12\n"}}) {
        EXPECT_EQ(menu::chapterStringFromSeconds(row.seconds, row.counter, QStringLiteral("Chapter")),
                  QLatin1String(row.line))
            << row.seconds;
    }
    // The whole text: ascending, counted from 1, whatever order the record keeps.
    const auto pic = movieWithPositions({75.9996, 12.5, 3725.5});
    EXPECT_EQ(menu::chapterText(pic->movPositions(), QStringLiteral("C")),
              QStringLiteral("00:00:12.500 C 1\n00:01:16.000 C 2\n01:02:05.500 C 3\n"));
    EXPECT_EQ(menu::chapterText({}, QStringLiteral("C")), QString());
}

TEST(MoviePositionMenuTest, ThumbSizes) {
    struct Row {
        int64_t setting;
        int64_t width;
        int64_t height;
        QSize size;
    };
    for (const Row& row : {Row{1, 1920, 1080, {190, 106}}, Row{1, 1080, 1920, {106, 190}},
                           Row{0, 1920, 1080, {126, 70}}, Row{2, 1920, 1080, {252, 141}}, Row{7, 640, 640, {252, 252}},
                           Row{1, 0, 1080, {190, 190}}, Row{0, 0, 0, {126, 126}}}) {
        EXPECT_EQ(menu::thumbSizeFor(row.setting, row.width, row.height), row.size)
            << row.setting << " " << row.width << "x" << row.height;
    }
}

// Thumbnails are made from the current position outwards; only those missing are made.
TEST(MoviePositionMenuTest, ThumbBuildOrder) {
    struct Row {
        std::vector<bool> needs;
        std::optional<size_t> current;
        std::vector<size_t> order;
    };
    const std::vector<bool> all(6, true);
    for (const Row& row : {Row{all, 2, {2, 3, 1, 4, 0, 5}}, Row{all, 0, {0, 1, 2, 3, 4, 5}},
                           Row{all, 5, {5, 4, 3, 2, 1, 0}}, Row{all, std::nullopt, {0, 1, 2, 3, 4, 5}},
                           // The current one has its thumbnail: the next missing one after it starts.
                           Row{{true, true, false, true, true, false}, 2, {3, 4, 1, 0}},
                           // None missing at or after the current one: list order.
                           Row{{true, true, false, false}, 2, {0, 1}}, Row{{}, 0, {}}}) {
        EXPECT_EQ(menu::positionThumbOrder(row.needs, row.current), row.order);
    }
}

// Three positions, the chapter on the second, the first shown: the heading, three items per position with the
// alternates, the lock sign and tag 100 on the chapter, the other positions not loadable, the shown one mixed.
TEST(MoviePositionMenuTest, MenuWithChapter) {
    const auto pic = movieWithPositions({30, 10, 20});
    pic->setCurrentMovPosKey(key(10));
    pic->setChapterMovPosKey(key(20));
    const std::optional<menu::Menu> built = menu::menuFor(*pic, 7, [](const QString& k) { return k == key(30); });
    ASSERT_TRUE(built);
    const std::vector<menu::Item>& items = built->items;
    ASSERT_EQ(items.size(), 1 + 9 + 3);
    EXPECT_EQ(items[0].kind, menu::Kind::Heading);
    EXPECT_EQ(items[0].titleKey, QStringLiteral("positions_info"));
    EXPECT_TRUE(items[0].action.isEmpty());
    struct Expect {
        menu::Kind kind;
        const char* title;
        const char* action;
        menu::Alternate alternate;
        menu::State state;
        int64_t tag;
    };
    using A = menu::Alternate;
    using S = menu::State;
    using K = menu::Kind;
    const Expect expected[] = {
        {K::Position, " 00:00:10", "", A::None, S::Mixed, 0},
        {K::Remove, "marking_remove", "removeMoviePosition:", A::Option, S::Mixed, 0},
        {K::Fix, "positions_fix", "fixateMoviePosition:", A::Shift, S::Mixed, 0},
        {K::Position, " 00:00:20 \U0001F512", "loadMoviePosition:", A::None, S::Off, menu::kOpensAtTag},
        {K::Remove, "marking_remove", "removeMoviePosition:", A::Option, S::Off, 0},
        {K::Fix, "positions_unfix", "fixateMoviePosition:", A::Shift, S::Off, 0},
        {K::Position, " 00:00:30", "", A::None, S::Off, 0},
        {K::Remove, "marking_remove", "removeMoviePosition:", A::Option, S::Off, 0},
        {K::Fix, "positions_fix", "fixateMoviePosition:", A::Shift, S::Off, 0},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const menu::Item& item = items[i + 1];
        const Expect& e = expected[i];
        EXPECT_EQ(item.kind, e.kind) << i;
        EXPECT_EQ(item.kind == K::Position ? item.title : item.titleKey, QString::fromUtf8(e.title)) << i;
        EXPECT_EQ(item.action, QLatin1String(e.action)) << i;
        EXPECT_EQ(item.alternate, e.alternate) << i;
        EXPECT_EQ(item.state, e.state) << i;
        EXPECT_EQ(item.tag, e.tag) << i;
        // Every position item names the movie by its identity, the index only as a hint.
        EXPECT_EQ(item.pic.picId, pic->sessionUniqueId()) << i;
        EXPECT_EQ(item.pic.indexHint, 7) << i;
        EXPECT_EQ(item.positionKey, built->keys[static_cast<size_t>(item.entry)]) << i;
    }
    EXPECT_DOUBLE_EQ(items[4].seconds, 20.0);
    EXPECT_TRUE(items[7].thumbKnown);
    EXPECT_EQ(items[10].kind, menu::Kind::Separator);
    EXPECT_EQ(items[11].action, QStringLiteral("saveChapterText:"));
    EXPECT_EQ(items[11].titleKey, QStringLiteral("movie_chapter_export"));
    EXPECT_EQ(items[12].action, QStringLiteral("exportChapterCovers:"));
    EXPECT_EQ(items[12].titleKey, QStringLiteral("movie_stills_meuTitle"));
    EXPECT_EQ(items[12].pic.picId, pic->sessionUniqueId());
    // The missing thumbnails from the shown position outwards.
    EXPECT_EQ(built->thumbBuildOrder, (std::vector<size_t>{0, 1}));
}

// Without a shown position the next one after the movie's time is where the menu opens, without a check mark;
// without positions there is no menu.
TEST(MoviePositionMenuTest, MenuWithoutCurrentPosition) {
    const auto pic = movieWithPositions({10, 20, 30});
    pic->setMovCurrentTime(MediaTime::fromSeconds(12, 600));
    const std::optional<menu::Menu> built = menu::menuFor(*pic, 0, {});
    ASSERT_TRUE(built);
    for (const menu::Item& item : built->items) {
        EXPECT_EQ(item.state, menu::State::Off);
        EXPECT_EQ(item.tag == menu::kOpensAtTag, item.kind == menu::Kind::Position && item.positionKey == key(20));
        if (item.kind == menu::Kind::Position) {
            EXPECT_EQ(item.action, QStringLiteral("loadMoviePosition:"));
        }
    }
    EXPECT_EQ(built->thumbBuildOrder, (std::vector<size_t>{1, 2, 0}));
    EXPECT_FALSE(menu::menuFor(*movieWithPositions({}), 0, {}));
}

// A menu item finds its movie by identity: the hinted index when it still holds the movie, else wherever the movie
// is now, else nothing.
TEST(MoviePositionMenuTest, ItemsResolveByIdentity) {
    const auto a = movieWithPositions({1});
    const auto b = movieWithPositions({2});
    const auto c = movieWithPositions({3});
    const menu::PicRef refB{b->sessionUniqueId(), 1};
    EXPECT_EQ(menu::resolve(refB, {a.get(), b.get(), c.get()}), b.get());
    // The source changed while the menu was open: index 1 is another movie now.
    EXPECT_EQ(menu::resolve(refB, {b.get(), c.get(), a.get()}), b.get());
    // Filtered out of the source, still open.
    EXPECT_EQ(menu::resolve(refB, {a.get(), c.get()}, {a.get(), b.get(), c.get()}), b.get());
    // Gone.
    EXPECT_EQ(menu::resolve(refB, {a.get(), c.get()}, {a.get(), c.get()}), nullptr);
    EXPECT_EQ(menu::resolve({b->sessionUniqueId(), 9}, {}), nullptr);
}

// Loading: the movie's time and current key move to the position, its thumbnail is made again there and the bar's
// previews follow; the shown position again changes nothing; the full-screen preview in front takes the load.
TEST(MoviePositionMenuTest, LoadingAPosition) {
    const auto pic = movieWithPositions({10, 20});
    RecordingHost host;
    MoviePositionCommands commands(host);
    EXPECT_TRUE(commands.loadMoviePosition(*pic, 20, false));
    EXPECT_EQ(pic->currentMovPosKey(), key(20));
    EXPECT_DOUBLE_EQ(pic->movCurrentTime().seconds(), 20.0);
    EXPECT_TRUE(pic->didMoviePositionChange());
    EXPECT_EQ(host.calls, (std::vector<QString>{"rebuild 20", "clear", "refresh"}));

    host.calls.clear();
    EXPECT_FALSE(commands.loadMoviePosition(*pic, 20, false));
    EXPECT_FALSE(commands.loadMoviePosition(*pic, 15, false));   // no such position
    EXPECT_TRUE(host.calls.empty());

    // A stored thumbnail the menu showed becomes the item's thumbnail: nothing is decoded.
    QImage frame(64, 36, QImage::Format_RGB32);
    frame.fill(Qt::darkCyan);
    pic->setMovPositionThumbs({{key(10), ThumbImageCodec::compressedDataFromImage(frame)}});
    EXPECT_TRUE(commands.loadMoviePosition(*pic, 10, true));
    EXPECT_EQ(host.calls, (std::vector<QString>{"clear", "refresh"}));
    EXPECT_NE(pic->thumbs().thumbCacheEntry(), nullptr);

    host.calls.clear();
    host.fullScreenTakes = true;
    EXPECT_FALSE(commands.loadMoviePosition(*pic, 20, false));
    EXPECT_EQ(host.calls, (std::vector<QString>{"fsp 20"}));
    EXPECT_EQ(pic->currentMovPosKey(), key(10));
}

// Making a chapter loads a position not shown first; releasing one not shown shows the movie's own time again; the
// change is announced before anything else.
TEST(MoviePositionMenuTest, FixingAndReleasingTheChapter) {
    const auto pic = movieWithPositions({10, 20});
    RecordingHost host;
    MoviePositionCommands commands(host);
    commands.fixateMoviePosition(*pic, 20, false);
    EXPECT_EQ(pic->chapterMovPosKey(), key(20));
    EXPECT_DOUBLE_EQ(pic->movChapterTime().seconds(), 20.0);
    EXPECT_EQ(pic->currentMovPosKey(), key(20));
    EXPECT_EQ(host.calls, (std::vector<QString>{"expertRelevantChangeWasMade 6", "rebuild 20", "clear", "refresh"}));

    // In the submenu of a checked item the position is not loaded first.
    host.calls.clear();
    commands.fixateMoviePosition(*pic, 10, false, true);
    EXPECT_EQ(pic->chapterMovPosKey(), key(10));
    EXPECT_EQ(pic->currentMovPosKey(), key(20));
    EXPECT_EQ(host.calls, (std::vector<QString>{"expertRelevantChangeWasMade 6"}));

    // Releasing the chapter that is not shown: the movie's current time is shown again.
    host.calls.clear();
    commands.fixateMoviePosition(*pic, 10, false);
    EXPECT_TRUE(pic->chapterMovPosKey().isEmpty());
    EXPECT_EQ(pic->movChapterTime(), MediaTime::zero());
    EXPECT_EQ(host.calls, (std::vector<QString>{"expertRelevantChangeWasMade 6", "rebuild 20", "clear", "refresh"}));

    // Releasing the shown position's chapter rebuilds nothing.
    commands.fixateMoviePosition(*pic, 20, false);
    host.calls.clear();
    commands.fixateMoviePosition(*pic, 20, false);
    EXPECT_TRUE(pic->chapterMovPosKey().isEmpty());
    EXPECT_EQ(host.calls, (std::vector<QString>{"expertRelevantChangeWasMade 6"}));
}

// Removing the chapter's position releases the chapter first; the last one leaves no records behind.
TEST(MoviePositionMenuTest, RemovingPositions) {
    const auto pic = movieWithPositions({10, 20});
    pic->setMovPositionThumbs({{key(10), QByteArray("x")}, {key(20), QByteArray("y")}});
    pic->setCurrentMovPosKey(key(10));
    pic->setChapterMovPosKey(key(20));
    pic->setMovChapterTime(MediaTime::fromSeconds(20, 600));
    RecordingHost host;
    MoviePositionCommands commands(host);
    commands.removeMoviePosition(*pic, 20);
    EXPECT_TRUE(pic->chapterMovPosKey().isEmpty());
    EXPECT_EQ(pic->movChapterTime(), MediaTime::zero());
    EXPECT_FALSE(pic->movPositions().contains(key(20)));
    EXPECT_FALSE(pic->movPositionThumbs().contains(key(20)));
    EXPECT_EQ(host.calls, (std::vector<QString>{"expertRelevantChangeWasMade 6", "rebuild 0", "clear", "refresh",
                                                "expertRelevantChangeWasMade 6", "didRemoveMoviePosition"}));
    commands.removeMoviePosition(*pic, 10);
    EXPECT_TRUE(pic->movPositions().isEmpty());
    EXPECT_TRUE(pic->movPositionThumbs().isEmpty());
    EXPECT_TRUE(pic->currentMovPosKey().isEmpty());
    host.calls.clear();
    commands.removeMoviePosition(*pic, 10);
    EXPECT_TRUE(host.calls.empty());
}

// Saved chapter text: every position counts as saved, times unchanged.
TEST(MoviePositionMenuTest, MarkingAsSaved) {
    const auto pic = movieWithPositions({10, 20.25});
    EXPECT_TRUE(pic->hasUnsavedMovieChapter());
    const QVariantMap before = pic->movPositions();
    MoviePositionCommands::markChaptersAsSavedForPic(*pic);
    EXPECT_FALSE(pic->hasUnsavedMovieChapter());
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QVariantMap entry = pic->movPositions().value(it.key()).toMap();
        EXPECT_TRUE(entry.value(QStringLiteral("isSaved")).toBool());
        EXPECT_EQ(MoviePositions::timeOf(entry), MoviePositions::timeOf(it.value().toMap()));
    }
    const auto none = movieWithPositions({});
    MoviePositionCommands::markChaptersAsSavedForPic(*none);
    EXPECT_TRUE(none->movPositions().isEmpty());
}
