#pragma once

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <cstdint>

namespace sidebar {

// Where the folders window, its tooltip and the pull-down of the folder selection control go. Screen coordinates
// with y growing downwards, as Qt has them.

// One row of the folders window.
inline constexpr double kFoldersWindowRowHeight = 19.0;

struct FoldersWindowPlacement {
    QRectF pullDown;   // the toolbar's folder pull-down on the screen
    int rows = 0;
    double widestTitle = 0.0;   // of every open folder's title
    QRectF screen;   // the main window's screen: its frame
    QRectF visibleScreen;   // and the part not taken by panels
    bool fullScreen = false;
    int mode = 0;   // 0: the main window's control; others a grid's
};

// Below the pull-down, 19 points a row: as wide as the widest title + 100 (at least the pull-down + 60, else at most
// half the screen), 74 points left of the pull-down; a single row covers the pull-down. Kept on the screen.
[[nodiscard]] QRectF foldersWindowFrame(const FoldersWindowPlacement& placement);
// Keeps a frame inside the screen's bounds: never below the bottom bound (a window taller than the room is cut to
// the largest height and laid on the bottom bound), never beyond the sides.
[[nodiscard]] QRectF constrainedFoldersWindowRect(QRectF frame, const FoldersWindowPlacement& placement);

// The tooltip beside the highlighted row (given on the screen): 4 points right of it, its middle 10 points below the
// row's top; on the left when it does not fit right of the row; pushed down below the top of the bounds.
[[nodiscard]] QRectF foldersTooltipFrame(const QRectF& row, const QSizeF& textSize, const QRectF& bounds);

// The list's scroll offset after a step, kept between 0 and the list's height less the visible height.
[[nodiscard]] double clampedListScroll(double offset, double step, double listHeight, double visibleHeight);
// One step of the scroll strips every 0.05 s: 19 points over a strip, 38 beyond the window towards the screen edge.
inline constexpr double kStripScrollStep = 19.0;
inline constexpr double kBeyondWindowScrollStep = 38.0;
inline constexpr int kStripScrollIntervalMs = 50;
inline constexpr int kTopStripDelayMs = 1000;

// The pull-down's width for its title: at least 75 points.
[[nodiscard]] double pullDownWidthForTitle(double titleWidth);

struct FolderSelectionTitleFacts {
    int openFolders = 0;
    bool hasSelection = false;
    int compoundMembers = 0;   // 0 for a single folder
    QString name;   // the selected single folder's display name
    bool marked = false;   // a zone correction, a Live Photo sort or an active movie-header correction applies
};
// The pull-down's title: the folder's name (" *" when corrected), the compound's members of the open folders, or
// that none is selected or none is open.
[[nodiscard]] QString folderSelectionTitle(const FolderSelectionTitleFacts& facts);

}   // namespace sidebar
