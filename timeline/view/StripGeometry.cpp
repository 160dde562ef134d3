#include "timeline/view/StripGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

struct SpacingStep {
    float belowT;   // T below this value
    float spacing;   // s
    float corner;   // r
};
constexpr SpacingStep kSpacingSteps[] = {
    // T below   s     r
    {41.0f, 18.0f, 1.0f}, {68.0f, 18.0f, 2.0f},  {78.0f, 20.0f, 2.0f},    {88.0f, 22.0f, 3.0f},
    {98.0f, 24.0f, 3.0f}, {108.0f, 26.0f, 4.0f}, {INFINITY, 28.0f, 4.0f},
};

// The room that keeps the raised row clear of the legacy scroller or the overlay one.
constexpr float kMinRaiseOverlay = 2.0f;
constexpr float kMinRaiseLegacy = 5.0f;

}   // namespace

float StripGeometry::heightCap(double mainStripHeight, bool twoTimelines) {
    const double b = mainStripHeight;
    if (!twoTimelines) {
        if (b >= 374.0) {
            return kMaxHeight;
        }
        return b >= 314.0 ? static_cast<float>(144.0 + 78.0 * (b - 314.0) / 60.0) : 144.0f;
    }
    if (b >= 186.0) {
        return kMaxHeight;
    }
    return b >= 158.0 ? static_cast<float>(144.0 + 78.0 * (b - 158.0) / 28.0) : 144.0f;
}

StripGeometry StripGeometry::forStoredHeight(double storedHeight, double mainStripHeight, bool twoTimelines) {
    const double h0 = std::isfinite(storedHeight) ? std::floor(storedHeight) : kMinHeight;
    const double hc = std::clamp(h0, double(kMinHeight), double(kMaxHeight));
    const float h = std::min(heightCap(mainStripHeight, twoTimelines), static_cast<float>(hc));
    const auto f = static_cast<float>(static_cast<double>(h - 62.0f) * 0.00093 + 0.39116);
    const float t = std::floor(h * f);
    StripGeometry g = forBaseSize(t);
    g.height = h;
    g.heightWasCapped = h0 > h;
    const float half = t / 2.0f;
    const float m0 = half - half / 3.0f;
    const auto freeRoom = static_cast<float>(mainStripHeight / 2.0 - half - m0);
    g.thumbMovementFromCenter = freeRoom >= 16.5f ? m0 : m0 - (16.5f - freeRoom);
    return g;
}

StripGeometry StripGeometry::forBaseSize(float t) {
    StripGeometry g;
    g.baseSize = t;
    g.thumbSize = t - 2.0f;
    const SpacingStep* step = std::find_if(std::begin(kSpacingSteps), std::end(kSpacingSteps),
                                           [t](const SpacingStep& s) { return t < s.belowT; });
    g.theThumbMargin = step->spacing;
    g.roundValue = step->corner;
    g.borderMarginHorizontalMinimum = step->spacing;
    g.borderMarginHorizontal_orig = 2.0f * step->spacing;
    g.borderMarginHorizontal = g.borderMarginHorizontal_orig;
    const bool large = t >= 95.0f;
    g.theThumbExtention = large ? 4.0f : 3.0f;
    g.addBorderSelection = large ? 6.0f : 5.0f;
    g.addBorderMultiSelection = large ? 5.0f : 4.0f;
    g.markerWidth = large ? 5.0f : 4.0f;
    g.markerBorder = large ? 12.0f : 10.0f;
    g.dropBracketCapSize = t < 68.0f ? 4.0f : large ? 6.0f : 5.0f;
    g.dropBracketArmLength = g.dropBracketCapSize + 3.0f;
    g.theThumbMargin += kThumbMarginAddition;
    g.theThumbExtention += kThumbMarginAddition / 2.0f;
    g.roundValue += 1.0f;
    return g;
}

float StripGeometry::cornerValueForThumbSize(double size) {
    return size < 41.0 ? 1.0f : size < 78.0 ? 2.0f : size < 98.0 ? 3.0f : 4.0f;
}

double StripGeometry::correctedFactor(double factor, double pixelWidth, double pixelHeight, bool isSuppressed) {
    const double longer = std::max(pixelWidth, pixelHeight);
    const double shorter = std::min(pixelWidth, pixelHeight);
    if (!isSuppressed && shorter >= 1.0 && longer >= 1.1 * shorter) {
        return factor;
    }
    return factor / 100.0 * 90.0;
}

float StripGeometry::updateWidth(double referenceWidth, int64_t count, bool extraScrollArea) {
    // With the extra scroll area the first and the last item can be scrolled to the middle.
    borderMarginHorizontal = extraScrollArea ? std::floor((static_cast<float>(referenceWidth) - thumbSize) / 2.0f)
                                             : borderMarginHorizontal_orig;
    const float width = pitch() * static_cast<float>(count) - theThumbMargin + 2.0f * borderMarginHorizontal;
    return referenceWidth > width ? static_cast<float>(referenceWidth) - 2.0f : width;
}

float StripGeometry::correctedThumbMoveFromCenter(double visibleHeight, bool labels, bool overlayScrollers) const {
    const auto half = static_cast<float>((visibleHeight - 9.0) / 2.0);
    const float base = half - thumbSize / 2.0f;
    float m = thumbMovementFromCenter;
    const float needed = labels ? (overlayScrollers ? 48.0f : 38.0f) : (overlayScrollers ? 28.0f : 18.0f);
    const float room = std::floor(base) - std::floor(m) + 3.0f;
    if (room < needed) {
        m -= needed - room;
    }
    return std::max(m, overlayScrollers ? kMinRaiseOverlay : kMinRaiseLegacy);
}

StripGeometry::Rows StripGeometry::rows(double visibleHeight, bool labels, bool overlayScrollers) const {
    const auto half = static_cast<float>((visibleHeight - 9.0) / 2.0);
    const float base = half - thumbSize / 2.0f;
    const float c = correctedThumbMoveFromCenter(visibleHeight, labels, overlayScrollers);
    Rows r;
    r.activeMoveTop =
        thumbMovementFromCenter > c ? std::ceil(base) + std::ceil(c) + 3.0f : std::floor(base) + std::floor(c) + 3.0f;
    r.activeMoveBot = std::floor(base) - std::floor(c) + 3.0f;
    return r;
}

QRectF StripGeometry::thumbRectCalculatedAtIndex(int64_t index, int64_t count, float raise) const {
    if (index < 0 || index >= count) {
        return {};
    }
    const float b = addBorderSelection - 2.0f;
    const float e = theThumbExtention;
    const float x = pitch() * static_cast<float>(index) + borderMarginHorizontal - b - e;
    const float y = borderMarginVertical - b - e + raise;
    const float side = 2.0f * e + 2.0f * b + thumbSize;
    return {x, y, side, side};
}

QRectF StripGeometry::imageRectAtIndex(int64_t index, float raise) const {
    return {imageXAtIndex(index), borderMarginVertical + raise, thumbSize, thumbSize};
}

QRectF StripGeometry::flipped(const QRectF& rect, double stripHeight) {
    return {rect.x(), stripHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

StripGeometry::Range StripGeometry::visibleThumbsRange(double visibleX, double visibleWidth, int64_t count,
                                                       int64_t extendedBy, double movingRightBy) const {
    const float p = pitch();
    if (count <= 0 || !(p > 0.0f)) {
        return {0, 0};
    }
    const auto x0 = std::max<int64_t>(0, static_cast<int64_t>(visibleX - borderMarginHorizontal + movingRightBy));
    const auto first = static_cast<int64_t>(static_cast<double>(x0) / p);
    if (first >= count) {
        return {count - 1, 1};
    }
    const int64_t length = static_cast<int64_t>(visibleWidth / p) + extendedBy;
    return {first, std::clamp<int64_t>(length, 0, count - first)};
}

StripGeometry::Range StripGeometry::trueVisibleThumbsRange(double visibleX, double visibleWidth, int64_t count) const {
    if (count <= 0) {
        return {Range::kNotFound, 0};
    }
    const int64_t first = picAtXLocation(visibleX + 10.0, count).value_or(0);
    const int64_t last = picAtXLocation(visibleX + visibleWidth - 10.0, count).value_or(count - 1);
    return {first, std::max<int64_t>(0, last - first + 1)};
}

int64_t StripGeometry::picIndexAtHorizontalMouseLocation(double x, int64_t count, bool snap) const {
    if (count <= 0 || !(pitch() > 0.0f)) {
        return -1;
    }
    const auto quotient = static_cast<float>((x - borderMarginHorizontal + theThumbMargin / 2.0f) / pitch());
    const auto i = static_cast<int64_t>(std::floor(quotient));
    if (!snap) {
        return i >= 0 && i < count ? i : -1;
    }
    return std::clamp<int64_t>(i, 0, count - 1);
}

std::optional<int64_t> StripGeometry::picAtXLocation(double x, int64_t count) const {
    if (count <= 0 || !(pitch() > 0.0f)) {
        return std::nullopt;
    }
    const double q = std::floor((x - (borderMarginHorizontal - theThumbMargin / 2.0)) / pitch());
    if (!std::isfinite(q) || q >= static_cast<double>(count)) {
        return std::nullopt;
    }
    return q < 0.0 ? 0 : static_cast<int64_t>(q);
}

float StripGeometry::extraSelectionMargin(bool isMain, bool inMultiSelection) const {
    if (inMultiSelection) {
        return theThumbExtention + (isMain ? addBorderSelection : addBorderMultiSelection);
    }
    return isMain ? theThumbExtention + addBorderSelection - 2.0f : 0.0f;
}

std::optional<int64_t> StripGeometry::optimizedPicAtLocation(double x, double y, int64_t count, bool useFullWidth,
                                                             const std::function<float(int64_t)>& raiseOf,
                                                             const std::function<float(int64_t)>& marginOf) const {
    const std::optional<int64_t> candidate = picAtXLocation(x, count);
    if (!candidate) {
        return std::nullopt;
    }
    const int64_t i = *candidate;
    const double a = useFullWidth ? theThumbMargin / 2.0 : (marginOf ? marginOf(i) : 0.0f);
    const double minX = imageXAtIndex(i);
    const double maxX = minX + thumbSize;
    const double y0 = raiseOf ? raiseOf(i) : 0.0f;
    if (x < minX - a || x > maxX + a || y < borderMarginVertical - a - 1.0 + y0 ||
        y > a + borderMarginVertical - 1.0 + y0 + thumbSize + 2.0) {
        return std::nullopt;
    }
    return i;
}

std::optional<int64_t> StripGeometry::thumbNearestToX(double x, const std::vector<int64_t>& indexes) const {
    std::optional<int64_t> best;
    int64_t bestDistance = 0;
    for (const int64_t i : indexes) {
        const double centre = imageXAtIndex(i) + thumbSize / 2.0;
        const double distance = std::fabs(centre - x);
        if (!best || distance < static_cast<double>(bestDistance)) {
            best = i;
            bestDistance = static_cast<int64_t>(distance);
        }
    }
    return best;
}

int64_t StripGeometry::maxThumbCountToKeyboardAltDrag(double visibleWidth, bool altKeyNavigation) const {
    if (altKeyNavigation) {
        return 1;
    }
    const float p = pitch();
    const auto n = p > 0.0f ? static_cast<int64_t>(std::floor(2.0 * visibleWidth / p / 5.0)) : 0;
    return n < 2 ? 1 : std::min<int64_t>(n, 5);
}
