#pragma once

#include <QtCore/QRect>
#include <QtCore/Qt>

#include <optional>

// The levels of the application's floating windows for the present mode, in the platform's numbering: 0 normal,
// 3 floating, 4 to 6 above floating. On Linux 0 is an ordinary window, 3 a tool window kept above its main
// window, and 4 to 6 windows kept above all others (windowFlags()).
namespace WindowLevels {

enum class Window { Filter, Preferences, ColourPanel, Tray, ErrorLog, AboutPanel, Other };

inline constexpr int kNormal = 0;
inline constexpr int kFloating = 3;

// What the level rules look at.
struct Context {
    bool processSwitchingDisabled = false;   // the folder selection window covers a full-screen main window
    bool onMainWindowSpace = true;   // the window is on the main window's workspace (visible, not minimised)
    bool mainWindowFullScreen = false;
    bool hasTempSheetParent = false;   // a sheet is up over the full-screen main window
    bool isAnyPrevOpening = false;   // a grid or preview is open
    bool fspOrVqsFspInFront = false;   // the full-screen preview or the grid's full-screen mode is in front
    bool keyIsPrefsOrItsSheet = false;   // the key window is the preferences window or its first sheet
    int prefsMaxLevel = 3;   // the highest level the preferences allow over a full-screen preview
};

struct Decision {
    std::optional<int> level;   // none: the window keeps its level
    bool floaterStyle = false;   // the window takes the floaters' appearance
    bool managed = false;   // the window joins the window manager's managed windows
};

[[nodiscard]] Decision updateWindowLevelFor(Window window, const Context& context);
// The preferences window's level (the colour panel sits one above it).
[[nodiscard]] int windowLevelPrefs(const Context& context);

// The window flags that stand for a level, the other flags kept.
[[nodiscard]] Qt::WindowFlags flagsForLevel(int level, Qt::WindowFlags flags);
// The level a window's flags stand for: 4 for a window kept above all others, 3 for a tool window, else 0.
[[nodiscard]] int levelOfFlags(Qt::WindowFlags flags);

// A shown window as the covering rule sees it.
struct Placed {
    QRect frame;
    const void* screen = nullptr;   // the screen it is on (compared only)
    bool onActiveSpace = true;   // on the main window's workspace: shown and not minimised
    int level = kNormal;
};
// A floating window (the filter, the list's own window, the error log) that would cover a window being shown: it
// overlaps that window on the same screen, is on the workspace as that window is (or off it as that window is), and
// stands at a higher level. Such a window closes when the preferences come forward.
[[nodiscard]] bool wouldCover(const Placed& panel, const Placed& shown);

}   // namespace WindowLevels
