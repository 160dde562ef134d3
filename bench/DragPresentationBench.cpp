// One frame of the drag picture of 40 thumbnails over a 1920 x 1080 main window, the window's widgets rendered into
// a picture of the window: as the overlay asks for it, only what the pile covered and covers now, the views below
// drawn again with it; beside drawing the whole window for every frame. Each frame moves the pointer by 4 points.
#include "bench/BenchFixtures.h"
#include "shell/window/DragSessionOverlay.h"
#include "timeline/view/DraggingSession.h"

#include <benchmark/benchmark.h>

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QPaintEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

namespace {

constexpr int kItems = 40;

// Stands for the views under the drag: a full window of thumbnails, drawn for whatever part is asked.
class Backdrop : public QWidget {
public:
    explicit Backdrop(QWidget* parent) : QWidget(parent), m_picture(1920, 1080, QImage::Format_ARGB32_Premultiplied) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_picture.fill(QColor(40, 40, 44));
        QPainter painter(&m_picture);
        for (int y = 10; y < 1080; y += 100) {
            for (int x = 10; x < 1920; x += 140) {
                painter.fillRect(QRect(x, y, 126, 84), QColor::fromHsv((x * 7 + y) % 360, 120, 200));
            }
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.drawImage(event->rect(), m_picture, event->rect());
        painted += qint64(event->rect().width()) * event->rect().height();
    }

public:
    qint64 painted = 0;

private:
    QImage m_picture;
};

struct Scene {
    QWidget window;
    DragSessionOverlay* overlay = nullptr;
    std::vector<QImage> thumbs;
    QImage frame{1920, 1080, QImage::Format_ARGB32_Premultiplied};   // what the window shows
    double x = 600.0;
    double step = 4.0;

    Scene() {
        window.resize(1920, 1080);
        auto* backdrop = new Backdrop(&window);
        backdrop->setGeometry(window.rect());
        overlay = new DragSessionOverlay(window);
        window.show();
        QApplication::processEvents();

        DraggingSession::Start start;
        start.type = DraggingSession::Type::Timeline;
        start.pointer = QPointF(x, 540.0);
        start.selectionCount = kItems;
        thumbs.reserve(kItems);
        for (int i = 0; i < kItems; ++i) {
            QImage thumb(126, 84, QImage::Format_ARGB32_Premultiplied);
            thumb.fill(QColor::fromHsv(i * 9, 160, 220));
            thumbs.push_back(thumb);
        }
        for (int i = 0; i < kItems; ++i) {
            const QRectF frame(window.mapToGlobal(QPoint(10 + (i % 13) * 140, 310 + (i / 13) * 100)), QSizeF(126, 84));
            start.items.push_back({frame, thumbs[static_cast<size_t>(i)]});
        }
        overlay->newSession().begin(start);
        // Let the pictures gather under the pointer: what follows are the frames of a moving pile.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 300) {
            QApplication::processEvents();
        }
    }

    // The pile's area in the window, with the overlay's room for the count badge.
    [[nodiscard]] QRect pileArea() const {
        QRectF bounds;
        for (const DraggingSession::Layer& layer : overlay->session()->layersAt(overlay->now())) {
            bounds = bounds.united(layer.frame);
        }
        return bounds.translated(-window.mapToGlobal(QPointF(0.0, 0.0))).adjusted(-60, -60, 60, 60).toAlignedRect();
    }

    // Moves the pointer; answers what the pile covered and covers now.
    QRect move() {
        if (x > 1300.0 || x < 600.0) {
            step = -step;
        }
        const QRect before = pileArea();
        x += step;
        overlay->session()->refreshPosition(window.mapToGlobal(QPointF(x, 540.0)));
        return before.united(pileArea());
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_DragFrameOnlyThePilesArea(benchmark::State& state) {
    Scene& s = scene();
    s.window.findChild<Backdrop*>()->painted = 0;
    QRect last;
    for (auto _ : state) {
        last = s.move();
        s.window.render(&s.frame, last.topLeft(), QRegion(last));
    }
    state.counters["px"] = double(s.window.findChild<Backdrop*>()->painted) / double(state.iterations());
    state.counters["w"] = last.width();
    state.counters["h"] = last.height();
}
BENCHMARK(BM_DragFrameOnlyThePilesArea)->Unit(benchmark::kMillisecond);

void BM_DragFrameBaselineWholeWindow(benchmark::State& state) {
    Scene& s = scene();
    s.window.findChild<Backdrop*>()->painted = 0;
    for (auto _ : state) {
        s.move();
        s.window.render(&s.frame);
    }
    state.counters["px"] = double(s.window.findChild<Backdrop*>()->painted) / double(state.iterations());
}
BENCHMARK(BM_DragFrameBaselineWholeWindow)->Unit(benchmark::kMillisecond);

}   // namespace

int main(int argc, char** argv) { return bench_fixtures::runWithOffscreenApplication<QApplication>(argc, argv); }
