#pragma once

#include "shell/window/quit/QuitDecision.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class MySingleFolder;

// Closing folders (the "removeCurrentFolder:" command) or quitting with folders open: imports are silenced, then up
// to three questions in the order ratings (ratings live only in the application and are lost with the folder),
// unsaved movie chapters and unsaved changes; the folders close (the application quits), or the dialogue is
// cancelled, or the save runs first. Imports resume at every end of a removal; a quit that saves first leaves them
// to the save. The questions go through `ask`, so the chain runs without a window in tests.
class FolderRemoval : public std::enable_shared_from_this<FolderRemoval> {
public:
    // What the questions lead to: their texts name it.
    enum class Purpose { Closing, Quitting };
    // One folder to close, as the questions see it.
    struct Folder {
        MySingleFolder* folder = nullptr;
        QString name;
        bool isUnsaved = false;
        bool isDisconnected = false;
        QuitDecision::RatingCounts ratings;
        bool hasUnsavedChapter = false;
    };
    // A question: texts are string-table keys; responses 1000 (first button), 1001 and 1002 (in button order).
    struct Question {
        QString messageKey;
        QString messageArgument;
        QStringList informativeKeys;
        QString informativeArgument;
        QStringList buttonKeys;
        bool firstButtonEnabled = true;
        QString suppressionKey;   // the setting a ticked suppression box sets; empty: no box
    };
    struct Hooks {
        std::function<void()> silenceImports;
        std::function<void()> resumeImports;
        std::function<bool(const QString& key)> isSuppressed;
        std::function<void(const QString& key)> suppress;
        std::function<void(const Question&, std::function<void(int response, bool suppressed)>)> ask;
        // Every question was passed: the folders close (for a quit, the application quits).
        std::function<void(const std::vector<MySingleFolder*>&)> close;
        // The changes are saved first (all folders or the selected one); the folders stay open.
        std::function<void(bool all)> save;
        // A question was cancelled (after the imports resumed); may be empty.
        std::function<void()> cancelled;
        // Closing every folder ended: the folders closed or a question was cancelled (after the imports resumed).
        // A save first leaves it to the save's end. May be empty.
        std::function<void()> allEnded;
    };

    explicit FolderRemoval(Hooks hooks) : m_hooks(std::move(hooks)) {}

    // Starts the dialogue for these folders; `all` when every open folder goes. It ends through the hooks, at once
    // when nothing needs asking.
    void start(std::vector<Folder> folders, bool all, Purpose purpose = Purpose::Closing);
    // Closes every open folder. `askNothing`: a state loaded from the tray and unchanged since holds everything
    // the folders would lose, so they close without questions.
    void startClosingAll(std::vector<Folder> folders, bool askNothing);

    // The remove-all item closes only the empty folders when the selected folder is loaded and empty
    // (`selectedMediaCount` 0; none selected: nullopt) and another folder holds media.
    [[nodiscard]] static bool closesEmptyFoldersOnly(std::optional<int64_t> selectedMediaCount, bool anyFolderHasMedia);

private:
    void askRatings();
    void askChapters();
    void askSave();
    void finishClosing();
    void cancel();
    void endClosingAll();

    Hooks m_hooks;
    std::vector<Folder> m_folders;
    bool m_all = false;
    Purpose m_purpose = Purpose::Closing;
};
