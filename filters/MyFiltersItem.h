#pragma once

#include "filters/QuickSelectionPics.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The kind of a quick-selection row: rows of one kind widen the filter set (their media are united), rows of
// different kinds narrow it (the unions are intersected). 0 for group rows and the "noFilter" row.
enum class QuickSelectionRowType : int {
    None = 0,
    Rating = 1,   // "t1": keepers, neutrals, rejects
    Camera = 2,   // "t2": cameras and their bodies
    Lens = 3,   // "t3": lenses and their serial numbers
    FileType = 4,   // "t4": file-type categories and types
    CameraWithLens = 5,   // "t5": the camera-with-lens tree
    Alert = 6,   // "t6": "withAlert" and the alert types
    Unsaved = 7,   // "t7": unsaved dates, unsaved locations
    Setting = 8,   // "t8": camera settings and their values
    Date = 9,   // "t9": years, months, days
    SlideshowOnly = 10,   // "t10": media of folders that ignore metadata
};

// The type's text as the saved states and the names use it: "t1" to "t10"; empty for None.
[[nodiscard]] QString quickSelectionRowTypeText(QuickSelectionRowType type);

// One row of the quick-selection outline. Its identity is its key: two rows are equal, and hash alike, exactly when
// their keys are equal, so a row rebuilt by a refresh stands for its predecessor (two rows without a key are never
// equal). Every other value is optional; an absent value means "no".
struct MyFiltersItem {
    QString key;   // unique within the outline; "noFilter", "rating/keepers", "camera/<camera key>" ...
    QString title;   // the text shown (a localized text for categories and groups, the value itself else)
    QString secondaryTitle;   // day rows: the weekday name
    QuickSelectionRowType type = QuickSelectionRowType::None;
    QString symbolName;   // the icon shown before the title
    int symbolComp = 0;   // 12, 13, 14 or 99999: where the bundled image replaces the system symbol; 0 none
    // The media the row stands for; none for group rows and the "noFilter" row. Shared with the value sets, so a
    // registration changes what the row stands for until the next build.
    std::shared_ptr<const QuickSelectionPics> pics;
    // The rows under this one, in display order; none when the row cannot be expanded.
    std::optional<std::vector<std::shared_ptr<MyFiltersItem>>> children;
    std::optional<bool> isExpanded;
    bool isGroupItem = false;
    bool isLocked = false;
    bool showLock = false;

    [[nodiscard]] size_t count() const { return pics ? pics->size() : 0; }
    [[nodiscard]] bool hasChildren() const { return children.has_value(); }

    bool operator==(const MyFiltersItem& other) const { return this == &other || (!key.isNull() && key == other.key); }
};

inline size_t qHash(const MyFiltersItem& item, size_t seed = 0) {
    return item.key.isNull() ? seed : qHash(item.key, seed);
}

template <>
struct std::hash<MyFiltersItem> {
    size_t operator()(const MyFiltersItem& item) const noexcept { return item.key.isNull() ? 0 : qHash(item.key); }
};

using FiltersItemPtr = std::shared_ptr<MyFiltersItem>;
