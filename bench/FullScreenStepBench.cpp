#include "fullscreen/FspGeometry.h"
#include "fullscreen/FspImageJob.h"
#include "fullscreen/layers/FspLayerCache.h"
#include "fullscreen/layers/FspLayers.h"
#include "fullscreen/layers/FspPainting.h"
#include "fullscreen/FspPreView.h"

#include "folders/MySingleFolder.h"
#include "media/images/ImageSource.h"
#include "media/item/MySinglePic.h"
#include "platform/TimeZone.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// As a side-by-side program for bench/compare-fsp-picture.sh:
//   FullScreenStepBench --picture SIDE FILE...   each file's first picture in the preview, made as the preview's
//                                                image queue makes it, at the longest side SIDE
//
// A step of the full-screen preview to a neighbour, on a 1920 x 1080 view: the item's picture taken from the layer
// cache (the neighbour was shown a moment ago) and the frame painted, beside the reference that decodes the picture
// again at the view's size before painting. The pictures are those of the real JPEG fixtures with the most pixels.

namespace {

using bench_fixtures::PathFolder;

constexpr QSize kView(1920, 1080);

struct Neighbours {
    std::unique_ptr<PathFolder> folder;
    std::vector<std::shared_ptr<MySinglePic>> pics;
};

// The fixtures' larger JPEG files as items with their pixel sizes.
Neighbours& neighbours() {
    static Neighbours loaded = [] {
        Neighbours n;
        const QString dir = QStringLiteral(HORAVANE_REAL_FIXTURES_DIR "/jpeg");
        n.folder = std::make_unique<PathFolder>(dir);
        for (const QString& name : QDir(dir).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Size)) {
            const QString path = QDir(dir).filePath(name);
            auto pic = std::make_shared<MySinglePic>(name, *n.folder, DateSource::ExifOriginal, std::nullopt);
            pic->setFileFormatType(MySingleFolder::fileFormatTypeForMediumAtPath(path));
            pic->setIsSpecDone(true);
            const auto source = ImageSource::open(path, pic->fileFormatType());
            if (!source || source->properties().pixelSize.isEmpty()) {
                continue;
            }
            pic->setPivImageWidth(source->properties().pixelSize.width());
            pic->setPivImageHeight(source->properties().pixelSize.height());
            n.pics.push_back(std::move(pic));
            if (n.pics.size() == 4) {
                break;
            }
        }
        return n;
    }();
    return loaded;
}

// The picture at the view's size from the file, as the preview's image queue decodes it: the full image, shrunk
// on load.
QImage decoded(MySinglePic& pic, const QRectF& target) {
    const auto source =
        ImageSource::open(QDir(pic.spSingleFolder()->sfFolderPath()).filePath(pic.spName()), pic.fileFormatType());
    return source ? source->image(static_cast<int>(std::max(target.width(), target.height())),
                                  ImageSource::Origin::FullImage)
                  : QImage();
}

// The first picture of a file as the preview's image queue makes it, at the longest side `side`.
QImage pictureOf(const QString& path, int side) {
    FspImageRequest request;
    request.path = path;
    request.format = MySingleFolder::fileFormatTypeForMediumAtPath(path);
    request.maxPixelSize = side;
    request.viewPixels = QSizeF(side, side);
    return runFspImageRequest(request).image;
}

QRectF targetOf(const MySinglePic& pic) {
    return FspGeometry::largeTargetRect(QSizeF(pic.pivImageWidth(), pic.pivImageHeight()), QSizeF(kView), true, 1.0);
}

// Steps through the neighbours, each step's picture and rectangle from `pictureOf`, painting the frame.
template <class PictureOf>
void runSteps(benchmark::State& state, PictureOf pictureOf) {
    Neighbours& n = neighbours();
    if (n.pics.size() < 2) {
        state.SkipWithError("no JPEG fixtures with pixels");
        return;
    }
    FspSteadyClock clock;
    FspPreView view(clock, {});
    view.setViewSize(QSizeF(kView));
    QImage frame(kView, QImage::Format_ARGB32_Premultiplied);
    size_t step = 0;
    for (auto _ : state) {
        const FspLayerCacheEntry entry = pictureOf(*n.pics[step++ % n.pics.size()]);
        view.replacePhotoLayer(entry.contents, entry.largeTargetRect);
        QPainter painter(&frame);
        FspPainting::paintLayers(painter, view.engine());
        benchmark::DoNotOptimize(frame.constBits());
    }
}

void BM_StepToCachedNeighbour(benchmark::State& state) {
    FspLayerCache cache;
    for (const auto& pic : neighbours().pics) {
        const QImage picture = decoded(*pic, targetOf(*pic));
        if (picture.isNull()) {
            state.SkipWithError("a fixture's picture cannot be decoded");
            return;
        }
        cache.setEntry(*pic, {picture, targetOf(*pic), false, false, false});
    }
    runSteps(state, [&cache](MySinglePic& next) { return *cache.layerCacheDictionaryForPic(next); });
}
BENCHMARK(BM_StepToCachedNeighbour)->Unit(benchmark::kMillisecond);

// The reference: the neighbour's picture decoded again at the view's size.
void BM_StepDecodingAgain(benchmark::State& state) {
    runSteps(state, [](MySinglePic& next) {
        return FspLayerCacheEntry{decoded(next, targetOf(next)), targetOf(next), false, false, false};
    });
}
BENCHMARK(BM_StepDecodingAgain)->Unit(benchmark::kMillisecond);

// A frame in the middle of a swipe on a 2880 × 1800 view: both pictures (2700 × 1800, from a 6000 × 4000 photo)
// painted at their moving places, beside the reference that decodes the incoming picture again before painting.
struct SwipeScene {
    QTemporaryDir dir;
    QString photo;
    QImage picture;
};

SwipeScene& swipeScene() {
    static SwipeScene scene = [] {
        SwipeScene s;
        s.photo = s.dir.filePath(QStringLiteral("large.jpg"));
        QImage large(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < large.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(large.scanLine(y));
            for (int x = 0; x < large.width(); ++x) {
                line[x] = qRgb((x * 7 + y) & 0xff, (x ^ y) & 0xff, (y * 3) & 0xff);
            }
        }
        large.save(s.photo, "JPEG", 90);
        s.picture = pictureOf(s.photo, 2880);
        return s;
    }();
    return scene;
}

constexpr QSize kSwipeView(2880, 1800);

template <class PictureOf>
void runSwipeFrames(benchmark::State& state, PictureOf incoming) {
    SwipeScene& scene = swipeScene();
    if (scene.picture.isNull()) {
        state.SkipWithError("the photo cannot be decoded");
        return;
    }
    FspManualClock clock;
    FspPreView view(clock, {});
    view.setViewSize(QSizeF(kSwipeView));
    const QRectF target(90, 0, 2700, 1800);
    view.addPhotoLayer(scene.picture, {}, target, false);
    QImage frame(kSwipeView, QImage::Format_ARGB32_Premultiplied);
    int64_t direction = 1;
    for (auto _ : state) {
        view.showPhotoLayer(incoming(scene), target, direction, nullptr);
        clock.advance(FspPreView::kSwipeDuration / 2.0);
        QPainter painter(&frame);
        FspPainting::paintLayers(painter, view.engine());
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
        clock.advance(FspPreView::kSwipeDuration);
        view.tick();
        direction = direction == 1 ? 2 : 1;
    }
}

void BM_SwipeFrame(benchmark::State& state) {
    runSwipeFrames(state, [](SwipeScene& scene) { return scene.picture; });
}
BENCHMARK(BM_SwipeFrame)->Unit(benchmark::kMillisecond);

// The reference: the incoming picture decoded again for the frame.
void BM_SwipeFrameDecodingAgain(benchmark::State& state) {
    runSwipeFrames(state, [](SwipeScene& scene) { return pictureOf(scene.photo, 2880); });
}
BENCHMARK(BM_SwipeFrameDecodingAgain)->Unit(benchmark::kMillisecond);

int firstPictures(int argc, char** argv) {
    const int side = std::atoi(argv[2]);
    QElapsedTimer timer;
    timer.start();
    int made = 0;
    for (int i = 3; i < argc; ++i) {
        made += pictureOf(QString::fromLocal8Bit(argv[i]), side).isNull() ? 0 : 1;
    }
    std::printf("picture %d: %d of %d files, %.3f s\n", side, made, argc - 3, timer.nsecsElapsed() / 1e9);
    return made == argc - 3 ? 0 : 1;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::strcmp(argv[1], "--picture") == 0) {
        return firstPictures(argc, argv);
    }
    return bench_fixtures::runWithOffscreenApplication<QGuiApplication>(argc, argv);
}
