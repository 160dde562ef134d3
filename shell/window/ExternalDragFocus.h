#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

// The keyboard focus around a drag from another application: the main window's focus widget (or none, which is
// remembered as well) when the drag enters a drop target, forgotten when the drop is performed, given back when the
// drag ends without one. Main thread.
class ExternalDragFocus {
public:
    class Host {
    public:
        [[nodiscard]] virtual QWidget* mainWindow() const = 0;

    protected:
        ~Host() = default;
    };

    explicit ExternalDragFocus(Host& host) : m_host(host) {}

    void remember() {
        QWidget* window = m_host.mainWindow();
        if (m_isRemembered || !window) {
            return;
        }
        m_focus = window->focusWidget();
        m_isRemembered = true;
    }
    void forget() {
        m_isRemembered = false;
        m_focus = nullptr;
    }
    void restore() {
        if (!m_isRemembered) {
            return;
        }
        const QPointer<QWidget> remembered = m_focus;
        forget();
        if (remembered) {
            remembered->setFocus(Qt::OtherFocusReason);
        }
    }

private:
    Host& m_host;
    QPointer<QWidget> m_focus;
    bool m_isRemembered = false;
};
