#include "fullscreen/FspInfoText.h"
#include "fullscreen/loupe/FspLoupe.h"
#include "fullscreen/layers/FspPainting.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// The loupe following the mouse at 500 % over a decoded 6000 x 4000 picture on a 1600 x 1000 view: the loupe's new
// frame and scroll position and its painting (only the part under the viewport is scaled), beside the reference that
// scales the whole picture to the magnification for every move and cuts the viewport out of it. And the information
// texts of 1,000 items composed as the copy of a selection composes them.

namespace {

struct LoupeScene {
    QSizeF window{1600, 1000};
    QSizeF shown{1500, 1000};
    QPointF mouse{800, 500};
    QImage picture;
    std::unique_ptr<FspLoupe> loupe;

    explicit LoupeScene(double step) {
        picture = QImage(6000, 4000, QImage::Format_RGB32);
        picture.fill(QColor(90, 120, 150));
        QPainter marks(&picture);
        for (int x = 0; x < picture.width(); x += 97) {
            marks.fillRect(x, 0, 3, picture.height(), Qt::white);
        }
        marks.end();
        loupe = std::make_unique<FspLoupe>(FspLoupe::Host{[this] { return window; }, [this] { return shown; },
                                                          [this] { return mouse; }, [] { return 100.0; },
                                                          [] { return 300.0; }, [](double) {}, [] {}});
        loupe->open(picture, QSizeF(picture.size()), false, false);
        loupe->changeMagnification(step, nullptr);
    }
    void nextMouse(int i) { mouse = QPointF(200 + (i * 37) % 1200, 150 + (i * 23) % 700); }
};

void BM_LoupeMoveAt500Percent(benchmark::State& state) {
    LoupeScene scene(FspLoupe::kMaxStep);
    QImage canvas(scene.loupe->frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        scene.nextMouse(++i);
        scene.loupe->moved(scene.mouse, false);
        QPainter painter(&canvas);
        FspPainting::paintLoupe(painter, *scene.loupe, QString(), false);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.SetLabel("5x, 6000 x 4000");
}
BENCHMARK(BM_LoupeMoveAt500Percent)->Unit(benchmark::kMillisecond);

// The reference: the whole picture scaled to the loupe's magnification of its on-screen size (the most a naive loupe
// would scale for 500 % of the shown photo), then the viewport cut out.
void BM_LoupeMoveScalingTheWholePicture(benchmark::State& state) {
    LoupeScene scene(FspLoupe::kMaxStep);
    const QSize scaled = (scene.shown * 5.0).toSize();
    QImage canvas(scene.loupe->frame().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        scene.nextMouse(++i);
        scene.loupe->moved(scene.mouse, false);
        const QImage whole = scene.picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        QPainter painter(&canvas);
        const QPointF at = -scene.loupe->scrollOffset() * (scaled.width() / scene.loupe->imageRect().width());
        painter.drawImage(at, whole);
        painter.end();
        benchmark::DoNotOptimize(canvas.constBits());
    }
    state.SetLabel("7500 x 5000 per move");
}
BENCHMARK(BM_LoupeMoveScalingTheWholePicture)->Unit(benchmark::kMillisecond);

void BM_InfoTextsOfThousandItems(benchmark::State& state) {
    std::vector<FspInfoText::Inputs> items(1000);
    for (size_t i = 0; i < items.size(); ++i) {
        FspInfoText::Inputs& in = items[i];
        in.folder = QStringLiteral("Trip 2024");
        in.name = QStringLiteral("IMG_%1.JPG").arg(i);
        in.info1 = QStringLiteral("6000 × 4000|24 MP|8.4 MB");
        in.info2 = QStringLiteral("1/250 s|f/8|ISO 100|35 mm");
        in.camera = QStringLiteral("Canon EOS R5");
        in.lens = QStringLiteral("RF24-70mm F2.8 L IS USM");
        in.description = QStringLiteral("A description of the photo");
        in.oldDate = QStringLiteral("01.06.2024 - 12:00:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
        in.newDate = QStringLiteral("01.06.2024 - 13:00:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
        in.oldShortDate = QStringLiteral("01.06.2024");
        in.newShortDate = in.oldShortDate;
    }
    for (auto _ : state) {
        QString joined;
        for (const FspInfoText::Inputs& in : items) {
            FspInfoText::Findings found;
            const QString text = FspInfoText::copyText(in, found, QStringLiteral("File"), QStringLiteral("New"));
            joined += joined.isEmpty() ? text : FspInfoText::kItemSeparator + text;
        }
        benchmark::DoNotOptimize(joined.constData());
    }
    state.SetLabel("1,000 items");
}
BENCHMARK(BM_InfoTextsOfThousandItems)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
