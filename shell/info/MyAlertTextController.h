#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>

#include <functional>

class MediaInfoPopover;
class QLabel;
class QWidget;

// The alert text popover: the shown item's warnings beside the information popover, to its left. Its showing waits
// for the next pass of the event loop, so that two requests in one pass open it once; a request while it is up
// moves it to the sender's place. Clicks pass through its text. It closes only when told.
class MyAlertTextController : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> isBivActivated;
        std::function<QString()> alertText;   // the item's warning list; empty when none
    };
    MyAlertTextController(QWidget* window, Hooks hooks);
    ~MyAlertTextController() override;

    // Schedules the showing for the sender (the alert icon), unless one is scheduled already.
    void showHelpPopover(QWidget* sender);
    // The text again, while the popover is used.
    void refreshWithSender(QWidget* sender);
    void close();
    [[nodiscard]] bool isPopoverUsed() const { return m_isPopoverUsed; }
    [[nodiscard]] bool isShowScheduled() const { return m_isShowScheduled; }
    [[nodiscard]] int visibleHelp() const { return m_visibleHelp; }
    [[nodiscard]] MediaInfoPopover* popover() const { return m_popover; }
    [[nodiscard]] QString shownText() const;
    // How often it was shown (tests).
    [[nodiscard]] int showCount() const { return m_showCount; }

private:
    void showHelpPopoverDelayed(QWidget* sender);

    QWidget* m_window;
    Hooks m_hooks;
    QPointer<MediaInfoPopover> m_popover;
    QLabel* m_text = nullptr;
    QPointer<QWidget> m_scheduledSender;
    int m_visibleHelp = 0;
    bool m_isPopoverUsed = false;
    bool m_isShowScheduled = false;
    int m_showCount = 0;
};
