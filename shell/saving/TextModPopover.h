#pragma once

#include <QtWidgets/QFrame>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class TextModRowsModel;
class TextModifications;

// The text modification popover of one name part (tag 1 folder name, 2 file name): the rows of its list, each with
// the controls of its kind, added from a menu, removed, reordered by dragging their handle, and the template pop-up
// that saves the rows under a name, deletes the chosen template or takes a template's rows. A thin window over
// TextModRowsModel; every change is stored at once and reported by `changed`.
class TextModPopover : public QFrame {
    Q_OBJECT
public:
    TextModPopover(TextModifications& modifications, int tag, QWidget* parent = nullptr);

    [[nodiscard]] TextModRowsModel& rowsModel() const { return *m_rows; }
    [[nodiscard]] QTableView* table() const { return m_table; }
    // Shows it beside the control, on its right.
    void popUpBeside(QWidget* anchor, int mainWindowHeight);

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildRowWidgets();
    void rebuildTemplates();
    // The name box (save the rows as a template, or rename the chosen one) and the deletion box stand in the place of
    // the template controls while they are open.
    void openNameBox();
    void confirmName();
    void showBox(QWidget* box);
    void closeBoxes();
    void resizeToRows();
    // The Tab order: the table, each row's controls, then the buttons (keyviews::textModPopoverChain).
    void updateKeyLoop();
    [[nodiscard]] QWidget* editorForRow(int row);

    TextModRowsModel* m_rows = nullptr;
    QTableView* m_table = nullptr;
    QComboBox* m_templates = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_deleteTemplate = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_add = nullptr;
    QWidget* m_nameBox = nullptr;
    QLineEdit* m_nameField = nullptr;
    QWidget* m_deleteBox = nullptr;
    QPushButton* m_deleteCancel = nullptr;
    int m_mainWindowHeight = 800;
    bool m_updating = false;
};
