#pragma once

#include <QtWidgets/QMainWindow>

// The application's one on-screen window. Empty until the main window's contents arrive.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
};
