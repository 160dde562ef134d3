#pragma once

#include "media/thumbs/ThumbsHost.h"
#include "shell/window/HubModeQueries.h"

#include <unordered_map>
#include <vector>

class MyTimelineView;
class VQSView;

// What the thumbnail service learns of the timeline strips, the shown grids and the application around them: which
// items each view shows and where (the visible thumbnails are built first, then the rest in the direction each view
// last scrolled), the modes of the windows, imports and sheets, and the redraws and status it asks for.
class TimelineThumbsHost final : public ThumbsHost {
public:
    // The views and the application's parts this host reads and tells.
    class Views {
    public:
        // The strips now shown, main timeline first; none before the window exists.
        [[nodiscard]] virtual std::vector<MyTimelineView*> strips() const = 0;
        // The grids now shown: their rows in view are built before the strips'.
        [[nodiscard]] virtual std::vector<VQSView*> shownGrids() const = 0;
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        [[nodiscard]] virtual bool isMapOpenOnMain() const = 0;
        [[nodiscard]] virtual std::vector<MySinglePic*> sourceFull() const = 0;
        // The number of items the filters and quick selections hide.
        [[nodiscard]] virtual int64_t filteredImagesCount() const = 0;
        // The previews bar's items, whether it shows the item, and its reload.
        [[nodiscard]] virtual std::vector<MySinglePic*> picsInPreview() const = 0;
        [[nodiscard]] virtual bool isPicVisibleInPreviews(const MySinglePic& pic) const = 0;
        virtual void fullRefreshWithoutSelectionChange() = 0;
        // GPS tracks are being read: the status indicator turns for them too.
        [[nodiscard]] virtual bool isTrackParsing() const = 0;
        [[nodiscard]] virtual bool isImporting() const = 0;
        [[nodiscard]] virtual bool isImportInProgress() const = 0;
        [[nodiscard]] virtual bool hasSilencedImportFolders() const = 0;
        [[nodiscard]] virtual bool isStandardBlocked() const = 0;
        // The status bar shows the count of thumbnails still to build and the turning indicator.
        virtual void showThumbsStatus(const ThumbsStatus& status) = 0;
        // The open folders go on verifying their files.
        virtual void resumeVerification() = 0;
        // The movie half of a Live Photo pair is read late.
        virtual void loadMissingAllValuesOnDependentMovie(MySinglePic& movie) = 0;

    protected:
        ~Views() = default;
    };

    explicit TimelineThumbsHost(Views& views) : m_views(views) {}

    [[nodiscard]] bool isAnyPrevOpening() const override;
    [[nodiscard]] bool isGridOpen() const override;
    [[nodiscard]] bool isFSPFront() const override;
    [[nodiscard]] bool isSelectionOrFullScreenGridVisible() const override;
    [[nodiscard]] bool isFullScreenGridFront() const override;
    [[nodiscard]] bool isGridLiveScrolling() const override;
    [[nodiscard]] bool isTimelineLiveScrolling() const override;
    [[nodiscard]] bool isMapOpenOnMain() const override { return m_views.isMapOpenOnMain(); }
    [[nodiscard]] int64_t filteredImagesCount() const override { return m_views.filteredImagesCount(); }
    [[nodiscard]] bool isTrackParsing() const override { return m_views.isTrackParsing(); }
    [[nodiscard]] bool isImporting() const override { return m_views.isImporting(); }
    [[nodiscard]] bool isImportInProgress() const override { return m_views.isImportInProgress(); }
    [[nodiscard]] bool hasSilencedImportFolders() const override { return m_views.hasSilencedImportFolders(); }
    [[nodiscard]] bool isStandardBlocked() const override { return m_views.isStandardBlocked(); }

    [[nodiscard]] std::vector<ThumbRunSource> visibleRunSources() const override;
    [[nodiscard]] std::vector<MySinglePic*> picsInPreview() const override { return m_views.picsInPreview(); }
    [[nodiscard]] std::vector<MySinglePic*> sourceFull() const override { return m_views.sourceFull(); }
    [[nodiscard]] std::vector<MySinglePic*> backgroundBuildingSources() const override;
    [[nodiscard]] bool isPicVisibleInPreviews(const MySinglePic& pic) const override {
        return m_views.isPicVisibleInPreviews(pic);
    }

    // Records, for the view (every shown view for none), whether it last scrolled back.
    void prepareThumbsCheck(QObject* view) override;
    void setNeedsDisplayOnTimelines() override;
    void setNeedsDisplayOnGrids() override;
    void removeAllThumbsLayers(bool inGrids) override;
    void fullRefreshWithoutSelectionChange() override { m_views.fullRefreshWithoutSelectionChange(); }
    void showThumbsStatus(const ThumbsStatus& status) override { m_views.showThumbsStatus(status); }
    void resumeVerification() override { m_views.resumeVerification(); }
    void loadMissingAllValuesOnDependentMovie(MySinglePic& movie) override {
        m_views.loadMissingAllValuesOnDependentMovie(movie);
    }

private:
    struct ScrollRecord {
        double lastPosition = 0.0;
        bool isAlt = false;
    };
    [[nodiscard]] bool isAltScrollDir(const QObject* view) const;

    Views& m_views;
    std::unordered_map<const QObject*, ScrollRecord> m_scrolls;
};
