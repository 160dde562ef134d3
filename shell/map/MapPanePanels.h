#pragma once

#include <QtWidgets/QFrame>

class QLabel;
class QToolButton;

// A panel floating over the map: rounded (radius 10) with a one-point border, light grey at 0.4 in the dark
// appearance and grey at 0.4 in the light one, over the window's own background.
class MapRoundedPanel : public QFrame {
    Q_OBJECT
public:
    explicit MapRoundedPanel(QWidget* parent = nullptr);
    void setDark(bool dark);
    [[nodiscard]] bool isDark() const { return m_dark; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_dark = false;
};

// The map-load error: its text and a button that closes it.
class MapLoadErrorPanel : public MapRoundedPanel {
    Q_OBJECT
public:
    explicit MapLoadErrorPanel(QWidget* parent = nullptr);
    [[nodiscard]] QToolButton* closeButton() const { return m_close; }
    [[nodiscard]] QLabel* text() const { return m_text; }

Q_SIGNALS:
    void closeClicked();

private:
    QLabel* m_text;
    QToolButton* m_close;
};

// The frame drawn over the map while files that would be imported are dragged over it; it takes no input.
class MapDropHighlight : public QWidget {
    Q_OBJECT
public:
    explicit MapDropHighlight(QWidget* map);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
