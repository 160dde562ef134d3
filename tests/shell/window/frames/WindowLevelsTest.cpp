#include "shell/window/dimming/DimmOverlayLayout.h"
#include "shell/window/frames/WindowLevels.h"

#include <gtest/gtest.h>

using WindowLevels::Context;
using WindowLevels::Window;

TEST(WindowLevels, LevelsForTheMode) {
    Context normal;
    Context fullScreen;
    fullScreen.mainWindowFullScreen = true;
    Context withSheet = fullScreen;
    withSheet.hasTempSheetParent = true;
    Context preview = fullScreen;
    preview.isAnyPrevOpening = true;
    Context elsewhere = preview;
    elsewhere.onMainWindowSpace = false;

    struct Case {
        const char* name;
        Window window;
        Context context;
        std::optional<int> level;
    };
    const Case cases[] = {
        {"PrefsNormal", Window::Preferences, normal, 0},
        {"PrefsFullScreen", Window::Preferences, fullScreen, 3},
        {"PrefsOverSheet", Window::Preferences, withSheet, 5},
        {"ColourPanelAbovePrefs", Window::ColourPanel, normal, 1},
        {"ColourPanelAbovePrefsOverSheet", Window::ColourPanel, withSheet, 6},
        {"TrayOverPreview", Window::Tray, preview, 4},
        {"TrayElsewhere", Window::Tray, elsewhere, 3},
        {"Filter", Window::Filter, preview, 3},
        {"LogNeverChanges", Window::ErrorLog, preview, std::nullopt},
        {"AboutNormal", Window::AboutPanel, normal, 4},
        {"AboutFullScreen", Window::AboutPanel, fullScreen, 6},
        {"OtherUnchanged", Window::Other, fullScreen, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowLevels::updateWindowLevelFor(c.window, c.context).level, c.level);
    }

    // The preferences over a full-screen preview stay under their own limit unless they are key.
    Context capped = withSheet;
    capped.fspOrVqsFspInFront = true;
    capped.prefsMaxLevel = 3;
    EXPECT_EQ(WindowLevels::windowLevelPrefs(capped), 3);
    capped.keyIsPrefsOrItsSheet = true;
    EXPECT_EQ(WindowLevels::windowLevelPrefs(capped), 5);

    // While the folder selection window disables switching, windows on the main workspace drop to normal.
    Context switching = preview;
    switching.processSwitchingDisabled = true;
    EXPECT_EQ(WindowLevels::updateWindowLevelFor(Window::Tray, switching).level, 0);
    switching.onMainWindowSpace = false;
    EXPECT_EQ(WindowLevels::updateWindowLevelFor(Window::Tray, switching).level, std::nullopt);
}

TEST(WindowLevels, FlagsStandForLevels) {
    EXPECT_EQ(WindowLevels::flagsForLevel(0, Qt::Tool | Qt::WindowStaysOnTopHint), Qt::Window);
    EXPECT_EQ(WindowLevels::flagsForLevel(3, Qt::Window), Qt::Tool);
    EXPECT_EQ(WindowLevels::flagsForLevel(5, Qt::Window | Qt::WindowCloseButtonHint),
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
}

// A floating window covers one being shown only when it overlaps it on its screen, shares its workspace state and
// stands higher; flags read back as the level they were made for.
TEST(WindowLevels, WhatCoversAWindowBeingShown) {
    int screenA = 0;
    int screenB = 0;
    const WindowLevels::Placed prefs{QRect(100, 100, 600, 400), &screenA, true, 0};
    const auto panel = [&](QRect frame, const void* screen, bool onSpace, int level) {
        return WindowLevels::Placed{frame, screen, onSpace, level};
    };
    struct Case {
        const char* name;
        WindowLevels::Placed panel;
        bool covers;
    } cases[] = {
        {"floating over it", panel(QRect(500, 300, 300, 300), &screenA, true, 3), true},
        {"beside it", panel(QRect(700, 100, 300, 300), &screenA, true, 3), false},
        {"on another screen", panel(QRect(500, 300, 300, 300), &screenB, true, 3), false},
        {"minimised", panel(QRect(500, 300, 300, 300), &screenA, false, 3), false},
        {"at its level", panel(QRect(500, 300, 300, 300), &screenA, true, 0), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowLevels::wouldCover(c.panel, prefs), c.covers) << c.name;
    }
    for (int level : {0, 3, 4}) {
        EXPECT_EQ(WindowLevels::levelOfFlags(WindowLevels::flagsForLevel(level, Qt::Window)), level);
    }
}

TEST(DimmOverlayLayout, ContentCentredInThePositioningFrame) {
    const auto frames = DimmOverlayLayout::layout(QRectF(0, 0, 1000, 600), QSizeF(200, 20), 16, QSizeF(80, 30));
    ASSERT_TRUE(frames);
    EXPECT_EQ(frames->label, QRectF(400, 290, 200, 20));
    EXPECT_EQ(frames->progress, QRectF(0, 254, 1000, 16));
    EXPECT_EQ(frames->cancel, QRectF(460, 224, 80, 30));
    EXPECT_FALSE(DimmOverlayLayout::layout(QRectF(0, 0, 1000, 29), QSizeF(200, 20), 16, QSizeF(80, 30)));
}
