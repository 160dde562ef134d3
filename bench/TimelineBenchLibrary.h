#pragma once

// What the timeline and grid benchmarks share: one folder of many generated items, and a timelines hub whose
// selected folder it is.

#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelinesHub.h"
#include "tests/timeline/TimelinesTestDoubles.h"
#include "timeline/source/ShownSourceBuilder.h"

#include "folders/MySingleFolder.h"
#include "media/item/MySinglePic.h"
#include "tools/RegisteredSettingsHub.h"

#include <QtCore/QTemporaryDir>

#include <QtGui/QImage>

#include <memory>
#include <vector>

namespace bench_timelines {

// The tests' timelines hub: its selected folder and that folder's edit mode are the benchmark's.
using SelectedFolderHub = timeline_testing::FakeTimelinesHub;

// Adds `count` items "IMG_<i>.JPG" one minute apart (with a day before every fifth when `dayBreaks`), the first
// `withThumbs` of them with a thumbnail, each numbered in the shown list by its place; answers them in order.
inline std::vector<MySinglePic*> fillFolder(MySingleFolder& folder, int count, bool dayBreaks = false,
                                            int withThumbs = 0) {
    QImage thumb;
    if (withThumbs > 0) {
        thumb = QImage(126, 84, QImage::Format_RGB32);
        thumb.fill(Qt::darkCyan);
    }
    std::vector<MySinglePic*> items;
    items.reserve(size_t(count));
    double seconds = 1'700'000'000.0;
    for (int i = 0; i < count; ++i) {
        seconds += dayBreaks && i % 5 == 0 ? 86'400.0 : 60.0;
        items.push_back(folder.addPic(std::make_unique<MySinglePic>(
            QStringLiteral("IMG_%1.JPG").arg(i), folder, DateSource::ExifOriginal,
            platform::Date::fromSecondsSince1970(seconds), i < withThumbs ? thumb : QImage())));
        items.back()->setIndexInSource_filtered(i);
    }
    return items;
}

// One folder of `count` items a minute apart, changed item by item and selected, shown by a timelines controller.
struct ShownFolder {
    explicit ShownFolder(int count) {
        folder = std::make_unique<MySingleFolder>(settings, dir.path(), true);
        folder->setFolderSortGeneral(1);
        fillFolder(*folder, count);
        hub.selected = folder.get();
        hub.folderMode = 2;
        controller = std::make_unique<MyTimelinesController>(hub, MyTimelinesController::Peers{});
        ShownSourceBuilder::Inputs in;
        in.folders = {folder.get()};
        controller->setShownSource(ShownSourceBuilder::build(in));
    }

    RegisteredSettingsHub settings;
    QTemporaryDir dir;
    std::unique_ptr<MySingleFolder> folder;
    SelectedFolderHub hub;
    std::unique_ptr<MyTimelinesController> controller;
};

}   // namespace bench_timelines
