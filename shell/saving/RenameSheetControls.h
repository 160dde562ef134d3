#pragma once

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QWidget>

// The title of a button written beside it: pressing the title presses the button; the button stays pressed while
// the pointer is over the title or the button, and a release there clicks it. A release elsewhere clicks nothing.
class MyRenameButtonLabel : public QLabel {
    Q_OBJECT
public:
    explicit MyRenameButtonLabel(const QString& text, QWidget* parent = nullptr);
    void setRelatedButton(QAbstractButton* button) { m_button = button; }
    [[nodiscard]] QAbstractButton* relatedButton() const { return m_button; }

    // Whether a point counts as over the pair: the union of the title's and the button's frames (one coordinate
    // system).
    [[nodiscard]] static bool isOverPair(const QRect& label, const QRect& button, const QPoint& point) {
        return label.united(button).contains(point);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] bool isOverPair(const QPoint& inLabel) const;

    QPointer<QAbstractButton> m_button;
    bool m_tracking = false;
};

// The shade over the whole sheet while a popover, the template menu or the template editor is open: black, stronger
// in the dark appearance; it takes every click, so the controls below stay out of reach.
class MyAllDimmer : public QWidget {
    Q_OBJECT
public:
    explicit MyAllDimmer(QWidget* parent = nullptr);
    [[nodiscard]] static double opacityFor(bool dark) { return dark ? 0.5 : 0.1; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};
