#include "folders/MySingleFolder.h"
#include "media/images/CachedThumbSize.h"
#include "media/images/ImageSource.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemImageValues.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemCurrentImage.h"
#include "media/readers/ImagePropertiesReader.h"
#include "platform/UserDefaults.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

// Image values and rendering of stills.
//
// As Google Benchmark programs (no arguments): the image values of the real still fixtures copied kCopies times,
// and 252-pixel images of the JPEG and HEIF fixtures.
// As side-by-side programs for bench/compare-images.sh, one run over the files given:
//   ImageDecodingBench --values FILE...        the image properties of each file (ImagePropertiesReader)
//   ImageDecodingBench --complete FILE...      the media item's whole completion of its image values
//   ImageDecodingBench --render SIDE FILE...   each file's image at the side, as a media item renders its
//                                              cached-size thumbnail: the embedded image where it is at least the
//                                              side on one edge, else the full image decoded at the side

namespace {

using bench_fixtures::PathFolder;

constexpr int kCopies = 40;
const char* const kStillFolders[] = {"jpeg", "heic", "avif", "png", "gif", "webp", "tiff", "pict", "raw", "cr3"};

FileFormat formatOf(const QString& path) { return MySingleFolder::fileFormatTypeForMediumAtPath(path); }

// The item of a file, ready to render its cached-size thumbnail (preview type 3, no thumbnail yet).
std::unique_ptr<MySinglePic> renderableItem(const QString& path, PathFolder& folder) {
    auto pic =
        std::make_unique<MySinglePic>(QFileInfo(path).fileName(), folder, DateSource::ExifOriginal, std::nullopt);
    pic->setFileFormatType(formatOf(path));
    pic->setIsSpecDone(true);
    pic->setMetaDataIncludedState(MetadataIncludedState::Read);
    pic->thumbs().setIsThumbSuppressed(true);
    return pic;
}

struct RenderCount {
    int images = 0;
    int embedded = 0;   // the embedded image served
    int failed = 0;
};

RenderCount renderAll(const QStringList& files, int side) {
    CachedThumbSize::setSide(side);
    platform::UserDefaults::standard().setValue(QStringLiteral("previewType"), 3);
    RenderCount count;
    for (const QString& path : files) {
        PathFolder folder(QFileInfo(path).absolutePath());
        const auto pic = renderableItem(path, folder);
        const QImage image = pic->currentImage().newCurrentImageWithTargetSide(
            side, nullptr, ItemCurrentImage::OpenState::HeldOpen, ForcedPreview::None, 1.0);
        if (image.isNull()) {
            ++count.failed;
            continue;
        }
        ++count.images;
        // The rule the render followed: the embedded image serves when it reaches the side on one edge.
        if (const auto source = ImageSource::open(path, formatOf(path))) {
            const QSize embedded = source->embeddedSize();
            count.embedded += !embedded.isEmpty() && (embedded.width() >= side || embedded.height() >= side);
        }
    }
    return count;
}

int sideBySide(int argc, char** argv) {
    const QString mode = QString::fromLocal8Bit(argv[1]);
    int first = 2;
    int side = 0;
    if (mode == QLatin1String("--render")) {
        side = argc > 2 ? std::atoi(argv[2]) : 0;
        first = 3;
    }
    QStringList files;
    for (int i = first; i < argc; ++i) {
        files.append(QString::fromLocal8Bit(argv[i]));
    }
    QElapsedTimer timer;
    timer.start();
    if (mode == QLatin1String("--values")) {
        int64_t sized = 0;
        for (const QString& path : files) {
            const auto properties = ImagePropertiesReader::readAtPath(path, formatOf(path));
            sized += properties && !properties->pixelSize.isEmpty();
        }
        std::printf("values: %lld files, %lld with a pixel size, %.3f s\n", static_cast<long long>(files.size()),
                    static_cast<long long>(sized), timer.nsecsElapsed() / 1e9);
    } else if (mode == QLatin1String("--complete")) {
        int64_t sized = 0;
        for (const QString& path : files) {
            PathFolder folder(QFileInfo(path).absolutePath());
            MySinglePic pic(QFileInfo(path).fileName(), folder, DateSource::ExifOriginal, std::nullopt);
            pic.setFileFormatType(formatOf(path));
            pic.imageValues().completeImageValuesDuringImport();
            sized += pic.pivImageWidth() > 0;
        }
        std::printf("complete: %lld files, %lld with a pixel size, %.3f s\n", static_cast<long long>(files.size()),
                    static_cast<long long>(sized), timer.nsecsElapsed() / 1e9);
    } else if (mode == QLatin1String("--render") && side > 0) {
        const RenderCount count = renderAll(files, side);
        std::printf("render %d: %d images (%d from the embedded image), %d failed, %.3f s\n", side, count.images,
                    count.embedded, count.failed, timer.nsecsElapsed() / 1e9);
    } else {
        std::fprintf(stderr, "usage: %s --values FILE... | --complete FILE... | --render SIDE FILE...\n", argv[0]);
        return 2;
    }
    return 0;
}

struct BenchFolder {
    std::unique_ptr<QTemporaryDir> copy;
    QStringList stills;
    QStringList jpegAndHeif;
};

const BenchFolder& benchFolder() {
    static const BenchFolder folder = [] {
        BenchFolder f;
        f.copy = bench_fixtures::copiedFixtures(QStringLiteral(HORAVANE_REAL_FIXTURES_DIR), kCopies, false);
        if (!f.copy) {
            return f;
        }
        for (const QString& path : bench_fixtures::filesUnder(f.copy->path())) {
            const QString folderName = QFileInfo(path).dir().dirName();
            for (const char* still : kStillFolders) {
                if (folderName == QLatin1String(still)) {
                    f.stills.append(path);
                }
            }
            if (path.contains(QLatin1String("copy-00/")) &&
                (folderName == QLatin1String("jpeg") || folderName == QLatin1String("heic"))) {
                f.jpegAndHeif.append(path);
            }
        }
        return f;
    }();
    return folder;
}

void ImageValuesOfStillFixtures(benchmark::State& state) {
    const BenchFolder& folder = benchFolder();
    if (folder.stills.isEmpty()) {
        state.SkipWithError("no fixtures");
        return;
    }
    for (auto _ : state) {
        for (const QString& path : folder.stills) {
            benchmark::DoNotOptimize(ImagePropertiesReader::readAtPath(path, formatOf(path)));
        }
    }
    state.SetItemsProcessed(state.iterations() * folder.stills.size());
}
BENCHMARK(ImageValuesOfStillFixtures)->Unit(benchmark::kMillisecond)->UseRealTime();

void Render252OfJpegAndHeifFixtures(benchmark::State& state) {
    const BenchFolder& folder = benchFolder();
    if (folder.jpegAndHeif.isEmpty()) {
        state.SkipWithError("no fixtures");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderAll(folder.jpegAndHeif, 252));
    }
    state.SetItemsProcessed(state.iterations() * folder.jpegAndHeif.size());
}
BENCHMARK(Render252OfJpegAndHeifFixtures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}   // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Settings in memory: the benchmark never touches the user's own.
    platform::UserDefaults settings;
    platform::UserDefaults::setStandardForTesting(&settings);
    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0 && std::strncmp(argv[1], "--benchmark", 11) != 0) {
        return sideBySide(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
