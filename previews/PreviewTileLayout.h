#pragma once

#include "platform/MapPreviewState.h"
#include "previews/LocationPreviewType.h"
#include "timeline/drawing/UIValues.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QColor>

#include <optional>

class QPainter;

// The geometry of one preview tile and the drawing of its frame, without a display. All rectangles are in points
// with the origin at the lower left (y upwards), as the bar's geometry computes them: the image and the pin within
// their parent (the tile's frame, the image), the movie bar, the information box and the guest view in the view that
// hosts the tile.
namespace preview_tile {

// --- The tile's frame (its own border, corner radii and inner area).

struct Radii {
    double inner = 0;   // the inner area's corners
    double layer = 0;   // the frame's own corners
};
// From the frame's width and its border width.
[[nodiscard]] Radii radiiFor(double width, double borderWidth);

// The veil over a picture that could not be made: the tile's frame, but never wider than 400 points (400 × 400
// then), centred where the frame is larger.
[[nodiscard]] QRectF veilFrame(const QRectF& frame);

struct SelectionState {
    bool isSelection = false;   // main item or member of the multi-selection
    bool isMainSelection = false;
    bool isMultiSelected = false;
};
// The translucent white over the inner area that tells the selection state: a white level and an alpha, from the
// timelines' value set (the light set is shifted to suit the larger tiles).
struct Tint {
    double white = 0;
    double alpha = 0;
};
[[nodiscard]] Tint tintFor(const SelectionState& state, const UIValues& values);

// What the frame's drawing needs.
struct FrameLook {
    QRectF bounds;   // the frame, in the painter's coordinates
    double borderWidth = 1;
    QColor borderColor;
    QColor innerColor;   // invalid: nothing is drawn inside the border
    SelectionState selection;
    UIValues values;   // the timelines' set of the appearance
    bool monoFolderColors = true;   // rings mark the selected tiles
    bool dark = false;
    LocationPreviewType altOpticType = LocationPreviewType::OverSatellite;   // over a street map: a pale fill only
};
// Draws the inner area (the folder colour, the tint, the ring) and the border.
void paintFrame(QPainter& painter, const FrameLook& look);

// --- The tile's layers.

// Which bar runs along the image's lower edge: a movie's or a pair's (icon and text), a located item's small icon-only
// bar, or none.
enum class Bar { None, Full, IconOnly };
// The mark of a located item on its bar: the pin; for an item its folder's tracks place, the tracks' link, red when
// its location did not come from them.
enum class LocationMark { None, Pin, TrackLink, TrackAlert };

struct LayoutInput {
    QRectF layer;   // the tile's frame in the host view, origin at the lower left
    double passiveBorder = 1;   // the border the tile has when not highlighted
    double borderWidth = 1;   // the border it has now
    double referencedBorder = 1;   // the controller's border the tile refers to (for the movie bar's limits)
    bool highlighted = false;   // it has an item and is the active or the centre tile
    int extraToRemove = 0;   // room kept free around the image (0 or 4)
    QSizeF imageSize;   // of the shown image; empty: none
    bool nearlySquare = false;   // the item's sides differ by a ratio below 1.1: the image is fitted to 93 %
    bool keepImageSizeAtMax = false;   // a new image whose longer side already fits keeps its size
    Bar bar = Bar::None;
    // The pin over the image, its size, and what places it: the map strip's tile in use (its preview state), else the
    // bar's position (0 bottom, 1 left, 2 right).
    bool showsPin = false;
    QSizeF pinSize;
    bool locationTileActive = false;
    MapPreviewState mapPreviewState = MapPreviewState::None;
    int barPosition = 0;
    // A guest view below the tile instead of the information box.
    bool hasGuest = false;
    double guestHeight = 0;
    double guestSuperviewWidth = 0;
    bool monoFolderColors = true;
    bool hasItem = false;
    // The movie bar's frame before this layout (kept when its own width would be empty).
    QRectF currentMovieBar;
};

struct Layout {
    int square = 0;   // S: the side the image is fitted into
    int fitted = 0;   // M: the image's longer side
    std::optional<QRectF> image;   // in the tile's frame; none without an image
    std::optional<QRectF> movieBar;   // in the host; none without a bar or an image
    double movieBarInset = 2;
    std::optional<QRectF> pin;   // in the image
    QRectF infoBox;   // in the host
    std::optional<QRectF> guest;   // in the host
};
[[nodiscard]] Layout layoutTile(const LayoutInput& in);

// The image's frame alone (the part of the layout that a new image changes).
[[nodiscard]] std::optional<QRectF> imageFrame(const LayoutInput& in, int* square = nullptr, int* fitted = nullptr);
// The movie bar kept on the tile: widened to at least 100 and lifted onto the lower edge of the square of 93 % of the
// tile's inner width when it would hang below it.
[[nodiscard]] QRectF limitedMovieBarFrame(const QRectF& bar, const QRectF& layer, double referencedBorder,
                                          const QRectF& currentMovieBar);
// The movie bar's inset from the image's edges: 2 for tiles up to 150 wide, growing to 10 at 700.
[[nodiscard]] double movieBarInsetForWidth(double layerWidth);
// The information box below a tile.
[[nodiscard]] QRectF infoBoxFrame(const QRectF& layer, double growth, int extraToRemove);

// --- The pin mark that a pin drag starts from, in the window (origin at the lower left, as the bar's layout).

struct PinFrameInput {
    QRectF base;   // the tile's image in the window, or the map strip's preview
    int positionKind = 0;   // 0 the pin at the top left, 1 bottom left, 2 bottom right
    bool plainStill = false;   // a still without a group partner: no bar under the pin
};
[[nodiscard]] QRectF pinFrame(const PinFrameInput& in);

}   // namespace preview_tile
