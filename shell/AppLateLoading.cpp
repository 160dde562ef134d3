#include "shell/AppLateLoading.h"

#include "shell/AppController.h"
#include "shell/saving/ProgressSheet.h"
#include "shell/grid/VQSController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/window/MainWindow.h"

#include "folders/MyDroppedFolders.h"
#include "folders/import/ImportBookkeeping.h"
#include "folders/import/ImportItemWork.h"
#include "media/thumbs/ThumbsController.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtWidgets/QApplication>

AppLateLoading::AppLateLoading(AppController& app)
    : m_app(app), m_loading(std::make_unique<LateLoading>(static_cast<LateLoading::Hub&>(*this))) {}

AppLateLoading::~AppLateLoading() {
    m_loading.reset();   // the worker ends before the sheet goes
    if (m_sheet) {
        delete m_sheet.data();
    }
}

bool AppLateLoading::loadMissingAllValues(const std::vector<MySingleFolder*>& folders, std::function<void()> done) {
    return m_loading->loadMissingAllValues(folders, std::move(done));
}

bool AppLateLoading::loadMissingImageValuesCheckOnlySelected(bool onlySelected, std::function<void()> done) {
    return m_loading->loadMissingImageValuesCheckOnlySelected(onlySelected, std::move(done));
}

bool AppLateLoading::isAppBlocked() const { return m_app.isAppBlocked(); }

bool AppLateLoading::isRestoreInProgress() const { return m_app.isRestoreInProgress(); }

void AppLateLoading::beep() { QApplication::beep(); }

void AppLateLoading::silenceImports() { m_app.importBookkeeping().silenceImports(); }

void AppLateLoading::resumeImports() {
    if (m_app.importBookkeeping().areImportsSilenced()) {
        m_app.importBookkeeping().resumeImports();
    }
}

MediaFolder* AppLateLoading::selectedFolder() const { return m_app.selectedFolder(); }

std::vector<MySingleFolder*> AppLateLoading::openFolders() const { return m_app.theDataSource().droppedFolders(); }

void AppLateLoading::setIsStandardBlocked(bool blocked) { m_app.setIsStandardBlocked(blocked); }

void AppLateLoading::lateloadInfosForMov(MySinglePic& movie) {
    // On the loading's thread: the movie's metadata as the import reads it, and its still's moment.
    m_app.importBookkeeping().itemWork().lateloadInfosForMov(movie);
}

void AppLateLoading::redrawAfterLateLoad() {
    if (!m_app.isAnyPrevOpening()) {
        m_app.timelinesController().setNeedsDisplayOnTimelines();
    } else if (VQSController* grid = m_app.vqsController(); grid && m_app.isGridShowingSelection()) {
        grid->setNeedsDisplayOnGrids();
    }
}

void AppLateLoading::increaseLiveThumbBlock() { m_app.thumbsController().increaseLiveThumbBlock(false); }

void AppLateLoading::decreaseLiveThumbBlock() { m_app.thumbsController().decreaseLiveThumbBlock(false); }

void AppLateLoading::showProgressSheet(bool cancellable) {
    m_progress.setUp(cancellable);
    SheetManager* sheets = m_app.sheetManager();
    MainWindow* window = m_app.mainWindow();
    if (!sheets || !window || m_sheet) {
        return;
    }
    std::function<void()> cancel;
    if (cancellable) {
        cancel = [this] { m_loading->abortLoadingMissingAllValues(); };
    }
    m_sheet = new ProgressSheet(m_progress, std::move(cancel), window);
    sheets->beginSheet(m_sheet);
}

void AppLateLoading::setProgressText(const QString& text) {
    m_progress.setStatus(text);
    if (m_sheet) {
        m_sheet->refresh();
    }
}

void AppLateLoading::setProgress(int64_t value, int64_t maximum) {
    m_progress.setMaxValue(static_cast<double>(maximum));
    m_progress.setValue(static_cast<double>(value));
    if (m_sheet) {
        m_sheet->refresh();
    }
}

void AppLateLoading::setSecondaryProgress(int64_t value, int64_t maximum) {
    if (maximum <= 0) {
        m_progress.disableSecondary();
    } else {
        m_progress.enableSecondary(false);
        m_progress.setSecondaryMaxValue(static_cast<double>(maximum));
        m_progress.setSecondaryValue(static_cast<double>(value));
    }
    if (m_sheet) {
        m_sheet->refresh();
    }
}

void AppLateLoading::endProgressSheet() {
    if (m_sheet) {
        if (SheetManager* sheets = m_app.sheetManager()) {
            sheets->endSheet(m_sheet, 0);
        }
        m_sheet = nullptr;
    }
}
