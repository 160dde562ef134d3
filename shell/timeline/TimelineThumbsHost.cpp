#include "shell/timeline/TimelineThumbsHost.h"

#include "shell/timeline/MyTimelineView.h"
#include "shell/grid/VQSView.h"
#include "timeline/controller/MyTimeline.h"

std::vector<ThumbRunSource> TimelineThumbsHost::visibleRunSources() const {
    std::vector<ThumbRunSource> sources;
    for (VQSView* grid : m_hooks.grids ? m_hooks.grids() : std::vector<VQSView*>()) {
        ThumbRunSource source;
        source.items = grid->theTimelineView().source_filtered();
        const GridGeometry::Range range = grid->visibleThumbsRange(false);
        if (range.location < 0) {
            continue;
        }
        source.location = range.location;
        source.length = range.length;
        sources.push_back(std::move(source));
    }
    for (MyTimelineView* view : m_hooks.views ? m_hooks.views() : std::vector<MyTimelineView*>()) {
        ThumbRunSource source;
        source.items = view->timeline().source_filtered();
        const StripGeometry::Range range = view->visibleThumbsRange(2);
        source.location = range.location;
        source.length = range.length;
        sources.push_back(std::move(source));
    }
    return sources;
}

std::vector<MySinglePic*> TimelineThumbsHost::sourceFull() const {
    return m_hooks.sourceFull ? m_hooks.sourceFull() : std::vector<MySinglePic*>();
}

std::vector<MySinglePic*> TimelineThumbsHost::backgroundBuildingSources() const {
    std::vector<MySinglePic*> items;
    for (MyTimelineView* view : m_hooks.views ? m_hooks.views() : std::vector<MyTimelineView*>()) {
        const std::vector<MySinglePic*>& shown = view->timeline().source_filtered();
        items.insert(items.end(), shown.begin(), shown.end());
    }
    return items;
}

void TimelineThumbsHost::setNeedsDisplayOnTimelines() {
    for (MyTimelineView* view : m_hooks.views ? m_hooks.views() : std::vector<MyTimelineView*>()) {
        view->redrawAll();
    }
}

void TimelineThumbsHost::setNeedsDisplayOnGrids() {
    for (VQSView* grid : m_hooks.grids ? m_hooks.grids() : std::vector<VQSView*>()) {
        grid->redrawAll();
    }
}

void TimelineThumbsHost::removeAllThumbsLayers(bool inGrids) {
    if (inGrids) {
        for (VQSView* grid : m_hooks.grids ? m_hooks.grids() : std::vector<VQSView*>()) {
            grid->removeAllThumbsLayers();
        }
        return;
    }
    for (MyTimelineView* view : m_hooks.views ? m_hooks.views() : std::vector<MyTimelineView*>()) {
        view->removeAllThumbsLayers();
    }
}
