#pragma once

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cstdint>
#include <optional>
#include <vector>

class MySinglePic;
struct ListRowRecord;

// The selection list's cell texts and sizes, decided without a display.
namespace list_formats {

// --- Values of the general cells.
[[nodiscard]] QString fNumberText(double value);   // "ƒ/2.8"
[[nodiscard]] QString isoText(double value);   // "ISO 1,600"
[[nodiscard]] QString focalLengthText(double value);   // "35 mm"
[[nodiscard]] QString exposureBiasText(double value);   // "+0.7 EV"
[[nodiscard]] QString digiZoomText(double value);   // "1.5"
// "1/250" for a time below half a second, else the seconds ("0.6", "2").
[[nodiscard]] QString exposureTimeText(double seconds);
// "mm:ss" below an hour, "hh:mm:ss" from an hour on.
[[nodiscard]] QString durationText(double seconds);
// The index cell: "12", or "[ 12 ]" on the main row of a multi-selection.
[[nodiscard]] QString idxText(int64_t idx, bool isMainRow);
// The pixel size "4,032 x 3,024", or with the alternative "12.2 MP"; a single space for an unknown one.
[[nodiscard]] QString mediaSizeText(int width, int height, bool megapixels);
// The file size; in parentheses when it is the sum of a group's two files.
[[nodiscard]] QString fileSizeText(uint64_t bytes, bool isGroupSum);

// --- The state cell: a warning sign and an unsaved dot, each only when set.
struct StateText {
    QString alert;   // "⚠︎" or empty
    QString dot;   // "●" or empty
    // The whole text as one line: "⚠︎  ●", "⚠︎", "●" or empty.
    [[nodiscard]] QString joined() const;
};
[[nodiscard]] StateText stateText(int alert, int dot);
// The state cell's colours after the look (`dark`): the warning sign red for a failed save (alert 1), a mid grey for
// the other warnings; the dot dark (the control text in the dark look) for changes not yet saved (dot 1), light for
// the others. A selected row keeps them: the cell sets them under a shadow instead.
struct StateColors {
    QColor alert;
    QColor dot;
};
[[nodiscard]] StateColors stateColors(int alert, int dot, bool dark, const QColor& controlText);
// The dot stands in a small font, raised above the warning sign's baseline when both show.
inline constexpr double kStateDotPointSize = 7.0;
inline constexpr double kStateDotRaise = 3.0;

// --- The name cell's first line.
struct NameText {
    QString text;   // the full text
    int baseLength = 0;   // the part before it that is the item's (shortened) name; the rest is drawn dimmed
    int nameLength = 0;   // the name part (searches are highlighted there)
    int folderStart = -1;   // where the folder suffix's name starts, -1 without one
};
struct NameInputs {
    QString displayName;   // the item's name
    QString nameComplete;   // with its dependent and sidecars
    QString nameCompleteJustMain;
    int sidecarCount = 0;
    bool hideExtensions = false;
    bool twoRowGroup = false;
    QString imageSearch;   // an active search that keeps the extension visible when only it matches
    std::optional<QString> folderSuffix;   // the folder's name while several folders show and its column is hidden
};
[[nodiscard]] NameText nameText(const NameInputs& in);

// --- The date-source cell: the string table's key for the item whose date orders its group.
[[nodiscard]] QString dateSourceKey(const MySinglePic& sortPic);
// The key's form: 0 "imageType_%li", 1 "…_add", 2 "…x" (the date came from XMP), 3 "…x_add".
[[nodiscard]] int dateSourceKeyForm(const MySinglePic& sortPic);
[[nodiscard]] QString dateSourceText(const MySinglePic& sortPic);
// The type column's text when the row has no type description (the four kinds).
[[nodiscard]] QString mediaTypeFallbackText(int mediaType);
// The type column's icon for the kind (0 photo, 1 Live Photo, 2 pair, 3 movie): 14 x 12 points at the scale, drawn
// in one colour on transparent (a template the cell tints); a kind outside 0 to 3 draws the movie.
inline constexpr int kTypeIconWidth = 14;
inline constexpr int kTypeIconHeight = 12;
[[nodiscard]] QImage mediaTypeIcon(int mediaType, int scale, const QColor& color);
// How strongly the icon shows: a photo's faintly (0.15 on dark, 0.25 on light), the others fully, 0.25 when the
// row is inactive.
[[nodiscard]] double mediaTypeIconOpacity(int mediaType, bool deactivated, bool dark);

// --- Sizes.
inline constexpr int kMinSizeValue = 30;
inline constexpr int kMaxSizeValue = 120;
// A stored size value (the thumbnail column's width) within the slider's range.
[[nodiscard]] int clampedSizeValue(int64_t value);
// The row height that a thumbnail column width gives: 7/8 of it, rounded half away from zero.
[[nodiscard]] int rowHeightForThumbWidth(double width);
// The height of one row: groups shown on two lines need 40 points at least.
[[nodiscard]] int heightOfRow(int rowHeight, bool twoRows, bool hasDependent);
// The heights at which an empty list draws its lines, one row height apart from the top of its rows down to the
// bottom of a view `viewHeight` high (none for a row height below 1).
[[nodiscard]] std::vector<int> emptyListLines(int viewHeight, int rowHeight);
// Whether the media type's name shows in a type cell `cellWidth` wide: the name stands 20 points after the icon
// `iconWidth` wide and needs 20 points at least; in less it is left out (only the icon shows) rather than cut.
[[nodiscard]] bool showsTypeText(int cellWidth, int iconWidth);
// A list narrower than this is refused (its frame keeps the previous width).
constexpr int kListMinimumWidth = 50;
// The grey lines of an empty list stop this far from either side.
constexpr int kEmptyListLineInset = 20;
// The size value one step (5) up or down, within the range.
[[nodiscard]] int steppedSizeValue(int value, bool increase);
// Aspect fit in single precision, rounded up to whole points but never beyond the bounding size.
[[nodiscard]] QSizeF sizeByScaling(QSizeF size, QSizeF bounds);
// Where an image of the size shows in a cell: fitted and centred, offsets rounded half away from zero; the cell
// itself when the size is unknown (a side of 1 or less).
[[nodiscard]] QRectF thumbRectInCell(QRectF cell, QSizeF imageSize);

}   // namespace list_formats
