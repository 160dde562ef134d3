#pragma once

#include "lists/ListTableSelection.h"
#include "lists/MySelectionListController.h"
#include "shell/sidebar/MyImportEnabledTableView.h"

#include "datetime/TimeZoneRowThumbs.h"

#include <QtCore/QTimer>

#include <functional>
#include <memory>

class SelectionListModel;
class ThumbsController;
class ThumbsFinishController;

// The selection list's table: rows from the controller, columns in the order, visibility and widths of its column
// model (the header moves, resizes and sorts them), the keys and the mouse through the list's own selection
// machines, thumbnails asked of the thumbnail service for the rows in view.
class SelectionListTableView : public MyImportEnabledTableView, public SelectionListTable, private ListSelectionPort {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(MySinglePic*)> openDates;   // a double click on a date cell
        std::function<void()> openMap;   // ... on the location cell
        std::function<void()> openFullScreen;   // ... on the thumbnail
        std::function<void(QMenu&)> fillContextMenu;   // the list entries of the row menu
        // The item's own commands (the caller owns it); `livePreview` while the live preview runs.
        std::function<QMenu*(MySinglePic*, bool livePreview, QWidget*)> itemMenu;
        // A movie's positions menu (owned by the widget given), none without positions.
        std::function<QMenu*(MySinglePic*, QWidget*)> positionsMenu;
        std::function<bool()> isAppBlocked;
        // The live preview under the pointer: whether the keys held ask for it, whether it may run now (no full-screen
        // view in front), the place of the item to show (-1: none) and its end.
        std::function<bool(Qt::KeyboardModifiers)> livePreviewWanted;
        std::function<bool()> livePreviewAllowed;
        std::function<void(int64_t)> livePreviewAt;
        std::function<void()> livePreviewEnded;
        // An accepted file drag came over the table (true) or went (false).
        std::function<void(bool)> fileDragFeedback;
        // The rows moved up or down in the table.
        std::function<void()> rowsScrolled;
    };

    SelectionListTableView(MySelectionListController& controller, ThumbsController& thumbs, QWidget* parent = nullptr);
    ~SelectionListTableView() override;
    void setActions(Actions actions) { m_actions = std::move(actions); }
    [[nodiscard]] SelectionListModel* listModel() const { return m_model; }

    // --- SelectionListTable
    void reloadData() override;
    void reloadColumn(list_columns::Col col, const std::vector<int>& rows) override;
    [[nodiscard]] std::vector<int> selectedRows() const override;
    void selectRows(const std::vector<int>& rows) override;
    void scrollRowToCenter(int row) override;
    void rowStaysInView(int row) override;
    [[nodiscard]] ListSpan rowSpan(int row) const override;
    [[nodiscard]] ListSpan visibleSpan() const override;
    [[nodiscard]] int rowAtContentY(double y) const override;
    void setAllowsMultipleSelection(bool allows) override;
    void setTableEnabled(bool enabled) override { setEnabled(enabled); }
    [[nodiscard]] double verticalScrollPosition() const override;
    [[nodiscard]] double contentHeight() const override;
    void columnsChanged() override;
    void rowHeightChanged() override;

    // Where the main item's picture shows in its thumbnail cell, in global coordinates: the picture's size fitted
    // and centred in the cell (the cell itself for an unknown size); empty while the thumbnail column is hidden or
    // the main item has no row. Views that grow from the thumbnail or point at it start there.
    [[nodiscard]] QRect activeThumbRect();

    // The header's menu: the columns to show, the list's options, the column chooser.
    void fillColumnsMenu(QMenu& menu);
    void showColumnChooser();
    void checkThumbs();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;
    void showEvent(QShowEvent* event) override;
    // The frame of the base class, and the list holds still under the drag: a selection drag's scrolling stops.
    void showExternalDraggingFeedback() override;
    void hideExternalDraggingFeedback() override;

private:
    // --- ListSelectionPort
    [[nodiscard]] int rowCount() const override;
    [[nodiscard]] bool isRowSelectable(int row) const override;
    [[nodiscard]] bool hasDeactivatedRow() const override;
    [[nodiscard]] int mainRow() const override;
    [[nodiscard]] std::set<int> selectedRowSet() const override;
    void setSelectedRows(const std::set<int>& rows) override;
    void prepareNewMain(int row) override;
    void synchronize() override;
    void scrollRowToVisible(int row) override;
    void selectFirstOrLastBy(bool down) override;
    [[nodiscard]] int nextSelectable(bool down, int from) const override;
    [[nodiscard]] bool allowsMultipleSelection() const override { return m_allowsMultipleSelection; }

    [[nodiscard]] int rowAtY(int y) const;
    void doubleClicked(int row, int column);
    // A right click on the thumbnail of a selected movie with positions opens its positions menu (the item becomes
    // the main one, the selection stays); false when the click is not such a one.
    bool showPositionsMenu(int row, int column, const QPoint& globalPos);
    // The row's menu: the item's commands, then the list's entries; while the live preview runs only the item's
    // commands, and none away from an active row.
    void showRowMenu(int row, const QPoint& globalPos);
    // --- Live preview
    [[nodiscard]] int64_t livePreviewPlace() const;
    void updateLivePreview(Qt::KeyboardModifiers modifiers);
    void applyLivePreview(const ListLivePreview::Answer& answer);
    void runThumbs();
    void countSuppressedThumbs();

    MySelectionListController& m_controller;
    ThumbsController& m_thumbs;
    SelectionListModel* m_model;
    Actions m_actions;
    ListKeySelection m_keys;
    ListMouseSelection m_mouse;
    bool m_applyingColumns = false;
    int m_pendingCentre = -1;   // the row to centre once the rows have their scroll range
    // A table just shown takes its final size only once the views around it are laid out: the row the last request
    // asked for, centred (always, or only when it no longer shows wholly) once they are.
    enum class Settle : uint8_t { Centre, CentreIfHidden, IntoView };
    bool m_settling = false;
    int m_settleRow = -1;
    Settle m_settle = Settle::Centre;
    void askAfterSettling(int row, Settle how);
    // Exactly these rows become selected; a centring still owed stays owed.
    void selectQuietly(const std::set<int>& rows);
    void settleAfterShow();
    bool m_allowsMultipleSelection = true;
    bool m_selecting = false;
    QTimer m_singleRowTimer;
    QTimer m_thumbTimer;
    QTimer m_autoScrollTimer;
    ListLivePreview m_livePreview;
    QTimer m_livePreviewCheck;
    bool m_trackedBeforeLivePreview = false;
    QPoint m_lastDragPoint;
    Qt::KeyboardModifiers m_dragModifiers;
    TimeZoneRowThumbs m_rowThumbs;
    std::shared_ptr<ThumbsFinishController> m_thumbsFinish;
};
