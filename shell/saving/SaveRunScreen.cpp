#include "shell/saving/SaveRunScreen.h"

#include "shell/sheets/AlertBox.h"
#include "shell/sheets/SheetManager.h"
#include "shell/saving/PreSaveAlertSheet.h"
#include "shell/saving/ProgressSheet.h"

#include "platform/Localized.h"
#include "saving/PreSaveAlertModel.h"

#include <QtCore/QEventLoop>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <utility>

SaveRunScreen::SaveRunScreen(SheetWindow window, SheetManager& sheets, PreSaveAlertSheet::Services alertServices)
    : m_window(std::move(window)), m_sheets(sheets), m_alertServices(alertServices) {}

SaveRunScreen::~SaveRunScreen() {
    if (m_loop) {
        m_loop->quit();
    }
}

ProgressSheet* SaveRunScreen::progressSheet() const { return m_sheet; }

void SaveRunScreen::setUpSaveDatesPanel(std::function<void()> cancelAction) {
    m_cancelAction = std::move(cancelAction);
    m_progress.setUp(static_cast<bool>(m_cancelAction));
    refreshSheet();
}

void SaveRunScreen::setUpFileOperationPanel(std::function<void()> cancelAction, const QString& liveFormat,
                                            int64_t count) {
    m_cancelAction = std::move(cancelAction);
    m_progress.setUp(static_cast<bool>(m_cancelAction), liveFormat, count);
    refreshSheet();
}

void SaveRunScreen::setSaveDatesPanelStatus(const QString& text) {
    m_progress.setStatus(text);
    refreshSheet();
}

void SaveRunScreen::setProgressValue(double value) {
    m_progress.setValue(value);
    refreshSheet();
}

void SaveRunScreen::setProgressMaxValue(double value) {
    m_progress.setMaxValue(value);
    refreshSheet();
}

void SaveRunScreen::refreshSheet() {
    if (m_sheet) {
        m_sheet->refresh();
    }
}

void SaveRunScreen::runProgressSheet(const std::function<void()>& started) {
    m_ended = false;
    QWidget& window = m_window();
    auto* sheet = new ProgressSheet(m_progress, m_cancelAction, &window);
    m_sheet = sheet;
    m_sheets.beginSheetOn(window, sheet);
    started();
    if (m_ended) {
        return;   // the job ended inside `started`
    }
    QEventLoop loop;
    m_loop = &loop;
    loop.exec();
    m_loop = nullptr;
}

void SaveRunScreen::endProgressSheet() {
    m_ended = true;
    if (m_sheet) {
        m_sheets.endSheet(m_sheet, QDialog::Accepted);
        m_sheet = nullptr;
    }
    if (m_loop) {
        m_loop->quit();
    }
}

void SaveRunScreen::showRenameSheetOfType(RenameSheetType sheetType) {
    if (m_showRenameSheet) {
        m_showRenameSheet(sheetType);
    }
}

bool SaveRunScreen::runPreSaveAlert(PreSaveAlertModel& alert) {
    QWidget& window = m_window();
    auto* sheet = new PreSaveAlertSheet(alert, m_alertServices, &window);
    bool confirmed = false;
    std::vector<const MySinglePic*> selected;
    QEventLoop loop;
    m_sheets.beginSheetOn(window, sheet, [&](int result) {
        confirmed = result == QDialog::Accepted;
        loop.quit();
    });
    sheet->setOnAbort([&selected](const std::vector<const MySinglePic*>& rows) { selected = rows; });
    loop.exec();
    if (!confirmed && m_onPreSaveAbort) {
        m_onPreSaveAbort(alert, selected);
    }
    return confirmed;
}

void SaveRunScreen::showErrorAlert(const ActionErrors::Alert& alert, std::function<void()> dismissed) {
    // The message, the summary sentence and one button; the lists go to the error log as the alert ends.
    QWidget& window = m_window();
    auto* box =
        new QMessageBox(QMessageBox::Warning, platform::localized(QStringLiteral("appName")),
                        platform::localized(QStringLiteral("errorPanelMessageText")), QMessageBox::NoButton, &window);
    box->setObjectName(QStringLiteral("runErrorAlert"));
    box->setInformativeText(alert.informative);
    box->setDefaultButton(
        box->addButton(platform::localized(QStringLiteral("errorPanelDefaultButton")), QMessageBox::AcceptRole));
    m_sheets.beginSheetOn(window, box, [dismissed = std::move(dismissed)](int) {
        if (dismissed) {
            dismissed();
        }
    });
}

void SaveRunScreen::showConfirmation(const ConfirmationAlert& alert,
                                     std::function<void(int returnCode, bool suppress)> answered) {
    // The design's return codes: the first button 1000, the second 1001 ... (the first is the default).
    QWidget& window = m_window();
    QMessageBox* box = alertbox::make(
        &window, alert.message, alert.informative, alert.buttons,
        alert.showsSuppressionBox ? platform::localized(QStringLiteral("alert_dontAskAgain")) : QString());
    box->setObjectName(QStringLiteral("runConfirmation"));
    m_sheets.beginSheetOn(window, box, [box, answered = std::move(answered)](int) {
        if (answered) {
            answered(alertbox::returnCode(*box), alertbox::isSuppressed(*box));
        }
    });
}
