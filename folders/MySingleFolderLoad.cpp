// The folder's side of an import: the queue of prepared file lists, the import filter, the load itself (FolderLoad),
// the items of a running load, its errors and its progress.

#include "media/item/ItemFileRefresh.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemZones.h"
#include "folders/MySingleFolder.h"

#include "folders/import/FolderLoad.h"
#include "folders/import/ImportDelayer.h"
#include "folders/import/ImportRequest.h"
#include "folders/import/MediaTypeSniffer.h"
#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "platform/FileNames.h"
#include "platform/FileTimes.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationQueue.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using notifications::kAdvanceProgressBar;
using notifications::kClearProgressBar;
using notifications::kFolderDataChanged;
using notifications::kSetupProgressBar;

// Directories that are documents rather than folders: state packages, application and library bundles.
const QStringList& packageExtensions() {
    static const QStringList extensions{QStringLiteral("vaneing"),       QStringLiteral("app"),
                                        QStringLiteral("bundle"),        QStringLiteral("framework"),
                                        QStringLiteral("photoslibrary"), QStringLiteral("aplibrary"),
                                        QStringLiteral("lrdata"),        QStringLiteral("plugin")};
    return extensions;
}

QString lowerExtension(const QString& name) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= slash + 1 ? QString() : name.mid(dot + 1).toLower();
}

}   // namespace

// --- Prepared lists and the import filter ------------------------------------------------------------------------

void MySingleFolder::addImagesToImport(const QStringList& names, const QString& filter, int64_t filterType) {
    QStringList passing = names;
    if (!filter.isEmpty()) {
        passing = filteredPaths(sfFolderPath(), names, filter, filterType);
        if (passing.size() < names.size()) {
            setWasChangedFromImportFilter(true);
        }
    }
    ImportBatch batch;
    for (const QString& name : std::as_const(passing)) {
        batch.entries.push_back({name, std::nullopt});
    }
    addImportBatch(std::move(batch));
}

void MySingleFolder::addImportBatch(ImportBatch batch) {
    std::lock_guard lock(m_imagesToImportMutex);
    m_imagesToImport.push_back(std::move(batch));
}

bool MySingleFolder::hasImagesToImport() const {
    std::lock_guard lock(m_imagesToImportMutex);
    return !m_imagesToImport.empty();
}

void MySingleFolder::clearImagesToImport() {
    std::lock_guard lock(m_imagesToImportMutex);
    m_imagesToImport.clear();
}

std::optional<MySingleFolder::ImportBatch> MySingleFolder::takeImagesToImport() {
    std::lock_guard lock(m_imagesToImportMutex);
    if (m_imagesToImport.empty()) {
        return std::nullopt;
    }
    ImportBatch batch = std::move(m_imagesToImport.front());
    m_imagesToImport.erase(m_imagesToImport.begin());
    return batch;
}

QStringList MySingleFolder::filteredPaths(const QString& folderPath, const QStringList& names, const QString& filter,
                                          int64_t filterType) {
    if (filterType != 0 && filterType != 1) {
        return {};
    }
    static const QRegularExpression separators(QStringLiteral("[ .,]"));
    QSet<QString> kinds;
    for (const QString& piece : filter.split(separators, Qt::SkipEmptyParts)) {
        kinds.insert(piece.toLower());
    }
    for (const char* sidecar : {"xmp", "aae"}) {
        if (filterType == 1) {
            kinds.remove(QLatin1String(sidecar));
        } else {
            kinds.insert(QLatin1String(sidecar));
        }
    }
    QStringList passing;
    for (const QString& name : names) {
        const bool listed = kinds.contains(lowerExtension(name));
        if (filterType == 1 ? !listed : listed || QFileInfo(folderPath + u'/' + name).isDir()) {
            passing.append(name);
        }
    }
    return passing;
}

bool MySingleFolder::isFilePackage(const QString& path) { return packageExtensions().contains(lowerExtension(path)); }

// --- Reaching the folder -----------------------------------------------------------------------------------------

std::optional<QString> MySingleFolder::unlockedSecUrl() const { return unlockedSecUrlOptimized(false); }

void MySingleFolder::rememberModDateTimeIsOpen(bool isOpen) {
    const QString path = isOpen ? unlockedSecUrl().value_or(QString()) : sfFolderPath();
    struct stat attributes {};
    if (!path.isEmpty() && ::stat(platform::encodeFileName(path).constData(), &attributes) == 0) {
        setLastKnownModDateTime(platform::Date::fromSecondsSince1970(double(attributes.st_mtim.tv_sec) +
                                                                     double(attributes.st_mtim.tv_nsec) / 1e9));
    }
}

// --- The load ----------------------------------------------------------------------------------------------------

void MySingleFolder::updatePicData(ImportHub& imports) { FolderLoad(*this, imports).run(); }

MySinglePic* MySingleFolder::registerImportedPic(std::shared_ptr<MySinglePic> pic) {
    if (!pic) {
        return nullptr;
    }
    MySinglePic* added = pic.get();
    added->setSpSingleFolder(this);
    {
        std::lock_guard lock(m_mediaMutex);
        m_store.push_back(std::move(pic));
    }
    if (const std::shared_ptr<ImportDelayer> delayer = picsDelayedAtImportDueToCombAction()) {
        delayer->add(added);
    } else {
        importedFile(added);
    }
    return added;
}

void MySingleFolder::importedFile(MySinglePic* pic) {
    std::lock_guard lock(m_mediaMutex);
    if (!m_picsImportedAndTempStoredUntilAllReady) {
        m_picsImportedAndTempStoredUntilAllReady.emplace();
    }
    m_picsImportedAndTempStoredUntilAllReady->push_back(pic);
}

std::vector<MySinglePic*> MySingleFolder::picsImportedAndTempStoredUntilAllReady() const {
    std::lock_guard lock(m_mediaMutex);
    return m_picsImportedAndTempStoredUntilAllReady.value_or(std::vector<MySinglePic*>());
}

std::vector<MySinglePic*> MySingleFolder::allImportRelevantFiles() const {
    std::vector<MySinglePic*> all = sfPicDetails_fullArray();
    if (const std::shared_ptr<ImportDelayer> delayer = picsDelayedAtImportDueToCombAction()) {
        // The delayer holds the items of every folder of its drop; only this folder's are its own.
        for (MySinglePic* pic : delayer->pics()) {
            if (pic->spSingleRealFolder() == this) {
                all.push_back(pic);
            }
        }
    }
    const std::vector<MySinglePic*> waiting = picsImportedAndTempStoredUntilAllReady();
    all.insert(all.end(), waiting.cbegin(), waiting.cend());
    return all;
}

bool MySingleFolder::isSubfolderImportEnabledEvenTemp() const {
    const QVariantMap request = keyStatesAtImport();
    if (request.contains(ImportRequest::kIsSubFolderAutoImportEnabled)) {
        return request.value(ImportRequest::kIsSubFolderAutoImportEnabled).toBool();
    }
    if (request.value(ImportRequest::kIsLKeyDown).toBool()) {
        return true;
    }
    return m_hub.userDefaults().boolForKey(ImportRequest::kIsSubFolderAutoImportEnabled);
}

void MySingleFolder::addErrorID(ActionErrorId errorId, const QString& path) {
    QStringList ImportErrors::*list = nullptr;
    switch (errorId) {
    case ActionErrorId::ImportFirstList:
        list = &ImportErrors::errorOne;
        break;
    case ActionErrorId::ImportSidecarAmbiguous:
        list = &ImportErrors::unattachedSidecars;
        break;
    case ActionErrorId::ImportSidecarOrphan:
        list = &ImportErrors::unmatchedSidecars;
        break;
    default:
        return;
    }
    std::lock_guard lock(m_importErrorsMutex);
    if (!m_importErrors) {
        m_importErrors.emplace();
    }
    ((*m_importErrors).*list).append(path);
}

std::optional<MySingleFolder::ImportErrors> MySingleFolder::importErrors() const {
    std::lock_guard lock(m_importErrorsMutex);
    return m_importErrors;
}

void MySingleFolder::clearImportErrors() {
    std::lock_guard lock(m_importErrorsMutex);
    m_importErrors.reset();
}

void MySingleFolder::possiblyFixFinderDateForPic(MySinglePic& pic) {
    const QVariantList perImport = perImportImportOptions();
    const bool wanted =
        !perImport.isEmpty() && perImport.first().toMap().value(ImportRequest::kFixFinderDateOnImport).toBool();
    if (!wanted || isEXIFIgnored()) {
        return;
    }
    // Dated by a field of its own whose stamp holds a local time.
    const DateSource type = pic.spType();
    if (!(dateSource::isStillTagDated(type) || type == DateSource::AviDate || dateSource::isMovieHeaderDated(type) ||
          dateSource::hasMdtaDate(type))) {
        return;
    }
    const auto clean = [](const MySinglePic& item) {
        return item.zones().dstDivergenceState().none() && item.zones().dstAmbiguityAtImportState().none();
    };
    const MySinglePic* partner = pic.bundleMasterImage() ? pic.bundleMasterImage() : pic.bundleDependentImage();
    const bool partnerClean = !partner || (clean(*partner) && !partner->changeStates().hasMajorDateDifference() &&
                                           !partner->zones().hasMinorDateDifference());
    bool fix = clean(pic) && !pic.changeStates().hasMajorDateDifference() && partnerClean;
    if (!fix && clean(pic) && pic.changeStates().hasMajorDateDifference()) {
        const bool offsetsKnown =
            (!pic.changeStates().sourceOffsetExifData().isNull() || pic.recheck().isSourceDateXmpTZ()) &&
            (!pic.dates().exifDateTimeDigitizedOLD() || !pic.changeStates().digiOffsetExifData().isNull() ||
             pic.recheck().isDigiDateXmpTZ()) &&
            (!pic.dates().tiffDateTimeOLD() || !pic.changeStates().modOffsetExifData().isNull() ||
             pic.recheck().isModDateXmpTZ());
        fix = pic.spType() == DateSource::MovieMetadata || offsetsKnown;
    }
    if (fix) {
        pic.fileRefresh().fixFinderDateOnImport();
    }
}

std::optional<QString> MySingleFolder::typeStringForImageAtPath(const QString& path, FileFormat& newFileFormatType) {
    const std::optional<MediaTypeSniffer::Kind> kind = MediaTypeSniffer::imageKindAtPath(path);
    if (!kind) {
        return std::nullopt;
    }
    newFileFormatType = kind->fileFormatType;
    return kind->typeString;
}

// --- Progress ----------------------------------------------------------------------------------------------------

void MySingleFolder::sendSetupProgressBarMessage(int64_t maximum) {
    m_pendingProgressUnits.store(0);
    platform::NotificationCenter::main().post(kSetupProgressBar, static_cast<MediaFolder*>(this),
                                              {{QStringLiteral("maximum"), QVariant::fromValue<qint64>(maximum)}});
}

void MySingleFolder::sendAdvanceProgressBarUnits(int64_t units) {
    // Advances from the operations come in bursts: they are added up and posted together in one main-thread pass.
    if (m_pendingProgressUnits.fetch_add(units) != 0) {
        return;
    }
    // The folder may be closed before the main thread comes to it: then there is nothing to advance.
    platform::runOnMainThread(
        [watch = m_lifetime.watcher(), this] {
            watch.runIfAlive([this] {
                const int64_t pending = m_pendingProgressUnits.exchange(0);
                if (pending > 0) {
                    platform::NotificationCenter::main().post(
                        kAdvanceProgressBar, static_cast<MediaFolder*>(this),
                        {{QStringLiteral("units"), QVariant::fromValue<qint64>(pending)}});
                }
            });
        },
        false);
}

void MySingleFolder::sendClearProgressBarMessage() {
    // Advances still on their way are posted first.
    if (const int64_t pending = m_pendingProgressUnits.exchange(0); pending > 0) {
        platform::NotificationCenter::main().post(kAdvanceProgressBar, static_cast<MediaFolder*>(this),
                                                  {{QStringLiteral("units"), QVariant::fromValue<qint64>(pending)}});
    }
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    center.post(kClearProgressBar, static_cast<MediaFolder*>(this));
    center.post(kFolderDataChanged);
}
