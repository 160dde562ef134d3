#include "shell/sidebar/FolderRemoval.h"

#include <algorithm>

namespace {

const QString kRatingsSuppressed = QStringLiteral("removeKeepersAlertSuppressed");
const QString kChaptersSuppressed = QStringLiteral("removeChaptersAlertSuppressed");

}   // namespace

void FolderRemoval::start(std::vector<Folder> folders, bool all, Purpose purpose) {
    m_folders = std::move(folders);
    m_all = all;
    m_purpose = purpose;
    if (m_hooks.silenceImports) {
        m_hooks.silenceImports();
    }
    if (m_folders.empty() && purpose == Purpose::Closing) {
        cancel();
        return;
    }
    askRatings();
}

void FolderRemoval::startClosingAll(std::vector<Folder> folders, bool askNothing) {
    if (!askNothing) {
        start(std::move(folders), true, Purpose::Closing);
        return;
    }
    m_folders = std::move(folders);
    m_all = true;
    m_purpose = Purpose::Closing;
    if (m_hooks.silenceImports) {
        m_hooks.silenceImports();
    }
    finishClosing();
}

bool FolderRemoval::closesEmptyFoldersOnly(std::optional<int64_t> selectedMediaCount, bool anyFolderHasMedia) {
    return selectedMediaCount == 0 && anyFolderHasMedia;
}

void FolderRemoval::askRatings() {
    std::vector<const Folder*> needing;
    for (const Folder& f : m_folders) {
        if (QuitDecision::needsRatingsWarning(f.ratings)) {
            needing.push_back(&f);
        }
    }
    if (needing.empty() || m_hooks.isSuppressed(kRatingsSuppressed)) {
        askChapters();
        return;
    }
    const bool quitting = m_purpose == Purpose::Quitting;
    Question q;
    q.messageKey = quitting ? QStringLiteral("confirmQuitWithRatingsMessageTextSingle")
                            : QStringLiteral("confirmRemoveFolderWithRatingsMessageTextSingle");
    if (needing.size() == 1) {
        q.informativeKeys = {QStringLiteral("confirmQuitWithRatingsInformativeTextSingle")};
        q.informativeArgument = needing.front()->name;
    } else {
        q.informativeKeys = {QStringLiteral("confirmQuitWithRatingsInformativeTextMulti")};
    }
    q.buttonKeys = {quitting               ? QStringLiteral("confirmQuitWithRatingsDefaultButton")
                    : m_folders.size() > 1 ? QStringLiteral("confirmRemoveFolderWithRatingsDefaultButton_multi")
                                           : QStringLiteral("confirmRemoveFolderWithRatingsDefaultButton"),
                    QStringLiteral("confirmRemoveFolderWithRatingsOtherButton")};
    q.suppressionKey = kRatingsSuppressed;
    m_hooks.ask(q, [self = shared_from_this()](int response, bool suppressed) {
        if (suppressed) {
            self->m_hooks.suppress(kRatingsSuppressed);
        }
        if (response == 1000) {
            self->askChapters();
        } else {
            self->cancel();
        }
    });
}

void FolderRemoval::askChapters() {
    const auto count =
        std::count_if(m_folders.begin(), m_folders.end(), [](const Folder& f) { return f.hasUnsavedChapter; });
    if (count == 0 || m_hooks.isSuppressed(kChaptersSuppressed)) {
        askSave();
        return;
    }
    const bool quitting = m_purpose == Purpose::Quitting;
    Question q;
    q.messageKey = quitting ? QStringLiteral("confirmQuitWithChaptersMessageTextSingle")
                            : QStringLiteral("confirmRemoveFolderWithChaptersMessageTextSingle");
    if (count == 1) {
        q.informativeKeys = {QStringLiteral("confirmRemoveFolderWithChaptersInformativeText_single")};
        q.informativeArgument =
            std::find_if(m_folders.begin(), m_folders.end(), [](const Folder& f) { return f.hasUnsavedChapter; })->name;
    } else {
        q.informativeKeys = {QStringLiteral("confirmRemoveFolderWithChaptersInformativeText_multi")};
    }
    q.buttonKeys = {quitting               ? QStringLiteral("confirmQuitWithChaptersDefaultButton")
                    : m_folders.size() > 1 ? QStringLiteral("confirmRemoveFolderWithChaptersDefaultButton_multi")
                                           : QStringLiteral("confirmRemoveFolderWithChaptersDefaultButton"),
                    QStringLiteral("confirmRemoveFolderWithRatingsOtherButton")};
    q.suppressionKey = kChaptersSuppressed;
    m_hooks.ask(q, [self = shared_from_this()](int response, bool suppressed) {
        if (suppressed) {
            self->m_hooks.suppress(kChaptersSuppressed);
        }
        if (response == 1000) {
            self->askSave();
        } else {
            self->cancel();
        }
    });
}

void FolderRemoval::askSave() {
    std::vector<QuitDecision::AlertFolder> unsaved;
    for (const Folder& f : m_folders) {
        if (f.isUnsaved) {
            unsaved.push_back({f.name, f.isDisconnected});
        }
    }
    if (unsaved.empty()) {
        finishClosing();
        return;
    }
    const QuitDecision::UnsavedAlert alert = QuitDecision::unsavedChangesAlert(unsaved);
    Question q;
    q.messageKey = alert.messageKey;
    q.messageArgument = alert.messageArgument;
    q.informativeKeys = alert.informativeKeys;
    q.buttonKeys = alert.buttonKeys;
    q.firstButtonEnabled = alert.defaultButtonEnabled;
    m_hooks.ask(q, [self = shared_from_this()](int response, bool) {
        switch (response) {
        case 1002:
            self->finishClosing();
            break;
        case 1000:
            if (self->m_hooks.save) {
                self->m_hooks.save(self->m_all);
            }
            // A quit waits for the save, which resumes the imports and answers the quit when it ends. Closing
            // gives the imports back to the save, whose end closes the folders (or ends closing them all).
            if (self->m_purpose == Purpose::Closing && self->m_hooks.resumeImports) {
                self->m_hooks.resumeImports();
            }
            break;
        default:
            self->cancel();
            break;
        }
    });
}

void FolderRemoval::finishClosing() {
    std::vector<MySingleFolder*> folders;
    for (const Folder& f : m_folders) {
        folders.push_back(f.folder);
    }
    m_hooks.close(folders);
    if (m_hooks.resumeImports) {
        m_hooks.resumeImports();
    }
    endClosingAll();
}

void FolderRemoval::cancel() {
    if (m_hooks.resumeImports) {
        m_hooks.resumeImports();
    }
    if (m_hooks.cancelled) {
        m_hooks.cancelled();
    }
    endClosingAll();
}

void FolderRemoval::endClosingAll() {
    if (m_all && m_purpose == Purpose::Closing && m_hooks.allEnded) {
        m_hooks.allEnded();
    }
}
