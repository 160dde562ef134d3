#include "shell/sheets/ShellImportUi.h"

#include "folders/MyDroppedFolders.h"
#include "platform/Localized.h"
#include "shell/sheets/AlertBox.h"
#include "shell/sheets/FirstDateSheet.h"
#include "shell/sheets/ImportOptionsSheet.h"
#include "shell/sheets/MovieImportSheet.h"
#include "shell/sheets/SheetManager.h"
#include "shell/window/MainWindow.h"

#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

ImportOptionsSheet* ShellImportUi::optionsSheet() const { return qobject_cast<ImportOptionsSheet*>(m_sheet.data()); }

FirstDateSheet* ShellImportUi::firstDateSheet() const { return qobject_cast<FirstDateSheet*>(m_firstDateSheet.data()); }

MovieImportSheet* ShellImportUi::movieSheet() const { return qobject_cast<MovieImportSheet*>(m_movieSheet.data()); }

namespace {

// An import sheet's end. Its controls wrote the user's choices as they were made, so an accepted sheet (OK, Return,
// Escape, its close button) is the user's answer and the import goes on with it. A sheet ended by quitting is not:
// the quit cancels the import that waits for it.
std::function<void(int)> answeredBy(std::function<void()> closed) {
    return [closed = std::move(closed)](int result) {
        if (result == QDialog::Accepted) {
            closed();
        }
    };
}

}   // namespace

void ShellImportUi::begin(QDialog* dialog, std::function<void(int result)> ended) {
    if (SheetManager* sheets = m_hub.sheetManager(); sheets && m_hub.mainWindow()) {
        sheets->beginSheet(dialog, std::move(ended));
        return;
    }
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, std::move(ended));
    dialog->open();
}

void ShellImportUi::showImportOptions(MyDroppedFolders& collection) {
    MainWindow* window = m_hub.mainWindow();
    double usable = 10000.0;
    if (window && window->screen()) {
        usable = window->frameGeometry().intersected(window->screen()->geometry()).height();
    }
    auto* sheet = new ImportOptionsSheet(collection, m_hub.helpController(), usable, window);
    m_sheet = sheet;
    // Confirmed, the sheet ends in the import; cancelled (its Cancel button, Escape, its close button, quitting) it
    // gives the waiting drop up and the application takes commands again.
    begin(sheet, [&collection](int result) {
        if (result == QDialog::Accepted) {
            collection.closeTemporaryImportOptions();
        } else {
            collection.giveUpWaitingDrop();
        }
    });
}

void ShellImportUi::showFirstDateSheet(const QString& folderName, bool dateSequence, std::function<void()> closed) {
    auto* sheet = new FirstDateSheet(m_hub.theDataSource(), folderName, dateSequence, m_hub.mainWindow());
    m_firstDateSheet = sheet;
    begin(sheet, answeredBy(std::move(closed)));
}

void ShellImportUi::showMovieSheet(const QString& folderName, std::function<void()> closed) {
    auto* sheet = new MovieImportSheet(folderName, m_hub.mainWindow());
    m_movieSheet = sheet;
    begin(sheet, answeredBy(std::move(closed)));
}

void ShellImportUi::runAlert(const ImportAlert& alert, std::function<void(int returnCode, bool suppressed)> ended) {
    QMessageBox* box = alertbox::make(
        m_hub.mainWindow(), alert.messageText, alert.informativeText, alert.buttonTitles,
        alert.showsSuppressionButton ? platform::localized(QStringLiteral("alertSuppressionCheckbox")) : QString());
    box->setObjectName(QStringLiteral("importAlert"));
    box->setProperty("messageKey", alert.messageKey);
    box->setWindowTitle(platform::localized(QStringLiteral("appName")));
    if (alert.disabledButton) {
        if (QAbstractButton* disabled = alertbox::button(*box, *alert.disabledButton)) {
            disabled->setEnabled(false);
        }
    }
    const auto answered = [box, ended = std::move(ended)](int) {
        ended(alertbox::returnCode(*box), alertbox::isSuppressed(*box));
    };
    if (alert.isApplicationModal) {
        // Over every window of the application, not only the main window.
        box->setWindowModality(Qt::ApplicationModal);
        box->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(box, &QDialog::finished, box, answered);
        box->show();   // open() would make it window-modal
        return;
    }
    begin(box, answered);
}

void ShellImportUi::beep() { QApplication::beep(); }
