#include "shell/sidebar/DroppedPathRouting.h"

#include "folders/DroppedItem.h"
#include "state/StateLocations.h"

#include <QtCore/QFileInfo>

#include <algorithm>

namespace {

bool isTrack(const DroppedItem& item) {
    return !item.bookmarkData && QFileInfo(item.path).suffix().compare(QLatin1String("gpx"), Qt::CaseInsensitive) == 0;
}

}   // namespace

sidebar::SidebarDropContext DroppedPathRouting::dropContext() const {
    sidebar::SidebarDropContext context;
    context.isAppBlocked = m_host.isAppBlocked();
    context.isAddingImportPossible = m_host.isAddingImportPossible();
    // By canonical path: a link to an open folder, or its path with a trailing "/", is that folder.
    context.isOpenInFull = [this](const QString& path) {
        return sidebar::isOpenInFullByCanonicalPath(path, m_host.openFolders());
    };
    context.isPackage = [](const QString& path) {
        return QFileInfo(path).suffix() == StateLocations::kPackageExtension;
    };
    return context;
}

bool DroppedPathRouting::openDroppedPaths(const QStringList& paths, bool addingToShelf) {
    std::vector<DroppedItem> items;
    for (const QString& path : paths) {
        if (std::optional<DroppedItem> item = m_host.dropItem(path)) {
            items.push_back(std::move(*item));
        }
    }
    if (items.empty()) {
        return false;
    }
    if (!std::all_of(items.cbegin(), items.cend(), isTrack)) {
        // While the import takes nothing the open folders refuse the whole drop.
        if (m_host.isImportRefused()) {
            m_host.openInFolders(items, addingToShelf);
            return true;
        }
        std::vector<DroppedItem> media;
        QStringList tracks;
        for (DroppedItem& item : items) {
            if (isTrack(item)) {
                tracks.append(item.path);
            } else {
                media.push_back(std::move(item));
            }
        }
        m_host.openInFolders(media, addingToShelf);
        if (!tracks.isEmpty()) {
            m_host.openTracksAfterImports(tracks);
        }
        return true;
    }
    // Tracks alone go to the tracks list, which places the open folders' media by them: without open folders, or
    // while the application is blocked to imports, nothing is taken.
    if (m_host.isImportRefused() || m_host.openFolders().empty()) {
        m_host.beep();
        return true;
    }
    QStringList tracks;
    for (const DroppedItem& item : items) {
        tracks.append(item.path);
    }
    m_host.openTracks(tracks);
    return true;
}
