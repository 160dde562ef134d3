#pragma once

#include "folders/FolderSelectionList.h"
#include "lists/MySelectionListController.h"
#include "shell/commands/CommandHost.h"
#include "commands/CommandId.h"
#include "sidebar/SidebarDrop.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CommandTable;

class AppFullScreenPreview;
class AppLateLoading;
class KeyboardLiveMove;
class MoviePositionMenus;
class MyDroppedFolders;
class MyTimeline;
class PlaceholderNavigationViews;
class StaticAlerts;
class ThumbsController;
class UserDateFormatter;
class VQSController;
namespace strip_menu_presenter {
class Host;
}
class QLabel;
class QSlider;
class QStackedLayout;
class QWidget;
class SelectionListTableView;

namespace platform {
class ObserverToken;
}

// The selection list in the application: its controller over the preview-origin timeline and the selected folder, its
// table shown in the main window's list place or in a panel of its own, the notices that keep it current, and its
// commands. The open-folders collection reaches it as its selection list (stored settings).
class SelectionListPlace : public QObject, private SelectionListHub {
    Q_OBJECT
public:
    // The timelines, folders, views and commands the list works with.
    class Host : public CommandHost {
    public:
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual ThumbsController& thumbsController() const = 0;
        // None before the settings are read.
        [[nodiscard]] virtual UserDateFormatter* userDateFormatter() const = 0;
        [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
        [[nodiscard]] virtual bool isRestoreInProgress() const = 0;
        [[nodiscard]] virtual bool isFullscreenChanging() const = 0;
        // A selection step comes from the previews bar's arrows, not the keyboard.
        [[nodiscard]] virtual bool isVirtualArrow() const = 0;
        // Cameras, respectively lenses, of one model are told apart by their serial numbers.
        [[nodiscard]] virtual bool shouldDiffCamerasBySerialNumber() const = 0;
        [[nodiscard]] virtual bool shouldDiffLensesBySerialNumber() const = 0;
        // The main grid; none until made.
        [[nodiscard]] virtual VQSController* vqsController() const = 0;
        // None until first shown; the second makes it on first use (none before the window).
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        [[nodiscard]] virtual AppFullScreenPreview* fullScreenPreview() = 0;
        // The item menus the strips show, and a movie's positions.
        [[nodiscard]] virtual strip_menu_presenter::Host& stripMenus() const = 0;
        [[nodiscard]] virtual MoviePositionMenus& moviePositionMenus() = 0;
        // The loading of values the list's columns need that the import left out.
        [[nodiscard]] virtual AppLateLoading& lateLoading() = 0;
        virtual void loadMissingImageValuesAtMainCompleted() = 0;
        // The search marks in the names follow where the list stands.
        virtual void refreshActiveSearchStrings() = 0;
        // Files and folders dragged from outside onto the table: the import's judgement of the drag, the focus kept
        // over it, the opening of a drop (true when something went to the import).
        [[nodiscard]] virtual sidebar::SidebarDropContext fileDropContext() const = 0;
        virtual void rememberFocusForFileDrag() = 0;
        virtual void restoreFocusAfterFileDrag() = 0;
        virtual void forgetFocusOfFileDrag() = 0;
        virtual bool openDroppedPaths(const QStringList& paths) = 0;
        // An accepted file drag hovers over the table (on) or left it (off): the grid sharing the area with the list
        // marks the list as the side the drop goes to.
        virtual void listFileDragFeedback(bool on) = 0;
        // The rows moved: the information popover, while it points at the list's main row, points at it again.
        virtual void listRowsScrolled() = 0;
        virtual void perform(CommandId command, qint64 tag) = 0;
        // The keyboard move of the strip that shows the preview-origin timeline; none while no strip shows it.
        [[nodiscard]] virtual const KeyboardLiveMove* previewOriginLiveMove() const = 0;

    protected:
        ~Host() = default;
    };

    // The rows' warning column follows the register of the items with a warning.
    SelectionListPlace(Host& host, const StaticAlerts& alerts, QObject* parent = nullptr);
    ~SelectionListPlace() override;

    // What the main window's list place shows.
    [[nodiscard]] QWidget* placeWidget() const { return m_place; }
    // The list place started or stopped showing.
    void placeShown(bool shown);
    // The list in a panel of its own (the main window's list place then says so).
    void openWindow();
    [[nodiscard]] bool isListVisible() const { return m_controller.isVisible(); }
    [[nodiscard]] bool isOpenInMainWindow() const { return m_placeShown && !m_inPanel; }
    // While on, the rows survive the list leaving its place and coming back (a change of the main navigation swaps
    // the views around it); when it ends with the list shown as before, the table only reloads them and takes the
    // selection again.
    void setSourceRecyclingEnabled(bool enabled);
    // The views of the main window changed: beside the grid, the list that shows through the change keeps its main
    // row in view once the halves are laid out.
    void keepMainInViewAfterNavigation(bool besideGrid);
    // The list's own window is shown and has the keyboard (its size commands then change the list's rows).
    [[nodiscard]] bool isPanelActive() const;
    // The list's own window while it is the application's key window, else none.
    [[nodiscard]] QWidget* keyWindow() const { return isPanelActive() ? m_panel.data() : nullptr; }
    // The list's own window once it was made (shown or not).
    [[nodiscard]] QWidget* panel() const { return m_panel.data(); }
    // The main window's size slider sizes the list's rows while the list holds it (it shows in the main window
    // without a grid beside it): the slider takes the list's range and size, and follows the size changed elsewhere.
    void takeSizeSlider(QSlider* slider);
    void releaseSizeSlider();
    [[nodiscard]] bool holdsSizeSlider() const { return m_sizeSlider != nullptr; }
    // The list's own window has a size slider of its own, under the rows.
    [[nodiscard]] QSlider* panelSizeSlider() const { return m_panelSizeSlider; }
    // The main window is in full screen or not, split or not: the list takes the size it keeps for that situation,
    // and the size sliders follow.
    void applySizeSituation(bool fullScreen, bool split);
    [[nodiscard]] MySelectionListController& controller() { return m_controller; }
    [[nodiscard]] const MySelectionListController& controller() const { return m_controller; }
    // None until the list first shows.
    [[nodiscard]] SelectionListTableView* table() const;
    void registerCommands(CommandTable& commands);
    // The main navigation's views hold the list's scroll still and keep its rows through these while it changes
    // around the list (nothing once the list has gone).
    void wireNavigation(PlaceholderNavigationViews& views);
    // The stored settings (first use, or a restored state).
    void applyPrefs(const QVariant& prefs);
    // The settings a saved state keeps: the table's, or those kept for a list not shown yet.
    [[nodiscard]] QVariantMap statePrefs() const;
    // A restored state's settings: applied to a list already set up, else kept for its first showing; empty
    // settings drop the kept ones.
    void restoreStatePrefs(const QVariantMap& prefs);
    // The collection's handle on the list.
    [[nodiscard]] std::unique_ptr<FolderSelectionList> newFolderSelectionList();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // --- SelectionListHub
    [[nodiscard]] MediaFolder* selectedFolder() const override;
    [[nodiscard]] std::vector<MySinglePic*> allItemsOfSelectedFolder() const override;
    [[nodiscard]] PicSet visibleItemsOfSelectedFolder() const override;
    [[nodiscard]] MySinglePic* mainItem() const override;
    [[nodiscard]] PicSet multiSelection() const override;
    [[nodiscard]] bool areAllOpenFoldersSelected() const override;
    void pushSelection(const PicSet& pics, MySinglePic* main) override;
    void selectOnly(MySinglePic* pic) override;
    [[nodiscard]] MySinglePic* rememberedMain() const override;
    [[nodiscard]] CurrentAction currentActionAffectedType() const override;
    void setCurrentActionAffectedType(CurrentAction action) override;
    [[nodiscard]] std::vector<MySinglePic*> currentActionAffectedObjects() const override;
    [[nodiscard]] std::vector<MySinglePic*> keyboardMoveAffectedItems() const override;
    [[nodiscard]] bool arrowsLiveMoveEnabled() const override;
    [[nodiscard]] bool isPicEffectedByLiveMove(const MySinglePic& pic) const override;
    [[nodiscard]] std::vector<MySinglePic*> dragAffectedItems() const override;
    [[nodiscard]] std::vector<MySinglePic*> filteredSource() const override;
    [[nodiscard]] bool timelineHasTempSource() const override;
    [[nodiscard]] int unsavedDot(const MySinglePic& pic) const override;
    [[nodiscard]] bool hasShelf() const override;
    [[nodiscard]] bool isAppBlocked() const override;
    [[nodiscard]] std::vector<MySinglePic*> fullSource() const override;
    [[nodiscard]] platform::UserDefaults& defaults() const override;
    [[nodiscard]] bool isLateLoadRunning() const override;
    [[nodiscard]] bool isRestoreInProgress() const override;
    [[nodiscard]] std::vector<MySingleFolder*> selectedFoldersMissingAtLeast(int64_t threshold) const override;
    void loadMissingAllValues(const std::vector<MySingleFolder*>& folders, std::function<void()> done) override;
    void loadMissingImageValuesAtMainCompleted() override;
    void showGridInsteadOfList() override;
    void showFsp(bool fromFront, bool fromThumb) override;
    [[nodiscard]] MySinglePic* currentSelectionTarget() const override;
    [[nodiscard]] MySinglePic* mainNaviScrollFocus() const override;
    [[nodiscard]] bool isNavigationChanging() const override;
    [[nodiscard]] bool isFullscreenChanging() const override;
    [[nodiscard]] bool isVirtualArrow() const override;
    [[nodiscard]] bool hasStaticAlert(const MySinglePic& pic) const override;
    [[nodiscard]] bool diffCamerasBySerial() const override { return m_hub.shouldDiffCamerasBySerialNumber(); }
    [[nodiscard]] bool diffLensesBySerial() const override { return m_hub.shouldDiffLensesBySerialNumber(); }
    [[nodiscard]] const void* mirroredTimeline() const override { return &timeline(); }
    void refreshWindowTitle() override;
    // The open preview: whether the list pauses under it (on one screen always; on more only when its panel is
    // wholly covered).
    [[nodiscard]] bool pausesUnderOpenPreview() const;

    [[nodiscard]] MyTimeline& timeline() const;
    // The full-screen window in front, none when no full-screen view is.
    [[nodiscard]] QWidget* fullScreenInFront() const;
    void observe();
    void makeTable();
    void showTableIn(QWidget* host);
    void updateVisibility();
    void applyUnusedPrefsOnce();
    // The sliders show the size that applies now, and follow its changes.
    void watchSize();
    void followSize();
    [[nodiscard]] QWidget* newPanelSizeBar(QWidget* parent);

    Host& m_hub;
    const StaticAlerts& m_alerts;
    MySelectionListController m_controller;
    QPointer<QWidget> m_place;
    QPointer<QWidget> m_panel;
    QPointer<QLabel> m_inPanelNote;
    QPointer<SelectionListTableView> m_table;
    std::vector<platform::ObserverToken> m_tokens;
    QPointer<QSlider> m_sizeSlider;
    QMetaObject::Connection m_sizeSliderConnection;
    QPointer<QSlider> m_panelSizeSlider;
    std::vector<platform::ObserverToken> m_sizeTokens;
    bool m_placeShown = false;
    bool m_inPanel = false;
    bool m_sourceRecycling = false;
    bool m_prefsApplied = false;
    // What reached the table's state before it was made: a change of the folder's edit mode, the preview open.
    std::optional<bool> m_multipleSelectionBeforeTable;
    bool m_disabledUnderPreview = false;
};
