#include "shell/sidebar/MoveSubmenu.h"

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleOption>

#include <algorithm>

namespace move_submenu {

namespace {

constexpr int kLeft = 6;   // before the icon
constexpr int kIconSize = 16;
constexpr int kGap = 6;   // between the icon and the title
constexpr int kRight = 18;   // after the title
constexpr int kVerticalPadding = 3;
const QColor kLocationGrey(128, 128, 128);
const QColor kExplanationGrey(170, 170, 170);

// The application's style, but for the move lines: their background and highlight come from it, their icon and
// two-coloured title are drawn here.
class MoveMenuStyle : public QProxyStyle {
public:
    static constexpr const char* kName = "moveMenuStyle";
    MoveMenuStyle() : QProxyStyle(nullptr) { setObjectName(QLatin1String(kName)); }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type != CT_MenuItem || !item || item->menuItemType == QStyleOptionMenuItem::Separator) {
            return size;
        }
        const QFontMetrics metrics(item->font);
        const int width = kLeft + kIconSize + kGap + metrics.horizontalAdvance(item->text) + kRight;
        const int height = std::max(metrics.height(), kIconSize) + 2 * kVerticalPadding;
        return {std::max(width, size.width()), std::max(height, size.height())};
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        const auto* menu = qobject_cast<const QMenu*>(widget);
        const QAction* action = element == CE_MenuItem && item && menu ? menu->actionAt(item->rect.center()) : nullptr;
        if (!action || !action->property(kNameProperty).isValid()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        QStyleOptionMenuItem row(*item);
        row.text.clear();
        row.icon = QIcon();
        row.checkType = QStyleOptionMenuItem::NotCheckable;
        QProxyStyle::drawControl(element, &row, painter, widget);

        painter->save();
        const bool selected = (item->state & State_Selected) != 0;
        const bool enabled = (item->state & State_Enabled) != 0;
        const QRect rect = item->rect;
        int x = rect.left() + kLeft;
        if (!item->icon.isNull()) {
            const QPixmap icon = item->icon.pixmap(QSize(kIconSize, kIconSize), painter->device()->devicePixelRatioF(),
                                                   enabled ? QIcon::Normal : QIcon::Disabled);
            painter->drawPixmap(QRect(x, rect.center().y() - kIconSize / 2, kIconSize, kIconSize), icon);
        }
        x += kIconSize + kGap;
        painter->setFont(item->font);
        const QFontMetrics metrics(item->font);
        const QString name = action->property(kNameProperty).toString();
        const QString location = action->property(kLocationProperty).toString();
        const QColor text =
            selected ? item->palette.color(QPalette::HighlightedText) : item->palette.color(QPalette::Text);
        QColor grey = kLocationGrey;
        if (selected) {
            grey = item->palette.color(QPalette::HighlightedText);
            grey.setAlpha(170);
        }
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        QRect textRect(x, rect.top(), rect.right() - x, rect.height());
        // The explanation line, without a location, is light grey throughout.
        painter->setPen(location.isEmpty() ? kExplanationGrey : text);
        painter->drawText(textRect, flags, name);
        if (!location.isEmpty()) {
            textRect.setLeft(x + metrics.horizontalAdvance(name));
            painter->setPen(grey);
            painter->drawText(textRect, flags, location);
        }
        painter->restore();
    }
};

void useStyle(QMenu& menu) {
    if (menu.findChild<QProxyStyle*>(QLatin1String(MoveMenuStyle::kName), Qt::FindDirectChildrenOnly)) {
        return;
    }
    auto* style = new MoveMenuStyle;
    style->setParent(&menu);
    menu.setStyle(style);
}

}   // namespace

QFont lineFont(const QFont& menuFont) {
    QFont font = menuFont;
    font.setPointSizeF(14.0);
    return font;
}

void fill(QMenu& menu, const std::vector<sidebar::MoveMenuLine>& lines, const std::function<QIcon(int position)>& icon,
          const std::function<void(int position)>& chosen, bool targetsEnabled) {
    useStyle(menu);
    menu.clear();
    const QFont font = lineFont(menu.font());
    for (const sidebar::MoveMenuLine& line : lines) {
        QString title = line.title();
        QAction* action = menu.addAction(title.replace(u'&', QStringLiteral("&&")));
        action->setFont(font);
        action->setProperty(kNameProperty, line.name);
        action->setProperty(kLocationProperty, line.location);
        if (!line.isTarget()) {
            action->setEnabled(false);
            continue;
        }
        action->setEnabled(targetsEnabled);
        if (icon) {
            action->setIcon(icon(line.position));
        }
        QObject::connect(action, &QAction::triggered, action, [chosen, position = line.position] {
            if (chosen) {
                chosen(position);
            }
        });
    }
}

}   // namespace move_submenu
