#include "fullscreen/FullScreenPreviewController.h"

#include "fullscreen/FspGeometry.h"
#include "fullscreen/MoviePlayer.h"
#include "fullscreen/MovieHandOver.h"

#include "media/item/MySinglePic.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <utility>

FullScreenPreviewController::FullScreenPreviewController(FspHost& host, MyTimelinesController& timelines,
                                                         const FspClock& clock, platform::NotificationCenter& center)
    : m_host(host),
      m_timelines(timelines),
      m_center(center),
      m_timeline(&timelines.theTimelineView_1()),
      m_view(clock, FspPreView::Delegate{[this](bool closed) { endedZoom(closed); }, {}}) {
    m_observers.push_back(m_center.observe(QStringLiteral("changedPicSelectionCurrentIndex"),
                                           [this](const platform::Notification&) { changedPicSelectionCurrentIndex(); }));
    m_observers.push_back(m_center.observe(QStringLiteral("fspLooped"),
                                           [this](const platform::Notification&) { m_isLooped = true; }));
}

FullScreenPreviewController::~FullScreenPreviewController() {
    // Observers go first, then queued work finds the flag gone.
    m_observers.clear();
    *m_alive = false;
}

void FullScreenPreviewController::later(int milliseconds, void (FullScreenPreviewController::*work)()) {
    m_host.runLater(milliseconds, [this, alive = std::weak_ptr<bool>(m_alive), work] {
        if (const auto flag = alive.lock(); flag && *flag) {
            (this->*work)();
        }
    });
}

bool FullScreenPreviewController::isOpenCloseAnimRunning() const {
    return m_areEventsBlocked || !m_timeline->hasFspBetweenAnimClearance();
}

// --- Requests.

void FullScreenPreviewController::togglePreviewOriginatingFrom(int64_t origin, MyTimeline& timeline) {
    if (m_toggle.isOpeneningOrClosing()) {
        m_toggle.requestOpen();
        return;
    }
    if (m_toggle.isPrevOpening()) {
        return;
    }
    m_timeline = &timeline;
    m_originatingFrom = origin;
    m_startSplitType = m_host.splitType();
    if (m_toggle.requestOpen() == FspToggle::Outcome::Open) {
        open();
    }
}

void FullScreenPreviewController::togglePreview() {
    if (!m_toggle.isOpeneningOrClosing() && !m_toggle.isPrevOpening() && m_originatingFrom == kNone) {
        m_originatingFrom = kTimelines;
    }
    toggleInternalPreview();
}

void FullScreenPreviewController::toggleInternalPreview() {
    switch (m_toggle.request(m_host.isSheetShownOnPreview())) {
    case FspToggle::Outcome::Open: open(); break;
    case FspToggle::Outcome::Close: close(); break;
    case FspToggle::Outcome::Deferred:
    case FspToggle::Outcome::None: break;
    }
}

void FullScreenPreviewController::fspCloseAll() {
    if (m_toggle.isOpeneningOrClosing()) {
        m_toggle.request(false);
    } else if (m_toggle.isPrevOpening()) {
        toggleInternalPreview();
    }
}

// --- Opening.

void FullScreenPreviewController::open() {
    m_goingTo = 0;
    m_view.setViewSize(m_host.contentSize());
    MySinglePic* pic = m_timeline->picSelection();
    const QRectF start = toggleAnimTargetFrameIsClosing(false);
    m_movieActivationStartTime.reset();
    m_currentTimeCache = platform::MediaTime::invalid();
    m_areEventsBlocked = true;
    m_isSourceImageNotMain = false;
    m_isMouseMovedBlocked = true;
    m_timeline->fspStarted();
    checkForAnim(pic, false);
    m_fspStartPic = pic;
    m_doublePreventer = pic;
    m_host.previewStateChanged();
    if (!pic) {
        m_view.addPhotoLayer({}, start, {}, false);
        return;
    }
    const FspLayerCacheEntry entry = layerEntryFor(*pic);
    m_view.addPhotoLayer(entry.contents, start, entry.largeTargetRect, m_host.showsAnimations());
}

void FullScreenPreviewController::endedZoom(bool closed) {
    if (!closed) {
        m_host.presentPreview(true);
        m_didCollapseSidebar = m_host.collapseBarsForPreview();
        revealAnimEnded();
        m_center.post(QStringLiteral("fspDidOpen"));
        const FspToggle::Outcome replay = m_toggle.openingEnded();
        m_host.previewStateChanged();
        if (replay == FspToggle::Outcome::Close) {
            later(0, &FullScreenPreviewController::fspCloseAll);
        } else if (std::exchange(m_showsGridWhenOpened, false)) {
            later(0, &FullScreenPreviewController::showVQSPreviewFspOnly);
        }
        return;
    }
    m_oldSelection = nullptr;
    m_isLooped = false;
    m_center.post(QStringLiteral("fspDidClose"));
    m_originatingFrom = kNone;
    const FspToggle::Outcome replay = m_toggle.closingEnded();
    m_host.previewStateChanged();
    if (replay == FspToggle::Outcome::Open) {
        m_host.runLater(0, [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (const auto flag = alive.lock(); flag && *flag) {
                m_host.showFsp();
            }
        });
    }
}

void FullScreenPreviewController::revealAnimEnded() {
    m_center.post(QStringLiteral("minimizePreviewCache"), QVariantMap{{QStringLiteral("number"), 1}});
    if (m_isSourceImageNotMain && m_fspStartPic) {
        if (!m_timeline->multiSelectionNEW().empty() && !m_timeline->multiSelectionNEW().contains(m_fspStartPic)) {
            m_timelines.multiSelectionRemoveAll(*m_timeline, false);
        }
        m_timeline->setPicSelectionSilent(m_fspStartPic);
        // Swallows what the move itself posts, never a later step of the user's.
        m_skipNextSelectionChange = true;
        m_host.runLater(0, [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (const auto flag = alive.lock(); flag && *flag) {
                m_skipNextSelectionChange = false;
            }
        });
        m_timeline->scrollIfNecessaryThenRedraw();
        m_isSourceImageNotMain = false;
        m_timeline->fspStarted();
    } else {
        m_isMouseMovedBlocked = false;
    }
    m_areEventsBlocked = false;
    m_fspStartPic = nullptr;
}

// --- Closing.

void FullScreenPreviewController::close() {
    MySinglePic* pic = m_timeline->picSelection();
    if (pic && validateIfSelectionWasFiltered(pic)) {
        // The origin view must show the item the picture shrinks into: again once the selection moved.
        later(10, &FullScreenPreviewController::close);
        return;
    }
    if (m_originatingFrom == kList) {
        m_center.post(QStringLiteral("fspWillClose"));
    }
    m_keepIsAnyPrevOpeningAlive = !(m_goingTo == kTimelines || (m_goingTo == 0 && m_originatingFrom == kTimelines));
    m_doublePreventer = nullptr;
    m_areEventsBlocked = false;
    m_isSourceImageNotMain = false;
    m_skipNextSelectionChange = false;
    m_isMouseMovedBlocked = false;
    checkForAnim(m_timeline->picSelection() ? m_timeline->picSelection() : pic, true);
    m_layerCache.removeAllObjects();
    m_center.post(QStringLiteral("minimizePreviewCache"), QVariantMap{{QStringLiteral("number"), 2}});
    m_timeline->fspEnded();
    m_center.post(QStringLiteral("prevFastRedrawTurnedOff"));

    // The shrink: the window shows the main window again with its layout restored, then the picture shrinks into
    // the item's place there.
    m_center.post(QStringLiteral("fspWillClose"));
    m_host.presentPreview(false);
    m_host.restoreBarsAfterPreview(m_didCollapseSidebar);
    m_didCollapseSidebar = false;
    FspDestination::Inputs where;
    where.origin = m_originatingFrom;
    where.goingTo = m_goingTo;
    where.splitType = m_host.splitType();
    where.startSplitType = m_startSplitType;
    where.timelinesCount = m_host.timelinesCount();
    where.guestViewShown = m_host.guestViewShown();
    int64_t segment = 0;
    if (m_goingTo != 0) {
        const int64_t split = where.splitType;
        segment = (split == 1 || split == 3) ? kGrid : (split == 5 ? kList : m_goingTo);
    }
    m_host.showDestination(FspDestination::stepsAfterClosing(where), segment);
    if (m_goingTo != 0 && m_goingTo != m_originatingFrom) {
        m_originatingFrom = m_goingTo;
    }
    m_keepIsAnyPrevOpeningAlive = false;
    m_host.previewStateChanged();
    m_view.clearLayerShrinkingToRect(toggleAnimTargetFrameIsClosing(true), m_host.showsAnimations());
}

bool FullScreenPreviewController::validateIfSelectionWasFiltered(MySinglePic*& pic) {
    const std::vector<MySinglePic*>& current = m_timeline->source_currentFsp();
    if (std::find(current.begin(), current.end(), pic) != current.end()) {
        return false;
    }
    if (m_timeline->isRandomModeEnabled() != 0 && m_timeline->fspRandomPeekStart()) {
        pic = m_timeline->fspRandomPeekStart();
    }
    MySinglePic* next = m_timeline->nextVisibleAfter(pic, false);
    if (!next) {
        m_timeline->setPreFilter_selection_fsp(pic);
    }
    m_timeline->setPicSelection(next);
    return true;
}

QRectF FullScreenPreviewController::toggleAnimTargetFrameIsClosing(bool closing) const {
    QRectF rect;
    MySinglePic* pic = m_timeline->picSelection();
    if (m_host.startsFromThumb() && pic) {
        rect = m_host.thumbRectForOrigin(m_originatingFrom, *m_timeline, pic);
        if (m_originatingFrom == kTimelines && !rect.isEmpty()) {
            const QImage thumb = m_host.placeholderImage(*pic);
            rect = thumb.isNull() ? rect : FspGeometry::fittedAndCentred(QSizeF(thumb.size()), rect);
        }
    }
    if (rect.isEmpty()) {
        rect = m_host.previewsBarActiveRect();
    }
    return m_host.contentSize().isEmpty() ? QRectF() : rect;
}

// --- Following the selection.

void FullScreenPreviewController::changedPicSelectionCurrentIndex() {
    if (m_skipNextSelectionChange) {
        m_skipNextSelectionChange = false;
        return;
    }
    if (!m_toggle.isPrevOpening()) {
        return;
    }
    MySinglePic* pic = m_timeline->picSelection();
    if (!pic) {
        if (m_player) {
            m_player->removePossiblePlayerLayer();
        }
        if (m_ignoreNextEmptySelection) {
            return;
        }
    } else if (pic == m_doublePreventer) {
        return;
    }
    if (m_ignoreNextIndexChange || m_host.isVqsFspModeFront()) {
        return;
    }
    m_doublePreventer = pic;
    if (m_timeline->source_fsp().empty() || isVisibleSelectionEmpty()) {
        m_view.removePhotoLayer();
        return;
    }
    checkForAnim(pic, false);
    m_navEndTimeInterval = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    if (!pic) {
        m_view.removePhotoLayer();
        return;
    }
    const FspLayerCacheEntry entry = layerEntryFor(*pic);
    m_view.replacePhotoLayer(entry.contents, entry.largeTargetRect);
    m_isLooped = false;
}

void FullScreenPreviewController::windowDidResize() {
    const QSizeF size = m_host.contentSize();
    if (size == m_view.viewSize()) {
        return;
    }
    m_view.setViewSize(size);
    m_layerCache.removeAllObjects();
    if (!m_toggle.isPrevOpening() || m_toggle.isOpeneningOrClosing() || !m_oldSelection || !m_view.photoLayer()) {
        return;
    }
    const QImage shown = m_view.photoLayer()->contents;
    FspLayerCacheEntry entry = layerEntryFor(*m_oldSelection);
    // The picture shown so far stands in until the one for the new size arrives.
    entry.contents = shown;
    m_layerCache.replaceEntry(*m_oldSelection, entry);
    m_view.replacePhotoLayer(shown, entry.largeTargetRect);
}

void FullScreenPreviewController::nextThumb() {
    if (!isOpenCloseAnimRunning()) {
        m_timeline->selectNextThumb();
    }
}

void FullScreenPreviewController::prevThumb() {
    if (!isOpenCloseAnimRunning()) {
        m_timeline->selectPreviousThumb();
    }
}

void FullScreenPreviewController::nextThumbDisablingRandom() {
    if (!isOpenCloseAnimRunning() && m_timeline->isRandomModeEnabled() != 0) {
        m_timeline->selectNextThumbDisablingRandom();
    }
}

void FullScreenPreviewController::prevThumbDisablingRandom() {
    if (!isOpenCloseAnimRunning() && m_timeline->isRandomModeEnabled() != 0) {
        m_timeline->selectPreviousThumbDisablingRandom();
    }
}

// --- The hand-over.

void FullScreenPreviewController::checkForAnim(MySinglePic* pic, bool closing) {
    MySinglePic* old = m_oldSelection;
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    bool settledOldMovie = false;
    if (m_player && m_player->isActivatedAndPlayable()) {
        m_player->stop();
        const bool hasChapter = old && !old->chapterMovPosKey().isEmpty();
        platform::MediaTime time = m_player->currentTime();
        if (hasChapter) {
            time = old->movChapterTime();
        } else if (m_didIndependentMoviePlayToTheEnd) {
            time = platform::MediaTime::zero();
        }
        platform::MediaTime actual = platform::MediaTime::zero();
        const QImage frame = m_player->movieImageAtTime(time, &actual);
        if (old) {
            MovieHandOver::Inputs in;
            in.playedToEnd = m_didIndependentMoviePlayToTheEnd;
            in.hasChapter = hasChapter;
            in.playerTime = m_player->currentTime();
            in.actualFrameTime = actual;
            in.activationStart = m_movieActivationStartTime;
            in.now = now;
            in.currentTimeCache = m_currentTimeCache;
            const MovieHandOver::Outcome outcome = MovieHandOver::settle(in);
            if (outcome.position) {
                old->setMovCurrentTime(*outcome.position);
            }
            if (outcome.markCachedLayerTemporary) {
                m_layerCache.changeCacheToTempMoviePreviewFor(*old);
            }
            if (outcome.updateThumb && !frame.isNull()) {
                old->updateThumb(frame);
                m_layerCache.updateCachesFor(*old);
            }
            old->setDidMoviePositionChange(true);
        }
        m_player->removePossiblePlayerLayer();
        settledOldMovie = true;
    } else if (m_player && m_player->isActivated()) {
        m_player->removePossiblePlayerLayer();
    }
    if (!settledOldMovie && old && old->isMovie() && m_currentTimeCache.isValid() &&
        m_currentTimeCache.seconds() != old->movCurrentTime().seconds()) {
        // A movie a slideshow showed without establishing playback keeps the position it was shown with.
        old->setMovCurrentTime(m_currentTimeCache);
        m_layerCache.changeCacheToTempMoviePreviewFor(*old);
        old->setDidMoviePositionChange(true);
    }
    // No slideshow of movies runs in this preview yet: no activation is recorded.
    m_movieActivationStartTime.reset();
    m_currentTimeCache = platform::MediaTime::invalid();
    m_didIndependentMoviePlayToTheEnd = false;
    if (closing) {
        return;
    }
    m_lastVisibleId = old ? static_cast<int64_t>(old->sessionUniqueId()) : INT64_MAX;
    m_oldSelection = pic;
}

// --- Pictures.

FspLayerCacheEntry FullScreenPreviewController::layerEntryFor(MySinglePic& pic) {
    if (std::optional<FspLayerCacheEntry> cached = m_layerCache.layerCacheDictionaryForPic(pic)) {
        return *cached;
    }
    FspLayerCacheEntry entry;
    entry.contents = m_host.placeholderImage(pic);
    QSizeF pixels(pic.groupImageWidth(), pic.groupImageHeight());
    if (pixels.isEmpty()) {
        pixels = QSizeF(entry.contents.size());
    }
    const double ratio = m_host.devicePixelRatio();
    entry.largeTargetRect = FspGeometry::largeTargetRect(pixels, m_view.viewSize(), false, ratio);
    m_layerCache.setEntry(pic, entry);
    requestFullImage(pic);
    return entry;
}

void FullScreenPreviewController::requestFullImage(MySinglePic& pic) {
    const std::optional<FspLayerCacheEntry> entry = m_layerCache.layerCacheDictionaryForPic(pic);
    if (!entry) {
        return;
    }
    const double ratio = m_host.devicePixelRatio();
    const QSize pixels = (entry->largeTargetRect.size() * ratio).toSize();
    if (pixels.isEmpty()) {
        return;
    }
    std::weak_ptr<MySinglePic> weakPic = pic.weak_from_this();
    m_host.requestImage(pic, pixels, [this, alive = std::weak_ptr<bool>(m_alive), weakPic, raw = &pic](QImage image) {
        const auto flag = alive.lock();
        if (!flag || !*flag || image.isNull() || weakPic.expired()) {
            return;
        }
        std::optional<FspLayerCacheEntry> stored = m_layerCache.layerCacheDictionaryForPic(*raw);
        if (!stored) {
            return;
        }
        stored->contents = image;
        m_layerCache.replaceEntry(*raw, *stored);
        if (m_oldSelection == raw && m_toggle.isPrevOpening()) {
            m_view.useFullImage(image);
        }
    });
}

// --- The empty-selection test.

bool FullScreenPreviewController::isVisibleSelectionEmpty() const {
    if (m_host.isVqsFspModeFront()) {
        return m_timeline->source_filtered().empty() && areFilteredAvailable();
    }
    return !m_timeline->picSelection() && areFilteredAvailable();
}

bool FullScreenPreviewController::areFilteredAvailable() const {
    const MyTimeline* second = m_timelines.theTimelineView_2();
    const size_t full = m_timelines.source_full().size();
    if (!second || !second->isShelf()) {
        if (full == 0) {
            return false;
        }
    } else {
        const size_t shelf = second->source_shelf_full() ? second->source_shelf_full()->size() : 0;
        if (m_timeline == second ? shelf == 0 : full <= shelf) {
            return false;
        }
    }
    const std::optional<PicSet>& start = m_timeline->source_fspStartMultiSelection();
    return !(start && start->empty());
}

// --- The grid inside the preview.

void FullScreenPreviewController::showVQSPreviewFspOnly() {
    if (isOpenCloseAnimRunning() || !m_toggle.isPrevOpening()) {
        return;
    }
    if (m_isVqsFspShowing) {
        m_host.closeGridInsidePreview();
        return;
    }
    m_isVqsFspShowing = true;
    MySinglePic* pic = m_timeline->picSelection();
    if (pic) {
        validateIfSelectionWasFiltered(pic);
    }
    m_host.showGridInsidePreview(*m_timeline);
    m_view.setPhotoLayerHidden(true);
    m_host.previewStateChanged();
}

void FullScreenPreviewController::vqsDidEnd() {
    if (!m_isVqsFspShowing) {
        return;
    }
    m_isVqsFspShowing = false;
    m_view.setPhotoLayerHidden(false);
    m_host.previewStateChanged();
    // The grid may have moved the selection: the preview shows where it stands now.
    changedPicSelectionCurrentIndex();
    if ((m_timeline->source_fsp().empty() && m_toggle.isPrevOpening()) || m_goingTo != 0) {
        later(0, &FullScreenPreviewController::fspCloseAll);
    }
}

// --- The settings record.

FspSettingsRecord FullScreenPreviewController::restoreSettings() const {
    FspSettingsRecord record;
    record.isVqsFspShowing = m_isVqsFspShowing;
    record.didSlideshowToggleFullscreen = m_didSlideshowToggleFullscreen;
    record.didQuickFspFSToggleFullscreen = m_didQuickFspFSToggleFullscreen;
    record.randomPlay = m_timeline->isRandomModeEnabled();
    if (record.randomPlay != 0 && m_timeline->fspRandomPeekStart()) {
        const std::vector<MySinglePic*>& full = m_timelines.source_full();
        const auto found = std::find(full.begin(), full.end(), m_timeline->fspRandomPeekStart());
        if (found != full.end()) {
            record.randomPeekStartIndex = static_cast<int64_t>(found - full.begin());
        }
    }
    record.lastFspOriginatedFrom = m_originatingFrom;
    return record;
}

void FullScreenPreviewController::applyRestoreSettings(const FspSettingsRecord& record) {
    m_didSlideshowToggleFullscreen = record.didSlideshowToggleFullscreen;
    m_didQuickFspFSToggleFullscreen = record.didQuickFspFSToggleFullscreen;
}
