#pragma once

#include "commands/CommandId.h"
#include "shell/sidebar/FolderRemoval.h"
#include "shell/window/HubModeQueries.h"

#include <QtCore/QtGlobal>

#include <array>
#include <functional>
#include <vector>

class AppFullScreenPreview;
class ImportBookkeeping;
class MapPlaceController;
class MediaFolder;
class MyAppStateTrayController;
class MyDroppedFolders;
class MySidebarController;
class MySingleFolder;
class MyTimelinesController;
class QWidget;
class SaveRenameRun;
class SheetManager;
class VQSController;

namespace platform {
class UserDefaults;
}

// Closing open folders: the selected ones, every one, or only the empty ones, each after the questions about
// ratings, movie chapters and unsaved changes (FolderRemoval) shown as sheets of the main window; a save the
// questions start closes the folders when it ends. A quit asks the same questions first. Once every folder closed
// the views forget the last project. Main thread.
class FolderClosing {
public:
    class Host {
    public:
        [[nodiscard]] virtual MyDroppedFolders& collection() const = 0;
        [[nodiscard]] virtual std::vector<MySingleFolder*> selectedFolders() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual ImportBookkeeping& importBookkeeping() const = 0;
        // The settings that keep the questions' suppression boxes.
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        // The questions are sheets of the main window.
        [[nodiscard]] virtual QWidget* mainWindow() const = 0;
        [[nodiscard]] virtual SheetManager& sheetManager() const = 0;
        // The state tray's controller once the tray is made; none before.
        [[nodiscard]] virtual MyAppStateTrayController* stateTray() const = 0;
        // A save the questions start: the run learns what waits for it, the save command runs.
        [[nodiscard]] virtual SaveRenameRun& savingRun() const = 0;
        virtual void perform(CommandId command, qint64 tag) = 0;
        // The views that follow the folders' closing.
        [[nodiscard]] virtual HubModeQueries::PreviewState previewState() const = 0;
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        [[nodiscard]] virtual MySidebarController* sidebarController() const = 0;
        [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
        // The main grid's controller and the second timeline's; either may be none.
        [[nodiscard]] virtual std::array<VQSController*, 2> grids() const = 0;
        [[nodiscard]] virtual MyTimelinesController& timelinesController() const = 0;

    protected:
        ~Host() = default;
    };

    explicit FolderClosing(Host& host) : m_host(host) {}
    FolderClosing(const FolderClosing&) = delete;
    FolderClosing& operator=(const FolderClosing&) = delete;

    // The selected folders close; every folder (the remove-all item, tag 22, or when the selection holds them all),
    // or only the empty ones when the selected folder is empty and another holds media.
    void closeSelected(qint64 tag);
    // Every folder closes (the tray closing the workspace): a playing full-screen preview stops first.
    void closeAllStoppingPreview();
    // The questions for closing every folder, after the loaded tray state's own alert when it has changes.
    void closeAll();
    // The save the questions started for every folder ended: the folders close, unless it left changes behind.
    void verifiedFinishClosingAll();
    // After every end of closing all folders (closed, cancelled, or the save first ended): the next project starts
    // without the last one's visited tabs, map camera and place search, and a state resume waiting in the tray goes on.
    void closingAllEnded();
    // The save the questions started for the selected folders ended: those it left without changes close.
    void finishAfterSave();
    // The questions before a quit, for every open folder: `answered(true)` quits, `answered(false)` cancels it; a save
    // first answers when it ends.
    void askBeforeQuitting(std::function<void(bool quit)> answered);

private:
    void closeAllOrEmpty();
    [[nodiscard]] static std::vector<FolderRemoval::Folder> facts(const std::vector<MySingleFolder*>& closing);
    [[nodiscard]] FolderRemoval::Hooks hooks();

    Host& m_host;
    // The folders the save started by the questions waits to close (compared with the open ones at its end).
    std::vector<MySingleFolder*> m_waitingForSave;
};
