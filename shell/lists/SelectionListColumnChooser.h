#pragma once

#include <QtWidgets/QFrame>

class MySelectionListController;
class QListWidget;

// The column chooser under the list's header: every column in table order with a check box that shows or hides it
// (the index, name and thumbnail columns stay on) and rows that are dragged to reorder the columns. The drag stays
// inside the chooser; a drop between rows moves the table column.
class SelectionListColumnChooser : public QFrame {
    Q_OBJECT
public:
    explicit SelectionListColumnChooser(MySelectionListController& controller, QWidget* parent = nullptr);

private:
    void reload();

    MySelectionListController& m_controller;
    QListWidget* m_list;
    bool m_reloading = false;
};
