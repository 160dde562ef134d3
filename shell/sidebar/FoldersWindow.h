#pragma once

#include "sidebar/FoldersHelpTexts.h"
#include "sidebar/FoldersWindowInput.h"
#include "sidebar/FoldersWindowLayout.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <set>

class QLabel;
class QListWidget;
class QToolButton;
class QWheelEvent;

// The list of open folders that the toolbar's folder pull-down opens instead of a menu: one row per open folder with
// a check mark for the selected ones, its icon and title. It never takes the focus; while it is open every input
// event of the application passes through it first (an application event filter) and FoldersWindowInput decides.
// A choice blinks the row, closes the window and then selects the folder. A tooltip beside the highlighted row tells
// about the folder, shows a temporary status in red for 4 s and the hints for Ctrl and Alt.
class FoldersWindow : public QWidget, private sidebar::FoldersWindowPort {
    Q_OBJECT
public:
    struct Row {
        QString title;
        QIcon icon;
        bool selected = false;
        QString tooltip;
    };
    struct Hooks {
        std::function<std::vector<Row>()> rows;
        std::function<std::set<int>()> selectedRows;
        // Replaces the folder selection through the outline's rules; true when it changed.
        std::function<bool(const std::set<int>&)> selectRows;
        std::function<void()> selectAll;
        std::function<void()> deselectAll;
        std::function<void(int row, bool alternate)> choose;   // after closing; -1 clears the selection
        std::function<void(int row)> focusFirstMedium;
        std::function<bool()> focusScrollingHelps;
        std::function<std::vector<sidebar::FoldersHelpTexts::LoadedFolder>()> loadedFolders;
        std::function<QRect()> screenOfMainWindow;   // the available geometry
        std::function<QRect()> fullScreen;
        std::function<bool()> isFullScreen;
        std::function<void()> closed;
    };
    FoldersWindow(Hooks hooks, platform::UserDefaults& defaults);
    ~FoldersWindow() override;

    // Opens under the pull-down (its rectangle on the screen); the control it covers gets events through.
    void open(const QRect& pullDown, QWidget* pullDownWidget, double widestTitle);
    [[nodiscard]] bool isOpen() const { return m_open; }
    // Closes without a choice.
    void closeWindow();
    // A red status for 4 s beside the highlighted row (while open; a second one during the first is never shown).
    void showTempStatus(const QString& status);

    [[nodiscard]] QListWidget* list() const { return m_list; }
    [[nodiscard]] QLabel* tooltipLabel() const { return m_tooltip; }
    [[nodiscard]] sidebar::FoldersWindowInput& input() { return m_input; }
    void refreshRows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // FoldersWindowPort.
    int rowCount() const override;
    int highlightedRow() const override;
    void highlightRow(int row) override;
    bool isCloseButtonFocused() const override { return m_closeFocused; }
    void focusCloseButton(bool onCloseButton) override { m_closeFocused = onCloseButton; }
    void moveHighlight(int by) override;
    void scrollByWheel() override;
    bool isScrollTimerRunning() const override { return m_scrollTimer.isActive(); }
    bool isTopDelayRunning() const override { return m_topDelay.isActive(); }
    void scrollToTop() override;
    void scrollToBottom() override;
    void startTopDelay() override { m_topDelay.start(sidebar::kTopStripDelayMs); }
    void presentTooltip() override;
    void dismiss() override { closeWindow(); }
    void chooseRow(int row) override;
    std::set<int> selectedRows() const override;
    bool selectRowsIfAllowed(const std::set<int>& rows) override;
    void selectAll() override;
    void deselectAll() override;
    void focusFirstMediumOfHighlightedFolder() override;
    void usedOption(int option) override;

    [[nodiscard]] sidebar::FoldersWindowEvent describe(QEvent* event) const;
    void scrollBy(double step);
    void verifyScrollAreas();
    void finishClose(std::optional<int> row);
    void clearTempStatus();

    Hooks m_hooks;
    sidebar::FoldersWindowInput m_input;
    sidebar::FoldersHelpTexts m_help;
    QListWidget* m_list = nullptr;
    QToolButton* m_closeButton = nullptr;
    QLabel* m_topStrip = nullptr;
    QLabel* m_bottomStrip = nullptr;
    QLabel* m_tooltip = nullptr;   // its own top-level window
    QPointer<QWidget> m_pullDown;
    QTimer m_scrollTimer;
    const QWheelEvent* m_wheel = nullptr;   // the wheel event the input is deciding on
    QTimer m_topDelay;
    QTimer m_statusTimer;
    QString m_status;
    QElapsedTimer m_openedAt;
    int m_currentTooltipRow = -1;
    bool m_open = false;
    bool m_closing = false;
    bool m_closeFocused = false;
    bool m_alternate = false;
};
