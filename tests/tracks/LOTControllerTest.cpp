// The tracks list's model with real folder records and media items: placing media by linked tracks, live and
// committed corrections with their undo, links, removal, the import of GPX files, keys, and the status bar's values.
#include "tracks/LOTController.h"

#include "TrackTestSupport.h"
#include "folders/MySingleFolder.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemDates.h"
#include "tests/folders/FolderTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "platform/NotificationNames.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <limits>

#include <gtest/gtest.h>

using namespace track_test;

namespace {

// The hub as the application controller answers it: the track questions go to the tracks list.
class TracksHub : public folder_testing::RecordingHub {
public:
    void refreshPositionForPic(MySinglePic& pic) override { lot->refreshPositionForPic(pic); }
    void requestTrackLocationRefresh(MySinglePic& pic) override { pic.dates().requestTrackLocationRefresh(); }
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
        peers.showImportProgress = [this](const std::optional<LOTController::ImportProgress>& progress) {
            m_progress.push_back(progress);
        };
        peers.reportDroppedPoints = [this](const std::vector<std::pair<QString, int64_t>>& files) {
            m_droppedReports.push_back(files);
        };
        m_lot = std::make_unique<LOTController>(&m_hub.undo, peers);
        m_hub.lot = m_lot.get();
    }

    MySingleFolder& folder() {
        if (m_folders.empty()) {
            m_folders.push_back(std::make_unique<MySingleFolder>(m_hub, m_dir.path(), false));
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

    static double latitudeOf(const MySinglePic& pic) { return pic.location().gpsLat().value_or(-999.0); }

    std::vector<std::optional<LOTController::ImportProgress>> m_progress;
    std::vector<std::vector<std::pair<QString, int64_t>>> m_droppedReports;
    QTemporaryDir m_dir;
    TracksHub m_hub;
    std::vector<std::unique_ptr<MySingleFolder>> m_folders;
    std::unique_ptr<LOTController> m_lot;
};

}   // namespace

TEST_F(LOTControllerTest, OverlappingTracksAndALiveCorrectionWithOneUndoStep) {
    // Track A 09:00-10:00 along latitude 10..11, track B 09:30-10:30 along latitude 20..21 (times from at(0) = 10:00).
    const auto a = track({{{-3600.0, 10.0, 0.0}, {0.0, 11.0, 0.0}}});
    const auto b = track({{{-1800.0, 20.0, 0.0}, {1800.0, 21.0, 0.0}}});
    MySinglePic* pic = item("a.jpg", -900.0);   // 09:45, covered by both
    const QString keyA = import(a);
    const QString keyB = import(b);
    EXPECT_EQ(pic->locAddedByTrackKey(), keyA);   // the track that starts first
    EXPECT_NEAR(latitudeOf(*pic), 10.75, 1e-9);
    EXPECT_EQ(pic->location().gpsLatOld(), LOTController::kPlacedOld);
    EXPECT_EQ(pic->location().hasAddedLocation(), AddedLocation::ByTrack);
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

// A drag of thumbnails moves an item out of its track into a later one: while the drag runs the later track answers
// for it (the map draws that one) and places it at its live time; when the drag ends without a change, the item is
// back on the first track.
TEST_F(LOTControllerTest, ADraggedItemTakesTheTrackThatCoversItsLiveTime) {
    // Track A 09:00-10:00 along latitude 10..11, track B 10:30-11:30 along latitude 20..21.
    const auto a = track({{{-3600.0, 10.0, 0.0}, {0.0, 11.0, 0.0}}});
    const auto b = track({{{1800.0, 20.0, 0.0}, {5400.0, 21.0, 0.0}}});
    MySinglePic* pic = item("a.jpg", -900.0);   // 09:45
    const QString keyA = import(a);
    const QString keyB = import(b);
    ASSERT_EQ(pic->locAddedByTrackKey(), keyA);

    pic->dates().setTempTimeDuringLiveMod(ItemDates::DateInfo(platform::OptionalDate(at(3600.0))));   // 11:00
    m_lot->setUsesLiveTimes(true);
    m_lot->refreshSelectionTrackLocations({pic}, true);
    EXPECT_EQ(m_lot->gpxTrackForPic(*pic), b);
    EXPECT_EQ(pic->locAddedByTrackKey(), keyB);
    EXPECT_NEAR(latitudeOf(*pic), 20.5, 1e-9);
    EXPECT_EQ(m_lot->usageCount(keyA), 0);
    EXPECT_EQ(m_lot->usageCount(keyB), 1);

    m_lot->setUsesLiveTimes(false);
    EXPECT_EQ(m_lot->gpxTrackForPic(*pic), a);   // the committed time again
    m_lot->refreshSelectionTrackLocations({pic}, false);
    EXPECT_EQ(pic->locAddedByTrackKey(), keyA);
    EXPECT_NEAR(latitudeOf(*pic), 10.75, 1e-9);
    EXPECT_EQ(m_lot->usageCount(keyB), 0);
}

// The tracks a track overlaps are those above it in the table, sorted as placing takes them: by start, then by key.
// A track of the same start but a later key is below it and never takes its items; the map's track filter would
// otherwise hide the items this track placed.
TEST_F(LOTControllerTest, TheTracksATrackOverlapsAreThoseThatPlaceItemsBeforeIt) {
    const auto a = track({{{-3600.0, 10.0, 0.0}, {0.0, 11.0, 0.0}}});   // 09:00-10:00
    const auto b = track({{{-1800.0, 20.0, 0.0}, {1800.0, 21.0, 0.0}}});   // 09:30-10:30
    const auto c = track({{{-1800.0, 30.0, 0.0}, {1800.0, 31.0, 0.0}}});   // 09:30-10:30, same start as b
    const auto ended = track({{{-9000.0, 40.0, 0.0}, {-7200.0, 41.0, 0.0}}});   // 07:30-08:00
    const auto wrongOrder = track({{{-5000.0, 50.0, 0.0}, {-6000.0, 51.0, 0.0}, {900.0, 52.0, 0.0}}});
    MySinglePic* pic = item("a.jpg", 900.0);   // 10:15, covered by b and c
    const QString keyA = import(a);
    const QString keyB = import(b);
    const QString keyC = import(c);
    import(ended);
    import(wrongOrder);
    ASSERT_FALSE(wrongOrder->isValid());
    ASSERT_LT(keyB, keyC);
    ASSERT_EQ(pic->locAddedByTrackKey(), keyB);   // of two tracks with one start, the smaller key places

    const struct {
        const char* name;
        std::shared_ptr<MyGpxTrack> track;
        QStringList overlapping;
    } cases[] = {
        {"first of all", ended, {}},
        {"after one that ended", a, {}},
        {"same start, smaller key", b, {keyA}},
        {"same start, larger key", c, {keyA, keyB}},
        {"invalid", wrongOrder, {}},
    };
    for (const auto& row : cases) {
        QStringList keys;
        for (const auto& other : m_lot->tracksOverlapping(*row.track)) {
            keys.append(other->key());
        }
        keys.sort();
        EXPECT_EQ(keys, row.overlapping) << row.name;
    }
}

TEST_F(LOTControllerTest, FirstLinkProtectsOwnLocationsAndFollowsCorrections) {
    const auto t = track(
        {{{0.0, 10.0, 0.0, 100.0, 5.0}, {60.0, 11.0, 0.0, 200.0, 5.0}}, {{600.0, 12.0, 0.0}, {660.0, 13.0, 0.0}}});
    MySinglePic* own = item("own.jpg", 30.0);
    own->location().setGpsLat(48.0);
    own->location().setGpsLong(11.0);
    MySinglePic* gap = item("gap.jpg", 300.0);   // between the two segments
    MySinglePic* placed = item("placed.jpg", 30.0);
    const QString key = import(t);

    EXPECT_TRUE(own->isTrackLinkingPrevented());
    EXPECT_EQ(latitudeOf(*own), 48.0);
    EXPECT_TRUE(gap->isLinkedToFolderTracks());
    EXPECT_FALSE(gap->location().gpsLat());
    EXPECT_NEAR(latitudeOf(*placed), 10.5, 1e-9);
    EXPECT_EQ(placed->location().newLocationHAccuracy(), 5.0);

    // The folder's shift moves the photos: the gap item enters the second segment, the placed one leaves the track.
    folder().setSfDateModificationsFromTimeInterval(330.0, false);
    m_lot->refreshTrackLocationsForFolder(folder());
    EXPECT_NEAR(latitudeOf(*gap), 12.5, 1e-9);
    EXPECT_EQ(gap->locAddedByTrackKey(), key);
    EXPECT_EQ(gap->location().hasAddedLocation(), AddedLocation::ByTrack);
    EXPECT_FALSE(placed->location().gpsLat());   // back to what it had: nothing
    EXPECT_TRUE(placed->locAddedByTrackKey().isNull());
    EXPECT_EQ(placed->location().hasAddedLocation(), AddedLocation::Own);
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
    ASSERT_TRUE(first->location().gpsLat() && second->location().gpsLat());
    EXPECT_EQ(m_lot->usageCount(key), 2);

    m_lot->changeTrackLinksType(1, {key}, folder(), QStringLiteral("Unlink"));
    EXPECT_FALSE(folder().linkedTracksKeys());
    EXPECT_FALSE(first->location().gpsLat());
    m_hub.undo.undo();
    ASSERT_TRUE(folder().linkedTracksKeys());
    EXPECT_TRUE(folder().linkedTracksKeys()->contains(key));
    EXPECT_NEAR(latitudeOf(*first), 10.0 + 10.0 / 60.0, 1e-9);

    m_lot->removeTracks({key});
    EXPECT_FALSE(m_lot->trackForKey(key));
    EXPECT_FALSE(first->location().gpsLat());
    EXPECT_FALSE(second->location().gpsLat());
    EXPECT_EQ(m_lot->usageCount(key), 0);
    EXPECT_EQ(m_hub.undo.undoActionName(), platform::localized(QStringLiteral("trackDelete_s")));
    m_hub.undo.undo();
    EXPECT_EQ(m_lot->trackForKey(key), t);
    EXPECT_TRUE(folder().linkedTracksKeys()->contains(key));
    EXPECT_TRUE(second->location().gpsLat());
    EXPECT_EQ(m_lot->usageCount(key), 2);
    EXPECT_TRUE(m_lot->undoRedoRelevantTrackKeys().contains(key));
    m_hub.undo.redo();
    EXPECT_FALSE(m_lot->trackForKey(key));
    EXPECT_FALSE(second->location().gpsLat());

    // A new session (the last folder closed) takes the old session's steps along: none brings a track back.
    m_hub.undo.undo();
    ASSERT_EQ(m_lot->trackForKey(key), t);
    m_lot->removeTracks({key});
    m_lot->clearTracks();
    EXPECT_FALSE(m_hub.undo.canUndo());
    EXPECT_TRUE(m_lot->allTracks().empty());
}

TEST_F(LOTControllerTest, ItemsOwnLinkState) {
    const auto t = track({{{0.0, 10.0, 0.0}, {60.0, 11.0, 0.0}}});
    MySinglePic* own = item("own.jpg", 30.0);
    own->location().setGpsLat(48.0);
    own->location().setGpsLong(11.0);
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
    std::vector<std::size_t> storedAtChange;
    platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kExpertRelevantChangeWasMade, [&](const platform::Notification& n) {
            changes.push_back(n.userInfo.value("changeType").toLongLong());
            storedAtChange.push_back(m_lot->allTracks().size());
        });

    folder().setGpxAddedPaths({two});
    m_lot->processImportedGpxs(&folder());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_lot->isTrackParsing(); }));
    const auto tracks = m_lot->allTracks();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_NEAR(latitudeOf(*pic), 45.5, 1e-9);
    EXPECT_EQ(folder().linkedTracksKeys()->size(), 2);
    // A change for each batch that stored tracks, then one at the end of the file. The reader hands the tracks over
    // in one batch, or in two when more than a batch interval passed before the second track was read.
    EXPECT_EQ(std::vector<int64_t>(changes.size(), 21), changes);
    EXPECT_TRUE(storedAtChange == (std::vector<std::size_t>{2, 2}) ||
                storedAtChange == (std::vector<std::size_t>{1, 2, 2}))
        << ::testing::PrintToString(storedAtChange);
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

TEST_F(LOTControllerTest, PointsWithoutAValidPositionPlaceNothingAndAreReported) {
    QTemporaryDir gpxDir;
    // 09:00 at 45°, then points with no usable position at 09:30 and 09:45, then 10:30 at 46°: an item at 09:30 lies
    // on the way between the two good points, never at (0°, 0°) or off the globe.
    const QByteArray trk =
        "<trk><trkseg>"
        "<trkpt lat=\"45\" lon=\"14\"><time>2021-06-01T09:00:00Z</time></trkpt>"
        "<trkpt lat=\"nan\" lon=\"0\"><time>2021-06-01T09:30:00Z</time></trkpt>"
        "<trkpt lon=\"14\"><time>2021-06-01T09:40:00Z</time></trkpt>"
        "<trkpt lat=\"95\" lon=\"400\"><time>2021-06-01T09:45:00Z</time></trkpt>"
        "<trkpt lat=\"46\" lon=\"14\"><time>2021-06-01T10:30:00Z</time></trkpt>"
        "</trkseg></trk>";
    const QByteArray bad =
        "<trk><trkseg>"
        "<trkpt lat=\"inf\" lon=\"14\"><time>2021-06-01T08:00:00Z</time></trkpt>"
        "<trkpt lat=\"0\" lon=\"-inf\"><time>2021-06-01T08:10:00Z</time></trkpt>"
        "</trkseg></trk>";
    const QString file = writeFile(gpxDir, "crafted.gpx", gpx(trk + bad));
    const QString clean = writeFile(gpxDir, "clean.gpx", gpx(""));
    MySinglePic* middle = item("middle.jpg", -1800.0);   // 09:30
    MySinglePic* early = item("early.jpg", -7200.0 + 300.0);   // 08:05, only the dropped track's time
    folder().setGpxAddedPaths({clean, file});
    m_lot->processImportedGpxs(&folder());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_lot->isTrackParsing(); }));

    EXPECT_NEAR(latitudeOf(*middle), 45.0 + 1800.0 / 5400.0, 1e-6);
    EXPECT_NEAR(middle->location().gpsLong().value_or(0.0), 14.0, 1e-9);
    EXPECT_FALSE(early->location().gpsLat().has_value());
    // The track of dropped points only is kept (the list shows it as without points) and places nothing.
    const auto tracks = m_lot->allTracks();
    ASSERT_EQ(tracks.size(), 2u);
    for (const auto& [key, track] : tracks) {
        for (const auto& segment : track->trackSegments()) {
            for (const auto& point : segment->trackPoints()) {
                EXPECT_TRUE(point->coordinate().isValid());
            }
        }
    }
    // One report at the end of the run, naming the file with its count; the clean file is not named.
    ASSERT_EQ(m_droppedReports.size(), 1u);
    EXPECT_EQ(m_droppedReports[0], (std::vector<std::pair<QString, int64_t>>{{file, 5}}));
    // The progress names the run's files and ends with none.
    ASSERT_FALSE(m_progress.empty());
    EXPECT_EQ(m_progress.front()->fileCount, 2);
    EXPECT_FALSE(m_progress.back().has_value());

    // A file without such points reports nothing.
    m_lot->processSingleImportedGpxs(
        {writeFile(gpxDir, "good.gpx", gpx(trk.left(trk.indexOf("<trkpt lat=\"nan")) + "</trkseg></trk>"))});
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_lot->isTrackParsing(); }));
    EXPECT_EQ(m_droppedReports.size(), 1u);
}

TEST_F(LOTControllerTest, StoredTrackArchiveDropsPointsWithoutAValidPosition) {
    const auto t = track({{{0.0, 10.0, 0.0}, {30.0, 95.0, 0.0}, {60.0, 11.0, 0.0}}}, false);
    t->trackSegments()[0]->trackPoints()[1]->setLongitude(std::numeric_limits<double>::quiet_NaN());
    const auto back = MyGpxTrack::fromArchivedData(MyGpxTrack::archivedData(*t));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->trackSegments().at(0)->trackPoints().size(), 2u);
    EXPECT_EQ(back->droppedPointCount(), 1);
    EXPECT_TRUE(back->isValid());
    EXPECT_NEAR(back->infosAtTime(at(30.0)).latitude, 10.5, 1e-6);
}

// A GPX file of thousands of tracks linked to a folder: the main thread keeps turning while it is read, stored,
// linked and placed, and every item lands on its track. HORAVANE_LARGE_GPX_TRACKS sets the number of tracks (4,000
// unless set); the time it took is logged.
TEST_F(LOTControllerTest, FileOfThousandsOfTracksKeepsTheMainThreadTurning) {
    const int count = qEnvironmentVariableIsSet("HORAVANE_LARGE_GPX_TRACKS")
                          ? qEnvironmentVariableIntValue("HORAVANE_LARGE_GPX_TRACKS")
                          : 4000;
    constexpr int kPoints = 5;   // a point a minute: each track covers its first four minutes
    QTemporaryDir gpxDir;
    const QString path = writeFile(gpxDir, "many.gpx", manyTracksGpx(count, kPoints));
    // An item two minutes into every 20th track, and one between two tracks.
    std::vector<std::pair<MySinglePic*, int>> placed;
    for (int t = 0; t < count; t += 20) {
        placed.emplace_back(item(QStringLiteral("t%1.jpg").arg(t), t * 3600.0 + 120.0), t);
    }
    MySinglePic* between = item("between.jpg", 1800.0);

    QElapsedTimer clock;
    qint64 longestStall = 0;
    qint64 lastTick = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestStall = std::max(longestStall, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    ticker.start(5);
    clock.start();
    folder().setGpxAddedPaths({path});
    m_lot->processImportedGpxs(&folder());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_lot->isTrackParsing(); }, 600000));
    const qint64 took = clock.elapsed();
    ticker.stop();
    GTEST_LOG_(INFO) << count << " tracks of " << kPoints << " points, " << placed.size() + 1
                     << " items: linked and placed in " << took << " ms, the main thread's longest stall "
                     << longestStall << " ms";

    EXPECT_EQ(m_lot->allTracks().size(), std::size_t(count));
    EXPECT_EQ(folder().linkedTracksKeys()->size(), count);
    for (const auto& [pic, t] : placed) {
        ASSERT_NEAR(latitudeOf(*pic), 10.02, 1e-6) << t;
        ASSERT_NEAR(pic->location().gpsLong().value_or(0.0), 20.0 + t * 1e-4, 1e-6) << t;
    }
    EXPECT_FALSE(between->location().gpsLat().has_value());
    // Before, the main thread was blocked for the whole file (26 s for 4,000 tracks); now it hands over batches.
    EXPECT_LT(longestStall, 3000);
    // The progress counted the tracks up to all of them.
    int64_t lastCount = 0;
    for (const auto& progress : m_progress) {
        if (progress) {
            EXPECT_GE(progress->trackCount, lastCount);
            lastCount = progress->trackCount;
        }
    }
    EXPECT_EQ(lastCount, count);
}

// The file's second half holds tracks that start ten minutes before those of the first half and end before them: they
// come in later batches, after the items were placed by the first half's tracks. An item both cover goes to the
// one that starts first; an item only a first-half track covers keeps it; one between tracks stays without.
TEST_F(LOTControllerTest, ATrackOfALaterBatchThatStartsFirstTakesTheItemsItCovers) {
    constexpr int kPairs = 6000;
    const auto trk = [](int t, double from, double to, double latitude) {
        QByteArray text = "<trk><trkseg>\n";
        for (const double seconds : {from, to}) {
            text += "<trkpt lat=\"" + QByteArray::number(latitude, 'f', 5) + "\" lon=\"" +
                    QByteArray::number(20.0 + t * 1e-4, 'f', 5) + "\"><time>" +
                    QDateTime::fromSecsSinceEpoch(qint64(at(seconds).secondsSince1970()), QTimeZone::utc())
                        .toString(Qt::ISODate)
                        .toLatin1() +
                    "</time></trkpt>\n";
        }
        return text + "</trkseg></trk>\n";
    };
    QByteArray body;
    for (int t = 0; t < kPairs; ++t) {
        body += trk(t, t * 3600.0, t * 3600.0 + 1800.0, 10.0);
    }
    for (int t = 0; t < kPairs; ++t) {
        body += trk(t, t * 3600.0 - 600.0, t * 3600.0 + 1200.0, 30.0);
    }
    QTemporaryDir gpxDir;
    const QString path = writeFile(gpxDir, "halves.gpx", gpx(body));
    struct Expected {
        MySinglePic* pic;
        int track;
        std::optional<double> latitude;
    };
    std::vector<Expected> expected;
    for (int t = 0; t < kPairs; t += 97) {
        expected.push_back({item(QStringLiteral("both%1.jpg").arg(t), t * 3600.0 + 300.0), t, 30.0});
        expected.push_back({item(QStringLiteral("first%1.jpg").arg(t), t * 3600.0 + 1500.0), t, 10.0});
        expected.push_back({item(QStringLiteral("none%1.jpg").arg(t), t * 3600.0 + 2400.0), t, std::nullopt});
    }
    int batches = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kExpertRelevantChangeWasMade, [&batches](const platform::Notification&) { ++batches; });
    folder().setGpxAddedPaths({path});
    m_lot->processImportedGpxs(&folder());
    ASSERT_TRUE(testing_support::waitUntil([&] { return !m_lot->isTrackParsing(); }, 600000));

    EXPECT_GE(batches, 3);   // two batches of tracks or more, then the end of the file
    for (const Expected& e : expected) {
        if (e.latitude) {
            ASSERT_NEAR(latitudeOf(*e.pic), *e.latitude, 1e-6) << e.pic->spName().toStdString();
            ASSERT_NEAR(e.pic->location().gpsLong().value_or(0.0), 20.0 + e.track * 1e-4, 1e-6)
                << e.pic->spName().toStdString();
        } else {
            ASSERT_FALSE(e.pic->location().gpsLat().has_value()) << e.pic->spName().toStdString();
        }
    }
}

TEST_F(LOTControllerTest, StateArchiveOfTracks) {
    const auto t = track({{{0.0, 10.0, 0.0}, {60.0, 11.0, 0.0}}});
    MySinglePic* pic = item("a.jpg", 30.0);
    const QString key = import(t);
    t->setTimeCorrection(-5.0);
    const QVariantList archived = m_lot->archivedTracks();
    LOTController restored(&m_hub.undo);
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
