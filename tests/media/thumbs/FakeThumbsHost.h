#pragma once

#include "media/thumbs/ThumbsHost.h"

#include <QtCore/QSet>

#include <cstdint>
#include <vector>

namespace thumbs_testing {

// The views and application around the thumbnail service, with settable answers; counts the requests.
class FakeThumbsHost : public ThumbsHost {
public:
    bool isAnyPrevOpening() const override { return anyPrevOpening; }
    bool isGridOpen() const override { return gridOpen; }
    bool isFSPFront() const override { return fspFront; }
    bool isTimelineLiveScrolling() const override { return timelineLiveScrolling; }
    std::vector<ThumbRunSource> visibleRunSources() const override { return runSources; }
    std::vector<MySinglePic*> sourceFull() const override { return fullSource; }
    bool isPicVisibleInPreviews(const MySinglePic& pic) const override { return visibleInPreviews.contains(&pic); }
    void setNeedsDisplayOnTimelines() override { ++timelineRedraws; }
    void removeAllThumbsLayers(bool inGrids) override { ++(inGrids ? gridLayerRemovals : timelineLayerRemovals); }
    void resumeVerification() override { ++verificationResumes; }
    // What no test sets: no grid inside a preview, no live scrolling, map, filter, tracks, import or sheet.
    bool isSelectionOrFullScreenGridVisible() const override { return false; }
    bool isFullScreenGridFront() const override { return false; }
    bool isGridLiveScrolling() const override { return false; }
    bool isMapOpenOnMain() const override { return false; }
    int64_t filteredImagesCount() const override { return 0; }
    bool isTrackParsing() const override { return false; }
    bool isImporting() const override { return false; }
    bool isImportInProgress() const override { return false; }
    bool hasSilencedImportFolders() const override { return false; }
    bool isStandardBlocked() const override { return false; }
    std::vector<MySinglePic*> picsInPreview() const override { return {}; }
    std::vector<MySinglePic*> backgroundBuildingSources() const override { return {}; }
    void prepareThumbsCheck(QObject*) override {}
    void setNeedsDisplayOnGrids() override {}
    void fullRefreshWithoutSelectionChange() override {}
    void showThumbsStatus(const ThumbsStatus& status) override { shownStatus = status; }
    void loadMissingAllValuesOnDependentMovie(MySinglePic&) override {}

    bool anyPrevOpening = false;
    bool gridOpen = false;
    bool fspFront = false;
    bool timelineLiveScrolling = false;
    std::vector<ThumbRunSource> runSources;
    std::vector<MySinglePic*> fullSource;
    QSet<const MySinglePic*> visibleInPreviews;
    int timelineRedraws = 0;
    int timelineLayerRemovals = 0;
    int gridLayerRemovals = 0;
    int verificationResumes = 0;
    ThumbsStatus shownStatus;
};

}   // namespace thumbs_testing
