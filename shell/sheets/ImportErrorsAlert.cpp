#include "shell/sheets/ShellImportUi.h"

#include "platform/FileNames.h"
#include "platform/Localized.h"
#include "shell/window/MainWindow.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtWidgets/QMessageBox>

namespace {

// Lines shown in the alert itself for one list; the error log it opens as it ends holds them all.
constexpr qsizetype kShownLines = 12;

}   // namespace

void ShellImportUi::showImportErrors(const QString& folderName, const QStringList& notImported,
                                     const QStringList& unattached, const QStringList& unmatched,
                                     std::function<void()> dismissed) {
    QString shown;
    QString full;
    for (const auto& [id, list] : {std::pair{1, &notImported}, std::pair{16, &unattached}, std::pair{17, &unmatched}}) {
        if (list->isEmpty()) {
            continue;
        }
        const QString heading = platform::localized(QStringLiteral("errorPanelDescriptionText_ID%1").arg(id));
        shown += heading + u'\n';
        full += heading + u'\n';
        for (qsizetype i = 0; i < list->size(); ++i) {
            // A name that is not valid UTF-8 shows its undecodable bytes as replacement characters.
            const QString line = platform::displayFileName(list->at(i));
            if (i < kShownLines) {
                shown += line + u'\n';
            } else if (i == kShownLines) {
                shown += QStringLiteral("…\n");
            }
            full += line + u'\n';
        }
        shown += u'\n';
        full += u'\n';
    }
    const QString logText = QStringLiteral("%1 (%2)\n%3")
                                .arg(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat),
                                     platform::displayFileName(folderName), full);
    auto* box = new QMessageBox(QMessageBox::Warning, platform::localized(QStringLiteral("appName")),
                                platform::localized(QStringLiteral("errorPanelMessageText")), QMessageBox::NoButton,
                                m_hub.mainWindow());
    box->setObjectName(QStringLiteral("importErrorsAlert"));
    box->setInformativeText(platform::displayFileName(folderName) + QStringLiteral("\n\n") + shown.trimmed());
    box->addButton(platform::localized(QStringLiteral("errorPanelDefaultButton")), QMessageBox::AcceptRole);
    const auto ended = [&hub = m_hub, logText, dismissed = std::move(dismissed)](int) {
        // The log window turns to the alert's text; the log file gets it.
        hub.showErrorLog(logText);
        if (dismissed) {
            dismissed();
        }
    };
    begin(box, ended);
}
