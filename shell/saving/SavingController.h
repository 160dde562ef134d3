#pragma once

#include "saving/ActionErrors.h"
#include "saving/RenameSheetModel.h"
#include "commands/CommandId.h"
#include "shell/saving/ShellSavingHub.h"
#include "shell/sidebar/ImportProgressDisplay.h"

#include "platform/NotificationCenter.h"

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>

class AppHub;
class CommandTable;

class FolderImporter;
class FolderSelectionControl;
class ImportProgressBar;
class MyHelpController;
class SaveContext;
class ThumbsController;
class QWidget;
class RenameSheet;
class RunItemSave;
class SaveRenameRun;
class SaveRunScreen;
class SheetManager;
class TemplateEditorSheet;
class TemplateMenu;
class TextModifications;
class TextModPopover;
class TrashRun;
class MoveToFolder;

// The save, rename and trash commands of the running application: owns the runs, their screen and their view of
// the application, and the save and rename sheet's controller, which outlives every sheet it shows. The hub hands
// it the commands to register; the sheets go through the main window's sheet manager, on the window the host names.
class SavingController : public QObject {
    Q_OBJECT
public:
    // The runs' view of the application, and what the sheets and the import bar use besides.
    class Host : public ShellSavingHub::Host {
    public:
        [[nodiscard]] virtual MyHelpController& helpController() = 0;
        // The tracks and time zones the written files take.
        [[nodiscard]] virtual const SaveContext& saveContext() const = 0;
        // The application as the sample folder of the template menu sees it.
        [[nodiscard]] virtual AppHub& appHub() const = 0;
        // None while nothing is imported yet.
        [[nodiscard]] virtual FolderImporter* folderImporter() const = 0;
        // None before the toolbar is made.
        [[nodiscard]] virtual FolderSelectionControl* folderSelectionControl() const = 0;
        // The window the sheets and alerts of the commands go on: the selection list's own window while it has the
        // keyboard, else the main window.
        [[nodiscard]] virtual QWidget& sheetTargetWindowMainVqsOrList() const = 0;

    protected:
        ~Host() = default;
    };

    SavingController(Host& host, QWidget& window, SheetManager& sheets);
    ~SavingController() override;

    // "dateValuesSave:", "renameCurrent:", "movePicSelectionToTrash:" ... with their tags.
    void registerCommands(CommandTable& commands);

    // Opens the save and rename sheet of the type (1 to 6).
    void showRenameSheetOfType(RenameSheetType sheetType);
    [[nodiscard]] RenameSheet* renameSheet() const;
    // At the start: ends what save runs of processes that died left behind (ExifTool's argument files and children),
    // puts back the files such a run left half written and tells the user which once the window is up.
    void cleanUpAfterInterruptedRuns();
    [[nodiscard]] RenameSheetModel& sheetModel() { return m_sheetModel; }
    [[nodiscard]] SaveRenameRun& run() const { return *m_run; }
    [[nodiscard]] TrashRun& trash() const { return *m_trash; }
    [[nodiscard]] SaveRunScreen& screen() const { return *m_screen; }
    [[nodiscard]] bool isTrashingInProgress() const;
    // The sidebar's import bar goes under the folder outline of the window's sidebar place.
    void attachImportProgress(QWidget& sidebar);
    [[nodiscard]] const ImportProgressDisplay& importProgress() const { return m_importDisplay; }
    // The import state again (count, abort button, the folder pull-down's mirror), after the import changed.
    void refreshImportProgress();
    // What the sheet reads of the application now.
    [[nodiscard]] RenameSheetModel::Facts currentFacts() const;

private:
    void editTemplate(int action);
    void showTextModifications(QWidget* anchor, int tag);

    Host& m_app;
    QWidget& m_window;
    SheetManager& m_sheets;
    ActionErrors m_errors;
    std::unique_ptr<RunItemSave> m_itemSave;
    std::unique_ptr<SaveRunScreen> m_screen;
    std::unique_ptr<ShellSavingHub> m_hub;
    std::unique_ptr<SaveRenameRun> m_run;
    std::unique_ptr<TrashRun> m_trash;
    std::unique_ptr<MoveToFolder> m_move;
    std::unique_ptr<TextModifications> m_textMods;
    std::unique_ptr<TemplateMenu> m_templates;
    RenameSheetModel m_sheetModel;
    QPointer<RenameSheet> m_sheet;
    ImportProgressDisplay m_importDisplay;
    QPointer<ImportProgressBar> m_importBar;
    std::vector<int> m_lastCancelModes;
    std::vector<platform::ObserverToken> m_tokens;
};
