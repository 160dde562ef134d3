#pragma once

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdint>
#include <QtCore/QHash>

#include <list>
#include <optional>

// The look of the map's pins, without any map: which image a pin's state gets (and the key it is shared under),
// the drawing of that image (a round head in the folder's colour on a needle), the badge with the rating symbol and
// the jump-marker squares, the order of pins by state, and the area of a pin that answers clicks.
//
// The artwork: a needle of kNeedleSize points; the pin image is 2 points wider. The head's shapes are placed from
// the image's bottom edge (y grows upwards in the rectangles below, as in the head's design); the needle's tip lies
// kPinTipInImage from the image's top-left corner, so that an image centred at the location plus kPinCenterOffset
// stands on its tip.
namespace mappins {

inline constexpr QSizeF kNeedleSize{30.0, 39.0};
inline constexpr QSizeF kPinImageSize{kNeedleSize.width() + 2.0, kNeedleSize.height()};
inline constexpr QPointF kPinCenterOffset{8.0, -15.0};
inline constexpr QPointF kPinTipInImage{kPinImageSize.width() / 2 - 8.0, kPinImageSize.height() / 2 + 15.0};
inline constexpr QSizeF kBadgeSize{32.0, 20.0};
// The badge's place in the pin's image (from the bottom edge upwards: {0, 16, 32, 20}).
inline constexpr QRectF kBadgeFrame{0.0, kPinImageSize.height() - 16.0 - 20.0, 32.0, 20.0};
// The colour index of a folder outside the palette, as image keys carry it.
inline constexpr int64_t kNoColorIndex = INT64_MAX;

// The look a pin's state gives, first match: the main item's group partner, deactivated, main selection, multi-
// selected, plain.
enum class PinStyle { MainGroup, Deactivated, Main, Multi, Plain };

struct PinState {
    PinStyle style = PinStyle::Plain;
    bool moveHandle = false;   // Main: the handle that says the pin can be moved (else a white dot)
    bool deactivatedMain = false;   // Deactivated: the pin is the main selection (the white dot on grey)
    bool groupInactive = false;   // MainGroup: the main selection's group has a location change
    int64_t colorIndex = kNoColorIndex;
};

// The state a pin's marks give (the first matching row of the look table).
PinState pinStateFor(bool isMainGroup, bool looksDeactivated, bool isMainSelection, bool isMultiSelected,
                     bool moveHandle, bool groupInactive, int64_t colorIndex);

// The key pins of one state and folder colour share their image under ("pinImageStateActiveC_3"). Appearance, map
// type and screen scale are not part of it: the cache is emptied when they change.
QString pinImageKey(const PinState& state);

// The colours an active pin is drawn with: the fill (the folder's colour) and the ring (its complement).
struct PinColors {
    QColor fill;
    QColor ring;
    bool dark = false;
    bool satellite = false;
    QColor focus;   // the timelines' drag-focus colour the group partner's pin is tinted with
};

// The mono-colour mode's pin colour and its RGB inverse.
QColor monoPinColor();
QColor monoPinCompColor();
// The fill and ring of an active pin: the folder colour and its inverse at 0.7, or the mono colours.
PinColors pinColorsFor(const QColor& folderColor, bool monoFolderColors, bool dark);

// The pin's image (needle and head) at a screen scale; its size in points is kPinImageSize.
QImage drawPinImage(const PinState& state, const PinColors& colors, double scale);

// Head images without the needle, for pins drawn on thumbnails (the grid, the previews bar, their pin drags) and for
// the menu of overlapping pins. Selection type: 0 plain, 1 main, 2 multi-selected, 10 main with the move handle.
// An inactive head is drawn grey (with the white dot for a main item) and its key carries no colour.
inline constexpr QSizeF kPinHeadSize{20.0, 18.0};
inline constexpr QSizeF kPinHeadShadowSize{30.0, 28.0};   // with the shadow, the head raised by 10 points
QString pinHeadImageKey(bool active, int64_t selectionType, int64_t colorIndex);
// With `shadow` the outermost shape casts a shadow down and to the right (such images are not shared).
QImage drawPinHeadImage(bool active, int64_t selectionType, const PinColors& colors, bool shadow, double scale);

// The needle alone, hung below a dragged head: it starts under the head and its tip lies kPinFootTip from its top-left
// corner.
inline constexpr QSizeF kPinFootSize{20.0, 24.0};
inline constexpr QPointF kPinFootTip{8.5, 19.0};
QImage drawPinFootImage(double scale);

// The pin of a place found by the location search: an orange balloon with a white loupe, its tip at the middle of
// its lower edge (an image centred at the place plus kSearchMarkerCenterOffset stands on its tip).
inline constexpr QSizeF kSearchMarkerSize{28.0, 40.0};
inline constexpr QPointF kSearchMarkerCenterOffset{0.0, -kSearchMarkerSize.height() / 2.0};
QColor searchMarkerTint(bool dark);
QImage drawSearchMarkerImage(bool dark, double scale);

// The badge over a pin: the rating symbol (none, keeper or rejected) tinted with `tint` and the jump-marker squares
// (0 to 5) with centres in `base`. None when the pin has neither.
enum class PinRating { None, Keeper, Rejected };
struct PinBadgeColors {
    QColor base;
    QColor tint;
};
// The base and tint of the badge: grey outside the active folder; the mono greys; else the folder colour (a
// rejected item's tint blended towards grey).
PinBadgeColors pinBadgeColorsFor(bool deactivatedByFolder, bool monoFolderColors, bool rejected,
                                 const QColor& folderColor, bool dark);
std::optional<QImage> drawPinBadge(PinRating rating, int64_t marker, const PinBadgeColors& colors, bool dark,
                                   double scale);
// A head with room at its left for the badge, as the menu of overlapping pins shows it. Image type: 0 the head alone,
// 1 room for a rating, 2 for a jump-marker column, 3 (and any other value) for both. Never shared.
QImage drawMenuPinHead(const QImage& head, int64_t imageType, PinRating rating, int64_t marker,
                       const PinBadgeColors& colors, bool dark, double scale);
// The menu image's size in points for an image type.
QSizeF menuPinHeadSize(int64_t imageType);

// The order of pins, higher on top: main 1000, multi-selected 750, deactivated 0, others 500; a selected pin 1000.
double pinZPriority(bool isMainSelection, bool isMultiSelected, bool looksDeactivated);
inline constexpr double kSelectedPinZPriority = 1000.0;
// The part of a pin's frame that answers clicks: its origin, 15 points narrower and 19 lower (the head).
QRectF pinHitRect(const QRectF& frame);

// Pin images by key: at most `limit`, the least recently used dropped first. Storing under a key it holds keeps the
// stored image.
class PinImageCache {
public:
    explicit PinImageCache(size_t limit = 100) : m_limit(limit) {}
    [[nodiscard]] std::optional<QImage> find(const QString& key);
    void insert(const QString& key, const QImage& image);
    void remove(const QString& key);
    void clear();
    [[nodiscard]] size_t size() const { return static_cast<size_t>(m_entries.size()); }

private:
    struct Entry {
        QImage image;
        std::list<QString>::iterator use;
    };
    size_t m_limit;
    std::list<QString> m_uses;   // most recent first
    QHash<QString, Entry> m_entries;
};

}   // namespace mappins
