#include "shell/help/MyHelpController.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QtCore/QEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

#include <algorithm>

namespace {

// The gap between the anchor and the popover.
constexpr int kArrowGap = 8;

}   // namespace

MyHelpController::MyHelpController(platform::UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults) {
    m_popover = new QFrame(nullptr, Qt::Popup);
    m_popover->setObjectName(QStringLiteral("helpPopover"));
    m_popover->setFrameShape(QFrame::StyledPanel);
    m_text = new QLabel(m_popover);
    m_text->setObjectName(QStringLiteral("helpTextField"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setFixedWidth(static_cast<int>(HelpTexts::kTextWidth));
    auto* layout = new QVBoxLayout(m_popover);
    layout->addWidget(m_text);
    m_popover->installEventFilter(this);
}

MyHelpController::~MyHelpController() { delete m_popover; }

bool MyHelpController::isShown() const { return m_popover && m_popover->isVisible(); }

QString MyHelpController::shownText() const { return m_text->text(); }

void MyHelpController::showHelpPopover(QWidget* sender, int64_t tag, Requester requester) {
    if (!sender) {
        return;
    }
    if (isShown() && m_visibleHelp == tag) {
        closeHelpPopover();
        return;
    }
    if (m_isPopoverUsed) {
        // Served once the shown popover has closed; a click elsewhere closes it, as any popup.
        m_cachedSender = Pending{sender, tag, std::move(requester)};
        closeHelpPopover();
        return;
    }
    m_cachedSender.reset();
    m_visibleHelp = tag;
    m_controller = std::move(requester);

    const std::optional<QString> alert = m_controller.alertMas ? m_controller.alertMas() : std::nullopt;
    const std::optional<QString> text =
        HelpTexts::textForTag(tag, sender->toolTip(), m_defaults.integerForKey(QStringLiteral("folderType")),
                              m_defaults.integerForKey(QStringLiteral("folderMode")), alert,
                              [](const QString& key) { return platform::localized(key); });
    if (text) {
        m_text->setText(*text);
    }

    QWidget* window = sender->window();
    const QRectF content(QPointF(0, 0), window->size());
    const HelpTexts::Placement place = HelpTexts::placement(
        tag, QRectF(sender->mapTo(window, QPoint(0, 0)), sender->size()), content, QRectF(window->geometry()),
        platform::localized(QStringLiteral("tzc_ui_preferredLocale")) == QLatin1String("EN"));
    if (place.textWidth) {
        m_text->setFixedWidth(static_cast<int>(*place.textWidth));
    }
    m_popover->adjustSize();

    // The anchor is in the window's coordinates; the popover goes beside its left (or right) edge, centred on it.
    const QRect anchor(window->mapToGlobal(place.anchor.topLeft().toPoint()), place.anchor.size().toSize());
    const QSize size = m_popover->sizeHint();
    QPoint at(
        place.edge == HelpTexts::Edge::MinX ? anchor.left() - size.width() - kArrowGap : anchor.right() + kArrowGap,
        anchor.center().y() - size.height() / 2);
    if (const QScreen* screen = window->screen()) {
        const QRect area = screen->availableGeometry();
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - size.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - size.height())));
    }
    m_isPopoverUsed = true;
    m_cachedSender.reset();
    if (m_controller.helpPopoverWillShow) {
        m_controller.helpPopoverWillShow();
    }
    m_popover->move(at);
    m_popover->show();
}

void MyHelpController::closeHelpPopover() {
    if (isShown()) {
        m_popover->hide();
    }
}

bool MyHelpController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_popover && event->type() == QEvent::Hide) {
        if (m_controller.helpPopoverWillClose) {
            m_controller.helpPopoverWillClose();
        }
        m_controller = {};
        popoverDidClose();
    }
    return QObject::eventFilter(watched, event);
}

void MyHelpController::popoverDidClose() {
    m_isPopoverUsed = false;
    if (std::optional<Pending> pending = std::exchange(m_cachedSender, std::nullopt); pending && pending->sender) {
        showHelpPopover(pending->sender, pending->tag, std::move(pending->requester));
    }
}
