#pragma once

#include "fullscreen/FspDestination.h"
#include "fullscreen/FspImageJob.h"
#include "media/SplitType.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QVariantList>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <cstdint>
#include <functional>
#include <vector>

class MySinglePic;
class MyTimeline;

// The settings the preview reads when it builds a picture or its markers.
struct FspSettings {
    bool isUpscalingEnabled = false;   // "isFSPUpscalingEnabled"
    int64_t fspRawPreviewType = 2;   // "fspRawPreviewType"
    bool useCamSpecificValues = false;   // "useCamSpecificDisplayValues"
    QVariantList camTable;   // "specValues2"
    int64_t hideMarkersMode = 0;   // "fspHideAllMarkersOnPlayback"
    bool showsLocationIcons = true;   // "shouldShowLocationIcons"
    bool visualizeOverlaps = true;   // "highlightLivePhotoComps"
    bool rawPlusJpgAlternative = false;   // "usesRawPlusJpgAlternativeDisplay"
    int64_t shouldLoopIndependentMoviePlay = 0;   // seconds: shorter movies played on their own loop
    int64_t livePhotoPreviewType = 3;   // "livePhotoPreviewType"
    // "livePhotoPreviewCompensationType": how a Live Photo whose movie is framed differently from its still shows the
    // still while the preview is due: 0 as it is, 1 and 2 at 110 % cut at its frame (2 kept until the loupe opens),
    // 3 cropped by 5 % on every side.
    int64_t livePhotoPreviewCompensationType = 1;
    int64_t livePhotoPreviewDurationAndSpeedType = 1;   // "livePhotoPreviewDurationAndSpeedType"
    // "shouldEnterFullscreenForSlideshow": 2 takes the window into full screen with the preview (quick full screen).
    int64_t enterFullscreenForSlideshow = 1;
    double loupeSize = 200.0;   // "loupeSize": the loupe's side in points
    int64_t slideDuration = 5;   // "slideDuration": seconds a slide stays, 1 to 90
    // "slideshowPlaybackDefaultType": a plain start gives the stills-only slideshow (Shift then the one with movies).
    bool slideshowPlaybackDefaultType = false;
    bool movieAutostartOnOpen = false;   // "fspMovieAutostartOnOpen": a movie plays when the opening zoom ends
    // "useAnimatedTransitionDuringSlideshow": the slideshow brings its next slide in with the swipe.
    bool slideshowSwipes = false;
    // "slideshowPlaybackMovieStartType": the slideshow with movies plays each movie from its beginning.
    bool slideshowMovieFromStart = false;
};

// What the full-screen preview needs of the application around it: the main window's content, the origin views'
// thumbnail places, the window's layout while the preview is in front, later work on the event loop, and the
// pictures. The shell implements it over the application controller; tests pass a recording fake. Rectangles are in
// the main window's content, origin at the upper left corner. Main thread only.
class FspHost {
public:
    virtual ~FspHost() = default;

    // The size of the main window's content in points; empty without a main window.
    [[nodiscard]] virtual QSizeF contentSize() const = 0;
    [[nodiscard]] virtual double devicePixelRatio() const = 0;
    // Where the item sits in the view of the origin (1 the timelines, 2 the map, 3 the grid, 4 the list); empty
    // when that view does not show it.
    [[nodiscard]] virtual QRectF thumbRectForOrigin(int64_t origin, const MyTimeline& timeline,
                                                    MySinglePic* pic) const = 0;
    // The previews bar's active preview, the place of last resort.
    [[nodiscard]] virtual QRectF previewsBarActiveRect() const = 0;
    // The item of the previews bar's active preview while the bar shows: the one the preview opens on (a double
    // click on a tile makes it active without moving the selection); null without a bar or an active preview.
    [[nodiscard]] virtual MySinglePic* picInActivePreview() const = 0;
    // Closing on an item without a thumbnail of its own: its picture stands in for the previews bar's large
    // preview until that is built.
    virtual void handOverClosingPicture(const MySinglePic& pic, const QImage& picture) = 0;
    // The zoom starts from the item's thumbnail (otherwise from the previews bar).
    [[nodiscard]] virtual bool startsFromThumb() const = 0;
    [[nodiscard]] virtual bool isSheetShownOnPreview() const = 0;
    // The grid inside the preview is in front.
    [[nodiscard]] virtual bool isVqsFspModeFront() const = 0;
    // The grid's selection mode is in front (the grid in the main window, no preview).
    [[nodiscard]] virtual bool isVqsSelectionModeFront() const = 0;
    // The grid's split now, and the shown timelines, for the views a closing returns to.
    [[nodiscard]] virtual SplitType splitType() const = 0;
    [[nodiscard]] virtual int64_t timelinesCount() const = 0;
    [[nodiscard]] virtual bool guestViewShown() const = 0;

    // The main window fills the screen; asks it to enter or leave full screen (the answer comes later through the
    // controller's windowDid... calls, or not at all when the window cannot change).
    [[nodiscard]] virtual bool isMainWindowFullScreen() const = 0;
    virtual void setMainWindowFullScreen(bool on) = 0;

    // A saved state is being restored (its views and items arrive one after the other).
    [[nodiscard]] virtual bool isRestoreInProgress() const = 0;

    // Work after the current event: the next pass of the event loop (0) or after a delay.
    virtual void runLater(int milliseconds, std::function<void()> work) = 0;
    virtual void postNotification(QLatin1StringView name, int64_t number = -1) = 0;

    // The preview takes the window (the zoom ended) or gives it back (the shrink starts).
    virtual void presentPreview(bool inFront) = 0;
    // Collapses the sidebar and the previews bar under the open preview; answers whether it collapsed the sidebar.
    virtual bool collapseBarsForPreview() = 0;
    virtual void restoreBarsAfterPreview(bool sidebarWasCollapsed) = 0;
    // Brings back the views a closing returns to, then selects the navigation's segment (0: none).
    virtual void showDestination(const std::vector<FspDestination::Step>& steps, int64_t navigationTag) = 0;
    // The preview opened, closed or changed what it answers (menus and key routing follow).
    virtual void previewStateChanged() = 0;
    // The closing: the sidebar selects the folder of the item the preview closes on (unless a folder made of
    // several folders is selected, which holds it already).
    virtual void selectFolderWithCurrentImage() = 0;
    // The preview asks to be opened again (a request came during the closing).
    virtual void showFsp() = 0;
    // A quit asked for during the closing goes on now that the closing has ended.
    virtual void terminateApplication() = 0;

    // The grid inside the preview: shown over it on the preview's timeline, and closed again (the grid then tells
    // the preview through vqsDidEnd).
    virtual void showGridInsidePreview(MyTimeline& timeline) = 0;
    virtual void closeGridInsidePreview() = 0;
    // The previews bar redraws quickly (cached pictures first) until a key is let go again.
    virtual void setPrevUsesFastRedraw(bool on) = 0;
    // The item took a new thumbnail (a movie's frame where the user left it): the previews bar's pictures of it go.
    virtual void itemThumbChanged(const MySinglePic& pic) = 0;

    // A picture as the request describes it, made on the image queue (two at a time) and delivered on the main
    // thread later; a cancelled request that has not started delivers nothing.
    virtual void requestImage(const FspImageRequest& request, std::function<void(FspImageResult)> done) = 0;
    // Requests not started yet are dropped (a newer picture is wanted).
    virtual void cancelImageRequests() = 0;
    // The loupe's full-size picture, made on the same queue; delivered on the main thread in every case (an empty
    // result when the request was cancelled or failed), so the loupe never waits for an answer that does not come.
    virtual void requestLoupeImage(const FspImageRequest& request, std::function<void(FspImageResult)> done) = 0;
    // The loupe's side as the user left it ("loupeSize").
    virtual void storeLoupeSize(double side) = 0;
    // Small pictures enlarged to the screen, or not (the `ToggleUpscaling` command).
    virtual void toggleUpscaling() = 0;
    // Background thumbnail building pauses while the preview is open; when it ends, the views' missing
    // thumbnails are made.
    virtual void setLiveThumbsBlocked(bool blocked) = 0;
    // A RAW+JPEG pair shows its RAW file, or its JPEG ("usesRawPlusJpgAlternativeDisplay").
    virtual void storeRawPlusJpgAlternativeDisplay(bool raw) = 0;
    [[nodiscard]] virtual FspSettings settings() const = 0;

    // The mouse in the main window's content; whether the cursor may hide now (the window is the active one and,
    // outside full screen, the mouse is inside it); the cursor shown or hidden.
    [[nodiscard]] virtual QPointF mouseLocation() const = 0;
    [[nodiscard]] virtual bool mayHideCursor() const = 0;
    // The Option (Alt) key is held now; the Shift key.
    [[nodiscard]] virtual bool isOptionKeyHeld() const = 0;
    [[nodiscard]] virtual bool isShiftKeyHeld() const = 0;
    // Keeps the display awake (a slideshow or a movie plays) or lets it sleep again; answers whether the request
    // succeeded (without a session to ask, nothing is held and the next request tries again).
    virtual bool setDisplaySleepInhibited(bool inhibited) = 0;
    // The name of the filters in force (empty when none), for the information overlay's state line.
    [[nodiscard]] virtual QString currentFiltersName() const = 0;
    // A filter is on, or the sidebar's quick selections narrow the items.
    [[nodiscard]] virtual bool isFilterEnabledOrHasActiveFilterSelection() const = 0;
    // The sidebar cannot be seen now (collapsed, or covered by the preview).
    [[nodiscard]] virtual bool isSidebarOutOfSight() const = 0;
    // What the open folders hold, as one word ("Photos", "Movies", "Photos and Movies").
    [[nodiscard]] virtual QString openFoldersMediaWord() const = 0;
    // The slide duration as the user left it ("slideDuration").
    virtual void storeSlideDuration(int64_t seconds) = 0;
    // The system's beep (a movie that cannot be played).
    virtual void beep() = 0;
    virtual void setCursorHidden(bool hidden) = 0;
    // The open folders work out which Live Photos overlap, for the marks on the type icon, whatever the setting.
    virtual void refreshLivePhotoOverlaps() = 0;
    // The application's dark appearance (the placeholders' colours follow it).
    [[nodiscard]] virtual bool isDarkMode() const = 0;
    // What stands for the item until its picture arrives (its thumbnail).
    [[nodiscard]] virtual QImage placeholderImage(MySinglePic& pic) const = 0;

    // The selection list, for a preview opened from it: its content limits what the preview shows (no
    // multi-selection and fewer folders than are open), its sort asks for its own order, and its items in that order.
    [[nodiscard]] virtual bool listIsContentLimitedForFsp() const = 0;
    [[nodiscard]] virtual bool listNeedsSpecialListViewOrder() const = 0;
    [[nodiscard]] virtual std::vector<MySinglePic*> listFspSource() const = 0;
};
