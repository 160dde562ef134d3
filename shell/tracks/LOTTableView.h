#pragma once

#include <QtCore/QPoint>
#include <QtWidgets/QTableView>

#include <functional>
#include <optional>

class QTimer;

// The tracks table: keeps a selection of several rows alive for a double click (a click on a selected row reduces
// the selection to that row only once the double-click interval has passed without a second click), starts the
// table's own tracking (a drag selection) only after the pointer moved 5 points, never deselects on a click into
// empty space, reports double clicks on a selected row, and opens no menu for the group row, with nothing selected
// or clicked, or while disabled.
class LOTTableView : public QTableView {
    Q_OBJECT
public:
    struct Rules {
        std::function<bool(int row)> shouldSelectRow;
        std::function<bool(int row)> isGroupRow;
        std::function<bool()> isAppBlocked;
    };
    static constexpr int kDragThreshold = 5;

    explicit LOTTableView(QWidget* parent = nullptr);
    // Announces goingAway() while the table is still whole: its viewport's own teardown sends events to filters
    // that must no longer reach into the table.
    ~LOTTableView() override;
    void setRules(Rules rules) { m_rules = std::move(rules); }

    // Selects the row alone when it may be selected.
    bool selectIfPossibleSingleRow(int row);
    [[nodiscard]] QList<int> selectedRowNumbers() const;
    // The row the last context click hit; -1 for none.
    [[nodiscard]] int clickedRow() const { return m_clickedRow; }
    void clearClickedRow() { m_clickedRow = -1; }
    [[nodiscard]] bool isLateSelectPending() const;

Q_SIGNALS:
    void goingAway();
    void doubleClickedRow(int row);
    // A context menu is asked for at the global position; row is the clicked row (-1 none).
    void contextMenuAsked(const QPoint& globalPos, int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    [[nodiscard]] bool ignoresMouse() const;
    void stopLateSelect();
    // The ordinary handling of a press: the table selects and tracks as usual.
    void ordinaryPress(QMouseEvent* event);

    Rules m_rules;
    QTimer* m_lateSelectTimer;
    int m_lateSelectRow = -1;
    std::optional<QPoint> m_pressPosition;   // a press whose tracking waits for the drag threshold
    std::optional<QPoint> m_tracking;   // the press the table's own tracking started from
    bool m_doubleClick = false;
    int m_clickedRow = -1;
};
