#pragma once

#include "platform/LifetimeGuard.h"
#include "platform/ValueChangeGate.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <cstdint>
#include <map>
#include <vector>

class MediaFolder;
class MySingleFolder;
class MySinglePic;

// The application-wide register of per-medium warnings: the items that carry at least one warning and, per warning
// type, the items of that type. The views draw their warning mark from hasPicStaticAlert(), the sidebar's quick
// selections list the items of a type, and jumpToAlert() steps the selection from one warned item to the next.
//
// The register is rebuilt from the full source whenever didStaticAlertsChange is set and validateAlerts() runs (after
// restores, imports, saves, zone changes, option changes, trash runs), and kept up to date item by item in between.
// Adding is incremental: an item keeps a type it no longer has until the next full rebuild (the mark itself follows
// hasPicStaticAlert(), which tests the conditions afresh). Items are owned by their folders; a folder removes its
// items (removeFolderFromStaticAlerts) before they go. Main thread only.
//
// Also here: the filter that lets settings observers ignore a repeated value, and the rule of the day-count field.
class StaticAlerts {
public:
    // StaticAlertType: the warning types, in the order they are tested.
    enum Type : int {
        kSaveError = 1,   // a save error on the item or its partner
        kRenameError = 2,   // a rename error (also the numbered name of a move)
        kFileMissing = 3,   // the file of the item or its partner is missing
        kFileChanged = 4,   // a file cannot be opened, changed on disk, lost a sidecar, or an old state
        kBefore1970 = 5,   // a file-dated item whose date lies before 1970
        kEmptyMetaTags = 6,   // "highlightEmptyMetaTags"
        kMinorDateDifferences = 7,   // "highlightMinorDateDifferences"
        kPossiblyWrongZone = 8,   // the group's dates suggest a wrong time zone
        kDifferentZone = 9,   // an embedded offset disagrees with the source zone
        kGroupDivergence = 10,   // "highlightGroupDivergence"
        kIgnoredEmbeddedMetas = 11,   // "highlightMediaWithoutEmbeddedMetas"
        kPrefersFileDate = 12,   // "highlightMediaPreferringFileDate"
        kDstDivergence = 13,
        kDstAmbiguityAtExport = 14,
        kDstAmbiguityAtImport = 15,
        kNeedsNormalization = 16,
    };
    static constexpr int kTypeCount = 16;

    // What the register needs of the application: the sources and the preview-origin timeline, the info popover,
    // the folder watcher and the main window's warning buttons.
    class Hub {
    public:
        virtual ~Hub() = default;
        // Every item of every open folder in source order.
        [[nodiscard]] virtual std::vector<MySinglePic*> sourceFull() const = 0;
        // The preview-origin timeline: its filtered source, its main item, selecting one item there.
        [[nodiscard]] virtual std::vector<MySinglePic*> filteredSource() const = 0;
        [[nodiscard]] virtual MySinglePic* mainItem() const = 0;
        virtual void selectThumb(MySinglePic& pic) = 0;
        virtual void selectFolderWithCurrentImage() = 0;
        // The media info popover: whether it is active, and showing it for the selection.
        [[nodiscard]] virtual bool isBivActivated() const = 0;
        virtual void showPicInfos() = 0;
        // The timelines show their date view instead of thumbnails.
        [[nodiscard]] virtual bool isThumbDateViewActive() const = 0;
        // The open-folders collection verifies the folder again (its content changed).
        virtual void didChangeContentAtFolder(MediaFolder& folder) = 0;
        // The divider view validates its full-screen button for the preview-origin timeline.
        virtual void validateFspButtonState() = 0;
        // The main window's warning controls: any warning at all, a warned item before and after the main item.
        virtual void updateAlertsUIState(bool anyWarning) = 0;
        virtual void updateAlertsButtonsPrevState(bool enabled) = 0;
        virtual void updateAlertsButtonsNextState(bool enabled) = 0;
        // Whether "autoShowAlertTextPopover" is on.
        [[nodiscard]] virtual bool autoShowAlertTextPopover() const = 0;
    };

    // Posted (name, with "object" = "filter_miscState") when the register changed, so that filters refresh.
    static constexpr QLatin1StringView kFilterRelevantChangeWasMade = notifications::kFilterRelevantChangeWasMade;
    static const QString kFilterMiscState;

    // The register answers "staticAlertsNeedValidation" itself: posted with a folder, that folder's items are
    // validated again; without, the whole register is rebuilt.
    explicit StaticAlerts(Hub& hub);

    // The condition of the type for the item (its partner included where the item says so).
    [[nodiscard]] static bool hasStaticAlertOfType(const MySinglePic& pic, int type);

    // validateStaticAlertsForPic: adds the item under every type whose condition holds; true when any holds. It
    // never takes the item out of a type, nor adds it to (or removes it from) the items with a warning.
    bool validateStaticAlertsForPic(const MySinglePic& pic);
    // Every item validated; an item with a warning is among the items with a warning, one without leaves the
    // register.
    void validateStaticAlertsForPics(const std::vector<MySinglePic*>& pics);
    // The same for the folder's items; then "filterRelevantChangeWasMade".
    void validateStaticAlertsForFolder(const MySingleFolder& folder);
    // The full rebuild from the full source.
    void validateStaticAlerts();
    // After a date change: types 14 (ambiguous daylight-saving hour at export) and 5 (before 1970) rechecked for
    // the items without a full rebuild. Whether a folder starts before 1970 is decided per item's own folder.
    void validateSpecialAlertsForPics(const std::vector<MySinglePic*>& pics);

    // The item leaves the register and every type set (a type may hold an item that is not among the items with a
    // warning: the register keeps no item that may go away).
    void removePicFromStaticAlerts(const MySinglePic& pic);
    void removeFolderFromStaticAlerts(const MySingleFolder& folder);
    // Every folder closed: nothing is left.
    void clear();

    // The views' warning mark: false for an item moved to the Trash; otherwise whether any condition holds now.
    [[nodiscard]] bool hasPicStaticAlert(const MySinglePic& pic) const;

    // The rebuild when flagged, then the warning controls.
    void validateAlerts();
    // validateAlerts in a later pass of the main event loop.
    void delayedValidateAlerts();
    void validateAlertsWithStaticsRecheck();
    // The main item's missing file came back: its folder is verified again. Then the warning buttons.
    void validateAlertButtons();
    // Selects the next (forward) or previous warned item of the filtered source, from the main item.
    void jumpToAlert(bool forward);

    [[nodiscard]] bool didStaticAlertsChange() const { return m_didStaticAlertsChange; }
    void setDidStaticAlertsChange(bool changed) { m_didStaticAlertsChange = changed; }
    [[nodiscard]] const QSet<const MySinglePic*>& picsWithStaticAlerts() const { return m_picsWithStaticAlerts; }
    // The items of a type (empty for a type without items).
    [[nodiscard]] QSet<const MySinglePic*> picsWithStaticAlertOfType(int type) const;
    [[nodiscard]] bool hasTypeSet(int type) const { return m_types.count(type) != 0; }

    // isValueChanged:forUserDefaultsKeyPathWA: false when the value equals the last one seen for the key path;
    // otherwise the value is remembered and the answer is true (the first value always passes).
    bool isValueChanged(const QVariant& value, const QString& keyPath);
    // The next value of the key path passes again.
    void deleteValueForUserDefaultsKeyPath(const QString& keyPath);

    // The day-count field's text when editing ends: an empty text becomes "0". Editing may always end.
    static QString dayCountTextAtEndOfEditing(const QString& text);

private:
    void addPic(const MySinglePic& pic, int type);
    [[nodiscard]] bool isInType(const MySinglePic& pic, int type) const;
    // Leaves the type's set; an emptied set goes.
    void removeFromType(const MySinglePic& pic, int type);
    void postFilterChange() const;
    [[nodiscard]] bool warnedItemBeforeAndAfter(bool& before, bool& after) const;

    Hub& m_hub;
    QSet<const MySinglePic*> m_picsWithStaticAlerts;
    std::map<int, QSet<const MySinglePic*>> m_types;
    bool m_didStaticAlertsChange = false;
    platform::ValueChangeGate m_userPrefsObserving;
    platform::ObserverToken m_validationRequests;
    // Last, so that it ends first: a delayed validation queued before the register went does nothing.
    platform::LifetimeGuard m_guard;
};
