#include "state/StateArchives.h"

#include <algorithm>
#include <span>

namespace {

const QString kFoldersKey = QStringLiteral("folders");
const QString kRecordsKey = QStringLiteral("records");
const QString kNumberKey = QStringLiteral("number");
const QString kCountKey = QStringLiteral("count");
const QString kDataKey = QStringLiteral("data");
const QString kPathsKey = QStringLiteral("paths");
const QString kItemCountsKey = QStringLiteral("itemCounts");
const QString kAdditionalDataKey = QStringLiteral("additionalData");

// The folder's number from its key: decimal digits only, no sign, no leading zero, below the limit.
std::optional<int64_t> folderNumber(const QString& key) {
    if (key.isEmpty() || key.size() > 6 || (key.size() > 1 && key.front() == QLatin1Char('0'))) {
        return std::nullopt;
    }
    int64_t number = 0;
    for (const QChar c : key) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return std::nullopt;
        }
        number = number * 10 + (c.unicode() - '0');
    }
    return number < SavedFolders::kMaxFolders ? std::optional<int64_t>(number) : std::nullopt;
}

}   // namespace

void SavedFolderRecord::encode(platform::KeyedArchiver& out) const {
    out.encodeInt64(number, kNumberKey);
    out.encodeInt64(count, kCountKey);
    out.encodeBytes(data, kDataKey);
}

std::shared_ptr<SavedFolderRecord> SavedFolderRecord::decode(platform::KeyedUnarchiver& in) {
    auto record = std::make_shared<SavedFolderRecord>();
    record->number = in.decodeInt64ForKey(kNumberKey, -1);
    record->count = in.decodeInt64ForKey(kCountKey, -1);
    if (!in.containsValueForKey(kDataKey)) {
        in.failDecoding(platform::ArchiveError::Malformed, kDataKey);
        return nullptr;
    }
    record->data = in.decodeBytesForKey(kDataKey);
    if (record->count < 1 || record->count > SavedFolders::kMaxFolders || record->number < 0 ||
        record->number >= record->count) {
        in.failDecoding(platform::ArchiveError::OutOfRange, kNumberKey);
        return nullptr;
    }
    return in.hasFailed() ? nullptr : record;
}

void SavedFolders::encode(platform::KeyedArchiver& out) const {
    // The records live while the archiver writes them: it knows objects by their addresses.
    std::vector<SavedFolderRecord> records(folders.size());
    std::vector<const platform::Archivable*> pointers;
    pointers.reserve(folders.size());
    size_t i = 0;
    for (const auto& [number, data] : folders) {
        records[i].number = number;
        records[i].count = int64_t(folders.size());
        records[i].data = data;
        pointers.push_back(&records[i]);
        ++i;
    }
    out.encodeObjectArray(std::span<const platform::Archivable* const>(pointers), kRecordsKey);
    QVariantList pathList;
    for (const auto& [number, data] : folders) {
        pathList.append(paths.contains(number) ? paths.at(number) : QString());
    }
    out.encodeValue(pathList, kPathsKey);
    if (!itemCounts.empty()) {
        QVariantList countList;
        for (const auto& [number, data] : folders) {
            countList.append(QVariant::fromValue<qint64>(itemCounts.contains(number) ? itemCounts.at(number) : -1));
        }
        out.encodeValue(countList, kItemCountsKey);
    }
}

std::shared_ptr<SavedFolders> SavedFolders::decode(platform::KeyedUnarchiver& in) {
    auto saved = std::make_shared<SavedFolders>();
    if (in.containsValueForKey(kRecordsKey)) {
        const auto records =
            in.decodeObjectArrayForKey<SavedFolderRecord>(kRecordsKey, platform::FailedElements::KeepAsNull);
        if (!records || int64_t(records->size()) > kMaxFolders) {
            in.failDecoding(platform::ArchiveError::Malformed, kRecordsKey);
            return nullptr;
        }
        saved->count = int64_t(records->size());
        // The paths only name folders: a list that does not fit is left aside.
        if (const std::optional<QVariantList> pathList = in.decodeListForKey(kPathsKey);
            pathList && pathList->size() == qsizetype(records->size())) {
            for (qsizetype i = 0; i < pathList->size(); ++i) {
                if (pathList->at(i).typeId() == QMetaType::QString) {
                    saved->paths.emplace(int64_t(i), pathList->at(i).toString());
                }
            }
        }
        // The counts too: a list that does not fit, or a count that cannot be one, is left aside.
        if (const std::optional<QVariantList> countList = in.decodeListForKey(kItemCountsKey);
            countList && countList->size() == qsizetype(records->size())) {
            for (qsizetype i = 0; i < countList->size(); ++i) {
                const QVariant& count = countList->at(i);
                if (count.typeId() == QMetaType::LongLong && count.toLongLong() >= 0 &&
                    count.toLongLong() <= kMaxItemsPerFolder) {
                    saved->itemCounts.emplace(int64_t(i), count.toLongLong());
                }
            }
        }
        for (size_t i = 0; i < records->size(); ++i) {
            const auto& record = (*records)[i];
            if (!record) {
                saved->lost.push_back(int64_t(i));   // the unarchiver named its failure
                continue;
            }
            if (record->number != int64_t(i) || record->count != saved->count) {
                in.failDecoding(platform::ArchiveError::InconsistentGraph,
                                QStringLiteral("%1[%2]").arg(kRecordsKey).arg(i));
                return nullptr;
            }
            saved->folders.emplace(record->number, record->data);
        }
        return saved;
    }
    const std::optional<QVariantMap> map = in.decodeMapForKey(kFoldersKey);
    if (!map) {
        in.failDecoding(platform::ArchiveError::Malformed, kFoldersKey);
        return nullptr;
    }
    for (auto it = map->cbegin(); it != map->cend(); ++it) {
        const std::optional<int64_t> number = folderNumber(it.key());
        if (!number) {
            in.failDecoding(platform::ArchiveError::OutOfRange, kFoldersKey + QLatin1Char('.') + it.key());
            return nullptr;
        }
        if (it.value().typeId() != QMetaType::QByteArray) {
            in.failDecoding(platform::ArchiveError::TypeMismatch, kFoldersKey + QLatin1Char('.') + it.key());
            return nullptr;
        }
        saved->folders.emplace(*number, it.value().toByteArray());
    }
    saved->count = int64_t(saved->folders.size());
    return saved;
}

platform::ArchiveClasses SavedFolders::archiveClasses() {
    platform::ArchiveClasses classes;
    classes.allow<SavedFolders>(kClassName);
    classes.allow<SavedFolderRecord>(SavedFolderRecord::kClassName);
    return classes;
}

namespace {

// The folders of records found without their root: the count most of them carry, each number once, in order.
std::shared_ptr<SavedFolders> fromRecords(const std::vector<std::shared_ptr<SavedFolderRecord>>& records) {
    std::map<int64_t, int> votes;
    for (const auto& record : records) {
        ++votes[record->count];
    }
    const int64_t count = std::max_element(votes.cbegin(), votes.cend(), [](const auto& a, const auto& b) {
                              return a.second < b.second;
                          })->first;
    auto saved = std::make_shared<SavedFolders>();
    saved->count = count;
    for (const auto& record : records) {
        if (record->count == count) {
            saved->folders.emplace(record->number, record->data);   // a repeated number keeps the first
        }
    }
    for (int64_t number = 0; number < count; ++number) {
        if (!saved->folders.contains(number)) {
            saved->lost.push_back(number);
        }
    }
    return saved;
}

}   // namespace

std::shared_ptr<SavedFolders> SavedFolders::read(platform::Bytes data, platform::ArchiveFailure& failure) {
    std::vector<std::shared_ptr<SavedFolderRecord>> records;
    {
        platform::KeyedUnarchiver unarchiver(data, archiveClasses());
        if (std::shared_ptr<SavedFolders> root = unarchiver.decodeRootObject<SavedFolders>()) {
            return root;
        }
        failure = unarchiver.failures().empty()
                      ? platform::ArchiveFailure{platform::ArchiveError::Malformed, -1, QString(),
                                                 QLatin1StringView(platform::KeyedArchiver::kTopKey)}
                      : unarchiver.failures().front();
        records = unarchiver.decodeUnreachedObjects<SavedFolderRecord>(SavedFolderRecord::kClassName);
    }
    if (records.empty()) {
        records = platform::KeyedUnarchiver::salvagedObjects<SavedFolderRecord>(std::move(data), archiveClasses(),
                                                                                SavedFolderRecord::kClassName);
    }
    return records.empty() ? nullptr : fromRecords(records);
}

void SavedAdditionalData::encode(platform::KeyedArchiver& out) const {
    out.encodeValue(additionalData, kAdditionalDataKey);
}

std::shared_ptr<SavedAdditionalData> SavedAdditionalData::decode(platform::KeyedUnarchiver& in) {
    std::optional<QVariantMap> map = in.decodeMapForKey(kAdditionalDataKey);
    if (!map) {
        in.failDecoding(platform::ArchiveError::Malformed, kAdditionalDataKey);
        return nullptr;
    }
    auto saved = std::make_shared<SavedAdditionalData>();
    saved->additionalData = std::move(*map);
    return saved;
}

platform::ArchiveClasses SavedAdditionalData::archiveClasses() {
    platform::ArchiveClasses classes;
    classes.allow<SavedAdditionalData>(kClassName);
    return classes;
}

QString describeArchiveFailure(const platform::ArchiveFailure& failure) {
    QString text = platform::archiveErrorName(failure.error);
    if (failure.objectId >= 0) {
        text += QStringLiteral(" in object %1").arg(failure.objectId);
    }
    if (!failure.className.isEmpty()) {
        text += QStringLiteral(" (%1)").arg(failure.className);
    }
    if (!failure.key.isEmpty()) {
        text += QStringLiteral(", key %1").arg(failure.key);
    }
    return text;
}
