// The location step of the save: the byte forms it writes, in-place writes that touch nothing but the recorded
// fields, records that always equal what the file holds (also after a failed or short write), and ExifTool
// commands that failed or ran out of time counting as not written.

#include "media/writing/ExifToolDriver.h"
#include "media/readers/LocationCodecs.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemLocationSave.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "platform/PositionedReader.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string_view>

namespace {

using FileState = MySinglePic::FileState;
using Key = MySinglePic::AttributeKey;
using platform::ByteOrder;
using platform::Bytes;
using platform::PositionedWriter;
using still_testing::JpegBuilder;
using still_testing::text;
using still_testing::TiffBuilder;
using testing_support::utcDate;

Bytes words(std::initializer_list<uint32_t> values, ByteOrder order) {
    Bytes out;
    for (const uint32_t value : values) {
        still_testing::appendU32(out, value, order);
    }
    return out;
}

Bytes zeroTerminated(std::string_view s) { return text(s) + Bytes(1, '\0'); }

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QStringList kGpsFields = {QStringLiteral("latitudeRef"),      QStringLiteral("latitude"),
                                QStringLiteral("longitudeRef"),     QStringLiteral("longitude"),
                                QStringLiteral("altitudeRef"),      QStringLiteral("altitude"),
                                QStringLiteral("hPositioningError")};

// A JPEG with an EXIF date and a GPS IFD at 48.8584 N 2.2945 E: references, coordinates, altitude and, when
// asked, a positioning error; or, with `gps` false, no GPS IFD at all. With `asText` the coordinates are ASCII
// text, as some phones store them.
Bytes jpegWithGps(ByteOrder order, bool gps = true, bool accuracy = true, bool asText = false) {
    TiffBuilder tiff(order);
    const int exif = tiff.addIfd();
    tiff.pointer(0, 0x8769, exif);
    tiff.ascii(exif, 0x9003, zeroTerminated("2021:07:04 10:30:00"));
    if (gps) {
        const int ifd = tiff.addIfd();
        tiff.pointer(0, 0x8825, ifd);
        tiff.ascii(ifd, 1, text(std::string_view("N\0", 2))).ascii(ifd, 3, text(std::string_view("E\0", 2)));
        if (asText) {
            tiff.ascii(ifd, 2, zeroTerminated("48,51,30")).ascii(ifd, 4, zeroTerminated("2,17,40"));
        } else {
            tiff.rationals(ifd, 2, {{48, 1}, {51, 1}, {30240, 1000}})
                .rationals(ifd, 4, {{2, 1}, {17, 1}, {40200, 1000}});
        }
        tiff.entry(ifd, 5, still_testing::kByte, 1, Bytes(1, '\0')).rationals(ifd, 6, {{3500, 100}});
        if (accuracy) {
            tiff.rationals(ifd, 31, {{165, 1}});
        }
    }
    return JpegBuilder().exif(tiff.build()).append(platform::bytesOf({0xFF, 0xD9})).build();
}

// A hub that records the error ids, knows one track point and gives each test its own ExifTool driver.
class SaveHub : public media_testing::FakeHub {
public:
    ~SaveHub() override { driver.cleanup(); }
    void addErrorID(int64_t errorId, MySinglePic&) override { errorIds.push_back(errorId); }
    std::optional<GPXPointInfos> infosForPic(const MySinglePic&) const override { return point; }
    double timeCorrectionForTrackKey(const QString&) const override { return trackCorrection; }
    XtController& xtController() const override { return driver; }

    std::vector<int64_t> errorIds;
    std::optional<GPXPointInfos> point;
    double trackCorrection = 0.0;
    mutable XtController driver;
};

// A folder that reads its items' still files again when asked, as a folder record does, and answers a set movie
// reading.
class ReadingFolder : public media_testing::FakeFolder {
public:
    using FakeFolder::FakeFolder;
    QVariantMap datesDataForPic(MySinglePic& pic) const override {
        const auto data = MySingleFolderDataReader::savereadDatesAtPath(pic.spPath(), pic.fileFormatType());
        return data.value_or(QVariantMap());
    }
    QVariantMap movieDictForMov(const MySinglePic&) const override { return movieDict; }
    QVariantMap movieDict;
};

class LocationSaveTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString write(const QString& name, const Bytes& bytes) {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return file.fileName();
    }
    // The JPEG taken in as the import takes it.
    std::unique_ptr<MySinglePic> importedJpeg(const Bytes& bytes, const QString& name = QStringLiteral("a.jpg")) {
        const QString path = write(name, bytes);
        auto pic = std::make_unique<MySinglePic>(name, m_folder, DateSource::ExifOriginal, utcDate(2021, 7, 4, 10, 30));
        pic->setFileFormatType(FileFormat::kJpeg);
        pic->intake().setImageAttributesFromTheDatesData(
            MySingleFolderDataReader::savereadDatesAtPath(path, FileFormat::kJpeg).value());
        pic->intake().setLocationFromData();
        pic->intake().setImageAttributesFromFileAttributes();
        return pic;
    }
    // The user moved the item's location.
    static void moveTo(MySinglePic& pic, double latitude, double longitude) {
        pic.location().setGpsLatOld(pic.location().gpsLat().value_or(MySinglePic::kNoLocationBeforeChange));
        pic.location().setGpsLongOld(pic.location().gpsLong().value_or(MySinglePic::kNoLocationBeforeChange));
        if (!pic.location().gpsLat()) {
            pic.location().setHasAddedLocation(AddedLocation::ByUser);
        }
        pic.location().setGpsLat(latitude);
        pic.location().setGpsLong(longitude);
    }
    struct Saved {
        bool ok = false;
        bool changed = false;
        bool fileClosed = false;
    };
    static Saved save(MySinglePic& pic, bool allowed = true, const LocationFieldWriter& writer = {}) {
        std::optional<PositionedWriter> file = PositionedWriter::open(pic.spPath());
        Saved saved;
        saved.ok = pic.locationSave().saveLocationChange(file, allowed, saved.changed, writer);
        saved.fileClosed = !file.has_value();
        return saved;
    }
    static FileState verify(MySinglePic& pic) {
        pic.verification().setLastCheckedAt(std::nullopt);
        return pic.verification().updatedUnchangedFileState();
    }
    // Every recorded GPS field's data is what the file holds at its offset.
    static void expectRecordsEqualFile(const MySinglePic& pic) {
        const QVariantMap location = pic.record().picAttributeForKey(Key::kGPSLocation).toMap();
        const QByteArray bytes = readAll(pic.spPath());
        for (const QString& field : kGpsFields) {
            const auto offset = static_cast<qsizetype>(location.value(field + QStringLiteral("_Offset")).toULongLong());
            const Bytes data = location.value(field + QStringLiteral("_Data")).toByteArray();
            if (offset != 0) {
                EXPECT_EQ(bytes.mid(offset, data.size()), data) << field.toStdString();
            }
        }
    }

    SaveHub m_hub;
    QTemporaryDir m_dir;
    ReadingFolder m_folder{m_hub, m_dir.path(), QStringLiteral("photos")};
};

// --- Byte forms ---------------------------------------------------------------------------------------------

struct GpsFormCase {
    const char* name;
    double latitude;
    double longitude;
    ByteOrder order;
    double newAccuracy;   // kNoAccuracy: none set
    QList<Bytes> expected;
};

TEST(LocationSaveByteForms, GpsFieldsOfANewPosition) {
    media_testing::FakeHub hub;
    const ByteOrder le = ByteOrder::Little;
    const ByteOrder be = ByteOrder::Big;
    const std::vector<GpsFormCase> cases = {
        {"SouthernLatitudeZeroAccuracy",
         -33.5,
         151.25,
         le,
         0.0,
         {Bytes("S", 2), words({33, 1, 30, 1, 0, 1000}, le), Bytes("E", 2), words({151, 1, 15, 1, 0, 1000}, le),
          words({0, 1}, le)}},
        {"ParisBigEndian",
         48.8584,
         2.2945,
         be,
         4.236,
         {Bytes("N", 2), words({48, 1, 51, 1, 30240, 1000}, be), Bytes("E", 2), words({2, 1, 17, 1, 40200, 1000}, be),
          words({424, 100}, be)}},
        // No new accuracy and the file's is 0: the file keeps its accuracy field as it is.
        {"EquatorWestNoAccuracy",
         0.0,
         -0.5,
         le,
         MySinglePic::kNoAccuracy,
         {Bytes("N", 2), words({0, 1, 0, 1, 0, 1000}, le), Bytes("W", 2), words({0, 1, 30, 1, 0, 1000}, le)}},
    };
    for (const GpsFormCase& c : cases) {
        SCOPED_TRACE(c.name);
        MySinglePic pic(media_testing::neutralHub(), QStringLiteral("a.jpg"), DateSource::ExifOriginal,
                        utcDate(2021, 7, 4));
        pic.record().setPicAttribute(QVariantMap{{QStringLiteral("needsConv"), c.order == be},
                                                 {QStringLiteral("hPositioningError_Data"), words({0, 1}, c.order)}},
                                     Key::kGPSLocation);
        pic.location().setNewLocationHAccuracy(c.newAccuracy);
        EXPECT_EQ(pic.location().locationDataFromCoordinateFromLat(c.latitude, c.longitude), c.expected);
    }
    EXPECT_EQ(words({424, 100}, be).mid(4), platform::bytesOf({0x00, 0x00, 0x00, 0x64}));

    // Altitude: the absolute value in centimetres over 100, the reference byte 1 below sea level.
    EXPECT_EQ(LocationCodecs::altitudeDataFrom(-12.5, false), words({1250, 100}, le));
    EXPECT_EQ(LocationCodecs::altitudeRefDataFrom(-12.5), Bytes(1, '\1'));
    EXPECT_EQ(LocationCodecs::altitudeDataFrom(634.005, true), words({63401, 100}, be));
    EXPECT_EQ(LocationCodecs::altitudeRefDataFrom(0.0), Bytes(1, '\0'));
}

struct MovieTextCase {
    const char* name;
    double latitude;
    double longitude;
    LocationCodecs::ISO6709Digits digits;
    const char* expected;   // nullptr: cannot be written in this layout
};

TEST(LocationSaveByteForms, MovieTextsKeepTheStoredLayout) {
    const std::vector<MovieTextCase> positions = {
        {"Layout2344", 47.3, 8.5, {2, 3, 4, 4}, "+47.3000+008.5000"},
        {"SouthWestLeadingZeros", -3.25, -8.5, {2, 3, 4, 4}, "-03.2500-008.5000"},
        // Exact binary ties round to the even digit.
        {"TiesToEven", 47.125, 8.375, {2, 3, 2, 2}, "+47.12+008.38"},
        {"DotWithoutFraction", 48.4, 2.6, {2, 3, 0, 0}, "+48.+003."},
        {"LatitudeTooWide", 100.0, 0.0, {2, 3, 4, 4}, nullptr},
        {"RoundsIntoAThirdDigit", 99.99996, 0.0, {2, 3, 4, 4}, nullptr},
        {"NoIntegerDigit", 1.0, 1.0, {0, 3, 4, 4}, nullptr},
        {"NotANumber", std::nan(""), 1.0, {2, 3, 4, 4}, nullptr},
    };
    for (const MovieTextCase& c : positions) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = LocationCodecs::iso6709DataFrom(c.latitude, c.longitude, c.digits);
        EXPECT_EQ(bytes, c.expected ? Bytes(c.expected) : Bytes());
        EXPECT_EQ(bytes.isNull(), c.expected == nullptr);
    }

    const struct {
        const char* name;
        double metres;
        qsizetype length;
        const char* expected;
    } accuracies[] = {
        {"CutToTheStoredLength", 5.25, 9, "5.2500000"},
        {"TwoIntegerDigits", 65.0, 4, "65.0"},
        {"NoRoomForAFractionDigit", 123.0, 4, nullptr},
        {"Below1", 0.5, 3, "0.5"},
        {"Negative", -1.0, 5, nullptr},
        {"TooShort", 5.0, 2, nullptr},
    };
    for (const auto& c : accuracies) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ItemLocationSave::locationHAccuracyData(c.metres, c.length),
                  c.expected ? Bytes(c.expected) : Bytes());
    }

    using Digits = LocationCodecs::ISO6709Digits;
    EXPECT_EQ(LocationCodecs::digitsOfData("+47.3000+008.5000+400.000/"), (Digits{2, 3, 4, 4}));
    EXPECT_EQ(LocationCodecs::digitsOfData("+48.85+2.29/"), (Digits{2, 1, 2, 2}));
    EXPECT_EQ(LocationCodecs::digitsOfData("+4885+00229/"), std::nullopt);
}

// --- In place -------------------------------------------------------------------------------------------------

TEST_F(LocationSaveTest, MovieTextIsRewrittenOverItsPositionOnly) {
    const Bytes location("+47.3000+008.5000+400.000/");
    const Bytes accuracy("65.000000");
    const Bytes head("HEAD"), middle("..."), tail("TAIL");
    const QString path = write(QStringLiteral("m.mov"), head + location + middle + accuracy + tail);
    const QByteArray before = readAll(path);
    MySinglePic pic(QStringLiteral("m.mov"), m_folder, DateSource::MovieHeaderCreation, utcDate(2021, 7, 4));
    pic.intake().setMovieLocationAttributesFromMVHDData(
        {{Key::kLocationISO6709Data, location},
         {Key::kLocationISO6709Offset, quint64(head.size())},
         {Key::kLocationHAccuracyData, accuracy},
         {Key::kLocationHAccuracyOffset, quint64(head.size() + location.size() + middle.size())}});
    pic.intake().setImageAttributesFromFileAttributes();
    ASSERT_EQ(pic.location().gpsLat(), 47.3);
    moveTo(pic, -33.8688, 151.2093);
    pic.location().setNewLocationHAccuracy(5.25);

    const Saved saved = save(pic);
    EXPECT_TRUE(saved.ok);
    EXPECT_TRUE(saved.changed);
    EXPECT_TRUE(saved.fileClosed);
    QByteArray expected = before;
    expected.replace(head.size(), 17, "-33.8688+151.2093");   // the altitude and "/" stay
    expected.replace(head.size() + location.size() + middle.size(), accuracy.size(), "5.2500000");
    EXPECT_EQ(readAll(path), expected);
    const QVariantMap record = pic.record().picAttributeForKey(Key::kQtLocations).toList().value(0).toMap();
    EXPECT_EQ(record.value(QStringLiteral("data")).toByteArray(), Bytes("-33.8688+151.2093+400.000/"));
    EXPECT_EQ(record.value(QStringLiteral("HAccuracyData")).toByteArray(), Bytes("5.2500000"));
    EXPECT_FALSE(pic.location().gpsLatOld());
    EXPECT_EQ(verify(pic), FileState::Unchanged);
}

// A record converted from an old archive assumes the layout 2, 3, 4, 4. It is read again from the movie before it
// is written; where that gives nothing, a stored text of another layout is left alone rather than overrun.
TEST_F(LocationSaveTest, ConvertedMovieRecordIsReadAgainBeforeItIsWritten) {
    const Bytes location("+47.30+008.50/");
    const Bytes head("HEAD"), tail("TAIL");
    const struct {
        const char* name;
        bool readAgain;
        const char* expected;
    } cases[] = {{"ReadAgain", true, "-33.87+151.21/"}, {"NothingReadOtherLayout", false, "+47.30+008.50/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name) + QStringLiteral(".mov");
        write(name, head + location + tail);
        MySinglePic pic(name, m_folder, DateSource::MovieHeaderCreation, utcDate(2021, 7, 4));
        pic.record().setPicAttribute(location, Key::kLocationISO6709Data);
        pic.record().setPicAttribute(quint64(head.size()), Key::kLocationISO6709Offset);
        pic.intake().convertPre82MovLoc();
        pic.intake().setImageAttributesFromFileAttributes();
        m_folder.movieDict = c.readAgain ? QVariantMap{{Key::kLocationISO6709Data, location},
                                                       {Key::kLocationISO6709Offset, quint64(head.size())}}
                                         : QVariantMap();
        pic.location().setGpsLat(47.3);
        pic.location().setGpsLong(8.5);
        moveTo(pic, -33.8688, 151.2093);

        EXPECT_TRUE(save(pic).ok);
        EXPECT_EQ(readAll(pic.spPath()), head + Bytes(c.expected) + tail);
        const QVariantMap record = pic.record().picAttributeForKey(Key::kQtLocations).toList().value(0).toMap();
        EXPECT_EQ(record.value(QStringLiteral("data")).toByteArray(), Bytes(c.expected));
        EXPECT_FALSE(record.contains(QStringLiteral("needsRefresh")));
    }
    m_folder.movieDict.clear();
}

TEST_F(LocationSaveTest, StillFieldsAreOverwrittenInPlaceAndNothingElse) {
    const struct {
        const char* name;
        ByteOrder order;
        bool fromTrack;
    } cases[] = {{"UserMoveLittleEndian", ByteOrder::Little, false}, {"TrackPositionBigEndian", ByteOrder::Big, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pic = importedJpeg(jpegWithGps(c.order), QString::fromLatin1(c.name) + QStringLiteral(".jpg"));
        const QByteArray before = readAll(pic->spPath());
        moveTo(*pic, -33.5, -151.25);
        pic->location().setNewLocationHAccuracy(4.236);
        m_hub.point.reset();
        if (c.fromTrack) {
            pic->setLocAddedByTrackKey(QStringLiteral("track-1"));
            pic->location().setHasAddedLocation(AddedLocation::ByTrack);
            m_hub.point = GPXPointInfos{-33.5, -151.25, -12.5, GPXPointInfos::kUnknown};
            m_hub.trackCorrection = 42.0;
        }

        const Saved saved = save(*pic);
        EXPECT_TRUE(saved.ok);
        EXPECT_TRUE(saved.changed);
        EXPECT_TRUE(saved.fileClosed);
        const QByteArray after = readAll(pic->spPath());
        ASSERT_EQ(after.size(), before.size());

        const QVariantMap location = pic->record().picAttributeForKey(Key::kGPSLocation).toMap();
        const auto fieldAt = [&](const QString& field) {
            return after.mid(static_cast<qsizetype>(location.value(field + QStringLiteral("_Offset")).toULongLong()),
                             location.value(field + QStringLiteral("_Data")).toByteArray().size());
        };
        EXPECT_EQ(fieldAt(QStringLiteral("latitudeRef")), Bytes("S", 2));
        EXPECT_EQ(fieldAt(QStringLiteral("latitude")), words({33, 1, 30, 1, 0, 1000}, c.order));
        EXPECT_EQ(fieldAt(QStringLiteral("longitudeRef")), Bytes("W", 2));
        EXPECT_EQ(fieldAt(QStringLiteral("longitude")), words({151, 1, 15, 1, 0, 1000}, c.order));
        EXPECT_EQ(fieldAt(QStringLiteral("hPositioningError")), words({424, 100}, c.order));
        EXPECT_EQ(fieldAt(QStringLiteral("altitude")),
                  c.fromTrack ? words({1250, 100}, c.order) : words({3500, 100}, c.order));
        EXPECT_EQ(fieldAt(QStringLiteral("altitudeRef")), Bytes(1, c.fromTrack ? '\1' : '\0'));
        // Every byte outside the recorded fields is as it was.
        QByteArray masked = after;
        for (const QString& field : kGpsFields) {
            const auto offset = static_cast<qsizetype>(location.value(field + QStringLiteral("_Offset")).toULongLong());
            const qsizetype length = location.value(field + QStringLiteral("_Data")).toByteArray().size();
            masked.replace(offset, length, before.mid(offset, length));
        }
        EXPECT_EQ(masked, before);
        expectRecordsEqualFile(*pic);

        EXPECT_FALSE(pic->location().gpsLatOld());
        EXPECT_FALSE(pic->location().gpsLongOld());
        EXPECT_EQ(pic->changeStates().saveErrorType(), 0u);
        EXPECT_EQ(pic->location().hasAddedLocation(), c.fromTrack ? AddedLocation::ByTrack : AddedLocation::Own);
        if (c.fromTrack) {
            EXPECT_EQ(pic->lastSave_locAddedByTrackKey(), QStringLiteral("track-1"));
            EXPECT_EQ(pic->lastSave_trackTimeCorrection(), 42.0);
            EXPECT_EQ(pic->location().GPSTrackLocationLat(), -33.5);
        }
        EXPECT_TRUE(m_hub.errorIds.empty());
        EXPECT_EQ(verify(*pic), FileState::Unchanged);
    }
}

// A dependent whose master carries the new position writes the master's coordinates and then takes them over.
TEST_F(LocationSaveTest, DependentWritesItsMastersPosition) {
    const auto dependent = importedJpeg(jpegWithGps(ByteOrder::Big));
    MySinglePic master(QStringLiteral("a.cr2"), m_folder, DateSource::ExifOriginal, utcDate(2021, 7, 4, 10, 30));
    master.setBundleDependentImage(dependent.get());
    dependent->setBundleMasterImage(&master);
    dependent->setIsBundleDependentImage(true);
    master.location().setGpsLat(48.8584);
    master.location().setGpsLong(2.2945);
    moveTo(master, 40.5, -3.75);
    ASSERT_FALSE(dependent->location().gpsLatOld());

    const Saved saved = save(*dependent);
    EXPECT_TRUE(saved.ok);
    EXPECT_TRUE(saved.fileClosed);
    const QVariantMap location = dependent->record().picAttributeForKey(Key::kGPSLocation).toMap();
    EXPECT_EQ(location.value(QStringLiteral("latitude_Data")).toByteArray(),
              words({40, 1, 30, 1, 0, 1000}, ByteOrder::Big));
    EXPECT_EQ(location.value(QStringLiteral("longitudeRef_Data")).toByteArray(), Bytes("W", 2));
    expectRecordsEqualFile(*dependent);
    EXPECT_EQ(dependent->location().gpsLat(), 40.5);
    EXPECT_EQ(dependent->location().gpsLong(), -3.75);
    EXPECT_EQ(verify(*dependent), FileState::Unchanged);
    dependent->setBundleMasterImage(nullptr);
    master.setBundleDependentImage(nullptr);
}

// With nothing to write the step answers false and still closes the handle it was given.
TEST_F(LocationSaveTest, NothingToWriteStillClosesTheFile) {
    const auto pic = importedJpeg(jpegWithGps(ByteOrder::Little));
    const QByteArray before = readAll(pic->spPath());
    const Saved saved = save(*pic);
    EXPECT_FALSE(saved.ok);
    EXPECT_FALSE(saved.changed);
    EXPECT_TRUE(saved.fileClosed);
    EXPECT_EQ(readAll(pic->spPath()), before);
}

// A write that does not happen must leave records that describe the file, so that the next verification passes
// and the change, still pending with its location error, can be saved again.
TEST_F(LocationSaveTest, FailedWritesKeepTheRecordsAndThePendingChange) {
    struct FailureCase {
        const char* name;
        bool allowed;
        bool noHandle;
        LocationFieldWriter writer;
        std::vector<int64_t> errorIds;
    };
    auto calls = std::make_shared<int>(0);
    const std::vector<FailureCase> cases = {
        // The save found the file changed or an earlier step failed: it reports that itself.
        {"NotAllowed", false, false, {}, {}},
        {"WriterFailsAtOnce",
         true,
         false,
         [](const PositionedWriter&, uint64_t, platform::ByteView) { return false; },
         {2}},
        // The reference is written; the latitude stops after 10 of its 24 bytes.
        {"ShortWriteOfLatitude",
         true,
         false,
         [calls](const PositionedWriter& file, uint64_t offset, platform::ByteView bytes) {
             if (++*calls == 1) {
                 return file.writeAt(offset, bytes);
             }
             (void)file.writeAt(offset, bytes.first(10));
             return false;
         },
         {2}},
        // The save could not open the file for updating (a read-only copy).
        {"NoWritableHandle", true, true, {}, {2}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        *calls = 0;
        m_hub.errorIds.clear();
        const QString name = QString::fromLatin1(c.name) + QStringLiteral(".jpg");
        const auto pic = importedJpeg(jpegWithGps(ByteOrder::Little), name);
        moveTo(*pic, -33.5, -151.25);
        std::optional<PositionedWriter> file;
        if (!c.noHandle) {
            file = PositionedWriter::open(pic->spPath());
        } else if (geteuid() != 0) {
            QFile::setPermissions(pic->spPath(), QFile::ReadOwner);
            EXPECT_FALSE(PositionedWriter::open(pic->spPath()));
        }
        bool changed = false;
        EXPECT_FALSE(pic->locationSave().saveLocationChange(file, c.allowed, changed, c.writer));
        EXPECT_FALSE(file.has_value());
        QFile::setPermissions(pic->spPath(), QFile::ReadOwner | QFile::WriteOwner);

        EXPECT_EQ(m_hub.errorIds, c.errorIds);
        EXPECT_TRUE(pic->changeStates().saveErrorType() & MySinglePic::SaveError::kLocation);
        EXPECT_TRUE(pic->changeStates().hasSaveErrorLocation());
        EXPECT_EQ(pic->location().gpsLatOld(), 48.8584);
        EXPECT_EQ(pic->location().gpsLat(), -33.5);
        expectRecordsEqualFile(*pic);
        EXPECT_EQ(verify(*pic), FileState::Unchanged);

        // The next save writes the change.
        const Saved again = save(*pic);
        EXPECT_TRUE(again.ok);
        expectRecordsEqualFile(*pic);
        EXPECT_FALSE(pic->location().gpsLatOld());
        EXPECT_EQ(verify(*pic), FileState::Unchanged);
        pic->intake().setLocationFromData();
        EXPECT_NEAR(pic->location().gpsLat().value_or(0.0), -33.5, 1e-9);
    }
}

// --- ExifTool -------------------------------------------------------------------------------------------------

// An exiftool stand-in written by the test: started as "exiftool -stay_open true -@ FILE", it answers the n-th
// command of the test (counted over all its processes) with the n-th word of LOCSAVE_FAKE_ANSWERS, the last one
// repeating: "updated", "error", or "hang" (no answer). Each command's arguments go into LOCSAVE_FAKE_LOG.
constexpr const char* kFakeExifTool = R"perl(#!/usr/bin/perl
use strict;
use warnings;
use Time::HiRes qw(sleep);
$| = 1;
my %options = @ARGV;
my @answers = split /,/, $ENV{LOCSAVE_FAKE_ANSWERS};
my $log = $ENV{LOCSAVE_FAKE_LOG};
open(my $args, '<', $options{'-@'}) or die "no argument file\n";
my ($buffer, $afterStayOpen, @command) = ('', 0);
for (;;) {
    my $read = sysread($args, $buffer, 65536, length $buffer);
    unless ($read) { sleep 0.01; next; }
    while ($buffer =~ s/^([^\n]*)\n//) {
        my $line = $1;
        if ($afterStayOpen) { exit 0 if $line eq 'false'; $afterStayOpen = 0; }
        elsif ($line eq '-stay_open') { $afterStayOpen = 1; }
        elsif ($line =~ /^-execute(\d*)$/) { answer($1); @command = (); }
        else { push @command, $line; }
    }
}
sub answer {
    my ($number) = @_;
    my $done = 0;
    if (open(my $in, '<', $log)) { $done = () = <$in>; close $in; }
    my $answer = $answers[$done < @answers ? $done : $#answers];
    open(my $out, '>>', $log) or die;
    print $out join('|', $answer, @command), "\n";
    close $out;
    sleep 1000 if $answer eq 'hang';
    print $answer eq 'error' ? "Error: fake failure\n" : "    1 image files updated\n";
    print "{ready$number}\n";
}
)perl";

using testing_support::ScopedEnv;

struct ExifToolCase {
    const char* name;
    bool gpsInFile;
    bool sidecar;   // the item has an XMP sidecar
    bool adding;   // the location is new to the file (else it came from the file's XMP)
    bool sync;   // "syncXMPDataOnSave"
    bool zeroAccuracy;   // "setPositioningErrorsToZeroOnChange"
    const char* answers;
    std::vector<const char*> commands;   // a text each command holds, in order
    bool ok;
    bool gpsAsText = false;   // the file's coordinates are ASCII text: no GPS fields to write in place
};

TEST_F(LocationSaveTest, ExifToolCommandsThatFailOrTimeOutAreNotWritten) {
    QTemporaryDir tool;
    ASSERT_TRUE(tool.isValid());
    {
        QFile script(tool.filePath(QStringLiteral("exiftool")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly) && script.write(kFakeExifTool) > 0);
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString logPath = tool.filePath(QStringLiteral("log.txt"));
    ScopedEnv path("PATH", QFile::encodeName(tool.path()) + ':' + qgetenv("PATH"));
    ScopedEnv log("LOCSAVE_FAKE_LOG", QFile::encodeName(logPath));

    const std::vector<ExifToolCase> cases = {
        {"AddedGps", false, false, true, false, false, "updated", {"|-GPSLatitude=33.5"}, true},
        // Coordinates stored as text give no position: the new one is added as to a file without GPS.
        {"GpsAsText", true, false, true, false, false, "updated", {"|-GPSLatitude=33.5"}, true, true},
        // An item with a sidecar gets its location there only, even where its file has GPS fields.
        {"WithSidecar", true, true, false, false, false, "updated", {"WithSidecar.xmp"}, true},
        // The XMP copy of a position written in place: its time-out falls back to the sidecar, which times out.
        {"XmpSyncTimesOut",
         true,
         false,
         false,
         true,
         false,
         "hang",
         {"defined $XMP:GPSLatitude", "XMP:GPSLatitude=-33.5"},
         false},
        {"AddedGpsAndSidecarFail", false, false, true, false, false, "error", {"|-GPSLatitude=", ".xmp"}, false},
        // The position was updated but its separate accuracy command failed.
        {"AccuracyCommandFails",
         false,
         false,
         false,
         false,
         true,
         "updated,error",
         {"defined $EXIF:GPSLatitude", "defined $EXIF:GPSHPositioningError"},
         false},
    };
    for (const ExifToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(logPath);
        m_hub.driver.cleanup();   // the next child starts with this case's answers
        ScopedEnv answers("LOCSAVE_FAKE_ANSWERS", c.answers);
        // Short only where the fake hangs: a busy machine must not turn a slow answer into a time-out.
        const bool hangs = std::string_view(c.answers).find("hang") != std::string_view::npos;
        m_hub.driver.setCommandTimeout(hangs ? std::chrono::milliseconds(300) : std::chrono::milliseconds(30000));
        m_hub.defaults.setValue(QStringLiteral("syncXMPDataOnSave"), c.sync);
        m_hub.defaults.setValue(QStringLiteral("setPositioningErrorsToZeroOnChange"), c.zeroAccuracy);
        const QString name = QString::fromLatin1(c.name) + QStringLiteral(".jpg");
        const auto pic = importedJpeg(jpegWithGps(ByteOrder::Big, c.gpsInFile, true, c.gpsAsText), name);
        EXPECT_EQ(pic->location().gpsLat().has_value(), c.gpsInFile && !c.gpsAsText);
        if (c.sidecar) {
            write(QString::fromLatin1(c.name) + QStringLiteral(".xmp"), Bytes("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>"));
            pic->addSidecarExtension(QStringLiteral("xmp"));
        }
        if (!c.adding && !c.gpsInFile) {
            pic->location().setGpsLat(48.8584);   // as read from the file's XMP
            pic->location().setGpsLong(2.2945);
        }
        moveTo(*pic, -33.5, -151.25);
        const QByteArray before = readAll(pic->spPath());

        const Saved saved = save(*pic);
        EXPECT_EQ(saved.ok, c.ok);
        QFile logFile(logPath);
        const QStringList commands = logFile.open(QIODevice::ReadOnly)
                                         ? QString::fromUtf8(logFile.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                         : QStringList();
        ASSERT_EQ(commands.size(), static_cast<qsizetype>(c.commands.size())) << commands.join(u'\n').toStdString();
        for (size_t i = 0; i < c.commands.size(); ++i) {
            EXPECT_TRUE(commands[static_cast<qsizetype>(i)].contains(QLatin1String(c.commands[i])))
                << commands[static_cast<qsizetype>(i)].toStdString();
        }
        EXPECT_EQ(pic->spXMPPath().isEmpty(), !c.sidecar);
        EXPECT_EQ(bool(pic->changeStates().saveErrorType() & MySinglePic::SaveError::kLocation), !c.ok);
        if (c.ok) {
            EXPECT_FALSE(pic->location().gpsLatOld());
            EXPECT_EQ(pic->location().hasAddedLocation(), AddedLocation::Own);
        } else if (!c.gpsInFile) {
            EXPECT_TRUE(pic->location().gpsLatOld());   // nothing was written: the change stays pending
        }
        expectRecordsEqualFile(*pic);
        if (!c.gpsInFile || c.sidecar || c.gpsAsText) {
            EXPECT_EQ(readAll(pic->spPath()), before);   // nothing in place, and the stand-in changes no file
        }
    }
}

}   // namespace
