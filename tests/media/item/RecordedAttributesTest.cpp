#include "media/item/RecordedAttributeKeys.h"
#include "media/item/RecordedAttributes.h"
#include "media/item/RecordedFields.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QVariantList>

#include <utility>
#include <vector>

namespace {

using Key = RecordedFields::AttributeKey;

// The same spelling at another address: found by its text, not by the constant's address.
QString spelledAnew(const QString& key) { return QString(key.constData(), key.size()); }

std::vector<std::pair<QString, QVariant>> entriesOf(const RecordedAttributes& attributes) {
    std::vector<std::pair<QString, QVariant>> entries;
    attributes.forEach([&entries](const QString& key, const QVariant& value) { entries.emplace_back(key, value); });
    return entries;
}

std::vector<std::pair<QString, QVariant>> entriesOf(const QVariantMap& map) {
    std::vector<std::pair<QString, QVariant>> entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        entries.emplace_back(it.key(), it.value());
    }
    return entries;
}

}   // namespace

TEST(RecordedAttributesTest, AMapComesBackUnchangedAndIsWalkedInItsOwnOrder) {
    const std::vector<std::pair<const char*, QVariantMap>> cases = {
        {"empty", {}},
        {"known keys only",
         {{Key::kFileSize, QVariant::fromValue<quint64>(1234)},
          {Key::kExifDateTimeOriginalOffset, 40},
          {Key::kExifDateTimeOriginalData, QByteArray("2001:01:01 00:00:00", 20)},
          {Key::fieldTypeKey(Key::kTIFFDateTimeOffset), 2},
          {Key::kGPSLocation, QVariantMap{{"latitude_Offset", 300}}},
          {Key::kQtLocations, QVariantList{QVariantMap{{"offset", 10}}}},
          {QStringLiteral("relevantXmpInfos"), QVariantMap{}}}},
        {"keys of older archives between the known ones, and a value that is not valid",
         {{QStringLiteral("A first"), 1},
          {Key::kCr3XmpOffset, 7},
          {QStringLiteral("NSFileSizf"), QByteArray("beside a known key")},
          {Key::kFileSize, QVariant()},
          {QStringLiteral("singlePicModeDate"), 3},
          {QStringLiteral("zzz last"), QVariantList{}}}},
    };
    for (const auto& [name, map] : cases) {
        SCOPED_TRACE(name);
        const RecordedAttributes attributes = RecordedAttributes::fromMap(map);
        EXPECT_EQ(attributes.toMap(), map);
        EXPECT_EQ(entriesOf(attributes), entriesOf(map));
        EXPECT_EQ(attributes.isEmpty(), map.isEmpty());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            ASSERT_NE(attributes.find(spelledAnew(it.key())), nullptr) << it.key().toStdString();
            EXPECT_EQ(*attributes.find(spelledAnew(it.key())), it.value());
        }
    }
}

TEST(RecordedAttributesTest, ChangesByAnySpellingOfAKeyActAsOnAMap) {
    // The same changes made to a map and to the record, through the key constants and through copies spelled anew.
    struct Change {
        QString key;
        QVariant value;   // invalid with remove
        bool remove = false;
    };
    const QString layoutKey = RecordedFields::exifDates()[1].offsetTimeCountKey;
    const std::vector<Change> changes = {
        {Key::kTIFFDateTimeData, QByteArray("t")},
        {Key::kExifDateTimeOriginalData, QByteArray("e")},
        {spelledAnew(Key::kTIFFDateTimeData), QByteArray("t2")},
        {QStringLiteral("older"), 5},
        {layoutKey, 4},
        {Key::kFileSize, QVariant()},
        {Key::kExifDateTimeOriginalData, {}, true},
        {spelledAnew(layoutKey), 9},
        {QStringLiteral("older"), {}, true},
        {Key::kGPSDateStamp, {}, true},   // absent: nothing happens
        {spelledAnew(Key::kExifDateTimeOriginalData), QByteArray("e2")},
        {QStringLiteral("absent"), {}, true},
    };
    QVariantMap map;
    RecordedAttributes attributes;
    std::vector<RecordedAttributes> earlier;
    std::vector<QVariantMap> earlierMaps;
    for (const Change& change : changes) {
        earlier.push_back(attributes);
        earlierMaps.push_back(map);
        if (change.remove) {
            map.remove(change.key);
            attributes.remove(change.key);
        } else {
            map.insert(change.key, change.value);
            attributes.insert(change.key, change.value);
        }
        ASSERT_EQ(attributes.toMap(), map) << change.key.toStdString();
        EXPECT_EQ(attributes.contains(change.key), map.contains(change.key));
        EXPECT_EQ(attributes.value(spelledAnew(change.key)), map.value(change.key));
    }
    // A copy keeps what the record held when it was taken.
    for (size_t i = 0; i < earlier.size(); ++i) {
        EXPECT_EQ(earlier[i].toMap(), earlierMaps[i]) << i;
    }
}

TEST(RecordedAttributesTest, TheBytesBesideAnOffsetAreFoundForKnownAndOlderKeys) {
    const RecordedAttributes attributes = RecordedAttributes::fromMap({
        {Key::kExifDateTimeOriginalOffset, 40},
        {Key::kExifDateTimeOriginalData, QByteArray("exif")},
        {Key::kXmpHeaderStartOffset, 90},
        {QStringLiteral("xmpHeaderStartData"), QByteArray("kept aside")},
        {QStringLiteral("olderOffset"), 12},
        {QStringLiteral("olderData"), QByteArray("older")},
        {QStringLiteral("offset"), 3},
        {QStringLiteral("data"), QByteArray("plain")},
        {Key::kTIFFDateTimeOffset, 70},
    });
    const std::vector<std::pair<QString, QVariant>> cases = {
        {Key::kExifDateTimeOriginalOffset, QByteArray("exif")},
        {spelledAnew(Key::kExifDateTimeOriginalOffset), QByteArray("exif")},
        {Key::kXmpHeaderStartOffset, QByteArray("kept aside")},
        {QStringLiteral("olderOffset"), QByteArray("older")},
        {QStringLiteral("offset"), QByteArray("plain")},
        {Key::kTIFFDateTimeOffset, QVariant()},   // no bytes recorded
        {Key::kExifDateTimeOriginalData, QVariant()},   // names no offset
        {QStringLiteral("olderData"), QVariant()},
    };
    for (const auto& [key, bytes] : cases) {
        SCOPED_TRACE(key.toStdString());
        const QVariant* found = attributes.bytesBeside(key);
        EXPECT_EQ(found != nullptr, bytes.isValid());
        if (found != nullptr) {
            EXPECT_EQ(*found, bytes);
        }
    }
}
