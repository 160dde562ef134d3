#include "shell/window/navigation/MySplitViewAnimation.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QVariantAnimation>

#include <cmath>

MySplitViewAnimation::MySplitViewAnimation(double from, double to, std::function<void(int)> resize,
                                           std::function<void()> completion, QObject* parent)
    : QObject(parent), m_from(from), m_to(to), m_resize(std::move(resize)), m_completion(std::move(completion)),
      m_animation(new QVariantAnimation(this)) {
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(kDurationMs);
    m_animation->setEasingCurve(QEasingCurve::InQuad);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { setCurrentProgress(value.toDouble()); });
    // The end of the run completes the animation even when the last frame reported less than 1.
    connect(m_animation, &QVariantAnimation::finished, this, &MySplitViewAnimation::complete);
}

MySplitViewAnimation::~MySplitViewAnimation() = default;

void MySplitViewAnimation::start() {
    if (!m_completed) {
        m_animation->start();
    }
}

void MySplitViewAnimation::stop() {
    m_animation->stop();
    complete();
}

bool MySplitViewAnimation::isRunning() const { return m_animation->state() == QAbstractAnimation::Running; }

void MySplitViewAnimation::setCurrentProgress(double p) {
    if (m_completed) {
        return;
    }
    const double value = m_from + (m_to - m_from) * p;
    if (m_resize) {
        m_resize(static_cast<int>(std::lround(value)));
    }
    if (p >= 1.0) {
        complete();
    }
}

void MySplitViewAnimation::complete() {
    if (m_completed) {
        return;
    }
    m_completed = true;
    if (m_completion) {
        m_completion();
    }
}
