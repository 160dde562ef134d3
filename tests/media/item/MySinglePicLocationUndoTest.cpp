// Undoable location changes of media items in a real folder record, and the folder's counts of moved locations:
// the first placement of a location and its undo and redo, moves of an own location, the removal of a change.

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemChangeStates.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using folder_testing::addDependent;
using folder_testing::addItem;
using Coordinate = MySinglePic::Coordinate;
using testing_support::utcDate;

constexpr double kUndoMarker = MySinglePic::kNoLocationBeforeChange;
const platform::Date kUndoTaken = utcDate(2021, 7, 4, 10, 30);

// The folder hub, recording as well what location steps tell the application.
class LocationUndoHub : public folder_testing::RecordingHub {
public:
    void setUndoRedoLastAffectedObject(MySinglePic* pic) override { lastAffected = pic; }
    void setUndoRedoSelection(MySinglePic* pic) override { selection = pic; }
    void undoRedoAddMultiFromHashTable(const std::optional<QSet<MySinglePic*>>& pics) override { multi = pics; }
    void setDidUndoRedoMapAction(bool did) override { mapActions += did ? 1 : 0; }
    void refreshPositionForPic(MySinglePic& pic) override { positionRefreshes.push_back(&pic); }

    MySinglePic* lastAffected = nullptr;
    MySinglePic* selection = nullptr;
    std::optional<QSet<MySinglePic*>> multi;
    int mapActions = 0;
    std::vector<MySinglePic*> positionRefreshes;
};

class MySinglePicLocationUndoTest : public testing::Test {
protected:
    std::unique_ptr<MySingleFolder> makeFolder() {
        return std::make_unique<MySingleFolder>(m_hub, m_dir.path(), false);
    }

    // What the map does when the user drops an item without a location at c and the drag ends: the item is
    // prepared with the marker, records it as its old position, and the drag becomes one undo step.
    static void placeFirstLocation(MySinglePic& item, const Coordinate& c,
                                   const std::optional<QSet<MySinglePic*>>& multi) {
        item.location().setGpsLat(kUndoMarker);
        item.location().setGpsLong(kUndoMarker);
        item.location().setHasAddedLocation(AddedLocation::ByUser);
        if (MySinglePic* dependent = item.bundleDependentImage()) {
            dependent->location().setHasAddedLocation(AddedLocation::ByUser);
        }
        item.setLinkedToFolderTracksType(trackLink::lowered(item.linkedToFolderTracksType()));
        item.location().setGpsLatOld(item.location().gpsLat());
        item.location().setGpsLongOld(item.location().gpsLong());
        item.location().updateCoord(c, true, true, multi);
    }

    LocationUndoHub m_hub;
    QTemporaryDir m_dir;
};

struct PlacementCase {
    const char* name;
    bool folderHasTracks;
    bool linkingPrevented;
    TrackLink linkedBefore;   // linkedToFolderTracksType before the placement
    TrackLink linkedAfterUndo;
};

TEST_F(MySinglePicLocationUndoTest, FirstPlacementUndoesToNoLocationAndRedoesWithTheMarker) {
    const PlacementCase cases[] = {
        {"LinkedItemReturnsToTheTracks", true, false, TrackLink::Linked, TrackLink::Linked},
        {"UnlinkedItemIsLinkedToTheFoldersTracks", true, false, TrackLink::Unlinked, TrackLink::Linked},
        {"LinkingPrevented", true, true, TrackLink::Unlinked, TrackLink::Unlinked},
        {"FolderWithoutTracks", false, false, TrackLink::Unlinked, TrackLink::Unlinked},
    };
    const Coordinate placed{48.1, 11.5};
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto folder = makeFolder();
        if (c.folderHasTracks) {
            folder->setLinkedTracksKeys(QSet<QString>{QStringLiteral("track-1")});
        }
        MySinglePic* raw = addItem(*folder, QStringLiteral("a.cr2"), kUndoTaken);
        MySinglePic* jpeg = addDependent(*folder, *raw, QStringLiteral("a.jpg"));
        MySinglePic* other = addItem(*folder, QStringLiteral("b.jpg"), kUndoTaken);
        raw->setIsTrackLinkingPrevented(c.linkingPrevented);
        raw->setLinkedToFolderTracksType(c.linkedBefore);
        const QSet<MySinglePic*> multi{raw, other};
        m_hub.positionRefreshes.clear();

        placeFirstLocation(*raw, placed, multi);
        EXPECT_EQ(raw->location().coordinate(), placed);
        EXPECT_EQ(raw->location().gpsLatOld(), kUndoMarker);
        EXPECT_TRUE(raw->changeStates().hasLocationChange());
        EXPECT_TRUE(raw->location().willAddNewLocation());

        m_hub.undo.undo();
        EXPECT_EQ(raw->location().gpsLat(), std::nullopt);
        EXPECT_EQ(raw->location().gpsLong(), std::nullopt);
        EXPECT_EQ(raw->location().gpsLatOld(), std::nullopt);
        EXPECT_EQ(raw->location().gpsLongOld(), std::nullopt);
        EXPECT_EQ(raw->location().hasAddedLocation(), AddedLocation::Own);
        EXPECT_EQ(jpeg->location().hasAddedLocation(), AddedLocation::Own);   // the placement marked the whole group
        EXPECT_FALSE(raw->changeStates().hasLocationChange());
        EXPECT_EQ(raw->linkedToFolderTracksType(), c.linkedAfterUndo);
        EXPECT_EQ(m_hub.positionRefreshes,
                  trackLink::isHeld(c.linkedAfterUndo) ? std::vector<MySinglePic*>{raw} : std::vector<MySinglePic*>{});
        EXPECT_EQ(m_hub.lastAffected, raw);
        EXPECT_EQ(m_hub.selection, raw);
        EXPECT_EQ(m_hub.multi, std::optional(multi));

        m_hub.mapActions = 0;
        m_hub.undo.redo();
        EXPECT_EQ(raw->location().coordinate(), placed);
        EXPECT_EQ(raw->location().gpsLatOld(), kUndoMarker);
        EXPECT_EQ(raw->location().gpsLongOld(), kUndoMarker);
        EXPECT_EQ(raw->location().hasAddedLocation(), AddedLocation::ByUser);
        EXPECT_EQ(jpeg->location().hasAddedLocation(), AddedLocation::ByUser);
        EXPECT_EQ(raw->linkedToFolderTracksType(), trackLink::lowered(c.linkedAfterUndo));
        EXPECT_EQ(m_hub.mapActions, 1);

        m_hub.undo.undo();   // and once more: the redo registered its own inverse
        EXPECT_EQ(raw->location().gpsLat(), std::nullopt);
        EXPECT_EQ(raw->linkedToFolderTracksType(), c.linkedAfterUndo);
        EXPECT_EQ(jpeg->location().hasAddedLocation(), AddedLocation::Own);

        // A later change of the master's own location is not the dependent's: a stale mark from the undone
        // placement would have the save write the master's position into the dependent's file.
        raw->location().setGpsLat(50.0);
        raw->location().setGpsLong(8.0);
        raw->location().setGpsLatOld(49.0);
        raw->location().setGpsLongOld(7.0);
        EXPECT_TRUE(raw->changeStates().hasLocationChange());
        EXPECT_FALSE(jpeg->changeStates().hasLocationChange());
        m_hub.undo.removeAllActions();
    }
}

TEST_F(MySinglePicLocationUndoTest, MovesOfAnOwnLocation) {
    auto folder = makeFolder();
    MySinglePic* raw = addItem(*folder, QStringLiteral("a.cr2"), kUndoTaken);
    MySinglePic* jpeg = addDependent(*folder, *raw, QStringLiteral("a.jpg"));
    jpeg->location().setGpsLat(10.0);   // only the dependent has a location: moves go to it
    jpeg->location().setGpsLong(20.0);

    // First drag, as the map records it.
    jpeg->location().setGpsLatOld(10.0);
    jpeg->location().setGpsLongOld(20.0);
    raw->location().updateCoord(Coordinate{11.0, 21.0}, false, true, std::nullopt);
    // Second drag.
    raw->location().updateCoord(Coordinate{12.0, 22.0}, false, false, std::nullopt);
    EXPECT_EQ(jpeg->location().coordinate(), (Coordinate{12.0, 22.0}));
    EXPECT_EQ(raw->location().gpsLat(), std::nullopt);
    EXPECT_EQ(m_hub.lastAffected, raw);   // the group's step
    EXPECT_EQ(m_hub.selection, nullptr);

    m_hub.undo.undo();
    EXPECT_EQ(jpeg->location().coordinate(), (Coordinate{11.0, 21.0}));
    EXPECT_EQ(jpeg->location().gpsLatOld(), 10.0);
    m_hub.undo.undo();
    EXPECT_EQ(jpeg->location().coordinate(), (Coordinate{10.0, 20.0}));
    EXPECT_EQ(jpeg->location().gpsLatOld(), std::nullopt);
    EXPECT_FALSE(raw->changeStates().hasGroupLocationChange());
    EXPECT_EQ(jpeg->location().hasAddedLocation(), AddedLocation::Own);

    m_hub.undo.redo();   // the own location becomes the old one again
    EXPECT_EQ(jpeg->location().coordinate(), (Coordinate{11.0, 21.0}));
    EXPECT_EQ(jpeg->location().gpsLatOld(), 10.0);
    EXPECT_EQ(jpeg->location().gpsLongOld(), 20.0);
    EXPECT_EQ(jpeg->location().hasAddedLocation(), AddedLocation::Own);
    m_hub.undo.redo();
    EXPECT_EQ(jpeg->location().coordinate(), (Coordinate{12.0, 22.0}));
}

TEST_F(MySinglePicLocationUndoTest, RemovingALocationChangeAndItsUndo) {
    auto folder = makeFolder();
    MySinglePic* moved = addItem(*folder, QStringLiteral("a.jpg"), kUndoTaken);
    moved->location().setGpsLat(11.0);
    moved->location().setGpsLong(21.0);
    moved->location().setGpsLatOld(10.0);
    moved->location().setGpsLongOld(20.0);

    moved->location().removeLocationChange(std::nullopt, true);
    EXPECT_EQ(moved->location().coordinate(), (Coordinate{10.0, 20.0}));
    EXPECT_EQ(moved->location().gpsLatOld(), std::nullopt);
    EXPECT_EQ(m_hub.selection, moved);
    m_hub.undo.undo();
    EXPECT_EQ(moved->location().coordinate(), (Coordinate{11.0, 21.0}));
    EXPECT_EQ(moved->location().gpsLatOld(), 10.0);
    EXPECT_EQ(moved->location().gpsLongOld(), 20.0);
    m_hub.undo.redo();
    EXPECT_EQ(moved->location().coordinate(), (Coordinate{10.0, 20.0}));
    EXPECT_EQ(moved->location().gpsLatOld(), std::nullopt);

    // An added location goes, and the item is handed back to the folder's tracks.
    folder->setLinkedTracksKeys(QSet<QString>{QStringLiteral("track-1")});
    MySinglePic* added = addItem(*folder, QStringLiteral("b.jpg"), kUndoTaken);
    placeFirstLocation(*added, Coordinate{1.0, 2.0}, std::nullopt);
    added->location().removeLocationChange(std::nullopt, false);
    EXPECT_EQ(added->location().gpsLat(), std::nullopt);
    EXPECT_EQ(added->location().hasAddedLocation(), AddedLocation::Own);
    EXPECT_EQ(added->linkedToFolderTracksType(), TrackLink::Linked);
    m_hub.undo.undo();
    EXPECT_EQ(added->location().coordinate(), (Coordinate{1.0, 2.0}));
    EXPECT_EQ(added->location().gpsLatOld(), kUndoMarker);
    EXPECT_EQ(added->location().hasAddedLocation(), AddedLocation::ByUser);
    EXPECT_EQ(added->linkedToFolderTracksType(), TrackLink::Unlinked);
}

// A new accuracy alone is a location change without an old position: removing it must not take the location.
TEST_F(MySinglePicLocationUndoTest, RemovalWithoutAnOldPositionKeepsTheLocation) {
    auto folder = makeFolder();
    MySinglePic* pic = addItem(*folder, QStringLiteral("a.jpg"), kUndoTaken);
    pic->location().setGpsLat(10.0);
    pic->location().setGpsLong(20.0);
    pic->location().setNewLocationHAccuracy(5.0);
    ASSERT_TRUE(pic->changeStates().hasLocationChange());
    pic->location().removeLocationChange(std::nullopt, true);
    EXPECT_EQ(pic->location().coordinate(), (Coordinate{10.0, 20.0}));
    EXPECT_FALSE(m_hub.undo.canUndo());
}

TEST_F(MySinglePicLocationUndoTest, FolderCountsMovedLocationsAndChangedItems) {
    auto folder = makeFolder();
    // A master placed by a track whose dependent has the change: counted as added by the track.
    MySinglePic* tracked = addItem(*folder, QStringLiteral("a.cr2"), kUndoTaken);
    MySinglePic* tracksDependent = addDependent(*folder, *tracked, QStringLiteral("a.jpg"));
    tracked->location().setGpsLat(1.0);
    tracked->setLocAddedByTrackKey(QStringLiteral("track-1"));
    tracksDependent->location().setGpsLat(2.0);
    tracksDependent->location().setGpsLatOld(kUndoMarker);
    // A location moved by hand, and an unchanged item.
    MySinglePic* moved = addItem(*folder, QStringLiteral("b.jpg"), kUndoTaken);
    moved->location().setGpsLat(3.0);
    moved->location().setGpsLatOld(4.0);
    MySinglePic* unchanged = addItem(*folder, QStringLiteral("c.jpg"), kUndoTaken);

    folder->refreshLocationMovedImages();
    EXPECT_EQ(folder->locationMovedImages(), 2);
    EXPECT_EQ(folder->ofWhichAddedByTrack(), 1);
    EXPECT_EQ(folder->locationManuallyChangedImages(), 1);
    constexpr uint64_t kMovedBit = MySinglePic::ActiveChange::kLocationMoved;
    EXPECT_EQ(tracked->activeChangeType(), kMovedBit);
    EXPECT_EQ(moved->activeChangeType(), kMovedBit);
    EXPECT_EQ(unchanged->activeChangeType(), 0u);
    EXPECT_EQ(folder->distinctChanges(), 2);
    EXPECT_EQ(folder->uiRelevantChangesCount(), 2);
    EXPECT_EQ(folder->unsavedImagesCount(), 2);
    EXPECT_TRUE(folder->isUnsavedFolder());

    moved->location().setGpsLatOld(std::nullopt);
    folder->refreshLocationMovedImages();
    EXPECT_EQ(folder->locationMovedImages(), 1);
    EXPECT_EQ(moved->activeChangeType(), 0u);
    EXPECT_EQ(folder->distinctChanges(), 1);

    // A folder-wide shift changes every item.
    folder->sfUpdatePicsFromAndTillMain();
    folder->setSfDateModificationsFromTimeInterval(3600, false);
    EXPECT_EQ(folder->unsavedImagesCount(), 3);
    EXPECT_EQ(folder->uiRelevantChangesCount(), 3);
}

}   // namespace
