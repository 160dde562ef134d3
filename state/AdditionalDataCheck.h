#pragma once

#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <cstdint>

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

    // Whether the system zone differs from the one the state was saved in: by the stored zone identifier when the
    // state has one, else by the offset at 2016-01-02 03:04:05 UTC ("secondsFromGMTForDate").
    [[nodiscard]] static bool systemZoneDiffers(const QVariantMap& data, const QString& systemZoneId,
                                                int64_t systemSecondsFromGMTForDate);
};
