// The late completion of a still's image values from its file, GPS values from image properties, the late XMP
// location of a PNG, Live Photo identifiers, and sub-seconds.

#include "media/item/ItemImageValues.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemLivePhotoTimes.h"

#include "tests/media/MediaTestDoubles.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/media/images/MovieFileWriter.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace still_testing;
using media_testing::FakeFolder;
using media_testing::FakeHub;

Bytes shortValue(uint16_t v) {
    Bytes out;
    appendU16(out, v, ByteOrder::Little);
    return out;
}

// Apple's maker note holding a Live Photo content identifier.
Bytes appleMakerNote(const QByteArray& identifier) {
    Bytes note = text(std::string_view("Apple iOS\0\0\x01MM", 14));
    appendU16(note, 1, ByteOrder::Big);
    appendU16(note, 0x0011, ByteOrder::Big);
    appendU16(note, kAscii, ByteOrder::Big);
    appendU32(note, static_cast<uint32_t>(identifier.size() + 1), ByteOrder::Big);
    appendU32(note, 32, ByteOrder::Big);
    appendU32(note, 0, ByteOrder::Big);
    note.append(identifier).append('\0');
    return note;
}

class ImageValues : public testing::Test {
protected:
    QString write(const QString& name, const Bytes& bytes) { return writeFile(m_dir.path(), name, bytes); }
    std::unique_ptr<MySinglePic> still(const QString& name, FileFormat format) {
        auto pic = std::make_unique<MySinglePic>(name, m_folder, DateSource::ExifOriginal,
                                                 testing_support::utcDate(2021, 7, 4));
        pic->setFileFormatType(format);
        return pic;
    }

    FakeHub m_hub;
    QTemporaryDir m_dir;
    FakeFolder m_folder{m_hub, m_dir.path(), "photos"};
};

TEST_F(ImageValues, PortraitPhoneJpegIsCompletedOnce) {
    TiffBuilder tiff;
    const int exif = tiff.addIfd();
    tiff.ascii(0, 0x010F, text(std::string_view("Apple\0", 6)))
        .ascii(0, 0x0110, text(std::string_view("iPhone 12\0", 10)))
        .entry(0, 0x0112, kShort, 1, shortValue(6))
        .pointer(0, 0x8769, exif)
        .entry(exif, 0xA002, kLong, 1, u32Bytes(4032, ByteOrder::Little))
        .entry(exif, 0xA003, kLong, 1, u32Bytes(3024, ByteOrder::Little))
        .rationals(exif, 0x829D, {{18, 10}});
    Bytes iptc = platform::bytesOf({0x1C, 2, 5, 0, 4});
    iptc.append("Lake");
    Bytes photoshop =
        text(std::string_view("Photoshop 3.0\0"
                              "8BIM\x04\x04\0\0",
                              22));
    appendU32(photoshop, static_cast<uint32_t>(iptc.size()), ByteOrder::Big);
    photoshop.append(iptc);
    write("IMG_1.JPG",
          JpegBuilder().exif(tiff.build()).segment(0xED, photoshop).segment(0xC0, jpegFrameHeader(4032, 3024)).build());

    const auto pic = still("IMG_1.JPG", FileFormat::kJpeg);
    pic->imageValues().completeImageValuesDuringImport();
    EXPECT_EQ(pic->pivExifWidth(), 3024);
    EXPECT_EQ(pic->pivExifHeight(), 4032);
    EXPECT_EQ(pic->pivImageWidth(), 4032);   // the stored pixels; the thumbnail's shape corrects it later
    EXPECT_EQ(pic->pivImageHeight(), 3024);
    EXPECT_EQ(pic->pivMakeModel(), QStringLiteral("Apple iPhone 12"));
    EXPECT_EQ(pic->customDict().value(QStringLiteral("ObjectName")).toString(), QStringLiteral("Lake"));
    EXPECT_DOUBLE_EQ(pic->exifDict().value(QStringLiteral("FNumber")).toDouble(), 1.8);
    EXPECT_EQ(pic->tiffDict().value(QStringLiteral("Orientation")).toInt(), 6);
    EXPECT_EQ(pic->UUID(), QStringLiteral(""));   // a JPEG without identifier gets an empty one
    EXPECT_FALSE(pic->UUID().isNull());
    EXPECT_TRUE(pic->isSpecDone());
    EXPECT_TRUE(pic->wasLocationDataSearched());
    EXPECT_EQ(pic->metaDataIncludedState(), MetadataIncludedState::Read);
    EXPECT_EQ(pic->metasReadOnSystem().size(), 3);

    // Once complete, a later completion refreshes the dictionaries only.
    pic->setPivImageWidth(7);
    pic->setExifDict({});
    pic->imageValues().completeImageValuesLater();
    EXPECT_EQ(pic->pivImageWidth(), 7);
    EXPECT_FALSE(pic->exifDict().isEmpty());
}

TEST_F(ImageValues, FormatsOutsideTheStillsAreMarkedCompleteWithoutSize) {
    write("notes.txt", text("no image"));
    write("anim.gif", text(std::string_view("GIF89a\x30\x00\x16\x00\x80\x00\x00", 13)));
    struct Case {
        const char* name;
        FileFormat format;
        int32_t width, height;
    };
    const Case cases[] = {{"notes.txt", FileFormat::kUnsupported, -1, -1}, {"anim.gif", FileFormat::kGif, 48, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pic = still(QLatin1String(c.name), c.format);
        pic->imageValues().completeImageValuesDuringImport();
        EXPECT_EQ(pic->pivImageWidth(), c.width);
        EXPECT_EQ(pic->pivImageHeight(), c.height);
        EXPECT_TRUE(pic->isSpecDone());
        EXPECT_TRUE(pic->wasLocationDataSearched());
        EXPECT_EQ(pic->metaDataIncludedState(), MetadataIncludedState::Read);
    }
}

// A camera RAW file whose developed size nothing but a RAW decoder knows: its largest embedded JPEG gives the size
// (level 3) and is recorded; make and model come from its own TIFF values.
TEST_F(ImageValues, RawSizeFromItsLargestPreview) {
    const Bytes preview = realJpeg(96, 64);
    TiffBuilder tiff;
    tiff.ascii(0, 0x010F, text(std::string_view("Canon\0", 6)))
        .ascii(0, 0x0110, text(std::string_view("Canon EOS R5\0", 13)))
        .append(preview)
        .append(Bytes(32, '\0'));
    write("IMG_2.CR2", tiff.build());
    const auto pic = still("IMG_2.CR2", FileFormat::kRaw);
    pic->setTiffHeaderStartOffset(0);
    pic->setTiffHeaderType(true);
    pic->imageValues().completeImageValuesDuringImport();
    EXPECT_EQ(pic->pivImageWidth(), 96);
    EXPECT_EQ(pic->pivImageHeight(), 64);
    EXPECT_EQ(pic->sizeVerificationLevel(), 3);
    EXPECT_TRUE(pic->didTryLateComplete());
    EXPECT_EQ(pic->previewSoiOffset(), tiff.tailOffset());
    EXPECT_EQ(pic->previewEoiOffset(), tiff.tailOffset() + preview.size());
    EXPECT_EQ(pic->pivMakeModel(), QStringLiteral("Canon EOS R5"));
    EXPECT_TRUE(pic->isSpecDone());
}

TEST_F(ImageValues, GpsFromImageProperties) {
    struct Case {
        const char* name;
        QVariantMap gps;
        std::optional<double> latitude, longitude;
    };
    const auto gps = [](QVariant lat, const char* latRef, QVariant lon, const char* lonRef) {
        return QVariantMap{{"Latitude", lat}, {"LatitudeRef", latRef}, {"Longitude", lon}, {"LongitudeRef", lonRef}};
    };
    const Case cases[] = {
        {"South", gps(33.86, "S", 151.2, "E"), -33.86, 151.2},
        {"West", gps(40.4, "N", 3.71, "W"), 40.4, -3.71},
        {"ZeroZero", gps(0.0, "N", 0.0, "E"), std::nullopt, std::nullopt},
        {"OutOfRange", gps(91.0, "N", 3.0, "E"), std::nullopt, std::nullopt},
        {"NoLongitudeRef", QVariantMap{{"Latitude", 1.0}, {"LatitudeRef", "N"}, {"Longitude", 2.0}}, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pic = still("a.jpg", FileFormat::kJpeg);
        pic->imageValues().saveValuesFromGpsDictionary(c.gps);
        EXPECT_EQ(pic->location().gpsLat(), c.latitude);
        EXPECT_EQ(pic->location().gpsLong(), c.longitude);
    }
    // The positioning error stands in for the XMP accuracy while the file's own GPS fields are not recorded.
    const auto pic = still("a.jpg", FileFormat::kJpeg);
    QVariantMap withError = gps(33.86, "S", 151.2, "E");
    withError.insert("HPositioningError", 5.0);
    pic->imageValues().saveValuesFromGpsDictionary(withError);
    EXPECT_EQ(pic->record().picAttributeForKey(MySinglePic::AttributeKey::kGPSLocationXmp).toMap(),
              (QVariantMap{{"hPositioningError", 5.0}}));
}

TEST_F(ImageValues, PngLocationFromItsXmpPacket) {
    const Bytes packet = text(
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
        "<rdf:Description rdf:about=\"\" xmlns:exif=\"http://ns.adobe.com/exif/1.0/\" "
        "exif:GPSLatitude=\"52,31.0N\" exif:GPSLongitude=\"13,24.5E\"/></rdf:RDF></x:xmpmeta>"
        "<?xpacket end=\"w\"?>");
    write("map.png", PngBuilder().ihdr().xmp(packet).idat().iend().build());
    const auto pic = still("map.png", FileFormat::kPng);
    pic->imageValues().completeImageValuesDuringImport();
    ASSERT_TRUE(pic->location().gpsLat());
    EXPECT_NEAR(*pic->location().gpsLat(), 52 + 31.0 / 60, 1e-9);
    EXPECT_NEAR(pic->location().gpsLong().value_or(0), 13 + 24.5 / 60, 1e-9);
}

TEST_F(ImageValues, LivePhotoIdentifiers) {
    struct Case {
        const char* name;
        QByteArray still;   // empty: none in the file
        QByteArray movie;
        bool validated;   // isLivePhotoUUIDValidated after the late check
        bool late;   // lateValidateLivePhoto
    };
    const Case cases[] = {
        {"NeitherHasOne", {}, {}, false, true},
        {"Same", "4E5B-AB", "4E5B-AB", true, true},
        {"Different", "4E5B-AB", "77C0-01", false, false},
        {"OnlyTheStill", "4E5B-AB", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffBuilder tiff(ByteOrder::Big);
        if (!c.still.isEmpty()) {
            const Bytes note = appleMakerNote(c.still);
            const int exif = tiff.addIfd();
            tiff.pointer(0, 0x8769, exif).entry(exif, 0x927C, kUndefined, static_cast<uint32_t>(note.size()), note);
        } else {
            tiff.ascii(0, 0x010F, text(std::string_view("Apple\0", 6)));
        }
        write("IMG_3.HEIC.jpg", JpegBuilder().exif(tiff.build()).segment(0xC0, jpegFrameHeader(8, 8)).build());
        movie_testing::MovieRecipe recipe;
        recipe.audioSeconds = 1;
        if (!c.movie.isEmpty()) {
            recipe.metadata = {{"com.apple.quicktime.content.identifier", c.movie}};
        }
        ASSERT_TRUE(movie_testing::writeMovie(m_dir.filePath("IMG_3.MOV"), recipe));
        const auto photo = still("IMG_3.HEIC.jpg", FileFormat::kJpeg);
        MySinglePic movie(QStringLiteral("IMG_3.MOV"), m_folder, DateSource::MovieMetadata, std::nullopt);
        photo->setBundleDependentImage(&movie);
        movie.setBundleMasterImage(photo.get());
        EXPECT_FALSE(photo->isLivePhotoUUIDValidated());
        EXPECT_EQ(photo->imageValues().lateValidateLivePhoto(), c.late);
        EXPECT_EQ(photo->isLivePhotoUUIDValidated(), c.validated);
        photo->setBundleDependentImage(nullptr);
    }
}

// The sub-seconds of the capture time are a decimal fraction of the second, whatever their digit count.
TEST_F(ImageValues, SubSecondsAreADecimalFraction) {
    struct Case {
        const char* digits;
        double seconds;
    };
    const Case cases[] = {{"5", 0.5},     {"05", 0.05}, {"123", 0.123}, {"724", 0.724}, {"500", 0.5},
                          {" 42 ", 0.42}, {"", 0.0},    {"1a", 0.0},    {"-5", 0.0},    {"1234567891234", 0.123456789}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        const auto pic = still("a.jpg", FileFormat::kJpeg);
        pic->setExifDict({{QStringLiteral("SubsecTimeOriginal"), QString::fromLatin1(c.digits)}});
        EXPECT_DOUBLE_EQ(pic->livePhotoTimes().subSeconds(), c.seconds);
    }
}

}   // namespace
