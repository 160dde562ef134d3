#include "shell/window/frames/WindowLevels.h"

#include <algorithm>

namespace WindowLevels {
namespace {

// Above floating: the tray over a full-screen preview, the preferences over a sheet, the about panel.
constexpr int kTrayOverPreview = 4;
constexpr int kAboveSheetParent = 5;
constexpr int kAboutInFullScreen = 6;
constexpr int kAbout = 4;

}   // namespace

int windowLevelPrefs(const Context& c) {
    int level = kNormal;
    if (c.onMainWindowSpace && c.mainWindowFullScreen) {
        level = c.hasTempSheetParent ? kAboveSheetParent : kFloating;
    }
    if (!c.keyIsPrefsOrItsSheet && c.fspOrVqsFspInFront) {
        level = std::min(level, c.prefsMaxLevel);
    }
    return level;
}

Decision updateWindowLevelFor(Window window, const Context& c) {
    if (c.processSwitchingDisabled) {
        return {c.onMainWindowSpace ? std::optional<int>(kNormal) : std::nullopt, false, false};
    }
    switch (window) {
    case Window::Filter:
        return {kFloating, true, true};
    case Window::Preferences:
        return {windowLevelPrefs(c), true, true};
    case Window::ColourPanel:
        return {windowLevelPrefs(c) + 1, true, true};
    case Window::Tray: {
        const bool over = c.mainWindowFullScreen && c.isAnyPrevOpening && c.onMainWindowSpace;
        return {over ? kTrayOverPreview : kFloating, true, false};
    }
    case Window::ErrorLog:
        return {std::nullopt, true, false};
    case Window::AboutPanel:
        return {c.mainWindowFullScreen && c.onMainWindowSpace ? kAboutInFullScreen : kAbout, false, true};
    case Window::Other:
        break;
    }
    return {};
}

Qt::WindowFlags flagsForLevel(int level, Qt::WindowFlags flags) {
    flags &= ~(Qt::WindowStaysOnTopHint);
    if (level >= kTrayOverPreview) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    if (level >= kFloating) {
        // A tool window stays above its main window; Qt::Tool includes Qt::Window.
        flags |= Qt::Tool;
    } else if ((flags & Qt::WindowType_Mask) == Qt::Tool) {
        flags = (flags & ~Qt::WindowType_Mask) | Qt::Window;
    }
    return flags;
}

int levelOfFlags(Qt::WindowFlags flags) {
    if (flags.testFlag(Qt::WindowStaysOnTopHint)) {
        return kTrayOverPreview;
    }
    return (flags & Qt::WindowType_Mask) == Qt::Tool ? kFloating : kNormal;
}

bool wouldCover(const Placed& panel, const Placed& shown) {
    return panel.frame.intersects(shown.frame) && panel.screen == shown.screen &&
           panel.onActiveSpace == shown.onActiveSpace && panel.level > shown.level;
}

}   // namespace WindowLevels
