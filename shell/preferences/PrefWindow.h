#pragma once

#include "shell/preferences/PrefController.h"
#include "shell/preferences/PrefTables.h"

#include <QtWidgets/QDialog>

#include <memory>

class QAbstractButton;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableView;
class QToolBar;
class SheetManager;
class PrefColorModel;
class PrefCameraModel;
class PrefBookmarkModel;

// The preferences window: a pane toolbar over three panes (general, camera values, advanced), sized to the pane.
// Controls write their settings at once; what a change does beyond that is PrefController's. Escape first
// restores a maximized list, then closes the window.
class MyPrefWindow : public QDialog {
    Q_OBJECT
public:
    MyPrefWindow(platform::UserDefaults& defaults, PrefHub& hub, QWidget* parent = nullptr);
    ~MyPrefWindow() override;

    [[nodiscard]] PrefController& controller() { return m_controller; }
    // Shows the window again (the hub's showPrefPanel:).
    void reopen();
    void showPane(int index);
    [[nodiscard]] int shownPane() const;
    // Escape's first step: a maximized list is restored (true); false when none is maximized.
    bool needsEndMaximizingTable();

    [[nodiscard]] int maxLevel() const { return m_maxLevel; }
    void setMaxLevel(int level) { m_maxLevel = level; }
    [[nodiscard]] bool isClosingBlocked() const { return m_isClosingBlocked; }
    void setClosingBlocked(bool blocked) { m_isClosingBlocked = blocked; }

    // The lists, for the window's own buttons and for tests.
    [[nodiscard]] QTableView* colorTable() const { return m_colorTable; }
    [[nodiscard]] QTableView* cameraTable() const { return m_cameraTable; }
    [[nodiscard]] QTableView* bookmarkTable() const { return m_bookmarkTable; }
    [[nodiscard]] QPushButton* addSpecValueButton() const { return m_addSpecValueButton; }
    // Opens an option sheet by its number (0 change date with EXIF, 1 without EXIF, 2 correct date, 3 warnings,
    // 4 movie import options, 5 group options).
    void openOptionSheet(int sheet);
    void maximizeTable(int k);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGeneralPane();
    QWidget* buildCameraPane();
    QWidget* buildAdvancedPane();
    QWidget* tableBox(QTableView* table, int k, QWidget* buttons);
    void refresh(PrefRefresh what);
    void resizePanel();
    void validateColorUI();
    void validateCameraUI();
    void validateBookmarkUI();
    void addBookmarks(const QString& presetPath);

    platform::UserDefaults& m_defaults;
    PrefHub& m_hub;
    PrefController m_controller;
    PrefColorList m_colors;
    PrefCameraList m_cameras;
    PrefBookmarkList m_bookmarks;
    PrefTableMaximizing m_maximizing;
    QToolBar* m_toolbar = nullptr;
    QStackedWidget* m_panes = nullptr;
    QTabWidget* m_advancedTabs = nullptr;
    QLabel* m_quitStateText = nullptr;
    QLabel* m_subFolderImportDepthText = nullptr;
    QLabel* m_thresholdInfo = nullptr;
    QPushButton* m_emptyCachesButton = nullptr;
    QTableView* m_colorTable = nullptr;
    QTableView* m_cameraTable = nullptr;
    QTableView* m_bookmarkTable = nullptr;
    PrefColorModel* m_colorModel = nullptr;
    PrefCameraModel* m_cameraModel = nullptr;
    PrefBookmarkModel* m_bookmarkModel = nullptr;
    QPushButton* m_addColorButton = nullptr;
    QPushButton* m_removeColorButton = nullptr;
    QPushButton* m_addSpecValueButton = nullptr;
    QPushButton* m_removeSpecValueButton = nullptr;
    QPushButton* m_removeBookmarkButton = nullptr;
    std::array<QAbstractButton*, 3> m_maximizeButtons{};
    std::array<QWidget*, 3> m_tableBoxes{};
    std::unique_ptr<SheetManager> m_sheets;
    std::vector<std::function<void()>> m_dependentOptionUpdates;
    int m_maxLevel = 0;
    bool m_isClosingBlocked = false;
};
