#pragma once

#include "shell/sidebar/FolderImporter.h"
#include "shell/sidebar/OpenFoldersInfo.h"

#include "platform/NotificationCenter.h"

#include <QtCore/QHash>

#include <functional>
#include <vector>

class ImportBookkeeping;
class MyDroppedFolders;

// The open-folders collection as the shell reads it: every open folder with its path, name, media count (0 while it
// is still loading), unsaved and disconnected state.
class CollectionFoldersInfo : public OpenFoldersInfo {
public:
    explicit CollectionFoldersInfo(const MyDroppedFolders& collection) : m_collection(collection) {}
    [[nodiscard]] std::vector<Folder> openFolders() const override;

private:
    const MyDroppedFolders& m_collection;
};

// The shell's importer over the collection's own import: the paths become drop items taken in like a drop, and the
// folders' progress notifications become the observer's progress, in units of the import's progress bar (two per
// entry of the folder and one for its completion). A folder is finished when its progress is cleared.
class CollectionImporter : public FolderImporter {
public:
    CollectionImporter(MyDroppedFolders& collection, ImportBookkeeping& bookkeeping);

    void setObserver(Observer observer) override { m_observer = std::move(observer); }
    void importFolders(const QStringList& folderPaths) override;
    void cancelImports() override;
    [[nodiscard]] bool isImporting() const override;

private:
    MyDroppedFolders& m_collection;
    ImportBookkeeping& m_bookkeeping;
    Observer m_observer;
    QHash<const void*, Progress> m_progress;
    std::vector<platform::ObserverToken> m_tokens;
};
