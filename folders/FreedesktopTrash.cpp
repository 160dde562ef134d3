#include "folders/FreedesktopTrash.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<dev_t> deviceOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return info.st_dev;
}

// "$topdir/.Trash" counts only as a real directory with the sticky bit: anyone could plant another one.
bool isSharedTrashDirectory(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return false;
    }
    return S_ISDIR(info.st_mode) && (info.st_mode & S_ISVTX) != 0;
}

} // namespace

QString FreedesktopTrash::homeTrashPath() {
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    // XDG base directories ignore a relative value.
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome)) {
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    }
    return QDir::cleanPath(dataHome + QStringLiteral("/Trash"));
}

QString FreedesktopTrash::topDirectoryOf(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const auto device = canonical.isEmpty() ? std::nullopt : deviceOf(canonical);
    if (!device) {
        return {};
    }
    QString top = canonical;
    while (top != QStringLiteral("/")) {
        const QString parent = QFileInfo(top).path();
        if (deviceOf(parent) != device) {
            break;
        }
        top = parent;
    }
    return top;
}

QStringList FreedesktopTrash::trashDirectoriesFor(const QString& path) {
    return trashDirectoriesFor(homeTrashPath(), topDirectoryOf(path));
}

QStringList FreedesktopTrash::trashDirectoriesFor(const QString& homeTrash, const QString& topDirectory) {
    QStringList candidates{homeTrash};
    if (!topDirectory.isEmpty()) {
        const QString uid = QString::number(::getuid());
        const QString shared = QDir(topDirectory).filePath(QStringLiteral(".Trash"));
        if (isSharedTrashDirectory(shared)) {
            candidates.append(QDir(shared).filePath(uid));
        }
        candidates.append(QDir(topDirectory).filePath(QStringLiteral(".Trash-") + uid));
    }
    QStringList existing;
    for (const QString& candidate : candidates) {
        const QString canonical = QFileInfo(candidate).canonicalFilePath();
        if (!canonical.isEmpty() && QFileInfo(canonical).isDir() && !existing.contains(canonical)) {
            existing.append(canonical);
        }
    }
    return existing;
}

bool FreedesktopTrash::containsPath(const QString& path) {
    return isInsideTrash(path, homeTrashPath(), topDirectoryOf(path));
}

bool FreedesktopTrash::isInsideTrash(const QString& path, const QString& homeTrash, const QString& topDirectory) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty()) {
        return false;
    }
    const QStringList trashes = trashDirectoriesFor(homeTrash, topDirectory);
    return std::any_of(trashes.cbegin(), trashes.cend(), [&canonical](const QString& trash) {
        return canonical.startsWith(trash.endsWith(u'/') ? trash : trash + u'/');
    });
}
