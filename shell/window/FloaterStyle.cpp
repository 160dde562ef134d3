#include "shell/window/FloaterStyle.h"

#include <QtWidgets/QWidget>

namespace floater_style {

QPalette darkPalette() {
    QPalette p;
    const QColor window(45, 45, 45);
    const QColor base(30, 30, 30);
    const QColor text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    // The hint of an empty field (the tray's search) is drawn in this role: grey that reads on the dark ground.
    p.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(38, 110, 200));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    return p;
}

void apply(QWidget& window, bool dark) {
    const char* const kDark = "hvFloaterDark";
    if (window.property(kDark).toBool() == dark) {
        return;
    }
    window.setProperty(kDark, dark);
    // An empty palette resolves nothing of its own: the window inherits the application's again.
    window.setPalette(dark ? darkPalette() : QPalette());
}

}   // namespace floater_style
