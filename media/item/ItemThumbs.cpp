#include "media/item/ItemThumbs.h"

#include "media/item/ItemImageValues.h"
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

ThumbsController& controllerOf(const MySinglePic& pic) { return pic.appHub().thumbsController(); }

// The item's entry for a getter: none while the item is suppressed; an item without entry goes on the list of items
// without thumbnail, unless its build failed for good.
std::shared_ptr<const ThumbCacheEntry> entryForGetter(const MySinglePic& pic) {
    if (pic.thumbs().isThumbSuppressed()) {
        return nullptr;
    }
    ThumbsController& controller = controllerOf(pic);
    std::shared_ptr<const ThumbCacheEntry> entry = controller.thumbCache().objectForKey(pic.sessionUniqueId());
    if (!entry && !pic.thumbs().didBuildThumbFail()) {
        // Queuing the item for its thumbnail changes none of its values.
        controller.addImageWithoutThumb(const_cast<MySinglePic&>(pic));
    }
    return entry;
}

// Runs the step on the main thread: at once when already there, else posted without waiting (and dropped when the
// item is gone by then).
void onMainThread(MySinglePic& pic, void (ItemThumbs::*step)()) {
    if (platform::isMainThread()) {
        (pic.thumbs().*step)();
        return;
    }
    platform::runOnMainThread(
        [weak = pic.weak_from_this(), step] {
            if (const std::shared_ptr<MySinglePic> item = weak.lock()) {
                (item->thumbs().*step)();
            }
        },
        false);
}

// The entry's small thumbnail of that kind, decoded unless recently used.
QImage smallThumb(const MySinglePic& pic, const std::shared_ptr<const ThumbCacheEntry>& entry,
                  DecodedThumbCache::Kind kind) {
    return controllerOf(pic).decodedThumbs().image(entry, kind);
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

ItemThumbs::ItemThumbs(MySinglePic& pic) : m_pic(pic) { setupThumbCaches(); }

ItemThumbs::~ItemThumbs() = default;

void ItemThumbs::setupThumbCaches() {
    for (auto& cache : m_thumbLayerCaches) {
        cache = std::make_unique<MyThumbLayerCache>();
    }
}

void ItemThumbs::removeEntryAsItemGoes() {
    if (const std::shared_ptr<ThumbsController*> holder = m_thumbEntryHolder.lock()) {
        setIsLegalCacheEviction(true);
        (*holder)->thumbCache().removeObjectForKey(m_pic.sessionUniqueId());
    }
}

// --- Getters ---------------------------------------------------------------------------------------------------

std::shared_ptr<const ThumbCacheEntry> ItemThumbs::thumbCacheEntry() const {
    return controllerOf(m_pic).thumbCache().objectForKey(m_pic.sessionUniqueId());
}

QImage ItemThumbs::spThumbIsMiniFallBack(bool* isMiniFallBack) const {
    const auto entry = entryForGetter(m_pic);
    if (!entry) {
        return controllerOf(m_pic).unsupportedThumb();
    }
    if (entry->hasPrevThumb()) {
        return smallThumb(m_pic, entry, DecodedThumbCache::Kind::Prev);
    }
    if (isMiniFallBack) {
        *isMiniFallBack = true;
    }
    return smallThumb(m_pic, entry, DecodedThumbCache::Kind::Mini);
}

QSize ItemThumbs::spThumbSize() const {
    const auto entry = entryForGetter(m_pic);
    if (!entry) {
        return controllerOf(m_pic).unsupportedThumb().size();
    }
    return entry->hasPrevThumb() ? entry->prevThumbSize : entry->miniThumbSize;
}

QImage ItemThumbs::spMaxThumbIsMiniFallBack(bool* isMiniFallBack) const {
    const auto entry = entryForGetter(m_pic);
    if (!entry) {
        return controllerOf(m_pic).unsupportedThumb();
    }
    if (entry->hasMaxiThumb()) {
        if (QImage maxi = uncompressedImageFrom(*entry, kMaxiThumbKey); !maxi.isNull()) {
            return maxi;
        }
    }
    if (entry->hasPrevThumb()) {
        return smallThumb(m_pic, entry, DecodedThumbCache::Kind::Prev);
    }
    if (isMiniFallBack) {
        *isMiniFallBack = true;
    }
    return smallThumb(m_pic, entry, DecodedThumbCache::Kind::Mini);
}

QImage ItemThumbs::spThumbMini() const {
    const auto entry = entryForGetter(m_pic);
    return entry ? smallThumb(m_pic, entry, DecodedThumbCache::Kind::Mini) : controllerOf(m_pic).unsupportedThumb();
}

QImage ItemThumbs::currentSizeImageAcceptingMaxiThumb(bool acceptsMaxiThumb) const {
    const auto entry = entryForGetter(m_pic);
    if (!entry) {
        return controllerOf(m_pic).unsupportedThumb();
    }
    if (acceptsMaxiThumb && entry->hasMaxiThumb()) {
        if (QImage maxi = uncompressedImageFrom(*entry, kMaxiThumbKey); !maxi.isNull()) {
            return maxi;
        }
    }
    return ThumbImageCodec::imageFromData(entry->compressedData);
}

QImage ItemThumbs::uncompressedImageFrom(const ThumbCacheEntry& entry, const QString& key) const {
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

QImage ItemThumbs::uncompressedImageFromData(const QByteArray& data, const QString& key) const {
    ThumbsController& controller = controllerOf(m_pic);
    const QString cacheKey = QStringLiteral("%1_%2").arg(m_pic.sessionUniqueId()).arg(key);
    if (std::optional<QImage> cached = controller.compressionCacheImage(cacheKey)) {
        return *cached;
    }
    QImage image = ThumbImageCodec::imageFromData(data);
    if (!image.isNull()) {
        controller.setCompressionCacheImage(image, cacheKey);
    }
    return image;
}

QSizeF ItemThumbs::validatedThumbSize() const { return isThumbSuppressed() ? kNoThumbSize : m_pic.largestThumbSize(); }

QSizeF ItemThumbs::validatedThumbSizeWithExtraVerification() const {
    // Only an item without entry answers the placeholder.
    return entryForGetter(m_pic) ? m_pic.largestThumbSize() : kNoThumbSize;
}

// --- Writers ---------------------------------------------------------------------------------------------------

void ItemThumbs::setSpThumb(const QImage& image, bool withDownSizing) {
    ThumbsController& controller = controllerOf(m_pic);
    if (image.isNull() || controller.isUnsupportedThumb(image)) {
        const std::lock_guard lock(m_thumbMutex);
        setIsLegalCacheEviction(true);
        controller.thumbCache().removeObjectForKey(m_pic.sessionUniqueId());
        setIsLegalCacheEviction(false);
        return;
    }
    const bool keepsMaxiThumb = controller.keepsMaxiThumbs();
    const std::lock_guard lock(m_thumbMutex);
    MadeThumbCacheEntry made =
        ThumbCacheEntry::fromImage(image, withDownSizing, CachedThumbSize::side(), keepsMaxiThumb);
    m_pic.setLargestThumbSize(made.largestThumbSize);
    setIsLegalCacheEviction(true);
    storeEntry(m_pic, controller, std::move(*made.entry));
    m_thumbEntryHolder = controller.liveness();
    setIsLegalCacheEviction(false);
}

void ItemThumbs::setSpThumbFromCompressedData(const QByteArray& data) {
    if (data.isEmpty()) {
        return;
    }
    ThumbsController& controller = controllerOf(m_pic);
    const bool keepsMaxiThumb = controller.keepsMaxiThumbs();
    const std::lock_guard lock(m_thumbMutex);
    setIsThumbSuppressed(false);
    setIsLegalCacheEviction(true);
    MadeThumbCacheEntry made = ThumbCacheEntry::fromCompressedData(data, keepsMaxiThumb);
    m_pic.setLargestThumbSize(made.largestThumbSize);
    if (made.entry) {
        storeEntry(m_pic, controller, std::move(*made.entry));
        m_thumbEntryHolder = controller.liveness();
    }
    setIsLegalCacheEviction(false);
}

void ItemThumbs::setSpThumbFromCompressedDataWithRefresh(const QByteArray& data) {
    setSpThumbFromCompressedData(data);
    onMainThread(m_pic, &ItemThumbs::updateThumbCleanupAndThumbOnMain);
}

void ItemThumbs::addMovPosImage(const QString& positionKey, const QImage& image) {
    MySinglePic::MovPositionThumbs positions = m_pic.movPositionThumbs();
    positions.insert(positionKey, ThumbImageCodec::compressedDataFromImage(image));
    m_pic.setMovPositionThumbs(std::move(positions));
}

// --- Updates and their main-thread follow-ups ---------------------------------------------------------------------

void ItemThumbs::updateThumb(const QImage& image, bool isImport) {
    if (image.isNull()) {
        updateThumbWithTempImage();
        return;
    }
    setSpThumb(image);
    onMainThread(m_pic,
                 isImport ? &ItemThumbs::updateThumbCleanupOnMain : &ItemThumbs::updateThumbCleanupAndThumbOnMain);
}

void ItemThumbs::updateThumbWithTempImage() {
    setSpThumb(controllerOf(m_pic).unsupportedThumb());
    onMainThread(m_pic, &ItemThumbs::updateTempThumbCleanupOnMain);
    onMainThread(m_pic, &ItemThumbs::updateThumbOnMain);
}

void ItemThumbs::updatePreviewAndThumbWithPreviewImage(const QImage& image) {
    if (image.isNull()) {
        onMainThread(m_pic, &ItemThumbs::updateThumbCleanupOnMain);
        return;
    }
    updateThumb(image);
}

void ItemThumbs::updateThumbCleanupOnMain() {
    setIsThumbSuppressed(false);
    controllerOf(m_pic).removeImageWithoutThumb(m_pic);
    markersRuleFor(m_pic);
}

void ItemThumbs::updateTempThumbCleanupOnMain() {
    if (!isThumbSuppressed()) {
        controllerOf(m_pic).addImageWithoutThumbMAIN(m_pic);
    }
    markersRuleFor(m_pic);
}

void ItemThumbs::updateThumbCleanupAndThumbOnMain() {
    updateThumbCleanupOnMain();
    updateThumbOnMain();
}

void ItemThumbs::hadBuildThumbError() {
    setDidBuildThumbFail(true);
    onMainThread(m_pic, &ItemThumbs::updateBuildThumbErrorOnMain);
}

void ItemThumbs::updateBuildThumbErrorOnMain() {
    controllerOf(m_pic).removeImageWithoutThumb(m_pic);
    markersRuleFor(m_pic);
}

void ItemThumbs::updateThumbOnMain() {
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    if (controllerOf(m_pic).isFSPFront()) {
        center.post(notifications::kRefreshListView, &m_pic);
        return;
    }
    for (const auto& cache : thumbLayerCaches()) {
        cache->setShowsCachePrev(true);
    }
    center.post(notifications::kRefreshTimelineView, &m_pic);
    center.post(notifications::kRefreshVQS, &m_pic);
    center.post(notifications::kRefreshListView, &m_pic);
    m_pic.imageValues().updateBivIfItsShownForSelf();
    if (!isThumbSuppressed() && (m_pic.pivImageWidth() < 2 || m_pic.pivImageHeight() < 2)) {
        center.post(notifications::kRefreshPreviewForObject, &m_pic);
    }
}
