#pragma once

#include "folders/FolderZoneMap.h"
#include "media/item/DstChecks.h"
#include "platform/Date.h"
#include "platform/TimeZone.h"
#include "platform/UndoManager.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class DateEngineHost;
class DateTimeline;
class MediaFolder;
class MySingleFolder;
class MySinglePic;
class SingleDateChanges;

// What one row of the sheet computes under the working maps; every value optional as in the table's dictionary.
struct TimeZoneRowDates {
    platform::OptionalDate dateInSource;   // the shown member's date read in the source zone, after the DST choice
    platform::OptionalDate dateInSourceDep;   // the same for its group partner
    double diffGPS = 0.0;
    double diffMDTA = 0.0;
    double diffEXXOFF = 0.0;
    double diffBundleSources = 0.0;   // master minus dependent, only beyond 300 s either way
    DstSpecialCase diffMDTAInvalid = DstSpecialCase::None;
    DstSpecialCase diffMDTAInvalidDep = DstSpecialCase::None;
    DstSpecialCase diffEXOFInvalid = DstSpecialCase::None;
    DstSpecialCase diffEXOFInvalidDep = DstSpecialCase::None;
    DateKinds dstDiverge;
    DateKinds dstDivergeDep;
    DateKinds dstAmbiguousAtImport;
    DateKinds dstAmbiguousAtImportDep;
    bool dstAmbiguousAtExport = false;
    bool dstAmbiguousAtExportDep = false;
    bool setAndNotDefault = false;   // an own source or target entry other than "_SYSTEM"
    bool systemTargetIdent = false;   // the target text equals the system text
    QString dateStringTarget;
    QString dateStringSystem;   // only without a shift
    platform::OptionalDate dateSystemNew;   // only with a shift
};

// One row of the sheet: an item (its group dependent rides along) and the sheet's daylight-saving choices for both.
struct TimeZoneTableRow {
    MySinglePic* pic = nullptr;
    int64_t usesAltTimeAtAmbiguityReason = 0;
    int64_t usesAltTimeAtAmbiguityReason_dep = 0;
    std::optional<TimeZoneRowDates> calculatedData;   // none: to be computed

    [[nodiscard]] platform::OptionalDate sourceDateOld() const {
        return calculatedData ? calculatedData->dateInSource : std::nullopt;
    }
    [[nodiscard]] platform::OptionalDate targetDateNew() const {
        return calculatedData && calculatedData->dateSystemNew ? calculatedData->dateSystemNew : sourceDateOld();
    }
};

// What the sheet asks of the application while it is open: the imports pause, the standard commands are blocked,
// the rows are selected in the table, and the views and alerts follow a confirmed change. The sheet's controller
// implements it.
class TimeZoneSheetPeers {
public:
    virtual ~TimeZoneSheetPeers() = default;
    virtual void silenceImports() = 0;
    virtual void resumeImports() = 0;
    // The system-zone refresh that waits for the imports to resume is dropped (false).
    virtual void setIsTimezoneRefreshPaused(bool paused) = 0;
    virtual void setIsStandardBlocked(bool blocked) = 0;
    // The table selects exactly these rows (undo and redo of a choice reselect the rows it concerned).
    virtual void selectTableRows(const std::set<size_t>& rows) = 0;
    virtual void reloadTable() = 0;
    // The folder's items' warnings are validated again.
    virtual void validateStaticAlertsForFolder(MySingleFolder& folder) = 0;
    virtual void validateFolderName() = 0;
    // A date as text in a zone (the user's date format).
    [[nodiscard]] virtual QString dateText(platform::Date date, const platform::TimeZone& zone) const;
};

// The time-zone correction sheet without its window: the working copies of the folder's zone maps that the sheet
// edits (and through which every zone of its rows is resolved while it is open), the four zone choices with the
// sheet's own undo, the summary of the selected rows, the per-row dates under the working maps, the daylight-saving
// choices and their menus, and the confirmation that applies everything as one step of the application's undo
// manager. Widgets (menus, table, details text) sit on top of it. Main thread.
class TimeZoneSheetModel {
public:
    // The four zone pop-ups.
    enum class Selector { SourceFolder, TargetFolder, SourceSelection, TargetSelection };

    TimeZoneSheetModel(DateEngineHost& app, TimeZoneSheetPeers& peers, DateTimeline& timeline,
                       SingleDateChanges& singleChanges);
    ~TimeZoneSheetModel();

    // --- Opening and closing.
    // Rows for the folder's items in folder order; working maps copied from the folder (a compound folder's merged
    // maps); the rows of the application-wide selection are preselected.
    void openPickerForFolder(MediaFolder* folder);
    [[nodiscard]] bool isOpen() const { return m_targetFolder != nullptr; }
    [[nodiscard]] MediaFolder* targetFolder() const { return m_targetFolder; }
    // The row the table centres when it opens: the first preselected row; without a preselection the first shown
    // item whose group members' dates differ much, else the first whose dates differ a little; none otherwise.
    [[nodiscard]] std::optional<size_t> rowToCentreAtOpening() const { return m_rowToCentre; }
    // The texts above the zone pop-ups: the folder or the several folders corrected together, their name (or
    // their count), and the hint beside the folder's pop-ups.
    struct FolderTexts {
        QString prefix;
        QString name;
        QString defaultHint;
    };
    [[nodiscard]] FolderTexts folderTexts() const;
    // The generic name of the zone the folder's source or target pop-up shows (the system zone's for the system
    // choice; a target left to the source shows the source's; an unknown target zone shows the source's too).
    [[nodiscard]] QString folderZoneLocName(bool target) const;
    // The folders whose maps the sheet edits: a compound folder's members, else the folder itself.
    [[nodiscard]] std::vector<MySingleFolder*> targetFolderSubfolders() const;
    // Cancel: the selected rows' items become the application-wide selection where the timeline shows them, then the
    // sheet closes with its working maps, rows and undo history.
    void abortPicker();
    void reallyAbort();
    // OK: applies the changes, stores the working maps into the folders, revalidates, refreshes and closes. The
    // changed items (none when nothing changed).
    std::optional<QSet<MySinglePic*>> confirmPicker();

    // --- Rows and selection.
    [[nodiscard]] const std::vector<TimeZoneTableRow>& rows() const { return m_rows; }
    [[nodiscard]] const std::set<size_t>& selectedRows() const { return m_selectedRows; }
    void setSelectedRows(const std::set<size_t>& rows) { m_selectedRows = rows; }
    // The row's dates, computed on first request and kept until a choice drops them.
    const TimeZoneRowDates& datesForRow(size_t row);
    void dropCalculatedData();
    // The items of the selected rows, and the rows holding the given items (items without a row are left out).
    [[nodiscard]] std::vector<MySinglePic*> selectedTableObjects() const;
    [[nodiscard]] std::set<size_t> rowsOf(const std::vector<MySinglePic*>& pics) const;
    // Sorting the table: tag 0 by the date before, any other tag by the date after (ascending, ties keep their
    // order). The selected items stay selected in their new rows; the table is reloaded and reselected.
    void arrangeTableView(int tag);
    // Sorting by the date after says something only while the folder has unsaved changes.
    [[nodiscard]] bool canArrangeTableView(int tag) const;

    // --- Working maps and zone choices.
    [[nodiscard]] const std::optional<FolderZoneMap>& sourceTimeZones() const { return m_provider.sourceTimeZones; }
    [[nodiscard]] const std::optional<FolderZoneMap>& targetTimeZones() const { return m_provider.targetTimeZones; }
    // The sheet as zone provider of every resolution while it is open.
    [[nodiscard]] const ZoneProvider& zoneProvider() const { return m_provider; }
    // A choice of the user: registered on the sheet's undo manager, then applied.
    void completeSelectZone(const QString& value, Selector selector);
    void selectZoneName(const QString& value, Selector selector);
    void saveSourceZoneFolderWithName(const QString& value);
    void saveTargetZoneFolderWithName(const QString& value);
    void saveSourceZoneSelectionWithName(const QString& value);
    void saveTargetZoneSelectionWithName(const QString& value);
    // The summary of the selected rows' own names: nil (none), a name, or "_MULTIPLE"; the target's nil reads
    // "_UNCHANGED".
    [[nodiscard]] QString tempSourceZoneNameForSelection() const;
    [[nodiscard]] QString tempTargetZoneNameForSelection() const;
    [[nodiscard]] platform::UndoManager& undoManager() { return *m_undoManager; }

    // "America/Argentina/Buenos_Aires" shown as "America / Argentina / Buenos Aires", and back to a known identifier
    // (the part in " (...)" of a picked entry first); null when no zone has that name.
    [[nodiscard]] static QString cleanComponent(const QString& identifier);
    [[nodiscard]] static QString unCleanComponent(const QString& text);

    // --- Applying (the confirmation's first step) and the folder undo record.
    struct AppliedChanges {
        QSet<MySinglePic*> changed;
        // Items whose date differences are checked again once the new maps are stored.
        std::vector<MySinglePic*> toRevalidate;
        bool zoneChanged = false;
        bool ambiguityChanged = false;
    };
    [[nodiscard]] AppliedChanges applyChanges();
    [[nodiscard]] static ZoneProvider undoRedoSettingsForFolder(const MySingleFolder& folder);
    // Undo and redo of a confirmed change: the folder takes the recorded maps and its items read their dates again;
    // the sheet's peers then validate the folder's warnings. The step outlives the sheet: once the sheet has closed
    // the application runs the static form and validates the warnings itself.
    void undoRedoFullSettings(MySingleFolder& folder, const ZoneProvider& record);
    static void undoRedoFullSettings(DateEngineHost& app, MySingleFolder& folder, const ZoneProvider& record);

    // --- Daylight-saving choice (context menu and its submenu).
    struct ContextMenuState {
        bool selectItemsVisible = false;   // items 1 to 3 (select the clicked row, add it)
        bool ambiguityItemVisible = false;   // items 21 and 22
        QString ambiguityTitleKey;
    };
    // The clicked row (none: not on a row) decides the rows the menu speaks of.
    ContextMenuState prepareContextMenu(std::optional<size_t> clickedRow);
    enum class CheckState { Off, On, Mixed };
    struct MenuEntry {
        bool isSeparator = false;
        bool isHeader = false;
        int64_t tag = 0;   // 1 all stamps, 2 group masters, 3 dependents, 4 full groups
        QString title;   // localized
        CheckState state = CheckState::Off;
    };
    [[nodiscard]] std::vector<MenuEntry> ambiguityMenu();
    // What an ambiguity menu counts: every ambiguous stamp (main items and partners) and those using the earlier
    // time, the ambiguous main items of groups, the ambiguous partners, and the groups with both ambiguous.
    struct AmbiguityCounts {
        int64_t all = 0, allAlt = 0, groupMains = 0, groupMainsAlt = 0, dependents = 0, dependentsAlt = 0,
                fullGroups = 0, fullGroupsAlt = 0;
        // One item with its partner: each ambiguous, each using the earlier time; with or without a partner.
        void add(bool ambiguous, bool alt, bool hasPartner, bool partnerAmbiguous, bool partnerAlt);
    };
    // The menu of these counts: a header with the counts, the choice for all, then a section for each kind of
    // group member that has ambiguous stamps.
    [[nodiscard]] static std::vector<MenuEntry> ambiguityMenuFor(const AmbiguityCounts& counts);
    void useAmbiguityAlternative(int64_t tag, CheckState state);
    // One row's new choices. The undo records name the item (rows move when the table is sorted); a change without
    // an item names its row.
    struct AmbiguityChange {
        size_t row = 0;
        int64_t medium = 0;
        int64_t dependent = 0;
        MySinglePic* pic = nullptr;
    };
    void applyAmbiguityCorrections(const std::vector<AmbiguityChange>& changes);
    [[nodiscard]] const std::vector<size_t>& lastTargetedRows() const { return m_lastTargetedRows; }

private:
    TimeZoneRowDates calculateDatesForRow(const TimeZoneTableRow& row) const;
    [[nodiscard]] MySingleFolder* folderOf(const MySinglePic& pic) const;
    [[nodiscard]] QString tempZoneNameForPic(const MySinglePic& pic, bool target) const;
    [[nodiscard]] QString oldZoneNameForPic(const MySinglePic& pic, bool target) const;
    [[nodiscard]] QString zoneNameForSelection(const std::optional<FolderZoneMap>& map) const;
    void saveSelectionToTempZones(std::optional<FolderZoneMap>& map, const QString& name);
    void removeSelectionFromTempZones(std::optional<FolderZoneMap>& map);
    void updateZones(bool target, const std::optional<FolderZoneMap>& map,
                     const std::optional<std::vector<MySinglePic*>>& pics);
    void storeWorkingMaps();

    DateEngineHost& m_app;
    TimeZoneSheetPeers& m_peers;
    DateTimeline& m_timeline;
    SingleDateChanges& m_singleChanges;
    std::unique_ptr<platform::UndoManager> m_undoManager;
    MediaFolder* m_targetFolder = nullptr;
    std::vector<TimeZoneTableRow> m_rows;
    std::set<size_t> m_selectedRows;
    ZoneProvider m_provider;
    QString m_currentTimeZoneNameAtOpen;
    std::vector<size_t> m_lastTargetedRows;
    std::optional<size_t> m_rowToCentre;
};
