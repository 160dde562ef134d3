// The location model of a media item: the accuracy precedence, which formats may get a location, the EXIF byte
// forms of a new position, the setters' notifications, and the backup of the own location around a track link.

#include "media/readers/LocationCodecs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using media_testing::FakeFolder;
using Coordinate = MySinglePic::Coordinate;
using Key = MySinglePic::AttributeKey;
using testing_support::utcDate;

constexpr double kMarker = MySinglePic::kNoLocationBeforeChange;

// The hub counts the notifications of the location setters and the tracks list's refreshes.
class LocationHub : public media_testing::FakeHub {
public:
    void setHadLocationChange(bool changed) override { hadLocationChanges += changed ? 1 : 0; }
    void setMarkersNeedUpdate(bool needed) override { markerUpdates += needed ? 1 : 0; }
    void refreshPositionForPic(MySinglePic& pic) override {
        refreshed.push_back(&pic);
        pic.location().setGpsLat(50.0);   // the tracks list places the item while it is being read
    }

    int hadLocationChanges = 0;
    int markerUpdates = 0;
    std::vector<MySinglePic*> refreshed;
};

// An accuracy rational as a file stores it, in either byte order.
QByteArray rational(uint32_t numerator, uint32_t denominator, bool bigEndian) {
    QByteArray bytes;
    for (const uint32_t word : {numerator, denominator}) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            bytes.append(static_cast<char>((word >> shift) & 0xFF));
        }
    }
    return bytes;
}

class MySinglePicLocationTest : public testing::Test {
protected:
    std::unique_ptr<MySinglePic> pic(DateSource type = DateSource::ExifOriginal) {
        return std::make_unique<MySinglePic>(QStringLiteral("a.jpg"), m_folder, type, utcDate(2021, 7, 4, 10, 30));
    }
    static void group(MySinglePic& master, MySinglePic& dependent) {
        master.setBundleDependentImage(&dependent);
        dependent.setBundleMasterImage(&master);
        dependent.setIsBundleDependentImage(true);
    }
    static void place(MySinglePic& item, double latitude, double longitude) {
        item.location().setGpsLat(latitude);
        item.location().setGpsLong(longitude);
    }

    LocationHub m_hub;
    FakeFolder m_folder{m_hub, "/photos", "photos"};
};

struct AccuracyCase {
    const char* name;
    std::function<void(MySinglePic& item, MySinglePic& master, MySinglePic& dependent)> setup;
    bool grouped;   // the item is the master's dependent rather than a single item
    double expected;
};

TEST_F(MySinglePicLocationTest, AccuracyPrecedence) {
    const QVariantMap fileAccuracy{{"latitude_Data", QByteArray(24, '\0')},
                                   {"hPositioningError_Data", rational(6500, 100, false)}};
    const AccuracyCase cases[] = {
        {"MastersNewAccuracyFirst",
         [&](MySinglePic& item, MySinglePic& master, MySinglePic&) {
             item.location().setNewLocationHAccuracy(5.0);
             master.location().setNewLocationHAccuracy(12.0);
         },
         true, 12.0},
        {"NegativeMasterAccuracyIsZero",
         [](MySinglePic&, MySinglePic& master, MySinglePic&) { master.location().setNewLocationHAccuracy(-3.0); }, true,
         0.0},
        {"OwnNewAccuracyBeforeTheFiles",
         [&](MySinglePic& item, MySinglePic&, MySinglePic&) {
             item.record().setPicAttribute(fileAccuracy, Key::kGPSLocation);
             item.location().setNewLocationHAccuracy(7.5);
         },
         false, 7.5},
        {"NegativeOwnAccuracyIsZero",
         [](MySinglePic& item, MySinglePic&, MySinglePic&) { item.location().setNewLocationHAccuracy(-1.0); }, false,
         0.0},
        // Without a location the file's accuracy means nothing: the dependent's answers.
        {"NoLocationAsksTheDependent",
         [&](MySinglePic& item, MySinglePic&, MySinglePic& dependent) {
             item.location().setGpsLat(std::nullopt);
             item.record().setPicAttribute(fileAccuracy, Key::kGPSLocation);
             group(item, dependent);
             dependent.location().setGpsLat(1.0);
             dependent.location().setNewLocationHAccuracy(9.0);
         },
         false, 9.0},
        {"NoLocationNoDependent",
         [&](MySinglePic& item, MySinglePic&, MySinglePic&) {
             item.location().setGpsLat(std::nullopt);
             item.record().setPicAttribute(fileAccuracy, Key::kGPSLocation);
         },
         false, 0.0},
        {"StillRational",
         [&](MySinglePic& item, MySinglePic&, MySinglePic&) {
             item.record().setPicAttribute(fileAccuracy, Key::kGPSLocation);
         },
         false, 65.0},
        {"StillRationalBigEndian",
         [](MySinglePic& item, MySinglePic&, MySinglePic&) {
             const QVariantMap recorded{{"hPositioningError_Data", rational(1234, 100, true)}, {"needsConv", true}};
             item.record().setPicAttribute(recorded, Key::kGPSLocation);
         },
         false, 12.34},
        {"StillZeroDenominatorHidesXmp",
         [](MySinglePic& item, MySinglePic&, MySinglePic&) {
             item.record().setPicAttribute(QVariantMap{{"hPositioningError_Data", rational(5, 0, false)}},
                                           Key::kGPSLocation);
             item.record().setPicAttribute(QVariantMap{{"hPositioningError", 8.0}}, Key::kGPSLocationXmp);
         },
         false, 0.0},
        {"StillXmpAccuracy",
         [](MySinglePic& item, MySinglePic&, MySinglePic&) {
             item.record().setPicAttribute(QVariantMap{{"latitude_Data", QByteArray(24, '\0')}}, Key::kGPSLocation);
             item.record().setPicAttribute(QVariantMap{{"hPositioningError", 8.0}}, Key::kGPSLocationXmp);
         },
         false, 8.0},
        {"GpsFieldsWithoutAccuracy",
         [](MySinglePic& item, MySinglePic&, MySinglePic&) {
             item.record().setPicAttribute(QVariantMap{{"latitude_Data", QByteArray(24, '\0')}}, Key::kGPSLocation);
         },
         false, 0.0},
        {"MovieAccuracyText",
         [](MySinglePic& item, MySinglePic&, MySinglePic&) {
             item.setSpType(DateSource::MovieHeaderCreation);
             item.record().setPicAttribute(QVariantList{QVariantMap{{"HAccuracyData", QByteArray("35.000000")}}},
                                           Key::kQtLocations);
         },
         false, 35.0},
        {"MovieWithoutAccuracyText",
         [](MySinglePic& item, MySinglePic&, MySinglePic&) {
             item.setSpType(DateSource::MovieHeaderCreation);
             item.record().setPicAttribute(QVariantList{QVariantMap{{"data", QByteArray("+48.8584+002.2945/")}}},
                                           Key::kQtLocations);
         },
         false, 0.0},
    };
    for (const AccuracyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto master = pic();
        const auto item = pic();
        const auto dependent = pic();
        place(*item, 48.1, 11.5);
        if (c.grouped) {
            group(*master, *item);
        }
        c.setup(*item, *master, *dependent);
        EXPECT_DOUBLE_EQ(item->location().locationHAccuracy(), c.expected);
    }
}

TEST_F(MySinglePicLocationTest, LocationAddableByFormatOrGroup) {
    const struct {
        FileFormat format;
        bool addable;
    } cases[] = {{FileFormat::kUnsupported, false},
                 {FileFormat::kJpeg, true},
                 {FileFormat::kHeif, true},
                 {FileFormat::kRaw, true},
                 {FileFormat::kTiff, true},
                 {FileFormat::kWebP, true},
                 {FileFormat::kPict, false},
                 {FileFormat::kGif, false},
                 {FileFormat::kPng, true},
                 {FileFormat::kAvif, true},
                 {FileFormat::kQuickTimeMovie, false},
                 {FileFormat::kMpeg4Movie, false},
                 {FileFormat::kOtherMovie, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(fileFormat::number(c.format));
        const auto item = pic();
        item->setFileFormatType(c.format);
        EXPECT_EQ(item->location().isBundleLocationAddable(), c.addable);
        EXPECT_EQ(item->location().isBundleLocationEditable(),
                  c.addable);   // without a location: whether one may be added
        // Any member of a group may get one: its partner's file or sidecar takes it.
        const auto partner = pic();
        group(*item, *partner);
        EXPECT_TRUE(item->location().isBundleLocationAddable());
        EXPECT_TRUE(partner->location().isBundleLocationAddable());
    }
}

TEST_F(MySinglePicLocationTest, EditableLocations) {
    const auto movie = pic(DateSource::MovieHeaderCreation);
    place(*movie, 48.8584, 2.2945);
    EXPECT_FALSE(movie->location().hasLocationEditableData());   // no location texts recorded
    movie->record().setPicAttribute(QVariantList{QVariantMap{{"edit", true}}, QVariantMap{{"edit", false}}},
                                    Key::kQtLocations);
    EXPECT_FALSE(movie->location().isBundleLocationEditable());
    movie->record().setPicAttribute(QVariantList{QVariantMap{{"edit", true}}}, Key::kQtLocations);
    EXPECT_TRUE(movie->location().isBundleLocationEditable());
    movie->location().setHasAddedLocation(AddedLocation::ByTrack);   // a track position is the tracks' to move
    EXPECT_FALSE(movie->location().isBundleLocationEditable());

    const auto sidecarMovie = pic(DateSource::MovieHeaderCreation);
    sidecarMovie->setRelevantSidecarInfos({{"gpsLat", "48,51.5N"}});
    EXPECT_TRUE(sidecarMovie->location().hasLocationEditableData());

    // A still without location whose movie partner has one: the partner's texts decide.
    const auto still = pic(DateSource::ExifOriginal);
    const auto partner = pic(DateSource::MovieMetadata);
    group(*still, *partner);
    place(*partner, 1.0, 2.0);
    partner->record().setPicAttribute(QVariantList{QVariantMap{{"edit", false}}}, Key::kQtLocations);
    EXPECT_FALSE(still->location().isBundleLocationEditable());
    EXPECT_EQ(still->location().coordinate(), (Coordinate{1.0, 2.0}));
    EXPECT_TRUE(still->location().hasBundleLocation());
    EXPECT_EQ(still->bundleGroupedImage(), partner.get());
    EXPECT_EQ(partner->bundleGroupedImage(), still.get());

    // A dependent answers for its master's location only in the extended form.
    const auto raw = pic();
    const auto jpeg = pic();
    group(*raw, *jpeg);
    place(*raw, 5.0, 6.0);
    EXPECT_FALSE(jpeg->location().hasBundleLocation());
    EXPECT_TRUE(jpeg->location().hasBundleLocationXtra());
    EXPECT_EQ(jpeg->location().coordinate(), std::nullopt);
}

TEST_F(MySinglePicLocationTest, NewLocationIsAddedOnlyWhereTheFileHadNone) {
    const auto item = pic();
    place(*item, 1.0, 2.0);
    EXPECT_FALSE(item->location().willAddNewLocation());   // the file's own location
    item->location().setHasAddedLocation(AddedLocation::ByUser);
    EXPECT_TRUE(item->location().willAddNewLocation());   // no backup: the file had none
    item->record().setPicAttribute(QVariantMap{{"lat", 3.0}, {"lon", 4.0}, {"added", 0}}, Key::kGPSTrackLocation);
    EXPECT_FALSE(item->location().willAddNewLocation());   // a track replaced the file's own location
    item->record().setPicAttribute(QVariantMap{{"lat", 3.0}, {"lon", 4.0}, {"added", 1}}, Key::kGPSTrackLocation);
    EXPECT_TRUE(item->location().willAddNewLocation());

    // A dependent without a backup of its own asks its master's.
    const auto dependent = pic();
    group(*item, *dependent);
    dependent->location().setHasAddedLocation(AddedLocation::ByTrack);
    EXPECT_TRUE(dependent->location().willAddNewLocation());
    item->record().setPicAttribute(QVariantMap{{"lat", 3.0}, {"lon", 4.0}, {"added", 0}}, Key::kGPSTrackLocation);
    EXPECT_FALSE(dependent->location().willAddNewLocation());
}

struct ExifFormCase {
    const char* name;
    QVariantMap recorded;   // "GPSLocation"
    double newAccuracy;
    QByteArray accuracy;   // the fifth value; null for none
};

TEST_F(MySinglePicLocationTest, ExifFormsOfANewPosition) {
    const QByteArray zeroAccuracy = LocationCodecs::accuracyDataFrom(0.0, false);
    const ExifFormCase cases[] = {
        {"NoAccuracyField", {{"latitude_Data", QByteArray(24, '\0')}}, 3.5, {}},
        {"NewAccuracy",
         {{"hPositioningError_Data", rational(6500, 100, false)}},
         3.5,
         LocationCodecs::accuracyDataFrom(3.5, false)},
        // A moved position keeps no stale accuracy: the file's gives way to 0.
        {"FilesAccuracyResetToZero",
         {{"hPositioningError_Data", rational(6500, 100, false)}},
         MySinglePic::kNoAccuracy,
         zeroAccuracy},
        {"FileWithoutAccuracyKeepsIt",
         {{"hPositioningError_Data", rational(0, 1, false)}},
         MySinglePic::kNoAccuracy,
         {}},
        {"BigEndian",
         {{"hPositioningError_Data", rational(1, 1, true)}, {"needsConv", true}},
         2.0,
         LocationCodecs::accuracyDataFrom(2.0, true)},
    };
    for (const ExifFormCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto item = pic();
        place(*item, -33.8688, 151.2093);
        item->record().setPicAttribute(c.recorded, Key::kGPSLocation);
        item->location().setNewLocationHAccuracy(c.newAccuracy);
        const bool needsConv = c.recorded.value("needsConv").toBool();
        const QList<QByteArray> values = item->location().locationDataFromCoordinateFromLat(-33.8688, 151.2093);
        ASSERT_EQ(values.size(), c.accuracy.isNull() ? 4 : 5);
        EXPECT_EQ(values[0], QByteArray("S", 2));
        EXPECT_EQ(values[1], LocationCodecs::coordDataFrom(33.8688, needsConv));
        EXPECT_EQ(values[2], QByteArray("E", 2));
        EXPECT_EQ(values[3], LocationCodecs::coordDataFrom(151.2093, needsConv));
        if (!c.accuracy.isNull()) {
            EXPECT_EQ(values[4], c.accuracy);
        }
    }
    const auto north = pic();
    const QList<QByteArray> values = north->location().locationDataFromCoordinateFromLat(0.0, -0.5);
    EXPECT_EQ(values[0], QByteArray("N", 2));
    EXPECT_EQ(values[2], QByteArray("W", 2));
}

TEST_F(MySinglePicLocationTest, SettersNotifyOnlyWhenPresenceChanges) {
    m_hub.defaults.setValue(QStringLiteral("shouldShowLocationIcons"), true);
    const auto item = pic();
    item->location().setGpsLat(1.0);
    item->location().setGpsLat(2.0);
    item->location().setGpsLat(std::nullopt);
    EXPECT_EQ(m_hub.markerUpdates, 2);   // location icons redraw on gaining and losing a location

    item->location().setGpsLatOld(1.0);
    item->location().setGpsLatOld(kMarker);
    item->location().setGpsLatOld(std::nullopt);
    item->location().setHasAddedLocation(AddedLocation::ByUser);
    item->location().setHasAddedLocation(AddedLocation::ByTrack);
    item->location().setHasAddedLocation(AddedLocation::Own);
    EXPECT_EQ(m_hub.hadLocationChanges, 4);

    // A pending track refresh places the item before the first read, once.
    item->location().setNeedsTrackLocationRefresh(true);
    EXPECT_EQ(item->location().gpsLat(), 50.0);
    EXPECT_FALSE(item->location().needsTrackLocationRefresh());
    EXPECT_EQ(item->location().gpsLong(), std::nullopt);
    EXPECT_EQ(m_hub.refreshed, std::vector<MySinglePic*>{item.get()});
}

// The position and its new accuracy are one value: a reader on another thread sees every latitude with the longitude and
// the accuracy it was set with, whether the writer sets the whole value or moves the position with an accuracy (as the
// tracks list places an item); half a position (a latitude alone) is no whole position.
TEST_F(MySinglePicLocationTest, ALocationIsReadWholeAsItWasSet) {
    const auto item = pic();
    std::atomic<bool> writing{true};
    std::thread writer([&] {
        for (int i = 0; i < 200000; ++i) {
            const double latitude = (i % 179) - 89.0;
            if (i % 2 == 0) {
                item->location().setLocation({{latitude, -2.0 * latitude}, 100.0 + latitude});
            } else {
                item->location().setPosition(Coordinate{latitude, -2.0 * latitude}, 100.0 + latitude);
            }
        }
        writing = false;
    });
    int64_t reads = 0;
    int64_t torn = 0;
    while (writing || reads == 0) {
        const MySinglePic::Location location = item->location().current();
        if (const std::optional<Coordinate> position = location.position.coordinate()) {
            ++reads;
            const bool whole =
                position->longitude == -2.0 * position->latitude && location.newHAccuracy == 100.0 + position->latitude;
            torn += whole ? 0 : 1;
        }
    }
    writer.join();
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";

    const auto half = pic();
    half->location().setGpsLat(47.5);
    EXPECT_EQ(half->location().position(), std::nullopt);
}

// Whether an item has a location follows every way of setting one, and agrees with the latitude read back; a pending
// track refresh places the item before the question is answered.
TEST_F(MySinglePicLocationTest, HasLocationFollowsEverySetter) {
    struct Step {
        const char* what;
        std::function<void(MySinglePic&)> set;
    };
    const std::vector<Step> steps = {
        {"whole location",
         [](MySinglePic& p) {
             p.location().setLocation({{1.0, 2.0}, 8.0});
         }},
        {"no whole location", [](MySinglePic& p) { p.location().setLocation({}); }},
        {"position",
         [](MySinglePic& p) {
             p.location().setPosition(Coordinate{3.0, 4.0}, 2.0);
         }},
        {"no position", [](MySinglePic& p) { p.location().setPosition(std::nullopt); }},
        {"parts",
         [](MySinglePic& p) {
             p.location().setLocationParts({5.0, 6.0});
         }},
        {"accuracy alone", [](MySinglePic& p) { p.location().setNewLocationHAccuracy(3.0); }},
        {"no parts", [](MySinglePic& p) { p.location().setLocationParts({}); }},
        {"longitude alone", [](MySinglePic& p) { p.location().setGpsLong(7.0); }},
        {"latitude", [](MySinglePic& p) { p.location().setGpsLat(8.0); }},
        {"no latitude", [](MySinglePic& p) { p.location().setGpsLat(std::nullopt); }},
        {"track refresh", [](MySinglePic& p) { p.location().setNeedsTrackLocationRefresh(true); }},
    };
    const auto item = pic();
    for (const Step& step : steps) {
        step.set(*item);
        const bool has = item->location().hasLocation();
        EXPECT_EQ(has, item->location().gpsLat().has_value()) << step.what;
    }
    EXPECT_TRUE(item->location().hasLocation());   // the track placed it
    EXPECT_EQ(m_hub.refreshed, std::vector<MySinglePic*>{item.get()});
}

// Moving a position keeps the accuracy unless one comes with it; the accuracy alone changes without moving it.
TEST_F(MySinglePicLocationTest, PositionAndAccuracyChangeTogetherOrAlone) {
    const auto item = pic();
    item->location().setLocation({{1.0, 2.0}, 8.0});
    item->location().setPosition(Coordinate{3.0, 4.0});
    EXPECT_EQ(item->location().current(), (MySinglePic::Location{{3.0, 4.0}, 8.0}));
    item->location().setPosition(Coordinate{5.0, 6.0}, 2.5);
    EXPECT_EQ(item->location().current(), (MySinglePic::Location{{5.0, 6.0}, 2.5}));
    item->location().setNewLocationHAccuracy(MySinglePic::kNoAccuracy);
    EXPECT_EQ(item->location().current(), (MySinglePic::Location{{5.0, 6.0}, MySinglePic::kNoAccuracy}));
    item->location().setPosition(std::nullopt);
    EXPECT_FALSE(item->location().hasLocation());
}

TEST_F(MySinglePicLocationTest, OwnLocationIsBackedUpOnceAndComesBackAfterTheTrack) {
    const auto item = pic();
    const auto dependent = pic();
    group(*item, *dependent);
    place(*item, 1.0, 2.0);
    item->location().setGpsLatOld(0.5);
    item->location().setGpsLongOld(0.6);
    item->location().setNewLocationHAccuracy(7.0);
    item->location().setHasAddedLocation(AddedLocation::ByUser);
    place(*dependent, 3.0, 4.0);

    item->location().backupLocationBeforeTrackLinking();
    EXPECT_EQ(item->location().GPSTrackLocation(), (QVariantMap{{"lat", 1.0}, {"lon", 2.0}, {"added", 1}}));
    EXPECT_EQ(item->record().picAttributeForKey(Key::kGPSTrackLocationOLD).toMap(),
              (QVariantMap{{"lat", 0.5}, {"lon", 0.6}}));
    EXPECT_EQ(item->record().picAttributeForKey(Key::kGPSTrackHAcc).toMap(), (QVariantMap{{"type", 1}, {"hAcc", 7.0}}));
    EXPECT_EQ(dependent->location().GPSTrackLocationLat(), 3.0);
    // The dependent's accuracy is its master's new one, but not a new one of its own.
    EXPECT_EQ(dependent->record().picAttributeForKey(Key::kGPSTrackHAcc).toMap(),
              (QVariantMap{{"type", 0}, {"hAcc", 7.0}}));

    // The tracks list places the group; a second placement must not back up the track position.
    for (MySinglePic* member : {item.get(), dependent.get()}) {
        member->location().setHasAddedLocation(AddedLocation::ByTrack);
    }
    place(*item, 50.0, 8.0);
    item->location().setGpsLatOld(kMarker);
    item->location().setGpsLongOld(kMarker);
    item->location().setNewLocationHAccuracy(MySinglePic::kNoAccuracy);
    item->setLocAddedByTrackKey(QStringLiteral("track-1"));
    item->location().backupLocationBeforeTrackLinking();
    EXPECT_EQ(item->location().GPSTrackLocationLat(), 1.0);
    EXPECT_EQ(dependent->location().GPSTrackLocationLat(), 3.0);
    EXPECT_EQ(item->location().backupedLocationDuringLinking(), (Coordinate{0.5, 0.6}));
    EXPECT_EQ(item->location().backedLocationHAccuracyDuringLinking(), 7.0);
    item->location().setNewLocationHAccuracy(25.0);   // above the map's threshold: the backup is not shown
    EXPECT_EQ(item->location().backupedLocationDuringLinking(), std::nullopt);
    EXPECT_EQ(item->location().backedLocationHAccuracyDuringLinking(), 25.0);

    item->location().restoreLocationAfterTrackLinking();
    EXPECT_EQ(item->location().coordinate(), (Coordinate{1.0, 2.0}));
    EXPECT_EQ(item->location().gpsLatOld(), 0.5);
    EXPECT_EQ(item->location().gpsLongOld(), 0.6);
    EXPECT_EQ(item->location().hasAddedLocation(), AddedLocation::ByUser);
    EXPECT_EQ(item->location().newLocationHAccuracy(), 7.0);
    EXPECT_EQ(dependent->location().coordinate(), (Coordinate{3.0, 4.0}));
    EXPECT_EQ(dependent->location().hasAddedLocation(), AddedLocation::Own);
    EXPECT_EQ(dependent->location().newLocationHAccuracy(), MySinglePic::kNoAccuracy);
    for (const QString& key : {Key::kGPSTrackLocation, Key::kGPSTrackLocationOLD, Key::kGPSTrackHAcc}) {
        EXPECT_FALSE(item->record().singlePicAttributes().contains(key)) << key.toStdString();
        EXPECT_FALSE(dependent->record().singlePicAttributes().contains(key)) << key.toStdString();
    }
}

// The track position replaced an item without a location of its own: the marker of no earlier location is no
// position the map could show.
TEST_F(MySinglePicLocationTest, BackedUpMarkerIsNoCoordinate) {
    const auto item = pic();
    item->record().setPicAttribute(QVariantMap{{"lat", kMarker}, {"lon", kMarker}}, Key::kGPSTrackLocationOLD);
    item->record().setPicAttribute(QVariantMap{{"lat", 1.0}, {"lon", 2.0}}, Key::kGPSTrackLocation);
    EXPECT_EQ(item->location().backupedLocationDuringLinking(), std::nullopt);
    item->record().removePicAttributeForKey(Key::kGPSTrackLocationOLD);
    EXPECT_EQ(item->location().backupedLocationDuringLinking(), (Coordinate{1.0, 2.0}));
}

}   // namespace
