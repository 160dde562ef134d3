#include "shell/preferences/PrefController.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "shell/preferences/PrefHub.h"
#include "platform/NotificationNames.h"

#include <QtCore/QFileInfo>

using platform::localized;

namespace {

QString prefKey(const char* text) { return QLatin1String(text); }

// The settings the window observes; each change passes the value gate once.
constexpr const char* kObservedKeys[] = {
    "savingStateIsDefaultOption",
    "dateChangeEXIFEXIFDigiDate",
    "dateChangeEXIFEXIFModDate",
    "dateChangeNoEXIFFinderModDate",
    "dateChangeNoEXIFButTIFFFinderModDate",
    "dateChangeEXIFFinderModDate",
    "dateChangeEXIFFinderModDateEXIFModDateOptions",
    "dateChangeEXIFChangeFinderWhenChangingEXIF",
    "dateCorrectionEXIFFinderModDate",
    "dateCorrectionEXIFFinderModDateEXIFModDateOptions",
    "useCamSpecificDisplayValues",
    "isAdvanced",
    "subFolderAutoImportMaxDepth",
    "cachedThumbSizeMode",
    "camSpecificMode",
    "alwaysUseDarkMode",
    "useMonoFolderColors",
    "sortLPsByMov",
    "dateChangeEXIFFinderCreaDate2",
    "dateChangeEXIFEXIFDigiDateUnchangedOption",
    "dateChangeEXIFEXIFModDateUnchangedOption",
    "dateChangeEXIFFinderModDateEXIFModDateUnchangedOption",
    "dateChangeEXIFFinderModDateUnchangedOption",
    "dateChangeNoEXIFFinderModDateUnchangedOption",
    "dateChangeNoEXIFButTIFFMetaModDate",
    "dateChangeNoEXIFButTIFFFinderModDateUnchangedOption",
};
static_assert(std::size(kObservedKeys) == 26);

const QString kPaneIndexKey = QStringLiteral("preViewTabIndexLastOpen");

const char* nestedTabKey(PrefController::NestedTabs tabs) {
    switch (tabs) {
    case PrefController::NestedTabs::Advanced:
        return "prefAdvancedSubTabIndexLastOpen";
    case PrefController::NestedTabs::EXIFChanges:
        return "prefEXIFChangesTabIndexLastOpen";
    case PrefController::NestedTabs::NoEXIFChanges:
        return "prefNoEXIFChangesTabIndexLastOpen";
    }
    return "";
}

// 0, 1 or any other value as the first, second or third button (1-based).
int threeWay(int64_t value) { return value == 0 ? 1 : value == 1 ? 2 : 3; }

}   // namespace

PrefController::PrefController(platform::UserDefaults& defaults, PrefHub& hub) : m_defaults(defaults), m_hub(hub) {
    setToolbarItemDeclarations();
}

PrefController::~PrefController() = default;

void PrefController::setToolbarItemDeclarations() {
    (void)shownPaneIndex();   // a remembered pane outside the panes is stored back as 0
    m_panes.clear();
    for (int i = 1; i <= kPaneCount; ++i) {
        const QString id = QString::number(i);
        PrefPaneDeclaration pane;
        pane.identifier = id;
        pane.label = localized(QStringLiteral("prefToolbarIdentifier_%1").arg(id));
        pane.tooltip = localized(QStringLiteral("prefToolbarTooltip_%1").arg(id));
        pane.width = localized(QStringLiteral("prefToolbarPanelWidth_%1").arg(id)).toDouble();
        pane.height = localized(QStringLiteral("prefToolbarPanelHeight_%1").arg(id)).toDouble();
        pane.iconName = i == 1   ? QStringLiteral("preferences-system")
                        : i == 2 ? QStringLiteral("preferences-desktop-color")
                                 : QStringLiteral("preferences-other");
        m_panes.push_back(std::move(pane));
    }
}

void PrefController::refresh(PrefRefresh what) const {
    if (m_refresh) {
        m_refresh(what);
    }
}

void PrefController::awake() {
    if (m_isAwake) {
        return;
    }
    m_isAwake = true;
    m_isWindowOpen = true;
    if (shownPaneIndex() == 1) {
        turnOnSpecObserver();
    }
    for (const char* name : kObservedKeys) {
        const QString observed = QLatin1String(name);
        m_observations.push_back(m_defaults.observe(
            observed, [this, observed](const QVariant& value) { observedValueChanged(observed, value); }));
    }
    updateQuitStateText();
    updateDateChangeEXIFUIFromDefaults();
    updateDateChangeEXIFFinderUIFromDefaults();
    updateDateChangeNOEXIFUIFromDefaults();
    updateDateCorrectionUIFromDefaults();
    updateSubFolderImportDepthText();
    refreshCorrectionsUi();
}

int PrefController::shownPaneIndex() {
    const int64_t stored = m_defaults.integerForKey(kPaneIndexKey);
    if (stored < 0 || stored >= kPaneCount) {
        m_defaults.setValue(kPaneIndexKey, 0);
        return 0;
    }
    return static_cast<int>(stored);
}

void PrefController::changeTab(int paneIndex) {
    if (paneIndex < 0 || paneIndex >= kPaneCount) {
        return;
    }
    const int old = shownPaneIndex();
    constexpr int cameraPane = 1;
    constexpr int advancedPane = 2;
    if (old == cameraPane && paneIndex != cameraPane) {
        turnOffSpecObserver();
    } else if (old != cameraPane && paneIndex == cameraPane) {
        turnOnSpecObserver();
        refresh(PrefRefresh::CameraList);
    }
    if (paneIndex == advancedPane && nestedTabIndex(NestedTabs::Advanced) == 0) {
        m_hub.updateAdvancedBookmarks();
        refresh(PrefRefresh::Bookmarks);
    }
    m_defaults.setValue(kPaneIndexKey, paneIndex);
}

QRectF PrefController::frameForPane(const QRectF& oldFrame, int paneIndex, double toolbarHeight) const {
    if (paneIndex < 0 || paneIndex >= static_cast<int>(m_panes.size())) {
        return oldFrame;
    }
    const PrefPaneDeclaration& pane = m_panes[static_cast<size_t>(paneIndex)];
    return {oldFrame.x(), oldFrame.y(), pane.width, pane.height + 5 + toolbarHeight};
}

int PrefController::nestedTabIndex(NestedTabs tabs) const {
    return static_cast<int>(m_defaults.integerForKey(QLatin1String(nestedTabKey(tabs))));
}

void PrefController::nestedTabSelected(NestedTabs tabs, int index) {
    m_defaults.setValue(QLatin1String(nestedTabKey(tabs)), index);
    if (tabs == NestedTabs::Advanced && index == 0) {
        m_hub.updateAdvancedBookmarks();
        refresh(PrefRefresh::Bookmarks);
    }
}

void PrefController::storeTag(TagAction action, int64_t tag) {
    switch (action) {
    case TagAction::QtMvhdTimezoneCorrection:
        m_defaults.setValue(prefKey("isMVHDTimezoneCorrectionEnabled"), tag != 0);
        break;
    case TagAction::QtMdtaEnabled:
        m_defaults.setValue(prefKey("isMDTADateEnabled"), tag != 0);
        break;
    case TagAction::SpaceKeyType:
        m_defaults.setValue(prefKey("spaceKeyType"), tag != 0);
        break;
    case TagAction::UclpType:
        m_defaults.setValue(prefKey("UCLPType"), tag != 0);
        break;
    case TagAction::GroupCorrectionsOptionA:
        m_defaults.setValue(prefKey("harmonizingRawJpgsTypeDefault"), static_cast<qint64>(tag));
        break;
    case TagAction::GroupCorrectionsOptionB:
        m_defaults.setValue(prefKey("sortLPsByMovModifierDefault"), static_cast<qint64>(tag));
        break;
    case TagAction::GroupDisplayOptionA:
        m_defaults.setValue(prefKey("groupDisplayRawJpgPreviewDefault"), static_cast<qint64>(tag));
        break;
    }
}

PrefController::GroupOptions PrefController::groupOptions() const {
    return {threeWay(m_defaults.integerForKey(prefKey("harmonizingRawJpgsTypeDefault"))),
            threeWay(m_defaults.integerForKey(prefKey("sortLPsByMovModifierDefault"))),
            m_defaults.integerForKey(prefKey("groupDisplayRawJpgPreviewDefault")) == 0 ? 1 : 2};
}

bool PrefController::isMvhdTimezoneCorrectionOn() const {
    return m_defaults.boolForKey(prefKey("isMVHDTimezoneCorrectionEnabled"));
}

bool PrefController::isMdtaEnabledOn() const { return m_defaults.boolForKey(prefKey("isMDTADateEnabled")); }

QString PrefController::thresholdInfoText() const {
    return localized(QStringLiteral("dateCompFormatString"))
        .arg(m_defaults.integerForKey(prefKey("dateComparisonThresold")));
}

void PrefController::updateDateChangeEXIFUIFromDefaults() {
    setEnabled(PrefDependentOption::DateChangeEXIFEXIFDigiDateUnchanged,
               m_defaults.integerForKey(prefKey("dateChangeEXIFEXIFDigiDate")) == 1);
    setEnabled(PrefDependentOption::DateChangeEXIFEXIFModDateUnchanged,
               m_defaults.integerForKey(prefKey("dateChangeEXIFEXIFModDate")) == 1);
}

void PrefController::updateDateChangeEXIFFinderUIFromDefaults() {
    const int64_t modDate = m_defaults.integerForKey(prefKey("dateChangeEXIFFinderModDate"));
    setEnabled(PrefDependentOption::DateChangeEXIFFinderModDateEXIFModDateOptions, modDate == 0);
    setEnabled(PrefDependentOption::DateChangeEXIFFinderModDateEXIFModDateUnchanged,
               m_defaults.integerForKey(prefKey("dateChangeEXIFFinderModDateEXIFModDateOptions")) == 1);
    setEnabled(PrefDependentOption::DateChangeEXIFFinderModDateUnchanged, modDate == 1);
}

void PrefController::updateDateChangeNOEXIFUIFromDefaults() {
    setEnabled(PrefDependentOption::DateChangeNoEXIFFinderModDateUnchanged,
               m_defaults.integerForKey(prefKey("dateChangeNoEXIFFinderModDate")) == 2);
    setEnabled(PrefDependentOption::DateChangeNoEXIFButTIFFFinderModDateUnchanged,
               m_defaults.integerForKey(prefKey("dateChangeNoEXIFButTIFFFinderModDate")) == 2);
}

void PrefController::updateDateCorrectionUIFromDefaults() {
    const int64_t modDate = m_defaults.integerForKey(prefKey("dateCorrectionEXIFFinderModDate"));
    setEnabled(PrefDependentOption::DateCorrectionEXIFFinderModDateEXIFModDateOptions, modDate == 0);
    setEnabled(PrefDependentOption::DateCorrectionEXIFFinderModDateUnchanged, modDate == 1);
    setEnabled(PrefDependentOption::DateCorrectionEXIFFinderModDateEXIFModDateUnchanged,
               m_defaults.integerForKey(prefKey("dateCorrectionEXIFFinderModDateEXIFModDateOptions")) == 1);
}

void PrefController::updateSubFolderImportDepthText() {
    m_subFolderImportDepthText = localized(m_defaults.integerForKey(prefKey("subFolderAutoImportMaxDepth")) == 1
                                               ? QStringLiteral("subFolderImportDepthText_single")
                                               : QStringLiteral("subFolderImportDepthText_multi"));
}

void PrefController::updateQuitStateText() {
    const bool stateByDefault = m_defaults.boolForKey(prefKey("savingStateIsDefaultOption"));
    m_quitStateText = localized(stateByDefault ? QStringLiteral("quitState_2") : QStringLiteral("quitState_1"));
}

void PrefController::refreshCorrectionsUi() {
    const bool byMovie = m_defaults.boolForKey(prefKey("sortLPsByMov"));
    m_groupOptionB1Title = localized(byMovie ? QStringLiteral("timeCorrection_lpSort_video")
                                             : QStringLiteral("timeCorrection_lpSort_photo"));
}

void PrefController::cachedThumbSizeModeChanged() {
    if (m_hub.hasAnyItem()) {
        m_isEmptyCachesOptionVisible = true;
    }
    m_hub.cachedThumbSizeModeChanged();
}

void PrefController::emptyCaches() {
    m_isEmptyCachesOptionVisible = false;
    m_hub.emptyAllCaches();
    refresh(PrefRefresh::Texts);
}

void PrefController::observedValueChanged(const QString& name, const QVariant& value) {
    if (!m_gate.isValueChanged(value, name)) {
        return;
    }
    const auto is = [&name](const char* candidate) { return name == QLatin1String(candidate); };
    if (is("savingStateIsDefaultOption")) {
        updateQuitStateText();
        refresh(PrefRefresh::Texts);
    } else if (is("dateChangeEXIFEXIFDigiDate") || is("dateChangeEXIFEXIFModDate")) {
        updateDateChangeEXIFUIFromDefaults();
        refresh(PrefRefresh::DependentOptions);
    } else if (is("dateChangeNoEXIFFinderModDate") || is("dateChangeNoEXIFButTIFFFinderModDate")) {
        updateDateChangeNOEXIFUIFromDefaults();
        refresh(PrefRefresh::DependentOptions);
    } else if (is("dateChangeEXIFFinderModDate") || is("dateChangeEXIFFinderModDateEXIFModDateOptions") ||
               is("dateChangeEXIFChangeFinderWhenChangingEXIF")) {
        updateDateChangeEXIFFinderUIFromDefaults();
        refresh(PrefRefresh::DependentOptions);
    } else if (is("dateCorrectionEXIFFinderModDate") || is("dateCorrectionEXIFFinderModDateEXIFModDateOptions")) {
        updateDateCorrectionUIFromDefaults();
        refresh(PrefRefresh::DependentOptions);
    } else if (is("useCamSpecificDisplayValues")) {
        if (m_defaults.boolForKey(name)) {
            turnOnSpecObserver();
        } else {
            turnOffSpecObserver();
        }
        refresh(PrefRefresh::CameraList);
        auto& center = platform::NotificationCenter::main();
        center.post(notifications::kPreviewTypeChanged);
        center.post(notifications::kFspPreviewTypeChanged);
    } else if (is("isAdvanced")) {
        m_hub.updateAdvancedBookmarks();
        refresh(PrefRefresh::Bookmarks);
    } else if (is("subFolderAutoImportMaxDepth")) {
        updateSubFolderImportDepthText();
        refresh(PrefRefresh::Texts);
    } else if (is("cachedThumbSizeMode")) {
        cachedThumbSizeModeChanged();
        refresh(PrefRefresh::Texts);
    } else if (is("camSpecificMode")) {
        refresh(PrefRefresh::CameraList);
    } else if (is("alwaysUseDarkMode")) {
        m_hub.applyForcedDarkMode(m_defaults.boolForKey(name));
        refresh(PrefRefresh::Appearance);
    } else if (is("useMonoFolderColors")) {
        m_hub.folderColorsChanged();
        refresh(PrefRefresh::Colors);
    } else if (is("sortLPsByMov")) {
        refreshCorrectionsUi();
        refresh(PrefRefresh::Texts);
    }
    if (name.startsWith(QLatin1String("dateChange"))) {
        m_hub.refreshMediaInfo();
        refresh(PrefRefresh::MediaInfo);
    }
}

void PrefController::turnOnSpecObserver() {
    if (!m_defaults.boolForKey(prefKey("useCamSpecificDisplayValues")) || m_selectionObserver.isActive()) {
        return;
    }
    m_selectionObserver = platform::NotificationCenter::main().observe(
        notifications::kChangedPicSelectionCurrentIndex,
        [this](const platform::Notification&) { refresh(PrefRefresh::CameraList); });
}

void PrefController::turnOffSpecObserver() { m_selectionObserver.reset(); }

bool PrefController::isSelectionSpeccableImage() const {
    const std::optional<PrefHub::CurrentPic> pic = m_hub.currentPic();
    if (!pic) {
        return false;
    }
    if (m_defaults.integerForKey(prefKey("camSpecificMode")) == 0) {
        return !dateSource::isMovie(pic->dateSourceType) && pic->makeModel != QLatin1String("-");
    }
    return pic->isRaw;
}

bool PrefController::isAddSpecValueEnabled() const {
    return isSelectionSpeccableImage() && m_defaults.boolForKey(prefKey("useCamSpecificDisplayValues"));
}

void PrefController::validateSpecOnPrefReopen() {
    m_isWindowOpen = true;
    if (shownPaneIndex() == 1) {
        turnOnSpecObserver();
        refresh(PrefRefresh::CameraList);
    }
}

void PrefController::windowWillClose() {
    m_isWindowOpen = false;
    turnOffSpecObserver();
}

void PrefController::windowDidBecomeMain() {
    if (m_isWindowOpen) {
        refreshBookmarkDataSourceOnlyIfTabOpen();
    }
}

void PrefController::refreshBookmarkDataSourceOnlyIfTabOpen() {
    if (shownPaneIndex() == 2 && nestedTabIndex(NestedTabs::Advanced) == 0) {
        m_hub.updateAdvancedBookmarks();
        refresh(PrefRefresh::Bookmarks);
    }
}
