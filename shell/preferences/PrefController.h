#pragma once

#include "platform/NotificationCenter.h"
#include "platform/ValueChangeGate.h"

#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <array>
#include <functional>
#include <map>
#include <vector>

class PrefHub;
namespace platform {
class UserDefaults;
}

// One pane of the preferences window: its toolbar item and the window size it asks for.
struct PrefPaneDeclaration {
    QString identifier;   // "1", "2", "3"
    QString label;
    QString tooltip;   // also the window title while the pane is shown
    double width = 0;
    double height = 0;
    QString iconName;   // a freedesktop icon name
};

// Options whose enabled state follows another setting.
enum class PrefDependentOption {
    DateChangeEXIFEXIFDigiDateUnchanged,
    DateChangeEXIFEXIFModDateUnchanged,
    DateChangeEXIFFinderModDateEXIFModDateOptions,
    DateChangeEXIFFinderModDateEXIFModDateUnchanged,
    DateChangeEXIFFinderModDateUnchanged,
    DateCorrectionEXIFFinderModDateEXIFModDateOptions,
    DateCorrectionEXIFFinderModDateEXIFModDateUnchanged,
    DateCorrectionEXIFFinderModDateUnchanged,
    DateChangeNoEXIFFinderModDateUnchanged,
    DateChangeNoEXIFButTIFFFinderModDateUnchanged,
    Count
};

// What the window redraws after a change of the controller's state.
enum class PrefRefresh { Texts, DependentOptions, Colors, CameraList, Bookmarks, Appearance, MediaInfo };

// The preferences window without its widgets: the panes and their sizes, the remembered pane and sub-panes, the
// observed settings and what each change does, the settings that radio groups and sheet buttons carry in their
// tags, the group options, and the camera list's selection observer. One per process; the window asks it.
class PrefController {
public:
    static constexpr int kPaneCount = 3;
    // The nested tab views whose shown index is remembered.
    enum class NestedTabs { Advanced, EXIFChanges, NoEXIFChanges };
    // Actions that store the sender's tag.
    enum class TagAction {
        QtMvhdTimezoneCorrection,
        QtMdtaEnabled,
        SpaceKeyType,
        UclpType,
        GroupCorrectionsOptionA,
        GroupCorrectionsOptionB,
        GroupDisplayOptionA
    };
    // The group options sheet's radio buttons that are on: A1..A3, B1..B3, C1..C2 as 1-based numbers.
    struct GroupOptions {
        int a = 1;
        int b = 1;
        int c = 1;
        bool operator==(const GroupOptions&) const = default;
    };

    PrefController(platform::UserDefaults& defaults, PrefHub& hub);
    ~PrefController();
    PrefController(const PrefController&) = delete;
    PrefController& operator=(const PrefController&) = delete;

    // Called with what to redraw; the window sets it.
    void setRefreshHandler(std::function<void(PrefRefresh)> handler) { m_refresh = std::move(handler); }

    // The window loads: observe the settings and compute every derived state and text. Later calls do nothing.
    void awake();
    [[nodiscard]] bool isAwake() const { return m_isAwake; }

    // --- Panes.
    [[nodiscard]] const std::vector<PrefPaneDeclaration>& panes() const { return m_panes; }
    // The pane to show: the remembered one; an index outside the panes is stored back as 0.
    [[nodiscard]] int shownPaneIndex();
    // The user picks a pane (changeTab:): observers follow, the bookmarks refresh on the advanced pane, the index
    // is remembered.
    void changeTab(int paneIndex);
    // The window frame for a pane (resizePanel): the top edge stays, the width is the pane's, the height the
    // pane's plus 5 and the toolbar's. Frames are in screen coordinates with y growing downwards.
    [[nodiscard]] QRectF frameForPane(const QRectF& oldFrame, int paneIndex, double toolbarHeight) const;
    [[nodiscard]] int nestedTabIndex(NestedTabs tabs) const;
    void nestedTabSelected(NestedTabs tabs, int index);

    // --- Settings carried by tags.
    void storeTag(TagAction action, int64_t tag);
    [[nodiscard]] GroupOptions groupOptions() const;
    // The movie import options sheet: which of each pair of radio buttons is on (the ON button when true).
    [[nodiscard]] bool isMvhdTimezoneCorrectionOn() const;
    [[nodiscard]] bool isMdtaEnabledOn() const;

    // --- Derived states and texts.
    [[nodiscard]] bool isEnabled(PrefDependentOption option) const { return m_enabled[static_cast<size_t>(option)]; }
    [[nodiscard]] const QString& quitStateText() const { return m_quitStateText; }
    [[nodiscard]] const QString& subFolderImportDepthText() const { return m_subFolderImportDepthText; }
    [[nodiscard]] const QString& groupOptionB1Title() const { return m_groupOptionB1Title; }
    [[nodiscard]] QString thresholdInfoText() const;
    [[nodiscard]] bool isEmptyCachesOptionVisible() const { return m_isEmptyCachesOptionVisible; }
    void setEmptyCachesOptionVisible(bool visible) { m_isEmptyCachesOptionVisible = visible; }
    void emptyCaches();

    // --- The camera list's selection observer: registered only while the camera pane is shown, the window is open
    // and camera values are used.
    [[nodiscard]] bool isObservingSelection() const { return m_selectionObserver.isActive(); }
    void turnOnSpecObserver();
    void turnOffSpecObserver();
    // The add button of the camera list: enabled while the current item qualifies and camera values are used.
    [[nodiscard]] bool isAddSpecValueEnabled() const;
    [[nodiscard]] bool isSelectionSpeccableImage() const;

    // --- Window events.
    // Before the window is shown again.
    void validateSpecOnPrefReopen();
    void windowWillClose();
    // The window became main: the bookmarks refresh while their sub-pane is shown.
    void windowDidBecomeMain();

    // The reaction to an observed setting; a repeated value does nothing.
    void observedValueChanged(const QString& key, const QVariant& value);

private:
    void setToolbarItemDeclarations();
    void updateDateChangeEXIFUIFromDefaults();
    void updateDateChangeEXIFFinderUIFromDefaults();
    void updateDateChangeNOEXIFUIFromDefaults();
    void updateDateCorrectionUIFromDefaults();
    void updateSubFolderImportDepthText();
    void updateQuitStateText();
    void refreshCorrectionsUi();
    void cachedThumbSizeModeChanged();
    void refreshBookmarkDataSourceOnlyIfTabOpen();
    void setEnabled(PrefDependentOption option, bool enabled) { m_enabled[static_cast<size_t>(option)] = enabled; }
    void refresh(PrefRefresh what) const;

    platform::UserDefaults& m_defaults;
    PrefHub& m_hub;
    std::function<void(PrefRefresh)> m_refresh;
    std::vector<PrefPaneDeclaration> m_panes;
    std::array<bool, static_cast<size_t>(PrefDependentOption::Count)> m_enabled{};
    QString m_quitStateText;
    QString m_subFolderImportDepthText;
    QString m_groupOptionB1Title;
    bool m_isAwake = false;
    bool m_isWindowOpen = false;
    bool m_isEmptyCachesOptionVisible = false;
    platform::ValueChangeGate m_gate;   // a repeated value does nothing
    std::vector<platform::ObserverToken> m_observations;
    platform::ObserverToken m_selectionObserver;
};
