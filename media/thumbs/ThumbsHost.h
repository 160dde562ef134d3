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
// displays it requests. Implemented by the shell once the views exist; the defaults stand for an application with
// no view open. Called on the main thread.
class ThumbsHost {
public:
    virtual ~ThumbsHost() = default;

    // --- Windows and modes.
    // The full-screen preview or a grid is open.
    [[nodiscard]] virtual bool isAnyPrevOpening() const { return false; }
    // A grid is open (the grid controller's isPrevOpening).
    [[nodiscard]] virtual bool isGridOpen() const { return false; }
    // The full-screen preview is in front (open, and no grid open).
    [[nodiscard]] virtual bool isFSPFront() const { return false; }
    // The selection grid or the grid inside the full-screen preview is visible.
    [[nodiscard]] virtual bool isSelectionOrFullScreenGridVisible() const { return false; }
    // The grid inside the full-screen preview is in front.
    [[nodiscard]] virtual bool isFullScreenGridFront() const { return false; }
    // A visible grid (or its split partner) is live-scrolling; an internal timeline view is live-scrolling.
    [[nodiscard]] virtual bool isGridLiveScrolling() const { return false; }
    [[nodiscard]] virtual bool isTimelineLiveScrolling() const { return false; }
    [[nodiscard]] virtual bool isMapOpenOnMain() const { return false; }
    // The number of items the active filter hides; 0 without filter.
    [[nodiscard]] virtual int64_t filteredImagesCount() const { return 0; }
    // GPS tracks are being read (they share the status indicator).
    [[nodiscard]] virtual bool isTrackParsing() const { return false; }

    // --- Imports and sheets.
    [[nodiscard]] virtual bool isImporting() const { return false; }
    [[nodiscard]] virtual bool isImportInProgress() const { return false; }
    [[nodiscard]] virtual bool hasSilencedImportFolders() const { return false; }
    // A sheet or modal alert blocks the interface.
    [[nodiscard]] virtual bool isStandardBlocked() const { return false; }

    // --- Sources.
    // One entry per visible timeline: its shown items, the visible range (extended by the view) and direction.
    [[nodiscard]] virtual std::vector<ThumbRunSource> visibleRunSources() const { return {}; }
    // The previews bar's items.
    [[nodiscard]] virtual std::vector<MySinglePic*> picsInPreview() const { return {}; }
    // Every item of every open folder.
    [[nodiscard]] virtual std::vector<MySinglePic*> sourceFull() const { return {}; }
    // The items whose missing thumbnails background building takes on when it is switched on: the filtered sources
    // of the visible timelines when the second is a shelf, else of the timeline the previews follow.
    [[nodiscard]] virtual std::vector<MySinglePic*> backgroundBuildingSources() const { return {}; }
    // The item is shown in the previews bar (or is the grid's target in the full-screen preview).
    [[nodiscard]] virtual bool isPicVisibleInPreviews(const MySinglePic&) const { return false; }

    // --- Requests.
    // Before a check: lay out the view (both timeline views for none) and record each visible scroller's direction
    // (ThumbRunOrder::isAltScrollDirAfter).
    virtual void prepareThumbsCheck(QObject* view) {}
    virtual void setNeedsDisplayOnTimelines() {}
    virtual void setNeedsDisplayOnGrids() {}
    // The caches were emptied: the visible timelines (or with inGrids the visible grids) drop every thumbnail layer
    // and draw anew.
    virtual void removeAllThumbsLayers(bool inGrids) {}
    // The previews bar reloads its images.
    virtual void fullRefreshWithoutSelectionChange() {}
    // The cached side changed: the placeholder of disabled markers follows it.
    virtual void updateDisabledMarkerImage() {}
    virtual void showThumbsStatus(const ThumbsStatus&) {}
    // The menu of automatic thumbnail options: check or uncheck the item with the tag; show the item with the tag.
    virtual void setAutoThumbMenuItemChecked(int64_t tag, bool checked) {}
    virtual void showAutoThumbMenuItem(int64_t tag) {}
    // Background building resumed: the open folders go on verifying their files.
    virtual void resumeVerification() {}
    // The movie half of a Live Photo pair is read late.
    virtual void loadMissingAllValuesOnDependentMovie(MySinglePic&) {}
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
    virtual void clearOldCheckThumbsForceIndexSet() {}
};
