#pragma once

#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/RegisteredDefaults.h"
#include "tests/media/MediaTestDoubles.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"

#include <QtCore/QCoreApplication>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace thumbs_testing {

using testing_support::waitUntil;

// Runs the main thread's events for a while, for checks that nothing more happens.
inline void processEventsFor(int ms) {
    waitUntil([] { return false; }, ms);
}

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

// A hub with the registered settings in memory and its own thumbnail service.
class ThumbsTestHub : public media_testing::FakeHub {
public:
    ThumbsTestHub() {
        platform::RegisteredDefaults::registerAll(defaults);
        controller = std::make_unique<ThumbsController>(*this, &defaults);
        controller->setHost(&host);
    }
    ~ThumbsTestHub() override {
        // Builds still running reach the controller through this hub: they end first.
        controller->waitUntilAllOperationsAreFinished();
        controller.reset();
    }
    ThumbsController& thumbsController() const override { return *controller; }

    FakeThumbsHost host;
    std::unique_ptr<ThumbsController> controller;
};

// Items owned as the folders own them (background work holds them weakly), each with its place in the full source.
inline std::vector<std::shared_ptr<MySinglePic>> makePics(int count, MediaFolder* folder,
                                                          DateSource type = DateSource::ExifOriginal) {
    std::vector<std::shared_ptr<MySinglePic>> pics;
    for (int i = 0; i < count; ++i) {
        auto pic = std::make_shared<MySinglePic>(QStringLiteral("IMG_%1.JPG").arg(i), *folder, type,
                                                 testing_support::utcDate(2021, 7, 4, 10, 30));
        pic->setIndexInSource_full(i);
        pic->setIndexInSource_filtered(i);
        pics.push_back(std::move(pic));
    }
    return pics;
}

inline std::vector<MySinglePic*> rawPointers(const std::vector<std::shared_ptr<MySinglePic>>& pics) {
    std::vector<MySinglePic*> raw;
    for (const auto& pic : pics) {
        raw.push_back(pic.get());
    }
    return raw;
}

}   // namespace thumbs_testing
