#pragma once

#include "grid/GridGeometry.h"
#include "grid/GridRules.h"
#include "grid/GridSplitState.h"
#include "media/SplitType.h"
#include "shell/grid/VQSView.h"

#include "platform/NotificationCenter.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class MediaFolder;
class MyTimeline;
class QSlider;

namespace platform {
class UserDefaults;
}

// One grid controller per timeline: it drives the grid view that shows the timeline's list, keeps the grid's size
// and labels in step with the settings, takes the main window's size slider while the grid is in front, and, for the
// main grid, holds the split: the second timeline's grid (its split-dependent controller), the split type and the
// guests. Main thread only.
class VQSController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        platform::UserDefaults* defaults = nullptr;
        // The full-screen settings family applies.
        std::function<bool()> fullScreenSettings;
        // The size of the screen the grid's window is on.
        std::function<QSizeF()> screenSize;
        // The main window's content as the grid shares it.
        std::function<GridGeometry::ContentInputs()> contentInputs;
    };

    // type: 1 the selection grid of the main window, 2 the grid inside the full-screen preview.
    VQSController(MyTimeline& timeline, int64_t type, int64_t thumbCacheIndex, VQSView::Context viewContext,
                  Hooks hooks, QWidget* viewParent = nullptr);
    ~VQSController() override;

    [[nodiscard]] VQSView* theView() const { return m_view; }
    [[nodiscard]] MyTimeline& theTimelineView() const;
    void setTheTimelineView(MyTimeline& timeline);
    [[nodiscard]] int64_t type() const { return m_type; }

    // The grid is open: it presents its timeline (and the second grid its own).
    [[nodiscard]] bool isPrevOpening() const { return m_isPrevOpening; }
    void setIsPrevOpening(bool open);
    // Plays the grid's pending opening animation, unless a change that keeps the grid's position holds it off (the
    // animation is then no longer pending).
    void setupStartAnim();

    // --- The split.
    [[nodiscard]] VQSController* splitDependentController() const { return m_dependent; }
    [[nodiscard]] VQSController* splitMasterController() const { return m_master; }
    // The second grid's controller (none to end the split); the two know each other until either goes.
    void setSplitDependentController(VQSController* dependent);
    [[nodiscard]] GridSplitState& splitState() { return m_split; }
    [[nodiscard]] const GridSplitState& splitState() const { return m_split; }
    [[nodiscard]] SplitType splitType() const { return m_split.splitType(); }
    void setSplitType(SplitType type) { m_split.setSplitType(type); }
    [[nodiscard]] bool isSplitTypeVqs() const { return m_split.isSplitTypeVqs(); }
    [[nodiscard]] bool isSplitButNotVqs() const { return m_split.isSplitButNotVqs(); }
    // "isSplitRotated": the split's halves lie one above the other.
    [[nodiscard]] bool doesSplitHorizontal() const;
    [[nodiscard]] std::vector<VQSView*> visibleGrids() const;
    // Guests of the grid area in place of the grids: the selection list (addGuestView) and the map (addGuestView2,
    // announced with "enableMap" and "disableMap"). The caller puts the view in place; the controller remembers it.
    void addGuestView(QWidget* view);
    void removeGuestView();
    void addGuestView2(QWidget* view);
    void removeGuestView2();
    [[nodiscard]] QWidget* guestView() const { return m_guest; }
    [[nodiscard]] QWidget* guestView2() const { return m_guest2; }
    [[nodiscard]] GridSplitState::Grid mainGridBeforeGuest() const { return m_split.mainGridBeforeGuest(); }
    [[nodiscard]] std::vector<VQSController*> controllersOfVisibleGrids() const;
    // The split's focus ring stands around its right-hand pane (the guest beside the grid): the grids draw none.
    void setShouldShowRightFocusRing(bool show);
    // Both grids drop what marks them for a moment (the split's panes start unmarked).
    void clearAllHighlighting();
    // Both grids keep the item at their top where it stands across the layouts of a change of the shown views,
    // until released (the item is put back once more after the layouts pending at the release).
    void fixScrollPosition(bool fix);

    // --- Redrawing and the items.
    // Redraws the visible grids; nothing while the grid is closed.
    void setNeedsDisplayOnGrids();
    void removePicFromGrids(MySinglePic* pic);
    // A folder closes: its items leave both grids, their targets and hidden selections; the rows' pending
    // validation is dropped.
    void removeFolderFromGrids(const MediaFolder* folder);
    // Rows that were given a new height: the next validation lays the grid out again.
    [[nodiscard]] std::set<int64_t>& rowsWithNewHeight() { return m_rowsWithNewHeight; }
    void validateRowHeights();
    [[nodiscard]] const std::vector<MySinglePic*>& theSource() const;
    [[nodiscard]] double currentScrollPos() const { return m_view ? m_view->currentScrollPos() : 0.0; }
    [[nodiscard]] GridGeometry::Range visibleThumbsRangeForTargetDirection(bool trueVisible) const;
    [[nodiscard]] int64_t maxThumbCountToKeyboardAltDrag() const;
    // The grid (this one or the split's second) a drag of the selection runs from, or none; whether a drag of the
    // selection or a rectangle runs in either.
    [[nodiscard]] VQSView* dragOrigin() const;
    [[nodiscard]] bool hasAnyDrag() const;
    // Stops the auto-scroll of a running drag (it starts again when the pointer moves into an edge's zone).
    void endAutoScrollTimer();

    // --- Settings and modes.
    [[nodiscard]] QString labelsKey() const;
    [[nodiscard]] QString thumbSizeKey() const;
    [[nodiscard]] QString infoSizeKey() const;
    // The information popover's size while the grid shows its previews: the tag is stored under `infoSizeKey` when
    // it differs, and "changedPopoverSize" is posted.
    void togglePopoverSize(int64_t tag);
    [[nodiscard]] QString previewsHeightKey() const;
    [[nodiscard]] int64_t previewBarMode() const;
    [[nodiscard]] bool isSidePrevsBarVisible() const;
    [[nodiscard]] double currentPreviewsBarHeightOnlyIfRelevant() const;
    [[nodiscard]] bool isOnLargerScreen() const;
    [[nodiscard]] bool isDarkMode() const;
    // Where the previews bar goes while this grid is in front.
    [[nodiscard]] GridRules::PreviewsBarPlace previewsBarPlace() const;
    [[nodiscard]] QRectF visibleMainContentFrame() const;
    [[nodiscard]] QRectF visibleMapContentFrame() const;

    // --- Plain state other parts set and read: the grid's insets and the flags of its modes and changes.
    struct Flags {
        double currentInsetTop = 0.0;   // covered at the top of the grid area
        double currentInsetBot = 0.0;
        bool isJustTempState = false;   // opened or closed only as a step of another change
        bool refreshListAtTempState = false;
        int64_t bivNeedsClose = 0;   // the information popover closes when the grid changes state
        int64_t bivNeedsReopen = 0;
        int64_t tdvNeedsOpen = 0;   // the date view opens once the previews bar has opened
        bool preventStartAnim = false;
        bool shouldShowRightFocusRing = false;
        bool isHideInProgress = false;
        int64_t activeRateMode = 0;   // 1 while a held key rates
        double lastScrollPosFsp = 0.0;
        double lastScrollPosSelect = 0.0;
        bool isImportScroll = false;   // the next scroll belongs to an import
        bool isAltScrollDir = false;
        int64_t runThumbsLastPosition = 0;
    };
    [[nodiscard]] Flags& flags() { return m_flags; }
    [[nodiscard]] const Flags& flags() const { return m_flags; }

    // --- Size and labels.
    [[nodiscard]] double thumbSize() const { return m_thumbSize; }
    // Stores the size and gives it to both grids.
    void setThumbSize(double size);
    void increaseSize();
    void decreaseSize();
    void toggleVqsLabels();
    // The main window's size slider: taken while the grid is in front, given back (range 82 to 222 and the
    // timelines' height target) when it leaves.
    void grabMainWindowSizeSlider(QSlider* slider);
    void freeMainWindowSizeSlider(QSlider* slider, double currentTarget, double storedTimelineHeight);
    [[nodiscard]] bool hasSizeSlider() const { return m_slider != nullptr; }

private:
    void applySettings();
    void forEachGrid(const std::function<void(VQSView&)>& action) const;

    int64_t m_type;
    Hooks m_hooks;
    QPointer<VQSView> m_view;
    bool m_isPrevOpening = false;
    VQSController* m_dependent = nullptr;
    VQSController* m_master = nullptr;
    GridSplitState m_split;
    Flags m_flags;
    QPointer<QWidget> m_guest;
    QPointer<QWidget> m_guest2;
    std::set<int64_t> m_rowsWithNewHeight;
    double m_thumbSize = 87.0;
    QPointer<QSlider> m_slider;
    QMetaObject::Connection m_sliderConnection;
    std::vector<platform::ObserverToken> m_tokens;
};
