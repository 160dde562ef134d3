#include "shell/saving/SavingController.h"

#include "shell/commands/CommandTable.h"

#include "shell/sheets/SheetManager.h"
#include "shell/saving/ImportProgressBar.h"
#include "shell/sidebar/FolderImporter.h"
#include "shell/sidebar/FolderSelectionControl.h"
#include "shell/saving/RenameSheet.h"
#include "shell/saving/SaveRunScreen.h"
#include "shell/saving/ShellSavingHub.h"
#include "shell/saving/TemplateEditorSheet.h"
#include "shell/saving/TextModPopover.h"

#include "folders/import/ImportBookkeeping.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "saving/TemplateEditorModel.h"
#include "saving/PreSaveAlertModel.h"
#include "saving/RenameNamesModel.h"
#include "saving/RenamePhase.h"
#include "media/writing/ExifToolDriver.h"
#include "saving/InterruptedSaveNotice.h"
#include "saving/RunItemSave.h"
#include "saving/SaveRenameRun.h"
#include "saving/TemplateMenu.h"
#include "saving/TextModifications.h"
#include "saving/MoveToFolder.h"
#include "saving/TrashRun.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/NotificationNames.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

SavingController::SavingController(Host& app, QWidget& window, SheetManager& sheets)
    : m_app(app), m_window(window), m_sheets(sheets), m_sheetModel(app.userDefaults()) {
    platform::UserDefaults& defaults = app.userDefaults();
    m_itemSave = std::make_unique<RunItemSave>(defaults, m_errors, &app.saveContext());
    m_screen = std::make_unique<SaveRunScreen>(
        [&app]() -> QWidget& { return app.sheetTargetWindowMainVqsOrList(); }, sheets,
        PreSaveAlertSheet::Services{defaults, app.thumbsController(), app.helpController()});
    m_hub = std::make_unique<ShellSavingHub>(app);
    m_textMods = std::make_unique<TextModifications>(defaults);
    m_textMods->loadTemplates();
    m_templates = std::make_unique<TemplateMenu>(app.appHub());
    m_run = std::make_unique<SaveRenameRun>(SaveRenameRun::Context{*m_screen, *m_hub, m_errors, defaults, *m_itemSave});
    m_trash = std::make_unique<TrashRun>(TrashRun::Context{*m_screen, *m_hub, m_errors, defaults});
    m_move = std::make_unique<MoveToFolder>(MoveToFolder::Context{*m_screen, *m_hub, m_errors, defaults});
    m_screen->setShowRenameSheet([this](RenameSheetType type) { showRenameSheetOfType(type); });
    m_hub->setRenameSheetOptions([this] {
        return m_sheetModel.options(
            [this](const QString& text, int tag) { return m_textMods->modifiedStringFromString(text, tag); });
    });
    m_screen->setOnPreSaveAbort([this](const PreSaveAlertModel&, const std::vector<const MySinglePic*>& rows) {
        // The problem items become the selection of the main window.
        MyTimeline& origin = m_app.timelinesController().timeline_previewOrigin();
        std::vector<MySinglePic*> selected;
        for (const MySinglePic* pic : rows) {
            selected.push_back(const_cast<MySinglePic*>(pic));
        }
        MediaFolder* folder = m_app.selectedFolder();
        const std::vector<MySinglePic*> visible = origin.sortedVisibleThumbsFromFolder(folder);
        const EditMode editMode = folder ? folder->sfEditMode() : EditMode::None;
        if (const auto selection =
                PreSaveAlertModel::selectionAfterAbort(selected, visible, editMode, origin.source_filtered())) {
            if (selection->multiSelection.size() >= 2) {
                origin.setSelectedThumbs(selection->multiSelection);
            }
            if (selection->main) {
                selection->multiSelection.size() >= 2
                    ? origin.selectThumbWithAddingToMultiSelection(selection->main, true)
                    : origin.selectThumb(selection->main);
            }
        }
    });
}

SavingController::~SavingController() {
    if (m_sheet) {
        m_sheet->disconnect(this);
    }
}

RenameSheet* SavingController::renameSheet() const { return m_sheet; }

void SavingController::cleanUpAfterInterruptedRuns() {
    XtController::sweepLeftovers();
    if (const auto alert = InterruptedSaveNotice::alertFor(platform::InPlaceUndoJournal::rollBackLeftovers())) {
        QTimer::singleShot(0, this, [this, alert = *alert] { m_screen->showConfirmation(alert, [](int, bool) {}); });
    }
}

bool SavingController::isTrashingInProgress() const { return m_trash->isTrashingInProgress(); }

void SavingController::registerCommands(CommandTable& c) {
    c.add(CommandId::DateValuesSave, [this](qint64) { m_run->dateValuesSave(); });
    c.add(CommandId::DateValuesSaveAll, [this](qint64) { m_run->dateValuesSaveAll(); });
    c.add(CommandId::DateValuesSaveEvenWithoutDateChanges,
          [this](qint64) { m_run->dateValuesSaveEvenWithoutDateChanges(); });
    c.add(CommandId::DateValuesSaveAllEvenWithoutDateChanges,
          [this](qint64) { m_run->dateValuesSaveAllEvenWithoutDateChanges(); });
    c.add(CommandId::RenameCurrent, [this](qint64) { m_run->renameCurrent(); });
    c.add(CommandId::RenameAll, [this](qint64) { m_run->renameAll(); });
    c.add(CommandId::MovePicSelectionToTrash, [this](qint64) { m_trash->movePicSelectionToTrash(); });
    c.add(CommandId::MovePicSelectionsDependentFilesToTrash,
          [this](qint64) { m_trash->movePicSelectionsDependentFilesToTrash(); });
    c.add(CommandId::MovePicSelectionsOrDependentFilesToTrash, [this](qint64) {
        m_trash->movePicSelectionsOrDependentFilesToTrash(QApplication::keyboardModifiers() & Qt::AltModifier);
    });
    c.add(CommandId::RemovePicSelection, [this](qint64) { m_trash->removePicSelection(); });
    // A move item's tag is the target folder's position in the open-folders list.
    c.add(CommandId::MoveFiles, [this](qint64 position) {
        const std::vector<MySingleFolder*> open = m_app.theDataSource().droppedFolders();
        if (position >= 0 && static_cast<size_t>(position) < open.size()) {
            m_move->moveSelectionToFolder(*open[static_cast<size_t>(position)]);
        }
    });
    c.add(CommandId::RemovePicSelectionDependentFiles, [this](qint64) { m_trash->removePicSelectionDependentFiles(); });
}

RenameSheetModel::Facts SavingController::currentFacts() const {
    RenameSheetModel::Facts facts;
    MediaFolder* selected = m_app.selectedFolder();
    if (selected) {
        facts.selectedIsCompound = selected->isCompound();
        facts.compoundFoldersCount = selected->compoundFoldersCount();
        if (auto* compound = compoundFolderOf(selected)) {
            facts.unsavedSubfolders = compound->unsavedSubfolders();
        }
        facts.selectedIsUnsaved = SaveRenameRun::isUnsavedFolder(selected);
        facts.selectedImportModifier = selected->modifyImportBecauseOfCommand();
    }
    const std::vector<MySingleFolder*> open = m_app.theDataSource().droppedFolders();
    for (MySingleFolder* folder : open) {
        facts.unsavedFolders += folder->isUnsavedFolder() ? 1 : 0;
        facts.expressFolders += folder->modifyImportBecauseOfCommand() >= 3 ? 1 : 0;
    }
    const MyTimelinesController& timelines = m_app.timelinesController();
    facts.timelinesCount = timelines.isSplit() ? 2 : 1;
    facts.isAnyPrevOpening = HubModeQueries::isAnyPrevOpening(m_app.previewState());
    int64_t folderCount = 0;
    if (selected) {
        for (const MySinglePic* pic : timelines.source_full()) {
            folderCount += selected->holdsPic(pic) ? 1 : 0;
        }
    }
    const auto validSelection = [selected, folderCount](const MyTimeline* timeline) {
        if (!timeline || !selected) {
            return false;
        }
        const MySinglePic* main = timeline->picSelection();
        if (!main || !selected->holdsPic(main)) {
            return false;
        }
        return static_cast<int64_t>(timeline->sortedAllSelectedThumbsArray().size()) != folderCount;
    };
    facts.hasValidSelection = {validSelection(&timelines.theTimelineView_1()),
                               validSelection(timelines.theTimelineView_2())};
    return facts;
}

void SavingController::showRenameSheetOfType(RenameSheetType sheetType) {
    m_sheetModel.show(sheetType, currentFacts());
    // The sheet's size is kept per full-screen state of the window it goes on (the list's own window or the main one).
    QWidget& window = m_app.sheetTargetWindowMainVqsOrList();
    RenameSheet::Context context{m_sheetModel, *m_templates, *m_hub, m_app.helpController()};
    context.savingWithoutDateChanges = m_run->isSavingPhotosWithoutDateChangesEnabled();
    context.fullScreen = window.isFullScreen();
    context.showTextModifications = [this](QWidget* anchor, int tag) { showTextModifications(anchor, tag); };
    context.editTemplate = [this](int action) { editTemplate(action); };
    context.modifiedString = [this](const QString& text, int tag) {
        return m_textMods->modifiedStringFromString(text, tag);
    };
    auto* sheet = new RenameSheet(std::move(context), &window);
    m_sheet = sheet;
    m_sheets.beginSheetOn(window, sheet, [this](int result) {
        m_sheet = nullptr;
        if (result == QDialog::Accepted) {
            // The sheet ends first; the run starts once its window is gone.
            m_run->abortRenameSheet(SaveRenameRun::Sender::Hub);
            const RenameSheetType type = m_sheetModel.renameSheetType();
            QTimer::singleShot(0, this, [this, type] { m_run->closeRenameSheet(type); });
        } else {
            m_run->abortRenameSheet(SaveRenameRun::Sender::Other);
        }
    });
}

void SavingController::editTemplate(int action) {
    RenameSheet* sheet = m_sheet;
    if (!sheet) {
        return;
    }
    platform::UserDefaults& defaults = m_app.userDefaults();
    const auto reselect = [this, sheet, &defaults] {
        m_templates->update(defaults);
        const int sorted = m_templates->indexOfSelectedTemplate(defaults);
        if (sorted > 0) {
            TemplateMenu::setSortedTemplatesSelectedIndex(defaults, sorted);
        }
        sheet->refreshTemplates();
    };
    if (action == 3) {
        // Removing asks first; the entry before a removed last one is chosen next.
        auto* box = new QMessageBox(QMessageBox::Warning, QString(),
                                    platform::localized(QStringLiteral("confirmRemoveTemplateMessageText")),
                                    QMessageBox::NoButton, sheet);
        QPushButton* remove = box->addButton(platform::localized(QStringLiteral("confirmRemoveTemplateDefaultButton")),
                                             QMessageBox::AcceptRole);
        box->addButton(platform::localized(QStringLiteral("confirmRemoveTemplateOtherButton")),
                       QMessageBox::RejectRole);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::WindowModal);
        sheet->setMainColorsDimmed(true);
        connect(box, &QMessageBox::finished, sheet, [this, box, remove, sheet, &defaults] {
            sheet->setMainColorsDimmed(false);
            if (box->clickedButton() != remove) {
                return;
            }
            const int sorted = TemplateMenu::sortedTemplatesSelectedIndex(defaults);
            if (TemplateEditorModel::removeSelected(defaults)) {
                m_templates->update(defaults);
                const int count = static_cast<int>(m_templates->entries().size());
                m_templates->choose(defaults, sorted < count ? sorted : count - 1);
                sheet->refreshTemplates();
            }
        });
        box->open();
        return;
    }
    auto* editor = new TemplateEditorSheet(defaults, action == 1 ? 1 : 2, sheet);
    // The first listed items named by the template as it is being edited.
    editor->setOnEdited([editor, sheet, &defaults](const RenameTemplate& edited) {
        FileNameBuilder::Options options = RenamePhase::NameSettings::read(defaults).builderOptions(false, {});
        options.sheetMode = FileNameBuilder::SheetMode::SampleList;
        options.addOnPlaceholders = {
            QStringLiteral("<%1>").arg(platform::localized(QStringLiteral("renameStringPartGraphic_9"))),
            QStringLiteral("<%1>").arg(platform::localized(QStringLiteral("renameStringPartGraphic_9b"))),
            QStringLiteral("<%1>").arg(platform::localized(QStringLiteral("renameStringPartGraphic_9c")))};
        std::vector<FileNameBuilder::AttributedName> names;
        const RenameNamesModel& listed = sheet->namesModel();
        for (int row = 0; row < std::min(listed.rowCount(), 8); ++row) {
            if (const MySinglePic* pic = listed.itemAt(row)) {
                names.push_back(FileNameBuilder::attributedNameStringForPic(*pic, row + 1, edited, {}, options));
            }
        }
        editor->setSampleNames(names);
    });
    editor->refresh();
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::WindowModal);
    sheet->setMainColorsDimmed(true);
    connect(editor, &QDialog::finished, sheet, [sheet, reselect](int result) {
        sheet->setMainColorsDimmed(false);
        if (result == QDialog::Accepted) {
            reselect();
        }
    });
    editor->open();
}

void SavingController::showTextModifications(QWidget* anchor, int tag) {
    RenameSheet* sheet = m_sheet;
    if (!sheet) {
        return;
    }
    auto* popover = new TextModPopover(*m_textMods, tag, sheet);
    connect(popover, &TextModPopover::changed, sheet, [sheet] { sheet->refreshNames(); });
    sheet->setMainColorsDimmed(false);
    // As high as the window the sheet is on.
    const QWidget* over = sheet->parentWidget() ? sheet->parentWidget() : &m_window;
    popover->popUpBeside(anchor, over->height());
}

void SavingController::attachImportProgress(QWidget& sidebar) {
    if (m_importBar) {
        return;
    }
    m_importBar = new ImportProgressBar(m_importDisplay, &sidebar);
    if (auto* layout = qobject_cast<QVBoxLayout*>(sidebar.layout())) {
        layout->insertWidget(1, m_importBar);
    }
    connect(m_importBar, &ImportProgressBar::abortClicked, this,
            [this] { m_app.perform(CommandId::CancelImports, 0); });
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    m_tokens.push_back(center.observe(notifications::kSetupProgressBar, [this](const platform::Notification& note) {
        m_importDisplay.setupProgressBar(note.userInfo.value(QStringLiteral("maximum")).toLongLong());
        refreshImportProgress();
    }));
    m_tokens.push_back(center.observe(notifications::kAdvanceProgressBar, [this](const platform::Notification& note) {
        const QVariant units = note.userInfo.value(QStringLiteral("units"));
        m_importDisplay.advanceProgressBar(units.isValid() ? units.toLongLong() : 2);
        refreshImportProgress();
    }));
    m_tokens.push_back(center.observe(notifications::kClearProgressBar, [this](const platform::Notification&) {
        m_importDisplay.clearProgressBar();
        refreshImportProgress();
    }));
    refreshImportProgress();
}

void SavingController::refreshImportProgress() {
    const ImportBookkeeping& imports = m_app.importBookkeeping();
    int64_t remaining = imports.foldersLeftToImport();
    if (remaining == 0 && m_app.folderImporter() && m_app.folderImporter()->isImporting()) {
        remaining = 1;
    }
    const std::vector<int> modes =
        m_importDisplay.validateImportProgressUI(remaining, imports.isAbortEnabled(), imports.isReImporting());
    // The toolbar hears of a change of the cancel-import control only.
    if (modes != m_lastCancelModes) {
        m_lastCancelModes = modes;
        for (int mode : modes) {
            platform::NotificationCenter::main().post(notifications::kChangeImportCancelMode,
                                                      {{QStringLiteral("mode"), mode}});
        }
    }
    if (m_importBar) {
        m_importBar->refresh();
    }
    // The folder pull-down in the toolbar mirrors the bar.
    if (FolderSelectionControl* folders = m_app.folderSelectionControl()) {
        const ImportProgressDisplay::Bar& bar = m_importDisplay.folderBar();
        folders->setImportProgress(bar.visible, bar.value, bar.maximum, remaining);
    }
}
