#pragma once

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>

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
