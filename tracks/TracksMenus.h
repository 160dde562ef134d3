#pragma once

#include "sidebar/FolderMenus.h"
#include "media/item/TrackLink.h"

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>
#include <vector>

// The tracks list's context menu as data: which items show, their titles and what each acts on, decided when the
// menu opens. Every item names its tracks by key (a row number would point at another track once the rows change
// while the menu is open: an import ending, an undo).
namespace tracks_menu {

enum Tag : int {
    kRestoreTime = 8,
    kEditTime = 9,
    kLink = 10,
    kUnlink = 11,
    kRemove = 20,
    kSelectAll = 30,
    kHighlightMenu = 40,
    kLinkMenu = 50,
    kShow = 100,
    kShowWithFolders = 101,
    kSelectMedium = 110,
    kSelectMediumWithFolders = 111,
};

// One track of a self-built submenu: its key, its text and whether it is the visible track.
struct TrackEntry {
    QString key;
    QString title;
    bool visible = false;
};

struct Facts {
    // The list is the minimised one-row form over the map.
    bool minimised = false;
    // The list has tracks (not only the group row).
    bool hasTracks = false;
    // The track the show and select items name, and whether it is the visible track; allIn: every open folder that
    // links it is a member of the shown folder (or none links it).
    std::optional<QString> focusKey;
    bool focusIsVisible = false;
    bool focusAllIn = true;
    // The tracks the commands act on (the clicked row outside the selection, else the selection), in row order, and
    // how many of them are valid.
    QStringList affected;
    int activeCount = 0;
    // A row was clicked outside a selection: the time edit stays with the selection.
    bool clickedOutsideSelection = false;
    // The linked track keys of each member of the shown folder; compound: the shown folder is a compound folder.
    std::vector<std::optional<QSet<QString>>> memberLinks;
    bool compound = false;
    // Affected tracks with a correction.
    int corrected = 0;
    // The link submenu: the imported tracks not linked to the shown folder (empty with show-all on); the highlight
    // submenu: the rows' tracks (minimised form only).
    std::vector<TrackEntry> unlinkedTracks;
    std::vector<TrackEntry> rowTracks;
};

// The title of the link (prefix "trackLink_add_") or unlink ("trackLink_remove_") item for tracks T and folders F;
// single: fewer than two rows are affected.
[[nodiscard]] QString linkTitle(const QString& prefix, int tracks, int folders, bool single, bool compound);

// The context menu. Items that act carry their tracks' keys: a string for one track, a string list for the affected
// tracks.
[[nodiscard]] sidebar::MenuModel contextMenu(const Facts& facts);

// The keys an item carries.
[[nodiscard]] QStringList keysOf(const QVariant& represented);

// --- The media menus' link submenu: whether the selected media take their positions from the folder's tracks.
// A selected medium as the submenu sees it: it has a location of its own, how it is linked to the folder's tracks,
// and whether its linking is prevented.
struct MediumLink {
    bool ownLocation = false;
    TrackLink linkType = TrackLink::Unlinked;
    bool prevented = false;
};
// Items by tag: 0 the hint, 1 link, 2 the submenu of 0 (link, ignoring media with their own location) and 1 (link,
// replacing their own locations), 3 unlink. Hidden items are left out; an item without a command is disabled. The
// commands name the link kind of LOTController::updateStateLink by their tag argument.
struct MediaLinkItem {
    int tag = 0;
    QString title;
    std::optional<CommandId> command;
    int kind = 0;   // the link kind the command passes
    int state = 0;   // 0 off, 1 on, -1 mixed
    std::vector<MediaLinkItem> submenu;
};
// linkedTracks: the number of tracks linked to the shown folder.
[[nodiscard]] std::vector<MediaLinkItem> mediaLinkMenu(const std::vector<MediumLink>& selection, int linkedTracks);

}   // namespace tracks_menu
