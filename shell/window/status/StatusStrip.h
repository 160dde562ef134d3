#pragma once

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;
class QSlider;
class QToolButton;

// The status bar under the timelines: the filter button, the status text (what is open and selected), the
// import progress, and the slider for the height of the timeline thumbnails with the previews-bar button
// beside it. Thin: the arithmetic is StatusBarLayout's.
class StatusStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 25;

    explicit StatusStrip(QWidget* parent = nullptr);

    [[nodiscard]] QToolButton* filterButton() const { return m_filterButton; }
    // The keys held at the filter button's last click (read while its clicked() signal is handled).
    [[nodiscard]] Qt::KeyboardModifiers filterClickModifiers() const { return m_filterClickModifiers; }
    [[nodiscard]] QLabel* statusText() const { return m_statusText; }
    [[nodiscard]] QProgressBar* progressIndicator() const { return m_progressIndicator; }
    [[nodiscard]] QLabel* progressText() const { return m_progressText; }
    [[nodiscard]] QSlider* sizeSlider() const { return m_sizeSlider; }
    [[nodiscard]] QToolButton* prevsBarButton() const { return m_prevsBarButton; }

    void setStatusText(const QString& text);
    // A filter or quick selection narrows what is shown: the filter button stays pressed and its symbol takes the
    // accent colour.
    void setFilterActive(bool active);
    [[nodiscard]] bool isFilterActive() const { return m_filterActive; }
    // Import progress: shown with a text while it runs; hidden by clearProgress().
    void setProgress(qint64 done, qint64 total, const QString& text);
    void clearProgress();
    // Background work (thumbnails still to build, tracks being read): the indicator, turning while busy, and a
    // label (none when empty). The import's progress takes the place while it is shown; this comes back after it.
    void setBackgroundWork(bool indicatorVisible, bool busy, const QString& label);

    // 0 under the timelines, 1 in the grid's previews bar, 2 in the grid's main content.
    void switchToMode(int mode);
    [[nodiscard]] int mode() const { return m_mode; }

    // The number of open folders changed; after folders had been open, every notice with none left emits
    // lastFolderClosed() (the state of the closed folders is cleared each time).
    void folderCountDidChange(qint64 folderCount);

Q_SIGNALS:
    // The slider moved: the new target height of the timeline thumbnails.
    void sizeChanged(double height);
    // A drag of the slider's knob starts or ends.
    void trackingSessionWillStart();
    void trackingSessionDidEnd();
    void lastFolderClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();
    void showBackgroundWork();

    QToolButton* m_filterButton;
    QIcon m_filterIcon;
    Qt::KeyboardModifiers m_filterClickModifiers;
    bool m_filterActive = false;
    QLabel* m_statusText;
    QProgressBar* m_progressIndicator;
    QLabel* m_progressText;
    QSlider* m_sizeSlider;
    QLabel* m_sizeImageSmall;
    QLabel* m_sizeImageLarge;
    QToolButton* m_prevsBarButton;
    int m_mode = 0;
    bool m_hadFoldersAlready = false;
    bool m_showsImportProgress = false;
    struct BackgroundWork {
        bool indicatorVisible = false;
        bool busy = false;
        QString label;
    } m_work;
};
