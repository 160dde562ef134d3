#include "state/StateTrayBookmark.h"
#include "platform/FileNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QVariantList>

#include <sys/stat.h>

#include <deque>
#include <utility>

namespace {

std::optional<std::pair<uint64_t, uint64_t>> identity(const QString& path) {
    struct stat info {};
    if (::lstat(platform::encodeFileName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino));
}

constexpr int kMaxDepth = 8;
constexpr int kMaxFolders = 10000;

}   // namespace

std::optional<StateTrayBookmark> StateTrayBookmark::make(const QString& path) {
    const auto id = identity(path);
    if (!id) {
        return std::nullopt;
    }
    StateTrayBookmark bookmark;
    bookmark.m_path = QDir::cleanPath(path);
    bookmark.m_device = id->first;
    bookmark.m_inode = id->second;
    return bookmark;
}

bool StateTrayBookmark::isInside(const QString& path, const QString& root) {
    const QString cleanRoot = QDir::cleanPath(root);
    const QString cleanPath = QDir::cleanPath(path);
    return !cleanRoot.isEmpty() && cleanPath.size() > cleanRoot.size() + 1 && cleanPath.startsWith(cleanRoot) &&
           cleanPath.at(cleanRoot.size()) == u'/';
}

std::optional<QString> StateTrayBookmark::resolve(const QString& trayRoot) {
    const auto sameFolder = [this](const QString& path) {
        const auto id = identity(path);
        return id && id->first == m_device && id->second == m_inode;
    };
    if (isInside(m_path, trayRoot) && sameFolder(m_path)) {
        return m_path;
    }
    // Moved or renamed: looked for breadth first inside the root.
    std::deque<std::pair<QString, int>> pending{{QDir::cleanPath(trayRoot), 0}};
    int visited = 0;
    while (!pending.empty() && visited < kMaxFolders) {
        auto [folder, depth] = pending.front();
        pending.pop_front();
        ++visited;
        const QStringList names =
            QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
        for (const QString& name : names) {
            const QString path = folder + u'/' + name;
            if (sameFolder(path)) {
                m_path = path;
                return m_path;
            }
            if (depth + 1 < kMaxDepth) {
                pending.emplace_back(path, depth + 1);
            }
        }
    }
    return std::nullopt;
}

QVariant StateTrayBookmark::toData() const {
    return QVariantList{m_path, QVariant::fromValue<qulonglong>(m_device), QVariant::fromValue<qulonglong>(m_inode)};
}

std::optional<StateTrayBookmark> StateTrayBookmark::fromData(const QVariant& data) {
    const QVariantList list = data.toList();
    if (list.size() != 3 || list.at(0).typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    bool deviceOk = false;
    bool inodeOk = false;
    StateTrayBookmark bookmark;
    bookmark.m_path = list.at(0).toString();
    bookmark.m_device = list.at(1).toULongLong(&deviceOk);
    bookmark.m_inode = list.at(2).toULongLong(&inodeOk);
    if (!deviceOk || !inodeOk || bookmark.m_path.isEmpty()) {
        return std::nullopt;
    }
    return bookmark;
}
