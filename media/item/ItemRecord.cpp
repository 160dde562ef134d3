// The record of what a media item's file looked like when it was read, behind its one lock.

#include "media/item/ItemRecord.h"

#include "media/item/RecordedAttributeKeys.h"
#include "media/readers/TimestampCodecs.h"

#include <atomic>

namespace {

using Key = RecordedFields::AttributeKey;
using platform::Bytes;

Bytes bytesIn(const RecordedAttributes& attributes, const QString& key) {
    const QVariant* found = attributes.find(key);
    return found != nullptr && found->isValid() ? found->toByteArray() : Bytes();
}

}   // namespace

uint64_t ItemRecord::nextVersion() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

QVariantMap ItemRecord::singlePicAttributes() const {
    std::lock_guard lock(m_mutex);
    return m_attributes.toMap();
}

void ItemRecord::setSinglePicAttributes(const QVariantMap& attributes) {
    RecordedAttributes record = RecordedAttributes::fromMap(attributes);
    std::lock_guard lock(m_mutex);
    m_version = nextVersion();
    m_attributes = std::move(record);
}

RecordedAttributes ItemRecord::attributes() const {
    std::lock_guard lock(m_mutex);
    return m_attributes;
}

QVariant ItemRecord::picAttributeForKey(const QString& key) const {
    std::lock_guard lock(m_mutex);
    return m_attributes.value(key);
}

void ItemRecord::setPicAttribute(const QVariant& value, const QString& key) {
    std::lock_guard lock(m_mutex);
    m_version = nextVersion();
    // Setting no value removes the key, so that absent fields never linger as invalid entries.
    if (!value.isValid()) {
        m_attributes.remove(key);
        return;
    }
    m_attributes.insert(key, value);
}

void ItemRecord::removePicAttributeForKey(const QString& key) {
    std::lock_guard lock(m_mutex);
    m_version = nextVersion();
    m_attributes.remove(key);
}

void ItemRecord::setPicAttributes(const QVariantMap& values, const QStringList& removed) {
    std::lock_guard lock(m_mutex);
    m_version = nextVersion();
    for (const QString& key : removed) {
        m_attributes.remove(key);
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it->isValid()) {
            m_attributes.insert(it.key(), *it);
        } else {
            m_attributes.remove(it.key());
        }
    }
}

RecordedStamp ItemRecord::recordedStamp(const QString& dateDataKey, const QString& offsetTimeDataKey) const {
    std::lock_guard lock(m_mutex);
    return {bytesIn(m_attributes, dateDataKey), clockOffsetTimeIn(m_attributes, offsetTimeDataKey)};
}

Bytes ItemRecord::clockOffsetTime(const QString& ownOffsetTimeDataKey) const {
    // Asked many times per item: the record is looked at under one lock.
    std::lock_guard lock(m_mutex);
    return clockOffsetTimeIn(m_attributes, ownOffsetTimeDataKey);
}

Bytes ItemRecord::clockOffsetTimeIn(const RecordedAttributes& attributes, const QString& ownOffsetTimeDataKey) {
    if (!ownOffsetTimeDataKey.isNull()) {
        if (Bytes own = bytesIn(attributes, ownOffsetTimeDataKey); !own.isNull()) {
            return own;
        }
    }
    for (const QString* key :
         {&Key::kExifOffsetTimeOriginalData, &Key::kExifOffsetTimeDigitizedData, &Key::kTIFFOffsetTimeData}) {
        // A blank or damaged offset time names no clock.
        if (Bytes clock = bytesIn(attributes, *key); TimestampCodecs::secondsFromOffsetData(clock)) {
            return clock;
        }
    }
    return Bytes();
}
