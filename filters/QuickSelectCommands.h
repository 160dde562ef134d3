#pragma once

#include "timeline/source/ShownSource.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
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
        // Whether an item's thumbnail is wholly on screen; none: every item counts as visible.
        std::function<bool(MySinglePic*)> isFullyVisible;
    };

    explicit QuickSelectCommands(Host host) : m_host(std::move(host)) {}

    // The set becomes the selection: two or more items a multi-selection (the folder switches to editing one by one
    // first, unless it holds unsaved changes: then only the new main item is selected and the user hears a beep),
    // the main item kept when it is among them and no new one is given, else the first selected item on screen.
    void setSelectionFromSet(const PicSet& pics, MySinglePic* newMain = nullptr);

    // The criteria commands by name ("quickSelectionsSelectKeepers" ...); false for a name that is none of them.
    bool performCriterion(const QString& command);
    [[nodiscard]] static QStringList criteriaCommands();
    // Whether an item meets a criterion, in the selected folder (some criteria ask the folder).
    [[nodiscard]] static bool meets(const QString& command, const MySinglePic& pic, const MediaFolder* folder);

    void selectCameraType(const QString& camera);
    void selectLensType(const QString& lens);
    void selectOrientationType(int64_t orientation);

    // The multi-selection saved as the folder's custom selection (per member of a compound folder), and back.
    void saveCustomSelection();
    void loadCustomSelection();

    // The selected folder's visible keepers become the selection; a folder shifted as a whole switches first when
    // allowed and without unsaved changes, otherwise nothing happens.
    void selectKeepersChangingEditModeIfNec(bool allowModeChange);

    [[nodiscard]] PicSet visibleOfSelectedFolder() const;

private:
    void selectWhere(const std::function<bool(const MySinglePic&)>& test);

    Host m_host;
};
