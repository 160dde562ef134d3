#pragma once

#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPoint>
#include <QtCore/QTimer>
#include <QtWidgets/QTreeView>

#include <functional>
#include <optional>

// The sidebar's folder outline: a click on a row of the selection narrows the selection only after the double-click
// interval (a double click acts on the whole selection), a drag from a selected row starts a range once it has gone
// 5 points, a double click on a group title selects its folders, and double and triple clicks on selected rows go to
// the application. It takes the keyboard focus by keyboard only.
class FolderOutlineView : public QTreeView {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> isBlocked;
        std::function<void(int flatRow)> doubleClickedRow;
        std::function<void(int flatRow)> tripleClickedRow;
    };
    explicit FolderOutlineView(QWidget* parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    [[nodiscard]] bool isLateSelectPending() const { return m_lateSelect.isActive(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] int flatRowAt(const QPoint& at) const;
    void lateSelectRow();

    Hooks m_hooks;
    QTimer m_lateSelect;
    QPersistentModelIndex m_lateRow;
    std::optional<QPoint> m_pressAt;   // a press on a selected row whose drag has not started yet
    bool m_platformPressed = false;   // the view's own handling saw the press, so it gets the release
    qint64 m_lastDoubleClickAt = -1;   // for the third click
    QPoint m_lastDoubleClickPos;
};
