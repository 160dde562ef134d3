#include "folders/MyCompoundFolder.h"

#include "media/AppHub.h"
#include "media/item/ItemQueries.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <algorithm>
#include <bit>
#include <limits>

using platform::Date;
using platform::OptionalDate;
using platform::TimeZone;

namespace {

const QString kDifferent = QStringLiteral("|");
using notifications::kFolderMediaTypesStateChanged;

// The keys of the shift record that the compound compares.
const QString* const kShiftKeys[] = {&MySingleFolder::kDmDirection, &MySingleFolder::kDmDays, &MySingleFolder::kDmHours,
                                     &MySingleFolder::kDmMinutes, &MySingleFolder::kDmSeconds};

// A member not yet counted (-1) has media as far as the shift fields are concerned.
bool hasMedia(const MySingleFolder& member) { return member.sfPics() != 0; }

}   // namespace

MyCompoundFolder::MyCompoundFolder(AppHub& hub, std::vector<MySingleFolder*> members)
    : m_hub(hub), m_members(std::move(members)) {}

template <typename Predicate>
bool MyCompoundFolder::anyMember(Predicate&& predicate) const {
    return std::any_of(m_members.cbegin(), m_members.cend(),
                       [&predicate](MySingleFolder* member) { return predicate(*member); });
}

template <typename Value>
auto MyCompoundFolder::sumOver(Value&& value) const {
    decltype(value(*m_members.front())) sum = 0;
    for (MySingleFolder* member : m_members) {
        sum += value(*member);
    }
    return sum;
}

// --- Identity and caches --------------------------------------------------------------------------------------

std::vector<MediaFolder*> MyCompoundFolder::folders() { return {m_members.cbegin(), m_members.cend()}; }

QString MyCompoundFolder::sfFolder() const {
    return QStringLiteral("Compound folder with %1 \"subfolders\"").arg(compoundFoldersCount());
}

int64_t MyCompoundFolder::cacheableColorIndex() const {
    return kColorIndex < m_hub.folderColorsCount() ? kColorIndex : std::numeric_limits<int64_t>::max();
}

std::vector<MySinglePic*> MyCompoundFolder::sfPicDetails_fullArray() {
    std::lock_guard lock(m_cacheMutex);
    if (!m_picsCache) {
        std::vector<MySinglePic*> pics;
        for (MySingleFolder* member : m_members) {
            const std::vector<MySinglePic*> own = member->sfPicDetails_fullArray();
            pics.insert(pics.end(), own.cbegin(), own.cend());
        }
        std::stable_sort(pics.begin(), pics.end(), [](const MySinglePic* a, const MySinglePic* b) {
            return mediaItem::indexInSource_full(*a) < mediaItem::indexInSource_full(*b);
        });
        m_picsCache = std::move(pics);
    }
    return *m_picsCache;
}

int64_t MyCompoundFolder::count() {
    std::lock_guard lock(m_cacheMutex);
    if (m_count < 0) {
        m_count = m_picsCache ? static_cast<int64_t>(m_picsCache->size())
                              : sumOver([](const MySingleFolder& member) { return member.count(); });
    }
    return m_count;
}

void MyCompoundFolder::clearCaches() {
    std::lock_guard lock(m_cacheMutex);
    m_count = -1;
    m_picsCache.reset();
}

// --- The first member's answers ---------------------------------------------------------------------------------

QString MyCompoundFolder::sfFolderPath() const { return firstMember() ? firstMember()->sfFolderPath() : QString(""); }

int64_t MyCompoundFolder::folderSortGeneral() const { return firstMember() ? firstMember()->folderSortGeneral() : 0; }

EditMode MyCompoundFolder::sfEditMode() const { return firstMember() ? firstMember()->sfEditMode() : EditMode::Folder; }

bool MyCompoundFolder::isEXIFIgnored() const { return firstMember() && firstMember()->isEXIFIgnored(); }

double MyCompoundFolder::sfDateModificationsTimeInterval() const {
    return firstMember() ? firstMember()->sfDateModificationsTimeInterval() : 0.0;
}

bool MyCompoundFolder::isQuicktimeMDTADateEnabled() const {
    return firstMember() && firstMember()->isQuicktimeMDTADateEnabled();
}

RawJpgHarmonizing MyCompoundFolder::rawJpgHarmonizing() {
    return firstMember() ? firstMember()->rawJpgHarmonizing() : RawJpgHarmonizing::Off;
}

RawJpgDisplay MyCompoundFolder::rawJpgDisplay() {
    return firstMember() ? firstMember()->rawJpgDisplay() : RawJpgDisplay::Raw;
}

bool MyCompoundFolder::sortFolderLPsByMov() { return firstMember() && firstMember()->sortFolderLPsByMov(); }

OptionalDate MyCompoundFolder::lastLocalChange() const {
    return firstMember() ? firstMember()->lastLocalChange() : std::nullopt;
}

std::optional<QString> MyCompoundFolder::unlockedSecUrl() const {
    return firstMember() ? firstMember()->unlockedSecUrl() : std::nullopt;
}

QVariantMap MyCompoundFolder::datesDataForPic(MySinglePic& pic) const {
    return firstMember() ? firstMember()->datesDataForPic(pic) : QVariantMap();
}

QVariantMap MyCompoundFolder::movieDictForMov(const MySinglePic& pic) const {
    return firstMember() ? firstMember()->movieDictForMov(pic) : QVariantMap();
}

int32_t MyCompoundFolder::fixedDates() const { return firstMember() ? firstMember()->fixedDates() : 0; }

int32_t MyCompoundFolder::saveErrors() const { return firstMember() ? firstMember()->saveErrors() : 0; }

int32_t MyCompoundFolder::renameErrors() const { return firstMember() ? firstMember()->renameErrors() : 0; }

void MyCompoundFolder::addRenameError() {
    if (MySingleFolder* first = firstMember()) {
        first->addRenameError();
    }
}

void MyCompoundFolder::addSinglePicModeImage(MySinglePic& pic) {
    if (MySingleFolder* first = firstMember()) {
        first->addSinglePicModeImage(pic);
    }
}

void MyCompoundFolder::removeSinglePicModeImage(MySinglePic& pic) {
    if (MySingleFolder* first = firstMember()) {
        first->removeSinglePicModeImage(pic);
    }
}

TimeZone MyCompoundFolder::sourceTimeZoneForPic(const MySinglePic& pic) const {
    return firstMember() ? firstMember()->sourceTimeZoneForPic(pic) : TimeZone::system();
}

TimeZone MyCompoundFolder::targetTimeZoneForPic(const MySinglePic& pic) const {
    return firstMember() ? firstMember()->targetTimeZoneForPic(pic) : TimeZone::system();
}

TimeZone MyCompoundFolder::targetTimeZoneForPic(const MySinglePic& pic,
                                                const std::optional<TimeZone>& knownSourceZone) const {
    return firstMember() ? firstMember()->targetTimeZoneForPic(pic, knownSourceZone) : TimeZone::system();
}

std::optional<TimeZone> MyCompoundFolder::changedSourceTimeZoneForAllPics() const {
    return firstMember() ? firstMember()->changedSourceTimeZoneForAllPics() : std::nullopt;
}

void MyCompoundFolder::validateTZCUnsavedForPic(MySinglePic& pic) const {
    if (MySingleFolder* first = firstMember()) {
        first->validateTZCUnsavedForPic(pic);
    }
}

void MyCompoundFolder::validateTZCUnsavedForPic(MySinglePic& pic, const ZoneProvider* provider) const {
    if (MySingleFolder* first = firstMember()) {
        first->validateTZCUnsavedForPic(pic, provider);
    }
}

bool MyCompoundFolder::updateSourceTimeZoneFromTargetTimeZoneForPic(const MySinglePic& pic, const TimeZone& sourceZone,
                                                                    const TimeZone& targetZone) {
    MySingleFolder* first = firstMember();
    return first && first->updateSourceTimeZoneFromTargetTimeZoneForPic(pic, sourceZone, targetZone);
}

// --- Combined answers ---------------------------------------------------------------------------------------

bool MyCompoundFolder::hasAnyTimeZoneChangeForPic(const MySinglePic& pic) const {
    const MediaFolder* own = mediaItem::spSingleRealFolder(pic);
    return own && own != this && own->hasAnyTimeZoneChangeForPic(pic);
}

int64_t MyCompoundFolder::fullMediaCount() const {
    return sumOver([](const MySingleFolder& member) { return member.fullMediaCount(); });
}

int32_t MyCompoundFolder::keepers() const {
    return sumOver([](const MySingleFolder& member) { return member.keepers(); });
}

int32_t MyCompoundFolder::rejects() const {
    return sumOver([](const MySingleFolder& member) { return member.rejects(); });
}

int64_t MyCompoundFolder::singlePicModeImages() const {
    return sumOver([](const MySingleFolder& member) { return member.singlePicModeImages(); });
}

int64_t MyCompoundFolder::locationMovedImages() const {
    return sumOver([](const MySingleFolder& member) { return member.locationMovedImages(); });
}

int64_t MyCompoundFolder::ofWhichAddedByTrack() const {
    return sumOver([](const MySingleFolder& member) { return member.ofWhichAddedByTrack(); });
}

int64_t MyCompoundFolder::locationManuallyChangedImages() const {
    return sumOver([](const MySingleFolder& member) { return member.locationManuallyChangedImages(); });
}

int64_t MyCompoundFolder::exifDateTimeAddedImages() const {
    return sumOver([](const MySingleFolder& member) { return member.exifDateTimeAddedImages(); });
}

int64_t MyCompoundFolder::uiRelevantChangesCount() const {
    return sumOver([](const MySingleFolder& member) { return member.uiRelevantChangesCount(); });
}

int64_t MyCompoundFolder::unsavedSubfolders() const {
    return std::count_if(m_members.cbegin(), m_members.cend(),
                         [](MySingleFolder* member) { return member->isUnsavedFolder(); });
}

bool MyCompoundFolder::isUnsavedFolder() const {
    return anyMember([](MySingleFolder& member) { return member.isUnsavedFolder(); });
}

bool MyCompoundFolder::isUnsavedFolderIgnoringErrorsAndFixedDates() const {
    return anyMember([](const MySingleFolder& member) { return member.isUnsavedFolderIgnoringErrorsAndFixedDates(); });
}

bool MyCompoundFolder::isDisconnected() const {
    return anyMember([](const MySingleFolder& member) { return member.isDisconnected(); });
}

bool MyCompoundFolder::isAdvanced() const {
    return anyMember([](const MySingleFolder& member) { return member.isAdvanced(); });
}

bool MyCompoundFolder::isDateModified() const {
    return anyMember([](const MySingleFolder& member) { return member.isDateModified(); });
}

bool MyCompoundFolder::isTogetherDateUIModified() const {
    return anyMember([](const MySingleFolder& member) { return member.isTogetherDateUIModified(); });
}

bool MyCompoundFolder::hasUiRelevantChanges() const {
    return anyMember([](const MySingleFolder& member) { return member.hasUiRelevantChanges(); });
}

bool MyCompoundFolder::isQuicktimeMVHDTimezoneCorrectionEnabled() const {
    return anyMember([](const MySingleFolder& member) { return member.isQuicktimeMVHDTimezoneCorrectionEnabled(); });
}

bool MyCompoundFolder::hasQTMvhd() const {
    return anyMember([](const MySingleFolder& member) { return member.hasQTMvhd(); });
}

bool MyCompoundFolder::hasQTOptionRelevancy() const {
    return anyMember([](const MySingleFolder& member) { return member.hasQTOptionRelevancy(); });
}

bool MyCompoundFolder::isFolderAffectedByTZC() const {
    return anyMember([](const MySingleFolder& member) { return member.isFolderAffectedByTZC(); });
}

bool MyCompoundFolder::hasMoviesWithUnsavedMovieChapter() const {
    return anyMember([](const MySingleFolder& member) { return member.hasMoviesWithUnsavedMovieChapter(); });
}

bool MyCompoundFolder::hasGroupHarmonizationRelevancy() const {
    return anyMember([](const MySingleFolder& member) { return member.hasGroupHarmonizationRelevancy(); });
}

bool MyCompoundFolder::hasLivePhotos() const {
    return anyMember([](const MySingleFolder& member) { return member.hasLivePhotos(); });
}

bool MyCompoundFolder::hasRawJpgs() const {
    return anyMember([](const MySingleFolder& member) { return member.hasRawJpgs(); });
}

bool MyCompoundFolder::isWriteableCheckingTrashed(bool checkTrash) const {
    return !anyMember(
        [checkTrash](const MySingleFolder& member) { return !member.isWriteableCheckingTrashed(checkTrash); });
}

bool MyCompoundFolder::isQuicktimeMVHDTimezoneCorrectionMixed() const {
    bool on = false;
    bool off = false;
    for (const MySingleFolder* member : m_members) {
        (member->isQuicktimeMVHDTimezoneCorrectionEnabled() ? on : off) = true;
        if (on && off) {
            return true;
        }
    }
    return false;
}

OptionalDate MyCompoundFolder::sfFrom() const {
    Date earliest = Date::distantFuture();
    for (const MySingleFolder* member : m_members) {
        if (const OptionalDate from = member->sfFrom()) {
            earliest = std::min(earliest, *from);
        }
    }
    return earliest;
}

OptionalDate MyCompoundFolder::sfTill() const {
    Date latest = Date::distantPast();
    for (const MySingleFolder* member : m_members) {
        if (const OptionalDate till = member->sfTill()) {
            latest = std::max(latest, *till);
        }
    }
    return latest;
}

int64_t MyCompoundFolder::mediaTypesState() const {
    bool stills = false;
    bool movies = false;
    for (const MySingleFolder* member : m_members) {
        switch (member->mediaTypesState()) {
        case 3:
            return 3;
        case 1:
            stills = true;
            break;
        case 2:
            movies = true;
            break;
        default:
            break;
        }
    }
    return stills && movies ? 3 : stills ? 1 : movies ? 2 : 0;
}

DstCrossing MyCompoundFolder::hasDSTJumperType() const {
    DstCrossing largest = DstCrossing::NotComputed;
    for (const MySingleFolder* member : m_members) {
        const DstCrossing type = member->hasDSTJumperType();
        if (type == DstCrossing::NotComputed) {
            return DstCrossing::NotComputed;   // one member not computed: the compound is not computed either
        }
        largest = std::max(largest, type);
    }
    return largest;
}

int64_t MyCompoundFolder::sortLPsByMovModifier() {
    for (MySingleFolder* member : m_members) {
        if (const int64_t modifier = member->sortLPsByMovModifier(); modifier != 0) {
            return modifier;
        }
    }
    return 0;
}

int64_t MyCompoundFolder::sortLPsByMovModifierMixedState() {
    uint64_t bits = 0;
    for (MySingleFolder* member : m_members) {
        const int64_t modifier = member->sortLPsByMovModifier();
        bits |= modifier == 1 ? 2 : modifier == 2 ? 4 : 1;
        if (bits == 7) {
            break;
        }
    }
    return std::popcount(bits) >= 2 ? static_cast<int64_t>(bits) : 0;
}

std::array<bool, 3> MyCompoundFolder::availableHarmonizingRawJpgsTypes() {
    std::array<bool, 3> available{};
    for (MySingleFolder* member : m_members) {
        if (!member->hasRawJpgs()) {
            continue;
        }
        available[size_t(rawJpgHarmonizing::number(member->rawJpgHarmonizing()))] = true;
        if (available[0] && available[1] && available[2]) {
            break;
        }
    }
    return available;
}

std::array<bool, 2> MyCompoundFolder::availableRawJpgDisplayTypes() {
    std::array<bool, 2> available{};
    for (MySingleFolder* member : m_members) {
        if (!member->hasRawJpgs()) {
            continue;
        }
        available[size_t(rawJpgDisplay::number(member->rawJpgDisplay()))] = true;
    }
    return available;
}

std::optional<QSet<MySinglePic*>> MyCompoundFolder::quickSelection() const {
    QSet<MySinglePic*> all;
    for (const MySingleFolder* member : m_members) {
        if (const std::optional<QSet<MySinglePic*>> own = member->quickSelection()) {
            all.unite(*own);
        }
    }
    return all;
}

std::optional<QSet<QString>> MyCompoundFolder::linkedTracksKeys() const {
    QSet<QString> all;
    for (const MySingleFolder* member : m_members) {
        if (const std::optional<QSet<QString>> own = member->linkedTracksKeys()) {
            all.unite(*own);
        }
    }
    return all.isEmpty() ? std::nullopt : std::optional<QSet<QString>>(all);
}

bool MyCompoundFolder::hasLinkedTracks() const {
    return anyMember([](const MySingleFolder& member) { return member.hasLinkedTracks(); });
}

// --- Commands ---------------------------------------------------------------------------------------------------

void MyCompoundFolder::refreshLocationMovedImages() {
    for (MySingleFolder* member : m_members) {
        member->refreshLocationMovedImages();
    }
}

void MyCompoundFolder::refreshExifDateTimeAddedImages() {
    for (MySingleFolder* member : m_members) {
        member->refreshExifDateTimeAddedImages();
    }
}

void MyCompoundFolder::updateFolderValuesOnPicMove() {
    const int64_t old = mediaTypesState();
    for (MySingleFolder* member : m_members) {
        member->updateFolderValuesOnPicMoveSilent();
    }
    if (mediaTypesState() != old) {
        platform::NotificationCenter::main().post(kFolderMediaTypesStateChanged, static_cast<MediaFolder*>(this));
    }
}

void MyCompoundFolder::setDirection(const QString& direction, const QString& days, const QString& hours,
                                    const QString& minutes, const QString& seconds) {
    for (MySingleFolder* member : m_members) {
        member->setDirection(direction, days, hours, minutes, seconds);
    }
}

void MyCompoundFolder::setSfDateModificationsFromTimeInterval(double seconds, bool backwards) {
    for (MySingleFolder* member : m_members) {
        member->setSfDateModificationsFromTimeInterval(seconds, backwards);
    }
}

void MyCompoundFolder::setHasDSTJumperType(DstCrossing type) {
    for (MySingleFolder* member : m_members) {
        member->setHasDSTJumperType(type);
    }
}

void MyCompoundFolder::sfUpdatePicsFromAndTillMain() {
    for (MySingleFolder* member : m_members) {
        member->sfUpdatePicsFromAndTillMain();
    }
}

void MyCompoundFolder::sfUpdatePicsFromAndTill() {
    platform::runOnMainThread([this] { sfUpdatePicsFromAndTillMain(); }, true);
}

void MyCompoundFolder::setKeepers(int32_t) {
    for (MySingleFolder* member : m_members) {
        const std::vector<MySinglePic*> pics = member->sfPicDetails_fullArray();
        member->setKeepers(static_cast<int32_t>(std::count_if(
            pics.cbegin(), pics.cend(), [](const MySinglePic* pic) { return mediaItem::isKeeper(*pic); })));
    }
}

void MyCompoundFolder::setRejects(int32_t) {
    for (MySingleFolder* member : m_members) {
        const std::vector<MySinglePic*> pics = member->sfPicDetails_fullArray();
        member->setRejects(static_cast<int32_t>(std::count_if(
            pics.cbegin(), pics.cend(), [](const MySinglePic* pic) { return mediaItem::isRejected(*pic); })));
    }
}

// --- Shift fields -------------------------------------------------------------------------------------------------

std::optional<MyCompoundFolder::DateModifications> MyCompoundFolder::sfDateModifications() const {
    std::optional<DateModifications> combined;
    for (const MySingleFolder* member : m_members) {
        if (!hasMedia(*member)) {
            continue;
        }
        const DateModifications own = member->sfDateModifications();
        if (!combined) {
            combined = own;
            continue;
        }
        for (const QString* key : kShiftKeys) {
            QString& value = (*combined)[*key];
            if (value != kDifferent && value != own.value(*key)) {
                value = kDifferent;
            }
        }
    }
    return combined;
}

void MyCompoundFolder::cacheOldDateModifications() {
    std::vector<DateModifications> records;
    for (const MySingleFolder* member : m_members) {
        records.push_back(member->sfDateModifications());
    }
    std::lock_guard lock(m_cacheMutex);
    m_oldDateModifications = std::move(records);
}

bool MyCompoundFolder::hasChangesOfType(const QString& key) const {
    std::lock_guard lock(m_cacheMutex);
    for (size_t i = 0; i < m_members.size() && i < m_oldDateModifications.size(); ++i) {
        const MySingleFolder& member = *m_members[i];
        if (hasMedia(member) && member.sfDateModifications().value(key) != m_oldDateModifications[i].value(key)) {
            return true;
        }
    }
    return false;
}

// --- Zone maps ------------------------------------------------------------------------------------------------------

FolderZoneMap MyCompoundFolder::timeZonesOfType(bool target) {
    FolderZoneMap merged;
    bool first = true;
    for (MySingleFolder* member : m_members) {
        const FolderZoneMap own = member->zoneMapWithDefault(target);
        if (first) {
            merged.setDefaultName(own.defaultName());
            first = false;
        } else if (own.defaultName() != merged.defaultName()) {
            merged.setDefaultName(FolderZoneMap::kMultiple);
        }
        for (const QString& name : own.zoneNames()) {
            for (const MySinglePic* pic : own.picsWithZoneName(name)) {
                merged.addPic(*pic, name);
            }
        }
    }
    return merged;
}

void MyCompoundFolder::setTimeZonesOfType(const FolderZoneMap& map, bool target) {
    for (const QString& name : map.zoneNames()) {
        for (const MySinglePic* pic : map.picsWithZoneName(name)) {
            if (auto* own = singleFolderOf(mediaItem::spSingleRealFolder(*pic))) {
                own->addPicToTimeZones(target, *pic, name);
            }
        }
    }
    const QString defaultName = map.defaultName();
    if (!defaultName.isNull() && defaultName != FolderZoneMap::kMultiple) {
        for (MySingleFolder* member : m_members) {
            member->setTimeZonesDefaultName(target, defaultName);
        }
    }
}
