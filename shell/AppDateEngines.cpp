#include "shell/AppDateEngines.h"

#include "datetime/DateViews.h"
#include "datetime/FolderDateShift.h"
#include "datetime/SingleDateChanges.h"
#include "datetime/UndoRestoration.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <utility>

namespace {

std::vector<MySinglePic*> sorted(const PicSet& pics) {
    return MyTimelinesController::sortedThumbsArray(std::vector<MySinglePic*>(pics.cbegin(), pics.cend()));
}

} // namespace

// The timelines as the date engines see them: a date action works on the preview-origin timeline's selection.
class AppDateEngines::TimelineAdapter : public DateTimeline {
public:
    explicit TimelineAdapter(MyTimelinesController& timelines) : m_timelines(timelines) {}

    [[nodiscard]] bool hasPreviewOrigin() const override { return true; }
    [[nodiscard]] bool isArrowsLiveMoveInProgress() const override { return m_timelines.isSelectionKeyboardMoving(); }
    [[nodiscard]] MySinglePic* picSelection() const override { return origin().picSelection(); }
    [[nodiscard]] std::vector<MySinglePic*> sortedSelectedThumbsArray() const override {
        return origin().sortedSelectedThumbsArray();
    }
    [[nodiscard]] std::vector<MySinglePic*> allSelectedThumbs() const override {
        const std::optional<PicSet> all = origin().allSelectedThumbs();
        return all ? std::vector<MySinglePic*>(all->cbegin(), all->cend()) : std::vector<MySinglePic*>();
    }
    [[nodiscard]] std::vector<MySinglePic*> sortedThumbsArray(const std::vector<MySinglePic*>& pics) const override {
        return MyTimelinesController::sortedThumbsArray(pics);
    }
    [[nodiscard]] int64_t mirrorFirstRespState() const override {
        if (!m_timelines.isMirrored()) {
            return 0;
        }
        return &origin() == &m_timelines.theTimelineView_1() ? 1 : 2;
    }
    void clearSelection() override { origin().clearSelection(); }
    void setPicSelection(MySinglePic* pic) override { origin().setPicSelection(pic); }
    void setSelectedThumbs(const std::vector<MySinglePic*>& pics) override { origin().setSelectedThumbs(pics); }
    [[nodiscard]] std::vector<MySinglePic*> visibleThumbsFromFolder(MediaFolder* folder) const override {
        return sorted(origin().visibleThumbsFromFolder(folder));
    }
    [[nodiscard]] bool hasSecondTimeline() const override { return m_timelines.isSplit(); }
    [[nodiscard]] bool isSecondTimelineShelf() const override { return m_timelines.isShelfed(); }
    void simpleClearSelection(Which which) override {
        if (MyTimeline* timeline = timelineOf(which)) {
            timeline->clearSelectionForced();
        }
    }
    void focusTimeline(Which which) override {
        if (MyTimeline* timeline = timelineOf(which)) {
            m_timelines.setLastFirstResp(timeline);
        }
    }

private:
    [[nodiscard]] MyTimeline& origin() const { return m_timelines.timeline_previewOrigin(); }
    [[nodiscard]] MyTimeline* timelineOf(Which which) const {
        return which == Which::Main ? &m_timelines.theTimelineView_1() : m_timelines.theTimelineView_2();
    }

    MyTimelinesController& m_timelines;
};

// The views the date engines refresh: the shown source and the timelines; the rest join as their views arrive.
class AppDateEngines::ViewsAdapter : public DateViewsRefresh {
public:
    ViewsAdapter(MyTimelinesController& timelines, Views views) : m_timelines(timelines), m_views(std::move(views)) {}

    void beep() override {
        if (m_views.beep) {
            m_views.beep();
        }
    }
    void buildNewSource() override {
        if (m_views.buildNewSource) {
            m_views.buildNewSource();
        }
    }
    void redrawTimelines() override { m_timelines.setNeedsDisplayOnTimelines(); }

private:
    MyTimelinesController& m_timelines;
    Views m_views;
};

AppDateEngines::AppDateEngines(platform::UndoManager& undo, MyTimelinesController& timelines, Views views)
    : m_timeline(std::make_unique<TimelineAdapter>(timelines)),
      m_views(std::make_unique<ViewsAdapter>(timelines, std::move(views))),
      m_folderShift(std::make_unique<FolderDateShift>(*m_timeline, *m_views)),
      m_singleChanges(std::make_unique<SingleDateChanges>(*m_timeline, *m_views)),
      m_undoRestoration(
          std::make_unique<UndoRestoration>(undo, *m_timeline, *m_views, *m_folderShift, *m_singleChanges)) {}

AppDateEngines::~AppDateEngines() = default;

DateTimeline& AppDateEngines::timeline() const { return *m_timeline; }
