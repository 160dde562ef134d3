// The late completion of a still's image values from its file's image properties, the GPS values they hold, the
// XMP location searched late, and the Live Photo identifier check.

#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"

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

void MySinglePic::completeImageValues(bool isImport) {
    if (const auto source = ImageSource::open(spPath(), fileFormatType(), recordedPreviewSpan())) {
        lateCompleteImageValuesWithImageSource(*source, isImport);
    }
}

void MySinglePic::lateCompleteImageValuesWithImageSource(const ImageSource& source, bool isImport) {
    if (isMovie()) {
        return;   // a movie's values come from its metadata reader
    }
    if (isEXIFIgnoredFor(*this)) {
        refreshFileFormatType();
    }
    const FileFormat format = fileFormatType();
    const auto close = [this] {
        setIsSpecDone(true);
        setWasLocationDataSearched(true);
        fillTypeString();
        setMetaDataIncludedState(MetadataIncludedState::Read);
    };
    if (!fileFormat::isStill(format)) {
        setPivImageWidth(-1);
        setPivImageHeight(-1);
        close();
        return;
    }
    const ImageProperties& p = source.properties();
    if (metadataIncludedState::isIncluded(metaDataIncludedState()) &&
        importedState() == ImportedState::ArchivedValuesComplete) {
        return;   // the archive says the values are complete
    }
    const QVariantMap& tiff = p.tiff;
    const QVariantMap& exif = p.exif;
    if (const QString title = p.iptc.value(QStringLiteral("ObjectName")).toString(); !title.isEmpty()) {
        QVariantMap custom = customDict();
        custom.insert(QStringLiteral("ObjectName"), title);
        setCustomDict(custom);
    }
    if (!exif.isEmpty()) {
        setExifDict(exif);
    }
    if (!tiff.isEmpty()) {
        setTiffDict(tiff);
    }
    setLivePhotoExactTimeCached(std::nullopt);
    setMakeModelSnLensDictCached(std::nullopt);
    if (!exif.isEmpty() || !tiff.isEmpty()) {
        setMetasReadOnSystem(systemVersion());
    }
    if (wasLocationDataSearched()) {
        fillTypeString();
        setMetaDataIncludedState(MetadataIncludedState::Read);
        setIsSpecDone(true);
        if (!isImport) {
            updateBivIfItsShownForSelf();
        }
        return;
    }

    if (!didTryLateComplete() || sizeVerificationLevel() == SizeLevel::kNone) {
        if (!exif.isEmpty() && !tiff.isEmpty()) {
            const int orientation = tiff.value(QStringLiteral("Orientation")).toInt();
            const QVariant x = exif.value(QStringLiteral("PixelXDimension"));
            const QVariant y = exif.value(QStringLiteral("PixelYDimension"));
            if (x.isValid() && y.isValid()) {
                const bool turned = orientation >= 5 && orientation <= 8;
                setPivExifWidth((turned ? y : x).toInt());
                setPivExifHeight((turned ? x : y).toInt());
            }
        }
        int32_t w = p.pixelSize.width();
        int32_t h = p.pixelSize.height();
        if (w == 0 && h == 0) {
            w = pivExifWidth();
            h = pivExifHeight();
        }
        setPivImageWidth(w);
        setPivImageHeight(h);
        setRecheckImageSizeType(0);
    }

    // A camera RAW file: only a RAW decoder knows its developed size, so without one from EXIF its largest
    // embedded JPEG gives it.
    if (format == FileFormat::kRaw && !didTryLateComplete() && (pivImageWidth() == 0 || pivImageHeight() == 0)) {
        std::optional<MySingleFolderDataReader::TiffHeaderInfo> hint;
        if (tiffHeaderStartOffset() != kNoTiffHeader) {
            hint = MySingleFolderDataReader::TiffHeaderInfo{tiffHeaderStartOffset(), tiffHeaderType()};
        }
        const QVariantMap found =
            MySingleFolderDataReader::savereadInternalJPGs(spPath(), hint).value_or(QVariantMap());
        platform::Bytes preview;
        if (!found.isEmpty()) {
            setPreviewSoiOffset(found.value(QStringLiteral("soiOffset")).toUInt());
            setPreviewEoiOffset(found.value(QStringLiteral("eoiOffset")).toUInt());
            const QSize size = found.value(QStringLiteral("jpgSize")).toSize();
            setPivImageWidth(size.width());
            setPivImageHeight(size.height());
            setSizeVerificationLevel(SizeLevel::kFullImage);
            preview = found.value(QStringLiteral("jpgData")).toByteArray();
        }
        setDidTryLateComplete(true);
        if (preview.isEmpty()) {
            preview = internalPreviewData();
        }
        const bool ownValues = !exif.isEmpty() || !tiff.isEmpty();
        if (!ownValues && !preview.isEmpty()) {
            // Nothing read from the file itself: the preview's own values complete the item.
            if (const auto previewSource = ImageSource::fromData(preview)) {
                lateCompleteImageValuesWithImageSource(*previewSource, isImport);
            }
        }
        if (pivMakeModel().size() < 2 && found.contains(QStringLiteral("make"))) {
            const QString make = found.value(QStringLiteral("make")).toString();
            const QString model = found.value(QStringLiteral("model")).toString();
            setPivMakeModel(MediaFolder::completeMakerModelString(make, model));
            QVariantMap custom = customDict();
            custom.insert(QStringLiteral("Make"), make);
            if (found.contains(QStringLiteral("model"))) {
                custom.insert(QStringLiteral("Model"), model);
            }
            setCustomDict(custom);
        }
        if (!ownValues) {
            close();
            return;
        }
        // The file's own values are there: make, model and location are taken from them below.
    }

    if (fileFormat::isPairablePhoto(format)) {
        const QVariant identifier = p.makerApple.value(kContentIdentifierTag);
        setUUID(identifier.isValid() ? identifier.toString() : QStringLiteral(""));
    }
    const QString make = tiff.value(QStringLiteral("Make")).toString();
    const QString model = tiff.value(QStringLiteral("Model")).toString();
    if (pivMakeModel().size() < 2 || (make.size() >= 2 && model.size() >= 3)) {
        setPivMakeModel(MediaFolder::completeMakerModelString(make, model));
    }
    // A thumbnail not built yet has no size to confirm anything with (the placeholder is square).
    if (!thumbs().isThumbSuppressed() && sizeVerificationLevel() == SizeLevel::kNone && thumbs().thumbCacheEntry()) {
        verifySizeWithImageSize(thumbs().spThumbSize(), SizeLevel::kThumbnail, isImport);
    }
    if (!p.gps.isEmpty()) {
        saveValuesFromGpsDictionary(p.gps);
    } else {
        setLocationFromData();
    }
    if (!hasLocation()) {
        lateSearchXmpLocation(isEXIFIgnoredFor(*this));
    }
    if (!isImport) {
        updateBivIfItsShownForSelf();
    }
    close();
}

void MySinglePic::saveValuesFromGpsDictionary(const QVariantMap& gps) {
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
    setPosition(Coordinate{latitudeRef.toString() == QLatin1String("N") ? lat : -lat,
                           longitudeRef.toString() == QLatin1String("E") ? lon : -lon});
    const QVariant error = gps.value(QStringLiteral("HPositioningError"));
    if (error.isValid() && !picAttributeForKey(Key::kGPSLocation).isValid()) {
        setPicAttribute(QVariantMap{{QStringLiteral("hPositioningError"), error}}, Key::kGPSLocationXmp);
    }
}

void MySinglePic::lateSearchXmpLocation(bool alsoReadCr3) {
    const QString path = spPath();
    uint32_t offset = 0;
    if (fileFormatType() == FileFormat::kPng) {
        offset = MySingleFolderDataReader::xmpStartOffsetFromPNG(path);
    } else {
        offset = picAttributeForKey(Key::kCr3XmpOffset).toUInt();
        if (offset == 0) {
            if (!alsoReadCr3 || fileFormatType() != FileFormat::kRaw ||
                QFileInfo(path).suffix().toLower() != QLatin1String("cr3")) {
                return;
            }
            const auto dates = MySingleFolderDataReader::savereadDatesAtPath(path, FileFormat::kRaw);
            const QVariant found = dates ? dates->value(Key::kCr3XmpOffset) : QVariant();
            if (!found.isValid()) {
                return;
            }
            setPicAttribute(found, Key::kCr3XmpOffset);
            offset = found.toUInt();
        }
    }
    if (offset == 0) {
        return;
    }
    if (auto values = MySingleFolderDataReader::metadataFromXMPAtPath(path, offset)) {
        addRelevantXmpInfos(std::move(*values));
    }
}

bool MySinglePic::lateValidateLivePhoto() {
    MySinglePic* movie = bundleDependentImage();
    if (!movie) {
        return false;
    }
    if (!UUID().isEmpty() && !movie->UUID().isEmpty()) {
        return UUID() == movie->UUID();
    }
    if (const auto source = ImageSource::open(spPath(), fileFormatType())) {
        const QVariant identifier = source->properties().makerApple.value(kContentIdentifierTag);
        setUUID(identifier.isValid() ? identifier.toString() : QStringLiteral(""));
    }
    if (const auto asset = MovieAsset::open(movie->spPath())) {
        if (const auto& identifier = asset->metadata().contentIdentifier) {
            movie->setUUID(*identifier);
        }
    }
    const QString own = UUID();
    if (own.isNull()) {
        return false;
    }
    return own == movie->UUID();
}

void MySinglePic::updateBivIfItsShownForSelf() {
    platform::runOnMainThread([hub = &appHub(), id = sessionUniqueId()] { hub->updateBivInfosIfVisibleFromPic(id); },
                              false);
}
