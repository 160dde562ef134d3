#include "shell/sidebar/ImportFollowing.h"

#include "shell/datetime/SystemZoneFollowing.h"
#include "shell/sidebar/FolderOpening.h"
#include "shell/sidebar/FolderOutlinePlace.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/timeline/ShownSourceRebuilding.h"
#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"

#include "folders/DroppedItem.h"
#include "folders/MySingleFolder.h"
#include "media/thumbs/ThumbsController.h"
#include "tracks/LOTController.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>

#include <utility>

ImportBookkeeping::Peers ImportFollowing::peers() {
    ImportBookkeeping::Peers peers;
    peers.setStandardBlocked = [this](bool blocked) { m_host.setIsStandardBlocked(blocked); };
    peers.importStateChanged = [this] { importStateChanged(); };
    peers.currentDropKeys = [] {
        // Ctrl stands where the design has Command, the Meta key where it has Control.
        const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
        return ImportHub::DropKeys{held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
                                   held.testFlag(Qt::MetaModifier), held.testFlag(Qt::AltModifier)};
    };
    peers.openFolderCount = [this] { return m_host.openFolderCount(); };
    peers.hasSelectedFolder = [this] { return m_host.selectedFolder() != nullptr; };
    peers.selectFolder = [this](MySingleFolder& folder) { m_host.outline().selectAfterImport(folder.sfFolderPath()); };
    peers.processProjects = [this](const QStringList& paths, int64_t type) {
        m_host.processProjects(paths, type == 1);
    };
    // The import hands its items to the thumbnail service and holds its automatic building back while it runs.
    peers.increaseLiveThumbBlock = [this](bool express) {
        if (express) {
            m_host.shownSource().expressImportStarted();
        }
        m_host.thumbsController().increaseLiveThumbBlock(express);
    };
    peers.decreaseLiveThumbBlock = [this](bool express) {
        if (express) {
            m_host.shownSource().expressImportEnded();
        }
        m_host.thumbsController().decreaseLiveThumbBlock(express);
    };
    peers.checkThumbs = [this] { m_host.thumbsController().checkThumbs(); };
    peers.addImageWithoutThumb = [this](MySinglePic& pic) { m_host.thumbsController().addImageWithoutThumb(pic); };
    peers.isThumbCachePurged = [this] { return m_host.thumbsController().isThumbCachePurged(); };
    peers.setIsThumbCachePurged = [this](bool purged) { m_host.thumbsController().setIsThumbCachePurged(purged); };
    peers.systemTimeZoneDidChange = [this] { m_host.zoneFollowing().handleChangeAfterImports(); };
    // GPX files the open folders were given with media (not through a drop), or found in a folder, go to the tracks
    // list; no map exists yet to open.
    peers.processSingleImportedGpxs = [this](const std::vector<DroppedItem>& items) {
        QStringList paths;
        for (const DroppedItem& item : items) {
            paths.append(item.path);
        }
        m_host.tracks()->processSingleImportedGpxs(paths);
    };
    peers.processImportedGpxs = [this](MySingleFolder& folder) { m_host.tracks()->processImportedGpxs(&folder); };
    peers.didAddTrack = [this] {
        LOTController* tracks = m_host.tracks();
        return tracks && tracks->takeDidAddTrack();
    };
    peers.openMap = [this] { m_host.openMapForImport(); };
    return peers;
}

void ImportFollowing::importStateChanged() {
    m_host.refreshImportProgress();
    // The last folder's end arrives before the count of folders in import returns to 0.
    const FolderOpening& opening = m_host.folderOpening();
    if (!m_host.importBookkeeping().isImporting() && opening.importer() && !opening.isImporting()) {
        if (MainWindow* window = m_host.mainWindow()) {
            window->statusStrip()->clearProgress();
        }
        m_host.refreshStatusBar();
    }
    m_host.revalidateMenus();
    // The strips hide their pictures while an import runs and show them again after it.
    for (MyTimelineView* strip : m_host.timelineStrips()) {
        strip->redrawAll();
    }
    openTracksIfIdle();
}

void ImportFollowing::openTracksAfterImports(const QStringList& paths) {
    m_tracksAfterImports.append(paths);
    QTimer::singleShot(0, &m_context, [this] {
        if (!m_host.isSheetUp()) {
            openTracksIfIdle();
        }
    });
}

void ImportFollowing::openTracksIfIdle() {
    const ImportBookkeeping& imports = m_host.importBookkeeping();
    if (m_tracksAfterImports.isEmpty() || imports.isImporting() || imports.isImportInProgress()) {
        return;
    }
    const QStringList tracks = std::exchange(m_tracksAfterImports, QStringList());
    LOTController* list = m_host.tracks();
    if (list && m_host.openFolderCount() > 0) {
        list->processSingleImportedGpxs(tracks);
    }
}
