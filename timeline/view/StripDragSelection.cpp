#include "timeline/view/StripDragSelection.h"

#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"

#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::vector<MySinglePic*> toVector(const PicSet& pics) { return {pics.begin(), pics.end()}; }

// The width or height of the band: rounded down, or up when rounding down gives 0, so that any movement counts.
double bandLength(double delta) {
    const double down = std::floor(delta);
    return down == 0.0 ? std::ceil(delta) : down;
}

}   // namespace

bool StripDragSelection::inSelectedFolder(const MySinglePic* pic) const {
    MediaFolder* selected = m_timeline.controller().hub().selectedFolder();
    return pic && selected && selected->holdsPic(pic);
}

MySinglePic* StripDragSelection::itemAt(int64_t index) const {
    const auto& items = m_timeline.source_filtered();
    return index >= 0 && index < static_cast<int64_t>(items.size()) ? items[static_cast<size_t>(index)] : nullptr;
}

bool StripDragSelection::singleItemMode() const {
    return m_timeline.controller().hub().selectedFolderMode() == EditMode::SingleItem;
}

// --- Which drag ---------------------------------------------------------------------------------------------------------

StripDragSelection::DragDecision StripDragSelection::decideDrag(const DragStart& in) const {
    DragDecision out;
    if (in.otherDragRunning || in.isPotentialFileDropTarget || in.blocked) {
        return out;
    }
    if (in.clickCount >= 2) {
        // A drag on the second press of a double click: only a plain one from an item of the selected folder in
        // single-item mode.
        MySinglePic* pressed = itemAt(in.shiftDragStart);
        const bool allowed = pressed && !in.modifiersNow.shift && !in.modifiersNow.option && !in.modifiersNow.command &&
                             inSelectedFolder(pressed) && singleItemMode();
        if (!allowed) {
            return out;
        }
    }
    if (std::abs(in.pointer.x() - in.start.x()) < kDragDistance &&
        std::abs(in.pointer.y() - in.start.y()) < kDragDistance) {
        return out;
    }
    bool rect = false;
    bool cmd = in.pressModifiers.isCommandOnly();
    bool shift = in.pressModifiers.shift;
    if (!in.canBeginNewDrag) {
        if (!in.wasDeselectOnNextClickPrevented) {
            return out;
        }
        out.deselectFirst = !cmd && !shift;
        rect = true;
    } else {
        rect = in.shouldStartRectSelection;
        if (!rect && in.clickCount == in.clicksForDoubleAction) {
            shift = true;
            out.shiftFromDoubleClick = true;
        }
    }
    if (!rect) {
        MySinglePic* pressed = itemAt(in.mouseDownOnPicIndex);
        const MediaFolder* folder = pressed ? mediaItem::spSingleFolder(*pressed) : nullptr;
        if (!in.isRemoveDrag && !cmd && !shift && pressed && inSelectedFolder(pressed) &&
            !(folder && folder->isEXIFIgnored())) {
            out.kind = Kind::Move;
            return out;
        }
    }
    out.kind = rect ? Kind::Rectangle : Kind::Extension;
    return out;
}

// --- Press ----------------------------------------------------------------------------------------------------------------

void StripDragSelection::pressed(InputModifiers modifiers, bool isRemoveDrag, bool isDragOLAllowed,
                                 int64_t pressedIndex, int64_t mainOnMouseDown) {
    m_kind = Kind::None;
    m_wasCmdOnDown = modifiers.isCommandOnly();
    m_wasShiftOnDown = modifiers.shift;
    m_isRemoveDrag = isRemoveDrag;
    m_isDragOLAllowed = isDragOLAllowed;
    m_shiftDragStart = pressedIndex;
    m_mainOnMouseDown = mainOnMouseDown;
    m_cmdDragCurrent = m_cmdDragLast = m_cmdDeselect = -1;
    m_startRange = {};
    m_startSet.reset();
    m_order.clear();
    m_wasMainCache = nullptr;
    m_rect = {};
    m_lastLocation.reset();
}

void StripDragSelection::populateStartRanges(MySinglePic* pic, bool limitedToStartPic) {
    if (!pic) {
        return;
    }
    const std::vector<MySinglePic*>& items = m_timeline.source_filtered();
    const PicSet& multi = m_timeline.multiSelectionNEW();
    const MediaFolder* folder = mediaItem::spSingleFolder(*pic);
    const int64_t i0 = mediaItem::indexInSource_filtered(*pic);
    const auto count = static_cast<int64_t>(items.size());
    if (i0 < 0 || i0 >= count) {
        return;
    }
    int64_t location = i0;
    int64_t length = 1;
    // Walks over the folder's items from i0, past items of other folders, until one that is not selected.
    const auto walk = [&](int64_t from, int64_t step, const std::function<void(int64_t)>& onSelected) {
        for (int64_t i = from; i >= 0 && i < count; i += step) {
            MySinglePic* item = items[static_cast<size_t>(i)];
            if (mediaItem::spSingleFolder(*item) != folder) {
                continue;
            }
            if (!multi.contains(item)) {
                break;
            }
            onSelected(i);
        }
    };
    if (!(limitedToStartPic && m_mainOnMouseDown >= i0)) {
        walk(i0, -1, [&](int64_t i) { location = i; });
        length = i0 - location + 1;
        if (limitedToStartPic) {
            m_startRange = {location, length};
            return;
        }
    }
    walk(i0, 1, [&](int64_t i) { length = i + 1 - location; });
    m_startRange = {location, length};
}

// --- Gesture start and end ------------------------------------------------------------------------------------------------

void StripDragSelection::takeStartSet() { m_startSet = m_timeline.allSelectedThumbs(); }

void StripDragSelection::beginRectangle(const QPointF& start) {
    m_kind = Kind::Rectangle;
    m_start = start;
    m_rect = {};
    takeStartSet();
    m_timeline.controller().dragStartedFrom(m_timeline, MyTimelinesController::Gesture::Rectangle);
}

void StripDragSelection::beginExtension(bool shiftFromDoubleClick) {
    m_kind = Kind::Extension;
    if (shiftFromDoubleClick) {
        m_wasShiftOnDown = true;
    }
    if (m_wasCmdOnDown) {
        takeStartSet();
    }
    m_timeline.controller().dragStartedFrom(m_timeline, MyTimelinesController::Gesture::Extension);
}

void StripDragSelection::end(const QPointF& pointer, const std::function<QPointF(int64_t)>& centreOf) {
    MyTimelinesController& controller = m_timeline.controller();
    if (m_kind == Kind::Rectangle) {
        setNewMainIfNec(pointer, centreOf);
        controller.postSelectionChanged();
    }
    if (m_kind != Kind::None) {
        controller.dragEnded();
    }
    m_kind = Kind::None;
    m_startSet.reset();
    m_order.clear();
    m_wasMainCache = nullptr;
    m_rect = {};
    m_lastLocation.reset();
}

// --- Rectangle ------------------------------------------------------------------------------------------------------------

QRectF StripDragSelection::rubberBand(const Band& band) {
    QRectF v = band.visible;
    const QPointF q = band.pointer;
    const QPointF s(std::floor(band.start.x()), std::floor(band.start.y()));
    double w = bandLength(q.x() - s.x());
    double h = bandLength(q.y() - s.y());
    double maxY = 0.0;
    if (!band.boxed) {
        maxY = v.y() + v.height() - 1.0;
    } else {
        v = v.adjusted(4.0, 2.0, -4.0, -2.0);
        maxY = v.y() + v.height();
        if (!band.firstTimeline) {
            v = v.adjusted(0.0, 2.0, 0.0, -2.0);
            maxY -= 3.0;
        }
    }
    if (s.y() + h > maxY) {
        h = maxY - s.y();
    } else if (s.y() + h < v.y()) {
        h = v.y() - s.y();
    }
    if (s.x() + w > v.x() + v.width()) {
        w = v.x() + v.width() - s.x();
    }
    QRectF frame = QRectF(s.x(), s.y(), w, h).normalized();
    if (band.boxed) {
        if (frame.x() < 4.0) {
            frame.setLeft(4.0);
        }
        if (frame.y() < 2.0) {
            frame.setTop(2.0);
        }
    }
    return frame;
}

void StripDragSelection::applyRectangle(const QRectF& r, const StripGeometry& geometry, float activeMoveTop) {
    MyTimelinesController& controller = m_timeline.controller();
    if (m_kind != Kind::Rectangle) {
        return;
    }
    m_rect = r;
    const std::vector<MySinglePic*>& items = m_timeline.source_filtered();
    const auto count = static_cast<int64_t>(items.size());
    PicSet n;
    const double pitch = geometry.pitch();
    const double k = std::floor((r.x() - geometry.borderMarginHorizontal + geometry.theThumbMargin / 2.0) / pitch);
    const QRectF row(r.x(), activeMoveTop + geometry.borderMarginVertical - 1.0, r.width(), geometry.thumbSize + 2.0);
    const bool meetsRow = r.width() > 0.0 && r.height() > 0.0 && r.intersects(row);
    if (count > 0 && k < static_cast<double>(count) && meetsRow) {
        const int64_t a = geometry.picIndexAtHorizontalMouseLocation(r.x(), count, true);
        const int64_t b = geometry.picIndexAtHorizontalMouseLocation(r.x() + r.width(), count, true);
        int64_t first = a;
        int64_t last = b;
        if (r.x() > geometry.imageXAtIndex(a) + geometry.thumbSize) {
            first = a + 1;
        }
        if (r.x() + r.width() < geometry.imageXAtIndex(b)) {
            last = b - 1;
        }
        for (int64_t i = std::max<int64_t>(first, 0); i <= last && i < count; ++i) {
            MySinglePic* item = items[static_cast<size_t>(i)];
            if (inSelectedFolder(item)) {
                n.insert(item);
            }
        }
    }
    const PicSet empty;
    const PicSet& start = m_startSet ? *m_startSet : empty;
    if (m_wasShiftOnDown) {
        n.insert(start.begin(), start.end());
    } else if (m_wasCmdOnDown) {
        PicSet toggled = start;
        for (MySinglePic* item : n) {
            if (!toggled.erase(item)) {
                toggled.insert(item);
            }
        }
        n = std::move(toggled);
        if (MySinglePic* main = m_timeline.picSelection()) {
            if (!n.contains(main)) {
                m_timeline.setPicSelectionSilent(nullptr);
                m_wasMainCache = main;
            }
        } else if (m_wasMainCache && n.contains(m_wasMainCache)) {
            m_timeline.setPicSelectionSilent(m_wasMainCache);
            m_wasMainCache = nullptr;
        }
    }
    MySinglePic* main = m_timeline.picSelection();
    PicSet changed = m_timeline.multiSelectionReplaceAllVerified(n, true, true);
    if (m_timeline.multiSelectionNEW().size() == 1 && m_timeline.multiSelectionNEW().contains(main)) {
        m_timeline.multiSelectionReplaceAllVerified({}, false, true);
    }
    if (main) {
        changed.insert(main);
    }
    if (m_wasMainCache) {
        changed.insert(m_wasMainCache);
    }
    controller.redraw(toVector(changed), m_timeline);
    controller.postSelectionChanged();
    controller.hub().updateSinglePicSelectionUI();
}

void StripDragSelection::setNewMainIfNec(const QPointF& pointer, const std::function<QPointF(int64_t)>& centreOf) {
    const PicSet& multi = m_timeline.multiSelectionNEW();
    if (multi.empty()) {
        return;
    }
    if (multi.size() == 1) {
        m_timeline.selectThumb(*multi.begin());
        return;
    }
    if (m_wasMainCache && multi.contains(m_wasMainCache)) {
        MySinglePic* main = m_wasMainCache;
        m_wasMainCache = nullptr;
        m_timeline.selectThumbPossiblyKeepingMultiSelection(main, true);
        return;
    }
    // The one nearest to the pointer; the earlier in the strip on equal distance.
    MySinglePic* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (MySinglePic* item : m_timeline.sortedSelectedThumbsArray()) {
        const QPointF c = centreOf ? centreOf(mediaItem::indexInSource_filtered(*item)) : QPointF();
        const double d = std::hypot(c.x() - pointer.x(), c.y() - pointer.y());
        if (d < best) {
            best = d;
            nearest = item;
        }
    }
    if (nearest) {
        m_timeline.selectThumbPossiblyKeepingMultiSelection(nearest, true);
    }
}

// --- Extension ------------------------------------------------------------------------------------------------------------

void StripDragSelection::extensionStep(const QPointF& pointer, double thumbSize,
                                       const std::function<int64_t(const QPointF&)>& picAt) {
    const QPointF o = m_lastLocation.value_or(pointer);
    m_lastLocation = pointer;
    double d = 0.0;
    if (singleItemMode() && (m_wasShiftOnDown || m_wasCmdOnDown)) {
        d = static_cast<float>(std::hypot(pointer.x() - o.x(), pointer.y() - o.y()));
    }
    const double half = thumbSize / 2.0;
    if (d <= half || half <= 0.0) {
        extendAt(pointer, picAt);
    } else {
        const int k = static_cast<int>(std::ceil(d / half));
        for (int i = 1; i <= k; ++i) {
            const QPointF step = o + (pointer - o) * (static_cast<double>(i) / k);
            extendAt(QPointF(static_cast<float>(step.x()), static_cast<float>(step.y())), picAt);
        }
    }
    m_timeline.controller().hub().updateSinglePicSelectionUI();
}

void StripDragSelection::extendAt(const QPointF& point, const std::function<int64_t(const QPointF&)>& picAt) {
    MySinglePic* x = itemAt(picAt(point));
    if (!x) {
        return;
    }
    if ((m_wasShiftOnDown || m_wasCmdOnDown) && !inSelectedFolder(x) && !m_isDragOLAllowed) {
        return;
    }
    MySinglePic* main = m_timeline.picSelection();
    if (!m_isRemoveDrag && x == main && !m_wasCmdOnDown) {
        return;
    }
    // A folder shifted as a whole (or none selected) knows no range or toggling: the drag goes on as a plain one.
    if (!singleItemMode() || m_isDragOLAllowed) {
        m_wasCmdOnDown = m_wasShiftOnDown = false;
        if (m_isDragOLAllowed) {
            m_isRemoveDrag = false;
        }
    }
    if (!m_wasShiftOnDown && !m_wasCmdOnDown) {
        if (m_isRemoveDrag) {
            return;
        }
        const PicSet& multi = m_timeline.multiSelectionNEW();
        if (multi.empty()) {
            const int64_t index = mediaItem::indexInSource_filtered(*x);
            if (index == m_cmdDeselect) {
                return;   // the item a Command press took away stays away
            }
            if (x != main) {
                m_cmdDeselect = -1;
            }
            if (inSelectedFolder(x)) {
                m_timeline.selectThumbRemovingMultiSelection_redrawing(x);
            } else {
                if (main) {
                    m_timeline.deselectAll();
                }
                MySinglePic* target = m_timeline.currentSelectionTarget();
                if (x != target) {
                    m_timeline.setCurrentSelectionTarget(x);
                    m_timeline.refreshPic(target);
                    m_timeline.refreshPic(x);
                }
            }
        } else if (x != main && multi.contains(x)) {
            m_timeline.selectThumbPossiblyKeepingMultiSelection(x, true);
        }
        return;
    }
    if (m_wasCmdOnDown && !m_wasShiftOnDown) {
        commandDrag(x);
        return;
    }
    if (main) {
        shiftDrag(x);
    }
}

void StripDragSelection::commandDrag(MySinglePic* x) {
    m_cmdDragCurrent = mediaItem::indexInSource_filtered(*x);
    if (m_cmdDragCurrent == m_cmdDragLast) {
        return;
    }
    m_cmdDragLast = m_cmdDragCurrent;
    const size_t n = m_order.size();
    if (n == 0) {
        m_order.push_back(x);
    } else if (n == 1) {
        if (m_shiftDragStart != -1 && itemAt(m_shiftDragStart) == x) {
            m_order.clear();   // back on the pressed item
        } else {
            m_order.push_back(x);
        }
    } else if (m_order[n - 2] == x && isAdjacent(x, m_order[n - 1])) {
        m_order.pop_back();   // one item back
    } else {
        m_order.push_back(x);
    }
    if (!m_startSet) {
        m_startSet.emplace();
    }
    PicSet s = *m_startSet;
    for (size_t i = 1; i < m_order.size(); ++i) {
        MySinglePic* item = m_order[i];
        if (!s.erase(item) && inSelectedFolder(item)) {
            s.insert(item);
        }
    }
    MySinglePic* main = m_timeline.picSelection();
    MySinglePic* next = nullptr;
    if (s.empty()) {
        next = nullptr;
    } else if (s.contains(x)) {
        next = x;
    } else if (!main) {
        if (s.size() == 1) {
            next = *s.begin();
        } else {
            for (auto it = m_order.rbegin(); it != m_order.rend() && !next; ++it) {
                if (s.contains(*it)) {
                    next = *it;
                }
            }
            if (!next) {
                next = MyTimelinesController::sortedThumbsArray(toVector(s)).front();
            }
        }
    } else if (s.contains(main)) {
        next = main;
    } else {
        PicSet with = s;
        with.insert(main);
        next = nextMainAfterMultiDeselecting(main, with);
    }
    MyTimelinesController& controller = m_timeline.controller();
    if (s.empty()) {
        m_timeline.deselectAll();
        return;
    }
    if (next == main && s == m_timeline.multiSelectionNEW()) {
        return;
    }
    PicSet changed = m_timeline.multiSelectionReplaceAllVerified(s, false, true);
    m_timeline.setPicSelectionSilent(next);
    for (MySinglePic* item : {main, next}) {
        if (item) {
            changed.insert(item);
        }
    }
    controller.redraw(toVector(changed), m_timeline);
    controller.postSelectionChanged();
}

void StripDragSelection::shiftDrag(MySinglePic* x) {
    MyTimelinesController& controller = m_timeline.controller();
    MySinglePic* main = m_timeline.picSelection();
    const int64_t xi = mediaItem::indexInSource_filtered(*x);
    const int64_t p = mediaItem::indexInSource_filtered(*main);
    const int64_t l = m_startRange.location;
    const int64_t n = m_startRange.length;
    const auto removeRange = [&](int64_t from, int64_t to) {
        std::vector<MySinglePic*> leaving;
        for (int64_t i = from; i <= to; ++i) {
            if (MySinglePic* item = itemAt(i)) {
                leaving.push_back(item);
            }
        }
        controller.multiSelectionRemoveFromSet(leaving, m_timeline);
        m_timeline.setPicSelection(x);
        leaving.push_back(x);
        controller.redraw(leaving, m_timeline);
    };
    if (xi < l) {
        m_timeline.multiSelectAllFrom(nullptr, main, x, true);
        m_startRange = {xi, n + (l - xi)};
    } else if (xi < l + n) {
        if (p == l) {
            removeRange(l, xi - 1);
            m_startRange = {xi, n + (l - xi)};
        } else if (p == l + n - 1) {
            removeRange(xi + 1, p);
            m_startRange = {l, xi - l + 1};
        } else {
            m_timeline.multiSelectAllFrom(nullptr, main, x, true);
        }
    } else {
        m_timeline.multiSelectAllFrom(nullptr, main, x, true);
        m_startRange = {l, xi - l + 1};
    }
}

// --- Neighbours -----------------------------------------------------------------------------------------------------------

bool StripDragSelection::isAdjacent(const MySinglePic* a, const MySinglePic* b) const {
    const int64_t ia = mediaItem::indexInSource_filtered(*a);
    const int64_t ib = mediaItem::indexInSource_filtered(*b);
    if (std::abs(ia - ib) == 1) {
        return true;
    }
    const int64_t lo = std::min(ia, ib);
    const int64_t hi = std::max(ia, ib);
    for (int64_t i = lo + 1; i <= hi - 2; ++i) {
        if (inSelectedFolder(itemAt(i))) {
            return false;
        }
    }
    return true;
}

MySinglePic* StripDragSelection::nextMainAfterMultiDeselecting(MySinglePic* pic, const PicSet& selection) const {
    const std::vector<MySinglePic*> sorted = MyTimelinesController::sortedThumbsArray(toVector(selection));
    const auto it = std::find(sorted.begin(), sorted.end(), pic);
    if (it == sorted.end()) {
        return nullptr;
    }
    MySinglePic* previous = it == sorted.begin() ? nullptr : *(it - 1);
    MySinglePic* next = it + 1 == sorted.end() ? nullptr : *(it + 1);
    if (!previous || !next) {
        return previous ? previous : next;
    }
    const int64_t at = mediaItem::indexInSource_filtered(*pic);
    const int64_t toPrevious = std::abs(at - mediaItem::indexInSource_filtered(*previous));
    const int64_t toNext = std::abs(mediaItem::indexInSource_filtered(*next) - at);
    return toPrevious < toNext ? next : previous;
}
