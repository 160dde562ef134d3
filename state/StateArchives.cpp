#include "state/StateArchives.h"

namespace {

const QString kFoldersKey = QStringLiteral("folders");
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

} // namespace

void SavedFolders::encode(platform::KeyedArchiver& out) const {
    QVariantMap map;
    for (const auto& [number, data] : folders) {
        map.insert(QString::number(number), data);
    }
    out.encodeValue(map, kFoldersKey);
}

std::shared_ptr<SavedFolders> SavedFolders::decode(platform::KeyedUnarchiver& in) {
    const std::optional<QVariantMap> map = in.decodeMapForKey(kFoldersKey);
    if (!map) {
        in.failDecoding(platform::ArchiveError::Malformed, kFoldersKey);
        return nullptr;
    }
    auto saved = std::make_shared<SavedFolders>();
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
    return saved;
}

platform::ArchiveClasses SavedFolders::archiveClasses() {
    platform::ArchiveClasses classes;
    classes.allow<SavedFolders>(kClassName);
    return classes;
}

void SavedAdditionalData::encode(platform::KeyedArchiver& out) const { out.encodeValue(additionalData, kAdditionalDataKey); }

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
