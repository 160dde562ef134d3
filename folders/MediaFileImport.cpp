#include "folders/MediaFileImport.h"

#include "folders/MySingleFolder.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/item/MySinglePic.h"
#include "media/readers/TimestampCodecs.h"
#include "media/readers/XmpDateRecords.h"
#include "platform/FileTimes.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <memory>

namespace {

using Reader = MySingleFolderDataReader;
using FileFormat = MySinglePic::FileFormat;
using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;

// The reader's record keys that an item records under the same names.
const QString& kXmpDateInfos = MySinglePic::AttributeKey::kXmpDateInfos;
const QString& kCr3XmpOffset = MySinglePic::AttributeKey::kCr3XmpOffset;
const QString& kXmpHeaderStartOffset = MySinglePic::AttributeKey::kXmpHeaderStartOffset;
const QString kTiffHeaderStartOffset = QStringLiteral("tiffHeaderStartOffset");
const QString kJpgXmpOffset = QStringLiteral("jpgXMPOffset");

// The XMP reader's code for "the packet starts at the given offset" (a CR3 packet found through its box).
constexpr int64_t kXmpKnownStart = 10;
// A modifier of 3 or more on the drop that opened the folder: the media's metadata is ignored.
constexpr int32_t kMetadataIgnoredModifier = 3;

bool isStill(int64_t format) { return format >= 1 && format <= 15; }
bool isMovie(int64_t format, const QString& path) {
    return format == FileFormat::kQuickTimeMovie || format == FileFormat::kMpeg4Movie ||
           format == FileFormat::kOtherMovie || QFileInfo(path).suffix().compare(u"mts", Qt::CaseInsensitive) == 0;
}

uint32_t offset32(const QVariant& value) {
    const quint64 offset = value.toULongLong();
    return offset > Reader::kNotFound ? Reader::kNotFound : static_cast<uint32_t>(offset);
}

uint32_t tiffHeaderStartOf(const QVariantMap& record) {
    const auto header = record.constFind(kTiffHeaderStartOffset);
    return header == record.cend() ? MySinglePic::kNoTiffHeader : offset32(*header);
}

// The file's creation date as the import dates media without usable metadata. Where the file system keeps no
// birth time, the modification time is the closest date there is.
OptionalDate creationDateOfFile(const QString& path) {
    const auto times = platform::FileTimes::atPath(path);
    if (!times) {
        return std::nullopt;
    }
    return times->creation ? times->creation : OptionalDate(times->modification);
}

// The still reader's result for a file, with the WebP chunk walk first.
QVariantMap stillRecordOf(const QString& path, int64_t format) {
    if (format == FileFormat::kPict || format == FileFormat::kGif) {
        return {};
    }
    if (format != FileFormat::kWebP) {
        return Reader::savereadDatesAtPath(path, format).value_or(QVariantMap());
    }
    const QVariantMap riff = Reader::riffHeaderDataForWebPFileAtPath(path).value_or(QVariantMap());
    QVariantMap record;
    if (const auto exif = riff.constFind(QStringLiteral("exifOffset")); exif != riff.cend()) {
        record = Reader::savereadDatesAtPath(path, format, offset32(*exif)).value_or(QVariantMap());
    }
    if (const auto xmp = riff.constFind(QStringLiteral("xmpOffset")); xmp != riff.cend()) {
        record.insert(kXmpHeaderStartOffset, QVariant::fromValue(offset32(*xmp)));
    }
    return record;
}

// The XMP date records of a still whose record has neither an EXIF original nor a digitized date; none when
// there is no packet to read or it holds no date.
std::optional<QVariantMap> xmpRecordsOf(const QString& path, int64_t format, const QVariantMap& record) {
    if (record.contains(QStringLiteral("ExifDateTimeOriginal")) ||
        record.contains(QStringLiteral("ExifDateTimeDigitized"))) {
        return std::nullopt;
    }
    const bool knownHeader = record.contains(kTiffHeaderStartOffset);
    if (!knownHeader && !record.contains(kJpgXmpOffset) && !record.contains(kXmpHeaderStartOffset) &&
        !record.contains(kCr3XmpOffset) && format != FileFormat::kPng && format != FileFormat::kAvif) {
        return std::nullopt;
    }
    if (record.contains(kCr3XmpOffset)) {
        return Reader::savereadXMPDatesAtPath(path, kXmpKnownStart, offset32(record.value(kCr3XmpOffset)));
    }
    if (format == FileFormat::kJpeg && record.contains(kJpgXmpOffset)) {
        return Reader::savereadXMPDatesAtPath(path, format, offset32(record.value(kJpgXmpOffset)));
    }
    const uint32_t start = record.contains(kXmpHeaderStartOffset) ? offset32(record.value(kXmpHeaderStartOffset))
                           : knownHeader ? offset32(record.value(kTiffHeaderStartOffset))
                                         : Reader::kNotFound;
    return Reader::savereadXMPDatesAtPath(path, format, start);
}

QVariantMap datesDataAt(const QString& path, int64_t format) {
    QVariantMap record = stillRecordOf(path, format);
    if (auto xmp = xmpRecordsOf(path, format, record)) {
        record.insert(kXmpDateInfos, *xmp);
    }
    return record;
}

struct Dating {
    int32_t type = 0;
    OptionalDate date;
};

// The import's choice of the date source and item date of a still.
std::optional<Dating> datingOfStill(QVariantMap& record, const QString& path) {
    struct Kind {
        const char* key;
        const char* offsetTimeKey;
        int32_t type;
    };
    constexpr Kind kKinds[] = {{"ExifDateTimeOriginal", "ExifOffsetTimeOriginal", 1},
                               {"ExifDateTimeDigitized", "ExifOffsetTimeDigitized", 2},
                               {"TIFFDateTime", "ExifOffsetTIFFTime", 3}};
    const auto stampOf = [&record](const char* key) {
        const QVariantMap field = record.value(QLatin1String(key)).toMap();
        return TimestampCodecs::exifTimeStampFromData(field.value(QStringLiteral("dateData")).toByteArray());
    };
    Dating dating;
    bool anyStamp = false;
    for (const Kind& kind : kKinds) {
        const QString stamp = stampOf(kind.key);
        anyStamp = anyStamp || !stamp.isNull();
        if (dating.type == 0 && !stamp.isNull() && !TimestampCodecs::isValidZeroStamp(stamp)) {
            const QVariantMap offsetTime = record.value(QLatin1String(kind.offsetTimeKey)).toMap();
            const QString offset =
                TimestampCodecs::exifOffsetFromData(offsetTime.value(QStringLiteral("offsetData")).toByteArray());
            dating = {kind.type, TimestampCodecs::dateFromEXIFTimeStamp(stamp, offset)};
        }
    }
    const bool tiffStamp = !stampOf("TIFFDateTime").isNull();
    const bool emptyTags = dating.type == 0 && anyStamp;
    if (emptyTags) {
        dating.type = 5;
    }

    // XMP dates are kept only when they can date the item or the TIFF stamp stands beside them.
    if (const auto xmp = record.constFind(kXmpDateInfos); xmp != record.cend()) {
        const QVariantMap records = xmp->toMap();
        if (!XmpDateRecords::hasXmpCrea(records) && !XmpDateRecords::hasXmpDigi(records) &&
            !XmpDateRecords::hasXmpMod(records) && !tiffStamp) {
            record.remove(kXmpDateInfos);
        } else if (const OptionalDate created = XmpDateRecords::xmpCreaDateFrom(records, TimeZone::system())) {
            dating = {1, created};
        } else if (const OptionalDate digitized = XmpDateRecords::xmpDigiDateFrom(records, TimeZone::system())) {
            dating = {2, digitized};
        } else if (const OptionalDate modified = XmpDateRecords::xmpModDateFrom(records, TimeZone::system());
                   modified && !tiffStamp) {
            dating = {3, modified};
        }
    }
    if (dating.date) {
        return dating;
    }
    if (!anyStamp && dating.type == 0) {
        return Dating{11, creationDateOfFile(path)};
    }
    if (dating.type == 5) {
        // Empty date tags, dated by the file creation date: the type tells which tag was there.
        const int32_t type = !stampOf("ExifDateTimeOriginal").isNull()    ? 5
                             : !stampOf("ExifDateTimeDigitized").isNull() ? 6
                                                                          : 7;
        return Dating{type, creationDateOfFile(path)};
    }
    return std::nullopt;   // a date tag that does not read: the import makes no item of it
}

MySinglePic* importStill(MySingleFolder& folder, const QString& name, int64_t format) {
    const QString path = QDir(folder.sfFolderPath()).filePath(name);
    if (folder.modifyImportBecauseOfCommand() >= kMetadataIgnoredModifier) {
        MySinglePic* pic = folder.addPic(std::make_unique<MySinglePic>(name, &folder, 13, Date::distantPast()));
        pic->setFileFormatType(format);
        pic->setImageAttributesFromFileAttributes();
        return pic;
    }
    QVariantMap record = datesDataAt(path, format);
    const auto dating = datingOfStill(record, path);
    if (!dating) {
        return nullptr;
    }
    MySinglePic* pic = folder.addPic(std::make_unique<MySinglePic>(name, &folder, dating->type, dating->date));
    pic->setFileFormatType(format);
    if (format == FileFormat::kRaw) {
        pic->setIsPossibleBundlePic(true);
    }
    pic->setWasLocationDataSearched(false);
    pic->setTiffHeaderStartOffset(tiffHeaderStartOf(record));
    pic->setTiffHeaderType(record.value(QStringLiteral("isHeaderIntel")).toBool());
    if (!record.isEmpty()) {
        pic->setImageAttributesFromTheDatesData(record);
    }
    pic->setImageAttributesFromFileAttributes();
    // The completion of the image values takes the location from the recorded GPS fields.
    pic->setLocationFromData();
    return pic;
}

MySinglePic* importMovie(MySingleFolder& folder, const QString& name, int64_t format) {
    const QString path = QDir(folder.sfFolderPath()).filePath(name);
    if (folder.modifyImportBecauseOfCommand() >= kMetadataIgnoredModifier) {
        MySinglePic* pic = folder.addPic(std::make_unique<MySinglePic>(name, &folder, 22, Date::distantPast()));
        pic->setFileFormatType(format);
        pic->setPivMakeModel(QStringLiteral("-"));
        pic->setImageAttributesFromFileAttributes();
        return pic;
    }
    // 1 QuickTime, 2 MPEG-4, 0 any other movie (read as RIFF).
    const int unverifiedType = format == FileFormat::kQuickTimeMovie ? 1 : format == FileFormat::kMpeg4Movie ? 2 : 0;
    const std::optional<QVariantMap> header = unverifiedType == 0
                                                  ? Reader::riffHeaderDataForMovieFileAtPath(path)
                                                  : Reader::quicktimeHeaderDataForMovieFileAtPath(path, true);
    const std::optional<TimeZone> zoneForAll = folder.changedSourceTimeZoneForAllPics();
    const TimeZone zone = zoneForAll.value_or(TimeZone::system());

    Dating dating{14, std::nullopt};
    if (!header) {
        dating.date = creationDateOfFile(path);
    } else {
        const int32_t movieType = static_cast<int32_t>(header->value(QStringLiteral("movieType")).toLongLong());
        const QByteArray metaData = header->value(QStringLiteral("QtCreationdateData")).toByteArray();
        const OptionalDate metaDate = metaData.isNull() ? std::nullopt
                                                        : TimestampCodecs::dateFromMDTATimeStamp(
                                                              TimestampCodecs::stringFromUnterminatedStringData(
                                                                  metaData));
        const bool hasCreation = header->contains(QStringLiteral("creaDateData"));
        switch (movieType) {
        case 15:
            dating = {15, TimestampCodecs::dateFromRIFFTimeStamp(
                              header->value(QStringLiteral("creaDateDataString")).toString(), zone)};
            if (!dating.date) {
                dating = {14, creationDateOfFile(path)};
            }
            break;
        case 16:
        case 17:
            if (metaDate && (folder.isQuicktimeMDTADateEnabled() || !hasCreation)) {
                dating = {21, metaDate};
            } else {
                const QString field = hasCreation ? QStringLiteral("creaDateData") : QStringLiteral("modDateData");
                dating = {movieType, TimestampCodecs::finalDateFromMVHDData(
                                         header->value(field).toByteArray(),
                                         folder.isQuicktimeMVHDTimezoneCorrectionEnabled(), zone)};
            }
            break;
        case 19:
            dating = {19, Date::distantPast()};
            break;
        default:
            dating = {movieType, std::nullopt};
            break;
        }
    }

    MySinglePic* pic = folder.addPic(std::make_unique<MySinglePic>(name, &folder, dating.type, dating.date));
    if (header) {
        const int32_t type = pic->spType();
        if (type == 15) {
            pic->setMovieAttributesFromRIFFData(*header);
        } else if (type == 16 || type == 17 || type == 19 || type == 21 || unverifiedType != 0) {
            pic->setMovieAttributesFromMVHDData(*header);
        }
        if (const auto info = header->constFind(QStringLiteral("infoString")); info != header->cend()) {
            pic->setPivMakeModel(info->toString());
        }
    }
    pic->setImageAttributesFromFileAttributes();

    // Zero header times: dated like a still with empty date tags, by the file creation date.
    if (pic->spType() == 19) {
        pic->setSpDateTimeOriginal(creationDateOfFile(path));
        pic->setExifDateTimeOriginalOLD(Date::distantPast());
        if (!pic->tiffDateTimeOLD()) {
            pic->setTiffDateTimeOLD(Date::distantPast());
        }
    }
    pic->setFileFormatType(format);
    if (format == FileFormat::kQuickTimeMovie) {
        pic->setIsPossibleBundlePic(true);   // it may be the movie of a Live Photo
    }
    return pic;
}

} // namespace

MySinglePic* MediaFileImport::importFile(MySingleFolder& folder, const QString& name) {
    const QString path = QDir(folder.sfFolderPath()).filePath(name);
    if (!QFileInfo(path).isFile()) {
        return nullptr;
    }
    const int64_t format = MySingleFolder::fileFormatTypeForMediumAtPath(path);
    if (isMovie(format, path)) {
        return importMovie(folder, name, format);
    }
    return isStill(format) ? importStill(folder, name, format) : nullptr;
}

QVariantMap MediaFileImport::datesDataForPic(MySinglePic& pic) {
    const QVariantMap record = datesDataAt(pic.spPath(), pic.fileFormatType());
    pic.setTiffHeaderStartOffset(tiffHeaderStartOf(record));
    if (const auto cr3 = record.constFind(kCr3XmpOffset); cr3 != record.cend()) {
        pic.setPicAttribute(*cr3, kCr3XmpOffset);
    }
    return record;
}

QVariantMap MediaFileImport::movieDictForMov(const MySinglePic& pic) {
    return Reader::quicktimeHeaderDataForMovieFileAtPath(pic.spPath(), true).value_or(QVariantMap());
}
