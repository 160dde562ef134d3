#pragma once

#include "fullscreen/FspHost.h"
#include "fullscreen/layers/FspLayers.h"
#include "fullscreen/FullScreenPreviewController.h"

#include "media/SplitType.h"
#include "shell/menus/MenuCommandHost.h"
#include "shell/menus/MenuItemValidation.h"
#include "shell/window/HubModeQueries.h"

#include "platform/UserDefaults.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppPreviewsBar;
class QMenu;
class QWidget;
class AppStateTray;
class DisplaySleepInhibitor;
class MainWindow;
class MainWindowController;
class MapPlaceController;
class MediaFolder;
class MyDroppedFolders;
class MySidebarController;
class MyTimelineView;
class SelectionListPlace;
class ThumbsController;
class UserDateFormatter;
class FfmpegMovieEngine;
class FspImageLoader;
class FullScreenPreviewWidget;
class VQSController;

// The full-screen preview in the application: the controller on the steady clock, its widget over the main
// window's content, its pictures from the image loader, and the grid shown inside it. The application controller
// makes it on first use and asks it what the preview answers (the preview state, the opener, the keys).
class AppFullScreenPreview : public QObject, public FspHost {
    Q_OBJECT
public:
    // The window, the views it covers and hides, the commands of its menus and keys.
    class Host : public MenuCommandHost {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual ThumbsController& thumbsController() const = 0;
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual std::vector<MyTimelineView*> timelineStrips() const = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;
        [[nodiscard]] virtual bool isFullscreen() const = 0;
        [[nodiscard]] virtual bool isListActive() const = 0;
        [[nodiscard]] virtual bool isRestoreInProgress() const = 0;
        [[nodiscard]] virtual bool isTrashingInProgress() const = 0;
        // A filter of the shown source is set (the preview's filter status names it).
        [[nodiscard]] virtual bool hasFilterPredicate() const = 0;
        // Each none until made.
        [[nodiscard]] virtual const UserDateFormatter* userDateFormatter() const = 0;
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        [[nodiscard]] virtual MainWindowController* mainWindowController() const = 0;
        [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
        [[nodiscard]] virtual VQSController* vqsController() const = 0;
        [[nodiscard]] virtual AppPreviewsBar* previewsBar() const = 0;
        [[nodiscard]] virtual MySidebarController* sidebarController() const = 0;
        [[nodiscard]] virtual AppStateTray* stateTray() const = 0;
        [[nodiscard]] virtual SelectionListPlace* selectionListPlace() const = 0;
        // The list's first selectable item while it shows in the main window.
        [[nodiscard]] virtual MySinglePic* listFirstSelectablePic() const = 0;
        // An opening that must wait for the information popover to close runs `opening` again once it has; false
        // when nothing needs closing.
        virtual bool isBivClosingNecFor(std::function<void()> opening) = 0;
        virtual void closeFloatingWindowsForFullScreenPreview() = 0;
        virtual void setMainWindowFullScreen(bool on) = 0;
        virtual void updateTimelineVisibility() = 0;
        virtual void revalidateMenus() = 0;
        virtual void setPrevUsesFastRedraw(bool on) = 0;
        // The quit goes on (a quit asked for while the preview was closing).
        virtual void requestTermination() = 0;
        // The filter menu as the context menus show it (no shortcuts), owned by `parent`; and whether the rating
        // test is a row of the extended filter rather than a filter of its own.
        [[nodiscard]] virtual QMenu* filterMenuAsContextMenu(QWidget* parent) = 0;
        [[nodiscard]] virtual bool areFiltersCombined() const = 0;
        // A grid of the timeline inside the preview (type 2), drawing in the layer slot.
        [[nodiscard]] virtual std::unique_ptr<VQSController> newGridController(MyTimeline& timeline, int64_t type,
                                                                               int64_t slot, QWidget* parent,
                                                                               std::function<void()> closeGrid) = 0;

    protected:
        ~Host() = default;
    };

    AppFullScreenPreview(Host& host, QObject* parent);
    ~AppFullScreenPreview() override;

    [[nodiscard]] FullScreenPreviewController& controller() { return *m_controller; }
    [[nodiscard]] const FullScreenPreviewController& controller() const { return *m_controller; }
    [[nodiscard]] FullScreenPreviewWidget* widget() const;
    [[nodiscard]] VQSController* gridInside() const { return m_grid.get(); }

    // The preview's part of the hub's mode queries.
    void fillPreviewState(HubModeQueries::PreviewState& state) const;
    // The space key and the menu's command: closes an open preview (or the grid inside it), else opens it on the
    // preview-origin timeline's main item from the view the main window shows. From the front (Alt): the preview
    // opens on the first item shown, an open preview goes to the first item of its order, the grid inside closes on
    // the first item of its own.
    void handleFsp(bool fromFront = false);
    // A restored state had the preview in front: it opens again with the state's settings (and the grid inside).
    void reopenAfterRestore(const QVariantMap& settings, bool withGridInside);
    // The main window starts or ends a change to or from full screen: the preview in front keeps its toolbar and
    // the cursor out of the way, the sidebar keeps its scroll positions.
    void windowWillChangeFullScreen(bool entering);
    void windowDidChangeFullScreen(bool entered);
    // The main window took or lost the keyboard while the preview is in front.
    void windowActivationChanged(bool active);
    // The preview's own menu items (the loupe, its sizes ...): enabled while the preview can act on them; none for
    // the other items. `preview` may be null (not made yet).
    [[nodiscard]] static std::optional<MenuItemValidation> validateMenuItem(const AppFullScreenPreview* preview,
                                                                            const MenuItemInfo& item);
    // The origin the opener uses: the main navigation's selected segment (1 the timelines, 3 the grid).
    [[nodiscard]] int64_t originForOpening() const;

    // --- FspHost.
    [[nodiscard]] QSizeF contentSize() const override;
    [[nodiscard]] double devicePixelRatio() const override;
    [[nodiscard]] QRectF thumbRectForOrigin(int64_t origin, const MyTimeline& timeline,
                                            MySinglePic* pic) const override;
    [[nodiscard]] QRectF previewsBarActiveRect() const override;
    [[nodiscard]] MySinglePic* picInActivePreview() const override;
    void handOverClosingPicture(const MySinglePic& pic, const QImage& picture) override;
    [[nodiscard]] bool startsFromThumb() const override { return m_startsFromThumb; }
    [[nodiscard]] bool isSheetShownOnPreview() const override;
    [[nodiscard]] bool isVqsFspModeFront() const override;
    [[nodiscard]] bool isVqsSelectionModeFront() const override;
    [[nodiscard]] SplitType splitType() const override;
    [[nodiscard]] int64_t timelinesCount() const override;
    [[nodiscard]] bool isMainWindowFullScreen() const override;
    void setMainWindowFullScreen(bool on) override;
    [[nodiscard]] bool isRestoreInProgress() const override { return m_hub.isRestoreInProgress(); }
    void runLater(int milliseconds, std::function<void()> work) override;
    void postNotification(QLatin1StringView name, int64_t number) override;
    void presentPreview(bool inFront) override;
    bool collapseBarsForPreview() override;
    void restoreBarsAfterPreview(bool sidebarWasCollapsed) override;
    void showDestination(const std::vector<FspDestination::Step>& steps, int64_t navigationTag) override;
    [[nodiscard]] bool guestViewShown() const override;
    void previewStateChanged() override;
    void selectFolderWithCurrentImage() override;
    void showFsp() override { handleFsp(false); }
    void terminateApplication() override { m_hub.requestTermination(); }
    void showGridInsidePreview(MyTimeline& timeline) override;
    void closeGridInsidePreview() override;
    void setPrevUsesFastRedraw(bool on) override { m_hub.setPrevUsesFastRedraw(on); }
    void itemThumbChanged(const MySinglePic& pic) override;
    void requestImage(const FspImageRequest& request, std::function<void(FspImageResult)> done) override;
    void cancelImageRequests() override;
    void requestLoupeImage(const FspImageRequest& request, std::function<void(FspImageResult)> done) override;
    void storeLoupeSize(double side) override;
    void toggleUpscaling() override;
    void storeRawPlusJpgAlternativeDisplay(bool raw) override;
    void setLiveThumbsBlocked(bool blocked) override;
    [[nodiscard]] QImage placeholderImage(MySinglePic& pic) const override;
    [[nodiscard]] bool listIsContentLimitedForFsp() const override;
    [[nodiscard]] bool listNeedsSpecialListViewOrder() const override;
    [[nodiscard]] std::vector<MySinglePic*> listFspSource() const override;
    [[nodiscard]] bool isDarkMode() const override;
    [[nodiscard]] QString currentFiltersName() const override;
    [[nodiscard]] bool isFilterEnabledOrHasActiveFilterSelection() const override;
    [[nodiscard]] bool isSidebarOutOfSight() const override;
    [[nodiscard]] QString openFoldersMediaWord() const override;
    [[nodiscard]] FspSettings settings() const override;
    [[nodiscard]] QPointF mouseLocation() const override;
    [[nodiscard]] bool mayHideCursor() const override;
    [[nodiscard]] bool isOptionKeyHeld() const override;
    [[nodiscard]] bool isShiftKeyHeld() const override;
    bool setDisplaySleepInhibited(bool inhibited) override;
    void storeSlideDuration(int64_t seconds) override;
    void beep() override;
    void setCursorHidden(bool hidden) override;
    void refreshLivePhotoOverlaps() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QWidget* content() const;
    // The information overlay's picture of the controller's item.
    [[nodiscard]] QImage infoPicture();
    // The preview's context menu (a movie playing meanwhile pauses).
    void showContextMenu(QPoint at);

    Host& m_hub;
    FspSteadyClock m_clock;
    std::unique_ptr<FullScreenPreviewController> m_controller;
    FfmpegMovieEngine* m_movieEngine = nullptr;
    // A Live Photo's short preview (muted) and its full playback.
    FfmpegMovieEngine* m_livePhotoPreviewEngine = nullptr;
    FfmpegMovieEngine* m_livePhotoEngine = nullptr;
    // The playback's periodic observer: the scrubber and the times follow ten times a second.
    QTimer* m_movieTimeObserver = nullptr;
    FspImageLoader* m_loader;
    std::unique_ptr<DisplaySleepInhibitor> m_sleepInhibitor;
    QPointer<FullScreenPreviewWidget> m_widget;
    std::unique_ptr<VQSController> m_grid;
    platform::ObserverToken m_dimsObserver;
    // The widget that had the keyboard before the preview took it.
    QPointer<QWidget> m_focusBefore;
    bool m_cursorHidden = false;
    // The preview holds one pause of the background thumbnail building.
    bool m_holdsLiveThumbBlock = false;
    // The opening zooms out of the item's thumbnail in its view, not out of the previews bar's large preview.
    bool m_startsFromThumb = false;
    // A full-screen change began while the preview was in front (its end goes to the preview too).
    bool m_fullScreenChangeInPreview = false;
};
