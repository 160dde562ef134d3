#include "shell/datetime/ThumbDateView.h"

#include "datetime/FolderDateShift.h"
#include "datetime/SingleDateChanges.h"
#include "datetime/ThumbDateViewRange.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "shell/datetime/FolderShiftBarController.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/datetime/ThumbDateViewButtons.h"
#include "shell/datetime/ThumbDateViewKeys.h"
#include "shell/map/MyLocationController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"
#include "timeline/controller/ThumbDateViewAnchor.h"
#include "timeline/view/ShownDateZones.h"
#include "platform/NotificationNames.h"

#include <QtWidgets/QApplication>

#include <QtCore/QElapsedTimer>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

#include <algorithm>

namespace {

// The system's field shows and edits the wall-clock time of the item's zone, held as its own UTC time (the field
// knows no other zones than the system's and UTC).
QDateTime systemPickerDateTime(platform::Date date, const platform::TimeZone& zone) {
    const double wallClock = date.secondsSince1970() + zone.secondsFromGMT(date);
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(wallClock * 1000.0)), Qt::UTC);
}

platform::Date dateOf(const QDateTime& value, const platform::TimeZone& zone) {
    const QDateTime wallClock = value.toUTC();
    const QDate day = wallClock.date();
    const QTime time = wallClock.time();
    const platform::Date whole =
        zone.dateFromLocal({day.year(), day.month(), day.day(), time.hour(), time.minute(), time.second()});
    return platform::Date::fromSecondsSince1970(whole.secondsSince1970() + time.msec() / 1000.0);
}

qint64 steadyMilliseconds() {
    static QElapsedTimer clock;
    if (!clock.isValid()) {
        clock.start();
    }
    return clock.elapsed();
}

}   // namespace

ThumbDateView::ThumbDateView(Host& hub)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_hub(hub), m_layout(new QHBoxLayout(this)),
      m_picker(nullptr), m_systemPicker(new QDateTimeEdit(this)),
      m_ok(new QPushButton(platform::localized(QStringLiteral("tzc_ui_ok")), this)),
      m_cancel(new QPushButton(platform::localized(QStringLiteral("tzc_ui_cancel")), this)),
      m_openingTimer(new QTimer(this)), m_clock(steadyMilliseconds) {
    setObjectName(QStringLiteral("thumbDateView"));
    // The window takes the opening's sizes, whatever its field needs meanwhile.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
    m_layout->setContentsMargins(8, 6, 8, 6);
    m_layout->addWidget(m_systemPicker);
    m_layout->addWidget(m_cancel);
    m_layout->addWidget(m_ok);
    m_ok->setDefault(true);
    m_systemPicker->setObjectName(QStringLiteral("tdvDatePicker"));
    m_systemPicker->setTimeSpec(Qt::UTC);
    m_systemPicker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    connect(m_systemPicker, &QDateTimeEdit::dateTimeChanged, this, [this] { tdvUpdatedDatePicker(); });
    switchTDVToCustomPicker();
    m_openingTimer->setInterval(16);
    connect(m_openingTimer, &QTimer::timeout, this, [this] { showOpeningLook(); });
    m_pickerTypeChanged = platform::NotificationCenter::main().observe(
        notifications::kDatePickerTypeChanged, [this](const platform::Notification&) { showTDVIsTypeChange(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { tdvAcceptDateChange(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { tdvAbortDateChange(); });
    // The buttons show their images; their titles stay as tooltips.
    for (QPushButton* button : {m_ok, m_cancel}) {
        button->setToolTip(button->text());
        button->setAccessibleName(button->text());
        button->setText({});
        button->setFlat(true);
        button->installEventFilter(this);
        connect(button, &QPushButton::pressed, this, [this] { showButtonImages(); });
        connect(button, &QPushButton::released, this, [this] { showButtonImages(); });
    }
    setFocusPolicy(Qt::StrongFocus);
    setDisplayMode(isDarkAppearance() ? 1 : 2);
}

bool ThumbDateView::isDarkAppearance() const {
    return palette().color(QPalette::WindowText).lightness() > palette().color(QPalette::Window).lightness();
}

void ThumbDateView::setDisplayMode(int mode) {
    m_currentMode = mode;
    const QColor accent = palette().color(QPalette::Highlight);
    const double scale = devicePixelRatioF();
    for (const int type : {1, 2}) {
        m_okImages[type - 1] =
            QIcon(QPixmap::fromImage(tdvbuttons::buttonImage(tdvbuttons::Kind::Ok, type, mode, accent, scale)));
        m_cancelImages[type - 1] =
            QIcon(QPixmap::fromImage(tdvbuttons::buttonImage(tdvbuttons::Kind::Cancel, type, mode, accent, scale)));
    }
    m_ok->setIconSize(QSize(tdvbuttons::pointSize(tdvbuttons::Kind::Ok), tdvbuttons::pointSize(tdvbuttons::Kind::Ok)));
    m_cancel->setIconSize(
        QSize(tdvbuttons::pointSize(tdvbuttons::Kind::Cancel), tdvbuttons::pointSize(tdvbuttons::Kind::Cancel)));
    showButtonImages();
}

void ThumbDateView::applyLook(bool dark) {
    QPalette look = QApplication::palette();
    const bool appDark = look.color(QPalette::WindowText).lightness() > look.color(QPalette::Window).lightness();
    if (dark != appDark) {
        const QColor back = dark ? QColor(0x2b, 0x2b, 0x2b) : QColor(0xf2, 0xf2, 0xf2);
        const QColor fore = dark ? QColor(Qt::white) : QColor(Qt::black);
        for (const QPalette::ColorRole role :
             {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::AlternateBase}) {
            look.setColor(role, back);
        }
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            look.setColor(role, fore);
        }
    }
    setPalette(look);
    setDisplayMode(dark ? 1 : 2);
}

void ThumbDateView::refreshButtonIcons() {
    setDisplayMode(m_currentMode == 0 ? (isDarkAppearance() ? 1 : 2) : m_currentMode);
}

void ThumbDateView::showButtonImages() {
    m_ok->setIcon(m_okImages[m_ok->isDown() ? 1 : 0]);
    m_cancel->setIcon(m_cancelImages[m_cancel->isDown() ? 1 : 0]);
}

void ThumbDateView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // New system colours: the images again in the last mode (the accent colour may have changed).
    if (event->type() == QEvent::PaletteChange && m_currentMode != 0) {
        refreshButtonIcons();
    }
}

void ThumbDateView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Another screen may have another backing scale.
    if (QWindow* window = windowHandle(); window && !m_watchesScreen) {
        m_watchesScreen = true;
        connect(window, &QWindow::screenChanged, this, [this] { refreshButtonIcons(); });
    }
    if (!qFuzzyCompare(m_imageScale, devicePixelRatioF())) {
        m_imageScale = devicePixelRatioF();
        refreshButtonIcons();
    }
    if (!event->spontaneous()) {
        Q_EMIT shownChanged(true);
    }
}

std::optional<MenuItemValidation> ThumbDateView::validateMenuItem(const MenuItemInfo& item) const {
    if (!isVisible() || !isActiveWindow()) {
        return std::nullopt;
    }
    MenuItemValidation result;
    if (item.command() == CommandId::Undo) {
        result.enabled = false;
        result.titleKey = QStringLiteral("empty_undo");
        return result;
    }
    if (item.command() == CommandId::Redo) {
        result.enabled = false;
        result.titleKey = QStringLiteral("empty_redo");
        return result;
    }
    if (item.command() == CommandId::PerformClose) {
        result.enabled = false;
        return result;
    }
    return std::nullopt;
}

tdvkeys::Focus ThumbDateView::focusNow() const {
    const QWidget* focus = focusWidget();
    if (focus == m_ok) {
        return tdvkeys::Focus::Ok;
    }
    if (focus == m_cancel) {
        return tdvkeys::Focus::Cancel;
    }
    if (focus == this) {
        return tdvkeys::Focus::View;
    }
    if (focus && (focus == shownPicker() || shownPicker()->isAncestorOf(focus))) {
        return tdvkeys::Focus::Picker;
    }
    return tdvkeys::Focus::Other;
}

bool ThumbDateView::hasFullKeyboardAccess() {
    return platform::UserDefaults::standard().boolForKey(QStringLiteral("fullKeyboardAccess"));
}

bool ThumbDateView::focusNextPrevChild(bool next) {
    switch (tdvkeys::nextFocus(focusNow(), next, hasFullKeyboardAccess())) {
    case tdvkeys::Focus::Picker:
        shownPicker()->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        break;
    case tdvkeys::Focus::Ok:
        m_ok->setFocus(Qt::TabFocusReason);
        break;
    case tdvkeys::Focus::Cancel:
        m_cancel->setFocus(Qt::TabFocusReason);
        break;
    case tdvkeys::Focus::View:
    case tdvkeys::Focus::Other:
        setFocus(Qt::TabFocusReason);
        break;
    }
    return true;
}

bool ThumbDateView::eventFilter(QObject* watched, QEvent* event) {
    // A space clicks a focused button only with full keyboard access.
    if ((watched == m_ok || watched == m_cancel) &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool modifier = key->modifiers() & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier);
        if (key->key() == Qt::Key_Space && !tdvkeys::spaceClicks(focusNow(), hasFullKeyboardAccess(), modifier)) {
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ThumbDateView::showTDV(QPoint anchor, Edge edge) {
    MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
    MySinglePic* pic = timeline.picSelection();
    MediaFolder* folder = pic ? mediaItem::spSingleRealFolder(*pic) : nullptr;
    const platform::OptionalDate shown = pic ? mediaItem::dates(*pic).spDateTimeModified_sort() : std::nullopt;
    if (!pic || !folder || !shown || folder->isEXIFIgnored() || m_trackSnap) {
        return false;
    }
    m_pic = pic;
    m_timeline = &timeline;
    m_folderMode = folder->sfEditMode() != EditMode::SingleItem;
    // The date on the clock the strip shows it on and the save writes it on.
    setZone(ShownDateZones::of(*pic).newDates);
    std::vector<platform::Date> affected;
    collectMoved(timeline, pic, folder, &affected);
    const auto [low, high] = tdvrange::pickerRange(*shown, affected);
    usePickerKindOfSetting();
    setPickerRange(low, high);
    setPickerDate(*shown);
    // Dark over a satellite map, else as the application or the split grid.
    applyLook(ThumbDateViewAnchor::isDarkLook(m_hub.look()));
    m_edge = edge;
    m_anchor = anchor.isNull() ? tdvopening::anchorOf(QRect(pos(), sizeHint()), edge) : anchor;
    startOpening(false);
    stayAboveWindowUnderView();
    show();
    raise();
    activateWindow();
    shownPicker()->setFocus(Qt::OtherFocusReason);
    redrawStrips();
    announceStart(timeline);
    return true;
}

void ThumbDateView::stayAboveWindowUnderView() {
    // Without a window it belongs to, the window manager puts the view behind the main window as soon as that window
    // is clicked (its menu bar, say): made transient for that window, it stays above it.
    QWidget* under = m_hub.windowUnderView();
    QWindow* underHandle = under ? under->window()->windowHandle() : nullptr;
    if (!underHandle) {
        return;
    }
    (void)winId();
    if (QWindow* own = windowHandle(); own && own->transientParent() != underHandle) {
        own->setTransientParent(underHandle);
    }
}

void ThumbDateView::collectMoved(MyTimeline& timeline, MySinglePic* pic, MediaFolder* folder,
                                 std::vector<platform::Date>* affected) {
    // The items the date moves: the shown items of the folder the shift carries in folder mode (every member of a
    // selected compound folder moves with the item's own), else a multi-selection of two or more, else the main item
    // alone.
    m_moved = {pic};
    if (m_folderMode) {
        MediaFolder* shifted = mediaItem::spSingleFolder(*pic);
        for (MySinglePic* item : timeline.visibleThumbsFromFolder(shifted ? shifted : folder)) {
            if (item != pic) {
                m_moved.push_back(item);
            }
        }
        // The shift carries every item of the selected folder (of each member when it is compound), filtered out
        // or not: all of them stay within the supported dates.
        std::vector<MySinglePic*> carried;
        if (auto* compound = compoundFolderOf(mediaItem::spSingleFolder(*pic))) {
            carried = compound->sfPicDetails_fullArray();
        } else if (auto* single = singleFolderOf(folder)) {
            carried = single->sfPicDetails_fullArray();
        }
        for (MySinglePic* item : carried) {
            if (const auto date = mediaItem::dates(*item).spDateTimeModified_sort(); date && affected) {
                affected->push_back(*date);
            }
        }
    } else {
        for (MySinglePic* item : timeline.multiSelectionNEW()) {
            if (const auto date = mediaItem::dates(*item).spDateTimeModified_sort(); date && affected) {
                affected->push_back(*date);
            }
            if (item != pic && timeline.multiSelectionNEW().size() >= 2) {
                m_moved.push_back(item);
            }
        }
    }
}

void ThumbDateView::announceStart(MyTimeline& timeline) {
    // The edit starts from the list as it is, none of its items carrying a previewed date.
    for (MyTimeline* shown : previewTimelines()) {
        shown->setTempSource(std::nullopt);
    }
    m_record = {timeline.source_filtered(), timeline.picSelectionCurrentIndex(), false};
    drag_preview::clearBeforeDateView(timeline.source_filtered(), m_moved);
    platform::NotificationCenter::main().post(notifications::kThumbDragWillStart, &m_record);
}

bool ThumbDateView::trackSnapWillStart(const MyLocationController& map) {
    MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
    MySinglePic* pic = timeline.picSelection();
    MediaFolder* folder = pic ? mediaItem::spSingleRealFolder(*pic) : nullptr;
    if (m_pic || isVisible() || !pic || !folder || !mediaItem::dates(*pic).spDateTimeModified_sort() ||
        folder->isEXIFIgnored()) {
        return false;
    }
    m_pic = pic;
    m_timeline = &timeline;
    m_folderMode = folder->sfEditMode() != EditMode::SingleItem;
    m_trackSnap = true;
    if (m_folderMode) {
        collectMoved(timeline, pic, folder, nullptr);
    } else {
        // The items that follow the snap, in the list's order; the main item always among them.
        m_moved = {pic};
        if (const std::optional<PicSet>& following = map.cachedTimeSnapBlockedMultiSelection()) {
            for (MySinglePic* item : timeline.source_filtered()) {
                if (item != pic && following->contains(item)) {
                    m_moved.push_back(item);
                }
            }
        }
    }
    announceStart(timeline);
    return true;
}

void ThumbDateView::tdvUpdatedDatePicker(const MyLocationController& map) {
    if (m_trackSnap) {
        previewDate(map.trackSnapCurrentDate());
    }
}

void ThumbDateView::tdvAcceptDateChange(const MyLocationController& map) {
    if (!m_trackSnap) {
        return;
    }
    MySinglePic* pic = m_pic;
    platform::OptionalDate picked = map.trackSnapCurrentDate();
    const platform::OptionalDate current = pic ? mediaItem::dates(*pic).spDateTimeModified() : std::nullopt;
    // Back at the date it started from (or never away from it): nothing to hand on.
    if (!pic || !picked || !current || *picked == *current) {
        endEdit(true);
        return;
    }
    // The track's time is the item's new date: measured from its date as it stands (folder mode: the file's date,
    // the folder's whole shift).
    const bool folderMode = m_folderMode;
    std::vector<MySinglePic*> items = m_moved;
    const std::optional<double> diff = tdvrange::pickedDifference(*picked, *pic, folderMode);
    endEdit(diff.value_or(0.0) == 0.0);
    if (!diff) {
        return;
    }
    if (folderMode) {
        shiftFolderOf(*pic, *diff);
        return;
    }
    // Only the items that followed the snap move; blocked items keep their dates.
    m_hub.singleChanges().dragChangedSinglePicModeDate(items, *diff);
}

void ThumbDateView::tdvAbortDateChange(const MyLocationController& map) {
    (void)map;
    if (m_trackSnap) {
        endEdit(true);
    }
}

void ThumbDateView::resumeEdit(platform::OptionalDate date, int calUnit) {
    if (!m_pic || m_trackSnap) {
        return;
    }
    if (m_picker && calUnit != 0) {
        HoraVaneDatePickerModel& model = m_picker->model();
        model.setRememberedElementCalUnit(calUnit);
        if (model.hasFocus()) {
            // The field took the focus as the view opened: it highlights the remembered element now.
            model.resignFirstResponder();
            model.becomeFirstResponder();
        }
    }
    if (date) {
        setPickerDate(*date);
        tdvUpdatedDatePicker();
    }
}

void ThumbDateView::tdvUpdatedDatePicker() {
    if (m_trackSnap) {
        return;   // the map proposes the dates
    }
    previewDate(pickerDate(false));
}

void ThumbDateView::previewDate(platform::OptionalDate now) {
    if (m_folderMode && now && m_pic && m_hub.folderShiftBar()) {
        if (const std::optional<double> total = tdvrange::pickedDifference(*now, *m_pic, true)) {
            // The bar shows the selected folder's shift as OK would leave it (a compound folder's is its first
            // member's).
            const MediaFolder* shown = mediaItem::spSingleFolder(*m_pic);
            const double shownShift = shown ? shown->sfDateModificationsTimeInterval() : 0.0;
            m_hub.folderShiftBar()->tempUpdateFolderUI(shownShift + folderIncrement(*m_pic, *total), false);
        }
    }
    if (!now || !m_pic || !m_timeline) {
        return;
    }
    // The strip shows the order the date would give; the other strip too when it mirrors this one.
    MyTimelinesController& timelines = m_hub.timelinesController();
    m_record = drag_preview::forDateView(m_timeline->source_filtered(), m_pic, m_moved, *now,
                                         timelines.hub().isListOrMapOpen() ? &timelines.source_full() : nullptr);
    if (m_timeline->tempSource() != m_record.items) {
        for (MyTimeline* timeline : previewTimelines()) {
            timeline->setTempSource(m_record.items);
        }
        followItemOnStrip();
    } else {
        redrawStrips();
    }
    platform::NotificationCenter::main().post(notifications::kThumbDragUpdated, &m_record);
}

std::vector<MyTimeline*> ThumbDateView::previewTimelines() const {
    if (!m_timeline) {
        return {};
    }
    MyTimelinesController& controller = m_hub.timelinesController();
    if (!controller.isMirrored()) {
        return {m_timeline};
    }
    std::vector<MyTimeline*> shown = controller.visibleTimelines();
    if (std::find(shown.cbegin(), shown.cend(), m_timeline) == shown.cend()) {
        shown.push_back(m_timeline);
    }
    return shown;
}

void ThumbDateView::followItemOnStrip() {
    // Standing on the previews bar's centre tile, the view stays there: the bar keeps the item in the centre.
    const bool inPreviewsBar = m_hub.isInPreviewsBar();
    for (MyTimelineView* strip : m_hub.timelineStrips()) {
        if (&strip->timeline() != m_timeline) {
            continue;
        }
        strip->scrollUpdateDuringTdv();
        if (inPreviewsBar || m_edge != Edge::Above || !isVisible()) {
            return;
        }
        if (const std::optional<QRect> frame = strip->screenFrameOfPic(m_pic)) {
            m_anchor = QPoint(frame->center().x(), frame->top());
            showOpeningLook();
        }
    }
}

void ThumbDateView::tdvAcceptDateChange() {
    if (m_trackSnap) {
        return;
    }
    pickerUseWillEnd();
    const platform::OptionalDate picked = pickerDate(true);
    MySinglePic* pic = m_pic;
    const bool folderMode = m_folderMode;
    const std::optional<double> diff =
        pic && picked ? tdvrange::pickedDifference(*picked, *pic, folderMode) : std::nullopt;
    endEdit(diff.value_or(0.0) == 0.0);
    if (!diff) {
        return;
    }
    if (folderMode) {
        shiftFolderOf(*pic, *diff);
        return;
    }
    // Single mode: the selected items move as a drop moves them, through the same bookkeeping (one named undo step,
    // the changes counted, the source rebuilt).
    MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
    const PicSet& selected = timeline.multiSelectionNEW();
    std::vector<MySinglePic*> items = selected.size() >= 2 ? std::vector<MySinglePic*>(selected.begin(), selected.end())
                                                           : std::vector<MySinglePic*>{pic};
    m_hub.singleChanges().dragChangedSinglePicModeDate(items, *diff);
}

void ThumbDateView::shiftFolderOf(MySinglePic& pic, double total) {
    // Within a selected compound folder the members keep their shifts apart: each moves by the change the picked
    // date makes to the item's own folder.
    if (auto* compound = compoundFolderOf(mediaItem::spSingleFolder(pic))) {
        m_hub.folderShift().dragChangedDatesWithDiff(folderIncrement(pic, total), compound->members(),
                                                     FolderDateShift::Sender::None);
        return;
    }
    // The item's own folder, the one the strip previewed: the selection may have moved on while the view was open.
    m_hub.folderShift().dragChangedDates(total, singleFolderOf(mediaItem::spSingleRealFolder(pic)),
                                         FolderDateShift::Sender::None);
}

double ThumbDateView::folderIncrement(const MySinglePic& pic, double total) {
    const MediaFolder* own = mediaItem::spSingleRealFolder(pic);
    return total - (own ? own->sfDateModificationsTimeInterval() : 0.0);
}

void ThumbDateView::tdvAbortDateChange() {
    if (!m_trackSnap) {
        endEdit(true);
    }
}

void ThumbDateView::endEdit(bool backToStart) {
    const bool wasOpen = m_pic != nullptr;
    m_openingTimer->stop();
    m_opening.finish();
    // The strips show their own lists again and the items lose the previewed dates.
    for (MyTimeline* timeline : previewTimelines()) {
        timeline->setTempSource(std::nullopt);
    }
    for (MySinglePic* pic : m_moved) {
        drag_preview::clearTempDate(pic);
    }
    hide();
    m_pic = nullptr;
    m_timeline = nullptr;
    m_moved.clear();
    m_trackSnap = false;
    if (m_hub.folderShiftBar()) {
        m_hub.folderShiftBar()->clearFullFolderUI();
    }
    if (wasOpen) {
        platform::NotificationCenter::main().post(notifications::kThumbDragWillEnd,
                                                  QVariantMap{{QStringLiteral("dropped"), backToStart}});
    }
}

void ThumbDateView::redrawStrips() {
    // The strips dim what the view does not change while it is open.
    for (MyTimelineView* strip : m_hub.timelineStrips()) {
        strip->redrawOwn();
    }
    m_hub.redrawGrids();
}

void ThumbDateView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    redrawStrips();
    if (!event->spontaneous()) {
        Q_EMIT shownChanged(false);
    }
}

void ThumbDateView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tdvAcceptDateChange();
        return;
    case Qt::Key_Escape:
        tdvAbortDateChange();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (focusNow() == tdvkeys::Focus::View) {
            focusNextPrevChild(event->key() == Qt::Key_Right);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

QWidget* ThumbDateView::shownPicker() const { return m_picker ? static_cast<QWidget*>(m_picker) : m_systemPicker; }

bool ThumbDateView::switchTDVToCustomPicker() {
    if (m_picker) {
        return false;
    }
    // A new field each time, in the system field's place; that one is kept aside with its settings.
    m_picker = new HoraVaneDatePicker(1, this);
    m_picker->model().setZone(m_zone);
    m_picker->setEnabled(m_systemPicker->isEnabled());
    connect(m_picker, &HoraVaneDatePicker::dateAction, this, [this] { tdvUpdatedDatePicker(); });
    connect(m_picker, &HoraVaneDatePicker::wouldPreferLargerSize, this, [this] { updateThumbDateViewWidth(); });
    m_layout->replaceWidget(m_systemPicker, m_picker);
    m_systemPicker->hide();
    m_picker->show();
    setTabOrder(m_picker, m_cancel);
    return true;
}

bool ThumbDateView::switchTDVToDefaultPicker() {
    if (!m_picker) {
        return false;
    }
    HoraVaneDatePicker* own = m_picker;
    m_picker = nullptr;
    m_systemPicker->setEnabled(own->isEnabled());
    m_layout->replaceWidget(own, m_systemPicker);
    own->hide();
    own->deleteLater();
    m_systemPicker->show();
    setTabOrder(m_systemPicker, m_cancel);
    return true;
}

bool ThumbDateView::usePickerKindOfSetting() {
    return platform::UserDefaults::standard().boolForKey(QStringLiteral("preventCustomDatePicker"))
               ? switchTDVToDefaultPicker()
               : switchTDVToCustomPicker();
}

void ThumbDateView::setPickerRange(platform::Date low, platform::Date high) {
    m_range = {low, high};
    if (m_picker) {
        m_picker->model().setMinDate(low);
        m_picker->model().setMaxDate(high);
    }
    // The system field reaches back to the year 100 only.
    const QDateTime earliest(QDate(100, 1, 1), QTime(0, 0), Qt::UTC);
    m_systemPicker->setDateTimeRange(std::max(systemPickerDateTime(low, m_zone), earliest),
                                     systemPickerDateTime(high, m_zone));
}

void ThumbDateView::setPickerDate(platform::Date date) {
    if (m_picker) {
        m_picker->setDateValue(date);
        return;
    }
    const QSignalBlocker quiet(m_systemPicker);
    m_systemPicker->setDateTime(systemPickerDateTime(date, m_zone));
}

void ThumbDateView::pickerUseWillEnd() {
    if (m_picker) {
        m_picker->pickerUseWillEnd();
    } else {
        m_systemPicker->interpretText();
    }
}

void ThumbDateView::setZone(const platform::TimeZone& zone) {
    m_zone = zone;
    if (m_picker) {
        m_picker->model().setZone(zone);
    }
}

platform::Date ThumbDateView::systemPickerDate() const { return dateOf(m_systemPicker->dateTime(), m_zone); }

void ThumbDateView::enterIntoSystemPicker(platform::Date date) {
    m_systemPicker->setDateTime(systemPickerDateTime(date, m_zone));
}

platform::OptionalDate ThumbDateView::pickerDate(bool finished) const {
    if (m_picker) {
        return finished ? m_picker->dateValue() : m_picker->model().dateValueInternal();
    }
    return dateOf(m_systemPicker->dateTime(), m_zone);
}

void ThumbDateView::showTDVIsTypeChange() {
    // Only while the view is open; its next opening takes the kind the setting asks for anyway.
    if (!isVisible() || !m_pic) {
        return;
    }
    // The date being edited goes over to the other field; the preview shown for it stays.
    pickerUseWillEnd();
    const platform::OptionalDate editing = pickerDate(true);
    if (!usePickerKindOfSetting()) {
        return;
    }
    setPickerRange(m_range.first, m_range.second);
    if (editing) {
        setPickerDate(*editing);
    }
    startOpening(true);
    shownPicker()->setFocus(Qt::OtherFocusReason);
}

bool ThumbDateView::isOpening() const { return m_openingTimer->isActive(); }

void ThumbDateView::placeAt(QPoint anchor, Edge edge) {
    m_anchor = anchor;
    m_edge = edge;
    showOpeningLook();
}

void ThumbDateView::startOpening(bool typeChange) {
    fitPicker();
    // From the size the view had last (none before its first opening); a view already open does not fade again.
    m_opening.start(m_opening.target(), sizeHint(), !typeChange && !isVisible(), m_clock());
    showOpeningLook();
    m_openingTimer->start();
}

void ThumbDateView::showOpeningLook() {
    const qint64 now = m_clock();
    const tdvopening::Look look = m_opening.lookAt(now);
    setGeometry(tdvopening::frameAt(m_anchor, m_edge, look.size));
    setWindowOpacity(look.opacity);
    if (!m_opening.isRunning(now)) {
        m_openingTimer->stop();
    }
}

void ThumbDateView::fitPicker() {
    if (m_picker) {
        m_picker->sizeToFit();
    }
    // The field's wish for a size may have changed with its date or text.
    shownPicker()->updateGeometry();
}

void ThumbDateView::updateThumbDateViewWidth() {
    fitPicker();
    if (!isVisible()) {
        return;
    }
    m_opening.retarget(sizeHint(), m_clock());
    showOpeningLook();
}
