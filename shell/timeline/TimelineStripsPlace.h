#pragma once

#include "commands/CommandId.h"
#include "platform/Date.h"
#include "timeline/controller/SecondTimeline.h"

#include <QtCore/QPointer>
#include <QtCore/QtGlobal>

#include <array>
#include <memory>
#include <vector>

class DroppedPathRouting;
class KeyboardLiveMove;
class ImportBookkeeping;
class MainWindow;
class StaticAlerts;
class MediaFolder;
class MySinglePic;
class MyTimeline;
class MyTimelineView;
class MyTimelinesController;
class QuickSelectCommands;
class QWidget;
class ThumbDateView;
class ThumbsController;

namespace platform {
class UserDefaults;
}
namespace strip_menu_presenter {
class Host;
}
namespace strip_view_input {
struct ViewContext;
}

// The timelines' place in the main window: one strip per shown timeline (a second for the mirror or the shelf),
// what the strips and the grids read of the application alike.
// Main thread.
class TimelineStripsPlace {
public:
    class Host {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual ThumbsController& thumbsController() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        // The register of the items with a warning, for the cells' warning mark.
        [[nodiscard]] virtual const StaticAlerts& staticAlerts() const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        // The folders' import, and whether the installed importer also runs one.
        [[nodiscard]] virtual ImportBookkeeping& importBookkeeping() const = 0;
        [[nodiscard]] virtual bool isImporterRunning() const = 0;
        virtual void perform(CommandId command, qint64 tag) = 0;
        // A double click or Return on an item of another folder: the folder is chosen in the sidebar, then the item.
        virtual void selectFolderOfPic(MyTimeline& timeline, MySinglePic* pic, bool selectItem) = 0;
        [[nodiscard]] virtual QuickSelectCommands& quickSelectCommands() = 0;
        // The strips' height while the slider or a full-screen change sets one (0: the stored height).
        [[nodiscard]] virtual double currentTimelineHeightTarget() const = 0;
        [[nodiscard]] virtual ThumbDateView* thumbDateView() const = 0;
        [[nodiscard]] virtual DroppedPathRouting& dropRouting() const = 0;
        [[nodiscard]] virtual strip_menu_presenter::Host& stripMenus() const = 0;
        // The grids follow the shown timelines; the second one goes before its timeline.
        virtual void attachGridViews() = 0;
        virtual void detachSecondGrid() = 0;
        // "Today" of the strips' relative day names.
        [[nodiscard]] virtual platform::Date now() const = 0;
        // The full-screen preview or the grid inside it is open or opening.
        [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;

    protected:
        ~Host() = default;
    };

    explicit TimelineStripsPlace(Host& host);
    ~TimelineStripsPlace();
    TimelineStripsPlace(const TimelineStripsPlace&) = delete;
    TimelineStripsPlace& operator=(const TimelineStripsPlace&) = delete;

    // The place in the window, with the strips of the timelines shown now.
    void setUp(MainWindow& window);
    // The strips follow the shown timelines, then the grids.
    void attachViews();
    // The strips now shown, main timeline first; the main one (none before the window exists).
    [[nodiscard]] std::vector<MyTimelineView*> strips() const;
    [[nodiscard]] MyTimelineView* mainStrip() const { return m_views[0]; }
    // The keyboard live move of the strip showing the timeline (none while no strip shows it).
    [[nodiscard]] const KeyboardLiveMove* liveMoveOf(const MyTimeline& timeline) const;
    // What the strip and the grid of the timeline read of the application alike.
    void fillViewContext(strip_view_input::ViewContext& context, MyTimeline& timeline);
    // Shows a second timeline (0 mirror, 1 shelf) with its strip, or hides the shown one.
    void addOrRemoveSecond(SecondTimeline kind);
    void removeSecond();
    // The strips take a new target height.
    void timelineHeightChanged();
    // While the views are told that the keyboard passed to the other timeline of a split: the selection they follow
    // is another timeline's, no selection changed.
    [[nodiscard]] bool isKeyboardPassingBetweenTimelines() const { return m_isKeyboardPassing; }

private:
    void keyboardPassedBetweenTimelines();

    Host& m_host;
    QPointer<QWidget> m_place;
    std::array<MyTimelineView*, 2> m_views{};
    bool m_isKeyboardPassing = false;
};
