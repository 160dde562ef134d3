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
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtGui/QKeyEvent>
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
    const platform::OptionalDate picked = m_picker->dateValue();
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
    default: QWidget::keyPressEvent(event);
    }
}
