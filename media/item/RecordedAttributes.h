#pragma once

#include <QtCore/QSharedData>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <bit>
#include <cstdint>
#include <vector>

// A media item's record of its file as it was read (keys in media/item/RecordedAttributeKeys.h), held by field. The
// keys an item records are known ahead: each has a number, and a key is found by the address of its spelling (the
// key constants, and copies of them) before its spelling is looked at, so asking for a field compares no text. Keys
// outside that set, which an older archive may hold, are kept aside by name. The record converts to and from the map
// the archive stores without changing a key or a value either way. Copies share their contents until one changes.
class RecordedAttributes {
public:
    RecordedAttributes();

    [[nodiscard]] static RecordedAttributes fromMap(const QVariantMap& map);
    [[nodiscard]] QVariantMap toMap() const;

    // The value under the key; null (find) or an invalid value (value) when the key is absent.
    [[nodiscard]] const QVariant* find(const QString& key) const;
    [[nodiscard]] QVariant value(const QString& key) const {
        const QVariant* found = find(key);
        return found != nullptr ? *found : QVariant();
    }
    [[nodiscard]] bool contains(const QString& key) const { return find(key) != nullptr; }
    [[nodiscard]] bool isEmpty() const;
    // Stores the value as it is, an invalid one too, as a map would.
    void insert(const QString& key, QVariant value);
    void remove(const QString& key);

    // Gives work(key, value) every entry, in the order of the keys' spelling (the order of the archive's map).
    template <typename F>
    void forEach(F&& work) const;

    // The entry of the bytes key that pairs with an offset key ("…Offset" with "…Data", "offset" with "data"); null
    // when there is none or the key names no offset.
    [[nodiscard]] const QVariant* bytesBeside(const QString& offsetKey) const;

    friend bool operator==(const RecordedAttributes& a, const RecordedAttributes& b) { return a.toMap() == b.toMap(); }

private:
    // A known key by its number (numbers follow the keys' spelling), and the number of a key (-1 for one not known).
    [[nodiscard]] static const QString& knownKey(int id);
    [[nodiscard]] static int idOf(const QString& key);
    [[nodiscard]] int rankOf(int id) const;

    struct Data : QSharedData {
        uint64_t present = 0;   // bit per known key
        std::vector<QVariant> values;   // of the present known keys, by number
        QVariantMap others;
    };
    QSharedDataPointer<Data> d;
};

template <typename F>
void RecordedAttributes::forEach(F&& work) const {
    const Data& data = *d;
    auto other = data.others.cbegin();
    size_t rank = 0;
    for (uint64_t present = data.present; present != 0; present &= present - 1) {
        const QString& key = knownKey(std::countr_zero(present));
        for (; other != data.others.cend() && other.key() < key; ++other) {
            work(other.key(), other.value());
        }
        work(key, data.values[rank++]);
    }
    for (; other != data.others.cend(); ++other) {
        work(other.key(), other.value());
    }
}
