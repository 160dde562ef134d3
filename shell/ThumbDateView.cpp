#include "shell/ThumbDateView.h"

#include "datetime/FolderDateShift.h"
#include "datetime/SingleDateChanges.h"
#include "datetime/ThumbDateViewRange.h"
#include "grid/VQSController.h"
#include "media/MediaFolder.h"
#include "media/item/MySinglePic.h"
#include "platform/Localized.h"
#include "shell/AppController.h"
#include "shell/AppDateEngines.h"
#include "shell/FolderShiftBarController.h"
#include "shell/HoraVaneDatePicker.h"
#include "shell/MyTimelineView.h"
#include "shell/ThumbDateViewButtons.h"
#include "shell/ThumbDateViewKeys.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>

ThumbDateView::ThumbDateView(AppController& hub)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_hub(hub), m_picker(new HoraVaneDatePicker(1, this)),
      m_ok(new QPushButton(platform::localized(QStringLiteral("tzc_ui_ok")), this)),
      m_cancel(new QPushButton(platform::localized(QStringLiteral("tzc_ui_cancel")), this)) {
    setObjectName(QStringLiteral("thumbDateView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(m_picker);
    layout->addWidget(m_cancel);
    layout->addWidget(m_ok);
    m_ok->setDefault(true);
    connect(m_picker, &HoraVaneDatePicker::dateAction, this, [this] { tdvUpdatedDatePicker(); });
    connect(m_picker, &HoraVaneDatePicker::wouldPreferLargerSize, this, [this] {
        m_picker->sizeToFit();
        adjustSize();
    });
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
        m_okImages[type - 1] = QIcon(QPixmap::fromImage(tdvbuttons::buttonImage(tdvbuttons::Kind::Ok, type, mode, accent, scale)));
        m_cancelImages[type - 1] =
            QIcon(QPixmap::fromImage(tdvbuttons::buttonImage(tdvbuttons::Kind::Cancel, type, mode, accent, scale)));
    }
    m_ok->setIconSize(QSize(tdvbuttons::pointSize(tdvbuttons::Kind::Ok), tdvbuttons::pointSize(tdvbuttons::Kind::Ok)));
    m_cancel->setIconSize(
        QSize(tdvbuttons::pointSize(tdvbuttons::Kind::Cancel), tdvbuttons::pointSize(tdvbuttons::Kind::Cancel)));
    showButtonImages();
}

void ThumbDateView::refreshButtonIcons() { setDisplayMode(m_currentMode == 0 ? (isDarkAppearance() ? 1 : 2) : m_currentMode); }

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
}

std::optional<MenuItemValidation> ThumbDateView::validateMenuItem(const MenuItemInfo& item) const {
    if (!isVisible() || !isActiveWindow()) {
        return std::nullopt;
    }
    MenuItemValidation result;
    if (item.action == QLatin1String("undo:")) {
        result.enabled = false;
        result.titleKey = QStringLiteral("empty_undo");
        return result;
    }
    if (item.action == QLatin1String("redo:")) {
        result.enabled = false;
        result.titleKey = QStringLiteral("empty_redo");
        return result;
    }
    if (item.action == QLatin1String("performClose:")) {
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
    if (focus && (focus == m_picker || m_picker->isAncestorOf(focus))) {
        return tdvkeys::Focus::Picker;
    }
    return tdvkeys::Focus::Other;
}

bool ThumbDateView::hasFullKeyboardAccess() {
    return platform::UserDefaults::standard().boolForKey(QStringLiteral("fullKeyboardAccess"));
}

bool ThumbDateView::focusNextPrevChild(bool next) {
    switch (tdvkeys::nextFocus(focusNow(), next, hasFullKeyboardAccess())) {
    case tdvkeys::Focus::Picker: m_picker->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason); break;
    case tdvkeys::Focus::Ok: m_ok->setFocus(Qt::TabFocusReason); break;
    case tdvkeys::Focus::Cancel: m_cancel->setFocus(Qt::TabFocusReason); break;
    case tdvkeys::Focus::View:
    case tdvkeys::Focus::Other: setFocus(Qt::TabFocusReason); break;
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

platform::OptionalDate ThumbDateView::oldDate() const {
    if (!m_pic) {
        return std::nullopt;
    }
    // Folder mode measures from the file's date (the folder's whole shift), single mode from the shown date.
    return m_folderMode ? m_pic->spDateTimeOriginal() : m_pic->spDateTimeModified_sort();
}

bool ThumbDateView::showTDV(QPoint anchor, Edge edge) {
    MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
    MySinglePic* pic = timeline.picSelection();
    MediaFolder* folder = pic ? pic->spSingleRealFolder() : nullptr;
    const platform::OptionalDate shown = pic ? pic->spDateTimeModified_sort() : std::nullopt;
    if (!pic || !folder || !shown || folder->isEXIFIgnored()) {
        return false;
    }
    m_pic = pic;
    m_folderMode = folder->sfEditMode() != 2;
    std::vector<platform::Date> affected;
    if (m_folderMode) {
        for (MySinglePic* item : timeline.visibleThumbsFromFolder(folder)) {
            if (const auto date = item->spDateTimeModified_sort()) {
                affected.push_back(*date);
            }
        }
    } else {
        for (MySinglePic* item : timeline.multiSelectionNEW()) {
            if (const auto date = item->spDateTimeModified_sort()) {
                affected.push_back(*date);
            }
        }
    }
    const auto [low, high] = tdvrange::pickerRange(*shown, affected);
    m_picker->model().setMinDate(low);
    m_picker->model().setMaxDate(high);
    m_picker->setDateValue(*shown);
    adjustSize();
    m_edge = edge;
    if (!anchor.isNull()) {
        move(anchor - QPoint(width() / 2, edge == Edge::Above ? height() : 0));
    }
    show();
    raise();
    activateWindow();
    m_picker->setFocus(Qt::OtherFocusReason);
    redrawStrips();
    return true;
}

void ThumbDateView::tdvUpdatedDatePicker() {
    const platform::OptionalDate now = m_picker->model().dateValueInternal();
    const platform::OptionalDate old = oldDate();
    if (m_folderMode && now && old && m_hub.folderShiftBar()) {
        const double total = now->timeIntervalSince(*old);
        m_hub.folderShiftBar()->tempUpdateFolderUI(total, false);
    }
}

void ThumbDateView::tdvAcceptDateChange() {
    m_picker->pickerUseWillEnd();
    platform::OptionalDate picked = m_picker->dateValue();
    if (picked && m_pic) {
        picked = tdvrange::pickedDateForStill(*picked, *m_pic);
    }
    const platform::OptionalDate old = oldDate();
    MySinglePic* pic = m_pic;
    const bool folderMode = m_folderMode;
    tdvAbortDateChange();
    if (!pic || !picked || !old) {
        return;
    }
    const double diff = picked->timeIntervalSince(*old);
    if (folderMode) {
        m_hub.dateEngines().folderShift().dragChangedDates(diff, FolderDateShift::Sender::None);
        return;
    }
    MyTimeline& timeline = m_hub.timelinesController().timeline_previewOrigin();
    std::vector<DateDifferenceInfo> records;
    if (timeline.multiSelectionNEW().size() >= 2) {
        for (MySinglePic* item : timeline.multiSelectionNEW()) {
            records.push_back({item, diff});
        }
    } else {
        records.push_back({pic, diff});
    }
    m_hub.dateEngines().singleChanges().updateThumbValues(records, pic);
}

void ThumbDateView::tdvAbortDateChange() {
    hide();
    m_pic = nullptr;
    if (m_hub.folderShiftBar()) {
        m_hub.folderShiftBar()->clearFullFolderUI();
    }
}

void ThumbDateView::redrawStrips() {
    // The strips dim what the view does not change while it is open.
    for (MyTimelineView* strip : m_hub.timelineStrips()) {
        strip->redrawOwn();
    }
    if (VQSController* grids = m_hub.vqsController()) {
        grids->setNeedsDisplayOnGrids();
    }
}

void ThumbDateView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    redrawStrips();
}

void ThumbDateView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: tdvAcceptDateChange(); return;
    case Qt::Key_Escape: tdvAbortDateChange(); return;
    case Qt::Key_Left: case Qt::Key_Right:
        if (focusNow() == tdvkeys::Focus::View) {
            focusNextPrevChild(event->key() == Qt::Key_Right);
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}
