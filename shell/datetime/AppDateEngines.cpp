#include "shell/datetime/AppDateEngines.h"

#include "datetime/DateViews.h"
#include "datetime/FolderDateShift.h"
#include "datetime/SingleDateChanges.h"
#include "datetime/UndoRestoration.h"
#include "media/AppHub.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

namespace {

std::vector<MySinglePic*> sorted(const PicSet& pics) {
    return MyTimelinesController::sortedThumbsArray(std::vector<MySinglePic*>(pics.cbegin(), pics.cend()));
}

}   // namespace

// The application as the date engines see it: its hub.
class AppDateEngines::HostAdapter : public DateEngineHost {
public:
    explicit HostAdapter(AppHub& app) : m_app(app) {}

    [[nodiscard]] MediaFolder* selectedFolder() const override { return m_app.selectedFolder(); }
    [[nodiscard]] platform::UndoManager* uManager() const override { return m_app.uManager(); }
    [[nodiscard]] platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    void validateDSTAmbiguityAtExportForBundle(MySinglePic& pic) override {
        m_app.validateDSTAmbiguityAtExportForBundle(pic);
    }
    void requestTrackLocationRefresh(MySinglePic& pic) override { m_app.requestTrackLocationRefresh(pic); }
    void markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics) override {
        m_app.markForPicsDateTimeRefresh(pics);
    }
    void setUndoRedoLastAffectedObject(MediaFolder* folder) override { m_app.setUndoRedoLastAffectedObject(folder); }
    void setPreventSelectionChangeAfterUndoRedo(bool prevent) override {
        m_app.setPreventSelectionChangeAfterUndoRedo(prevent);
    }

private:
    AppHub& m_app;
};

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
    [[nodiscard]] bool shelfHolds(const MySinglePic* pic) const override {
        const MyTimeline* second = m_timelines.theTimelineView_2();
        const std::optional<PicSet>* shelf = second && second->isShelf() ? &second->source_shelf_full() : nullptr;
        return pic && shelf && *shelf && (*shelf)->count(const_cast<MySinglePic*>(pic)) != 0;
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

AppDateEngines::AppDateEngines(AppHub& app, platform::UndoManager& undo, MyTimelinesController& timelines,
                               UndoTracks& tracks, DateViewsRefresh& views)
    : m_host(std::make_unique<HostAdapter>(app)), m_timeline(std::make_unique<TimelineAdapter>(timelines)),
      m_views(views), m_folderShift(std::make_unique<FolderDateShift>(*m_host, *m_timeline, m_views)),
      m_singleChanges(std::make_unique<SingleDateChanges>(*m_host, *m_timeline, m_views)),
      m_undoRestoration(std::make_unique<UndoRestoration>(*m_host, undo, *m_timeline, m_views, *m_folderShift,
                                                          *m_singleChanges, tracks)) {}

AppDateEngines::~AppDateEngines() = default;

DateEngineHost& AppDateEngines::host() const { return *m_host; }

DateTimeline& AppDateEngines::timeline() const { return *m_timeline; }

DateViewsRefresh& AppDateEngines::views() const { return m_views; }
