#pragma once

#include "shell/AppController.h"
#include "shell/saving/RenameSheet.h"
#include "shell/saving/SavingController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/sheets/TimeZoneSheet.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/sidebar/FolderImporter.h"
#include "shell/window/MainWindow.h"
#include "shell/sidebar/OpenFoldersInfo.h"
#include "shell/state/WorkingStateStore.h"

#include "shell/timeline/MyTimelineView.h"

#include "media/item/MySinglePic.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "sidebar/FolderOutlineModel.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "tests/support/ExifToolOracle.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WaitUntil.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QColor>
#include <QtGui/QDropEvent>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeView>

#include <functional>
#include <memory>

namespace shell_testing {

// Saves through the open rename sheet's main button, answering the alerts on the way; true once every sheet has
// closed and `done` holds.
inline bool saveThroughTheSheet(AppController& controller, const std::function<bool()>& done) {
    RenameSheet* sheet = controller.savingController()->renameSheet();
    if (!sheet) {
        return false;
    }
    sheet->mainButton()->click();
    return testing_support::waitUntil(
        [&] {
            if (QDialog* open = controller.sheetManager()->currentSheet();
                open && open != sheet && open->objectName() != QLatin1String("progressSheet")) {
                open->objectName() == QLatin1String("preSaveAlert") ? open->accept() : open->done(0);
            }
            return !controller.sheetManager()->hasSheet() && done();
        },
        60000);
}

// File ▸ Save All through the rename sheet; true once every sheet has closed and `folder` has nothing left unsaved.
inline bool saveAllThroughTheSheet(AppController& controller, MySingleFolder& folder) {
    controller.perform(CommandId::DateValuesSaveAll);
    return saveThroughTheSheet(controller, [&folder] { return !folder.isUnsavedFolder(); });
}

// The open-folders collection as a list the fake import fills.
class FakeOpenFolders : public OpenFoldersInfo {
public:
    std::vector<Folder> openFolders() const override { return folders; }
    std::vector<Folder> folders;
};

// An import that counts the media files of a folder (by extension) on the next event-loop pass, reporting
// progress per file as the real import does.
class FakeImporter : public FolderImporter {
public:
    explicit FakeImporter(FakeOpenFolders& folders) : m_folders(folders) {}

    void setObserver(Observer observer) override { m_observer = std::move(observer); }
    void importFolders(const QStringList& paths) override {
        m_running += static_cast<int>(paths.size());
        for (const QString& path : paths) {
            QTimer::singleShot(0, [this, path] { importOne(path); });
        }
    }
    void cancelImports() override { ++cancels; }
    bool isImporting() const override { return m_running > 0; }

    int cancels = 0;
    QStringList imported;

private:
    void importOne(const QString& path) {
        const QStringList files = QDir(path).entryList(
            {"*.jpg", "*.JPG", "*.jpeg", "*.heic", "*.HEIC", "*.mov", "*.MOV", "*.mp4", "*.cr2", "*.CR2", "*.cr3",
             "*.CR3", "*.nef", "*.NEF",  "*.arw",  "*.ARW",  "*.dng", "*.DNG", "*.png", "*.tif", "*.avi"},
            QDir::Files);
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (m_observer.progress) {
                m_observer.progress({path, i + 1, files.size()});
            }
        }
        // The folder arrives a little later, as from the import's own thread: one pass of the event loop may run
        // every timer that is due, and the progress would come and go before a test could see it.
        QTimer::singleShot(kFinishDelayMs, [this, path, count = files.size()] { finishOne(path, count); });
    }

    void finishOne(const QString& path, qsizetype count) {
        --m_running;
        const bool ok = QFileInfo(path).isDir();
        if (ok) {
            m_folders.folders.push_back({path, QFileInfo(path).fileName(), static_cast<int64_t>(count), false, false});
            imported << path;
            platform::NotificationCenter::main().post(notifications::kAddedFolder);
        }
        if (m_observer.finished) {
            m_observer.finished(path, ok, ok ? QString() : QStringLiteral("not a folder"));
        }
    }

    static constexpr int kFinishDelayMs = 60;
    FakeOpenFolders& m_folders;
    Observer m_observer;
    int m_running = 0;
};

// A state store that keeps the open folders' paths in the support folder's quit-time folders file and opens them
// again through the hub when restoring.
class FakeStateStore : public WorkingStateStore {
public:
    FakeStateStore(AppController& hub, FakeOpenFolders& folders, QString supportFolder)
        : m_hub(hub), m_folders(folders), m_support(std::move(supportFolder)) {}

    void saveAtQuit(std::function<void(bool)> done) override {
        QStringList paths;
        for (const auto& folder : m_folders.folders) {
            paths << folder.path;
        }
        QFile file(QDir(m_support).filePath("savedFolders_v6"));
        const bool ok = file.open(QIODevice::WriteOnly) && file.write(paths.join('\n').toUtf8()) >= 0;
        ++saves;
        QTimer::singleShot(0, [done, ok] { done(ok); });
    }
    bool restoreAppState(const StatePaths& paths) override {
        QFile file(paths.folders);
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QStringList folders = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
        file.close();
        QFile::remove(paths.folders);   // a restored state is consumed
        m_hub.openFolders(folders);
        ++restores;
        return !folders.isEmpty();
    }
    // The restore has ended by the time `restoreAppState` returns (the folders' opening is under way).
    void whenRestored(std::function<void()> then) override { then(); }

    int saves = 0;
    int restores = 0;

private:
    AppController& m_hub;
    FakeOpenFolders& m_folders;
    QString m_support;
};

// The application's environment for one test: its own support folder and in-memory settings, never the user's.
class ShellEnvironment {
public:
    ShellEnvironment()
        : m_dataHome(), m_xdg("XDG_DATA_HOME", m_dataHome.path().toUtf8()),
          m_defaults(std::make_unique<platform::UserDefaults>()) {
        platform::UserDefaults::setStandardForTesting(m_defaults.get());
        // Folders open without waiting for the import options sheet, nor for the first-date and movie sheets (as
        // after the user's "do not ask again"); their own tests switch them back on.
        m_defaults->setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), true);
        m_defaults->setValue(QStringLiteral("skipEmptyTagImportOptions"), true);
        m_defaults->setValue(QStringLiteral("useMovieOptionsQTValuesWithoutShowingSheet"), true);
    }
    ~ShellEnvironment() { platform::UserDefaults::setStandardForTesting(nullptr); }

    [[nodiscard]] QString supportFolder() const { return QDir(m_dataHome.path()).filePath("horaVane"); }
    [[nodiscard]] platform::UserDefaults& defaults() { return *m_defaults; }

private:
    QTemporaryDir m_dataHome;
    testing_support::ScopedEnv m_xdg;
    std::unique_ptr<platform::UserDefaults> m_defaults;
};

using testing_support::waitUntil;

// Copies of real fixture folders (their kinds: "jpeg", ...) opened in the launched application's window of the size
// given; true once every copied file is in the shown source.
inline bool openedFixtureCopies(AppController& controller, const QString& fixtures, const QTemporaryDir& copies,
                                const QStringList& kinds, QSize window = QSize(1400, 900)) {
    const QStringList folders = testing_support::copyFixtureFolders(fixtures, copies.path(), kinds);
    size_t files = 0;
    for (const QString& folder : folders) {
        files += static_cast<size_t>(QDir(folder).entryList(QDir::Files).size());
    }
    controller.applicationDidFinishLaunching();
    controller.mainWindow()->resize(window);
    controller.openFolders(folders);
    return waitUntil([&] { return controller.timelinesController().source_full().size() == files; }, 60000);
}

// True once the import has ended with `count` folders open, each with at least one medium.
inline bool importEnded(AppController& controller, size_t count) {
    return waitUntil(
        [&] {
            if (!controller.folderImporter() || controller.folderImporter()->isImporting() ||
                controller.theDataSource().count() != count) {
                return false;
            }
            for (MySingleFolder* folder : controller.theDataSource().droppedFolders()) {
                if (folder->sfPics() <= 0) {
                    return false;
                }
            }
            return true;
        },
        30000);
}

// Shows a window, makes it the active one and waits until the platform says it is.
inline bool shownAndActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The widget `find` answers, once it is shown; none when it is not shown in time.
template <typename T>
T* shown(const std::function<T*()>& find) {
    T* found = nullptr;
    waitUntil([&] {
        found = find();
        return found && found->isVisible();
    });
    return found && found->isVisible() ? found : nullptr;
}

// Opens one folder and waits until its import has read at least one medium.
inline bool openedOneFolderWithMedia(AppController& controller, const QString& path) {
    controller.openFolders({path});
    return testing_support::waitUntil([&] {
        return controller.folderImporter() && !controller.folderImporter()->isImporting() &&
               controller.theDataSource().count() == 1 &&
               controller.theDataSource().droppedFolders().front()->sfPics() > 0;
    });
}

// A folder of n (empty) media files.
inline QString mediaFolder(const QTemporaryDir& dir, const QString& name, int n) {
    const QString path = QDir(dir.path()).filePath(name);
    QDir().mkpath(path);
    for (int i = 0; i < n; ++i) {
        QFile file(QDir(path).filePath(QStringLiteral("IMG_%1.JPG").arg(i)));
        file.open(QIODevice::WriteOnly);
    }
    return path;
}

// Writes `count` plain 30 x 20 JPEG pictures, IMG_00.JPG, IMG_01.JPG and on, into `folder`, each filled with
// `colour(i)`; false when one cannot be written.
inline bool wrotePlainPictures(const QString& folder, int count, const std::function<QColor(int)>& colour) {
    for (int i = 0; i < count; ++i) {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(colour(i));
        if (!picture.save(QDir(folder).filePath(QStringLiteral("IMG_%1.JPG").arg(i, 2, 10, QLatin1Char('0'))), "JPG")) {
            return false;
        }
    }
    return true;
}

// The sidebar's folder outline of the application's main window.
inline QTreeView* folderOutline(const AppController& controller) {
    QWidget* sidebar = controller.mainWindow()->view(MainWindow::Place::Sidebar);
    return sidebar ? sidebar->findChild<QTreeView*>(QStringLiteral("folderOutline")) : nullptr;
}

// Drags the paths from outside over `widget` at `at` and drops them there when the widget, or the first of its
// parents that takes drops, takes them (the application hands drag events on as the window system's drags do);
// false when nobody took them.
inline bool droppedOnWidget(QWidget& widget, const QPoint& at, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &enter);
    if (!enter.isAccepted()) {
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &drop);
    return true;
}

// Drags the paths from outside onto the sidebar's folder outline and drops them there when the outline takes them;
// false when it refused them.
inline bool droppedOnSidebar(QTreeView& outline, const QStringList& paths) {
    return droppedOnWidget(*outline.viewport(), QPoint(20, 60), paths);
}

// Selects the row of the open folder at the list position, as a click on it would.
inline void selectFolderRow(const AppController& controller, int folderIdx) {
    QTreeView* outline = folderOutline(controller);
    outline->setCurrentIndex(qobject_cast<sidebar::FolderOutlineModel*>(outline->model())->indexOfFolder(folderIdx));
}

// Launches the application, opens the folder with its media and chooses it in the sidebar.
inline bool launchedWithOneSelectedFolder(AppController& controller, const QString& path) {
    controller.applicationDidFinishLaunching();
    if (!openedOneFolderWithMedia(controller, path)) {
        return false;
    }
    selectFolderRow(controller, 0);
    return true;
}

// Copies of real fixtures (paths below the fixtures' folder) in `dir`, opened as the one selected folder of the launched
// application, its window shown at 1400 x 900; true once every copy is in the shown list.
inline bool launchedOverCopies(AppController& controller, const QString& dir, const QStringList& relativePaths) {
    for (const QString& path : relativePaths) {
        if (testing_support::copyRealFixture(path, dir).isEmpty()) {
            return false;
        }
    }
    if (!launchedWithOneSelectedFolder(controller, dir)) {
        return false;
    }
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    if (!waitUntil([&] { return folder->sfPicDetails_fullArray().size() == size_t(relativePaths.size()); }, 20000)) {
        return false;
    }
    controller.mainWindow()->resize(1400, 900);
    controller.mainWindow()->show();
    const MyTimeline& shown = controller.timelinesController().timeline_previewOrigin();
    return waitUntil([&] { return shown.source_filtered().size() == size_t(relativePaths.size()); }, 20000);
}

// The shown item of a file name; null when none shows.
inline MySinglePic* shownPicNamed(AppController& controller, const QString& fileName) {
    for (MySinglePic* pic : controller.timelinesController().timeline_previewOrigin().source_filtered()) {
        if (QFileInfo(pic->spPath()).fileName() == fileName) {
            return pic;
        }
    }
    return nullptr;
}

// Selects the item once the strip shows it, announced as a click or a key step announces it.
inline void selectShownPic(AppController& controller, MySinglePic* pic) {
    waitUntil([&] { return controller.mainTimelineStrip()->screenFrameOfPic(pic).has_value(); }, 5000);
    controller.timelinesController().timeline_previewOrigin().selectThumb(pic);
    controller.timelinesController().postSelectionChanged();
}

// The time-zone sheet the command opens over the selected folder, once its dialog shows; null when none shows.
inline TimeZoneSheetController* openedTimeZoneSheet(AppController& controller) {
    controller.perform(CommandId::OpenFolderTimezonePicker);
    TimeZoneSheetController* sheet = nullptr;
    waitUntil([&] {
        sheet = dynamic_cast<TimeZoneSheetController*>(controller.theDataSource().folderTimeZonePicker());
        return sheet && sheet->dialog();
    });
    return sheet && sheet->dialog() ? sheet : nullptr;
}

// Through the time-zone sheet, the zone the selected folder is shown and saved in, taken with OK; true once the
// sheet closed.
inline bool choseFolderTargetZone(AppController& controller, const QString& zone) {
    TimeZoneSheetController* sheet = openedTimeZoneSheet(controller);
    if (!sheet) {
        return false;
    }
    sheet->model().completeSelectZone(zone, TimeZoneSheetModel::Selector::TargetFolder);
    controller.sheetManager()->endSheet(sheet->dialog(), QDialog::Accepted);
    return waitUntil([&] { return !controller.sheetManager()->hasSheet(); });
}

// Launches the application on the folder at the path, chosen in the sidebar, with its dates open to edits.
inline MySingleFolder* launchedForDateEdits(AppController& controller, const QString& path) {
    if (!launchedWithOneSelectedFolder(controller, path)) {
        return nullptr;
    }
    MySingleFolder* folder = controller.theDataSource().droppedFolders().front();
    folder->setSfEditMode(EditMode::SingleItem);
    return folder;
}

// The titles of a menu's items, separators left out.
inline QStringList menuTitles(const QMenu* menu) {
    QStringList titles;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            titles << action->text();
        }
    }
    return titles;
}

}   // namespace shell_testing
