#include "shell/info/MyAlertTextController.h"

#include "shell/info/MediaInfoContent.h"
#include "shell/info/MediaInfoPopover.h"

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>

namespace {

// The warning list as paragraphs: a bullet paragraph hangs its text after the bullet, the paragraphs that continue
// one warning stand in line with that text.
QString alertTextHtml(const QString& text) {
    const bool bulleted = text.startsWith(QStringLiteral("\u2022\t"));
    QString html;
    for (const QString& paragraph : text.split(QStringLiteral("\n\n"))) {
        if (paragraph.startsWith(QStringLiteral("\u2022\t"))) {
            html += QStringLiteral(
                        "<p style=\"margin-left:15px; text-indent:-15px; margin-bottom:6px\">"
                        "\u2022&nbsp;&nbsp;%1</p>")
                        .arg(paragraph.mid(2).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
        } else {
            html += QStringLiteral("<p style=\"margin-left:%1px; margin-bottom:6px\">%2</p>")
                        .arg(bulleted ? 15 : 0)
                        .arg(paragraph.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")));
        }
    }
    return html;
}

}   // namespace

MyAlertTextController::MyAlertTextController(QWidget* window, Hooks hooks)
    : m_window(window), m_hooks(std::move(hooks)) {
    m_text = new QLabel;
    m_text->setObjectName(QStringLiteral("alertText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::RichText);
    m_text->setFixedWidth(260);
    m_text->setContentsMargins(12, 10, 12, 6);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_popover = new MediaInfoPopover(window, m_text, "alertTextPopover");
    m_popover->setLight(true);
    // Clicks pass through the alert text to what lies beneath.
    m_popover->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
}

MyAlertTextController::~MyAlertTextController() { delete m_popover.data(); }

void MyAlertTextController::showHelpPopover(QWidget* sender) {
    if (m_isShowScheduled) {
        return;
    }
    m_isShowScheduled = true;
    m_scheduledSender = sender;
    QTimer::singleShot(0, this, [this] {
        QPointer<QWidget> sender = m_scheduledSender;
        m_scheduledSender = nullptr;
        showHelpPopoverDelayed(sender);
    });
}

void MyAlertTextController::showHelpPopoverDelayed(QWidget* sender) {
    m_isShowScheduled = false;
    if (!sender || !m_hooks.isBivActivated || !m_hooks.isBivActivated() || !sender->isVisible() || !sender->window()) {
        return;
    }
    m_visibleHelp = sender->property("tag").toInt();
    const QString text = m_hooks.alertText ? m_hooks.alertText() : QString();
    if (!text.isEmpty()) {
        m_text->setText(alertTextHtml(text));
    }
    // The info popover's whole width at the icon's height, adjusted by the sender's tag; the popover stands left.
    QWidget* info = sender->parentWidget();
    while (info && info->parentWidget() != m_window) {
        info = info->parentWidget();
    }
    const QRect senderFrame(sender->mapTo(m_window, QPoint(0, 0)), sender->size());
    const QRectF base(info ? info->geometry().x() : senderFrame.x(), senderFrame.y(),
                      info ? info->width() : senderFrame.width(), senderFrame.height());
    m_popover->showAt(media_info::alertAnchor(base, m_visibleHelp), media_info::Side::Left);
    if (m_popover->placement().side == media_info::Side::Right) {
        // No room on the left: the text stands right of the information, as far from it as it would on the left.
        m_popover->showAt(base.translated(17.0, 0), media_info::Side::Right);
    }
    m_isPopoverUsed = true;
    ++m_showCount;
}

void MyAlertTextController::refreshWithSender(QWidget*) {
    if (!m_isPopoverUsed) {
        return;
    }
    const QString text = m_hooks.alertText ? m_hooks.alertText() : QString();
    if (!text.isEmpty()) {
        m_text->setText(alertTextHtml(text));
        m_popover->relayout();
    }
}

void MyAlertTextController::close() {
    m_popover->hide();
    m_isPopoverUsed = false;
}

QString MyAlertTextController::shownText() const { return m_text->text(); }
