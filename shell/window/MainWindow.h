#pragma once

#include <QtWidgets/QMainWindow>

#include <map>

class EmptyWindowHint;
class QSplitter;
class QStackedWidget;
class StatusStrip;

// The application's one on-screen window. Its content: the main split (sidebar, main content, side previews bar);
// in the main content the timelines page (timelines with the status bar above the previews bar) and the grid
// area (grid, list and map side by side as the navigation shows them). Every view of a later subsystem has a
// named place here that shows a placeholder until the view is set.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Minimum size in points, whatever size a view asks for.
    static constexpr int kMinWidth = 930;
    static constexpr int kMinHeight = 680;

    enum class Place { Sidebar, Timelines, PreviewsBar, Grid, List, Map, SidePreviewsBar, GridPreviewsBar };
    // Pages of the main content.
    enum class Page { Timelines = 0, GridArea = 1 };

    explicit MainWindow(QWidget* parent = nullptr);

    // Puts the view in its place (the window owns it); the placeholder, or the view set before, goes.
    void setView(Place place, QWidget* view);
    [[nodiscard]] QWidget* view(Place place) const;
    [[nodiscard]] static QString placeName(Place place);

    [[nodiscard]] QSplitter* mainSplit() const { return m_mainSplit; }
    [[nodiscard]] QSplitter* timelineSplit() const { return m_timelineSplit; }
    [[nodiscard]] QSplitter* gridArea() const { return m_gridArea; }
    [[nodiscard]] StatusStrip* statusStrip() const { return m_statusStrip; }

    void showPage(Page page);
    [[nodiscard]] Page currentPage() const;

    // The hint over the timelines (or the grid area) while no folder is open: how to open or drop one.
    void setEmptyHintShown(bool shown);
    [[nodiscard]] EmptyWindowHint* emptyHint() const { return m_emptyHint; }

    // The top pane's minimum: the timelines and the status bar under a toolbar that takes its own height here.
    void updateTimelinePaneMinimum();

Q_SIGNALS:
    // The user closed the window: the controller decides whether the application quits.
    void closeRequested();
    void activationChanged(bool active);
    // Escape (or Ctrl+period) that no view took: the application's cancel operation.
    void cancelOperationRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    [[nodiscard]] QWidget* makePlaceholder(Place place) const;
    void placeStatusStrip(Page page);
    void coverWithEmptyHint();

    QSplitter* m_mainSplit;
    QStackedWidget* m_content;
    QSplitter* m_timelineSplit;
    QWidget* m_timelinePane;
    QWidget* m_gridPage;
    QSplitter* m_gridColumn;   // the grid area above the grid's bottom previews bar
    QSplitter* m_gridArea;
    StatusStrip* m_statusStrip;
    EmptyWindowHint* m_emptyHint = nullptr;
    std::map<Place, QWidget*> m_views;
    bool m_allowClose = false;

public:
    // Closing for real (the application quits): the window closes without asking again.
    void setAllowClose(bool allow) { m_allowClose = allow; }
};
