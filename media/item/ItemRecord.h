#pragma once

#include "media/item/RecordedAttributes.h"
#include "media/item/RecordedStamp.h"
#include "platform/Bytes.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

#include <cstdint>
#include <mutex>
#include <utility>

// The record of what a media item's file looked like when it was read (singlePicAttributes): the bytes and absolute
// offsets of every date, offset-time and GPS field under the AttributeKey keys (media/item/RecordedAttributeKeys.h),
// the file's size and file-system dates. The verification compares against it, the save writes at its offsets, and
// the archive stores it whole, so its keys and value forms never change. It is held by field (RecordedAttributes) and
// becomes a map only for the archive. One lock guards the whole record: fields that belong together are set and read
// in one step. Part of a media item, which owns it.
class ItemRecord {
public:
    ItemRecord() = default;
    ItemRecord(const ItemRecord&) = delete;
    ItemRecord& operator=(const ItemRecord&) = delete;

    // Field bytes, offsets, size and file-system dates read from the file, as the archive stores them.
    [[nodiscard]] QVariantMap singlePicAttributes() const;
    void setSinglePicAttributes(const QVariantMap& attributes);
    // The record as it is now; later changes leave the copy as it was.
    [[nodiscard]] RecordedAttributes attributes() const;
    [[nodiscard]] QVariant picAttributeForKey(const QString& key) const;
    // Setting no value removes the key.
    void setPicAttribute(const QVariant& value, const QString& key);
    void removePicAttributeForKey(const QString& key);
    // Fields that belong together (a stamp with its offset time, a GPS time with its date) set in one step: a
    // reader sees all of them or none. The keys in `removed` go in the same step.
    void setPicAttributes(const QVariantMap& values, const QStringList& removed = {});
    // A recorded EXIF or TIFF stamp with the offset time it is read with (`clockOffsetTime`), read in one step;
    // null where not recorded.
    [[nodiscard]] RecordedStamp recordedStamp(const QString& dateDataKey, const QString& offsetTimeDataKey) const;
    // The offset time a recorded stamp is read with: its own (recorded under `ownOffsetTimeDataKey`), else the
    // camera clock's, the first readable of OffsetTimeOriginal, OffsetTimeDigitized and OffsetTime; null when the
    // file states none. A null key asks for the camera clock alone.
    [[nodiscard]] platform::Bytes clockOffsetTime(const QString& ownOffsetTimeDataKey) const;
    [[nodiscard]] static platform::Bytes clockOffsetTimeIn(const RecordedAttributes& attributes,
                                                           const QString& ownOffsetTimeDataKey);

    // Reads or changes the record in one step under its lock; `work` gets the record (const for a read).
    template <typename F>
    auto read(F&& work) const {
        std::lock_guard lock(m_mutex);
        return std::forward<F>(work)(std::as_const(m_attributes));
    }
    template <typename F>
    auto update(F&& work) {
        std::lock_guard lock(m_mutex);
        m_version = nextVersion();
        return std::forward<F>(work)(m_attributes);
    }

    // A number that no other record, nor this one before or after any change, has had (never 0): the same number,
    // the same record as it was.
    [[nodiscard]] uint64_t version() const {
        std::lock_guard lock(m_mutex);
        return m_version;
    }

private:
    mutable std::mutex m_mutex;
    RecordedAttributes m_attributes;
    uint64_t m_version = nextVersion();
    [[nodiscard]] static uint64_t nextVersion();
};
