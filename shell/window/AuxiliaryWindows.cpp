#include "shell/window/AuxiliaryWindows.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/help/UserGuideWindow.h"
#include "shell/preferences/PrefController.h"
#include "shell/preferences/PrefWindow.h"
#include "shell/saving/LogController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/window/MainWindow.h"

#include "fullscreen/FullScreenPreviewController.h"
#include "platform/Localized.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

Q_LOGGING_CATEGORY(lcWindows, "horavane.shell")

}   // namespace

AuxiliaryWindows::AuxiliaryWindows(Host& host) : m_host(host) {}

AuxiliaryWindows::~AuxiliaryWindows() = default;

void AuxiliaryWindows::showPreferences() {
    if (m_preferences) {
        m_preferences->reopen();
        m_host.updateWindowLevelFor(m_preferences.get());
    } else {
        m_preferences = std::make_unique<MyPrefWindow>(m_host.userDefaults(), m_host.prefHub());
        m_preferences->show();
        m_host.updateWindowLevelFor(m_preferences.get());
    }
    m_host.checkForCoveredByPanels(m_preferences.get());
}

bool AuxiliaryWindows::isEmptyCachesOptionVisible() const {
    return m_preferences && m_preferences->controller().isEmptyCachesOptionVisible();
}

void AuxiliaryWindows::setEmptyCachesOptionVisible(bool visible) {
    if (m_preferences) {
        m_preferences->controller().setEmptyCachesOptionVisible(visible);
    }
}

void AuxiliaryWindows::closeFullScreenPreviewInFront() {
    AppFullScreenPreview* preview = m_host.existingFullScreenPreview();
    if (!preview || !m_host.isFullscreen() || !HubModeQueries::isFspOrVqsFspInFront(m_host.previewState())) {
        return;
    }
    FullScreenPreviewController& controller = preview->controller();
    if (controller.isVqsFspShowing()) {
        preview->closeGridInsidePreview();
    }
    if (controller.isPrevOpening()) {
        controller.fspCloseAll();
    }
}

void AuxiliaryWindows::showErrorLog(const QString& text) {
    closeFullScreenPreviewInFront();
    if (!m_errorLog) {
        m_errorLog = new LogController(m_host.userDefaults(), m_host.mainWindow());
    }
    if (!text.isEmpty()) {
        m_errorLog->setCurentError(text);
    } else {
        m_errorLog->updateTextView();
    }
    m_errorLog->show();
    m_errorLog->raise();
    m_errorLog->activateWindow();
}

LogController* AuxiliaryWindows::errorLog() const { return m_errorLog.data(); }

void AuxiliaryWindows::showUserGuide() {
    closeFullScreenPreviewInFront();
    if (!m_userGuide) {
        m_userGuide = new UserGuideWindow(m_host.userDefaults(), m_host.mainWindow());
    }
    m_userGuide->show();
    m_userGuide->raise();
    m_userGuide->activateWindow();
}

UserGuideWindow* AuxiliaryWindows::userGuide() const { return m_userGuide.data(); }

void AuxiliaryWindows::showAlert(const QString& textKey, std::function<void()> afterwards, const QString& informative) {
    qCInfo(lcWindows) << "not available:" << textKey;
    MainWindow* window = m_host.mainWindow();
    SheetManager* sheets = m_host.sheetManager();
    if (!window || !window->isVisible() || !sheets) {
        if (afterwards) {
            QTimer::singleShot(0, &m_context, afterwards);
        }
        return;
    }
    if (m_openAlert) {
        m_openAlert->close();
    }
    auto* box = new QMessageBox(QMessageBox::Information, platform::localized(QStringLiteral("appName")),
                                platform::localized(textKey), QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("notAvailableAlert"));
    if (!informative.isEmpty()) {
        box->setInformativeText(informative);
    }
    m_openAlert = box;
    sheets->beginSheet(box, [afterwards](int) {
        if (afterwards) {
            afterwards();
        }
    });
}

void AuxiliaryWindows::askAboutLostBookmarks(std::function<void(bool again)> done) {
    auto* box =
        new QMessageBox(QMessageBox::Warning, platform::localized(QStringLiteral("indivBugTitle")),
                        platform::localized(QStringLiteral("indivBugMsg")), QMessageBox::NoButton, m_host.mainWindow());
    QPushButton* again =
        box->addButton(platform::localized(QStringLiteral("indivBugDefault")), QMessageBox::AcceptRole);
    box->addButton(platform::localized(QStringLiteral("indivBugAlternate")), QMessageBox::RejectRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    m_host.setIsStandardBlocked(true);
    QObject::connect(box, &QMessageBox::finished, &m_context, [this, box, again, done = std::move(done)] {
        m_host.setIsStandardBlocked(false);
        done(box->clickedButton() == static_cast<QAbstractButton*>(again));
    });
    box->open();
}

void AuxiliaryWindows::end() {
    m_preferences.reset();
    delete m_errorLog.data();
}
