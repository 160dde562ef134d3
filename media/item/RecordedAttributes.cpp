// A media item's record of its file, held by field: the known keys by number, any other by name.

#include "media/item/RecordedAttributes.h"

#include "media/item/RecordedAttributeKeys.h"
#include "media/item/RecordedFields.h"

#include <QtCore/QHash>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <map>

namespace {

using Key = RecordedFields::AttributeKey;

// The bytes key that pairs with an offset key, by the records' own rule; null for a key that names no offset.
QString bytesKeyFor(const QString& key) {
    if (key == QLatin1String("offset")) {
        return QStringLiteral("data");
    }
    return key.endsWith(QLatin1String("Offset")) ? key.chopped(6) + QLatin1String("Data") : QString();
}

class KeyTable {
public:
    KeyTable() {
        const QString* const offsetsWithLayout[] = {
            &Key::kExifDateTimeOriginalOffset,  &Key::kExifOffsetTimeOriginalOffset,
            &Key::kExifDateTimeDigitizedOffset, &Key::kExifOffsetTimeDigitizedOffset,
            &Key::kTIFFDateTimeOffset,          &Key::kTIFFOffsetTimeOffset,
        };
        std::vector<QString> keys = {
            Key::kFileSize,
            Key::kFileCreationDate,
            Key::kFileModificationDate,
            Key::kExifDateTimeOriginalOffset,
            Key::kExifDateTimeOriginalData,
            Key::kExifOffsetTimeOriginalOffset,
            Key::kExifOffsetTimeOriginalData,
            Key::kExifDateTimeDigitizedOffset,
            Key::kExifDateTimeDigitizedData,
            Key::kExifOffsetTimeDigitizedOffset,
            Key::kExifOffsetTimeDigitizedData,
            Key::kTIFFDateTimeOffset,
            Key::kTIFFDateTimeData,
            Key::kTIFFOffsetTimeOffset,
            Key::kTIFFOffsetTimeData,
            Key::kXmpDateInfos,
            Key::kXmpHeaderStartOffset,
            Key::kCr3XmpOffset,
            Key::kGPSTimeStamp,
            Key::kGPSDateStamp,
            Key::kGPSLocation,
            Key::kGPSLocationXmp,
            Key::kQTMvhdCreaDateOffset,
            Key::kQTMvhdCreaDateData,
            Key::kQTMvhdModDateOffset,
            Key::kQTMvhdModDateData,
            Key::kQTMetaDateOffset,
            Key::kQTMetaDateData,
            Key::kRiffCreaDateOffset,
            Key::kRiffCreaDateData,
            Key::kRiffCreaDateString,
            Key::kQtLocations,
            Key::kGPSTrackLocation,
            Key::kGPSTrackLocationOLD,
            Key::kGPSTrackHAcc,
            Key::kLocationISO6709Data,
            Key::kLocationISO6709Offset,
            Key::kLocationHAccuracyData,
            Key::kLocationHAccuracyOffset,
            QStringLiteral("relevantXmpInfos"),
        };
        for (const QString* offset : offsetsWithLayout) {
            keys.push_back(Key::fieldTypeKey(*offset));
            keys.push_back(Key::fieldCountKey(*offset));
        }
        std::sort(keys.begin(), keys.end());
        if (keys.size() > 64) {
            std::abort();   // a number is a bit of the record's presence mask
        }
        m_keys.reserve(keys.size());
        for (const QString& key : keys) {
            m_byName.insert(key, static_cast<int>(m_keys.size()));
            m_keys.push_back(key);
            addAddress(m_keys.back());
        }
        for (const QString& key : m_keys) {
            const QString partner = bytesKeyFor(key);
            m_partnerNames.push_back(partner);
            m_partners.push_back(partner.isNull() ? -1 : m_byName.value(partner, -1));
        }
        // The save's table spells the layout keys anew: its copies are known by their address too.
        for (const RecordedFields::ExifDate& row : RecordedFields::exifDates()) {
            for (const QString* key :
                 {&row.dateTypeKey, &row.dateCountKey, &row.offsetTimeTypeKey, &row.offsetTimeCountKey}) {
                addAddress(*key);
            }
        }
    }

    [[nodiscard]] int idOf(const QString& key) const {
        const QChar* at = key.constData();
        for (size_t i = slotOf(at);; i = (i + 1) % m_byAddress.size()) {
            const Slot& slot = m_byAddress[i];
            if (slot.at == nullptr) {
                break;
            }
            if (slot.at == at && slot.size == key.size()) {
                return slot.id;
            }
        }
        return m_byName.value(key, -1);
    }

    [[nodiscard]] const QString& key(int id) const { return m_keys[static_cast<size_t>(id)]; }
    [[nodiscard]] int partner(int id) const { return m_partners[static_cast<size_t>(id)]; }
    [[nodiscard]] const QString& partnerName(int id) const { return m_partnerNames[static_cast<size_t>(id)]; }

private:
    struct Slot {
        const QChar* at = nullptr;
        qsizetype size = 0;
        int id = -1;
    };

    static size_t slotOf(const QChar* at) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(at) * 0x9E3779B97F4A7C15ULL) >> 56);
    }

    // A key's spelling stays where it is while the key (or the table's copy of it) lives, and the table's copies
    // live as long as the program: the same address and length is the same spelling.
    void addAddress(const QString& key) {
        const int id = m_byName.value(key, -1);
        for (size_t i = slotOf(key.constData());; i = (i + 1) % m_byAddress.size()) {
            Slot& slot = m_byAddress[i];
            if (slot.at == key.constData() && slot.size == key.size()) {
                return;
            }
            if (slot.at == nullptr) {
                slot = {key.constData(), key.size(), id};
                return;
            }
        }
    }

    std::vector<QString> m_keys;   // in the order of their spelling
    std::vector<int> m_partners;
    std::vector<QString> m_partnerNames;
    QHash<QString, int> m_byName;
    std::array<Slot, 256> m_byAddress{};
};

const KeyTable& table() {
    static const KeyTable kTable;
    return kTable;
}

}   // namespace

RecordedAttributes::RecordedAttributes() : d(new Data) {}

const QString& RecordedAttributes::knownKey(int id) { return table().key(id); }

int RecordedAttributes::idOf(const QString& key) { return table().idOf(key); }

int RecordedAttributes::rankOf(int id) const { return std::popcount(d->present & ((uint64_t{1} << id) - 1)); }

RecordedAttributes RecordedAttributes::fromMap(const QVariantMap& map) {
    RecordedAttributes attributes;
    Data& data = *attributes.d;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (const int id = idOf(it.key()); id >= 0) {
            // The map's order is the known keys' order: each comes after those before it.
            data.present |= uint64_t{1} << id;
            data.values.push_back(it.value());
        } else {
            data.others.insert(data.others.cend(), it.key(), it.value());
        }
    }
    return attributes;
}

QVariantMap RecordedAttributes::toMap() const {
    // The entries come in key order: each goes in at the end of the tree, without a search.
    std::map<QString, QVariant> map;
    forEach([&map](const QString& key, const QVariant& value) { map.emplace_hint(map.cend(), key, value); });
    return QVariantMap(std::move(map));
}

const QVariant* RecordedAttributes::find(const QString& key) const {
    const Data& data = *d;
    if (const int id = idOf(key); id >= 0) {
        return (data.present & (uint64_t{1} << id)) != 0 ? &data.values[static_cast<size_t>(rankOf(id))] : nullptr;
    }
    const auto found = data.others.constFind(key);
    return found != data.others.cend() ? &*found : nullptr;
}

bool RecordedAttributes::isEmpty() const { return d->present == 0 && d->others.isEmpty(); }

void RecordedAttributes::insert(const QString& key, QVariant value) {
    const int id = idOf(key);
    if (id < 0) {
        d->others.insert(key, std::move(value));
        return;
    }
    const uint64_t bit = uint64_t{1} << id;
    const auto at = static_cast<size_t>(rankOf(id));
    Data& data = *d;
    if ((data.present & bit) != 0) {
        data.values[at] = std::move(value);
        return;
    }
    data.present |= bit;
    data.values.insert(data.values.begin() + static_cast<std::ptrdiff_t>(at), std::move(value));
}

void RecordedAttributes::remove(const QString& key) {
    const int id = idOf(key);
    if (id < 0) {
        if (d->others.contains(key)) {
            d->others.remove(key);
        }
        return;
    }
    const uint64_t bit = uint64_t{1} << id;
    if ((d->present & bit) == 0) {
        return;
    }
    const auto at = static_cast<size_t>(rankOf(id));
    Data& data = *d;
    data.present &= ~bit;
    data.values.erase(data.values.begin() + static_cast<std::ptrdiff_t>(at));
}

const QVariant* RecordedAttributes::bytesBeside(const QString& offsetKey) const {
    const int id = idOf(offsetKey);
    if (id < 0) {
        const QString bytesKey = bytesKeyFor(offsetKey);
        return bytesKey.isNull() ? nullptr : find(bytesKey);
    }
    if (const int partner = table().partner(id); partner >= 0) {
        const Data& data = *d;
        return (data.present & (uint64_t{1} << partner)) != 0 ? &data.values[static_cast<size_t>(rankOf(partner))]
                                                              : nullptr;
    }
    const QString& bytesKey = table().partnerName(id);
    if (bytesKey.isNull()) {
        return nullptr;
    }
    const auto found = d->others.constFind(bytesKey);
    return found != d->others.cend() ? &*found : nullptr;
}
