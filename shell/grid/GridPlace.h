#pragma once

#include "commands/CommandId.h"

#include <QtCore/QPointer>
#include <QtCore/QtGlobal>

#include <functional>
#include <memory>

class AppPreviewsBar;
class DroppedPathRouting;
class MainWindow;
class MainWindowController;
class MapPlaceController;
class MyTimeline;
class MyTimelinesController;
class PlaceholderNavigationViews;
class QSplitter;
class SelectionListPlace;
class QWidget;
class ThumbDateView;
class ThumbsController;
class VQSController;

namespace platform {
class UserDefaults;
}
namespace strip_menu_presenter {
class Host;
}
namespace strip_view_input {
struct ViewContext;
}

// The grids' place in the main window: one grid per shown timeline, split with two, the previews bar's place under
// them or at their side as the grid's settings put it, and the grid taking the window's size slider while it shows.
// Main thread.
class GridPlace {
public:
    class Host {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual ThumbsController& thumbsController() const = 0;
        // What the strip and the grid of a timeline read of the application alike.
        virtual void fillViewContext(strip_view_input::ViewContext& context, MyTimeline& timeline) = 0;
        // The strips exist.
        [[nodiscard]] virtual bool areStripsPlaced() const = 0;
        [[nodiscard]] virtual bool isFullscreen() const = 0;
        [[nodiscard]] virtual DroppedPathRouting& dropRouting() const = 0;
        [[nodiscard]] virtual strip_menu_presenter::Host& stripMenus() const = 0;
        [[nodiscard]] virtual ThumbDateView* thumbDateView() const = 0;
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        [[nodiscard]] virtual MainWindowController* mainWindowController() const = 0;
        virtual void perform(CommandId command, qint64 tag) = 0;
        [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
        [[nodiscard]] virtual AppPreviewsBar* previewsBar() const = 0;
        [[nodiscard]] virtual double currentTimelineHeightTarget() const = 0;
        // The split turns as "isSplitRotated" says.
        virtual void applySplitOrientation() = 0;
        // The information view leaves the previews bar when the bar no longer stands at the grid's side.
        virtual void endPicInfosGuestIfNec() = 0;

    protected:
        ~Host() = default;
    };

    explicit GridPlace(Host& host);
    ~GridPlace();
    GridPlace(const GridPlace&) = delete;
    GridPlace& operator=(const GridPlace&) = delete;

    // The place in the window: the grids' split above the bottom previews bar's place.
    void setUp(MainWindow& window);
    // The main navigation's views reach the grids through these: the grid's place shown, its opening animation,
    // the timelines it counts, and the main grid's scroll lock, highlighting and focus ring (none before it is made).
    void wireNavigation(PlaceholderNavigationViews& views);
    // The grids follow the shown timelines.
    void attachViews();
    void detachSecond();
    // The grids' controllers go, the second one first (the window still holds their views).
    void close();
    // The grid's place started or stopped showing.
    void shown(bool isShown);
    // The views of the main window changed: the grid that shows through the change keeps its main item in view.
    void keepMainInViewAfterNavigation();
    // The previews bar's place under the grids or at the side, as the grid's settings put it while it is in front.
    void showPreviewsPlace(bool gridShown);
    // The main grid's controller, the second timeline's; the one the previews follow (none of them before the window).
    // Across a change of the main navigation the views keep in view what the one in front showed: the preview's item
    // while it is in front, the list's while the list stands in the window, else the grid's; from the timelines
    // nothing is carried over. `on` while the change lasts.
    void setJustTempState(bool on);
    // The grids' opening animation: held back (or let go), and set up for the grid the previews follow when its
    // view asks for it.
    void preventStartAnim(bool prevent);
    void setUpStartAnim();
    void keepNavigationFocus(SelectionListPlace* list, bool previewInFront);
    [[nodiscard]] VQSController* main() const { return m_main.get(); }
    [[nodiscard]] VQSController* second() const { return m_second.get(); }
    [[nodiscard]] VQSController* previewOrigin() const;
    [[nodiscard]] QSplitter* split() const;
    [[nodiscard]] QWidget* previewsPlace() const;
    // A grid of the timeline (type 1 the main window's, 2 the one inside the full-screen preview) drawing in the
    // layer slot. With `closeGrid`, Escape closes it through that.
    [[nodiscard]] std::unique_ptr<VQSController> newController(MyTimeline& timeline, int64_t type, int64_t slot,
                                                               QWidget* parent, std::function<void()> closeGrid);

private:
    Host& m_host;
    QPointer<QSplitter> m_split;
    QPointer<QWidget> m_previewsPlace;   // the bottom previews bar's place under the grids
    std::unique_ptr<VQSController> m_main;
    std::unique_ptr<VQSController> m_second;   // the main one's split dependent
};
