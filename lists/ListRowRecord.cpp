#include "lists/ListRowRecord.h"

#include "lists/ListFormats.h"

#include "media/MediaFolder.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"

#include "platform/Localized.h"

#include <QtCore/QHash>
#include <QtCore/QVariantList>

#include <cmath>
#include <mutex>
#include <unordered_set>

const QString& ListText::interned(const QString& text) {
    struct Hash {
        size_t operator()(const QString& t) const noexcept { return qHash(t); }
    };
    static std::mutex lock;
    static std::unordered_set<QString, Hash> texts;   // nodes stay where they are: the rows point at them
    const std::lock_guard<std::mutex> guard(lock);
    return *texts.insert(text).first;
}

namespace list_rows {

namespace {

using list_columns::Col;

// A camera or lens text of two characters or more, else none.
std::optional<QString> listRowText(const QVariant& value, bool trimmed) {
    QString text = value.toString();
    if (text.size() < 2) {
        return std::nullopt;
    }
    return trimmed ? text.trimmed() : text;
}

// The key is a QStringLiteral: a lookup makes no text of its own (rows are built by the hundred thousand).
std::optional<double> listRowNumber(const QVariantMap& dict, const QString& key) {
    const QVariant value = dict.value(key);
    if (!value.isValid() || value.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// The item's pixel size: the EXIF size, else the image's own.
std::pair<int, int> listRowPixelSize(const MySinglePic& pic) {
    const int w = mediaItem::pivExifWidth(pic) != 0 ? mediaItem::pivExifWidth(pic) : mediaItem::pivImageWidth(pic);
    const int h = mediaItem::pivExifHeight(pic) != 0 ? mediaItem::pivExifHeight(pic) : mediaItem::pivImageHeight(pic);
    return {w, h};
}

QString listRowNameWithoutExtension(const QString& name) {
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

void fillDates(ListRowRecord& row, MySinglePic& pic, const MySinglePic* partner, const ListRowContext& c) {
    const MediaFolder* folder = mediaItem::spSingleFolder(pic);
    if (folder && folder->isEXIFIgnored()) {
        return;
    }
    const bool oldShown = isShown(c.shown, Col::Old);
    bool oldIsNull = false;
    if (oldShown) {
        if (dateSource::isNullerFile(mediaItem::spType(pic))) {
            row.old = platform::Date::distantPast();
            row.old_sort = platform::Date::distantPast();
            oldIsNull = true;
        } else {
            row.old = mediaItem::dates(pic).spDateTimeOriginal();
            row.old_sort = mediaItem::dates(pic).spDateTimeOriginal_sort();
        }
    }
    if (isShown(c.shown, Col::New) || oldIsNull) {
        row.newDate = mediaItem::dates(pic).spDateTimeModified();
        row.new_sort = mediaItem::dates(pic).spDateTimeModified_sort();
        const ItemDates::DateInfo live = mediaItem::dates(pic).tempTimeDuringLiveMod();
        const bool liveSet = live.has_value() && live->has_value();
        if (c.liveDrag) {
            if (liveSet) {
                row.new_sort = **live;
                row.newDate = liveDateShown(pic, **live);
                row.hasTempNew = row.newDate != mediaItem::dates(pic).spDateTimeModified();
            }
        } else if (c.arrowsLiveMoveEnabled && liveSet && c.isPicEffectedByLiveMove && c.isPicEffectedByLiveMove(pic)) {
            row.hasTempNew = row.newDate != std::optional(liveDateShown(pic, **live));
        }
    }
    if ((oldShown || isShown(c.shown, Col::New)) && partner) {
        const platform::OptionalDate partnerDate = mediaItem::dates(*partner).spDateTimeOriginal();
        row.doesDepDateDiffer = partnerDate && partnerDate != mediaItem::dates(pic).spDateTimeOriginal();
    }
}

void fillCameraAndLens(ListRowRecord& row, const MySinglePic& pic, const MySinglePic* partner,
                       const ListRowContext& c) {
    const bool modelShown = isShown(c.shown, Col::Model);
    const bool makeShown = isShown(c.shown, Col::Make);
    if (modelShown || makeShown) {
        QVariantMap tiff = mediaItem::tiffDict(pic);
        if (tiff.isEmpty()) {
            tiff = mediaItem::customDict(pic);
        }
        if (modelShown) {
            if (std::optional<QString> model = listRowText(tiff.value(QStringLiteral("Model")), true)) {
                const QString serial = c.diffCamerasBySerial ? mediaItem::changeStates(pic).pivBodySn() : QString();
                if (!serial.isEmpty()) {
                    row.modelLength = static_cast<int>(model->size());
                    model = QStringLiteral("%1  [%2]").arg(*model, serial);
                }
                row.model = std::move(model);
            }
        }
        if (makeShown) {
            row.make = listRowText(tiff.value(QStringLiteral("Make")), true);
        }
    }
    const bool lensModelShown = isShown(c.shown, Col::LensModel);
    const bool lensMakeShown = isShown(c.shown, Col::LensMake);
    if (lensModelShown || lensMakeShown) {
        LensRecord lens = mediaItem::changeStates(pic).lensInfos().value_or(LensRecord{});
        if (lens.isEmpty() && partner) {
            lens = mediaItem::changeStates(*partner).lensInfos().value_or(LensRecord{});
        }
        if (lensModelShown) {
            if (std::optional<QString> model = listRowText(lens.model, false)) {
                const QString& serial = lens.sn;
                if (c.diffLensesBySerial && !serial.isEmpty()) {
                    row.lensModelLength = static_cast<int>(model->size());
                    model = QStringLiteral("%1  [%2]").arg(*model, serial);
                }
                row.lensModel = std::move(model);
            }
        }
        if (lensMakeShown) {
            row.lensMake = listRowText(lens.make, false);
        }
    }
}

void fillExposure(ListRowRecord& row, const MySinglePic& pic, const ListRowContext& c) {
    if (!(isShown(c.shown, Col::FNumber) || isShown(c.shown, Col::Iso) || isShown(c.shown, Col::FocalLength) ||
          isShown(c.shown, Col::ExposureBias) || isShown(c.shown, Col::ExposureTime) ||
          isShown(c.shown, Col::DigiZoom))) {
        return;
    }
    const QVariantMap exif = mediaItem::exifDict(pic);
    // Apertures and focal lengths below 1 (f/0.95 lenses) are real values: only 0 means none.
    if (isShown(c.shown, Col::FNumber)) {
        if (const std::optional<double> v = listRowNumber(exif, QStringLiteral("FNumber")); v && *v > 0.0) {
            row.fNumber = v;
        }
    }
    if (isShown(c.shown, Col::FocalLength)) {
        if (const std::optional<double> v = listRowNumber(exif, QStringLiteral("FocalLength")); v && *v > 0.0) {
            row.focalLength = v;
        }
    }
    if (isShown(c.shown, Col::Iso)) {
        std::optional<double> iso;
        const QVariant ratings = exif.value(QStringLiteral("ISOSpeedRatings"));
        if (ratings.isValid()) {
            const QVariantList list =
                ratings.typeId() == QMetaType::QVariantList ? ratings.toList() : QVariantList{ratings};
            if (!list.isEmpty() && !list.first().toString().isEmpty()) {
                iso = list.first().toDouble();
            }
        } else {
            iso = listRowNumber(exif, QStringLiteral("ISOSpeed"));
        }
        if (iso && *iso > 0.0) {
            row.iso = iso;
        }
    }
    if (isShown(c.shown, Col::ExposureBias)) {
        row.exposureBias = listRowNumber(exif, QStringLiteral("ExposureBiasValue"));
    }
    if (isShown(c.shown, Col::ExposureTime)) {
        row.exposureTime = listRowNumber(exif, QStringLiteral("ExposureTime"));
    }
    if (isShown(c.shown, Col::DigiZoom)) {
        row.digiZoom = listRowNumber(exif, QStringLiteral("DigitalZoomRatio"));
    }
}

void fillSizes(ListRowRecord& row, const MySinglePic& pic, const MySinglePic* partner, const ListRowContext& c) {
    if (isShown(c.shown, Col::FileSize)) {
        row.fileSize = partner ? mediaItem::fileSize(pic) + mediaItem::fileSize(*partner) : mediaItem::fileSize(pic);
    }
    if (isShown(c.shown, Col::MediaSize)) {
        auto [w, h] = listRowPixelSize(pic);
        if (!(w > 0 && h > 0) && partner) {
            std::tie(w, h) = listRowPixelSize(*partner);
            row.mediaSize_isJustDep = w >= 1 && h >= 1;
        }
        row.mediaSize_x = w;
        row.mediaSize_y = h;
        if (w >= 1 && h >= 1) {
            row.mediaSize = static_cast<double>(w) * static_cast<double>(h) / 1'000'000.0;
        }
    }
    if (isShown(c.shown, Col::Duration)) {
        double seconds = 0.0;
        if (mediaItem::isMovie(pic)) {
            seconds = mediaItem::movDuration(pic);
        } else if (c.twoRows && partner) {
            seconds = mediaItem::movDuration(*partner);
        }
        if (seconds > 0.0) {
            row.duration = seconds;
        }
    }
}

void fillMediaType(ListRowRecord& row, const MySinglePic& pic, const MySinglePic* partner, const ListRowContext& c) {
    if (!isShown(c.shown, Col::MediaType)) {
        return;
    }
    const bool partnerIsMovie = partner && mediaItem::isMovie(*partner);
    row.mediaType = partnerIsMovie ? 1 : partner ? 2 : mediaItem::isMovie(pic) ? 3 : 0;
    const QString type = mediaItem::typeString(pic);
    const auto describe = [&c](const QString& mime) -> std::optional<QString> {
        return c.typeDescription && !mime.isEmpty() ? c.typeDescription(mime) : std::nullopt;
    };
    if (!type.isEmpty()) {
        if (!partner || c.twoRows) {
            row.mediaTypeString = describe(type);
        }
        if (partner && c.twoRows) {
            row.mediaTypeString2 = describe(mediaItem::typeString(*partner));
        }
    } else if (partner && c.twoRows) {
        row.mediaTypeString = platform::localized(partnerIsMovie ? QStringLiteral("importedMedia_type1_single")
                                                                 : QStringLiteral("importedMedia_type6_single"));
        row.mediaTypeString2 = platform::localized(partnerIsMovie ? QStringLiteral("importedMedia_type2_single")
                                                                  : QStringLiteral("importedMedia_type7_single"));
    }
}

}   // namespace

platform::Date liveDateShown(const MySinglePic& pic, platform::Date live) {
    const MySinglePic* partner = mediaItem::bundleDependentImage(pic);
    MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    if (partner && mediaItem::isMovie(*partner) && folder && folder->sortFolderLPsByMov()) {
        const platform::OptionalDate own = mediaItem::dates(pic).spDateTimeOriginal();
        const platform::OptionalDate movie = mediaItem::dates(*partner).spDateTimeOriginal();
        if (own && movie) {
            return live.addingTimeInterval(own->timeIntervalSince(*movie));
        }
    }
    return live;
}

QString dataSourceSortText(const MySinglePic& s) {
    // A handful of texts over every row of a build: each made once and shared.
    thread_local QHash<int, QString> texts;
    const int32_t number = dateSource::number(mediaItem::spType(s));
    const int form = list_formats::dateSourceKeyForm(s);
    QString& text = texts[number * 4 + form];
    if (text.isEmpty()) {
        static constexpr const char* kSuffixes[] = {"", "_add", "x", "x_add"};
        text = QString::number(number) + QLatin1String(kSuffixes[form]);
    }
    return text;
}

QString germanTypeDescription(const QString& description) {
    if (description == QLatin1String("HEIF-Image")) {
        return QStringLiteral("HEIF-Bild");
    }
    if (description.endsWith(QLatin1String("raw image"))) {
        return description.left(description.size() - 9) + QStringLiteral("Raw-Bild");
    }
    return description;
}

void refreshStateValues(ListRowRecord& row, const MySinglePic& pic, const ListRowContext& c) {
    row.dot = c.unsavedDot ? c.unsavedDot(pic) : 0;
    if (c.dragWithoutTimelineTempSource) {
        const platform::OptionalDate saved = mediaItem::dates(pic).tempTimeDuringLiveModSave();
        const platform::OptionalDate original = mediaItem::dates(pic).spDateTimeOriginal();
        if (saved && original && std::fabs(saved->timeIntervalSince(*original)) > 1.0) {
            row.dot = 1;
        }
    }
    if (mediaItem::changeStates(pic).hasBundleSaveError() || mediaItem::hasRenameError(pic) != 0 ||
        mediaItem::changeStates(pic).isMetaLessWith70Problem()) {
        row.alert = 1;
    } else {
        row.alert = c.hasStaticAlert && c.hasStaticAlert(pic) ? 2 : 0;
    }
}

ListRowRecord buildRow(MySinglePic& pic, const ListRowContext& c) {
    ListRowRecord row;
    MySinglePic* partner = mediaItem::bundleDependentImage(pic);
    row.pic = &pic;
    row.idx = 1 + (c.liveDrag ? mediaItem::dates(pic).tempIdxFullDuringLiveMod() : mediaItem::indexInSource_full(pic));
    row.isMainRow = &pic == c.main && c.multiSelectionCount >= 2;
    row.name = mediaItem::spDisplayName(pic);
    row.nameSearch = c.hideExtensions ? listRowNameWithoutExtension(row.name) : row.name;
    row.isThumbSuppressed = mediaItem::thumbs(pic).isThumbSuppressed();
    fillDates(row, pic, partner, c);
    if (isShown(c.shown, Col::Rating)) {
        row.rating = mediaItem::isKeeper(pic) ? 2 : mediaItem::isRejected(pic) ? 0 : 1;
    }
    if (isShown(c.shown, Col::Folder) || (isShown(c.shown, Col::Name) && c.selectedFolderIsCompound)) {
        const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
        row.folder = folder ? folder->sfFolder() : QString();
    }
    if (isShown(c.shown, Col::DataSource)) {
        const MySinglePic& s = mediaItem::dates(pic).sortPic();
        row.dataSource = dateSource::number(mediaItem::spType(s));
        row.dataSourceSort = dataSourceSortText(s);
    }
    fillCameraAndLens(row, pic, partner, c);
    fillExposure(row, pic, c);
    if (isShown(c.shown, Col::Location)) {
        row.location = mediaItem::hasBundleLocation(pic);
    }
    fillSizes(row, pic, partner, c);
    if (isShown(c.shown, Col::State)) {
        refreshStateValues(row, pic, c);
    }
    fillMediaType(row, pic, partner, c);
    return row;
}

}   // namespace list_rows
