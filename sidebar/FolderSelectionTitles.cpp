#include "sidebar/FolderSelectionTitles.h"

#include "platform/Localized.h"

namespace sidebar {

std::optional<std::pair<qsizetype, qsizetype>> searchMarkRange(const QString& title, const QString& search) {
    if (search.isEmpty()) {
        return std::nullopt;
    }
    const qsizetype at = title.indexOf(search, 0, Qt::CaseInsensitive);
    if (at < 0) {
        return std::nullopt;
    }
    return std::make_pair(at, search.size());
}

std::vector<ShiftPopUpItem> shiftPopUpItems(ShiftUnit unit) {
    const char* label = unit == ShiftUnit::Hours     ? "edit_ui_hours"
                        : unit == ShiftUnit::Minutes ? "edit_ui_minutes"
                                                     : "edit_ui_seconds";
    const int last = unit == ShiftUnit::Hours ? 23 : 59;
    std::vector<ShiftPopUpItem> items{{platform::localized(QLatin1String(label)), -1, false}};
    for (int value = 0; value <= last; ++value) {
        items.push_back({QString::number(value), value, true});
    }
    return items;
}

}   // namespace sidebar
