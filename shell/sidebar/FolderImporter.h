#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>

// The import as the shell uses it: folder paths in; the folders with their media arrive in the open-folders
// collection, made on the import's own thread. The import subsystem implements it and the controller installs
// it; until then the shell says that opening folders is not available yet.
class FolderImporter {
public:
    virtual ~FolderImporter() = default;

    // Progress and the end of each folder, always reported on the main thread.
    struct Progress {
        QString folderPath;
        int64_t done = 0;   // entries of the folder handled so far
        int64_t total = 0;   // entries of the folder
    };
    struct Observer {
        std::function<void(const Progress&)> progress;
        // The folder is in the open-folders collection (ok), or could not be opened (error: a display text).
        std::function<void(const QString& folderPath, bool ok, const QString& error)> finished;
    };
    virtual void setObserver(Observer observer) = 0;

    // Starts importing the folders, in order; returns at once.
    virtual void importFolders(const QStringList& folderPaths) = 0;
    virtual void cancelImports() = 0;
    [[nodiscard]] virtual bool isImporting() const = 0;
};
