#include "shell/AppController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSlider>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>

namespace {

// The status strip's own controls: buttons, texts, sliders, progress bars and pictures (labels), not its
// containers.
QList<QWidget*> dimmableControls(const StatusStrip& strip) {
    QList<QWidget*> controls;
    for (QWidget* child : strip.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QLineEdit*>(child) || qobject_cast<QLabel*>(child) ||
            qobject_cast<QAbstractSlider*>(child) || qobject_cast<QProgressBar*>(child)) {
            controls.push_back(child);
        }
    }
    return controls;
}

QString nameOf(const QWidget* widget) {
    return widget->objectName() + QLatin1Char('@') + QString::number(reinterpret_cast<quintptr>(widget), 16);
}

// A control's opacity: its opacity effect's, full without one. Another kind of effect stays untouched.
QGraphicsOpacityEffect* opacityEffectOf(QWidget* widget, bool create) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect && create && !widget->graphicsEffect()) {
        effect = new QGraphicsOpacityEffect(widget);
        effect->setOpacity(ControlDimming::kFullOpacity);
        widget->setGraphicsEffect(effect);
    }
    return effect;
}

}   // namespace

void AppController::verifyDimmState() {
    MainWindow* window = mainWindow();
    if (!window) {
        return;
    }
    // A window-modal dialog of the main window stands for its sheet: while it is active the controls stay.
    const QWidget* active = QApplication::activeWindow();
    const bool sheetIsActive = active && active != window && active->windowModality() == Qt::WindowModal &&
                               active->parentWidget() && active->parentWidget()->window() == window;
    const bool shouldDim = !window->isActiveWindow() && !sheetIsActive;
    const ControlDimming::Change change = m_controlDimming.verify(shouldDim);
    if (change == ControlDimming::Change::None || !window->statusStrip()) {
        if (change == ControlDimming::Change::Undim) {
            m_controlDimming.undimmed();
        }
        return;
    }
    for (QWidget* control : dimmableControls(*window->statusStrip())) {
        if (change == ControlDimming::Change::Dim) {
            QGraphicsOpacityEffect* effect = opacityEffectOf(control, true);
            if (effect) {
                effect->setOpacity(m_controlDimming.dimmedOpacity(nameOf(control), effect->opacity()));
            }
        } else if (QGraphicsOpacityEffect* effect = opacityEffectOf(control, false)) {
            effect->setOpacity(m_controlDimming.restoredOpacity(nameOf(control)));
        }
    }
    if (change == ControlDimming::Change::Undim) {
        m_controlDimming.undimmed();
    }
    refreshLineTop();
}
