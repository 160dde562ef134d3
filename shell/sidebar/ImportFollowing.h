#pragma once

#include "folders/import/ImportBookkeeping.h"

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <vector>

class FolderOpening;
class FolderOutlinePlace;
class LOTController;
class MainWindow;
class MediaFolder;
class MyTimelineView;
class ShownSourceRebuilding;
class SystemZoneFollowing;
class ThumbsController;

// What the application does as the folders' import goes: the status strip, the menus and the strips follow its
// state, the imported folder is selected, the thumbnail service holds its automatic building back while it runs,
// tracks and state packages found go to their features, and the map opens for new tracks. Main thread (the
// thumbnail calls from any thread, as the service allows).
class ImportFollowing {
public:
    class Host {
    public:
        virtual void setIsStandardBlocked(bool blocked) = 0;
        [[nodiscard]] virtual ImportBookkeeping& importBookkeeping() const = 0;
        [[nodiscard]] virtual FolderOpening& folderOpening() const = 0;
        // The import's progress in the sidebar, the status texts and the menus, the strips.
        virtual void refreshImportProgress() = 0;
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        virtual void refreshStatusBar() = 0;
        virtual void revalidateMenus() = 0;
        [[nodiscard]] virtual std::vector<MyTimelineView*> timelineStrips() const = 0;
        [[nodiscard]] virtual int64_t openFolderCount() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual FolderOutlinePlace& outline() const = 0;
        // State packages: `onlyPackages` when nothing else came with them.
        virtual void processProjects(const QStringList& paths, bool onlyPackages) = 0;
        [[nodiscard]] virtual ShownSourceRebuilding& shownSource() const = 0;
        [[nodiscard]] virtual ThumbsController& thumbsController() const = 0;
        [[nodiscard]] virtual SystemZoneFollowing& zoneFollowing() const = 0;
        // The tracks list's model (made right after the bookkeeping).
        [[nodiscard]] virtual LOTController* tracks() const = 0;
        virtual void openMapForImport() = 0;
        // A sheet is up (an import's options wait for the user).
        [[nodiscard]] virtual bool isSheetUp() const = 0;

    protected:
        ~Host() = default;
    };

    explicit ImportFollowing(Host& host) : m_host(host) {}
    ImportFollowing(const ImportFollowing&) = delete;
    ImportFollowing& operator=(const ImportFollowing&) = delete;

    // The bookkeeping's peers, each reaching the host.
    [[nodiscard]] ImportBookkeeping::Peers peers();
    // GPX files dropped with media: to the tracks list once no import runs (the next pass when the drop started none
    // and no sheet waits), and only while a folder is open then.
    void openTracksAfterImports(const QStringList& paths);

private:
    void importStateChanged();
    void openTracksIfIdle();

    Host& m_host;
    QObject m_context;   // the next pass's look at the tracks ends with the object
    QStringList m_tracksAfterImports;
};
