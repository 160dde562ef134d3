#include "quicklook/PackageThumbnail.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QPainter>

#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::array kInstalledIconSides = {16, 32, 48, 64, 128, 256};

bool isDrawableLength(double v) { return std::isfinite(v) && v > 0.0; }

bool isDrawableLength(QSizeF size) { return isDrawableLength(size.width()) && isDrawableLength(size.height()); }

}   // namespace

double PackageThumbnail::nearest(double v) { return std::trunc(v + std::copysign(0.49999999999999994, v)); }

std::optional<QSizeF> PackageThumbnail::scaledSize(QSizeF size, QSizeF maxSize) {
    if (!isDrawableLength(size) || !isDrawableLength(maxSize)) {
        return std::nullopt;
    }
    const double w = size.width();
    const double h = size.height();
    const double maxW = maxSize.width();
    const double maxH = maxSize.height();
    const double fittedH = nearest(maxW / w * h);
    QSizeF fitted = fittedH > maxH ? QSizeF(nearest(maxH / h * w), maxH) : QSizeF(maxW, fittedH);
    // A sliver rounds to nothing: it has no place to be drawn.
    if (!isDrawableLength(fitted)) {
        return std::nullopt;
    }
    return fitted;
}

std::optional<PackageThumbnail::Placement> PackageThumbnail::placement(QSizeF imageSize, QSizeF iconSize, QSizeF area) {
    const std::optional<QSizeF> image = scaledSize(imageSize, area);
    if (!image) {
        return std::nullopt;
    }
    const double x = area.width() > image->width() ? nearest((area.width() - image->width()) * 0.5) : 0.0;
    const double yUp = area.height() > image->height() ? nearest((area.height() - image->height()) * 0.5) : 0.0;
    Placement placed;
    // The design measures y upwards from the bottom edge; an image's rows run downwards from the top.
    placed.image = QRectF(x, area.height() - yUp - image->height(), image->width(), image->height());
    if (const std::optional<QSizeF> icon = scaledSize(iconSize, area / 3.0)) {
        placed.icon = QRectF(kIconMargin, area.height() - kIconMargin - icon->height(), icon->width(), icon->height());
    }
    return placed;
}

QImage PackageThumbnail::draw(const QImage& picture, const QImage& icon, int side) {
    if (picture.isNull() || side <= 0 || side > kMaxSide) {
        return {};
    }
    const std::optional<Placement> placed =
        placement(QSizeF(picture.size()), icon.isNull() ? QSizeF() : QSizeF(icon.size()), QSizeF(side, side));
    if (!placed) {
        return {};
    }
    QImage canvas(side, side, QImage::Format_RGB32);
    if (canvas.isNull()) {
        return {};
    }
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(kImageOpacity);
    painter.drawImage(placed->image, picture);
    if (!icon.isNull() && !placed->icon.isEmpty()) {
        painter.setOpacity(1.0);
        painter.drawImage(placed->icon, icon);
    }
    painter.end();
    return canvas;
}

QImage PackageThumbnail::applicationIcon(double side, const QStringList& dataFolders) {
    // The smallest installed size that does not have to grow, else the largest.
    int chosen = kInstalledIconSides.back();
    for (const int installed : kInstalledIconSides) {
        if (installed >= side) {
            chosen = installed;
            break;
        }
    }
    const QString relative = QStringLiteral("icons/hicolor/%1x%1/apps/horavane.png").arg(chosen);
    for (const QString& folder : dataFolders) {
        const QImage icon(QDir(folder).filePath(relative));
        if (!icon.isNull()) {
            return icon;
        }
    }
    return QImage(QStringLiteral(":/package-icon/horavane-256.png"));
}

QStringList PackageThumbnail::iconDataFolders() {
    QStringList folders;
    const QFileInfo program(QStringLiteral("/proc/self/exe"));
    if (const QString path = program.canonicalFilePath(); !path.isEmpty()) {
        folders << QDir::cleanPath(QFileInfo(path).absolutePath() + QStringLiteral("/../share"));
    }
    const QString home = qEnvironmentVariable("XDG_DATA_HOME");
    folders << (!home.isEmpty() ? home : QDir::homePath() + QStringLiteral("/.local/share"));
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty()) {
        system = QStringLiteral("/usr/local/share:/usr/share");
    }
    folders << system.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return folders;
}
