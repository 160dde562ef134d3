#include "filters/QuickSelectionTexts.h"

#include "media/item/ItemQueries.h"
#include "platform/Localized.h"

#include <QtCore/QFileInfo>

namespace quick_selection_texts {

QString normalizedExtensionForPic(const MySinglePic& pic) {
    return QFileInfo(mediaItem::spName(pic)).suffix().toUpper();
}

QString typeStringForPic(const MySinglePic& pic) {
    const bool paired = mediaItem::bundleDependentImage(pic) != nullptr;
    // The partner's word is looked up only for a pair: most items come alone.
    const auto partner = [] { return platform::localized(QStringLiteral("imageBundleType_2")); };
    switch (mediaItem::fileFormatType(pic)) {
    case FileFormat::kJpeg:
        return paired ? QStringLiteral("JPG, %1").arg(partner()) : QStringLiteral("JPG");
    case FileFormat::kHeif:
        return paired ? QStringLiteral("HEIC, %1").arg(partner()) : QStringLiteral("HEIC");
    case FileFormat::kRaw: {
        const QString raw = QStringLiteral("RAW: %1").arg(normalizedExtensionForPic(pic));
        return paired ? QStringLiteral("%1, + JPG").arg(raw) : raw;
    }
    case FileFormat::kTiff:
        return QStringLiteral("TIF");
    case FileFormat::kWebP:
        return QStringLiteral("WEBP");
    case FileFormat::kPict:
        return QStringLiteral("PICT");
    case FileFormat::kGif:
        return QStringLiteral("GIF");
    case FileFormat::kPng:
        return QStringLiteral("PNG");
    case FileFormat::kAvif:
        return QStringLiteral("AVIF");
    case FileFormat::kQuickTimeMovie:
        return QStringLiteral("QT-MOV");
    case FileFormat::kMpeg4Movie:
        return QStringLiteral("MPEG4");
    default:
        return normalizedExtensionForPic(pic);
    }
}

bool isExtensionRealSidecar(const QString& extension) {
    const QString upper = extension.toUpper();
    return upper == QLatin1String("AAE") || upper == QLatin1String("XMP");
}

}   // namespace quick_selection_texts
