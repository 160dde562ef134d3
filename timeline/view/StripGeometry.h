#pragma once

#include <QtCore/QRectF>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Where everything on a timeline strip is: thumb size and spacing for a timeline height, the strip's width, item
// frames, the raise of the selected folder's items, visible index ranges and hit tests. Every drawing, layer and
// hit-testing path of the strip reads these values; none computes them another way.
//
// Lengths are points in 32-bit floats, as the strip's arithmetic is defined on them. Rectangles use the strip's own
// upward y (0 at the bottom edge); `flipped()` turns one into widget coordinates.
struct StripGeometry {
    // An index range of the shown list; location kNotFound and length 0 for none.
    struct Range {
        static constexpr int64_t kNotFound = -1;
        int64_t location = 0;
        int64_t length = 0;
        [[nodiscard]] int64_t end() const { return location + length; }
        bool operator==(const Range&) const = default;
    };
    // The stored height is clamped to this span, the thumb-size slider's span too.
    static constexpr float kMinHeight = 82.0f;
    static constexpr float kMaxHeight = 222.0f;
    // Added to the spacing step: the gap between two thumbs.
    static constexpr float kThumbMarginAddition = 8.0f;

    // --- Values of a height computation (the initial ones are those before the first).
    float height = 0.0f;   // the strip height H the sizes were computed from
    float baseSize = 0.0f;   // T: thumbSize + 2
    float thumbSize = 0.0f;   // side of the square slot image
    float theThumbMargin = 16.0f;   // gap between neighbouring slot images
    float borderMarginHorizontalMinimum = 20.0f;
    float borderMarginHorizontal_orig = 40.0f;   // left and right margin without extra scroll area
    float borderMarginHorizontal = 40.0f;   // margin in use
    float borderMarginVertical = 0.0f;
    float theThumbExtention = 2.0f;   // how far a frame reaches beyond its image on each side
    float addBorderSelection = 5.0f;
    float addBorderMultiSelection = 4.0f;
    float markerWidth = 4.0f;   // diameter of the highlight dot
    float markerBorder = 10.0f;   // its distance below the image
    float roundValue = 2.0f;   // corner radius
    float dropBracketCapSize = 4.0f;
    float dropBracketArmLength = 7.0f;
    float thumbMovementFromCenter = 0.0f;   // raise of the selected folder's items before correction
    // The main window's size tracking should start: the stored height did not fit during a live resize.
    bool heightWasCapped = false;

    // Sizes for a stored height (floored, clamped to 82..222) with B the height available to the main strip.
    static StripGeometry forStoredHeight(double storedHeight, double mainStripHeight, bool twoTimelines);
    // Sizes, spacing and borders for a base size T (thumbSize + 2), without a height: what a cell of that size is
    // drawn with wherever it stands (the grid's cells too).
    static StripGeometry forBaseSize(float baseSize);
    // The largest height the available space allows.
    static float heightCap(double mainStripHeight, bool twoTimelines);
    // 1 below 41, 2 below 78, 3 below 98, else 4.
    static float cornerValueForThumbSize(double size);
    // 90 % of the factor for a near-square or empty picture (longer side below 1.1 times the shorter).
    static double correctedFactor(double factor, double pixelWidth, double pixelHeight, bool isSuppressed = false);

    [[nodiscard]] float pitch() const { return thumbSize + theThumbMargin; }

    // --- Width.
    // Sets borderMarginHorizontal (half the reference width with the extra scroll area) and answers the strip
    // width for n items: never narrower than the reference width less 2.
    float updateWidth(double referenceWidth, int64_t count, bool extraScrollArea);
    [[nodiscard]] float xtraScrollAreaWidth() const { return borderMarginHorizontal - borderMarginHorizontal_orig; }

    // --- Vertical placement in a strip of visible height V (bottom edges of images, upward y).
    struct Rows {
        float activeMoveTop = 0.0f;   // raised: items of the selected folder
        float activeMoveBot = 0.0f;   // lowered: every other item
    };
    [[nodiscard]] float correctedThumbMoveFromCenter(double visibleHeight, bool labels, bool overlayScrollers) const;
    [[nodiscard]] Rows rows(double visibleHeight, bool labels, bool overlayScrollers) const;

    // --- Frames (upward y). The frame of item i: its image grown by the frame's border; zero outside 0..count-1.
    [[nodiscard]] QRectF thumbRectCalculatedAtIndex(int64_t index, int64_t count, float raise) const;
    // The image square of item i.
    [[nodiscard]] QRectF imageRectAtIndex(int64_t index, float raise) const;
    [[nodiscard]] float imageXAtIndex(int64_t index) const {
        return borderMarginHorizontal + static_cast<float>(index) * pitch();
    }
    // A rectangle of upward y in a strip of the given height, in widget coordinates (downward y).
    static QRectF flipped(const QRectF& rect, double stripHeight);

    // --- Visible ranges for the visible stretch [visibleX, visibleX + visibleWidth).
    [[nodiscard]] Range visibleThumbsRange(double visibleX, double visibleWidth, int64_t count, int64_t extendedBy,
                                           double movingRightBy = 0.0) const;
    // The items at least partly visible; (kNotFound, 0) for an empty list.
    [[nodiscard]] Range trueVisibleThumbsRange(double visibleX, double visibleWidth, int64_t count) const;

    // --- Hit tests on the shown list.
    // Without snap: -1 outside the items; with snap the nearest end (-1 only for an empty list).
    [[nodiscard]] int64_t picIndexAtHorizontalMouseLocation(double x, int64_t count, bool snap) const;
    // Left of the first slot: the first item; beyond the last: none.
    [[nodiscard]] std::optional<int64_t> picAtXLocation(double x, int64_t count) const;
    // How far an item's selection frame reaches beyond its image (the hit tolerance of a click).
    [[nodiscard]] float extraSelectionMargin(bool isMain, bool inMultiSelection) const;
    // The item under a point of upward y whose image bottom is at `raise`; the tolerance is half the spacing with
    // `useFullWidth`, else the item's extra selection margin. None off the image (and its tolerance).
    [[nodiscard]] std::optional<int64_t> optimizedPicAtLocation(double x, double y, int64_t count, bool useFullWidth,
                                                                const std::function<float(int64_t)>& raiseOf,
                                                                const std::function<float(int64_t)>& marginOf) const;
    // Of the given slots, the one whose frame centre is nearest to x (ties keep the earlier; distances compared as
    // whole numbers).
    [[nodiscard]] std::optional<int64_t> thumbNearestToX(double x, const std::vector<int64_t>& indexes) const;
    // How many items a keyboard move may take along: 1 with the alternative key navigation, else two fifths of the
    // visible slots, at most 5 (1 below 2).
    [[nodiscard]] int64_t maxThumbCountToKeyboardAltDrag(double visibleWidth, bool altKeyNavigation) const;
};
