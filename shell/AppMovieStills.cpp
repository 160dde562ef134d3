#include "shell/AppController.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/Localized.h"
#include "shell/datetime/UserDateFormatter.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/MoviePositionMenus.h"
#include "shell/window/HubModeQueries.h"
#include "fullscreen/movie/MoviePlayback.h"
#include "previews/PreviewsBarController.h"
#include "shell/saving/MovieStillExportSheet.h"
#include "shell/saving/SaveRunScreen.h"
#include "shell/saving/SavingController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/window/MainWindow.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QDateTime>
#include <QtCore/QEventLoop>
#include <QtCore/QPointer>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMessageBox>

namespace {

// The still export's way to the screen: its settings sheet and the folder panel as sheets of the main window, the
// report as an alert.
class AppMovieStillsHost : public MovieStillExportController::Host {
public:
    explicit AppMovieStillsHost(AppController& app) : m_app(app) {}

    bool runSettingsSheet(const QString& title, const QString& folderHeader) override {
        auto* sheet = new MovieStillExportSheet(m_app.userDefaults(), title, folderHeader, m_app.mainWindow());
        SheetManager* sheets = m_app.sheetManager();
        if (!sheets || !m_app.mainWindow()) {
            const bool accepted = sheet->exec() == QDialog::Accepted;
            delete sheet;
            return accepted;
        }
        QEventLoop loop;
        int result = QDialog::Rejected;
        bool ended = false;
        sheets->beginSheet(sheet, [&loop, &result, &ended](int r) {
            result = r;
            ended = true;
            loop.quit();
        });
        if (!ended) {
            loop.exec();
        }
        return result == QDialog::Accepted;
    }

    QString chooseTargetFolder() override {
        return QFileDialog::getExistingDirectory(m_app.mainWindow(),
                                                 platform::localized(QStringLiteral("movie_stills_chooseFolder")));
    }

    void showReport(const QString& text) override {
        auto* box = new QMessageBox(
            QMessageBox::Warning, platform::localized(QStringLiteral("movie_stills_reportTitle")),
            platform::localized(QStringLiteral("movie_stills_reportTitle")), QMessageBox::Ok, m_app.mainWindow());
        box->setObjectName(QStringLiteral("movieStillsReport"));
        box->setInformativeText(text.section(u'\n', 0, 0));
        box->setDetailedText(text);
        if (SheetManager* sheets = m_app.sheetManager(); sheets && m_app.mainWindow()) {
            sheets->beginSheet(box);
        } else {
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->show();
        }
    }

    const MediaFolder* openFolderAt(const QString& path) const override {
        return m_app.theDataSource().folderWithPath(path);
    }

    QString reportDateText() const override {
        const platform::Date now = platform::Date::now();
        const UserDateFormatter* formatter = m_app.userDateFormatter();
        return formatter ? formatter->stringFromDate(now) : QDateTime::currentDateTime().toString(Qt::ISODate);
    }

private:
    AppController& m_app;
};

}   // namespace

MovieStillExportController& AppController::movieStillExportController() {
    if (!m_movieStillExport) {
        m_movieStillHost = std::make_unique<AppMovieStillsHost>(*this);
        m_movieStillExport = std::make_unique<MovieStillExportController>(m_savingController->screen(),
                                                                          *m_movieStillHost, userDefaults());
        m_movieStillExport->setPairWriter(MovieStillExportController::livePhotoPairWriter(userDefaults()));
    }
    return *m_movieStillExport;
}

struct AppController::AppMoviePositionsHost : MoviePositionMenus::Host {
    explicit AppMoviePositionsHost(AppController& app) : m_app(app) {}
    platform::UserDefaults& userDefaults() const override { return m_app.userDefaults(); }
    bool isAppBlocked() const override { return m_app.isAppBlocked(); }
    MyTimeline& previewOrigin() const override { return m_app.timelinesController().timeline_previewOrigin(); }
    std::vector<MySinglePic*> openMediaOfFolders() const override { return m_app.openMediaOfFolders(); }
    PreviewsBarController* previewsBarController() const override {
        return m_app.previewsBar() ? &m_app.previewsBar()->controller() : nullptr;
    }
    MoviePlayback* fullScreenPlaybackOf(const MySinglePic& pic) const override {
        AppFullScreenPreview* preview = m_app.existingFullScreenPreview();
        if (!preview || !HubModeQueries::isFSPFront(m_app.previewState())) {
            return nullptr;
        }
        MoviePlayback* playback = preview->controller().moviePlayback();
        if (!playback || preview->controller().oldSelection() != &pic || !preview->controller().showsMovie()) {
            return nullptr;
        }
        return playback;
    }
    bool canExportStills() const override { return m_app.savingController() != nullptr; }
    MovieStillExportController& movieStillExportController() override { return m_app.movieStillExportController(); }
    MainWindow* mainWindow() const override { return m_app.mainWindow(); }

private:
    AppController& m_app;
};

MoviePositionMenus& AppController::moviePositionMenus() {
    if (!m_moviePositionMenus) {
        m_moviePositionsHost = std::make_shared<AppMoviePositionsHost>(*this);
        m_moviePositionMenus = std::make_unique<MoviePositionMenus>(*m_moviePositionsHost);
    }
    return *m_moviePositionMenus;
}

MySinglePic* AppController::currentSelectionOrFspTarget() const {
    if (m_fullScreenPreview && HubModeQueries::isFSPFront(previewState())) {
        if (MySinglePic* shown = m_fullScreenPreview->controller().oldSelection()) {
            return shown;
        }
    }
    return m_timelinesController->timeline_previewOrigin().picSelection();
}
