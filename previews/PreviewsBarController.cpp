#include "previews/PreviewsBarController.h"

#include "media/MediaFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemDisplayStrings.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemCurrentImage.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemDates.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/UserDefaults.h"
#include "timeline/view/DragPreview.h"
#include "platform/NotificationNames.h"

#include <QtCore/QMetaObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <algorithm>
#include <cmath>

namespace {

// Preview types: the embedded image, the full image, the item's thumbnail.
constexpr int64_t kPreviewsTypeEmbedded = 1;
constexpr int64_t kPreviewsTypeFull = 2;
constexpr int64_t kPreviewsTypeThumb = 3;

QString previewsKey(const char* name) { return QLatin1String(name); }

// An item whose folder cannot be reached or whose file is gone shows no cached preview.
bool previewsItemUnreachable(const MySinglePic& pic) {
    const MediaFolder* folder = pic.spSingleFolder();
    return (folder && folder->isDisconnected()) ||
           pic.verification().fileUnchangedState() == MySinglePic::FileState::Missing;
}

// The bar under a tile's picture: a movie's length (or "??:??" while unknown), a pair's kind, or the location icon
// alone.
void fillTileBar(PreviewTile& tile, const MySinglePic& pic, const tile_texts::Context& context, bool locationIcons) {
    using Mark = preview_tile::LocationMark;
    tile.locationMark = !locationIcons || !pic.location().hasBundleLocation() ? Mark::None
                        : !pic.isLinkedToFolderTracks()                       ? Mark::Pin
                        : pic.locAddedByTrackKey().isEmpty()                  ? Mark::TrackAlert
                                                                              : Mark::TrackLink;
    const MySinglePic* partner = pic.bundleDependentImage();
    if (pic.isMovie() || partner) {
        tile.bar = preview_tile::Bar::Full;
        if (pic.isMovie()) {
            const double d = pic.movDuration();
            tile.movieBarText = d > 0 ? ItemDisplayStrings::stringFromQTTimeInterval(d) : QStringLiteral("??:??");
        } else if (context.text) {
            tile.movieBarText =
                context.text(dateSource::number(partner->spType()) < 14 ? QStringLiteral("imageBundleType_1")
                                                                        : QStringLiteral("imageBundleType_2"));
        }
    } else if (locationIcons && pic.location().hasBundleLocation()) {
        tile.bar = preview_tile::Bar::IconOnly;
    }
}

}   // namespace

// What a build hands back to the main thread. The item's findings (forced to its full image, moved) travel with
// it and are applied there, never on the queue's thread.
struct PreviewsBarController::BuildResult {
    std::weak_ptr<MySinglePic> pic;
    const MySinglePic* identity = nullptr;
    QImage image;
    double side = 0;
    int64_t type = 0;
    bool drawThumb = false;
    bool missing = false;
    bool needsFullImage = false;
    bool location = false;
};

PreviewsBarController::PreviewsBarController(PreviewsBarHost& host, ThumbsController& thumbs,
                                             platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_host(host), m_thumbs(thumbs), m_defaults(defaults),
      m_renderer([](MySinglePic& pic, int64_t side, ForcedPreview forced, double scale) {
          return pic.currentImage().newCurrentImageWithTargetSide(side, nullptr, ItemCurrentImage::OpenState::OpenHere,
                                                                  forced, scale);
      }),
      m_mainThreadCalls(platform::MainThreadCalls::create()) {
    {
        const platform::MainThreadCalls::Scope bound(m_mainThreadCalls);
        m_queue = std::make_unique<platform::OperationQueue>(1, QStringLiteral("previews"));
    }
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    const auto on = [this, &center](QLatin1StringView name,
                                    std::function<void(const platform::Notification&)> handler) {
        m_tokens.push_back(center.observe(name, std::move(handler)));
    };
    on(notifications::kChangedPicSelectionCurrentIndex,
       [this](const platform::Notification&) { changedPicSelectionCurrentIndex(std::nullopt); });
    // A Ctrl-click took the main item out of a strip's selection.
    on(notifications::kCmdClickDeselectedMain,
       [this](const platform::Notification& n) { m_host.clearPreFilterSelection(n.object); });
    // The live preview of a strip: the bar centres on the item under the pointer (none over no item), and on the
    // selection again when it ends.
    on(notifications::kChangedPicViewAtCurrentIndex, [this](const platform::Notification& n) {
        m_livePreview = true;
        const int64_t index = n.userInfo.value(QStringLiteral("index"), -1).toLongLong();
        // The information view in the centre tile tells of the item under the pointer (of none outside the source).
        if (m_host.isBivGuest() && !m_host.isAppBlocked()) {
            const std::vector<MySinglePic*> source = m_host.shownSource();
            m_host.updateBivFor(index >= 0 && index < static_cast<int64_t>(source.size())
                                    ? source[static_cast<size_t>(index)]
                                    : nullptr,
                                false);
        }
        changedPicSelectionCurrentIndex(index);
    });
    on(notifications::kEndedPicViewAtCurrentIndex, [this](const platform::Notification& n) {
        // The larger thumbnails of the live preview are not kept beyond it.
        m_livePreview = false;
        m_thumbsCache.removeAllObjects();
        if (!m_host.isAppBlocked()) {
            m_host.refreshBivAfterLivePreview();
        }
        // Centred on the index it names (the map's item), else on the selection again.
        const QVariant index = n.userInfo.value(QStringLiteral("index"));
        changedPicSelectionCurrentIndex(index.isValid() ? std::optional<int64_t>(index.toLongLong()) : std::nullopt);
    });
    // The full-screen preview may have moved the selection silently; the bar reads it again once the preview has
    // gone.
    on(notifications::kFspDidClose, [this](const platform::Notification&) {
        QTimer::singleShot(0, this, [this] { changedPicSelectionCurrentIndex(std::nullopt); });
    });
    for (const QLatin1StringView name :
         {notifications::kFullRefreshWithoutSelectionChange, notifications::kPrefsChangedColors,
          notifications::kUserDateFormatterUpdated}) {
        on(name, [this](const platform::Notification&) { fullRefreshWithoutSelectionChange(); });
    }
    on(notifications::kPrevFastRedrawTurnedOff, [this](const platform::Notification&) {
        if (!m_host.prevUsesFastRedraw()) {
            m_thumbsCache.removeAllObjects();
        }
        refreshJustImages();
    });
    on(notifications::kPreviewTypeChanged, [this](const platform::Notification&) { refreshJustImages(); });
    on(notifications::kMinimizePreviewCache, [this](const platform::Notification& n) {
        const QVariant how = n.userInfo.value(QStringLiteral("number"), n.userInfo.value(QStringLiteral("value")));
        minimizePreviewCache(how.isValid() ? how.toLongLong() : -1);
    });
    // Drags of thumbnails (the strip's, the grid's, the thumb date view's) preview their new order in the bar.
    on(notifications::kThumbDragWillStart, [this](const platform::Notification&) { thumbDragWillStart(); });
    on(notifications::kThumbDragUpdated, [this](const platform::Notification& n) {
        if (const drag_preview::Record* record = n.objectAs<drag_preview::Record>()) {
            thumbDragUpdated(record->items, record->mainPosition);
        }
    });
    on(notifications::kThumbDragWillEnd, [this](const platform::Notification& n) {
        thumbDragWillEnd(n.userInfo.value(QStringLiteral("dropped")).toBool());
    });
    on(notifications::kMainWindowZoomed, [this](const platform::Notification&) { readjustCacheCount(); });
    on(notifications::kMyPreviewsDidChangeEffectiveAppearance,
       [this](const platform::Notification&) { myPreviewsDidChangeEffectiveAppearance(); });
    on(notifications::kRefreshPreviewForObject, [this](const platform::Notification& n) {
        const auto* pic = static_cast<const MySinglePic*>(n.object);
        if (pic && isPicInPreviews(*pic)) {
            refreshJustImages();
        }
    });
    addPreviewsCount(currentMinPreviews());
    m_oldMinPreviews = currentMinPreviews();
    m_previewsCache.resetLimit(requiredCacheCount());
    m_thumbsCache.resetLimit(50);
    repositionLayers();
}

PreviewsBarController::~PreviewsBarController() {
    m_tokens.clear();
    m_queue->cancelAllOperations();
    m_mainThreadCalls->stop();
    m_queue.reset();
}

// --- Placement and geometry -----------------------------------------------------------------------------------------

PreviewsBarGeometry PreviewsBarController::geometry() const {
    PreviewsBarGeometry g;
    g.width = m_size.width();
    g.height = m_size.height();
    g.isVertical = m_vertical;
    g.isGridBottomFront = m_gridBottomFront;
    g.displayMode = m_displayMode;
    g.monoFolderColors = m_defaults.boolForKey(previewsKey("useMonoFolderColors"));
    g.hasGuest = m_hasGuest && m_vertical;
    g.bivTargetHeight = m_guestHeight;
    return g;
}

void PreviewsBarController::setGuest(bool hasGuest, double height) {
    if (hasGuest == m_hasGuest && height == m_guestHeight) {
        return;
    }
    m_hasGuest = hasGuest;
    m_guestHeight = height;
    repositionLayers();
}

double PreviewsBarController::largerImageWidth() const { return geometry().largerImageWidth(!m_tiles.empty()); }

void PreviewsBarController::setBarSize(QSizeF size) {
    if (size == m_size) {
        return;
    }
    m_size = size;
    possiblyAddPreviews();
}

void PreviewsBarController::setMode(int mode, bool dark) {
    m_dark = dark;
    m_displayMode = mode != PreviewsBarGeometry::kModeGrid && dark ? PreviewsBarGeometry::kModeMainDark : mode;
    repositionLayers();
}

void PreviewsBarController::setPlacement(bool vertical, bool gridBottomFront) {
    if (vertical == m_vertical && gridBottomFront == m_gridBottomFront) {
        return;
    }
    m_vertical = vertical;
    m_gridBottomFront = gridBottomFront;
    possiblyAddPreviews();
    fullRefreshWithoutSelectionChange();
}

void PreviewsBarController::addPreviewsCount(int count) {
    for (int i = 0; i < count; ++i) {
        m_tiles.emplace_back();
    }
}

void PreviewsBarController::possiblyAddPreviews() {
    const int n = currentMinPreviews();
    bool grew = n > m_oldMinPreviews;
    m_oldMinPreviews = n;
    if (n > static_cast<int>(m_tiles.size())) {
        addPreviewsCount(n - static_cast<int>(m_tiles.size()));
        grew = true;
    }
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        PreviewTile& tile = m_tiles[i];
        const bool hide = static_cast<int>(i) >= n;
        if (tile.hidden != hide) {
            tile.hidden = hide;
            if (hide) {
                setTilePic(tile, nullptr);
            }
        }
    }
    updateVisibleThumbsRange();
    if (grew) {
        refreshInfos(true);
    }
    readjustCacheCount();
    repositionLayers();
}

void PreviewsBarController::repositionLayers() {
    const PreviewsBarGeometry g = geometry();
    const MySinglePic* main = m_host.mainItem();
    std::vector<PreviewsBarGeometry::TileInput> inputs;
    inputs.reserve(m_tiles.size());
    for (const PreviewTile& tile : m_tiles) {
        PreviewsBarGeometry::TileInput in;
        in.hidden = tile.hidden;
        in.hasItem = tile.pic != nullptr;
        in.isSelection = tile.pic && tile.pic == main;
        in.inMultiSelection = tile.pic && m_host.isInMultiSelection(*tile.pic);
        inputs.push_back(in);
    }
    const PreviewsBarGeometry::Layout layout = g.layout(inputs);
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        PreviewTile& tile = m_tiles[i];
        const PreviewsBarGeometry::TileLayout& out = layout.tiles[i];
        tile.frame = out.laidOut ? g.toView(out.frame) : QRectF();
        tile.borderWidth = out.borderWidth;
        tile.isActive = out.isActive;
        tile.slot = out.slot;
    }
    if (layout.activeIndex >= 0) {
        m_activeTile = layout.activeIndex;
    }
    layOutTileContents(g, layout);
    m_topArrow = layout.topArrow ? std::optional<QRectF>(g.toView(*layout.topArrow)) : std::nullopt;
    m_bottomArrow = layout.bottomArrow ? std::optional<QRectF>(g.toView(*layout.bottomArrow)) : std::nullopt;
    Q_EMIT changed();
}

void PreviewsBarController::layOutTileContents(const PreviewsBarGeometry& g,
                                               const PreviewsBarGeometry::Layout& layout) {
    const double passive = g.passiveBorder();
    const bool dark = m_dark;
    const MySinglePic* main = m_host.mainItem();
    // The boxes first: in a horizontal bar every tile takes its size from the width of the second tile's box.
    std::vector<QRectF> boxes(m_tiles.size());
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        const PreviewsBarGeometry::TileLayout& out = layout.tiles[i];
        if (out.laidOut) {
            const bool highlighted = m_tiles[i].pic && (out.isActive || out.slot == 0);
            boxes[i] = preview_tile::infoBoxFrame(out.frame, highlighted ? out.borderWidth - passive : 0.0,
                                                  static_cast<int>(out.extraToRemove));
        }
    }
    const double sideWidth = m_tiles.size() > 1 && layout.tiles[1].laidOut ? boxes[1].width() : 0.0;
    const tile_texts::SizeThresholds thresholds =
        tile_texts::thresholds(m_host.dateWidthLarge(), m_host.dateWidthHuge(), m_host.captionWidth());
    tile_texts::Context context = m_host.textContext();
    context.hasTempSource = m_tempSource.has_value();
    const bool liveEnabled = m_host.isLiveMoveEnabled();
    const bool liveInProgress = m_host.isLiveMoveInProgress();
    const bool mono = g.monoFolderColors;
    const bool pinsAllowed = !m_host.isVqsSelectionModeVisible();
    m_guestFrame = QRectF();
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        PreviewTile& tile = m_tiles[i];
        const PreviewsBarGeometry::TileLayout& out = layout.tiles[i];
        tile.passiveBorder = passive;
        if (!out.laidOut) {
            tile.imageRect = tile.movieBarRect = tile.pinRect = tile.infoBoxRect = QRectF();
            continue;
        }
        const std::shared_ptr<MySinglePic> pic = tile.pic ? tile.held.lock() : nullptr;
        // The box's display size.
        const double measured = m_vertical ? boxes[i].width() : sideWidth;
        tile.displaySize = tile_texts::displaySizeFor(measured, thresholds, tile.displaySize);

        preview_tile::LayoutInput in;
        in.layer = out.frame;
        in.passiveBorder = passive;
        in.borderWidth = out.borderWidth;
        in.referencedBorder = passive;
        in.highlighted = pic && (out.isActive || out.slot == 0);
        in.extraToRemove = static_cast<int>(out.extraToRemove);
        in.monoFolderColors = mono;
        in.hasItem = pic != nullptr;
        in.barPosition = m_host.barPosition();
        in.pinSize = m_host.pinHeadSize();
        tile.bar = preview_tile::Bar::None;
        tile.locationMark = preview_tile::LocationMark::None;
        tile.movieBarText.clear();
        if (pic) {
            if (!tile.image.isNull()) {
                in.imageSize = QSizeF(tile.image.size());
            } else {
                in.imageSize = QSizeF(!tile.thumb.isNull() ? tile.thumb.size() : pic->thumbs().spThumbSize());
            }
            in.nearlySquare = pic->currentImage().imageMaxForSpaceMax(100, false) < 100;
            fillTileBar(tile, *pic, context, m_host.shouldShowLocationIcons());
            const bool selected = pic.get() == main || m_host.isInMultiSelection(*pic);
            in.showsPin = pinsAllowed && m_host.showsDragPinFor(*pic) && !(m_pinDragging && selected);
        }
        in.bar = tile.bar;
        if (g.hasGuest && out.slot == 0) {
            in.hasGuest = true;
            in.guestHeight = g.bivTargetHeight;
            in.guestSuperviewWidth = g.width;
        }
        const preview_tile::Layout placed = preview_tile::layoutTile(in);
        if (placed.guest) {
            m_guestFrame = g.toView(*placed.guest);
        }
        const QRectF frameView = g.toView(out.frame);
        tile.imageRect = placed.image
                             ? QRectF(frameView.x() + placed.image->x(),
                                      frameView.y() + out.frame.height() - placed.image->y() - placed.image->height(),
                                      placed.image->width(), placed.image->height())
                             : QRectF();
        tile.movieBarRect = placed.movieBar ? g.toView(*placed.movieBar) : QRectF();
        if (placed.pin && !tile.imageRect.isEmpty()) {
            const QRectF& pin = *placed.pin;
            tile.pinRect = QRectF(tile.imageRect.x() + pin.x(),
                                  tile.imageRect.y() + tile.imageRect.height() - pin.y() - pin.height(), pin.width(),
                                  pin.height());
        } else {
            tile.pinRect = QRectF();
        }
        // A guest below the tile takes the information box's place.
        tile.infoBoxRect = placed.guest ? QRectF() : g.toView(placed.infoBox);

        // The texts and the frame's look.
        tile_texts::LookInput look;
        look.dark = dark;
        look.monoFolderColors = mono;
        look.passiveBorder = passive;
        look.emptyBorderColor = dark ? QColor::fromRgbF(1, 1, 1, 0.1F) : QColor::fromRgbF(0, 0, 0, 0.13F);
        if (pic) {
            context.isActiveTile = out.isActive;
            context.liveMoveEnabled = liveEnabled;
            context.liveMoveInProgress = liveInProgress;
            const bool affected = m_host.liveMoveAffects(*pic);
            context.liveMoveAffectsItem = affected;
            context.liveMoveCoversItem = affected;
            const tile_texts::Facts facts = tile_texts::factsOf(*pic);
            tile.texts = tile_texts::textsFor(&facts, context, tile.displaySize);
            look.hasItem = true;
            look.isActiveTile = out.isActive;
            look.isMain = &pic->dates().sortPic() == main || pic.get() == main;
            look.inMultiSelection = m_host.isInMultiSelection(*pic);
            look.inSelection = pic.get() == main || look.inMultiSelection;
            look.folderColor = m_host.folderColor(pic->dates().sortPic(), dark);
            look.darkBlend = m_host.darkFolderBlend();
        } else {
            context.isActiveTile = false;
            context.liveMoveEnabled = liveEnabled;
            context.liveMoveAffectsItem = false;
            tile.texts = tile_texts::textsFor(nullptr, context, tile.displaySize);
        }
        tile.look = tile_texts::lookFor(look);
        if (pic) {
            // The border the layout gave the tile (the active tiles' wider one) stays.
            tile.look.borderWidth = out.borderWidth;
        }
    }
}

int PreviewsBarController::pinTileAt(QPointF point) const {
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        if (!m_tiles[i].hidden && !m_tiles[i].pinRect.isEmpty() && m_tiles[i].pinRect.contains(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PreviewsBarController::tileShowing(const MySinglePic& pic) const {
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        if (!m_tiles[i].hidden && m_tiles[i].pic == &pic) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void PreviewsBarController::setPinDragging(bool dragging) {
    if (m_pinDragging == dragging) {
        return;
    }
    m_pinDragging = dragging;
    repositionLayers();
}

// --- Items of the tiles ---------------------------------------------------------------------------------------------

std::vector<MySinglePic*> PreviewsBarController::theSource() const {
    return m_tempSource ? *m_tempSource : m_host.shownSource();
}

void PreviewsBarController::setTilePic(PreviewTile& tile, MySinglePic* pic) {
    if (tile.pic == pic) {
        return;
    }
    hideVeil(tile);
    tile.pic = pic;
    tile.held = pic ? pic->weak_from_this() : std::weak_ptr<MySinglePic>();
    tile.shown->store(pic);
    tile.image = QImage();
    tile.thumb = QImage();
    tile.tempBetterImage = QImage();
    tile.imageSide = 0;
    tile.imageType = 0;
    tile.drawsThumb = false;
    tile.isMissing = false;
}

void PreviewsBarController::hideVeil(PreviewTile& tile) {
    if (!tile.veil) {
        return;
    }
    tile.veil = false;
    // The folders hear of an item whose file is gone once its veil goes.
    const std::shared_ptr<MySinglePic> pic = tile.held.lock();
    if (pic && previewsItemUnreachable(*pic)) {
        platform::NotificationCenter::main().post(notifications::kPreviewForPicMarkedAsUnfound, pic.get());
    }
}

int64_t PreviewsBarController::previewTypeOf(const MySinglePic& pic) const { return pic.speccedPreviewType(); }

double PreviewsBarController::wantedSide(bool location) const {
    return std::floor(location ? largerImageWidthLocation() : largerImageWidth());
}

std::optional<QImage> PreviewsBarController::imageFromTempBetterImage(PreviewTile& tile, MySinglePic& pic,
                                                                      bool location) {
    QImage image = std::move(tile.tempBetterImage);
    tile.tempBetterImage = QImage();
    if (image.isNull()) {
        return std::nullopt;
    }
    if (pic.isMovie()) {
        // The movie's frame at its position stands in for the full image until one is built; no side matches it.
        m_previewsCache.replaceObject({image, -1}, cacheKey(pic, kPreviewsTypeFull, location));
        if (previewTypeOf(pic) == kPreviewsTypeThumb) {
            return std::nullopt;
        }
    }
    return image;
}

std::optional<QImage> PreviewsBarController::cachedImage(PreviewTile& tile, MySinglePic& pic, bool location) {
    if (previewsItemUnreachable(pic)) {
        return std::nullopt;
    }
    const QString key = cacheKey(pic, previewTypeOf(pic), location);
    const std::optional<CachedPreview> cached =
        key.contains(kNoCachedImagePossibleKey) ? std::nullopt : m_previewsCache.objectForUniqueString(key);
    if (!cached || cached->image.isNull()) {
        pic.setDidMoviePositionChange(false);
    } else if (pic.didMoviePositionChange()) {
        // The cached still shows the movie's older position.
        pic.setDidMoviePositionChange(false);
        return imageFromTempBetterImage(tile, pic, location);
    } else if (m_isResizing || cached->side == wantedSide(location)) {
        // While the bar is resized any cached side will do.
        tile.tempBetterImage = QImage();
        return cached->image;
    }
    if (std::optional<QImage> temp = imageFromTempBetterImage(tile, pic, location)) {
        return temp;
    }
    return std::nullopt;
}

bool PreviewsBarController::updatedFromCache(PreviewTile& tile, bool acceptShown, bool location) {
    // An item that went with its folder has nothing to show.
    const std::shared_ptr<MySinglePic> pic = tile.held.lock();
    if (!tile.pic || !pic) {
        return true;
    }
    const int64_t type = previewTypeOf(*pic);
    const double side = wantedSide(location);
    if (acceptShown && !tile.image.isNull() && tile.imageSide == side && tile.imageType == type &&
        !previewsItemUnreachable(*pic)) {
        return true;
    }
    const std::optional<QImage> image = cachedImage(tile, *pic, location);
    if (!image) {
        return false;
    }
    tile.image = *image;
    tile.imageSide = side;
    tile.imageType = type;
    tile.drawsThumb = false;
    tile.isMissing = false;
    hideVeil(tile);
    if (pic->thumbs().isThumbSuppressed() && !pic->thumbs().lastPreviewWasError()) {
        m_host.checkThumbsFromPreview();
    }
    return true;
}

QImage PreviewsBarController::thumbFor(const MySinglePic& pic) {
    // While browsing fast the small thumbnail (null: the view takes it); while a live preview runs or keys are
    // held the larger ones, kept in a small cache; otherwise the larger thumbnail.
    if (m_host.isListRepeatingKeys() || m_host.isFspOrVqsFspInFront()) {
        return {};
    }
    if (m_livePreview || m_host.prevUsesFastRedraw()) {
        const QString key = QString::number(pic.sessionUniqueId());
        if (std::optional<QImage> kept = m_thumbsCache.objectForUniqueString(key)) {
            return *kept;
        }
        QImage thumb = pic.thumbs().currentSizeImage();
        // The placeholder of items without a thumbnail is not kept.
        if (!thumb.isNull() && !m_thumbs.isUnsupportedThumb(thumb)) {
            m_thumbsCache.setObject(thumb, key);
        }
        return thumb;
    }
    return pic.thumbs().currentSizeImage();
}

void PreviewsBarController::drawThumb(PreviewTile& tile, const MySinglePic& pic, bool location) {
    // A group whose file or partner is gone, or an item whose last preview failed, shows its thumbnail faded
    // under the veil.
    const bool error = pic.verification().bundleUnchangedState() == MySinglePic::FileState::Missing ||
                       (pic.thumbs().lastPreviewWasError() && previewTypeOf(pic) != kPreviewsTypeThumb);
    if (!error) {
        // A preview of another side stands in better than the thumbnail while the right one is built.
        const QString key = cacheKey(pic, 0, location);
        if (!key.contains(kNoCachedImagePossibleKey) && !previewsItemUnreachable(pic)) {
            if (const std::optional<CachedPreview> cached = m_previewsCache.objectForUniqueString(key);
                cached && !cached->image.isNull()) {
                tile.image = cached->image;
                tile.imageSide = cached->side;
                tile.imageType = previewTypeOf(pic);
                tile.drawsThumb = false;
                tile.isMissing = false;
                hideVeil(tile);
                return;
            }
        }
    }
    tile.image = QImage();
    tile.imageSide = 0;
    tile.imageType = 0;
    tile.drawsThumb = true;
    tile.thumb = thumbFor(pic);
    tile.isMissing = error;
    if (error) {
        tile.veil = true;
    } else {
        hideVeil(tile);
    }
}

bool PreviewsBarController::refreshTile(PreviewTile& tile) {
    if (!tile.pic) {
        return false;
    }
    tile.tempBetterImage = QImage();
    if (updatedFromCache(tile, true)) {
        return false;
    }
    drawThumb(tile, *tile.pic, false);
    // An item whose thumbnail is its preview needs no build.
    return previewTypeOf(*tile.pic) != kPreviewsTypeThumb || tile.pic->thumbs().isThumbSuppressed();
}

void PreviewsBarController::refreshInfos(bool onlyEmpty) {
    m_queue->cancelAllOperations();
    const int m = currentMinPreviews();
    const std::vector<MySinglePic*> source = theSource();
    const int64_t count = static_cast<int64_t>(source.size());
    std::vector<previews_fill::Tile> inputs;
    inputs.reserve(m_tiles.size());
    for (const PreviewTile& tile : m_tiles) {
        inputs.push_back({.hidden = tile.hidden, .hasItem = tile.pic != nullptr});
    }
    const previews_fill::Result fill =
        previews_fill::fillTiles(inputs, count, m_selectionIndex, onlyEmpty, m_showLocationAsMainPreviewOnly);
    if (fill.staleIndex) {
        m_selectionIndex = -1;
        updateVisibleThumbsRange();
    }
    const MySinglePic* main = m_host.mainItem();
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        PreviewTile& tile = m_tiles[i];
        const previews_fill::Assignment& a = fill.tiles[i];
        switch (a.kind) {
        case previews_fill::Assignment::Kind::Untouched:
        case previews_fill::Assignment::Kind::Keep:
            continue;
        case previews_fill::Assignment::Kind::Clear:
            setTilePic(tile, nullptr);
            tile.usesActiveBorder = false;
            continue;
        case previews_fill::Assignment::Kind::Assign:
            setTilePic(tile, source[static_cast<size_t>(a.index)]);
            break;
        }
        tile.usesActiveBorder = tile.pic == main || a.slot == 0;
        if (refreshTile(tile) && a.slot < m && !m_host.prevUsesFastRedraw()) {
            addToQueue(tile);
        }
    }
    Q_EMIT changed();
}

void PreviewsBarController::refreshJustImages() {
    m_queue->cancelAllOperations();
    const int m = currentMinPreviews();
    int j = 0;
    const auto renew = [this](PreviewTile& tile, bool location) {
        const std::shared_ptr<MySinglePic> pic = tile.held.lock();
        // A tile that shows nothing yet waits for its filling.
        if (!pic || (tile.image.isNull() && !tile.drawsThumb && !tile.isMissing)) {
            return;
        }
        const bool builds = previewTypeOf(*pic) != kPreviewsTypeThumb || pic->thumbs().isThumbSuppressed();
        if (builds && !m_host.prevUsesFastRedraw()) {
            if (!updatedFromCache(tile, false, location)) {
                // The picture shown stays until its successor arrives.
                queueBuild(tile, pic->isMovie() ? ForcedPreview::None : ForcedPreview::EmbeddedImage,
                           pic->isMovie() ? kMoviePriority : kStillPriority, location);
            }
        } else if (!updatedFromCache(tile, false, location)) {
            drawThumb(tile, *pic, location);
        }
    };
    for (PreviewTile& tile : m_tiles) {
        if (tile.hidden) {
            continue;
        }
        if (j++ >= m) {
            continue;
        }
        renew(tile, false);
    }
    if (m_locationEnabled) {
        renew(m_location.tile, true);
        repositionLocationLayer();
    }
    repositionLayers();
}

void PreviewsBarController::refreshAndRepositionLayers() {
    if (m_host.isFspOrVqsFspInFront()) {
        return;
    }
    refreshInfos(false);
    repositionLayers();
    if (m_locationEnabled) {
        refreshLocationInfos();
        repositionLocationLayer();
    }
}

void PreviewsBarController::clearAll() {
    for (PreviewTile& tile : m_tiles) {
        if (!tile.hidden) {
            setTilePic(tile, nullptr);
            tile.usesActiveBorder = false;
        }
    }
    Q_EMIT changed();
}

void PreviewsBarController::updateVisibleThumbsRange() {
    m_visibleRange = previews_fill::visibleRange(m_selectionIndex, currentMinPreviews(),
                                                 static_cast<int64_t>(m_host.shownSource().size()));
}

void PreviewsBarController::changedPicSelectionCurrentIndex(std::optional<int64_t> index) {
    if (m_isTempDragging) {
        return;
    }
    const int64_t next = index ? *index : m_host.selectionCurrentIndex();
    if (next != m_selectionIndex) {
        m_activeTile = m_tiles.empty() ? -1 : 0;
        m_host.forgetPreFilterSelection();
    }
    m_selectionIndex = next;
    updateVisibleThumbsRange();
    refreshAndRepositionLayers();
    m_host.selectionIndexChanged();
}

void PreviewsBarController::thumbDragWillStart() {
    m_backValue = m_selectionIndex;
    m_isTempDragging = true;
}

void PreviewsBarController::thumbDragUpdated(std::vector<MySinglePic*> tempSource, int64_t index) {
    if (!m_isTempDragging) {
        return;
    }
    m_selectionIndex = index;
    m_tempSource = std::move(tempSource);
    refreshAndRepositionLayers();
    // The information view in the centre tile follows the centre's item through the order the drag previews.
    if (m_host.isBivGuest()) {
        const std::vector<MySinglePic*> source = theSource();
        m_host.updateBivFor(
            index >= 0 && index < static_cast<int64_t>(source.size()) ? source[static_cast<size_t>(index)] : nullptr,
            true);
    }
}

void PreviewsBarController::thumbDragWillEnd(bool restore) {
    const bool hadSource = m_tempSource.has_value();
    m_isTempDragging = false;
    m_tempSource.reset();
    if (hadSource && restore) {
        m_selectionIndex = m_backValue;
        refreshAndRepositionLayers();
    }
}

std::vector<MySinglePic*> PreviewsBarController::picsInPreview() const {
    std::vector<MySinglePic*> pics;
    for (const PreviewTile& tile : m_tiles) {
        if (tile.pic) {
            pics.push_back(tile.pic);
        }
    }
    // The map strip's location tile wants its thumbnail too.
    if (m_location.tile.pic && std::find(pics.begin(), pics.end(), m_location.tile.pic) == pics.end()) {
        pics.push_back(m_location.tile.pic);
    }
    return pics;
}

bool PreviewsBarController::isPicInPreviews(const MySinglePic& pic) const {
    return m_location.tile.pic == &pic ||
           std::any_of(m_tiles.begin(), m_tiles.end(), [&pic](const PreviewTile& tile) { return tile.pic == &pic; });
}

MySinglePic* PreviewsBarController::picInActivePreview() const {
    return m_activeTile >= 0 && m_activeTile < static_cast<int>(m_tiles.size()) ? m_tiles[m_activeTile].pic : nullptr;
}

QRectF PreviewsBarController::activePreviewSquare() const {
    return picInActivePreview() ? m_tiles[size_t(m_activeTile)].frame : QRectF();
}

int PreviewsBarController::tileAt(QPointF point) const {
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        if (!m_tiles[i].hidden && m_tiles[i].frame.contains(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// --- Input ----------------------------------------------------------------------------------------------------------

void PreviewsBarController::multipleClick(QPointF point, int clickCount) {
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        PreviewTile& tile = m_tiles[i];
        if (tile.hidden) {
            continue;
        }
        if (tile.frame.contains(point)) {
            if (tile.pic) {
                const int needed = m_host.isMultiSelectionEmpty() || m_host.isInMultiSelection(*tile.pic) ? 2 : 3;
                if (clickCount == needed) {
                    m_activeTile = static_cast<int>(i);
                    m_host.openFullScreenPreview(*tile.pic);
                }
            }
            return;
        }
        // The centre tile's texts lie below its image.
        if (tile.slot == 0 && tile.pic) {
            const QRectF texts(tile.frame.left(), tile.frame.bottom(), tile.frame.width(),
                               std::max(0.0, m_size.height() - tile.frame.bottom()));
            if (texts.contains(point)) {
                m_host.changeDatesFromPreviews();
            }
        }
    }
}

void PreviewsBarController::scrollBy(const PreviewsScrollStepper::Event& event, bool alongY) {
    if (const std::optional<PreviewsScrollStepper::Step> s = m_scroll.feed(event, alongY)) {
        step(*s == PreviewsScrollStepper::Step::Forward);
    }
}

void PreviewsBarController::step(bool forward) {
    if (m_host.isAppBlocked()) {
        return;
    }
    m_host.stepSelection(forward);
}

void PreviewsBarController::arrowStep(bool forward) {
    if (m_host.isAppBlocked()) {
        return;
    }
    m_host.arrowStep(forward);
}

void PreviewsBarController::myPreviewsDidChangeEffectiveAppearance() {
    if (m_host.isFspOrVqsFspInFront()) {
        return;
    }
    if (m_host.isGridSelectionModeFront()) {
        if (m_defaults.boolForKey(previewsKey("vqsSelectionArePreviewsVisible"))) {
            setMode(PreviewsBarGeometry::kModeGrid, m_host.isDarkIn(PreviewsBarGeometry::kModeGrid));
        }
    } else {
        setMode(PreviewsBarGeometry::kModeMainLight, m_host.isDarkIn(PreviewsBarGeometry::kModeMainLight));
    }
    // The map strip's tile takes the new look as well.
    updateJustLocation();
}

// --- Builds ---------------------------------------------------------------------------------------------------------

void PreviewsBarController::addToQueue(PreviewTile& tile) {
    if (!tile.pic) {
        return;
    }
    if (tile.pic->isMovie()) {
        queueBuild(tile, ForcedPreview::None, kMoviePriority);
    } else {
        queueBuild(tile, ForcedPreview::EmbeddedImage, kStillPriority);
    }
}

QString PreviewsBarController::cacheKey(const MySinglePic& pic, int64_t type, bool location) const {
    const QString key = pic.uniqueStringWithAddon(type);
    return location ? QStringLiteral("location_%1").arg(key) : key;
}

void PreviewsBarController::queueBuild(PreviewTile& tile, ForcedPreview forced, int priority, bool location) {
    const double side = wantedSide(location);
    if (side <= 0 || !tile.pic) {
        return;   // nothing to build at no size
    }
    MySinglePic& pic = *tile.pic;
    const bool movie = pic.isMovie();
    const int64_t type = pic.isSpecDone() ? pic.speccedPreviewType() : 0;
    const ForcedPreview oldForced = pic.forcedPreviewMode();
    const double scale = m_host.scaleFactor();
    std::weak_ptr<MySinglePic> weak = tile.held;
    std::shared_ptr<std::atomic<const MySinglePic*>> shown = tile.shown;
    const MySinglePic* identity = tile.pic;
    QPointer<PreviewsBarController> self(this);
    Renderer renderer = m_renderer;
    auto operation = std::make_shared<platform::Operation>([=](const platform::Operation&) {
        const std::shared_ptr<MySinglePic> held = weak.lock();
        // The user moved on: the tile shows another item by now.
        if (!held || shown->load() != identity) {
            return;
        }
        BuildResult result;
        result.pic = weak;
        result.identity = identity;
        result.side = side;
        result.type = type;
        result.location = location;
        result.image = renderer(*held, static_cast<int64_t>(side), forced, scale);
        if (result.image.isNull()) {
            if (forcedPreview::isEmbeddedImage(forced)) {
                if (held->speccedPreviewType() == kPreviewsTypeThumb && !held->thumbs().isThumbSuppressed()) {
                    result.drawThumb = true;
                } else if (held->isMoved()) {
                    result.missing = true;
                } else {
                    result.needsFullImage = true;
                }
            } else {
                result.missing = true;
            }
        } else if (forcedPreview::isFullImage(forced)) {
            result.type =
                !forcedPreview::isForced(oldForced) && forcedPreview::isEmbeddedImage(held->forcedPreviewMode())
                    ? kPreviewsTypeEmbedded
                    : type;
        }
        if (movie && result.image.isNull()) {
            result.missing = true;
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self, result] {
                if (self)
                    self->applyResult(result);
            },
            Qt::QueuedConnection);
    });
    operation->setQueuePriority(priority);
    m_queue->addOperation(operation);
}

void PreviewsBarController::applyResult(const BuildResult& result) {
    const std::shared_ptr<MySinglePic> pic = result.pic.lock();
    if (!pic || pic.get() != result.identity) {
        return;   // the item went with its folder
    }
    PreviewTile* found = nullptr;
    if (result.location) {
        found = m_location.tile.pic == result.identity ? &m_location.tile : nullptr;
    } else {
        auto at = std::find_if(m_tiles.begin(), m_tiles.end(), [&result](const PreviewTile& tile) {
            return !tile.hidden && tile.pic == result.identity;
        });
        found = at == m_tiles.end() ? nullptr : &*at;
    }
    const auto relayout = [this, &result] {
        // The new picture may stand otherwise than the thumbnail did.
        if (result.location) {
            repositionLocationLayer();
        } else {
            repositionLayers();
        }
    };
    if (result.needsFullImage) {
        // The embedded image failed: the item takes its full image from now on (built while the tile shows it).
        if (pic->speccedPreviewType() != kPreviewsTypeFull) {
            pic->setForcedPreviewMode(ForcedPreview::FullImage);
        }
        if (found) {
            queueBuild(*found, ForcedPreview::FullImage, kFullImagePriority, result.location);
        }
        return;
    }
    if (result.drawThumb) {
        if (found) {
            drawThumb(*found, *pic, result.location);
            relayout();
        }
        return;
    }
    // Built for a side or a preview type that has changed meanwhile: dropped.
    if (result.side != wantedSide(result.location) || (result.type > 0 && result.type != pic->speccedPreviewType())) {
        return;
    }
    const bool error = result.missing;
    pic->thumbs().setLastPreviewWasError(error);
    if (!error) {
        // Also for an item the tile no longer shows: it will come back.
        const QString key = cacheKey(*pic, 0, result.location);
        if (pic->speccedPreviewType() != kPreviewsTypeThumb && !key.contains(kNoCachedImagePossibleKey)) {
            m_previewsCache.replaceObject({result.image, result.side}, key);
        }
    }
    if (found) {
        PreviewTile& tile = *found;
        if (error) {
            tile.image = QImage();
            tile.imageSide = 0;
            tile.imageType = 0;
            tile.drawsThumb = true;
            tile.isMissing = true;
            tile.veil = true;
        } else {
            tile.image = result.image;
            tile.imageSide = result.side;
            tile.imageType = result.type;
            tile.drawsThumb = false;
            tile.isMissing = false;
            hideVeil(tile);
        }
        relayout();
    }
    if (!error && pic->thumbs().isThumbSuppressed()) {
        m_host.checkThumbsFromPreview();
    }
    if (error && pic->verification().fileUnchangedState() != MySinglePic::FileState::Missing) {
        platform::NotificationCenter::main().post(notifications::kPreviewErrorForPicNotMarkedAsUnfound, pic.get());
    }
}

void PreviewsBarController::setTempBetterImage(const MySinglePic& pic, const QImage& image) {
    if (image.isNull()) {
        return;
    }
    const auto handOver = [this, &image, &pic](PreviewTile& tile, bool location) {
        if (tile.pic != &pic || tile.held.expired() || !tile.tempBetterImage.isNull()) {
            return false;
        }
        // Scaled to the tile's side at the window's scale (one pixel more, as the full-screen preview hands it).
        const double side = (wantedSide(location) + 1) * std::max(1.0, m_host.scaleFactor());
        if (side <= 1) {
            return false;
        }
        tile.tempBetterImage =
            image.width() > side || image.height() > side
                ? image.scaled(QSize(int(side), int(side)), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : image;
        return updatedFromCache(tile, false, location);
    };
    const int index = tileShowing(pic);
    if (index >= 0 && handOver(m_tiles[static_cast<size_t>(index)], false)) {
        repositionLayers();
    }
    if (m_locationEnabled && handOver(m_location.tile, true)) {
        repositionLocationLayer();
    }
}

void PreviewsBarController::cleanFileMissingLayers() {
    bool any = false;
    for (PreviewTile& tile : m_tiles) {
        any = any || tile.veil;
        tile.veil = false;
    }
    any = any || m_location.tile.veil;
    m_location.tile.veil = false;
    if (any) {
        Q_EMIT changed();
        Q_EMIT locationChanged();
    }
}

// --- Cache ----------------------------------------------------------------------------------------------------------

int64_t PreviewsBarController::minimalCacheCount() const {
    PreviewsCacheBudget budget;
    budget.multiplier = m_defaults.integerForKey(previewsKey("previewsCacheMinimumVisiblesMultiplier"));
    budget.slotCount = currentMinPreviews();
    return budget.minimalCacheCount();
}

int64_t PreviewsBarController::requiredCacheCount() const {
    PreviewsCacheBudget budget;
    budget.previewHeight = geometry().previewHeight();
    budget.scaleFactor = m_host.scaleFactor();
    budget.megaPixels = m_defaults.integerForKey(previewsKey("previewsCachedMegaPixels"));
    budget.multiplier = m_defaults.integerForKey(previewsKey("previewsCacheMinimumVisiblesMultiplier"));
    budget.slotCount = currentMinPreviews();
    return budget.requiredCacheCount();
}

void PreviewsBarController::readjustCacheCount() { m_previewsCache.resetLimit(requiredCacheCount()); }

void PreviewsBarController::minimizePreviewCache(int64_t how) {
    switch (how) {
    case 0:
        m_previewsCache.removeAllObjects();
        break;
    case 1:
        m_previewsCache.resetLimit(minimalCacheCount());
        break;
    case 2:
        readjustCacheCount();
        break;
    default:
        break;
    }
}

void PreviewsBarController::clearCachesForImage(const MySinglePic& pic, bool fromFullScreenPreview) {
    for (int64_t type : {kPreviewsTypeEmbedded, kPreviewsTypeFull, kPreviewsTypeThumb}) {
        const QString key = pic.uniqueStringWithAddon(type);
        m_previewsCache.removedObjectForUniqueString(key);
        m_previewsCache.removedObjectForUniqueString(QStringLiteral("location_%1").arg(key));
    }
    if (!fromFullScreenPreview) {
        Q_EMIT cachesCleared(&pic);
    }
}

// --- The location tile ----------------------------------------------------------------------------------------------

void PreviewsBarController::addLocationPreview() {
    m_locationEnabled = true;
    updateJustLocation();
}

void PreviewsBarController::disableLocationPreview() {
    m_locationEnabled = false;
    setTilePic(m_location.tile, nullptr);
    repositionLocationLayer();
}

void PreviewsBarController::updateLocationPreviewType(LocationPreviewType type) {
    m_location.altOpticType = type;
    repositionLocationLayer();
}

void PreviewsBarController::setLocationStripWidth(double width) {
    if (width == m_location.width) {
        return;
    }
    m_location.width = std::max(0.0, width);
    updateJustLocation();
}

double PreviewsBarController::largerImageWidthLocation() const {
    return m_location.width - 2 * currentPassiveBorderForLocation();
}

void PreviewsBarController::updateJustLocation() {
    if (m_showLocationAsMainPreviewOnly) {
        // The bar, showing the map's item alone, centres on it.
        const MySinglePic* pic = m_host.locationMainSelection();
        platform::NotificationCenter::main().post(
            notifications::kEndedPicViewAtCurrentIndex,
            QVariantMap{{QStringLiteral("index"), pic ? QVariant::fromValue<qlonglong>(m_host.indexInShownSource(*pic))
                                                      : QVariant::fromValue<qlonglong>(-1)}});
        return;
    }
    refreshLocationInfos();
    repositionLocationLayer();
}

void PreviewsBarController::setShowLocationAsMainPreviewOnly(bool only) {
    if (m_showLocationAsMainPreviewOnly == only) {
        return;
    }
    m_showLocationAsMainPreviewOnly = only;
    refreshAndRepositionLayers();
}

void PreviewsBarController::refreshLocationInfos() {
    if (!m_locationEnabled) {
        return;
    }
    PreviewTile& tile = m_location.tile;
    MySinglePic* pic = m_host.locationMainSelection();
    setTilePic(tile, pic);
    if (!pic) {
        return;
    }
    tile.tempBetterImage = QImage();
    if (updatedFromCache(tile, true, true)) {
        return;
    }
    drawThumb(tile, *pic, true);
    // Nothing is built for a strip without width, nor a thumbnail the item shows as its preview.
    const bool thumbIsPreview = previewTypeOf(*pic) == kPreviewsTypeThumb && !pic->thumbs().isThumbSuppressed();
    if (!thumbIsPreview && !m_host.prevUsesFastRedraw()) {
        const bool movie = pic->isMovie();
        queueBuild(tile, movie ? ForcedPreview::None : ForcedPreview::EmbeddedImage,
                   movie ? kMoviePriority : kStillPriority, true);
    }
}

void PreviewsBarController::repositionLocationLayer() {
    PreviewTile& tile = m_location.tile;
    const double w = m_location.width;
    const std::shared_ptr<MySinglePic> pic = tile.pic ? tile.held.lock() : nullptr;
    const double border = w > 300 && pic ? 2 : 1;
    tile.borderWidth = border;
    tile.passiveBorder = currentPassiveBorderForLocation();
    tile.frame = QRectF(0, 0, w, w);
    tile.texts = tile_texts::Texts{};
    tile.texts.boxOpacity = 0;
    tile.infoBoxRect = QRectF();
    tile.bar = preview_tile::Bar::None;
    tile.locationMark = preview_tile::LocationMark::None;
    tile.movieBarText.clear();
    tile_texts::LookInput look;
    look.dark = m_dark;
    look.monoFolderColors = m_defaults.boolForKey(previewsKey("useMonoFolderColors"));
    look.passiveBorder = border;
    look.emptyBorderColor = m_dark ? QColor(128, 128, 128) : QColor(Qt::white);
    preview_tile::LayoutInput in;
    in.layer = QRectF(0, 0, w, w);
    in.passiveBorder = tile.passiveBorder;
    in.borderWidth = border;
    in.referencedBorder = border;
    in.hasItem = pic != nullptr;
    in.pinSize = m_host.pinHeadSize();
    in.locationTileActive = true;
    in.mapPreviewState = m_host.mapPreviewState();
    if (pic) {
        in.imageSize = QSizeF(!tile.image.isNull()   ? tile.image.size()
                              : !tile.thumb.isNull() ? tile.thumb.size()
                                                     : pic->thumbs().spThumbSize());
        in.nearlySquare = pic->currentImage().imageMaxForSpaceMax(100, false) < 100;
        fillTileBar(tile, *pic, m_host.textContext(), m_host.shouldShowLocationIcons());
        in.showsPin = m_host.showsDragPinFor(*pic) && !m_pinDragging;
        look.hasItem = true;
        look.isMain = true;
        look.inSelection = pic.get() == m_host.mainItem() || m_host.isInMultiSelection(*pic);
        look.folderColor = m_host.folderColor(*pic, m_dark);
        look.darkBlend = m_host.darkFolderBlend();
    }
    in.bar = tile.bar;
    tile.look = tile_texts::lookFor(look);
    tile.look.borderWidth = border;
    if (pic) {
        // Over a street map the frame is drawn without its own fill: only its border in the folder's colour.
        tile.look.isMultiSelected = false;
        tile.look.isMainSelection = true;
    } else {
        tile.look.innerColor = QColor();
    }
    tile.altOpticType = m_location.altOpticType;
    tile.texts.tileOpacity = pic && (pic->location().hasBundleLocation() || m_host.showsDragPins()) ? 1.0 : 0.4;
    const preview_tile::Layout placed = preview_tile::layoutTile(in);
    // The strip's coordinates run downwards: the square stands at its top.
    tile.imageRect = placed.image ? QRectF(placed.image->x(), w - placed.image->y() - placed.image->height(),
                                           placed.image->width(), placed.image->height())
                                  : QRectF();
    if (placed.movieBar) {
        const QRectF& bar = *placed.movieBar;
        tile.movieBarRect = QRectF(bar.x(), w - bar.y() - bar.height(), bar.width(), bar.height());
    } else {
        tile.movieBarRect = QRectF();
    }
    tile.pinRect = placed.pin && !tile.imageRect.isEmpty()
                       ? QRectF(tile.imageRect.x() + placed.pin->x(),
                                tile.imageRect.bottom() - placed.pin->y() - placed.pin->height(), placed.pin->width(),
                                placed.pin->height())
                       : QRectF();
    Q_EMIT locationChanged();
}

QRectF PreviewsBarController::locationPreviewRect() const {
    return m_location.tile.pic ? m_location.tile.imageRect : QRectF();
}

QRectF PreviewsBarController::locationPreviewSquare() const {
    return m_location.tile.pic ? m_location.tile.frame : QRectF();
}
