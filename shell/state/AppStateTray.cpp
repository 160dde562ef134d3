#include "shell/state/AppStateTray.h"

#include "folders/MyDroppedFolders.h"
#include "platform/Localized.h"
#include "platform/SupportFolder.h"
#include "saving/TrashWording.h"
#include "state/StateController.h"
#include "shell/window/MainWindow.h"
#include "shell/state/MyStateErrorController.h"
#include "shell/state/MyTrayTableModel.h"
#include "shell/state/MyTrayTableView.h"
#include "shell/state/MyTrayWindow.h"
#include "shell/window/frames/FrameAutosaveWatcher.h"
#include "state/StateLocations.h"
#include "platform/NotificationNames.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>

Q_LOGGING_CATEGORY(lcStateTray, "horavane.shell.tray")

AppStateTray::AppStateTray(Host& hub) : m_hub(hub) {
    m_skimClock.start();
    const QString support = platform::supportFolderPath();
    MyAppStateTrayController::Peers peers;
    peers.trayRoot = StateLocations::trayRoot(support);
    QDir().mkpath(peers.trayRoot);
    peers.tempStateFolder = StateLocations::tempStateFolder(support);
    peers.defaults = &hub.userDefaults();
    peers.openFolderCount = [this] { return static_cast<int64_t>(m_hub.theDataSource().droppedFolders().size()); };
    peers.isStandardBlocked = [this] { return m_hub.isStandardBlocked(); };
    const auto stateController = [this] { return m_hub.stateController(); };
    peers.saveState = [this, stateController](const QString& path, std::function<void(bool)> done) {
        StateController* states = stateController();
        if (!states) {
            return false;
        }
        m_hub.setIsStandardBlocked(true);
        m_hub.showStateProgress(true, true);
        const bool started = states->saveToPackage(path, [this, done](const StateController::Outcome& outcome) {
            m_hub.endStateProgress();
            m_hub.setIsStandardBlocked(false);
            m_hub.stateSaveEnded();
            if (!outcome.ok) {
                qCWarning(lcStateTray).noquote() << "the state was not stored:" << outcome.error;
            }
            done(outcome.ok);
        });
        if (!started) {
            m_hub.endStateProgress();
            m_hub.setIsStandardBlocked(false);
        }
        return started;
    };
    peers.restoreState = [this, stateController](const QString& path, std::function<void(int)> done) {
        StateController* states = stateController();
        if (!states) {
            return false;
        }
        m_hub.setIsStandardBlocked(true);
        m_hub.showStateProgress(false, true);
        const bool started = states->restorePackage(path, [this, done](const StateController::Outcome& outcome) {
            m_hub.endStateProgress();
            m_hub.setIsStandardBlocked(false);
            if (!outcome.ok) {
                qCWarning(lcStateTray).noquote() << "the state was not resumed:" << outcome.error;
                done(0);
                return;
            }
            // Missing folders are reconnected or discarded first, or the user abandons the state; the tray hears of
            // the restore before the restored folders are brought up to date.
            const auto succeeded = [this, done] {
                done(2);
                m_hub.finishRestoredState([] {});
            };
            MyStateErrorController* sheet = showStateErrorSheetIfNeeded(MyStateErrorController::Kind::TrayRestore);
            if (!sheet) {
                succeeded();
                return;
            }
            m_hub.setIsStandardBlocked(true);
            connect(
                sheet, &QDialog::finished, this,
                [this, done, succeeded](int result) {
                    m_hub.setIsStandardBlocked(false);
                    if (result == QDialog::Rejected) {
                        abortTrayRestore();
                        done(1);
                    } else {
                        succeeded();
                    }
                },
                Qt::SingleShotConnection);
        });
        if (!started) {
            m_hub.endStateProgress();
            m_hub.setIsStandardBlocked(false);
        }
        return started;
    };
    peers.emptyWorkspace = [this] { m_hub.theDataSource().deleteAllRows(); };
    peers.closeWorkspace = [this] { m_hub.closeAllFolders(); };
    peers.moveToTrash = [](const QString& path) {
        const bool moved = QFile::moveToTrash(path);
        if (!moved) {
            qCWarning(lcStateTray) << "the Trash did not take" << path;
        }
        return moved;
    };
    peers.alert = [this](const QString& message, const QString& informative) { alert(message, informative); };
    peers.askChanges = [this](const StateTrayChanges::Alert& changes, std::function<void(int)> answered) {
        askChanges(changes, std::move(answered));
    };
    peers.replyToQuit = [this](bool quit) { m_hub.replyToApplicationShouldTerminate(quit); };
    peers.changed = [this] { changed(); };
    peers.openFolderPopUp = [this](int row) {
        if (m_window) {
            m_window->openFolderPopUp(row);
        }
    };
    peers.showExpertModeHint = [this](std::function<void(bool)> done) {
        // A moment later, so that the switch is seen before the explanation.
        QTimer::singleShot(100, this, [this, done = std::move(done)] { showExpertModeHint(done); });
    };
    // No sound file of our own: the system's alert sound marks the package's way to the Trash.
    peers.deleteSound = [] { QApplication::beep(); };
    m_tray = std::make_unique<MyAppStateTrayController>(std::move(peers));

    for (const QLatin1StringView name : {notifications::kAddedFolder, notifications::kDeletedFolders}) {
        m_tokens.push_back(platform::NotificationCenter::main().observe(
            name, [this](const platform::Notification&) { m_tray->folderCountDidChange(); }));
    }
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            m_tray->applicationDidBecomeActive();
        } else {
            m_tray->applicationDidResignActive();
        }
    });
}

AppStateTray::~AppStateTray() {
    delete m_errorSheet.data();
    delete m_window.data();
}

MyStateErrorController* AppStateTray::showStateErrorSheetIfNeeded(MyStateErrorController::Kind kind) {
    if (!m_errorSheet) {
        m_errorSheet = new MyStateErrorController(m_hub.theDataSource(), m_hub.mainWindow());
    }
    if (!m_errorSheet->refresh()) {
        return nullptr;
    }
    m_errorSheet->openFor(kind);
    return m_errorSheet.data();
}

void AppStateTray::abortTrayRestore() {
    // The package stays in the tray as it was; the workspace it filled is emptied.
    m_hub.theDataSource().deleteAllRows();
    platform::NotificationCenter::main().post(notifications::kStaticAlertsNeedValidation);
}

MyStateErrorController* AppStateTray::stateErrorSheet() const { return m_errorSheet.data(); }

void AppStateTray::show() {
    if (!m_window) {
        m_window = new MyTrayWindow(*m_tray, m_hub.mainWindow());
        m_window->reveal = [this](const QString& path) { m_hub.theDataSource().revealPaths({path}); };
        m_window->skimmed = [this](int row, double position, QPoint pointer, bool inTopBand) {
            skim(row, position, pointer, inTopBand);
        };
        // Scrolling ends skimming and holds it back until 0.2 s after the last scroll.
        connect(m_window->table().verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
            endSkimming();
            m_skimGate.scrolled(m_skimClock.elapsed());
        });
        m_window->activated = [this] {
            if (!m_tray->isStateChangingInProgress()) {
                m_tray->refreshData();
            }
        };
        // The window comes back where the user left it, also after the application was started again.
        new FrameAutosaveWatcher(*m_window, m_hub.userDefaults(), QStringLiteral("AppStateTray"));
    }
    m_tray->refreshData();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

bool AppStateTray::isVisible() const { return m_window && m_window->isVisible(); }

MyTrayWindow* AppStateTray::window() const { return m_window.data(); }

void AppStateTray::changed() {
    // The rows are read again: a package may have gone, come or been replaced, and one without thumbnails may have
    // got them; the next pointer move opens the thumbnails of the package under it afresh.
    m_skimming.reset();
    m_skimmedPath.clear();
    m_skimmingImpossiblePath.clear();
    // Rows may now stand under a pointer that has not moved: skimming waits until it travels.
    m_skimGate.reloaded();
    if (m_window) {
        m_window->refresh();
    }
}

bool AppStateTray::isShownOver(const QWidget& window) const {
    const MyTrayWindow* tray = m_window.data();
    return tray && tray->isVisible() && !tray->isMinimized() && window.isVisible() &&
           tray->frameGeometry().intersects(window.frameGeometry());
}

void AppStateTray::cancelOperation() {
    if (MyTrayWindow* tray = m_window.data()) {
        tray->cancelOperation();
    }
}

void AppStateTray::alert(const QString& messageKey, const QString& informativeKey) {
    QWidget* parent = isVisible() ? static_cast<QWidget*>(m_window.data()) : m_hub.mainWindow();
    auto* box = new QMessageBox(QMessageBox::Warning, platform::localized(QStringLiteral("trayWindow_title")),
                                platform::localized(messageKey), QMessageBox::NoButton, parent);
    box->setInformativeText(platform::localized(informativeKey));
    box->addButton(platform::localized(QStringLiteral("trayAlert_buttonConfirm")), QMessageBox::AcceptRole);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

void AppStateTray::showExpertModeHint(const std::function<void(bool suppress)>& done) {
    QWidget* parent = isVisible() ? static_cast<QWidget*>(m_window.data()) : m_hub.mainWindow();
    auto* box = new QMessageBox(QMessageBox::Information, platform::localized(QStringLiteral("trayWindow_title")),
                                platform::localized(QStringLiteral("trayAlert_manualModeHint_message")),
                                QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("manualModeHint"));
    box->setInformativeText(platform::localized(QStringLiteral("trayAlert_manualModeHint_informative")));
    box->addButton(platform::localized(QStringLiteral("trayAlert_buttonConfirm")), QMessageBox::AcceptRole);
    box->setCheckBox(new QCheckBox(platform::localized(QStringLiteral("alertSuppressionCheckbox")), box));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &QMessageBox::finished, this, [box, done](int) { done(box->checkBox()->isChecked()); });
    box->open();
}

void AppStateTray::askChanges(const StateTrayChanges::Alert& changes, std::function<void(int button)> answered) {
    auto* box = new QMessageBox(QMessageBox::Warning, platform::localized(QStringLiteral("trayWindow_title")),
                                platform::localized(changes.messageKey), QMessageBox::NoButton, m_hub.mainWindow());
    box->setInformativeText(platform::localized(changes.informativeKey)
                                .arg(StateTrayChanges::summary(m_tray->expertRelevantChangesTypes(),
                                                               &TrashWording::localizedTrashStringForKey)));
    std::vector<QAbstractButton*> buttons;
    for (int i = 0; i < changes.buttonKeys.size(); ++i) {
        const bool cancel = i == changes.buttonKeys.size() - 1;
        const auto role = cancel                           ? QMessageBox::RejectRole
                          : i == changes.destructiveButton ? QMessageBox::DestructiveRole
                                                           : QMessageBox::AcceptRole;
        buttons.push_back(box->addButton(platform::localized(changes.buttonKeys.at(i)), role));
    }
    box->setDefaultButton(static_cast<QPushButton*>(buttons.back()));
    box->setEscapeButton(buttons.back());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    m_hub.setIsStandardBlocked(true);
    connect(box, &QMessageBox::finished, this, [this, box, buttons, answered = std::move(answered)](int) {
        m_hub.setIsStandardBlocked(false);
        const auto it = std::find(buttons.begin(), buttons.end(), box->clickedButton());
        answered(it == buttons.end() ? static_cast<int>(buttons.size()) - 1 : static_cast<int>(it - buttons.begin()));
    });
    box->open();
}

void AppStateTray::endSkimming() {
    m_skimGate.ended(m_skimming.has_value());
    m_skimming.reset();
    m_skimmedPath.clear();
    if (m_window) {
        m_window->model().setSkimmedImage(-1, {});
    }
}

void AppStateTray::skim(int row, double position, QPoint pointer, bool inTopBand) {
    if (!m_window) {
        return;
    }
    const auto& rows = m_tray->rows();
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        if (row < 0) {
            if (m_skimming) {
                endSkimming();
            } else {
                m_skimGate.exited();
            }
        }
        return;
    }
    // The rows follow the listing, which may have changed under the pointer: the package decides, not the row.
    const QString& path = rows[static_cast<size_t>(row)].data.statePath;
    if (path.isEmpty() || path == m_skimmingImpossiblePath) {
        return;
    }
    const bool skimming = m_skimming && path == m_skimmedPath;
    switch (m_skimGate.moved(pointer, inTopBand, skimming, m_skimClock.elapsed())) {
    case StateTraySkimGate::Step::Ignore:
    case StateTraySkimGate::Step::Wait:
        return;
    case StateTraySkimGate::Step::End:
        endSkimming();
        return;
    case StateTraySkimGate::Step::Skim:
        break;
    }
    if (!skimming) {
        m_skimming = StateTraySkimming::open(path);
        m_skimmedPath = m_skimming ? path : QString();
        m_skimmingImpossiblePath = m_skimming ? QString() : path;
        if (!m_skimming) {
            m_window->model().setSkimmedImage(-1, {});
            return;
        }
    }
    // Alt skims every thumbnail, else the preferred ones.
    const bool all = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    if (const auto bytes = m_skimming->recordAt(all, position)) {
        const QImage image = QImage::fromData(*bytes);
        if (!image.isNull()) {
            m_window->model().setSkimmedImage(row, image);
        }
    }
}
