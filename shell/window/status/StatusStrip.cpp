#include "shell/window/status/StatusStrip.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include "shell/window/toolbar/ShellIcons.h"
#include "shell/window/status/StatusBarLayout.h"
#include "platform/Localized.h"

#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>

namespace {

// Base positions of the controls (points from the strip's edges).
constexpr int kFilterX = 8;
constexpr int kFilterSize = 22;
constexpr int kIndicatorX = 40;
constexpr int kIndicatorWidth = 60;
constexpr int kProgressTextX = 106;
constexpr int kSliderWidth = 100;
constexpr int kSizeImage = 14;
constexpr int kRightMargin = 10;
// The thumbnail heights the slider offers (points).
constexpr int kMinThumbHeight = 82;
constexpr int kMaxThumbHeight = 222;

}   // namespace

StatusStrip::StatusStrip(QWidget* parent)
    : QWidget(parent), m_filterButton(new QToolButton(this)), m_statusText(new QLabel(this)),
      m_progressIndicator(new QProgressBar(this)), m_progressText(new QLabel(this)),
      m_sizeSlider(new QSlider(Qt::Horizontal, this)), m_sizeImageSmall(new QLabel(this)),
      m_sizeImageLarge(new QLabel(this)), m_prevsBarButton(new QToolButton(this)) {
    setObjectName(QStringLiteral("statusBar"));
    setFixedHeight(kHeight);
    m_filterButton->setObjectName(QStringLiteral("filterButton"));
    m_filterButton->setAutoRaise(true);
    m_filterIcon = ShellIcons::icon(QStringLiteral("line.3.horizontal.decrease.circle"));
    m_filterButton->setIcon(m_filterIcon);
    m_filterButton->setToolTip(platform::localized(QStringLiteral("statusBarFilterTooltip")));
    m_filterButton->setPopupMode(QToolButton::InstantPopup);
    m_filterButton->installEventFilter(this);
    m_statusText->setObjectName(QStringLiteral("statusText"));
    m_statusText->setAlignment(Qt::AlignCenter);
    m_progressIndicator->setObjectName(QStringLiteral("importProgress"));
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setMaximumHeight(10);
    m_progressIndicator->hide();
    m_progressText->setObjectName(QStringLiteral("importProgressText"));
    m_progressText->hide();
    m_sizeSlider->setObjectName(QStringLiteral("thumbSizeSlider"));
    m_sizeSlider->setRange(kMinThumbHeight, kMaxThumbHeight);
    m_sizeSlider->setToolTip(platform::localized(QStringLiteral("statusBarSizeSliderTooltip")));
    m_sizeImageSmall->setPixmap(ShellIcons::icon(QStringLiteral("photo")).pixmap(10, 10));
    m_sizeImageLarge->setPixmap(ShellIcons::icon(QStringLiteral("photo")).pixmap(kSizeImage, kSizeImage));
    m_prevsBarButton->setObjectName(QStringLiteral("prevsBarButton"));
    m_prevsBarButton->setAutoRaise(true);
    m_prevsBarButton->hide();
    connect(m_sizeSlider, &QSlider::valueChanged, this, [this](int value) { Q_EMIT sizeChanged(value); });
    connect(m_sizeSlider, &QSlider::sliderPressed, this, &StatusStrip::trackingSessionWillStart);
    connect(m_sizeSlider, &QSlider::sliderReleased, this, &StatusStrip::trackingSessionDidEnd);
}

bool StatusStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_filterButton &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        m_filterClickModifiers = static_cast<QMouseEvent*>(event)->modifiers();
    } else if (watched == m_filterButton && event->type() == QEvent::KeyPress) {
        m_filterClickModifiers = static_cast<QKeyEvent*>(event)->modifiers();
    }
    return QWidget::eventFilter(watched, event);
}

void StatusStrip::setStatusText(const QString& text) {
    m_statusText->setText(text);
    relayout();
}

void StatusStrip::setFilterActive(bool active) {
    m_filterActive = active;
    m_filterButton->setCheckable(active);
    m_filterButton->setChecked(active);
    if (!active) {
        m_filterButton->setIcon(m_filterIcon);
        return;
    }
    // The symbol drawn in the accent colour, at every size the button may ask for.
    const QColor accent = m_filterButton->palette().color(QPalette::Highlight);
    QIcon tinted;
    for (const int side : {16, 24, 32, 48}) {
        QPixmap pixmap = m_filterIcon.pixmap(QSize(side, side));
        QPainter painter(&pixmap);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(pixmap.rect(), accent);
        painter.end();
        tinted.addPixmap(pixmap, QIcon::Normal, QIcon::On);
        tinted.addPixmap(pixmap, QIcon::Normal, QIcon::Off);
    }
    m_filterButton->setIcon(tinted);
}

void StatusStrip::setProgress(qint64 done, qint64 total, const QString& text) {
    m_showsImportProgress = true;
    m_progressIndicator->setRange(0, static_cast<int>(qMax<qint64>(total, 0)));
    m_progressIndicator->setValue(static_cast<int>(qBound<qint64>(0, done, qMax<qint64>(total, 0))));
    m_progressIndicator->show();
    m_progressText->setText(text);
    m_progressText->setVisible(!text.isEmpty());
    relayout();
}

void StatusStrip::clearProgress() {
    m_showsImportProgress = false;
    showBackgroundWork();
}

void StatusStrip::setBackgroundWork(bool indicatorVisible, bool busy, const QString& label) {
    m_work = {indicatorVisible, busy, label};
    if (!m_showsImportProgress) {
        showBackgroundWork();
    }
}

void StatusStrip::showBackgroundWork() {
    // A busy indicator has no end (range 0 to 0); an idle one stands still.
    m_progressIndicator->setRange(0, m_work.busy ? 0 : 1);
    m_progressIndicator->setValue(0);
    m_progressIndicator->setVisible(m_work.indicatorVisible);
    m_progressText->setText(m_work.label);
    m_progressText->setVisible(!m_work.label.isEmpty());
    relayout();
}

void StatusStrip::switchToMode(int mode) {
    m_mode = mode;
    m_prevsBarButton->setVisible(mode >= 1);
    m_sizeImageLarge->setVisible(mode < 1);
    relayout();
}

void StatusStrip::folderCountDidChange(qint64 folderCount) {
    if (folderCount > 0) {
        m_hadFoldersAlready = true;
    } else if (m_hadFoldersAlready) {
        Q_EMIT lastFolderClosed();
    }
}

void StatusStrip::resizeEvent(QResizeEvent* event) {
    // A strip squeezed below one point keeps its last layout.
    if (event->size().width() < 1 || event->size().height() < 1) {
        return;
    }
    relayout();
}

void StatusStrip::relayout() {
    const int w = width();
    const int h = height();
    if (w < 1 || h < 1) {
        return;
    }
    const auto centredY = [h](int itemHeight) { return (h - itemHeight) / 2; };
    m_filterButton->setGeometry(kFilterX, centredY(kFilterSize), kFilterSize, kFilterSize);
    m_progressIndicator->setGeometry(kIndicatorX, centredY(10), kIndicatorWidth, 10);
    m_progressText->adjustSize();
    m_progressText->move(kProgressTextX, centredY(m_progressText->height()));

    // Right side: large image, slider (shifted beside the previews-bar button), small image.
    const int largeX = w - kRightMargin - kSizeImage;
    m_sizeImageLarge->setGeometry(largeX, centredY(kSizeImage), kSizeImage, kSizeImage);
    const double baseSliderX = largeX - 6 - kSliderWidth - 15;
    const StatusBarLayout::SliderShift shift = StatusBarLayout::setResizerPosition(baseSliderX, 0, m_mode);
    m_sizeSlider->setGeometry(static_cast<int>(shift.x), centredY(18), kSliderWidth, 18);
    m_sizeImageSmall->setGeometry(static_cast<int>(shift.x) - 16, centredY(10), 10, 10);
    m_prevsBarButton->setGeometry(largeX - 2, centredY(20), 20, 20);

    const double textWidth = m_statusText->fontMetrics().horizontalAdvance(m_statusText->text()) + 4;
    const StatusBarLayout::TextPlacement place = StatusBarLayout::bottomStatusTextPlacement(
        w, textWidth, m_progressText->isVisible(), m_progressIndicator->isVisible());
    m_statusText->setGeometry(static_cast<int>(place.x), 0, static_cast<int>(qMax(0.0, place.width)), h);
}

void StatusStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    // The line along the top edge.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, 0, width(), 0);
}
