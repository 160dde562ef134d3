// The current image of an item at a side, the space rule, size verification, and the embedded preview of a RAW
// file read at its recorded offsets.

#include "media/images/CachedThumbSize.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemCurrentImage.h"

#include "tests/media/MediaTestDoubles.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/media/images/MovieFileWriter.h"
#include "tests/support/TestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace still_testing;
using media_testing::FakeFolder;
using media_testing::FakeHub;
using Forced = ForcedPreview;
using Open = ItemCurrentImage::OpenState;

class CurrentImage : public testing::Test {
protected:
    QString write(const QString& name, const Bytes& bytes) { return writeFile(m_dir.path(), name, bytes); }
    std::unique_ptr<MySinglePic> item(const QString& name, FileFormat format,
                                      DateSource type = DateSource::ExifOriginal) {
        auto pic = std::make_unique<MySinglePic>(name, m_folder, type, testing_support::utcDate(2021, 7, 4));
        pic->setFileFormatType(format);
        return pic;
    }
    // A JPEG of the size whose EXIF says orientation 6 (shown turned a quarter clockwise).
    Bytes portraitJpeg(int width, int height) {
        TiffBuilder tiff;
        Bytes value;
        appendU16(value, 6, ByteOrder::Little);
        tiff.entry(0, 0x0112, kShort, 1, value);
        const Bytes jpeg = realJpeg(width, height);
        return jpeg.left(2) + JpegBuilder().exif(tiff.build()).build().mid(2) + jpeg.mid(2);
    }

    FakeHub m_hub;
    QTemporaryDir m_dir;
    FakeFolder m_folder{m_hub, m_dir.path(), "photos"};
};

TEST_F(CurrentImage, NearlySquareImagesGet93PercentOfTheSpace) {
    struct Case {
        const char* name;
        QSize stored;
        QSize thumb;
        bool specDone;
        int64_t expected;
    };
    const Case cases[] = {
        {"nearlySquare", QSize(1000, 1050), {}, true, 279},
        {"tenPercentApart", QSize(1000, 1100), {}, true, 300},
        {"landscape", QSize(1050, 1000), {}, true, 279},
        {"unknownSizeComplete", QSize(0, 0), {}, true, 279},
        {"unknownSizeFromThumb", QSize(0, 0), QSize(100, 200), false, 300},
        // Without a thumbnail the item answers the square placeholder (and goes on the list of items without one).
        {"unknownSizeNoThumb", QSize(0, 0), {}, false, 279},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pic = item("a.jpg", FileFormat::kJpeg);
        pic->setPivImageWidth(c.stored.width());
        pic->setPivImageHeight(c.stored.height());
        pic->setIsSpecDone(c.specDone);
        if (!c.thumb.isEmpty()) {
            QImage thumb(c.thumb, QImage::Format_RGB32);
            thumb.fill(Qt::gray);
            pic->thumbs().setSpThumb(thumb);
        }
        EXPECT_EQ(pic->currentImage().imageMaxForSpaceMax(300, false), c.expected);
    }
}

TEST_F(CurrentImage, SizeVerificationFollowsTheShapeUntilConfirmed) {
    const auto pic = item("a.jpg", FileFormat::kJpeg);
    pic->setPivImageWidth(4032);
    pic->setPivImageHeight(3024);
    pic->currentImage().verifySizeWithImageSize(QSize(120, 160), 1);   // a portrait thumbnail against a landscape size
    EXPECT_EQ(pic->pivImageWidth(), 3024);
    EXPECT_EQ(pic->pivImageHeight(), 4032);
    EXPECT_EQ(pic->sizeVerificationLevel(), 1);
    pic->currentImage().verifySizeWithImageSize(QSize(160, 120), 3);   // level 1 may still be changed
    EXPECT_EQ(pic->pivImageWidth(), 4032);
    EXPECT_EQ(pic->sizeVerificationLevel(), 3);
    pic->currentImage().verifySizeWithImageSize(QSize(120, 160), 1);   // confirmed by a full image: nothing changes
    EXPECT_EQ(pic->pivImageWidth(), 4032);
    EXPECT_EQ(pic->sizeVerificationLevel(), 3);
}

// The full image (preview type 2) at a side: turned upright, fitted, and its shape confirms the stored size.
TEST_F(CurrentImage, FullImageConfirmsTheStoredSize) {
    write("IMG_4.JPG", portraitJpeg(40, 30));
    const auto pic = item("IMG_4.JPG", FileFormat::kJpeg);
    m_hub.defaults.setValue("previewType", 2);
    const QImage image =
        pic->currentImage().newCurrentImageWithTargetSide(20, nullptr, Open::HeldOpen, Forced::None, 1.0);
    EXPECT_EQ(image.size(), QSize(14, 20));   // a portrait image loses its last column, its shape stays
    EXPECT_TRUE(pic->isSpecDone());
    EXPECT_EQ(pic->pivImageWidth(), 30);
    EXPECT_EQ(pic->pivImageHeight(), 40);
    EXPECT_EQ(pic->sizeVerificationLevel(), 3);
    EXPECT_FALSE(pic->tempImageSource());
    EXPECT_EQ(pic->tempMaxSide(), 0);
    // The embedded image is asked for while the preview type wants the full image: nothing.
    EXPECT_TRUE(pic->currentImage()
                    .newCurrentImageWithTargetSide(20, nullptr, Open::HeldOpen, Forced::EmbeddedImage, 1.0)
                    .isNull());
}

// A HEIF file asked for side 125 at scale factor 2 works with side 252 (odd sides are raised for HEIF first).
TEST_F(CurrentImage, HeifSideForTheScaleFactor) {
    HV_REQUIRE_REAL_FIXTURES(fixtures);
    FakeFolder heic(m_hub, QDir(fixtures).filePath(QStringLiteral("heic")), "heic");
    MySinglePic pic(QStringLiteral("exifr_heic-iphone7.heic"), heic, DateSource::ExifOriginal, std::nullopt);
    pic.setFileFormatType(FileFormat::kHeif);
    m_hub.defaults.setValue("previewType", 1);
    struct Case {
        double scale;
        int longer;
    };
    for (const Case c : {Case{2.0, 252}, Case{1.0, 126}}) {
        SCOPED_TRACE(c.scale);
        const QImage image =
            pic.currentImage().newCurrentImageWithTargetSide(125, nullptr, Open::HeldOpen, Forced::None, c.scale);
        EXPECT_EQ(std::max(image.width(), image.height()), c.longer);
    }
}

// A folder that cannot be reached gives no image when the render is to reach it itself.
TEST_F(CurrentImage, UnreachableFolder) {
    write("IMG_4.JPG", portraitJpeg(40, 30));
    FakeFolder gone(m_hub, m_dir.filePath("gone"), "gone");
    MySinglePic pic(QStringLiteral("IMG_4.JPG"), gone, DateSource::ExifOriginal, std::nullopt);
    pic.setFileFormatType(FileFormat::kJpeg);
    EXPECT_TRUE(
        pic.currentImage().newCurrentImageWithTargetSide(20, nullptr, Open::OpenHere, Forced::FullImage, 1.0).isNull());
    const auto here = item("IMG_4.JPG", FileFormat::kJpeg);
    EXPECT_FALSE(here->currentImage()
                     .newCurrentImageWithTargetSide(20, nullptr, Open::OpenHere, Forced::FullImage, 1.0)
                     .isNull());
}

// The embedded preview of a RAW file is read at its recorded offsets only when they lie in order inside the file
// and name a length a preview can have: the offsets may come from an archive.
TEST_F(CurrentImage, RawPreviewIsReadOnlyWithinBounds) {
    const Bytes preview = realJpeg(48, 32);
    TiffBuilder tiff;
    tiff.ascii(0, 0x010F, text(std::string_view("Canon\0", 6))).append(preview).append(Bytes(16, '\0'));
    const Bytes raw = tiff.build();
    write("IMG_5.CR2", raw);
    const uint32_t soi = tiff.tailOffset();
    const uint32_t eoi = soi + static_cast<uint32_t>(preview.size());
    struct Case {
        const char* name;
        uint32_t soi, eoi;
        bool found;
    };
    const Case cases[] = {
        {"recorded", soi, eoi, true},
        {"none", 0, 0, false},
        {"endBeforeStart", eoi, soi, false},   // would wrap to a read of about 4 GiB
        {"pastTheEnd", soi, static_cast<uint32_t>(raw.size()) + 1, false},
        {"longerThanAnyPreview", soi, soi + static_cast<uint32_t>(ItemCurrentImage::kMaxInternalPreviewLength) + 1,
         false},
        {"notAnImage", 0x10, soi, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pic = item("IMG_5.CR2", FileFormat::kRaw);
        pic->setPreviewSoiOffset(c.soi);
        pic->setPreviewEoiOffset(c.eoi);
        EXPECT_EQ(pic->currentImage().internalPreviewData(), c.found ? preview : Bytes());
        const QImage image = pic->currentImage().internalPreview();
        EXPECT_EQ(image.isNull(), !c.found);
        EXPECT_EQ(pic->isUnsupportedRaw(), c.found);
        if (c.found) {
            // The preview is the placeholder picture, and its size the display size.
            EXPECT_EQ(pic->currentImage().tempImage().size(), QSize(48, 32));
            EXPECT_EQ(pic->currentImage().displayImageWidth(), 48);
            EXPECT_EQ(pic->currentImage().displayImageHeight(), 32);
        }
    }
}

// A RAW file has no full image here: its embedded preview stands in and marks it unsupported.
TEST_F(CurrentImage, RawFullImageFallsBackToThePreview) {
    const Bytes preview = realJpeg(48, 32);
    TiffBuilder tiff;
    tiff.ascii(0, 0x010F, text(std::string_view("Canon\0", 6))).append(preview).append(Bytes(16, '\0'));
    write("IMG_6.CR2", tiff.build());
    const auto pic = item("IMG_6.CR2", FileFormat::kRaw);
    pic->setIsSpecDone(true);
    const QImage image =
        pic->currentImage().newCurrentImageWithTargetSide(0, nullptr, Open::HeldOpen, Forced::FullImage, 1.0);
    EXPECT_EQ(image.size(), QSize(48, 31));   // the preview less its first row; its own size is kept below
    EXPECT_EQ(pic->forcedPreviewMode(), Forced::EmbeddedImage);
    EXPECT_TRUE(pic->isUnsupportedRaw());
    EXPECT_EQ(pic->pivInternalPreviewSize_specialCase(), QSizeF(48, 32));
}

TEST_F(CurrentImage, MovieFrameOrPlaceholder) {
    movie_testing::MovieRecipe recipe;
    recipe.frames = {Qt::red, Qt::green};
    ASSERT_TRUE(movie_testing::writeMovie(m_dir.filePath("clip.mov"), recipe));
    const auto movie = item("clip.mov", FileFormat::kQuickTimeMovie, DateSource::MovieHeaderCreation);
    EXPECT_EQ(
        movie->currentImage().newCurrentImageWithTargetSide(64, nullptr, Open::HeldOpen, Forced::None, 1.0).size(),
        QSize(64, 32));

    write("broken.mov", text("not a movie at all"));
    const auto broken = item("broken.mov", FileFormat::kQuickTimeMovie, DateSource::MovieHeaderCreation);
    EXPECT_TRUE(broken->currentImage()
                    .newCurrentImageWithTargetSide(64, nullptr, Open::HeldOpenWithoutIcon, Forced::None, 1.0)
                    .isNull());
    const QImage icon =
        broken->currentImage().newCurrentImageWithTargetSide(64, nullptr, Open::HeldOpen, Forced::None, 1.0);
    EXPECT_EQ(std::max(icon.width(), icon.height()), 64);
    EXPECT_TRUE(icon.hasAlphaChannel());
    // A file gone from its folder has no placeholder and is marked moved.
    const auto gone = item("gone.mov", FileFormat::kQuickTimeMovie, DateSource::MovieHeaderCreation);
    EXPECT_TRUE(gone->currentImage().tempImage().isNull());
    EXPECT_TRUE(gone->isMoved());
}

}   // namespace
