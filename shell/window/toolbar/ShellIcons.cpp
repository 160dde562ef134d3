#include "shell/window/toolbar/ShellIcons.h"

#include <QtCore/QHash>
#include <QtGui/QGuiApplication>
#include <QtGui/QIconEngine>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>

#include <algorithm>
#include <cmath>
#include <map>

namespace ShellIcons {
namespace {

// Symbols and the freedesktop icon names that show the same thing.
const QHash<QString, QString>& themeNames() {
    static const QHash<QString, QString> names = {
        {QStringLiteral("sidebar.leading"), QStringLiteral("view-split-left-right")},
        {QStringLiteral("info.circle"), QStringLiteral("dialog-information")},
        {QStringLiteral("trash"), QStringLiteral("user-trash")},
        {QStringLiteral("tray"), QStringLiteral("document-open-recent")},
        {QStringLiteral("photo"), QStringLiteral("image-x-generic")},
        {QStringLiteral("folder"), QStringLiteral("folder")},
        {QStringLiteral("eye"), QStringLiteral("view-fullscreen")},
        {QStringLiteral("gearshape"), QStringLiteral("preferences-system")},
        {QStringLiteral("map"), QStringLiteral("find-location")},
        {QStringLiteral("doc.viewfinder"), QStringLiteral("system-file-manager")},
        {QStringLiteral("line.3.horizontal.decrease.circle"), QStringLiteral("view-filter")},
    };
    return names;
}

// A plain line drawing for a symbol the theme lacks.
QPixmap drawn(const QString& symbol, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
    painter.setPen(QPen(ink, size / 14.0));
    const QRectF box(size * 0.15, size * 0.2, size * 0.7, size * 0.6);
    if (symbol.startsWith(QLatin1String("rectangle.split.1x2"))) {
        painter.drawRoundedRect(box, 2, 2);
        painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right(), box.center().y()));
    } else if (symbol.startsWith(QLatin1String("rectangle.split.2x1")) || symbol == QLatin1String("sidebar.leading")) {
        painter.drawRoundedRect(box, 2, 2);
        const double x = symbol == QLatin1String("sidebar.leading") ? box.left() + box.width() / 3 : box.center().x();
        painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
    } else if (symbol.startsWith(QLatin1String("info.circle"))) {
        painter.drawEllipse(box.center(), size * 0.32, size * 0.32);
        painter.drawLine(QPointF(size / 2.0, size * 0.45), QPointF(size / 2.0, size * 0.7));
        painter.drawPoint(QPointF(size / 2.0, size * 0.32));
    } else if (symbol == QLatin1String("folder")) {
        QPainterPath folder;
        folder.moveTo(box.left(), box.bottom());
        folder.lineTo(box.left(), box.top());
        folder.lineTo(box.left() + box.width() * 0.4, box.top());
        folder.lineTo(box.left() + box.width() * 0.5, box.top() + box.height() * 0.2);
        folder.lineTo(box.right(), box.top() + box.height() * 0.2);
        folder.lineTo(box.right(), box.bottom());
        folder.closeSubpath();
        painter.drawPath(folder);
    } else if (symbol == QLatin1String("photo")) {
        painter.drawRoundedRect(box, 2, 2);
        QPainterPath hills;
        hills.moveTo(box.left(), box.bottom() - box.height() * 0.15);
        hills.lineTo(box.left() + box.width() * 0.35, box.top() + box.height() * 0.45);
        hills.lineTo(box.left() + box.width() * 0.6, box.bottom() - box.height() * 0.3);
        hills.lineTo(box.left() + box.width() * 0.75, box.top() + box.height() * 0.6);
        hills.lineTo(box.right(), box.bottom() - box.height() * 0.15);
        painter.drawPath(hills);
    } else if (symbol == QLatin1String("tray")) {
        QPainterPath tray;
        tray.moveTo(box.left(), box.center().y());
        tray.lineTo(box.left() + box.width() * 0.3, box.center().y());
        tray.lineTo(box.left() + box.width() * 0.38, box.center().y() + box.height() * 0.18);
        tray.lineTo(box.right() - box.width() * 0.38, box.center().y() + box.height() * 0.18);
        tray.lineTo(box.right() - box.width() * 0.3, box.center().y());
        tray.lineTo(box.right(), box.center().y());
        painter.drawPath(tray);
        painter.drawRoundedRect(box, 2, 2);
    } else if (symbol == QLatin1String("gearshape")) {
        const QPointF c(size / 2.0, size / 2.0);
        painter.drawEllipse(c, size * 0.22, size * 0.22);
        painter.drawEllipse(c, size * 0.08, size * 0.08);
        for (int i = 0; i < 8; ++i) {
            const double angle = i * 3.14159265358979 / 4;
            painter.drawLine(c + QPointF(std::cos(angle), std::sin(angle)) * size * 0.22,
                             c + QPointF(std::cos(angle), std::sin(angle)) * size * 0.34);
        }
    } else if (symbol == QLatin1String("line.3.horizontal.decrease.circle")) {
        painter.drawEllipse(QPointF(size / 2.0, size / 2.0), size * 0.36, size * 0.36);
        for (int i = 0; i < 3; ++i) {
            const double half = size * (0.2 - i * 0.06);
            const double y = size * (0.38 + i * 0.12);
            painter.drawLine(QPointF(size / 2.0 - half, y), QPointF(size / 2.0 + half, y));
        }
    } else if (symbol == QLatin1String("doc.viewfinder")) {
        painter.drawRect(QRectF(size * 0.32, size * 0.28, size * 0.36, size * 0.44));
        const double e = size * 0.12;
        for (const QPointF& corner : {QPointF(size * 0.15, size * 0.15), QPointF(size * 0.85, size * 0.15),
                                      QPointF(size * 0.15, size * 0.85), QPointF(size * 0.85, size * 0.85)}) {
            const double dx = corner.x() < size / 2.0 ? e : -e;
            const double dy = corner.y() < size / 2.0 ? e : -e;
            painter.drawLine(corner, corner + QPointF(dx, 0));
            painter.drawLine(corner, corner + QPointF(0, dy));
        }
    } else if (symbol == QLatin1String("circle.dashed") || symbol == QLatin1String("square.dashed")) {
        QPen dashed = painter.pen();
        dashed.setStyle(Qt::DashLine);
        painter.setPen(dashed);
        const QRectF square(size * 0.2, size * 0.2, size * 0.6, size * 0.6);
        symbol.startsWith(QLatin1String("circle")) ? painter.drawEllipse(square) : painter.drawRect(square);
    } else if (symbol == QLatin1String("minus")) {
        painter.drawLine(QPointF(size * 0.25, size * 0.5), QPointF(size * 0.75, size * 0.5));
    } else if (symbol == QLatin1String("xmark.circle")) {
        painter.drawEllipse(box.center(), size * 0.32, size * 0.32);
        painter.drawLine(QPointF(size * 0.38, size * 0.38), QPointF(size * 0.62, size * 0.62));
        painter.drawLine(QPointF(size * 0.62, size * 0.38), QPointF(size * 0.38, size * 0.62));
    } else if (symbol == QLatin1String("trash")) {
        painter.drawRect(QRectF(size * 0.28, size * 0.3, size * 0.44, size * 0.55));
        painter.drawLine(QPointF(size * 0.2, size * 0.3), QPointF(size * 0.8, size * 0.3));
    } else if (symbol == QLatin1String("eye")) {
        QPainterPath eye;
        eye.moveTo(size * 0.1, size * 0.5);
        eye.quadTo(size * 0.5, size * 0.15, size * 0.9, size * 0.5);
        eye.quadTo(size * 0.5, size * 0.85, size * 0.1, size * 0.5);
        painter.drawPath(eye);
        painter.drawEllipse(QPointF(size * 0.5, size * 0.5), size * 0.1, size * 0.1);
    } else if (symbol == QLatin1String("arrow.up.backward.and.arrow.down.forward")) {
        // Two arrows pointing away from each other along the diagonal.
        const QPointF a(size * 0.22, size * 0.22);
        const QPointF b(size * 0.78, size * 0.78);
        const double head = size * 0.2;
        painter.drawLine(a, b);
        painter.drawLine(a, a + QPointF(head, 0));
        painter.drawLine(a, a + QPointF(0, head));
        painter.drawLine(b, b - QPointF(head, 0));
        painter.drawLine(b, b - QPointF(0, head));
    } else if (symbol == QLatin1String("mappin.and.ellipse")) {
        painter.drawEllipse(QPointF(size * 0.5, size * 0.78), size * 0.3, size * 0.1);
        painter.drawEllipse(QPointF(size * 0.5, size * 0.3), size * 0.13, size * 0.13);
        painter.drawLine(QPointF(size * 0.5, size * 0.43), QPointF(size * 0.5, size * 0.78));
    } else if (symbol == QLatin1String("map")) {
        // A map folded in three.
        QPainterPath folds;
        const double t = size * 0.22;
        const double bottom = size * 0.78;
        folds.moveTo(size * 0.12, t + size * 0.05);
        folds.lineTo(size * 0.37, t);
        folds.lineTo(size * 0.63, t + size * 0.05);
        folds.lineTo(size * 0.88, t);
        folds.lineTo(size * 0.88, bottom - size * 0.05);
        folds.lineTo(size * 0.63, bottom);
        folds.lineTo(size * 0.37, bottom - size * 0.05);
        folds.lineTo(size * 0.12, bottom);
        folds.closeSubpath();
        painter.drawPath(folds);
        painter.drawLine(QPointF(size * 0.37, t), QPointF(size * 0.37, bottom - size * 0.05));
        painter.drawLine(QPointF(size * 0.63, t + size * 0.05), QPointF(size * 0.63, bottom));
    } else {
        // Anything else: a framed first letter of the symbol's name.
        painter.drawRoundedRect(box, 2, 2);
        QFont font = painter.font();
        font.setPixelSize(static_cast<int>(size * 0.4));
        painter.setFont(font);
        painter.drawText(box, Qt::AlignCenter, symbol.left(1).toUpper());
    }
    return pixmap;
}

// The drawing of a symbol at the sizes asked for, each drawn when first asked for (at most kLargestSide; smaller
// requests are drawn at their size): most icons are shown at one size only.
class DrawnIconEngine final : public QIconEngine {
public:
    explicit DrawnIconEngine(QString symbol) : m_symbol(std::move(symbol)) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min({size.width(), size.height(), kLargestSide});
        return {side, side};
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize actual = actualSize(size, mode, state);
        const int side = std::min(actual.width(), actual.height());
        if (side <= 0) {
            return {};
        }
        QPixmap& normal = m_drawn[side];
        if (normal.isNull()) {
            normal = drawn(m_symbol, side);
        }
        if (mode == QIcon::Normal || mode == QIcon::Active) {
            return normal;
        }
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, normal, &option);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(kLargestSide, kLargestSide)};
    }
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }
    QString key() const override { return QStringLiteral("horavane-drawn"); }

private:
    static constexpr int kLargestSide = 48;
    QString m_symbol;
    std::map<int, QPixmap> m_drawn;
};

}   // namespace

QIcon icon(const QString& symbolName) {
    const QString themeName = themeNames().value(symbolName);
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName)) {
        return QIcon::fromTheme(themeName);
    }
    return QIcon(new DrawnIconEngine(symbolName));
}

QIcon applicationIcon() {
    QIcon builtIn;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        builtIn.addFile(QStringLiteral(":/icons/horavane-%1.png").arg(size), QSize(size, size));
    }
    return QIcon::fromTheme(QStringLiteral("horavane"), builtIn);
}

}   // namespace ShellIcons
