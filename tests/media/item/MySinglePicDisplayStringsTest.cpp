// Display names with companion files, movie times as text, and the two information lines.

#include "media/item/ItemDisplayStrings.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"

#include "tests/media/MediaTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QLocale>

#include <gtest/gtest.h>

#include <limits>

namespace {

using media_testing::FakeFolder;
using media_testing::FakeHub;

class DisplayStrings : public testing::Test {
protected:
    DisplayStrings() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~DisplayStrings() override { QLocale::setDefault(QLocale::system()); }

    std::unique_ptr<MySinglePic> item(const QString& name, DateSource type = DateSource::ExifOriginal) {
        return std::make_unique<MySinglePic>(name, m_folder, type, testing_support::utcDate(2021, 7, 4));
    }
    static void group(MySinglePic& master, MySinglePic& dependent) {
        master.setBundleDependentImage(&dependent);
        dependent.setBundleMasterImage(&master);
    }

    FakeHub m_hub;
    FakeFolder m_folder{m_hub, "/photos", "photos"};
};

TEST_F(DisplayStrings, MovieTimes) {
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {{59.5, "01:00"},     {3599.4, "59:59"},
                          {3600, "01:00:00"},  {0, "00:00"},
                          {0.49, "00:00"},     {3725.5, "01:02:06"},
                          {36000, "10:00:00"}, {std::numeric_limits<double>::quiet_NaN(), "??:??"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ItemDisplayStrings::stringFromQTTimeInterval(c.seconds), QLatin1String(c.text)) << c.seconds;
    }
}

TEST_F(DisplayStrings, NamesWithCompanions) {
    // A Live Photo whose XMP sidecar belongs to the group, with an AAE edit file.
    const auto still = item(QStringLiteral("IMG_1.HEIC"));
    const auto movie = item(QStringLiteral("IMG_1.MOV"), DateSource::MovieMetadata);
    group(*still, *movie);
    still->addSidecarExtension(QStringLiteral("aae"));
    still->addSidecarExtension(QStringLiteral("mov"));
    movie->addSidecarExtension(QStringLiteral("xmp"));   // handed to the master
    EXPECT_EQ(movie->spSidecarExtensions(), QStringList{mediaItem::kXmpMasterMarker});
    EXPECT_EQ(still->displayStrings().spNameComplete(), QStringLiteral("IMG_1.HEIC (+.aae, [.mov, .xmp])"));
    EXPECT_EQ(still->displayStrings().spNameCompleteJustMain(), QStringLiteral("IMG_1.HEIC (+.aae)"));

    // A RAW+JPEG pair sharing an XMP sidecar; adding "XMP" again changes nothing.
    const auto raw = item(QStringLiteral("IMG_2.CR2"));
    const auto jpeg = item(QStringLiteral("IMG_2.jpg"));
    group(*raw, *jpeg);
    raw->addSidecarExtension(QStringLiteral("jpg"));
    jpeg->addSidecarExtension(QStringLiteral("xmp"));
    raw->addSidecarExtension(QStringLiteral("XMP"));
    EXPECT_EQ(raw->displayStrings().spNameComplete(), QStringLiteral("IMG_2.CR2 (+[.jpg, .xmp])"));
    EXPECT_EQ(raw->displayStrings().spNameCompleteJustMain(), QStringLiteral("IMG_2.CR2"));
    EXPECT_EQ(jpeg->displayStrings().spNameDependentOnly(), QStringLiteral("( IMG_2.jpg, .xmp )"));
    EXPECT_EQ(jpeg->displayStrings().spNameDependentList(), QStringLiteral("IMG_2.jpg (+.xmp )"));

    // A single file with its own companions, in the order a file browser lists them.
    const auto single = item(QStringLiteral("12:30 party.JPG"));
    single->addSidecarExtension(QStringLiteral("xmp"));
    single->addSidecarExtension(QStringLiteral("AAE"));
    EXPECT_EQ(single->displayStrings().spNameComplete(), QStringLiteral("12/30 party.JPG (+.AAE, .xmp)"));
    EXPECT_EQ(single->displayStrings().spNameCompleteJustMain(), QStringLiteral("12/30 party.JPG (+.AAE, .xmp)"));
    EXPECT_EQ(single->displayStrings().spNameDependentOnly(), QStringLiteral("( 12/30 party.JPG, .xmp )"));
    const auto alone = item(QStringLiteral("DSC_1.NEF"));
    EXPECT_EQ(alone->displayStrings().spNameComplete(), QStringLiteral("DSC_1.NEF"));
    EXPECT_EQ(alone->displayStrings().spNameDependentOnly(), QStringLiteral("( DSC_1.NEF )"));
    EXPECT_EQ(alone->displayStrings().spNameDependentList(), QStringLiteral("DSC_1.NEF"));
}

TEST_F(DisplayStrings, ExposureLine) {
    struct Case {
        const char* name;
        QVariantMap exif;
        const char* line;
    };
    const QVariantMap full{{"ISOSpeedRatings", QVariantList{qint64(100)}},
                           {"FocalLength", 4.25},
                           {"ExposureBiasValue", 0.0},
                           {"FNumber", 1.8},
                           {"ExposureTime", 1.0 / 120}};
    QVariantMap halfSecond = full;
    halfSecond.insert("ExposureTime", 0.5);
    QVariantMap twoSeconds = full;
    twoSeconds.insert("ExposureTime", 2.0);
    QVariantMap noExposure = full;
    noExposure.remove("ExposureTime");
    const Case cases[] = {
        {"full", full, "ISO 100   4.25 mm   0 EV   \u0192/1.8   1/120"},
        {"halfSecond", halfSecond, "ISO 100   4.25 mm   0 EV   \u0192/1.8   1/2"},
        {"twoSeconds", twoSeconds, "ISO 100   4.25 mm   0 EV   \u0192/1.8   2"},
        {"noExposureTime", noExposure, "ISO 100   4.25 mm   0 EV   \u0192/1.8"},
        {"isoSpeedAndBias", {{"ISOSpeed", qint64(3200)}, {"ExposureBiasValue", -0.667}}, "ISO 3,200   -0.67 EV"},
        {"positiveBias", {{"ExposureBiasValue", 1.0 / 3}}, "+0.33 EV"},
        {"noneOfTheFive", {{"Flash", qint64(16)}}, "-"},
        {"noExif", {}, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pic = item(QStringLiteral("a.jpg"));
        pic->setExifDict(c.exif);
        EXPECT_EQ(pic->displayStrings().infoString2(), QString::fromUtf8(c.line));
    }
    const auto movie = item(QStringLiteral("a.mov"), DateSource::MovieHeaderCreation);
    movie->setMovDuration(0);
    EXPECT_EQ(movie->displayStrings().infoString2(), QStringLiteral("??:??"));
    movie->setMovDuration(65.2);
    EXPECT_EQ(movie->displayStrings().infoString2(), QStringLiteral("01:05"));
}

TEST_F(DisplayStrings, SizeLine) {
    struct Case {
        const char* name;
        int32_t type;
        int32_t width, height;
        double duration;
        qulonglong bytes;
        const char* line;
    };
    const Case cases[] = {
        {"still", 1, 4032, 3024, -1, 2'190'194, "4,032 x 3,024   (12.2 MP)   2.2 MB"},
        {"stillWithoutSize", 1, 0, 0, -1, 999, "999 bytes"},
        {"movie", 16, 1920, 1080, 3.5, 1'598'332, "1,920 x 1,080   1.6 MB"},
        {"huge", 1, 60000, 60000, -1, 1'250'000'000, "60,000 x 60,000   (3600.0 MP)   1.25 GB"},
        {"smallFile", 1, 8, 8, -1, 1'373, "8 x 8   (0.0 MP)   1 KB"},
        {"empty", 1, 0, 0, -1, 0, "Zero KB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pic = item(QStringLiteral("a"), dateSource::fromNumber(c.type));
        pic->setPivImageWidth(c.width);
        pic->setPivImageHeight(c.height);
        pic->setMovDuration(c.duration);
        pic->record().setPicAttribute(QVariant::fromValue(c.bytes), MySinglePic::AttributeKey::kFileSize);
        EXPECT_EQ(pic->displayStrings().infoString1(), QString::fromUtf8(c.line));
    }
}

}   // namespace
