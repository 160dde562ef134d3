#include "saving/InterruptedSaveNotice.h"

#include "platform/Localized.h"

#include <QtCore/QLoggingCategory>

namespace InterruptedSaveNotice {

std::optional<ConfirmationAlert> alertFor(const std::vector<platform::InPlaceUndoJournal::RolledBack>& rolledBack) {
    if (rolledBack.empty()) {
        return std::nullopt;
    }
    QStringList restored;
    QStringList left;
    QStringList notSaved;
    for (const platform::InPlaceUndoJournal::RolledBack& file : rolledBack) {
        (file.notSaved ? notSaved : file.restored ? restored : left).append(file.path);
    }
    const auto text = [](const char* key) { return platform::localized(QString::fromLatin1(key)); };
    ConfirmationAlert alert;
    alert.message = text("interruptedSave_message");
    QStringList parts;
    if (!restored.isEmpty()) {
        parts.append(text("interruptedSave_restored").arg(restored.join(u'\n')));
    }
    if (!left.isEmpty()) {
        parts.append(text("interruptedSave_changedSince").arg(left.join(u'\n')));
    }
    if (!notSaved.isEmpty()) {
        parts.append(text("interruptedSave_notSaved").arg(notSaved.join(u'\n')));
    }
    alert.informative = parts.join(QStringLiteral("\n\n"));
    alert.buttons = {text("errorPanelDefaultButton")};
    return alert;
}

void rollBackAndTell(RunUi& ui) {
    if (const auto alert = alertFor(platform::InPlaceUndoJournal::rollBackLeftovers())) {
        ui.showConfirmation(*alert, [](int, bool) {});
    }
}

}   // namespace InterruptedSaveNotice
