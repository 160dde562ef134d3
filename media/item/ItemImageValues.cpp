// The late completion of a still's image values from its file's image properties, the GPS values they hold, the
// XMP location searched late, and the Live Photo identifier check.

#include "media/item/ItemImageValues.h"

#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemCurrentImage.h"
#include "media/item/ItemFileRefresh.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemLivePhotoTimes.h"

#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "media/images/ImageSource.h"
#include "media/images/MovieAsset.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "platform/MainThread.h"

#include <QtCore/QFileInfo>
#include <QtCore/QSysInfo>

namespace {

using Key = MySinglePic::AttributeKey;

// The Apple maker note's tag of the Live Photo content identifier.
const QString kContentIdentifierTag = QStringLiteral("17");

bool isEXIFIgnoredFor(const MySinglePic& pic) {
    const MediaFolder* folder = pic.spSingleRealFolder();
    return folder && folder->isEXIFIgnored();
}

QList<int> kernelVersion() {
    const QStringList parts = QSysInfo::kernelVersion().split(u'.');
    QList<int> version;
    for (qsizetype i = 0; i < 3; ++i) {
        const QString part = i < parts.size() ? parts[i] : QString();
        qsizetype digits = 0;
        while (digits < part.size() && part[digits].isDigit()) {
            ++digits;
        }
        version.append(part.left(digits).toInt());
    }
    return version;
}

// Major, minor and patch of the running kernel ("6.1.0-18-amd64" → 6, 1, 0): the system that read the values. Asked
// of the kernel once: it does not change while the program runs.
QList<int> systemVersion() {
    static const QList<int> kVersion = kernelVersion();
    return kVersion;
}

}   // namespace

void ItemImageValues::completeImageValues(bool isImport) {
    if (const auto source =
            ImageSource::open(m_pic.spPath(), m_pic.fileFormatType(), m_pic.currentImage().recordedPreviewSpan())) {
        lateCompleteImageValuesWithImageSource(*source, isImport);
    }
}

void ItemImageValues::lateCompleteImageValuesWithImageSource(const ImageSource& source, bool isImport) {
    if (m_pic.isMovie()) {
        return;   // a movie's values come from its metadata reader
    }
    if (isEXIFIgnoredFor(m_pic)) {
        m_pic.fileRefresh().refreshFileFormatType();
    }
    const FileFormat format = m_pic.fileFormatType();
    const auto close = [this] {
        m_pic.setIsSpecDone(true);
        m_pic.setWasLocationDataSearched(true);
        m_pic.fillTypeString();
        m_pic.setMetaDataIncludedState(MetadataIncludedState::Read);
    };
    if (!fileFormat::isStill(format)) {
        m_pic.setPivImageWidth(-1);
        m_pic.setPivImageHeight(-1);
        close();
        return;
    }
    const ImageProperties& p = source.properties();
    if (metadataIncludedState::isIncluded(m_pic.metaDataIncludedState()) &&
        m_pic.importedState() == ImportedState::ArchivedValuesComplete) {
        return;   // the archive says the values are complete
    }
    const QVariantMap& tiff = p.tiff;
    const QVariantMap& exif = p.exif;
    if (const QString title = p.iptc.value(QStringLiteral("ObjectName")).toString(); !title.isEmpty()) {
        QVariantMap custom = m_pic.customDict();
        custom.insert(QStringLiteral("ObjectName"), title);
        m_pic.setCustomDict(custom);
    }
    if (!exif.isEmpty()) {
        m_pic.setExifDict(exif);
    }
    if (!tiff.isEmpty()) {
        m_pic.setTiffDict(tiff);
    }
    m_pic.livePhotoTimes().setLivePhotoExactTimeCached(std::nullopt);
    m_pic.setMakeModelSnLensDictCached(std::nullopt);
    if (!exif.isEmpty() || !tiff.isEmpty()) {
        m_pic.setMetasReadOnSystem(systemVersion());
    }
    if (m_pic.wasLocationDataSearched()) {
        m_pic.fillTypeString();
        m_pic.setMetaDataIncludedState(MetadataIncludedState::Read);
        m_pic.setIsSpecDone(true);
        if (!isImport) {
            updateBivIfItsShownForSelf();
        }
        return;
    }

    if (!m_pic.didTryLateComplete() || m_pic.sizeVerificationLevel() == ItemCurrentImage::SizeLevel::kNone) {
        if (!exif.isEmpty() && !tiff.isEmpty()) {
            const int orientation = tiff.value(QStringLiteral("Orientation")).toInt();
            const QVariant x = exif.value(QStringLiteral("PixelXDimension"));
            const QVariant y = exif.value(QStringLiteral("PixelYDimension"));
            if (x.isValid() && y.isValid()) {
                const bool turned = orientation >= 5 && orientation <= 8;
                m_pic.setPivExifWidth((turned ? y : x).toInt());
                m_pic.setPivExifHeight((turned ? x : y).toInt());
            }
        }
        int32_t w = p.pixelSize.width();
        int32_t h = p.pixelSize.height();
        if (w == 0 && h == 0) {
            w = m_pic.pivExifWidth();
            h = m_pic.pivExifHeight();
        }
        m_pic.setPivImageWidth(w);
        m_pic.setPivImageHeight(h);
        m_pic.setRecheckImageSizeType(ImageSizeRecheck::None);
    }

    // A camera RAW file: only a RAW decoder knows its developed size, so without one from EXIF its largest
    // embedded JPEG gives it.
    if (format == FileFormat::kRaw && !m_pic.didTryLateComplete() &&
        (m_pic.pivImageWidth() == 0 || m_pic.pivImageHeight() == 0)) {
        std::optional<MySingleFolderDataReader::TiffHeaderInfo> hint;
        if (m_pic.tiffHeaderStartOffset() != MySinglePic::kNoTiffHeader) {
            hint = MySingleFolderDataReader::TiffHeaderInfo{m_pic.tiffHeaderStartOffset(), m_pic.tiffHeaderType()};
        }
        const QVariantMap found =
            MySingleFolderDataReader::savereadInternalJPGs(m_pic.spPath(), hint).value_or(QVariantMap());
        platform::Bytes preview;
        if (!found.isEmpty()) {
            m_pic.setPreviewSoiOffset(found.value(QStringLiteral("soiOffset")).toUInt());
            m_pic.setPreviewEoiOffset(found.value(QStringLiteral("eoiOffset")).toUInt());
            const QSize size = found.value(QStringLiteral("jpgSize")).toSize();
            m_pic.setPivImageWidth(size.width());
            m_pic.setPivImageHeight(size.height());
            m_pic.setSizeVerificationLevel(ItemCurrentImage::SizeLevel::kFullImage);
            preview = found.value(QStringLiteral("jpgData")).toByteArray();
        }
        m_pic.setDidTryLateComplete(true);
        if (preview.isEmpty()) {
            preview = m_pic.currentImage().internalPreviewData();
        }
        const bool ownValues = !exif.isEmpty() || !tiff.isEmpty();
        if (!ownValues && !preview.isEmpty()) {
            // Nothing read from the file itself: the preview's own values complete the item.
            if (const auto previewSource = ImageSource::fromData(preview)) {
                lateCompleteImageValuesWithImageSource(*previewSource, isImport);
            }
        }
        if (m_pic.pivMakeModel().size() < 2 && found.contains(QStringLiteral("make"))) {
            const QString make = found.value(QStringLiteral("make")).toString();
            const QString model = found.value(QStringLiteral("model")).toString();
            m_pic.setPivMakeModel(MediaFolder::completeMakerModelString(make, model));
            QVariantMap custom = m_pic.customDict();
            custom.insert(QStringLiteral("Make"), make);
            if (found.contains(QStringLiteral("model"))) {
                custom.insert(QStringLiteral("Model"), model);
            }
            m_pic.setCustomDict(custom);
        }
        if (!ownValues) {
            close();
            return;
        }
        // The file's own values are there: make, model and location are taken from them below.
    }

    if (fileFormat::isPairablePhoto(format)) {
        const QVariant identifier = p.makerApple.value(kContentIdentifierTag);
        m_pic.setUUID(identifier.isValid() ? identifier.toString() : QStringLiteral(""));
    }
    const QString make = tiff.value(QStringLiteral("Make")).toString();
    const QString model = tiff.value(QStringLiteral("Model")).toString();
    if (m_pic.pivMakeModel().size() < 2 || (make.size() >= 2 && model.size() >= 3)) {
        m_pic.setPivMakeModel(MediaFolder::completeMakerModelString(make, model));
    }
    // A thumbnail not built yet has no size to confirm anything with (the placeholder is square).
    if (!m_pic.thumbs().isThumbSuppressed() && m_pic.sizeVerificationLevel() == ItemCurrentImage::SizeLevel::kNone &&
        m_pic.thumbs().thumbCacheEntry()) {
        m_pic.currentImage().verifySizeWithImageSize(m_pic.thumbs().spThumbSize(),
                                                     ItemCurrentImage::SizeLevel::kThumbnail, isImport);
    }
    if (!p.gps.isEmpty()) {
        saveValuesFromGpsDictionary(p.gps);
    } else {
        m_pic.intake().setLocationFromData();
    }
    if (!m_pic.location().hasLocation()) {
        lateSearchXmpLocation(isEXIFIgnoredFor(m_pic));
    }
    if (!isImport) {
        updateBivIfItsShownForSelf();
    }
    close();
}

void ItemImageValues::saveValuesFromGpsDictionary(const QVariantMap& gps) {
    const QVariant latitude = gps.value(QStringLiteral("Latitude"));
    const QVariant latitudeRef = gps.value(QStringLiteral("LatitudeRef"));
    const QVariant longitude = gps.value(QStringLiteral("Longitude"));
    const QVariant longitudeRef = gps.value(QStringLiteral("LongitudeRef"));
    if (!latitude.isValid() || !latitudeRef.isValid() || !longitude.isValid() || !longitudeRef.isValid()) {
        return;
    }
    const double lat = latitude.toDouble();
    const double lon = longitude.toDouble();
    if ((lat == 0.0 && lon == 0.0) || !(lat >= -90.0 && lat <= 90.0) || !(lon >= -180.0 && lon <= 180.0)) {
        return;
    }
    m_pic.location().setPosition(MySinglePic::Coordinate{latitudeRef.toString() == QLatin1String("N") ? lat : -lat,
                                                         longitudeRef.toString() == QLatin1String("E") ? lon : -lon});
    const QVariant error = gps.value(QStringLiteral("HPositioningError"));
    if (error.isValid() && !m_pic.record().picAttributeForKey(Key::kGPSLocation).isValid()) {
        m_pic.record().setPicAttribute(QVariantMap{{QStringLiteral("hPositioningError"), error}}, Key::kGPSLocationXmp);
    }
}

void ItemImageValues::lateSearchXmpLocation(bool alsoReadCr3) {
    const QString path = m_pic.spPath();
    uint32_t offset = 0;
    if (m_pic.fileFormatType() == FileFormat::kPng) {
        offset = MySingleFolderDataReader::xmpStartOffsetFromPNG(path);
    } else {
        offset = m_pic.record().picAttributeForKey(Key::kCr3XmpOffset).toUInt();
        if (offset == 0) {
            if (!alsoReadCr3 || m_pic.fileFormatType() != FileFormat::kRaw ||
                QFileInfo(path).suffix().toLower() != QLatin1String("cr3")) {
                return;
            }
            const auto dates = MySingleFolderDataReader::savereadDatesAtPath(path, FileFormat::kRaw);
            const QVariant found = dates ? dates->value(Key::kCr3XmpOffset) : QVariant();
            if (!found.isValid()) {
                return;
            }
            m_pic.record().setPicAttribute(found, Key::kCr3XmpOffset);
            offset = found.toUInt();
        }
    }
    if (offset == 0) {
        return;
    }
    if (auto values = MySingleFolderDataReader::metadataFromXMPAtPath(path, offset)) {
        m_pic.recheck().addRelevantXmpInfos(std::move(*values));
    }
}

bool ItemImageValues::lateValidateLivePhoto() {
    MySinglePic* movie = m_pic.bundleDependentImage();
    if (!movie) {
        return false;
    }
    if (!m_pic.UUID().isEmpty() && !movie->UUID().isEmpty()) {
        return m_pic.UUID() == movie->UUID();
    }
    if (const auto source = ImageSource::open(m_pic.spPath(), m_pic.fileFormatType())) {
        const QVariant identifier = source->properties().makerApple.value(kContentIdentifierTag);
        m_pic.setUUID(identifier.isValid() ? identifier.toString() : QStringLiteral(""));
    }
    if (const auto asset = MovieAsset::open(movie->spPath())) {
        if (const auto& identifier = asset->metadata().contentIdentifier) {
            movie->setUUID(*identifier);
        }
    }
    const QString own = m_pic.UUID();
    if (own.isNull()) {
        return false;
    }
    return own == movie->UUID();
}

void ItemImageValues::updateBivIfItsShownForSelf() {
    platform::runOnMainThread(
        [hub = &m_pic.appHub(), id = m_pic.sessionUniqueId()] { hub->updateBivInfosIfVisibleFromPic(id); }, false);
}
