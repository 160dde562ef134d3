#pragma once

#include <QtGui/QPolygonF>
#include <QtCore/QRectF>

#include <cstdint>
#include <optional>
#include <vector>

// The previews bar's geometry: the preview height, how many tiles the bar keeps, the tiles' sides, borders and frames,
// the navigation arrows' frames, the image side the builds ask for and the preview cache's count. Pure arithmetic in
// points. Frames are computed with the origin at the bar's lower left (y upwards) as the layout rules are stated, and
// handed to the view flipped into its own coordinates (y downwards) by `toView`.
struct PreviewsBarGeometry {
    // Display modes: the main window light or dark, the grid's selection mode.
    static constexpr int kModeMainLight = 0;
    static constexpr int kModeGrid = 1;
    static constexpr int kModeMainDark = 2;

    double width = 0;   // the bar view's frame; 0 × 0 without a view
    double height = 0;
    bool isVertical = false;   // the grid's bar at its side
    bool isGridBottomFront = false;   // the grid's selection mode is in front with its bar at the bottom
    int displayMode = kModeMainLight;
    bool monoFolderColors = true;   // "useMonoFolderColors"
    bool isLocationPreviewActive = false;
    double margin = 25;
    // The media information view hosted in the centre tile, its height, and the grid's top inset (side bar).
    bool hasGuest = false;
    double bivTargetHeight = 419;
    double insetTop = 0;

    [[nodiscard]] double topMargin() const { return isGridBottomFront ? 49 : 29; }
    [[nodiscard]] double emptyHeight() const { return isGridBottomFront ? 158 : 138; }
    // The side of a preview square before borders, never below 100.
    [[nodiscard]] double previewHeight() const;
    // The number of tiles the bar keeps: the visible ones (an odd count) and two beyond them on each side.
    [[nodiscard]] int slotCount() const;
    // The tiles' side and, in a vertical bar, the inset the centre tile grows by.
    struct TileSide {
        double side = 0;
        double inset = 0;
    };
    [[nodiscard]] TileSide tileSide() const;
    [[nodiscard]] double activeBorder() const;
    [[nodiscard]] double passiveBorder() const;
    // The frame the centre tile takes in the vertical bar, at the origin.
    [[nodiscard]] QRectF centerFrameVertical() const;
    // The side of the images built for the tiles.
    [[nodiscard]] double largerImageWidth(bool centerHasLayer) const;

    // Size class (0, 1, 2) of the media information view from the stored value of the grid's size key (none
    // without a key), and the view's height by class.
    [[nodiscard]] static int bivTargetSize(std::optional<int64_t> storedSizeValue);
    [[nodiscard]] static double bivTargetHeightFor(int sizeClass);

    // What the layout needs to know of a tile, in list order.
    struct TileInput {
        bool isLocation = false;   // laid out elsewhere
        bool hidden = false;
        bool hasItem = false;
        bool isSelection = false;   // its item is the timeline's main item
        bool inMultiSelection = false;   // its item is in the timeline's multi-selection
    };
    struct TileLayout {
        bool laidOut = false;   // false for the location tile and hidden tiles
        QRectF frame;   // origin at the lower left
        double borderWidth = 0;
        double extraToRemove = 0;
        bool isActive = false;   // the tile of the main item
        int slot = -1;
    };
    struct Layout {
        std::vector<TileLayout> tiles;
        std::optional<QRectF> topArrow;   // vertical bar only
        std::optional<QRectF> bottomArrow;
        int activeIndex = -1;   // the tile of the main item, if any
    };
    [[nodiscard]] Layout layout(const std::vector<TileInput>& tiles) const;

    // A frame given with the origin at the lower left, in the view's coordinates (y downwards).
    [[nodiscard]] QRectF toView(const QRectF& frame) const {
        return {frame.x(), height - frame.y() - frame.height(), frame.width(), frame.height()};
    }
};

// The preview cache's count: the budget in megapixels over the preview's pixel area (its side doubled above a scale
// factor of 1), never below the minimum of `multiplier` × the slot count.
struct PreviewsCacheBudget {
    double previewHeight = 100;
    double scaleFactor = 1;
    int64_t megaPixels = 15;   // "previewsCachedMegaPixels"
    int64_t multiplier = 2;   // "previewsCacheMinimumVisiblesMultiplier"
    int slotCount = 3;

    [[nodiscard]] int64_t minimalCacheCount() const { return multiplier * slotCount; }
    [[nodiscard]] int64_t requiredCacheCount() const;
};

// The arrow of a navigation button in its bounds (mode 0 points to smaller x, mode 1 to larger x): a box of at most
// 60 × 40 in the bounds' corner for its mode, a head half as wide as the box and a shaft a third of its height.
[[nodiscard]] QPolygonF previewsArrowPolygon(const QRectF& bounds, int mode);
