#pragma once

#include "media/EditMode.h"
#include "platform/NotificationCenter.h"
#include "shell/commands/CommandHost.h"
#include "shell/window/HubModeQueries.h"
#include "sidebar/SidebarLayoutRules.h"
#include "sidebar/SidebarSettings.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QTreeView>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CommandTable;
class DayClock;

class AppFullScreenPreview;
class FilterSourceController;
class FolderShiftBarController;
class MediaFolder;
class MyDroppedFolders;
class MySingleFolder;
class SelectionListPlace;
class TracksListController;
class VQSController;
class MySinglePic;
class QTimer;
class QuickSelections;
class QuickSelectionsModel;
class QuickSelectionsView;
class MapFiltersView;
class RefreshCoalescer;
class FolderDateShiftBar;
class QAbstractScrollArea;
class QFrame;
class QMenu;
class StaticAlerts;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class QWidget;
class MySearchBox;

// The sidebar: from top to bottom a search bar slot, the folder outline (as high as its rows, at most half the
// window less 70), the bar under it (the folders status bar, or the import progress bar while importing), a divider,
// the tab bar (only with the map) and the lower area whose page shows the quick selections, the map filters or the
// tracks list. It keeps the bars' rules, the heights, the narrow mode and the tabs; the views in it belong to their
// own controllers. Main thread.
class MySidebarController : public QObject {
    Q_OBJECT
public:
    // The folders, views and modes the sidebar shows and follows.
    class Host : public CommandHost {
    public:
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual EditMode selectedFolderMode() const = 0;
        [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
        [[nodiscard]] virtual bool isMapVisible() const = 0;
        [[nodiscard]] virtual bool isRestoreInProgress() const = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        // The item the full-screen preview shows in front, else the main item.
        [[nodiscard]] virtual MySinglePic* currentSelectionOrFspTarget() const = 0;
        // Each none until made.
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        [[nodiscard]] virtual SelectionListPlace* selectionListPlace() const = 0;
        [[nodiscard]] virtual VQSController* vqsController() const = 0;
        [[nodiscard]] virtual FolderShiftBarController* folderShiftBar() const = 0;
        [[nodiscard]] virtual TracksListController* tracksList() const = 0;
        [[nodiscard]] virtual FilterSourceController* filterSourceController() const = 0;
        virtual void selectFolder(MediaFolder* folder, bool scrollWhenSelected) = 0;
        virtual void selectFirstActiveThumb() = 0;
        // The outline's rows and the folders' values again.
        virtual void rebuildAllFolders() = 0;
        virtual void reloadAllFoldersInfos() = 0;
        // The shown source again after a filter change (option 1 keeps the selection), and the filter's text.
        virtual void buildNewSourceWithNewSelectionOption(int option, bool optimizedRefilterOnly) = 0;
        virtual void refreshCurrentlyFilteredString() = 0;
        virtual void perform(CommandId command, qint64 tag) = 0;

    protected:
        ~Host() = default;
    };

    // The clock announces each new calendar day: the ages in the folder rows and the date labels of the timelines
    // (or, while a grid is up, of the grids) are built anew. The quick selections list the items of every warning
    // type the register holds.
    MySidebarController(Host& host, DayClock& clock, const StaticAlerts& alerts, QTreeView& outline,
                        FolderDateShiftBar& statusBar);
    ~MySidebarController() override;

    // The sidebar's root widget, for the main window's sidebar place.
    [[nodiscard]] QWidget* sidebarContentView() const { return m_root; }
    // The widget whose layout holds the bar under the folder outline; the import progress bar joins it.
    [[nodiscard]] QWidget* barPlace() const { return m_barPlace; }
    [[nodiscard]] QTreeView* foldersOutlineView() const { return m_outline; }

    void registerCommands(CommandTable& commands);

    // --- Heights and widths.
    void refreshOutlineViewHeights();
    [[nodiscard]] int activeUIMarginType() const { return m_marginType; }

    // --- The search bar in the slot above the folder outline.
    [[nodiscard]] MySearchBox* searchBox() const { return m_searchBox; }
    [[nodiscard]] bool isSearchOpen() const { return m_bars.isSearchOpen(); }
    void openSearch();
    void closeSearch();
    // The category's title and placeholder ("searchCategory").
    void refreshSearchCatImage();

    // --- Bars.
    [[nodiscard]] const sidebar::SidebarBars& bars() const { return m_bars; }
    void setFoldersStatusBarUIType(int type);
    void toggleFoldersStatusBar();
    void openImportProgress();
    void closeImportProgress();

    // --- Tabs.
    [[nodiscard]] const sidebar::SidebarTabs& tabs() const { return m_tabs; }
    void openTabBar();
    void closeTabBar();
    void nextSidebarTab();
    void setGpxVisible(bool visible, bool mapVisible, bool stateChanging);
    // The GPS tracks tab comes forward when it exists and the sidebar is expanded.
    void showGpxTableIfSidebarVisible();
    // The GPS tracks tab's page: the tracks list and its status bar.
    void setTracksPage(QWidget* page);
    // The page's table and status bar were made (after the page was set, when the tracks list makes them late).
    void tracksPageFilled(QWidget* page);
    [[nodiscard]] QStackedWidget* lowerArea() const { return m_lowerArea; }
    [[nodiscard]] QTabBar* tabBar() const { return m_tabBar; }

    // --- Display types and the settings menu.
    // "folderDisplayType": the folder rows' second line (0 none, 3 date ranges, 5 ages).
    void changeFolderDisplayType(int64_t type);
    // "camLensDisplayType": cameras with their lenses (1) or apart (0) in the quick selections.
    void changeCamLensDisplayType(int64_t type);
    // The menu of the toolbar's sidebar gear: its items follow the active tab and are validated as it opens.
    [[nodiscard]] QMenu* foldersSettingsCM() const { return m_settingsMenu; }
    void menuNeedsUpdate();
    [[nodiscard]] sidebar::SidebarMenuFacts menuFacts() const;

    // --- The full-screen preview takes the sidebar: no tab bar, no editing in the folders status bar.
    // The map place showed or hid: the tab bar follows it.
    void mapShown(bool shown);
    void enableFspMode();
    void disableFspMode();
    [[nodiscard]] bool isFspMode() const { return m_isFspMode; }
    // The sidebar was shown or collapsed while the full-screen preview (or the grid inside it) is in front: shown,
    // it selects the folder of the item shown there (unless the selection is a compound folder); collapsed, the
    // preview says which filters hide everything once the current event is done.
    void refreshWithFspSelection();
    // Closing all folders ended: the next project lands on the map or GPX tab again on its first switch.
    void forgetVisits() { m_tabs.forgetVisits(); }

    // --- Scroll offsets of the sidebar's lists, kept around the full-screen preview.
    void saveScrollPositions();
    void restoreScrollPositions();
    void clearScrollPositions() { m_scrollPositions.clear(); }

    // --- The width that fits the sidebar's content: the folder outline with the quick selections, or, while the tab
    // bar shows another tab, with the tracks list (the main window fits the sidebar to it on a double click on its
    // edge).
    [[nodiscard]] double minCurrentContentWidth() const;

    // --- The quick selections (the lower area's quick-selection page).
    [[nodiscard]] QuickSelections& quickSelections() const { return *m_quickSelections; }
    [[nodiscard]] QuickSelectionsView* quickSelectionsView() const { return m_quickView; }
    // The map filters tab's outline.
    [[nodiscard]] MapFiltersView* mapFiltersView() const { return m_mapFiltersView; }
    // The items of the folders not yet in the quick selections' value sets join them (the source is being built).
    void registerMediaOf(const std::vector<MySingleFolder*>& folders);
    // Items that go away leave the value sets (from any thread; the work is done on the main thread).
    void removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh);
    // Items moved to other folders: those whose new folder reads the files' metadata differently are filed again.
    void picsChangedFolders(const std::vector<MySinglePic*>& pics);
    // Unsaved states or dates changed (any thread): one refresh of the rows on the main thread.
    void markForUnsavedStateRefresh();
    void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics);
    // The host's zone changed: the date rows are built again in it.
    void systemTimeZoneDidChange();

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The part of the open media the views show (a full-screen selection, a shelf, the selected folders of a
    // limited list) computed again (also after a swap of the panes); the counts are redrawn when it changed.
    void verifyRestrictedSourceAndRefresh();

private:
    void calendarDayChanged();
    // The tracks status bar (once made) takes the sidebar's margin type.
    void adaptTracksStatusBarMargins();
    // The folders status bar's folder-mode save button hides while the sidebar is too narrow for it.
    void updateCrowdedSaveButton();
    void setUpQuickSelections();
    void setUpMapFilters();
    void quickSelectionsFilterChanged();
    void switchCurrentTab();
    void rebuildTabBar();
    void applyBars();
    void applyWidth(int width);
    [[nodiscard]] int statusBarKindForSelection() const;
    // The folder outline, the quick selections and the tracks list (each none until made), in the order of the kept
    // scroll offsets.
    [[nodiscard]] std::array<QAbstractScrollArea*, 3> scrolledLists() const;

    Host& m_hub;
    const StaticAlerts& m_alerts;
    QPointer<QTreeView> m_outline;
    QPointer<FolderDateShiftBar> m_statusBar;
    QPointer<QWidget> m_window;   // whose height the outline follows
    QPointer<QWidget> m_root;   // owned by the main window once placed
    QWidget* m_searchPlace = nullptr;
    MySearchBox* m_searchBox = nullptr;   // in the search place
    QWidget* m_barPlace = nullptr;
    QFrame* m_divider = nullptr;
    QWidget* m_dividerGap = nullptr;   // between the folder list and the divider while no bar stands there
    QTabBar* m_tabBar = nullptr;
    QStackedWidget* m_lowerArea = nullptr;
    sidebar::SidebarBars m_bars;
    sidebar::SidebarTabs m_tabs;
    std::vector<platform::ObserverToken> m_tokens;
    double m_oldWindowHeight = -1.0;
    int m_marginType = 0;
    bool m_fillingTabBar = false;
    bool m_isFspMode = false;
    QMenu* m_settingsMenu = nullptr;   // owned by the sidebar's root widget
    sidebar::SidebarScrollPositions m_scrollPositions;
    std::unique_ptr<QuickSelections> m_quickSelections;
    std::unique_ptr<RefreshCoalescer> m_refreshCoalescer;
    QuickSelectionsModel* m_quickModel = nullptr;   // owned by the view
    QuickSelectionsView* m_quickView = nullptr;   // owned by the lower area
    MapFiltersView* m_mapFiltersView = nullptr;   // owned by the lower area
    QTimer* m_allFilteredTimer = nullptr;   // the countdown after which every filter goes
    QTimer* m_restrictedTimer = nullptr;   // one check of the restricted source after a burst of changes
};
