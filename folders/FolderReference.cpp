#include "folders/FolderReference.h"

#include <QtCore/QFile>

#include <sys/stat.h>

namespace {

std::optional<struct stat> statOf(const QString& path) {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return info;
}

} // namespace

std::optional<FolderReference> FolderReference::forPath(const QString& path) {
    const auto info = statOf(path);
    if (!info) {
        return std::nullopt;
    }
    return FolderReference(path, static_cast<uint64_t>(info->st_dev), static_cast<uint64_t>(info->st_ino));
}

QString FolderReference::resolvedPath() const {
    const auto info = statOf(m_path);
    if (!info || static_cast<uint64_t>(info->st_dev) != m_device || static_cast<uint64_t>(info->st_ino) != m_inode) {
        return {};
    }
    return m_path;
}
