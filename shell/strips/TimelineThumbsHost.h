#pragma once

#include "media/thumbs/ThumbsHost.h"

#include <functional>
#include <vector>

class MyTimelineView;
class VQSView;

// What the thumbnail service learns of the timeline strips and the shown grids: which items each shows and where, so that the visible
// thumbnails are built first, and the redraws it asks for.
class TimelineThumbsHost : public ThumbsHost {
public:
    struct Hooks {
        std::function<std::vector<MyTimelineView*>()> views;
        std::function<bool()> isImporting;
        std::function<std::vector<MySinglePic*>()> sourceFull;
        // The grids now shown: their rows in view are built before the strips'.
        std::function<std::vector<VQSView*>()> grids;
    };
    explicit TimelineThumbsHost(Hooks hooks) : m_hooks(std::move(hooks)) {}

    [[nodiscard]] bool isImporting() const override { return m_hooks.isImporting && m_hooks.isImporting(); }
    [[nodiscard]] std::vector<ThumbRunSource> visibleRunSources() const override;
    [[nodiscard]] std::vector<MySinglePic*> sourceFull() const override;
    [[nodiscard]] std::vector<MySinglePic*> backgroundBuildingSources() const override;
    void setNeedsDisplayOnTimelines() override;
    void setNeedsDisplayOnGrids() override;
    void removeAllThumbsLayers(bool inGrids) override;

private:
    Hooks m_hooks;
};
