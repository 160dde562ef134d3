#pragma once

#include "media/MyFullScreenSimpleCache.h"
#include "media/item/ForcedPreview.h"
#include "platform/MapPreviewState.h"
#include "previews/LocationPreviewType.h"
#include "platform/NotificationCenter.h"
#include "platform/MainThread.h"
#include "platform/OperationQueue.h"
#include "previews/PreviewsBarGeometry.h"
#include "previews/PreviewsFill.h"
#include "previews/PreviewTileLayout.h"
#include "previews/PreviewTileTexts.h"
#include "previews/PreviewsScrollStepper.h"

#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtGui/QImage>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MySinglePic;
class ThumbsController;

namespace platform {
class UserDefaults;
}

// What the previews bar asks of the application around it.
class PreviewsBarHost {
public:
    virtual ~PreviewsBarHost() = default;
    // The timeline the previews follow: its filtered source, main item and multi-selection.
    [[nodiscard]] virtual std::vector<MySinglePic*> shownSource() const = 0;
    [[nodiscard]] virtual int64_t selectionCurrentIndex() const = 0;
    [[nodiscard]] virtual const MySinglePic* mainItem() const = 0;
    [[nodiscard]] virtual bool isInMultiSelection(const MySinglePic&) const = 0;
    [[nodiscard]] virtual bool isMultiSelectionEmpty() const = 0;
    // While keys are held the previews draw thumbnails instead of building.
    [[nodiscard]] virtual bool prevUsesFastRedraw() const = 0;
    [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
    // The selection list is stepped by a held key: the tiles take the items' small thumbnails.
    [[nodiscard]] virtual bool isListRepeatingKeys() const = 0;
    [[nodiscard]] virtual bool isAppBlocked() const = 0;
    // Device pixels per point of the window that shows the bar.
    [[nodiscard]] virtual double scaleFactor() const = 0;
    // The full-screen preview opens on the item (a tile's double click).
    virtual void openFullScreenPreview(MySinglePic&) = 0;
    // The date change opens for the previews' item (a double click on the centre tile's texts).
    virtual void changeDatesFromPreviews() = 0;
    // One item back or forward in the timeline (or grid) the previews follow, as its arrow keys do (the wheel).
    virtual void stepSelection(bool forward) = 0;
    // The same from the arrows of the bar at the grid's side: in the map while the map is the active view.
    virtual void arrowStep(bool forward) = 0;
    // A Ctrl-click took the main item out of a strip's (or the grid's) selection: the selection its timeline kept
    // from before its filter is forgotten.
    virtual void clearPreFilterSelection(const void* stripView) = 0;
    // Another item became the previews' main item: their timeline forgets the selection it kept from before its
    // filter (a filter switched off then keeps the item chosen meanwhile).
    virtual void forgetPreFilterSelection() = 0;
    // The selection moved: the timeline's keyboard move restarts its animation, the alert buttons follow.
    virtual void selectionIndexChanged() = 0;
    // The grid's selection mode is in front (the bar is the grid's), and whether the bar is dark in a display mode
    // (the grid's darkness in mode 1, the application's otherwise).
    [[nodiscard]] virtual bool isGridSelectionModeFront() const = 0;
    [[nodiscard]] virtual bool isDarkIn(int displayMode) const = 0;

    // --- The tiles' information boxes and frames.
    // Formatting, strings, the search text and the order previewed by a drag; the per-tile values are the bar's.
    [[nodiscard]] virtual tile_texts::Context textContext() const = 0;
    // A keyboard live move: armed, moving, and whether it moves an item (the item is selected, or its folder is
    // moved as a whole).
    [[nodiscard]] virtual bool isLiveMoveEnabled() const = 0;
    [[nodiscard]] virtual bool isLiveMoveInProgress() const = 0;
    [[nodiscard]] virtual bool liveMoveAffects(const MySinglePic&) const = 0;
    // The widest date in the large and the huge font of the boxes, and the date-source caption's width.
    [[nodiscard]] virtual double dateWidthLarge() const = 0;
    [[nodiscard]] virtual double dateWidthHuge() const = 0;
    [[nodiscard]] virtual double captionWidth() const = 0;
    // The item's folder colour (its light form when dark), how far the dark appearance darkens it for frames, and
    // the timelines' value set the frames' tint reads.
    [[nodiscard]] virtual QColor folderColor(const MySinglePic&, bool dark) const = 0;
    [[nodiscard]] virtual double darkFolderBlend() const = 0;
    [[nodiscard]] virtual UIValues tileValues() const = 0;
    // A small location icon on the tiles of located items ("shouldShowLocationIcons").
    [[nodiscard]] virtual bool shouldShowLocationIcons() const = 0;
    // The map shows draggable pins, and a pin is drawn over this item's preview (its location can be moved).
    [[nodiscard]] virtual bool showsDragPins() const = 0;
    [[nodiscard]] virtual bool showsDragPinFor(const MySinglePic&) const = 0;
    [[nodiscard]] virtual QSizeF pinHeadSize() const = 0;
    // The grid's selection mode shows (the tiles carry no pins there).
    [[nodiscard]] virtual bool isVqsSelectionModeVisible() const = 0;
    // Where the pins sit: "vqsPreviewBarPosition" (0 bottom, 1 left, 2 right).
    [[nodiscard]] virtual int barPosition() const = 0;
    // The map's main selection, which the map strip's location tile shows, its place in the previews' source (-1
    // outside), and the map's preview state.
    [[nodiscard]] virtual MySinglePic* locationMainSelection() const = 0;
    [[nodiscard]] virtual int64_t indexInShownSource(const MySinglePic& pic) const = 0;
    [[nodiscard]] virtual MapPreviewState mapPreviewState() const = 0;
    // A preview arrived for an item whose thumbnail is suppressed: the thumbnails are checked again.
    virtual void checkThumbsFromPreview() = 0;

    // --- The media information view hosted in the centre tile (the guest).
    // The information view is the centre tile's guest.
    [[nodiscard]] virtual bool isBivGuest() const = 0;
    // The guest shows this item (none: it is emptied); `force` while a drag previews an order of its own.
    virtual void updateBivFor(MySinglePic* pic, bool force) = 0;
    // A live preview under the pointer ended: an active information view shows the selection again.
    virtual void refreshBivAfterLivePreview() = 0;
};

// One tile of the bar: a plain object the bar's view paints.
struct PreviewTile {
    bool hidden = false;
    MySinglePic* pic = nullptr;   // identity only; `held` reaches the item
    std::weak_ptr<MySinglePic> held;
    QImage image;   // the built preview, or null
    QImage thumb;   // the thumbnail standing in; null: the item's small thumbnail
    double imageSide = 0;   // the side it was built for
    int64_t imageType = 0;   // its preview type
    bool drawsThumb = false;   // the item's thumbnail stands in
    bool isMissing = false;   // no preview could be made: the thumbnail, faded
    // The veil over a picture that could not be made; gone after a live resize until the images are renewed.
    bool veil = false;
    // A larger picture the full-screen preview left behind on closing, shown until a preview of the right size
    // is cached (used once).
    QImage tempBetterImage;
    bool usesActiveBorder = false;
    QRectF frame;   // in the view's coordinates (y downwards)
    double borderWidth = 1;
    bool isActive = false;
    int slot = -1;
    // What the tile shows besides its picture, set by every layout: the information box (its display size, its
    // texts), the frame's look, the image's place, the movie bar and the pin. Rectangles in the view's coordinates.
    int displaySize = 1;
    tile_texts::Texts texts;
    tile_texts::Look look;
    preview_tile::Bar bar = preview_tile::Bar::None;
    preview_tile::LocationMark locationMark = preview_tile::LocationMark::None;
    QString movieBarText;
    QRectF imageRect;
    QRectF movieBarRect;
    QRectF pinRect;
    QRectF infoBoxRect;
    double passiveBorder = 1;
    LocationPreviewType altOpticType = LocationPreviewType::OverSatellite;   // over a street map: a pale frame
    // What a build on the queue's thread checks: whether the tile still shows the item it was queued for.
    std::shared_ptr<std::atomic<const MySinglePic*>> shown = std::make_shared<std::atomic<const MySinglePic*>>(nullptr);
};

// A finished preview in the cache, with the side it was built for.
struct CachedPreview {
    QImage image;
    double side = 0;
};

// The previews bar's controller: the tiles, their items around the selection, their frames, and the builds of their
// images on one background thread by priority (stills before full images before movie frames), with a preview cache
// whose count follows a megapixel budget. Runs on the main thread; builds deliver their results to it.
class PreviewsBarController : public QObject {
    Q_OBJECT
public:
    // Builds one image: the still's embedded image (forced EmbeddedImage), its full image (FullImage) or the movie's
    // frame (None) at a side and scale factor; none when it cannot. Runs on the queue's thread.
    using Renderer = std::function<QImage(MySinglePic& pic, int64_t side, ForcedPreview forced, double scale)>;
    static constexpr int kStillPriority = 4;
    static constexpr int kFullImagePriority = 0;
    static constexpr int kMoviePriority = -8;

    // The thumbnail service is the one that gives the items their thumbnails (its placeholder is never cached).
    PreviewsBarController(PreviewsBarHost& host, ThumbsController& thumbs, platform::UserDefaults& defaults,
                          QObject* parent = nullptr);
    ~PreviewsBarController() override;

    void setRenderer(Renderer renderer) { m_renderer = std::move(renderer); }
    [[nodiscard]] PreviewsBarHost& host() const { return m_host; }

    // --- Placement and modes.
    // The bar's size changed: the slot count follows (`possiblyAddPreviews`).
    void setBarSize(QSizeF size);
    [[nodiscard]] QSizeF barSize() const { return m_size; }
    // 0 the main window, 1 the grid's selection mode; the main window's mode becomes 2 when dark.
    void setMode(int mode, bool dark);
    [[nodiscard]] int displayMode() const { return m_displayMode; }
    [[nodiscard]] bool isDarkMode() const { return m_dark; }
    // The bar moved between the main window, the grid's bottom and the grid's side.
    void setPlacement(bool vertical, bool gridBottomFront);
    [[nodiscard]] bool isVertical() const { return m_vertical; }
    // While the bar is resized the tiles take a cached preview of any side.
    void setIsResizing(bool resizing) { m_isResizing = resizing; }
    [[nodiscard]] bool isResizing() const { return m_isResizing; }
    [[nodiscard]] PreviewsBarGeometry geometry() const;
    [[nodiscard]] int currentMinPreviews() const { return geometry().slotCount(); }
    // The media information view hosted below the centre tile while the bar stands at the grid's side: whether it is
    // there and its height. The tiles make room for it; `guestFrame` is where it goes, in the view's coordinates
    // (empty without a guest or while the bar is not at the side).
    void setGuest(bool hasGuest, double height);
    [[nodiscard]] bool hasGuest() const { return m_hasGuest; }
    [[nodiscard]] const QRectF& guestFrame() const { return m_guestFrame; }
    [[nodiscard]] double largerImageWidth() const;

    // --- Tiles.
    [[nodiscard]] const std::vector<PreviewTile>& tiles() const { return m_tiles; }
    [[nodiscard]] std::optional<QRectF> topArrowFrame() const { return m_topArrow; }
    [[nodiscard]] std::optional<QRectF> bottomArrowFrame() const { return m_bottomArrow; }
    [[nodiscard]] int64_t selectionIndex() const { return m_selectionIndex; }
    [[nodiscard]] previews_fill::VisibleRange visibleThumbsRange() const { return m_visibleRange; }
    [[nodiscard]] std::vector<MySinglePic*> picsInPreview() const;
    [[nodiscard]] bool isPicInPreviews(const MySinglePic& pic) const;
    [[nodiscard]] MySinglePic* picInActivePreview() const;
    // The frame of the tile that shows the main item (the centre tile), in the view's coordinates; empty while it
    // shows nothing.
    [[nodiscard]] QRectF activePreviewSquare() const;
    // The tile under a point of the view, or -1.
    [[nodiscard]] int tileAt(QPointF point) const;
    // The tile whose pin lies under a point of the view, or -1.
    [[nodiscard]] int pinTileAt(QPointF point) const;
    // The tile that shows an item, or -1.
    [[nodiscard]] int tileShowing(const MySinglePic& pic) const;
    // A pin drag is under way: the selected items' pins travel with it and leave their tiles.
    void setPinDragging(bool dragging);
    [[nodiscard]] bool isPinDragging() const { return m_pinDragging; }

    // --- The location tile: a tile the map's preview strip shows, of the map's main selection, built and cached by
    // the bar (under "location_" and the item's key). Its square takes the strip's width.
    // The strip shows the tile (`addLocationPreview`) or no longer does (`disableLocationPreview`).
    void addLocationPreview();
    void disableLocationPreview();
    [[nodiscard]] bool isLocationPreviewEnabled() const { return m_locationEnabled; }
    // 0 over a satellite map (a grey translucent fill and a shadow), 1 over the others (no fill, no shadow).
    void updateLocationPreviewType(LocationPreviewType type);
    [[nodiscard]] LocationPreviewType locationPreviewType() const { return m_location.altOpticType; }
    // The strip's width (0: no strip): the tile's square, its border (2 above 300 points with an item, else 1).
    void setLocationStripWidth(double width);
    // The map's main selection again: the tile shows it, from the cache or built.
    void updateJustLocation();
    [[nodiscard]] const PreviewTile& locationPreview() const { return m_location.tile; }
    // The image side the location tile's builds ask for: the strip's width less twice its border (F14: none at 0).
    [[nodiscard]] double largerImageWidthLocation() const;
    [[nodiscard]] double currentPassiveBorderForLocation() const { return m_location.width > 300 ? 2 : 1; }
    // The tile's image and its whole square in the strip, empty without an item.
    [[nodiscard]] QRectF locationPreviewRect() const;
    [[nodiscard]] QRectF locationPreviewSquare() const;

    // --- Refreshing.
    void possiblyAddPreviews();
    void repositionLayers();
    void refreshInfos(bool onlyEmpty);
    void refreshJustImages();
    void refreshAndRepositionLayers();
    void fullRefreshWithoutSelectionChange() { refreshAndRepositionLayers(); }
    void clearAll();
    // The selection moved (the index, else the timeline's main item's index).
    void changedPicSelectionCurrentIndex(std::optional<int64_t> index);
    // Only the centre tile shows an item (the map's live preview); the location tile then asks the bar to centre
    // on the map's main item.
    void setShowLocationAsMainPreviewOnly(bool only);
    [[nodiscard]] bool showLocationAsMainPreviewOnly() const { return m_showLocationAsMainPreviewOnly; }
    // A drag of thumbnails previews its new order in the bar, then ends (`restore`: back to the index it started at).
    void thumbDragWillStart();
    void thumbDragUpdated(std::vector<MySinglePic*> tempSource, int64_t index);
    void thumbDragWillEnd(bool restore);
    [[nodiscard]] bool isTempDragging() const { return m_isTempDragging; }

    // --- Input from the view.
    // A multiple click at a point: a tile's item opens the full-screen preview (a triple click for an item outside
    // a multi-selection); the centre tile's texts below its image open the date change.
    void multipleClick(QPointF point, int clickCount);
    // A scroll over the bar; `alongY` while the bar stands at the side of an open preview.
    void scrollBy(const PreviewsScrollStepper::Event& event, bool alongY);
    // The wheel steps the selection; `arrowStep` the bar's arrows. Nothing while the application is blocked.
    void step(bool forward);
    void arrowStep(bool forward);
    // The application's appearance changed ("myPreviewsDidChangeEffectiveAppearance"): the colours follow, unless a
    // full-screen preview is in front.
    void myPreviewsDidChangeEffectiveAppearance();

    // --- Cache.
    [[nodiscard]] int64_t requiredCacheCount() const;
    [[nodiscard]] int64_t minimalCacheCount() const;
    void readjustCacheCount();
    void minimizePreviewCache(int64_t how);
    // The item's previews leave the cache. Unless the full-screen preview asked for it, `cachesCleared` tells that
    // preview (in front) to renew its own pictures of the item.
    void clearCachesForImage(const MySinglePic& pic, bool fromFullScreenPreview = false);
    // The full-screen preview closes on an item: its larger picture stands in for the item's preview in the tile
    // that shows it (and in the map strip's location tile) until a fitting preview is cached. Only when the tile
    // holds no such picture yet.
    void setTempBetterImage(const MySinglePic& pic, const QImage& image);
    // The veils go after a live resize; the images' renewal that follows shows them again.
    void cleanFileMissingLayers();
    [[nodiscard]] MyFullScreenSimpleCache<CachedPreview>& previewsCache() { return m_previewsCache; }
    // The larger thumbnails the tiles show while a live preview runs or keys are held (50 at most).
    [[nodiscard]] MyFullScreenSimpleCache<QImage>& thumbsCache() { return m_thumbsCache; }
    // A strip's live preview under the pointer runs (between "changedPicViewAtCurrentIndex" and its end).
    [[nodiscard]] bool isLivePreviewRunning() const { return m_livePreview; }
    [[nodiscard]] platform::OperationQueue& queue() { return *m_queue; }

Q_SIGNALS:
    // The tiles changed: the view paints again.
    void changed();
    // The location tile changed: the map strip paints again.
    void locationChanged();
    // An item's previews were dropped at another part's request (not the full-screen preview's).
    void cachesCleared(const MySinglePic* pic);

private:
    struct BuildResult;
    void addPreviewsCount(int count);
    void setTilePic(PreviewTile& tile, MySinglePic* pic);
    // The veil goes; an item whose file is gone is reported to the folders.
    void hideVeil(PreviewTile& tile);
    // True when the tile's image must be built (not taken from the cache, no thumbnail standing in).
    bool refreshTile(PreviewTile& tile);
    // The tile's picture from the cache (or, with `acceptShown`, the one it shows when it is of the right side
    // and type).
    bool updatedFromCache(PreviewTile& tile, bool acceptShown, bool location = false);
    // The fitting preview of the tile's item: from the cache, or the full-screen preview's picture standing in.
    std::optional<QImage> cachedImage(PreviewTile& tile, MySinglePic& pic, bool location);
    std::optional<QImage> imageFromTempBetterImage(PreviewTile& tile, MySinglePic& pic, bool location);
    // The item's thumbnail stands in (faded, with the veil, when its last preview failed or its file is gone).
    void drawThumb(PreviewTile& tile, const MySinglePic& pic, bool location);
    [[nodiscard]] QImage thumbFor(const MySinglePic& pic);
    void addToQueue(PreviewTile& tile);
    void queueBuild(PreviewTile& tile, ForcedPreview forced, int priority, bool location = false);
    [[nodiscard]] QString cacheKey(const MySinglePic& pic, int64_t type, bool location) const;
    void applyResult(const BuildResult& result);
    void refreshLocationInfos();
    void repositionLocationLayer();
    // Lays out what the tiles show besides their pictures and fills their information boxes.
    void layOutTileContents(const PreviewsBarGeometry& g, const PreviewsBarGeometry::Layout& layout);
    void updateVisibleThumbsRange();
    [[nodiscard]] std::vector<MySinglePic*> theSource() const;
    [[nodiscard]] int64_t previewTypeOf(const MySinglePic& pic) const;
    [[nodiscard]] double wantedSide(bool location) const;

    PreviewsBarHost& m_host;
    ThumbsController& m_thumbs;
    platform::UserDefaults& m_defaults;
    Renderer m_renderer;
    QSizeF m_size;
    int m_displayMode = 0;
    bool m_dark = false;
    bool m_vertical = false;
    bool m_gridBottomFront = false;
    bool m_hasGuest = false;
    double m_guestHeight = 419;
    QRectF m_guestFrame;
    bool m_isResizing = false;
    int m_oldMinPreviews = 0;
    std::vector<PreviewTile> m_tiles;
    int64_t m_selectionIndex = -1;
    int m_activeTile = -1;
    std::optional<QRectF> m_topArrow;
    std::optional<QRectF> m_bottomArrow;
    previews_fill::VisibleRange m_visibleRange;
    bool m_isTempDragging = false;
    bool m_pinDragging = false;
    struct LocationTile {
        PreviewTile tile;
        double width = 0;
        LocationPreviewType altOpticType = LocationPreviewType::OverSatellite;
    };
    LocationTile m_location;
    bool m_locationEnabled = false;
    int64_t m_backValue = 0;
    std::optional<std::vector<MySinglePic*>> m_tempSource;
    PreviewsScrollStepper m_scroll;
    MyFullScreenSimpleCache<CachedPreview> m_previewsCache;
    MyFullScreenSimpleCache<QImage> m_thumbsCache;
    bool m_livePreview = false;
    bool m_showLocationAsMainPreviewOnly = false;
    std::vector<platform::ObserverToken> m_tokens;
    // The waiting main-thread calls of the builds (a folder found unreachable marks itself on the main thread and
    // waits): stopped before the queue goes, so a build waiting on the main thread ends instead of holding the
    // destructor's wait for ever.
    std::shared_ptr<platform::MainThreadCalls> m_mainThreadCalls;
    // Destroyed first: waits for a running build, whose delivery then finds this object gone.
    std::unique_ptr<platform::OperationQueue> m_queue;
};
