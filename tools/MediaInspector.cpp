#include "tools/MediaInspector.h"

#include "folders/FolderReference.h"
#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "folders/SingleItemSaveRun.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/PicLocation.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "platform/RegularFile.h"
#include "tools/InspectJson.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <iterator>

MediaInspector::MediaInspector() : m_hub(m_settings) {}

MediaInspector::MediaInspector(AppHub& hub) : m_hub(hub) {}
MediaInspector::~MediaInspector() = default;

QVariantMap MediaInspector::inspectWithItem(const QString& path) {
    // The readers, the intake, the image values and the verification all read the file through one open, and find
    // its folder with one look.
    const QFileInfo info(path);
    const QString absolutePath = absolutePathOf(path);
    const platform::SharedFileOpen shared(path, absolutePath);
    QVariantMap report = inspect(path);
    if (isError(report)) {
        return report;
    }
    if (MySinglePic* pic = MediaFileImport::importFile(folderFor(absolutePath), info.fileName())) {
        // The item goes into the report as its JSON text: a map of it would be built only to be written out.
        report.insert(QStringLiteral("item"), QVariant::fromValue(InspectJson::Written{itemJson(*pic)}));
        report.insert(
            QStringLiteral("unchanged"),
            QVariant::fromValue<qint64>(fileState::number(mediaItem::verification(*pic).updatedUnchangedFileState())));
    }
    return report;
}

MySinglePic* MediaInspector::takeIn(const QString& path) {
    const QString absolutePath = absolutePathOf(path);
    const platform::SharedFileOpen shared(path, absolutePath);
    return MediaFileImport::importFile(folderFor(absolutePath), QFileInfo(path).fileName());
}

std::vector<QVariantMap> MediaInspector::saveWithShift(const QStringList& paths, double seconds,
                                                       SingleItemSaveRun& run) {
    std::vector<QVariantMap> reports;
    std::vector<MySinglePic*> pics;
    for (const QString& path : paths) {
        QVariantMap& report = reports.emplace_back();
        report.insert(QStringLiteral("path"), path);
        MySinglePic*& pic = pics.emplace_back(nullptr);
        // The intake reads through one open, which ends before the save writes; the intake finds the file's folder
        // with one look. Only a file that does not open is examined to say why.
        const QString absolutePath = absolutePathOf(path);
        const FolderReference::ResolutionScope folderLook;
        const platform::SharedFileOpen shared(path, absolutePath);
        if (!shared.reader()) {
            if (const QString why = platform::describeUnreadableFile(path); !why.isEmpty()) {
                report.insert(QStringLiteral("error"), why);
                continue;
            }
        }
        pic = MediaFileImport::importFile(folderFor(absolutePath), QFileInfo(path).fileName());
        if (!pic) {
            report.insert(QStringLiteral("error"), QStringLiteral("not taken in as a medium"));
            continue;
        }
        mediaItem::dates(*pic).updateSinglePicModificationBy(seconds);
    }
    std::vector<MySinglePic*> taken;
    std::copy_if(pics.cbegin(), pics.cend(), std::back_inserter(taken), [](const MySinglePic* pic) { return pic; });
    run.prepare(taken);
    for (size_t i = 0; i < pics.size(); ++i) {
        if (!pics[i]) {
            continue;
        }
        const FolderReference::ResolutionScope folderLook;
        const SingleItemSaveRun::Outcome outcome = run.saveItem(*pics[i]);
        QVariantList errorIds;
        for (const int64_t id : outcome.errorIds) {
            errorIds.append(QVariant::fromValue<qint64>(id));
        }
        reports[i].insert(QStringLiteral("item"), QVariant::fromValue(InspectJson::Written{itemJson(*pics[i])}));
        reports[i].insert(QStringLiteral("saveErrors"), errorIds);
    }
    return reports;
}

QString MediaInspector::absolutePathOf(const QString& path) {
    if (QDir::isAbsolutePath(path)) {
        return QDir::cleanPath(path);
    }
    if (m_currentFolder.isEmpty()) {
        m_currentFolder = QDir::currentPath();
    }
    return QDir::cleanPath(m_currentFolder + u'/' + path);
}

MySingleFolder& MediaInspector::folderFor(const QString& absoluteFilePath) {
    const QString folderPath = QFileInfo(absoluteFilePath).path();
    std::unique_ptr<MySingleFolder>& folder = m_folders[folderPath];
    if (!folder) {
        folder = std::make_unique<MySingleFolder>(m_hub, folderPath, true);
    }
    return *folder;
}

namespace {

// Each value of the item report, given to `put(key, value)` in the order of the keys (the order a map keeps them in):
// the map and the JSON text written without one come from this one list. The keys are literals; none is copied.
template <typename Put>
void forEachItemValue(const MySinglePic& pic, const Put& put) {
    const auto number = [&put](const QString& key, auto value) { put(key, QVariant::fromValue(value)); };
    const auto date = [&put](const QString& key, platform::OptionalDate value) {
        if (value) {
            put(key, QVariant::fromValue(*value));
        }
    };
    number(QStringLiteral("activeChangeType"), static_cast<quint64>(mediaItem::activeChangeType(pic)));
    number(QStringLiteral("dstAmbiguityAtExportState"),
           static_cast<quint64>(mediaItem::zones(pic).dstAmbiguityAtExportState().number()));
    number(QStringLiteral("dstAmbiguityAtImportState"),
           static_cast<quint64>(mediaItem::zones(pic).dstAmbiguityAtImportState().number()));
    number(QStringLiteral("dstDivergenceState"),
           static_cast<quint64>(mediaItem::zones(pic).dstDivergenceState().number()));
    date(QStringLiteral("exifDateTimeDigitizedOLD"), mediaItem::dates(pic).exifDateTimeDigitizedOLD());
    date(QStringLiteral("exifDateTimeOriginalOLD"), mediaItem::dates(pic).exifDateTimeOriginalOLD());
    date(QStringLiteral("fileCreationDateOLD"), mediaItem::dates(pic).fileCreationDateOLD());
    number(QStringLiteral("fileFormatType"), static_cast<qint64>(mediaItem::fileFormatType(pic)));
    date(QStringLiteral("fileModificationDateOLD"), mediaItem::dates(pic).fileModificationDateOLD());
    number(QStringLiteral("fileUnchangedState"), fileState::number(mediaItem::verification(pic).fileUnchangedState()));
    const picLocation::Parts location = mediaItem::locationParts(pic);
    if (location.latitude) {
        number(QStringLiteral("gpsLat"), *location.latitude);
    }
    if (location.longitude) {
        number(QStringLiteral("gpsLong"), *location.longitude);
    }
    put(QStringLiteral("hasMinorDateDifference"), mediaItem::zones(pic).hasMinorDateDifference());
    put(QStringLiteral("hasModiXmp"), mediaItem::dates(pic).hasModiXmp());
    put(QStringLiteral("isCreaXmp"), mediaItem::dates(pic).isCreaXmp());
    put(QStringLiteral("isDigiXmp"), mediaItem::dates(pic).isDigiXmp());
    put(QStringLiteral("isGpsXmp"), mediaItem::dates(pic).isGpsXmp());
    put(QStringLiteral("isModiXmp"), mediaItem::dates(pic).isModiXmp());
    number(QStringLiteral("locationHAccuracy"), mediaItem::intake(pic).fileLocationHAccuracy());
    number(QStringLiteral("majorDateDifferenceType"),
           static_cast<quint64>(mediaItem::zones(pic).majorDateDifferenceType().number()));
    number(QStringLiteral("normalizationType"), static_cast<quint64>(mediaItem::changeStates(pic).normalizationType()));
    put(QStringLiteral("pivMakeModel"), mediaItem::pivMakeModel(pic));
    number(QStringLiteral("saveErrorType"), static_cast<quint64>(mediaItem::changeStates(pic).saveErrorType()));
    put(QStringLiteral("singlePicAttributes"), mediaItem::record(pic).singlePicAttributes());
    date(QStringLiteral("spDateTimeOriginal"), mediaItem::dates(pic).spDateTimeOriginal());
    date(QStringLiteral("spGpsUTCDate"), mediaItem::dates(pic).spGpsUTCDate());
    number(QStringLiteral("spType"), static_cast<qint64>(mediaItem::spType(pic)));
    number(QStringLiteral("tagAddType"), static_cast<quint64>(mediaItem::changeStates(pic).tagAddType().number()));
    date(QStringLiteral("tiffDateTimeOLD"), mediaItem::dates(pic).tiffDateTimeOLD());
    number(QStringLiteral("tiffHeaderStartOffset"), static_cast<quint32>(mediaItem::tiffHeaderStartOffset(pic)));
}

}   // namespace

QVariantMap MediaInspector::itemReport(const MySinglePic& pic) {
    // Each key goes in at the end of the map, without a search.
    QVariantMap item;
    forEachItemValue(pic, [&item](const QString& key, const QVariant& value) { item.insert(item.cend(), key, value); });
    return item;
}

QByteArray MediaInspector::itemJson(const MySinglePic& pic) {
    QByteArray out;
    out.reserve(2048);
    {
        InspectJson::ObjectWriter object(out);
        forEachItemValue(pic, [&object](const QString& key, const QVariant& value) { object.add(key, value); });
    }   // closed here
    return out;
}
