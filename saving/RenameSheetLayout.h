#pragma once

#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <optional>

namespace platform {
class UserDefaults;
}

// The frame rules of the save and rename sheet, without widgets: the sizes and remembered sizes, the frame of a
// resized sheet that keeps its centre, the height the names list gains from missing option rows, and the warning
// line's place. The design measures y upwards from the bottom; Qt measures it downwards from the top, so the rules
// that move frames come in both forms.
namespace RenameSheetLayout {

inline constexpr QSize kMinSize{500, 175};
inline constexpr QSize kMaxSize{10000, 10000};
// Each option row is this high; a visible keep control takes this much from the list.
inline constexpr int kRowHeight = 30;
inline constexpr int kKeepControlHeight = 22;

// A frame in the design's coordinates (origin bottom left, y upwards).
struct Frame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Frame&) const = default;
};

// newFrameForSize: the new size centred on the old frame, both ways; halves are rounded away from zero.
[[nodiscard]] Frame newFrameForSize(const Frame& current, QSize size);
// The same for a widget geometry (y downwards).
[[nodiscard]] QRect newGeometryForSize(const QRect& current, QSize size);

// The height the content box and the list gain over the layout's default: a row for each part the template lacks
// (counter, add-on text, name part), less the keep control's height while one is visible.
[[nodiscard]] int extraHeight(bool hasCounter, bool hasAddOn, bool hasNamePart, bool keepControlVisible);

// The display options button's place over the names list's first column header, in the list's coordinates
// (y downwards): its right edge 4 points in from the section's, its bottom 5 points above the section's.
[[nodiscard]] QPoint displayOptionsButtonOrigin(const QRect& section, QSize button);

// The remembered size ("renameSheetSizeFS" in full screen, else "renameSheetSizeStd"), raised to the minimum
// content size in each dimension; without one, the layout's own size.
[[nodiscard]] QSize standardSize(const platform::UserDefaults& defaults, bool fullScreen, QSize minContentSize,
                                 QSize defaultSize);
// Stores the size under the key of the screen mode.
void storeSize(platform::UserDefaults& defaults, bool fullScreen, QSize size);
// "{w, h}" and back; none when the text holds fewer than two numbers.
[[nodiscard]] QString stringFromSize(QSize size);
[[nodiscard]] std::optional<QSize> sizeFromString(const QString& text);

// The list's height and the warning line's offset above the list (design coordinates) in a content box of the height:
// without an alert 50 less (18 less again with the restrict-counter box); with one, the line's height and 40 less.
struct ListAndAlert {
    int listHeight = 0;
    int alertOffset = 0;   // from the list's bottom edge to the line's
};
[[nodiscard]] ListAndAlert listAndAlert(int contentHeight, bool hasAlert, int alertHeight, bool restrictCounterVisible);

}   // namespace RenameSheetLayout
