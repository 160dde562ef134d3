#include "shell/state/StateProgress.h"

#include "shell/sidebar/ImportProgressDisplay.h"
#include "shell/state/CollectionStateStore.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/Appearance.h"
#include "shell/window/dimming/DimmOverlay.h"
#include "shell/window/dimming/DimmProgress.h"
#include "shell/window/MainWindow.h"

#include "folders/MyDroppedFolders.h"
#include "platform/Localized.h"
#include "platform/SupportFolder.h"
#include "state/MyAppStateTrayController.h"
#include "state/StateLocations.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <optional>

namespace {

Q_LOGGING_CATEGORY(lcStateProgress, "horavane.shell")

}   // namespace

StateProgress::StateProgress(Host& host) : m_host(host) {}

StateProgress::~StateProgress() = default;

void StateProgress::attach(QWidget& content) {
    DimmProgress::Hooks hooks;
    hooks.positioningFrame = [this] { return positioningFrame(); };
    hooks.clearStandardBlocked = [this] { m_host.setIsStandardBlocked(false); };
    hooks.isDark = [] { return appearance::isDarkMode(); };
    m_overlay = std::make_unique<DimmProgress>(content, std::move(hooks));
}

QRect StateProgress::positioningFrame() const {
    MainWindow* window = m_host.mainWindow();
    QWidget* content = window ? window->centralWidget() : nullptr;
    if (!content) {
        return {};
    }
    ImportProgressDisplay::PositioningInputs inputs;
    const QPoint origin = content->mapTo(window, QPoint(0, 0));
    inputs.contentFrame = QRect(origin, content->size());
    std::vector<QRect> timelines;
    for (MyTimelineView* view : content->findChildren<MyTimelineView*>()) {
        if (view->isVisible()) {
            timelines.emplace_back(view->mapTo(window, QPoint(0, 0)), view->size());
        }
    }
    std::sort(timelines.begin(), timelines.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    inputs.folderBarVisible = !timelines.empty();
    if (!timelines.empty()) {
        inputs.firstTimeline = timelines.front();
    }
    if (timelines.size() > 1) {
        inputs.secondTimeline = timelines[1];
    }
    // The rule takes the content's horizontal offset off; the vertical one is taken off here.
    inputs.sidebarWidth = origin.x();
    return ImportProgressDisplay::dimmViewPositioningFrame(inputs).translated(0, -origin.y());
}

void StateProgress::showProgress(bool saving, bool package) {
    if (!m_overlay) {
        return;
    }
    m_overlay->addDimmView(saving ? QStringLiteral("dimmProgress_saveFolder")
                                  : QStringLiteral("dimmProgress_loadFolder"));
    CollectionStateStore* store = m_host.collectionStateStore();
    if (!store || (saving && !store->controller().includeThumbs(package))) {
        return;
    }
    m_overlay->enableCancel(saving ? 1 : 2, [this] {
        if (CollectionStateStore* current = m_host.collectionStateStore()) {
            current->controller().cancelThumbs();
        }
    });
}

void StateProgress::endProgress() {
    if (m_overlay) {
        m_overlay->removeDimmView();
    }
}

void StateProgress::setProgressText(const QString& text) {
    if (m_overlay) {
        m_overlay->updateLabel(text);
    }
}

void StateProgress::openPackages(const QStringList& packagePaths, bool onlyPackages) {
    const QString root = StateLocations::trayRoot(platform::supportFolderPath());
    const std::optional<QString> package = StateLocations::firstPackageInTray(packagePaths, root);
    if (!package) {
        qCInfo(lcStateProgress) << "state packages outside the state tray are not opened:" << packagePaths;
        m_host.showAlert(QStringLiteral("externalStatesAlert_messageText"),
                         [this, root] {
                             if (!root.isEmpty()) {
                                 m_host.collection().revealPaths({root});
                             }
                         },
                         {});
        return;
    }
    // The package is shown in the tray, in its folder, and resumed there (by the tray's rules) when nothing else
    // was opened with it; otherwise it waits there, selected, while the rest is imported.
    const QString inside = StateLocations::pathInsideTrayRoot(*package, root).value_or(QString());
    const QString folder = QFileInfo(inside).path();
    MyAppStateTrayController& tray = m_host.showStateTray();
    tray.setStateTraySubfolderPath(folder == u'.' ? QStringLiteral("/") : u'/' + folder);
    const QString path = QDir(tray.currentFolderPath()).filePath(QFileInfo(inside).fileName());
    if (!tray.selectStateAtPath(path, onlyPackages)) {
        qCInfo(lcStateProgress) << "the state package" << *package << "cannot be selected in the tray";
    }
}

void StateProgress::fillStoreHooks(CollectionStateStore::Hooks& hooks) {
    hooks.setBlocked = [this](bool blocked) {
        m_host.setIsStandardBlocked(blocked);
        if (blocked) {
            showProgress(false, false);
        } else {
            endProgress();
        }
    };
    hooks.alert = [this](const QString& textKey, const QStringList& details) {
        qCWarning(lcStateProgress).noquote() << platform::localized(textKey) << details.join(QStringLiteral("; "));
        // What went wrong, each part on a line of its own: which folders, which members, why.
        m_host.showAlert(textKey, {}, details.join(QLatin1Char('\n')));
    };
    hooks.progressText = [this](const QString& text) { setProgressText(text); };
}
