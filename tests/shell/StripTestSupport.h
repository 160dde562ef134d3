#pragma once

// What the tests of the strip in the running application share: the folder opened and chosen, and the points over
// its thumbnails.

#include "shell/AppController.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/drawing/StripPainter.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QTreeView>

#include <functional>
#include <optional>

namespace shell_testing {

// The point over the item's picture, `fraction` of its width in and halfway down, found by the strip's own hit
// test; none when the picture is not drawn.
inline std::optional<QPointF> pointOver(const MyTimelineView& strip, int64_t index, double fraction = 0.5) {
    const double x = strip.geometry().imageXAtIndex(index) + strip.thumbSize() * fraction;
    std::optional<int> top;
    std::optional<int> bottom;
    for (int y = 0; y < strip.height(); ++y) {
        if (StripPainter::picAt(strip.lastScene(), QPointF(x, y)) == index) {
            top = top.value_or(y);
            bottom = y;
        }
    }
    if (!top) {
        return std::nullopt;
    }
    return QPointF(x, (*top + *bottom) / 2);
}

// Opens the folder of `count` media, chooses it in the sidebar and waits until the import no longer blocks
// presses; answers the main strip, drawn, or none when any step did not come.
inline MyTimelineView* openedOnStrip(AppController& controller, const QString& folder, size_t count) {
    controller.openFolders({folder});
    const auto shown = [&] { return controller.timelinesController().source_full().size() == count; };
    if (!waitUntil(shown, 20000)) {
        return nullptr;
    }
    auto* outline = controller.mainWindow()->findChild<QTreeView*>(QStringLiteral("folderOutline"));
    if (!outline) {
        return nullptr;
    }
    const std::function<void(const QModelIndex&)> choose = [&](const QModelIndex& parent) {
        for (int row = 0; row < outline->model()->rowCount(parent) && !controller.selectedFolder(); ++row) {
            const QModelIndex index = outline->model()->index(row, 0, parent);
            outline->setCurrentIndex(index);
            choose(index);
        }
    };
    if (!waitUntil(
            [&] {
                choose({});
                return controller.selectedFolder() != nullptr;
            },
            20000) ||
        !waitUntil(shown, 20000)) {
        return nullptr;
    }
    // The import blocks presses until it has ended, a little after its items are shown.
    if (!waitUntil([&] { return !controller.isAppBlocked(); }, 20000)) {
        return nullptr;
    }
    auto* strip = controller.mainWindow()->findChild<MyTimelineView*>(QStringLiteral("timelineStrip1"));
    if (strip) {
        QCoreApplication::processEvents();
        strip->repaint();
    }
    return strip;
}

}   // namespace shell_testing
