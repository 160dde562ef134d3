#pragma once

#include "media/EditMode.h"
#include "timeline/source/ShownSource.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <memory>
#include <vector>

class MediaFolder;
class MySinglePic;

// One entry of the quick-selection menu as data. An entry whose selection needs the folder to switch to editing
// its media one by one gets a twin right after it (isAlternate, titled "(*) ...") that carries the action.
struct QuickSelectionMenuEntry {
    int64_t tag = 0;
    QString title;
    QString action;   // empty: the entry does nothing (shown disabled)
    bool hidden = false;
    bool isAlternate = false;
    bool isSeparator = false;
    int indentation = 0;
    QVariant represented;   // a camera or lens text, an orientation number
    std::shared_ptr<const PicSet> pics;   // the media the entry selects (file types)
    std::vector<QuickSelectionMenuEntry> submenu;
    bool hasSubmenu = false;
    // Why an entry without action is off, or what its twin does first (switch the folder's edit mode); shown as
    // the entry's tool tip. Empty: none.
    QString toolTip;
};

// What the menu reads besides the media.
struct QuickSelectionMenuFacts {
    bool isAppBlocked = false;
    EditMode editMode = EditMode::Folder;   // of the selected folder
    bool hasUnsavedChanges = false;   // the selected folder's, ignoring errors and fixed dates
    bool isCompound = false;
    int64_t multiSelectionCount = 0;
    int64_t customSelectionCount = 0;
    bool shouldDiffCamerasBySerialNumber = true;
    bool shouldDiffLensesBySerialNumber = true;
    QString searchText;   // the search bar's active search over media names; empty: no search
    bool usesMetricSystem = true;   // the radius entries' units
    // The timeline's main item belongs to the selected folder and has a location (the radius entries centre on it).
    bool isMainItemLocatedInSelectedFolder = false;
};

namespace quick_selection_menu {

// A selection of n media can be made as things are: not blocked, and one medium or a folder edited one by one.
[[nodiscard]] bool isQuickSelectionPossibleForCount(const QuickSelectionMenuFacts& facts, int64_t count);
// A selection could be made after the folder switches to editing one by one.
[[nodiscard]] bool isQuickSelectionWithModeChangePossible(const QuickSelectionMenuFacts& facts);
// The count written with the locale's grouping separators.
[[nodiscard]] QString numString(int64_t count);
// The title without a trailing highlight mark " (*)"; a title without one stays as it is.
[[nodiscard]] QString removeHighlight(const QString& title);
[[nodiscard]] QString addHighlight(const QString& title);

// The whole menu over the shown media of the selected folder in timeline order (`using`).
[[nodiscard]] std::vector<QuickSelectionMenuEntry> build(const std::vector<MySinglePic*>& pics,
                                                         const MediaFolder* folder,
                                                         const QuickSelectionMenuFacts& facts);

// The radius of a location entry (tags 10 to 14) in metres: 100 m to 100 km, or 500 ft to 100 mi; 0 for any other tag.
[[nodiscard]] double distanceForTag(int64_t tag, bool metric);
// The radius as the entry shows it, in the locale's numbers ("1 km", "0.5 mi"); empty for any other tag.
[[nodiscard]] QString distanceTitleForTag(int64_t tag, bool metric);

// Two neighbours in timeline order with the same sort date to the whole second.
[[nodiscard]] bool areThereIdenticalTimesIn(const std::vector<MySinglePic*>& sorted);

}   // namespace quick_selection_menu
