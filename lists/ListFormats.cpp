#include "lists/ListFormats.h"

#include "media/item/InfoNumberFormats.h"
#include "media/item/ItemDisplayStrings.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"

#include "platform/Localized.h"

#include <QtCore/QLocale>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace list_formats {

namespace {

QString listFormatText(const char* key) { return platform::localized(QLatin1String(key)); }

QString listNameWithoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

}   // namespace

QString fNumberText(double value) { return QStringLiteral("ƒ/%1").arg(info_number_formats::formatB(value)); }

QString isoText(double value) {
    return QStringLiteral("ISO %1").arg(QLocale().toString(value, 'f', QLocale::FloatingPointShortest));
}

QString focalLengthText(double value) { return QStringLiteral("%1 mm").arg(info_number_formats::formatB(value)); }

QString exposureBiasText(double value) { return QStringLiteral("%1 EV").arg(info_number_formats::formatC(value)); }

QString digiZoomText(double value) { return info_number_formats::formatB(value); }

QString exposureTimeText(double t) {
    if (t > 0.0 && t < 0.50001) {
        return QStringLiteral("1/%1").arg(info_number_formats::formatB(std::trunc(1.0 / t + 0.5)));
    }
    return info_number_formats::formatB(t);
}

QString durationText(double seconds) { return ItemDisplayStrings::stringFromQTTimeInterval(seconds); }

QString idxText(int64_t idx, bool isMainRow) {
    const QString number = QLocale().toString(static_cast<qlonglong>(idx));
    return isMainRow ? QStringLiteral("[ %1 ]").arg(number) : number;
}

QString mediaSizeText(int width, int height, bool megapixels) {
    if (megapixels) {
        if (width <= 0 || height <= 0) {
            return QStringLiteral(" ");
        }
        return QStringLiteral("%1 MP").arg(
            info_number_formats::formatA(static_cast<double>(width) * static_cast<double>(height) / 1'000'000.0));
    }
    const QLocale locale;
    return QStringLiteral("%1 x %2").arg(locale.toString(width), locale.toString(height));
}

QString fileSizeText(uint64_t bytes, bool isGroupSum) {
    const QString text = ItemDisplayStrings::byteCountText(bytes);
    return isGroupSum ? QStringLiteral("(%1)").arg(text) : text;
}

QString StateText::joined() const {
    if (!alert.isEmpty() && !dot.isEmpty()) {
        return alert + QStringLiteral("  ") + dot;
    }
    return alert + dot;
}

StateText stateText(int alert, int dot) {
    StateText s;
    if (alert != 0) {
        s.alert = QStringLiteral("\u26A0\uFE0E");
    }
    if (dot != 0) {
        s.dot = QStringLiteral("\u25CF");
    }
    return s;
}

StateColors stateColors(int alert, int dot, bool dark, const QColor& controlText) {
    StateColors colors;
    colors.alert = alert == 1 ? QColor(255, 0, 0) : QColor::fromRgbF(0.6f, 0.6f, 0.6f);
    if (dot == 1) {
        colors.dot = dark ? controlText : QColor::fromRgbF(1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f);
    } else {
        colors.dot = dark ? QColor::fromRgbF(0.5f, 0.5f, 0.5f) : QColor::fromRgbF(0.75f, 0.75f, 0.75f);
    }
    return colors;
}

NameText nameText(const NameInputs& in) {
    bool hiding = in.hideExtensions;
    if (hiding && !in.imageSearch.isEmpty() && in.displayName.contains(in.imageSearch, Qt::CaseInsensitive) &&
        !listNameWithoutExtension(in.displayName).contains(in.imageSearch, Qt::CaseInsensitive)) {
        hiding = false;   // the search matches the extension alone: it stays visible
    }
    const QString base = hiding ? listNameWithoutExtension(in.displayName) : in.displayName;
    QString name;
    if (!hiding) {
        name = in.twoRowGroup ? in.nameCompleteJustMain : in.nameComplete;
    } else if (in.sidecarCount > 0) {
        name = QStringLiteral("%1 (%2)").arg(base).arg(in.sidecarCount + 1);
    }
    if (name.isEmpty()) {
        name = base;
    }
    NameText result;
    result.text = name;
    result.nameLength = static_cast<int>(name.size());
    result.baseLength = static_cast<int>(std::min(base.size(), name.size()));
    if (in.folderSuffix) {
        result.text = QStringLiteral("%1  \u2013   %2").arg(name, *in.folderSuffix);
        result.folderStart = static_cast<int>(result.text.size() - in.folderSuffix->size());
    }
    return result;
}

int dateSourceKeyForm(const MySinglePic& s) {
    const DateSource type = mediaItem::spType(s);
    const bool fromXmp = (type == DateSource::ExifOriginal && mediaItem::dates(s).isCreaXmp()) ||
                         (type == DateSource::ExifDigitized && mediaItem::dates(s).isDigiXmp()) ||
                         (type == DateSource::TiffModify && mediaItem::dates(s).isModiXmp());
    if (fromXmp) {
        return mediaItem::changeStates(s).shouldAddExifDateTimeTags() ? 3 : 2;
    }
    return mediaItem::changeStates(s).shouldAddExifDateTimeTags() &&
                   (mediaItem::changeStates(s).tagAddType().has(TagAdd::CreateDate) ||
                    !mediaItem::dates(s).exifDateTimeOriginalOLD())
               ? 1
               : 0;
}

QString dateSourceKey(const MySinglePic& s) {
    static constexpr const char* kForms[] = {"imageType_%1", "imageType_%1_add", "imageType_%1x", "imageType_%1x_add"};
    return QString::fromLatin1(kForms[dateSourceKeyForm(s)]).arg(dateSource::number(mediaItem::spType(s)));
}

QString dateSourceText(const MySinglePic& s) {
    if (dateSource::isMetadataIgnored(mediaItem::spType(s))) {
        return QStringLiteral("\u2013");
    }
    return platform::localized(dateSourceKey(s));
}

QString mediaTypeFallbackText(int mediaType) {
    switch (mediaType) {
    case 0:
        return listFormatText("importedMedia_type1_single");
    case 1:
        return listFormatText("importedMedia_type4_single");
    case 2:
        return listFormatText("importedMedia_type5_single");
    case 3:
        return listFormatText("importedMedia_type2_single");
    default:
        return QString::number(mediaType);
    }
}

QImage mediaTypeIcon(int mediaType, int scale, const QColor& color) {
    scale = std::max(1, scale);
    QImage image(kTypeIconWidth * scale, kTypeIconHeight * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(color, 1.0));
    painter.setBrush(Qt::NoBrush);
    // One-point lines on the pixel grid; at twice the scale half a point lower.
    const double low = scale >= 2 ? 0.5 : 0.0;
    switch (mediaType) {
    case 0:   // a photo: one frame
        painter.drawRect(QRectF(2.5, 2.5 + low, 9, 7));
        break;
    case 2:   // a pair: two frames, one over the other
        painter.drawRect(QRectF(1.5, 1.5 + low, 8, 6));
        painter.setCompositionMode(QPainter::CompositionMode_Clear);   // the front frame hides the back one
        painter.fillRect(QRectF(4, 4 + low, 9, 7), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawRect(QRectF(4.5, 4.5 + low, 8, 6));
        break;
    case 1: {   // a Live Photo: a dot in a ring in a dotted ring
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(7.0, 6.0);
        painter.setBrush(color);
        painter.drawEllipse(centre, 1.5, 1.5);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, 3.3, 3.3);
        QPen dotted(color, 1.0, Qt::DotLine);
        painter.setPen(dotted);
        painter.drawEllipse(centre, 5.3, 5.3);
        break;
    }
    default: {   // a movie: a film strip with its holes
        painter.drawRect(QRectF(1.5, 1.5 + low, 11, 9));
        painter.drawLine(QPointF(4.5, 1.5 + low), QPointF(4.5, 10.5 + low));
        painter.drawLine(QPointF(9.5, 1.5 + low), QPointF(9.5, 10.5 + low));
        for (const double y : {3.5, 6.0, 8.5}) {
            painter.fillRect(QRectF(2.5, y - 0.5 + low, 1, 1), color);
            painter.fillRect(QRectF(10.5, y - 0.5 + low, 1, 1), color);
        }
        break;
    }
    }
    return image;
}

double mediaTypeIconOpacity(int mediaType, bool deactivated, bool dark) {
    if (mediaType == 0) {
        return dark ? 0.15 : 0.25;
    }
    return deactivated ? 0.25 : 1.0;
}

int clampedSizeValue(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, kMinSizeValue, kMaxSizeValue));
}

int rowHeightForThumbWidth(double width) { return static_cast<int>(std::round(width * 7.0 / 8.0)); }

int heightOfRow(int rowHeight, bool twoRows, bool hasDependent) {
    const int h = rowHeight < 40 && twoRows && hasDependent ? 40 : rowHeight;
    return std::max(h, 1);
}

int steppedSizeValue(int value, bool increase) {
    return increase ? std::min(value + 5, kMaxSizeValue) : std::max(value - 5, kMinSizeValue);
}

QSizeF sizeByScaling(QSizeF size, QSizeF bounds) {
    if (size == bounds) {
        return bounds;
    }
    if (size.width() <= 0.0 || size.height() <= 0.0) {
        return bounds;
    }
    const float f = std::min(static_cast<float>(bounds.width()) / static_cast<float>(size.width()),
                             static_cast<float>(bounds.height()) / static_cast<float>(size.height()));
    const double w = std::ceil(static_cast<float>(size.width()) * f);
    const double h = std::ceil(static_cast<float>(size.height()) * f);
    return {std::min(w, bounds.width()), std::min(h, bounds.height())};
}

QRectF thumbRectInCell(QRectF cell, QSizeF imageSize) {
    if (imageSize.width() <= 1.0 || imageSize.height() <= 1.0) {
        return cell;
    }
    const QSizeF fitted = sizeByScaling(imageSize, cell.size());
    const double dx = std::round((cell.width() - fitted.width()) / 2.0);
    const double dy = std::round((cell.height() - fitted.height()) / 2.0);
    return {cell.x() + dx, cell.y() + dy, fitted.width(), fitted.height()};
}

bool showsTypeText(int cellWidth, int iconWidth) { return cellWidth - (iconWidth + 20) >= 20; }

std::vector<int> emptyListLines(int viewHeight, int rowHeight) {
    std::vector<int> lines;
    if (rowHeight < 1) {
        return lines;
    }
    for (int y = rowHeight; y <= viewHeight; y += rowHeight) {
        lines.push_back(y);
    }
    return lines;
}

}   // namespace list_formats
