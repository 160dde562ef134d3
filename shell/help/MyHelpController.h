#pragma once

#include "shell/help/HelpTexts.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QWidget;

namespace platform {
class UserDefaults;
}

// The help popover of the help buttons: one for the process, shown beside the button that asked, with the text
// of the button's tag (HelpTexts). The same button again hides it; another button while it is in use waits and
// is served when it has closed. A requester may be told when the popover shows and closes, and may give the
// text of tag 1000.
class MyHelpController : public QObject {
    Q_OBJECT
public:
    struct Requester {
        std::function<void()> helpPopoverWillShow;
        std::function<void()> helpPopoverWillClose;
        std::function<std::optional<QString>()> alertMas;
    };

    explicit MyHelpController(platform::UserDefaults& defaults, QObject* parent = nullptr);
    ~MyHelpController() override;

    // Shows (or hides) the help of the button `sender` with its tag.
    void showHelpPopover(QWidget* sender, int64_t tag, Requester requester = {});
    void closeHelpPopover();

    [[nodiscard]] bool isShown() const;
    [[nodiscard]] int64_t visibleHelp() const { return m_visibleHelp; }
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] QFrame* popover() const { return m_popover; }

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void popoverDidClose();

    platform::UserDefaults& m_defaults;
    QPointer<QFrame> m_popover;
    QLabel* m_text = nullptr;
    int64_t m_visibleHelp = 0;
    bool m_isPopoverUsed = false;
    struct Pending {
        QPointer<QWidget> sender;
        int64_t tag = 0;
        Requester requester;
    };
    std::optional<Pending> m_cachedSender;
    Requester m_controller;
};
