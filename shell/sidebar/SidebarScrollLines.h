#pragma once

#include "sidebar/SidebarLayoutRules.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

class QAbstractScrollArea;
class QWidget;

// The faint lines at the edges of one of the sidebar's lists: one just above the list while its content is scrolled
// away from the top, one just below it while more content lies below. They are 1 point high, 7 points in from both
// sides, drawn in the list's host (its parent, or the parent of a stacked page) so that they lie over the list's
// surroundings. Main thread; lives as a child of the list.
class SidebarScrollLines : public QObject {
    Q_OBJECT
public:
    explicit SidebarScrollLines(QAbstractScrollArea& list);
    ~SidebarScrollLines() override;

    void setIgnoresTopLine(bool ignores);
    void setIgnoresBottomLine(bool ignores);
    // Shows, hides and places the lines for the list's scroll state now.
    void boundsDidChange();
    [[nodiscard]] sidebar::ScrollEdgeLines shown() const;
    [[nodiscard]] QWidget* topLine() const { return m_top; }
    [[nodiscard]] QWidget* bottomLine() const { return m_bottom; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QWidget* host() const;
    void adoptHost();
    void updateViewColors();
    void updateViewPositions();

    QPointer<QAbstractScrollArea> m_list;
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_page;   // the stacked page's area between the list and its host, followed as well
    QPointer<QWidget> m_top;
    QPointer<QWidget> m_bottom;
    bool m_ignoresTop = false;
    bool m_ignoresBottom = false;
};
