#include "saving/RenameSheetModel.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QtCore/QLocale>

namespace {

const QString kRenameAtSave = QStringLiteral("renameAtSave");
const QString kRenameAtSaveCompound = QStringLiteral("renameAtSave_prefersCompoundAltOption");
const QString kCounterType = QStringLiteral("counterType");
const QString kCounterTypeCompound = QStringLiteral("counterType_prefersCompoundAltOption");
const QString kKeepAddOn[] = {QStringLiteral("rename_keepAddOn1"), QStringLiteral("rename_keepAddOn2"),
                              QStringLiteral("rename_keepAddOn3")};

QString text(const char* key) { return platform::localized(QString::fromLatin1(key)); }

// The express-import part of the warning line: the text alone, or after what is there on a line of its own.
QString express(const QString& before, const char* key) {
    return before.isEmpty() ? text(key) : before + u'\n' + text(key);
}

}   // namespace

RenameSheetModel::RenameSheetModel(platform::UserDefaults& defaults) : m_defaults(defaults) {}

RenameSheetModel::TemplateFlags RenameSheetModel::flagsForTemplate(
    const std::optional<RenameTemplate>& renameTemplate) {
    TemplateFlags flags;
    if (!renameTemplate) {
        return flags;
    }
    int addOns = 0;
    for (const RenameTemplate::Part& part : renameTemplate->parts()) {
        if (part.isText) {
            continue;
        }
        switch (part.tokenNumber()) {
        case RenameTemplate::kCounter:
            flags.counter = true;
            break;
        case RenameTemplate::kFolderName:
            flags.folderName = true;
            break;
        case RenameTemplate::kFileName:
            flags.fileName = true;
            break;
        case RenameTemplate::kAddOn:
            ++addOns;
            break;
        default:
            break;
        }
    }
    flags.addOns = addOns <= 3 ? addOns : 0;
    return flags;
}

void RenameSheetModel::show(RenameSheetType sheetType, const Facts& facts) {
    m_facts = facts;
    rebuildRestrictionMenu();
    m_compoundSaveItemShown = renameSheetType::isSaveCurrent(sheetType) && facts.selectedIsCompound;

    switch (sheetType) {
    case RenameSheetType::RenameCurrent:
        m_headerKey = QStringLiteral("renameSheetHeaderRename");
        m_headerFolderAddOn = true;
        m_headerMediaAddOn = false;
        break;
    case RenameSheetType::RenameAll:
        m_headerKey = QStringLiteral("renameSheetHeaderRenameAll");
        m_headerFolderAddOn = m_headerMediaAddOn = false;
        break;
    case RenameSheetType::SaveCurrent:
    case RenameSheetType::SaveCurrentEvenWithoutDateChanges:
        m_headerKey = renameSheetType::savesEvenWithoutDateChanges(sheetType)
                          ? QStringLiteral("renameSheetHeaderSaveEvenWithout")
                          : QStringLiteral("renameSheetHeaderSave");
        m_headerFolderAddOn = true;
        m_headerMediaAddOn = renameSheetType::savesEvenWithoutDateChanges(sheetType);
        m_saveOptionTitleKey = facts.selectedIsCompound ? QStringLiteral("renameSheetSaveOption_multi")
                                                        : QStringLiteral("renameSheetSaveOption_single");
        break;
    case RenameSheetType::SaveAll:
    case RenameSheetType::SaveAllEvenWithoutDateChanges:
        m_headerKey = renameSheetType::savesEvenWithoutDateChanges(sheetType)
                          ? QStringLiteral("renameSheetHeaderSaveEvenWithoutAll")
                          : QStringLiteral("renameSheetHeaderSaveAll");
        m_headerFolderAddOn = false;
        m_headerMediaAddOn = renameSheetType::savesEvenWithoutDateChanges(sheetType);
        m_saveOptionTitleKey = QStringLiteral("renameSheetSaveOption_multi");
        break;
    case RenameSheetType::None:
        break;   // the stored type and the header stay
    }
    if (sheetType != RenameSheetType::None) {
        m_type = renameSheetType::storedType(sheetType);
    }
    refreshCounterTypeUI();
    if (renameSheetType::isRename(m_type)) {
        m_mode = kModeRename;
    } else {
        m_mode = m_defaults.integerForKey(kRenameAtSave) == 0 ? kModeSave : kModeSaveAndRename;
    }
}

QString RenameSheetModel::folderAddOnText() const {
    if (m_facts.selectedIsCompound) {
        return text("renameSheetHeaderAddOn_currentMulti")
            .arg(QLocale().toString(static_cast<qlonglong>(m_facts.compoundFoldersCount)));
    }
    return text("renameSheetHeaderAddOn_currentSingle");
}

QString RenameSheetModel::mainButtonTitleKey() const {
    switch (m_mode) {
    case kModeSave:
        return QStringLiteral("renameSheetButtonSave");
    case kModeSaveAndRename:
        return QStringLiteral("renameSheetButtonSaveAndRename");
    default:
        return QStringLiteral("renameSheetButtonRename");
    }
}

int RenameSheetModel::selectedSaveTag() const {
    const int stored = static_cast<int>(m_defaults.integerForKey(kRenameAtSave));
    if (m_compoundSaveItemShown && stored == kSaveRenameSaved && m_defaults.boolForKey(kRenameAtSaveCompound)) {
        return kSaveRenameCompound;
    }
    return stored;
}

std::optional<int> RenameSheetModel::changeSaveWithRenameOption(int tag) {
    const int64_t old = m_defaults.integerForKey(kRenameAtSave);
    int value = tag;
    if (tag == kSaveRenameCompound) {
        value = kSaveRenameSaved;
        m_defaults.setValue(kRenameAtSaveCompound, true);
    } else if ((tag == kSaveRenameSaved || tag == kSaveRenameAll) && m_compoundSaveItemShown) {
        m_defaults.setValue(kRenameAtSaveCompound, false);
    }
    m_defaults.setValue(kRenameAtSave, value);
    std::optional<int> newMode;
    if (isSaveSheet() && !(old != 0 && value != 0)) {
        const int mode = value != 0 ? kModeSaveAndRename : kModeSave;
        if (mode != m_mode) {
            m_mode = mode;
            newMode = mode;
        }
    }
    refreshCounterTypeUI();
    return newMode;
}

int RenameSheetModel::selectedCounterTag() const {
    if (m_compoundCounterItemShown && m_defaults.boolForKey(kCounterTypeCompound)) {
        return kCounterCompound;
    }
    return static_cast<int>(m_defaults.integerForKey(kCounterType));
}

void RenameSheetModel::refreshCounterTypeUI() {
    const int saveTag = selectedSaveTag();
    m_compoundCounterItemShown =
        m_facts.selectedIsCompound &&
        (m_type == RenameSheetType::RenameCurrent ||
         (m_type == RenameSheetType::SaveCurrent && (saveTag == kSaveRenameSaved || saveTag == kSaveRenameCompound)));
}

void RenameSheetModel::changeCounterTypeOption(int tag) {
    m_defaults.setValue(kCounterTypeCompound, tag == kCounterCompound);
    m_defaults.setValue(kCounterType, tag == kCounterCompound ? 1 : tag);
}

void RenameSheetModel::rebuildRestrictionMenu() {
    RestrictionMenu& menu = m_restriction;
    const bool valid1 = m_facts.hasValidSelection[0];
    const bool valid2 = m_facts.hasValidSelection[1];
    menu.titleKeys = {};
    menu.enabled = {true, true, true, true};
    if (m_facts.timelinesCount < 2) {
        menu.shown = {true, true, false, false};
        if (menu.selectedIndex == 3) {
            menu.selectedIndex = 1;
        } else if (menu.selectedIndex == 2) {
            menu.selectedIndex = 0;
        }
        return;
    }
    const bool gridCase =
        m_facts.isAnyPrevOpening && !(m_facts.isGridSelectionModeVisible && m_facts.gridSplitType == SplitType::None);
    menu.shown[0] = true;
    menu.shown[1] = false;
    if (gridCase) {
        const bool viaThree = m_facts.mainTimelineIsGrid;
        menu.shown[3] = viaThree;
        menu.shown[2] = !viaThree;
        menu.titleKeys[viaThree ? 3 : 2] = QStringLiteral("renameSheetSelectionOnly");
    } else {
        menu.shown[2] = menu.shown[3] = true;
        menu.titleKeys[2] = m_facts.isAnyPrevOpening ? QStringLiteral("renameSheetSelectionOnly_right")
                                                     : QStringLiteral("renameSheetSelectionOnly_upper");
        menu.titleKeys[3] = m_facts.isAnyPrevOpening ? QStringLiteral("renameSheetSelectionOnly_left")
                                                     : QStringLiteral("renameSheetSelectionOnly_lower");
    }
    menu.enabled[3] = valid1;
    menu.enabled[2] = valid2;
    switch (menu.selectedIndex) {
    case 3:
        menu.selectedIndex = menu.shown[3] && valid1 ? 3 : 0;
        break;
    case 2:
        menu.selectedIndex = menu.shown[2] && valid2 ? 2 : 0;
        break;
    case 1:
        menu.selectedIndex = menu.shown[3] && valid1 ? 3 : 0;
        break;
    default:
        break;
    }
}

void RenameSheetModel::chooseRestriction(int index) {
    if (index >= 0 && index < 4 && m_restriction.shown[static_cast<size_t>(index)]) {
        m_restriction.selectedIndex = index;
    }
}

bool RenameSheetModel::shouldShowRestrictionOptions() const {
    if (!m_facts.hasValidSelection[0] && !m_facts.hasValidSelection[1]) {
        return false;
    }
    if (m_mode == kModeSaveAndRename && m_defaults.integerForKey(kRenameAtSave) == 1) {
        return m_compoundSaveItemShown ? m_defaults.boolForKey(kRenameAtSaveCompound)
                                       : m_type == RenameSheetType::SaveCurrent;
    }
    return m_mode == kModeRename && m_type == RenameSheetType::RenameCurrent;
}

RenameRestriction RenameSheetModel::restrictRenameType() const {
    return shouldShowRestrictionOptions() ? RestrictionMenu::kTags[static_cast<size_t>(m_restriction.selectedIndex)]
                                          : RenameRestriction::None;
}

bool RenameSheetModel::isRestrictCounterVisible() const {
    return shouldShowRestrictionOptions() && m_flags.counter && m_restriction.selectedIndex != 0;
}

bool RenameSheetModel::isRenameCounterStartOptionModified() const {
    return m_defaults.integerForKey(QStringLiteral("renameCounterStartOption")) != 1;
}

RenameSheetModel::KeepControls RenameSheetModel::keepControls() const {
    KeepControls keep;
    if (m_flags.addOns == 0 || !doOldAddOnsExist()) {
        return keep;
    }
    keep.singleBoxVisible = m_flags.addOns == 1;
    keep.optionsBoxVisible = m_flags.addOns >= 2;
    keep.thirdVisible = m_flags.addOns != 2;
    // Add-on texts the template does not hold count as found.
    std::array<bool, 3> found = m_oldAddOns;
    for (int k = m_flags.addOns; k < 3; ++k) {
        found[static_cast<size_t>(k)] = true;
    }
    keep.enabled = found;
    return keep;
}

void RenameSheetModel::toggleKeepAddOn(int which, bool on) {
    if (which >= 1 && which <= 3) {
        m_defaults.setValue(kKeepAddOn[which - 1], on);
    }
}

std::array<bool, 3> RenameSheetModel::keepOldAddOns() const {
    const KeepControls keep = keepControls();
    return {(keep.singleBoxVisible || keep.optionsBoxVisible) && m_defaults.boolForKey(kKeepAddOn[0]),
            keep.optionsBoxVisible && m_defaults.boolForKey(kKeepAddOn[1]),
            keep.optionsBoxVisible && m_defaults.boolForKey(kKeepAddOn[2])};
}

bool RenameSheetModel::isModAtRenameEnabled(int tag) const {
    if (tag == 1) {
        return m_flags.folderName && m_defaults.boolForKey(QStringLiteral("modAtRenameFolder"));
    }
    if (tag == 2) {
        return m_flags.fileName && m_defaults.boolForKey(QStringLiteral("modAtRenameFile"));
    }
    return false;
}

std::optional<QString> RenameSheetModel::alertText(const Facts& facts) const {
    const bool counterCase = m_flags.counter && m_defaults.integerForKey(kCounterType) == 1;
    const int64_t e = facts.expressFolders;
    int64_t u = facts.unsavedFolders;
    if (facts.selectedIsCompound && facts.unsavedSubfolders >= 2) {
        u -= facts.unsavedSubfolders - 1;
    }
    const bool m = facts.selectedIsUnsaved;
    QString unsaved;
    if ((m && u == 2) || (!m && u == 1)) {
        unsaved = text("renameSheetAlertUnsaved_single");
    } else if ((m && u > 2) || (!m && u > 1)) {
        unsaved = text("renameSheetAlertUnsaved_multi");
    }
    const auto allFolders = [e](const QString& before) {
        if (e == 1) {
            return express(before, "renameSheetAlertSlideshow_single");
        }
        if (e > 1) {
            return express(before, "renameSheetAlertSlideshow_multi");
        }
        return before;
    };
    const bool selectedIsExpress = facts.selectedImportModifier >= 3;
    const int64_t renameAtSave = m_defaults.integerForKey(kRenameAtSave);
    switch (m_type) {
    case RenameSheetType::RenameCurrent:
        if (counterCase) {
            if (selectedIsExpress) {
                return express(unsaved,
                               e == 1 ? "renameSheetAlertSlideshow_current" : "renameSheetAlertSlideshow_multi");
            }
            return allFolders(unsaved);
        }
        return selectedIsExpress ? express(QString(), "renameSheetAlertSlideshow_current") : QString();
    case RenameSheetType::RenameAll:
        return allFolders(QString());
    case RenameSheetType::SaveCurrent:
        if (renameAtSave == 0) {
            return std::nullopt;
        }
        if (!counterCase && renameAtSave != 2) {
            return QString();
        }
        return allFolders(unsaved);
    case RenameSheetType::SaveAll:
        if (renameAtSave == 0) {
            return std::nullopt;
        }
        if (!counterCase && renameAtSave != 2) {
            return QString();
        }
        return allFolders(QString());
    default:
        return QString();
    }
}

RenameSheetModel::Summary RenameSheetModel::renameSummary(int64_t media, int64_t sidecarFiles, int64_t groups) {
    const int64_t files = media + sidecarFiles;
    const int64_t singles = media - groups;
    const auto key = [](const char* name) { return QStringLiteral("renameSummary_") + QLatin1String(name); };
    if (files == 1) {
        return {key("noGroups_single"), {}};
    }
    if (groups == 0) {
        return {key("noGroups_multi"), {files}};
    }
    if (singles == 0) {
        return media == 1 ? Summary{key("noSingles_single"), {files}} : Summary{key("noSingles_multi"), {files, media}};
    }
    if (singles == 1) {
        return groups == 1 ? Summary{key("singlesAndGroups_singleSingle"), {files}}
                           : Summary{key("singlesAndGroups_singleMulti"), {files, groups}};
    }
    return groups == 1 ? Summary{key("singlesAndGroups_multiSingle"), {files, singles}}
                       : Summary{key("singlesAndGroups_multiMulti"), {files, singles, groups}};
}

QString RenameSheetModel::summaryText(const Summary& summary) {
    QString result = platform::localized(summary.key);
    const QLocale locale;
    for (int64_t number : summary.arguments) {
        result = result.arg(locale.toString(static_cast<qlonglong>(number)));
    }
    return result;
}

RenameSheetOptions RenameSheetModel::options(std::function<QString(const QString&, int)> modifiedString) const {
    RenameSheetOptions options;
    options.useAddOnsCount = useAddOnsCount();
    options.keepOldAddOn = keepOldAddOns();
    options.restrictRenameType = restrictRenameType();
    options.wantsCompoundAltCounter = wantsCompoundAltCounter();
    if (modifiedString && (isModAtRenameEnabled(1) || isModAtRenameEnabled(2))) {
        const bool folder = isModAtRenameEnabled(1);
        const bool file = isModAtRenameEnabled(2);
        options.modifiedString = [modifiedString, folder, file](const QString& text, int tag) {
            if ((tag == 1 && folder) || (tag == 2 && file)) {
                return modifiedString(text, tag);
            }
            return text;
        };
    }
    return options;
}
