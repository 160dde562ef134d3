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

QImage decoded(MySinglePic& pic, const QRectF& target) {
    const int64_t side = static_cast<int64_t>(std::max(target.width(), target.height()));
    return pic.newCurrentImageWithTargetSide(side, nullptr, MySinglePic::OpenState::kOpenHere,
                                             MySinglePic::ForcedPreview::kNone, 1.0);
}

QRectF targetOf(const MySinglePic& pic) {
    return FspGeometry::largeTargetRect(QSizeF(pic.pivImageWidth(), pic.pivImageHeight()), QSizeF(kView), true, 1.0);
}

void paintStep(FspPreView& view, QImage& frame, const QImage& contents, const QRectF& target) {
    view.replacePhotoLayer(contents, target);
    QPainter painter(&frame);
    FspPainting::paintLayers(painter, view.engine());
}

void BM_StepToCachedNeighbour(benchmark::State& state) {
    Neighbours& n = neighbours();
    if (n.pics.size() < 2) {
        state.SkipWithError("no JPEG fixtures with pixels");
        return;
    }
    FspSteadyClock clock;
    FspPreView view(clock, {});
    view.setViewSize(QSizeF(kView));
    FspLayerCache cache;
    for (const auto& pic : n.pics) {
        cache.setEntry(*pic, {decoded(*pic, targetOf(*pic)), targetOf(*pic), false, false, false});
    }
    QImage frame(kView, QImage::Format_ARGB32_Premultiplied);
    size_t step = 0;
    for (auto _ : state) {
        MySinglePic& next = *n.pics[step++ % n.pics.size()];
        const std::optional<FspLayerCacheEntry> entry = cache.layerCacheDictionaryForPic(next);
        paintStep(view, frame, entry->contents, entry->largeTargetRect);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_StepToCachedNeighbour)->Unit(benchmark::kMillisecond);

// The reference: the neighbour's picture decoded again at the view's size.
void BM_StepDecodingAgain(benchmark::State& state) {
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
        MySinglePic& next = *n.pics[step++ % n.pics.size()];
        paintStep(view, frame, decoded(next, targetOf(next)), targetOf(next));
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_StepDecodingAgain)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QGuiApplication>(argc, argv); }
