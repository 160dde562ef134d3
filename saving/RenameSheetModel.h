#pragma once

#include "media/SplitType.h"
#include "saving/RenameSheetType.h"
#include "saving/RenameSheetOptions.h"
#include "saving/RenameTemplate.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class UserDefaults;
}

// The save and rename sheet without its window (RenameSheetController's decisions): the sheet type and mode, the
// header, the save option, counter and restriction pop-ups with the settings they store, the availability flags of
// the chosen template, the keep controls of the add-on texts, the warning line and the summary. Every choice goes
// to the settings at once; the run reads them there or through options(). Main thread (options() also from the run
// thread while the main thread waits).
class RenameSheetModel {
public:
    // Sheet modes: rename only, save without renaming, save and rename.
    static constexpr int kModeRename = 1;
    static constexpr int kModeSave = 2;
    static constexpr int kModeSaveAndRename = 3;
    // Save option tags: save only, rename the saved media, rename all open folders, the compound alternative.
    static constexpr int kSaveOnly = 0;
    static constexpr int kSaveRenameSaved = 1;
    static constexpr int kSaveRenameAll = 2;
    static constexpr int kSaveRenameCompound = 3;
    // The counter pop-up's compound alternative.
    static constexpr int kCounterCompound = 3;

    // What the sheet reads of the application when it is shown and refreshed.
    struct Facts {
        bool selectedIsCompound = false;
        int64_t compoundFoldersCount = 0;
        int64_t unsavedSubfolders = 0;   // of a compound selected folder
        bool selectedIsUnsaved = false;
        int64_t selectedImportModifier = 0;   // 3 and above: taken in without metadata
        int64_t unsavedFolders = 0;   // open folders with unsaved changes
        int64_t expressFolders = 0;   // open folders with an import modifier of 3 or more
        int timelinesCount = 1;
        bool isAnyPrevOpening = false;
        bool isGridSelectionModeVisible = false;
        SplitType gridSplitType = SplitType::None;
        bool mainTimelineIsGrid = false;
        // Timeline 1 and 2 hold a selection of the selected folder that is not all of it.
        std::array<bool, 2> hasValidSelection{false, false};
    };

    // The restriction pop-up: four items (none; timeline 1; timeline 2; timeline 1), their visibility, enabling,
    // titles (string-table keys; empty: unchanged) and the selected index.
    struct RestrictionMenu {
        std::array<bool, 4> shown{true, true, false, false};
        std::array<bool, 4> enabled{true, true, true, true};
        std::array<QString, 4> titleKeys;
        int selectedIndex = 0;
        static constexpr std::array<RenameRestriction, 4> kTags{
            RenameRestriction::None, RenameRestriction::FirstTimelineSelection,
            RenameRestriction::SecondTimelineSelection, RenameRestriction::FirstTimelineSelection};
    };

    // The parts of a template the sheet offers options for.
    struct TemplateFlags {
        bool counter = false;
        bool folderName = false;
        bool fileName = false;
        int addOns = 0;   // 1 to 3; 0 for none and for four or more
        [[nodiscard]] bool anyName() const { return folderName || fileName; }
        bool operator==(const TemplateFlags&) const = default;
    };
    [[nodiscard]] static TemplateFlags flagsForTemplate(const std::optional<RenameTemplate>& renameTemplate);

    // The keep controls of the add-on texts.
    struct KeepControls {
        bool singleBoxVisible = false;   // keepAddOnsButton (one add-on text)
        bool optionsBoxVisible = false;   // the keep options box (two or three)
        bool thirdVisible = false;
        std::array<bool, 3> enabled{false, false, false};
    };

    explicit RenameSheetModel(platform::UserDefaults& defaults);

    // --- Showing (showRenameSheetOfType:). RenameSheetType::None keeps the stored type and header.
    void show(RenameSheetType sheetType, const Facts& facts);
    // The shown sheet's stored type (renameSheetType::storedType).
    [[nodiscard]] RenameSheetType renameSheetType() const { return m_type; }
    [[nodiscard]] int mode() const { return m_mode; }
    [[nodiscard]] bool isSaveSheet() const { return renameSheetType::isSave(m_type); }
    [[nodiscard]] const QString& headerKey() const { return m_headerKey; }
    [[nodiscard]] bool headerHasFolderAddOn() const { return m_headerFolderAddOn; }
    [[nodiscard]] bool headerHasMediaAddOn() const { return m_headerMediaAddOn; }
    // The folder add-on of the header: its key and argument (the member count of a compound folder).
    [[nodiscard]] QString folderAddOnText() const;
    // The title of the save option item 1; empty: unchanged.
    [[nodiscard]] const QString& saveOptionTitleKey() const { return m_saveOptionTitleKey; }
    [[nodiscard]] QString mainButtonTitleKey() const;

    // --- Save option pop-up (changeSaveWithRenameOption:). Answers the new mode when the shown sheet switches.
    [[nodiscard]] bool isCompoundSaveItemShown() const { return m_compoundSaveItemShown; }
    [[nodiscard]] int selectedSaveTag() const;
    std::optional<int> changeSaveWithRenameOption(int tag);

    // --- Counter pop-up.
    [[nodiscard]] bool isCompoundCounterItemShown() const { return m_compoundCounterItemShown; }
    [[nodiscard]] int selectedCounterTag() const;
    void refreshCounterTypeUI();
    void changeCounterTypeOption(int tag);
    [[nodiscard]] bool wantsCompoundAltCounter() const { return selectedCounterTag() == kCounterCompound; }

    // --- Restriction.
    [[nodiscard]] const RestrictionMenu& restrictionMenu() const { return m_restriction; }
    void rebuildRestrictionMenu();
    void chooseRestriction(int index);
    [[nodiscard]] bool shouldShowRestrictionOptions() const;
    [[nodiscard]] RenameRestriction restrictRenameType() const;
    [[nodiscard]] bool isRestrictCounterVisible() const;

    // --- Template.
    void setTemplateFlags(const TemplateFlags& flags) { m_flags = flags; }
    [[nodiscard]] const TemplateFlags& templateFlags() const { return m_flags; }
    [[nodiscard]] int useAddOnsCount() const { return m_flags.addOns; }
    [[nodiscard]] bool isRenameCounterStartOptionModified() const;

    // --- Keep controls: which old add-on texts exist (addOn1 to addOn3, in the media or their folders).
    void setOldAddOns(const std::array<bool, 3>& exist) { m_oldAddOns = exist; }
    [[nodiscard]] bool doOldAddOnsExist() const { return m_oldAddOns[0] || m_oldAddOns[1] || m_oldAddOns[2]; }
    [[nodiscard]] KeepControls keepControls() const;
    void toggleKeepAddOn(int which, bool on);   // 1 to 3
    [[nodiscard]] std::array<bool, 3> keepOldAddOns() const;

    // --- Text modifications of the folder name (tag 1) and the file name (tag 2) apply where the template holds that
    // part and its switch ("modAtRenameFolder", "modAtRenameFile") is on.
    [[nodiscard]] bool isModAtRenameEnabled(int tag) const;

    // --- The warning line (updateAlertText). None: the line stays as it is.
    [[nodiscard]] std::optional<QString> alertText(const Facts& facts) const;
    // The rename summary: its key and numbers (files = media + their sidecars; groups = media with a sidecar).
    struct Summary {
        QString key;
        std::vector<int64_t> arguments;
    };
    [[nodiscard]] static Summary renameSummary(int64_t media, int64_t sidecarFiles, int64_t groups);
    [[nodiscard]] static QString summaryText(const Summary& summary);

    // What a run reads of the sheet.
    [[nodiscard]] RenameSheetOptions options(std::function<QString(const QString&, int)> modifiedString) const;

    [[nodiscard]] platform::UserDefaults& defaults() const { return m_defaults; }
    [[nodiscard]] const Facts& facts() const { return m_facts; }

private:
    platform::UserDefaults& m_defaults;
    Facts m_facts;
    RenameSheetType m_type = RenameSheetType::None;
    int m_mode = kModeRename;
    QString m_headerKey;
    bool m_headerFolderAddOn = false;
    bool m_headerMediaAddOn = false;
    QString m_saveOptionTitleKey;
    bool m_compoundSaveItemShown = false;
    bool m_compoundCounterItemShown = false;
    RestrictionMenu m_restriction;
    TemplateFlags m_flags;
    std::array<bool, 3> m_oldAddOns{false, false, false};
};
