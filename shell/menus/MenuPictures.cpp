#include "shell/menus/MenuPictures.h"

#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProxyStyle>
#include <QtWidgets/QStyleOption>

#include <algorithm>
#include <cmath>

namespace menu_pictures {

namespace {

// The application's style with a menu's picture size.
class MenuPictureStyle : public QProxyStyle {
public:
    static constexpr const char* kName = "menuPictureStyle";
    explicit MenuPictureStyle(QSize size) : QProxyStyle(nullptr), m_size(size) { setObjectName(QLatin1String(kName)); }
    void setPictureSize(QSize size) { m_size = size; }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_SmallIconSize) {
            return std::max(m_size.width(), m_size.height());
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (type == CT_MenuItem && item && !item->icon.isNull()) {
            size.setHeight(std::max(size.height(), m_size.height() + 4));
        }
        return size;
    }

private:
    QSize m_size;
};

}   // namespace

QImage emptyFrame(QSize size, double scale) {
    const QSize pixels(static_cast<int>(std::lround(size.width() * scale)),
                       static_cast<int>(std::lround(size.height() * scale)));
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(128, 128, 128));
    pen.setWidthF(1.0);
    painter.setPen(pen);
    painter.drawRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0));
    return image;
}

void showPicturesAt(QMenu& menu, QSize size) {
    if (auto* made = menu.findChild<QProxyStyle*>(QLatin1String(MenuPictureStyle::kName), Qt::FindDirectChildrenOnly)) {
        auto* style = static_cast<MenuPictureStyle*>(made);
        style->setPictureSize(size);
        menu.setStyle(style);   // the menu lays its items out again
        return;
    }
    auto* style = new MenuPictureStyle(size);
    style->setParent(&menu);
    menu.setStyle(style);
}

}   // namespace menu_pictures
