// The folder record's keyed archive: the record with its media and their groups, its options and counters,
// the zone maps and the quick selection by media position, the folder reference in place of bookmarks, and
// the upgrades of records written by older versions.
#include "folders/MySingleFolder.h"

#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <unordered_set>

Q_LOGGING_CATEGORY(lcFolderArchive, "horavane.folders.archive", QtWarningMsg)

namespace {

using platform::FailedElements;
using platform::IndexSet;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using Pics = std::vector<std::shared_ptr<MySinglePic>>;

// State versions at which the stored form of the record changed.
namespace since {
constexpr int64_t kMastersChecked = 64;        // dependents without a master no longer occur
constexpr int64_t kDirectionFlag = 71;         // "hasChangedDirection" stored (above 70)
constexpr int64_t kLivePhotoTimes = 73;        // items carry what the Live Photo overlap needs
constexpr int64_t kImportedStates = 80;        // the items' re-check states are all to be redone (exactly 80)
constexpr int64_t kZoneChecks = 90;            // major date differences computed by the current zone checks
} // namespace since

const QString kExpertRelevantChangeWasMade = QStringLiteral("expertRelevantChangeWasMade");
// ExpertChangeType of a folder converted from an older state.
constexpr int64_t kChangeFolderConverted = 34;

// A folder reference stands where bookmarks stood: {"path", "device", "inode"}.
const QString kReferencePath = QStringLiteral("path");
const QString kReferenceDevice = QStringLiteral("device");
const QString kReferenceInode = QStringLiteral("inode");

QVariant savedReference(const std::optional<FolderReference>& reference) {
    if (!reference) {
        return {};
    }
    return QVariantMap{{kReferencePath, reference->path()},
                       {kReferenceDevice, QVariant::fromValue<quint64>(reference->device())},
                       {kReferenceInode, QVariant::fromValue<quint64>(reference->inode())}};
}

std::optional<uint64_t> unsignedValue(const QVariant& value) {
    if (value.typeId() == QMetaType::ULongLong) {
        return value.toULongLong();
    }
    if (value.typeId() == QMetaType::LongLong && value.toLongLong() >= 0) {
        return uint64_t(value.toLongLong());
    }
    return std::nullopt;
}

// A stored reference; none for nil and for anything that is not one (it resolves nowhere either way).
std::optional<FolderReference> referenceFrom(const QVariant& saved) {
    if (saved.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;
    }
    const QVariantMap map = saved.toMap();
    const QVariant path = map.value(kReferencePath);
    const std::optional<uint64_t> device = unsignedValue(map.value(kReferenceDevice));
    const std::optional<uint64_t> inode = unsignedValue(map.value(kReferenceInode));
    if (path.typeId() != QMetaType::QString || !device || !inode) {
        return std::nullopt;
    }
    return FolderReference(path.toString(), *device, *inode);
}

// The items at the positions of the set that name one; positions outside the list or at a dropped item are
// left out. Ranges are ascending, so the walk stops at the first one past the list.
template <typename Visit>
void forEachPicAt(const IndexSet& positions, const std::vector<MySinglePic*>& pics, Visit&& visit) {
    for (const IndexSet::Range& range : positions.ranges()) {
        if (range.start >= pics.size()) {
            break;
        }
        const uint64_t end = std::min<uint64_t>(range.end(), pics.size());
        for (uint64_t i = range.start; i < end; ++i) {
            if (pics[i]) {
                visit(*pics[i]);
            }
        }
    }
}

std::vector<MySinglePic*> rawPointers(const Pics& pics) {
    std::vector<MySinglePic*> pointers;
    pointers.reserve(pics.size());
    for (const auto& pic : pics) {
        pointers.push_back(pic.get());
    }
    return pointers;
}

// An item stands once in a folder, and in no other: a second reference to it, or an item that another folder
// object of the archive took (only a damaged archive holds either) is dropped where it stands, so that each
// position still names what the writer put there.
void dropForeignAndRepeatedItems(Pics& pics, const MySingleFolder& folder,
                                 std::unordered_set<const MySinglePic*>& seen) {
    for (auto& pic : pics) {
        if (!pic) {
            continue;
        }
        const MediaFolder* own = pic->spSingleRealFolder();
        if ((own && own != &folder) || !seen.insert(pic.get()).second) {
            qCDebug(lcFolderArchive) << "an item stands twice in the archive; the repeat is dropped";
            pic.reset();
        }
    }
}

// Masters name their dependent by its position in a dependent list. Only items of the media list are
// masters and only listed dependents are dependents, each of one master: no other link can be made.
void linkGroups(const Pics& masters, const Pics& rawJpgDependents, const Pics& livePhotoDependents,
                const std::vector<const Pics*>& others) {
    for (const auto& master : masters) {
        if (!master) {
            continue;
        }
        const std::optional<MySinglePic::ArchivedDependentPosition> position = master->archivedDependentPosition();
        master->setArchivedDependentPosition(std::nullopt);
        if (!position) {
            continue;
        }
        const Pics& list = position->isLivePhoto ? livePhotoDependents : rawJpgDependents;
        const bool inRange = position->index >= 0 && uint64_t(position->index) < list.size();
        MySinglePic* dependent = inRange ? list[size_t(position->index)].get() : nullptr;
        if (!dependent || dependent->bundleMasterImage() || master->bundleDependentImage()) {
            qCDebug(lcFolderArchive) << "a group position names no free dependent; the item stays single:"
                                       << master->spName() << position->index;
            continue;
        }
        master->setBundleDependentImage(dependent);
        dependent->setBundleMasterImage(master.get());
    }
    for (const Pics* list : others) {
        for (const auto& pic : *list) {
            if (pic) {
                pic->setArchivedDependentPosition(std::nullopt);   // a dependent names no dependent of its own
            }
        }
    }
}

// Records before version 64 could list dependents whose master was gone; a Live Photo movie dated by a
// metadata date it does not have is dated by its header again, its master listed in retypedMasters to read the
// pair's dates anew once the folder holds it. True when anything changed.
bool dropMasterlessDependents(Pics& rawJpgDependents, Pics& livePhotoDependents,
                              std::vector<MySinglePic*>& retypedMasters) {
    bool changed = false;
    for (Pics* list : {&rawJpgDependents, &livePhotoDependents}) {
        for (auto& dependent : *list) {
            if (dependent && !dependent->bundleMasterImage()) {
                dependent.reset();
                changed = true;
            }
        }
    }
    for (const auto& dependent : livePhotoDependents) {
        if (dependent && dependent->spType() == 21 && dependent->qTMetaDateString().isNull()) {
            const bool hasHeaderDate = dependent->singlePicAttributes().contains(
                MySinglePic::AttributeKey::kQTMvhdCreaDateData);
            dependent->setSpType(hasHeaderDate ? 16 : 17);
            retypedMasters.push_back(dependent->bundleMasterImage());
            changed = true;
        }
    }
    return changed;
}

// Bit 1 of majorDateDifferenceType by the embedded-zone checks in the zone: the movie's metadata date, else the
// EXIF offset time (or a zoned XMP date source).
void recheckEmbeddedZoneBit(MySinglePic& pic, const platform::TimeZone& zone) {
    constexpr uint64_t kBit = MySinglePic::MajorDateDifference::kEmbeddedZoneDisagrees;
    const bool disagrees = pic.checkMDTADateWithTimeZone(zone) != 0.0 || pic.checkEXOFTimeWithTimeZone(zone) != 0.0;
    const uint64_t bits = pic.majorDateDifferenceType();
    pic.setMajorDateDifferenceType(disagrees ? bits | kBit : bits & ~kBit);
}

// Records before version 90 kept major date differences that older checks found: each is recomputed, for an item
// and its dependent in the item's source zone; bit 2 (group members apart) from the group check.
void recheckMajorDateDifferences(const MySingleFolder& folder) {
    constexpr uint64_t kGroupBit = MySinglePic::MajorDateDifference::kGroupMembersApart;
    for (MySinglePic* pic : folder.sfPicDetails_fullArray()) {
        std::optional<platform::TimeZone> zone;
        const auto sourceZone = [&] {
            if (!zone) {
                zone = folder.sourceTimeZoneForPic(*pic);
            }
            return *zone;
        };
        if (pic->hasMajorDateDifference()) {
            recheckEmbeddedZoneBit(*pic, sourceZone());
            const bool apart = pic->validateGroupDeviations();
            const uint64_t bits = pic->majorDateDifferenceType();
            pic->setMajorDateDifferenceType(apart ? bits | kGroupBit : bits & ~kGroupBit);
        }
        if (MySinglePic* dependent = pic->bundleDependentImage(); dependent && dependent->hasMajorDateDifference()) {
            recheckEmbeddedZoneBit(*dependent, sourceZone());
        }
    }
}

} // namespace

// --- Writing ----------------------------------------------------------------------------------------------

QVariant MySingleFolder::saveableTimeZones(const std::optional<FolderZoneMap>& map,
                                           const std::vector<MySinglePic*>& saved) {
    if (!map) {
        return {};
    }
    QHash<const MySinglePic*, uint64_t> positions;
    for (size_t i = 0; i < saved.size(); ++i) {
        positions.insert(saved[i], i);
    }
    QVariantMap form;
    if (const QString defaultName = map->defaultName(); !defaultName.isNull()) {
        form.insert(FolderZoneMap::kDefault, defaultName);
    }
    for (const QString& name : map->zoneNames()) {
        IndexSet set;
        for (const MySinglePic* pic : map->picsWithZoneName(name)) {
            if (const auto found = positions.constFind(pic); found != positions.cend()) {
                set.insert(*found);
            }
        }
        form.insert(name, QVariant::fromValue(set));
    }
    return form;
}

std::optional<int64_t> MySingleFolder::archivedPositionOfDependent(const MySinglePic& dependent,
                                                                   bool livePhotos) const {
    std::lock_guard lock(m_mediaMutex);
    const std::vector<MySinglePic*>& list = livePhotos ? m_dependentsLivePhotos : m_dependentsRawAndJPG;
    const auto found = std::find(list.cbegin(), list.cend(), &dependent);
    return found == list.cend() ? std::nullopt : std::optional<int64_t>(found - list.cbegin());
}

void MySingleFolder::encode(KeyedArchiver& out) const {
    const bool disconnected = isDisconnected();
    out.encodeInt64(kStateVersion, "stateVersion");
    out.encodeInt64(lastConnectedState(), "lastConnectedState");
    out.encodeString(sfLastKnownFolderPath(), "sfFolderPath_OLD");
    out.encodeString(sfFolder(), "sfFolder_lastKnown");

    // Items moved to the Trash are gone; items not yet placed in the shown source (a state saved while an
    // import runs) are kept.
    std::vector<MySinglePic*> saved;
    for (MySinglePic* pic : sfPicDetails_fullArray()) {
        if (!pic->isMovedToTrash()) {
            saved.push_back(pic);
        }
    }
    out.encodeObjectArray(saved, "sfPicDetails");
    out.encodeObjectArray(bundleDependentsRawAndJPG(), "bundleDependentsRawAndJPG");
    out.encodeObjectArray(bundleDependentsLivePhotos(), "bundleDependentsLivePhotos");

    out.encodeInt64(sfEditMode(), "sfEditMode");
    out.encodeBool(isQuicktimeMDTADateEnabled(), "isQuicktimeMDTADateEnabled");
    out.encodeBool(isQuicktimeMVHDTimezoneCorrectionEnabled(), "isQuicktimeMVHDTimezoneCorrectionEnabled");
    out.encodeBool(isAdvanced(), "isAdvanced");
    out.encodeInt64(modifyImportBecauseOfCommand(), "modifyImportBecauseOfCommand");
    out.encodeValue(perFolderImportOptions(), "perFolderImportOptions");
    out.encodeValue(perImportImportOptions(), "perImportImportOptions");
    out.encodeBool(isEXIFIgnored(), "isEXIFIgnored");
    // The folder reference serves as both bookmarks: the one that grants access and the plain one.
    const QVariant reference = savedReference(sfFolderReference());
    out.encodeValue(reference, "sfSecBookmark");
    out.encodeValue(reference, "sfUnSecBookmark");

    out.encodeBool(isMovieImportSheetDone(), "isMovieImportSheetDone");
    out.encodeInt64(colorIndex(), "colorIndex");
    out.encodeDouble(sfDateModificationsTimeInterval(), "sfDateModificationsTimeInterval");
    out.encodeInt64(fixedDates(), "fixedDates");
    out.encodeInt64(saveErrors(), "saveErrors");
    out.encodeInt64(renameErrors(), "renameErrors");
    out.encodeInt64(keepers(), "keepers");
    out.encodeInt64(rejects(), "rejects");
    out.encodeInt64(singlePicModeImages(), "singlePicModeImages");
    out.encodeValue(saveableTimeZones(sourceTimeZones(), saved), "sourceTimeZones");
    out.encodeValue(saveableTimeZones(targetTimeZones(), saved), "targetTimeZones");

    // The group options are stored as decided: a folder with pairs decides them now, as its getters do.
    auto* deciding = const_cast<MySingleFolder*>(this);
    out.encodeInt64(deciding->harmonizingRawJpgsType(), "harmonizingRawJpgsType");
    out.encodeBool(hasChangedDirection(), "hasChangedDirection");
    out.encodeInt64(deciding->sortLPsByMovModifier(), "sortLPsByMovModifier");
    out.encodeInt64(deciding->rawJpgDisplayType(), "rawJpgDisplayType");
    out.encodeValue(lastRenameAddOns(), "lastRenameAddOns");
    if (const std::optional<QSet<QString>> tracks = linkedTracksKeys()) {
        out.encodeStringSet(*tracks, "linkedTracksKeys");
    } else {
        out.encodeValue(QVariant(), "linkedTracksKeys");
    }
    out.encodeInt64(folderSortGeneral(), "folderSortGeneral");
    if (const platform::OptionalDate modified = lastKnownModDateTime(); modified && !disconnected) {
        out.encodeDate(modified, "lastKnownModDateTime");
    }
    if (const std::optional<QSet<MySinglePic*>> selection = quickSelection()) {
        IndexSet positions;
        for (size_t i = 0; i < saved.size(); ++i) {
            if (selection->contains(saved[i])) {
                positions.insert(i);
            }
        }
        if (!positions.isEmpty()) {
            out.encodeIndexSet(positions, "quickSelectionIndexSet");
        }
    }
}

// --- Reading ----------------------------------------------------------------------------------------------

std::optional<FolderZoneMap> MySingleFolder::timeZonesFromSavedData(const QVariant& saved,
                                                                    const std::vector<MySinglePic*>& pics) {
    if (saved.typeId() != QMetaType::QVariantMap) {
        return std::nullopt;   // nil, or a value that is no map
    }
    FolderZoneMap map;
    const QVariantMap form = saved.toMap();
    for (auto entry = form.cbegin(); entry != form.cend(); ++entry) {
        if (entry.key() == FolderZoneMap::kDefault) {
            if (entry->typeId() == QMetaType::QString) {
                map.setDefaultName(entry->toString());
            }
        } else if (entry->metaType() == QMetaType::fromType<IndexSet>()) {
            const QString& name = entry.key();
            forEachPicAt(entry->value<IndexSet>(), pics, [&map, &name](MySinglePic& pic) { map.addPic(pic, name); });
        }
    }
    return map;
}

platform::ArchiveClasses MySingleFolder::archiveClasses() {
    platform::ArchiveClasses classes;
    classes.allow<MySingleFolder>(QStringLiteral("MySingleFolder"));
    classes.allow<MySinglePic>(QStringLiteral("MySinglePic"));
    return classes;
}

std::shared_ptr<MySingleFolder> MySingleFolder::decode(KeyedUnarchiver& in) {
    auto folder = std::make_shared<MySingleFolder>(QString(), false);
    in.publishDecodedObject(folder);   // its items refer back to it while they are read
    const int64_t version = in.decodeInt64ForKey("stateVersion");
    folder->setLastConnectedState(in.decodeInt64ForKey("lastConnectedState"));

    // Where the folder is: reachable when the directory of its reference is still at the reference's path.
    const std::optional<FolderReference> access = referenceFrom(in.decodeValueForKey("sfSecBookmark"));
    if (const std::optional<FolderReference> plain = referenceFrom(in.decodeValueForKey("sfUnSecBookmark"));
        plain && !plain->resolvedPath().isEmpty()) {
        folder->setSfFolderReference(plain);
    }
    if (const QString reached = access ? access->resolvedPath() : QString(); !reached.isEmpty()) {
        folder->setSfFolder(displayNameOfPath(reached));
        folder->setSfFolderPath(reached);
    } else {
        folder->setSfFolderReference(std::nullopt);
        QString lastKnown = in.decodeStringForKey("sfFolderPath_OLD");
        if (lastKnown.isNull()) {
            lastKnown = in.decodeStringForKey("sfFolder_OLD");
        }
        folder->setSfLastKnownFolderPath(lastKnown);
        const QString name = in.decodeStringForKey("sfFolder_lastKnown");
        folder->setSfFolder(name.isNull() ? displayNameOfPath(lastKnown) : name);
        folder->setIsDisconnected(true);
    }

    // Media. Failed items keep their places as nulls, so that every stored position still names the item the
    // writer meant; the lists are compacted as the folder takes the items.
    folder->setFolderFileDescriptor(-1);
    Pics rawJpg = in.decodeObjectArrayForKey<MySinglePic>("bundleDependentsRawAndJPG", FailedElements::KeepAsNull)
                      .value_or(Pics());
    Pics livePhotos =
        in.decodeObjectArrayForKey<MySinglePic>("bundleDependentsLivePhotos", FailedElements::KeepAsNull)
            .value_or(Pics());
    Pics pics = in.decodeObjectArrayForKey<MySinglePic>("sfPicDetails", FailedElements::KeepAsNull).value_or(Pics());
    std::unordered_set<const MySinglePic*> seen;
    dropForeignAndRepeatedItems(rawJpg, *folder, seen);
    dropForeignAndRepeatedItems(livePhotos, *folder, seen);
    dropForeignAndRepeatedItems(pics, *folder, seen);
    const std::vector<MySinglePic*> atPosition = rawPointers(pics);

    // Edit mode, import options and counters.
    folder->setSfEditMode(in.decodeInt32ForKey("sfEditMode"));
    folder->setIsQuicktimeMDTADateEnabled(in.decodeBoolForKey("isQuicktimeMDTADateEnabled"));
    folder->setIsQuicktimeMVHDTimezoneCorrectionEnabled(
        in.decodeBoolForKey("isQuicktimeMVHDTimezoneCorrectionEnabled"));
    folder->setIsAdvanced(in.decodeBoolForKey("isAdvanced"));
    folder->setModifyImportBecauseOfCommand(in.decodeInt32ForKey("modifyImportBecauseOfCommand"));
    QVariantMap perFolder = in.decodeMapForKey("perFolderImportOptions").value_or(QVariantMap());
    if (const QString older = QStringLiteral("withoutExifFixDate"); perFolder.contains(older)) {
        perFolder.insert(QStringLiteral("withEmptyExifFixDate"), perFolder.take(older));
    }
    folder->setPerFolderImportOptions(perFolder);
    folder->setPerImportImportOptions(in.decodeListForKey("perImportImportOptions").value_or(QVariantList()));
    folder->setIsEXIFIgnored(in.decodeBoolForKey("isEXIFIgnored"));
    folder->setIsMovieImportSheetDone(in.decodeBoolForKey("isMovieImportSheetDone"));
    folder->setColorIndex(static_cast<uint16_t>(in.decodeInt64ForKey("colorIndex") & 0xFFFF));
    folder->setFixedDates(in.decodeInt32ForKey("fixedDates"));
    folder->setSaveErrors(in.decodeInt32ForKey("saveErrors"));
    folder->setRenameErrors(in.decodeInt32ForKey("renameErrors"));
    folder->setKeepers(in.decodeInt32ForKey("keepers"));
    folder->setRejects(in.decodeInt32ForKey("rejects"));
    folder->setFirstChangedPicIndex(-1);
    folder->setLastChangedPicIndex(-2);
    folder->setSinglePicModeImages(in.decodeInt64ForKey("singlePicModeImages"));

    // Zone maps, dates, group options, tracks.
    folder->setZoneMaps({timeZonesFromSavedData(in.decodeValueForKey("sourceTimeZones"), atPosition),
                         timeZonesFromSavedData(in.decodeValueForKey("targetTimeZones"), atPosition)});
    folder->setLastFullCheckOn_TEMP(in.decodeDateForKey("lastFullCheckOn"));
    folder->setLastKnownModDateTime(in.decodeDateForKey("lastKnownModDateTime"));
    folder->setHarmonizingRawJpgsType(in.decodeInt64ForKey("harmonizingRawJpgsType"));
    folder->setLastRenameAddOns(in.decodeMapForKey("lastRenameAddOns").value_or(QVariantMap()));
    if (const auto tracks = in.decodeStringSetForKey("linkedTracksKeys"); tracks && !tracks->isEmpty()) {
        folder->setLinkedTracksKeys(*tracks);
    }
    folder->setFolderSortGeneral(in.decodeInt64ForKey("folderSortGeneral"));

    // The shift: older records knew the direction only from the sign.
    const double interval = in.decodeDoubleForKey("sfDateModificationsTimeInterval");
    const bool backwards = version >= since::kDirectionFlag ? in.decodeBoolForKey("hasChangedDirection") : interval < 0;
    folder->setSortLPsByMovModifier(in.decodeInt64ForKey("sortLPsByMovModifier"));
    folder->setRawJpgDisplayType(in.decodeInt64ForKey("rawJpgDisplayType"));

    // The quick selection by position, read before anything below talks to the rest of the application.
    std::optional<QSet<MySinglePic*>> selection;
    if (const std::optional<IndexSet> positions = in.decodeIndexSetForKey("quickSelectionIndexSet");
        positions && !positions->isEmpty()) {
        QSet<MySinglePic*> members;
        forEachPicAt(*positions, atPosition, [&members](MySinglePic& pic) { members.insert(&pic); });
        selection = members;
    }
    if (in.hasFailed()) {
        return nullptr;   // nothing of the items was touched: they go with the folder
    }

    // The folder takes its items, linking each master to the dependent it names.
    linkGroups(pics, rawJpg, livePhotos, {&rawJpg, &livePhotos});
    std::vector<MySinglePic*> retypedMasters;
    const bool converted =
        version < since::kMastersChecked && dropMasterlessDependents(rawJpg, livePhotos, retypedMasters);
    for (const auto& [list, kind] : {std::pair{&rawJpg, DependentKind::RawAndJpg},
                                     std::pair{&livePhotos, DependentKind::LivePhoto}}) {
        for (const auto& dependent : *list) {
            if (dependent) {
                folder->addDependentPic(dependent, kind);
            }
        }
    }
    for (const auto& pic : pics) {
        if (pic) {
            folder->addPic(pic);
        }
    }
    folder->setQuickSelection(selection);
    folder->setSfDateModificationsFromTimeInterval(interval, backwards);

    // A folder that cannot be reached: its files count as missing until it is back.
    if (folder->isDisconnected()) {
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            pic->setFileUnchangedState(MySinglePic::FileState::kMissing);
            if (MySinglePic* dependent = pic->bundleDependentImage()) {
                dependent->setFileUnchangedState(MySinglePic::FileState::kMissing);
            }
        }
    }

    // Upgrades of older records.
    for (MySinglePic* master : retypedMasters) {
        master->updateAllDatesAfterUpdatingTimezone();   // with its dependent, now dated by its header
    }
    if (converted) {
        folder->markStateAsConverted();
    }
    if (version >= since::kLivePhotoTimes) {
        folder->refreshCompoundLivePhotosStates();
    }
    if (version <= since::kImportedStates) {
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            MySinglePic* dependent = pic->bundleDependentImage();
            if (dependent && (pic->majorDateDifferenceType() != 0 || dependent->majorDateDifferenceType() != 0)) {
                pic->validateDateDifferences();
            }
            if (version == since::kImportedStates) {
                pic->setImportedState(7);
            }
        }
        if (folder->isEXIFIgnored()) {
            for (MySinglePic* dependent : folder->bundleDependentsLivePhotos()) {
                dependent->setWasLocationDataSearched(false);
            }
        }
    }
    if (version < since::kZoneChecks) {
        recheckMajorDateDifferences(*folder);
    }
    return folder;
}

// --- Moved files and conversions --------------------------------------------------------------------------

bool MySingleFolder::processMoveOptionsForPic(MySinglePic& pic, const std::optional<QVariantMap>& options) {
    const bool wasOnShelf = pic.processMoveOptions(options);
    if (!options) {
        return false;
    }
    if (options->contains(QStringLiteral("keeper"))) {
        setKeepers(keepers() + 1);
    }
    if (options->contains(QStringLiteral("rejected"))) {
        setRejects(rejects() + 1);
    }
    if (options->contains(QStringLiteral("isPartOfCustomQuickSelection"))) {
        std::lock_guard lock(m_mediaMutex);
        if (m_quickSelection) {   // only a folder with a quick selection of its own keeps the item in it
            m_quickSelection->insert(&pic);
        }
    }
    return wasOnShelf;
}

void MySingleFolder::markStateAsConverted() {
    platform::runOnMainThread([] {
        const QVariantMap info{{QStringLiteral("changeType"), QVariant::fromValue<qint64>(kChangeFolderConverted)}};
        platform::NotificationCenter::main().post(kExpertRelevantChangeWasMade, info);
    }, false);
}
