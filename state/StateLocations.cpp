#include "state/StateLocations.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

StateLocations::Members StateLocations::quitTimeMembers(const QString& supportFolder) {
    const QDir folder(supportFolder);
    Members members;
    members.folders = folder.filePath(kSavedFolders + kQuitTimeSuffix);
    members.additionalData = folder.filePath(kSavedAdditionalData + kQuitTimeSuffix);
    members.thumbs = folder.filePath(kSavedThumbs + kQuitTimeSuffix);
    return members;
}

StateLocations::Members StateLocations::packageMembers(const QString& packagePath) {
    const QDir folder(packagePath);
    return {folder.filePath(kSavedFolders),     folder.filePath(kSavedAdditionalData),
            folder.filePath(kSavedThumbs),      folder.filePath(kSavedThumbsLocations),
            folder.filePath(kSavedWindowsData), folder.filePath(kSavedTrayPreviewData),
            folder.filePath(kSavedPreviewImage)};
}

QString StateLocations::trayRoot(const QString& supportFolder) {
    if (supportFolder.isEmpty()) {
        return {};
    }
    const QString path = QDir(supportFolder).filePath(kTrayRootName);
    if (!QFileInfo(path).isDir()) {
        if (!QDir().mkdir(path)) {
            return {};
        }
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return path;
}

QString StateLocations::tempStateFolder(const QString& supportFolder) {
    return QDir(supportFolder).filePath(kTempStateFolderName);
}

QString StateLocations::packageName(const QDateTime& localTime) {
    return localTime.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + QLatin1Char('.') + kPackageExtension;
}

std::optional<QString> StateLocations::pathInsideTrayRoot(const QString& path, const QString& trayRoot) {
    const QString root = QFileInfo(trayRoot).canonicalFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (root.isEmpty() || canonical.isEmpty()) {
        return std::nullopt;
    }
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!canonical.startsWith(prefix) || canonical.size() == prefix.size()) {
        return std::nullopt;
    }
    return canonical.mid(prefix.size());
}

std::optional<QString> StateLocations::firstPackageInTray(const QStringList& paths, const QString& trayRoot) {
    for (const QString& path : paths) {
        if (pathInsideTrayRoot(path, trayRoot)) {
            return QFileInfo(path).canonicalFilePath();
        }
    }
    return std::nullopt;
}
