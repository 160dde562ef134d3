#include "bench/BenchPreviewsHost.h"
#include "previews/PreviewsBarController.h"
#include "shell/previews/PreviewsBarView.h"

#include "folders/MySingleFolder.h"
#include "media/images/ImageSource.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemCurrentImage.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/RegisteredDefaults.h"
#include "platform/UserDefaults.h"

#include "bench/BenchFixtures.h"
#include "bench/BenchImageItems.h"
#include "previews/PreviewsPinDrag.h"
#include "shell/window/DragSessionOverlay.h"
#include "timeline/view/DraggingSession.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// As a side-by-side program for bench/compare-images.sh:
//   PreviewsBarBench --tile-image SIDE FILE...   each file's tile image at the side SIDE, made as the bar's builds
//                                                make it: the embedded image tried first, then the full image
//
// A previews bar 1920 points wide with 15 tiles (a bar 278 high: previews of 140) over 300 items whose files are the
// real JPEG fixtures with the most pixels, in turn:
//  - fill and paint: the selection jumps so that every tile takes a new item, its picture from the preview cache,
//    and the whole bar is painted;
//  - a step with cached tiles: the selection moves one item on, as the wheel or an arrow moves it, and the bar is
//    painted;
//  - the reference: the same step with every tile's picture built again by the bar's build queue (the cache emptied
//    before each step), until the last picture has arrived and the bar is painted;
//  - laying out and painting the bar with its tiles' information texts (name, date source, old and new date), beside
//    the same bar whose texts are one QLabel each, set and placed at every layout;
//  - one step of a pin drag from the bar: the pointer moves 4 points, the dragged pins follow over a 1920 x 1080
//    window, and what they covered and cover now is drawn again.

namespace {

using bench_fixtures::PathFolder;

constexpr QSize kBar(1920, 278);
constexpr int kItems = 300;

// The timeline the previews follow: a made-up source over the fixtures' files, and its main item.
class BenchPreviewsHost : public BenchPreviewsHostBase {
public:
    std::vector<std::shared_ptr<MySinglePic>> items;
    std::vector<MySinglePic*> source;
    int64_t index = 0;
    PreviewsBarController* bar = nullptr;

    std::vector<MySinglePic*> shownSource() const override { return source; }
    int64_t selectionCurrentIndex() const override { return index; }
    const MySinglePic* mainItem() const override { return source[static_cast<size_t>(index)]; }
    tile_texts::Context textContext() const override {
        tile_texts::Context c;
        c.format = [](platform::Date d, const platform::TimeZone&) {
            return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(d.secondsSince1970()))
                .toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        };
        c.text = [](const QString& key) { return key; };
        c.number = [](int64_t n) { return QString::number(n); };
        return c;
    }
    void stepSelection(bool forward) override {
        index = std::clamp<int64_t>(index + (forward ? 1 : -1), 0, static_cast<int64_t>(source.size()) - 1);
        bar->changedPicSelectionCurrentIndex(std::nullopt);   // as "changedPicSelectionCurrentIndex" reaches it
    }
};

QString fixturesJpeg() { return QStringLiteral(HORAVANE_REAL_FIXTURES_DIR "/jpeg"); }

std::shared_ptr<MySinglePic> previewsBenchItem(const QString& path, MediaFolder* folder, uint32_t id) {
    return bench_fixtures::imageItem(path, folder, id, platform::Date::fromSecondsSince1970(1.5e9 + 3600.0 * id));
}

struct PreviewsBench {
    std::unique_ptr<PathFolder> folder;
    BenchPreviewsHost host;
    media_testing::StandardSettingsHub thumbsHub;   // nothing the thumbnails ask needs an answer
    ThumbsController thumbs{thumbsHub};
    std::unique_ptr<PreviewsBarController> bar;
    std::unique_ptr<PreviewsBarView> view;
    QImage frame{kBar, QImage::Format_ARGB32_Premultiplied};

    // Every tile shows its picture (none for the places beyond the source).
    [[nodiscard]] bool allDrawn() const {
        return std::all_of(bar->tiles().begin(), bar->tiles().end(), [](const PreviewTile& tile) {
            return tile.hidden || !tile.pic || !tile.image.isNull() || tile.isMissing;
        });
    }
    void waitForPictures() {
        while (!allDrawn()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
    }
    void paint() {
        view->render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
    // The bar centred in the source, every tile's picture drawn.
    void centre() {
        host.index = kItems / 2;
        bar->changedPicSelectionCurrentIndex(std::nullopt);
        waitForPictures();
    }
    // Shows every item once so that the cache holds its preview.
    void fillCache() {
        for (int64_t i = 0; i < kItems; i += 7) {
            host.index = i;
            bar->changedPicSelectionCurrentIndex(std::nullopt);
            waitForPictures();
        }
        host.index = kItems / 2;
        bar->changedPicSelectionCurrentIndex(std::nullopt);
        waitForPictures();
    }
};

// The bar over the fixtures' larger JPEG files, made once and gone before the application.
PreviewsBench* previewsBench() {
    static PreviewsBench* const made = bench_fixtures::applicationFixture([]() -> std::unique_ptr<PreviewsBench> {
        platform::RegisteredDefaults::registerAll(platform::UserDefaults::standard());
        QStringList files;
        const QDir dir(fixturesJpeg());
        for (const QString& name : dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files)) {
            const QString path = dir.filePath(name);
            const auto source = ImageSource::open(path, MySingleFolder::fileFormatTypeForMediumAtPath(path));
            if (source && source->properties().pixelSize.width() >= 600) {
                files.append(name);
            }
        }
        if (files.isEmpty()) {
            return nullptr;
        }
        auto b = std::make_unique<PreviewsBench>();
        b->folder = std::make_unique<PathFolder>(fixturesJpeg());
        for (int i = 0; i < kItems; ++i) {
            b->host.items.push_back(previewsBenchItem(dir.filePath(files[i % files.size()]), b->folder.get(),
                                                      static_cast<uint32_t>(i + 1)));
            b->host.source.push_back(b->host.items.back().get());
        }
        b->bar = std::make_unique<PreviewsBarController>(b->host, b->thumbs, platform::UserDefaults::standard());
        b->host.bar = b->bar.get();
        b->view = std::make_unique<PreviewsBarView>(*b->bar, PreviewsBarView::Hooks{});
        b->view->resize(kBar);
        b->view->show();
        QCoreApplication::processEvents();
        b->bar->setBarSize(QSizeF(kBar));
        b->fillCache();
        return b;
    }());
    return made;
}

bool previewsBenchReady(benchmark::State& state, PreviewsBench* b) {
    if (!b) {
        state.SkipWithError("no JPEG fixtures of 600 pixels or more");
        return false;
    }
    if (b->bar->currentMinPreviews() != 15) {
        state.SkipWithError("the bar does not keep 15 tiles");
        return false;
    }
    return true;
}

void BM_FillAndPaint(benchmark::State& state) {
    PreviewsBench* b = previewsBench();
    if (!previewsBenchReady(state, b)) {
        return;
    }
    int64_t index = kItems / 2;
    for (auto _ : state) {
        // Far enough that no tile keeps its item.
        index = index + 20 < kItems - 10 ? index + 20 : 10;
        b->host.index = index;
        b->bar->changedPicSelectionCurrentIndex(std::nullopt);
        b->paint();
    }
    state.counters["tiles"] = b->bar->currentMinPreviews();
}
BENCHMARK(BM_FillAndPaint)->Unit(benchmark::kMillisecond);

// Steps forward and back across the middle of the source.
template <class BeforeStep, class AfterStep>
void previewsRunSteps(benchmark::State& state, PreviewsBench& b, BeforeStep before, AfterStep after) {
    b.centre();
    int64_t taken = 0;
    for (auto _ : state) {
        before();
        b.bar->step((taken++ / 20) % 2 == 0);
        after();
        b.paint();
    }
}

void BM_StepWithCachedTiles(benchmark::State& state) {
    PreviewsBench* b = previewsBench();
    if (!previewsBenchReady(state, b)) {
        return;
    }
    previewsRunSteps(
        state, *b, [] {}, [] {});
}
BENCHMARK(BM_StepWithCachedTiles)->Unit(benchmark::kMillisecond);

// The reference: every tile's picture built again at each step.
void BM_StepRebuildingEveryTile(benchmark::State& state) {
    PreviewsBench* b = previewsBench();
    if (!previewsBenchReady(state, b)) {
        return;
    }
    previewsRunSteps(
        state, *b, [b] { b->bar->minimizePreviewCache(0); }, [b] { b->waitForPictures(); });
    // The cache holds every preview again for the other benchmarks.
    b->fillCache();
}
BENCHMARK(BM_StepRebuildingEveryTile)->Unit(benchmark::kMillisecond);

void BM_LayOutAndPaintWithTexts(benchmark::State& state) {
    PreviewsBench* b = previewsBench();
    if (!previewsBenchReady(state, b)) {
        return;
    }
    b->centre();
    for (auto _ : state) {
        b->bar->repositionLayers();
        b->paint();
    }
    int texts = 0;
    for (const PreviewTile& tile : b->bar->tiles()) {
        texts += !tile.hidden && !tile.texts.dateOld.text.isEmpty() ? 1 : 0;
    }
    state.counters["tilesWithDates"] = texts;
}
BENCHMARK(BM_LayOutAndPaintWithTexts)->Unit(benchmark::kMillisecond);

// The reference: the texts as labels, one per caption and value, set and placed at every layout and drawn over
// the tiles the bar paints.
void BM_LayOutAndPaintQLabelPerText(benchmark::State& state) {
    PreviewsBench* b = previewsBench();
    if (!previewsBenchReady(state, b)) {
        return;
    }
    b->centre();
    QWidget labels;
    labels.setAttribute(Qt::WA_TranslucentBackground);
    labels.resize(kBar);
    std::vector<QLabel*> made;
    for (size_t i = 0; i < b->bar->tiles().size() * 8; ++i) {
        made.push_back(new QLabel(&labels));
    }
    const QString captions[4] = {QStringLiteral("Name"), QStringLiteral("Source"), QStringLiteral("Old"),
                                 QStringLiteral("New")};
    for (auto _ : state) {
        b->bar->repositionLayers();
        b->frame.fill(Qt::transparent);
        QPainter painter(&b->frame);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        size_t next = 0;
        for (const PreviewTile& tile : b->bar->tiles()) {
            if (tile.hidden || tile.frame.isEmpty()) {
                continue;
            }
            b->view->paintTile(painter, tile);
            const QString values[4] = {tile.texts.filename.text, tile.texts.dateSource.text, tile.texts.dateOld.text,
                                       tile.texts.dateNew.text};
            const QRectF box = tile.infoBoxRect;
            const double row = box.height() / 4;
            for (int line = 0; line < 4; ++line) {
                QLabel* caption = made[next++];
                QLabel* value = made[next++];
                caption->setText(captions[line]);
                caption->setGeometry(QRectF(box.x(), box.y() + line * row, 40, row).toRect());
                value->setText(values[line]);
                value->setGeometry(QRectF(box.x() + 42, box.y() + line * row, box.width() - 42, row).toRect());
            }
        }
        labels.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter.end();
        benchmark::DoNotOptimize(b->frame.constBits());
    }
    state.counters["labels"] = static_cast<double>(made.size());
}
BENCHMARK(BM_LayOutAndPaintQLabelPerText)->Unit(benchmark::kMillisecond);

// A pin drag from the bar over a window: the pins of the selected items the bar shows follow the pointer.
class PinDragBenchHost : public PinDragHost {
public:
    PreviewsBench* b = nullptr;
    DragSessionOverlay* overlay = nullptr;
    QWidget* window = nullptr;
    std::vector<MySinglePic*> selection;

    MySinglePic* mainSelection() const override { return selection.front(); }
    std::vector<MySinglePic*> multiSelection() const override { return selection; }
    std::vector<MySinglePic*> draggableSelection() const override { return selection; }
    void beginPresentation(const std::vector<MySinglePic*>& items, QPointF global) override {
        DraggingSession::Start start;
        start.type = DraggingSession::Type::Other;
        start.pointer = global;
        start.selectionCount = static_cast<int64_t>(items.size());
        for (MySinglePic* pic : items) {
            const int tile = b->bar->tileShowing(*pic);
            const QRectF pin = tile >= 0 ? b->bar->tiles()[static_cast<size_t>(tile)].pinRect : QRectF();
            const QRectF frame = pin.isEmpty() ? QRectF(QPointF(20.0 * start.items.size(), 880), QSizeF(20, 18)) : pin;
            start.items.push_back({QRectF(window->mapToGlobal(frame.topLeft() + QPointF(0, 802)), frame.size()),
                                   b->view->pinPicture(*pic, frame.size())});
        }
        overlay->newSession().begin(start);
    }
    void movePresentation(QPointF global) override {
        overlay->session()->refreshPosition(global);
        overlay->session()->setDragOperation(0);
        overlay->sessionChanged();
    }
    // The drag is only moved here: it neither drops nor changes the selection.
    void setMainSilently(MySinglePic*) override {}
    void setMultiSelection(const std::vector<MySinglePic*>&) override {}
    void selectionChangedSilently() override {}
    void endPresentation() override {}
    bool isOverMap(QPointF) const override { return false; }
    bool dropOnMap(QPointF) override { return false; }
    void selectFolderOfMainItem() override {}
    void announceSelection() override {}
};

void BM_PinDragStep(benchmark::State& state) {
    PreviewsBench* b = previewsBench();
    if (!previewsBenchReady(state, b)) {
        return;
    }
    b->centre();
    QWidget window;
    window.resize(1920, 1080);
    auto* backdrop = new QLabel(&window);
    QImage picture(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(40, 40, 44));
    backdrop->setPixmap(QPixmap::fromImage(picture));
    backdrop->setGeometry(window.rect());
    PinDragBenchHost host;
    host.b = b;
    host.window = &window;
    host.overlay = new DragSessionOverlay(window);
    window.show();
    QCoreApplication::processEvents();
    // Five selected items around the centre, their pins carried together.
    PreviewsPinDrag::Span span;
    for (const PreviewTile& tile : b->bar->tiles()) {
        if (!tile.hidden && tile.pic) {
            span.tileItems.push_back(tile.pic);
        }
    }
    for (int64_t i = kItems / 2 - 2; i <= kItems / 2 + 2; ++i) {
        host.selection.push_back(b->host.source[static_cast<size_t>(i)]);
    }
    PreviewsPinDrag drag(host);
    const auto indexOf = [b](const MySinglePic& pic) {
        return static_cast<int64_t>(std::find(b->host.source.begin(), b->host.source.end(), &pic) -
                                    b->host.source.begin());
    };
    double x = 900;
    double step = 4;
    drag.prepare(QPointF(x, 900));
    drag.move(QPointF(x + 10, 890), window.mapToGlobal(QPointF(x + 10, 890)), host.selection.front(), span, indexOf);
    if (drag.state() != PreviewsPinDrag::State::Dragging) {
        state.SkipWithError("the pin drag did not start");
        return;
    }
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const auto pileArea = [&] {
        QRectF bounds;
        for (const DraggingSession::Layer& layer : host.overlay->session()->layersAt(host.overlay->now())) {
            bounds = bounds.united(layer.frame);
        }
        return bounds.translated(-window.mapToGlobal(QPointF(0, 0))).adjusted(-60, -60, 60, 60).toAlignedRect();
    };
    for (auto _ : state) {
        if (x > 1500 || x < 400) {
            step = -step;
        }
        x += step;
        const QRect before = pileArea();
        drag.move(QPointF(x, 700), window.mapToGlobal(QPointF(x, 700)), nullptr, span, indexOf);
        const QRect dirty = before.united(pileArea());
        window.render(&frame, dirty.topLeft(), QRegion(dirty));
        benchmark::DoNotOptimize(frame.constBits());
    }
    state.counters["pins"] = static_cast<double>(drag.dragged().size());
    drag.key(Qt::Key_Escape, false);
}
BENCHMARK(BM_PinDragStep)->Unit(benchmark::kMillisecond);

// Each file's tile image at `side`, as the bar's build operations make it on their queue.
int tileImages(int argc, char** argv) {
    platform::RegisteredDefaults::registerAll(platform::UserDefaults::standard());
    const int side = std::atoi(argv[2]);
    QElapsedTimer timer;
    timer.start();
    int made = 0;
    int embedded = 0;
    for (int i = 3; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        PathFolder folder(QFileInfo(path).absolutePath());
        const auto pic = previewsBenchItem(path, &folder, static_cast<uint32_t>(i));
        QImage image = pic->currentImage().newCurrentImageWithTargetSide(
            side, nullptr, ItemCurrentImage::OpenState::OpenHere, ForcedPreview::EmbeddedImage, 1.0);
        embedded += image.isNull() ? 0 : 1;
        if (image.isNull()) {
            image = pic->currentImage().newCurrentImageWithTargetSide(
                side, nullptr, ItemCurrentImage::OpenState::OpenHere, ForcedPreview::FullImage, 1.0);
        }
        made += image.isNull() ? 0 : 1;
    }
    std::printf("tile image %d: %d of %d files (%d from the embedded image), %.3f s\n", side, made, argc - 3, embedded,
                timer.nsecsElapsed() / 1e9);
    return made == argc - 3 ? 0 : 1;
}

}   // namespace

int main(int argc, char** argv) {
    if (argc > 3 && std::strcmp(argv[1], "--tile-image") == 0) {
        QCoreApplication app(argc, argv);
        return tileImages(argc, argv);
    }
    return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv);
}
