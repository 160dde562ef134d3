#pragma once

#include "media/thumbs/ThumbRunOrder.h"

#include <QtCore/QString>

#include <cstdint>
#include <vector>

class MySinglePic;
class QObject;

// The status-bar display of background building: a count label and a progress indicator (shared with the reading
// of GPS tracks).
struct ThumbsStatus {
    bool labelVisible = false;
    QString labelText;
    bool indicatorVisible = false;
    bool indicatorAnimating = false;
    bool operator==(const ThumbsStatus&) const = default;
};

// What the thumbnail service asks of the views and of the application around them: which timelines and grids are
// shown and where, what the previews bar and the map show, the state of imports and sheets, and the redraws and
// displays it requests. Implemented by the shell; every member is its to answer. Called on the main thread.
class ThumbsHost {
public:
    virtual ~ThumbsHost() = default;

    // --- Windows and modes.
    // The full-screen preview or a grid is open.
    [[nodiscard]] virtual bool isAnyPrevOpening() const = 0;
    // A grid is open (the grid controller's isPrevOpening).
    [[nodiscard]] virtual bool isGridOpen() const = 0;
    // The full-screen preview is in front (open, and no grid open).
    [[nodiscard]] virtual bool isFSPFront() const = 0;
    // The selection grid or the grid inside the full-screen preview is visible.
    [[nodiscard]] virtual bool isSelectionOrFullScreenGridVisible() const = 0;
    // The grid inside the full-screen preview is in front.
    [[nodiscard]] virtual bool isFullScreenGridFront() const = 0;
    // A visible grid (or its split partner) is live-scrolling; an internal timeline view is live-scrolling.
    [[nodiscard]] virtual bool isGridLiveScrolling() const = 0;
    [[nodiscard]] virtual bool isTimelineLiveScrolling() const = 0;
    [[nodiscard]] virtual bool isMapOpenOnMain() const = 0;
    // The number of items the active filter hides; 0 without filter.
    [[nodiscard]] virtual int64_t filteredImagesCount() const = 0;
    // GPS tracks are being read (they share the status indicator).
    [[nodiscard]] virtual bool isTrackParsing() const = 0;

    // --- Imports and sheets.
    [[nodiscard]] virtual bool isImporting() const = 0;
    [[nodiscard]] virtual bool isImportInProgress() const = 0;
    [[nodiscard]] virtual bool hasSilencedImportFolders() const = 0;
    // A sheet or modal alert blocks the interface.
    [[nodiscard]] virtual bool isStandardBlocked() const = 0;

    // --- Sources.
    // One entry per visible timeline: its shown items, the visible range (extended by the view) and direction.
    [[nodiscard]] virtual std::vector<ThumbRunSource> visibleRunSources() const = 0;
    // The previews bar's items.
    [[nodiscard]] virtual std::vector<MySinglePic*> picsInPreview() const = 0;
    // Every item of every open folder.
    [[nodiscard]] virtual std::vector<MySinglePic*> sourceFull() const = 0;
    // The items whose missing thumbnails background building takes on when it is switched on: the filtered sources
    // of the visible timelines when the second is a shelf, else of the timeline the previews follow.
    [[nodiscard]] virtual std::vector<MySinglePic*> backgroundBuildingSources() const = 0;
    // The item is shown in the previews bar (or is the grid's target in the full-screen preview).
    [[nodiscard]] virtual bool isPicVisibleInPreviews(const MySinglePic&) const = 0;

    // --- Requests.
    // Before a check: lay out the view (both timeline views for none) and record each visible scroller's direction
    // (ThumbRunOrder::isAltScrollDirAfter).
    virtual void prepareThumbsCheck(QObject* view) = 0;
    virtual void setNeedsDisplayOnTimelines() = 0;
    virtual void setNeedsDisplayOnGrids() = 0;
    // The caches were emptied: the visible timelines (or with inGrids the visible grids) drop every thumbnail layer
    // and draw anew.
    virtual void removeAllThumbsLayers(bool inGrids) = 0;
    // The previews bar reloads its images.
    virtual void fullRefreshWithoutSelectionChange() = 0;
    virtual void showThumbsStatus(const ThumbsStatus&) = 0;
    // Background building resumed: the open folders go on verifying their files.
    virtual void resumeVerification() = 0;
    // The movie half of a Live Photo pair is read late.
    virtual void loadMissingAllValuesOnDependentMovie(MySinglePic&) = 0;
};

// A media list that takes building work of its own (pre-save alert, time-zone picker, selection list).
class ThumbsFinishController {
public:
    virtual ~ThumbsFinishController() = default;
    // Main thread: a build operation of this list's run ended.
    virtual void ranAutoBGThumb(MySinglePic* pic) = 0;
};

// The open media list that receives the thumbnail work instead of the thumbnail controller.
class AutoThumbsController : public ThumbsFinishController {
public:
    virtual void checkThumbs() = 0;
    // Forgets the rows it forced in its last check.
    virtual void clearOldCheckThumbsForceIndexSet() = 0;
};
