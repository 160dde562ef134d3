#pragma once

#include "map/pane/MapSubToolbar.h"

#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace platform {
class UserDefaults;
}

// The map's toolbar in its own window: zoom to all pins, the selection control (radius, rectangle), the map filter,
// moving pins, and the folder-filter menu. It shows the state it is given and reports clicks.
class MapSubToolbarView : public QWidget {
    Q_OBJECT
public:
    enum class Control { Zoom, SelectRadius, SelectRect, Filter, Move, FolderFilter };
    explicit MapSubToolbarView(QWidget* parent = nullptr);
    void apply(const mapsub::State& state);
    [[nodiscard]] const mapsub::State& state() const { return m_state; }
    [[nodiscard]] QToolButton* button(Control control) const;

Q_SIGNALS:
    // A click; `global` is the button's lower left corner on the screen (where a menu opens).
    void clicked(MapSubToolbarView::Control control, QPoint global);

private:
    QToolButton* add(Control control, const char* name, const char* symbol, const char* toolTipKey, bool checkable);
    std::vector<std::pair<Control, QToolButton*>> m_buttons;
    mapsub::State m_state;
};

// The map's own window: the toolbar on top, the map (the pane the main window shows otherwise, moved here), and a
// bottom bar with the map's status text. Its frame is kept under "LocationWindow". Escape reaches the map's chain of
// things to close; closing the window hands the map back.
class MyLocationWindow : public QWidget {
    Q_OBJECT
public:
    static inline const QString kFrameAutosaveName = QStringLiteral("LocationWindow");
    static constexpr int kToolbarHeight = 36;
    static constexpr int kBottomBarHeight = 23;

    struct Hooks {
        std::function<void()> cancelOperation;   // Escape
        std::function<void()> closed;   // the window was closed or hidden
        std::function<void(bool)> activeChanged;   // the window became the active window (true) or stopped being it
    };
    MyLocationWindow(QWidget* parent, platform::UserDefaults& defaults, Hooks hooks);

    [[nodiscard]] QWidget* mapSlot() const { return m_slot; }
    [[nodiscard]] MapSubToolbarView* subToolbar() const { return m_toolbar; }
    void setStatusText(const QString& text, const QString& toolTip = {});
    [[nodiscard]] QString statusText() const;
    void setDark(bool dark);

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Hooks m_hooks;
    MapSubToolbarView* m_toolbar;
    QWidget* m_slot;
    QLabel* m_status;
    bool m_dark = false;
};
