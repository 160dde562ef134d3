#pragma once

#include <QtWidgets/QWidget>

class ImportProgressDisplay;
class QLabel;
class QProgressBar;
class QToolButton;

// The sidebar's import bar: the progress of the folder being imported, the number of folders still to import, and
// the abort button; drawn from ImportProgressDisplay.
class ImportProgressBar : public QWidget {
    Q_OBJECT
public:
    ImportProgressBar(const ImportProgressDisplay& display, QWidget* parent = nullptr);
    void refresh();

Q_SIGNALS:
    void abortClicked();

private:
    const ImportProgressDisplay& m_display;
    QProgressBar* m_bar = nullptr;
    QLabel* m_counter = nullptr;
    QToolButton* m_abort = nullptr;
};
