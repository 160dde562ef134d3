#include "state/AdditionalDataCheck.h"

#include "state/StoredFilter.h"

#include "platform/Date.h"
#include "platform/IndexSet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <span>

namespace {

using platform::IndexSet;

enum class Kind : uint8_t {
    Integer,   // any integer
    ItemIndex,   // -1 or an item's index
    FolderIndex,   // -1 (none selected) or a folder's index
    Length,   // a finite number, not negative
    Boolean,
    Text,
    TextOrNull,
    DateOrNull,
    ItemIndexes,   // index set of items
    FolderIndexes,   // index set of folders
    FolderIndexList,   // list of folder indexes, or null
    Markers,   // five entries, each null or an item index
    Permutation,   // every item once, or null
    MapOrNull,
    ListOrNull,
    Scalar,   // a text or a number, as stored
    Filter,   // StoredFilter, or null
    SubTimelines,   // none or one description of the second timeline
};

struct KeyRule {
    const char* key;
    Kind kind;
};

// Every key of the additional data, with what it holds.
constexpr KeyRule kRules[] = {
    {"stateVersion", Kind::Integer},
    {"stateAtQuitType", Kind::Integer},
    {"splitAtQuitType", Kind::Integer},
    {"tlvViewWidth", Kind::Length},
    {"tlvCompleteWidth", Kind::Length},
    {"tlvXtraScrollAreaWidth", Kind::Length},
    {"tlvScrollPosition", Kind::Length},
    {"selectedFolderIndex", Kind::FolderIndex},
    {"selectedCompoundFoldersIndexSet", Kind::FolderIndexes},
    {"picSelectionCurrentIndex", Kind::ItemIndex},
    {"altThumbToCenterIndex", Kind::ItemIndex},
    {"selectedThumbsIndexSet", Kind::ItemIndexes},
    {"selectedThumbsCompoundIndexSet", Kind::ItemIndexes},
    {"isPicInfoPopoverShown", Kind::Boolean},
    {"markedPhotosToSave", Kind::Markers},
    {"isSearchOpen", Kind::Boolean},
    {"searchCategory", Kind::Integer},
    {"searchString", Kind::TextOrNull},
    {"isThumbDateViewActive", Kind::Boolean},
    {"tdvDate", Kind::DateOrNull},
    {"tdvRememberedElementCalUnit", Kind::Integer},
    {"randomIndexes", Kind::Permutation},
    {"fspRestoreSettings", Kind::MapOrNull},
    {"fspLocalRestoreSettings", Kind::MapOrNull},
    {"locationWindowVisibilityState_8", Kind::Integer},
    {"locationWindowVisibilityState", Kind::Integer},
    {"locationOwnWindowVisible", Kind::Boolean},
    {"locationCamera", Kind::MapOrNull},
    {"visibleTrackKey", Kind::Text},
    {"locationPrevListIndexes", Kind::FolderIndexList},
    {"selectionRadius", Kind::Length},
    {"isFilterUIVisible", Kind::Boolean},
    {"cachedThumbSizeMode", Kind::Scalar},
    {"isEmptyCachesOptionVisible", Kind::Boolean},
    {"trayExpertBookmarkAndChanges", Kind::ListOrNull},
    {"filterPredicate", Kind::Filter},
    {"filterSelectionsAndLockState", Kind::MapOrNull},
    {"filterExpandedState2", Kind::MapOrNull},
    {"isAnySidebarFilterActive", Kind::Boolean},
    {"folderDisplayType", Kind::Integer},
    {"camLensDisplayType", Kind::Integer},
    {"areFiltersCombined", Kind::Boolean},
    {"ratingFilterSelectedOption", Kind::Integer},
    {"secondsFromGMTForDate", Kind::Integer},
    {"indexOfFirstResponderedTL", Kind::Integer},
    {"subTLs", Kind::SubTimelines},
    {"selectionListPrefs", Kind::MapOrNull},
    {"userDataCurrentState", Kind::MapOrNull},
    {"importedTracks", Kind::ListOrNull},
    {"systemTimeZoneId", Kind::Text},
    {"savedThumbsCount", Kind::Integer},
};

// The second timeline's description.
constexpr KeyRule kSubTimelineRules[] = {
    {"subTLIsShelf", Kind::Boolean},
    {"subTLShelfSourceIndexSet", Kind::ItemIndexes},
    {"tlv_subCompleteWidth", Kind::Length},
    {"tlvScrollPosition", Kind::Length},
    {"picSelectionCurrentIndex", Kind::ItemIndex},
    {"altThumbToCenterIndex", Kind::ItemIndex},
    {"selectedThumbsIndexSet", Kind::ItemIndexes},
    {"selectedThumbsCompoundIndexSet", Kind::ItemIndexes},
};

std::optional<int64_t> integerOf(const QVariant& value) {
    if (value.typeId() == QMetaType::LongLong) {
        return value.toLongLong();
    }
    return std::nullopt;
}

bool isIndex(const QVariant& value, int64_t count) {
    const std::optional<int64_t> index = integerOf(value);
    return index && *index >= 0 && *index < count;
}

// -1 stands for none.
bool isIndexOrNone(const QVariant& value, int64_t count) { return integerOf(value) == -1 || isIndex(value, count); }

bool indexSetFits(const QVariant& value, int64_t count) {
    if (value.metaType() != QMetaType::fromType<IndexSet>()) {
        return false;
    }
    const IndexSet set = value.value<IndexSet>();
    return set.isEmpty() || set.ranges().back().end() <= uint64_t(count);
}

struct Counts {
    int64_t items;
    int64_t folders;
};

QVariantMap checkedMap(const QVariantMap& data, std::span<const KeyRule> rules, const Counts& counts,
                       const QString& prefix, QStringList& dropped);

// The value as it may be kept; none when it does not hold what its key stores.
std::optional<QVariant> checkedValue(const QVariant& value, Kind kind, const Counts& counts, const QString& key,
                                     QStringList& dropped) {
    const bool isNull = !value.isValid();
    switch (kind) {
    case Kind::Integer:
        return integerOf(value) ? std::optional(value) : std::nullopt;
    case Kind::ItemIndex:
        return isIndexOrNone(value, counts.items) ? std::optional(value) : std::nullopt;
    case Kind::FolderIndex:
        return isIndexOrNone(value, counts.folders) ? std::optional(value) : std::nullopt;
    case Kind::Length: {
        if (value.typeId() != QMetaType::Double && value.typeId() != QMetaType::LongLong) {
            return std::nullopt;
        }
        const double number = value.toDouble();
        return std::isfinite(number) && number >= 0 ? std::optional(QVariant(number)) : std::nullopt;
    }
    case Kind::Boolean:
        return value.typeId() == QMetaType::Bool ? std::optional(value) : std::nullopt;
    case Kind::Text:
        return value.typeId() == QMetaType::QString ? std::optional(value) : std::nullopt;
    case Kind::TextOrNull:
        return isNull || value.typeId() == QMetaType::QString ? std::optional(value) : std::nullopt;
    case Kind::DateOrNull:
        return isNull || value.metaType() == QMetaType::fromType<platform::Date>() ? std::optional(value)
                                                                                   : std::nullopt;
    case Kind::ItemIndexes:
        return indexSetFits(value, counts.items) ? std::optional(value) : std::nullopt;
    case Kind::FolderIndexes:
        return indexSetFits(value, counts.folders) ? std::optional(value) : std::nullopt;
    case Kind::FolderIndexList: {
        if (isNull) {
            return value;
        }
        if (value.typeId() != QMetaType::QVariantList) {
            return std::nullopt;
        }
        for (const QVariant& element : value.toList()) {
            if (!isIndex(element, counts.folders)) {
                return std::nullopt;
            }
        }
        return value;
    }
    case Kind::Markers: {
        if (value.typeId() != QMetaType::QVariantList || value.toList().size() != 5) {
            return std::nullopt;
        }
        for (const QVariant& element : value.toList()) {
            if (element.isValid() && !isIndex(element, counts.items)) {
                return std::nullopt;
            }
        }
        return value;
    }
    case Kind::Permutation: {
        if (isNull) {
            return value;
        }
        if (value.typeId() != QMetaType::QVariantList || value.toList().size() != counts.items) {
            return std::nullopt;
        }
        std::vector<bool> seen(size_t(counts.items), false);
        for (const QVariant& element : value.toList()) {
            if (!isIndex(element, counts.items) || seen[size_t(element.toLongLong())]) {
                return std::nullopt;
            }
            seen[size_t(element.toLongLong())] = true;
        }
        return value;
    }
    case Kind::MapOrNull:
        return isNull || value.typeId() == QMetaType::QVariantMap ? std::optional(value) : std::nullopt;
    case Kind::ListOrNull:
        return isNull || value.typeId() == QMetaType::QVariantList ? std::optional(value) : std::nullopt;
    case Kind::Scalar:
        return value.typeId() == QMetaType::QString || value.typeId() == QMetaType::LongLong ||
                       value.typeId() == QMetaType::Double
                   ? std::optional(value)
                   : std::nullopt;
    case Kind::Filter:
        if (isNull) {
            return value;
        }
        return StoredFilter::checked(value);
    case Kind::SubTimelines: {
        if (value.typeId() != QMetaType::QVariantList || value.toList().size() > 1) {
            return std::nullopt;
        }
        QVariantList checked;
        for (const QVariant& element : value.toList()) {
            if (element.typeId() != QMetaType::QVariantMap) {
                return std::nullopt;
            }
            checked.append(checkedMap(element.toMap(), kSubTimelineRules, counts, key + QLatin1Char('.'), dropped));
        }
        return QVariant(checked);
    }
    }
    return std::nullopt;
}

QVariantMap checkedMap(const QVariantMap& data, std::span<const KeyRule> rules, const Counts& counts,
                       const QString& prefix, QStringList& dropped) {
    QVariantMap kept;
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        const KeyRule* rule = nullptr;
        for (const KeyRule& candidate : rules) {
            if (it.key() == QLatin1StringView(candidate.key)) {
                rule = &candidate;
                break;
            }
        }
        if (!rule) {
            dropped.append(QStringLiteral("%1%2: not a key of the state").arg(prefix, it.key()));
            continue;
        }
        if (std::optional<QVariant> value = checkedValue(it.value(), rule->kind, counts, prefix + it.key(), dropped)) {
            kept.insert(it.key(), *value);
        } else {
            dropped.append(QStringLiteral("%1%2: a value of another kind or out of range").arg(prefix, it.key()));
        }
    }
    return kept;
}

using Positions = AdditionalDataCheck::SavedPositions;

QVariant indexValue(int64_t index) { return QVariant::fromValue<qint64>(index); }

QVariantMap movedMap(const QVariantMap& data, std::span<const KeyRule> rules, const Positions& positions,
                     const QString& prefix, QStringList& dropped);

// A checked value with its saved positions moved to the restored ones; none when nothing of it can stand.
std::optional<QVariant> movedValue(const QVariant& value, Kind kind, const Positions& positions, const QString& key,
                                   QStringList& dropped) {
    const auto movedSet = [&value](const auto& move) {
        IndexSet set;
        for (const uint64_t index : value.value<IndexSet>()) {
            if (const std::optional<int64_t> now = move(int64_t(index))) {
                set.insert(uint64_t(*now));
            }
        }
        return QVariant::fromValue(set);
    };
    const auto item = [&positions](int64_t index) { return positions.item(index); };
    const auto folder = [&positions](int64_t index) { return positions.folder(index); };
    switch (kind) {
    case Kind::ItemIndex:
    case Kind::FolderIndex: {
        const int64_t index = value.toLongLong();
        if (index < 0) {
            return value;
        }
        return indexValue((kind == Kind::ItemIndex ? item(index) : folder(index)).value_or(-1));
    }
    case Kind::ItemIndexes:
        return movedSet(item);
    case Kind::FolderIndexes:
        return movedSet(folder);
    case Kind::FolderIndexList:
    case Kind::Markers:
    case Kind::Permutation: {
        if (!value.isValid()) {
            return value;
        }
        QVariantList list;
        for (const QVariant& element : value.toList()) {
            const std::optional<int64_t> now =
                !element.isValid()
                    ? std::nullopt
                    : (kind == Kind::FolderIndexList ? folder(element.toLongLong()) : item(element.toLongLong()));
            if (now) {
                list.append(indexValue(*now));
            } else if (kind == Kind::Markers) {
                list.append(QVariant());
            }
        }
        // A random order must still hold every item once.
        if (kind == Kind::Permutation && (!positions.itemsKnown || list.size() != positions.restoredItems)) {
            return std::nullopt;
        }
        return QVariant(list);
    }
    case Kind::SubTimelines: {
        QVariantList list;
        for (const QVariant& element : value.toList()) {
            list.append(movedMap(element.toMap(), kSubTimelineRules, positions, key + QLatin1Char('.'), dropped));
        }
        return QVariant(list);
    }
    default:
        return value;
    }
}

QVariantMap movedMap(const QVariantMap& data, std::span<const KeyRule> rules, const Positions& positions,
                     const QString& prefix, QStringList& dropped) {
    QVariantMap kept;
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&it](const KeyRule& r) { return it.key() == QLatin1StringView(r.key); });
        if (std::optional<QVariant> value = movedValue(it.value(), rule->kind, positions, prefix + it.key(), dropped)) {
            kept.insert(it.key(), *value);
        } else {
            dropped.append(QStringLiteral("%1%2: it names items that did not come back").arg(prefix, it.key()));
        }
    }
    return kept;
}

}   // namespace

std::optional<int64_t> AdditionalDataCheck::SavedPositions::item(int64_t saved) const {
    if (saved < 0 || saved >= int64_t(items.size()) || items[size_t(saved)] < 0) {
        return std::nullopt;
    }
    return items[size_t(saved)];
}

std::optional<int64_t> AdditionalDataCheck::SavedPositions::folder(int64_t saved) const {
    if (saved < 0 || saved >= int64_t(folders.size()) || folders[size_t(saved)] < 0) {
        return std::nullopt;
    }
    return folders[size_t(saved)];
}

int64_t AdditionalDataCheck::SavedPositions::savedItemBound() const {
    return itemsKnown ? int64_t(items.size()) : std::numeric_limits<int64_t>::max();
}

AdditionalDataCheck::Checked AdditionalDataCheck::checked(const QVariantMap& data, int64_t itemCount,
                                                          int64_t folderCount) {
    Checked result;
    result.data = checkedMap(data, kRules, Counts{itemCount, folderCount}, QString(), result.dropped);
    return result;
}

AdditionalDataCheck::Checked AdditionalDataCheck::checked(const QVariantMap& data, const SavedPositions& positions) {
    Checked result;
    const QVariantMap valid = checkedMap(
        data, kRules, Counts{positions.savedItemBound(), int64_t(positions.folders.size())}, QString(), result.dropped);
    result.data = movedMap(valid, kRules, positions, QString(), result.dropped);
    return result;
}

bool AdditionalDataCheck::systemZoneDiffers(const QVariantMap& data, const QString& systemZoneId,
                                            int64_t systemSecondsFromGMTForDate) {
    const QVariant zoneId = data.value(kSystemTimeZoneIdKey);
    if (zoneId.typeId() == QMetaType::QString && !zoneId.toString().isEmpty()) {
        return zoneId.toString() != systemZoneId;
    }
    const QVariant offset = data.value(QStringLiteral("secondsFromGMTForDate"));
    return offset.typeId() == QMetaType::LongLong && offset.toLongLong() != systemSecondsFromGMTForDate;
}
