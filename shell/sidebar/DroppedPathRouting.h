#pragma once

#include "sidebar/SidebarDrop.h"

#include <QtCore/QStringList>

#include <vector>

struct DroppedItem;

// The one way of files and folders dragged in from outside (onto the sidebar, the strips, the grid or the map): what
// a drop may bring (open folders by canonical path, state packages and a blocked application refuse), and where it
// goes: media to the open folders, GPX tracks to the tracks list (after the import of the media dropped with them).
class DroppedPathRouting {
public:
    class Host {
    public:
        // A sheet, modal alert or the thumb date view is up; media can be added all the same.
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        [[nodiscard]] virtual bool isAddingImportPossible() const = 0;
        // The import takes nothing now: it is blocked and no import can be added.
        [[nodiscard]] virtual bool isImportRefused() const = 0;
        // The open folders: their paths and whether each holds the whole folder.
        [[nodiscard]] virtual std::vector<sidebar::OpenFolderFacts> openFolders() const = 0;
        // The drop item of a path; none for what cannot be opened.
        [[nodiscard]] virtual std::optional<DroppedItem> dropItem(const QString& path) const = 0;
        // The items go to the open folders (and their import), onto the shelf with `addingToShelf`.
        virtual void openInFolders(const std::vector<DroppedItem>& items, bool addingToShelf) = 0;
        // The GPX files go to the tracks list.
        virtual void openTracks(const QStringList& paths) = 0;
        // The GPX files dropped with media go to the tracks list once the imports the drop started have ended, so
        // that those of an imported folder link to it.
        virtual void openTracksAfterImports(const QStringList& paths) = 0;
        virtual void beep() = 0;

    protected:
        ~Host() = default;
    };

    explicit DroppedPathRouting(Host& host) : m_host(host) {}

    // What a drop is judged by (acceptsSidebarDrop).
    [[nodiscard]] sidebar::SidebarDropContext dropContext() const;
    // Opens what the paths hold; false when none of them can be opened.
    bool openDroppedPaths(const QStringList& paths, bool addingToShelf);

private:
    Host& m_host;
};
