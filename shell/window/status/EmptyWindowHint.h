#pragma once

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>

// The hint the main window shows while no folder is open: how to open or drop one. It stands on a panel in the middle
// of an area of its host (the view a folder can be dropped on), following the area's place and size, and lets the
// mouse through, so a folder dropped on it reaches the view beneath.
class EmptyWindowHint : public QLabel {
    Q_OBJECT
public:
    explicit EmptyWindowHint(QWidget& host);

    // The area to lie over: a widget inside the host.
    void cover(QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void followArea();

    QPointer<QWidget> m_area;
};
