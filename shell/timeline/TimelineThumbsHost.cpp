#include "shell/timeline/TimelineThumbsHost.h"

#include "shell/grid/VQSView.h"
#include "shell/timeline/MyTimelineView.h"
#include "timeline/controller/MyTimeline.h"

#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace {

double scrollPosition(const MyTimelineView& strip) { return strip.scrollArea()->horizontalScrollBar()->value(); }

}   // namespace

bool TimelineThumbsHost::isAnyPrevOpening() const { return HubModeQueries::isAnyPrevOpening(m_views.previewState()); }

bool TimelineThumbsHost::isGridOpen() const { return m_views.previewState().gridOpen; }

bool TimelineThumbsHost::isFSPFront() const { return HubModeQueries::isFSPFront(m_views.previewState()); }

bool TimelineThumbsHost::isSelectionOrFullScreenGridVisible() const {
    const HubModeQueries::PreviewState state = m_views.previewState();
    return HubModeQueries::isVqsSelectionModeVisible(state) || HubModeQueries::isVqsFspModeFront(state);
}

bool TimelineThumbsHost::isFullScreenGridFront() const {
    return HubModeQueries::isVqsFspModeFront(m_views.previewState());
}

bool TimelineThumbsHost::isGridLiveScrolling() const {
    const std::vector<VQSView*> grids = m_views.shownGrids();
    return std::any_of(grids.begin(), grids.end(),
                       [](const VQSView* grid) { return grid->verticalScrollBar()->isSliderDown(); });
}

bool TimelineThumbsHost::isTimelineLiveScrolling() const {
    const std::vector<MyTimelineView*> strips = m_views.strips();
    return std::any_of(strips.begin(), strips.end(),
                       [](const MyTimelineView* strip) { return strip->refreshGate().isLiveScrolling(); });
}

bool TimelineThumbsHost::isAltScrollDir(const QObject* view) const {
    const auto found = m_scrolls.find(view);
    return found != m_scrolls.end() && found->second.isAlt;
}

void TimelineThumbsHost::prepareThumbsCheck(QObject* view) {
    const auto record = [this](const QObject* each, double position) {
        auto [found, added] = m_scrolls.try_emplace(each, ScrollRecord{position, false});
        if (!added) {
            found->second.isAlt =
                ThumbRunOrder::isAltScrollDirAfter(found->second.lastPosition, position, found->second.isAlt);
            found->second.lastPosition = position;
        }
    };
    for (VQSView* grid : m_views.shownGrids()) {
        if (!view || view == grid) {
            record(grid, grid->currentScrollPos());
        }
    }
    for (MyTimelineView* strip : m_views.strips()) {
        if (!view || view == strip) {
            record(strip, scrollPosition(*strip));
        }
    }
}

std::vector<ThumbRunSource> TimelineThumbsHost::visibleRunSources() const {
    std::vector<ThumbRunSource> sources;
    for (VQSView* grid : m_views.shownGrids()) {
        ThumbRunSource source;
        source.items = grid->theTimelineView().source_filtered();
        const GridGeometry::Range range = grid->visibleThumbsRange(false);
        if (range.location < 0) {
            continue;
        }
        source.location = range.location;
        source.length = range.length;
        source.isAltScrollDir = isAltScrollDir(grid);
        sources.push_back(std::move(source));
    }
    for (MyTimelineView* view : m_views.strips()) {
        ThumbRunSource source;
        source.items = view->timeline().source_filtered();
        const StripGeometry::Range range = view->visibleThumbsRange(2);
        source.location = range.location;
        source.length = range.length;
        source.isAltScrollDir = isAltScrollDir(view);
        sources.push_back(std::move(source));
    }
    return sources;
}

std::vector<MySinglePic*> TimelineThumbsHost::backgroundBuildingSources() const {
    std::vector<MySinglePic*> items;
    for (MyTimelineView* view : m_views.strips()) {
        const std::vector<MySinglePic*>& shown = view->timeline().source_filtered();
        items.insert(items.end(), shown.begin(), shown.end());
    }
    return items;
}

void TimelineThumbsHost::setNeedsDisplayOnTimelines() {
    for (MyTimelineView* view : m_views.strips()) {
        view->redrawAll();
    }
}

void TimelineThumbsHost::setNeedsDisplayOnGrids() {
    for (VQSView* grid : m_views.shownGrids()) {
        grid->redrawAll();
    }
}

void TimelineThumbsHost::removeAllThumbsLayers(bool inGrids) {
    if (inGrids) {
        for (VQSView* grid : m_views.shownGrids()) {
            grid->removeAllThumbsLayers();
        }
        return;
    }
    for (MyTimelineView* view : m_views.strips()) {
        view->removeAllThumbsLayers();
    }
}
