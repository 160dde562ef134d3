#include "folders/MySingleFolder.h"

#include "folders/FreedesktopTrash.h"
#include "folders/import/MediaFileImport.h"
#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemZones.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/FileNames.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/OperationQueue.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QHash>

#include <algorithm>
#include <cmath>
#include <limits>

#include <unistd.h>

namespace {

using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;

using notifications::kChangedImageCountOfLocationActiveFolder;
using notifications::kFolderMediaTypesStateChanged;
using notifications::kManualSelectionChanged;
// The folder rows show each folder's first and last dates: they are drawn anew when a recount moved them.
using notifications::kFolderFirstOrLastDateChanged;

// File format codes by lower-case extension, as the type of each extension conforms to the image and movie types:
// "hif" is HEIF; every camera RAW extension is RAW, DNG-based ones (GoPro's "gpr") included; "m4v" is an MPEG-4 movie
// (its header is read as MPEG-4); "mts", "m2ts" and "3gp" are other movies (no QuickTime or MPEG-4 header is read for
// them, so the AVI date or the file's creation date dates them).
const QHash<QString, FileFormat>& fileFormatTable() {
    static const QHash<QString, FileFormat> table = [] {
        struct Row {
            FileFormat format;
            std::vector<const char*> extensions;
        };
        const Row rows[] = {
            // format                    extensions
            {FileFormat::kJpeg, {"jpg", "jpeg", "jpe"}},
            {FileFormat::kHeif, {"heic", "heif", "hif"}},
            {FileFormat::kRaw,
             {"3fr", "ari", "arw", "bay", "cap", "cr2", "cr3", "crw", "dcr", "dcs", "dng", "drf", "eip",
              "erf", "fff", "gpr", "iiq", "k25", "kdc", "mdc", "mef", "mos", "mrw", "nef", "nrw", "orf",
              "pef", "ptx", "pxn", "raf", "raw", "rw2", "rwl", "rwz", "sr2", "srf", "srw", "x3f"}},
            {FileFormat::kTiff, {"tif", "tiff"}},
            {FileFormat::kWebP, {"webp"}},
            {FileFormat::kPict, {"pict", "pct", "pic"}},
            {FileFormat::kGif, {"gif"}},
            {FileFormat::kPng, {"png"}},
            {FileFormat::kAvif, {"avif"}},
            {FileFormat::kQuickTimeMovie, {"mov", "qt"}},
            {FileFormat::kMpeg4Movie, {"mp4", "m4v"}},
            {FileFormat::kOtherMovie,
             {"avi", "mts", "m2ts", "m2t", "ts",  "3gp", "3g2", "mkv", "webm", "mpg", "mpeg", "mpe", "m1v",
              "m2v", "vob", "mod",  "tod", "wmv", "asf", "flv", "f4v", "ogv",  "dv",  "divx", "mxf"}},
        };
        QHash<QString, FileFormat> byExtension;
        for (const Row& row : rows) {
            for (const char* extension : row.extensions) {
                byExtension.insert(QString::fromLatin1(extension), row.format);
            }
        }
        return byExtension;
    }();
    return table;
}

// The extension of a file name: what follows its last dot; a name whose only dot leads it has none.
QString pathExtension(const QString& name) {
    const qsizetype slash = name.lastIndexOf(u'/');
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot <= slash + 1 ? QString() : name.mid(dot + 1);
}

bool isXmpExtension(const QString& extension) { return extension.compare(u"xmp", Qt::CaseInsensitive) == 0; }

// Leading whitespace skipped, then an optional sign and digits; nothing readable counts as 0. Values beyond
// 32 bits stop at the nearest limit, as the platform's integer value of a text does.
int32_t leadingInt32(const QString& text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    qsizetype i = 0;
    bool negative = false;
    if (i < bytes.size() && (bytes[i] == '+' || bytes[i] == '-')) {
        negative = bytes[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < bytes.size() && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        value = std::min<int64_t>(value * 10 + (bytes[i] - '0'), int64_t(std::numeric_limits<int32_t>::max()) + 1);
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The leading decimal number of a text (sign, digits, fraction, exponent); nothing readable counts as 0.
double leadingDouble(const QString& text) {
    const QByteArray bytes = text.trimmed().toLatin1();
    qsizetype end = 0;
    const auto digits = [&bytes, &end] {
        const qsizetype start = end;
        while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') {
            ++end;
        }
        return end > start;
    };
    if (end < bytes.size() && (bytes[end] == '+' || bytes[end] == '-')) {
        ++end;
    }
    bool any = digits();
    if (end < bytes.size() && bytes[end] == '.') {
        ++end;
        any = digits() || any;
    }
    if (!any) {
        return 0.0;
    }
    if (end < bytes.size() && (bytes[end] == 'e' || bytes[end] == 'E')) {
        const qsizetype mantissaEnd = end;
        ++end;
        if (end < bytes.size() && (bytes[end] == '+' || bytes[end] == '-')) {
            ++end;
        }
        if (!digits()) {
            end = mantissaEnd;
        }
    }
    return std::strtod(bytes.left(end).constData(), nullptr);
}

// The largest shift in whole seconds that 64 bits hold exactly as a double (2^63 - 1024): a shift is split
// into days, hours, minutes and seconds in integers, so its magnitude must convert without overflow.
constexpr double kLargestShiftSeconds = 9223372036854774784.0;

// A shift in seconds as the record keeps it: not a number and the infinities are no shift, and a magnitude
// beyond 64-bit whole seconds is held at the largest one, so that the texts can always describe it.
double storableShift(double seconds) {
    if (!std::isfinite(seconds)) {
        return 0.0;
    }
    return std::clamp(seconds, -kLargestShiftSeconds, kLargestShiftSeconds);
}

MySingleFolder::DateModifications dateModificationsRecord(const QString& direction, const QString& days,
                                                          const QString& hours, const QString& minutes,
                                                          const QString& seconds) {
    return {{MySingleFolder::kDmDirection, direction},
            {MySingleFolder::kDmDays, days},
            {MySingleFolder::kDmHours, hours},
            {MySingleFolder::kDmMinutes, minutes},
            {MySingleFolder::kDmSeconds, seconds}};
}

MySingleFolder::DateModifications noDateModifications() {
    const QString zero = QStringLiteral("0");
    return dateModificationsRecord(QStringLiteral("+"), zero, zero, zero, zero);
}

// An item moved into a folder that ignores metadata shows no metadata date until it is imported again.
void stripMetadataDates(MySinglePic& pic) {
    pic.dates().setSpDateTimeOriginal(Date::distantPast());
    pic.dates().setExifDateTimeOriginalOLD(std::nullopt);
    pic.dates().setExifDateTimeOriginalNEW(std::nullopt);
    pic.dates().setExifDateTimeDigitizedOLD(std::nullopt);
    pic.dates().setExifDateTimeDigitizedNEW(std::nullopt);
    pic.dates().setTiffDateTimeOLD(std::nullopt);
    pic.dates().setTiffDateTimeNEW(std::nullopt);
    pic.dates().setFileCreationDateOLD(std::nullopt);
    pic.dates().setFileCreationDateNEW(std::nullopt);
    pic.dates().setFileModificationDateOLD(std::nullopt);
    pic.dates().setFileModificationDateNEW(std::nullopt);
    pic.setTiffHeaderStartOffset(MySinglePic::kNoTiffHeader);
    pic.zones().setHasMinorDateDifference(false);
    pic.zones().setMajorDateDifferenceType({});
    pic.zones().setDstDivergenceState({});
    pic.zones().setDstAmbiguityAtExportState({});
    pic.zones().setDstAmbiguityAtImportState({});
    pic.dates().setSpGpsUTCDate(std::nullopt);
    pic.dates().setIsCreaXmp(false);
    pic.dates().setIsDigiXmp(false);
    pic.dates().setIsModiXmp(false);
    pic.dates().setIsGpsXmp(false);
    pic.cleanInternalAttributesWhenChangingToSlideshowMode();
    if (dateSource::isMovie(pic.spType()) || pic.spType() == DateSource::StillMetadataIgnored) {
        pic.setSpType(DateSource::MovieMetadataIgnored);
        pic.setPivMakeModel(QStringLiteral("-"));
    } else {
        pic.setSpType(DateSource::StillMetadataIgnored);
    }
}

MySingleFolder::DependentKind kindOfDependent(const MySinglePic& dependent) {
    // Date source types from 14 on are movies: the movie half of a Live Photo.
    return !dateSource::isMovie(dependent.spType()) ? MySingleFolder::DependentKind::RawAndJpg
                                                    : MySingleFolder::DependentKind::LivePhoto;
}

// --- Zone resolution over snapshots of the two maps ---

std::optional<TimeZone> zoneForName(const QString& name) {
    if (name.isNull() || name == FolderZoneMap::kSystem) {
        return TimeZone::system();
    }
    return folder_zones::zoneNamed(name);
}

const MySinglePic& groupSubject(const MySinglePic& pic) {
    const MySinglePic* master = pic.bundleMasterImage();
    return master ? *master : pic;
}

std::optional<TimeZone> resolveSource(const MySinglePic& pic, const std::optional<FolderZoneMap>& source) {
    if (folder_zones::isMissingOrEmpty(source)) {
        return TimeZone::system();
    }
    return zoneForName(source->nameForPic(groupSubject(pic)));
}

std::optional<TimeZone> resolveTarget(const MySinglePic& pic, const std::optional<FolderZoneMap>& source,
                                      const std::optional<FolderZoneMap>& target,
                                      const std::optional<TimeZone>& knownSourceZone) {
    if (folder_zones::isMissingOrEmpty(source) && folder_zones::isMissingOrEmpty(target)) {
        return TimeZone::system();
    }
    const MySinglePic& subject = groupSubject(pic);
    const auto keptInSource = [&] { return knownSourceZone ? knownSourceZone : resolveSource(subject, source); };
    const QString own = target ? target->ownNameForPic(subject) : QString();
    if (own == FolderZoneMap::kUnchangedLeft) {
        return keptInSource();
    }
    QString name = own.isNull() && target ? target->defaultName() : own;
    if (name == FolderZoneMap::kUnchangedLeftFolder) {
        name = source ? source->defaultName() : QString();
    }
    if (name == FolderZoneMap::kUnchanged) {
        return keptInSource();
    }
    return zoneForName(name);
}

std::optional<FolderZoneMap> mapFromProvider(const std::optional<FolderZoneMap>& provided, const QString& ownDefault) {
    if (!provided || provided->defaultName() != FolderZoneMap::kMultiple) {
        return provided;
    }
    FolderZoneMap merged = *provided;
    merged.setDefaultName(ownDefault);
    return merged;
}

FolderZoneMap& ensureMap(std::optional<FolderZoneMap>& map) {
    if (!map) {
        map.emplace();
    }
    return *map;
}

QString ownName(const std::optional<FolderZoneMap>& map, const MySinglePic& pic) {
    return map ? map->ownNameForPic(pic) : QString();
}

QString defaultNameOf(const std::optional<FolderZoneMap>& map) { return map ? map->defaultName() : QString(); }

// A side without a name is pinned as "_SYSTEM", which is what the missing name resolves to.
QString nameOrSystem(const QString& name) { return name.isNull() ? FolderZoneMap::kSystem : name; }

}   // namespace

// --- Construction ---------------------------------------------------------------------------------------

MySingleFolder::MySingleFolder(AppHub& hub, const QString& path, bool singleMode)
    : m_hub(hub), m_hubLifetime(hub.lifetime()), m_lastKnownFolderPath(path), m_sfFolder(displayNameOfPath(path)),
      m_dateModifications(noDateModifications()), m_sfEditMode(singleMode ? EditMode::SingleItem : EditMode::Folder) {
    setSfFolderPath(path);
}

MySingleFolder::~MySingleFolder() {
    m_lifetime.end();   // work queued on the main thread no longer reaches the folder
    // Undo steps capture the folder and its items; none may run once they are gone.
    // A hub already gone took its undo manager along.
    m_hubLifetime.runIfAlive([this] {
        if (platform::UndoManager* undo = m_hub.uManager()) {
            undo->removeAllActions(this);
            for (const auto& pic : m_store) {
                undo->removeAllActions(pic.get());
            }
        }
    });
}

// --- Where the folder is ----------------------------------------------------------------------------------

QString MySingleFolder::displayNameOfPath(const QString& path) {
    if (path.isEmpty()) {
        return {};
    }
    const QString clean = platform::displayFileName(QDir::cleanPath(path));
    return clean == QStringLiteral("/") ? clean : clean.mid(clean.lastIndexOf(u'/') + 1);
}

QString MySingleFolder::sfFolderPath() const {
    std::lock_guard lock(m_pathMutex);
    if (m_folderReference) {
        if (QString resolved = m_folderReference->resolvedPath(); !resolved.isEmpty()) {
            return resolved;
        }
    }
    return m_lastKnownFolderPath.isNull() ? QStringLiteral("") : m_lastKnownFolderPath;
}

void MySingleFolder::setSfFolderPath(const QString& path) {
    if (path.isNull()) {
        return;
    }
    std::optional<FolderReference> reference = FolderReference::forPath(path);
    std::lock_guard lock(m_pathMutex);
    m_folderReference = std::move(reference);
    if (!path.isEmpty()) {
        m_lastKnownFolderPath = path;
    }
}

QString MySingleFolder::sfFolder() const {
    std::lock_guard lock(m_pathMutex);
    return m_sfFolder;
}

void MySingleFolder::setSfFolder(const QString& displayName) {
    std::lock_guard lock(m_pathMutex);
    m_sfFolder = displayName;
}

QString MySingleFolder::sfLastKnownFolderPath() const {
    std::lock_guard lock(m_pathMutex);
    return m_lastKnownFolderPath;
}

void MySingleFolder::setSfLastKnownFolderPath(const QString& path) {
    std::lock_guard lock(m_pathMutex);
    m_lastKnownFolderPath = path;
}

std::optional<FolderReference> MySingleFolder::sfFolderReference() const {
    std::lock_guard lock(m_pathMutex);
    return m_folderReference;
}

void MySingleFolder::setSfFolderReference(std::optional<FolderReference> reference) {
    std::lock_guard lock(m_pathMutex);
    m_folderReference = std::move(reference);
}

void MySingleFolder::updateFolder() {
    if (isDisconnected()) {
        return;
    }
    std::lock_guard lock(m_pathMutex);
    const QString resolved = m_folderReference ? m_folderReference->resolvedPath() : QString();
    if (!resolved.isEmpty()) {
        m_sfFolder = displayNameOfPath(resolved);
        m_lastKnownFolderPath = resolved;
    }
}

bool MySingleFolder::isWriteableCheckingTrashed(bool checkTrash) const {
    // Reaching the folder means finding the referenced directory itself, not whatever took its path.
    const std::optional<FolderReference> reference = sfFolderReference();
    const QString path = reference ? reference->resolvedPath() : QString();
    if (path.isEmpty()) {
        return false;
    }
    const QString directory = path.endsWith(u'/') ? path : path + u'/';
    if (::access(platform::encodeFileName(directory).constData(), W_OK) != 0) {
        return false;
    }
    return !(checkTrash && FreedesktopTrash::containsPath(path));
}

// --- Media ------------------------------------------------------------------------------------------------

MySinglePic* MySingleFolder::ownedPicLocked(const MySinglePic* pic) const {
    const auto found = std::find_if(m_store.cbegin(), m_store.cend(),
                                    [pic](const std::shared_ptr<MySinglePic>& owned) { return owned.get() == pic; });
    return found == m_store.cend() ? nullptr : found->get();
}

std::vector<MySinglePic*>& MySingleFolder::dependentsLocked(DependentKind kind) {
    return kind == DependentKind::RawAndJpg ? m_dependentsRawAndJPG : m_dependentsLivePhotos;
}

MySinglePic* MySingleFolder::addPic(std::shared_ptr<MySinglePic> pic) {
    if (!pic) {
        return nullptr;
    }
    MySinglePic* added = pic.get();
    added->setSpSingleFolder(this);
    std::lock_guard lock(m_mediaMutex);
    m_store.push_back(std::move(pic));
    m_fullArray.push_back(added);
    return added;
}

MySinglePic* MySingleFolder::addDependentPic(std::shared_ptr<MySinglePic> pic, DependentKind kind) {
    if (!pic) {
        return nullptr;
    }
    MySinglePic* added = pic.get();
    added->setSpSingleFolder(this);
    std::lock_guard lock(m_mediaMutex);
    m_store.push_back(std::move(pic));
    dependentsLocked(kind).push_back(added);
    return added;
}

MySingleFolder::TakenPic MySingleFolder::takePic(MySinglePic* pic) {
    TakenPic taken;
    const auto takeLocked = [this](MySinglePic* item) -> std::shared_ptr<MySinglePic> {
        const auto found =
            std::find_if(m_store.begin(), m_store.end(), [item](const auto& owned) { return owned.get() == item; });
        if (found == m_store.end()) {
            return nullptr;
        }
        std::shared_ptr<MySinglePic> owned = std::move(*found);
        m_store.erase(found);
        for (auto* list : {&m_fullArray, &m_dependentsRawAndJPG, &m_dependentsLivePhotos}) {
            list->erase(std::remove(list->begin(), list->end(), item), list->end());
        }
        if (m_quickSelection) {
            m_quickSelection->remove(item);
        }
        return owned;
    };
    {
        std::lock_guard lock(m_mediaMutex);
        taken.pic = takeLocked(pic);
        if (taken.pic) {
            if (MySinglePic* dependent = taken.pic->bundleDependentImage()) {
                taken.dependent = takeLocked(dependent);
            }
        }
    }
    if (taken.pic) {
        std::lock_guard lock(m_zonesMutex);
        for (auto* map : {&m_sourceTimeZones, &m_targetTimeZones}) {
            if (*map) {
                (*map)->forgetPic(taken.pic.get());
                (*map)->forgetPic(taken.dependent.get());
            }
        }
    }
    return taken;
}

bool MySingleFolder::ownsPic(const MySinglePic* pic) const {
    std::lock_guard lock(m_mediaMutex);
    return ownedPicLocked(pic) != nullptr;
}

void MySingleFolder::appendToFullArray(MySinglePic* pic) {
    std::lock_guard lock(m_mediaMutex);
    if (ownedPicLocked(pic) && std::find(m_fullArray.cbegin(), m_fullArray.cend(), pic) == m_fullArray.cend()) {
        m_fullArray.push_back(pic);
    }
}

void MySingleFolder::removeFromFullArray(MySinglePic* pic) {
    std::lock_guard lock(m_mediaMutex);
    m_fullArray.erase(std::remove(m_fullArray.begin(), m_fullArray.end(), pic), m_fullArray.end());
}

void MySingleFolder::addToDependents(MySinglePic* pic, DependentKind kind) {
    std::lock_guard lock(m_mediaMutex);
    std::vector<MySinglePic*>& list = dependentsLocked(kind);
    if (ownedPicLocked(pic) && std::find(list.cbegin(), list.cend(), pic) == list.cend()) {
        list.push_back(pic);
    }
}

void MySingleFolder::removeFromDependents(MySinglePic* pic, DependentKind kind) {
    std::lock_guard lock(m_mediaMutex);
    std::vector<MySinglePic*>& list = dependentsLocked(kind);
    list.erase(std::remove(list.begin(), list.end(), pic), list.end());
}

std::vector<MySinglePic*> MySingleFolder::sfPicDetails_fullArray() const {
    std::lock_guard lock(m_mediaMutex);
    return m_fullArray;
}

std::vector<MySinglePic*> MySingleFolder::bundleDependentsRawAndJPG() const {
    std::lock_guard lock(m_mediaMutex);
    return m_dependentsRawAndJPG;
}

std::vector<MySinglePic*> MySingleFolder::bundleDependentsLivePhotos() const {
    std::lock_guard lock(m_mediaMutex);
    return m_dependentsLivePhotos;
}

int64_t MySingleFolder::count() const {
    std::lock_guard lock(m_mediaMutex);
    return static_cast<int64_t>(m_fullArray.size());
}

int64_t MySingleFolder::fullMediaCount() const {
    std::lock_guard lock(m_mediaMutex);
    return static_cast<int64_t>(m_fullArray.size() + m_dependentsRawAndJPG.size() + m_dependentsLivePhotos.size());
}

MySinglePic* MySingleFolder::sfPicDetailsAtIndex(int64_t index) const {
    std::lock_guard lock(m_mediaMutex);
    return index >= 0 && index < static_cast<int64_t>(m_fullArray.size()) ? m_fullArray[index] : nullptr;
}

std::vector<MySinglePic*> MySingleFolder::sortedSfPicDetails_Full() const {
    std::vector<MySinglePic*> pics = sfPicDetails_fullArray();
    std::stable_sort(pics.begin(), pics.end(), [](const MySinglePic* a, const MySinglePic* b) {
        return a->indexInFolder_full() < b->indexInFolder_full();
    });
    return pics;
}

int64_t MySingleFolder::sfFromIndexInSource() const {
    const std::vector<MySinglePic*> pics = sortedSfPicDetails_Full();
    return pics.empty() ? -1 : pics.front()->indexInSource_full();
}

int64_t MySingleFolder::sfTillIndexInSource() const {
    const std::vector<MySinglePic*> pics = sortedSfPicDetails_Full();
    return pics.empty() ? -1 : pics.back()->indexInSource_full();
}

std::optional<QSet<MySinglePic*>> MySingleFolder::quickSelection() const {
    std::lock_guard lock(m_mediaMutex);
    return m_quickSelection;
}

void MySingleFolder::setQuickSelection(std::optional<QSet<MySinglePic*>> selection) {
    std::lock_guard lock(m_mediaMutex);
    m_quickSelection = std::move(selection);
}

void MySingleFolder::makeImage(MySinglePic& dependent, MySinglePic& master) {
    const QStringList extensions = dependent.spSidecarExtensions();
    bool hadXmp = false;
    for (const QString& extension : extensions) {
        if (extension == mediaItem::kXmpMasterMarker) {
            continue;
        }
        hadXmp = hadXmp || isXmpExtension(extension);
        master.addSidecarExtension(extension);
    }
    if (const QString own = pathExtension(dependent.spName()); !own.isEmpty()) {
        master.addSidecarExtension(own);
    }
    dependent.setSpSidecarExtensions(hadXmp ? QStringList{mediaItem::kXmpMasterMarker} : QStringList());
}

// --- Counts and first and last new dates ------------------------------------------------------------------

void MySingleFolder::sfUpdatePicsFromAndTill() {
    platform::runOnMainThread(
        [watch = m_lifetime.watcher(), this] { watch.runIfAlive([this] { sfUpdatePicsFromAndTillMain(); }); }, true);
}

int64_t MySingleFolder::recountPicsFromAndTill() {
    const std::vector<MySinglePic*> pics = sfPicDetails_fullArray();
    const int64_t oldCount = m_sfPics.exchange(static_cast<int64_t>(pics.size()));
    if (!pics.empty()) {
        std::vector<OptionalDate> dates;
        dates.reserve(pics.size());
        for (const MySinglePic* pic : pics) {
            dates.push_back(pic->dates().spDateTimeModified_sort());   // the date the views sort the item by
        }
        // A missing date sorts first, as the platform's ascending sort puts nil first.
        const auto [first, last] = std::minmax_element(dates.cbegin(), dates.cend());
        m_sfFrom.store(*first);
        m_sfTill.store(*last);
    }
    return oldCount;
}

bool MySingleFolder::wasEmptied(int64_t oldCount) const {
    return count() == 0 && oldCount != 0 && !m_hub.isReImporting();
}

void MySingleFolder::resetShiftOfEmptiedFolder() {
    m_sfFrom.store(std::nullopt);
    m_sfTill.store(std::nullopt);
    if (sfEditMode() == EditMode::Folder) {
        m_dateModifications.store(noDateModifications());
        m_timeInterval.store(0.0);
    }
}

void MySingleFolder::sfUpdatePicsFromAndTillMain() {
    AppHub& hub = m_hub;
    const OptionalDate oldFrom = m_sfFrom.load();
    const OptionalDate oldTill = m_sfTill.load();
    const int64_t oldCount = recountPicsFromAndTill();
    if (wasEmptied(oldCount)) {
        resetShiftOfEmptiedFolder();
        if (sfEditMode() == EditMode::Folder) {
            if (platform::UndoManager* undo = hub.uManager()) {
                undo->removeAllActions(this);
            }
        }
        platform::NotificationCenter::main().enqueueCoalesced(
            platform::NotificationCenter::makeNotification(kManualSelectionChanged, nullptr));
    }
    if (oldCount >= 0 && hub.locationActiveFolder() == this) {
        platform::NotificationCenter::main().post(kChangedImageCountOfLocationActiveFolder);
    }
    if (m_sfFrom.load() != oldFrom || m_sfTill.load() != oldTill) {
        platform::NotificationCenter::main().enqueueCoalesced(
            platform::NotificationCenter::makeNotification(kFolderFirstOrLastDateChanged, nullptr));
    }
}

void MySingleFolder::countDecodedPics() {
    // Nothing else knows the folder yet: it is counted on the decoding thread, without waiting for the main
    // thread (which may itself be waiting for the decoding) and without telling anyone.
    if (wasEmptied(recountPicsFromAndTill())) {
        resetShiftOfEmptiedFolder();
    }
}

// --- Folder-wide shift ------------------------------------------------------------------------------------

void MySingleFolder::setDirection(const QString& direction, const QString& days, const QString& hours,
                                  const QString& minutes, const QString& seconds) {
    m_dateModifications.store(dateModificationsRecord(direction, days, hours, minutes, seconds));
    // Hours and minutes times their seconds are taken in 64 bits: 600,000 hours must not wrap around.
    const int64_t whole =
        int64_t(leadingInt32(seconds)) + int64_t(leadingInt32(minutes)) * 60 + int64_t(leadingInt32(hours)) * 3600;
    double total = static_cast<double>(whole) + leadingDouble(days) * 60 * 60 * 24;
    if (!std::isfinite(total)) {
        total = 0.0;   // a days text such as "1e400": no shift rather than an infinite one
    }
    const bool backwards = direction == QStringLiteral("-");
    if (backwards) {
        total = -total;
    }
    m_tempHasChangedDirection.store(backwards);
    m_timeInterval.store(total);

    AppHub& hub = m_hub;
    const std::vector<MySinglePic*> pics = sfPicDetails_fullArray();
    for (MySinglePic* pic : pics) {
        hub.requestTrackLocationRefresh(*pic);
        hub.validateDSTAmbiguityAtExportForBundle(*pic);
    }
    hub.markForPicsDateTimeRefresh(pics);
    sfUpdatePicsFromAndTill();
    announceActiveChangeType();
}

void MySingleFolder::setSfDateModificationsFromTimeInterval(double seconds, bool backwards) {
    applySfDateModificationsFromTimeInterval(seconds, backwards);
    sfUpdatePicsFromAndTill();
    if (!m_hub.isRestoreInProgress()) {
        announceActiveChangeType();
    }
}

void MySingleFolder::applySfDateModificationsFromTimeInterval(double requestedSeconds, bool backwards) {
    const double seconds = storableShift(requestedSeconds);
    m_timeInterval.store(seconds);
    AppHub& hub = m_hub;
    const std::vector<MySinglePic*> pics = sfPicDetails_fullArray();
    for (MySinglePic* pic : pics) {
        hub.requestTrackLocationRefresh(*pic);
        hub.validateDSTAmbiguityAtExportForBundle(*pic);
    }
    hub.markForPicsDateTimeRefresh(pics);
    m_hasDSTJumperType.store(DstCrossing::NotComputed);

    double magnitude = seconds;
    QString direction;
    if (seconds < 0) {
        m_hasChangedDirection.store(true);
        m_tempHasChangedDirection.store(true);
        magnitude = -seconds;
        direction = QStringLiteral("-");
    } else if (seconds > 0) {
        m_hasChangedDirection.store(false);
        m_tempHasChangedDirection.store(false);
        direction = QStringLiteral("+");
    } else {   // zero (and what was not a number)
        m_hasChangedDirection.store(backwards);
        m_tempHasChangedDirection.store(backwards);
        direction = backwards ? QStringLiteral("-") : QStringLiteral("+");
    }
    // Split in whole seconds (the fraction is dropped here only): integer division cannot leave a negative
    // or oversized rest, as a division of doubles can for large shifts.
    const int64_t whole = static_cast<int64_t>(std::trunc(magnitude));
    const int64_t days = whole / 86400;
    const int64_t hours = whole % 86400 / 3600;
    const int64_t minutes = whole % 3600 / 60;
    const int64_t wholeSeconds = whole % 60;
    m_dateModifications.store(dateModificationsRecord(direction, QString::number(days), QString::number(hours),
                                                      QString::number(minutes), QString::number(wholeSeconds)));
}

void MySingleFolder::undoRedoUpdateFolderModeDateModifications(double seconds, MySinglePic* selection,
                                                               int64_t firstRespState, bool direction) {
    const double oldSeconds = sfDateModificationsTimeInterval();
    const bool oldDirection = hasChangedDirection();
    setSfDateModificationsFromTimeInterval(seconds, direction);
    AppHub& hub = m_hub;
    hub.setUndoRedoLastAffectedObject(this);
    hub.setUndoRedoSelection(selection);
    hub.setUndoRedoFirstRespState(firstRespState);
    if (platform::UndoManager* undo = hub.uManager()) {
        undo->registerUndo(this, [this, oldSeconds, selection, firstRespState, oldDirection] {
            undoRedoUpdateFolderModeDateModifications(oldSeconds, selection, firstRespState, oldDirection);
        });
    }
}

bool MySingleFolder::isTogetherDateUIModified() const {
    return sfDateModificationsTimeInterval() != 0.0 || hasChangedDirection();
}

void MySingleFolder::posDidChangeActiveChangeType() { m_hub.markForUnsavedStateRefresh(); }

void MySingleFolder::announceActiveChangeType() {
    platform::runOnMainThread(
        [watch = m_lifetime.watcher(), this] { watch.runIfAlive([this] { posDidChangeActiveChangeType(); }); }, false);
}

// --- Import options and group options ---------------------------------------------------------------------

void MySingleFolder::cachePerFolderImportOptions() {
    const platform::UserDefaults& defaults = m_hub.userDefaults();
    QVariantMap options;
    for (const char* key :
         {"withEmptyExifFixDate", "prefFixDateDate", "prefFixDateStepValue", "prefFixDateStepperKind"}) {
        const QString name = QString::fromLatin1(key);
        if (const QVariant value = defaults.value(name); value.isValid()) {
            options.insert(name, value);
        }
    }
    options.insert(QStringLiteral("intervalStepper"), 0.0);
    setPerFolderImportOptions(options);
}

void MySingleFolder::cachePerImportImportOptions() {
    const platform::UserDefaults& defaults = m_hub.userDefaults();
    const QString fixFinderDate = QStringLiteral("fixFinderDateOnImport");
    QVariantMap options;
    if (const QVariantMap states = keyStatesAtImport(); states.contains(fixFinderDate)) {
        options.insert(fixFinderDate, states.value(fixFinderDate).toBool());
    } else if (const QVariant value = defaults.value(fixFinderDate); value.isValid()) {
        options.insert(fixFinderDate, value);
    }
    for (const char* key :
         {"dateCorrectionEXIFFinderCreaDate3", "dateCorrectionEXIFFinderModDate",
          "dateCorrectionEXIFFinderModDateEXIFModDateOptions",
          "dateCorrectionEXIFFinderModDateEXIFModDateUnchangedOption", "dateCorrectionEXIFFinderModDateUnchangedOption",
          "isMDTADateEnabled", "isMVHDTimezoneCorrectionEnabled"}) {
        const QString name = QString::fromLatin1(key);
        if (const QVariant value = defaults.value(name); value.isValid()) {
            options.insert(name, value);
        }
    }
    m_perImportImportOptions.update([&options](QVariantList& list) { list.append(options); });
}

int64_t MySingleFolder::decidedGroupOption(std::atomic<int64_t>& option, bool hasPairs, const QString& defaultKey) {
    int64_t stored = option.load();
    if (stored != -1) {
        return stored;
    }
    if (!hasPairs) {
        return 0;
    }
    const int64_t decided = m_hub.userDefaults().integerForKey(defaultKey);
    // Another thread may decide at the same moment; the first decision stands.
    return option.compare_exchange_strong(stored, decided) ? decided : stored;
}

RawJpgHarmonizing MySingleFolder::rawJpgHarmonizing() {
    return rawJpgHarmonizing::fromNumber(decidedGroupOption(m_harmonizingRawJpgsType,
                                                            !bundleDependentsRawAndJPG().empty(),
                                                            QStringLiteral("harmonizingRawJpgsTypeDefault")));
}

int64_t MySingleFolder::sortLPsByMovModifier() {
    return decidedGroupOption(m_sortLPsByMovModifier, !bundleDependentsLivePhotos().empty(),
                              QStringLiteral("sortLPsByMovModifierDefault"));
}

RawJpgDisplay MySingleFolder::rawJpgDisplay() {
    return rawJpgDisplay::fromNumber(decidedGroupOption(m_rawJpgDisplayType, !bundleDependentsRawAndJPG().empty(),
                                                        QStringLiteral("groupDisplayRawJpgPreviewDefault")));
}

bool MySingleFolder::sortFolderLPsByMov() {
    const int64_t modifier = sortLPsByMovModifier();
    return modifier == 0 ? m_hub.sortLPsByMov() : modifier - 1 != 0;
}

// --- Colour and names -------------------------------------------------------------------------------------

int64_t MySingleFolder::cacheableColorIndex() const {
    const int64_t index = colorIndex();
    return index < m_hub.folderColorsCount() ? index : std::numeric_limits<int64_t>::max();
}

QString MySingleFolder::adaptedTargetName(const QString& targetName, const MySinglePic& pic, bool hasCounter) const {
    return MediaFolder::adaptedTargetName(targetName, pic.spName(), hasCounter);
}

bool MySingleFolder::hasLinkedTracks() const {
    const std::optional<QSet<QString>> tracks = linkedTracksKeys();
    return tracks && !tracks->isEmpty();
}

QVariantMap MySingleFolder::datesDataForPic(MySinglePic& pic) const { return MediaFileImport::datesDataForPic(pic); }

QVariantMap MySingleFolder::movieDictForMov(const MySinglePic& pic) const {
    return MediaFileImport::movieDictForMov(pic);
}

// --- Counters ---------------------------------------------------------------------------------------------

void MySingleFolder::setActiveChangeBits(MySinglePic& pic, uint64_t bits, bool on) {
    const uint64_t before = pic.activeChangeType();
    const uint64_t after = on ? before | bits : before & ~bits;
    pic.setActiveChangeType(after);
    if (before == 0 && after != 0) {
        m_distinctChanges.fetch_add(1);
    } else if (before != 0 && after == 0) {
        m_distinctChanges.fetch_sub(1);
    }
}

void MySingleFolder::addSinglePicModeImage(MySinglePic& pic) {
    m_singlePicModeImages.fetch_add(1);
    setActiveChangeBits(pic, MySinglePic::ActiveChange::kOwnShift, true);
}

void MySingleFolder::removeSinglePicModeImage(MySinglePic& pic) {
    m_singlePicModeImages.fetch_sub(1);
    setActiveChangeBits(pic, MySinglePic::ActiveChange::kOwnShift, false);
}

void MySingleFolder::clearSinglePicModeImages() {
    setFirstChangedPicIndex(-1);
    setLastChangedPicIndex(-2);
    for (MySinglePic* pic : sfPicDetails_fullArray()) {
        if (pic->dates().singlePicModification() == 0.0 || pic->changeStates().hasSaveErrorTime()) {
            continue;   // an own shift that failed to save stays, and stays counted
        }
        pic->dates().setSinglePicModification(0.0);
        if (MySinglePic* dependent = pic->bundleDependentImage()) {
            dependent->dates().setSinglePicModification(0.0);
        }
        removeSinglePicModeImage(*pic);
    }
    sfUpdatePicsFromAndTill();
}

void MySingleFolder::refreshLocationMovedImages() {
    int64_t moved = 0;
    int64_t byTrack = 0;
    for (MySinglePic* pic : sfPicDetails_fullArray()) {
        const bool changed = pic->changeStates().hasGroupLocationChange();
        setActiveChangeBits(*pic, MySinglePic::ActiveChange::kLocationMoved, changed);
        if (!changed) {
            continue;
        }
        ++moved;
        const MySinglePic* master = pic->bundleMasterImage();
        if (!pic->locAddedByTrackKey().isEmpty() || (master && !master->locAddedByTrackKey().isEmpty())) {
            ++byTrack;
        }
    }
    m_locationMovedImages.store(moved);
    m_ofWhichAddedByTrack.store(byTrack);
}

int64_t MySingleFolder::uiRelevantChangesCount() const {
    const std::vector<MySinglePic*> pics = sfPicDetails_fullArray();
    return std::count_if(pics.cbegin(), pics.cend(), [](const MySinglePic* pic) { return pic->hasUiRelevantChange(); });
}

int64_t MySingleFolder::unsavedImagesCount() const {
    if (sfEditMode() == EditMode::Folder && sfDateModificationsTimeInterval() != 0.0) {
        return sfPics();   // the folder-wide shift changes every item
    }
    const std::vector<MySinglePic*> pics = sfPicDetails_fullArray();
    return std::count_if(pics.cbegin(), pics.cend(),
                         [](const MySinglePic* pic) { return pic->changeStates().isUnsavedOrGroupHarmonized(); });
}

void MySingleFolder::refreshExifDateTimeAddedImages() {
    constexpr uint64_t kTagsToAdd = MySinglePic::ActiveChange::kTagsToAdd;
    int64_t count = 0;
    for (MySinglePic* pic : sfPicDetails_fullArray()) {
        const bool ownTags = pic->changeStates().shouldAddExifDateTimeTags();
        count += ownTags ? 1 : 0;
        setActiveChangeBits(*pic, kTagsToAdd, ownTags);
        if (pic->changeStates().didAddExifDateTimeTags()) {
            pic->setSpType(DateSource::ExifOriginal);
            pic->changeStates().setDidAddExifDateTimeTags(false);
        }
        if (MySinglePic* partner = pic->bundleDependentImage()) {
            if (partner->changeStates().shouldAddExifDateTimeTags()) {
                ++count;
                setActiveChangeBits(*pic, kTagsToAdd, true);
            }
            if (partner->changeStates().didAddExifDateTimeTags()) {
                partner->setSpType(DateSource::ExifOriginal);
                partner->changeStates().setDidAddExifDateTimeTags(false);
            }
        }
    }
    m_exifDateTimeAddedImages.store(count);
}

void MySingleFolder::updateFolderValuesOnPicMoveRefreshIfNeeded(bool notify) {
    validateTZCUnsaved();
    bool stills = false;
    bool movies = false;
    for (const MySinglePic* pic : sfPicDetails_fullArray()) {
        (pic->isMovie() ? movies : stills) = true;
        if (stills && movies) {
            break;
        }
    }
    const int64_t state = stills && movies ? 3 : movies ? 2 : stills ? 1 : 0;
    const int64_t old = m_mediaTypesState.exchange(state);
    refreshLocationMovedImages();
    refreshExifDateTimeAddedImages();
    if (notify && state != old) {
        platform::NotificationCenter::main().post(kFolderMediaTypesStateChanged, static_cast<MediaFolder*>(this));
    }
}

void MySingleFolder::countPic(const MySinglePic& pic, int direction) {
    const bool isDependent = pic.bundleMasterImage() != nullptr;
    if (pic.hasImportOptionChanges()) {
        setFixedDates(fixedDates() + direction);
    }
    if (pic.changeStates().hasBundleSaveError() && !isDependent) {
        setSaveErrors(saveErrors() + direction);
    }
    if (pic.hasRenameError() != 0 && !isDependent) {
        setRenameErrors(renameErrors() + direction);
    }
    if (pic.isKeeper()) {
        setKeepers(keepers() + direction);
    }
    if (pic.isRejected()) {
        setRejects(rejects() + direction);
    }
}

void MySingleFolder::dropUndoActionsOf(MySinglePic& pic) {
    platform::UndoManager* undo = m_hub.uManager();
    if (undo) {
        undo->removeAllActions(&pic);
    }
    if (const auto shelfTarget = pic.WA_shelfUndoTarget()) {
        if (undo) {
            undo->removeAllActions(shelfTarget.get());
        }
        pic.setWA_shelfUndoTarget(nullptr);
    }
}

// --- Items joining and leaving ----------------------------------------------------------------------------

MySinglePic* MySingleFolder::addMovedThumb(std::shared_ptr<MySinglePic> pic, std::shared_ptr<MySinglePic> dependent) {
    if (!pic) {
        return nullptr;
    }
    MySinglePic& moved = *pic;
    countPic(moved, +1);
    if (!isEXIFIgnored() && moved.dates().singlePicModification() != 0.0) {
        addSinglePicModeImage(moved);
    }
    if (isEXIFIgnored() && !moved.isMetadataIgnored()) {
        stripMetadataDates(moved);
        if (MySinglePic* partner = moved.bundleDependentImage()) {
            stripMetadataDates(*partner);
        }
    }
    addPic(std::move(pic));
    if (dependent) {
        const DependentKind kind = kindOfDependent(*dependent);
        addDependentPic(std::move(dependent), kind);
    }

    const std::optional<QSet<QString>> tracks = linkedTracksKeys();
    if (!tracks || tracks->isEmpty()) {
        moved.setLinkedToFolderTracksType(TrackLink::Unlinked);
    } else if (!moved.location().gpsLat() && !moved.isLinkedToFolderTracks() &&
               moved.location().isBundleLocationAddable() && !moved.isTrackLinkingPrevented()) {
        moved.setLinkedToFolderTracksType(TrackLink::Linked);
        m_hub.requestTrackLocationRefresh(moved);
    }
    return &moved;
}

void MySingleFolder::removeMovedThumb(MySinglePic& pic) {
    AppHub& hub = m_hub;
    countPic(pic, -1);
    // Uncounted exactly when counted (its own-shift bit), whatever the edit mode: an item counted when it
    // moved into a folder-mode folder must not stay counted after it left.
    if ((pic.activeChangeType() & MySinglePic::ActiveChange::kOwnShift) != 0) {
        removeSinglePicModeImage(pic);
    }
    if (sfEditMode() == EditMode::SingleItem) {
        hub.multiSelectionRemove(pic);
    }
    if (MySinglePic* dependent = pic.bundleDependentImage()) {
        removeFromDependents(dependent, kindOfDependent(*dependent));
        dropUndoActionsOf(*dependent);
    }
    dropUndoActionsOf(pic);
    hub.removePicFromStaticAlerts(pic);
}

void MySingleFolder::markThumbAsDeleted(MySinglePic& pic) {
    AppHub& hub = m_hub;
    countPic(pic, -1);
    if ((pic.activeChangeType() & MySinglePic::ActiveChange::kOwnShift) != 0) {
        removeSinglePicModeImage(pic);
    }
    if (MySinglePic* previous = pic.compoundLivePhotoPrev()) {
        if (previous->compoundLivePhotoNext() == &pic) {
            previous->setCompoundLivePhotoNext(nullptr);
        }
        pic.setCompoundLivePhotoPrev(nullptr);
    }
    if (MySinglePic* next = pic.compoundLivePhotoNext()) {
        if (next->compoundLivePhotoPrev() == &pic) {
            next->setCompoundLivePhotoPrev(nullptr);
        }
        pic.setCompoundLivePhotoNext(nullptr);
    }
    hub.removePicFromRandomSource(pic);
    hub.removePicFromGrids(pic);
    hub.removePicFromSubTLs(pic);
    if (pic.marker() != 0) {
        hub.clearMarkersFromImage(pic);
    }
    removePicFromAllZones(pic);
    pic.setIsMovedToTrash(true);
    if (const QString trackKey = pic.locAddedByTrackKey(); !trackKey.isEmpty()) {
        hub.removedTrackFromUsage(trackKey);
    }
    dropUndoActionsOf(pic);
    if (MySinglePic* dependent = pic.bundleDependentImage()) {
        markThumbAsDeleted(*dependent);
    } else if (MySinglePic* master = pic.bundleMasterImage()) {
        const QStringList sidecars = pic.spSidecarExtensions();
        if (!sidecars.isEmpty() && sidecars.first() == mediaItem::kXmpMasterMarker) {
            master->removeXmpSidecarExtension();   // the pair's XMP sidecar went with the dependent
        }
    }
    hub.removePicFromStaticAlerts(pic);
}

void MySingleFolder::emptyFolderWithRefresh(bool refresh) {
    AppHub& hub = m_hub;
    const std::vector<MySinglePic*> pics = sfPicDetails_fullArray();
    hub.removeFixedValuesFor(pics, refresh);
    for (MySinglePic* pic : pics) {
        hub.removePicFromGrids(*pic);
        hub.removePicFromSubTLs(*pic);
        if (pic->marker() != 0) {
            hub.clearMarkersFromImage(*pic);
        }
        if (const QString trackKey = pic->locAddedByTrackKey(); !trackKey.isEmpty()) {
            hub.removedTrackFromUsage(trackKey);
        }
        hub.removePicLayers(*pic);
        pic->setIsMovedToTrash(true);
    }
    {
        std::lock_guard lock(m_mediaMutex);
        m_fullArray.clear();
        m_dependentsRawAndJPG.clear();
        m_dependentsLivePhotos.clear();
    }
    m_dateModifications.store({});
}

// --- Time-zone maps: snapshots and replacement --------------------------------------------------------------

std::optional<FolderZoneMap> MySingleFolder::sourceTimeZones() const {
    std::lock_guard lock(m_zonesMutex);
    return m_sourceTimeZones;
}

std::optional<FolderZoneMap> MySingleFolder::targetTimeZones() const {
    std::lock_guard lock(m_zonesMutex);
    return m_targetTimeZones;
}

ZoneProvider MySingleFolder::zoneMaps() const {
    std::lock_guard lock(m_zonesMutex);
    return {m_sourceTimeZones, m_targetTimeZones};
}

void MySingleFolder::setSourceTimeZones(std::optional<FolderZoneMap> map) {
    std::lock_guard lock(m_zonesMutex);
    m_sourceTimeZones = std::move(map);
}

void MySingleFolder::setTargetTimeZones(std::optional<FolderZoneMap> map) {
    std::lock_guard lock(m_zonesMutex);
    m_targetTimeZones = std::move(map);
}

void MySingleFolder::setZoneMaps(ZoneProvider maps) {
    std::lock_guard lock(m_zonesMutex);
    m_sourceTimeZones = std::move(maps.sourceTimeZones);
    m_targetTimeZones = std::move(maps.targetTimeZones);
}

std::optional<FolderZoneMap> MySingleFolder::sourceTimeZonesFromProvider(const ZoneProvider* provider) const {
    const std::optional<FolderZoneMap> own = sourceTimeZones();
    return provider ? mapFromProvider(provider->sourceTimeZones, defaultNameOf(own)) : own;
}

std::optional<FolderZoneMap> MySingleFolder::targetTimeZonesFromProvider(const ZoneProvider* provider) const {
    const std::optional<FolderZoneMap> own = targetTimeZones();
    return provider ? mapFromProvider(provider->targetTimeZones, defaultNameOf(own)) : own;
}

// --- Time-zone maps: resolution -------------------------------------------------------------------------------

std::optional<TimeZone> MySingleFolder::sourceTimeZoneForPic(const MySinglePic& pic,
                                                             const ZoneProvider* provider) const {
    return resolveSource(pic, sourceTimeZonesFromProvider(provider));
}

std::optional<TimeZone> MySingleFolder::targetTimeZoneForPic(const MySinglePic& pic, const ZoneProvider* provider,
                                                             const std::optional<TimeZone>& knownSourceZone) const {
    if (!provider) {
        const ZoneProvider own = zoneMaps();   // one snapshot: both maps as they stood together
        return resolveTarget(pic, own.sourceTimeZones, own.targetTimeZones, knownSourceZone);
    }
    return resolveTarget(pic, sourceTimeZonesFromProvider(provider), targetTimeZonesFromProvider(provider),
                         knownSourceZone);
}

TimeZone MySingleFolder::sourceTimeZoneForPic(const MySinglePic& pic) const {
    return sourceTimeZoneForPic(pic, nullptr).value_or(TimeZone::processDefault());
}

TimeZone MySingleFolder::targetTimeZoneForPic(const MySinglePic& pic) const {
    return targetTimeZoneForPic(pic, nullptr, std::nullopt).value_or(TimeZone::processDefault());
}

TimeZone MySingleFolder::targetTimeZoneForPic(const MySinglePic& pic,
                                              const std::optional<TimeZone>& knownSourceZone) const {
    return targetTimeZoneForPic(pic, nullptr, knownSourceZone).value_or(TimeZone::processDefault());
}

void MySingleFolder::validateTZCUnsavedForPic(MySinglePic& pic, const ZoneProvider* provider) const {
    const ZoneProvider maps =
        provider ? ZoneProvider{sourceTimeZonesFromProvider(provider), targetTimeZonesFromProvider(provider)}
                 : zoneMaps();
    const QString source = maps.sourceTimeZones ? maps.sourceTimeZones->nameForPic(pic) : QString();
    QString target = maps.targetTimeZones ? maps.targetTimeZones->nameForPic(pic) : QString();
    if (target == FolderZoneMap::kUnchangedLeftFolder) {
        // With a source of its own the item is converted to the folder's source zone; else nothing changes.
        const QString folderSource = defaultNameOf(maps.sourceTimeZones);
        if (folderSource.isNull() || folderSource == source) {
            target = source;
        }
    }
    validateTZCUnsavedForPic(pic, source, target);
}

void MySingleFolder::validateTZCUnsavedForPic(MySinglePic& pic, const QString& sourceName, const QString& targetName) {
    if (dateSource::isWithoutDateFields(pic.spType())) {   // file-system dates or no metadata: nothing to convert
        pic.zones().setIsUnsavedDueToTZC(false);
        return;
    }
    const QString systemName = TimeZone::system().name();
    const auto normalized = [&systemName](const QString& name) {
        return name.isEmpty() || name == systemName ? FolderZoneMap::kSystem : name;
    };
    pic.zones().setIsUnsavedDueToTZC(normalized(sourceName) != normalized(targetName) &&
                                     targetName != FolderZoneMap::kUnchangedLeft);
}

void MySingleFolder::validateTZCUnsaved() {
    const ZoneProvider maps = zoneMaps();
    const std::vector<MySinglePic*> pics = sfPicDetails_fullArray();
    if (folder_zones::isMissingOrEmpty(maps.sourceTimeZones) && folder_zones::isMissingOrEmpty(maps.targetTimeZones)) {
        if (m_isUnsavedDueToTZC.load()) {
            for (MySinglePic* pic : pics) {
                pic->zones().setIsUnsavedDueToTZC(false);
            }
            m_isUnsavedDueToTZC.store(false);
        }
        return;
    }
    m_isUnsavedDueToTZC.store(std::any_of(pics.cbegin(), pics.cend(),
                                          [](const MySinglePic* pic) { return pic->zones().isUnsavedDueToTZC(); }));
}

QString MySingleFolder::changedSourceTimeZoneNameForAllPics() const { return defaultNameOf(sourceTimeZones()); }

QString MySingleFolder::changedTargetTimeZoneNameForAllPics() const { return defaultNameOf(targetTimeZones()); }

std::optional<TimeZone> MySingleFolder::changedSourceTimeZoneForAllPics() const {
    const QString name = changedSourceTimeZoneNameForAllPics();
    if (name.isNull() || name == FolderZoneMap::kSystem) {
        return std::nullopt;
    }
    return folder_zones::zoneNamed(name);
}

std::pair<TimeZone, TimeZone> MySingleFolder::changedTimeZoneDefaults() const {
    const TimeZone source = changedSourceTimeZoneForAllPics().value_or(TimeZone::system());
    const QString target = changedTargetTimeZoneNameForAllPics();
    if (!target.isNull() && target != FolderZoneMap::kSystem && target != FolderZoneMap::kUnchangedLeftFolder &&
        target != FolderZoneMap::kUnchanged) {
        if (const std::optional<TimeZone> zone = folder_zones::zoneNamed(target)) {
            return {source, *zone};
        }
    }
    return {source, source};
}

bool MySingleFolder::hasAnyTimeZoneChangeForPic(const MySinglePic& pic) const {
    const ZoneProvider maps = zoneMaps();
    if (folder_zones::isMissingOrEmpty(maps.sourceTimeZones) && folder_zones::isMissingOrEmpty(maps.targetTimeZones)) {
        return false;
    }
    const TimeZone system = TimeZone::system();
    const std::optional<TimeZone> source = resolveSource(pic, maps.sourceTimeZones);
    if (source && !(*source == system)) {
        return true;
    }
    const std::optional<TimeZone> target = resolveTarget(pic, maps.sourceTimeZones, maps.targetTimeZones, source);
    return target && !(*target == system);
}

bool MySingleFolder::hasAnyTimeZoneChangeForPic(const MySinglePic& pic,
                                                const std::pair<TimeZone, TimeZone>& defaults) const {
    const ZoneProvider maps = zoneMaps();
    if (folder_zones::isMissingOrEmpty(maps.sourceTimeZones) && folder_zones::isMissingOrEmpty(maps.targetTimeZones)) {
        return false;
    }
    const TimeZone system = TimeZone::system();
    const std::optional<TimeZone> source = resolveSource(pic, maps.sourceTimeZones);
    if (source && !(*source == system) && !(*source == defaults.first)) {
        return true;
    }
    const std::optional<TimeZone> target = resolveTarget(pic, maps.sourceTimeZones, maps.targetTimeZones, source);
    return target && !(*target == system) && !(*target == defaults.second);
}

bool MySingleFolder::isFolderAffectedByTZC() const {
    const ZoneProvider maps = zoneMaps();
    const auto& source = maps.sourceTimeZones;
    const auto& target = maps.targetTimeZones;
    if (folder_zones::isMissingOrEmpty(source) && folder_zones::isMissingOrEmpty(target)) {
        return false;
    }
    const QString systemName = TimeZone::system().name();
    // A name that moves media away from the system zone.
    const auto isZone = [&systemName](const QString& name) {
        return !name.isNull() && name != FolderZoneMap::kSystem && name != systemName;
    };
    QString targetDefault = defaultNameOf(target);
    if (targetDefault == FolderZoneMap::kUnchangedLeftFolder) {
        targetDefault = defaultNameOf(source);
    }
    if (isZone(targetDefault) || isZone(defaultNameOf(source))) {
        return true;
    }
    const QStringList targetNames = target ? target->zoneNames() : QStringList();
    const bool targetOwn = std::any_of(targetNames.cbegin(), targetNames.cend(), [&](const QString& name) {
        return isZone(name) && name != FolderZoneMap::kDefault && name != FolderZoneMap::kUnchanged &&
               name != FolderZoneMap::kUnchangedLeft;
    });
    const QStringList sourceNames = source ? source->zoneNames() : QStringList();
    const bool sourceOwn = std::any_of(sourceNames.cbegin(), sourceNames.cend(), [&](const QString& name) {
        return isZone(name) && name != FolderZoneMap::kDefault && name != FolderZoneMap::kUnchanged;
    });
    return targetOwn || sourceOwn;
}

// --- Time-zone maps: maintenance ----------------------------------------------------------------------------

void MySingleFolder::setTZDefaultsSource(const QString& zoneName, bool altMode) {
    std::lock_guard lock(m_zonesMutex);
    if (m_sourceTimeZones || m_targetTimeZones) {
        return;
    }
    m_sourceTimeZones = FolderZoneMap(zoneName);
    if (altMode) {
        m_targetTimeZones = FolderZoneMap(FolderZoneMap::kUnchangedLeftFolder);
    }
}

bool MySingleFolder::updateSourceTimeZoneFromTargetTimeZoneForPic(const MySinglePic& pic, const TimeZone& sourceZone,
                                                                  const TimeZone& targetZone) {
    if (pic.bundleMasterImage()) {
        return false;   // the master carries the group's entries
    }
    {
        std::lock_guard lock(m_zonesMutex);
        if (folder_zones::isMissingOrEmpty(m_sourceTimeZones) && folder_zones::isMissingOrEmpty(m_targetTimeZones)) {
            return false;
        }
        const QString ownTarget = ownName(m_targetTimeZones, pic);
        const QString ownSource = ownName(m_sourceTimeZones, pic);
        if (ownTarget == FolderZoneMap::kUnchangedLeft) {
            // The item was kept in its source zone. Without an own source it is pinned to the zone it is in
            // before the clean-up moves the folder's defaults; with one, it stays in it.
            const QString sourceDefault = defaultNameOf(m_sourceTimeZones);
            const QString targetDefault = defaultNameOf(m_targetTimeZones);
            if (ownSource.isNull() && (!sourceDefault.isNull() || !targetDefault.isNull()) &&
                targetDefault != FolderZoneMap::kUnchangedLeftFolder) {
                ensureMap(m_sourceTimeZones).addPic(pic, nameOrSystem(sourceDefault));
            }
        } else if ((!ownSource.isNull() || !ownTarget.isNull()) && ownSource != ownTarget) {
            if (!ownSource.isNull()) {
                m_sourceTimeZones->removePic(pic);
            }
            if (!ownTarget.isNull()) {
                m_targetTimeZones->removePic(pic);
                ensureMap(m_sourceTimeZones).addPic(pic, ownTarget);
                ensureMap(m_targetTimeZones).addPic(pic, FolderZoneMap::kUnchangedLeft);
            }
        }
    }
    return !(sourceZone == targetZone);
}

void MySingleFolder::updateSelectionZonesForUnchangedFiles(const std::vector<MySinglePic*>& pics) {
    std::lock_guard lock(m_zonesMutex);
    const QString sourceDefault = defaultNameOf(m_sourceTimeZones);
    const QString targetDefault = defaultNameOf(m_targetTimeZones);
    if ((folder_zones::isMissingOrEmpty(m_sourceTimeZones) && folder_zones::isMissingOrEmpty(m_targetTimeZones)) ||
        (sourceDefault.isNull() && targetDefault.isNull()) || targetDefault == FolderZoneMap::kUnchangedLeftFolder) {
        return;
    }
    for (const MySinglePic* pic : pics) {
        if (pic->bundleMasterImage()) {
            continue;
        }
        if (ownName(m_targetTimeZones, *pic) == FolderZoneMap::kUnchangedLeft &&
            ownName(m_sourceTimeZones, *pic).isNull()) {
            ensureMap(m_sourceTimeZones).addPic(*pic, nameOrSystem(sourceDefault));
        }
    }
}

void MySingleFolder::updateSelectionZonesForTimeErrorFiles(const std::vector<MySinglePic*>& pics) {
    std::lock_guard lock(m_zonesMutex);
    const QString sourceDefault = defaultNameOf(m_sourceTimeZones);
    const QString targetDefault = defaultNameOf(m_targetTimeZones);
    if ((folder_zones::isMissingOrEmpty(m_sourceTimeZones) && folder_zones::isMissingOrEmpty(m_targetTimeZones)) ||
        (sourceDefault.isNull() && targetDefault.isNull()) || targetDefault == FolderZoneMap::kUnchangedLeftFolder) {
        return;
    }
    // The failed items keep resolving to the zones their files are really in after the defaults move.
    for (const MySinglePic* pic : pics) {
        if (ownName(m_targetTimeZones, *pic).isNull()) {
            ensureMap(m_targetTimeZones).addPic(*pic, nameOrSystem(targetDefault));
        }
        if (ownName(m_sourceTimeZones, *pic).isNull()) {
            ensureMap(m_sourceTimeZones).addPic(*pic, nameOrSystem(sourceDefault));
        }
    }
}

void MySingleFolder::cleanupTimeZones() {
    std::lock_guard lock(m_zonesMutex);
    const QString targetDefault = defaultNameOf(m_targetTimeZones);
    if (targetDefault.isNull()) {
        if (m_sourceTimeZones) {
            m_sourceTimeZones->setDefaultName({});   // the media were written in the system zone
        }
        return;
    }
    if (targetDefault == FolderZoneMap::kUnchangedLeftFolder) {
        return;
    }
    ensureMap(m_sourceTimeZones).setDefaultName(targetDefault);
    m_targetTimeZones->setDefaultName(FolderZoneMap::kUnchangedLeftFolder);
}

bool MySingleFolder::moveTimeZoneInfosForPic(const MySinglePic& pic, MySingleFolder& destination) {
    if (pic.bundleMasterImage()) {
        return false;
    }
    // The two folders' locks are never held together.
    const ZoneProvider destinationMaps = destination.zoneMaps();
    const QString destinationSource = defaultNameOf(destinationMaps.sourceTimeZones);
    const QString destinationTarget = defaultNameOf(destinationMaps.targetTimeZones);
    QString source;
    QString target;
    {
        std::lock_guard lock(m_zonesMutex);
        if (folder_zones::isMissingOrEmpty(m_sourceTimeZones) && folder_zones::isMissingOrEmpty(m_targetTimeZones) &&
            destinationSource.isNull() && destinationTarget.isNull()) {
            return false;
        }
        target = m_targetTimeZones ? m_targetTimeZones->nameForPic(pic) : QString();
        source = m_sourceTimeZones ? m_sourceTimeZones->nameForPic(pic) : QString();
        // An item that followed the system zone here must not take over the destination's defaults.
        if (source.isNull() && !destinationSource.isNull()) {
            source = FolderZoneMap::kSystem;
        }
        if (target.isNull() && !destinationTarget.isNull()) {
            target = FolderZoneMap::kSystem;
        }
        if (source.isNull() && target.isNull()) {
            return false;
        }
        if (!source.isNull() && m_sourceTimeZones) {
            m_sourceTimeZones->removePic(pic);
        }
        if (!target.isNull() && m_targetTimeZones) {
            m_targetTimeZones->removePic(pic);
        }
    }
    const bool ignoresMetadata = destination.isEXIFIgnored();
    std::lock_guard lock(destination.m_zonesMutex);
    if (!source.isNull() && !ignoresMetadata && source != destinationSource) {
        ensureMap(destination.m_sourceTimeZones).addPic(pic, source);
    }
    if (!target.isNull() && !ignoresMetadata && target != destinationTarget) {
        ensureMap(destination.m_targetTimeZones).addPic(pic, target);
    }
    return true;
}

bool MySingleFolder::moveTimeZoneInfosFromDependent(const MySinglePic& dependent, const MySinglePic& master) {
    std::lock_guard lock(m_zonesMutex);
    if (folder_zones::isMissingOrEmpty(m_sourceTimeZones) && folder_zones::isMissingOrEmpty(m_targetTimeZones)) {
        return false;
    }
    bool moved = false;
    for (std::optional<FolderZoneMap>* map : {&m_sourceTimeZones, &m_targetTimeZones}) {
        if (!*map) {
            continue;
        }
        const QString name = (*map)->ownNameForPic(dependent);
        if (name.isNull()) {
            continue;
        }
        (*map)->removePic(dependent);
        // The master leaves any set it stood in: one set per item, so no lookup depends on the keys' order.
        (*map)->addPic(master, name);
        moved = true;
    }
    return moved;
}

void MySingleFolder::removePicFromAllZones(const MySinglePic& pic) {
    std::lock_guard lock(m_zonesMutex);
    if (m_targetTimeZones) {
        m_targetTimeZones->removePic(pic);
    }
    if (m_sourceTimeZones) {
        m_sourceTimeZones->removePic(pic);
    }
}

FolderZoneMap MySingleFolder::zoneMapWithDefault(bool target) {
    std::lock_guard lock(m_zonesMutex);
    std::optional<FolderZoneMap>& map = target ? m_targetTimeZones : m_sourceTimeZones;
    if (!map) {
        return FolderZoneMap(FolderZoneMap::kSystem);
    }
    if (map->defaultName().isNull()) {
        map->setDefaultName(FolderZoneMap::kSystem);
    }
    return *map;
}

void MySingleFolder::addPicToTimeZones(bool target, const MySinglePic& pic, const QString& name) {
    std::lock_guard lock(m_zonesMutex);
    ensureMap(target ? m_targetTimeZones : m_sourceTimeZones).addPic(pic, name);
}

void MySingleFolder::setTimeZonesDefaultName(bool target, const QString& name) {
    std::lock_guard lock(m_zonesMutex);
    ensureMap(target ? m_targetTimeZones : m_sourceTimeZones).setDefaultName(name);
}

// --- Unsaved state and relevance --------------------------------------------------------------------------

bool MySingleFolder::isDateModified() const {
    return sfEditMode() == EditMode::Folder ? sfDateModificationsTimeInterval() != 0.0 : singlePicModeImages() != 0;
}

bool MySingleFolder::isUnsavedFolder() {
    if (isDateModified() || fixedDates() != 0 || saveErrors() != 0 || locationMovedImages() != 0 ||
        exifDateTimeAddedImages() != 0 || isUnsavedDueToTZC()) {
        return true;
    }
    if (!rawJpgHarmonizing::isOn(rawJpgHarmonizing())) {
        return false;
    }
    const std::vector<MySinglePic*> dependents = bundleDependentsRawAndJPG();
    return std::any_of(dependents.cbegin(), dependents.cend(), [](const MySinglePic* dependent) {
        const MySinglePic* master = dependent->bundleMasterImage();
        return master && master->dates().isGroupHarmonized();
    });
}

bool MySingleFolder::isUnsavedFolderIgnoringErrorsAndFixedDates() const {
    return isDateModified() || locationMovedImages() > ofWhichAddedByTrack();
}

bool MySingleFolder::hasQTMvhd() const {
    const std::vector<MySinglePic*> pics = sfPicDetails_fullArray();
    return std::any_of(pics.cbegin(), pics.cend(), [](const MySinglePic* pic) {
        const MySinglePic* dependent = pic->bundleDependentImage();
        return dateSource::isMovieHeader(dependent && dependent->isMovie() ? dependent->spType() : pic->spType());
    });
}

bool MySingleFolder::hasMoviesWithUnsavedMovieChapter() const {
    const std::vector<MySinglePic*> pics = sfPicDetails_fullArray();
    return std::any_of(pics.cbegin(), pics.cend(),
                       [](const MySinglePic* pic) { return pic->hasUnsavedMovieChapter(); });
}

// --- Pure services ----------------------------------------------------------------------------------------

FileFormat MySingleFolder::fileFormatTypeForMediumAtPath(const QString& path) {
    return fileFormatTable().value(pathExtension(path).toLower(), FileFormat::kUnsupported);
}
