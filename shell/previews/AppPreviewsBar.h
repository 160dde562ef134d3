#pragma once

#include "previews/PreviewsBarController.h"
#include "previews/PreviewsPinDrag.h"
#include "commands/CommandId.h"
#include "shell/window/HubModeQueries.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <memory>

class AppFullScreenPreview;
class DraggingSession;
class DragSessionOverlay;
class MainWindowController;
class MapPlaceController;
class MyPicInfoController;
class MediaFolder;
class MoviePositionMenus;
class MyTimelinesController;
class SelectionListPlace;
class ThumbsController;
class UserDateFormatter;
class VQSController;
namespace platform {
class UndoManager;
class UserDefaults;
}   // namespace platform
class MyTimelineView;
class PreviewsBackgroundBox;
class PreviewsBarView;
class QWidget;

// The previews bar in the application: its controller (over the timeline the previews follow), its view, and the
// three places the view moves between: under the timelines, under the grids, and at the window's side while the
// grid shows its bar there. A tile's pin dragged onto the map places the selection there.
class AppPreviewsBar : public PreviewsBarHost, private PinDragHost {
public:
    // The timelines, grids, map and list the bar follows, and what its clicks and drags ask of the application.
    class Host {
    public:
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual ThumbsController& thumbsController() const = 0;
        [[nodiscard]] virtual std::vector<MyTimelineView*> timelineStrips() const = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;
        [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
        [[nodiscard]] virtual bool isFullscreen() const = 0;
        [[nodiscard]] virtual bool isFullscreenChanging() const = 0;
        [[nodiscard]] virtual bool isListActive() const = 0;
        [[nodiscard]] virtual bool prevUsesFastRedraw() const = 0;
        // The media search's text the names mark.
        [[nodiscard]] virtual QString activeSearchStringImages() const = 0;
        // Each none until made.
        [[nodiscard]] virtual const UserDateFormatter* userDateFormatter() const = 0;
        [[nodiscard]] virtual MainWindowController* mainWindowController() const = 0;
        [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
        [[nodiscard]] virtual VQSController* vqsController() const = 0;
        // The grid of the preview-origin timeline.
        [[nodiscard]] virtual VQSController* previewOriginGrid() const = 0;
        [[nodiscard]] virtual SelectionListPlace* selectionListPlace() const = 0;
        [[nodiscard]] virtual MyPicInfoController* existingPicInfoController() const = 0;
        [[nodiscard]] virtual DragSessionOverlay* dragSessionOverlay() const = 0;
        [[nodiscard]] virtual platform::UndoManager* undoManager() const = 0;
        // Made on first use (none without a window).
        [[nodiscard]] virtual AppFullScreenPreview* fullScreenPreview() = 0;
        [[nodiscard]] virtual MoviePositionMenus& moviePositionMenus() = 0;
        [[nodiscard]] virtual DraggingSession* newDraggingSession() = 0;
        virtual void selectFolder(MediaFolder* folder, bool scrollWhenSelected) = 0;
        virtual void selectFolderWithAndCurrentVqsSelection() = 0;
        // While set, a selection step counts as one of the arrows' (not the keyboard's).
        virtual void setIsVirtualArrow(bool on) = 0;
        // The keyboard is passing to the other timeline of a split: the timeline followed changes, not a selection.
        [[nodiscard]] virtual bool isKeyboardPassingBetweenTimelines() const = 0;
        virtual void perform(CommandId command, qint64 tag) = 0;

    protected:
        ~Host() = default;
    };

    AppPreviewsBar(Host& host, QWidget* mainPlace, QWidget* gridBottomPlace, QWidget* sidePlace);
    ~AppPreviewsBar() override;

    [[nodiscard]] PreviewsBarController& controller() { return *m_controller; }
    [[nodiscard]] PreviewsBarView* view() const;
    // Moves the view to the place the grid's state names while the grid shows, or while the map stands in the
    // grid's place (its bottom place then lies under the map), else under the timelines; and sets the bar's mode
    // and orientation.
    void place(bool gridShown, bool mapShown = false);
    // The place under the map for the bar at the bottom.
    void setMapBottomPlace(QWidget* place) { m_mapBottomPlace = place; }

    // --- PreviewsBarHost.
    [[nodiscard]] std::vector<MySinglePic*> shownSource() const override;
    [[nodiscard]] int64_t selectionCurrentIndex() const override;
    [[nodiscard]] const MySinglePic* mainItem() const override;
    [[nodiscard]] bool isInMultiSelection(const MySinglePic& pic) const override;
    [[nodiscard]] bool isMultiSelectionEmpty() const override;
    [[nodiscard]] bool prevUsesFastRedraw() const override;
    [[nodiscard]] bool isFspOrVqsFspInFront() const override;
    [[nodiscard]] bool isListRepeatingKeys() const override;
    [[nodiscard]] bool isAppBlocked() const override;
    [[nodiscard]] double scaleFactor() const override;
    void openFullScreenPreview(MySinglePic& pic) override;
    void changeDatesFromPreviews() override;
    void stepSelection(bool forward) override;
    void arrowStep(bool forward) override;
    void selectionIndexChanged() override;
    void forgetPreFilterSelection() override;
    [[nodiscard]] bool isGridSelectionModeFront() const override;
    [[nodiscard]] bool isDarkIn(int displayMode) const override;
    [[nodiscard]] tile_texts::Context textContext() const override;
    [[nodiscard]] bool isLiveMoveEnabled() const override;
    [[nodiscard]] bool isLiveMoveInProgress() const override;
    [[nodiscard]] bool liveMoveAffects(const MySinglePic& pic) const override;
    [[nodiscard]] double dateWidthLarge() const override;
    [[nodiscard]] double dateWidthHuge() const override;
    [[nodiscard]] double captionWidth() const override;
    [[nodiscard]] QColor folderColor(const MySinglePic& pic, bool dark) const override;
    [[nodiscard]] double darkFolderBlend() const override;
    [[nodiscard]] UIValues tileValues() const override;
    [[nodiscard]] bool shouldShowLocationIcons() const override;
    [[nodiscard]] bool showsDragPins() const override;
    [[nodiscard]] bool showsDragPinFor(const MySinglePic& pic) const override;
    [[nodiscard]] QSizeF pinHeadSize() const override;
    [[nodiscard]] bool isVqsSelectionModeVisible() const override;
    [[nodiscard]] int barPosition() const override;
    [[nodiscard]] MySinglePic* locationMainSelection() const override;
    [[nodiscard]] int64_t indexInShownSource(const MySinglePic& pic) const override;
    // Where the map's own preview strip stands (0 none, 1 and 2 its two places).
    [[nodiscard]] MapPreviewState mapPreviewState() const override;
    void checkThumbsFromPreview() override;
    [[nodiscard]] bool isBivGuest() const override;
    void updateBivFor(MySinglePic* pic, bool force) override;
    void refreshBivAfterLivePreview() override;
    void clearPreFilterSelection(const void* stripView) override;

    // The pin drags' host, for the map strip's location tile, and that tile's widget (a drop on it is no drop).
    [[nodiscard]] PinDragHost& pinDragHost() { return *this; }
    void setLocationView(QWidget* view) { m_locationView = view; }
    [[nodiscard]] QWidget* locationView() const { return m_locationView; }
    // The item the location tile shows in place of the main one while a map menu previews it (none: the main item).
    void setLocationPreviewedItem(MySinglePic* pic);
    // The media search's text the tiles marked in their names at their last layout.
    [[nodiscard]] const QString& markedSearchText() const { return m_markedSearchText; }

private:
    // The bottom place the bar uses now: the grid's, or the map's while it stands under the map.
    [[nodiscard]] QWidget* bottomPlace() const {
        return m_underMap && m_mapBottomPlace ? m_mapBottomPlace.data() : m_gridBottomPlace.data();
    }
    // --- PinDragHost.
    [[nodiscard]] MySinglePic* mainSelection() const override;
    [[nodiscard]] std::vector<MySinglePic*> multiSelection() const override;
    void setMainSilently(MySinglePic* pic) override;
    void setMultiSelection(const std::vector<MySinglePic*>& pics) override;
    void selectionChangedSilently() override;
    [[nodiscard]] std::vector<MySinglePic*> draggableSelection() const override;
    void beginPresentation(const std::vector<MySinglePic*>& items, QPointF global) override;
    void movePresentation(QPointF global) override;
    void endPresentation() override;
    [[nodiscard]] bool isOverMap(QPointF global) const override;
    bool dropOnMap(QPointF global) override;
    void selectFolderOfMainItem() override;
    void announceSelection() override;

    // The strip showing the timeline the previews follow.
    [[nodiscard]] MyTimelineView* originStrip() const;

    Host& m_app;
    // The controller asks this host while it is made (its cache is sized by the view's scale): what it asks of must
    // be there before it.
    QPointer<QWidget> m_mainPlace;
    QPointer<QWidget> m_gridBottomPlace;
    QPointer<QWidget> m_mapBottomPlace;
    bool m_underMap = false;   // the bar at the bottom stands under the map
    mutable QString m_markedSearchText;
    QPointer<QWidget> m_sidePlace;
    // The box behind the bar under the timelines: it follows the appearance and tells the bar when it changes.
    QPointer<PreviewsBackgroundBox> m_box;
    QPointer<PreviewsBarView> m_view;
    std::unique_ptr<PreviewsBarController> m_controller;
    DraggingSession* m_pinSession = nullptr;
    QPointer<QWidget> m_locationView;
    // Previews of items without thumbnails check the thumbnails once they have settled for a tenth of a second.
    QTimer m_thumbsCheck;
    std::weak_ptr<MySinglePic> m_locationPreviewed;
};
