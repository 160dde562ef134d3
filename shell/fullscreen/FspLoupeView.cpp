#include "shell/fullscreen/FspLoupeView.h"

#include "fullscreen/layers/FspPainting.h"
#include "fullscreen/FullScreenPreviewController.h"

#include "platform/Localized.h"

#include <QtCore/QPropertyAnimation>
#include <QtGui/QPainter>

namespace {

constexpr int kLoupeAnimationMilliseconds = 250;

}   // namespace

FspLoupeView::FspLoupeView(FullScreenPreviewController& controller, QWidget& parent)
    : QWidget(&parent), m_controller(controller) {
    setObjectName(QStringLiteral("fspLoupe"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_frameAnimation = new QPropertyAnimation(this, "geometry", this);
    m_frameAnimation->setDuration(kLoupeAnimationMilliseconds);
    hide();
}

void FspLoupeView::loupeChanged() {
    const FspLoupe& loupe = m_controller.loupe();
    if (!loupe.isOpen()) {
        m_frameAnimation->stop();
        hide();
        return;
    }
    const QRect frame = loupe.frame().toAlignedRect();
    // The size keys animate the frame; everything else moves it at once.
    if (loupe.animatesFrame() && isVisible()) {
        if (m_frameAnimation->endValue().toRect() != frame ||
            m_frameAnimation->state() != QAbstractAnimation::Running) {
            m_frameAnimation->stop();
            m_frameAnimation->setStartValue(geometry());
            m_frameAnimation->setEndValue(frame);
            m_frameAnimation->start();
        }
    } else {
        m_frameAnimation->stop();
        setGeometry(frame);
    }
    if (isHidden()) {
        show();
    }
    raise();
    update();
}

void FspLoupeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QString previewOnly =
        m_controller.showsLoupePreviewOnly()
            ? QStringLiteral("\u26A0 ") + platform::localized(QStringLiteral("slideshowLoupe_inner_previewOnly"))
            : QString();
    FspPainting::paintLoupe(painter, m_controller.loupe(), previewOnly, m_controller.isLoupeSpinnerShown());
}
