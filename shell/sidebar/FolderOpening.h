#pragma once

#include "shell/sidebar/FolderImporter.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

class MainWindow;

// Opening folders through the installed importer: File ▸ Open Folder's chooser (it starts in the folder chosen last)
// and paths from elsewhere; the status strip shows each folder's progress until the last one ends. Without an
// importer the user hears that opening folders is not available. Main thread.
class FolderOpening {
public:
    class Host {
    public:
        // The chooser is a sheet of the main window, which shows the progress in its status strip.
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        virtual void setIsStandardBlocked(bool blocked) = 0;
        virtual void showAlert(const QString& textKey) = 0;
        // The last folder of a folder chooser (a path setting).
        [[nodiscard]] virtual QString urlForKey(const QString& name) const = 0;
        virtual void setURLForKey(const QString& path, const QString& name) = 0;
        // After each folder's end: the import's progress in the sidebar, the status texts and the menus.
        virtual void importEnded() = 0;
        // After a start: the menus.
        virtual void revalidateMenus() = 0;

    protected:
        ~Host() = default;
    };

    explicit FolderOpening(Host& host) : m_host(host) {}
    FolderOpening(const FolderOpening&) = delete;
    FolderOpening& operator=(const FolderOpening&) = delete;

    // The importer the folders go through, reporting to this; none takes the feature away.
    void install(std::unique_ptr<FolderImporter> importer);
    [[nodiscard]] FolderImporter* importer() const { return m_importer.get(); }
    [[nodiscard]] bool isImporting() const { return m_importer && m_importer->isImporting(); }
    // The folder chooser of File ▸ Open Folder.
    void showOpenPanel();
    void open(const QStringList& folderPaths);

private:
    void progress(const FolderImporter::Progress& progress);
    void finished(const QString& folderPath, bool ok, const QString& error);

    Host& m_host;
    std::unique_ptr<FolderImporter> m_importer;
};
