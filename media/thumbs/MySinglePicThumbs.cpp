#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"

#include "media/AppHub.h"
#include "media/images/CachedThumbSize.h"
#include "media/thumbs/ThumbCacheEntry.h"
#include "codecs/ThumbImageCodec.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

namespace {

const QString kMaxiThumbKey = QStringLiteral("maxiThumb");
const QString kCompressedDataKey = QStringLiteral("compressedData");
const QString kPrevThumbKey = QStringLiteral("prevThumb");
const QString kMiniThumbKey = QStringLiteral("miniThumb");
const QString kAutoBGThumbGeneration = QStringLiteral("autoBGThumbGeneration");

// The size answered while an item has no thumbnail.
constexpr QSizeF kNoThumbSize(200.0, 200.0);

ThumbsController& thumbs(const MySinglePic& pic) { return pic.appHub().thumbsController(); }

// The item's entry for a getter: none while the item is suppressed; an item without entry goes on the list of items
// without thumbnail, unless its build failed for good.
std::shared_ptr<const ThumbCacheEntry> entryForGetter(const MySinglePic& pic) {
    if (pic.isThumbSuppressed()) {
        return nullptr;
    }
    ThumbsController& controller = thumbs(pic);
    std::shared_ptr<const ThumbCacheEntry> entry = controller.thumbCache().objectForKey(pic.sessionUniqueId());
    if (!entry && !pic.didBuildThumbFail()) {
        // Queuing the item for its thumbnail changes none of its values.
        controller.addImageWithoutThumb(const_cast<MySinglePic&>(pic));
    }
    return entry;
}

// Runs the step on the main thread: at once when already there, else posted without waiting (and dropped when the
// item is gone by then).
void onMainThread(MySinglePic& pic, void (MySinglePic::*step)()) {
    if (platform::isMainThread()) {
        (pic.*step)();
        return;
    }
    platform::runOnMainThread(
        [weak = pic.weak_from_this(), step] {
            if (const std::shared_ptr<MySinglePic> item = weak.lock()) {
                ((*item).*step)();
            }
        },
        false);
}

// The entry's small thumbnail of that kind, decoded unless recently used.
QImage smallThumb(const MySinglePic& pic, const std::shared_ptr<const ThumbCacheEntry>& entry,
                  DecodedThumbCache::Kind kind) {
    return thumbs(pic).decodedThumbs().image(entry, kind);
}

void markersRuleFor(const MySinglePic& pic) {
    if (pic.marker() != 0) {
        pic.appHub().setMarkersNeedUpdate(true);
    }
}

// Stores an entry under the item's key while the caller holds the item's lock and has set isLegalCacheEviction.
void storeEntry(MySinglePic& pic, ThumbsController& controller, ThumbCacheEntry entry) {
    entry.selfInHash = pic.weak_from_this();
    ThumbCache& cache = controller.thumbCache();
    cache.setObject(std::make_shared<const ThumbCacheEntry>(std::move(entry)), pic.sessionUniqueId());
    if (pic.appHub().userDefaults().boolForKey(kAutoBGThumbGeneration) && !cache.contains(pic.sessionUniqueId())) {
        // The cache dropped the entry at once: memory is short, so background building stops.
        platform::runOnMainThread([&controller] { controller.stopAllOnFirstEvictMAIN(); }, false);
    }
}

}   // namespace

// --- Getters ---------------------------------------------------------------------------------------------------

std::shared_ptr<const ThumbCacheEntry> MySinglePic::thumbCacheEntry() const {
    return thumbs(*this).thumbCache().objectForKey(sessionUniqueId());
}

QImage MySinglePic::spThumbIsMiniFallBack(bool* isMiniFallBack) const {
    const auto entry = entryForGetter(*this);
    if (!entry) {
        return thumbs(*this).unsupportedThumb();
    }
    if (entry->hasPrevThumb()) {
        return smallThumb(*this, entry, DecodedThumbCache::Kind::Prev);
    }
    if (isMiniFallBack) {
        *isMiniFallBack = true;
    }
    return smallThumb(*this, entry, DecodedThumbCache::Kind::Mini);
}

QSize MySinglePic::spThumbSize() const {
    const auto entry = entryForGetter(*this);
    if (!entry) {
        return thumbs(*this).unsupportedThumb().size();
    }
    return entry->hasPrevThumb() ? entry->prevThumbSize : entry->miniThumbSize;
}

QImage MySinglePic::spMaxThumbIsMiniFallBack(bool* isMiniFallBack) const {
    const auto entry = entryForGetter(*this);
    if (!entry) {
        return thumbs(*this).unsupportedThumb();
    }
    if (entry->hasMaxiThumb()) {
        if (QImage maxi = uncompressedImageFrom(*entry, kMaxiThumbKey); !maxi.isNull()) {
            return maxi;
        }
    }
    if (entry->hasPrevThumb()) {
        return smallThumb(*this, entry, DecodedThumbCache::Kind::Prev);
    }
    if (isMiniFallBack) {
        *isMiniFallBack = true;
    }
    return smallThumb(*this, entry, DecodedThumbCache::Kind::Mini);
}

QImage MySinglePic::spThumbMini() const {
    const auto entry = entryForGetter(*this);
    return entry ? smallThumb(*this, entry, DecodedThumbCache::Kind::Mini) : thumbs(*this).unsupportedThumb();
}

QImage MySinglePic::currentSizeImageAcceptingMaxiThumb(bool acceptsMaxiThumb) const {
    const auto entry = entryForGetter(*this);
    if (!entry) {
        return thumbs(*this).unsupportedThumb();
    }
    if (acceptsMaxiThumb && entry->hasMaxiThumb()) {
        if (QImage maxi = uncompressedImageFrom(*entry, kMaxiThumbKey); !maxi.isNull()) {
            return maxi;
        }
    }
    return ThumbImageCodec::imageFromData(entry->compressedData);
}

QImage MySinglePic::uncompressedImageFrom(const ThumbCacheEntry& entry, const QString& key) const {
    if (key == kMaxiThumbKey) {
        return entry.maxiThumbImage.isNull() ? uncompressedImageFromData(entry.maxiThumbData, key)
                                             : entry.maxiThumbImage;
    }
    if (key == kCompressedDataKey) {
        return uncompressedImageFromData(entry.compressedData, key);
    }
    if (key == kPrevThumbKey) {
        return entry.decodePrevThumb();
    }
    return key == kMiniThumbKey ? entry.decodeMiniThumb() : QImage();
}

QImage MySinglePic::uncompressedImageFromData(const QByteArray& data, const QString& key) const {
    ThumbsController& controller = thumbs(*this);
    const QString cacheKey = QStringLiteral("%1_%2").arg(sessionUniqueId()).arg(key);
    if (std::optional<QImage> cached = controller.compressionCacheImage(cacheKey)) {
        return *cached;
    }
    QImage image = ThumbImageCodec::imageFromData(data);
    if (!image.isNull()) {
        controller.setCompressionCacheImage(image, cacheKey);
    }
    return image;
}

QSizeF MySinglePic::validatedThumbSize() const { return isThumbSuppressed() ? kNoThumbSize : largestThumbSize(); }

QSizeF MySinglePic::validatedThumbSizeWithExtraVerification() const {
    // Only an item without entry answers the placeholder.
    return entryForGetter(*this) ? largestThumbSize() : kNoThumbSize;
}

uint64_t MySinglePic::fileSize() const {
    return record().singlePicAttributes().value(QStringLiteral("NSFileSize")).toULongLong();
}

// --- Writers ---------------------------------------------------------------------------------------------------

void MySinglePic::setSpThumb(const QImage& image, bool withDownSizing) {
    ThumbsController& controller = thumbs(*this);
    if (image.isNull() || controller.isUnsupportedThumb(image)) {
        const std::lock_guard lock(m_thumbMutex);
        setIsLegalCacheEviction(true);
        controller.thumbCache().removeObjectForKey(sessionUniqueId());
        setIsLegalCacheEviction(false);
        return;
    }
    const bool keepsMaxiThumb = controller.keepsMaxiThumbs();
    const std::lock_guard lock(m_thumbMutex);
    MadeThumbCacheEntry made =
        ThumbCacheEntry::fromImage(image, withDownSizing, CachedThumbSize::side(), keepsMaxiThumb);
    setLargestThumbSize(made.largestThumbSize);
    setIsLegalCacheEviction(true);
    storeEntry(*this, controller, std::move(*made.entry));
    m_thumbEntryHolder = controller.liveness();
    setIsLegalCacheEviction(false);
}

void MySinglePic::setSpThumbFromCompressedData(const QByteArray& data) {
    if (data.isEmpty()) {
        return;
    }
    ThumbsController& controller = thumbs(*this);
    const bool keepsMaxiThumb = controller.keepsMaxiThumbs();
    const std::lock_guard lock(m_thumbMutex);
    setIsThumbSuppressed(false);
    setIsLegalCacheEviction(true);
    MadeThumbCacheEntry made = ThumbCacheEntry::fromCompressedData(data, keepsMaxiThumb);
    setLargestThumbSize(made.largestThumbSize);
    if (made.entry) {
        storeEntry(*this, controller, std::move(*made.entry));
        m_thumbEntryHolder = controller.liveness();
    }
    setIsLegalCacheEviction(false);
}

void MySinglePic::setSpThumbFromCompressedDataWithRefresh(const QByteArray& data) {
    setSpThumbFromCompressedData(data);
    onMainThread(*this, &MySinglePic::updateThumbCleanupAndThumbOnMain);
}

void MySinglePic::addMovPosImage(const QString& positionKey, const QImage& image) {
    MovPositionThumbs positions = movPositionThumbs();
    positions.insert(positionKey, ThumbImageCodec::compressedDataFromImage(image));
    setMovPositionThumbs(std::move(positions));
}

// --- Updates and their main-thread follow-ups ---------------------------------------------------------------------

void MySinglePic::updateThumb(const QImage& image, bool isImport) {
    if (image.isNull()) {
        updateThumbWithTempImage();
        return;
    }
    setSpThumb(image);
    onMainThread(*this,
                 isImport ? &MySinglePic::updateThumbCleanupOnMain : &MySinglePic::updateThumbCleanupAndThumbOnMain);
}

void MySinglePic::updateThumbWithTempImage() {
    setSpThumb(thumbs(*this).unsupportedThumb());
    onMainThread(*this, &MySinglePic::updateTempThumbCleanupOnMain);
    onMainThread(*this, &MySinglePic::updateThumbOnMain);
}

void MySinglePic::updatePreviewAndThumbWithPreviewImage(const QImage& image) {
    if (image.isNull()) {
        onMainThread(*this, &MySinglePic::updateThumbCleanupOnMain);
        return;
    }
    updateThumb(image);
}

void MySinglePic::updateThumbCleanupOnMain() {
    setIsThumbSuppressed(false);
    thumbs(*this).removeImageWithoutThumb(*this);
    markersRuleFor(*this);
}

void MySinglePic::updateTempThumbCleanupOnMain() {
    if (!isThumbSuppressed()) {
        thumbs(*this).addImageWithoutThumbMAIN(*this);
    }
    markersRuleFor(*this);
}

void MySinglePic::updateThumbCleanupAndThumbOnMain() {
    updateThumbCleanupOnMain();
    updateThumbOnMain();
}

void MySinglePic::hadBuildThumbError() {
    setDidBuildThumbFail(true);
    onMainThread(*this, &MySinglePic::updateBuildThumbErrorOnMain);
}

void MySinglePic::updateBuildThumbErrorOnMain() {
    thumbs(*this).removeImageWithoutThumb(*this);
    markersRuleFor(*this);
}

void MySinglePic::updateThumbOnMain() {
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    if (thumbs(*this).isFSPFront()) {
        center.post(notifications::kRefreshListView, this);
        return;
    }
    for (const auto& cache : thumbLayerCaches()) {
        cache->setShowsCachePrev(true);
    }
    center.post(notifications::kRefreshTimelineView, this);
    center.post(notifications::kRefreshVQS, this);
    center.post(notifications::kRefreshListView, this);
    updateBivIfItsShownForSelf();
    if (!isThumbSuppressed() && (pivImageWidth() < 2 || pivImageHeight() < 2)) {
        center.post(notifications::kRefreshPreviewForObject, this);
    }
}
