// The tracks list's model with real folder records and media items: placing media by linked tracks, live and
// committed corrections with their undo, links, removal, the import of GPX files, keys, and the status bar's values.
#include "tracks/LOTController.h"

#include "TrackTestSupport.h"
#include "folders/MySingleFolder.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "media/item/MySinglePic.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace track_test;

namespace {

// The hub as the application controller answers it: the track questions go to the tracks list.
class TracksHub : public folder_testing::RecordingHub {
public:
    void refreshPositionForPic(MySinglePic& pic) override { lot->refreshPositionForPic(pic); }
    void requestTrackLocationRefresh(MySinglePic& pic) override { pic.requestTrackLocationRefresh(); }
    void removedTrackFromUsageSilent(const QString& key) override { lot->removedTrackFromUsageSilent(key); }
    double timeCorrectionForTrackKey(const QString& key) const override { return lot->timeCorrectionForTrackKey(key); }
    std::optional<GPXPointInfos> infosForPic(const MySinglePic& pic) const override { return lot->infosForPic(pic); }

    LOTController* lot = nullptr;
};

class LOTControllerTest : public testing::Test {
protected:
    LOTControllerTest() {
        LOTController::Peers peers;
        peers.openFolders = [this] {
            std::vector<MySingleFolder*> open;
            for (const auto& folder : m_folders) {
                open.push_back(folder.get());
            }
            return open;
        };
        m_lot = std::make_unique<LOTController>(peers);
        m_hub.lot = m_lot.get();
    }

    MySingleFolder& folder() {
        if (m_folders.empty()) {
            m_folders.push_back(std::make_unique<MySingleFolder>(m_dir.path(), false));
        }
        return *m_folders.front();
    }

    // A JPEG item taken at at(seconds).
    MySinglePic* item(const QString& name, double seconds) {
        MySinglePic* pic = folder_testing::addItem(folder(), name, at(seconds));
        pic->setFileFormatType(MySinglePic::FileFormat::kJpeg);
        return pic;
    }

    // Stores the track under a new key and links it to the folder, as the import does.
    QString import(const std::shared_ptr<MyGpxTrack>& t) {
        const QString key = m_lot->simpleTimeKey();
        t->setKey(key);
        m_lot->setTrack(t, key);
        m_lot->addLocations(t, folder(), key);
        return key;
    }

    static double latitudeOf(const MySinglePic& pic) { return pic.gpsLat().value_or(-999.0); }

    QTemporaryDir m_dir;
    TracksHub m_hub;
    std::vector<std::unique_ptr<MySingleFolder>> m_folders;
    std::unique_ptr<LOTController> m_lot;
};

} // namespace

TEST_F(LOTControllerTest, OverlappingTracksAndALiveCorrectionWithOneUndoStep) {
    // Track A 09:00-10:00 along latitude 10..11, track B 09:30-10:30 along latitude 20..21 (times from at(0) = 10:00).
    const auto a = track({{{-3600.0, 10.0, 0.0}, {0.0, 11.0, 0.0}}});
    const auto b = track({{{-1800.0, 20.0, 0.0}, {1800.0, 21.0, 0.0}}});
    MySinglePic* pic = item("a.jpg", -900.0);   // 09:45, covered by both
    const QString keyA = import(a);
    const QString keyB = import(b);
    EXPECT_EQ(pic->locAddedByTrackKey(), keyA);   // the track that starts first
    EXPECT_NEAR(latitudeOf(*pic), 10.75, 1e-9);
    EXPECT_EQ(pic->gpsLatOld(), LOTController::kPlacedOld);
    EXPECT_EQ(pic->hasAddedLocation(), 2);
    EXPECT_EQ(m_lot->usageCount(keyA), 1);

    // A live edit moves A to start at 10:00: the item leaves A for B while the edit runs.
    const std::size_t steps = m_hub.undo.undoStepCount();
    m_lot->beginEditTrackTime(keyA, {keyA});
    m_lot->changedTime(at(0.0));
    EXPECT_EQ(a->tempCorrection(), 3600.0);
    EXPECT_EQ(pic->locAddedByTrackKey(), keyB);
    EXPECT_NEAR(latitudeOf(*pic), 20.25, 1e-9);
    EXPECT_EQ(m_lot->usageCount(keyA), 0);
    EXPECT_EQ(m_lot->usageCount(keyB), 1);
    EXPECT_EQ(m_lot->timeCorrectionForTrackKey(keyA), 3600.0);
    m_lot->endEditTrackTime(true, QStringLiteral("Change Track Time"));
    EXPECT_EQ(a->timeCorrection(), 3600.0);
    EXPECT_EQ(a->tempCorrection(), 0.0);
    EXPECT_EQ(m_hub.undo.undoStepCount(), steps + 1);   // one step per accepted edit
    EXPECT_EQ(pic->locAddedByTrackKey(), keyB);

    m_hub.undo.undo();
    EXPECT_EQ(a->timeCorrection(), 0.0);
    EXPECT_EQ(pic->locAddedByTrackKey(), keyA);
    EXPECT_NEAR(latitudeOf(*pic), 10.75, 1e-9);
    EXPECT_EQ(m_lot->usageCount(keyB), 0);
    m_hub.undo.redo();
    EXPECT_EQ(a->timeCorrection(), 3600.0);
    EXPECT_EQ(pic->locAddedByTrackKey(), keyB);

    // Aborting an edit leaves nothing changed.
    m_lot->beginEditTrackTime(keyA, {keyA});
    m_lot->changedTime(at(-3600.0));
    EXPECT_EQ(pic->locAddedByTrackKey(), keyA);
    m_lot->endEditTrackTime(false, QString());
    EXPECT_EQ(a->tempCorrection(), 0.0);
    EXPECT_EQ(pic->locAddedByTrackKey(), keyB);
    // Accepting an edit that moved nothing registers no step.
    const std::size_t before = m_hub.undo.undoStepCount();
    m_lot->beginEditTrackTime(keyA, {keyA});
    m_lot->endEditTrackTime(true, QString());
    EXPECT_EQ(m_hub.undo.undoStepCount(), before);
}

TEST_F(LOTControllerTest, FirstLinkProtectsOwnLocationsAndFollowsCorrections) {
    const auto t = track({{{0.0, 10.0, 0.0, 100.0, 5.0}, {60.0, 11.0, 0.0, 200.0, 5.0}},
                          {{600.0, 12.0, 0.0}, {660.0, 13.0, 0.0}}});
    MySinglePic* own = item("own.jpg", 30.0);
    own->setGpsLat(48.0);
    own->setGpsLong(11.0);
    MySinglePic* gap = item("gap.jpg", 300.0);     // between the two segments
    MySinglePic* placed = item("placed.jpg", 30.0);
    const QString key = import(t);

    EXPECT_TRUE(own->isTrackLinkingPrevented());
    EXPECT_EQ(latitudeOf(*own), 48.0);
    EXPECT_TRUE(gap->isLinkedToFolderTracks());
    EXPECT_FALSE(gap->gpsLat());
    EXPECT_NEAR(latitudeOf(*placed), 10.5, 1e-9);
    EXPECT_EQ(placed->newLocationHAccuracy(), 5.0);

    // The folder's shift moves the photos: the gap item enters the second segment, the placed one leaves the track.
    folder().setSfDateModificationsFromTimeInterval(330.0, false);
    m_lot->refreshTrackLocationsForFolder(folder());
    EXPECT_NEAR(latitudeOf(*gap), 12.5, 1e-9);
    EXPECT_EQ(gap->locAddedByTrackKey(), key);
    EXPECT_EQ(gap->hasAddedLocation(), 2);
    EXPECT_FALSE(placed->gpsLat());   // back to what it had: nothing
    EXPECT_TRUE(placed->locAddedByTrackKey().isNull());
    EXPECT_EQ(placed->hasAddedLocation(), 0);
    EXPECT_EQ(m_lot->usageCount(key), 1);

    // The save's questions: the track's correction, and the position's elevation at the time it was placed by.
    EXPECT_EQ(m_hub.timeCorrectionForTrackKey(key), 0.0);
    const std::optional<GPXPointInfos> infos = m_hub.infosForPic(*gap);
    ASSERT_TRUE(infos);
    EXPECT_EQ(infos->elevation, GPXPointInfos::kUnknown);   // the second segment has none: not 0 m
    EXPECT_FALSE(m_hub.infosForPic(*placed));
}

TEST_F(LOTControllerTest, TimeCorrectionDuringALiveEdit) {
    const auto t = track({{{0.0, 10.0, 0.0}, {60.0, 11.0, 0.0}}});
    const QString key = import(t);
    t->setTimeCorrection(-60.0);
    t->setTempCorrection(120.0);
    EXPECT_EQ(m_lot->timeCorrectionForTrackKey(key), 60.0);
    EXPECT_EQ(m_lot->timeCorrectionForTrackKey(QStringLiteral("none")), 0.0);
}

TEST_F(LOTControllerTest, UnlinkingTheLastTrackAndRemovingTracksUndo) {
    const auto t = track({{{0.0, 10.0, 0.0}, {60.0, 11.0, 0.0}}});
    MySinglePic* first = item("1.jpg", 10.0);
    MySinglePic* second = item("2.jpg", 50.0);
    const QString key = import(t);
    ASSERT_TRUE(first->gpsLat() && second->gpsLat());
    EXPECT_EQ(m_lot->usageCount(key), 2);

    m_lot->changeTrackLinksType(1, {key}, folder(), QStringLiteral("Unlink"));
    EXPECT_FALSE(folder().linkedTracksKeys());
    EXPECT_FALSE(first->gpsLat());
    m_hub.undo.undo();
    ASSERT_TRUE(folder().linkedTracksKeys());
    EXPECT_TRUE(folder().linkedTracksKeys()->contains(key));
    EXPECT_NEAR(latitudeOf(*first), 10.0 + 10.0 / 60.0, 1e-9);

    m_lot->removeTracks({key});
    EXPECT_FALSE(m_lot->trackForKey(key));
    EXPECT_FALSE(first->gpsLat());
    EXPECT_FALSE(second->gpsLat());
    EXPECT_EQ(m_lot->usageCount(key), 0);
    EXPECT_EQ(m_hub.undo.undoActionName(), platform::localized(QStringLiteral("trackDelete_s")));
    m_hub.undo.undo();
    EXPECT_EQ(m_lot->trackForKey(key), t);
    EXPECT_TRUE(folder().linkedTracksKeys()->contains(key));
    EXPECT_TRUE(second->gpsLat());
    EXPECT_EQ(m_lot->usageCount(key), 2);
    EXPECT_TRUE(m_lot->undoRedoRelevantTrackKeys().contains(key));
    m_hub.undo.redo();
    EXPECT_FALSE(m_lot->trackForKey(key));
    EXPECT_FALSE(second->gpsLat());
}

TEST_F(LOTControllerTest, ItemsOwnLinkState) {
    const auto t = track({{{0.0, 10.0, 0.0}, {60.0, 11.0, 0.0}}});
    MySinglePic* own = item("own.jpg", 30.0);
    own->setGpsLat(48.0);
    own->setGpsLong(11.0);
    MySinglePic* plain = item("plain.jpg", 30.0);
    import(t);
    ASSERT_TRUE(own->isTrackLinkingPrevented());
    // Linking while ignoring own locations leaves the item with its own; replacing links it.
    m_lot->updateStateLink(1, {own, plain}, own);
    EXPECT_TRUE(own->isTrackLinkingPrevented());
    m_lot->updateStateLink(2, {own, plain}, own);
    EXPECT_FALSE(own->isTrackLinkingPrevented());
    EXPECT_NEAR(latitudeOf(*own), 10.5, 1e-9);
    m_hub.undo.undo();
    EXPECT_TRUE(own->isTrackLinkingPrevented());
    EXPECT_EQ(latitudeOf(*own), 48.0);
}

TEST_F(LOTControllerTest, KeysStayUnique) {
    QSet<QString> keys;
    for (int i = 0; i < 2000; ++i) {
        keys.insert(m_lot->simpleTimeKey());
    }
    EXPECT_EQ(keys.size(), 2000);
    for (const QString& key : keys) {
        EXPECT_EQ(key.section(u'.', 1).size(), 6) << key.toStdString();
        break;
    }
}

TEST_F(LOTControllerTest, ImportOfFolderFiles) {
    QTemporaryDir gpxDir;
    const QByteArray trk =
        "<trk><trkseg><trkpt lat=\"45\" lon=\"14\"><time>2021-06-01T09:00:00Z</time></trkpt>"
        "<trkpt lat=\"46\" lon=\"14\"><time>2021-06-01T11:00:00Z</time></trkpt></trkseg></trk>";
    const QByteArray untimed = "<trk><trkseg><trkpt lat=\"45\" lon=\"14\"/></trkseg></trk>";
    const QString two = writeFile(gpxDir, "two.gpx", gpx(trk + untimed));
    MySinglePic* pic = item("a.jpg", 0.0);   // 10:00
    std::vector<int64_t> changes;
    platform::ObserverToken token = platform::NotificationCenter::main().observe(
        QStringLiteral("expertRelevantChangeWasMade"),
        [&changes](const platform::Notification& n) { changes.push_back(n.userInfo.value("changeType").toLongLong()); });

    folder().setGpxAddedPaths({two});
    m_lot->processImportedGpxs(&folder());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_lot->isTrackParsing(); }));
    const auto tracks = m_lot->allTracks();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_NEAR(latitudeOf(*pic), 45.5, 1e-9);
    EXPECT_EQ(folder().linkedTracksKeys()->size(), 2);
    EXPECT_EQ(changes, (std::vector<int64_t>{21, 21, 21}));   // each track, then the end of the file
    EXPECT_EQ(tracks.begin()->second->filePath(), two);

    // The same file again: the timed track is known, the untimed one is never equal to another.
    m_lot->processSingleImportedGpxs({two});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_lot->isTrackParsing(); }));
    EXPECT_EQ(m_lot->allTracks().size(), 3u);

    // Cleared while reading: the run's results are dropped.
    folder().setGpxAddedPaths({two});
    m_lot->processImportedGpxs(&folder());
    m_lot->clearTracks();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_lot->isTrackParsing(); }));
    EXPECT_TRUE(m_lot->allTracks().empty());

    // A broken and a missing file end the run normally.
    const QString broken = writeFile(gpxDir, "broken.gpx", gpx(trk) + "<trk>");
    m_lot->processSingleImportedGpxs({broken, gpxDir.filePath("missing.gpx")});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_lot->isTrackParsing(); }));
    EXPECT_EQ(m_lot->allTracks().size(), 1u);
}

TEST_F(LOTControllerTest, StateArchiveOfTracks) {
    const auto t = track({{{0.0, 10.0, 0.0}, {60.0, 11.0, 0.0}}});
    MySinglePic* pic = item("a.jpg", 30.0);
    const QString key = import(t);
    t->setTimeCorrection(-5.0);
    const QVariantList archived = m_lot->archivedTracks();
    LOTController restored;
    restored.restoreArchivedTracks(archived + QVariantList{QByteArray("damaged"), 5});
    ASSERT_EQ(restored.allTracks().size(), 1u);
    const auto back = restored.trackForKey(key);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->timeCorrection(), -5.0);
    EXPECT_EQ(pic->locAddedByTrackKey(), key);
}

TEST_F(LOTControllerTest, StatusBarValuesAndCompoundChange) {
    const auto a = track({{{0.0}, {60.0}}});
    const auto b = track({{{0.0}, {60.0}}});
    a->setKey("a");
    b->setKey("b");
    m_lot->setTrack(a, "a");
    m_lot->setTrack(b, "b");
    a->setTimeCorrection(-93784.0);
    EXPECT_EQ(LOTController::dateModificationsFromTrack(*a),
              (LOTController::DateModifications{"-", "1", "2", "3", "4"}));
    a->setTimeCorrection(59.9);
    EXPECT_EQ(LOTController::dateModificationsFromTrack(*a),
              (LOTController::DateModifications{"+", "0", "0", "0", "59"}));

    a->setTimeCorrection(60.0);
    b->setTimeCorrection(120.0);
    const auto shown = LOTController::currentDateModifications({a, b});
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, (LOTController::DateModifications{"+", "0", "0", "|", "0"}));
    // Setting seconds to 30 keeps each track's own minutes.
    m_lot->trackDateValuesModify({a, b}, {0, 0, 0, -1, 30});
    EXPECT_EQ(a->timeCorrection(), 90.0);
    EXPECT_EQ(b->timeCorrection(), 150.0);
    m_lot->trackDateValuesModify({a, b}, {-1, 0, 0, -1, 30});
    EXPECT_EQ(a->timeCorrection(), -90.0);
    EXPECT_EQ(b->timeCorrection(), -150.0);
    m_hub.undo.undo();
    EXPECT_EQ(a->timeCorrection(), 90.0);
    EXPECT_EQ(b->timeCorrection(), 150.0);

    // A reset of three tracks of which one has no correction records two.
    const auto c = track({{{0.0}, {60.0}}});
    c->setKey("c");
    m_lot->setTrack(c, "c");
    m_lot->restoreTrackTime({"a", "b", "c"}, QStringLiteral("Reset"));
    EXPECT_EQ(a->timeCorrection(), 0.0);
    m_hub.undo.undo();
    EXPECT_EQ(a->timeCorrection(), 90.0);
    EXPECT_EQ(b->timeCorrection(), 150.0);
    EXPECT_EQ(c->timeCorrection(), 0.0);
    m_hub.undo.redo();
    EXPECT_EQ(b->timeCorrection(), 0.0);
}
