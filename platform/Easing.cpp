#include "platform/Easing.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QPointF>

namespace platform {

const QEasingCurve& easeInCurve() {
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve;
}

}   // namespace platform
