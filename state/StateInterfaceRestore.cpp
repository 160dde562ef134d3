#include "state/StateInterfaceRestore.h"

#include "platform/IndexSet.h"

#include <QtCore/QVariantList>

#include <algorithm>
#include <vector>

namespace {

std::optional<int64_t> integerOf(const QVariant& value) {
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
        return value.toLongLong();
    }
    return std::nullopt;
}

std::optional<int64_t> indexBelow(const QVariant& value, int64_t count) {
    const auto index = integerOf(value);
    return index && *index >= 0 && *index < count ? index : std::nullopt;
}

// A timeline's selected items: the compound folder's set when it holds any, else the plain one; none when the
// stored set names items that do not exist.
std::vector<int64_t> selectedSet(const QVariantMap& data, int64_t items) {
    auto selected =
        StateInterfaceRestore::positions(data.value(QStringLiteral("selectedThumbsCompoundIndexSet")), items);
    if (!selected || selected->empty()) {
        selected = StateInterfaceRestore::positions(data.value(QStringLiteral("selectedThumbsIndexSet")), items);
    }
    return selected.value_or(std::vector<int64_t>());
}

}   // namespace

std::optional<std::vector<int64_t>> StateInterfaceRestore::positions(const QVariant& value, int64_t count) {
    std::vector<int64_t> items;
    if (value.metaType() == QMetaType::fromType<platform::IndexSet>()) {
        const platform::IndexSet set = value.value<platform::IndexSet>();
        for (const auto& range : set.ranges()) {
            if (range.end() > uint64_t(count)) {
                return std::nullopt;
            }
            for (uint64_t i = range.start; i < range.end(); ++i) {
                items.push_back(int64_t(i));
            }
        }
        return items;
    }
    if (value.typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    for (const QVariant& element : value.toList()) {
        const auto index = indexBelow(element, count);
        if (!index) {
            return std::nullopt;
        }
        items.push_back(*index);
    }
    return items;
}

std::optional<double> StateInterfaceRestore::scrollPosition(const StoredTimelineScroll& stored, double extraAreaWidth,
                                                            double stripWidth, double viewWidth) {
    double position = stored.position;
    double complete = stored.completeWidth;
    if (stored.viewWidth == complete) {
        complete = stripWidth;   // the strip fitted its view: it still does, whatever its width now
    }
    if (stored.extraAreaWidth == 0.0 && extraAreaWidth != 0.0) {
        position += extraAreaWidth;
        complete += 2.0 * extraAreaWidth;
    } else if (stored.extraAreaWidth != 0.0 && extraAreaWidth == 0.0) {
        position -= stored.extraAreaWidth;
        complete -= 2.0 * stored.extraAreaWidth;
    }
    if (stripWidth != complete || viewWidth != stored.viewWidth) {
        return std::nullopt;
    }
    // A strip narrower than its view has nothing to scroll.
    return position < 0.0 ? 0.0 : std::max(0.0, std::min(position, complete - stored.viewWidth));
}

RestoredFilters StateInterfaceRestore::filtersOf(const QVariantMap& data, const FilterContext& context) {
    RestoredFilters filters;
    // The rating option and the display types travel with the quick selections they shape.
    if (data.value(QStringLiteral("filterSelectionsAndLockState")).typeId() == QMetaType::QVariantMap) {
        filters.rebuildQuickSelections = true;
        filters.ratingOption = integerOf(data.value(QStringLiteral("ratingFilterSelectedOption")));
        if (const std::optional<int64_t> folderType = integerOf(data.value(QStringLiteral("folderDisplayType")))) {
            if (!(context.fromTray && context.ignoreWindowData)) {
                filters.folderDisplayType = folderType;
            }
            filters.camLensDisplayType = integerOf(data.value(QStringLiteral("camLensDisplayType")));
        }
    }
    filters.combined = context.extendedFilterAvailable && data.value(QStringLiteral("areFiltersCombined")).toBool();
    // A tray restore that ignores the window's settings leaves the editor as it is, unless a quick selection was on.
    filters.restorePredicate =
        !context.ignoreWindowData || data.value(QStringLiteral("isAnySidebarFilterActive")).toBool();
    if (filters.restorePredicate) {
        filters.predicate = data.value(QStringLiteral("filterPredicate"));
    }
    return filters;
}

void StateInterfaceRestore::apply(const QVariantMap& data, const Context& context, RestoredInterface& views) {
    const int64_t items = context.itemCount;

    // The sidebar: the compound selection when it fits, else the single folder, else none.
    const int64_t rows = views.folderRowCount();
    const auto compound = positions(data.value(QStringLiteral("selectedCompoundFoldersIndexSet")), rows);
    if (compound && !compound->empty()) {
        views.selectFolderRows(*compound);
    } else if (const auto single = indexBelow(data.value(QStringLiteral("selectedFolderIndex")), rows)) {
        views.selectFolderRows({*single});
    } else {
        views.selectFolderRows({});
    }

    // The main timeline: a package resumed from the tray outside the timelines shows the start.
    double scroll = data.value(QStringLiteral("tlvScrollPosition")).toDouble();
    double width = data.value(QStringLiteral("tlvCompleteWidth")).toDouble();
    if (context.fromTray && integerOf(data.value(QStringLiteral("stateAtQuitType"))).value_or(0) != 1) {
        scroll = 0.0;
        width = 0.0;
    }
    StoredTimelineScroll mainScroll;
    mainScroll.position = scroll;
    mainScroll.completeWidth = width;
    mainScroll.viewWidth = data.value(QStringLiteral("tlvViewWidth")).toDouble();
    mainScroll.extraAreaWidth = data.value(QStringLiteral("tlvXtraScrollAreaWidth")).toDouble();
    // The centring item: the stored one to centre, else the selection; the first item is never centred.
    std::optional<int64_t> center = integerOf(data.value(QStringLiteral("altThumbToCenterIndex")));
    if (!center) {
        center = integerOf(data.value(QStringLiteral("picSelectionCurrentIndex")));
    }
    if (center && *center > 0 && *center < items) {
        mainScroll.centerIndex = center;
    }
    views.setMainScroll(mainScroll);

    // The second timeline, at most one: a shelf only with its items, else a mirror; its strip is measured against
    // the main timeline's visible width.
    const bool secondFocused = integerOf(data.value(QStringLiteral("indexOfFirstResponderedTL"))).value_or(0) == 1;
    const QVariantList subTimelines = data.value(QStringLiteral("subTLs")).toList();
    if (!subTimelines.isEmpty() && subTimelines.constLast().typeId() == QMetaType::QVariantMap) {
        const QVariantMap sub = subTimelines.constLast().toMap();
        const auto shelfItems = positions(sub.value(QStringLiteral("subTLShelfSourceIndexSet")), items);
        const bool shelf = sub.value(QStringLiteral("subTLIsShelf")).toBool() && shelfItems && !shelfItems->empty();
        views.addSecondTimeline(shelf, shelf ? *shelfItems : std::vector<int64_t>());
        StoredTimelineScroll secondScroll;
        secondScroll.position = sub.value(QStringLiteral("tlvScrollPosition")).toDouble();
        secondScroll.completeWidth = sub.value(QStringLiteral("tlv_subCompleteWidth")).toDouble();
        if (context.fromTray && integerOf(data.value(QStringLiteral("stateAtQuitType"))).value_or(0) != 1) {
            secondScroll.position = 0.0;
            secondScroll.completeWidth = 0.0;
        }
        secondScroll.viewWidth = mainScroll.viewWidth;
        secondScroll.extraAreaWidth = mainScroll.extraAreaWidth;
        std::optional<int64_t> secondCenter = integerOf(sub.value(QStringLiteral("altThumbToCenterIndex")));
        if (!secondCenter) {
            secondCenter = integerOf(sub.value(QStringLiteral("picSelectionCurrentIndex")));
        }
        if (secondCenter && *secondCenter > 0 && *secondCenter < items) {
            secondScroll.centerIndex = secondCenter;
        }
        views.setSecondScroll(secondScroll);
        // An item that is not there clears the timeline's selection.
        const auto secondCurrent = indexBelow(sub.value(QStringLiteral("picSelectionCurrentIndex")), items);
        views.setSecondSelection(secondCurrent ? selectedSet(sub, items) : std::vector<int64_t>(), secondCurrent,
                                 secondFocused);
    }

    const auto current = indexBelow(data.value(QStringLiteral("picSelectionCurrentIndex")), items);
    views.setMainSelection(selectedSet(data, items), current);

    // Jump markers: entry i is marker i + 1; a null or an index outside the source skips that marker alone.
    std::array<std::optional<int64_t>, 5> markers;
    const QVariantList stored = data.value(QStringLiteral("markedPhotosToSave")).toList();
    for (qsizetype i = 0; i < std::min<qsizetype>(stored.size(), 5); ++i) {
        markers[size_t(i)] = indexBelow(stored.at(i), items);
    }
    views.setMarkers(markers);

    // The random order only as a whole: one entry per item, each item once.
    if (const auto order = positions(data.value(QStringLiteral("randomIndexes")), items);
        order && int64_t(order->size()) == items && items > 0) {
        std::vector<bool> seen(size_t(items), false);
        bool permutation = true;
        for (const int64_t index : *order) {
            permutation = permutation && !seen[size_t(index)];
            seen[size_t(index)] = true;
        }
        if (permutation) {
            views.setRandomOrder(*order);
        }
    }

    const QVariant mode = data.value(QStringLiteral("cachedThumbSizeMode"));
    views.setThumbSizeMode(mode.isValid() ? mode.toLongLong() : 1,
                           mode.isValid() && data.value(QStringLiteral("isEmptyCachesOptionVisible")).toBool());

    // The loaded tray state and the name and note of the resumed one come back with the working state of the last
    // quit only.
    const QVariant bookmark = data.value(QStringLiteral("trayExpertBookmarkAndChanges"));
    if (!context.fromTray && bookmark.typeId() == QMetaType::QVariantList) {
        views.setTrayBookmarkAndChanges(bookmark);
    }
    if (!context.fromTray) {
        views.setUserDataCurrentState(data.value(QStringLiteral("userDataCurrentState")).toMap());
    }

    // The thumb date view, unless the information popover was up instead.
    if (data.value(QStringLiteral("isThumbDateViewActive")).toBool() &&
        !data.value(QStringLiteral("isPicInfoPopoverShown")).toBool()) {
        const QVariant date = data.value(QStringLiteral("tdvDate"));
        views.reopenThumbDateView(
            date.metaType() == QMetaType::fromType<platform::Date>()
                ? platform::OptionalDate(date.value<platform::Date>())
                : std::nullopt,
            int(integerOf(data.value(QStringLiteral("tdvRememberedElementCalUnit"))).value_or(0)));
    }

    // The map's own settings come back when it had been shown, and not into a state resumed from the tray.
    const QVariant visibility = data.contains(QStringLiteral("locationWindowVisibilityState_8"))
                                    ? data.value(QStringLiteral("locationWindowVisibilityState_8"))
                                    : data.value(QStringLiteral("locationWindowVisibilityState"));
    if (integerOf(visibility).value_or(0) != 0 && !context.fromTray) {
        const QVariant radius = data.value(QStringLiteral("selectionRadius"));
        views.restoreShownMap(data.value(QStringLiteral("isFilterUIVisible")).toBool(),
                              radius.isValid() && !radius.isNull() ? std::optional(radius.toDouble()) : std::nullopt);
    }
}
