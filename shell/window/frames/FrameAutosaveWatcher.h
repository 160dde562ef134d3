#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <functional>

class QWidget;

namespace platform {
class UserDefaults;
}

// Keeps a floating window's frame under a name: the stored frame comes back when the window first shows (a window
// without one is placed by `firstPlacement`, when given), and the frame is stored again once its moves and resizes
// pause.
class FrameAutosaveWatcher : public QObject {
    Q_OBJECT
public:
    FrameAutosaveWatcher(QWidget& window, platform::UserDefaults& defaults, QString name,
                         std::function<void(QWidget&)> firstPlacement = {});

    // A first placement: the window over the middle of the window of its parent, within that window's screen (left
    // where it is when the parent's window is not shown).
    static void placeOverParentWindow(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    platform::UserDefaults& m_defaults;
    QString m_name;
    std::function<void(QWidget&)> m_firstPlacement;
    QTimer m_save;
    bool m_restored = false;
};
