#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemZones.h"
#include "media/item/ItemLivePhotoTimes.h"

#include "media/item/ItemDisplayStrings.h"
#include "media/item/ItemImageValues.h"
#include "media/item/ItemRenameState.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemMovie.h"
#include "media/item/ItemCurrentImage.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemLocationSave.h"
#include "media/item/ItemFileRefresh.h"
#include "media/item/ItemNewDates.h"
#include "media/item/ItemXmpWriting.h"

#include "media/AppHub.h"
#include "media/MediaFolder.h"
#include "media/MyFullScreenSimpleCache.h"
#include "media/readers/TimestampCodecs.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/CivilTime.h"
#include "platform/FileNames.h"
#include "platform/LocalizedStandardCompare.h"
#include "platform/UserDefaults.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringBuilder>
#include <QtCore/QMimeDatabase>

#include <algorithm>
#include <cmath>

namespace {

std::atomic<uint32_t> g_nextSessionUniqueId{1};

// The extension of a file name: what follows its last dot. A name whose only dot leads it (".xmp") is a
// hidden file without extension.
QString pathExtension(const QString& name) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= slash + 1) {
        return {};
    }
    return name.mid(dot + 1);
}

QString deletingPathExtension(const QString& name) {
    const QString extension = pathExtension(name);
    return extension.isEmpty() ? name : name.left(name.size() - extension.size() - 1);
}

QString appendingPathComponent(const QString& path, const QString& component) {
    if (path.isEmpty()) {
        return component;
    }
    // Built in one allocation.
    if (path.endsWith(u'/')) {
        return QString(path % component);
    }
    return QString(path % u'/' % component);
}

QString lastPathComponent(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

// The order a file browser lists names in: case-insensitive, digits compared as numbers.
void sortLikeFileBrowser(QStringList& names) {
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return platform::localizedStandardCompare(a, b) < 0; });
}

bool isXmp(const QString& extension) { return extension.compare(u"xmp", Qt::CaseInsensitive) == 0; }

// A date as the platform describes it: "2021-07-04 10:30:00 +0000"; "(null)" for none.
QString dateDescription(platform::OptionalDate date) {
    if (!date) {
        return QStringLiteral("(null)");
    }
    const auto c = platform::civil::civilFromSeconds(static_cast<int64_t>(std::floor(date->secondsSince1970())));
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d +0000", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

}   // namespace

MySinglePic::MySinglePic(const QString& name, MediaFolder& folder, DateSource type, platform::OptionalDate date,
                         const QImage& thumb)
    : MySinglePic(folder.appHub(), name, type, date, thumb) {
    m_spSingleFolder.store(&folder, std::memory_order_release);
}

MySinglePic::MySinglePic(AppHub& hub, const QString& name, DateSource type, platform::OptionalDate date,
                         const QImage& thumb)
    : m_spType(type), m_hub(hub), m_spName(name) {
    m_record = std::make_unique<ItemRecord>();
    m_livePhotoTimes = std::make_unique<ItemLivePhotoTimes>(*this);
    m_verification = std::make_unique<ItemVerification>(*this);
    m_changeStates = std::make_unique<ItemChangeStates>(*this);
    m_dates = std::make_unique<ItemDates>(*this);
    m_zones = std::make_unique<ItemZones>(*this);
    m_thumbs = std::make_unique<ItemThumbs>(*this);
    m_displayStrings = std::make_unique<ItemDisplayStrings>(*this);
    m_renameState = std::make_unique<ItemRenameState>(*this);
    m_dates->setSpDateTimeOriginal(date);
    setSpNameAtImport(name);
    if (!thumb.isNull()) {
        m_thumbs->setSpThumb(thumb);
    }
}

MySinglePic::~MySinglePic() {
    // The item takes its own thumbnail entry with it, from the service that holds it (the eviction handling ignores
    // that). An item that never had an entry, or whose service is gone (the program's end), reaches no service: a
    // destructor makes none.
    m_thumbs->removeEntryAsItemGoes();
    if (MySinglePic* dependent = bundleDependentImage()) {
        MySinglePic* self = this;
        dependent->m_bundleMasterImage.compare_exchange_strong(self, nullptr);
    }
    if (MySinglePic* master = bundleMasterImage()) {
        MySinglePic* self = this;
        master->m_bundleDependentImage.compare_exchange_strong(self, nullptr);
    }
}

MySinglePic* MySinglePic::bundleGroupedImage() const {
    MySinglePic* dependent = bundleDependentImage();
    return dependent ? dependent : bundleMasterImage();
}

bool MySinglePic::hasUiRelevantChange() const {
    const auto changed = [](const MySinglePic& pic) {
        return pic.changeStates().isThisTimeUnsaved() || pic.changeStates().hasLocationChange();
    };
    const MySinglePic* dependent = bundleDependentImage();
    return changed(*this) || (dependent && changed(*dependent));
}

// The parts that keep nothing but the item. A const item gives a const part: its const queries only.
ItemIntake MySinglePic::intake() { return ItemIntake(*this); }
const ItemIntake MySinglePic::intake() const { return ItemIntake(const_cast<MySinglePic&>(*this)); }
ItemRecheck MySinglePic::recheck() { return ItemRecheck(*this); }
const ItemRecheck MySinglePic::recheck() const { return ItemRecheck(const_cast<MySinglePic&>(*this)); }
ItemImageValues MySinglePic::imageValues() { return ItemImageValues(*this); }
ItemNewDates MySinglePic::newDates() { return ItemNewDates(*this); }
const ItemNewDates MySinglePic::newDates() const { return ItemNewDates(const_cast<MySinglePic&>(*this)); }
ItemXmpWriting MySinglePic::xmpWriting() { return ItemXmpWriting(*this); }
const ItemXmpWriting MySinglePic::xmpWriting() const { return ItemXmpWriting(const_cast<MySinglePic&>(*this)); }
ItemFileRefresh MySinglePic::fileRefresh() { return ItemFileRefresh(*this); }
const ItemFileRefresh MySinglePic::fileRefresh() const { return ItemFileRefresh(const_cast<MySinglePic&>(*this)); }
ItemLocationSave MySinglePic::locationSave() { return ItemLocationSave(*this); }
const ItemLocationSave MySinglePic::locationSave() const { return ItemLocationSave(const_cast<MySinglePic&>(*this)); }
ItemInPlaceSave MySinglePic::inPlaceSave() { return ItemInPlaceSave(*this); }
const ItemInPlaceSave MySinglePic::inPlaceSave() const { return ItemInPlaceSave(const_cast<MySinglePic&>(*this)); }
ItemCurrentImage MySinglePic::currentImage() { return ItemCurrentImage(*this); }
const ItemCurrentImage MySinglePic::currentImage() const { return ItemCurrentImage(const_cast<MySinglePic&>(*this)); }
ItemMovie MySinglePic::movie() { return ItemMovie(*this); }
const ItemMovie MySinglePic::movie() const { return ItemMovie(const_cast<MySinglePic&>(*this)); }

uint32_t MySinglePic::nextSessionUniqueId() { return g_nextSessionUniqueId.fetch_add(1, std::memory_order_relaxed); }

uint64_t MySinglePic::fileSize() const { return record().picAttributeForKey(AttributeKey::kFileSize).toULongLong(); }

// --- Identity -----------------------------------------------------------------------------------------

QString MySinglePic::uniqueString() const { return QString::number(sessionUniqueId()); }

QString MySinglePic::uniqueStringWithAddon(int64_t addon) const {
    if (!isSpecDone() && (pivImageWidth() == 0 || pivImageHeight() == 0)) {
        return kNoCachedImagePossibleKey;
    }
    return QStringLiteral("%1_%2").arg(sessionUniqueId()).arg(addon == 0 ? speccedPreviewType() : addon);
}

QString MySinglePic::description() const {
    return QStringLiteral("%1 - %2").arg(spName(), dateDescription(dates().spDateTimeOriginal()));
}

// --- Names and paths ----------------------------------------------------------------------------------

void MySinglePic::setSpName(const QString& name) {
    m_spName.store(name);
    if (MySinglePic* dependent = bundleDependentImage()) {
        const QString extension = pathExtension(dependent->spName());
        const QString base = deletingPathExtension(name);
        dependent->setSpName(extension.isEmpty() ? base : base + u'.' + extension);
    }
}

QString MySinglePic::spBaseName() const { return deletingPathExtension(spName()); }

QString MySinglePic::spPath() const {
    const MediaFolder* folder = spSingleRealFolder();
    return appendingPathComponent(folder ? folder->sfFolderPath() : QString(), spName());
}

// A name's bytes that are not valid UTF-8 show as replacement characters (platform/FileNames.h).
QString MySinglePic::spDisplayName() const { return platform::displayFileName(spName()).replace(u':', u'/'); }

QString MySinglePic::spSortNameCachedErrorOrReal() const {
    const QString itemPart =
        hasRenameError() != 0 ? renameState().cachedTargetName().replace(u':', u'/') : spDisplayName();
    const MediaFolder* folder = spSingleRealFolder();
    if (folder && folder->modifyImportBecauseOfCommand() > 2 &&
        appHub().userDefaults().boolForKey(QStringLiteral("isSlideshowOnlyAltMode"))) {
        return QStringLiteral("%1/%2").arg(folder->sfFolder().replace(u':', u'/'), itemPart);
    }
    return itemPart;
}

bool MySinglePic::isSearchResult() const {
    const QString search = appHub().activeSearchStringImages();
    // An empty search text occurs nowhere, as with the platform's substring search.
    return !search.isEmpty() && spDisplayName().contains(search, Qt::CaseInsensitive);
}

// --- Sidecars -----------------------------------------------------------------------------------------

void MySinglePic::addSidecarExtension(const QString& extension) {
    if (MySinglePic* master = bundleMasterImage(); master && isXmp(extension)) {
        master->addSidecarExtension(extension);
        setSpSidecarExtensions({mediaItem::kXmpMasterMarker});
        return;
    }
    m_spSidecarExtensions.update([&extension](QStringList& list) {
        const bool known = std::any_of(list.cbegin(), list.cend(), [&extension](const QString& listed) {
            return listed.compare(extension, Qt::CaseInsensitive) == 0;
        });
        if (!known) {
            list.append(extension);
            sortLikeFileBrowser(list);
        }
    });
}

void MySinglePic::removeXmpSidecarExtension() {
    m_spSidecarExtensions.update([](QStringList& list) {
        const auto found = std::find_if(list.begin(), list.end(), isXmp);
        if (found != list.end()) {
            list.erase(found);
        }
    });
}

QString MySinglePic::spXMPPath() const {
    const QStringList own = spSidecarExtensions();
    if (own.isEmpty()) {
        return {};
    }
    QStringList searched = own;
    if (const MySinglePic* master = bundleMasterImage()) {
        if (own.first() != mediaItem::kXmpMasterMarker) {
            return {};
        }
        searched = master->spSidecarExtensions();
    } else if (const MySinglePic* dependent = bundleDependentImage()) {
        const QStringList dependents = dependent->spSidecarExtensions();
        if (!dependents.isEmpty() && dependents.first() == mediaItem::kXmpMasterMarker) {
            return {};
        }
    }
    const auto xmp = std::find_if(searched.cbegin(), searched.cend(), isXmp);
    if (xmp == searched.cend()) {
        return {};
    }
    return deletingPathExtension(spPath()) + u'.' + *xmp;
}

QStringList MySinglePic::spSidecarPaths() const {
    const QStringList extensions = spSidecarExtensions();
    if (extensions.isEmpty()) {
        return {};
    }
    if (const MySinglePic* dependent = bundleDependentImage(); dependent && extensions.size() == 1) {
        return {dependent->spPath()};
    }
    if (bundleMasterImage() && extensions.first() == mediaItem::kXmpMasterMarker) {
        const QString xmpPath = spXMPPath();
        return xmpPath.isNull() ? QStringList() : QStringList{xmpPath};
    }
    const QString base = deletingPathExtension(spPath());
    QStringList paths;
    for (const QString& extension : extensions) {
        paths.append(base + u'.' + extension);
    }
    return paths;
}

QStringList MySinglePic::spSidecarFiles() const {
    const QStringList extensions = spSidecarExtensions();
    if (extensions.isEmpty()) {
        return {};
    }
    if (const MySinglePic* dependent = bundleDependentImage(); dependent && extensions.size() == 1) {
        return {dependent->spName()};
    }
    if (bundleMasterImage() && extensions.first() == mediaItem::kXmpMasterMarker) {
        const QString xmpPath = spXMPPath();
        return xmpPath.isNull() ? QStringList() : QStringList{lastPathComponent(xmpPath)};
    }
    const QString base = spBaseName();
    QStringList files;
    for (const QString& extension : extensions) {
        files.append(base + u'.' + extension);
    }
    return files;
}

// --- Folder -------------------------------------------------------------------------------------------

MediaFolder* MySinglePic::spSingleFolder() const {
    MediaFolder* own = spSingleRealFolder();
    MediaFolder* selected = appHub().selectedFolder();
    if (selected && own && selected->isCompound()) {
        const std::vector<MediaFolder*> members = selected->folders();
        if (std::find(members.cbegin(), members.cend(), own) != members.cend()) {
            return selected;
        }
    }
    return own;
}

platform::TimeZone MySinglePic::sourceTimeZone() const {
    const MediaFolder* folder = spSingleRealFolder();
    return folder ? folder->sourceTimeZoneForPic(*this) : platform::TimeZone::system();
}

platform::TimeZone MySinglePic::targetTimeZone() const {
    const MediaFolder* folder = spSingleRealFolder();
    return folder ? folder->targetTimeZoneForPic(*this) : platform::TimeZone::system();
}

int64_t MySinglePic::spCategory() const {
    MediaFolder* folder = spSingleFolder();
    if (!folder) {
        return 0;
    }
    const std::vector<MediaFolder*> members = folder->folders();
    return members.empty() || !members.front() ? 0 : members.front()->folderSortGeneral();
}

// --- Kinds --------------------------------------------------------------------------------------------

bool MySinglePic::isMovie() const { return dateSource::isMovie(spType()); }

bool MySinglePic::isQtMovie() const { return dateSource::isQtMovie(spType()); }

bool MySinglePic::isNullerFile() const { return dateSource::isNullerFile(spType()); }

bool MySinglePic::hasImportOptionChanges() const { return dateSource::hasImportOptionChanges(spType()); }

bool MySinglePic::isPreferringFileDate() const { return dateSource::isPreferringFileDate(spType()); }

bool MySinglePic::isMetadataIgnored() const { return dateSource::isMetadataIgnored(spType()); }

// --- Movies -------------------------------------------------------------------------------------------

bool MySinglePic::hasUnsavedMovieChapter() const {
    const QVariantMap positions = movPositions();
    // A position without "isSaved" counts as unsaved.
    return std::any_of(positions.cbegin(), positions.cend(), [](const QVariant& position) {
        return !position.toMap().value(QStringLiteral("isSaved")).toBool();
    });
}

QTMovLocDataMeasure2 MySinglePic::needsLocRounding() const {
    QTMovLocDataMeasure2 measure;
    if (!isMovie() || !relevantSidecarInfos().isEmpty()) {
        return measure;
    }
    const QVariantList locations = record().picAttributeForKey(QStringLiteral("qtLocations")).toList();
    if (locations.isEmpty()) {
        return measure;
    }
    const QVariantMap first = locations.first().toMap();
    const int64_t frac1 = first.value(QStringLiteral("frac1")).toLongLong();
    const int64_t frac2 = first.value(QStringLiteral("frac2")).toLongLong();
    if (frac1 < 5 || frac2 < 5) {
        measure.frac1 = frac1;
        measure.frac2 = frac2;
    }
    return measure;
}

platform::Bytes MySinglePic::qTMetaDateData() const {
    return record().picAttributeForKey(QStringLiteral("QTMetaDateData")).toByteArray();
}

QString MySinglePic::qTMetaDateString() const {
    const platform::Bytes data = qTMetaDateData();
    return data.isNull() ? QString() : TimestampCodecs::stringFromUnterminatedStringData(data);
}

void MySinglePic::transformToLivePhotoMovie() {
    const QString stamp = qTMetaDateString();
    if (stamp.isNull()) {
        return;
    }
    // A stamp that does not read as a date leaves the movie dated by its header.
    const platform::OptionalDate metaDate = TimestampCodecs::dateFromMDTATimeStamp(stamp);
    if (!dateSource::hasMdtaDate(spType()) && metaDate) {
        dates().setSpDateTimeOriginal(metaDate);
        const MediaFolder* folder = spSingleRealFolder();
        if (dates().tiffDateTimeOLD() && folder && folder->isQuicktimeMVHDTimezoneCorrectionEnabled()) {
            const platform::Bytes data = record().picAttributeForKey(QStringLiteral("QTMvhdModDateData")).toByteArray();
            if (const platform::OptionalDate modified =
                    TimestampCodecs::finalDateFromMVHDData(data, false, folder->sourceTimeZoneForPic(*this))) {
                dates().setTiffDateTimeOLD(modified);
            }
        }
        setSpType(DateSource::MovieMetadata);
    }
    dates().setExifDateTimeOriginalOLD(dates().spDateTimeOriginal());
    dates().setExifDateTimeDigitizedOLD(std::nullopt);
}

// --- Change bits, type string, preview type, indexes ---------------------------------------------------

void MySinglePic::setActiveChangeType(uint64_t type) {
    if (m_activeChangeType.load(std::memory_order_relaxed) != type) {
        appHub().markForUnsavedStateRefresh();
    }
    m_activeChangeType.store(type, std::memory_order_relaxed);
}

void MySinglePic::fillTypeString() {
    if (!typeString().isNull()) {
        return;
    }
    const QString path = spPath();
    if (!QFileInfo::exists(path)) {
        return;
    }
    setTypeString(QMimeDatabase().mimeTypeForFile(path).name());
}

int64_t MySinglePic::speccedPreviewType() const {
    const bool movie = isMovie();
    if (!movie && !isSpecDone()) {
        return 2;
    }
    const AppHub& hub = appHub();
    const platform::UserDefaults& defaults = hub.userDefaults();
    int64_t preview = defaults.integerForKey(QStringLiteral("previewType"));
    if (movie && preview == 1) {
        preview = 2;
    }
    const ForcedPreview forced = forcedPreviewMode();
    const int64_t chosen =
        preview < 3 && forcedPreview::isForced(forced) ? forcedPreview::previewType(forced) : preview;
    if (!defaults.boolForKey(QStringLiteral("useCamSpecificDisplayValues"))) {
        return chosen;
    }
    const QString makeModel = pivMakeModel();
    const QString extension = pathExtension(spName()).toUpper();
    for (const QVariant& value : hub.specValues()) {
        const QVariantMap record = value.toMap();
        if (record.value(QStringLiteral("cam")).toString() != makeModel ||
            record.value(QStringLiteral("extension")).toString() != extension) {
            continue;
        }
        switch (record.value(QStringLiteral("tag")).toLongLong()) {
        case 2:
            return forcedPreview::isForced(forced) ? forcedPreview::previewType(forced) : 2;
        case 1:
            return 3;
        case 0:
            return forcedPreview::isForced(forced) ? forcedPreview::previewType(forced) : 1;
        default:
            return chosen;
        }
    }
    return chosen;
}

void MySinglePic::updateIndicesInFolder() {
    MediaFolder* folder = spSingleRealFolder();
    if (!folder) {
        return;
    }
    const int64_t counter = folder->imageCounter();
    setIndexInFolder_full(counter);
    setIndexInFolder_filtered(counter);
    folder->setImageCounter(counter + 1);
}

void MySinglePic::updateIndexInFolder_filtered() {
    MediaFolder* folder = spSingleRealFolder();
    if (!folder) {
        return;
    }
    const int64_t counter = folder->imageCounter();
    setIndexInFolder_filtered(counter);
    folder->setImageCounter(counter + 1);
}

QString MySinglePic::pivMakeModel() const {
    const QString makeModel = m_pivMakeModel.load();
    return makeModel.isNull() ? QStringLiteral("-") : makeModel;
}
