#include "filters/SearchStepping.h"

#include <algorithm>
#include <array>

namespace SearchStepping {

std::optional<size_t> nextMatch(size_t count, std::optional<size_t> current, bool forward, bool fromField,
                                const std::function<bool(size_t)>& matches) {
    if (count == 0) {
        return std::nullopt;
    }
    // The start as a position that may lie one before the first or one after the last entry.
    long long start = 0;
    if (current && *current < count) {
        start = static_cast<long long>(*current) + (fromField ? 0 : (forward ? 1 : -1));
    }
    const auto n = static_cast<long long>(count);
    for (long long step = 0; step < n; ++step) {
        const long long position = ((start + (forward ? step : -step)) % n + n) % n;
        if (matches(static_cast<size_t>(position))) {
            return static_cast<size_t>(position);
        }
    }
    return std::nullopt;
}

int changedCategory(int current, bool up) {
    constexpr std::array<int, 3> kLine = {kMedia, kFolders, kMap};
    const int clamped = std::clamp(current, 0, 2);
    const auto index = static_cast<size_t>(std::find(kLine.begin(), kLine.end(), clamped) - kLine.begin());
    if (up) {
        return index == 0 ? kLine[0] : kLine[index - 1];
    }
    return index + 1 == kLine.size() ? kLine.back() : kLine[index + 1];
}

}   // namespace SearchStepping
