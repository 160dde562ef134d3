#pragma once

#include <cstdint>

// The palette the media information view is drawn in (its display mode). A light appearance takes the dark panel,
// a dark appearance (and the view as a guest of the previews bar) the plain platform look. Compared only through
// the predicates below.
enum class InfoDisplayMode : int32_t {
    Unset = 0,   // before the first choice
    DarkPanel = 1,   // white text on the view's own dark gradient, in a dark popover
    Plain = 2,   // the platform's label colours on no background of its own, in a light popover
};

namespace infoDisplayMode {

[[nodiscard]] constexpr int32_t number(InfoDisplayMode m) { return static_cast<int32_t>(m); }

// The mode chosen for an appearance (or for the grid's own darkness).
[[nodiscard]] constexpr InfoDisplayMode forAppearance(bool dark) {
    return dark ? InfoDisplayMode::Plain : InfoDisplayMode::DarkPanel;
}
// The view paints its own dark gradient, with white text on it.
[[nodiscard]] constexpr bool isDarkPanel(InfoDisplayMode m) { return m == InfoDisplayMode::DarkPanel; }
// The popover that holds the view takes the light look.
[[nodiscard]] constexpr bool hasLightPopover(InfoDisplayMode m) { return m == InfoDisplayMode::Plain; }
// The view's text stands on dark ground: a guest stands on the previews bar, which follows the appearance; otherwise
// only the dark panel is dark.
[[nodiscard]] constexpr bool isOnDarkGround(InfoDisplayMode m, bool guest, bool appearanceDark) {
    return guest ? appearanceDark : isDarkPanel(m);
}

}   // namespace infoDisplayMode
