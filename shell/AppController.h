#pragma once

#include "media/AppHub.h"

#include <QtCore/QObject>

#include <memory>

class MainWindow;

// The application's hub: created at start-up, alive for the whole process; owns the feature
// controllers and the main window and hands the central objects to every other part. It is the
// installed AppHub while it lives.
class AppController : public QObject, public AppHub {
    Q_OBJECT
public:
    explicit AppController(QObject* parent = nullptr);
    ~AppController() override;

    // The one instance (null before construction and after destruction).
    static AppController* shared();

    // Launch steps after the application object exists: shows the main window.
    void applicationDidFinishLaunching();

    [[nodiscard]] MainWindow* mainWindow() const { return m_mainWindow.get(); }

private:
    std::unique_ptr<MainWindow> m_mainWindow;
};
