#pragma once

#include <QtWidgets/QWidget>

#include <functional>

class MyAppStateTrayController;
class MyTrayTableModel;
class MyTrayTableView;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QProgressBar;
class QLineEdit;
class QPushButton;
class QSlider;

// The state tray's window: a tool window that follows the main window, with the path of the shown tray folder,
// the search field, the table of states, the row size and the buttons. Everything it shows comes from the tray
// controller; `refresh` redraws after the controller changed.
class MyTrayWindow : public QWidget {
    Q_OBJECT
public:
    MyTrayWindow(MyAppStateTrayController& tray, QWidget* mainWindow);
    ~MyTrayWindow() override;

    void refresh();
    // The search starts: its field takes the focus with its text selected, so typing replaces it.
    void beginSearch();
    [[nodiscard]] QLineEdit* searchField() const { return m_search; }
    // The folder pop-up of a folder row: the shown folder's siblings on its own row, the subfolders on the row
    // that stands for them.
    void openFolderPopUp(int row);
    // Escape: an active search ends, else the window closes.
    void cancelOperation();
    [[nodiscard]] MyTrayTableView& table() const { return *m_table; }
    [[nodiscard]] MyTrayTableModel& model() const { return *m_model; }

    std::function<void(const QString& path)> reveal;   // shows a package in the file manager
    // The pointer over a state's picture (as the table reports it).
    std::function<void(int row, double position, QPoint pointer, bool inTopBand)> skimmed;
    std::function<void()> activated;   // the window came to the front

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QMenu* searchMenu();
    void rebuildPath();
    void showContextMenu(int row, const QPoint& globalPosition);
    void updateOptionKey(Qt::KeyboardModifiers modifiers);

    MyAppStateTrayController& m_tray;
    MyTrayTableModel* m_model = nullptr;
    MyTrayTableView* m_table = nullptr;
    QHBoxLayout* m_pathLayout = nullptr;
    QString m_shownPath;
    QLineEdit* m_search = nullptr;
    QLabel* m_searchStatus = nullptr;
    QProgressBar* m_searchIndicator = nullptr;
    QSlider* m_size = nullptr;
    QCheckBox* m_manualMode = nullptr;
    QPushButton* m_discard = nullptr;
    QPushButton* m_store = nullptr;
    QPushButton* m_resume = nullptr;
    bool m_refreshing = false;
};
