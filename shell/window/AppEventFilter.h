#pragma once

#include <QtCore/QObject>

class AppController;
class QKeyEvent;

// The application's own look at input events before their widget (installed on the application object): the
// decisions are AppEventRouting's, the actions the application controller's.
class AppEventFilter : public QObject {
    Q_OBJECT
public:
    explicit AppEventFilter(AppController& hub);
    ~AppEventFilter() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The main window's own routing by the mode it presents; true when the event goes no further.
    bool routeInMainWindow(QObject* watched, QEvent* event);
    // A key for the open full-screen preview's Trash safety rule.
    void noteKeyForPreview(const QKeyEvent& key);

    AppController& m_hub;
};
