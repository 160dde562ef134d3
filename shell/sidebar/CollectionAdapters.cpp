#include "shell/sidebar/CollectionAdapters.h"

#include "folders/DroppedItem.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/NotificationNames.h"

#include <QtCore/QFileInfo>

std::vector<OpenFoldersInfo::Folder> CollectionFoldersInfo::openFolders() const {
    std::vector<Folder> folders;
    for (MySingleFolder* folder : m_collection.droppedFolders()) {
        folders.push_back({folder->sfFolderPath(), folder->sfFolder(), std::max<int64_t>(0, folder->sfPics()),
                           folder->isUnsavedFolder(), folder->isDisconnected()});
    }
    return folders;
}

CollectionImporter::CollectionImporter(MyDroppedFolders& collection, ImportBookkeeping& bookkeeping)
    : m_collection(collection), m_bookkeeping(bookkeeping) {
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    const auto folderOf = [](const platform::Notification& n) { return n.objectAs<MediaFolder>(); };
    m_tokens.push_back(
        center.observe(notifications::kSetupProgressBar, [this, folderOf](const platform::Notification& n) {
            if (const MediaFolder* folder = folderOf(n)) {
                m_progress.insert(
                    n.object, {folder->sfFolderPath(), 0, n.userInfo.value(QStringLiteral("maximum")).toLongLong()});
                if (m_observer.progress) {
                    m_observer.progress(m_progress.value(n.object));
                }
            }
        }));
    m_tokens.push_back(center.observe(notifications::kAdvanceProgressBar, [this](const platform::Notification& n) {
        const auto found = m_progress.find(n.object);
        if (found == m_progress.end()) {
            return;
        }
        found->done =
            std::min<int64_t>(found->total, found->done + n.userInfo.value(QStringLiteral("units")).toLongLong());
        if (m_observer.progress) {
            m_observer.progress(*found);
        }
    }));
    m_tokens.push_back(
        center.observe(notifications::kClearProgressBar, [this, folderOf](const platform::Notification& n) {
            const Progress progress = m_progress.take(n.object);
            const MediaFolder* folder = folderOf(n);
            const auto* single = singleFolderOf(folder);
            const QString path = folder ? folder->sfFolderPath() : progress.folderPath;
            const bool reached = single && single->unlockedSecUrl().has_value();
            if (m_observer.finished) {
                m_observer.finished(path, reached, reached ? QString() : QStringLiteral("the folder cannot be read"));
            }
        }));
}

void CollectionImporter::importFolders(const QStringList& folderPaths) {
    std::vector<DroppedItem> items;
    for (const QString& path : folderPaths) {
        if (!QFileInfo::exists(path)) {
            if (m_observer.finished) {
                m_observer.finished(path, false, QStringLiteral("not found"));
            }
            continue;
        }
        if (std::optional<DroppedItem> item = MyDroppedFolders::pathAndBookmarkFromAccessable(path)) {
            items.push_back(std::move(*item));
        } else if (m_observer.finished) {
            m_observer.finished(path, false, QStringLiteral("not found"));
        }
    }
    if (!items.empty()) {
        m_collection.processDroppedFolders(items);
    }
}

void CollectionImporter::cancelImports() { m_collection.cancelImports(); }

bool CollectionImporter::isImporting() const { return m_bookkeeping.isImporting(); }
