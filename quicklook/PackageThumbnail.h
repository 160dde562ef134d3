#pragma once

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <optional>

// The file browser's thumbnail of a state package: the package's picture at half opacity, fitted and centred on
// black, with the application's icon in the lower left corner, a third of the area in size and 5 pixels from both
// edges. Drawn into an image without a display; the arithmetic is kept apart so that it can be checked alone.
class PackageThumbnail {
public:
    // Larger thumbnails than this are refused (file browsers ask for 128 to 1024).
    static constexpr int kMaxSide = 4096;
    static constexpr double kImageOpacity = 0.5;
    static constexpr double kIconMargin = 5.0;

    // The whole number nearest to v, halves away from zero (v plus the largest double below 0.5 with v's sign,
    // truncated, so that 0.49999999999999994 stays 0). v must be finite.
    [[nodiscard]] static double nearest(double v);

    // `size` fitted into `maxSize` with its proportions kept: the height that goes with the whole width, rounded;
    // when that is too tall, the width that goes with the whole height, rounded. Nothing when a side is not a
    // positive finite number.
    [[nodiscard]] static std::optional<QSizeF> scaledSize(QSizeF size, QSizeF maxSize);

    // Where the picture and the icon go in an area of `area`, in the image's coordinates (y downwards).
    struct Placement {
        QRectF image;
        QRectF icon;
    };
    [[nodiscard]] static std::optional<Placement> placement(QSizeF imageSize, QSizeF iconSize, QSizeF area);

    // The thumbnail, `side` pixels square; null when the picture is null or a size is out of range. A null icon
    // is left out.
    [[nodiscard]] static QImage draw(const QImage& picture, const QImage& icon, int side);

    // The installed application icon (hicolor theme, PNG) at least `side` pixels wide where there is one, from the
    // first of `dataFolders` that has it; else the copy built into the program.
    [[nodiscard]] static QImage applicationIcon(double side, const QStringList& dataFolders);
    // The folders the installed icon is looked for in: the program's own prefix ("../share" beside its folder),
    // then XDG_DATA_HOME and XDG_DATA_DIRS.
    [[nodiscard]] static QStringList iconDataFolders();
};
