#pragma once

// Answering the questions a quit puts up in the running application.

#include "shell/AppController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/saving/RenameSheet.h"
#include "shell/saving/SavingController.h"

#include "platform/Localized.h"

#include "tests/shell/ShellTestDoubles.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace shell_testing {

// The question the quit put up as a sheet of the main window; none when it did not come. A full ctest on two cores
// can hold it up past the usual deadline, so this one is longer.
inline QMessageBox* quitQuestion(const AppController& controller) {
    QMessageBox* box = nullptr;
    waitUntil(
        [&] {
            box = qobject_cast<QMessageBox*>(controller.sheetManager()->currentSheet());
            return box && box->isVisible();
        },
        30000);
    return box && box->isVisible() ? box : nullptr;
}

// The question's button with the text of this key; none without one.
inline QAbstractButton* buttonTitled(const QMessageBox& box, const char* textKey) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == platform::localized(QString::fromLatin1(textKey))) {
            return button;
        }
    }
    return nullptr;
}

// After Save in the quit question: the save sheet is confirmed, the alerts before the save are passed, and the
// application quits when the save ends.
inline bool savedAndQuit(const AppController& controller) {
    RenameSheet* sheet = nullptr;
    if (!waitUntil([&] { return (sheet = controller.savingController()->renameSheet()) && sheet->isVisible(); })) {
        return false;
    }
    sheet->mainButton()->click();
    return waitUntil(
        [&] {
            if (QDialog* open = controller.sheetManager()->currentSheet();
                open && open != sheet && open->objectName() != QLatin1String("progressSheet")) {
                open->objectName() == QLatin1String("preSaveAlert") ? open->accept() : open->done(0);
            }
            return controller.isTerminating();
        },
        60000);
}

}   // namespace shell_testing
