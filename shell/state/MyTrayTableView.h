#pragma once

#include "state/StateTrayRowAnimation.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QPixmap>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>

#include <functional>
#include <vector>

class MyTrayTableModel;
class QLineEdit;
class QPlainTextEdit;

// Paints a tray row: a state's picture over its folder outline and its summary beside it, a folder row with its
// chevron. The look comes from the model's roles; nothing is decided here.
class MyTrayTableCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit MyTrayTableCellDelegate(MyTrayTableModel& model, QObject* parent = nullptr);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where a state row's picture and text lie within the row's rectangle.
    [[nodiscard]] static QRect pictureArea(const QRect& row);
    [[nodiscard]] static QRect textArea(const QRect& row);
    // A folder row's chevron, and where its title (or its pop-up) lies.
    [[nodiscard]] static QRect chevronArea(const QRect& row);
    [[nodiscard]] static QRect folderTitleArea(const QRect& row);
    // The parts of the path the shown folder's row shows while Alt is held, one rectangle per part.
    [[nodiscard]] static std::vector<QRect> pathItemRects(const QRect& row, const QFont& font,
                                                          const std::vector<std::pair<QString, QString>>& items);
    // The row as it stands, in `option.rect`, without the animation's shift, fade and gap.
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    MyTrayTableModel& m_model;
};

// The tray's table: the selection is the tray controller's (clicks and arrow keys ask it), Return, the arrows
// and the space bar go to it first, a double click activates a row, the pointer over a state's picture skims its
// thumbnails, and names and notes are edited in place over the row.
class MyTrayTableView : public QListView {
    Q_OBJECT
public:
    explicit MyTrayTableView(MyTrayTableModel& model, QWidget* parent = nullptr);

    // Takes the controller's rows again; the rows the change names slide or fade in and out (a change that comes
    // while they move ends their animation first).
    void reloadRows(const StateTrayRowAnimation::Hint& hint);
    [[nodiscard]] bool isAnimatingRows() const;

    void editStateName(int row);
    void editStateNote(int row);
    // Ends an open edit, keeping what was typed.
    void finishEditing();
    [[nodiscard]] bool isEditing() const;

    // Called with the row and the position (0 to 1) of the pointer over a state's picture, the pointer on the screen
    // and whether it lies in the table's top band; row -1 when it left.
    std::function<void(int row, double position, QPoint pointer, bool inTopBand)> skimmed;

Q_SIGNALS:
    void contextMenuRequestedForRow(int row, const QPoint& globalPosition);
    // A press on a folder row's pop-up (folder pop-ups only).
    void folderPopUpRequested(int row);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void moveSelection(int step);
    // Glides to the scroll offset; a glide under way ends where it is.
    void scrollAnimated(int target);
    void scrollToSelected();
    // Closes any edit under way, shows `row` and marks it edited; `text` gets the row's
    // text area. False where the row does not exist.
    bool beginEdit(int row, QRect& text);
    void endEdit(bool keep);

    MyTrayTableModel& m_model;
    QLineEdit* m_nameEditor = nullptr;
    QPlainTextEdit* m_noteEditor = nullptr;
    int m_editedRow = -1;
    int m_skimmedRow = -1;
    class QPropertyAnimation* m_pageAnimation = nullptr;

    struct GhostPicture {
        StateTrayRowAnimation::Ghost ghost;
        QPixmap picture;
    };
    [[nodiscard]] qint64 now() const { return m_clock.elapsed(); }
    [[nodiscard]] int ghostHeight(const GhostPicture& ghost) const;
    void rowAnimationStep();
    StateTrayRowAnimation::Animator m_rowAnimator;
    QElapsedTimer m_clock;
    class QVariantAnimation* m_rowTicker = nullptr;
    std::vector<GhostPicture> m_ghosts;
    bool m_drawingWhole = false;
};
