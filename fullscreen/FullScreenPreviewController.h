#pragma once

#include "fullscreen/layers/FspChrome.h"
#include "fullscreen/FspFilterStatus.h"
#include "fullscreen/FspHost.h"
#include "fullscreen/layers/FspLayerCache.h"
#include "fullscreen/layers/FspLayers.h"
#include "fullscreen/loupe/FspLoupe.h"
#include "fullscreen/layers/FspMarkers.h"
#include "fullscreen/FspPreView.h"
#include "fullscreen/FspSafetyRule.h"
#include "fullscreen/FspSettingsRecord.h"
#include "fullscreen/FspToggle.h"
#include "fullscreen/movie/LivePhotoTiming.h"

#include "media/SplitType.h"
#include "platform/MediaTime.h"
#include "platform/NotificationCenter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class LivePhotoPlayback;
class MovieEngine;
class MoviePlayback;
class MoviePlayer;
class MySinglePic;
class MyTimeline;
class MyTimelinesController;

// The full-screen preview: it shows the main item of one timeline (the preview's timeline) over the main window,
// one item at a time, opening with a zoom out of the item's place and closing with a shrink back into the place
// of the item it closes on. It keeps no selection of its own: stepping asks the timeline to move its selection,
// and the preview follows the timeline's "changedPicSelectionCurrentIndex". Requests to open or close during an
// animation are remembered once and replayed after it. Without a display: the host gives it the window, the view
// model (FspPreView) its layers. Main thread only; one per application.
class FullScreenPreviewController {
public:
    // The toolbar's width in points.
    static constexpr double kToolbarWidth = 420.0;
    // Where the preview opened from and where a closing goes: the main navigation's tags.
    enum Origin : int64_t { kNone = 0, kTimelines = 1, kMap = 2, kGrid = 3, kList = 4 };

    FullScreenPreviewController(FspHost& host, MyTimelinesController& timelines, const FspClock& clock,
                                platform::NotificationCenter& center = platform::NotificationCenter::main());
    // Stops observing and drops pending work: nothing reaches a controller that is gone.
    ~FullScreenPreviewController();
    FullScreenPreviewController(const FullScreenPreviewController&) = delete;
    FullScreenPreviewController& operator=(const FullScreenPreviewController&) = delete;

    // --- Opening and closing.
    // The application's opener: the timeline's main item opens from the origin's view.
    void togglePreviewOriginatingFrom(int64_t origin, MyTimeline& timeline);
    // Every other request: closes an open preview, opens a closed one.
    void togglePreview();
    // Closes the preview (after the opening when one runs).
    void fspCloseAll();
    // Escape and double clicks: an open loupe closes first.
    void fspCloseLoupeOrAll();
    // Escape: a playing Live Photo ends first, then a slideshow that took the window into full screen stops (and
    // leaves full screen), and only then the loupe or the preview closes.
    void cancelOperation();
    // The main navigation's segment chosen while the preview is in front: the closing returns there.
    void setGoingTo(int64_t tag) { m_goingTo = tag; }

    // --- The window's full screen.
    // With "shouldEnterFullscreenForSlideshow" 2 the preview takes the window into full screen when its opening
    // ends (the opening and the closing then show no zoom) and a closing first takes it out again, going on once the
    // window has left full screen. The window's changes while the preview is in front keep the toolbar and the
    // cursor out of the way.
    void windowWillEnterFullScreen();
    void windowDidEnterFullScreen();
    // Leaving starts as entering does.
    void windowWillExitFullScreen();
    void windowDidExitFullScreen();
    [[nodiscard]] bool didQuickFspFSToggleFullscreen() const { return m_didQuickFspFSToggleFullscreen; }
    [[nodiscard]] bool didSlideshowToggleFullscreen() const { return m_didSlideshowToggleFullscreen; }
    // A closing waits for the window to leave full screen at most this long.
    static constexpr int kFullScreenExitWaitMilliseconds = 2000;

    // --- Stepping in the preview's order (nothing while an opening or closing runs).
    void nextThumb();
    void prevThumb();
    void nextThumbDisablingRandom();
    void prevThumbDisablingRandom();
    // A swipe gesture: 1 (towards the next item) and 2 (previous) step in the preview's order with the picture
    // sliding sideways, 3 (next) and 4 (previous) slide vertically and step without the random order.
    void swipeStep(int64_t direction);
    // The direction the next replacement swipes in (read once, then 0).
    void setSwipeAnimDirection(int64_t direction) { m_swipeAnimDirection = direction; }
    [[nodiscard]] int64_t swipeAnimDirection() const { return m_swipeAnimDirection; }

    // --- Ratings of the shown item (nothing while opening or closing; false: the grid inside is in front and
    // rates its own item).
    bool rateKeeper();
    bool rateNeutral();
    bool rateRejected();
    bool rateUp();
    bool rateDown();

    // --- The loupe: a magnifier over the photo that follows the mouse (40 % to 500 % of the full size). It opens
    // over an item that has more pixels than shown (loupeable), or whose picture is enlarged at most five times (just
    // alt loupeable); the full-size picture is decoded on the image queue while the shown one stands in stretched.
    [[nodiscard]] FspLoupe& loupe() { return m_loupe; }
    [[nodiscard]] const FspLoupe& loupe() const { return m_loupe; }
    [[nodiscard]] bool isLoupeOpen() const { return m_loupe.isOpen(); }
    [[nodiscard]] bool isStdOrAltLoupeable() const { return m_isLoupeable || m_isJustAltLoupeable; }
    [[nodiscard]] bool isJustAltLoupeable() const { return m_isJustAltLoupeable; }
    [[nodiscard]] bool isLoupeTempHidden() const { return m_isLoupeTempHidden; }
    // The loupe command (toolbar, menu): opens or closes; nothing during an opening or closing or for an item the
    // loupe cannot show.
    void toggleLoupe();
    // Builds (or rebuilds) the loupe for the shown item.
    void openLoupe();
    void closeLoupe();
    // The mouse moved with the loupe open; Command (Ctrl) pins its frame.
    void loupeMoved(const QPointF& location, bool command);
    // Scrolling and pinching while the loupe is open (a movie's scroll with Control scrubs instead).
    void loupeDeltaed(const FspLoupe::Delta& delta);
    // The size keys (±100 points) and the magnification keys (±1 step), only while the loupe is open.
    void changeLoupeSizeByKeys(double amount);
    void changeLoupeMagnificationByKeys(double amount);
    // A smart-magnify gesture (a double tap with two fingers) at a point of the preview.
    void smartMagnify(const QPointF& location);
    // The loupe's spinner shows (its full-size picture takes longer than 0.35 s) and its preview-only badge (a RAW
    // file the loupe shows by its embedded preview).
    [[nodiscard]] bool isLoupeSpinnerShown() const { return m_isLoupeSpinnerShown; }
    [[nodiscard]] bool showsLoupePreviewOnly() const { return m_showsLoupePreviewOnly; }
    // The loupe, its badges or the loupe and scaling buttons changed.
    void setLoupeChangedHandler(std::function<void()> handler) { m_loupeChanged = std::move(handler); }
    // Opens or closes the loupe again after the item's loupeability changed.
    void updateLoupeAndUI();
    static constexpr double kLoupeSpinnerDelay = 0.35;

    // --- The slideshow: the items of the preview's order in turn, each for the slide duration; in the slideshow with
    // movies a playable movie plays to its end instead. Shift chooses the other kind than "slideshowPlaybackDefaultType"
    // makes the default. While it runs (or a movie plays) the display is kept awake.
    void toggleSlideshow();
    void endSlideShow();
    [[nodiscard]] bool isSlideShowActive() const { return m_isSlideShowActive; }
    [[nodiscard]] bool isStillsSlideshow() const { return m_isStillsSlideshow; }
    [[nodiscard]] bool isSlideTimerRunning() const { return m_isSlideTimerRunning; }
    // Sheets, the loupe's loading and removing or trashing suspend the slideshow (pause state 1: the slide timer
    // stopped, 2: the movie stopped) and continue it.
    void pauseSlideShow();
    void resumeSlideShow();
    [[nodiscard]] int64_t slidePauseState() const { return m_slidePauseState; }
    // A manual step gives the next slide a full interval.
    void resetSlideShowTimer();
    // "livePhotoPreviewCompensationType" changed: a shown Live Photo whose movie is framed differently shows again
    // with the new choice.
    void livePhotoCompensationChanged();
    // The slide duration: its buttons and keys (the ladder 1 ... 10, 15 ... 60, 70, 80, 90) and the digit keys.
    void durationUp();
    void durationDown();
    void setSlideDuration(int64_t seconds);
    [[nodiscard]] int64_t slideDuration() const { return m_slideDuration; }
    // Stops everything that plays and answers what played (FspSlideshow::PlayState), for the saved state.
    int64_t stopAllWithoutStateLayer();
    void resumeSlideShowAfterRestoreWithType(int64_t playState);
    // The random order of the preview (the timeline's shuffle), and a new shuffle.
    void toggleRandomPlay();
    void clearRandomSource();
    [[nodiscard]] bool isDisplaySleepDisabled() const { return m_isDisplaySleepDisabled; }
    // The application went to the background: the display may sleep; back in front, it is kept awake again while a
    // slideshow's timer runs or a movie plays.
    void appDidResignActive();
    void appDidBecomeActive();

    // --- The information overlay: shown while "i" is held, composed again for every item shown meanwhile.
    void displayPicInfoLayer();
    void hidePicInfoLayer();
    void refreshPicInfoLayerIfVisible();
    [[nodiscard]] bool isPicInfoLayerVisible() const { return m_isPicInfoLayerVisible; }
    // The item the overlay shows: the grid's target while the grid inside the preview shows, else the shown item.
    [[nodiscard]] MySinglePic* picInfoItem() const;
    // The counter ("3 / 120", or "slideshowState_filtered" for an item the preview's source does not hold) and the
    // state before it ("( random )"; empty when there is nothing to say).
    [[nodiscard]] QString currentSlideCountString() const;
    [[nodiscard]] QString currentSlideshowStateString() const;
    // The overlay's picture for the item it shows (`picInfoItem`), composed anew each time it is shown.
    void setInfoContentHandler(std::function<QImage()> handler) { m_infoContent = std::move(handler); }

    // --- Removing and trashing the shown item.
    // A key was pressed or repeated (its window-system time stamp, 0 when it has none): the safety rule's key time;
    // a key also ends what the File menu's opening remembered.
    void noteKeyDown(uint64_t timestampMilliseconds);
    // A click on the toolbar's Trash button: its time counts as the command's (as a key's would); false when it was
    // made before the shown item arrived (the click is then ignored).
    [[nodiscard]] bool noteTrashClick(uint64_t timestampMilliseconds);
    // The upscaling setting as the toolbar's scaling button shows it.
    [[nodiscard]] bool isUpscalingEnabled() const { return m_host.settings().isUpscalingEnabled; }
    // The File menu opened while the item is shown: a Trash command chosen from it is never refused.
    void fileMenuWillOpen();
    // Whether a Trash command given now must be ignored: its key was pressed before the shown item arrived.
    [[nodiscard]] bool isTrashingBlockedForSafety();
    // The shown item leaves (moved to the Trash or removed), before the source is rebuilt without it: the preview
    // steps to the next item of its order, or closes when nothing is left to show.
    void updateSelectionAfterTrashingButBeforeRebuildingSource();
    // The item the remove and Trash commands act on: the grid's targeted item while the grid inside the preview is
    // in front, else the shown item; none while the preview is not in front.
    [[nodiscard]] MySinglePic* itemActedOn() const;

    // --- The mouse, the toolbar and the cursor.
    void mouseMoved(const QPointF& location, bool isKeyWindow = true, bool commandHeld = false);
    [[nodiscard]] FspChrome& chrome() { return m_chrome; }
    [[nodiscard]] FspMarkers& markers() { return m_markers; }
    [[nodiscard]] bool isClickObscuredByUI(const QPointF& location) const;
    // The location lies on the shown type icon.
    [[nodiscard]] bool isClickOnTypeIcon(const QPointF& location) const;

    // --- Pictures.
    // The preview type of an item: the full image, or for a RAW file as the settings and the camera table say.
    [[nodiscard]] int64_t previewTypeForPic(const MySinglePic& pic) const;
    // The upscaling setting changed: the shown picture is fitted again.
    void enableLayerUpscaling();
    // The RAW preview type changed: a shown RAW file is shown again with the new type.
    void changedPreviewType();
    [[nodiscard]] bool isLoupeable() const { return m_isLoupeable; }
    [[nodiscard]] bool isUpscaleable() const { return m_isUpscaleable; }

    // --- The grid inside the preview.
    // Opens it over the preview (or closes it when it shows); the host shows the grid.
    void showVQSPreviewFspOnly();
    // The grid closed: the preview shows its main item again, or closes when nothing is left to show.
    void vqsDidEnd();
    // A playable movie whose position the user changed takes the frame there as its thumbnail (the chapter's frame
    // when it has a chapter), so that the grid and the previews bar show the movie where it was left.
    void updateMovieThumbBeforeVqs();
    [[nodiscard]] bool isVqsFspShowing() const { return m_isVqsFspShowing; }

    // --- The window's keyboard and main status while the preview is in front.
    // The window takes the keyboard again: a preview left with nothing to show (its items went while the window was
    // in the background) closes on the next pass, unless a state is being restored or the all-filtered countdown
    // runs (the countdown decides then).
    void windowDidBecomeKey();
    // The window is no longer the main one: the toolbar goes.
    void windowDidResignMain();
    // The next opening ends with the grid inside (a restored state had it in front).
    void setShowsGridWhenOpened(bool show) { m_showsGridWhenOpened = show; }

    // --- State.
    [[nodiscard]] bool isPrevOpening() const { return m_toggle.isPrevOpening(); }
    [[nodiscard]] bool isOpeneningOrClosing() const { return m_toggle.isOpeneningOrClosing(); }
    [[nodiscard]] bool keepIsAnyPrevOpeningAlive() const { return m_keepIsAnyPrevOpeningAlive; }
    // A quit asked for while the preview shrinks back: held until the closing has ended, then the preview asks the
    // application to terminate. Answers whether it was held (false when no closing runs).
    bool holdQuitUntilClosed();
    [[nodiscard]] bool isFspQuitting() const { return m_isFspQuitting; }
    // Events are held back (the opening runs) or the timeline's full-screen order is not in force.
    [[nodiscard]] bool isOpenCloseAnimRunning() const;
    [[nodiscard]] const FspToggle& toggle() const { return m_toggle; }
    [[nodiscard]] int64_t originatingFrom() const { return m_originatingFrom; }
    // Opened from the list: it shows only the list's items; it steps in the list's order.
    [[nodiscard]] bool isLimitedFromListView() const { return m_isLimitedFromListView; }
    [[nodiscard]] bool needsSpecialListViewOrder() const { return m_needsSpecialListViewOrder; }
    // The list's items in its order while either holds; none otherwise (the timeline's order applies).
    [[nodiscard]] std::optional<std::vector<MySinglePic*>> limitedSource() const;
    [[nodiscard]] MyTimeline* theTimelineView() const { return m_timeline; }
    [[nodiscard]] MySinglePic* oldSelection() const { return m_oldSelection; }
    [[nodiscard]] FspPreView& view() { return m_view; }
    [[nodiscard]] FspLayerCache& layerCache() { return m_layerCache; }
    [[nodiscard]] bool skipNextSelectionChange() const { return m_skipNextSelectionChange; }
    void setSkipNextSelectionChange(bool skip) { m_skipNextSelectionChange = skip; }
    void setIgnoreNextIndexChange(bool ignore) { m_ignoreNextIndexChange = ignore; }
    // The missing-file box is shown over the item (its picture could not be made).
    [[nodiscard]] bool shouldShowFileMissingLayer() const { return m_shouldShowFileMissingLayer; }
    // The text under the picture of a movie that cannot be played.
    void showMovieNotPlayableLayer();
    // The light or dark appearance changed: a shown missing-file box or not-playable text is drawn again in it.
    void refreshTopBgAppearance();
    // The faded thumbnail a missing file shows: the item's (or its pair's main item's) thumbnail fitted into a
    // square of `side` points at 0.15 opacity.
    [[nodiscard]] static QImage movedErrorImage(const QImage& thumbnail, double side);
    // The movie player (none: movies show as stills).
    void setMoviePlayer(MoviePlayer* player) { m_player = player; }
    // Movies play through the engine: the preview's playback is made over it and becomes the movie player.
    void setMovieEngine(MovieEngine& engine);
    // The shown movie's playback; none without an engine.
    [[nodiscard]] MoviePlayback* moviePlayback() const { return m_playback.get(); }
    // The engine shows another frame: the moving picture over the still follows.
    void setMoviePicture(const QImage& picture);
    // What the movie's controls show changed (the scrubber, the times, playing or not, a movie or a still shown).
    void setMovieChangedHandler(std::function<void()> handler) { m_movieChanged = std::move(handler); }
    // The layer that shows the moving picture over the still; none while the still shows.
    [[nodiscard]] const std::shared_ptr<FspLayer>& playerLayer() const { return m_playerLayer; }
    // The shown item is a movie (the toolbar takes its movie layout).
    [[nodiscard]] bool showsMovie() const;
    // A text in a status box over the preview (a speed, a position saved ...).
    void displayStatusText(const QString& text);
    // Live Photos play through two engines of their own: the short preview on arrival and the full playback.
    void setLivePhotoEngines(MovieEngine& preview, MovieEngine& full);
    [[nodiscard]] LivePhotoPlayback* livePhotoPlayback() const { return m_livePhoto.get(); }
    // The engines show other frames: the Live Photo's pictures over the still follow (the preview's boundary is
    // checked with each frame).
    void setLivePhotoPreviewPicture(const QImage& picture);
    void setLivePhotoPlayerPicture(const QImage& picture);
    [[nodiscard]] const std::shared_ptr<FspLayer>& livePhotoPreviewLayer() const { return m_livePhotoPreviewLayer; }
    [[nodiscard]] int64_t livePhotoCompensationType() const { return m_compensationType; }
    [[nodiscard]] const std::shared_ptr<FspLayer>& livePhotoPlayerLayer() const { return m_livePhotoPlayerLayer; }
    // The shown item is a Live Photo (a still with its movie).
    [[nodiscard]] bool showsLivePhoto() const;
    // The full playback of the shown Live Photo: asked by a control whose click is over (`released`) or by a held
    // key or button, whose release (`keyOrMouseReleased`) lets it end with the movie.
    void playLivePhoto(bool released);
    void keyOrMouseReleased();
    // The movie's own play control (its button, the type icon): the shown movie plays by itself, or stops. While it
    // plays a slideshow waits for its end; the status says "movie" plays or stops.
    void toggleIndependentMoviePlayback();
    // The type icon's command (its click, the slideshow menu's first item): a RAW+JPEG pair shows its other file, a
    // Live Photo plays or stops, a movie plays or stops (not from a click on the picture of a still).
    void clickedTypeIcon(bool fromImageView = false);
    // The shown item's files changed (its pair's other file left): it is shown again.
    void showShownItemAgain();
    // A RAW+JPEG pair shows its RAW file instead of its JPEG, or back; the item is shown again.
    void toggleRawPlusJpgDisplay();
    // What the type icon's command does for the shown item, for its menu item's title.
    enum class TypeIconKind : uint8_t { Still, Movie, LivePhoto, RawPlusJpg };
    [[nodiscard]] TypeIconKind typeIconKind() const;
    // The shown movie or Live Photo plays.
    [[nodiscard]] bool isMainItemPlaying() const;
    // The markers follow what plays (they hide while a movie or a Live Photo plays, as the setting says).
    void updatePlayingMarkers();
    // "fspHideAllMarkersOnPlayback" changed: the markers follow at once.
    void hideMarkersSettingChanged();
    // A menu of the preview opens (a playing movie stops for it) and closes (the movie plays on).
    void menuWillOpen();
    void menuDidClose();
    // The shown movie's speed as the menus see it: while a menu paused the movie, the speed it plays on at.
    [[nodiscard]] double movieRateForMenus() const;
    // Faster or slower from a menu: while a menu paused the movie, the speed it plays on at when the menu closes.
    void stepMovieRate(bool faster);

    // --- What the preview shows: the filters' text, the selection's, and the countdown while the filters hide every
    // item (3, 2, 1, then the filters switch off and the first item shows).
    [[nodiscard]] FspFilterStatus& filterStatus() { return m_filterStatus; }
    [[nodiscard]] const FspFilterStatus& filterStatus() const { return m_filterStatus; }
    [[nodiscard]] FspFilterStatus::Facts filterStatusFacts() const;
    // The preview shows the multi-selection: it ends, the preview goes on over every item the filters leave (in
    // random order when it was), and says so.
    void endMultiSelection();
    // The shown source was built again; `filtersChanged`: the filters now hide other items than before.
    void shownSourceRebuilt(bool filtersChanged);

    // Nothing is shown although items exist: the filters hide every one.
    [[nodiscard]] bool isVisibleSelectionEmpty() const;
    [[nodiscard]] bool areFilteredAvailable() const;

    // The record saved with the working state; the settings applied after a restore. Building the record ends a
    // Live Photo's playback and stops all playback: the record keeps what played.
    [[nodiscard]] FspSettingsRecord restoreSettings();
    // Random play ("randomPlay", "randomPeekStartIndex"), the playback and the loupe wait for the next opening.
    void applyRestoreSettings(const FspSettingsRecord& record);

    // The place the opening zooms out of, or the closing shrinks into.
    [[nodiscard]] QRectF toggleAnimTargetFrameIsClosing(bool closing) const;
    // Shows the timeline's current item (the answer to "changedPicSelectionCurrentIndex").
    void changedPicSelectionCurrentIndex();
    // The window's content changed size: the cached pictures go, the shown one fits the new size (a size already
    // handled changes nothing).
    void windowDidResize();
    // The last of a series of size changes: the pictures are made again for the new size.
    void viewDidEndLiveResize();
    static constexpr int kLiveResizeEndMilliseconds = 300;

private:
    // The overlay's box left the screen or started to fade: the overlay is over.
    void infoLayerGone();
    void toggleInternalPreview();
    // A step of the timeline's selection in the preview's order (or, `onlyInRandomOrder`, in source order while the
    // random order is on); `restartsSlide`: a running slideshow starts the slide's duration anew.
    void step(void (MyTimeline::*move)(), bool onlyInRandomOrder, bool restartsSlide = false);
    void slideshowStep();
    void open();
    void close();
    void endedZoom(bool closed);
    // Before every opening: from the list, the preview takes the list's limit and order (random mode 2).
    void adaptListWindowKey();
    // The timeline's full-screen sources, limited to the list's items and in its order when the list asks.
    void startTimelineFsp();
    void applyRestoredRandomPlay();
    void resumeRestoredPlayback();
    // Opening and closing animate, except around the preview's own change to or from full screen.
    [[nodiscard]] bool showFspAnim() const;
    void didEnterQuickFspFs();
    void didExitQuickFspFs();
    void revealAnimEnded();
    // The hand-over from the item shown so far to the next one (or, closing, the last one's movie settled).
    void checkForAnim(MySinglePic* pic, bool closing);
    bool validateIfSelectionWasFiltered(MySinglePic*& pic);
    // The cached or new layer entry of the item, its picture requested when it is new.
    FspLayerCacheEntry layerEntryFor(MySinglePic& shown);
    // The item whose file shows for a shown item: the JPEG of a RAW+JPEG pair, its RAW file while the setting asks
    // for it.
    [[nodiscard]] MySinglePic& imageSourceFor(MySinglePic& pic) const;
    void requestImage(MySinglePic& pic, int64_t previewType, bool fullDecode);
    void receiveImage(const std::weak_ptr<MySinglePic>& weakPic, const QString& key, const FspImageResult& result);
    // No picture could be made of the item: its unsupported icon, or the moved-file picture with the missing-file
    // box when the file is gone (or its folder cannot be reached).
    void showMissingPicture(MySinglePic& pic, const QString& key);
    // The rectangle in the view a picture of `pixels` fills, enlarged when allowed.
    [[nodiscard]] QRectF targetRectFor(QSizeF pixels, bool upscaleable) const;
    [[nodiscard]] QSizeF viewPixels() const;
    // The item's size in pixels, else the size of the picture standing in for it.
    [[nodiscard]] static QSizeF sourcePixels(const MySinglePic& pic, const QImage& standIn);
    void showEntry(MySinglePic& pic, const FspLayerCacheEntry& entry, int64_t direction);
    void swipeEnded(bool finished, MySinglePic* item);
    void updateRatingAndTypeImages();
    // The type icon (and the missing-file box) of the shown item; the badges stay as they are.
    void updateTypeImage();
    bool rate(FspMarkers::Rating rating);
    void after(double seconds, std::function<void()> work);
    class MovieHost;
    friend class MovieHost;
    class LivePhotoHost;
    friend class LivePhotoHost;
    void showLivePhotoPreviewIfDue(MySinglePic& pic, int64_t direction);
    // The opening has ended on `startPic`: its Live Photo preview plays now, or, when the opening had no zoom (the
    // window enters full screen), once the view has its new size.
    void startLivePhotoPreviewAfterOpening(MySinglePic* startPic, bool animated);
    // A Live Photo whose movie is framed differently from its still shows the still as the movie will be framed
    // while its preview is due ("livePhotoPreviewCompensationType"), and opens it back to the whole still when the
    // preview ends (animated: over a few seconds; type 2 keeps it until the loupe opens).
    void applyLivePhotoCompensation(MySinglePic& pic);
    // The frame and the part of the still shown that the compensation gives a still filling `frame`; none when no
    // preview of the item is due or its movie is framed like the still.
    [[nodiscard]] std::optional<LivePhotoTiming::Compensation> livePhotoCompensationFor(MySinglePic& pic,
                                                                                        const QRectF& frame) const;
    // "fspMovieAutostartOnOpen": the movie opened on plays, once its frame size is known (asked again a few
    // times while it is not), unless the user has done something with it or moved on meanwhile.
    void autostartMovie(MySinglePic* pic, int triesLeft);
    static constexpr int kMovieAutostartTries = 50;
    static constexpr double kMovieAutostartRetrySeconds = 0.1;
    void endLivePhotoCompensation(bool animated);
    void setPlayerLayerShown(bool shown);
    void placeToolbar();
    void movieChanged();
    void later(int milliseconds, void (FullScreenPreviewController::*work)());
    // The loupe's loupeability after a new picture: whether a picture that is not loupeable may still be magnified.
    void revalidateLoupeable(const FspLayerCacheEntry& entry);
    // The full size of the shown item in points (halved on a high-density display).
    [[nodiscard]] QSizeF currentFullSizeHighDPICorrected() const;
    // The picture to show in the loupe now: the cached full-size picture, else the stretched preview (and the
    // full-size picture is asked for).
    [[nodiscard]] QImage loupeImagePreview(MySinglePic& pic);
    void updateLoupeImagePreview(MySinglePic& pic);
    void exchangePreviewPicWith(const std::weak_ptr<MySinglePic>& weakPic, const QString& key,
                                const FspImageResult& result);
    void hideLoupeSpinner();
    void loupeChanged();
    void scheduleSlideTimer(std::optional<double> seconds = std::nullopt);
    void holdSlideTimerForLivePhoto();
    void invalidateSlideTimer();
    void slideTimerFired();
    void endFullscreenIfNeeded();
    void showSlideshowStatus(bool playing, bool stillsOnly);
    void disableDisplaySleep();
    void reenableDisplaySleep();
    // The markers follow the slideshow (they hide during one, as the setting says).
    void updateSlideshowMarkers();
    // A movie the slideshow waited for ended: the show goes on (a slideshow of that movie alone plays it again).
    void slideshowMovieEnded();
    void showIndependentPlaybackStatus(bool playing);
    // The shown movie cannot be played: the not-playable mark; a slideshow goes on after a slide's duration.
    void movieCouldNotPlay();

    FspHost& m_host;
    MyTimelinesController& m_timelines;
    const FspClock& m_clock;
    platform::NotificationCenter& m_center;
    MyTimeline* m_timeline = nullptr;
    FspToggle m_toggle;
    FspLayerCache m_layerCache;
    FspPreView m_view;
    FspCursorController m_cursor;
    FspChrome m_chrome;
    FspMarkers m_markers;
    MoviePlayer* m_player = nullptr;
    std::unique_ptr<MovieHost> m_movieHost;
    std::unique_ptr<MoviePlayback> m_playback;
    std::shared_ptr<FspLayer> m_playerLayer;
    QImage m_moviePicture;
    std::function<void()> m_movieChanged;
    std::unique_ptr<LivePhotoHost> m_livePhotoHost;
    std::unique_ptr<LivePhotoPlayback> m_livePhoto;
    std::shared_ptr<FspLayer> m_livePhotoPreviewLayer;
    std::shared_ptr<FspLayer> m_livePhotoPlayerLayer;
    FspLoupe m_loupe;
    FspFilterStatus m_filterStatus;
    std::function<void()> m_loupeChanged;
    std::function<QImage()> m_infoContent;
    bool m_isPicInfoLayerVisible = false;
    bool m_wasPlayingOnMenuOpen = false;
    double m_rateOnMenuOpen = 1.0;   // the speed a movie paused by a menu plays on at
    int64_t m_picInfoOpenType = 0;
    // The item whose full-size loupe picture is being made (none when the loupe shows its final picture).
    MySinglePic* m_loupeInThreadPic = nullptr;
    bool m_isJustAltLoupeable = false;
    bool m_isLoupeTempHidden = false;
    bool m_wasLoupeOpenedByTempHidden = false;
    bool m_isLoupeSpinnerShown = false;
    bool m_showsLoupePreviewOnly = false;
    uint64_t m_loupeSpinnerGeneration = 0;
    std::vector<platform::ObserverToken> m_observers;
    // Work queued on the event loop holds this weakly: it does nothing once the controller is gone.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    int64_t m_originatingFrom = kNone;
    bool m_isLimitedFromListView = false;
    bool m_needsSpecialListViewOrder = false;
    int64_t m_swipeAnimDirection = 0;
    uint64_t m_resizeGeneration = 0;
    bool m_isLoupeable = false;
    bool m_isUpscaleable = false;
    bool m_shouldShowFileMissingLayer = false;
    QSizeF m_openAnimSize;
    int64_t m_goingTo = 0;
    SplitType m_startSplitType = SplitType::None;
    bool m_keepIsAnyPrevOpeningAlive = false;
    bool m_areEventsBlocked = false;
    bool m_isMouseMovedBlocked = false;
    bool m_isSourceImageNotMain = false;
    bool m_didCollapseSidebar = false;
    bool m_isVqsFspShowing = false;
    bool m_preventMovieAutostart = false;   // the opening under way does not start a movie
    // Random play a restored state had, applied once the next opening has built the preview's order.
    int64_t m_restoredRandomPlay = 0;
    // What a restored record asks of the next opening: the playback to resume, the loupe to open.
    std::optional<int64_t> m_restoredPlayState;
    bool m_restoredLoupeOpen = false;
    std::optional<int64_t> m_restoredRandomPeekStartIndex;
    bool m_isJustRandomAfterRestore = false;   // the next status says the order is random
    int64_t m_compensationType = 0;   // the compensation the shown still wears (0 none)
    QRectF m_compensationFullFrame;   // the still's own frame under it
    bool m_showsGridWhenOpened = false;
    bool m_skipNextSelectionChange = false;
    bool m_ignoreNextIndexChange = false;
    // The last item shown went away and the preview closes: the empty selection until then hides nothing.
    bool m_ignoreNextEmptySelection = false;
    bool m_isLooped = false;
    bool m_isFspQuitting = false;
    bool m_didSlideshowToggleFullscreen = false;
    bool m_didQuickFspFSToggleFullscreen = false;
    // The quick full screen: entered when the opening ends; left before the closing goes on.
    bool m_quickFsEnterPending = false;
    bool m_didQuickFspFSToggleFullscreenEnd = false;
    bool m_shouldEndAfterTogglingFullscreen = false;
    bool m_isCursorFSToggleHidden = false;
    MySinglePic* m_fspStartPic = nullptr;
    MySinglePic* m_oldSelection = nullptr;
    MySinglePic* m_doublePreventer = nullptr;
    int64_t m_lastVisibleId = INT64_MAX;
    double m_navEndTimeInterval = 0.0;
    // The safety rule: when the preview last arrived at an item and when the last key was pressed (the preview's
    // clock), and the main item's index when the File menu opened.
    double m_navEndSteady = 0.0;
    double m_lastKeyDownTime = 0.0;
    int64_t m_selectedPicIndexWhenMenuOpened = -1;
    FspSafetyRule::KeyClock m_keyClock;
    // The slideshow.
    bool m_isSlideShowActive = false;
    bool m_isStillsSlideshow = false;
    bool m_resetDurationOnNextSlide = false;
    // Set for the one step whose item must not start its Live Photo preview (the loupe is open).
    bool m_ignoreNextLivePhotoPreview = false;
    // The opening ended without its zoom (into full screen): the start item's Live Photo preview waits until the
    // view has its new size.
    bool m_pausedLivePhotoPreview = false;
    bool m_isSlideTimerRunning = false;
    bool m_isRestoreShift = false;
    bool m_slideshowFullscreenShift = false;
    bool m_skipFullscreenForSlideshow = false;
    bool m_isDisplaySleepDisabled = false;
    int64_t m_slidePauseState = 0;
    int64_t m_restoreSlideshowType = 0;
    int64_t m_slideDuration = 5;
    uint64_t m_slideTimerGeneration = 0;
    // The movie hand-over: when the shown movie started in a slideshow of movies and where it stood then.
    std::optional<double> m_movieActivationStartTime;
    platform::MediaTime m_currentTimeCache = platform::MediaTime::invalid();
    bool m_didIndependentMoviePlayToTheEnd = false;
};
