#include "tools/MediaInspector.h"

#include "folders/FolderReference.h"
#include "folders/import/MediaFileImport.h"
#include "folders/MySingleFolder.h"
#include "folders/SingleItemSaveRun.h"
#include "media/item/MySinglePic.h"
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
        report.insert(QStringLiteral("unchanged"),
                      QVariant::fromValue<qint64>(fileState::number(pic->verification().updatedUnchangedFileState())));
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
        pic->dates().updateSinglePicModificationBy(seconds);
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
    number(QStringLiteral("activeChangeType"), static_cast<quint64>(pic.activeChangeType()));
    number(QStringLiteral("dstAmbiguityAtExportState"), static_cast<quint64>(pic.zones().dstAmbiguityAtExportState()));
    number(QStringLiteral("dstAmbiguityAtImportState"), static_cast<quint64>(pic.zones().dstAmbiguityAtImportState()));
    number(QStringLiteral("dstDivergenceState"), static_cast<quint64>(pic.zones().dstDivergenceState()));
    date(QStringLiteral("exifDateTimeDigitizedOLD"), pic.dates().exifDateTimeDigitizedOLD());
    date(QStringLiteral("exifDateTimeOriginalOLD"), pic.dates().exifDateTimeOriginalOLD());
    date(QStringLiteral("fileCreationDateOLD"), pic.dates().fileCreationDateOLD());
    number(QStringLiteral("fileFormatType"), static_cast<qint64>(pic.fileFormatType()));
    date(QStringLiteral("fileModificationDateOLD"), pic.dates().fileModificationDateOLD());
    number(QStringLiteral("fileUnchangedState"), fileState::number(pic.verification().fileUnchangedState()));
    const MySinglePic::LocationParts location = pic.location().locationParts();
    if (location.latitude) {
        number(QStringLiteral("gpsLat"), *location.latitude);
    }
    if (location.longitude) {
        number(QStringLiteral("gpsLong"), *location.longitude);
    }
    put(QStringLiteral("hasMinorDateDifference"), pic.zones().hasMinorDateDifference());
    put(QStringLiteral("hasModiXmp"), pic.dates().hasModiXmp());
    put(QStringLiteral("isCreaXmp"), pic.dates().isCreaXmp());
    put(QStringLiteral("isDigiXmp"), pic.dates().isDigiXmp());
    put(QStringLiteral("isGpsXmp"), pic.dates().isGpsXmp());
    put(QStringLiteral("isModiXmp"), pic.dates().isModiXmp());
    number(QStringLiteral("locationHAccuracy"), pic.intake().fileLocationHAccuracy());
    number(QStringLiteral("majorDateDifferenceType"), static_cast<quint64>(pic.zones().majorDateDifferenceType()));
    number(QStringLiteral("normalizationType"), static_cast<quint64>(pic.changeStates().normalizationType()));
    put(QStringLiteral("pivMakeModel"), pic.pivMakeModel());
    number(QStringLiteral("saveErrorType"), static_cast<quint64>(pic.changeStates().saveErrorType()));
    put(QStringLiteral("singlePicAttributes"), pic.record().singlePicAttributes());
    date(QStringLiteral("spDateTimeOriginal"), pic.dates().spDateTimeOriginal());
    date(QStringLiteral("spGpsUTCDate"), pic.dates().spGpsUTCDate());
    number(QStringLiteral("spType"), static_cast<qint64>(pic.spType()));
    number(QStringLiteral("tagAddType"), static_cast<quint64>(pic.changeStates().tagAddType()));
    date(QStringLiteral("tiffDateTimeOLD"), pic.dates().tiffDateTimeOLD());
    number(QStringLiteral("tiffHeaderStartOffset"), static_cast<quint32>(pic.tiffHeaderStartOffset()));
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
