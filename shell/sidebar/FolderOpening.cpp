#include "shell/sidebar/FolderOpening.h"

#include "shell/window/MainWindow.h"
#include "shell/window/status/StatusStrip.h"

#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtWidgets/QFileDialog>

namespace {

Q_LOGGING_CATEGORY(lcOpening, "horavane.shell")

const QString kLastOpenedKey = QStringLiteral("lastDirs_openFolders");

}   // namespace

void FolderOpening::install(std::unique_ptr<FolderImporter> importer) {
    m_importer = std::move(importer);
    if (!m_importer) {
        return;
    }
    FolderImporter::Observer observer;
    observer.progress = [this](const FolderImporter::Progress& state) { progress(state); };
    observer.finished = [this](const QString& path, bool ok, const QString& error) { finished(path, ok, error); };
    m_importer->setObserver(std::move(observer));
}

void FolderOpening::showOpenPanel() {
    if (!m_importer) {
        m_host.showAlert(QStringLiteral("notAvailable_openFolders"));
        return;
    }
    auto* dialog = new QFileDialog(m_host.mainWindow(), platform::localized(QStringLiteral("menu_openFolder")),
                                   m_host.urlForKey(kLastOpenedKey));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    m_host.setIsStandardBlocked(true);
    QObject::connect(dialog, &QFileDialog::finished, dialog, [this, dialog](int result) {
        m_host.setIsStandardBlocked(false);
        const QStringList chosen = result == QDialog::Accepted ? dialog->selectedFiles() : QStringList();
        if (!chosen.isEmpty()) {
            m_host.setURLForKey(chosen.first(), kLastOpenedKey);
            open(chosen);
        }
    });
    dialog->open();
}

void FolderOpening::open(const QStringList& folderPaths) {
    if (folderPaths.isEmpty()) {
        return;
    }
    if (!m_importer) {
        qCInfo(lcOpening) << "no import installed; not opening" << folderPaths;
        m_host.showAlert(QStringLiteral("notAvailable_openFolders"));
        return;
    }
    platform::NotificationCenter::main().post(notifications::kChangeImportCancelMode, {{QStringLiteral("mode"), 1}});
    m_importer->importFolders(folderPaths);
    m_host.revalidateMenus();
}

void FolderOpening::progress(const FolderImporter::Progress& state) {
    if (MainWindow* window = m_host.mainWindow()) {
        const QString name = QFileInfo(state.folderPath).fileName();
        window->statusStrip()->setProgress(
            state.done, state.total,
            platform::localized(QStringLiteral("importProgress_text")).arg(name).arg(state.done).arg(state.total));
    }
}

void FolderOpening::finished(const QString& folderPath, bool ok, const QString& error) {
    if (!ok) {
        qCWarning(lcOpening) << "could not open" << folderPath << error;
    }
    if (!isImporting()) {
        if (MainWindow* window = m_host.mainWindow()) {
            window->statusStrip()->clearProgress();
        }
        platform::NotificationCenter::main().post(notifications::kChangeImportCancelMode,
                                                  {{QStringLiteral("mode"), 5}});
    }
    m_host.importEnded();
}
