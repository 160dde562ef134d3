#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemCurrentImage.h"
#include "media/item/ItemChangeStates.h"

#include "media/images/CachedThumbSize.h"
#include "media/thumbs/ThumbCacheEntry.h"
#include "codecs/ThumbImageCodec.h"
#include "platform/NotificationCenter.h"
#include "tests/media/StillFileBuilders.h"
#include "tests/media/thumbs/ThumbTestImages.h"
#include "tests/media/thumbs/ThumbsTestHub.h"
#include "platform/NotificationNames.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace thumbs_testing;

namespace {

// Sets the cached side for the test's lifetime.
class ScopedCachedSide {
public:
    explicit ScopedCachedSide(int side) : m_old(CachedThumbSize::side()) { CachedThumbSize::setSide(side); }
    ~ScopedCachedSide() { CachedThumbSize::setSide(m_old); }

private:
    int32_t m_old;
};

class MySinglePicThumbsTest : public testing::Test {
protected:
    ThumbsController& controller() { return *hub.controller; }
    std::shared_ptr<MySinglePic> newPic() { return makePics(1, &folder).front(); }

    ThumbsTestHub hub;
    media_testing::FakeFolder folder{hub, QStringLiteral("/photos")};
    ScopedCachedSide side{252};
};

TEST_F(MySinglePicThumbsTest, GettersAnswerFromTheEntry) {
    const auto pic = newPic();
    pic->thumbs().setSpThumb(filledImage(400, 300));
    EXPECT_EQ(pic->largestThumbSize(), QSizeF(400, 300));
    EXPECT_EQ(pic->thumbs().validatedThumbSize(), QSizeF(400, 300));

    bool isMini = false;
    EXPECT_EQ(pic->thumbs().spThumbIsMiniFallBack(&isMini).size(), QSize(126, 95));
    EXPECT_FALSE(isMini);
    EXPECT_EQ(pic->thumbs().spThumbMini().size(), QSize(50, 38));
    EXPECT_EQ(pic->thumbs().currentSizeImage().size(), QSize(252, 189));
    EXPECT_EQ(pic->thumbs().spMaxThumbIsMiniFallBack(&isMini).size(), QSize(126, 95));   // no 252-pixel copy kept

    // An image not larger than 126 pixels has no 126-pixel thumbnail: the getters fall back to the 50-pixel one.
    const auto small = newPic();
    small->thumbs().setSpThumb(filledImage(126, 80));
    EXPECT_EQ(small->thumbs().spThumbIsMiniFallBack(&isMini).size(), QSize(50, 32));
    EXPECT_TRUE(isMini);
    EXPECT_FALSE(controller().isImageWithoutThumb(*small));
}

// Entries keep compressed data only: pixels are decoded for the items asked for, within the decoded cache's budget,
// and sizes are answered without decoding. A new thumbnail is never answered with the one it replaced.
TEST_F(MySinglePicThumbsTest, SmallThumbnailsAreDecodedOnDemandWithinTheBudget) {
    DecodedThumbCache& decoded = controller().decodedThumbs();
    decoded.setByteBudget(20 * 126 * 95 * 4);
    std::vector<std::shared_ptr<MySinglePic>> pics = makePics(100, &folder);
    for (const auto& pic : pics) {
        pic->thumbs().setSpThumb(filledImage(400, 300));
    }
    EXPECT_EQ(decoded.count(), 0u);
    for (const auto& pic : pics) {
        EXPECT_EQ(pic->thumbs().spThumbSize(), QSize(126, 95));
        EXPECT_EQ(pic->changeStates().thumbOrientationType(), 1);
    }
    EXPECT_EQ(decoded.count(), 0u);
    for (const auto& pic : pics) {
        EXPECT_EQ(pic->thumbs().spThumb().size(), QSize(126, 95));
    }
    EXPECT_EQ(decoded.count(), 20u);
    EXPECT_LE(decoded.bytes(), decoded.byteBudget());

    const auto& pic = pics.front();
    pic->thumbs().setSpThumb(filledImage(400, 300, false, Qt::red));
    EXPECT_GT(pic->thumbs().spThumb().pixelColor(60, 40).red(), 240);
    EXPECT_GT(pic->thumbs().spThumbMini().pixelColor(25, 19).red(), 240);
    pic->thumbs().setSpThumb(filledImage(300, 400, false, Qt::blue));
    EXPECT_EQ(pic->thumbs().spThumbSize(), QSize(95, 126));
    EXPECT_GT(pic->thumbs().spThumb().pixelColor(40, 60).blue(), 240);
    EXPECT_GT(pic->thumbs().spThumbMini().pixelColor(19, 25).blue(), 240);
    EXPECT_EQ(pic->changeStates().thumbOrientationType(), 2);
}

TEST_F(MySinglePicThumbsTest, AnItemWithoutEntryAnswersThePlaceholderAndQueuesItself) {
    const auto pic = newPic();
    const QImage thumb = pic->thumbs().spThumb();
    EXPECT_TRUE(controller().isUnsupportedThumb(thumb));
    EXPECT_TRUE(pic->thumbs().isThumbSuppressed());
    EXPECT_TRUE(controller().isImageWithoutThumb(*pic));
    EXPECT_EQ(pic->thumbs().validatedThumbSize(), QSizeF(200, 200));
    EXPECT_EQ(pic->thumbs().spThumbSize(), thumb.size());

    // A failed build is not queued again.
    const auto failed = newPic();
    failed->thumbs().setDidBuildThumbFail(true);
    EXPECT_TRUE(controller().isUnsupportedThumb(failed->thumbs().currentSizeImage()));
    EXPECT_FALSE(controller().isImageWithoutThumb(*failed));
    EXPECT_EQ(failed->thumbs().validatedThumbSizeWithExtraVerification(), QSizeF(200, 200));

    // The new thumbnail takes the item off the list, and every view draws it anew.
    const auto queued = newPic();
    (void)queued->thumbs().spThumbMini();
    int redraws = 0;
    const platform::ObserverToken token = platform::NotificationCenter::main().observe(
        notifications::kRefreshTimelineView, [&redraws](const platform::Notification&) { ++redraws; }, queued.get());
    queued->thumbs().updateThumb(filledImage(300, 200));
    EXPECT_FALSE(queued->thumbs().isThumbSuppressed());
    EXPECT_FALSE(controller().isImageWithoutThumb(*queued));
    EXPECT_EQ(redraws, 1);
    for (const auto& record : queued->thumbs().thumbLayerCaches()) {
        EXPECT_TRUE(record->showsCachePrev());
    }
}

TEST_F(MySinglePicThumbsTest, ThePlaceholderRemovesTheEntryWithoutCleanUp) {
    const auto pic = newPic();
    pic->thumbs().setSpThumb(filledImage(300, 200));
    ASSERT_TRUE(pic->thumbs().thumbCacheEntry());

    pic->thumbs().setSpThumb(controller().unsupportedThumb());
    EXPECT_FALSE(pic->thumbs().thumbCacheEntry());
    EXPECT_FALSE(controller().isEvictionCleanupPending());
    EXPECT_TRUE(hub.defaults.boolForKey(QStringLiteral("autoBGThumbGeneration")));

    // A build that gave nothing drops the entry and queues the item again.
    pic->thumbs().setSpThumb(filledImage(300, 200));
    pic->thumbs().updateThumbWithTempImage();
    EXPECT_FALSE(pic->thumbs().thumbCacheEntry());
    EXPECT_TRUE(controller().isImageWithoutThumb(*pic));
    EXPECT_FALSE(controller().isEvictionCleanupPending());
}

TEST_F(MySinglePicThumbsTest, StoredDataKeepsItsBytesAndDecodesTheLargerCopyOnce) {
    hub.defaults.setValue(QStringLiteral("vqsFspUsesHigherResScrollingAtTheCostOfMuchRam"), "1");
    const auto pic = newPic();
    pic->thumbs().setIsThumbSuppressed(true);
    const QByteArray stored = ThumbImageCodec::compressedDataFromImage(filledImage(400, 300));
    pic->thumbs().setSpThumbFromCompressedData(stored);

    EXPECT_FALSE(pic->thumbs().isThumbSuppressed());
    ASSERT_TRUE(pic->thumbs().thumbCacheEntry());
    EXPECT_EQ(pic->thumbs().thumbCacheEntry()->compressedData, stored);
    bool isMini = false;
    const QImage maxi = pic->thumbs().spMaxThumbIsMiniFallBack(&isMini);
    EXPECT_EQ(maxi.size(), QSize(252, 189));
    EXPECT_EQ(pic->thumbs().spMaxThumbOrCurrentSizeImage().cacheKey(), maxi.cacheKey());   // from the compression cache
    EXPECT_EQ(pic->thumbs().currentSizeImage().size(), QSize(400, 300));

    const auto broken = newPic();
    broken->thumbs().setSpThumbFromCompressedData(QByteArray("not an image"));
    EXPECT_FALSE(broken->thumbs().thumbCacheEntry());
}

TEST_F(MySinglePicThumbsTest, AFailedBuildLeavesTheListForGood) {
    const auto pic = newPic();
    (void)pic->thumbs().spThumb();
    ASSERT_TRUE(controller().isImageWithoutThumb(*pic));
    pic->thumbs().hadBuildThumbError();
    EXPECT_TRUE(pic->thumbs().didBuildThumbFail());
    EXPECT_FALSE(controller().isImageWithoutThumb(*pic));
    EXPECT_FALSE(controller().addOperationForImage(*pic));
}

TEST_F(MySinglePicThumbsTest, TheItemTakesItsEntryWithIt) {
    auto pic = newPic();
    pic->thumbs().setSpThumb(filledImage(300, 200));
    const uint32_t key = pic->sessionUniqueId();
    ASSERT_TRUE(controller().thumbCache().contains(key));
    pic.reset();
    EXPECT_FALSE(controller().thumbCache().contains(key));
    EXPECT_FALSE(controller().isEvictionCleanupPending());
}

// The hub installed when an item goes: counts how often it is asked for a thumbnail service.
// A hub handing out the service's thumbnails while there is one, counting every ask.
class CountingHub : public media_testing::FakeHub {
public:
    ThumbsController& thumbsController() const override {
        ++asked;
        return service ? *service->controller : FakeHub::thumbsController();
    }
    ThumbsTestHub* service = nullptr;
    mutable int asked = 0;
};

// An item going at the end of a program (static fixtures, the application's quit) may find its service gone: it
// removes its entry from the service that holds it, and asks no hub for one, which would
// make a service (and draw its placeholder) in a destructor.
TEST(MySinglePicThumbsEndTest, AGoingItemReachesOnlyTheServiceHoldingItsEntry) {
    struct Case {
        const char* name;
        bool hadEntry;
        bool serviceGone;
    };
    for (const Case& c : std::vector<Case>{{"WithoutEntry", false, false},
                                           {"EntryInALiveService", true, false},
                                           {"EntryInAGoneService", true, true}}) {
        auto service = std::make_unique<ThumbsTestHub>();
        CountingHub hub;
        hub.service = service.get();
        media_testing::FakeFolder folder{hub, QStringLiteral("/photos")};
        std::shared_ptr<MySinglePic> pic = makePics(1, &folder).front();
        if (c.hadEntry) {
            pic->thumbs().setSpThumb(filledImage(300, 200));
        }
        const uint32_t key = pic->sessionUniqueId();
        ThumbsController& holder = *service->controller;
        ASSERT_EQ(holder.thumbCache().contains(key), c.hadEntry) << c.name;
        if (c.serviceGone) {
            hub.service = nullptr;
            service.reset();
        }
        hub.asked = 0;
        pic.reset();
        EXPECT_EQ(hub.asked, 0) << c.name;
        if (!c.serviceGone) {
            EXPECT_FALSE(holder.thumbCache().contains(key)) << c.name;
        }
    }
}

// Building from the file. The full image is blue and its embedded thumbnail red, so the stored thumbnail tells
// which one it came from.
class MySinglePicBuildThumbTest : public MySinglePicThumbsTest {
protected:
    static platform::Bytes jpegOf(int width, int height, QColor color) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(color);
        platform::Bytes out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 90);
        return out;
    }
    // A 600 x 400 JPEG file, with an IFD1 thumbnail of the size when it is not empty.
    std::shared_ptr<MySinglePic> stillWithThumbnail(const QString& name, QSize embedded) {
        using namespace still_testing;
        const platform::Bytes full = jpegOf(600, 400, Qt::blue);
        platform::Bytes file = full;
        if (!embedded.isEmpty()) {
            const platform::Bytes thumbnail = jpegOf(embedded.width(), embedded.height(), Qt::red);
            TiffBuilder tiff;
            Bytes topLeft;
            appendU16(topLeft, 1, ByteOrder::Little);
            tiff.entry(0, 0x0112, kShort, 1, topLeft);   // orientation: as stored
            const int ifd1 = tiff.addIfd();
            tiff.nextIfd(0, ifd1)
                .tailPointer(ifd1, 0x0201, kLong, 1)
                .entry(ifd1, 0x0202, kLong, 1, u32Bytes(static_cast<uint32_t>(thumbnail.size()), ByteOrder::Little))
                .append(thumbnail);
            file = full.left(2) + JpegBuilder().exif(tiff.build()).build().mid(2) + full.mid(2);
        }
        EXPECT_FALSE(writeFile(dir.path(), name, file).isEmpty());
        auto pic = std::make_shared<MySinglePic>(name, fileFolder, DateSource::ExifOriginal,
                                                 testing_support::utcDate(2021, 7, 4, 10, 30));
        pic->setFileFormatType(FileFormat::kJpeg);
        pic->setPivImageWidth(600);
        pic->setPivImageHeight(400);
        pic->setIsSpecDone(true);
        controller().addImageWithoutThumbMAIN(*pic);
        return pic;
    }

    QTemporaryDir dir;
    media_testing::FakeFolder fileFolder{hub, dir.path(), QStringLiteral("photos")};
};

TEST_F(MySinglePicBuildThumbTest, EmbeddedThumbnailWhereLargeEnoughElseTheFullImage) {
    using Level = ItemCurrentImage::SizeLevel;
    using Mode = ThumbsController::AutoThumbMode;
    const struct {
        const char* name;
        QSize embedded;   // empty: none in the file
        ThumbsController::AutoThumbMode mode;
        bool shownInPreviews;
        QRgb expectedColor;   // 0: no thumbnail stored
        int32_t expectedLevel;
    } cases[] = {
        {"EmbeddedReachesTheSide", {300, 200}, Mode::AllStills, false, qRgb(255, 0, 0), Level::kThumbnail},
        {"EmbeddedSmallerOnBothEdges", {160, 120}, Mode::AllStills, false, qRgb(0, 0, 255), Level::kFullImage},
        {"NoneEmbeddedFullDecodeAllowed", {}, Mode::AllStills, false, qRgb(0, 0, 255), Level::kThumbnail},
        {"NoneEmbeddedEmbeddedOnlyMode", {}, Mode::AllStillsEmbeddedOnly, false, 0, Level::kNone},
        {"NoneEmbeddedButShownInPreviews", {}, Mode::AllStillsEmbeddedOnly, true, qRgb(0, 0, 255), Level::kThumbnail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        controller().changeAutoThumbMode(c.mode);
        ASSERT_EQ(controller().autoThumbMode(), c.mode);
        const auto pic = stillWithThumbnail(QStringLiteral("%1.jpg").arg(QLatin1String(c.name)), c.embedded);
        pic->thumbs().setWasVisisbleInPreviewsWithoutThumb(c.shownInPreviews);
        pic->thumbs().buildThumb();

        if (c.expectedColor == 0) {
            EXPECT_FALSE(pic->thumbs().thumbCacheEntry());
            EXPECT_TRUE(pic->thumbs().isThumbSuppressed());
            EXPECT_TRUE(pic->thumbs().didEXIFThumbFail());
            EXPECT_EQ(pic->forcedPreviewMode(), ForcedPreview::FullImage);
            EXPECT_FALSE(pic->thumbs().didBuildThumbFail());
            continue;
        }
        ASSERT_TRUE(pic->thumbs().thumbCacheEntry());
        EXPECT_FALSE(pic->thumbs().isThumbSuppressed());
        EXPECT_FALSE(controller().isImageWithoutThumb(*pic));
        EXPECT_FALSE(pic->thumbs().wasVisisbleInPreviewsWithoutThumb());
        const QImage stored = pic->thumbs().currentSizeImage();
        EXPECT_EQ(stored.size(), QSize(252, 167));   // a landscape thumbnail loses its first row
        const QRgb center = stored.pixel(stored.width() / 2, stored.height() / 2);
        EXPECT_NEAR(qRed(center), qRed(c.expectedColor), 40);
        EXPECT_NEAR(qBlue(center), qBlue(c.expectedColor), 40);
        EXPECT_EQ(pic->sizeVerificationLevel(), c.expectedLevel);
    }
}

TEST_F(MySinglePicBuildThumbTest, AFileThatCannotBeReadFailsTheBuildForGood) {
    const auto pic = stillWithThumbnail(QStringLiteral("gone.jpg"), {});
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("gone.jpg"))));
    pic->thumbs().buildThumb();
    EXPECT_TRUE(pic->thumbs().didBuildThumbFail());
    EXPECT_FALSE(controller().isImageWithoutThumb(*pic));
    EXPECT_FALSE(pic->thumbs().thumbCacheEntry());
}

}   // namespace
