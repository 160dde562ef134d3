#include "saving/StaticAlerts.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/FileState.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QFileInfo>

const QString StaticAlerts::kFilterMiscState = QStringLiteral("filter_miscState");

StaticAlerts::StaticAlerts(Hub& hub)
    : m_hub(hub), m_validationRequests(platform::NotificationCenter::main().observe(
                      notifications::kStaticAlertsNeedValidation, [this](const platform::Notification& notification) {
                          if (auto* folder = notification.objectAs<MySingleFolder>()) {
                              validateStaticAlertsForFolder(*folder);
                              validateAlerts();
                          } else {
                              validateAlertsWithStaticsRecheck();
                          }
                      })) {}

namespace {

// A date before 1970-01-01 00:00 UTC.
bool isBefore1970(const platform::OptionalDate& date) { return date && date->secondsSince1970() < 0.0; }

}   // namespace

bool StaticAlerts::hasStaticAlertOfType(const MySinglePic& pic, int type) {
    switch (type) {
    case kSaveError:
        return mediaItem::changeStates(pic).hasBundleSaveError();
    case kRenameError:
        return mediaItem::hasRenameError(pic) != 0;
    case kFileMissing:
        return mediaItem::verification(pic).bundleUnchangedState() == FileState::Missing;
    case kFileChanged: {
        const auto state = mediaItem::verification(pic).bundleUnchangedState();
        return state != FileState::Unchanged && state != FileState::Missing;
    }
    case kBefore1970:
        return mediaItem::changeStates(pic).isMetaLessWith70Problem();
    case kEmptyMetaTags:
        return mediaItem::changeStates(pic).hasEmptyMetaTagsAndThatsImportant();
    case kMinorDateDifferences:
        return mediaItem::changeStates(pic).hasBundleMinorDateDifferencesAndThatsImportant();
    case kPossiblyWrongZone:
        return mediaItem::changeStates(pic).hasBundlePossWrongTZ();
    case kDifferentZone:
        return mediaItem::changeStates(pic).hasBundleDiffTimezone();
    case kGroupDivergence:
        return mediaItem::changeStates(pic).hasGroupDivergenceAndThatsImportant();
    case kIgnoredEmbeddedMetas:
        return mediaItem::changeStates(pic).hasIgnoredEmbeddedMetasAndThatsImportant();
    case kPrefersFileDate:
        return mediaItem::changeStates(pic).isPreferringFileDateAndThatsImportant();
    case kDstDivergence:
        return mediaItem::changeStates(pic).hasBundleDstDivergence();
    case kDstAmbiguityAtExport:
        return mediaItem::changeStates(pic).hasBundleDstAmbiguityAtExport();
    case kDstAmbiguityAtImport:
        return mediaItem::changeStates(pic).hasBundleDstAmbiguityAtImport();
    case kNeedsNormalization:
        return mediaItem::dates(pic).needsBundleNormalization();
    default:
        return false;
    }
}

// --- The register -------------------------------------------------------------------------------------------------

void StaticAlerts::addPic(const MySinglePic& pic, int type) { m_types[type].insert(&pic); }

bool StaticAlerts::isInType(const MySinglePic& pic, int type) const {
    const auto found = m_types.find(type);
    return found != m_types.end() && found->second.contains(&pic);
}

void StaticAlerts::removeFromType(const MySinglePic& pic, int type) {
    const auto found = m_types.find(type);
    if (found == m_types.end()) {
        return;
    }
    found->second.remove(&pic);
    if (found->second.isEmpty()) {
        m_types.erase(found);
    }
}

QSet<const MySinglePic*> StaticAlerts::picsWithStaticAlertOfType(int type) const {
    const auto found = m_types.find(type);
    return found == m_types.end() ? QSet<const MySinglePic*>{} : found->second;
}

bool StaticAlerts::validateStaticAlertsForPic(const MySinglePic& pic) {
    bool any = false;
    for (int type = 1; type <= kTypeCount; ++type) {
        if (hasStaticAlertOfType(pic, type)) {
            addPic(pic, type);
            any = true;
        }
    }
    return any;
}

void StaticAlerts::validateStaticAlertsForPics(const std::vector<MySinglePic*>& pics) {
    for (const MySinglePic* pic : pics) {
        if (validateStaticAlertsForPic(*pic)) {
            m_picsWithStaticAlerts.insert(pic);
        } else {
            removePicFromStaticAlerts(*pic);
        }
    }
}

void StaticAlerts::validateStaticAlertsForFolder(const MySingleFolder& folder) {
    validateStaticAlertsForPics(folder.sfPicDetails_fullArray());
    postFilterChange();
}

void StaticAlerts::validateStaticAlerts() {
    m_picsWithStaticAlerts.clear();
    m_types.clear();
    for (const MySinglePic* pic : m_hub.sourceFull()) {
        if (validateStaticAlertsForPic(*pic)) {
            m_picsWithStaticAlerts.insert(pic);
        }
    }
}

void StaticAlerts::validateSpecialAlertsForPics(const std::vector<MySinglePic*>& pics) {
    bool anyChanged = false;
    for (const MySinglePic* pic : pics) {
        // Whether the dates start before 1970 is a property of the item's own folder: a list may span folders.
        const auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(*pic));
        const bool before1970 = folder && isBefore1970(folder->sfFrom());
        const bool has14 = mediaItem::changeStates(*pic).hasBundleDstAmbiguityAtExport();
        const bool has5 = before1970 && dateSource::isDatedWithoutMetadata(mediaItem::spType(*pic)) &&
                          mediaItem::changeStates(*pic).isMetaLessWith70Problem();
        bool changed = false;
        const std::pair<int, bool> rechecked[] = {{kDstAmbiguityAtExport, has14}, {kBefore1970, has5}};
        for (const auto& [type, has] : rechecked) {
            if (has != isInType(*pic, type)) {
                changed = true;
                if (!has) {
                    removeFromType(*pic, type);
                }
            }
        }
        if (!changed) {
            continue;
        }
        anyChanged = true;
        if (m_picsWithStaticAlerts.contains(pic)) {
            if (!hasPicStaticAlert(*pic)) {
                m_picsWithStaticAlerts.remove(pic);
            }
        } else if (has14 || has5) {
            m_picsWithStaticAlerts.insert(pic);
        }
        validateStaticAlertsForPic(*pic);
    }
    if (anyChanged) {
        postFilterChange();
    }
}

void StaticAlerts::removePicFromStaticAlerts(const MySinglePic& pic) {
    for (auto& [type, pics] : m_types) {
        pics.remove(&pic);
    }
    if (m_picsWithStaticAlerts.remove(&pic)) {
        m_didStaticAlertsChange = true;
    }
}

void StaticAlerts::clear() {
    m_picsWithStaticAlerts.clear();
    m_types.clear();
}

void StaticAlerts::removeFolderFromStaticAlerts(const MySingleFolder& folder) {
    for (const MySinglePic* pic : folder.sfPicDetails_fullArray()) {
        removePicFromStaticAlerts(*pic);
    }
}

bool StaticAlerts::hasPicStaticAlert(const MySinglePic& pic) const {
    if (mediaItem::isMovedToTrash(pic)) {
        return false;
    }
    for (int type = 1; type <= kTypeCount; ++type) {
        // Types 8 and 9 are one test: a major date difference of the group.
        if (type == kPossiblyWrongZone || type == kDifferentZone) {
            continue;
        }
        if (hasStaticAlertOfType(pic, type)) {
            return true;
        }
    }
    return mediaItem::changeStates(pic).hasBundleMajorDateDifference();
}

void StaticAlerts::postFilterChange() const {
    platform::NotificationCenter::main().post(kFilterRelevantChangeWasMade,
                                              {{QStringLiteral("object"), kFilterMiscState}});
}

// --- Refreshing and stepping --------------------------------------------------------------------------------------

void StaticAlerts::validateAlerts() {
    if (m_didStaticAlertsChange) {
        validateStaticAlerts();
        m_didStaticAlertsChange = false;
        postFilterChange();
    }
    if (m_picsWithStaticAlerts.isEmpty()) {
        m_hub.updateAlertsUIState(false);
        m_hub.updateAlertsButtonsPrevState(false);
        m_hub.updateAlertsButtonsNextState(false);
        return;
    }
    m_hub.updateAlertsUIState(true);
    validateAlertButtons();
}

void StaticAlerts::delayedValidateAlerts() {
    platform::runOnMainThreadLater(
        [this, alive = m_guard.watcher()] { alive.runIfAlive([this] { validateAlerts(); }); });
}

void StaticAlerts::validateAlertsWithStaticsRecheck() {
    m_didStaticAlertsChange = true;
    validateAlerts();
}

bool StaticAlerts::warnedItemBeforeAndAfter(bool& before, bool& after) const {
    before = false;
    after = false;
    if (m_picsWithStaticAlerts.isEmpty() || m_hub.isThumbDateViewActive()) {
        return false;
    }
    const MySinglePic* main = m_hub.mainItem();
    bool passedMain = main == nullptr;
    for (const MySinglePic* pic : m_hub.filteredSource()) {
        if (pic == main) {
            passedMain = true;
            continue;
        }
        if (!m_picsWithStaticAlerts.contains(pic)) {
            continue;
        }
        // Without a main item every warned item lies both ways.
        if (!main) {
            before = after = true;
            break;
        }
        (passedMain ? after : before) = true;
    }
    return true;
}

void StaticAlerts::validateAlertButtons() {
    if (MySinglePic* main = m_hub.mainItem()) {
        MediaFolder* folder = mediaItem::spSingleRealFolder(*main);
        if (mediaItem::verification(*main).fileUnchangedState() == FileState::Missing && folder &&
            !folder->isDisconnected() && QFileInfo::exists(mediaItem::spPath(*main))) {
            const MySinglePic* partner = mediaItem::bundleDependentImage(*main);
            if (!partner || QFileInfo::exists(mediaItem::spPath(*partner))) {
                m_hub.didChangeContentAtFolder(*folder);
            }
        }
    }
    m_hub.validateFspButtonState();
    bool before = false;
    bool after = false;
    (void)warnedItemBeforeAndAfter(before, after);   // only the two flags are wanted here
    m_hub.updateAlertsButtonsPrevState(before);
    m_hub.updateAlertsButtonsNextState(after);
}

void StaticAlerts::jumpToAlert(bool forward) {
    if (m_picsWithStaticAlerts.isEmpty()) {
        return;
    }
    const std::vector<MySinglePic*> source = m_hub.filteredSource();
    const MySinglePic* main = m_hub.mainItem();
    const auto mainAt = main ? std::find(source.begin(), source.end(), main) : source.end();
    const bool hasMain = mainAt != source.end();
    MySinglePic* found = nullptr;
    if (forward) {
        for (auto at = hasMain ? mainAt + 1 : source.begin(); at != source.end(); ++at) {
            if (m_picsWithStaticAlerts.contains(*at)) {
                found = *at;
                break;
            }
        }
    } else {
        for (auto at = hasMain ? mainAt : source.end(); at != source.begin();) {
            --at;
            if (m_picsWithStaticAlerts.contains(*at)) {
                found = *at;
                break;
            }
        }
    }
    if (!found) {
        return;
    }
    m_hub.selectThumb(*found);
    m_hub.selectFolderWithCurrentImage();
    if (!m_hub.isBivActivated() && m_hub.autoShowAlertTextPopover()) {
        m_hub.showPicInfos();
    }
}

// --- Small services -----------------------------------------------------------------------------------------------

bool StaticAlerts::isValueChanged(const QVariant& value, const QString& keyPath) {
    return m_userPrefsObserving.isValueChanged(value, keyPath);
}

void StaticAlerts::deleteValueForUserDefaultsKeyPath(const QString& keyPath) { m_userPrefsObserving.forget(keyPath); }

QString StaticAlerts::dayCountTextAtEndOfEditing(const QString& text) {
    return text.isEmpty() ? QStringLiteral("0") : text;
}
