// The folder record's keyed archive: the record with its media and their groups, its options and counters,
// the zone maps and the quick selection by media position, the folder reference in place of bookmarks, and
// the upgrades of records written by older versions.
#include "folders/MySingleFolder.h"
#include "platform/ExpertChange.h"

#include "media/AppHub.h"
#include "media/item/MySinglePic.h"
#include "media/item/ItemRecord.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemZones.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "media/item/ItemKeys.h"

#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <unordered_set>

Q_LOGGING_CATEGORY(lcFolderArchive, "horavane.folders.archive", QtWarningMsg)

namespace {

using platform::ArchivedField;
using platform::ArchivedKind;
using platform::FailedElements;
using platform::IndexSet;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;
using Pics = std::vector<std::shared_ptr<MySinglePic>>;

// State versions at which the stored form of the record changed.
namespace since {
constexpr int64_t kMastersChecked = 64;   // dependents without a master no longer occur
constexpr int64_t kDirectionFlag = 71;   // "hasChangedDirection" stored (above 70)
constexpr int64_t kLivePhotoTimes = 73;   // items carry what the Live Photo overlap needs
constexpr int64_t kImportedStates = 80;   // the items' re-check states are all to be redone (exactly 80)
constexpr int64_t kZoneChecks = 90;   // major date differences computed by the current zone checks
}   // namespace since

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

// The kind of item each dependent list holds: the JPEG half of a RAW+JPEG pair is a still, the movie half of a
// Live Photo a movie; masters are stills.
bool isStill(const MySinglePic& pic) { return !dateSource::isMovie(pic.spType()); }

// The marker by which a dependent says that its master holds the pair's XMP sidecar.
bool hasXmpMasterMarker(const MySinglePic& pic) {
    const QStringList extensions = pic.spSidecarExtensions();
    return !extensions.isEmpty() && extensions.first() == mediaItem::kXmpMasterMarker;
}

// An item taken out of its group: it names no dependent and no longer speaks for a pair's sidecar.
void makeSingle(MySinglePic& pic) {
    pic.setIsBundleDependentImage(false);
    pic.setArchivedDependentPosition(std::nullopt);
    if (hasXmpMasterMarker(pic)) {
        pic.setSpSidecarExtensions({});
    }
}

QString elementKey(const char* list, size_t index) {
    return QStringLiteral("%1[%2]").arg(QLatin1StringView(list)).arg(index);
}

// The media lists as read, each position kept (a failed or dropped item is null there).
struct ReadLists {
    Pics pics;
    Pics rawJpg;
    Pics livePhotos;
};

// Every reference of the lists is checked before the folder takes an item; what does not hold together is
// reported and dropped where it stands, so that every position still names what the writer put there:
// - a dependent of the wrong kind for its list leaves the list;
// - an item stands once, in its own folder: a repeat, or an item that another folder object of the archive took,
//   is dropped.
// Answers the items that left a dependent list for their kind and stand nowhere else: they are kept as single
// items.
Pics dropUnfitReferences(KeyedUnarchiver& in, ReadLists& lists, const MySingleFolder& folder) {
    Pics misfits;
    for (const auto& [list, key, stills] : {std::tuple{&lists.rawJpg, "bundleDependentsRawAndJPG", true},
                                            std::tuple{&lists.livePhotos, "bundleDependentsLivePhotos", false}}) {
        for (size_t i = 0; i < list->size(); ++i) {
            auto& pic = (*list)[i];
            if (pic && isStill(*pic) != stills) {
                in.reportDamage(platform::ArchiveError::InconsistentGraph, elementKey(key, i));
                misfits.push_back(std::move(pic));
                pic.reset();
            }
        }
    }
    std::unordered_set<const MySinglePic*> seen;
    for (const auto& [list, key] :
         {std::pair{&lists.rawJpg, "bundleDependentsRawAndJPG"},
          std::pair{&lists.livePhotos, "bundleDependentsLivePhotos"}, std::pair{&lists.pics, "sfPicDetails"}}) {
        for (size_t i = 0; i < list->size(); ++i) {
            auto& pic = (*list)[i];
            if (!pic) {
                continue;
            }
            const MediaFolder* own = pic->spSingleRealFolder();
            if ((own && own != &folder) || !seen.insert(pic.get()).second) {
                in.reportDamage(platform::ArchiveError::InconsistentGraph, elementKey(key, i));
                pic.reset();
            }
        }
    }
    Pics kept;
    for (auto& misfit : misfits) {
        const MediaFolder* own = misfit->spSingleRealFolder();
        if ((!own || own == &folder) && seen.insert(misfit.get()).second) {
            makeSingle(*misfit);
            kept.push_back(std::move(misfit));
        }
    }
    return kept;
}

// Masters name their dependent by its position in a dependent list. Only stills of the media list are masters
// and only listed dependents are dependents, each of one master. A claim is checked before it counts: the two
// files of a group are one shot's, named alike but for the extension, as the import pairs them. A claim that fails
// its check, a position that names no dependent, one another master took, or a master of the wrong kind is
// reported and no link is made, so that a later claim that holds takes the dependent; a position at an item that
// failed (reported with it) just makes none.
void linkGroups(KeyedUnarchiver& in, const ReadLists& lists) {
    for (size_t i = 0; i < lists.pics.size(); ++i) {
        const auto& master = lists.pics[i];
        if (!master) {
            continue;
        }
        const std::optional<MySinglePic::ArchivedDependentPosition> position = master->archivedDependentPosition();
        master->setArchivedDependentPosition(std::nullopt);
        if (!position) {
            continue;
        }
        const Pics& list = position->isLivePhoto ? lists.livePhotos : lists.rawJpg;
        const bool inRange = position->index >= 0 && uint64_t(position->index) < list.size();
        MySinglePic* dependent = inRange ? list[size_t(position->index)].get() : nullptr;
        if (inRange && !dependent) {
            continue;
        }
        if (!dependent || dependent->bundleMasterImage() || master->bundleDependentImage() || !isStill(*master) ||
            dependent->spBaseName() != master->spBaseName()) {
            qCDebug(lcFolderArchive) << "a group position names no free dependent; the item stays single:"
                                     << master->spName() << position->index;
            in.reportDamage(platform::ArchiveError::InconsistentGraph, elementKey("sfPicDetails", i));
            continue;
        }
        master->setBundleDependentImage(dependent);
        dependent->setBundleMasterImage(master.get());
    }
    for (const Pics* list : {&lists.rawJpg, &lists.livePhotos}) {
        for (const auto& pic : *list) {
            if (pic) {
                pic->setArchivedDependentPosition(std::nullopt);   // a dependent names no dependent of its own
            }
        }
    }
}

// A dependent left without its master (the master failed, or named another) is kept as a single item, so that
// it stays visible; it no longer speaks for a pair's sidecar. Reported: a whole archive has no such dependent.
Pics takeOrphans(KeyedUnarchiver& in, ReadLists& lists) {
    Pics orphans;
    for (const auto& [list, key] : {std::pair{&lists.rawJpg, "bundleDependentsRawAndJPG"},
                                    std::pair{&lists.livePhotos, "bundleDependentsLivePhotos"}}) {
        for (size_t i = 0; i < list->size(); ++i) {
            auto& dependent = (*list)[i];
            if (dependent && !dependent->bundleMasterImage()) {
                in.reportDamage(platform::ArchiveError::InconsistentGraph, elementKey(key, i));
                makeSingle(*dependent);
                orphans.push_back(std::move(dependent));
                dependent.reset();
            }
        }
    }
    return orphans;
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
        if (dependent && dependent->spType() == DateSource::MovieMetadata && dependent->qTMetaDateString().isNull()) {
            const bool hasHeaderDate =
                dependent->record().singlePicAttributes().contains(MySinglePic::AttributeKey::kQTMvhdCreaDateData);
            dependent->setSpType(hasHeaderDate ? DateSource::MovieHeaderCreation : DateSource::MovieHeaderModification);
            retypedMasters.push_back(dependent->bundleMasterImage());
            changed = true;
        }
    }
    return changed;
}

// Bit 1 of majorDateDifferenceType by the embedded-zone checks in the zone: the movie's metadata date, else the
// EXIF offset time (or a zoned XMP date source).
void recheckEmbeddedZoneBit(MySinglePic& pic, const platform::TimeZone& zone) {
    const bool disagrees =
        pic.zones().checkMDTADateWithTimeZone(zone) != 0.0 || pic.zones().checkEXOFTimeWithTimeZone(zone) != 0.0;
    pic.zones().setMajorDateDifferenceType(
        pic.zones().majorDateDifferenceType().with(MajorDateDifference::EmbeddedZoneDisagrees, disagrees));
}

// Records before version 90 kept major date differences that older checks found: each is recomputed, for an item
// and its dependent in the item's source zone; bit 2 (group members apart) from the group check.
void recheckMajorDateDifferences(const MySingleFolder& folder) {
    for (MySinglePic* pic : folder.sfPicDetails_fullArray()) {
        std::optional<platform::TimeZone> zone;
        const auto sourceZone = [&] {
            if (!zone) {
                zone = folder.sourceTimeZoneForPic(*pic);
            }
            return *zone;
        };
        if (pic->changeStates().hasMajorDateDifference()) {
            recheckEmbeddedZoneBit(*pic, sourceZone());
            const bool apart = pic->zones().validateGroupDeviations();
            pic->zones().setMajorDateDifferenceType(
                pic->zones().majorDateDifferenceType().with(MajorDateDifference::GroupMembersApart, apart));
        }
        if (MySinglePic* dependent = pic->bundleDependentImage();
            dependent && dependent->changeStates().hasMajorDateDifference()) {
            recheckEmbeddedZoneBit(*dependent, sourceZone());
        }
    }
}

}   // namespace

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

namespace {

// The dependents that are written: those not moved to the Trash (they went with their master).
std::vector<MySinglePic*> savedDependents(const std::vector<MySinglePic*>& dependents) {
    std::vector<MySinglePic*> saved;
    std::copy_if(dependents.cbegin(), dependents.cend(), std::back_inserter(saved),
                 [](const MySinglePic* pic) { return !pic->isMovedToTrash(); });
    return saved;
}

}   // namespace

std::optional<int64_t> MySingleFolder::archivedPositionOfDependent(const MySinglePic& dependent,
                                                                   bool livePhotos) const {
    std::lock_guard lock(m_mediaMutex);
    int64_t position = 0;
    for (const MySinglePic* listed : livePhotos ? m_dependentsLivePhotos : m_dependentsRawAndJPG) {
        if (listed == &dependent) {
            return listed->isMovedToTrash() ? std::nullopt : std::optional<int64_t>(position);
        }
        position += listed->isMovedToTrash() ? 0 : 1;   // the position among the dependents written
    }
    return std::nullopt;
}

// --- The key table ---------------------------------------------------------------------------------------

#define HV_FOLDER_INT(key, since, getter, setter, Type)                                               \
    ArchivedField<MySingleFolder> {                                                                   \
        key, ArchivedKind::Int64, since,                                                              \
            [](const MySingleFolder& f) { return QVariant::fromValue<qint64>(int64_t(f.getter())); }, \
            [](MySingleFolder& f, const QVariant& v) { f.setter(static_cast<Type>(v.toLongLong())); } \
    }
#define HV_FOLDER_INT32(key, since, getter, setter)                                          \
    ArchivedField<MySingleFolder> {                                                          \
        key, ArchivedKind::Int32, since,                                                     \
            [](const MySingleFolder& f) { return QVariant::fromValue<qint64>(f.getter()); }, \
            [](MySingleFolder& f, const QVariant& v) { f.setter(int32_t(v.toLongLong())); }  \
    }
#define HV_FOLDER_BOOL(key, since, getter, setter)                                                    \
    ArchivedField<MySingleFolder> {                                                                   \
        key, ArchivedKind::Bool, since, [](const MySingleFolder& f) { return QVariant(f.getter()); }, \
            [](MySingleFolder& f, const QVariant& v) { f.setter(v.toBool()); }                        \
    }
// A group option as decided: a folder with pairs decides it now, as its getter does.
#define HV_FOLDER_GROUP_OPTION(key, getter, setter)                                          \
    ArchivedField<MySingleFolder> {                                                          \
        key, ArchivedKind::Int64, 0,                                                         \
            [](const MySingleFolder& f) {                                                    \
                return QVariant::fromValue<qint64>(const_cast<MySingleFolder&>(f).getter()); \
            },                                                                               \
            [](MySingleFolder& f, const QVariant& v) { f.setter(v.toLongLong()); }           \
    }

std::span<const ArchivedField<MySingleFolder>> MySingleFolder::archivedFields() {
    using Field = ArchivedField<MySingleFolder>;
    static const std::vector<Field> kFields = {
        HV_FOLDER_INT("lastConnectedState", 0, lastConnectedState, setLastConnectedState, int64_t),
        // Where the folder was: read only when it cannot be reached.
        {"sfFolderPath_OLD", ArchivedKind::Custom},
        {"sfFolder_lastKnown", ArchivedKind::Custom},
        // The media, by reference, and the positions that name them.
        {"sfPicDetails", ArchivedKind::Custom},
        {"bundleDependentsRawAndJPG", ArchivedKind::Custom},
        {"bundleDependentsLivePhotos", ArchivedKind::Custom},
        {"sfEditMode", ArchivedKind::Int32, 0,
         [](const MySingleFolder& f) { return QVariant::fromValue<qint64>(editMode::number(f.sfEditMode())); },
         [](MySingleFolder& f, const QVariant& v) { f.setSfEditMode(editMode::fromNumber(int32_t(v.toLongLong()))); }},
        HV_FOLDER_BOOL("isQuicktimeMDTADateEnabled", 0, isQuicktimeMDTADateEnabled, setIsQuicktimeMDTADateEnabled),
        HV_FOLDER_BOOL("isQuicktimeMVHDTimezoneCorrectionEnabled", 0, isQuicktimeMVHDTimezoneCorrectionEnabled,
                       setIsQuicktimeMVHDTimezoneCorrectionEnabled),
        HV_FOLDER_BOOL("isAdvanced", 0, isAdvanced, setIsAdvanced),
        HV_FOLDER_INT32("modifyImportBecauseOfCommand", 0, modifyImportBecauseOfCommand,
                        setModifyImportBecauseOfCommand),
        // Older records kept the empty-tag option under another key.
        {"perFolderImportOptions", ArchivedKind::Map, 0,
         [](const MySingleFolder& f) { return QVariant(f.perFolderImportOptions()); },
         [](MySingleFolder& f, const QVariant& v) {
             QVariantMap options = v.toMap();
             if (const QString older = QStringLiteral("withoutExifFixDate"); options.contains(older)) {
                 options.insert(QStringLiteral("withEmptyExifFixDate"), options.take(older));
             }
             f.setPerFolderImportOptions(options);
         }},
        {"perImportImportOptions", ArchivedKind::List, 0,
         [](const MySingleFolder& f) { return QVariant(f.perImportImportOptions()); },
         [](MySingleFolder& f, const QVariant& v) { f.setPerImportImportOptions(v.toList()); }},
        HV_FOLDER_BOOL("isEXIFIgnored", 0, isEXIFIgnored, setIsEXIFIgnored),
        // The folder reference serves as both bookmarks: the one that grants access and the plain one.
        {"sfSecBookmark", ArchivedKind::Custom},
        {"sfUnSecBookmark", ArchivedKind::Custom},
        HV_FOLDER_BOOL("isMovieImportSheetDone", 0, isMovieImportSheetDone, setIsMovieImportSheetDone),
        {"colorIndex", ArchivedKind::Int64, 0,
         [](const MySingleFolder& f) { return QVariant::fromValue<qint64>(f.colorIndex()); },
         [](MySingleFolder& f, const QVariant& v) { f.setColorIndex(static_cast<uint16_t>(v.toLongLong() & 0xFFFF)); }},
        // Taken as it stands; the shift record is made from it once the folder holds its items.
        {"sfDateModificationsTimeInterval", ArchivedKind::Double, 0,
         [](const MySingleFolder& f) { return QVariant(f.sfDateModificationsTimeInterval()); },
         [](MySingleFolder& f, const QVariant& v) { f.m_timeInterval.store(v.toDouble()); }},
        HV_FOLDER_INT32("fixedDates", 0, fixedDates, setFixedDates),
        HV_FOLDER_INT32("saveErrors", 0, saveErrors, setSaveErrors),
        HV_FOLDER_INT32("renameErrors", 0, renameErrors, setRenameErrors),
        HV_FOLDER_INT32("keepers", 0, keepers, setKeepers),
        HV_FOLDER_INT32("rejects", 0, rejects, setRejects),
        HV_FOLDER_INT("singlePicModeImages", 0, singlePicModeImages, setSinglePicModeImages, int64_t),
        // Zone maps by the positions of their media.
        {"sourceTimeZones", ArchivedKind::Custom},
        {"targetTimeZones", ArchivedKind::Custom},
        {"harmonizingRawJpgsType", ArchivedKind::Int64, 0,
         [](const MySingleFolder& f) {
             return QVariant::fromValue<qint64>(
                 rawJpgHarmonizing::number(const_cast<MySingleFolder&>(f).rawJpgHarmonizing()));
         },
         [](MySingleFolder& f, const QVariant& v) { f.setHarmonizingRawJpgsType(v.toLongLong()); }},
        // Older records knew the direction only from the sign of the shift.
        {"hasChangedDirection", ArchivedKind::Bool, since::kDirectionFlag,
         [](const MySingleFolder& f) { return QVariant(f.hasChangedDirection()); },
         [](MySingleFolder& f, const QVariant& v) { f.m_hasChangedDirection.store(v.toBool()); }},
        HV_FOLDER_GROUP_OPTION("sortLPsByMovModifier", sortLPsByMovModifier, setSortLPsByMovModifier),
        {"rawJpgDisplayType", ArchivedKind::Int64, 0,
         [](const MySingleFolder& f) {
             return QVariant::fromValue<qint64>(rawJpgDisplay::number(const_cast<MySingleFolder&>(f).rawJpgDisplay()));
         },
         [](MySingleFolder& f, const QVariant& v) { f.setRawJpgDisplayType(v.toLongLong()); }},
        {"lastRenameAddOns", ArchivedKind::Map, 0,
         [](const MySingleFolder& f) { return QVariant(f.lastRenameAddOns()); },
         [](MySingleFolder& f, const QVariant& v) { f.setLastRenameAddOns(v.toMap()); }},
        // Nil without tracks; an empty set is read as none.
        {"linkedTracksKeys", ArchivedKind::StringSet, 0,
         [](const MySingleFolder& f) {
             const std::optional<QSet<QString>> tracks = f.linkedTracksKeys();
             return tracks ? QVariant::fromValue(*tracks) : QVariant();
         },
         [](MySingleFolder& f, const QVariant& v) {
             if (const auto tracks = v.value<QSet<QString>>(); !tracks.isEmpty()) {
                 f.setLinkedTracksKeys(tracks);
             }
         }},
        HV_FOLDER_INT("folderSortGeneral", 0, folderSortGeneral, setFolderSortGeneral, int64_t),
        // Not written while the folder cannot be reached: it is looked at again once it is back.
        {"lastKnownModDateTime", ArchivedKind::Date, 0,
         [](const MySingleFolder& f) {
             const platform::OptionalDate modified = f.lastKnownModDateTime();
             return modified ? QVariant::fromValue(*modified) : QVariant();
         },
         [](MySingleFolder& f, const QVariant& v) {
             f.setLastKnownModDateTime(v.metaType() == QMetaType::fromType<platform::Date>()
                                           ? platform::OptionalDate(v.value<platform::Date>())
                                           : std::nullopt);
         },
         nullptr, [](const MySingleFolder& f) { return f.lastKnownModDateTime() && !f.isDisconnected(); }},
        // The custom quick selection by position.
        {"quickSelectionIndexSet", ArchivedKind::Custom},
    };
    return kFields;
}

#undef HV_FOLDER_INT
#undef HV_FOLDER_INT32
#undef HV_FOLDER_BOOL
#undef HV_FOLDER_GROUP_OPTION

void MySingleFolder::encode(KeyedArchiver& out) const {
    out.encodeInt64(kStateVersion, "stateVersion");
    platform::encodeArchivedFields(out, archivedFields(), *this);

    out.encodeString(sfLastKnownFolderPath(), "sfFolderPath_OLD");
    out.encodeString(sfFolder(), "sfFolder_lastKnown");
    // Items moved to the Trash are gone, with their dependents; items not yet placed in the shown source (a
    // state saved while an import runs) are kept.
    std::vector<MySinglePic*> saved;
    for (MySinglePic* pic : sfPicDetails_fullArray()) {
        if (!pic->isMovedToTrash()) {
            saved.push_back(pic);
        }
    }
    out.encodeObjectArray(saved, "sfPicDetails");
    out.encodeObjectArray(savedDependents(bundleDependentsRawAndJPG()), "bundleDependentsRawAndJPG");
    out.encodeObjectArray(savedDependents(bundleDependentsLivePhotos()), "bundleDependentsLivePhotos");
    const QVariant reference = savedReference(sfFolderReference());
    out.encodeValue(reference, "sfSecBookmark");
    out.encodeValue(reference, "sfUnSecBookmark");
    out.encodeValue(saveableTimeZones(sourceTimeZones(), saved), "sourceTimeZones");
    out.encodeValue(saveableTimeZones(targetTimeZones(), saved), "targetTimeZones");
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

platform::ArchiveClasses MySingleFolder::archiveClasses(AppHub& hub) {
    platform::ArchiveClasses classes;
    classes.allow(QStringLiteral("MySingleFolder"),
                  [&hub](KeyedUnarchiver& in) -> std::shared_ptr<platform::Archivable> { return decode(in, hub); });
    classes.allow(QStringLiteral("MySinglePic"), [&hub](KeyedUnarchiver& in) -> std::shared_ptr<platform::Archivable> {
        return MySinglePic::decode(in, hub);
    });
    return classes;
}

std::shared_ptr<MySingleFolder> MySingleFolder::decode(KeyedUnarchiver& in, AppHub& hub) {
    auto folder = std::make_shared<MySingleFolder>(hub, QString(), false);
    in.publishDecodedObject(folder);   // its items refer back to it while they are read
    const int64_t version = in.decodeInt64ForKey("stateVersion");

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
    ReadLists lists;
    lists.rawJpg = in.decodeObjectArrayForKey<MySinglePic>("bundleDependentsRawAndJPG", FailedElements::KeepAsNull)
                       .value_or(Pics());
    lists.livePhotos = in.decodeObjectArrayForKey<MySinglePic>("bundleDependentsLivePhotos", FailedElements::KeepAsNull)
                           .value_or(Pics());
    lists.pics = in.decodeObjectArrayForKey<MySinglePic>("sfPicDetails", FailedElements::KeepAsNull).value_or(Pics());
    Pics singles = dropUnfitReferences(in, lists, *folder);
    // Items that no reference reaches any more (a changed reference cut them off) stay, as single items.
    for (auto& unreached : in.decodeUnreachedObjects<MySinglePic>(QStringLiteral("MySinglePic"))) {
        if (const MediaFolder* own = unreached->spSingleRealFolder(); own && own != folder.get()) {
            continue;
        }
        in.reportDamage(platform::ArchiveError::InconsistentGraph, QLatin1StringView(KeyedArchiver::kObjectsKey));
        makeSingle(*unreached);
        singles.push_back(std::move(unreached));
    }
    const std::vector<MySinglePic*> atPosition = rawPointers(lists.pics);

    // The record's own values.
    platform::decodeArchivedFields(in, archivedFields(), *folder, version);
    folder->setFirstChangedPicIndex(-1);
    folder->setLastChangedPicIndex(-2);
    folder->setZoneMaps({timeZonesFromSavedData(in.decodeValueForKey("sourceTimeZones"), atPosition),
                         timeZonesFromSavedData(in.decodeValueForKey("targetTimeZones"), atPosition)});
    folder->setLastFullCheckOn_TEMP(in.decodeDateForKey("lastFullCheckOn"));
    const double interval = folder->sfDateModificationsTimeInterval();
    const bool backwards = version >= since::kDirectionFlag ? folder->hasChangedDirection() : interval < 0;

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
    linkGroups(in, lists);
    std::vector<MySinglePic*> retypedMasters;
    bool converted = false;
    if (version < since::kMastersChecked) {
        converted = dropMasterlessDependents(lists.rawJpg, lists.livePhotos, retypedMasters);
    } else {
        for (auto& orphan : takeOrphans(in, lists)) {
            singles.push_back(std::move(orphan));
        }
    }
    for (const auto& [list, kind] :
         {std::pair{&lists.rawJpg, DependentKind::RawAndJpg}, std::pair{&lists.livePhotos, DependentKind::LivePhoto}}) {
        for (const auto& dependent : *list) {
            if (dependent) {
                folder->addDependentPic(dependent, kind);
            }
        }
    }
    for (Pics* list : {&lists.pics, &singles}) {
        for (const auto& pic : *list) {
            if (pic) {
                folder->addPic(pic);
            }
        }
    }
    folder->setQuickSelection(selection);
    folder->applySfDateModificationsFromTimeInterval(interval, backwards);
    folder->countDecodedPics();

    // A folder that cannot be reached: its files count as missing until it is back.
    if (folder->isDisconnected()) {
        for (MySinglePic* pic : folder->sfPicDetails_fullArray()) {
            pic->verification().setFileUnchangedState(MySinglePic::FileState::Missing);
            if (MySinglePic* dependent = pic->bundleDependentImage()) {
                dependent->verification().setFileUnchangedState(MySinglePic::FileState::Missing);
            }
        }
    }

    // Upgrades of older records.
    for (MySinglePic* master : retypedMasters) {
        master->zones().updateAllDatesAfterUpdatingTimezone();   // with its dependent, now dated by its header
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
            if (dependent &&
                (pic->zones().majorDateDifferenceType().any() || dependent->zones().majorDateDifferenceType().any())) {
                pic->zones().validateDateDifferences();
            }
            if (version == since::kImportedStates) {
                pic->setImportedState(ImportedState::ArchivedValuesComplete);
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
    platform::runOnMainThread([] { expertChange::post(ExpertChange::Converted); }, false);
}
