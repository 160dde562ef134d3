#pragma once

#include "platform/ExpertChange.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <set>
#include <vector>

// What the tray knows of the changes made to the loaded state (a package resumed or stored in manual mode) since
// it was loaded, and the alert that asks what becomes of them before the workspace is closed or the application
// quits. The kinds are those posted with "expertRelevantChangeWasMade".
class StateTrayChanges {
public:
    using Kinds = std::set<ExpertChange>;

    // 0 no loaded state; 1 loaded without changes; 2 changes that dropping the state undoes; 3 changes to files
    // on disk (saved, trashed, renamed, moved), which dropping the state cannot undo.
    [[nodiscard]] static int64_t clearState(bool hasLoadedState, const Kinds& kinds);

    // One line per kind, in the order of the alert (files written first, view-only changes last), the dates
    // changed item by item and a folder's shift sharing one line; the text ends with a newline. `trashWording` maps the trash line's
    // key to the wording in force.
    [[nodiscard]] static QString summary(const Kinds& kinds, QString (*trashWording)(const QString& key) = nullptr);

    // Why the alert is shown: the workspace closes (maybe to resume another state), or the application quits.
    enum class Context { ClosingWorkspace = 1, Quitting = 2 };
    enum class Answer { Save, Delete, Discard, Cancel };

    // The alert for clear state 2 or 3: texts and the buttons in order (Discard only for state 2, where it is
    // the destructive one).
    struct Alert {
        QString messageKey;
        QString informativeKey;
        QString summary;
        QStringList buttonKeys;
        std::vector<Answer> answers;   // the answer of each button
        int destructiveButton = -1;
    };
    [[nodiscard]] static Alert alert(int64_t clearState, const Kinds& kinds);
};
