#include "fullscreen/FullScreenPreviewController.h"
#include "platform/ExpertChange.h"

#include "fullscreen/FspGeometry.h"
#include "fullscreen/FspSlideshow.h"
#include "fullscreen/movie/LivePhotoPlayback.h"
#include "fullscreen/movie/LivePhotoTiming.h"
#include "fullscreen/movie/MovieHandOver.h"
#include "fullscreen/movie/MoviePlayback.h"
#include "fullscreen/movie/MoviePlayer.h"

#include "media/MediaFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemCurrentImage.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemLivePhotoTimes.h"
#include "platform/Localized.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/view/LivePhotoPairing.h"

#include "platform/Localized.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDateTime>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The moving picture lies over the still, under the badges; a Live Photo's preview and full playback above it.
constexpr double kFspPlayerZ = 10052.0;
constexpr double kFspLivePhotoPreviewZ = 10053.0;
constexpr double kFspLivePhotoPlayerZ = 10054.0;
// The status text of a playback speed.
constexpr double kFspSpeedFontSize = 27.0;
// The longest a slideshow waits for a Live Photo's preview to reach its still.
constexpr double kLivePhotoSlideHoldSeconds = 60.0;
// The countdown while the filters hide every item: smaller than the other texts.
constexpr double kCountdownFontSize = 15.0;
// The information overlay stays 0.7 s after the key is released, then fades for 0.8 s.
constexpr double kInfoHideSeconds = 1.5;

}   // namespace

// The playback's view of the preview: the shown item, the status boxes, the moving picture's layer.
class FullScreenPreviewController::MovieHost final : public MoviePlaybackHost {
public:
    explicit MovieHost(FullScreenPreviewController& preview) : m_preview(preview) {}

    MySinglePic* shownItem() const override {
        return m_preview.m_toggle.isPrevOpening() ? m_preview.m_oldSelection : nullptr;
    }
    bool isValidAnimation() const override { return MoviePlayback::isPlayableMovie(shownItem()); }
    bool isOpenCloseAnimRunning() const override { return m_preview.isOpenCloseAnimRunning(); }
    bool isSlideShowActive() const override { return m_preview.m_isSlideShowActive; }
    void movieEnded() override { m_preview.slideshowMovieEnded(); }
    bool isOptionHeld() const override { return m_preview.m_host.isOptionKeyHeld(); }
    void displayStatus(const QString& text) override { m_preview.displayStatusText(text); }
    void showBookmarkMode(int mode) override {
        static const char* const keys[] = {"slideshowState_bookmark_added", "slideshowState_bookmark_removed",
                                           "slideshowState_bookmark_fixed", "slideshowState_bookmark_unfixed"};
        if (mode >= 0 && mode < 4) {
            m_preview.displayStatusText(platform::localized(QString::fromLatin1(keys[mode])));
        }
    }
    void displayLooped() override { m_preview.m_markers.displayStatusOfType(1); }
    void playbackChanged() override { m_preview.movieChanged(); }
    void setPlayerLayerShown(bool shown) override { m_preview.setPlayerLayerShown(shown); }
    void showMovieNotPlayable() override { m_preview.movieCouldNotPlay(); }
    void positionsChanged() override {
        m_preview.m_center.post(notifications::kExpertRelevantChangeWasMade,
                                expertChange::userInfo(ExpertChange::MovieChapters));
    }
    void runLater(int milliseconds, std::function<void()> work) override {
        m_preview.after(milliseconds / 1000.0, std::move(work));
    }
    double shouldLoopIndependentMoviePlay() const override {
        return static_cast<double>(m_preview.m_host.settings().shouldLoopIndependentMoviePlay);
    }

private:
    FullScreenPreviewController& m_preview;
};

// The Live Photo playback's view of the preview.
class FullScreenPreviewController::LivePhotoHost final : public LivePhotoPlaybackHost {
public:
    explicit LivePhotoHost(FullScreenPreviewController& preview) : m_preview(preview) {}

    bool isSlideShowActive() const override { return m_preview.m_isSlideShowActive; }
    int durationAndSpeedType() const override {
        return static_cast<int>(m_preview.m_host.settings().livePhotoPreviewDurationAndSpeedType);
    }
    std::optional<double> gapToShownPrevious(MySinglePic& still) const override {
        MySinglePic* previous = still.compoundLivePhotoPrev();
        if (!previous || static_cast<int64_t>(previous->sessionUniqueId()) != m_preview.m_lastVisibleId) {
            return std::nullopt;
        }
        const platform::OptionalDate before = previous->livePhotoTimes().livePhotoExactTime();
        const platform::OptionalDate now = still.livePhotoTimes().livePhotoExactTime();
        if (!before || !now) {
            return std::nullopt;
        }
        return now->timeIntervalSince(*before);
    }
    bool isSwipeAnimating() const override { return m_preview.m_view.isSwipeAnimRunning(); }
    bool visualizesOverlaps() const override { return m_preview.m_host.settings().visualizeOverlaps; }
    bool refusesFullPlayback() const override { return m_preview.m_isVqsFspShowing; }
    void setPreviewShown(bool shown) override {
        FspLayerEngine& engine = m_preview.m_view.layerEngine();
        if (!shown) {
            if (m_preview.m_livePhotoPreviewLayer) {
                engine.removeLayer(m_preview.m_livePhotoPreviewLayer);
                m_preview.m_livePhotoPreviewLayer.reset();
            }
        } else if (!m_preview.m_livePhotoPreviewLayer) {
            m_preview.m_livePhotoPreviewLayer =
                engine.addLayer(QStringLiteral("livePhotoPreview"), kFspLivePhotoPreviewZ);
            m_preview.m_livePhotoPreviewLayer->hidden = true;   // until its first frame
        }
        m_preview.m_view.setNeedsDisplay();
    }
    void fadeFullPlayback(double opacity, double seconds, std::function<void()> done) override {
        FspLayerEngine& engine = m_preview.m_view.layerEngine();
        std::shared_ptr<FspLayer>& layer = m_preview.m_livePhotoPlayerLayer;
        if (!layer) {
            layer = engine.addLayer(QStringLiteral("livePhotoPlayer"), kFspLivePhotoPlayerZ);
            layer->backgroundColor = Qt::black;
            layer->opacity = 0.0;
            if (const std::shared_ptr<FspLayer>& photo = m_preview.m_view.photoLayer()) {
                layer->setFrame(photo->frame());
            }
        }
        FspAnimation fade;
        fade.keyPath = QStringLiteral("opacity");
        fade.from = engine.presentationOpacity(*layer);
        fade.to = opacity;
        fade.duration = seconds;
        fade.animType = QStringLiteral("livePhotoFade");
        fade.didStop = [done = std::move(done)](bool) {
            if (done) {
                done();
            }
        };
        layer->opacity = opacity;
        engine.addAnimation(*layer, QStringLiteral("opacity"), std::move(fade));
        m_preview.m_view.setNeedsDisplay();
    }
    void removeFullPlayback() override {
        if (m_preview.m_livePhotoPlayerLayer) {
            m_preview.m_view.layerEngine().removeLayer(m_preview.m_livePhotoPlayerLayer);
            m_preview.m_livePhotoPlayerLayer.reset();
        }
        m_preview.m_view.setNeedsDisplay();
    }
    void previewSetUp() override { m_preview.resetSlideShowTimer(); }
    void previewWillSeek() override { m_preview.holdSlideTimerForLivePhoto(); }
    void previewEnded(bool animated) override {
        m_preview.endLivePhotoCompensation(animated);
        m_preview.resetSlideShowTimer();
    }
    void livePhotoPlayingChanged() override { m_preview.updatePlayingMarkers(); }
    void beep() override { m_preview.m_host.beep(); }
    // The whole playback holds a running slideshow until it has faded out.
    void pauseSlideShow() override { m_preview.pauseSlideShow(); }
    void resumeSlideShow() override { m_preview.resumeSlideShow(); }

private:
    FullScreenPreviewController& m_preview;
};

FullScreenPreviewController::FullScreenPreviewController(FspHost& host, MyTimelinesController& timelines,
                                                         const FspClock& clock, platform::NotificationCenter& center)
    : m_host(host), m_timelines(timelines), m_clock(clock), m_center(center),
      m_timeline(&timelines.theTimelineView_1()),
      m_layerCache([this](const MySinglePic& pic) { return previewTypeForPic(pic); }),
      m_view(clock, FspPreView::Delegate{[this](bool closed) { endedZoom(closed); },
                                         {},
                                         [this](bool finished, MySinglePic* item) { swipeEnded(finished, item); },
                                         [this](MySinglePic* item) { return item == m_timeline->picSelection(); }}),
      m_cursor([this](bool hidden) { m_host.setCursorHidden(hidden); }),
      m_chrome(m_view.layerEngine(), m_cursor,
               FspChrome::Host{[this] { return m_host.mouseLocation(); },
                               [this] { return m_toggle.isPrevOpening() && !m_toggle.isOpeneningOrClosing(); },
                               [this] { return m_host.mayHideCursor(); },
                               [this](double seconds, std::function<void()> work) { after(seconds, std::move(work)); },
                               [this] { m_view.setNeedsDisplay(); }}),
      m_markers(m_view.layerEngine(),
                [this](double seconds, std::function<void()> work) { after(seconds, std::move(work)); }),
      m_loupe(FspLoupe::Host{[this] { return m_view.viewSize(); },
                             [this] {
                                 const std::shared_ptr<FspLayer>& photo = m_view.photoLayer();
                                 return photo ? photo->frame().size() : QSizeF();
                             },
                             [this] { return m_host.mouseLocation(); }, [&clock] { return clock.now(); },
                             [this] { return m_host.settings().loupeSize; },
                             [this](double side) { m_host.storeLoupeSize(side); }, [this] { loupeChanged(); }}),
      m_filterStatus(FspFilterStatus::Hooks{
          [this] { return filterStatusFacts(); },
          [this](const QString& text) { m_markers.displayStatusWithString(text); },
          [this](const QString& text) {
              m_markers.displayStatusWithString(text, FspMarkers::kStatusShownSeconds, kCountdownFontSize);
          },
          [this] { m_markers.removeStatusLayers(); }, [this] { m_center.post(notifications::kDisableFilters); },
          [this] {
              // The filters are off: the first item of the preview's order shows when none is selected.
              const std::vector<MySinglePic*>& source = m_timeline->source_currentFsp();
              if (!m_timeline->picSelection() && !source.empty()) {
                  m_timelines.changeMainSelectionTo(source.front(), false, *m_timeline);
              }
          },
          [this](double seconds, std::function<void()> work) { after(seconds, std::move(work)); }}) {
    m_slideDuration = FspSlideshow::clampedDuration(m_host.settings().slideDuration);
    m_markers.setSlideDuration(m_slideDuration);
    // A status box that takes the overlay's place ends the overlay.
    m_markers.setInfoGoneHandler([this] { infoLayerGone(); });
    m_observers.push_back(
        m_center.observe(notifications::kChangedPicSelectionCurrentIndex,
                         [this](const platform::Notification&) { changedPicSelectionCurrentIndex(); }));
    m_observers.push_back(
        m_center.observe(notifications::kFspLooped, [this](const platform::Notification&) { m_isLooped = true; }));
    m_observers.push_back(m_center.observe(notifications::kFspPreviewTypeChanged,
                                           [this](const platform::Notification&) { changedPreviewType(); }));
    // A rating changed elsewhere (the grid inside the preview, the menus): the badges follow.
    m_observers.push_back(m_center.observe(notifications::kUpdatedThumbMarker, [this](const platform::Notification&) {
        if (m_toggle.isPrevOpening()) {
            updateRatingAndTypeImages();
        }
    }));
}

FullScreenPreviewController::~FullScreenPreviewController() {
    // Observers go first, then queued work finds the flag gone.
    m_observers.clear();
    *m_alive = false;
    m_movieChanged = nullptr;
    m_playback.reset();
    m_livePhoto.reset();
}

void FullScreenPreviewController::setLivePhotoEngines(MovieEngine& preview, MovieEngine& full) {
    m_livePhoto.reset();
    m_livePhotoHost = std::make_unique<LivePhotoHost>(*this);
    m_livePhoto = std::make_unique<LivePhotoPlayback>(preview, full, *m_livePhotoHost);
}

bool FullScreenPreviewController::showsLivePhoto() const {
    const MySinglePic* dependent = m_oldSelection ? m_oldSelection->bundleDependentImage() : nullptr;
    return m_toggle.isPrevOpening() && dependent && dependent->isMovie() && !m_isVqsFspShowing;
}

void FullScreenPreviewController::setLivePhotoPreviewPicture(const QImage& picture) {
    const std::shared_ptr<FspLayer>& photo = m_view.photoLayer();
    if (m_livePhotoPreviewLayer && photo && !picture.isNull()) {
        m_livePhotoPreviewLayer->setFrame(m_view.engine().presentationFrame(*photo));
        m_livePhotoPreviewLayer->contents = picture;
        m_livePhotoPreviewLayer->hidden = false;
        m_view.setNeedsDisplay();
    }
    if (m_livePhoto) {
        m_livePhoto->tick();
    }
}

void FullScreenPreviewController::setLivePhotoPlayerPicture(const QImage& picture) {
    const std::shared_ptr<FspLayer>& photo = m_view.photoLayer();
    if (m_livePhotoPlayerLayer && photo && !picture.isNull()) {
        m_livePhotoPlayerLayer->setFrame(m_view.engine().presentationFrame(*photo));
        m_livePhotoPlayerLayer->contents = picture;
        m_view.setNeedsDisplay();
    }
}

void FullScreenPreviewController::playLivePhoto(bool released) {
    if (m_livePhoto && showsLivePhoto() && !isOpenCloseAnimRunning()) {
        m_livePhoto->playLivePhoto(*m_oldSelection, released);
    }
}

FullScreenPreviewController::TypeIconKind FullScreenPreviewController::typeIconKind() const {
    const MySinglePic* pic = m_toggle.isPrevOpening() ? m_timeline->picSelection() : nullptr;
    if (!pic) {
        return TypeIconKind::Still;
    }
    if (const MySinglePic* dependent = pic->bundleDependentImage()) {
        return dependent->isMovie() ? TypeIconKind::LivePhoto : TypeIconKind::RawPlusJpg;
    }
    return pic->isMovie() ? TypeIconKind::Movie : TypeIconKind::Still;
}

bool FullScreenPreviewController::isMainItemPlaying() const {
    switch (typeIconKind()) {
    case TypeIconKind::LivePhoto:
        return m_livePhoto && m_livePhoto->isLivePhotoPlaying();
    case TypeIconKind::Movie:
        return m_playback && m_playback->isMainMoviePlaying();
    default:
        return false;
    }
}

void FullScreenPreviewController::clickedTypeIcon(bool fromImageView) {
    if (!m_toggle.isPrevOpening() || isOpenCloseAnimRunning() || m_isVqsFspShowing) {
        return;
    }
    switch (typeIconKind()) {
    case TypeIconKind::RawPlusJpg:
        m_doublePreventer = nullptr;
        toggleRawPlusJpgDisplay();
        return;
    case TypeIconKind::LivePhoto:
        if (m_livePhoto && m_livePhoto->isLivePhotoPlaying()) {
            m_livePhoto->endLifePhotoPlayback();
        } else {
            playLivePhoto(true);
        }
        return;
    case TypeIconKind::Movie:
    case TypeIconKind::Still:
        if (!fromImageView) {
            toggleIndependentMoviePlayback();
        }
        return;
    }
}

void FullScreenPreviewController::showShownItemAgain() {
    if (!m_toggle.isPrevOpening() || m_toggle.isOpeneningOrClosing()) {
        return;
    }
    m_doublePreventer = nullptr;
    changedPicSelectionCurrentIndex();
    updateRatingAndTypeImages();
}

void FullScreenPreviewController::toggleRawPlusJpgDisplay() {
    m_host.storeRawPlusJpgAlternativeDisplay(!m_host.settings().rawPlusJpgAlternative);
    updateRatingAndTypeImages();
    m_chrome.hideToolbarInstantly();
    // The item is shown again once the setting is in force, with the pair's other file.
    after(0.01, [this] {
        m_doublePreventer = nullptr;
        changedPicSelectionCurrentIndex();
    });
}

void FullScreenPreviewController::keyOrMouseReleased() {
    if (m_livePhoto) {
        m_livePhoto->keyOrMouseReleased();
    }
}

void FullScreenPreviewController::updatePlayingMarkers() {
    FspMarkers::State state = m_markers.state();
    state.isMainMoviePlaying = m_playback && showsMovie() && m_playback->isMainMoviePlaying();
    state.isLivePhotoPlaying =
        m_livePhoto && m_livePhoto->isLivePhotoPlaying() && !m_livePhoto->isLivePhotoEndingInProgress();
    if (state.isMainMoviePlaying != m_markers.state().isMainMoviePlaying ||
        state.isLivePhotoPlaying != m_markers.state().isLivePhotoPlaying) {
        m_markers.setState(state);
        m_markers.updateLayerHiddenStates();
        m_view.setNeedsDisplay();
    }
}

void FullScreenPreviewController::hideMarkersSettingChanged() {
    updateRatingAndTypeImages();
    m_markers.updateLayerHiddenStates();
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::menuWillOpen() {
    hidePicInfoLayer();
    if (m_playback && showsMovie() && m_playback->isMainMoviePlaying()) {
        m_rateOnMenuOpen = m_playback->rate() != 0 ? m_playback->rate() : 1.0;
        m_playback->stopMovie();
        m_wasPlayingOnMenuOpen = true;
    }
    reenableDisplaySleep();
}

double FullScreenPreviewController::movieRateForMenus() const {
    if (!m_playback || !showsMovie() || !m_playback->isActivatedAndPlayable()) {
        return 0;
    }
    return m_wasPlayingOnMenuOpen ? m_rateOnMenuOpen : m_playback->rate();
}

void FullScreenPreviewController::stepMovieRate(bool faster) {
    if (!m_playback || !showsMovie()) {
        return;
    }
    if (!m_wasPlayingOnMenuOpen) {
        faster ? m_playback->playbackSpeedUp() : m_playback->playbackSlowDown();
        return;
    }
    if (const std::optional<double> rate =
            faster ? MovieRules::fasterRate(m_rateOnMenuOpen) : MovieRules::slowerRate(m_rateOnMenuOpen)) {
        m_rateOnMenuOpen = *rate;
    }
}

void FullScreenPreviewController::menuDidClose() {
    const double rate = std::exchange(m_rateOnMenuOpen, 1.0);
    if (std::exchange(m_wasPlayingOnMenuOpen, false) && m_playback && showsMovie()) {
        m_playback->playMovie();
        if (rate != 1.0) {
            m_playback->setPlayingRate(rate);
        }
        disableDisplaySleep();
    }
    m_chrome.possiblyHideCursor();
}

void FullScreenPreviewController::autostartMovie(MySinglePic* pic, int triesLeft) {
    if (!m_toggle.isPrevOpening() || m_oldSelection != pic || m_isSlideShowActive || !m_playback || !showsMovie() ||
        m_playback->isActivated()) {
        return;
    }
    if (m_playback->isValidAnimation() && !isOpenCloseAnimRunning()) {
        toggleSlideshow();
        return;
    }
    // The opening finishes after this, and the movie's frame size may still be on its way (a folder just opened):
    // a little later.
    if (triesLeft > 0) {
        after(kMovieAutostartRetrySeconds, [this, pic, triesLeft] { autostartMovie(pic, triesLeft - 1); });
    }
}

std::optional<LivePhotoTiming::Compensation> FullScreenPreviewController::livePhotoCompensationFor(
    MySinglePic& pic, const QRectF& frame) const {
    const MySinglePic* movie = pic.bundleDependentImage();
    const FspSettings settings = m_host.settings();
    const int64_t type = settings.livePhotoPreviewCompensationType;
    // No preview follows (none wanted, or the step keeps the loupe's view): the still stays as it is.
    if (frame.isEmpty() || !movie || !movie->isMovie() || movie->livePhotoPreviewDisplayWAType() < 2 || type <= 0 ||
        !m_livePhoto || m_ignoreNextLivePhotoPreview ||
        !LivePhotoPlayback::isPreviewWanted(settings.livePhotoPreviewType, m_isSlideShowActive) ||
        !m_livePhoto->previewStartTimeFor(pic, false).isValid()) {
        return std::nullopt;
    }
    return LivePhotoTiming::compensation(type, frame);
}

void FullScreenPreviewController::applyLivePhotoCompensation(MySinglePic& pic) {
    m_compensationType = 0;
    const std::shared_ptr<FspLayer>& photo = m_view.photoLayer();
    if (!photo) {
        return;
    }
    const std::optional<LivePhotoTiming::Compensation> wrap = livePhotoCompensationFor(pic, photo->frame());
    if (!wrap) {
        return;
    }
    m_compensationType = m_host.settings().livePhotoPreviewCompensationType;
    m_compensationFullFrame = photo->frame();
    photo->setFrame(wrap->frame);
    photo->contentsRect = wrap->contentsRect;
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::endLivePhotoCompensation(bool animated) {
    const std::shared_ptr<FspLayer>& photo = m_view.photoLayer();
    const int64_t type = m_compensationType;
    if (type == 0 || !photo) {
        m_compensationType = 0;
        return;
    }
    if (animated && type == 2) {
        return;   // the enlargement stays until the loupe opens or another item shows
    }
    m_compensationType = 0;
    const QRectF fullParts(0, 0, 1, 1);
    if (!animated) {
        photo->contentsRect = fullParts;
        if (type >= 3) {
            photo->setFrame(m_compensationFullFrame);
        }
        m_view.setNeedsDisplay();
        return;
    }
    FspLayerEngine& engine = m_view.layerEngine();
    const double seconds =
        LivePhotoTiming::compensationEndDuration(m_isSlideShowActive, static_cast<double>(m_slideDuration));
    FspAnimation open;
    open.keyPath = QStringLiteral("contentsRect");
    open.from = engine.presentationContentsRect(*photo);
    open.to = fullParts;
    open.duration = seconds;
    open.animType = QStringLiteral("livePhotoCompensation");
    photo->contentsRect = fullParts;
    engine.addAnimation(*photo, QStringLiteral("contentsRect"), std::move(open));
    if (type >= 3) {
        FspAnimation grow;
        grow.keyPath = QStringLiteral("bounds");
        grow.from = engine.presentationBounds(*photo);
        grow.to = m_compensationFullFrame.size();
        grow.duration = seconds;
        grow.animType = QStringLiteral("livePhotoCompensation");
        photo->setFrame(m_compensationFullFrame);
        engine.addAnimation(*photo, QStringLiteral("bounds"), std::move(grow));
    }
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::showLivePhotoPreviewIfDue(MySinglePic& pic, int64_t direction) {
    const MySinglePic* dependent = pic.bundleDependentImage();
    if (m_ignoreNextLivePhotoPreview || !m_livePhoto || !dependent || !dependent->isMovie() ||
        !LivePhotoPlayback::isPreviewWanted(m_host.settings().livePhotoPreviewType, m_isSlideShowActive)) {
        return;
    }
    m_livePhoto->displayLivePhotoWithAnim(pic, direction != 0);
}

void FullScreenPreviewController::setMovieEngine(MovieEngine& engine) {
    m_playback.reset();
    m_movieHost = std::make_unique<MovieHost>(*this);
    m_playback = std::make_unique<MoviePlayback>(engine, *m_movieHost);
    m_player = m_playback.get();
}

bool FullScreenPreviewController::showsMovie() const {
    return m_toggle.isPrevOpening() && m_oldSelection && m_oldSelection->isMovie() && !m_isVqsFspShowing;
}

void FullScreenPreviewController::displayStatusText(const QString& text) {
    m_markers.displayStatusWithString(text, FspMarkers::kStatusShownSeconds, kFspSpeedFontSize);
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::movieChanged() {
    updatePlayingMarkers();
    if (m_movieChanged) {
        m_movieChanged();
    }
}

void FullScreenPreviewController::placeToolbar() {
    const double height = showsMovie() ? FspGeometry::kToolbarMovieHeight : FspGeometry::kToolbarStillHeight;
    m_chrome.setToolbarFrame(FspGeometry::flipped(FspGeometry::toolbarFrame(m_view.viewSize(), {kToolbarWidth, height}),
                                                  m_view.viewSize().height()));
}

void FullScreenPreviewController::setPlayerLayerShown(bool shown) {
    FspLayerEngine& engine = m_view.layerEngine();
    if (!shown) {
        if (m_playerLayer) {
            engine.removeLayer(m_playerLayer);
            m_playerLayer.reset();
        }
        m_moviePicture = {};
        m_view.setNeedsDisplay();
        return;
    }
    if (!m_playerLayer) {
        m_playerLayer = engine.addLayer(QStringLiteral("player"), kFspPlayerZ);
        m_playerLayer->backgroundColor = Qt::black;
    }
    setMoviePicture(m_moviePicture);
}

void FullScreenPreviewController::setMoviePicture(const QImage& picture) {
    m_moviePicture = picture;
    const std::shared_ptr<FspLayer>& photo = m_view.photoLayer();
    if (!m_playerLayer || !photo) {
        return;
    }
    m_playerLayer->setFrame(m_view.engine().presentationFrame(*photo));
    m_playerLayer->contents = picture;
    m_playerLayer->hidden = picture.isNull();
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::after(double seconds, std::function<void()> work) {
    m_host.runLater(static_cast<int>(seconds * 1000.0 + 0.5),
                    [alive = std::weak_ptr<bool>(m_alive), work = std::move(work)] {
                        if (const auto flag = alive.lock(); flag && *flag) {
                            work();
                        }
                    });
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
    case FspToggle::Outcome::Open:
        open();
        break;
    case FspToggle::Outcome::Close:
        close();
        break;
    case FspToggle::Outcome::Deferred:
    case FspToggle::Outcome::None:
        break;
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
    m_ignoreNextEmptySelection = false;
    m_quickFsEnterPending = false;
    if (!m_host.isMainWindowFullScreen() && m_host.settings().enterFullscreenForSlideshow == 2) {
        // The toolbar and the cursor wait for the window's change.
        m_chrome.pauseToolbar = true;
        m_chrome.pauseCursorHiding = true;
        m_didQuickFspFSToggleFullscreen = true;
        m_quickFsEnterPending = true;
    }
    m_view.setViewSize(m_host.contentSize());
    // The previews bar's active item when it has one (a tile double-clicked away from the centre), else the
    // timeline's main item; the selection follows the former when the opening has ended.
    MySinglePic* pic = m_timeline->picSelection();
    int64_t index = m_timeline->picSelectionCurrentIndex();
    if (MySinglePic* active = m_host.picInActivePreview()) {
        const std::vector<MySinglePic*>& filtered = m_timeline->source_filtered();
        const int64_t at = active->indexInSource_filtered();
        if (at >= 0 && at < static_cast<int64_t>(filtered.size())) {
            index = at;
            pic = filtered[static_cast<size_t>(at)];
        }
    }
    const QRectF start = toggleAnimTargetFrameIsClosing(false);
    m_movieActivationStartTime.reset();
    m_currentTimeCache = platform::MediaTime::invalid();
    m_areEventsBlocked = true;
    // The thumbnails under the preview are not built while it is open.
    m_host.setLiveThumbsBlocked(true);
    adaptListWindowKey();
    if (index == m_timeline->picSelectionCurrentIndex()) {
        m_isSourceImageNotMain = false;
        m_isMouseMovedBlocked = true;
        startTimelineFsp();
    } else {
        m_isSourceImageNotMain = true;
    }
    m_markers.setViewSize(m_view.viewSize());
    m_chrome.hideToolbarInstantly();
    m_chrome.reallyHideCursorIfAllowed();
    checkForAnim(pic, false);
    m_fspStartPic = pic;
    m_openAnimSize = start.size();
    m_doublePreventer = pic;
    placeToolbar();
    if (m_playback) {
        m_playback->showItem(pic);
    }
    m_host.previewStateChanged();
    if (!pic) {
        m_view.addPhotoLayer({}, start, {}, false);
        return;
    }
    const FspLayerCacheEntry entry = layerEntryFor(*pic);
    // A Live Photo whose preview follows the opening zooms into the frame its movie will be shown in.
    m_compensationType = 0;
    if (const std::optional<LivePhotoTiming::Compensation> wrap =
            livePhotoCompensationFor(*pic, entry.largeTargetRect)) {
        m_compensationType = m_host.settings().livePhotoPreviewCompensationType;
        m_compensationFullFrame = entry.largeTargetRect;
        m_view.addPhotoLayer(entry.contents, start, wrap->frame, showFspAnim(), wrap->contentsRect);
        return;
    }
    m_view.addPhotoLayer(entry.contents, start, entry.largeTargetRect, showFspAnim());
}

void FullScreenPreviewController::endedZoom(bool closed) {
    if (!closed) {
        MySinglePic* startPic = m_fspStartPic;
        const bool animated = showFspAnim();
        m_host.presentPreview(true);
        m_chrome.endStartHiding();
        m_didCollapseSidebar = m_host.collapseBarsForPreview();
        revealAnimEnded();
        m_host.refreshLivePhotoOverlaps();
        updateRatingAndTypeImages();
        m_center.post(notifications::kFspDidOpen);
        const FspToggle::Outcome replay = m_toggle.openingEnded();
        bool statusShown = m_filterStatus.showSelectionAndOrFilterStatus();
        if (!statusShown && std::exchange(m_isJustRandomAfterRestore, false)) {
            m_markers.displayStatusOfType(2);
            statusShown = true;
        }
        m_isJustRandomAfterRestore = false;
        if (m_needsSpecialListViewOrder) {
            // The preview follows the list in its own order: it says so, with the order in force beside it.
            if (!statusShown) {
                m_markers.displayStatusWithString(platform::localized(QStringLiteral("slideshowState_mediaList")));
            }
            m_markers.setAddNextStatusLayer(true);
            m_markers.displayStatusWithImageAndString(
                2, platform::localized(QStringLiteral("slideshowState_mediaList_sorted")));
            m_markers.setAddNextStatusLayer(false);
        }
        m_host.previewStateChanged();
        if (std::exchange(m_quickFsEnterPending, false)) {
            m_host.setMainWindowFullScreen(true);
            after(kFullScreenExitWaitMilliseconds / 1000.0, [this] {
                // The window could not enter full screen: the toolbar and the cursor carry on without it.
                if (m_chrome.pauseCursorHiding && !m_host.isMainWindowFullScreen()) {
                    m_didQuickFspFSToggleFullscreen = false;
                    didEnterQuickFspFs();
                    // No new size comes: a Live Photo's preview held back for it plays now, at the size there is.
                    if (std::exchange(m_pausedLivePhotoPreview, false) && m_oldSelection && m_toggle.isPrevOpening() &&
                        !m_toggle.isOpeneningOrClosing()) {
                        showLivePhotoPreviewIfDue(*m_oldSelection, 0);
                    }
                }
            });
        }
        if (replay != FspToggle::Outcome::Close) {
            resumeRestoredPlayback();
            startLivePhotoPreviewAfterOpening(startPic, animated);
        }
        if (replay == FspToggle::Outcome::Close) {
            later(0, &FullScreenPreviewController::fspCloseAll);
        } else if (std::exchange(m_showsGridWhenOpened, false)) {
            later(0, &FullScreenPreviewController::showVQSPreviewFspOnly);
        }
        return;
    }
    m_filterStatus.closingEnded();
    m_oldSelection = nullptr;
    m_isLooped = false;
    if (std::exchange(m_didQuickFspFSToggleFullscreenEnd, false)) {
        didExitQuickFspFs();
    }
    m_chrome.orderOutToolbar();
    m_markers.setHideTypeIconLayer(false);
    m_center.post(notifications::kFspDidClose, {{QStringLiteral("goingTo"), static_cast<qlonglong>(m_goingTo)}});
    m_originatingFrom = kNone;
    m_isLimitedFromListView = false;
    if (std::exchange(m_needsSpecialListViewOrder, false)) {
        // The list's order exists only while the preview follows the list.
        if (m_timeline->isRandomModeEnabled() == 2) {
            m_timeline->disableRandomPlay();
        }
        m_timeline->setFspListOrder(std::nullopt);
    }
    const FspToggle::Outcome replay = m_toggle.closingEnded();
    m_host.previewStateChanged();
    if (std::exchange(m_isFspQuitting, false)) {
        // The window is back as the closing leaves it: the quit asked for meanwhile goes on (no reopening).
        m_host.terminateApplication();
        return;
    }
    if (replay == FspToggle::Outcome::Open) {
        m_host.runLater(0, [this, alive = std::weak_ptr<bool>(m_alive)] {
            if (const auto flag = alive.lock(); flag && *flag) {
                m_host.showFsp();
            }
        });
    }
}

void FullScreenPreviewController::startLivePhotoPreviewAfterOpening(MySinglePic* startPic, bool animated) {
    if (!startPic || startPic != m_oldSelection || m_showsGridWhenOpened) {
        return;
    }
    const MySinglePic* movie = startPic->bundleDependentImage();
    if (!movie || !movie->isMovie() || m_host.settings().livePhotoPreviewType == 0) {
        return;
    }
    if (animated) {
        showLivePhotoPreviewIfDue(*startPic, 0);
    } else {
        // The window changes its size now: the preview plays once the view has its new size.
        m_pausedLivePhotoPreview = true;
    }
}

bool FullScreenPreviewController::holdQuitUntilClosed() {
    if (m_toggle.phase() != FspToggle::Phase::Closing) {
        return false;
    }
    m_isFspQuitting = true;
    return true;
}

void FullScreenPreviewController::revealAnimEnded() {
    m_center.post(notifications::kMinimizePreviewCache, QVariantMap{{QStringLiteral("number"), 1}});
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
        startTimelineFsp();
    } else {
        m_isMouseMovedBlocked = false;
    }
    // A movie opened on plays at once when the settings ask for it (not when the preview comes back after a quit
    // with the information popover to reopen).
    if (m_oldSelection && m_oldSelection->isMovie() && !m_preventMovieAutostart &&
        m_host.settings().movieAutostartOnOpen) {
        autostartMovie(m_oldSelection, kMovieAutostartTries);
    }
    m_areEventsBlocked = false;
    m_preventMovieAutostart = false;
    m_fspStartPic = nullptr;
}

void FullScreenPreviewController::adaptListWindowKey() {
    const bool fromList = m_originatingFrom == kList;
    m_isLimitedFromListView = fromList && m_host.listIsContentLimitedForFsp();
    m_needsSpecialListViewOrder = fromList && m_host.listNeedsSpecialListViewOrder();
    if (m_needsSpecialListViewOrder) {
        m_timeline->setIsRandomModeEnabled(2);
    }
}

std::optional<std::vector<MySinglePic*>> FullScreenPreviewController::limitedSource() const {
    if (!m_isLimitedFromListView && !m_needsSpecialListViewOrder) {
        return std::nullopt;
    }
    return m_host.listFspSource();
}

void FullScreenPreviewController::startTimelineFsp() {
    const std::optional<std::vector<MySinglePic*>> limited = limitedSource();
    m_timeline->setFspListOrder(m_needsSpecialListViewOrder ? limited : std::nullopt);
    m_timeline->fspStarted(m_isLimitedFromListView && limited ? &*limited : nullptr);
    applyRestoredRandomPlay();
}

// --- Closing.

void FullScreenPreviewController::close() {
    if (m_didSlideshowToggleFullscreen && m_host.isMainWindowFullScreen()) {
        // The slideshow took the window into full screen: it leaves it first (the slideshow ends with its full
        // screen), and the closing goes on when it has.
        m_shouldEndAfterTogglingFullscreen = true;
        if (m_isSlideShowActive) {
            toggleSlideshow();
        }
        if (std::exchange(m_didSlideshowToggleFullscreen, false)) {
            after(0.01, [this] { m_host.setMainWindowFullScreen(false); });
        }
        after(kFullScreenExitWaitMilliseconds / 1000.0, [this] {
            // The window never said it left: the preview closes all the same.
            if (std::exchange(m_shouldEndAfterTogglingFullscreen, false) &&
                m_toggle.phase() == FspToggle::Phase::Closing) {
                close();
            }
        });
        return;
    }
    if (!m_host.isMainWindowFullScreen()) {
        m_didQuickFspFSToggleFullscreen = false;
    }
    if (m_didQuickFspFSToggleFullscreen) {
        // The window leaves the full screen the preview took it into; the closing goes on when it has.
        m_chrome.pauseToolbar = true;
        m_chrome.pauseCursorHiding = true;
        m_didQuickFspFSToggleFullscreen = false;
        m_didQuickFspFSToggleFullscreenEnd = true;
        m_shouldEndAfterTogglingFullscreen = true;
        after(0.01, [this] { m_host.setMainWindowFullScreen(false); });
        after(kFullScreenExitWaitMilliseconds / 1000.0, [this] {
            // The window never said it left: the preview closes all the same.
            if (std::exchange(m_shouldEndAfterTogglingFullscreen, false) &&
                m_toggle.phase() == FspToggle::Phase::Closing) {
                close();
            }
        });
        return;
    }
    // A countdown of the filters hiding every item stops for the closing and goes on once it has ended.
    m_filterStatus.holdCountdownForClosing();
    MySinglePic* pic = m_timeline->picSelection();
    if (pic && validateIfSelectionWasFiltered(pic)) {
        // The origin view must show the item the picture shrinks into: again once the selection moved.
        later(10, &FullScreenPreviewController::close);
        return;
    }
    if (m_originatingFrom == kList) {
        m_center.post(notifications::kFspWillClose);
    }
    m_keepIsAnyPrevOpeningAlive = !(m_goingTo == kTimelines || (m_goingTo == 0 && m_originatingFrom == kTimelines));
    m_doublePreventer = nullptr;
    m_areEventsBlocked = false;
    m_isSourceImageNotMain = false;
    m_skipNextSelectionChange = false;
    m_isMouseMovedBlocked = false;
    checkForAnim(m_timeline->picSelection() ? m_timeline->picSelection() : pic, true);
    m_isLoupeTempHidden = false;
    m_pausedLivePhotoPreview = false;
    closeLoupe();
    m_loupe.clearCache();
    m_loupe.forgetCursorHiding();
    endSlideShow();
    m_isStillsSlideshow = false;
    m_slidePauseState = 0;
    updateSlideshowMarkers();
    hidePicInfoLayer();
    m_host.cancelImageRequests();
    m_markers.removeAll();
    m_chrome.hideToolbarInstantly();
    m_layerCache.removeAllObjects();
    m_center.post(notifications::kMinimizePreviewCache, QVariantMap{{QStringLiteral("number"), 2}});
    m_timeline->fspEnded();
    m_center.post(notifications::kPrevFastRedrawTurnedOff);
    m_host.selectFolderWithCurrentImage();

    // The shrink: the window shows the main window again with its layout restored, then the picture shrinks into
    // the item's place there.
    m_center.post(notifications::kFspWillClose);
    m_host.setLiveThumbsBlocked(false);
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
        const SplitType split = where.splitType;
        segment = splitType::showsGrid(split) ? kGrid : (split == SplitType::ListAndMap ? kList : m_goingTo);
    }
    m_host.showDestination(FspDestination::stepsAfterClosing(where), segment);
    if (m_goingTo != 0 && m_goingTo != m_originatingFrom) {
        m_originatingFrom = m_goingTo;
    }
    m_keepIsAnyPrevOpeningAlive = false;
    m_host.previewStateChanged();
    if (MySinglePic* pic = m_timeline->picSelection();
        pic && pic->thumbs().isThumbSuppressed() && m_view.photoLayer()) {
        m_host.handOverClosingPicture(*pic, m_view.photoLayer()->contents);
    }
    m_view.clearLayerShrinkingToRect(toggleAnimTargetFrameIsClosing(true), showFspAnim());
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
    MySinglePic* pic = m_timeline->picSelection();
    const auto thumbRect = [this, pic] {
        QRectF rect = m_host.thumbRectForOrigin(m_originatingFrom, *m_timeline, pic);
        if (m_originatingFrom == kTimelines && !rect.isEmpty()) {
            const QImage thumb = m_host.placeholderImage(*pic);
            rect = thumb.isNull() ? rect : FspGeometry::fittedAndCentred(QSizeF(thumb.size()), rect);
        }
        return rect;
    };
    QRectF rect;
    if (m_host.startsFromThumb() && pic) {
        rect = thumbRect();
    }
    if (rect.isEmpty()) {
        rect = m_host.previewsBarActiveRect();
    }
    // Without the previews bar the item's thumbnail is the place left.
    if (rect.isEmpty() && !m_host.startsFromThumb() && pic) {
        rect = thumbRect();
    }
    return m_host.contentSize().isEmpty() ? QRectF() : rect;
}

bool FullScreenPreviewController::showFspAnim() const {
    return !m_quickFsEnterPending && !m_didQuickFspFSToggleFullscreenEnd;
}

// --- The window's full screen.

void FullScreenPreviewController::windowWillEnterFullScreen() {
    // The toolbar goes at once; the cursor hides for the change unless the preview's own change paused that.
    m_chrome.hideToolbarInstantly();
    if (!m_chrome.pauseCursorHiding && !m_isCursorFSToggleHidden) {
        m_cursor.hide();
        m_isCursorFSToggleHidden = true;
    }
}

void FullScreenPreviewController::windowDidEnterFullScreen() {
    if (m_didQuickFspFSToggleFullscreen && m_chrome.pauseCursorHiding) {
        didEnterQuickFspFs();
    }
    if (m_didSlideshowToggleFullscreen && !m_isSlideShowActive && m_toggle.isPrevOpening()) {
        later(0, &FullScreenPreviewController::toggleSlideshow);
    }
    if (std::exchange(m_isCursorFSToggleHidden, false)) {
        m_chrome.hideCursorIfAllowed();
        m_cursor.unhide();
    }
}

void FullScreenPreviewController::windowWillExitFullScreen() { windowWillEnterFullScreen(); }

void FullScreenPreviewController::windowDidExitFullScreen() {
    if (std::exchange(m_shouldEndAfterTogglingFullscreen, false) && m_toggle.phase() == FspToggle::Phase::Closing) {
        later(10, &FullScreenPreviewController::close);
    }
    m_didSlideshowToggleFullscreen = false;
    m_didQuickFspFSToggleFullscreen = false;
    if (std::exchange(m_isCursorFSToggleHidden, false)) {
        m_chrome.hideCursorIfAllowed();
        m_cursor.unhide();
    }
}

void FullScreenPreviewController::didEnterQuickFspFs() {
    m_chrome.pauseCursorHiding = false;
    m_chrome.hideCursorIfAllowed();
    m_chrome.pauseToolbar = false;
    if (m_shouldShowFileMissingLayer) {
        updateRatingAndTypeImages();
    }
}

void FullScreenPreviewController::didExitQuickFspFs() {
    m_chrome.pauseToolbar = false;
    m_chrome.pauseCursorHiding = false;
}

// --- Following the selection.

void FullScreenPreviewController::changedPicSelectionCurrentIndex() {
    if (std::exchange(m_skipNextSelectionChange, false) && m_timeline && m_timeline->picSelection() == m_oldSelection) {
        // What the preview's own move posted; a step the user took meanwhile is followed.
        return;
    }
    if (!m_toggle.isPrevOpening()) {
        return;
    }
    MySinglePic* pic = m_timeline->picSelection();
    if (!pic) {
        // Nothing to show: no badges, no missing-file box, no toolbar.
        m_shouldShowFileMissingLayer = false;
        updateRatingAndTypeImages();
        m_markers.hideFileMissingLayer();
        if (m_player) {
            m_player->removePossiblePlayerLayer();
        }
        m_chrome.hideToolbarInstantly();
        if (m_ignoreNextEmptySelection) {
            return;
        }
    } else if (pic == m_doublePreventer) {
        return;
    }
    if (m_host.isVqsFspModeFront()) {
        // The grid inside the preview moved on: its information follows while it shows.
        refreshPicInfoLayerIfVisible();
        return;
    }
    if (m_ignoreNextIndexChange) {
        return;
    }
    m_doublePreventer = pic;
    if (m_timeline->source_fsp().empty() || isVisibleSelectionEmpty()) {
        // Nothing to show: a slideshow has nothing to step through.
        endSlideShow();
        m_view.endSwipeAnims();
        m_view.removePhotoLayer();
        closeLoupe();
        // The filters leave nothing: the user learns why, and after the countdown they switch off.
        if (!m_toggle.isOpeneningOrClosing()) {
            m_filterStatus.showFilterStatus();
        }
        return;
    }
    checkForAnim(pic, false);
    m_navEndTimeInterval = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    m_navEndSteady = m_clock.now();
    if (!pic) {
        m_view.removePhotoLayer();
        closeLoupe();
        return;
    }
    if (m_isSlideShowActive && !m_isStillsSlideshow && pic->isMovie() && m_host.settings().slideshowMovieFromStart &&
        pic->movCurrentTime() != platform::MediaTime::zero()) {
        // The slideshow with movies plays each movie from its beginning when the settings ask for it: its picture
        // is the first frame.
        pic->setMovCurrentTime(platform::MediaTime::zero());
        m_layerCache.updateCachesFor(*pic);
    }
    m_host.cancelImageRequests();
    const FspLayerCacheEntry entry = layerEntryFor(*pic);
    const int64_t direction = std::exchange(m_swipeAnimDirection, 0);
    showEntry(*pic, entry, direction);
    showLivePhotoPreviewIfDue(*pic, direction);
    placeToolbar();
    if (m_playback) {
        m_playback->showItem(pic);
        if (m_isSlideShowActive && !m_isStillsSlideshow && pic->isMovie() && m_playback->isValidAnimation()) {
            // The slideshow with movies: the movie plays to its end, then the show goes on.
            invalidateSlideTimer();
            m_playback->playMovie();
            disableDisplaySleep();
        }
    }
    if (std::exchange(m_isLooped, false)) {
        m_markers.displayStatusOfType(1);
    }
    m_chrome.possiblyHideToolbar();
    refreshPicInfoLayerIfVisible();
}

void FullScreenPreviewController::windowDidResize() {
    const QSizeF size = m_host.contentSize();
    if (size == m_view.viewSize()) {
        return;
    }
    m_view.setViewSize(size);
    m_markers.setViewSize(size);
    placeToolbar();
    if (!m_toggle.isPrevOpening() || m_toggle.isOpeneningOrClosing() || !m_oldSelection || !m_view.photoLayer()) {
        m_layerCache.removeAllObjects();
        return;
    }
    // The loupe waits for the size to rest and comes back with the new picture.
    if (m_loupe.isOpen()) {
        m_isLoupeTempHidden = true;
        closeLoupe();
    }
    // The shown picture follows the size at once; the pictures for the new size are made once the size rests.
    m_view.replacePhotoLayer(
        m_view.photoLayer()->contents,
        targetRectFor(sourcePixels(*m_oldSelection, m_view.photoLayer()->contents), m_isUpscaleable));
    // The moving picture of a movie under way takes the photo's place with it.
    if (m_playerLayer) {
        setMoviePicture(m_moviePicture);
    }
    updateRatingAndTypeImages();
    const uint64_t generation = ++m_resizeGeneration;
    after(kLiveResizeEndMilliseconds / 1000.0, [this, generation] {
        if (generation == m_resizeGeneration) {
            viewDidEndLiveResize();
        }
    });
}

void FullScreenPreviewController::viewDidEndLiveResize() {
    const bool heldLivePhotoPreview = std::exchange(m_pausedLivePhotoPreview, false);
    if (!m_toggle.isPrevOpening() || m_toggle.isOpeneningOrClosing()) {
        return;
    }
    m_doublePreventer = nullptr;
    m_layerCache.removeAllObjects();
    MySinglePic* pic = m_oldSelection;
    const std::shared_ptr<FspLayer>& photo = m_view.photoLayer();
    if (pic && pic->isMovie() && photo && m_player && m_player->isActivatedAndPlayable()) {
        // A movie under way goes on where it is (showing the item again would stop it); only what the new size
        // allows follows: enlarging it and looking at it through the loupe.
        const QSizeF movie = sourcePixels(*pic, photo->contents);
        FspLayerCacheEntry entry;
        entry.contents = photo->contents;
        entry.isLoupeable = movie.width() > viewPixels().width() || movie.height() > viewPixels().height();
        entry.isUpscaleable = FspImageRules::isSizeUpscaleable(movie, viewPixels());
        entry.largeTargetRect = targetRectFor(movie, entry.isUpscaleable);
        m_isLoupeable = entry.isLoupeable;
        m_isUpscaleable = entry.isUpscaleable;
        m_view.replacePhotoLayer(entry.contents, entry.largeTargetRect);
        setMoviePicture(m_moviePicture);
        updateRatingAndTypeImages();
        revalidateLoupeable(entry);
        return;
    }
    // The item shows again at the new size; a Live Photo's preview, seen on arrival, does not play again, unless
    // it was held back for this change or the slideshow took the window into full screen.
    m_ignoreNextLivePhotoPreview = !heldLivePhotoPreview && !m_didSlideshowToggleFullscreen;
    changedPicSelectionCurrentIndex();
    m_ignoreNextLivePhotoPreview = false;
}

void FullScreenPreviewController::nextThumb() { step(&MyTimeline::selectNextThumb, false, true); }

void FullScreenPreviewController::prevThumb() { step(&MyTimeline::selectPreviousThumb, false, true); }

void FullScreenPreviewController::nextThumbDisablingRandom() {
    step(&MyTimeline::selectNextThumbDisablingRandom, true, true);
}

void FullScreenPreviewController::prevThumbDisablingRandom() {
    step(&MyTimeline::selectPreviousThumbDisablingRandom, true, true);
}

void FullScreenPreviewController::step(void (MyTimeline::*move)(), bool onlyInRandomOrder, bool restartsSlide) {
    if (isOpenCloseAnimRunning() || !m_toggle.isPrevOpening() || m_isVqsFspShowing ||
        (onlyInRandomOrder && m_timeline->isRandomModeEnabled() == 0)) {
        return;
    }
    // A jump to a saved position is starting the movie: the step waits until the movie plays there (a step now
    // would tear down the movie the user asked for half-way through its start).
    if (m_playback && m_playback->isBookmarkEnabling() && m_playback->isActivatedButNotPlayableYet()) {
        return;
    }
    // A swipe still running ends now: the step never waits for it.
    m_view.endSwipeAnims();
    // A step of the user's gives the slide it lands on a full duration; a step held back above changes nothing.
    if (restartsSlide) {
        resetSlideShowTimer();
    }
    m_chrome.possiblyHideToolbar();
    // Someone looking through the loupe outside a slideshow is not interrupted by a Live Photo's preview.
    m_ignoreNextLivePhotoPreview = m_loupe.isOpen() && !m_isSlideShowActive;
    (m_timeline->*move)();
    m_ignoreNextLivePhotoPreview = false;
}

void FullScreenPreviewController::slideshowStep() {
    // The slideshow's own steps swipe when the settings ask for an animated transition.
    m_swipeAnimDirection = m_isSlideShowActive && m_host.settings().slideshowSwipes ? 1 : 0;
    step(&MyTimeline::selectNextThumb, false);
    m_swipeAnimDirection = 0;
}

// --- The hand-over.

void FullScreenPreviewController::checkForAnim(MySinglePic* pic, bool closing) {
    MySinglePic* old = m_oldSelection;
    const double now = m_clock.now();
    bool settledOldMovie = false;
    if (m_livePhoto) {
        m_livePhoto->livePhotoPreviewAnimShouldEnd();
        m_livePhoto->reallyEndLifePhotoPlayback();
    }
    if (m_playback) {
        m_didIndependentMoviePlayToTheEnd = m_playback->didIndependentMoviePlayToTheEnd();
        m_playback->abortMovieScrollIfNec();
    }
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
                old->thumbs().updateThumb(frame);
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
    // A slideshow with movies remembers when each item was shown and where its movie stood then: a movie left
    // before it played long enough keeps that position.
    if (!closing && pic && m_isSlideShowActive && !m_isStillsSlideshow) {
        m_movieActivationStartTime = now;
        m_currentTimeCache = pic->movCurrentTime();
    } else {
        m_movieActivationStartTime.reset();
        m_currentTimeCache = platform::MediaTime::invalid();
    }
    m_didIndependentMoviePlayToTheEnd = false;
    if (closing) {
        return;
    }
    m_lastVisibleId = old ? static_cast<int64_t>(old->sessionUniqueId()) : INT64_MAX;
    m_oldSelection = pic;
}

// --- Pictures.

int64_t FullScreenPreviewController::previewTypeForPic(const MySinglePic& pic) const {
    if (!pic.isRaw()) {
        return FspImageRules::kFullImage;
    }
    const FspSettings settings = m_host.settings();
    return FspImageRules::previewTypeForRaw(settings.fspRawPreviewType, settings.useCamSpecificValues,
                                            settings.camTable, pic.pivMakeModel(), QFileInfo(pic.spName()).suffix());
}

QSizeF FullScreenPreviewController::sourcePixels(const MySinglePic& pic, const QImage& standIn) {
    const QSizeF group(pic.currentImage().groupImageWidth(), pic.currentImage().groupImageHeight());
    return group.width() > 0 && group.height() > 0 ? group : QSizeF(standIn.size());
}

QSizeF FullScreenPreviewController::viewPixels() const {
    const double ratio = std::max(1.0, m_host.devicePixelRatio());
    return m_view.viewSize() * ratio;
}

QRectF FullScreenPreviewController::targetRectFor(QSizeF pixels, bool upscaleable) const {
    const QSizeF view = viewPixels();
    if (pixels.isEmpty() || view.isEmpty()) {
        return {};
    }
    QSizeF shown = FspImageRules::fittedToView(pixels, view);
    if (upscaleable && m_host.settings().isUpscalingEnabled) {
        shown = FspImageRules::sizeByScaling(shown, view);
    }
    const double ratio = std::max(1.0, m_host.devicePixelRatio());
    const QSizeF points = shown / ratio;
    const QPointF centre = FspImageRules::restingCentre(m_view.viewSize(), shown, ratio);
    return {centre.x() - points.width() / 2.0, centre.y() - points.height() / 2.0, points.width(), points.height()};
}

MySinglePic& FullScreenPreviewController::imageSourceFor(MySinglePic& pic) const {
    // A RAW+JPEG pair (the RAW file its main item) shows its JPEG, unless the setting asks for the RAW file.
    MySinglePic* dependent = pic.bundleDependentImage();
    if (dependent && !dependent->isMovie() && !m_host.settings().rawPlusJpgAlternative) {
        return *dependent;
    }
    return pic;
}

FspLayerCacheEntry FullScreenPreviewController::layerEntryFor(MySinglePic& shown) {
    // A RAW+JPEG pair shows the file the setting chooses.
    MySinglePic& pic = imageSourceFor(shown);
    int64_t type = previewTypeForPic(pic);
    const QString unique = pic.uniqueString();
    // The full image decoded earlier is shown from the cache.
    if (type == FspImageRules::kEmbeddedThenFull && m_layerCache.contains(FspLayerCache::key(unique, 0))) {
        type = FspImageRules::kFullImage;
    }
    const QString name = FspLayerCache::key(unique, type);
    if (std::optional<FspLayerCacheEntry> cached = m_layerCache.entryForKey(name)) {
        if (!cached->isTempMoviePreview) {
            m_isLoupeable = cached->isLoupeable;
            m_isUpscaleable = cached->isUpscaleable;
            return *cached;
        }
        // A stand-in is never reused: its picture is asked for again.
        m_layerCache.removeKey(name);
    }
    m_shouldShowFileMissingLayer = false;
    // The thumbnail stands in at the item's size until its picture arrives.
    FspLayerCacheEntry entry;
    entry.contents = m_host.placeholderImage(pic);
    entry.isTempMoviePreview = true;
    const QSizeF pixels = sourcePixels(pic, entry.contents);
    entry.isUpscaleable = FspImageRules::isSizeUpscaleable(pixels, viewPixels());
    entry.largeTargetRect = targetRectFor(pixels, entry.isUpscaleable);
    m_isLoupeable = false;
    m_isUpscaleable = entry.isUpscaleable;
    m_layerCache.setEntryForKey(name, entry);
    requestImage(pic, type, false);
    return entry;
}

void FullScreenPreviewController::requestImage(MySinglePic& pic, int64_t previewType, bool fullDecode) {
    if (viewPixels().isEmpty()) {
        return;
    }
    // Everything the work needs is read here, on the main thread.
    FspImageRequest request = FspImageRequest::forPic(pic, previewType, viewPixels());
    request.isFullDecode = fullDecode;
    const QString name = FspLayerCache::key(pic.uniqueString(), fullDecode ? FspImageRules::kFullImage : previewType);
    std::weak_ptr<MySinglePic> weakPic = pic.weak_from_this();
    m_host.requestImage(request, [this, alive = std::weak_ptr<bool>(m_alive), weakPic, name](FspImageResult result) {
        if (const auto flag = alive.lock(); flag && *flag) {
            receiveImage(weakPic, name, result);
        }
    });
}

void FullScreenPreviewController::receiveImage(const std::weak_ptr<MySinglePic>& weakPic, const QString& key,
                                               const FspImageResult& result) {
    const std::shared_ptr<MySinglePic> pic = weakPic.lock();
    if (!pic || !m_toggle.isPrevOpening()) {
        return;
    }
    result.applyTo(*pic);
    // Made for another size: the picture for the present one is on its way.
    if (result.viewPixels != viewPixels()) {
        return;
    }
    if (result.image.isNull()) {
        // A background decode that fails leaves the embedded preview in place.
        if (!result.isFullDecode) {
            showMissingPicture(*pic, key);
        }
        return;
    }
    FspLayerCacheEntry entry;
    entry.contents = result.image;
    entry.isLoupeable = result.flags.isLoupeable;
    entry.isUpscaleable = result.flags.isUpscaleable;
    entry.largeTargetRect = targetRectFor(QSizeF(result.image.size()), entry.isUpscaleable);
    m_layerCache.setEntryForKey(key, entry);
    if (!m_oldSelection || &imageSourceFor(*m_oldSelection) != pic.get() || m_isVqsFspShowing) {
        return;
    }
    m_isLoupeable = entry.isLoupeable;
    m_isUpscaleable = entry.isUpscaleable;
    if (m_view.isZoomRunning()) {
        m_view.useFullImage(entry.contents);
        revalidateLoupeable(entry);
    } else {
        showEntry(*m_oldSelection, entry, 0);
    }
    if (!result.isFullDecode && result.previewType == FspImageRules::kEmbeddedThenFull) {
        requestImage(*pic, FspImageRules::kEmbeddedThenFull, true);
    }
}

QImage FullScreenPreviewController::movedErrorImage(const QImage& thumbnail, double side) {
    if (thumbnail.isNull() || side <= 0.0) {
        return {};
    }
    const QSizeF fitted = thumbnail.deviceIndependentSize().scaled(QSizeF(side, side), Qt::KeepAspectRatio);
    const QSize size(static_cast<int>(std::lround(fitted.width())), static_cast<int>(std::lround(fitted.height())));
    if (size.isEmpty()) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setOpacity(0.15);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), thumbnail);
    return image;
}

void FullScreenPreviewController::showMissingPicture(MySinglePic& pic, const QString& key) {
    if (!m_oldSelection || &imageSourceFor(*m_oldSelection) != &pic || m_isVqsFspShowing) {
        return;
    }
    const MediaFolder* folder = pic.spSingleRealFolder();
    const bool disconnected = folder && folder->isDisconnected();
    QImage image = disconnected ? QImage() : pic.currentImage().newUnsupportedIconRef();
    FspLayerCacheEntry entry;
    if (image.isNull()) {
        MySinglePic& shown = pic.bundleMasterImage() ? *pic.bundleMasterImage() : pic;
        image = movedErrorImage(m_host.placeholderImage(shown),
                                std::max({m_openAnimSize.width(), 500.0, m_openAnimSize.height()}));
        m_shouldShowFileMissingLayer = true;
        // The picture is not kept: the file may come back.
        m_layerCache.removeKey(key);
        if (pic.verification().fileUnchangedState() != MySinglePic::FileState::Missing) {
            m_center.post(notifications::kPreviewErrorForPicNotMarkedAsUnfound, &pic);
        }
    }
    if (image.isNull()) {
        return;
    }
    entry.contents = image;
    entry.largeTargetRect =
        targetRectFor(image.deviceIndependentSize() * std::max(1.0, m_host.devicePixelRatio()), false);
    if (!m_shouldShowFileMissingLayer) {
        m_layerCache.setEntryForKey(key, entry);
    }
    m_isLoupeable = false;
    m_isUpscaleable = false;
    showEntry(*m_oldSelection, entry, 0);
}

void FullScreenPreviewController::showMovieNotPlayableLayer() {
    m_markers.showMovieNotPlayableLayer(platform::localized(QStringLiteral("movieNotPlayable")), m_host.isDarkMode());
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::refreshTopBgAppearance() {
    const bool missing = m_markers.fileMissingLayer() != nullptr;
    const bool unplayable = m_markers.fileUnplayableLayer() != nullptr;
    if (!missing && !unplayable) {
        return;
    }
    m_markers.hideFileMissingLayer();
    if (missing) {
        m_markers.showFileMissingLayer(m_host.isDarkMode(), false);
    } else {
        showMovieNotPlayableLayer();
    }
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::showEntry(MySinglePic& pic, const FspLayerCacheEntry& entry, int64_t direction) {
    if (direction != 0 && m_view.photoLayer()) {
        // The type icon stays away while the pictures slide.
        m_markers.setHideTypeIconLayer(true);
        updateRatingAndTypeImages();
        m_chrome.possiblyHideCursor();
    }
    m_view.showPhotoLayer(entry.contents, entry.largeTargetRect, direction, &pic);
    applyLivePhotoCompensation(pic);
    if (!m_view.isSwipeAnimRunning()) {
        updateRatingAndTypeImages();
        m_chrome.possiblyHideCursor();
    }
    revalidateLoupeable(entry);
}

void FullScreenPreviewController::swipeEnded(bool finished, MySinglePic*) {
    m_markers.setHideTypeIconLayer(false);
    updateRatingAndTypeImages();
    if (m_livePhoto) {
        m_livePhoto->swipeEnded();
    }
}

void FullScreenPreviewController::enableLayerUpscaling() {
    if (!m_toggle.isPrevOpening() || !m_oldSelection || !m_view.photoLayer()) {
        return;
    }
    const QImage& shown = m_view.photoLayer()->contents;
    const bool placeholder =
        m_layerCache.layerCacheDictionaryForPic(*m_oldSelection).value_or(FspLayerCacheEntry{}).isTempMoviePreview;
    const QSizeF pixels = placeholder ? sourcePixels(*m_oldSelection, shown) : QSizeF(shown.size());
    FspLayerCacheEntry entry;
    entry.contents = shown;
    entry.isTempMoviePreview = placeholder;
    entry.largeTargetRect = targetRectFor(pixels, m_isUpscaleable);
    m_view.replacePhotoLayer(shown, entry.largeTargetRect);
    updateRatingAndTypeImages();
    // The loupe's lowest step follows the new size.
    revalidateLoupeable(entry);
}

void FullScreenPreviewController::changedPreviewType() {
    MySinglePic* pic = m_oldSelection;
    if (!m_toggle.isPrevOpening() || !pic || !pic->isRaw()) {
        return;
    }
    m_layerCache.updateCachesFor(*pic);
    m_doublePreventer = nullptr;
    changedPicSelectionCurrentIndex();
}

// --- Markers.

void FullScreenPreviewController::updateRatingAndTypeImages() {
    MySinglePic* pic = m_toggle.isPrevOpening() ? m_timeline->picSelection() : nullptr;
    const FspSettings settings = m_host.settings();
    FspMarkers::State state = m_markers.state();
    state.hideMode = settings.hideMarkersMode;
    m_markers.setState(state);
    if (!pic || m_isVqsFspShowing) {
        m_markers.updateRatingImages(FspMarkers::Rating::Neutral);
        m_markers.updateTypeImage({}, {});
        return;
    }
    m_markers.updateRatingImages(pic->isKeeper()     ? FspMarkers::Rating::Keeper
                                 : pic->isRejected() ? FspMarkers::Rating::Rejected
                                                     : FspMarkers::Rating::Neutral);
    updateTypeImage();
}

void FullScreenPreviewController::updateTypeImage() {
    MySinglePic* pic = m_toggle.isPrevOpening() ? m_timeline->picSelection() : nullptr;
    if (!pic || m_isVqsFspShowing) {
        m_markers.updateTypeImage({}, {});
        return;
    }
    const FspSettings settings = m_host.settings();
    FspMarkers::TypeIconInputs in;
    const MySinglePic* dependent = pic->bundleDependentImage();
    in.isMovie = pic->isMovie();
    in.hasDependent = dependent != nullptr;
    in.dependentIsMovie = dependent && dependent->isMovie();
    in.showsLocation = settings.showsLocationIcons && pic->location().hasBundleLocation();
    in.isLocatedApartFromItsTracks = pic->isLinkedToFolderTracks() && pic->locAddedByTrackKey().isEmpty();
    in.usesRawPlusJpgAlternativeDisplay = settings.rawPlusJpgAlternative;
    in.visualizeOverlaps = settings.visualizeOverlaps;
    if (in.dependentIsMovie && in.visualizeOverlaps) {
        in.hasOverlapPrev = pic->compoundLivePhotoPrev() != nullptr;
        in.hasOverlapNext = pic->compoundLivePhotoNext() != nullptr;
        const std::vector<MySinglePic*>& shown = m_timeline->source_filtered();
        in.overlapStatePrev = LivePhotoPairing::compoundLivePhotoStatePrevFor(*pic, shown);
        in.overlapStateNext = LivePhotoPairing::compoundLivePhotoStateNextFor(*pic, shown);
    }
    const std::shared_ptr<FspLayer>& photo = m_view.photoLayer();
    m_markers.updateTypeImage(in, photo ? photo->frame() : QRectF());
    if (m_shouldShowFileMissingLayer) {
        m_markers.showFileMissingLayer(m_host.isDarkMode(), m_chrome.pauseToolbar);
    } else {
        m_markers.hideFileMissingLayer();
    }
    m_view.setNeedsDisplay();
}

bool FullScreenPreviewController::rate(FspMarkers::Rating rating) {
    if (m_host.isVqsFspModeFront()) {
        return false;
    }
    MySinglePic* pic = m_timeline->picSelection();
    if (!m_toggle.isPrevOpening() || isOpenCloseAnimRunning() || !pic) {
        return true;
    }
    switch (rating) {
    case FspMarkers::Rating::Keeper:
        m_timeline->setKeeper(pic);
        break;
    case FspMarkers::Rating::Rejected:
        m_timeline->setRejected(pic);
        break;
    case FspMarkers::Rating::Neutral:
        m_timeline->setNeutral(pic);
        break;
    }
    // The badges are the rating's own (a blank badge flashed for a neutral rating stays its second); only the
    // type icon follows.
    m_markers.didRate(rating);
    updateTypeImage();
    return true;
}

bool FullScreenPreviewController::rateKeeper() { return rate(FspMarkers::Rating::Keeper); }
bool FullScreenPreviewController::rateNeutral() { return rate(FspMarkers::Rating::Neutral); }
bool FullScreenPreviewController::rateRejected() { return rate(FspMarkers::Rating::Rejected); }

bool FullScreenPreviewController::rateUp() {
    const MySinglePic* pic = m_timeline->picSelection();
    if (!pic || pic->isKeeper()) {
        return !m_host.isVqsFspModeFront();
    }
    return pic->isRejected() ? rateNeutral() : rateKeeper();
}

bool FullScreenPreviewController::rateDown() {
    const MySinglePic* pic = m_timeline->picSelection();
    if (!pic || pic->isRejected()) {
        return !m_host.isVqsFspModeFront();
    }
    return pic->isKeeper() ? rateNeutral() : rateRejected();
}

// --- Mouse, toolbar and cursor.

void FullScreenPreviewController::mouseMoved(const QPointF& location, bool isKeyWindow, bool commandHeld) {
    if (m_loupe.isOpen() && m_toggle.isPrevOpening() && isKeyWindow && !m_isVqsFspShowing) {
        // The loupe follows the mouse; the toolbar stays hidden meanwhile.
        loupeMoved(location, commandHeld);
        return;
    }
    m_chrome.areEventsBlocked = m_areEventsBlocked;
    m_chrome.isMouseMovedBlocked = m_isMouseMovedBlocked;
    m_chrome.mouseMoved(location, isKeyWindow && !m_isVqsFspShowing);
}

bool FullScreenPreviewController::isClickOnTypeIcon(const QPointF& location) const {
    const std::shared_ptr<FspLayer>& icon = m_markers.typeIconLayer();
    return icon && m_view.engine().contains(icon) && !icon->hidden && icon->frame().contains(location);
}

bool FullScreenPreviewController::isClickObscuredByUI(const QPointF& location) const {
    const std::shared_ptr<FspLayer>& icon = m_markers.typeIconLayer();
    const bool iconShown = icon && m_view.engine().contains(icon);
    return m_chrome.isClickObscuredByUI(location, iconShown ? std::optional<QRectF>(icon->frame()) : std::nullopt);
}

void FullScreenPreviewController::swipeStep(int64_t direction) {
    if (isOpenCloseAnimRunning() || !m_toggle.isPrevOpening() || m_isVqsFspShowing) {
        return;
    }
    m_swipeAnimDirection = direction;
    const bool random = m_timeline->isRandomModeEnabled() != 0;
    switch (direction) {
    case 1:
        m_timeline->selectNextThumb();
        break;
    case 2:
        m_timeline->selectPreviousThumb();
        break;
    case 3:
        random ? m_timeline->selectNextThumbDisablingRandom() : m_timeline->selectNextThumb();
        break;
    case 4:
        random ? m_timeline->selectPreviousThumbDisablingRandom() : m_timeline->selectPreviousThumb();
        break;
    default:
        break;
    }
    m_swipeAnimDirection = 0;
}

// --- What the preview shows.

FspFilterStatus::Facts FullScreenPreviewController::filterStatusFacts() const {
    FspFilterStatus::Facts facts;
    facts.filterOn = m_host.isFilterEnabledOrHasActiveFilterSelection();
    facts.filtersName = m_host.currentFiltersName();
    const PicSet& multi = m_timeline->multiSelectionNEW();
    facts.multiSelectionCount = static_cast<int64_t>(multi.size());
    facts.multiSelectionMediaType =
        FspFilterStatus::mediaTypeFor(std::vector<MySinglePic*>(multi.begin(), multi.end()));
    facts.gridSelectionModeFront = m_host.isVqsSelectionModeFront();
    facts.previewInFront = m_toggle.isPrevOpening();
    facts.anyVisible = !m_timeline->source_fsp().empty() && !isVisibleSelectionEmpty();
    facts.sidebarCollapsed = m_host.isSidebarOutOfSight();
    facts.openFoldersMediaWord = m_host.openFoldersMediaWord();
    return facts;
}

void FullScreenPreviewController::endMultiSelection() {
    if (!m_toggle.isPrevOpening() || isOpenCloseAnimRunning() || m_timeline->multiSelectionNEW().empty()) {
        return;
    }
    m_timelines.multiSelectionRemoveAll(*m_timeline, true);
    startTimelineFsp();
    const bool random = m_timeline->isRandomModeEnabled() != 0;
    if (random) {
        m_timeline->updateFspRandomSource();
    }
    m_markers.removeStatusLayers();
    m_filterStatus.showAllFilterState();
    if (random) {
        m_markers.setAddNextStatusLayer(true);
        m_markers.displayStatusWithImageAndString(
            2, platform::localized(QStringLiteral("slideshowState_mediaList_random")));
        m_markers.setAddNextStatusLayer(false);
    }
    m_view.setNeedsDisplay();
    m_center.post(notifications::kFullRefreshWithoutSelectionChange);
    m_center.post(notifications::kFspVqsEndedMultiSelection);
}

void FullScreenPreviewController::shownSourceRebuilt(bool filtersChanged) {
    if (!m_toggle.isPrevOpening() || m_toggle.isOpeneningOrClosing() || !filtersChanged) {
        return;
    }
    m_filterStatus.showFilterStatus();
}

// --- The empty-selection test.

bool FullScreenPreviewController::isVisibleSelectionEmpty() const {
    if (m_host.isVqsFspModeFront()) {
        return m_timeline->source_filtered().empty() && areFilteredAvailable();
    }
    if (m_host.isVqsSelectionModeFront()) {
        const MyTimeline* second = m_timelines.theTimelineView_2();
        return m_timelines.theTimelineView_1().source_filtered().empty() &&
               (!second || second->source_filtered().empty());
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
    // What moves or plays stops under the grid: swipes end, a Live Photo ends, the slideshow pauses.
    m_view.endSwipeAnims();
    if (m_livePhoto && m_livePhoto->isLivePhotoPlaying()) {
        m_livePhoto->endLifePhotoPlayback();
    }
    m_swipeAnimDirection = 0;
    pauseSlideShow();
    updateMovieThumbBeforeVqs();
    m_isVqsFspShowing = true;
    MySinglePic* pic = m_timeline->picSelection();
    if (pic) {
        validateIfSelectionWasFiltered(pic);
    }
    m_host.showGridInsidePreview(*m_timeline);
    m_view.setPhotoLayerHidden(true);
    m_host.previewStateChanged();
}

void FullScreenPreviewController::updateMovieThumbBeforeVqs() {
    if (!m_playback || !m_playback->isActivatedAndPlayable() || !m_playback->didChangeMainMoviePosition()) {
        return;
    }
    if (MySinglePic* pic = m_timeline->picSelection()) {
        const platform::MediaTime now = m_playback->currentTime();
        const bool chapter = !pic->chapterMovPosKey().isEmpty();
        platform::MediaTime actual = chapter ? pic->movChapterTime() : now;
        const QImage frame = m_playback->movieImageAtTime(actual, &actual);
        pic->setMovCurrentTime(chapter ? now : actual);
        if (!frame.isNull()) {
            pic->thumbs().updateThumb(frame);
        }
        pic->setDidMoviePositionChange(true);
        m_host.itemThumbChanged(*pic);
    }
    m_playback->clearDidChangeMainMoviePosition();
}

void FullScreenPreviewController::vqsDidEnd() {
    if (!m_isVqsFspShowing) {
        return;
    }
    m_isVqsFspShowing = false;
    m_view.setPhotoLayerHidden(false);
    m_host.previewStateChanged();
    m_host.setPrevUsesFastRedraw(true);
    // A countdown that ran behind the grid shows its seconds left again (its one-second timer keeps going).
    if (m_filterStatus.isCountdownRunning()) {
        m_filterStatus.fixAllAreFiltered();
    }
    // The grid may have moved the selection: the preview shows where it stands now.
    changedPicSelectionCurrentIndex();
    // A movie stopped for the grid stays stopped: nothing resumes it unless a slideshow was running.
    const bool movieStaysStopped =
        m_slidePauseState == 2 && !m_isSlideShowActive && showsMovie() && m_playback && !m_playback->isActivated();
    if ((m_timeline->source_fsp().empty() && m_toggle.isPrevOpening() && !m_host.isRestoreInProgress()) ||
        m_goingTo != 0) {
        later(0, &FullScreenPreviewController::fspCloseAll);
    } else if (!movieStaysStopped) {
        resumeSlideShow();
    }
}

void FullScreenPreviewController::windowDidBecomeKey() {
    if (!m_toggle.isPrevOpening() || !m_timeline->source_fsp().empty() || m_host.isRestoreInProgress() ||
        m_filterStatus.isCountdownRunning()) {
        return;
    }
    m_center.post(notifications::kChangedPicSelectionCurrentIndex);
    later(0, &FullScreenPreviewController::fspCloseAll);
}

void FullScreenPreviewController::windowDidResignMain() {
    if (m_toggle.isPrevOpening()) {
        m_chrome.hideToolbar();
    }
}

// --- The settings record.

FspSettingsRecord FullScreenPreviewController::restoreSettings() {
    if (m_livePhoto) {
        m_livePhoto->reallyEndLifePhotoPlayback();
    }
    FspSettingsRecord record;
    record.slideShowPlaying = stopAllWithoutStateLayer();
    record.isLoupeOpen = m_loupe.isOpen();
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
    m_preventMovieAutostart = record.tempHiddenPicInfosAtIndex >= 0;
    m_didSlideshowToggleFullscreen = record.didSlideshowToggleFullscreen;
    m_didQuickFspFSToggleFullscreen = record.didQuickFspFSToggleFullscreen;
    m_restoredRandomPlay = record.randomPlay;
    m_restoredRandomPeekStartIndex = record.randomPeekStartIndex;
    m_restoredPlayState = record.slideShowPlaying;
    m_restoredLoupeOpen = record.isLoupeOpen;
    if (record.isVqsFspShowing && record.slideShowPlaying != 0) {
        // The grid inside the preview comes back over it: the playback resumes when the grid closes.
        m_restoreSlideshowType = record.slideShowPlaying;
        m_slidePauseState = 3;
        m_restoredPlayState.reset();
    }
    // A preview open already has its order: it takes the random play now.
    if (m_timeline && m_timeline->hasFspBetweenAnimClearance()) {
        applyRestoredRandomPlay();
    }
}

void FullScreenPreviewController::resumeRestoredPlayback() {
    const std::optional<int64_t> playState = std::exchange(m_restoredPlayState, std::nullopt);
    if (std::exchange(m_restoredLoupeOpen, false)) {
        // The picture the loupe needs may still be on its way: the loupe opens once the item is loupeable.
        m_isLoupeTempHidden = true;
        updateLoupeAndUI();
    }
    if (playState && *playState != 0) {
        resumeSlideShowAfterRestoreWithType(*playState);
    }
}

void FullScreenPreviewController::applyRestoredRandomPlay() {
    const int64_t mode = std::exchange(m_restoredRandomPlay, 0);
    const std::optional<int64_t> peek = std::exchange(m_restoredRandomPeekStartIndex, std::nullopt);
    if (mode == 0) {
        return;
    }
    // The restored random order stays as it was: no new shuffle around the current item.
    if (m_timeline->isRandomModeEnabled() != mode) {
        m_timeline->enableRandomPlay(false);
        m_timeline->setIsRandomModeEnabled(static_cast<int>(mode));
    }
    m_timeline->updateFspRandomSource();
    const std::vector<MySinglePic*>& full = m_timelines.source_full();
    if (peek && *peek >= 0 && *peek < static_cast<int64_t>(full.size())) {
        m_timeline->setFspRandomPeekStart(full[static_cast<size_t>(*peek)]);
    }
    m_isJustRandomAfterRestore = m_timeline->isRandomModeEnabled() != 0;
}

// --- The loupe.

void FullScreenPreviewController::loupeChanged() {
    if (m_loupeChanged) {
        m_loupeChanged();
    }
}

void FullScreenPreviewController::fspCloseLoupeOrAll() {
    if (m_loupe.isOpen()) {
        closeLoupe();
        return;
    }
    fspCloseAll();
}

void FullScreenPreviewController::cancelOperation() {
    if (m_livePhoto && m_livePhoto->isLivePhotoPlaying() && !m_livePhoto->isLivePhotoEndingInProgress()) {
        m_livePhoto->endLifePhotoPlayback();
        return;
    }
    if (m_isSlideShowActive && m_didSlideshowToggleFullscreen && m_host.isMainWindowFullScreen()) {
        toggleSlideshow();
        return;
    }
    fspCloseLoupeOrAll();
}

QSizeF FullScreenPreviewController::currentFullSizeHighDPICorrected() const {
    if (!m_oldSelection) {
        return {};
    }
    QSizeF size(m_oldSelection->currentImage().groupImageWidth(), m_oldSelection->currentImage().groupImageHeight());
    if (size.isEmpty() && m_view.photoLayer()) {
        size = QSizeF(m_view.photoLayer()->contents.size());
    }
    // Halved on a high-density display, whatever its scale.
    return m_host.devicePixelRatio() > 1.0 ? size / 2.0 : size;
}

void FullScreenPreviewController::revalidateLoupeable(const FspLayerCacheEntry& entry) {
    if (m_isLoupeable) {
        m_isJustAltLoupeable = false;
    } else if (entry.isTempMoviePreview || entry.contents.isNull() || m_shouldShowFileMissingLayer || !m_oldSelection) {
        // A stand-in or the moved-file picture has nothing to magnify.
        m_isJustAltLoupeable = false;
    } else {
        const QSizeF pixels = sourcePixels(*m_oldSelection, entry.contents);
        m_isJustAltLoupeable =
            FspLoupe::isJustAltLoupeable(entry.largeTargetRect.size(), targetRectFor(pixels, false).size());
    }
    updateLoupeAndUI();
}

void FullScreenPreviewController::updateLoupeAndUI() {
    const bool loupeable = isStdOrAltLoupeable() && !m_isVqsFspShowing;
    if (m_loupe.isOpen() || m_isLoupeTempHidden) {
        if (!loupeable) {
            m_isLoupeTempHidden = true;
            closeLoupe();
        } else {
            m_isLoupeTempHidden = false;
            openLoupe();
            m_wasLoupeOpenedByTempHidden = true;
        }
    }
    loupeChanged();
}

void FullScreenPreviewController::toggleLoupe() {
    if (isOpenCloseAnimRunning() || !m_toggle.isPrevOpening() || !isStdOrAltLoupeable() || m_isVqsFspShowing) {
        return;
    }
    m_isLoupeTempHidden = false;
    m_loupe.forgetCursorHiding();
    if (m_loupe.isOpen()) {
        closeLoupe();
    } else {
        openLoupe();
    }
}

void FullScreenPreviewController::openLoupe() {
    hideLoupeSpinner();
    m_showsLoupePreviewOnly = false;
    const bool livePhotoPlays = m_livePhoto && m_livePhoto->isLivePhotoPlaying();
    if (!isStdOrAltLoupeable() || livePhotoPlays || !m_toggle.isPrevOpening() || m_isVqsFspShowing) {
        return;
    }
    m_wasLoupeOpenedByTempHidden = false;
    MySinglePic* pic = m_oldSelection ? &imageSourceFor(*m_oldSelection) : nullptr;
    const std::shared_ptr<FspLayer>& photo = m_view.photoLayer();
    if (!pic || !photo) {
        return;
    }
    // The enlargement kept after a Live Photo's preview goes before the loupe shows the still.
    if (m_compensationType == 2) {
        endLivePhotoCompensation(false);
    }
    MySinglePic* previousInFlight = m_loupeInThreadPic;
    m_chrome.hideToolbarInstantly();
    QImage image;
    if (pic->isMovie()) {
        // A playing movie shows its moving picture, else the still the preview shows.
        image = m_playerLayer && !m_moviePicture.isNull() ? m_moviePicture : photo->contents;
        m_loupeInThreadPic = nullptr;
    } else {
        image = loupeImagePreview(*pic);
    }
    if (!m_loupe.open(image, currentFullSizeHighDPICorrected(), m_isUpscaleable, m_host.isOptionKeyHeld())) {
        m_loupeInThreadPic = nullptr;
        loupeChanged();
        return;
    }
    if (m_loupeInThreadPic && m_loupeInThreadPic != previousInFlight) {
        updateLoupeImagePreview(*pic);
    } else if (!m_loupeInThreadPic) {
        hideLoupeSpinner();
        m_showsLoupePreviewOnly = pic->isRaw() && pic->isUnsupportedRaw();
    }
    loupeChanged();
}

void FullScreenPreviewController::closeLoupe() {
    const bool wasOpen = m_loupe.isOpen();
    m_loupe.close();
    m_loupeInThreadPic = nullptr;
    hideLoupeSpinner();
    m_showsLoupePreviewOnly = false;
    if (wasOpen) {
        m_chrome.possiblyHideCursor();
    }
    loupeChanged();
}

QImage FullScreenPreviewController::loupeImagePreview(MySinglePic& pic) {
    if (std::optional<QImage> cached = m_loupe.cachedImage(pic.uniqueString())) {
        m_loupeInThreadPic = nullptr;
        return *cached;
    }
    // The slideshow waits for the sharp picture.
    pauseSlideShow();
    m_loupeInThreadPic = &pic;
    // The shown picture, stretched to the full size until the full-size one arrives.
    const std::shared_ptr<FspLayer>& photo = m_view.photoLayer();
    return photo ? photo->contents : QImage();
}

void FullScreenPreviewController::updateLoupeImagePreview(MySinglePic& pic) {
    const uint64_t generation = ++m_loupeSpinnerGeneration;
    after(kLoupeSpinnerDelay, [this, generation] {
        if (generation == m_loupeSpinnerGeneration && m_loupeInThreadPic && m_loupe.isOpen()) {
            m_isLoupeSpinnerShown = true;
            loupeChanged();
        }
    });
    // Everything the decoding needs is read here; what it finds about the item is applied on the main thread.
    const FspImageRequest request = FspImageRequest::forLoupe(pic, viewPixels());
    std::weak_ptr<MySinglePic> weakPic = pic.weak_from_this();
    m_host.requestLoupeImage(request, [this, alive = std::weak_ptr<bool>(m_alive), weakPic,
                                       key = pic.uniqueString()](FspImageResult result) {
        if (const auto flag = alive.lock(); flag && *flag) {
            exchangePreviewPicWith(weakPic, key, result);
        }
    });
}

void FullScreenPreviewController::hideLoupeSpinner() {
    ++m_loupeSpinnerGeneration;
    if (std::exchange(m_isLoupeSpinnerShown, false)) {
        loupeChanged();
    }
}

void FullScreenPreviewController::exchangePreviewPicWith(const std::weak_ptr<MySinglePic>& weakPic, const QString& key,
                                                         const FspImageResult& result) {
    const std::shared_ptr<MySinglePic> pic = weakPic.lock();
    // Every answer ends the load: also a failed or cancelled one (the stretched preview then stays), and the slideshow
    // the load paused goes on.
    if (!pic || m_loupeInThreadPic == pic.get()) {
        m_loupeInThreadPic = nullptr;
    }
    hideLoupeSpinner();
    resumeSlideShow();
    if (!pic || !m_toggle.isPrevOpening()) {
        return;
    }
    result.applyTo(*pic);
    const bool shown = m_oldSelection && pic.get() == &imageSourceFor(*m_oldSelection);
    if (shown && pic->isRaw() && pic->isUnsupportedRaw() && m_loupe.isOpen()) {
        const QSizeF shownPixels = m_view.photoLayer()
                                       ? m_view.photoLayer()->frame().size() * std::max(1.0, m_host.devicePixelRatio())
                                       : QSizeF();
        const bool magnifies = !result.image.isNull() && (result.image.width() > shownPixels.width() + 1.0 ||
                                                          result.image.height() > shownPixels.height() + 1.0);
        if (!magnifies && m_isLoupeable) {
            // The embedded preview has no more pixels than shown: the loupe closes and says why.
            const bool reopened = m_wasLoupeOpenedByTempHidden;
            m_isLoupeable = false;
            m_isJustAltLoupeable = false;
            updateLoupeAndUI();
            if (!reopened) {
                m_isLoupeTempHidden = false;
            }
            m_markers.displayStatusWithString(platform::localized(QStringLiteral("slideshowLoupe_state_previewOnly")),
                                              3.0);
            m_view.setNeedsDisplay();
            return;
        }
        m_showsLoupePreviewOnly = true;
    }
    if (result.image.isNull()) {
        loupeChanged();
        return;
    }
    m_loupe.cacheImage(key, result.image);
    if (!m_loupe.isOpen()) {
        m_loupe.clearCache();
        return;
    }
    if (shown) {
        m_loupe.exchangeImage(result.image);
    }
    loupeChanged();
}

void FullScreenPreviewController::loupeMoved(const QPointF& location, bool command) {
    m_loupe.moved(location, command);
}

void FullScreenPreviewController::loupeDeltaed(const FspLoupe::Delta& delta) { m_loupe.deltaed(delta); }

void FullScreenPreviewController::changeLoupeSizeByKeys(double amount) {
    if (m_loupe.isOpen()) {
        m_loupe.changeSize(amount, nullptr, false);
    }
}

void FullScreenPreviewController::changeLoupeMagnificationByKeys(double amount) {
    if (m_loupe.isOpen()) {
        m_loupe.changeMagnification(amount, nullptr);
    }
}

void FullScreenPreviewController::smartMagnify(const QPointF& location) {
    const std::shared_ptr<FspLayer>& photo = m_view.photoLayer();
    if (!photo || !photo->frame().contains(location) || isOpenCloseAnimRunning() || m_isVqsFspShowing) {
        return;
    }
    if (isStdOrAltLoupeable() && m_isUpscaleable) {
        if (!m_loupe.isOpen() && m_host.settings().isUpscalingEnabled) {
            toggleLoupe();
        } else {
            m_host.toggleUpscaling();
        }
    } else if (m_isLoupeable) {
        toggleLoupe();
    } else if (m_isUpscaleable) {
        m_host.toggleUpscaling();
    }
}

// --- Removing and trashing.

void FullScreenPreviewController::noteKeyDown(uint64_t timestampMilliseconds) {
    m_lastKeyDownTime = m_keyClock.keyTime(timestampMilliseconds, m_clock.now());
    m_selectedPicIndexWhenMenuOpened = -1;
}

bool FullScreenPreviewController::noteTrashClick(uint64_t timestampMilliseconds) {
    noteKeyDown(timestampMilliseconds);
    return m_navEndSteady == 0.0 || m_lastKeyDownTime >= m_navEndSteady;
}

void FullScreenPreviewController::fileMenuWillOpen() {
    const std::vector<MySinglePic*>& filtered = m_timeline->source_filtered();
    const auto found = std::find(filtered.begin(), filtered.end(), m_timeline->picSelection());
    m_selectedPicIndexWhenMenuOpened =
        found == filtered.end() || !*found ? -1 : static_cast<int64_t>(found - filtered.begin());
}

bool FullScreenPreviewController::isTrashingBlockedForSafety() {
    FspSafetyRule::Inputs in;
    const std::vector<MySinglePic*>& filtered = m_timeline->source_filtered();
    const auto found = std::find(filtered.begin(), filtered.end(), m_timeline->picSelection());
    in.mainIndex = found == filtered.end() ? -1 : static_cast<int64_t>(found - filtered.begin());
    in.indexWhenMenuOpened = m_selectedPicIndexWhenMenuOpened;
    in.navEnd = m_navEndSteady;
    in.keyTime = m_lastKeyDownTime;
    bool menuUsed = false;
    const bool blocked = FspSafetyRule::isTrashingBlocked(in, menuUsed);
    if (menuUsed) {
        m_selectedPicIndexWhenMenuOpened = -1;
    }
    return blocked;
}

MySinglePic* FullScreenPreviewController::itemActedOn() const {
    if (!m_toggle.isPrevOpening() || m_toggle.isOpeneningOrClosing()) {
        return nullptr;
    }
    if (m_isVqsFspShowing) {
        MySinglePic* target = m_timeline->currentSelectionTarget();
        return target ? target : m_timeline->picSelection();
    }
    return m_timeline->picSelection();
}

void FullScreenPreviewController::updateSelectionAfterTrashingButBeforeRebuildingSource() {
    MySinglePic* pic = m_timeline->picSelection();
    if (!m_toggle.isPrevOpening() || !pic) {
        return;
    }
    const MyTimeline* second = m_timelines.theTimelineView_2();
    const bool singleShelf = m_timeline->isShelf() && second == m_timeline && second->source_shelf_full() &&
                             second->source_shelf_full()->size() == 1;
    const std::optional<PicSet>& start = m_timeline->source_fspStartMultiSelection();
    // A selection emptied here means the item was the last one shown: the preview closes, and the empty selection
    // is no filter hiding every item (no countdown that would switch the filters off).
    const bool ignoredBefore = std::exchange(m_ignoreNextEmptySelection, true);
    if (m_timelines.source_full().size() > 1 && !singleShelf && !(start && start->size() == 1)) {
        m_layerCache.updateCachesFor(*pic);
        m_chrome.possiblyHideToolbar();
        m_timeline->selectNextThumbAfterTrashingInFsp();
    } else {
        m_timelines.multiSelectionRemove(pic, *m_timeline, false);
        if (m_timeline->multiSelectionNEW().size() == 1) {
            m_timelines.multiSelectionRemoveAll(*m_timeline, false);
        }
        m_timelines.changeMainSelectionTo(nullptr, false, *m_timeline);
    }
    if (m_timeline->picSelection()) {
        m_ignoreNextEmptySelection = ignoredBefore;
        return;
    }
    // Nothing is left to show: the grid inside and the preview close. Until then the source rebuilt without the
    // item leaves the selection empty as well.
    m_view.removePhotoLayer();
    closeLoupe();
    if (m_isVqsFspShowing) {
        m_host.closeGridInsidePreview();
    }
    later(0, &FullScreenPreviewController::fspCloseAll);
}

// --- The slideshow.

void FullScreenPreviewController::scheduleSlideTimer(std::optional<double> seconds) {
    m_isSlideTimerRunning = true;
    const uint64_t generation = ++m_slideTimerGeneration;
    after(seconds.value_or(static_cast<double>(m_slideDuration)), [this, generation] {
        if (generation == m_slideTimerGeneration && m_isSlideTimerRunning) {
            slideTimerFired();
        }
    });
}

void FullScreenPreviewController::invalidateSlideTimer() {
    ++m_slideTimerGeneration;
    m_isSlideTimerRunning = false;
}

void FullScreenPreviewController::slideTimerFired() {
    m_isSlideTimerRunning = false;
    if (!m_isSlideShowActive || !m_toggle.isPrevOpening()) {
        return;
    }
    // The next slide in the preview's order (after the last one the first); the timer runs on unless a movie of
    // the slideshow with movies took over.
    scheduleSlideTimer();
    slideshowStep();
}

void FullScreenPreviewController::holdSlideTimerForLivePhoto() {
    if (m_isSlideShowActive && m_isSlideTimerRunning) {
        invalidateSlideTimer();
        scheduleSlideTimer(kLivePhotoSlideHoldSeconds);
    }
}

void FullScreenPreviewController::livePhotoCompensationChanged() {
    MySinglePic* pic = m_oldSelection;
    const MySinglePic* movie = pic ? pic->bundleDependentImage() : nullptr;
    if (!m_toggle.isPrevOpening() || !movie || !movie->isMovie() || movie->livePhotoPreviewDisplayWAType() < 2) {
        return;
    }
    // The item shows again, wrapped as the new choice wants it.
    endLivePhotoCompensation(false);
    m_layerCache.updateCachesFor(*pic);
    m_doublePreventer = nullptr;
    changedPicSelectionCurrentIndex();
}

void FullScreenPreviewController::resetSlideShowTimer() {
    if (m_isSlideShowActive && m_isSlideTimerRunning) {
        invalidateSlideTimer();
        scheduleSlideTimer();
    }
}

void FullScreenPreviewController::showSlideshowStatus(bool playing, bool stillsOnly) {
    // The kind the setting makes the default shows the plain play or stop status; the other kind names itself.
    if (stillsOnly == m_host.settings().slideshowPlaybackDefaultType) {
        m_markers.displayStatusOfType(playing ? 4 : 5);
    } else {
        m_markers.displayStatusWithImageAndString(
            playing ? 4 : 5, platform::localized(stillsOnly ? QStringLiteral("slideshowState_playback2")
                                                            : QStringLiteral("slideshowState_playback3")));
    }
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::updateSlideshowMarkers() {
    FspMarkers::State state = m_markers.state();
    if (state.isSlideShowActive != m_isSlideShowActive) {
        state.isSlideShowActive = m_isSlideShowActive;
        m_markers.setState(state);
        m_markers.updateLayerHiddenStates();
        m_view.setNeedsDisplay();
    }
    if (m_movieChanged) {
        m_movieChanged();
    }
}

void FullScreenPreviewController::disableDisplaySleep() {
    if (!m_isDisplaySleepDisabled && m_host.setDisplaySleepInhibited(true)) {
        m_isDisplaySleepDisabled = true;
    }
}

void FullScreenPreviewController::reenableDisplaySleep() {
    if (m_isDisplaySleepDisabled && m_host.setDisplaySleepInhibited(false)) {
        m_isDisplaySleepDisabled = false;
    }
}

void FullScreenPreviewController::appDidResignActive() { reenableDisplaySleep(); }

void FullScreenPreviewController::appDidBecomeActive() {
    if (!m_toggle.isPrevOpening()) {
        return;
    }
    const bool moviePlays = m_playback && m_playback->isMainMoviePlaying();
    if ((m_isSlideShowActive && m_isSlideTimerRunning) || moviePlays) {
        disableDisplaySleep();
    }
}

void FullScreenPreviewController::toggleSlideshow() {
    MySinglePic* pic = m_timeline->picSelection();
    if (isOpenCloseAnimRunning() || !m_toggle.isPrevOpening() || !pic || m_isVqsFspShowing) {
        return;
    }
    const FspSettings settings = m_host.settings();
    const bool shift = m_host.isShiftKeyHeld() || m_isRestoreShift;
    const size_t shown = m_timeline->source_currentFsp().size();
    const bool playableMovie = pic->isMovie() && m_playback && m_playback->isValidAnimation();
    if (shown == 1) {
        // One still shows nothing new; one movie plays in the slideshow with movies only.
        if (!pic->isMovie() || (!m_isSlideShowActive && !m_didSlideshowToggleFullscreen &&
                                FspSlideshow::isStillsOnlyKind(settings.slideshowPlaybackDefaultType, shift))) {
            return;
        }
    }
    if (!m_isSlideShowActive && settings.enterFullscreenForSlideshow == 1 && !m_host.isMainWindowFullScreen() &&
        !std::exchange(m_skipFullscreenForSlideshow, false)) {
        // Full screen first: the window's change starts the slideshow (or, when the window cannot change, the wait's
        // end does); the keys held now choose its kind.
        m_didSlideshowToggleFullscreen = true;
        m_slideshowFullscreenShift = shift;
        m_host.setMainWindowFullScreen(true);
        after(kFullScreenExitWaitMilliseconds / 1000.0, [this] {
            if (m_didSlideshowToggleFullscreen && !m_isSlideShowActive && !m_host.isMainWindowFullScreen()) {
                m_skipFullscreenForSlideshow = true;
                toggleSlideshow();
                m_skipFullscreenForSlideshow = false;
            }
        });
        return;
    }
    if (m_isSlideShowActive && m_isStillsSlideshow) {
        m_isStillsSlideshow = false;
        m_isSlideShowActive = false;
        m_resetDurationOnNextSlide = false;
        invalidateSlideTimer();
        showSlideshowStatus(false, true);
        reenableDisplaySleep();
        updateSlideshowMarkers();
        endFullscreenIfNeeded();
        return;
    }
    if (!m_isSlideShowActive) {
        m_isStillsSlideshow = FspSlideshow::isStillsOnlyKind(
            settings.slideshowPlaybackDefaultType, m_didSlideshowToggleFullscreen ? m_slideshowFullscreenShift : shift);
    }
    if (playableMovie && !m_isStillsSlideshow) {
        if (!m_isSlideShowActive) {
            // The movie plays to its end; the next slide follows it.
            m_isSlideShowActive = true;
            invalidateSlideTimer();
            showSlideshowStatus(true, false);
            m_playback->playMovie();
            disableDisplaySleep();
        } else {
            m_isSlideShowActive = false;
            invalidateSlideTimer();
            showSlideshowStatus(false, false);
            m_playback->stopMovie();
            reenableDisplaySleep();
            endFullscreenIfNeeded();
        }
        updateSlideshowMarkers();
        return;
    }
    if (!m_isSlideShowActive) {
        if (shown == 1) {
            m_isStillsSlideshow = false;
            return;
        }
        m_isSlideShowActive = true;
        showSlideshowStatus(true, m_isStillsSlideshow);
        m_resetDurationOnNextSlide = false;
        if (!m_isSlideTimerRunning) {
            scheduleSlideTimer();
        }
        updateSlideshowMarkers();
        disableDisplaySleep();
        return;
    }
    endSlideShow();
    updateSlideshowMarkers();
    m_isStillsSlideshow = false;
    endFullscreenIfNeeded();
}

void FullScreenPreviewController::endSlideShow() {
    if (m_isSlideShowActive) {
        showSlideshowStatus(false, m_isStillsSlideshow);
    }
    m_isSlideShowActive = false;
    m_resetDurationOnNextSlide = false;
    invalidateSlideTimer();
    reenableDisplaySleep();
}

void FullScreenPreviewController::endFullscreenIfNeeded() {
    if (m_isSlideShowActive || !m_didSlideshowToggleFullscreen) {
        return;
    }
    // Option held at the stop keeps full screen.
    if (m_host.isOptionKeyHeld()) {
        return;
    }
    m_didSlideshowToggleFullscreen = false;
    after(0.01, [this] {
        if (m_host.isMainWindowFullScreen()) {
            m_host.setMainWindowFullScreen(false);
        }
    });
}

void FullScreenPreviewController::slideshowMovieEnded() {
    // A slideshow whose slide timer runs goes on by it; one that waited for this movie goes on now.
    if (!m_isSlideShowActive || m_isSlideTimerRunning || !m_toggle.isPrevOpening()) {
        return;
    }
    if (m_timeline->source_currentFsp().size() == 1) {
        // The only item: the movie shows again from where it starts and plays once more. A stills-only slideshow
        // does not play it, so its slides go on by the timer (items that join later are stepped to).
        m_isLooped = true;
        m_doublePreventer = nullptr;
        changedPicSelectionCurrentIndex();
        if (m_isStillsSlideshow && m_isSlideShowActive && !m_isSlideTimerRunning) {
            scheduleSlideTimer();
        }
        return;
    }
    scheduleSlideTimer();
    slideshowStep();
}

void FullScreenPreviewController::toggleIndependentMoviePlayback() {
    if (!m_playback || !m_toggle.isPrevOpening() || isOpenCloseAnimRunning()) {
        return;
    }
    if (m_playback->isMainMoviePlaying()) {
        m_playback->togglePlay();
        showIndependentPlaybackStatus(false);
        updatePlayingMarkers();
        // A slideshow the movie held goes on with a full slide.
        if (m_isSlideShowActive) {
            invalidateSlideTimer();
            scheduleSlideTimer();
        }
        return;
    }
    if (!m_playback->isIndependentMoviePlaybackPossible()) {
        return;
    }
    // The movie plays to its end before a slideshow goes on.
    invalidateSlideTimer();
    m_movieActivationStartTime.reset();
    m_currentTimeCache = platform::MediaTime::invalid();
    m_playback->togglePlay();
    showIndependentPlaybackStatus(true);
}

void FullScreenPreviewController::showIndependentPlaybackStatus(bool playing) {
    m_markers.displayStatusWithImageAndString(playing ? 4 : 5,
                                              platform::localized(QStringLiteral("slideshowState_playback1")));
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::movieCouldNotPlay() {
    showMovieNotPlayableLayer();
    if (m_isSlideShowActive) {
        // The slideshow goes on past the movie after a slide's duration.
        if (!m_isSlideTimerRunning) {
            scheduleSlideTimer();
        }
    } else {
        showIndependentPlaybackStatus(false);
    }
    updatePlayingMarkers();
}

void FullScreenPreviewController::pauseSlideShow() {
    if (m_isSlideTimerRunning) {
        invalidateSlideTimer();
        m_slidePauseState = 1;
    } else if (m_playback && showsMovie() && m_playback->isMainMoviePlaying()) {
        m_playback->stopMovie();
        m_slidePauseState = 2;
    }
    reenableDisplaySleep();
}

void FullScreenPreviewController::resumeSlideShow() {
    if (m_slidePauseState != 0 && !m_timeline->source_currentFsp().empty()) {
        if (m_slidePauseState == 3) {
            m_slidePauseState = 0;
            resumeSlideShowAfterRestoreWithType(std::exchange(m_restoreSlideshowType, 0));
            return;
        }
        if (m_slidePauseState == 2 && m_playback && showsMovie() && m_playback->isValidAnimation()) {
            m_playback->playMovie();
        }
        if (m_slidePauseState == 1 && m_isSlideShowActive && !m_isSlideTimerRunning) {
            scheduleSlideTimer();
        }
        disableDisplaySleep();
    }
    m_slidePauseState = 0;
}

void FullScreenPreviewController::durationUp() {
    if (!isOpenCloseAnimRunning()) {
        setSlideDuration(FspSlideshow::durationUp(m_slideDuration));
    }
}

void FullScreenPreviewController::durationDown() {
    if (!isOpenCloseAnimRunning()) {
        setSlideDuration(FspSlideshow::durationDown(m_slideDuration));
    }
}

void FullScreenPreviewController::setSlideDuration(int64_t seconds) {
    m_slideDuration = FspSlideshow::clampedDuration(seconds);
    m_host.storeSlideDuration(m_slideDuration);
    // The new duration applies from the next slide on.
    m_resetDurationOnNextSlide = true;
    m_markers.setSlideDuration(m_slideDuration);
    if (m_toggle.isPrevOpening()) {
        m_markers.displayStatusOfType(6);
        m_view.setNeedsDisplay();
    }
    if (m_movieChanged) {
        m_movieChanged();
    }
}

int64_t FullScreenPreviewController::stopAllWithoutStateLayer() {
    invalidateSlideTimer();
    const bool moviePlays = (m_playback && showsMovie() && m_playback->isMainMoviePlaying()) || m_slidePauseState == 2;
    const int64_t state = FspSlideshow::playState(m_isSlideShowActive, m_isStillsSlideshow, moviePlays);
    if (m_playback && showsMovie() && m_playback->isMainMoviePlaying()) {
        m_playback->stopMovie();
    }
    m_resetDurationOnNextSlide = false;
    m_isSlideShowActive = false;
    m_isStillsSlideshow = false;
    reenableDisplaySleep();
    updateSlideshowMarkers();
    return state;
}

void FullScreenPreviewController::resumeSlideShowAfterRestoreWithType(int64_t playState) {
    const bool defaultStills = m_host.settings().slideshowPlaybackDefaultType;
    const auto start = [this](bool asShift) {
        m_isRestoreShift = asShift;
        m_skipFullscreenForSlideshow = true;
        toggleSlideshow();
        m_skipFullscreenForSlideshow = false;
        m_isRestoreShift = false;
    };
    switch (playState) {
    case FspSlideshow::kStillsOnly:
    case FspSlideshow::kStillsOnlyWithMovieAlone:
        start(!defaultStills);
        break;
    case FspSlideshow::kWithMovies:
        start(defaultStills);
        break;
    default:
        break;
    }
    if ((playState == FspSlideshow::kMovieAlone || playState == FspSlideshow::kStillsOnlyWithMovieAlone) &&
        m_playback && showsMovie()) {
        toggleIndependentMoviePlayback();
    }
}

void FullScreenPreviewController::toggleRandomPlay() {
    if (isOpenCloseAnimRunning() || !m_toggle.isPrevOpening()) {
        return;
    }
    if (m_needsSpecialListViewOrder) {
        // With the list's order the command cycles: date order, shuffled, the list's order.
        switch (m_timeline->isRandomModeEnabled()) {
        case 0:
            m_timeline->enableRandomPlay(true);
            break;
        case 1:
            m_timeline->setIsRandomModeEnabled(2);
            break;
        default:
            m_timeline->disableRandomPlay();
            break;
        }
        const int mode = m_timeline->isRandomModeEnabled();
        m_markers.displayStatusWithImageAndString(
            mode == 0 ? 3 : 2, platform::localized(mode == 0   ? QStringLiteral("slideshowState_mediaList_chrono")
                                                   : mode == 1 ? QStringLiteral("slideshowState_mediaList_random")
                                                               : QStringLiteral("slideshowState_mediaList_sorted")));
        m_view.setNeedsDisplay();
        return;
    }
    if (m_timeline->isRandomModeEnabled() == 0) {
        m_timeline->enableRandomPlay(true);
        m_markers.displayStatusOfType(2);
    } else {
        m_timeline->disableRandomPlay();
        m_markers.displayStatusOfType(3);
    }
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::clearRandomSource() {
    if (isOpenCloseAnimRunning() || !m_toggle.isPrevOpening()) {
        return;
    }
    // Always ends in random order, with a new shuffle.
    if (m_timeline->isRandomModeEnabled() != 0) {
        m_timeline->disableRandomPlay();
    }
    m_timelines.clearRandomSource();
    m_timeline->enableRandomPlay(true);
    if (m_needsSpecialListViewOrder) {
        // Beside the list's own order the status names which of the three orders is in force.
        m_markers.displayStatusWithImageAndString(
            2, platform::localized(QStringLiteral("slideshowState_mediaList_random")));
    } else {
        m_markers.displayStatusOfType(2);
    }
    m_view.setNeedsDisplay();
}

// --- The information overlay.

void FullScreenPreviewController::displayPicInfoLayer() {
    if (!m_toggle.isPrevOpening() || isVisibleSelectionEmpty() || !picInfoItem()) {
        return;
    }
    m_markers.dropForceRatingLayer();
    m_isPicInfoLayerVisible = true;
    FspMarkers::State state = m_markers.state();
    state.isPicInfoLayerVisible = true;
    m_markers.setState(state);
    m_markers.showInfoLayer(m_infoContent ? m_infoContent() : QImage());
    m_picInfoOpenType = m_isVqsFspShowing ? 1 : 0;
    if (m_picInfoOpenType == 0) {
        // The overlay shows the item's markers even where the user hides them.
        m_markers.showHiddenMarkersForInfo();
    }
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::hidePicInfoLayer() {
    if (!m_isPicInfoLayerVisible) {
        return;
    }
    m_markers.hideInfoLayerWithDuration(kInfoHideSeconds);
    infoLayerGone();
}

void FullScreenPreviewController::infoLayerGone() {
    if (!std::exchange(m_isPicInfoLayerVisible, false)) {
        return;
    }
    // Over the grid inside the preview the picture's markers were left alone.
    if (m_picInfoOpenType == 0) {
        m_markers.rehideMarkersAfterInfo();
    }
    m_view.setNeedsDisplay();
}

void FullScreenPreviewController::refreshPicInfoLayerIfVisible() {
    if (m_isPicInfoLayerVisible) {
        displayPicInfoLayer();
    }
}

MySinglePic* FullScreenPreviewController::picInfoItem() const {
    if (!m_toggle.isPrevOpening()) {
        return nullptr;
    }
    if (m_isVqsFspShowing) {
        MySinglePic* target = m_timeline->currentSelectionTarget();
        return target ? target : m_timeline->picSelection();
    }
    return m_oldSelection;
}

QString FullScreenPreviewController::currentSlideCountString() const {
    const std::vector<MySinglePic*>& source = m_timeline->source_currentFsp();
    const auto found = std::find(source.begin(), source.end(), picInfoItem());
    if (found == source.end() || !picInfoItem()) {
        return platform::localized(QStringLiteral("slideshowState_filtered"));
    }
    const QLocale locale = QLocale::system();
    return QStringLiteral("%1 / %2").arg(locale.toString(static_cast<qlonglong>(found - source.begin() + 1)),
                                         locale.toString(static_cast<qlonglong>(source.size())));
}

QString FullScreenPreviewController::currentSlideshowStateString() const {
    QStringList parts;
    const QString filters = m_host.currentFiltersName();
    if (!filters.isEmpty()) {
        parts << filters;
    }
    if (!m_timeline->multiSelectionNEW().empty()) {
        parts << platform::localized(QStringLiteral("slideshowState_selection"));
    }
    // The order: shuffled, the list's own, or (beside a list that has an order of its own) the dates'.
    const int mode = m_timeline->isRandomModeEnabled();
    if (mode == 1 && m_timelines.source_full_random()) {
        parts << platform::localized(QStringLiteral("slideshowState_random"));
    } else if (mode == 2) {
        parts << platform::localized(QStringLiteral("slideshowState_sorted"));
    } else if (mode == 0 && m_needsSpecialListViewOrder) {
        parts << platform::localized(QStringLiteral("slideshowState_chrono"));
    }
    return parts.isEmpty() ? QString() : QStringLiteral("( %1 )").arg(parts.join(QStringLiteral(", ")));
}
