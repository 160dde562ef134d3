#pragma once

#include <QtCore/QRect>

#include <cstddef>
#include <optional>

// What happens when the main window becomes or stops being the active window, when any window changes screen and
// after full screen has been left: decisions without a display. AppWindowState.cpp carries them out.
namespace window_state {

// The window that has the keyboard: the main window, another window of the application, or none (the application
// is in the background).
enum class KeyWindow { Main, Other, None };

// The main window's views may show their focus rings undimmed: the main window is the key window, or, with no key
// window at all, it is still the main one.
[[nodiscard]] bool mayShowCustomFocusRing(KeyWindow key, bool mainWindowIsMain);

struct RingContext {
    bool monoHighlighting = false;   // one highlight colour for all folders: the focused view redraws instead
    int timelinesCount = 1;   // strips shown
    bool gridSplit = false;   // the grid is split
    bool mayShowRing = false;   // mayShowCustomFocusRing
    bool previewOpen = false;   // a grid or preview is open
    bool gridSelectionVisible = false;   // the grid's selection mode is visible
};

struct RingSteps {
    bool dimTimelines = false;   // every visible strip dims its ring
    bool dimGrids = false;   // every visible grid dims its ring
    bool unDimFocusedTimeline = false;   // the strip with the focus shows its ring undimmed
    bool unDimFocusedGrid = false;   // the grid with the focus shows its ring undimmed
    bool delayedUnhide = false;   // look again 0.01 s later (the key window is about to settle)
};

// The main window stopped being main or key.
[[nodiscard]] RingSteps didResignMainOrKey(const RingContext& context);
// The main window became main or key.
[[nodiscard]] RingSteps didBecomeMainOrKey(const RingContext& context);

// A window that changed screen has its level looked at again only with two screens or more, and not while the
// folder selection window has switched process switching off.
[[nodiscard]] bool updatesLevelOnScreenChange(size_t screenCount, bool processSwitchingDisabled);

// After full screen has been left with a frame to return to, the main window is closed and opened again when it
// no longer is on the screen it left full screen on (the frame took it to another screen).
[[nodiscard]] bool reopensAfterFullScreenExit(bool hadRestoredFrame, const void* screenWhenLeaving,
                                              const void* screenNow);

// The state tray follows the main window: another of the application's windows taking the keyboard hides it, the
// main window taking it back shows it again.
enum class TrayKey { Main, Tray, OtherOwn, NotOwn };   // the key window (the main window when there is none)
struct TrayContext {
    TrayKey key = TrayKey::Main;
    bool keyIsLastKey = false;   // the key window is the one seen at the last look
    bool trayVisible = false;
    bool trayHidden = false;   // the tray was hidden by an earlier look
    bool fullScreenPreviewInFront = false;   // full screen with the full-screen preview or the grid's full-screen mode
    bool trayWasKeyWhenHiding = false;
    bool lastKeyVisible = false;   // the window seen at the last look still shows
};
struct TraySteps {
    bool hide = false;   // order the tray out
    bool markHidden = false;   // remember that it was hidden for another window
    bool show = false;   // bring it back
    bool showAsKey = false;   // ... as the key window
    bool rememberKey = false;   // the key window becomes the one seen at the last look
};
[[nodiscard]] TraySteps handleTray(const TrayContext& context);

// After a window W of the application changed state (became key, showed, hid): over the full-screen main window with
// a grid or preview open, the tray and the preferences do not stay above it when another of the application's
// windows comes; otherwise the tray follows the main window (handleTray).
struct FloaterContext {
    bool mainWindowFullScreen = false;
    bool isAnyPrevOpening = false;   // a grid or preview is open
    bool onMainWindowSpace = true;   // W shows on the main window's screen
    bool hasTempSheetParent = false;   // a sheet is up over the full-screen main window
    bool isOwnWindow = false;   // W is one of the application's own windows
    bool isMainWindow = false;   // W is the main window
    bool gridSelectionFront = false;   // the grid's selection mode is in front
    bool trayIsWindow = false;   // W is the tray
    bool trayShown = false;   // the tray shows on the main window's screen
    bool prefsIsWindow = false;   // W is the preferences window
    bool prefsShownAbove = false;   // the preferences show there, not below the main window's level
};
enum class FloaterStep { None, HandleTray, CloseTray, ClosePreferences };
[[nodiscard]] FloaterStep floatersAfterWindowChange(const FloaterContext& context);

// The screens changed (resolution, arrangement): a full-screen main window that carries a sheet takes its screen's
// whole frame again when its size no longer matches it (the sheet stays centred over it); otherwise nothing.
[[nodiscard]] std::optional<QRect> sheetParentFrameAfterScreenChange(bool fullScreen, bool hasSheet,
                                                                     const QSize& windowSize, const QRect& screen);

// The floating windows take the dark look while the full-screen preview or the grid's full-screen mode is in front
// of the full-screen main window and they show on its screen; otherwise they inherit the application's look.
[[nodiscard]] bool floaterIsDark(bool fspOrVqsFspInFront, bool onMainWindowSpace, bool mainWindowFullScreen);

}   // namespace window_state
