#include "previews/PreviewsPinDrag.h"

#include <QtCore/Qt>

#include <algorithm>
#include <cmath>

namespace {

bool pinDragHolds(const std::vector<MySinglePic*>& items, const MySinglePic* pic) {
    return std::find(items.begin(), items.end(), pic) != items.end();
}

}   // namespace

void PreviewsPinDrag::prepare(QPointF at) {
    if (m_state != State::Idle) {
        return;
    }
    m_down = at;
    m_state = State::Prepared;
}

void PreviewsPinDrag::clear() {
    if (m_state == State::Prepared) {
        m_state = State::Idle;
    }
}

bool PreviewsPinDrag::move(QPointF at, QPointF global, MySinglePic* under, const Span& span,
                           const std::function<int64_t(const MySinglePic&)>& indexOf) {
    if (m_state == State::Dragging) {
        m_host.movePresentation(global);
        return false;
    }
    if (m_state != State::Prepared) {
        return false;
    }
    const QPointF d = at - m_down;
    if (std::abs(d.x()) < kThreshold && std::abs(d.y()) < kThreshold) {
        return false;
    }
    // The pin of an item outside the selection: that item becomes the selection alone for the drag.
    m_reducedMain = nullptr;
    m_reducedMulti.reset();
    MySinglePic* main = m_host.mainSelection();
    if (under && under != main) {
        m_reducedMain = main;
        const std::vector<MySinglePic*> multi = m_host.multiSelection();
        if (!multi.empty() && !pinDragHolds(multi, under)) {
            m_reducedMulti = multi;
            m_host.setMultiSelection({});
        }
        m_host.setMainSilently(under);
        m_host.selectionChangedSilently();
    }
    // The pins that travel: the selected items the bar shows, and its first or last tile for selected items
    // beyond its ends.
    const std::vector<MySinglePic*> ordered = m_host.draggableSelection();
    m_dragged.clear();
    for (MySinglePic* pic : span.tileItems) {
        if (pic && pinDragHolds(ordered, pic) && !pinDragHolds(m_dragged, pic)) {
            m_dragged.push_back(pic);
        }
    }
    if (!ordered.empty() && indexOf) {
        if (span.first && indexOf(*ordered.front()) < span.firstIndex && !pinDragHolds(m_dragged, span.first)) {
            m_dragged.push_back(span.first);
        }
        if (span.last && span.lastIndex < indexOf(*ordered.back()) && !pinDragHolds(m_dragged, span.last)) {
            m_dragged.push_back(span.last);
        }
    }
    if (m_dragged.empty()) {
        // Nothing that may move: the press comes to nothing.
        m_state = State::Idle;
        abortDragWith(m_reducedMain, m_reducedMulti);
        return false;
    }
    m_state = State::Dragging;
    m_host.beginPresentation(m_dragged, global);
    return true;
}

bool PreviewsPinDrag::key(int key, bool control) {
    if (m_state != State::Dragging) {
        return false;
    }
    if (key == Qt::Key_Escape || (control && key == Qt::Key_Period)) {
        finish();
        abortDragWith(m_reducedMain, m_reducedMulti);
    }
    return true;
}

void PreviewsPinDrag::release(QPointF global) {
    if (m_state == State::Prepared) {
        m_state = State::Idle;
        return;
    }
    if (m_state != State::Dragging) {
        return;
    }
    finish();
    if (!m_host.isOverMap(global)) {
        abortDragWith(m_reducedMain, m_reducedMulti);
        return;
    }
    if (m_reducedMain) {
        m_host.selectFolderOfMainItem();
    }
    // The map's drop menu closed without a choice: the drop is abandoned and the selection comes back.
    if (!m_host.dropOnMap(global + QPointF(0, kDropBelowPointer))) {
        abortDragWith(m_reducedMain, m_reducedMulti);
        return;
    }
    if (m_reducedMain) {
        m_host.announceSelection();
    }
}

void PreviewsPinDrag::finish() {
    m_host.endPresentation();
    m_state = State::Idle;
}

void PreviewsPinDrag::abortDragWith(MySinglePic* main, const std::optional<std::vector<MySinglePic*>>& multi) {
    if (!main) {
        m_host.selectionChangedSilently();   // the pins come back
        return;
    }
    m_host.setMainSilently(main);
    if (multi && !multi->empty()) {
        std::vector<MySinglePic*> restored = m_host.multiSelection();
        for (MySinglePic* pic : *multi) {
            if (!pinDragHolds(restored, pic)) {
                restored.push_back(pic);
            }
        }
        m_host.setMultiSelection(restored);
    }
    m_host.selectionChangedSilently();
}
