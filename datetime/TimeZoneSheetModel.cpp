#include "datetime/TimeZoneSheetModel.h"

#include "datetime/DateEngineSupport.h"
#include "datetime/DateViews.h"
#include "datetime/SingleDateChanges.h"
#include "datetime/TimeZoneMenus.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/RecordedStamp.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "media/item/ItemRecheck.h"
#include "media/item/ItemZones.h"
#include "media/readers/TimestampCodecs.h"
#include "platform/DateFormatter.h"
#include "platform/Localized.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

using platform::OptionalDate;
using platform::TimeZone;

namespace {

// Group members further apart than this are reported in the row.
constexpr double kBundleDifferenceLimit = 300.0;
// The alternative reading of a repeated local time is the earlier instant.
constexpr double kAlternativeReading = 3600.0;

bool isSkippedType(const MySinglePic& pic) { return dateSource::isWithoutDateFields(mediaItem::spType(pic)); }

// Movie header times of the item's folder are local times of its source zone.
bool isMvhdCorrectionOn(const MySinglePic& pic) {
    const MediaFolder* folder = mediaItem::spSingleRealFolder(pic);
    return folder && folder->isQuicktimeMVHDTimezoneCorrectionEnabled();
}

// The date of the item's date source read in the zone; relevant is cleared where the zone plays no part.
OptionalDate sourceDateForPic(const MySinglePic& pic, const TimeZone& zone, bool& relevant) {
    const DateSource type = mediaItem::spType(pic);
    const auto creationInstead = [&](OptionalDate date) -> OptionalDate {
        if (mediaItem::intake(pic).isSourceMetaModAndYoungerThanFileCrea(date)) {
            relevant = false;
            return mediaItem::dates(pic).fileCreationDateOLD();
        }
        return date;
    };
    const auto exifDate = [&](const platform::Bytes& data, const platform::Bytes& offset) -> OptionalDate {
        if (data.isEmpty()) {
            relevant = false;   // an item without its recorded stamp keeps its date
            return mediaItem::dates(pic).spDateTimeOriginal();
        }
        if (!offset.isEmpty()) {
            relevant = false;
            return TimestampCodecs::dateFromExifData(data, offset);
        }
        return TimestampCodecs::dateFromExifData(data, zone);
    };
    const bool correction = isMvhdCorrectionOn(pic);
    const auto mvhdDate = [&](const platform::Bytes& data) -> OptionalDate {
        if (!correction) {
            relevant = false;
        }
        return data.isEmpty() ? mediaItem::dates(pic).spDateTimeOriginal()
                              : TimestampCodecs::finalDateFromMVHDData(data, correction, zone);
    };

    if (mediaItem::recheck(pic).isDataSourceXmp()) {
        if (!xmpDateType::isLocal(mediaItem::recheck(pic).sourceXmpDateType())) {
            relevant = false;
        }
        const OptionalDate date = mediaItem::recheck(pic).sourceXmpDateUsingTimeZone(zone);
        return dateSource::isTiffDated(type) ? creationInstead(date) : date;
    }
    switch (type) {
    case DateSource::MovieMetadata:
        relevant = false;
        return TimestampCodecs::dateFromMDTATimeStamp(mediaItem::qTMetaDateString(pic), zone);
    case DateSource::ExifOriginal:
    case DateSource::ExifDigitized: {
        const RecordedStamp stamp = mediaItem::changeStates(pic).sourceExifStamp();
        return exifDate(stamp.date, stamp.offsetTime);
    }
    case DateSource::TiffModify:
    case DateSource::TiffPreferringFileDate: {
        const RecordedStamp stamp = mediaItem::changeStates(pic).modExifStamp();
        return creationInstead(exifDate(stamp.date, stamp.offsetTime));
    }
    case DateSource::MovieHeaderCreation:
        return mvhdDate(mediaItem::changeStates(pic).sourceDateMvhdData());
    case DateSource::AviDate: {
        const QString stamp = mediaItem::inPlaceSave(pic).riffDateString();
        return stamp.isNull() ? mediaItem::dates(pic).spDateTimeOriginal()
                              : TimestampCodecs::dateFromRIFFTimeStamp(stamp, zone);
    }
    case DateSource::MovieHeaderModification:
    case DateSource::MoviePreferringFileDate:
        return creationInstead(mvhdDate(mediaItem::changeStates(pic).modDateMvhdData()));
    default:
        relevant = false;
        return mediaItem::dates(pic).spDateTimeOriginal();
    }
}

OptionalDate localDigiDateIfLocal(const MySinglePic& pic, const TimeZone& zone) {
    if (mediaItem::dates(pic).isDigiXmp()) {
        return mediaItem::recheck(pic).isDigiDateXmpLocal() ? mediaItem::recheck(pic).xmpDigiDateUsingTimeZone(zone)
                                                            : std::nullopt;
    }
    const OptionalDate old = mediaItem::dates(pic).exifDateTimeDigitizedOLD();
    if (mediaItem::changeStates(pic).digiOffsetExifData().isEmpty() && old && !old->isDistantPast()) {
        return TimestampCodecs::dateFromExifData(mediaItem::changeStates(pic).digiDateExifData(), zone);
    }
    return std::nullopt;
}

OptionalDate localModiDateIfLocal(const MySinglePic& pic, const TimeZone& zone) {
    if (mediaItem::dates(pic).isModiXmp()) {
        return mediaItem::recheck(pic).isModDateXmpLocal() ? mediaItem::recheck(pic).xmpModDateUsingTimeZone(zone)
                                                           : std::nullopt;
    }
    const OptionalDate old = mediaItem::dates(pic).tiffDateTimeOLD();
    if (mediaItem::changeStates(pic).modOffsetExifData().isEmpty() && old && !old->isDistantPast()) {
        return TimestampCodecs::dateFromExifData(mediaItem::changeStates(pic).modDateExifData(), zone);
    }
    return std::nullopt;
}

// The item's zone-dependent dates handed to its divergence and ambiguity check.
ItemZones::DstCheck checkTempDstDivergence(const MySinglePic& pic, OptionalDate date, const TimeZone& zone) {
    const bool correction = isMvhdCorrectionOn(pic);
    const auto correctedModification = [&]() -> OptionalDate {
        const platform::Bytes data = mediaItem::changeStates(pic).modDateMvhdData();
        return data.isEmpty() ? std::nullopt : TimestampCodecs::finalDateFromMVHDData(data, true, zone);
    };
    OptionalDate creation;
    OptionalDate digitized;
    OptionalDate modification;
    switch (mediaItem::spType(pic)) {
    case DateSource::ExifOriginal:
        creation = date;
        digitized = localDigiDateIfLocal(pic, zone);
        modification = localModiDateIfLocal(pic, zone);
        break;
    case DateSource::ExifDigitized:
        digitized = date;
        modification = localModiDateIfLocal(pic, zone);
        break;
    case DateSource::TiffModify:
    case DateSource::MovieHeaderModification:
        modification = date;
        break;
    case DateSource::TiffPreferringFileDate:
        modification = localModiDateIfLocal(pic, zone);
        break;
    case DateSource::AviDate:
        creation = date;
        break;
    case DateSource::MovieHeaderCreation:
        if (correction) {
            creation = date;
            modification = correctedModification();
        }
        break;
    case DateSource::MoviePreferringFileDate:
        if (correction) {
            modification = correctedModification();
        }
        break;
    default:
        break;
    }
    if (!creation && !digitized && !modification) {
        return {};
    }
    return mediaItem::zones(pic).checkDSTDivergence(zone, creation, digitized, modification);
}

QString noName() { return {}; }

}   // namespace

QString TimeZoneSheetPeers::dateText(platform::Date date, const TimeZone& zone) const {
    static thread_local const platform::DateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return formatter.format(date, zone);
}

TimeZoneSheetModel::TimeZoneSheetModel(DateEngineHost& app, TimeZoneSheetPeers& peers, DateTimeline& timeline,
                                       SingleDateChanges& singleChanges)
    : m_app(app), m_peers(peers), m_timeline(timeline), m_singleChanges(singleChanges),
      m_undoManager(std::make_unique<platform::UndoManager>()) {
    m_undoManager->setGroupsByEvent(false);   // every choice is one step of its own
}

TimeZoneSheetModel::~TimeZoneSheetModel() = default;

// --- Opening and closing -----------------------------------------------------------------------------------------

std::vector<MySingleFolder*> TimeZoneSheetModel::targetFolderSubfolders() const {
    return date_engines::realFolders(m_targetFolder);
}

MySingleFolder* TimeZoneSheetModel::folderOf(const MySinglePic& pic) const {
    return singleFolderOf(mediaItem::spSingleRealFolder(pic));
}

void TimeZoneSheetModel::openPickerForFolder(MediaFolder* folder) {
    if (!folder) {
        return;
    }
    m_currentTimeZoneNameAtOpen = TimeZone::hostZoneName();
    m_targetFolder = folder;
    m_rows.clear();
    m_selectedRows.clear();
    m_rowToCentre.reset();
    const std::vector<MySinglePic*> selected = m_timeline.allSelectedThumbs();
    std::vector<MySinglePic*> pics;
    if (auto* compound = compoundFolderOf(folder)) {
        pics = compound->sortedSfPicDetails_Full();
        m_provider = {compound->sourceTimeZones(), compound->targetTimeZones()};
    } else if (auto* single = singleFolderOf(folder)) {
        pics = single->sortedSfPicDetails_Full();
        m_provider = single->zoneMaps();
    }
    for (MySinglePic* pic : pics) {
        const MySinglePic* dependent = mediaItem::bundleDependentImage(*pic);
        m_rows.push_back({pic, mediaItem::zones(*pic).usesAltTimeAtAmbiguityReason(),
                          dependent ? mediaItem::zones(*dependent).usesAltTimeAtAmbiguityReason() : 0, std::nullopt});
        if (std::find(selected.cbegin(), selected.cend(), pic) != selected.cend()) {
            m_selectedRows.insert(m_rows.size() - 1);
        }
    }
    if (!m_selectedRows.empty()) {
        m_rowToCentre = *m_selectedRows.begin();
    } else {
        // Where a group's members disagree most: the first large difference, else the first small one, among the
        // items the views show.
        for (size_t row = 0; row < m_rows.size(); ++row) {
            const MySinglePic& pic = *m_rows[row].pic;
            if (mediaItem::changeStates(pic).hasBundleMajorDateDifference()) {
                if (mediaItem::indexInFolder_filtered(pic) >= 0) {
                    m_rowToCentre = row;
                }
                break;
            }
            if (!m_rowToCentre && mediaItem::changeStates(pic).hasBundleMinorDateDifference() &&
                mediaItem::indexInFolder_filtered(pic) >= 0) {
                m_rowToCentre = row;
            }
        }
    }
    m_peers.silenceImports();
    m_peers.setIsStandardBlocked(true);
    m_peers.reloadTable();
    m_peers.selectTableRows(m_selectedRows);
}

TimeZoneSheetModel::FolderTexts TimeZoneSheetModel::folderTexts() const {
    const auto text = [](const char* key) { return platform::localized(QString::fromLatin1(key)); };
    FolderTexts texts;
    if (!m_targetFolder) {
        return texts;
    }
    if (const int64_t members = m_targetFolder->compoundFoldersCount(); members > 0) {
        texts.prefix = text("tzc_ui_folder_compound");
        texts.name = text("tzc_ui_folder_compound_count").arg(members);
        texts.defaultHint = text("tzc_ui_folder_default_compound");
    } else {
        texts.prefix = text("tzc_ui_folder_single");
        texts.name = text("tioFoldername").arg(m_targetFolder->sfFolder());
        texts.defaultHint = text("tzc_ui_folder_default_single");
    }
    return texts;
}

QString TimeZoneSheetModel::folderZoneLocName(bool target) const {
    const bool english = platform::localized(QStringLiteral("tzc_ui_preferredLocale")) == QLatin1String("EN");
    const auto generic = [english](const QString& name) {
        const bool isSystem = name.isEmpty() || name == FolderZoneMap::kSystem;
        const QString identifier = isSystem ? TimeZone::system().name() : name;
        return TimeZone::named(identifier) ? tzmenus::genericZoneName(identifier, english) : QString();
    };
    const auto& source = m_provider.sourceTimeZones;
    const QString sourceLabel = generic(source ? source->defaultName() : QString());
    if (!target) {
        return sourceLabel;
    }
    const auto& targetMap = m_provider.targetTimeZones;
    const QString name = targetMap ? targetMap->defaultName() : QString();
    if (name == FolderZoneMap::kUnchanged || name == FolderZoneMap::kUnchangedLeftFolder) {
        return sourceLabel;
    }
    const QString label = generic(name);
    return label.isEmpty() ? sourceLabel : label;
}

void TimeZoneSheetModel::abortPicker() {
    if (m_selectedRows.empty()) {
        reallyAbort();
        return;
    }
    MySinglePic* first = m_rows.at(*m_selectedRows.begin()).pic;
    const std::vector<MySinglePic*> shown = m_timeline.visibleThumbsFromFolder(mediaItem::spSingleFolder(*first));
    const auto isShown = [&shown](MySinglePic* pic) {
        return std::find(shown.cbegin(), shown.cend(), pic) != shown.cend();
    };
    std::vector<MySinglePic*> kept;
    for (const size_t row : m_selectedRows) {
        if (isShown(m_rows.at(row).pic)) {
            kept.push_back(m_rows.at(row).pic);
        }
    }
    if (kept.size() == 1) {
        m_timeline.setSelectedThumbs({});
        m_timeline.setPicSelection(kept.front());
    } else if (kept.size() > 1) {
        const std::vector<MySinglePic*> inOrder = m_timeline.sortedThumbsArray(kept);
        MySinglePic* main = isShown(first) ? first : inOrder.front();
        if (mediaItem::spSingleFolder(*main) && mediaItem::spSingleFolder(*main)->sfEditMode() != EditMode::Folder) {
            m_timeline.setSelectedThumbs(inOrder);
        } else {
            m_timeline.setSelectedThumbs({});
        }
        m_timeline.setPicSelection(main);
    }
    reallyAbort();
}

void TimeZoneSheetModel::reallyAbort() {
    if (!m_targetFolder) {
        return;
    }
    m_provider = {};
    m_targetFolder = nullptr;
    m_lastTargetedRows.clear();
    m_rows.clear();
    m_selectedRows.clear();
    // A zone change while the sheet was up waits for the imports; with the zone as it was there is nothing to refresh.
    if (TimeZone::hostZoneName() == m_currentTimeZoneNameAtOpen) {
        m_peers.setIsTimezoneRefreshPaused(false);
    }
    m_currentTimeZoneNameAtOpen.clear();
    m_peers.reloadTable();
    m_peers.setIsStandardBlocked(false);
    m_peers.resumeImports();
    m_undoManager->removeAllActions();
}

void TimeZoneSheetModel::storeWorkingMaps() {
    if (auto* compound = compoundFolderOf(m_targetFolder)) {
        compound->setSourceTimeZones(m_provider.sourceTimeZones.value_or(FolderZoneMap()));
        compound->setTargetTimeZones(m_provider.targetTimeZones.value_or(FolderZoneMap()));
    } else if (auto* single = singleFolderOf(m_targetFolder)) {
        single->setZoneMaps(m_provider);
    }
}

std::optional<QSet<MySinglePic*>> TimeZoneSheetModel::confirmPicker() {
    if (!m_targetFolder) {
        return std::nullopt;
    }
    const AppliedChanges applied = applyChanges();
    if (!applied.changed.isEmpty()) {
        expertChange::post(ExpertChange::TimeZones);
    }
    storeWorkingMaps();
    std::vector<MySinglePic*> changed(applied.changed.cbegin(), applied.changed.cend());
    for (MySinglePic* pic : changed) {
        m_app.validateDSTAmbiguityAtExportForBundle(*pic);
        m_app.requestTrackLocationRefresh(*pic);
    }
    if (!changed.empty()) {
        m_app.markForPicsDateTimeRefresh(changed);
    }
    // The date differences of items whose daylight-saving choice changed are checked in the zones the folders have
    // now, not in the ones they had before the maps were stored.
    for (MySinglePic* pic : applied.toRevalidate) {
        mediaItem::zones(*pic).validateDateDifferences();
    }
    for (MySingleFolder* folder : targetFolderSubfolders()) {
        folder->validateTZCUnsaved();
        m_peers.validateStaticAlertsForFolder(*folder);
        folder->sfUpdatePicsFromAndTill();
    }
    m_singleChanges.refreshAfterSingleDateChange();
    abortPicker();
    if (!changed.empty()) {
        m_peers.validateFolderName();
        return applied.changed;
    }
    return std::nullopt;
}

// --- Rows --------------------------------------------------------------------------------------------------------

const TimeZoneRowDates& TimeZoneSheetModel::datesForRow(size_t row) {
    TimeZoneTableRow& tableRow = m_rows.at(row);
    if (!tableRow.calculatedData) {
        tableRow.calculatedData = calculateDatesForRow(tableRow);
    }
    return *tableRow.calculatedData;
}

void TimeZoneSheetModel::dropCalculatedData() {
    for (TimeZoneTableRow& row : m_rows) {
        row.calculatedData.reset();
    }
}

std::vector<MySinglePic*> TimeZoneSheetModel::selectedTableObjects() const {
    std::vector<MySinglePic*> pics;
    for (const size_t row : m_selectedRows) {
        if (row < m_rows.size()) {
            pics.push_back(m_rows[row].pic);
        }
    }
    return pics;
}

std::set<size_t> TimeZoneSheetModel::rowsOf(const std::vector<MySinglePic*>& pics) const {
    const std::unordered_set<const MySinglePic*> wanted(pics.cbegin(), pics.cend());
    std::set<size_t> rows;
    for (size_t row = 0; row < m_rows.size(); ++row) {
        if (wanted.contains(m_rows[row].pic)) {
            rows.insert(row);
        }
    }
    return rows;
}

bool TimeZoneSheetModel::canArrangeTableView(int tag) const {
    if (tag != 1) {
        return true;
    }
    if (auto* compound = compoundFolderOf(m_targetFolder)) {
        return compound->isUnsavedFolderIgnoringErrorsAndFixedDates();
    }
    if (auto* single = singleFolderOf(m_targetFolder)) {
        return single->isUnsavedFolderIgnoringErrorsAndFixedDates();
    }
    return false;
}

void TimeZoneSheetModel::arrangeTableView(int tag) {
    const std::vector<MySinglePic*> selected = selectedTableObjects();
    for (size_t row = 0; row < m_rows.size(); ++row) {
        (void)datesForRow(row);
    }
    const auto key = [tag](const TimeZoneTableRow& row) {
        return tag == 0 ? row.sourceDateOld() : row.targetDateNew();
    };
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [&key](const TimeZoneTableRow& a, const TimeZoneTableRow& b) { return key(a) < key(b); });
    // The rows a context menu spoke of are positions in the old order.
    m_lastTargetedRows.clear();
    m_selectedRows = rowsOf(selected);
    m_peers.reloadTable();
    m_peers.selectTableRows(m_selectedRows);
}

TimeZoneRowDates TimeZoneSheetModel::calculateDatesForRow(const TimeZoneTableRow& row) const {
    TimeZoneRowDates result;
    const MySinglePic& master = *row.pic;
    const MySingleFolder* folder = folderOf(master);
    if (!folder) {
        return result;
    }
    const TimeZone gmt = TimeZone::gmt();
    const TimeZone src = folder->sourceTimeZoneForPic(master, &m_provider).value_or(gmt);

    bool relevantM = true;
    const OptionalDate m0 = sourceDateForPic(master, src, relevantM);
    OptionalDate m = m0;
    if (m0 && row.usesAltTimeAtAmbiguityReason != 0 && mediaItem::zones(master).hasImportAmbiguityForDate(m0, src)) {
        m = m0->addingTimeInterval(-kAlternativeReading);
    }
    const double shift = m_targetFolder && m_targetFolder->sfEditMode() == EditMode::Folder
                             ? folder->sfDateModificationsTimeInterval()
                             : mediaItem::dates(master).singlePicModification();
    const auto shifted = [shift](OptionalDate date) -> OptionalDate {
        return date && shift != 0.0 ? OptionalDate(date->addingTimeInterval(shift)) : std::nullopt;
    };
    const OptionalDate mShifted = shifted(m);
    if (mediaItem::dates(master).spGpsUTCDate() && m) {
        result.diffGPS = mediaItem::zones(master).differenceFromGPSDate(
            mediaItem::intake(master).updatedGpsDateWithCreationDate(m), m);
    }
    if (!mediaItem::changeStates(master).isMdtaUtc()) {
        result.diffMDTA = mediaItem::zones(master).checkMDTADateWithTimeZone(src, &result.diffMDTAInvalid);
    }
    result.diffEXXOFF = mediaItem::zones(master).checkEXOFTimeWithTimeZone(src, &result.diffEXOFInvalid);

    const MySinglePic* dependent = mediaItem::bundleDependentImage(master);
    bool relevantD = true;
    OptionalDate d0;
    OptionalDate d;
    OptionalDate dShifted;
    if (dependent) {
        d0 = sourceDateForPic(*dependent, src, relevantD);
        d = d0;
        if (d0 && row.usesAltTimeAtAmbiguityReason_dep != 0 &&
            mediaItem::zones(*dependent).hasImportAmbiguityForDate(d0, src)) {
            d = d0->addingTimeInterval(-kAlternativeReading);
        }
        if (result.diffGPS == 0.0 && mediaItem::dates(*dependent).spGpsUTCDate() && d) {
            result.diffGPS =
                mediaItem::zones(*dependent)
                    .differenceFromGPSDate(mediaItem::intake(*dependent).updatedGpsDateWithCreationDate(d), d);
        }
        if (result.diffMDTA == 0.0 && !mediaItem::changeStates(*dependent).isMdtaUtc()) {
            result.diffMDTA = mediaItem::zones(*dependent).checkMDTADateWithTimeZone(src, &result.diffMDTAInvalidDep);
        }
        if (result.diffEXXOFF == 0.0) {
            result.diffEXXOFF = mediaItem::zones(*dependent).checkEXOFTimeWithTimeZone(src, &result.diffEXOFInvalidDep);
        }
        if (m && d) {
            const double bundle = m->timeIntervalSince(*d);
            if (std::fabs(bundle) > kBundleDifferenceLimit) {
                result.diffBundleSources = bundle;
            }
        }
        dShifted = shifted(d);
        result.dateInSourceDep = d;
    }

    const bool showsMaster = &mediaItem::dates(master).sortPic() == &master || !dependent;
    const OptionalDate shown = showsMaster ? m : d;
    const OptionalDate shownShifted = showsMaster ? mShifted : dShifted;
    const OptionalDate toWrite = shift != 0.0 ? shownShifted : shown;
    const TimeZone tgt = folder->targetTimeZoneForPic(master, &m_provider, src).value_or(gmt);
    if (toWrite) {
        result.dateStringTarget = m_peers.dateText(*toWrite, tgt);
    }
    if (relevantM) {
        result.dstAmbiguousAtExport =
            mediaItem::zones(master).hasDSTAmbiguityForDate(shift != 0.0 ? mShifted : m, 0, tgt);
    }
    QString systemText;
    if (toWrite) {
        systemText = m_peers.dateText(*toWrite, TimeZone::system());
    }
    if (shift != 0.0) {
        result.dateSystemNew = shownShifted;
    } else {
        result.dateStringSystem = systemText;
    }
    const auto ownName = [&master](const std::optional<FolderZoneMap>& map) {
        return map ? map->ownNameForPic(master) : QString();
    };
    const QString ownSource = ownName(m_provider.sourceTimeZones);
    const QString ownTarget = ownName(m_provider.targetTimeZones);
    result.setAndNotDefault = (!ownSource.isNull() && ownSource != FolderZoneMap::kSystem) ||
                              (!ownTarget.isNull() && ownTarget != FolderZoneMap::kSystem);
    result.systemTargetIdent = !result.dateStringTarget.isNull() && result.dateStringTarget == systemText;

    if (relevantM) {
        const ItemZones::DstCheck check = checkTempDstDivergence(master, m0, src);
        result.dstDiverge = check.divergence;
        result.dstAmbiguousAtImport = check.ambiguity;
    }
    if (dependent) {
        if (relevantD) {
            const ItemZones::DstCheck check = checkTempDstDivergence(*dependent, d0, src);
            result.dstDivergeDep = check.divergence;
            result.dstAmbiguousAtImportDep = check.ambiguity;
        }
        if (shift != 0.0) {
            result.dstAmbiguousAtExportDep = mediaItem::zones(*dependent).hasDSTAmbiguityForDate(dShifted, 0, tgt);
        } else if (relevantD) {
            result.dstAmbiguousAtExportDep = mediaItem::zones(*dependent).hasDSTAmbiguityForDate(d, 0, tgt);
        }
    }
    result.dateInSource = shown;
    return result;
}

// --- Zone choices ------------------------------------------------------------------------------------------------

namespace {

bool isTargetSelector(TimeZoneSheetModel::Selector selector) {
    return selector == TimeZoneSheetModel::Selector::TargetFolder ||
           selector == TimeZoneSheetModel::Selector::TargetSelection;
}

QString undoActionKey(bool target, bool selection) {
    if (target) {
        return selection ? QStringLiteral("tzc_ui_undoRedo_targetSelection")
                         : QStringLiteral("tzc_ui_undoRedo_targetFolder");
    }
    return selection ? QStringLiteral("tzc_ui_undoRedo_sourceSelection")
                     : QStringLiteral("tzc_ui_undoRedo_sourceFolder");
}

}   // namespace

void TimeZoneSheetModel::completeSelectZone(const QString& value, Selector selector) {
    const bool selection = selector == Selector::SourceSelection || selector == Selector::TargetSelection;
    const bool target = isTargetSelector(selector);
    // The selection is recorded by its items: the rows may be sorted before the step is undone.
    const std::optional<std::vector<MySinglePic*>> pics =
        selection ? std::optional(selectedTableObjects()) : std::nullopt;
    const std::optional<FolderZoneMap> present = target ? m_provider.targetTimeZones : m_provider.sourceTimeZones;
    m_undoManager->registerUndo(this, [this, target, present, pics] { updateZones(target, present, pics); });
    m_undoManager->setActionName(platform::localized(undoActionKey(target, selection)));
    selectZoneName(value, selector);
}

void TimeZoneSheetModel::selectZoneName(const QString& value, Selector selector) {
    switch (selector) {
    case Selector::SourceFolder:
        saveSourceZoneFolderWithName(value);
        dropCalculatedData();
        break;
    case Selector::TargetFolder:
        saveTargetZoneFolderWithName(value);
        dropCalculatedData();
        break;
    case Selector::SourceSelection:
    case Selector::TargetSelection:
        if (selector == Selector::SourceSelection) {
            saveSourceZoneSelectionWithName(value);
        } else {
            saveTargetZoneSelectionWithName(value);
        }
        for (const size_t row : m_selectedRows) {
            m_rows.at(row).calculatedData.reset();
        }
        break;
    }
    m_peers.reloadTable();
}

void TimeZoneSheetModel::updateZones(bool target, const std::optional<FolderZoneMap>& map,
                                     const std::optional<std::vector<MySinglePic*>>& pics) {
    std::optional<FolderZoneMap>& working = target ? m_provider.targetTimeZones : m_provider.sourceTimeZones;
    const std::optional<FolderZoneMap> present = working;
    working = map;
    dropCalculatedData();
    m_peers.reloadTable();
    if (pics) {
        m_selectedRows = rowsOf(*pics);
        m_peers.selectTableRows(m_selectedRows);
    }
    m_undoManager->registerUndo(this, [this, target, present, pics] { updateZones(target, present, pics); });
    m_undoManager->setActionName(platform::localized(undoActionKey(target, pics.has_value())));
}

void TimeZoneSheetModel::saveSourceZoneFolderWithName(const QString& value) {
    std::optional<FolderZoneMap>& map = m_provider.sourceTimeZones;
    if (value == FolderZoneMap::kSystem) {
        if (map) {
            map->setDefaultName(QString());   // the system zone is the missing default
        }
        return;
    }
    if (!map) {
        map.emplace();
    }
    map->setDefaultName(value);
}

void TimeZoneSheetModel::saveTargetZoneFolderWithName(const QString& value) {
    std::optional<FolderZoneMap>& map = m_provider.targetTimeZones;
    if (value == FolderZoneMap::kUnchanged) {
        if (map) {
            map->setDefaultName(QString());
        }
        return;
    }
    if (!map) {
        map.emplace();
    }
    map->setDefaultName(value);
}

void TimeZoneSheetModel::saveSourceZoneSelectionWithName(const QString& value) {
    if (value == FolderZoneMap::kUnchanged) {
        removeSelectionFromTempZones(m_provider.sourceTimeZones);
    } else {
        saveSelectionToTempZones(m_provider.sourceTimeZones, value);
    }
}

void TimeZoneSheetModel::saveTargetZoneSelectionWithName(const QString& value) {
    if (value == FolderZoneMap::kUnchanged) {
        removeSelectionFromTempZones(m_provider.targetTimeZones);
    } else {
        saveSelectionToTempZones(m_provider.targetTimeZones, value);
    }
}

void TimeZoneSheetModel::saveSelectionToTempZones(std::optional<FolderZoneMap>& map, const QString& name) {
    if (!map) {
        map.emplace();
    }
    for (const size_t row : m_selectedRows) {
        map->addPic(*m_rows.at(row).pic, name);   // leaves any other set of the map
    }
}

void TimeZoneSheetModel::removeSelectionFromTempZones(std::optional<FolderZoneMap>& map) {
    if (!map) {
        return;
    }
    for (const size_t row : m_selectedRows) {
        map->forgetPic(m_rows.at(row).pic);
    }
}

QString TimeZoneSheetModel::zoneNameForSelection(const std::optional<FolderZoneMap>& map) const {
    if (folder_zones::isMissingOrEmpty(map) || m_selectedRows.empty()) {
        return noName();
    }
    QString result;
    bool first = true;
    for (const size_t row : m_selectedRows) {
        const QString own = map->ownNameForPic(*m_rows.at(row).pic);
        const QString contribution = own.isNull() ? FolderZoneMap::kNull : own;
        if (first) {
            result = contribution;
            first = false;
        } else if (contribution != result) {
            result = FolderZoneMap::kMultiple;
            break;
        }
    }
    return result == FolderZoneMap::kNull ? noName() : result;
}

QString TimeZoneSheetModel::tempSourceZoneNameForSelection() const {
    return zoneNameForSelection(m_provider.sourceTimeZones);
}

QString TimeZoneSheetModel::tempTargetZoneNameForSelection() const {
    const QString name = zoneNameForSelection(m_provider.targetTimeZones);
    return name.isNull() ? FolderZoneMap::kUnchanged : name;
}

QString TimeZoneSheetModel::cleanComponent(const QString& identifier) {
    QString text = identifier;
    return text.replace(u'/', QStringLiteral(" / ")).replace(u'_', u' ');
}

QString TimeZoneSheetModel::unCleanComponent(const QString& text) {
    QString candidate = text;
    if (const qsizetype open = text.indexOf(QStringLiteral(" (")); open >= 0) {
        const qsizetype close = text.indexOf(u')', open + 2);
        candidate = text.mid(open + 2, close < 0 ? -1 : close - open - 2);
    }
    candidate.replace(QStringLiteral(" / "), QStringLiteral("/")).replace(u' ', u'_');
    return TimeZone::named(candidate) ? candidate : QString();
}

// --- Applying ----------------------------------------------------------------------------------------------------

QString TimeZoneSheetModel::tempZoneNameForPic(const MySinglePic& pic, bool target) const {
    const MySingleFolder* folder = folderOf(pic);
    if (!folder) {
        return noName();
    }
    const std::optional<FolderZoneMap> map =
        target ? folder->targetTimeZonesFromProvider(&m_provider) : folder->sourceTimeZonesFromProvider(&m_provider);
    return map ? map->nameForPic(pic) : noName();
}

QString TimeZoneSheetModel::oldZoneNameForPic(const MySinglePic& pic, bool target) const {
    const MySingleFolder* folder = folderOf(pic);
    if (!folder) {
        return noName();
    }
    // The maps the interface shows the item with: the selected compound folder's merged maps, else its own.
    std::optional<ZoneProvider> shown;
    if (auto* compound = compoundFolderOf(mediaItem::spSingleFolder(pic))) {
        shown = ZoneProvider{compound->sourceTimeZones(), compound->targetTimeZones()};
    }
    const ZoneProvider* provider = shown ? &*shown : nullptr;
    const std::optional<FolderZoneMap> map =
        target ? folder->targetTimeZonesFromProvider(provider) : folder->sourceTimeZonesFromProvider(provider);
    return map ? map->nameForPic(pic) : noName();
}

ZoneProvider TimeZoneSheetModel::undoRedoSettingsForFolder(const MySingleFolder& folder) { return folder.zoneMaps(); }

TimeZoneSheetModel::AppliedChanges TimeZoneSheetModel::applyChanges() {
    AppliedChanges applied;
    platform::UndoManager* undo = m_app.uManager();
    for (const TimeZoneTableRow& row : m_rows) {
        MySinglePic& pic = *row.pic;
        MySingleFolder* folder = folderOf(pic);
        if (isSkippedType(pic) || !folder) {
            continue;
        }
        const QString newS = tempZoneNameForPic(pic, false);
        const QString oldS = oldZoneNameForPic(pic, false);
        if (newS != oldS) {
            applied.changed.insert(&pic);
            applied.zoneChanged = true;
            const TimeZone src = folder->sourceTimeZoneForPic(pic, &m_provider).value_or(TimeZone::gmt());
            mediaItem::zones(pic).updateAllDatesAfterUpdatingTimezoneUsingTimeZone(src, &m_provider);
            continue;
        }
        const QString newT = tempZoneNameForPic(pic, true);
        if (newT != oldZoneNameForPic(pic, true)) {
            applied.changed.insert(&pic);
            applied.zoneChanged = true;
        }
        QString target = newT;
        if (newT == FolderZoneMap::kUnchangedLeftFolder) {
            const std::optional<FolderZoneMap> source = folder->sourceTimeZonesFromProvider(&m_provider);
            const QString workingDefault = source ? source->defaultName() : QString();
            if (workingDefault.isNull() || workingDefault == newS) {
                target = newS;
            }
        }
        MySingleFolder::validateTZCUnsavedForPic(pic, newS, target);
    }
    if (applied.zoneChanged && undo) {
        undo->beginUndoGrouping();
        for (MySingleFolder* folder : targetFolderSubfolders()) {
            const ZoneProvider record = undoRedoSettingsForFolder(*folder);
            undo->registerUndo(folder, [folder, record] { folder->undoRedoFullSettings(record); });
        }
    }
    for (const TimeZoneTableRow& row : m_rows) {
        MySinglePic& pic = *row.pic;
        if (isSkippedType(pic)) {
            continue;
        }
        if (mediaItem::zones(pic).usesAltTimeAtAmbiguityReason() != row.usesAltTimeAtAmbiguityReason) {
            mediaItem::dates(pic).changeAmbiguityCorrectionStateFromTZCTo(row.usesAltTimeAtAmbiguityReason);
            applied.changed.insert(&pic);
            applied.ambiguityChanged = true;
        }
        MySinglePic* dependent = mediaItem::bundleDependentImage(pic);
        const int64_t dependentReason = dependent ? mediaItem::zones(*dependent).usesAltTimeAtAmbiguityReason() : 0;
        if (dependentReason != row.usesAltTimeAtAmbiguityReason_dep && dependent) {
            mediaItem::dates(*dependent).changeAmbiguityCorrectionStateFromTZCTo(row.usesAltTimeAtAmbiguityReason_dep);
            applied.changed.insert(&pic);
            applied.ambiguityChanged = true;
        }
        if (applied.ambiguityChanged) {
            applied.toRevalidate.push_back(&pic);
        }
    }
    if (applied.zoneChanged && undo) {
        undo->endUndoGrouping();
    }
    if (undo && (applied.zoneChanged || applied.ambiguityChanged)) {
        const QString full = platform::localized(QStringLiteral("tzc_ui_undoRedo_full"));
        const QString ambiguity = platform::localized(QStringLiteral("ambiguityCorrection_undoRedo"));
        if (applied.zoneChanged && applied.ambiguityChanged) {
            const QString both = platform::localized(QStringLiteral("and"));
            undo->setActionName(QStringLiteral("%1 %2 %3").arg(full, both, ambiguity));
        } else {
            undo->setActionName(applied.zoneChanged ? full : ambiguity);
        }
    }
    return applied;
}

void TimeZoneSheetModel::undoRedoFullSettings(MySingleFolder& folder, const ZoneProvider& record) {
    undoRedoFullSettings(m_app, folder, record);
    m_peers.validateStaticAlertsForFolder(folder);
}

void TimeZoneSheetModel::undoRedoFullSettings(DateEngineHost& app, MySingleFolder& folder, const ZoneProvider& record) {
    const ZoneProvider redo = undoRedoSettingsForFolder(folder);
    folder.setZoneMaps(record);
    std::vector<MySinglePic*> changed;
    for (MySinglePic* pic : folder.sfPicDetails_fullArray()) {
        const TimeZone src = folder.sourceTimeZoneForPic(*pic, nullptr).value_or(TimeZone::gmt());
        if (mediaItem::zones(*pic).updateAllDatesAfterUpdatingTimezoneUsingTimeZone(src, nullptr)) {
            changed.push_back(pic);
        }
    }
    folder.validateTZCUnsaved();
    app.setUndoRedoLastAffectedObject(static_cast<MediaFolder*>(&folder));
    app.setPreventSelectionChangeAfterUndoRedo(true);
    if (!changed.empty()) {
        app.markForPicsDateTimeRefresh(changed);
    }
    if (platform::UndoManager* undo = app.uManager()) {
        undo->registerUndo(&folder, [folder = &folder, redo] { folder->undoRedoFullSettings(redo); });
    }
}

// --- Daylight-saving choice --------------------------------------------------------------------------------------

TimeZoneSheetModel::ContextMenuState TimeZoneSheetModel::prepareContextMenu(std::optional<size_t> clickedRow) {
    ContextMenuState state;
    std::vector<size_t> targeted;
    if (clickedRow && *clickedRow < m_rows.size()) {
        if (m_selectedRows.contains(*clickedRow)) {
            targeted.assign(m_selectedRows.cbegin(), m_selectedRows.cend());
        } else {
            state.selectItemsVisible = true;
            targeted = {*clickedRow};
        }
    }
    int ambiguous = 0;
    for (const size_t row : targeted) {
        if (ambiguous >= 2) {
            break;
        }
        const TimeZoneRowDates& dates = datesForRow(row);
        ambiguous += (dates.dstAmbiguousAtImport.any() ? 1 : 0) + (dates.dstAmbiguousAtImportDep.any() ? 1 : 0);
    }
    if (ambiguous >= 1) {
        state.ambiguityItemVisible = true;
        state.ambiguityTitleKey = targeted.size() >= 2 ? QStringLiteral("ambiguityCorrection_mainMenu_selection")
                                  : ambiguous == 1     ? QStringLiteral("ambiguityCorrection_mainMenu_single")
                                                       : QStringLiteral("ambiguityCorrection_mainMenu_multi");
    }
    m_lastTargetedRows = targeted;
    return state;
}

void TimeZoneSheetModel::AmbiguityCounts::add(bool a, bool m, bool hasPartner, bool b, bool e) {
    all += (a ? 1 : 0) + (b ? 1 : 0);
    allAlt += (a && m ? 1 : 0) + (b && e ? 1 : 0);
    if (a && hasPartner) {
        ++groupMains;
        groupMainsAlt += m ? 1 : 0;
    }
    if (b) {
        ++dependents;
        dependentsAlt += e ? 1 : 0;
    }
    if (a && b) {
        ++fullGroups;
        fullGroupsAlt += m && e ? 1 : 0;
    }
}

std::vector<TimeZoneSheetModel::MenuEntry> TimeZoneSheetModel::ambiguityMenu() {
    AmbiguityCounts counts;
    for (const size_t row : m_lastTargetedRows) {
        const TimeZoneRowDates& dates = datesForRow(row);
        const TimeZoneTableRow& tableRow = m_rows.at(row);
        counts.add(dates.dstAmbiguousAtImport.any(), tableRow.usesAltTimeAtAmbiguityReason != 0,
                   mediaItem::bundleDependentImage(*tableRow.pic) != nullptr, dates.dstAmbiguousAtImportDep.any(),
                   tableRow.usesAltTimeAtAmbiguityReason_dep != 0);
    }
    return ambiguityMenuFor(counts);
}

std::vector<TimeZoneSheetModel::MenuEntry> TimeZoneSheetModel::ambiguityMenuFor(const AmbiguityCounts& c) {
    const int64_t n = c.all, nAlt = c.allAlt, g = c.groupMains, gAlt = c.groupMainsAlt, d = c.dependents,
                  dAlt = c.dependentsAlt, f = c.fullGroups, fAlt = c.fullGroupsAlt;
    const auto text = [](const char* key) { return platform::localized(QString::fromLatin1(key)); };
    const auto stateOf = [](int64_t alt, int64_t total) {
        return alt == 0 ? CheckState::Off : alt == total ? CheckState::On : CheckState::Mixed;
    };
    const auto choice = [&](int64_t tag, int64_t count, int64_t alt, bool alwaysMulti) {
        return MenuEntry{false, false, tag,
                         text(!alwaysMulti && count < 2 ? "ambiguityCorrection_subMenu_altOption_single"
                                                        : "ambiguityCorrection_subMenu_altOption_multi"),
                         stateOf(alt, count)};
    };
    const auto files = [&](int64_t count) {
        return text(count == 1 ? "ambiguityCorrection_subMenu_file" : "ambiguityCorrection_subMenu_files");
    };
    std::vector<MenuEntry> entries;
    const QString all = text("ambiguityCorrection_subMenu_all");
    const QString header = d == 0 ? QStringLiteral("%1 (%2 %3):").arg(all).arg(n).arg(files(n))
                                  : QStringLiteral("%1 (%2 %3 + %4 %5):")
                                        .arg(all)
                                        .arg(n - d)
                                        .arg(files(n - d))
                                        .arg(d)
                                        .arg(text(d == 1 ? "ambiguityCorrection_subMenu_dependent"
                                                         : "ambiguityCorrection_subMenu_dependents"));
    entries.push_back({false, true, 0, header, CheckState::Off});
    entries.push_back(choice(1, n, nAlt, false));
    const auto section = [&](const char* key, int64_t count, int64_t alt, int64_t tag, bool alwaysMulti) {
        entries.push_back({true, false, 0, {}, CheckState::Off});
        entries.push_back({false, true, 0, QStringLiteral("%1 (%2):").arg(text(key)).arg(count), CheckState::Off});
        entries.push_back(choice(tag, count, alt, alwaysMulti));
    };
    if (g >= 1) {
        section("ambiguityCorrection_subMenu_bundleMain", g, gAlt, 2, false);
    }
    if (d >= 1) {
        section("ambiguityCorrection_subMenu_bundleDependent", d, dAlt, 3, false);
    }
    if (f >= 1) {
        section("ambiguityCorrection_subMenu_bundleFull", f, fAlt, 4, true);
    }
    return entries;
}

void TimeZoneSheetModel::useAmbiguityAlternative(int64_t tag, CheckState state) {
    const int64_t v = state == CheckState::On ? 0 : 1;
    std::vector<AmbiguityChange> changes;
    for (const size_t row : m_lastTargetedRows) {
        const TimeZoneRowDates& dates = datesForRow(row);
        const TimeZoneTableRow& tableRow = m_rows.at(row);
        const bool a = dates.dstAmbiguousAtImport.any();
        const bool b = dates.dstAmbiguousAtImportDep.any();
        const bool hasDependent = mediaItem::bundleDependentImage(*tableRow.pic) != nullptr;
        AmbiguityChange change{row, tableRow.usesAltTimeAtAmbiguityReason, tableRow.usesAltTimeAtAmbiguityReason_dep};
        switch (tag) {
        case 1:
            change.medium = a ? v : change.medium;
            change.dependent = b ? v : change.dependent;
            break;
        case 2:
            change.medium = a && hasDependent ? v : change.medium;
            break;
        case 3:
            change.dependent = b && hasDependent ? v : change.dependent;
            break;
        case 4:
            if (a && b) {
                change.medium = v;
                change.dependent = v;
            }
            break;
        default:
            break;
        }
        changes.push_back(change);
    }
    applyAmbiguityCorrections(changes);
    m_lastTargetedRows.clear();
}

void TimeZoneSheetModel::applyAmbiguityCorrections(const std::vector<AmbiguityChange>& changes) {
    const bool reselect = m_undoManager->isUndoing() || m_undoManager->isRedoing();
    std::set<size_t> rows;
    std::vector<AmbiguityChange> previous;
    for (const AmbiguityChange& change : changes) {
        std::optional<size_t> at = change.row;
        if (change.pic) {
            const std::set<size_t> found = rowsOf({change.pic});
            at = found.empty() ? std::nullopt : std::optional(*found.begin());
        }
        if (!at || *at >= m_rows.size()) {
            continue;
        }
        TimeZoneTableRow& row = m_rows[*at];
        rows.insert(*at);
        previous.push_back({*at, row.usesAltTimeAtAmbiguityReason, row.usesAltTimeAtAmbiguityReason_dep, row.pic});
        if (row.usesAltTimeAtAmbiguityReason != change.medium ||
            row.usesAltTimeAtAmbiguityReason_dep != change.dependent) {
            row.calculatedData.reset();
        }
        row.usesAltTimeAtAmbiguityReason = change.medium;
        row.usesAltTimeAtAmbiguityReason_dep = change.dependent;
    }
    if (reselect) {
        m_selectedRows = rows;
        m_peers.selectTableRows(rows);
    }
    m_undoManager->registerUndo(this, [this, previous] { applyAmbiguityCorrections(previous); });
    m_undoManager->setActionName(platform::localized(QStringLiteral("ambiguityCorrection_undoRedo")));
    m_peers.reloadTable();
}
