#pragma once

#include <QtWidgets/QWidget>

#include <functional>

namespace platform {
class UserDefaults;
}

// The selection list's own window: a tool window over the main window. While the full-screen preview is in front it
// does not keep the keyboard (a click on it, or bringing it forward, hands the activation back to the preview, so
// that keys reach the preview). Its frame is saved whenever it moves or changes size, with its top-left corner on
// its screen, and restored when it first shows.
class SelectionListPanel : public QWidget {
    Q_OBJECT
public:
    static inline const QString kFrameAutosaveName = QStringLiteral("SelectionListWindow");

    // `fullScreenInFront` gives the full-screen window that is in front, none when no full-screen view is.
    SelectionListPanel(QWidget* parent, platform::UserDefaults& defaults, std::function<QWidget*()> fullScreenInFront);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::function<QWidget*()> m_fullScreenInFront;
};
