#pragma once

#include "platform/NotificationCenter.h"
#include "shell/commands/CommandHost.h"
#include "commands/CommandId.h"
#include "shell/info/MediaInfoContent.h"
#include "shell/menus/ViewMenuCommands.h"
#include "shell/window/HubModeQueries.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class AppPreviewsBar;
class MediaInfoPopover;
class MediaInfoView;
class MyAlertTextController;
class MySinglePic;
class MyTimelineView;
class QMenu;
class SelectionListPlace;
class StatusTexts;
class UserDateFormatter;
class VQSController;

// The media information popover: the view of the main item of the preview-origin timeline in a popover that points
// at its thumbnail on the strip or in the grid, follows the selection, and takes the size of the View menu's
// Information Size items. Made by the application controller on first use and kept.
//
// States: closed (not active); shown; hidden (active, closed by the controller because the thumbnail is out of
// sight or too narrow, reopened when it shows again); closing (between its will-close and did-close, one pass of the
// event loop: a reopen asked meanwhile is parked and done at did-close); disabled (during drags and live moves;
// nothing opens until re-enabled). Main thread only, except the reading of a movie's late values (below).
class MyPicInfoController : public QObject {
    Q_OBJECT
public:
    // The views the popover attaches to and follows, the settings of its size, and the toolbar and status it tells.
    class Host : public CommandHost {
    public:
        [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;
        [[nodiscard]] virtual bool isFullscreen() const = 0;
        [[nodiscard]] virtual bool isListActive() const = 0;
        [[nodiscard]] virtual bool isRestoreInProgress() const = 0;
        [[nodiscard]] virtual bool isEnsureMainBlocked() const = 0;
        // Where the full-screen preview last opened from (0 before it ever opened).
        [[nodiscard]] virtual int64_t fspOriginatingFrom() const = 0;
        // The media search's text the names mark.
        [[nodiscard]] virtual QString activeSearchStringImages() const = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        [[nodiscard]] virtual std::vector<MyTimelineView*> timelineStrips() const = 0;
        // Each none until made.
        [[nodiscard]] virtual MyTimelineView* mainTimelineStrip() const = 0;
        [[nodiscard]] virtual VQSController* vqsController() const = 0;
        [[nodiscard]] virtual AppPreviewsBar* previewsBar() const = 0;
        [[nodiscard]] virtual SelectionListPlace* selectionListPlace() const = 0;
        [[nodiscard]] virtual const UserDateFormatter* userDateFormatter() const = 0;
        [[nodiscard]] virtual StatusTexts& statusTexts() const = 0;
        // The views the size settings of the popover follow.
        [[nodiscard]] virtual view_menu::Views viewMenuViews() const = 0;
        // The toolbar's information item and the line over the timelines follow the popover.
        virtual void refreshInfoToolbarItem() = 0;
        virtual void refreshLineTop() = 0;
        virtual void revalidateMenus() = 0;
        virtual void perform(CommandId command, qint64 tag) = 0;

    protected:
        ~Host() = default;
    };

    explicit MyPicInfoController(Host& host);
    ~MyPicInfoController() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // "showPicInfos:": opens the information for the selection, or ends it. An opening brings the main window to the
    // front (unless the application blocks that) and, with `reveal`, scrolls the main item into view first.
    void showPicInfos(bool reveal = true);
    // "showPicInfosNext:" and the group buttons: the other member of the main item's group.
    void toggleBundleVisibility();

    // The view leaves its popover for a host widget (the previews bar's centre tile) and comes back to it. A guest
    // is never shown in the popover; it follows the selection in place.
    void becomeGuest();
    void endGuest();
    [[nodiscard]] bool isGuest() const { return m_guest; }

    [[nodiscard]] bool isBivActivated() const { return m_active; }
    // The popover is up (shown, not hidden, not closing).
    [[nodiscard]] bool isBivVisible() const;
    [[nodiscard]] bool isHidden() const { return m_hidden; }
    [[nodiscard]] bool isPopoverBeingClosed() const { return m_beingClosed; }
    [[nodiscard]] bool isPopoverReallyShown() const { return m_reallyShown; }
    [[nodiscard]] bool isBivDisabled() const { return m_disabled; }
    // Active, but its popover neither shows nor was hidden by the controller.
    [[nodiscard]] bool hasUnclosedBiv() const;

    // Ends the information (Escape, the toolbar button, the menu item).
    void closePicInfoPopup();
    void hidePicInfoPopup();
    // Nothing opens while disabled; re-enabling follows the selection again.
    void disableBiv();
    void reenableBiv();
    // Around a change of full screen: the popover closes before the window changes and the change goes on once it
    // has closed (`toggle`); reopenAfterFullscreenToggle shows it again for the selection.
    void closePopoverBeforeFullscreenToggle(std::function<void()> toggle);
    void reopenAfterFullscreenToggle();
    [[nodiscard]] bool wasShownBeforeFullscreenToggle() const { return m_reopenAfterFullscreen; }

    // Follows the preview-origin timeline's main item (the notifications' answer; `fromNotification` refreshes).
    void refreshBivPosition(bool fromNotification);
    // Source changes bracket their work with these: meanwhile the information neither moves nor refreshes, and it
    // catches up at the end with what it missed.
    void pauseRefresh();
    void resumeRefresh();
    // The appearance changed (light or dark): an open information view takes the new one.
    void swapPopoverMode();
    [[nodiscard]] bool isRefreshPaused() const { return m_refreshPauses > 0; }
    // The refresh of the content: `pic` or the main item; without `force` an unchanged item stops after the warnings.
    void pivUpdateSelectionForcingUpdate(bool force, MySinglePic* pic = nullptr);
    // The view tells of this item instead of the selection (the previews bar's live preview or drag); none empties
    // it.
    void updateBivFor(MySinglePic* pic, bool force);
    // The live preview under the pointer ended: the view tells of the selection again.
    void refreshAfterLivePreview();

    // The size: the setting in force as a control size (2 mini, 1 small, 0 regular), and its change.
    [[nodiscard]] int bivTargetSize() const;
    // The fields' size is not the one the setting in force asks for (the key in force changed behind the view).
    [[nodiscard]] bool bivSizeNeedsChange() const;
    void changePopoverSizeAndUpdate();
    // The popover's context menu: the group partner, open or close, and the sizes.
    [[nodiscard]] QMenu* infoSizeContextMenu();

    [[nodiscard]] MediaInfoView* view() const { return m_view; }
    [[nodiscard]] MediaInfoPopover* popover() const;
    [[nodiscard]] MyAlertTextController* alertTextController() const { return m_alertText.get(); }
    // The warning list of the item last shown (empty without warnings).
    [[nodiscard]] const QString& alertText() const { return m_alertListText; }
    // The item whose values the view shows.
    [[nodiscard]] MySinglePic* shownPic() const;
    // The popover's anchor for the main item, in the main window's coordinates, and its preferred side; none when
    // the item is out of sight. Tests put their own in.
    struct Target {
        QRectF rect;
        media_info::Side side = media_info::Side::Below;
        double visibleWidth = 0;
        bool onTimeline = true;
    };
    std::function<std::optional<Target>()> targetForTests;

    // The late values of a movie, read on a worker and applied here (main thread).
    struct MovieValues {
        double duration = -1;
        int width = 0;
        int height = 0;
        QString makeModel;
    };
    [[nodiscard]] static std::optional<MovieValues> readMovieValues(const QString& path);
    static void applyMovieValues(MySinglePic& pic, const MovieValues& values);

Q_SIGNALS:
    // "updatedBivVisibility": the popover showed (true) or closed (false).
    void bivVisibilityChanged(bool visible);
    // The late values of a movie were applied.
    void movieValuesApplied();

private:
    void setActive(bool active);
    void revealTarget();
    void openAt(const Target& target);
    void reshowAt(const Target& target);
    void closePopover(bool animated);
    void popoverWillClose();
    void popoverDidShow();
    void popoverDidClose();
    void reshowParked();
    [[nodiscard]] std::optional<Target> currentTarget() const;
    [[nodiscard]] media_info::FollowFacts followFacts(const std::optional<Target>& target) const;
    [[nodiscard]] QWidget* wheelTargetAt(const QPoint& globalPos) const;
    void updateDisplayMode(bool onTimeline);
    void changePopoverSize();
    void requestLateMovieValues(MySinglePic& pic);
    void showAlertTextPopover();
    void toggleAlertTextPopover();
    [[nodiscard]] bool autoShowAlertTextPopover() const;
    void syncToolbarItem();

    Host& m_hub;
    MediaInfoView* m_view;
    QPointer<MediaInfoPopover> m_popover;
    std::unique_ptr<MyAlertTextController> m_alertText;
    QString m_alertListText;
    std::vector<platform::ObserverToken> m_observers;
    std::weak_ptr<MySinglePic> m_lastThumb;
    bool m_guest = false;
    bool m_followQueued = false;
    const MySinglePic* m_lastThumbRaw = nullptr;
    std::optional<Target> m_parked;
    std::function<void()> m_fullscreenToggle;
    std::set<const MySinglePic*> m_lateMovieRequests;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QPointer<QMenu> m_contextMenu;
    bool m_active = false;
    bool m_hidden = false;
    bool m_beingClosed = false;
    bool m_reallyShown = false;
    bool m_disabled = false;
    int m_refreshPauses = 0;
    bool m_lastOnTimeline = true;   // the last target lay on a timeline (its mode follows the application's)
    bool m_refreshMissed = false;
    bool m_needsLabelUpdate = true;
    bool m_reopenAfterFullscreen = false;
};
