#pragma once

#include "commands/CommandId.h"
#include "media/SplitType.h"
#include "shell/menus/MenuItemValidation.h"
#include "shell/window/navigation/NavigationControl.h"
#include "shell/window/navigation/SplitLayout.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <optional>
#include <vector>

class FolderSelectionControl;
class MainNavigator;
class MainSplitController;
class MainToolbarController;
class MainWindow;
class MySidebarController;
class MyTimelinesController;
class MyTimelineView;
class PlaceholderNavigationViews;
class QMenu;

namespace platform {
class ObserverToken;
class UserDefaults;
}   // namespace platform

// The controller of the main window: builds its layout (splits, navigation, toolbars, status bar), keeps the
// height of the timeline thumbnails in step between the slider, the hub and the settings, and tells everyone
// which settings family applies (the standard window's or full screen's).
class MainWindowController : public QObject {
    Q_OBJECT
public:
    // The settings, the modes and the views around the window, and the thumbnail height the application keeps.
    class Host {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual std::vector<MyTimelineView*> timelineStrips() const = 0;
        // None before the window's parts are made.
        [[nodiscard]] virtual MySidebarController* sidebarController() const = 0;
        [[nodiscard]] virtual FolderSelectionControl* folderSelectionControl() const = 0;
        [[nodiscard]] virtual bool hasMapPlace() const = 0;
        [[nodiscard]] virtual bool isMapVisible() const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;
        [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
        [[nodiscard]] virtual bool isFullscreen() const = 0;
        [[nodiscard]] virtual bool shouldIgnoreFullscreenSettings() const = 0;
        // A saved state is being restored: the sidebar's width is not remembered meanwhile.
        [[nodiscard]] virtual bool isRestoreInProgress() const = 0;
        // How the sidebar animates now (its collapse, its opening).
        [[nodiscard]] virtual SplitLayout::AnimKind activeSidebarAnimType() const = 0;
        virtual void setActiveSidebarAnimType(SplitLayout::AnimKind kind) = 0;
        // The thumbnail height the timelines aim at; a change comes back through currentTimelineHeightTargetChanged.
        [[nodiscard]] virtual double currentTimelineHeightTarget() const = 0;
        virtual void setCurrentTimelineHeightTarget(double height) = 0;
        virtual void perform(CommandId command, qint64 tag) = 0;
        virtual void revalidateMenus() = 0;

    protected:
        ~Host() = default;
    };

    explicit MainWindowController(Host& host, QObject* parent = nullptr);
    ~MainWindowController() override;

    // Launch: the window and its layout (before launching finishes), then the toolbars (when it has finished).
    void setup();
    void addMainToolbar();
    // The main window's frame is kept in the settings under this name (on the screen it was on).
    static inline const QString kFrameAutosaveName = QStringLiteral("horaVane7");
    void saveFrame() const;

    [[nodiscard]] MainWindow* mainWindow() const { return m_window.get(); }
    [[nodiscard]] MainNavigator& navigator() const { return *m_navigator; }
    [[nodiscard]] PlaceholderNavigationViews& navigationViews() const { return *m_navigationViews; }
    // The navigation of a quit or of a saved state: the navigation tag (plus 100 or 200 for the full-screen modes,
    // QuitDecision::decodeStateAtQuit) and the grid's split type; none chooses the first segment.
    void restoreNavigation(int64_t stateAtQuitType, SplitType splitAtQuitType);
    // While the grid holds the size slider, its moves size the grid, not the timelines.
    void setSizeSliderTaken(bool taken) { m_isSizeSliderTaken = taken; }
    [[nodiscard]] bool isSizeSliderTaken() const { return m_isSizeSliderTaken; }
    [[nodiscard]] MainSplitController& splitController() const { return *m_splitController; }
    [[nodiscard]] MainToolbarController* toolbarController() const { return m_toolbarController.get(); }
    [[nodiscard]] NavigationControl* navigationControl() const { return m_navigationControl; }
    [[nodiscard]] QMenu* timelineSplitContextMenu() const { return m_timelineSplitMenu; }

    // The settings families: "_FUS" while the full-screen family applies (and the hub does not ignore it),
    // else "_STD".
    [[nodiscard]] QString completedKey(const QString& key) const;
    [[nodiscard]] QString searchFilterBarWidthKey() const;
    [[nodiscard]] bool needsFullscreenSettings() const { return m_needsFullscreenSettings; }
    void setNeedsFullscreenSettings(bool on) { m_needsFullscreenSettings = on; }

    // Thumbnail heights: one step smaller (n = 1) or larger (any other n), 10 points, within 82 to 222.
    void scaleThumbnails(int n);
    // A size tracking (the size slider held, a menu step): the shown strips size their thumbnails, rendering them
    // only once the size stands still (with the slider) or the tracking ends, and keep the selected item in place.
    void trackingSessionWillStart(bool fromSizeControl = false);
    void trackingSessionDidEnd(bool fromSizeControl = false);
    [[nodiscard]] bool isThumbsSizing() const { return m_isThumbsSizing; }

    // The popover size of the current window family, from a menu item's tag.
    void changePopoverCurrentSize(qint64 tag);

    // Validation of this controller's menu items; none for the others.
    [[nodiscard]] std::optional<MenuItemValidation> validateMenuItem(const MenuItemInfo& item) const;

    // The application's thumbnail height target changed: the strips and the slider follow.
    void currentTimelineHeightTargetChanged(double target);

    // The live-preview modifier rule: which held keys turn the under-cursor preview on (Qt modifier flags).
    [[nodiscard]] static bool shouldUCLPreviewEnableFor(Qt::KeyboardModifiers modifiers, int64_t uclpType);

private:
    void timelineHeightSettingChanged(const QString& key);
    [[nodiscard]] std::vector<MyTimelineView*> visibleStrips() const;

    Host& m_hub;
    std::unique_ptr<MainWindow> m_window;
    QPointer<NavigationControl> m_navigationControl;
    std::unique_ptr<PlaceholderNavigationViews> m_navigationViews;
    std::unique_ptr<MainNavigator> m_navigator;
    std::unique_ptr<MainSplitController> m_splitController;
    std::unique_ptr<MainToolbarController> m_toolbarController;
    QMenu* m_timelineSplitMenu = nullptr;
    bool m_isSizeSliderTaken = false;
    std::vector<platform::ObserverToken> m_tokens;
    bool m_needsFullscreenSettings = false;
    bool m_isThumbsSizing = false;
    bool m_stripsSized = false;   // this tracking sizes the strips
};
