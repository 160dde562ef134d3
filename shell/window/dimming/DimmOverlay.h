#pragma once

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The dimming overlay over the main window's content while a sheet is up or a load or save shows its progress:
// a translucent fill that swallows the clicks, keys and scrolling that reach it. It lies over the covered widget
// as a child of that widget's window (a child of the covered widget itself would join a splitter as a pane) and
// follows its frame.
// With progress content it shows a turning spinner, a text and a cancel button, centred in the positioning frame
// (DimmOverlayLayout).
class DimmOverlay : public QWidget {
    Q_OBJECT
public:
    explicit DimmOverlay(QWidget* covered);

    // Without progress content the overlay only dims.
    [[nodiscard]] bool isEmpty() const { return m_isEmpty; }
    void setIsEmpty(bool empty);
    // Dark fills for a dark appearance.
    void setDark(bool dark);

    // The progress content.
    struct Content {
        bool spinnerVisible = false;
        bool spinnerRunning = false;
        bool labelVisible = false;
        QString label;
        bool cancelVisible = false;
        QString cancelTitle;
    };
    void setContent(const Content& content);
    // The part of the overlay the content is centred in (in the overlay's coordinates); empty: the whole overlay.
    void setPositioningFrame(const QRect& frame);

    [[nodiscard]] QProgressBar* spinner() const { return m_spinner; }
    [[nodiscard]] QLabel* label() const { return m_label; }
    [[nodiscard]] QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void cancelClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void layoutContent();
    void followCovered();

    bool m_isEmpty = true;
    bool m_isDark = false;
    QPointer<QWidget> m_covered;
    QRect m_positioning;
    QProgressBar* m_spinner = nullptr;
    QLabel* m_label = nullptr;
    QPushButton* m_cancel = nullptr;
};
