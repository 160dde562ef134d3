#include "state/StateTrayStore.h"

#include "platform/FileMoves.h"
#include "state/StateLocations.h"

#include <QtCore/QDir>

QString StateTrayStore::newPackagePath(const QString& folder, const QDateTime& localTime) {
    const QDir dir(folder);
    const QString name = StateLocations::packageName(localTime);
    QString path = dir.filePath(name);
    const QString base = name.chopped(StateLocations::kPackageExtension.size() + 1);
    for (int number = 2; platform::FileMoves::existsNoFollow(path); ++number) {
        path = dir.filePath(QStringLiteral("%1 %2.%3").arg(base).arg(number).arg(StateLocations::kPackageExtension));
    }
    return path;
}

std::optional<QVariantMap> StateTrayStore::carriedUserData(const QVariantMap& oldData, const QVariantMap& currentData,
                                                           const QString& defaultTitle) {
    const auto pick = [&](const QString& key) {
        const QString old = oldData.value(key).toString();
        return !old.isEmpty() ? old : currentData.value(key).toString();
    };
    QVariantMap result;
    const QString name = pick(QStringLiteral("altFolderName"));
    if (!name.isEmpty() && name != defaultTitle) {
        result.insert(QStringLiteral("altFolderName"), name);
    }
    const QString notes = pick(QStringLiteral("additionalInfos"));
    if (!notes.isEmpty()) {
        result.insert(QStringLiteral("additionalInfos"), notes);
    }
    return result.isEmpty() ? std::nullopt : std::optional<QVariantMap>(result);
}

QString StateTrayStore::trayPath(const QString& fullPath, const QString& trayRoot) {
    const QString root = QDir::cleanPath(trayRoot);
    if (fullPath.size() < root.size() + 3 || !fullPath.startsWith(root + u'/')) {
        return fullPath;
    }
    return fullPath.mid(root.size() + 1);
}
