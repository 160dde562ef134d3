#pragma once

#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <optional>
#include <vector>

// The additional data of a saved state as the restore may use it: every key is one the state stores, of the kind
// it stores, and every position names something that exists. Item indexes lie in [0, item count) (-1 where the
// key allows none), folder indexes in [0, folder count); the jump markers are five entries, each null or an item
// index; a random order is a permutation of all items; widths and positions are finite and not negative; a filter
// predicate is rebuilt by StoredFilter. A key that does not hold is left out (and named in `dropped`), so the
// restore treats it as absent.
class AdditionalDataCheck {
public:
    // Always 903 in what this version writes.
    static constexpr int64_t kStateVersion = 903;
    // The system zone's identifier at saving time; the offset key alone cannot tell two zones with the same winter
    // offset apart.
    static inline const QString kSystemTimeZoneIdKey = QStringLiteral("systemTimeZoneId");

    struct Checked {
        QVariantMap data;
        QStringList dropped;   // "key: why"
    };
    [[nodiscard]] static Checked checked(const QVariantMap& data, int64_t itemCount, int64_t folderCount);

    // Where the saved positions stand in a state restored without some of its folders or items: for each saved
    // item and folder its restored index, or -1 when it did not come back. When a lost folder's item count is not
    // known, `items` ends before that folder's items and `itemsKnown` is false: every later item counts as lost.
    struct SavedPositions {
        std::vector<int64_t> items;
        std::vector<int64_t> folders;
        bool itemsKnown = true;
        int64_t restoredItems = 0;

        [[nodiscard]] std::optional<int64_t> item(int64_t saved) const;
        [[nodiscard]] std::optional<int64_t> folder(int64_t saved) const;
        // The number of saved items positions may name: all of them when known, else any.
        [[nodiscard]] int64_t savedItemBound() const;
    };
    // The same check against the saved counts, then every position moved to where it stands now: positions that
    // did not come back leave index sets and lists, a single one becomes -1 (none), a jump marker null; a random
    // order is kept over the items that came back when they all are known, else dropped. Keys without positions
    // are kept as they are.
    [[nodiscard]] static Checked checked(const QVariantMap& data, const SavedPositions& positions);

    // Whether the system zone differs from the one the state was saved in: by the stored zone identifier when the
    // state has one, else by the offset at 2016-01-02 03:04:05 UTC ("secondsFromGMTForDate").
    [[nodiscard]] static bool systemZoneDiffers(const QVariantMap& data, const QString& systemZoneId,
                                                int64_t systemSecondsFromGMTForDate);
};
