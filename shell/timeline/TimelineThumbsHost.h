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
        // The previews bar's items, and its reload.
        std::function<std::vector<MySinglePic*>()> picsInPreview;
        std::function<bool(const MySinglePic&)> isPicVisibleInPreviews;
        std::function<void()> fullRefreshWithoutSelectionChange;
        // The number of items the filters and quick selections hide.
        std::function<int64_t()> filteredImagesCount;
        // GPS tracks are being read: the status indicator turns for them too.
        std::function<bool()> isTrackParsing;
    };
    explicit TimelineThumbsHost(Hooks hooks) : m_hooks(std::move(hooks)) {}

    [[nodiscard]] bool isImporting() const override { return m_hooks.isImporting && m_hooks.isImporting(); }
    [[nodiscard]] std::vector<ThumbRunSource> visibleRunSources() const override;
    [[nodiscard]] std::vector<MySinglePic*> sourceFull() const override;
    [[nodiscard]] std::vector<MySinglePic*> backgroundBuildingSources() const override;
    void setNeedsDisplayOnTimelines() override;
    void setNeedsDisplayOnGrids() override;
    void removeAllThumbsLayers(bool inGrids) override;
    [[nodiscard]] std::vector<MySinglePic*> picsInPreview() const override {
        return m_hooks.picsInPreview ? m_hooks.picsInPreview() : std::vector<MySinglePic*>();
    }
    [[nodiscard]] bool isPicVisibleInPreviews(const MySinglePic& pic) const override {
        return m_hooks.isPicVisibleInPreviews && m_hooks.isPicVisibleInPreviews(pic);
    }
    [[nodiscard]] bool isTrackParsing() const override { return m_hooks.isTrackParsing && m_hooks.isTrackParsing(); }
    [[nodiscard]] int64_t filteredImagesCount() const override {
        return m_hooks.filteredImagesCount ? m_hooks.filteredImagesCount() : 0;
    }
    void fullRefreshWithoutSelectionChange() override {
        if (m_hooks.fullRefreshWithoutSelectionChange) {
            m_hooks.fullRefreshWithoutSelectionChange();
        }
    }

private:
    Hooks m_hooks;
};
