#pragma once

#include <cstddef>
#include <functional>
#include <optional>

// The search bar's rules without its widgets: stepping through a list to the next or previous match, and switching
// the category with the arrow keys.
namespace SearchStepping {

// Search categories as the user default "searchCategory" keeps them.
inline constexpr int kFolders = 0;
inline constexpr int kMedia = 1;
inline constexpr int kMap = 2;

// The index of the first match of a list of `count` entries, searching forwards (or backwards) from the current
// entry and wrapping around. The search starts one entry after (before) the current one, except when the search
// text was just typed (`fromField`): then the current entry itself may match. Without a current entry (or one that
// is not in the list) it starts at the first entry. None when nothing matches.
[[nodiscard]] std::optional<size_t> nextMatch(size_t count, std::optional<size_t> current, bool forward, bool fromField,
                                              const std::function<bool(size_t)>& matches);

// The category after the up (or down) arrow: the categories form the line media, folders, map; the ends stay.
// A value outside 0 to 2 is clamped first.
[[nodiscard]] int changedCategory(int current, bool up);

}   // namespace SearchStepping
