#pragma once

#include "shell/sidebar/FolderImporter.h"
#include "shell/sidebar/OpenFoldersInfo.h"

#include "folders/OpenFoldersHub.h"
#include "platform/NotificationCenter.h"

#include <QtCore/QHash>

#include <functional>
#include <vector>

class ImportBookkeeping;
class MyDroppedFolders;
class StaticAlerts;
class UndoRestoration;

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

// The application controller as the collection reaches it: the import silence ends through the bookkeeping, and
// the blocking flag is the controller's.
class CollectionHub : public OpenFoldersHub {
public:
    CollectionHub(ImportBookkeeping& bookkeeping, StaticAlerts& alerts, std::function<bool()> isAppBlocked)
        : m_bookkeeping(bookkeeping), m_alerts(alerts), m_isAppBlocked(std::move(isAppBlocked)) {}
    void resumeImports() override;
    [[nodiscard]] bool isAppBlocked() const override { return m_isAppBlocked && m_isAppBlocked(); }
    void showTempStatus(const QString& text) override {
        if (m_showTempStatus) {
            m_showTempStatus(text);
        }
    }
    void setTempStatusShower(std::function<void(const QString&)> show) { m_showTempStatus = std::move(show); }
    // Closing folders take their undo steps with them.
    void setUndoRestoration(UndoRestoration* undo) { m_undoRestoration = undo; }
    void clearUndoRedoFromFolder(MySingleFolder& folder) override;
    void clearAllFromAllFolders() override;
    // A closing folder takes its undo steps and its items' warnings with it.
    void deleteFolder(MySingleFolder& folder) override;
    // The register of the items with a warning.
    void removeFolderFromStaticAlerts(MySingleFolder& folder) override;
    void delayedValidateAlerts() override;
    void validateAlerts() override;
    void validateStaticAlertsForFolder(MySingleFolder& folder) override;

private:
    ImportBookkeeping& m_bookkeeping;
    StaticAlerts& m_alerts;
    std::function<bool()> m_isAppBlocked;
    std::function<void(const QString&)> m_showTempStatus;
    UndoRestoration* m_undoRestoration = nullptr;
};
