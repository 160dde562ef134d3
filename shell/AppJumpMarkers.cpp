// Jump markers: setting and clearing them on the preview origin's main medium, jumping to them from the menus and
// from the digit keys during a drag.
#include "shell/AppController.h"
#include "shell/grid/GridPlace.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "media/item/MySinglePic.h"
#include "platform/NotificationCenter.h"
#include "shell/map/MapPlaceController.h"
#include "shell/map/MapSelectionController.h"
#include "shell/map/MyLocationController.h"
#include "shell/menus/MenuPictures.h"
#include "shell/window/HubModeQueries.h"
#include "shell/menus/JumpMarkers.h"
#include "shell/menus/MenuItemValidation.h"
#include "shell/timeline/MyTimelineView.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>

#include <algorithm>

std::vector<MySinglePic*> AppController::openMediaOfFolders() const {
    std::vector<MySinglePic*> media;
    for (const MySingleFolder* folder : m_dataSource->droppedFolders()) {
        const std::vector<MySinglePic*> items = folder->sfPicDetails_fullArray();
        media.insert(media.end(), items.begin(), items.end());
    }
    return media;
}

MySinglePic* AppController::markedPhotoWithTag(int64_t n) const {
    return jump_markers::markedPhotoWithTag(openMediaOfFolders(), n);
}

void AppController::markPhotoWithTag(MySinglePic* pic, int64_t n) {
    std::vector<MySinglePic*> changed = jump_markers::markPhoto(openMediaOfFolders(), pic, n);
    if (changed.empty()) {
        return;
    }
    redrawMarkersOf(changed);
}

void AppController::redrawMarkersOf(std::vector<MySinglePic*>& pics) {
    platform::NotificationCenter::main().post(notifications::kUpdatedThumbMarker, &pics);
    m_timelinesController->setNeedsDisplayOnTimelines();
    for (VQSController* grid : {m_grids ? m_grids->main() : nullptr, m_grids ? m_grids->second() : nullptr}) {
        if (VQSView* view = grid ? grid->theView() : nullptr) {
            view->redrawAll();
        }
    }
}

void AppController::setMarkersNeedUpdate(bool needsUpdate) {
    runOnceOnMainThread(m_markersNeedUpdate, needsUpdate, [this] { updateMarkers(); });
}

void AppController::updateMarkers() {
    if (!m_dataSource) {
        return;
    }
    std::vector<MySinglePic*> marked;
    for (int64_t n = 1; n <= jump_markers::kCount; ++n) {
        if (MySinglePic* pic = markedPhotoWithTag(n)) {
            marked.push_back(pic);
        }
    }
    redrawMarkersOf(marked);
}

void AppController::runOnceOnMainThread(std::atomic<bool>& pending, bool set, std::function<void()> run) {
    if (!set) {
        pending.store(false);
        return;
    }
    if (pending.exchange(true)) {
        return;   // the run is on its way
    }
    QMetaObject::invokeMethod(
        this,
        [&pending, run = std::move(run)] {
            if (pending.exchange(false)) {
                run();
            }
        },
        Qt::QueuedConnection);
}

void AppController::clearMarkersFromImage(MySinglePic& pic) {
    pic.setMarker(0);
    setMarkersNeedUpdate(true);
}

bool AppController::isMarkedPhotoSelectable(int64_t n) const {
    MySinglePic* pic = markedPhotoWithTag(n);
    if (!pic || isAppBlocked()) {
        return false;
    }
    // While the map is the active view a jump goes only to an item its arrow keys could reach.
    const std::vector<MySinglePic*> shown = m_mapPlace && m_mapPlace->isMapActive()
                                                ? m_mapPlace->selectionController().navigationSource()
                                                : m_timelinesController->timeline_previewOrigin().source_filtered();
    return std::find(shown.begin(), shown.end(), pic) != shown.end();
}

void AppController::showMarkedPhoto(int64_t n) {
    MyTimeline& origin = m_timelinesController->timeline_previewOrigin();
    if (HubModeQueries::isVqsSelectionModeVisibleAndActive(previewState())) {
        for (VQSController* grid : {m_grids->main(), m_grids->second()}) {
            VQSView* view = grid ? grid->theView() : nullptr;
            if (view && &view->theTimelineView() == &origin) {
                (void)view->jumpToMarkedPhotoWithTag(n);
                return;
            }
        }
    }
    MySinglePic* pic = markedPhotoWithTag(n);
    if (!pic) {
        return;
    }
    // During a drag the strip under the pointer brings the item there and the selection stays; otherwise the
    // preview origin's strip selects the item and centres it.
    MyTimelineView* originStrip = nullptr;
    for (MyTimelineView* strip : timelineStrips()) {
        if (strip->dragPointerX() && strip->scrollToCenterImage(pic)) {
            return;
        }
        if (&strip->timeline() == &origin) {
            originStrip = strip;
        }
    }
    MySinglePic* before = origin.picSelection();
    if (originStrip && originStrip->scrollToCenterImage(pic)) {
        m_timelinesController->postSelectionChanged();
    } else {
        origin.selectThumbOrTarget(pic);
        m_timelinesController->postSelectionChanged();
        (void)origin.scrollIfNecessaryThenRedraw();
    }
    finishJumpFrom(before, pic);
}

void AppController::finishJumpFrom(MySinglePic* before, MySinglePic* marked) {
    // A jump that did not move (the marked item was selected already) shows the item's pin on the map.
    if (marked && before == marked && marked->location().hasLocation() && m_mapPlace && isMapShown()) {
        m_mapPlace->locationController().updateStateForAnnotationsNeedsCentering(true);
    }
}

int AppController::currentJumpMarkerSide() const {
    return jump_markers::markerImageSide(userDefaults().integerForKey(QStringLiteral("jumpMarkerSize")));
}

QIcon AppController::markerMenuImage(int64_t n, double scale) const {
    const int side = currentJumpMarkerSide();
    MySinglePic* pic = markedPhotoWithTag(n);
    MyTimelineView* mainStrip = nullptr;
    for (MyTimelineView* strip : timelineStrips()) {
        if (&strip->timeline() == &m_timelinesController->theTimelineView_1()) {
            mainStrip = strip;
        }
    }
    if (pic && mainStrip) {
        const ScaledThumbImage drawn = mainStrip->jumpMarkerImageForPic(*pic, QSizeF(side, side));
        if (const QImage* bitmap = drawn.forScale(scale)) {
            return QIcon(QPixmap::fromImage(*bitmap));
        }
    }
    // A free slot (or one whose item cannot be drawn): the empty grey frame.
    return QIcon(QPixmap::fromImage(menu_pictures::emptyFrame(QSize(side, side), scale)));
}

void AppController::updateMarkerMenuImages(QMenu& menu) const {
    const QString set = commandName(CommandId::MarkPhoto);
    const QString show = commandName(CommandId::ShowMarkedPhoto);
    menu_pictures::showPicturesAt(menu, QSize(currentJumpMarkerSide(), currentJumpMarkerSide()));
    for (QAction* item : menu.actions()) {
        const QString action = item->property("hvAction").toString();
        const int64_t n = item->property("hvTag").toLongLong();
        if ((action == set || action == show) && jump_markers::isMarker(n)) {
            item->setIcon(markerMenuImage(n, menu.devicePixelRatioF()));
        }
    }
}

void AppController::numberKeyDownDuringDrag(int64_t n) {
    MenuItemInfo item;
    item.action = commandName(CommandId::ShowMarkedPhoto);
    item.tag = n;
    if (jump_markers::isMarker(n) && validateMenuItem(item).enabled) {
        perform(CommandId::ShowMarkedPhoto, n);
    }
}
