#pragma once

#include "datetime/ThumbDateViewOpening.h"
#include "platform/Date.h"
#include "platform/NotificationCenter.h"
#include "platform/TimeZone.h"
#include "timeline/view/DragPreview.h"

#include "shell/menus/MenuItemValidation.h"
#include "shell/datetime/ThumbDateViewKeys.h"
#include "timeline/controller/ThumbDateViewAnchor.h"

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <functional>
#include <vector>

class FolderDateShift;
class FolderShiftBarController;
class HoraVaneDatePicker;
class MediaFolder;
class MySinglePic;
class MyLocationController;
class MyTimeline;
class MyTimelinesController;
class MyTimelineView;
class QDateTimeEdit;
class QHBoxLayout;
class QPushButton;
class QTimer;
class SingleDateChanges;

// The thumb date view: a small frameless tool window (not a popup: it neither grabs input nor closes on outside
// clicks) over the main selected item with the date-time field in its compact style, OK and Cancel. Every change of
// the field previews the folder shift in the folder bar and the order the date would give on the strip (the view
// follows its item there); OK hands the difference on (folder mode: the folder's total shift; single mode: a move of
// the selected items, one undo step), Cancel ends the preview. Return and Enter are OK, Escape is Cancel.
// The field is the application's own or, with the setting "preventCustomDatePicker", the system's
// date-time edit; a change of the setting while the view is open swaps them and keeps the date being edited. The
// view fades in and grows from its last size to the size it needs, standing on its anchor (`tdvopening`).
//
// Like a drag of items, the edit is announced: "thumbDragWillStart" when the view opens (object: a record of the
// list as it was and the main item's place), "thumbDragUpdated" after each previewed date (the record of the new
// order), "thumbDragWillEnd" when it closes (user info "dropped": true when the views go back to the order before the
// edit, that is after Cancel or an OK that changes nothing; false when OK hands a difference on).
class ThumbDateView : public QWidget {
    Q_OBJECT
public:
    // What the view needs of the application.
    class Host {
    public:
        // The timelines (the preview-origin one, mirrored ones) and the strips that show them.
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;
        [[nodiscard]] virtual std::vector<MyTimelineView*> timelineStrips() const = 0;
        // The grids redraw (they dim what the view does not change).
        virtual void redrawGrids() = 0;
        // The engines OK hands the difference to: the folder shift, the single changes.
        [[nodiscard]] virtual FolderDateShift& folderShift() const = 0;
        [[nodiscard]] virtual SingleDateChanges& singleChanges() const = 0;
        // The folder bar, which previews the folder's total shift; none before the window exists.
        [[nodiscard]] virtual FolderShiftBarController* folderShiftBar() const = 0;
        // What the view's look follows (the application's or the split grid's appearance, a satellite map behind).
        [[nodiscard]] virtual ThumbDateViewAnchor::Look look() const = 0;
        // The view stands on the previews bar's centre tile.
        [[nodiscard]] virtual bool isInPreviewsBar() const = 0;
        // The window the view opens over and stays above, even while that window is clicked; none before it exists.
        [[nodiscard]] virtual QWidget* windowUnderView() const = 0;

    protected:
        ~Host() = default;
    };

    explicit ThumbDateView(Host& hub);

    // Which side of its anchor the view opens on: above a strip's thumbnail, below a grid's cell.
    using Edge = tdvopening::Edge;
    // Opens for the preview-origin timeline's main item at `anchor` (global coordinates, the middle of the edge it
    // points at); false without one.
    bool showTDV(QPoint anchor = {}, Edge edge = Edge::Above);
    // Points the open view at `anchor` from the edge's side again; its field keeps what was typed.
    void placeAt(QPoint anchor, Edge edge);
    [[nodiscard]] Edge edge() const { return m_edge; }
    void tdvAcceptDateChange();
    void tdvAbortDateChange();
    // An edit taken up again (a restored state): the field shows `date` and previews it; the application's own
    // field highlights the element of `calUnit` (0: as it opens).
    void resumeEdit(platform::OptionalDate date, int calUnit);
    // The map's time snap drives the same preview, accept and abort without showing the view: the proposed date is
    // the map controller's `trackSnapCurrentDate`, and in single mode the items that follow are its
    // `cachedTimeSnapBlockedMultiSelection`. The start announces the list as it is; false while the view is open or
    // without a main item with a date.
    bool trackSnapWillStart(const MyLocationController& map);
    void tdvUpdatedDatePicker(const MyLocationController& map);
    void tdvAcceptDateChange(const MyLocationController& map);
    void tdvAbortDateChange(const MyLocationController& map);
    [[nodiscard]] bool isTrackSnapRunning() const { return m_trackSnap; }
    // The field shown: the application's own, or the system's; the other kind is null.
    [[nodiscard]] HoraVaneDatePicker* picker() const { return m_picker; }
    [[nodiscard]] QDateTimeEdit* systemPicker() const { return m_picker ? nullptr : m_systemPicker; }
    // The zone both fields show and edit the date in: the main item's new date on its clock (ShownDateZones).
    [[nodiscard]] const platform::TimeZone& zone() const { return m_zone; }
    // The system field's date as an instant, and an instant entered into it (as typed: its change is announced).
    [[nodiscard]] platform::Date systemPickerDate() const;
    void enterIntoSystemPicker(platform::Date date);
    // Shows a new field of the application's own kind, or the system's kept aside; false when that kind shows.
    bool switchTDVToCustomPicker();
    bool switchTDVToDefaultPicker();
    // The opening's clock, in milliseconds of a steady clock (tests set their own).
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    [[nodiscard]] bool isOpening() const;
    [[nodiscard]] MySinglePic* pic() const { return m_pic; }

    // The button images in a display mode (1 dark, 2 light), and again in the last mode (new colours or scale).
    void setDisplayMode(int mode);
    // The dark or the light look, whatever the application's appearance.
    void applyLook(bool dark);
    void refreshButtonIcons();
    [[nodiscard]] int currentMode() const { return m_currentMode; }
    // While the view is the active window the application's Undo and Redo are off (their titles plain, the field
    // keeps its own undo) and so is Close; other items are not the view's to judge (none).
    [[nodiscard]] std::optional<MenuItemValidation> validateMenuItem(const MenuItemInfo& item) const;
    // The setting that stands in for the system's full keyboard access.
    [[nodiscard]] static bool hasFullKeyboardAccess();

Q_SIGNALS:
    // The view opened or closed: while it is open the views around it hold their own controls.
    void shownChanged(bool shown);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    [[nodiscard]] bool isDarkAppearance() const;
    void showButtonImages();
    [[nodiscard]] tdvkeys::Focus focusNow() const;
    void tdvUpdatedDatePicker();
    void previewDate(platform::OptionalDate now);
    // Keeps the view above the window it opens over.
    void stayAboveWindowUnderView();
    // The items a picked date moves besides the main item, as the view opens for it.
    void collectMoved(MyTimeline& timeline, MySinglePic* pic, MediaFolder* folder,
                      std::vector<platform::Date>* affected);
    void announceStart(MyTimeline& timeline);
    [[nodiscard]] QWidget* shownPicker() const;
    // The picker kind the setting asks for; true when the field changed.
    bool usePickerKindOfSetting();
    void setZone(const platform::TimeZone& zone);
    void setPickerRange(platform::Date low, platform::Date high);
    void setPickerDate(platform::Date date);
    void pickerUseWillEnd();
    // The field's date: `finished` only once a held-back typing was announced (the own field).
    [[nodiscard]] platform::OptionalDate pickerDate(bool finished) const;
    void showTDVIsTypeChange();
    void startOpening(bool typeChange);
    void showOpeningLook();
    void fitPicker();
    void updateThumbDateViewWidth();
    void redrawStrips();
    // An accepted date in folder mode: `total` is the whole new shift of the item's own folder.
    void shiftFolderOf(MySinglePic& pic, double total);
    // How far a new total shift of the item's own folder moves it (and every member moving with it).
    [[nodiscard]] static double folderIncrement(const MySinglePic& pic, double total);
    // The strips that show the preview: the preview-origin timeline, and the other one when it mirrors it.
    [[nodiscard]] std::vector<MyTimeline*> previewTimelines() const;
    // The view stands over its item's thumbnail where the strip now shows it.
    void followItemOnStrip();
    void endEdit(bool backToStart);

    Host& m_hub;
    QHBoxLayout* m_layout;
    HoraVaneDatePicker* m_picker;   // null while the system's field shows
    QDateTimeEdit* m_systemPicker;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    MySinglePic* m_pic = nullptr;
    MyTimeline* m_timeline = nullptr;
    std::vector<MySinglePic*> m_moved;   // the items the picked date moves, the main item among them
    drag_preview::Record m_record;   // the record last announced
    QIcon m_okImages[2];   // normal, pressed
    QIcon m_cancelImages[2];
    int m_currentMode = 0;   // 1 dark, 2 light, 0 before the first images
    double m_imageScale = 0.0;
    bool m_watchesScreen = false;
    bool m_folderMode = true;
    bool m_trackSnap = false;   // the map's time snap drives the preview
    Edge m_edge = Edge::Above;
    QPoint m_anchor;
    std::pair<platform::Date, platform::Date> m_range;   // the picker's range for this opening
    platform::TimeZone m_zone = platform::TimeZone::system();
    tdvopening::Opening m_opening;
    QTimer* m_openingTimer;
    std::function<qint64()> m_clock;
    platform::ObserverToken m_pickerTypeChanged;
};
