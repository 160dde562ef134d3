#include "sidebar/FoldersWindowLayout.h"

#include "platform/Localized.h"

#include <algorithm>
#include <cmath>

namespace sidebar {

QRectF foldersWindowFrame(const FoldersWindowPlacement& placement) {
    const double height = kFoldersWindowRowHeight * placement.rows + 21.0;
    double width = placement.widestTitle + 100.0;
    if (placement.pullDown.width() + 60.0 > width) {
        width = placement.pullDown.width() + 60.0;
    } else {
        width = std::min(width, std::round(placement.screen.width() / 2.0));
    }
    double top = placement.pullDown.bottom() + 4.0;
    if (placement.rows == 1) {
        top -= 36.0;   // a single row covers the pull-down
    }
    return constrainedFoldersWindowRect(QRectF(placement.pullDown.x() - 74.0, top, width, height), placement);
}

QRectF constrainedFoldersWindowRect(QRectF frame, const FoldersWindowPlacement& placement) {
    QRectF bounds;
    double largest = 0.0;
    if (placement.mode != 0 || !placement.fullScreen) {
        bounds = placement.screen;
        bounds.setBottom(placement.screen.bottom() - 5.0);
        largest = placement.screen.height() - (placement.mode == 0 ? 38.0 : 41.0);
    } else {
        bounds = placement.visibleScreen.adjusted(5.0, 5.0, -5.0, -5.0);
        largest = bounds.bottom() - placement.pullDown.bottom() - 4.0;
        if (placement.screen.height() / 2.0 >= largest) {
            largest = bounds.height();   // little room below the pull-down: the whole height
        }
    }
    if (frame.height() > largest) {
        frame.setTop(bounds.bottom() - largest);
        frame.setHeight(largest);
    } else if (frame.bottom() > bounds.bottom()) {
        frame.moveBottom(bounds.bottom());
    }
    if (frame.width() > bounds.width()) {
        frame.setLeft(bounds.left());
        frame.setWidth(bounds.width());
    } else if (frame.left() < bounds.left()) {
        frame.moveLeft(bounds.left());
    } else if (frame.right() > bounds.right()) {
        frame.moveRight(bounds.right());
    }
    return frame;
}

QRectF foldersTooltipFrame(const QRectF& row, const QSizeF& textSize, const QRectF& bounds) {
    const QSizeF size(textSize.width() + 15.0, textSize.height() + 10.0);
    // Its bottom lies half its height + 10 below the row's top.
    const double bottom = row.top() + std::round(size.height() / 2.0) + 10.0;
    QRectF frame(row.right() + 4.0, bottom - size.height(), size.width(), size.height());
    if (frame.intersected(bounds).width() < frame.width()) {
        frame.moveLeft(row.left() - 4.0 - frame.width());
    }
    if (frame.top() - 5.0 < bounds.top()) {
        frame.moveTop(bounds.top() + 5.0);
    }
    return frame;
}

double clampedListScroll(double offset, double step, double listHeight, double visibleHeight) {
    const double wanted = offset + step;
    if (wanted < 0.0) {
        return 0.0;
    }
    return std::min(wanted, std::max(0.0, listHeight - visibleHeight));
}

double pullDownWidthForTitle(double titleWidth) { return std::max(75.0, std::ceil(titleWidth + 35.0)); }

QString folderSelectionTitle(const FolderSelectionTitleFacts& facts) {
    if (facts.openFolders == 0) {
        return platform::localized(QStringLiteral("folderStatus_noneImported_vqs"));
    }
    if (!facts.hasSelection) {
        return platform::localized(QStringLiteral("folderStatus_noneSelected_vqs"));
    }
    if (facts.compoundMembers > 0) {
        return platform::localized(QStringLiteral("folderStatus_multiSelected"))
            .arg(facts.compoundMembers)
            .arg(facts.openFolders);
    }
    return facts.marked ? QStringLiteral("%1 *").arg(facts.name) : facts.name;
}

}   // namespace sidebar
