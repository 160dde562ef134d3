#include "shell/tracks/TrackPreviewPopover.h"

#include "shell/map/widget/MapView.h"
#include "platform/Localized.h"

#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

TrackPreviewPopover::TrackPreviewPopover(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("trackPreviewPopover"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("trackPreviewImage"));
    m_image->setFixedSize(kSide, kSide);
    m_image->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_image);
    // The error text and the busy bar lie over the picture's place.
    m_error = new QLabel(platform::localized(QStringLiteral("trackPreview_error")), m_image);
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setGeometry(m_image->rect().adjusted(10, 10, -10, -10));
    m_error->hide();
    m_busy = new QProgressBar(m_image);
    m_busy->setRange(0, 0);
    m_busy->setTextVisible(false);
    m_busy->setGeometry((kSide - 60) / 2, (kSide - 12) / 2, 60, 12);
    m_busy->hide();
}

void TrackPreviewPopover::showPicture(const QImage& image) {
    m_image->setPixmap(QPixmap::fromImage(image).scaled(kSide, kSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_error->hide();
    m_busy->hide();
}

void TrackPreviewPopover::showBusy() {
    m_image->clear();
    m_error->hide();
    m_busy->show();
}

void TrackPreviewPopover::showError() {
    // The picture place keeps what it had.
    m_error->show();
    m_busy->hide();
}

bool TrackPreviewPopover::isBusy() const { return m_busy->isVisibleTo(this); }

bool TrackPreviewPopover::showsError() const { return m_error->isVisibleTo(this); }

bool TrackPreviewPopover::showsPicture() const { return !m_image->pixmap().isNull() && !showsError() && !isBusy(); }

void TrackPreviewPopover::setDarkLook(bool dark) {
    QPalette look = QApplication::palette();
    const QColor window = dark ? QColor(40, 40, 40) : QColor(246, 246, 246);
    const QColor text = dark ? QColor(235, 235, 235) : QColor(20, 20, 20);
    look.setColor(QPalette::Window, window);
    look.setColor(QPalette::WindowText, text);
    setPalette(look);
}

void TrackPreviewPopover::showBeside(const QRect& globalRow) {
    adjustSize();
    QPoint at(globalRow.right() + 6, globalRow.center().y() - height() / 2);
    if (const QScreen* screen = QGuiApplication::screenAt(globalRow.center())) {
        const QRect area = screen->availableGeometry();
        if (at.x() + width() > area.right()) {
            at.setX(globalRow.left() - width() - 6);   // no room on the right: the left side
        }
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    }
    move(at);
    show();
    raise();
}

void MapViewSnapshotter::snapshot(const Options& options, std::function<void(std::optional<Snapshot>)> done) {
    MapView* view = m_view ? m_view() : nullptr;
    if (!view) {
        done(std::nullopt);
        return;
    }
    MapView::SnapshotOptions request;
    request.region = options.region;
    request.size = options.size;
    request.dark = options.dark;
    view->snapshot(request, [done = std::move(done)](const MapView::Snapshot& shot) {
        if (!shot.error.isEmpty() || shot.image.isNull()) {
            done(std::nullopt);
            return;
        }
        const MapProjection projection = shot.projection;
        done(Snapshot{shot.image, [projection](GeoCoordinate c) { return projection.pointForCoordinate(c); }});
    });
}
