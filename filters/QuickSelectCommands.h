#pragma once

#include "timeline/source/ShownSource.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <optional>
#include <vector>

class MediaFolder;
class MySinglePic;
class MyTimeline;

// The commands that select, among the shown media of the selected folder, every item with one property (keepers, a
// camera, a save error ...), the one operation through which they change the application-wide selection, and the
// folder's saved custom selection. Main thread.
class QuickSelectCommands {
public:
    struct Host {
        // The timeline that holds the application-wide selection, and the selected folder (none possible).
        std::function<MyTimeline&()> timeline;
        std::function<MediaFolder*()> selectedFolder;
        // Switches the selected folder to editing its media one by one (edit mode 2).
        std::function<void()> switchToSingleMode;
        // Refreshes the display of the single selection; a beep where a command cannot do what was asked.
        std::function<void()> updateSinglePicSelectionUI;
        std::function<void()> beep;
        // Where the selection shows (the grid while its selection mode shows, else the timeline): whether an item's
        // thumbnail is wholly on screen (none: every item counts as visible), and the point of the timeline the new
        // main item is looked for near (the middle of what the timeline shows, or the timeline middle of the item
        // under the middle of what the grid shows; none without a view).
        std::function<bool(MySinglePic*)> isFullyVisible;
        std::function<std::optional<double>()> shownMiddle;
        // The horizontal middle of an item's place on the timeline; none when it has none.
        std::function<std::optional<double>(MySinglePic*)> timelineMiddleOf;
        // Exactly one timeline shows (none: more than one).
        std::function<bool()> isOneTimelineShown;
    };

    explicit QuickSelectCommands(Host host) : m_host(std::move(host)) {}

    // The set becomes the selection: two or more items a multi-selection (the folder switches to editing one by one
    // first, unless it holds unsaved changes: then only the new main item is selected and the user hears a beep),
    // the main item kept when it is among them and no new one is given. Else the new main item is the first selected
    // one when it shows wholly, or the selected one nearest the middle of what shows when that one shows wholly, or
    // the one nearest the old main item, or the first.
    void setSelectionFromSet(const PicSet& pics, MySinglePic* newMain = nullptr);
    // The item's whole Live Photo composition becomes the selection (with `extending`, added to the present one; with
    // nothing selected then, nothing changes), its first item the main item; only what the folder shows counts.
    void selectLivePhotoComposition(MySinglePic* pic, bool extending);

    // The criteria commands by name ("quickSelectionsSelectKeepers" ...); false for a name that is none of them.
    bool performCriterion(const QString& command);
    [[nodiscard]] static QStringList criteriaCommands();
    // Whether an item meets a criterion, in the selected folder (some criteria ask the folder).
    [[nodiscard]] static bool meets(const QString& command, const MySinglePic& pic, const MediaFolder* folder);

    void selectCameraType(const QString& camera);
    void selectLensType(const QString& lens);
    void selectOrientationType(int64_t orientation);

    // The multi-selection saved as the folder's custom selection (per member of a compound folder), and back. Loading
    // with one timeline shown first selects the whole saved selection, hidden items too (a folder shifted as a whole
    // switches to editing one by one for two or more), then what of it shows; with more timelines only what shows.
    void saveCustomSelection();
    void loadCustomSelection();

    // The selected folder's visible keepers become the selection; a folder shifted as a whole switches first when
    // allowed and without unsaved changes, otherwise nothing happens.
    void selectKeepersChangingEditModeIfNec(bool allowModeChange);

    [[nodiscard]] PicSet visibleOfSelectedFolder() const;

private:
    void selectWhere(const std::function<bool(const MySinglePic&)>& test);
    // The new main item among a set that does not keep the old one; the selected item nearest a timeline point.
    [[nodiscard]] MySinglePic* newMainAmong(const PicSet& pics, MySinglePic* oldMain) const;
    [[nodiscard]] MySinglePic* nearestTo(const std::vector<MySinglePic*>& sorted, double x) const;

    Host m_host;
};
