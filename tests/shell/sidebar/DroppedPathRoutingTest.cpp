#include "shell/sidebar/DroppedPathRouting.h"

#include "folders/DroppedItem.h"

#include <gtest/gtest.h>

namespace {

// Folders are paths ending in "/", tracks end in ".gpx"; "missing" cannot be opened.
class FakeDestinations : public DroppedPathRouting::Host {
public:
    bool isAppBlocked() const override { return blocked; }
    bool isAddingImportPossible() const override { return addingPossible; }
    bool isImportRefused() const override { return blocked && !addingPossible; }
    std::vector<sidebar::OpenFolderFacts> openFolders() const override { return open; }
    std::optional<DroppedItem> dropItem(const QString& path) const override {
        if (path.contains(QLatin1String("missing"))) {
            return std::nullopt;
        }
        DroppedItem item{path, std::nullopt, std::nullopt, false};
        if (path.endsWith(u'/')) {
            item.bookmarkData = FolderReference(path, 1, 1);
        } else if (path.endsWith(QLatin1String(".gpx"), Qt::CaseInsensitive)) {
            item.gpxBookmark = FolderReference(path, 1, 2);
        }
        return item;
    }
    void openInFolders(const std::vector<DroppedItem>& items, bool addingToShelf) override {
        for (const DroppedItem& item : items) {
            toFolders.append(item.path);
        }
        shelf = addingToShelf;
    }
    void openTracks(const QStringList& paths) override { toTracks += paths; }
    void openTracksAfterImports(const QStringList& paths) override { afterImports += paths; }
    void beep() override { ++beeps; }

    bool blocked = false;
    bool addingPossible = false;
    std::vector<sidebar::OpenFolderFacts> open{{QStringLiteral("/photos/trip"), false}};
    QStringList toFolders;
    QStringList toTracks;
    QStringList afterImports;
    bool shelf = false;
    int beeps = 0;
};

TEST(DroppedPathRouting, MediaGoToTheFoldersTracksToTheTracksListAfterTheMediasImport) {
    struct Case {
        const char* name;
        QStringList paths;
        bool blocked;
        bool foldersOpen;
        bool opened;
        QStringList toFolders;
        QStringList toTracks;
        int beeps;
        QStringList afterImports;
    };
    const QString track = QStringLiteral("/gps/day1.GPX");
    const QString track2 = QStringLiteral("/gps/day2.gpx");
    const QString folder = QStringLiteral("/photos/new/");
    const QString photo = QStringLiteral("/photos/a.jpg");
    const Case cases[] = {
        {"two tracks", {track, track2}, false, true, true, {}, {track, track2}, 0},
        {"a track and a folder", {track, folder}, false, true, true, {folder}, {}, 0, {track}},
        {"a track and a photo", {photo, track}, false, true, true, {photo}, {}, 0, {track}},
        {"two tracks and a photo without open folders",
         {track, photo, track2},
         false,
         false,
         true,
         {photo},
         {},
         0,
         {track, track2}},
        {"a track and a photo while imports are refused", {photo, track}, true, true, true, {photo, track}, {}, 0},
        {"a track without open folders", {track}, false, false, true, {}, {}, 1},
        {"a track while imports are refused", {track}, true, true, true, {}, {}, 1},
        {"a track and what cannot be opened",
         {QStringLiteral("/missing.jpg"), track},
         false,
         true,
         true,
         {},
         {track},
         0},
        {"nothing that can be opened", {QStringLiteral("/missing.gpx")}, false, true, false, {}, {}, 0},
    };
    for (const Case& c : cases) {
        FakeDestinations host;
        host.blocked = c.blocked;
        if (!c.foldersOpen) {
            host.open.clear();
        }
        DroppedPathRouting routing(host);
        EXPECT_EQ(routing.openDroppedPaths(c.paths, false), c.opened) << c.name;
        EXPECT_EQ(host.toFolders, c.toFolders) << c.name;
        EXPECT_EQ(host.toTracks, c.toTracks) << c.name;
        EXPECT_EQ(host.beeps, c.beeps) << c.name;
        EXPECT_EQ(host.afterImports, c.afterImports) << c.name;
    }
}

TEST(DroppedPathRouting, TheShelfGoesWithTheItemsToTheFolders) {
    FakeDestinations host;
    DroppedPathRouting routing(host);
    ASSERT_TRUE(routing.openDroppedPaths({QStringLiteral("/photos/new/")}, true));
    EXPECT_TRUE(host.shelf);
}

TEST(DroppedPathRouting, TheContextRefusesOpenFoldersAndPackagesAndFollowsTheBlock) {
    FakeDestinations host;
    host.blocked = true;
    host.addingPossible = true;
    DroppedPathRouting routing(host);
    const sidebar::SidebarDropContext context = routing.dropContext();
    EXPECT_TRUE(context.isAppBlocked);
    EXPECT_TRUE(context.isAddingImportPossible);
    EXPECT_TRUE(context.isOpenInFull(QStringLiteral("/photos/trip")));
    EXPECT_FALSE(context.isOpenInFull(QStringLiteral("/photos/other")));
    EXPECT_TRUE(context.isPackage(QStringLiteral("/states/summer.vaneing")));
    EXPECT_FALSE(context.isPackage(QStringLiteral("/photos/trip")));
}

}   // namespace
