#include "shell/map/widget/MapRadiusPanel.h"

#include <QtCore/QEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRadiusPanelWidth = 300;
constexpr int kRadiusPanelMargin = 12;

}   // namespace

MapRadiusPanel::MapRadiusPanel(QWidget* map)
    : QFrame(map), m_slider(new QSlider(Qt::Horizontal, this)), m_text(new QLabel(this)) {
    setObjectName(QStringLiteral("mapRadiusPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_slider->setObjectName(QStringLiteral("mapRadiusSlider"));
    m_slider->setRange(1, 1);
    m_text->setObjectName(QStringLiteral("mapRadiusText"));
    m_text->setMinimumWidth(70);
    m_text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->addWidget(m_slider, 1);
    layout->addWidget(m_text);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (!m_setting) {
            Q_EMIT radiusChanged(static_cast<double>(value));
        }
    });
    map->installEventFilter(this);
    place();
    hide();
}

bool MapRadiusPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && !m_placedFromOutside) {
        place();
    }
    return false;
}

void MapRadiusPanel::place() {
    const QWidget* map = parentWidget();
    const int width = std::min(kRadiusPanelWidth, map->width() - 2 * kRadiusPanelMargin);
    const int height = sizeHint().height();
    setGeometry((map->width() - width) / 2, map->height() - height - kRadiusPanelMargin - 24, std::max(width, 80),
                height);
}

void MapRadiusPanel::setPlacedFromOutside(bool outside) {
    m_placedFromOutside = outside;
    if (outside) {
        resize(kRadiusPanelWidth, sizeHint().height());
    }
}

void MapRadiusPanel::setMaximum(double meters) {
    m_setting = true;
    m_slider->setRange(1, std::max(1, static_cast<int>(std::lround(meters))));
    m_setting = false;
}

void MapRadiusPanel::setValue(double meters) {
    m_setting = true;
    m_slider->setValue(static_cast<int>(std::lround(meters)));
    m_setting = false;
}

void MapRadiusPanel::setDistanceText(const QString& text) { m_text->setText(text); }
