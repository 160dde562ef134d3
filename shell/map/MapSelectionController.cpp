#include "shell/map/MapSelectionController.h"

#include "media/item/MySinglePic.h"
#include "shell/map/MapPin.h"
#include "shell/map/MyLocationController.h"

#include "map/MapDisplaySettings.h"
#include "map/filter/MapFilter.h"
#include "map/MapOverlays.h"
#include "shell/map/widget/MapRadiusPanel.h"
#include "shell/map/widget/MapSelectionLayer.h"
#include "shell/map/widget/MapView.h"
#include "media/MediaFolder.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/NotificationNames.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

const QString kSelWithoutLocationTooKey = QStringLiteral("mapSelectMediaWithoutLocationDataToo");
const QString kSelCursorKeysPanKey = QStringLiteral("mapCursorKeysNavigateInsteadOfSelect");
const QString kSelFoldersFilterSelectionKey = QStringLiteral("locationFoldersFilterSelection");
constexpr int kSelRectKeyCheckMs = 500;
constexpr double kAccuracyEditMaximum = 100000.0;   // metres

// Meta and Alt stand for Control and Option, as on the strip.
bool selRectKeysHeld(Qt::KeyboardModifiers modifiers) {
    return modifiers.testFlag(Qt::MetaModifier) && modifiers.testFlag(Qt::AltModifier);
}

}   // namespace

Qt::KeyboardModifiers MapSelectionController::modifiersAfter(const QKeyEvent& event) {
    Qt::KeyboardModifiers modifiers = event.modifiers();
    Qt::KeyboardModifier changed = Qt::NoModifier;
    switch (event.key()) {
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        changed = Qt::MetaModifier;
        break;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        changed = Qt::AltModifier;
        break;
    case Qt::Key_Control:
        changed = Qt::ControlModifier;
        break;
    case Qt::Key_Shift:
        changed = Qt::ShiftModifier;
        break;
    default:
        return modifiers;
    }
    modifiers.setFlag(changed, event.type() == QEvent::KeyPress);
    return modifiers;
}

MapSelectionController::MapSelectionController(MapSelectionHub& hub, MyLocationController& pins, QObject* parent)
    : QObject(parent), m_hub(hub), m_pins(pins) {
    m_rectKeyTimer.setInterval(kSelRectKeyCheckMs);
    connect(&m_rectKeyTimer, &QTimer::timeout, this, [this] { checkRectSelectionState(); });
}

MapSelectionController::~MapSelectionController() = default;

void MapSelectionController::setView(MapView* view) {
    if (m_view == view) {
        return;
    }
    m_view = view;
    if (!view) {
        return;
    }
    m_layer = new MapSelectionLayer(view);
    m_panel = new MapRadiusPanel(view);
    connect(m_layer, &MapSelectionLayer::clicked, this, &MapSelectionController::clickAt);
    connect(m_layer, &MapSelectionLayer::dragStarted, this, &MapSelectionController::rectDragStarted);
    connect(m_layer, &MapSelectionLayer::dragMoved, this, &MapSelectionController::rectDragMoved);
    connect(m_layer, &MapSelectionLayer::dragEnded, this, &MapSelectionController::rectDragEnded);
    connect(m_panel, &MapRadiusPanel::radiusChanged, this, &MapSelectionController::setSelectionRadius);
    connect(view, &MapView::clicked, this, &MapSelectionController::clickAt);
    connect(view, &MapView::regionDidChange, this, [this] {
        if (m_radiusEnabled && !updateRadiusRegion()) {
            updateRadiusSelection();
        }
    });
    // The keys of the map and of its layer: arrows, Escape and the modifiers that arm the rectangle.
    view->installEventFilter(this);
    m_layer->installEventFilter(this);
}

bool MapSelectionController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return QObject::eventFilter(watched, event);
    }
    // Modifier changes reach flagsChanged through the application's event routing.
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    if (key.key() == Qt::Key_Escape) {
        return cancelOperation();
    }
    return navigateByKey(key.key(), key.modifiers());
}

// --- Clicks -------------------------------------------------------------------------------------------------------

mapselection::HitResult MapSelectionController::hitTestAt(QPointF point, bool contextMenu) const {
    if (!m_view) {
        return {};
    }
    const MapProjection& projection = m_view->projection();
    std::vector<mapselection::HitPin> pins;
    const std::vector<MapPinDrawing>& drawn = m_view->pins();
    pins.reserve(drawn.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        const MapPinDrawing& d = drawn[i];
        const MapPin* pin = d.hittable ? m_pins.pinWithId(d.id) : nullptr;
        if (!pin || !pin->relatedPic()) {
            continue;
        }
        mapselection::HitPin hit;
        hit.id = d.id;
        hit.frame = d.frameIn(projection);
        hit.point = projection.pointForCoordinate(d.coordinate);
        hit.mapPoint = mapgeo::mapPointForCoordinate(d.coordinate);
        hit.drawOrder = static_cast<int>(i);
        hit.isMain = pin->isMainSelection;
        hit.isMulti = pin->isMultiSelected;
        pins.push_back(hit);
    }
    // Pins drawn in front are enumerated first.
    std::vector<const mapselection::HitPin*> candidates =
        mapselection::candidatesIn(projection, pins, mapselection::clickSearchRect(point));
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const mapselection::HitPin* a, const mapselection::HitPin* b) { return a->drawOrder > b->drawOrder; });
    mapselection::HitFlags flags;
    flags.contextMenu = contextMenu;
    flags.movingArmed = m_pins.isMovingPossible();
    flags.moveEnabledByToolbar = true;   // moving is switched on by its command: a click still selects
    return mapselection::hitTest(candidates, point, flags);
}

void MapSelectionController::clickAt(QPointF point, Qt::KeyboardModifiers modifiers) {
    if (m_hub.isAppBlocked() || !m_pins.isEnabled()) {
        return;
    }
    const mapselection::HitResult hit = hitTestAt(point, false);
    if (hit.pins.empty() || hit.action == mapselection::HitAction::DragMain) {
        return;
    }
    if (hit.action == mapselection::HitAction::ChosenOfSeveral && m_overlapHandler &&
        m_overlapHandler(point, hit.pins, modifiers)) {
        return;
    }
    choosePin(hit.pins.front(), modifiers);
}

void MapSelectionController::choosePin(uint64_t pinId, Qt::KeyboardModifiers modifiers) {
    const MapPin* found = m_pins.pinWithId(pinId);
    MapPin* pin = found && found->relatedPic() ? m_pins.mutablePinFor(*found->relatedPic()) : nullptr;
    if (!pin) {
        return;
    }
    m_hub.setAutoCamBlocked(true);
    if (pin->isMainSelection) {
        deselectMainPin(*pin, modifiers);
    } else {
        didSelectPin(*pin, modifiers);
    }
    m_hub.setAutoCamBlocked(false);
}

void MapSelectionController::didSelectPin(MapPin& pin, Qt::KeyboardModifiers modifiers) {
    MySinglePic* pic = pin.relatedPic();
    if (!pic || pin.isMainSelection) {
        return;
    }
    const int modifier = m_radiusEnabled                           ? 0
                         : modifiers.testFlag(Qt::ShiftModifier)   ? 2
                         : modifiers.testFlag(Qt::ControlModifier) ? 1
                                                                   : 0;
    if (m_radiusEnabled) {
        // The circle is made again around the clicked pin.
        disableRadiusSelection();
        m_radiusChangingSelection = true;
        m_hub.toggleSelectionStateFor(*pic, 0);
        enableRadiusSelection();
    } else {
        m_hub.toggleSelectionStateFor(*pic, modifier);
    }
    m_hub.selectFolderWithCurrentImage();
}

void MapSelectionController::deselectMainPin(MapPin& pin, Qt::KeyboardModifiers modifiers) {
    if (!modifiers.testFlag(Qt::ControlModifier) || !pin.relatedPic()) {
        return;
    }
    const PicSet multi = m_hub.multiSelection();
    std::vector<MapPin*> selected;
    for (MapPin* p : m_pins.activeFolderPinList()) {
        if (multi.contains(p->relatedPic())) {
            selected.push_back(p);
        }
    }
    if (selected.empty()) {
        m_hub.removeCurrentFromMultiSelectionAndSelect(nullptr);
        return;
    }
    std::sort(selected.begin(), selected.end(), [](const MapPin* a, const MapPin* b) {
        return a->relatedPic()->indexInSource_filtered() < b->relatedPic()->indexInSource_filtered();
    });
    std::vector<MapPoint> points;
    std::optional<size_t> clicked;
    for (size_t i = 0; i < selected.size(); ++i) {
        points.push_back(mapgeo::mapPointForCoordinate(selected[i]->coordinate()));
        if (selected[i] == &pin) {
            clicked = i;
        }
    }
    MySinglePic* next = nullptr;
    if (const std::optional<size_t> winner = mapselection::nearestNeighbourOnTheGround(points, clicked)) {
        next = selected[*winner]->relatedPic();
    } else {
        const std::vector<MySinglePic*> all = m_hub.sortedAllSelectedThumbs();
        const auto at = std::find(all.begin(), all.end(), pin.relatedPic());
        if (at != all.end()) {
            std::vector<int64_t> indexes;
            for (const MySinglePic* p : all) {
                indexes.push_back(p->indexInSource_filtered());
            }
            if (const auto w = mapselection::nearestNeighbourInSource(indexes, static_cast<size_t>(at - all.begin()))) {
                next = all[*w];
            }
        }
    }
    m_hub.removeCurrentFromMultiSelectionAndSelect(next);
}

// --- Arrow keys ---------------------------------------------------------------------------------------------------

bool MapSelectionController::selectsWithoutLocationToo() const {
    return m_hub.defaults().boolForKey(kSelWithoutLocationTooKey);
}

int64_t MapSelectionController::navigationFolderFilter() const {
    const MediaFolder* selected = m_hub.selectedFolder();
    const int64_t stored =
        selected && selected->isCompound() ? 0 : m_hub.defaults().integerForKey(kSelFoldersFilterSelectionKey);
    return stored == 10 ? m_pins.locationFoldersFilter() : stored;
}

std::vector<MySinglePic*> MapSelectionController::navigationSource() const {
    const int64_t f = navigationFolderFilter();
    const bool withoutToo = selectsWithoutLocationToo();
    MediaFolder* selected = m_hub.selectedFolder();
    const bool compound = selected && selected->isCompound();
    const std::vector<MediaFolder*>& previous = m_pins.previousActiveFolders();
    if (f >= 2 && withoutToo) {
        return m_hub.filteredSource();
    }
    if (f < 2 && (!previous.empty() || compound)) {
        std::vector<MySinglePic*> items =
            m_hub.visibleItemsOf(compound || previous.empty() ? selected : previous.front());
        if (f == 1 && previous.size() >= 2) {
            const std::vector<MySinglePic*> more = m_hub.visibleItemsOf(previous[1]);
            items.insert(items.end(), more.begin(), more.end());
        }
        std::vector<MySinglePic*> sorted = MyTimelinesController::sortedThumbsArray(std::move(items));
        if (!withoutToo) {
            std::erase_if(sorted, [](const MySinglePic* p) { return !p->location().hasBundleLocation(); });
        }
        return sorted;
    }
    std::vector<MySinglePic*> located = m_hub.filteredSource();
    std::erase_if(located, [](const MySinglePic* p) { return !p->location().hasBundleLocation(); });
    if (located.empty() && withoutToo) {
        return m_hub.visibleItemsOf(selected);
    }
    return located;
}

bool MapSelectionController::isPicPartOfRestrictedNavSource(const MySinglePic& pic) const {
    if (!selectsWithoutLocationToo() && !pic.location().hasBundleLocation()) {
        return false;
    }
    const int64_t f = navigationFolderFilter();
    const std::vector<MediaFolder*>& previous = m_pins.previousActiveFolders();
    const MediaFolder* folder = pic.spSingleFolder();
    if (f == 1 && previous.size() >= 2) {
        return folder == previous[0] || folder == previous[1];
    }
    if (f > 1) {
        return true;
    }
    if (!previous.empty()) {
        return folder == previous.front();
    }
    return folder && folder->isCompound();
}

bool MapSelectionController::navigateByKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Up && key != Qt::Key_Down) {
        return false;
    }
    if (m_hub.defaults().boolForKey(kSelCursorKeysPanKey)) {
        return false;   // the map pans
    }
    if (m_hub.isAppBlocked() || m_radiusEnabled) {
        return true;
    }
    // The main window walks with up and down as with left and right; the map's own window only with left and right.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && m_hub.isMapInOwnWindow()) {
        return true;
    }
    const bool right = key == Qt::Key_Right || key == Qt::Key_Down;
    // The accuracy filter's pins are walked alone, in date order, whichever folders they belong to.
    const std::vector<MySinglePic*> inaccurate = accuracyFilteredItems();
    const bool walksInaccurate = !inaccurate.empty();
    const std::vector<MySinglePic*> source = walksInaccurate ? inaccurate : navigationSource();
    if (source.empty()) {
        return true;
    }
    const MediaFolder* selected = m_hub.selectedFolder();
    if (!walksInaccurate && !(selected && selected->isCompound())) {
        m_hub.selectFolderWithCurrentImage();
    }
    MySinglePic* main = m_hub.mainSelection();
    const auto at = std::find(source.begin(), source.end(), main);
    const std::optional<size_t> mainIndex =
        at == source.end() ? std::nullopt : std::optional<size_t>(at - source.begin());
    if (const std::optional<size_t> step = mapselection::arrowStep(source.size(), mainIndex, right)) {
        MySinglePic& pic = *source[*step];
        m_hub.setAutoCamBlocked(false);
        if (modifiers.testFlag(Qt::ShiftModifier) && main) {
            m_hub.toggleSelectionStateFor(pic, 2);
        } else {
            m_hub.selectOnly(pic);
        }
    }
    if (!walksInaccurate) {
        m_hub.selectFolderWithCurrentImage();
    }
    return true;
}

std::vector<MySinglePic*> MapSelectionController::accuracyFilteredItems() const {
    if (!mapfilter::isAccuracy(
            mapfilter::typeFromNumber(m_hub.defaults().integerForKey(QLatin1String(mapfilter::kTypeKey))))) {
        return {};
    }
    const std::optional<std::vector<const MapPin*>> filtered = m_pins.filteredAnnotations();
    if (!filtered || filtered->empty()) {
        return {};
    }
    std::vector<MySinglePic*> items;
    items.reserve(filtered->size());
    for (const MapPin* pin : *filtered) {
        items.push_back(pin->relatedPic());
    }
    return MyTimelinesController::sortedThumbsArray(std::move(items));
}

// --- Keys that arm the rectangle ----------------------------------------------------------------------------------

void MapSelectionController::flagsChanged(Qt::KeyboardModifiers modifiers) {
    m_pins.checkKeyboardMoveState(modifiers);
    if (!m_pins.isEnabled()) {
        return;
    }
    if (selRectKeysHeld(modifiers) && m_pins.activeFolder()) {
        if (!m_rectEnabled && !m_radiusEnabled) {
            setRectSelectionEnabled(true);
        }
        if (m_rectEnabled) {
            m_rectByKeys = true;
            startRectKeyTimer();
        }
        return;
    }
    disableKeyRectSelection();
}

void MapSelectionController::startRectKeyTimer() {
    if (!m_rectKeyTimer.isActive()) {
        m_rectKeyTimer.start();
    }
}

void MapSelectionController::checkRectSelectionState() {
    const bool windowActive = m_view && m_view->window() && m_view->window()->isActiveWindow();
    if (selRectKeysHeld(QGuiApplication::queryKeyboardModifiers()) && windowActive) {
        return;
    }
    disableKeyRectSelection();
    m_rectKeyTimer.stop();
}

void MapSelectionController::disableKeyRectSelection() {
    if (m_radiusEnabled) {
        return;
    }
    if (m_rectEnabled && m_rectByKeys && !m_rectDragging) {
        setRectSelectionEnabled(false);
    }
    m_rectByKeys = false;
}

bool MapSelectionController::cancelOperation() {
    if (m_rectEnabled) {
        setRectSelectionEnabled(false);
        return true;
    }
    if (m_radiusEnabled) {
        setRadiusSelectionEnabled(false);
        return true;
    }
    return false;
}

void MapSelectionController::windowResignedKey() {
    if (m_rectEnabled && m_rectByKeys) {
        setRectSelectionEnabled(false);
        refreshRectSelectionAfterTempDisabling();
    }
}

void MapSelectionController::segmentedSelectionClicked(int64_t tag, Qt::KeyboardModifiers held) {
    if (tag == 1) {
        m_rectByKeys = false;
        setRectSelectionEnabled(!m_rectEnabled);
    } else if (tag == 0) {
        // With Alt the circle edits the main item's accuracy instead of selecting.
        if (!m_radiusEnabled && held.testFlag(Qt::AltModifier)) {
            startAccuracyEdit();
        } else {
            setRadiusSelectionEnabled(!m_radiusEnabled);
        }
    }
}

void MapSelectionController::endModes() {
    setRectSelectionEnabled(false);
    setRadiusSelectionEnabled(false);
}

// --- Rectangle selection ------------------------------------------------------------------------------------------

void MapSelectionController::setRectSelectionEnabled(bool on) {
    if (on == m_rectEnabled) {
        return;
    }
    const MediaFolder* selected = m_hub.selectedFolder();
    if (on && (!selected || selected->sfEditMode() != EditMode::SingleItem || !m_pins.isEnabled())) {
        return;   // the selections change items one by one
    }
    if (on) {
        setRadiusSelectionEnabled(false);
        m_rectEnabled = true;
        m_selectionRect = QRectF();
        if (m_layer) {
            const mapoverlays::ShapeColors colors = mapoverlays::selectionShapeColors(isSatelliteMap());
            m_layer->setShapeColors(colors.fill, colors.stroke);
            m_layer->clearSelectionRect();
            m_layer->show();
            // Over the map's own drawing but under the panels over it (the tracks list, the search, the radius):
            // a press on a panel stays the panel's.
            m_layer->lower();
        }
    } else {
        const bool wasDragging = m_rectDragging;
        m_rectEnabled = false;
        m_rectByKeys = false;
        m_preRectMulti.reset();
        m_preRectMain = nullptr;
        m_selectionDuringDrag.reset();
        if (m_layer) {
            m_layer->hide();
        }
        if (wasDragging) {
            refreshRectSelectionAfterTempDisabling();
        }
        m_rectPins.clear();
    }
    Q_EMIT modesChanged();
}

PicSet MapSelectionController::currentSelection() const {
    PicSet selection = m_hub.multiSelection();
    if (MySinglePic* main = m_hub.mainSelection()) {
        selection.insert(main);
    }
    return selection;
}

void MapSelectionController::prepareRectCandidates() {
    m_rectPins.clear();
    const MediaFolder* selected = m_hub.selectedFolder();
    const bool moving = m_pins.isMovingPossible();
    std::vector<MapPoint> points;
    for (MapPin* pin : m_pins.activeFolderPinList()) {
        MySinglePic* pic = pin->relatedPic();
        // The pins the map shows: those the filter hides are not there to be dragged over.
        if (!pic || pic->spSingleFolder() != selected || (moving && !pic->location().isBundleLocationEditable()) ||
            !m_pins.isPinOnMap(*pin)) {
            continue;
        }
        const MapPoint p = mapgeo::mapPointForCoordinate(pin->coordinate());
        m_rectPins.push_back({pin, p});
        points.push_back(p);
    }
    m_rectIndex = mapselection::PinIndex(points);
    m_rectMarked.assign(m_rectPins.size(), 0);
    m_rectMarkedList.clear();
    for (size_t i = 0; i < m_rectPins.size(); ++i) {
        if (m_rectPins[i].pin->isMultiSelected || m_rectPins[i].pin->isMainSelection) {
            m_rectMarked[i] = 1;
            m_rectMarkedList.push_back(i);
        }
    }
}

void MapSelectionController::rectDragStarted(Qt::KeyboardModifiers modifiers) {
    if (!m_rectEnabled) {
        return;
    }
    m_rectDragging = true;
    if (modifiers.testFlag(Qt::ShiftModifier) || modifiers.testFlag(Qt::ControlModifier)) {
        m_preRectMain = m_hub.mainSelection();
        m_preRectMulti = m_preRectMain ? std::optional<PicSet>(currentSelection()) : std::nullopt;
    } else {
        m_preRectMulti.reset();
        m_preRectMain = nullptr;
        if (PicSet multi = m_hub.multiSelection(); !multi.empty()) {
            m_selectionDuringDrag = std::move(multi);
        } else if (MySinglePic* main = m_pins.validMainSelection()) {
            m_selectionDuringDrag = PicSet{main};
        } else {
            m_selectionDuringDrag.reset();
        }
        if (m_hub.isGridSplit()) {
            // Beside a split grid the drag's steps change the selection unannounced: so does its start. The views
            // that follow the announced selection (the previews bar) keep showing theirs until the release.
            MySinglePic* main = m_hub.mainSelection();
            m_hub.replaceMultiSelectionLive({});
            m_hub.setMainSelectionSilently(nullptr);
            if (main) {
                m_hub.mainMarkChangedLive(main);
            }
            m_hub.refreshWithoutSelectionChange();
            m_pins.updateStateForAnnotationsNeedsCentering(false);
        } else {
            m_hub.setAutoCamBlocked(true);
            m_hub.deselectAll();
            m_hub.setAutoCamBlocked(false);
        }
    }
    prepareRectCandidates();
}

void MapSelectionController::rectDragMoved(const QRectF& rect, QPointF end, Qt::KeyboardModifiers modifiers) {
    if (!m_rectEnabled || !m_rectDragging) {
        return;
    }
    m_selectionRect = rect;
    m_endLocation = end;
    updateRectSelection(modifiers.testFlag(Qt::ControlModifier));
}

void MapSelectionController::rectDragEnded(QPointF end, Qt::KeyboardModifiers modifiers) {
    if (!m_rectEnabled || !m_rectDragging) {
        return;
    }
    m_endLocation = end;
    m_rectDragging = false;
    updateRectSelection(modifiers.testFlag(Qt::ControlModifier));   // the applying step
    if (m_rectByKeys) {
        refreshRectSelectionAfterTempDisabling();
    } else {
        setRectSelectionEnabled(false);
        refreshRectSelectionAfterTempDisabling();
    }
}

void MapSelectionController::refreshRectSelectionAfterTempDisabling() {
    m_rectDragging = false;
    m_selectionRect = QRectF();
    if (m_layer) {
        m_layer->clearSelectionRect();
    }
    m_pins.updateStateForAnnotationsNeedsCentering(false);
}

void MapSelectionController::updateRectSelection(bool command) {
    if (m_selectionRect.isEmpty() || !m_view) {
        return;
    }
    if (m_rectPins.empty()) {
        prepareRectCandidates();
    }
    const MapView* view = m_view;
    const mapselection::RectArea area(m_selectionRect, [view](QPointF p) { return view->coordinateAt(p); });
    PicSet base = m_preRectMulti ? *m_preRectMulti : PicSet();
    if (base.empty() && m_preRectMain) {
        base.insert(m_preRectMain);
    }
    std::optional<PicSet> touched;
    if (selectsWithoutLocationToo()) {
        touched.emplace();
    }
    // The pins worth deciding: inside the rectangle's bounds, marked now, or of the base. Every other pin is outside,
    // unmarked and not in the base, which leaves it as it is.
    std::vector<size_t> look;
    for (const MapRect& bounds : area.boundingMapRects()) {
        m_rectIndex.query(bounds, look);
    }
    look.insert(look.end(), m_rectMarkedList.begin(), m_rectMarkedList.end());
    if (!base.empty()) {
        for (size_t i = 0; i < m_rectPins.size(); ++i) {
            if (base.contains(m_rectPins[i].pin->relatedPic())) {
                look.push_back(i);
            }
        }
    }
    std::sort(look.begin(), look.end());
    look.erase(std::unique(look.begin(), look.end()), look.end());

    PicSet picked;
    std::vector<MapPoint> pickedPoints;
    std::vector<MySinglePic*> pickedPics;
    bool mainRemoved = false;
    std::vector<MapPin*> changed;
    m_rectMarkedList.clear();
    for (const size_t i : look) {
        MapPin& pin = *m_rectPins[i].pin;
        MySinglePic* p = pin.relatedPic();
        const bool inside = area.contains(pin.coordinate());
        if (touched && inside) {
            touched->insert(p);
        }
        switch (mapselection::rectOutcome(command, inside, base.contains(p))) {
        case mapselection::RectOutcome::Selected:
            picked.insert(p);
            pickedPoints.push_back(m_rectPins[i].point);
            pickedPics.push_back(p);
            if (!pin.isMainSelection && !pin.isMultiSelected) {
                if (command && p == m_preRectMain) {
                    pin.isMainSelection = true;
                    mainRemoved = false;
                }
                pin.isMultiSelected = true;
                changed.push_back(&pin);
            }
            base.erase(p);
            break;
        case mapselection::RectOutcome::ToggledOff:
            if (p == m_preRectMain) {
                pin.isMainSelection = false;
                mainRemoved = true;
            }
            pin.isMultiSelected = false;
            changed.push_back(&pin);
            base.erase(p);
            break;
        case mapselection::RectOutcome::Deselected:
            if (pin.isMultiSelected) {
                pin.isMultiSelected = false;
                changed.push_back(&pin);
                base.erase(p);
            }
            break;
        }
        m_rectMarked[i] = pin.isMultiSelected || pin.isMainSelection ? 1 : 0;
        if (m_rectMarked[i]) {
            m_rectMarkedList.push_back(i);
        }
    }
    const auto n = static_cast<int64_t>(picked.size());
    picked.insert(base.begin(), base.end());
    if (touched && touched->size() >= 2) {
        PicSet extra = m_hub.unselectedMediaWithoutLocationBetween(*touched);
        if (!command) {
            if (m_preRectMulti) {
                for (MySinglePic* p : *m_preRectMulti) {
                    extra.erase(p);
                }
            }
            m_pins.updateSelectionStatusWithCount(n, static_cast<int64_t>(extra.size()), -1);
            picked.insert(extra.begin(), extra.end());
        } else {
            std::erase_if(extra, [this](MySinglePic* p) { return !m_preRectMulti || !m_preRectMulti->contains(p); });
            m_pins.updateSelectionStatusWithCount(n, -static_cast<int64_t>(extra.size()), -1);
            for (MySinglePic* p : extra) {
                picked.erase(p);
            }
        }
    } else {
        m_pins.updateSelectionStatusWithCount(n, 0, -1);
    }
    m_pins.pushPins(changed);
    // In an unsplit grid only the pins and the status follow the drag; the selection is applied at the release. A
    // split grid follows the drag.
    const bool live = m_rectDragging;
    if (live && !m_hub.isGridSplit()) {
        return;
    }
    if (live && picked.empty()) {
        applyLiveRectSelection(picked);
        return;
    }
    m_hub.setAutoCamBlocked(true);
    if (picked.empty()) {
        m_hub.deselectAll();
        m_hub.setAutoCamBlocked(false);
        return;
    }
    m_radiusChangingSelection = true;
    MySinglePic* newMain = nullptr;
    if (!m_pins.validMainSelection() || mainRemoved) {
        const GeoCoordinate end = m_view->coordinateAt(m_endLocation);
        if (const auto nearest = mapselection::nearestTo(pickedPoints, mapgeo::mapPointForCoordinate(end))) {
            newMain = pickedPics[*nearest];
        }
    }
    if (live) {
        applyLiveRectSelection(picked);
    } else {
        m_hub.setSelectionFromSet(picked, newMain);
    }
    m_radiusChangingSelection = false;
    m_hub.setAutoCamBlocked(false);
}

// A step of a drag beside a split grid: the multi-selection becomes the picked items at once; the main item stays
// unless the rectangle took its pin's mark away (then there is none until the release picks one) or gave it back.
void MapSelectionController::applyLiveRectSelection(const PicSet& picked) {
    const PicSet before = m_hub.multiSelection();
    m_hub.replaceMultiSelectionLive(picked);
    if (m_preRectMain) {
        const MapPin* pin = m_pins.pinFor(*m_preRectMain);
        const bool found = pin && pin->isMainSelection;
        MySinglePic* current = m_hub.mainSelection();
        if (!found && current) {
            m_hub.setMainSelectionSilently(nullptr);
            m_hub.mainMarkChangedLive(m_preRectMain);
            return;
        }
        if (found && !current) {
            m_hub.setMainSelectionSilently(m_preRectMain);
            m_hub.mainMarkChangedLive(m_preRectMain);
            return;
        }
    }
    if (m_hub.multiSelection() != before) {
        m_hub.refreshWithoutSelectionChange();
    }
}

// --- Radius selection ---------------------------------------------------------------------------------------------

void MapSelectionController::setRadiusSelectionEnabled(bool on) {
    if (on == m_radiusEnabled) {
        return;
    }
    if (on) {
        const MediaFolder* selected = m_hub.selectedFolder();
        if (!selected || selected->sfEditMode() != EditMode::SingleItem || m_pins.isMovingPossible() ||
            !m_hub.mainSelection() || !m_view || !m_pins.isEnabled()) {
            return;
        }
        setRectSelectionEnabled(false);
        m_radiusEnabled = true;
        enableRadiusSelection();
    } else {
        m_radiusEnabled = false;
        disableRadiusSelection();
    }
    Q_EMIT modesChanged();
}

void MapSelectionController::startAccuracyEdit() {
    const MySinglePic* main = m_pins.validMainSelection();
    if (m_radiusEnabled || !main || !main->location().isBundleLocationEditable()) {
        return;
    }
    m_altRadius = true;
    setRadiusSelectionEnabled(true);
    m_altRadius = m_radiusEnabled;
}

void MapSelectionController::startMultiSelectionWithRadius(double meters) {
    if (m_radiusEnabled) {
        setRadiusSelectionEnabled(false);
    }
    if (m_view) {
        const GeoRegion around =
            mapgeo::regionMakeWithDistance(m_pins.mainSelectionCoordinate(), 3.0 * meters, 3.0 * meters);
        // The map has no heading of its own to keep: it always looks north.
        m_view->setRegion(
            mapselection::regionWithOptimizedEdgePadding(around, QSizeF(m_view->size()), m_hub.optimizedEdgePadding()),
            false);
    }
    m_radius = std::max(0.0, meters);
    setRadiusSelectionEnabled(true);
}

void MapSelectionController::enableRadiusSelection() {
    m_radiusChangingSelection = true;
    updateRadiusRegion();
    if (m_altRadius) {
        const MySinglePic* main = m_pins.validMainSelection();
        m_radius = main ? std::max(0.0, main->location().locationHAccuracy()) : 0.0;
        m_hub.locationAccuracyChanged();   // the item's own accuracy circle gives way to the edited one
    } else {
        m_radius = mapselection::startRadius(m_radius, m_radiusMaximum);
    }
    if (m_panel) {
        m_panel->setMaximum(m_radiusMaximum);
        m_panel->setValue(m_radius);
        m_panel->show();
        m_panel->raise();
    }
    refreshRadiusText();
    // The item to start from becomes the only selection: the main item's, else the pin nearest the map's centre.
    MySinglePic* start = m_pins.validMainSelection();
    if (!start && m_view && !m_altRadius) {
        const MapRect visible = m_view->visibleMapRect();
        const MapPoint centre = mapgeo::mapPointForCoordinate(m_view->centerCoordinate());
        std::vector<MapPin*> pins;
        for (MapPin* pin : m_pins.activeFolderPinList()) {
            if (visible.contains(mapgeo::mapPointForCoordinate(pin->coordinate()))) {
                pins.push_back(pin);
            }
        }
        if (pins.empty()) {
            pins = m_pins.activeFolderPinList();
        }
        std::vector<MapPoint> points;
        for (const MapPin* pin : pins) {
            points.push_back(mapgeo::mapPointForCoordinate(pin->coordinate()));
        }
        if (const auto nearest = mapselection::nearestTo(points, centre)) {
            start = pins[*nearest]->relatedPic();
        }
    }
    if (start && !m_altRadius) {
        m_hub.selectOnly(*start);
    }
    // A selection change the map did not make ends the mode.
    m_radiusObservers.push_back(platform::NotificationCenter::main().observe(
        notifications::kChangedPicSelectionCurrentIndex, [this](const platform::Notification&) {
            if (m_radiusEnabled && !m_radiusChangingSelection) {
                QTimer::singleShot(0, this, [this] {
                    if (!m_radiusChangingSelection) {
                        setRadiusSelectionEnabled(false);
                    }
                });
            }
        }));
    // Taking media without a location in, or leaving them out, selects again around the same circle.
    m_radiusObservers.push_back(m_hub.defaults().observe(kSelWithoutLocationTooKey, [this](const QVariant&) {
        if (m_radiusEnabled && !m_altRadius) {
            updateRadiusSelection();
        }
    }));
    if (!updateRadiusRegion()) {
        updateRadiusSelection();
    }
    m_radiusChangingSelection = false;
}

void MapSelectionController::disableRadiusSelection() {
    m_radiusObservers.clear();
    if (m_panel) {
        m_panel->hide();
    }
    removeCircle();
    if (std::exchange(m_altRadius, false)) {
        if (MySinglePic* main = m_pins.validMainSelection()) {
            main->location().setNewLocationHAccuracy(m_radius);
        }
        m_hub.locationAccuracyChanged();
    }
}

void MapSelectionController::removeCircle() {
    if (m_circleId != 0 && m_view) {
        m_view->removeOverlay(m_circleId);
    }
    m_circleId = 0;
}

void MapSelectionController::refreshRadiusText() {
    if (m_panel) {
        m_panel->setDistanceText(mapselection::distanceText(m_radius, m_hub.usesMetricSystem()));
    }
}

void MapSelectionController::setSelectionRadius(double meters) {
    m_radius = std::max(0.0, meters);
    if (!m_radiusEnabled) {
        return;
    }
    if (m_panel) {
        m_panel->setValue(m_radius);
    }
    refreshRadiusText();
    m_radiusChangingSelection = true;
    updateRadiusSelection();
    m_radiusChangingSelection = false;
}

bool MapSelectionController::updateRadiusRegion() {
    double maximum = 0.0;
    if (m_altRadius) {
        maximum = kAccuracyEditMaximum;
    } else if (m_view && m_view->width() > 0 && m_view->height() > 0) {
        const QPointF from(0, 0);
        const QPointF to =
            m_view->width() > m_view->height() ? QPointF(0, m_view->height()) : QPointF(m_view->width(), 0);
        const GeoCoordinate a = m_view->coordinateAt(from);
        const GeoCoordinate b = m_view->coordinateAt(to);
        const double d = a.isValid() && b.isValid()
                             ? mapgeo::metersBetweenCoordinates(a, b)
                             : mapgeo::metersBetweenMapPoints(m_view->projection().mapPointForPoint(from),
                                                              m_view->projection().mapPointForPoint(to));
        maximum = mapselection::radiusSliderMaximum(d);
    }
    m_radiusMaximum = maximum;
    if (m_panel) {
        m_panel->setMaximum(maximum);
    }
    if (m_radius > maximum) {
        m_radius = maximum;
        if (m_panel) {
            m_panel->setValue(m_radius);
        }
        refreshRadiusText();
        updateRadiusSelection();
        return true;
    }
    if (m_panel) {
        m_panel->setValue(m_radius);
    }
    return false;
}

std::optional<GeoCoordinate> MapSelectionController::circleCentre() const {
    if (MySinglePic* main = m_pins.validMainSelection()) {
        if (const MapPin* pin = m_pins.pinFor(*main)) {
            return pin->coordinate();
        }
    }
    if (m_hub.mainSelection()) {
        return m_pins.mainSelectionCoordinate();
    }
    return std::nullopt;
}

bool MapSelectionController::isSatelliteMap() const {
    return mapdisplay::isSatellite(m_hub.defaults().integerForKey(mapdisplay::kMapTypeKey));
}

void MapSelectionController::updateRadiusSelection() {
    if (!m_radiusEnabled || !m_view) {
        return;
    }
    removeCircle();
    const std::optional<GeoCoordinate> centre = circleCentre();
    if (!centre) {
        return;
    }
    MapCircle circle;
    circle.center = *centre;
    circle.radiusMeters = m_radius;
    const mapoverlays::ShapeColors colors =
        m_altRadius ? mapoverlays::accuracyShapeColors(isSatelliteMap(), m_hub.dragFocusColor())
                    : mapoverlays::selectionShapeColors(isSatelliteMap());
    circle.stroke = colors.stroke;
    circle.fill = colors.fill;
    circle.lineWidth = 1.0;
    circle.level = 1;
    m_circleId = m_view->addCircle(circle);
    if (m_altRadius) {
        return;   // the accuracy edit selects nothing
    }
    // The circle's square on screen: its bounding rectangle's height around the centre's point.
    const double half = circle.boundingMapRect().height / m_view->projection().scale() / 2.0;
    const QPointF c = m_view->pointFor(*centre);
    const QRectF square(c.x() - half, c.y() - half, 2 * half, 2 * half);
    PicSet picked;
    std::vector<MapPin*> changed;
    for (MapPin* pin : m_pins.filteredActiveFolderPins()) {
        if (mapselection::circleContains(square, m_view->pointFor(pin->coordinate()))) {
            picked.insert(pin->relatedPic());
            if (!pin->isMainSelection && !pin->isMultiSelected) {
                pin->isMultiSelected = true;
                changed.push_back(pin);
            }
        } else if (pin->isMultiSelected) {
            pin->isMultiSelected = false;
            changed.push_back(pin);
        }
    }
    const auto n = static_cast<int64_t>(picked.size());
    int64_t without = 0;
    if (selectsWithoutLocationToo() && !picked.empty()) {
        const PicSet extra = m_hub.unselectedMediaWithoutLocationBetween(picked);
        without = static_cast<int64_t>(extra.size());
        picked.insert(extra.begin(), extra.end());
    }
    m_pins.updateSelectionStatusWithCount(n, 0, without);
    m_pins.pushPins(changed);
    if (n > 0) {
        const bool was = m_radiusChangingSelection;
        m_radiusChangingSelection = true;
        m_hub.setSelectionFromSet(picked, nullptr);
        m_radiusChangingSelection = was;
    }
}

// --- Select all ---------------------------------------------------------------------------------------------------

std::vector<MySinglePic*> MapSelectionController::selectAllSet() const {
    MediaFolder* active = m_pins.activeFolder();
    if (!active) {
        return {};
    }
    const bool filterOn = m_hub.defaults().boolForKey(QLatin1String(mapfilter::kEnabledKey));
    const bool withoutToo = selectsWithoutLocationToo();
    if (withoutToo && !filterOn) {
        return m_hub.visibleItemsOf(active);
    }
    std::vector<MySinglePic*> items;
    for (const MapPin* pin : filterOn ? m_pins.filteredActiveFolderPinsWithSelection() : m_pins.activeFolderPinList()) {
        items.push_back(pin->relatedPic());
    }
    items = MyTimelinesController::sortedThumbsArray(std::move(items));
    if (filterOn && withoutToo && items.size() >= 3) {
        // The items without location the filtered pins enclose in the shown order.
        const int64_t first = items.front()->indexInSource_filtered();
        const int64_t last = items.back()->indexInSource_filtered();
        const std::vector<MySinglePic*> ofFolder = m_hub.visibleItemsOf(active);
        const std::unordered_set<const MySinglePic*> inFolder(ofFolder.begin(), ofFolder.end());
        for (MySinglePic* pic : m_hub.filteredSource()) {
            const int64_t at = pic->indexInSource_filtered();
            if (at >= first && at <= last && !pic->location().hasBundleLocation() && inFolder.contains(pic)) {
                items.push_back(pic);
            }
        }
        items = MyTimelinesController::sortedThumbsArray(std::move(items));
    }
    return items;
}
