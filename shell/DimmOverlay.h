#pragma once

#include <QtWidgets/QWidget>

// The dimming overlay over the main window's content while a sheet is up or a load or save shows its progress:
// a translucent fill that swallows the clicks, keys and scrolling that reach it. It follows its parent's size.
class DimmOverlay : public QWidget {
    Q_OBJECT
public:
    explicit DimmOverlay(QWidget* parent);

    // Without progress content the overlay only dims.
    [[nodiscard]] bool isEmpty() const { return m_isEmpty; }
    void setIsEmpty(bool empty);
    // Dark fills for a dark appearance.
    void setDark(bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool m_isEmpty = true;
    bool m_isDark = false;
};
