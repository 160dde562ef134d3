#include "shell/AppController.h"
#include "shell/previews/MoviePositionMenus.h"

#include "codecs/ThumbImageCodec.h"
#include "fullscreen/movie/MoviePositions.h"
#include "media/images/CachedThumbSize.h"
#include "media/images/MovieAsset.h"
#include "media/item/MySinglePic.h"
#include "platform/UserDefaults.h"

#include "bench/BenchFixtures.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <benchmark/benchmark.h>

#include <memory>

// A movie's positions menu with 100 positions whose thumbnails are stored with the movie (as after a first opening):
// the menu built and opened, its pictures shown. Beside the reference that decodes the movie's frame at each
// position for its picture, as a menu without stored thumbnails would (the real iPhone movie of the fixtures).

namespace {

constexpr int kPositions = 100;

const QString& movieFixture() {
    static const QString path =
        QDir(QStringLiteral(HORAVANE_REAL_FIXTURES_DIR)).filePath(QStringLiteral("mov/mei_with-gps_iPhone6.mov"));
    return path;
}

// The application's hub with its own settings, and a movie item with 100 positions and their stored thumbnails.
struct MenuBenchWorld {
    QTemporaryDir dataHome;
    std::unique_ptr<platform::UserDefaults> defaults = std::make_unique<platform::UserDefaults>();
    std::unique_ptr<AppController> controller;
    std::shared_ptr<MySinglePic> movie;

    MenuBenchWorld() {
        qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
        platform::UserDefaults::setStandardForTesting(defaults.get());
        controller = std::make_unique<AppController>();
        movie = std::make_shared<MySinglePic>(*controller, movieFixture(), DateSource::MovieHeaderCreation,
                                              platform::OptionalDate());
        movie->setPivImageWidth(1920);
        movie->setPivImageHeight(1080);
        movie->setDidTryToLoadChapters(true);
        QImage frame(CachedThumbSize::side(), CachedThumbSize::side() * 9 / 16, QImage::Format_RGB32);
        for (int i = 0; i < kPositions; ++i) {
            frame.fill(QColor::fromHsv(i * 3 % 360, 160, 200));
            QPainter(&frame).drawText(frame.rect(), Qt::AlignCenter, QString::number(i));
            MoviePositions::savePosition(*movie, platform::MediaTime::fromSeconds(i * 0.025, 600),
                                         ThumbImageCodec::compressedDataFromImage(frame));
        }
        movie->setCurrentMovPosKey(QString());
    }
};

MenuBenchWorld& world() {
    static MenuBenchWorld made;
    return made;
}

// Built and opened with every picture stored.
void BM_PositionsMenuWithStoredThumbnails(benchmark::State& state) {
    MenuBenchWorld& w = world();
    QWidget parent;
    for (auto _ : state) {
        QMenu* menu = w.controller->moviePositionMenus().menuForPic(*w.movie, &parent);
        menu->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(menu->sizeHint());
        menu->close();
        delete menu;
    }
}
BENCHMARK(BM_PositionsMenuWithStoredThumbnails)->Unit(benchmark::kMillisecond);

// The reference: each position's picture decoded from the movie when the menu opens.
void BM_PositionsMenuDecodingEveryFrame(benchmark::State& state) {
    MenuBenchWorld& w = world();
    const QVariantMap positions = w.movie->movPositions();
    QWidget parent;
    for (auto _ : state) {
        const auto asset = MovieAsset::open(movieFixture());
        if (!asset) {
            state.SkipWithError("the movie fixture does not open");
            return;
        }
        QMenu menu(&parent);
        for (const MoviePositions::Entry& entry : MoviePositions::sorted(positions)) {
            const QImage frame = asset->frameAt(MoviePositions::timeOf(positions.value(entry.key).toMap()));
            menu.addAction(
                QIcon(QPixmap::fromImage(frame.scaled(190, 107, Qt::KeepAspectRatio, Qt::SmoothTransformation))),
                entry.key);
        }
        menu.popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(menu.sizeHint());
        menu.close();
    }
}
BENCHMARK(BM_PositionsMenuDecodingEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(2);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }
