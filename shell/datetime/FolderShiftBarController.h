#pragma once

#include "datetime/DateShiftControls.h"
#include "datetime/DateShiftDisplay.h"
#include "media/EditMode.h"
#include "platform/NotificationCenter.h"
#include "commands/CommandId.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <array>
#include <optional>
#include <vector>

class FolderDateShift;
class FolderDateShiftBar;
class MainWindow;
class MediaFolder;
class MyDroppedFolders;
class MyTimeline;
class QMenu;
class StatusTexts;

// The hub's side of the folder date-shift bar: shows the face of the selected folder's edit mode, fills the five
// shift fields from the folder's stored shift (the difference text where the members of a compound folder differ),
// applies what the user sets through the folder-shift engine (one undo step each), keeps the save buttons, the
// changed-items count and the stepping buttons, warns in the day label when the shift carries an item across a
// daylight-saving change, and shows the temporary display of a drag or of the thumb date view. Main thread.
class FolderShiftBarController : public QObject {
    Q_OBJECT
public:
    // What the bar needs of the application.
    class Host {
    public:
        // A command of the application, by id or by the name a button or menu item carries.
        virtual void perform(CommandId command, qint64 tag) = 0;
        // The full-screen preview (or the grid's) is in front.
        [[nodiscard]] virtual bool isFspOrVqsFspInFront() const = 0;
        // A sheet or a run blocks the application.
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        // The open folders, the folder-shift engine, and the timeline the previews follow.
        [[nodiscard]] virtual MyDroppedFolders& theDataSource() const = 0;
        [[nodiscard]] virtual FolderDateShift& folderShift() const = 0;
        [[nodiscard]] virtual MyTimeline& previewOrigin() const = 0;
        // The folder selected in the sidebar (none without one); 0 without one or when it has no media, else its
        // edit mode.
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual EditMode selectedFolderMode() const = 0;
        // The window whose edited mark follows the open folders; none before it is made.
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        // The status strip's texts, where the bar writes the selection's count in single mode.
        [[nodiscard]] virtual StatusTexts& statusTexts() const = 0;
        [[nodiscard]] virtual bool isThumbDateViewShown() const = 0;

    protected:
        ~Host() = default;
    };

    FolderShiftBarController(Host& hub, FolderDateShiftBar& bar);
    ~FolderShiftBarController() override;

    // Reads the selected folder again: face, fields, counts, buttons, labels.
    void refresh();
    // A sheet or a run blocked the application, or the block ended.
    void appBlockedChanged(bool blocked);
    // While the thumb date view edits a date the bar cannot be used: its fields, stepping and save buttons are off
    // from the opening to the close, so nothing changes the folder under the edit.
    void setIsDateViewActive(bool active);
    // The drop (or the thumb date view) would give the selected folder the total shift `total`: the fields show it,
    // orange where it differs from the stored shift. `crossesDaylightSaving` switches the day label's warning.
    void tempUpdateFolderUI(double total, bool crossesDaylightSaving);
    // Ends a temporary display (of a drag or of a keyboard move); the fields show the stored shift again.
    void clearFullFolderUI();
    // The keyboard move of the selected folder: the fields' values at its start go to the preview-origin timeline
    // (a compound folder also keeps its members' shift records); after each step the fields show the stored shift,
    // orange where it differs from the start (for a compound folder: where some member's record changed).
    void cacheFolderUIValues();
    void updateFolderUIDuringKeyboardDragging();

    // Applies the five fields to the selected folder (`fromDays`: the days field was edited, and nothing happens
    // when its text is the folder's already). The fields send it through the application's "dateValuesModify:".
    void dateValuesModify(bool fromDays);

    // Single mode: steps the main selection to the previous or next changed item of the selected folder.
    void singleModeNextImage();
    void singleModePrevImage();

    // All the bar's controls off; or on again, with the states that follow the selected folder (its save buttons,
    // single mode's stepping buttons) applied once more.
    void updateAllEnabled(bool enabled);

    [[nodiscard]] bool isShowingTemporaryValues() const { return m_daysBackup.has_value(); }
    // The single-mode bar follows the main selection (its stepping buttons); `force` writes the status text (the
    // count, or the summary) even when it did not show the count before (after a drag's status).
    void updateSinglePicSelectionUI(bool force = false);
    // The status text no longer counts the selected media (when it did).
    void clearNumberOfSelectionsString();
    [[nodiscard]] bool isBarVisible() const;
    // The keys for the alternative save changed (`down`: Alt, Ctrl and Shift held without Super); the save buttons
    // then save the whole folder ("dateValuesSaveEvenWithoutDateChanges:").
    void isOptionButtonNeeded(bool down);
    [[nodiscard]] bool isAltSaveButtonEnabled() const { return m_altSave; }
    // The single-mode reset menu for the selected folder, popped up at the point (none: it is only built).
    QMenu* showDateValuesResetSingleModeCM(const QPoint& globalPoint, bool popUp = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateTogetherChangesUIForValues();
    // The five fields as they stand.
    [[nodiscard]] shiftdisplay::StoredFields shownFields() const;
    void markKeyboardMoveChanges();
    void updateChangesUI();
    void updateDateDaysLabel(std::optional<bool> crossesDaylightSaving = std::nullopt);
    // Writes the compound status line (`shown`) or takes it away, announcing it when it appears, while it shows and
    // when it goes away on the face.
    void refreshCompoundFolderStatusText(shiftbar::Face face, bool shown);
    void stepToChanged(int direction);

    Host& m_hub;
    FolderDateShiftBar& m_bar;
    std::vector<platform::ObserverToken> m_tokens;
    std::optional<QString> m_daysBackup;
    bool m_keyboardMoveMarked = false;   // the fields carry a keyboard move's marks
    bool m_filling = false;
    bool m_showsSelectionCount = false;
    bool m_altSave = false;
    bool m_dateViewActive = false;
    // Whether the compound status line is hidden, per face of the bar (by its order): without editing controls,
    // single mode, folder mode (also with no folder).
    std::array<bool, 3> m_compoundStatusHidden = {true, true, true};
};
