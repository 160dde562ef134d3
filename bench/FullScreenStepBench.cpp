#include "fullscreen/FspGeometry.h"
#include "fullscreen/FspLayerCache.h"
#include "fullscreen/FspLayers.h"
#include "fullscreen/FspPainting.h"
#include "fullscreen/FspPreView.h"

#include "folders/MySingleFolder.h"
#include "media/images/ImageSource.h"
#include "media/item/MySinglePic.h"
#include "platform/TimeZone.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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
            auto pic = std::make_shared<MySinglePic>(name, n.folder.get(), DateSource::ExifOriginal, std::nullopt);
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
    const auto source = ImageSource::open(QDir(pic.spSingleFolder()->sfFolderPath()).filePath(pic.spName()),
                                          pic.fileFormatType());
    return source ? source->image(static_cast<int>(std::max(target.width(), target.height())), ImageSource::Origin::FullImage) : QImage();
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

} // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QGuiApplication>(argc, argv); }
