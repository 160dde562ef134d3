#include "folders/import/FolderLoad.h"

#include "folders/import/ImportDelayer.h"
#include "folders/import/ImportHub.h"
#include "folders/import/ImportRequest.h"
#include "folders/import/ImportSheetHandover.h"
#include "folders/import/MediaTypeSniffer.h"
#include "folders/import/MyCompleteImportOperation.h"
#include "media/AppHub.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemZones.h"
#include "media/readers/MySingleFolderDataReader.h"
#include "media/readers/TimestampCodecs.h"
#include "media/readers/XmpDateRecords.h"
#include "platform/FileNames.h"
#include "platform/FileTimes.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/MainThread.h"
#include "platform/OperationQueue.h"
#include "platform/PositionedReader.h"
#include "platform/RegularFile.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>

#include <sys/stat.h>

namespace {

Q_LOGGING_CATEGORY(lcFolderLoad, "horavane.folders.load")

using Reader = MySingleFolderDataReader;
using platform::Date;
using platform::OptionalDate;
using platform::PositionedReader;
using platform::TimeZone;

const QString kXmpDateInfos = MySinglePic::AttributeKey::kXmpDateInfos;
const QString kCr3XmpOffset = MySinglePic::AttributeKey::kCr3XmpOffset;
const QString kXmpHeaderStartOffset = MySinglePic::AttributeKey::kXmpHeaderStartOffset;
const QString kTiffHeaderStartOffset = QStringLiteral("tiffHeaderStartOffset");
const QString kJpgXmpOffset = QStringLiteral("jpgXMPOffset");
const QString kIntervalStepper = QStringLiteral("intervalStepper");

// The extension of a file name: what follows its last dot; a name whose only dot leads it has none.
QString extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 ? QString() : name.mid(dot + 1);
}
QString baseNameOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= 0 ? name : name.left(dot);
}

uint32_t offset32(const QVariant& value) {
    const quint64 offset = value.toULongLong();
    return offset > Reader::kNotFound ? Reader::kNotFound : static_cast<uint32_t>(offset);
}

// The file's creation date as the import dates media without usable metadata. Where the file system keeps no birth
// time, the modification time is the closest date there is.
OptionalDate creationDateOf(const std::optional<platform::FileTimes>& times) {
    if (!times) {
        return std::nullopt;
    }
    return times->creation ? times->creation : OptionalDate(times->modification);
}

// The still reader's result for a file, with the WebP chunk walk first; none for PICT and GIF.
QVariantMap stillRecordOf(const PositionedReader& file, const QString& path, FileFormat format) {
    if (format == FileFormat::kPict || format == FileFormat::kGif) {
        return {};
    }
    const bool isCr3 = extensionOf(path).compare(u"cr3", Qt::CaseInsensitive) == 0;
    if (format != FileFormat::kWebP) {
        return Reader::savereadDates(file, format, 0, isCr3);
    }
    const QVariantMap riff = Reader::riffHeaderDataForWebPFile(file).value_or(QVariantMap());
    QVariantMap record;
    if (const auto exif = riff.constFind(QStringLiteral("exifOffset")); exif != riff.cend()) {
        record = Reader::savereadDates(file, format, offset32(*exif), false);
    }
    if (const auto xmp = riff.constFind(QStringLiteral("xmpOffset")); xmp != riff.cend()) {
        record.insert(kXmpHeaderStartOffset, QVariant::fromValue(offset32(*xmp)));
    }
    return record;
}

// The XMP date records of a still, read where its record says the packet is; none when nothing tells where to look.
std::optional<QVariantMap> xmpRecordsOf(const PositionedReader& file, FileFormat format, const QVariantMap& record) {
    const bool knownHeader = record.contains(kTiffHeaderStartOffset);
    if (!knownHeader && !record.contains(kJpgXmpOffset) && !record.contains(kXmpHeaderStartOffset) &&
        !record.contains(kCr3XmpOffset) && format != FileFormat::kPng && format != FileFormat::kAvif) {
        return std::nullopt;
    }
    if (record.contains(kCr3XmpOffset)) {
        return Reader::savereadXMPDates(file, format, offset32(record.value(kCr3XmpOffset)),
                                        Reader::XmpStart::KnownPacket);
    }
    if (format == FileFormat::kJpeg && record.contains(kJpgXmpOffset)) {
        return Reader::savereadXMPDates(file, format, offset32(record.value(kJpgXmpOffset)));
    }
    const uint32_t start = record.contains(kXmpHeaderStartOffset) ? offset32(record.value(kXmpHeaderStartOffset))
                           : knownHeader                          ? offset32(record.value(kTiffHeaderStartOffset))
                                                                  : Reader::kNotFound;
    return Reader::savereadXMPDates(file, format, start);
}

// A date as settings and carried-over records keep it: a Date, or seconds since 1970.
OptionalDate dateOfSetting(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Date>()) {
        return value.value<Date>();
    }
    bool isNumber = false;
    const double seconds = value.toDouble(&isNumber);
    return isNumber ? OptionalDate(Date::fromSecondsSince1970(seconds)) : std::nullopt;
}

QString stampOf(const QVariantMap& record, const char* key) {
    const QVariantMap field = record.value(QLatin1String(key)).toMap();
    return TimestampCodecs::exifTimeStampFromData(field.value(QStringLiteral("dateData")).toByteArray());
}

}   // namespace

FolderLoad::FolderLoad(MySingleFolder& folder, ImportHub& imports) : m_folder(folder), m_imports(imports) {}

QVariantMap FolderLoad::datesDataAt(const PositionedReader& file, const QString& path, FileFormat format) {
    QVariantMap record = stillRecordOf(file, path, format);
    if (record.contains(QStringLiteral("ExifDateTimeOriginal")) ||
        record.contains(QStringLiteral("ExifDateTimeDigitized"))) {
        return record;
    }
    if (std::optional<QVariantMap> xmp = xmpRecordsOf(file, format, record); xmp && !xmp->isEmpty()) {
        record.insert(kXmpDateInfos, *xmp);
    }
    return record;
}

void FolderLoad::onMain(const std::function<void()>& work) {
    if (m_singleFile) {
        work();
        return;
    }
    platform::runOnMainThread(work, true);
}

void FolderLoad::advance(int64_t units) {
    if (!m_singleFile) {
        m_folder.sendAdvanceProgressBarUnits(units);
    }
}

// --- The load ----------------------------------------------------------------------------------------------------

void FolderLoad::run() {
    m_path = m_folder.unlockedSecUrl().value_or(QString());
    if (m_path.isEmpty()) {
        qCInfo(lcFolderLoad) << "cannot read the folder" << m_folder.sfFolderPath();
        onMain([this] { m_folder.importStoppedBeforeChanges(m_imports); });
        return;
    }
    m_folder.rememberModDateTimeIsOpen(true);
    m_linkedTrackCount = m_folder.linkedTracksKeys() ? m_folder.linkedTracksKeys()->size() : 0;
    m_folder.m_finishImportQueue = std::make_unique<platform::OperationQueue>(
        platform::OperationQueue::activeProcessorCount(), QStringLiteral("finishImportQueue"));

    std::vector<Entry> entries;
    if (std::optional<MySingleFolder::ImportBatch> batch = m_folder.takeImagesToImport()) {
        m_fromPreparedList = true;
        m_isMoveImport = batch->isMoveImport;
        if (m_isMoveImport && !m_folder.isAdvanced()) {
            m_folder.setIsAdvancedOver(true);
        }
        m_folder.setIsAdvanced(true);
        for (MySingleFolder::ImportEntry& entry : batch->entries) {
            entries.push_back({std::move(entry.name), std::move(entry.moveInfo)});
        }
    } else {
        // Names as the system holds them: one that is not valid UTF-8 keeps its bytes (platform/FileNames.h).
        QStringList names = platform::folderEntryNames(m_path).value_or(QStringList());
        platform::sortInLocalizedStandardOrder(names);
        const QVariantMap request = m_folder.keyStatesAtImport();
        if (const QString filter = request.value(ImportRequest::kFilterValues).toString(); !filter.isEmpty()) {
            const qsizetype before = names.size();
            names = MySingleFolder::filteredPaths(m_path, names, filter,
                                                  request.value(ImportRequest::kFilterType).toLongLong());
            m_folder.setWasChangedFromImportFilter(names.size() < before);
        }
        entries.reserve(static_cast<size_t>(names.size()));
        for (QString& name : names) {
            entries.push_back({std::move(name), std::nullopt});
        }
    }
    const QVariantMap request = m_folder.keyStatesAtImport();
    m_addToShelf = request.value(ImportRequest::kAddToShelf).toBool();

    const int64_t maximum = 2 * static_cast<int64_t>(entries.size()) + 1;
    onMain([this, maximum] { m_folder.sendSetupProgressBarMessage(maximum); });

    readEmptyTagMode();
    if (m_folder.perImportImportOptions().isEmpty()) {
        m_folder.cachePerImportImportOptions();
    }
    m_ignoresMetadata = ImportRequest::isExpress(m_folder.modifyImportBecauseOfCommand());
    m_folder.setIsEXIFIgnored(m_ignoresMetadata);
    m_commandImport = m_folder.modifyImportBecauseOfCommand() != 0;
    const platform::UserDefaults& defaults = m_folder.appHub().userDefaults();
    m_groupsFiles = request.contains(ImportRequest::kCreateFileGroups)
                        ? request.value(ImportRequest::kCreateFileGroups).toBool()
                        : defaults.boolForKey(QStringLiteral("createFileGroups"));
    m_importsSubfolders = m_folder.isSubfolderImportEnabledEvenTemp();
    if (m_folder.isAdvanced()) {
        for (const MySinglePic* pic : m_folder.sfPicDetails_fullArray()) {
            m_advancedNames.insert(pic->spName());
            if (const MySinglePic* dependent = pic->bundleDependentImage()) {
                m_advancedNames.insert(dependent->spName());
            }
        }
    }

    for (const Entry& entry : entries) {
        if (m_folder.isImportAbandoned()) {
            break;   // the application quits: what was read so far is handed over
        }
        handleEntry(entry);
    }
    afterLastEntry();
}

MySinglePic* FolderLoad::importSingleFile(const QString& name) {
    m_singleFile = true;
    m_path = m_folder.sfFolderPath();
    m_ignoresMetadata = ImportRequest::isExpress(m_folder.modifyImportBecauseOfCommand());
    m_commandImport = true;   // no thumbnail is built: the completion only completes values
    m_emptyTagMode = EmptyTagMode::CreationDate;
    handleEntry({name, std::nullopt});
    const std::vector<MySinglePic*> waiting = m_folder.picsImportedAndTempStoredUntilAllReady();
    MySinglePic* pic = waiting.empty() ? nullptr : waiting.back();
    if (pic && pic->qTMovieLateReadingInfo()) {
        m_folder.updateQTMovieImport(*pic, m_imports);
        pic->setQTMovieLateReadingInfo(std::nullopt);
        pic->zones().validateMovieDatesOnImport();
    }
    {
        std::lock_guard lock(m_folder.m_mediaMutex);
        m_folder.m_picsImportedAndTempStoredUntilAllReady.reset();
    }
    if (pic) {
        m_folder.appendToFullArray(pic);
    }
    return pic;
}

// --- One listed entry ----------------------------------------------------------------------------------------------

void FolderLoad::handleEntry(const Entry& entry) {
    const QString& name = entry.name;
    if (name == QLatin1String(".DS_Store")) {
        advance(2);
        return;
    }
    const QString path = m_path + u'/' + name;
    const QString extension = extensionOf(name);
    if (extension.compare(u"gpx", Qt::CaseInsensitive) == 0) {
        QSet<QString> gpx = m_folder.gpxAddedPaths();
        gpx.insert(path);
        m_folder.setGpxAddedPaths(std::move(gpx));
        advance(2);
        return;
    }
    FileFormat format = MySingleFolder::fileFormatTypeForMediumAtPath(name);
    // One open for every reader of the entry; the status call of the open says that it is a regular file that can be
    // read, so only what does not open is looked at further.
    const platform::SharedFileOpen opened(path, path);
    const QByteArray native = platform::encodeFileName(path);
    struct stat attributes {};
    if (!opened.reader() && ::stat(native.constData(), &attributes) != 0) {
        struct stat link {};
        if (::lstat(native.constData(), &link) == 0) {
            notImported(path, format, extension, QStringLiteral("is a link that leads to no file"));
        }
        advance(2);   // else vanished since it was listed
        return;
    }
    if (!opened.reader() && S_ISDIR(attributes.st_mode)) {
        const bool ignored = (m_folder.isAdvanced() && !m_folder.isAdvancedOver()) ||
                             (!m_importsSubfolders && m_folder.importDepth() == 0);
        const int64_t maxDepth =
            m_folder.appHub().userDefaults().integerForKey(QStringLiteral("subFolderAutoImportMaxDepth"));
        if (!ignored && m_folder.importDepth() < maxDepth && !MySingleFolder::isFilePackage(path)) {
            if (std::optional<FolderReference> reference = FolderReference::forPath(path)) {
                m_subfolders.push_back(DroppedItem{path, std::move(reference), std::nullopt, false});
            }
        }
        advance(2);
        return;
    }
    if (m_folder.isAdvanced() && m_advancedNames.contains(name)) {
        advance(2);
        return;
    }
    // A medium that cannot be read is no item: it is reported with what happened (a FIFO in a file's place, a file
    // the user may not read), never dated by its file-system dates as if it had none of its own.
    if (!opened.reader() && (!S_ISREG(attributes.st_mode) || ::access(native.constData(), R_OK) != 0)) {
        QString why = platform::describeUnreadableFile(path);
        notImported(path, format, extension, why.isEmpty() ? QStringLiteral("cannot be read") : why);
        advance(2);
        return;
    }
    if (fileFormat::isMovie(format) || extension.compare(u"mts", Qt::CaseInsensitive) == 0) {
        movieRoute(entry, path, format);
        return;
    }
    if (!m_ignoresMetadata || extension.isEmpty()) {
        stillRoute(entry, path, extension, format);
        return;
    }
    // Metadata ignored: the item gets no date, only its kind.
    QString typeString;
    if (format == FileFormat::kUnsupported) {
        if (const auto kind = MediaTypeSniffer::imageKindAtPath(path)) {
            typeString = kind->typeString;
            format = kind->fileFormatType;
        }
    }
    if (format == FileFormat::kUnsupported) {
        if (extension.compare(u"xmp", Qt::CaseInsensitive) == 0) {
            if (!m_xmpPathsSeen.contains(path)) {
                m_xmpPathsSeen.insert(path);
                m_xmpPaths.append(path);
            }
        } else if (extension.compare(u"aae", Qt::CaseInsensitive) == 0) {
            m_aaePaths.append(path);
        } else {
            advance(2);
        }
        return;
    }
    unsupportedItem(entry, path, format, typeString);
}

void FolderLoad::notImported(const QString& path, FileFormat format, const QString& extension, const QString& why) {
    // Only what the import would have taken: media by their extension, and sidecars.
    if (format == FileFormat::kUnsupported && extension.compare(u"xmp", Qt::CaseInsensitive) != 0 &&
        extension.compare(u"aae", Qt::CaseInsensitive) != 0) {
        return;
    }
    qCInfo(lcFolderLoad).noquote() << platform::displayFileName(path) << why;
    m_folder.addErrorID(ActionErrorId::ImportFirstList, QStringLiteral("%1: %2").arg(path, why));
}

void FolderLoad::stillRoute(const Entry& entry, const QString& path, const QString& extension, FileFormat format) {
    const bool purged = m_imports.isThumbCachePurged();
    const std::optional<PositionedReader> file = PositionedReader::open(path);
    QString typeString;
    if (file) {
        if (const auto kind = MediaTypeSniffer::imageKindOf(*file, extension)) {
            typeString = kind->typeString;
            format = kind->fileFormatType;
        }
    }
    if (!fileFormat::isStill(format)) {
        if (extension.compare(u"xmp", Qt::CaseInsensitive) == 0) {
            if (!m_xmpPathsSeen.contains(path)) {
                m_xmpPathsSeen.insert(path);
                m_xmpPaths.append(path);
            }
        } else if (extension.compare(u"aae", Qt::CaseInsensitive) == 0) {
            m_aaePaths.append(path);
        } else {
            advance(2);   // no medium
        }
        return;
    }

    // The date record and the stamps it holds.
    QVariantMap record = file ? stillRecordOf(*file, path, format) : QVariantMap();
    const QString original = stampOf(record, "ExifDateTimeOriginal");
    const QString digitized = stampOf(record, "ExifDateTimeDigitized");
    const QString tiff = stampOf(record, "TIFFDateTime");
    const bool tiffHeaderKnown = record.contains(kTiffHeaderStartOffset);
    std::optional<QVariantMap> xmp;
    if (original.isNull() && digitized.isNull() && file) {
        xmp = xmpRecordsOf(*file, format, record);
        if (xmp && !XmpDateRecords::hasXmpCrea(*xmp) && !XmpDateRecords::hasXmpDigi(*xmp) &&
            !XmpDateRecords::hasXmpMod(*xmp) && tiff.isNull()) {
            xmp.reset();   // nothing in it can date the item
        }
    }

    DateSource type = DateSource::None;
    OptionalDate date;
    struct Kind {
        const QString& stamp;
        const char* offsetTimeKey;
        DateSource type;
    };
    const Kind kinds[] = {{original, "ExifOffsetTimeOriginal", DateSource::ExifOriginal},
                          {digitized, "ExifOffsetTimeDigitized", DateSource::ExifDigitized},
                          {tiff, "ExifOffsetTIFFTime", DateSource::TiffModify}};
    const auto offsetTimeData = [&record](const char* offsetTimeKey) {
        return record.value(QLatin1String(offsetTimeKey)).toMap().value(QStringLiteral("offsetData")).toByteArray();
    };
    // A stamp without an offset time of its own stands on the camera's clock: the first offset time the file states.
    platform::Bytes clock;
    for (const Kind& kind : kinds) {
        if (const platform::Bytes data = offsetTimeData(kind.offsetTimeKey);
            TimestampCodecs::secondsFromOffsetData(data)) {
            clock = data;
            break;
        }
    }
    for (const Kind& kind : kinds) {
        if (!kind.stamp.isNull() && !TimestampCodecs::isValidZeroStamp(kind.stamp)) {
            const platform::Bytes own = offsetTimeData(kind.offsetTimeKey);
            const QString offset = TimestampCodecs::exifOffsetFromData(own.isEmpty() ? clock : own);
            type = kind.type;
            date = TimestampCodecs::dateFromEXIFTimeStamp(kind.stamp, offset);
            break;
        }
    }
    const bool anyStamp = !original.isNull() || !digitized.isNull() || !tiff.isNull();
    if (type == DateSource::None && anyStamp) {
        decideEmptyTagMode();   // empty date tags
        type = DateSource::EmptyOriginalFileDate;
    }
    if (xmp) {
        const TimeZone system = TimeZone::system();
        OptionalDate xmpDate;
        DateSource xmpType = DateSource::None;
        if ((xmpDate = XmpDateRecords::xmpCreaDateFrom(*xmp, system))) {
            xmpType = DateSource::ExifOriginal;
        } else if ((xmpDate = XmpDateRecords::xmpDigiDateFrom(*xmp, system))) {
            xmpType = DateSource::ExifDigitized;
        } else if (tiff.isNull() && (xmpDate = XmpDateRecords::xmpModDateFrom(*xmp, system))) {
            xmpType = DateSource::TiffModify;
        }
        if (xmpDate) {
            type = xmpType;
            date = xmpDate;
        }
        record.insert(kXmpDateInfos, *xmp);
    }

    std::optional<platform::FileTimes> times = file ? file->fileTimes() : platform::FileTimes::atPath(path);
    if (!date) {
        if (!anyStamp && !(xmp && type != DateSource::None)) {
            type = m_ignoresMetadata ? DateSource::StillMetadataIgnored : DateSource::StillFileDate;
            date = m_ignoresMetadata ? OptionalDate(Date::distantPast()) : creationDateOf(times);
        } else if (type == DateSource::EmptyOriginalFileDate && m_emptyTagMode == EmptyTagMode::CreationDate) {
            date = creationDateOf(times);
            type = !original.isNull()    ? DateSource::EmptyOriginalFileDate
                   : !digitized.isNull() ? DateSource::EmptyDigitizedFileDate
                                         : DateSource::EmptyModifyFileDate;
        } else if (type == DateSource::EmptyOriginalFileDate && m_emptyTagMode == EmptyTagMode::FixedDate) {
            date = nextFixedDate();
            type = !original.isNull()    ? DateSource::EmptyOriginalSequence
                   : !digitized.isNull() ? DateSource::EmptyDigitizedSequence
                                         : DateSource::EmptyModifySequence;
        } else {
            advance(2);   // empty date tags with nothing decided: no item
            return;
        }
    }

    auto created = std::make_shared<MySinglePic>(entry.name, m_folder, type, date);
    MySinglePic& pic = *created;
    m_namesInThisLoad.insert(entry.name);
    if (format == FileFormat::kRaw) {
        pic.setIsPossibleBundlePic(true);
    }
    m_finderDatePics.push_back(&pic);
    pic.setWasLocationDataSearched(false);
    pic.setFileFormatType(format);
    pic.setTypeString(typeString);
    pic.setTiffHeaderStartOffset(tiffHeaderKnown ? offset32(record.value(kTiffHeaderStartOffset))
                                                 : MySinglePic::kNoTiffHeader);
    pic.setTiffHeaderType(record.value(QStringLiteral("isHeaderIntel")).toBool());
    pic.setPivMakeModel(QString());
    pic.setPivImageWidth(0);
    pic.setPivImageHeight(0);
    if (!record.isEmpty()) {
        pic.intake().setImageAttributesFromTheDatesData(record);
    }
    MySinglePic* registered = nullptr;
    registerItem(std::move(created), registered);
    pic.intake().setImageAttributesFromFileAttributes(times);

    // The time-zone checks.
    if (const std::optional<TimeZone> zone = m_folder.changedSourceTimeZoneForAllPics()) {
        pic.zones().updateAllDatesAfterUpdatingTimezoneUsingTimeZone(*zone);
    } else if (!pic.changeStates().sourceOffsetExifData().isNull() ||
               (pic.dates().spGpsUTCDate() && !pic.recheck().isGpsDateXmpLocal()) ||
               pic.recheck().isSourceDateXmpTZ()) {
        pic.zones().validateDateDifferencesUsingTimeZone(TimeZone::system());
    } else {
        pic.zones().checkImportDivergencyAndAmbiguityUsingZone(std::nullopt);
    }

    pic.thumbs().setIsThumbSuppressed(true);
    takeMoveOptions(pic, entry);
    queueCompletion(pic, m_commandImport || m_imports.isThumbCachePurged() || purged
                             ? MyCompleteImportOperation::kImageValues
                             : MyCompleteImportOperation::kThumbnail);
}

void FolderLoad::unsupportedItem(const Entry& entry, const QString& path, FileFormat format,
                                 const QString& typeString) {
    auto created =
        std::make_shared<MySinglePic>(entry.name, m_folder, DateSource::StillMetadataIgnored, Date::distantPast());
    MySinglePic& pic = *created;
    m_namesInThisLoad.insert(entry.name);
    if (format == FileFormat::kRaw) {
        pic.setIsPossibleBundlePic(true);
    }
    pic.setFileFormatType(format);
    pic.setTypeString(typeString);
    pic.setPivMakeModel(QString());
    pic.setPivImageWidth(0);
    pic.setPivImageHeight(0);
    pic.thumbs().setIsThumbSuppressed(true);
    MySinglePic* registered = nullptr;
    registerItem(std::move(created), registered);
    pic.intake().setImageAttributesFromFileAttributes(platform::FileTimes::atPath(path));
    takeMoveOptions(pic, entry);
    advance(2);
}

void FolderLoad::movieRoute(const Entry& entry, const QString& path, FileFormat format) {
    MySinglePic* pic = nullptr;
    if (format == FileFormat::kQuickTimeMovie && !m_ignoresMetadata) {
        // Read quickly: a movie dated by its metadata creation date may still turn out to be a Live Photo's movie,
        // which the grouping dates anew; every other one is dated now.
        std::optional<QVariantMap> header = Reader::quicktimeHeaderDataForMovieFileAtPath(path, true);
        auto created = std::make_shared<MySinglePic>(entry.name, m_folder, DateSource::None, std::nullopt);
        registerItem(std::move(created), pic);
        pic->setQTMovieLateReadingInfo(header);
        const QByteArray metaData =
            header ? header->value(QStringLiteral("QtCreationdateData")).toByteArray() : QByteArray();
        const OptionalDate metaDate =
            metaData.isEmpty()
                ? std::nullopt
                : TimestampCodecs::dateFromMDTATimeStamp(TimestampCodecs::stringFromUnterminatedStringData(metaData));
        if (header && metaDate &&
            dateSource::fromNumber(int32_t(header->value(QStringLiteral("movieType")).toLongLong())) ==
                DateSource::MovieHeaderCreation) {
            pic->dates().setSpDateTimeOriginal(metaDate);
            pic->setSpType(DateSource::MovieMetadata);
            pic->intake().setMovieAttributesFromMVHDData(*header);
            m_needsLatePass = true;
        } else {
            m_folder.updateQTMovieImport(*pic, m_imports);
            pic->setQTMovieLateReadingInfo(std::nullopt);
        }
    } else {
        const int unverifiedType = format == FileFormat::kQuickTimeMovie ? 1
                                   : format == FileFormat::kMpeg4Movie   ? 2
                                                                         : 0;
        pic = m_folder.addMovie(entry.name, unverifiedType, m_imports);
    }
    m_namesInThisLoad.insert(entry.name);

    int operationType = MyCompleteImportOperation::kMovieMetadata;
    const bool lateReading = pic->qTMovieLateReadingInfo().has_value();
    if (!lateReading) {
        pic->zones().validateMovieDatesOnImport();
        operationType = m_imports.isThumbCachePurged() || entry.moveInfo
                            ? MyCompleteImportOperation::kMovieWithoutPreview
                            : MyCompleteImportOperation::kMovieWithPreview;
    }
    m_finderDatePics.push_back(pic);
    if (format == FileFormat::kQuickTimeMovie) {
        pic->setIsPossibleBundlePic(true);   // it may be the movie of a Live Photo
    }
    if (pic->spType() == DateSource::EmptyMovieHeaderFileDate) {
        // Zero header dates: dated by the empty-tag option, as a still with empty date tags.
        decideEmptyTagMode();
        const OptionalDate created = creationDateOf(platform::FileTimes::atPath(path));
        if (m_emptyTagMode == EmptyTagMode::Undecided) {
            // Nobody answered the first-date sheet (the application quits): the file's creation date dates the
            // movie as it dates one without a usable header, which no import option changed.
            pic->setSpType(DateSource::MovieFileDate);
            pic->dates().setSpDateTimeOriginal(created);
        } else {
            OptionalDate date = created;
            if (m_emptyTagMode == EmptyTagMode::FixedDate) {
                date = nextFixedDate();
                pic->setSpType(DateSource::EmptyMovieHeaderSequence);
            }
            pic->dates().setSpDateTimeOriginal(date);
            pic->dates().setExifDateTimeOriginalOLD(Date::distantPast());
            if (pic->spType() == DateSource::EmptyMovieHeaderSequence || !pic->dates().tiffDateTimeOLD()) {
                pic->dates().setTiffDateTimeOLD(Date::distantPast());
            }
        }
    }
    takeMoveOptions(*pic, entry);
    pic->setFileFormatType(format);
    queueCompletion(*pic, operationType);
    if (!lateReading) {
        advance(1);
    }
}

// --- Empty date tags ------------------------------------------------------------------------------------------

void FolderLoad::readEmptyTagMode() {
    const QVariantMap options = m_folder.perFolderImportOptions();
    if (options.isEmpty()) {
        m_emptyTagMode = EmptyTagMode::Undecided;
        return;
    }
    m_emptyTagMode = options.value(QStringLiteral("withEmptyExifFixDate")).toLongLong() == 3
                         ? EmptyTagMode::FixedDate
                         : EmptyTagMode::CreationDate;
    if (m_emptyTagMode == EmptyTagMode::FixedDate) {
        m_fixedDate = dateOfSetting(options.value(QStringLiteral("prefFixDateDate"))).value_or(Date());
        m_stepSeconds = ImportRequest::dateSequenceStepSeconds(
            options.value(QStringLiteral("prefFixDateStepValue")).toLongLong(),
            options.value(QStringLiteral("prefFixDateStepperKind")).toLongLong());
    }
}

void FolderLoad::decideEmptyTagMode() {
    if (m_singleFile) {
        return;   // dated by the file's creation date, nothing asked, nothing counted
    }
    if (m_emptyTagQuestionUnanswered) {
        return;   // asked once in this load, and nobody answered
    }
    if (m_folder.isImportSheetDone() || !m_folder.perFolderImportOptions().isEmpty()) {
        if (m_emptyTagMode != EmptyTagMode::Undecided) {
            m_folder.m_fixedDates.fetch_add(1);
        }
        return;
    }
    platform::UserDefaults& defaults = m_folder.appHub().userDefaults();
    if (defaults.boolForKey(QStringLiteral("skipEmptyTagImportOptions"))) {
        defaults.setValue(QStringLiteral("withEmptyExifFixDate"), 2);
    } else {
        std::shared_ptr<ImportSheetHandover> handover;
        onMain([this, &handover] { handover = m_imports.showImportSheet(m_folder); });
        // Waits for the user's answer. Quitting cancels the wait (or never shows the sheet): nobody answered, so
        // nothing is decided for the folder and nothing is counted.
        if (!handover || handover->wait() != ImportSheetHandover::Outcome::Closed) {
            m_emptyTagQuestionUnanswered = true;
            return;
        }
    }
    m_folder.setIsImportSheetDone(true);
    m_folder.cachePerFolderImportOptions();
    readEmptyTagMode();
    m_folder.m_fixedDates.fetch_add(1);
}

Date FolderLoad::nextFixedDate() {
    QVariantMap options = m_folder.perFolderImportOptions();
    const double stepper = options.value(kIntervalStepper).toDouble();
    options.insert(kIntervalStepper, stepper + m_stepSeconds);
    m_folder.setPerFolderImportOptions(std::move(options));
    return m_fixedDate.addingTimeInterval(stepper);
}

// --- Items ------------------------------------------------------------------------------------------------------

void FolderLoad::registerItem(std::shared_ptr<MySinglePic> pic, MySinglePic*& registered) {
    registered = m_folder.registerImportedPic(std::move(pic));
}

void FolderLoad::takeMoveOptions(MySinglePic& pic, const Entry& entry) {
    if (m_folder.processMoveOptionsForPic(pic, entry.moveInfo)) {
        m_addToShelf = true;
    }
    if (pic.thumbs().isThumbSuppressed()) {
        m_imports.addImageWithoutThumb(pic);
    }
}

void FolderLoad::queueCompletion(MySinglePic& pic, int type) {
    if (m_singleFile) {
        MyCompleteImportOperation(type, &pic, m_imports).mainWithoutProgress();
        return;
    }
    auto operation = std::make_shared<MyCompleteImportOperation>(type, &pic, m_imports);
    m_folder.m_finishImportQueue->addOperation(operation->asOperation());
}

// --- After the last entry ------------------------------------------------------------------------------------------

void FolderLoad::afterLastEntry() {
    platform::OperationQueue& queue = *m_folder.m_finishImportQueue;
    queue.waitUntilAllOperationsAreFinished();
    if (m_folder.isAdvancedOver()) {
        m_folder.setIsAdvanced(false);
        m_folder.setIsAdvancedOver(false);
    }
    if (m_folder.wasChangedFromImportFilter()) {
        m_folder.setIsAdvanced(true);
        m_folder.setWasChangedFromImportFilter(false);
    }

    // Pairs.
    if (m_isMoveImport) {
        const std::vector<MySinglePic*> waiting = m_folder.picsImportedAndTempStoredUntilAllReady();
        for (MySinglePic* pic : waiting) {
            pic->setImportedState(MySinglePic::ImportedState::LateLoaded);
        }
        if (const std::shared_ptr<ImportDelayer> delayer = m_folder.picsDelayedAtImportDueToCombAction()) {
            for (MySinglePic* pic : delayer->pics()) {
                if (pic->spSingleRealFolder() == &m_folder) {
                    pic->setImportedState(MySinglePic::ImportedState::LateLoaded);
                }
            }
        }
        m_folder.checkForPossibleBundles(m_namesInThisLoad, true, m_imports);
        if (m_folder.appHub().userDefaults().boolForKey(QStringLiteral("createFileGroupsOnMovingFilesToo"))) {
            m_folder.checkForPossibleBundles(m_namesInThisLoad, false, m_imports);
        }
    } else if (m_groupsFiles) {
        m_folder.checkForPossibleBundles(m_namesInThisLoad, false, m_imports);
    }

    // QuickTime movies dated quickly that the grouping did not date anew.
    if (m_needsLatePass) {
        const bool purged = m_imports.isThumbCachePurged();
        for (MySinglePic* pic : m_folder.allImportRelevantFiles()) {
            if (!pic->qTMovieLateReadingInfo()) {
                continue;
            }
            m_folder.updateQTMovieImport(*pic, m_imports);
            pic->setQTMovieLateReadingInfo(std::nullopt);
            pic->zones().validateMovieDatesOnImport();
            queueCompletion(*pic, purged || m_isMoveImport ? MyCompleteImportOperation::kMovieWithoutPreview
                                                           : MyCompleteImportOperation::kMovieWithPreview);
        }
    }
    queue.waitUntilAllOperationsAreFinished();
    m_folder.m_finishImportQueue.reset();

    if (m_fromPreparedList) {
        rescanSidecars();
    }
    attachXmpSidecars();
    if (m_isMoveImport) {
        restoreReimportedValues();
    }
    if (m_fromPreparedList && m_linkedTrackCount > 0) {
        linkToFolderTracks();
    }
    attachAaeSidecars();
    if (!m_isMoveImport) {
        // Files moved or imported again keep the dates they have.
        for (MySinglePic* pic : m_finderDatePics) {
            m_folder.possiblyFixFinderDateForPic(*pic);
        }
    }

    QVariantList perImport = m_folder.perImportImportOptions();
    if (!perImport.isEmpty()) {
        perImport.removeFirst();
        m_folder.setPerImportImportOptions(std::move(perImport));
    }
    MySingleFolder::ImportHandOver handOver{std::move(m_subfolders), m_isMoveImport, m_addToShelf};
    onMain([this, &handOver] { m_folder.importCompletedWithSubfolders(handOver, m_imports); });
}

void FolderLoad::rescanSidecars() {
    const QStringList names = platform::folderEntryNames(m_path).value_or(QStringList());
    QHash<QString, QString> xmpByBase;
    QHash<QString, QString> aaeByBase;
    for (const QString& name : names) {
        const QString extension = extensionOf(name);
        if (extension == QLatin1String("xmp") || extension == QLatin1String("XMP") ||
            extension == QLatin1String("Xmp")) {
            xmpByBase.insert(baseNameOf(name), name);
        } else if (extension == QLatin1String("aae") || extension == QLatin1String("AAE") ||
                   extension == QLatin1String("Aae")) {
            aaeByBase.insert(baseNameOf(name), name);
        }
    }
    if (xmpByBase.isEmpty() && aaeByBase.isEmpty()) {
        return;
    }
    for (const MySinglePic* pic : m_folder.allImportRelevantFiles()) {
        const QString base = baseNameOf(pic->spName());
        if (const auto xmp = xmpByBase.constFind(base); xmp != xmpByBase.cend()) {
            const QString path = m_path + u'/' + *xmp;
            if (!m_xmpPathsSeen.contains(path)) {
                m_xmpPathsSeen.insert(path);
                m_xmpPaths.append(path);
                m_rescannedPaths.insert(path);
            }
        }
        if (const auto aae = aaeByBase.constFind(base); aae != aaeByBase.cend()) {
            const QString path = m_path + u'/' + *aae;
            if (!m_aaePaths.contains(path)) {
                m_aaePaths.append(path);
                m_rescannedPaths.insert(path);
            }
        }
    }
}

void FolderLoad::attachXmpSidecars() {
    if (m_xmpPaths.isEmpty()) {
        return;
    }
    // Candidates by base name, each followed by its dependent.
    QHash<QString, std::vector<MySinglePic*>> byBase;
    for (MySinglePic* pic : m_folder.allImportRelevantFiles()) {
        std::vector<MySinglePic*>& candidates = byBase[baseNameOf(pic->spName())];
        candidates.push_back(pic);
        if (MySinglePic* dependent = pic->bundleDependentImage()) {
            candidates.push_back(dependent);
        }
    }
    for (const QString& path : std::as_const(m_xmpPaths)) {
        const std::optional<Sidecar> sidecarFile = takeSidecar(path);
        if (!sidecarFile) {
            continue;
        }
        const auto& [name, extension, rescanned] = *sidecarFile;
        const auto found = byBase.constFind(baseNameOf(name));
        if (found == byBase.cend() || found->empty()) {
            if (!rescanned) {
                m_folder.addErrorID(ActionErrorId::ImportSidecarOrphan, path);
            }
            continue;
        }
        const std::vector<MySinglePic*>& candidates = *found;
        const QVariantMap sidecar = Reader::metadataFromXMPSidecarAtPath(path).value_or(QVariantMap());
        const QStringList named = sidecar.value(QStringLiteral("extensions")).toStringList();
        MySinglePic* receiver = nullptr;
        for (MySinglePic* candidate : candidates) {
            if (named.contains(extensionOf(candidate->spName()).toLower())) {
                receiver = candidate;
                break;
            }
        }
        if (!receiver && named.isEmpty()) {
            if (candidates.size() == 1) {
                receiver = candidates.front();
            } else {
                const auto raw = std::find_if(candidates.cbegin(), candidates.cend(),
                                              [](const MySinglePic* pic) { return pic->isRaw(); });
                receiver = raw == candidates.cend() ? nullptr : *raw;
            }
        }
        if (receiver) {
            receiver->addSidecarExtension(extension);
            receiver->recheck().addRelevantSidecarInfos(sidecar);
        } else if (!rescanned) {
            m_folder.addErrorID(ActionErrorId::ImportSidecarAmbiguous, path);
        }
    }
}

std::optional<FolderLoad::Sidecar> FolderLoad::takeSidecar(const QString& path) {
    Sidecar sidecar{path.mid(path.lastIndexOf(u'/') + 1), QString(), m_rescannedPaths.contains(path)};
    sidecar.extension = extensionOf(sidecar.name);
    if (sidecar.extension.isEmpty()) {
        return std::nullopt;
    }
    if (!sidecar.rescanned) {
        advance(2);
    }
    return sidecar;
}

void FolderLoad::attachAaeSidecars() {
    if (m_aaePaths.isEmpty()) {
        return;
    }
    QHash<QString, std::vector<MySinglePic*>> byBase;
    for (MySinglePic* pic : m_folder.allImportRelevantFiles()) {
        byBase[baseNameOf(pic->spName())].push_back(pic);
    }
    for (const QString& path : std::as_const(m_aaePaths)) {
        const std::optional<Sidecar> sidecarFile = takeSidecar(path);
        if (!sidecarFile) {
            continue;
        }
        const auto& [name, extension, rescanned] = *sidecarFile;
        const auto found = byBase.constFind(baseNameOf(name));
        const size_t count = found == byBase.cend() ? 0 : found->size();
        if (count == 1) {
            found->front()->addSidecarExtension(extension);
        } else if (!rescanned) {
            m_folder.addErrorID(count == 0 ? ActionErrorId::ImportSidecarOrphan : ActionErrorId::ImportSidecarAmbiguous,
                                path);
        }
    }
}

void FolderLoad::restoreReimportedValues() {
    for (MySinglePic* pic : m_folder.allImportRelevantFiles()) {
        const QVariantMap record = pic->tempDataAtReimport();
        if (record.isEmpty()) {
            continue;
        }
        if (const QVariant modified = record.value(QStringLiteral("spDateTimeModified")); modified.isValid()) {
            MySinglePic* dependent = pic->bundleDependentImage();
            const MySinglePic& target = pic->dates().isGroupHarmonized() &&
                                                pic->changeStates().isBundleMasterAffectedByHarmonization() && dependent
                                            ? *dependent
                                            : *pic;
            const OptionalDate wanted = dateOfSetting(modified);
            if (wanted && target.dates().spDateTimeOriginal()) {
                pic->dates().updateSinglePicModificationBy(
                    wanted->timeIntervalSince(*target.dates().spDateTimeOriginal()));
            }
        }
        if (const QVariant latitude = record.value(QStringLiteral("gpsLat")); latitude.isValid()) {
            const std::optional<double> newLat = latitude.toDouble();
            const std::optional<double> newLong = record.value(QStringLiteral("gpsLong")).toDouble();
            const MySinglePic::LocationParts old = pic->location().locationParts();
            const bool same = old.latitude && old.longitude && old.latitude == newLat && old.longitude == newLong;
            if (!same) {
                constexpr double kNone = MySinglePic::kNoLocationBeforeChange;
                pic->location().setLocationBeforeChange({old.latitude ? old.latitude : std::optional(kNone),
                                                         old.longitude ? old.longitude : std::optional(kNone)});
                if (!old.latitude) {
                    pic->location().setHasAddedLocation(AddedLocation::ByUser);
                }
                pic->location().setLocationParts({newLat, newLong});
            }
        }
        if (record.contains(QStringLiteral("shouldBundleAddExifDateTimeTags"))) {
            for (MySinglePic* member : {pic, pic->bundleDependentImage()}) {
                if (member && member->inPlaceSave().areExifDateTimeTagsAddable()) {
                    member->changeStates().setShouldAddExifDateTimeTags(true);
                }
            }
        }
        pic->setTempDataAtReimport({});
    }
}

void FolderLoad::linkToFolderTracks() {
    for (MySinglePic* pic : m_folder.allImportRelevantFiles()) {
        if (!pic->location().gpsLat() && !pic->isLinkedToFolderTracks() && pic->location().isBundleLocationAddable() &&
            !pic->isTrackLinkingPrevented()) {
            pic->setLinkedToFolderTracksType(TrackLink::Linked);
            pic->dates().requestTrackLocationRefresh();
        }
    }
}
