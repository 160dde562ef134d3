#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/AppController.h"
#include "shell/state/StateProgress.h"
#include "shell/grid/GridPlace.h"
#include "shell/window/AuxiliaryWindows.h"
#include "shell/sheets/SheetFollowing.h"
#include "shell/sheets/SheetManager.h"
#include "shell/window/dimming/DimmOverlay.h"
#include "shell/window/dimming/DimmProgress.h"
#include "shell/window/FloaterStyle.h"
#include "shell/filters/FilterWindow.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/previews/AppPreviewsBar.h"
#include "shell/previews/PreviewsBarView.h"
#include "shell/sidebar/FolderSelectionControl.h"
#include "shell/datetime/FolderShiftBarController.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowFullScreen.h"
#include "shell/window/frames/WindowFrames.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/datetime/ThumbDateViewPlacing.h"
#include "timeline/controller/FolderRowActions.h"
#include "platform/NotificationNames.h"
#include "shell/window/MainWindowController.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/status/StatusStrip.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/window/frames/WindowLevels.h"
#include "shell/saving/LogController.h"
#include "shell/help/UserGuideWindow.h"
#include "shell/window/frames/WindowStateSteps.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/preferences/PrefWindow.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/MyTrayWindow.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>

namespace {

QString settingKey(const char* name) { return QString::fromLatin1(name); }

// The visible grids' views of the main grid and its split partner.
std::vector<VQSView*> visibleGridViews(const VQSController* grid) {
    std::vector<VQSView*> views;
    if (!grid) {
        return views;
    }
    for (const VQSController* shown : grid->controllersOfVisibleGrids()) {
        if (shown && shown->theView()) {
            views.push_back(shown->theView());
        }
    }
    return views;
}

}   // namespace

bool AppController::mayShowCustomFocusRing() const {
    const QWidget* key = QApplication::activeWindow();
    const MainWindow* window = mainWindow();
    // With no active window the application is in the background: it has no main window either.
    const window_state::KeyWindow which = !key            ? window_state::KeyWindow::None
                                          : key == window ? window_state::KeyWindow::Main
                                                          : window_state::KeyWindow::Other;
    return window_state::mayShowCustomFocusRing(which, false);
}

void AppController::sheetsChanged(bool up) {
    if (up) {
        m_sheetFollowing->sheetWillBegin();
    }
    setIsStandardBlocked(up);
    if (!up) {
        m_sheetFollowing->sheetDidEnd();
        m_outlinePlace->selectPendingImport();
    }
}

void AppController::mainWindowActivationChanged() {
    MainWindow* window = mainWindow();
    if (!window) {
        return;
    }
    verifyDimmState();
    if (m_fullScreenPreview) {
        m_fullScreenPreview->windowActivationChanged(window->isActiveWindow());
    }
    if (window->statusStrip()) {
        window->statusStrip()->update();
    }
    if (window->isActiveWindow()) {
        didBecomeMainOrKey();
        return;
    }
    // What runs only while the window has the keyboard ends with it.
    if (m_folderShiftBar) {
        m_folderShiftBar->isOptionButtonNeeded(false);
    }
    setPrevUsesFastRedraw(false);
    for (MyTimelineView* strip : timelineStrips()) {
        strip->updateUnderCursorLivePreview();
        strip->disableArrowsLiveMove();
    }
    didResignMainOrKey();
}

bool AppController::refreshMonoHighlighting() {
    if (!userDefaults().boolForKey(settingKey("useMonoFolderColors"))) {
        return false;
    }
    if (const MainWindow* window = mainWindow()) {
        if (QWidget* focus = window->focusWidget();
            qobject_cast<MyTimelineView*>(focus) || qobject_cast<VQSView*>(focus)) {
            focus->update();
        }
    }
    return true;
}

namespace {

window_state::RingContext ringContext(const AppController& hub, bool mono, size_t timelines) {
    window_state::RingContext c;
    c.monoHighlighting = mono;
    c.timelinesCount = static_cast<int>(timelines);
    c.gridSplit = hub.vqsController() && hub.vqsController()->splitType() != SplitType::None;
    c.mayShowRing = hub.mayShowCustomFocusRing();
    c.previewOpen = hub.isAnyPrevOpening();
    c.gridSelectionVisible = HubModeQueries::isVqsSelectionModeVisible(hub.previewState());
    return c;
}

}   // namespace

void AppController::didResignMainOrKey() {
    platform::NotificationCenter::main().post(notifications::kRefreshXtraHighlighter);
    if (m_folderSelectionControl) {
        m_folderSelectionControl->closeFoldersWindow();
    }
    const bool mono = refreshMonoHighlighting();
    const std::vector<MyTimelineView*> strips = timelineStrips();
    const window_state::RingSteps steps = window_state::didResignMainOrKey(ringContext(*this, mono, strips.size()));
    if (steps.dimTimelines) {
        for (MyTimelineView* strip : strips) {
            strip->setCustomFocusRingDimmed(true);
        }
    }
    if (steps.dimGrids) {
        for (VQSView* grid : visibleGridViews(m_grids->main())) {
            grid->setCustomFocusRingDimmed(true);
        }
    }
}

void AppController::didBecomeMainOrKey() {
    platform::NotificationCenter::main().post(notifications::kRefreshXtraHighlighter);
    const bool mono = refreshMonoHighlighting();
    const std::vector<MyTimelineView*> strips = timelineStrips();
    const window_state::RingSteps steps = window_state::didBecomeMainOrKey(ringContext(*this, mono, strips.size()));
    if (steps.delayedUnhide) {
        QTimer::singleShot(10, this, [this] { delayedUnhide(); });
        return;
    }
    const QWidget* focus = mainWindow() ? mainWindow()->focusWidget() : nullptr;
    if (steps.unDimFocusedTimeline) {
        for (MyTimelineView* strip : strips) {
            if (strip == focus) {
                strip->setCustomFocusRingDimmed(false);
            }
        }
    }
    if (steps.unDimFocusedGrid) {
        for (VQSView* grid : visibleGridViews(m_grids->main())) {
            if (grid == focus) {
                grid->setCustomFocusRingDimmed(false);
            }
        }
    }
}

void AppController::delayedUnhide() {
    if (!mayShowCustomFocusRing() || !mainWindow()) {
        return;
    }
    const QWidget* focus = mainWindow()->focusWidget();
    for (MyTimelineView* strip : timelineStrips()) {
        if (strip == focus) {
            strip->setCustomFocusRingDimmed(false);
        }
    }
}

void AppController::refreshLineTop() {
    if (m_previewsBar && m_previewsBar->view()) {
        m_previewsBar->view()->update();
    }
    // The full-screen preview in front draws its placeholders again in the current appearance.
    if (isAnyPrevOpening()) {
        if (m_fullScreenPreview && HubModeQueries::isFSPFront(previewState())) {
            m_fullScreenPreview->controller().refreshTopBgAppearance();
        }
        return;
    }
    for (MyTimelineView* strip : timelineStrips()) {
        strip->scrollArea()->viewport()->update();
    }
}

void AppController::windowDidChangeBackingProperties() {
    for (MyTimelineView* strip : timelineStrips()) {
        strip->backingPropertiesChanged();
    }
    for (VQSView* grid : visibleGridViews(m_grids->main())) {
        grid->removeAllThumbsLayers();
    }
    if (m_thumbDateView && m_thumbDateView->isVisible()) {
        platform::NotificationCenter::main().post(notifications::kTDVShouldUpdateNotification);
    }
}

void AppController::applicationDidChangeScreenParameters() {
    MainWindow* window = mainWindow();
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) {
        return;
    }
    const std::optional<QRect> frame = window_state::sheetParentFrameAfterScreenChange(
        window->isFullScreen(), m_sheetManager && m_sheetManager->hasSheet(), window->size(), screen->geometry());
    if (frame) {
        window->setGeometry(*frame);
        if (m_stateProgress->overlay()) {
            m_stateProgress->overlay()->refresh();
        }
        window->update();
    }
}

void AppController::windowScreenDidChange(QWidget* window) {
    if (window &&
        window_state::updatesLevelOnScreenChange(static_cast<size_t>(QGuiApplication::screens().size()), false)) {
        updateWindowLevelFor(window);
    }
}

void AppController::updateWindowLevelFor(QWidget* window) {
    if (!window) {
        return;
    }
    WindowLevels::Window kind = WindowLevels::Window::Other;
    if (m_stateTray && window == m_stateTray->window()) {
        kind = WindowLevels::Window::Tray;
    } else if (m_auxWindows->preferences() && window == m_auxWindows->preferences()) {
        kind = WindowLevels::Window::Preferences;
    } else if (window == FilterWindow::existing()) {
        kind = WindowLevels::Window::Filter;
    } else if (m_auxWindows->errorLog() && window == m_auxWindows->errorLog()) {
        kind = WindowLevels::Window::ErrorLog;
    } else {
        return;
    }
    WindowLevels::Context context;
    // No workspace queries here: a window is on the main window's workspace while it shows and is not minimised.
    context.onMainWindowSpace = window->isVisible() && !window->isMinimized();
    context.mainWindowFullScreen = isFullscreen();
    context.isAnyPrevOpening = isAnyPrevOpening();
    context.fspOrVqsFspInFront = isFspOrVqsFspInFront();
    if (const QWidget* key = QApplication::activeWindow(); key && m_auxWindows->preferences()) {
        context.keyIsPrefsOrItsSheet =
            key == m_auxWindows->preferences() ||
            (key->parentWidget() && key->parentWidget()->window() == m_auxWindows->preferences());
    }
    if (m_auxWindows->preferences()) {
        context.prefsMaxLevel = m_auxWindows->preferences()->maxLevel();
    }
    const WindowLevels::Decision decision = WindowLevels::updateWindowLevelFor(kind, context);
    if (decision.floaterStyle) {
        floater_style::apply(*window, window_state::floaterIsDark(context.fspOrVqsFspInFront, context.onMainWindowSpace,
                                                                  context.mainWindowFullScreen));
    }
    if (!decision.level) {
        return;
    }
    const Qt::WindowFlags flags = WindowLevels::flagsForLevel(*decision.level, window->windowFlags());
    if (flags == window->windowFlags()) {
        return;
    }
    // New flags take the window off the screen; it comes back where it was.
    const bool shown = window->isVisible();
    const QRect frame = window->geometry();
    window->setWindowFlags(flags);
    if (shown) {
        window->setGeometry(frame);
        window->show();
    }
}

namespace {

std::vector<ScreenFrames> presentScreens() {
    std::vector<ScreenFrames> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.push_back({QRectF(screen->geometry()), QRectF(screen->availableGeometry())});
    }
    return screens;
}

}   // namespace

void AppController::mainWindowScreenDidChange() {
    MainWindow* window = mainWindow();
    if (!window) {
        return;
    }
    if (const double scale = window->devicePixelRatioF(); scale != m_mainWindowBackingScale) {
        m_mainWindowBackingScale = scale;
        windowDidChangeBackingProperties();
    }
    if (window->isFullScreen() || window->isMinimized() || m_fullScreen->isChanging()) {
        return;
    }
    const std::vector<ScreenFrames> screens = presentScreens();
    if (screens.empty()) {
        return;
    }
    const QRect kept = WindowFrames::validatedFrame(QRectF(window->geometry()), screens).toRect();
    if (kept != window->geometry()) {
        window->setGeometry(kept);
    }
}

struct AppController::AppFullScreenHost : MainWindowFullScreen::Host {
    explicit AppFullScreenHost(AppController& app) : m_app(app) {}

    std::optional<bool> isWindowFullScreen() const override {
        const MainWindow* window = m_app.mainWindow();
        return window ? std::optional<bool>(window->isFullScreen()) : std::nullopt;
    }

    void showWindowFullScreen(bool on) override {
        if (MainWindow* window = m_app.mainWindow()) {
            on ? window->showFullScreen() : window->showNormal();
        }
    }

    bool closePopoverFirst(std::function<void()> then) override {
        MyPicInfoController* info = m_app.m_picInfoController.get();
        FolderRowActions::ToggleState toggleState;
        toggleState.isBivActivated = info && info->isBivActivated();
        toggleState.hasMainSelection = m_app.m_timelinesController->timeline_previewOrigin().picSelection() != nullptr;
        if (FolderRowActions::isTogglePossible(toggleState).possible) {
            return false;
        }
        info->closePopoverBeforeFullscreenToggle(std::move(then));
        return true;
    }

    std::pair<QRectF, QRectF> frameBeforeEntering() const override {
        const MainWindow* window = m_app.mainWindow();
        const QRect normal = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
        return {QRectF(normal), window->screen() ? QRectF(window->screen()->availableGeometry()) : QRectF()};
    }

    void leavingBegins() override { m_leftOn = m_app.mainWindow()->screen(); }

    void willChange(bool entering) override {
        if (m_app.m_fullScreenPreview) {
            m_app.m_fullScreenPreview->windowWillChangeFullScreen(entering);
        }
        m_wasThumbDateViewShown = m_app.m_thumbDateView && m_app.m_thumbDateView->isVisible();
        // A change the window manager made on its own: an information popover still up closes for it too.
        if (m_app.m_picInfoController && m_app.m_picInfoController->isBivVisible()) {
            m_app.m_picInfoController->closePopoverBeforeFullscreenToggle({});
        }
        if (m_app.m_mainWindowController) {
            m_app.m_mainWindowController->setNeedsFullscreenSettings(entering);
            m_app.placeSizeSlider();   // the list takes its full-screen size, or leaves it
        }
        // Leaving always takes the standard height; entering the full-screen one unless full-screen settings are
        // ignored.
        if (!entering || !m_app.shouldIgnoreFullscreenSettings()) {
            m_app.setCurrentTimelineHeightTarget(m_app.userDefaults().doubleForKey(
                entering ? QStringLiteral("timelineHeight_FUS") : QStringLiteral("timelineHeight_STD")));
        }
    }

    std::optional<QRect> restoreFrame(const QRectF& frame, const QRectF& areaBefore) override {
        // Back on the screen the frame overlaps most, within its room.
        MainWindow* window = m_app.mainWindow();
        const std::vector<ScreenFrames> screens = presentScreens();
        if (screens.empty()) {
            return std::nullopt;
        }
        std::optional<size_t> own;
        if (const qsizetype at = QGuiApplication::screens().indexOf(window->screen()); at >= 0) {
            own = static_cast<size_t>(at);
        }
        const QRect restored =
            WindowFrames::preparedFullscreenExitFrame(frame, screens, own, areaBefore, QSizeF(window->minimumSize()))
                .toRect();
        if (restored != window->geometry()) {
            window->setGeometry(restored);
        }
        return restored;
    }

    void didChange(bool entered) override {
        m_app.userDefaults().setValue(QStringLiteral("wasFullScreenOnQuit"), entered);
        if (m_app.m_fullScreenPreview) {
            m_app.m_fullScreenPreview->windowDidChangeFullScreen(entered);
        }
        platform::NotificationCenter::main().post(notifications::kPreviewTypeChanged);
        // The strips' pictures were made for the old size.
        for (MyTimelineView* strip : m_app.timelineStrips()) {
            strip->removeAllThumbsLayers();
        }
        if (m_app.m_timelinesController) {
            m_app.m_timelinesController->setNeedsDisplayOnTimelines();
        }
    }

    // After leaving full screen with a frame to return to: a window the frame took to another screen than the one
    // it left full screen on is taken off the screen and shown again; its frame is saved.
    void verifyAfterLeaving(bool hadRestoredFrame, const QRect& frame) override {
        const QPointer<QScreen> leftOn = m_leftOn;
        m_leftOn = nullptr;
        MainWindow* window = m_app.mainWindow();
        if (!window || !hadRestoredFrame) {
            return;
        }
        // The screen the window is on now: the one under the frame it was given (the platform may tell later).
        QScreen* now = frame.isValid() ? QGuiApplication::screenAt(frame.center()) : nullptr;
        if (!now) {
            now = window->screen();
        }
        if (window_state::reopensAfterFullScreenExit(true, leftOn.data(), now) && window->isVisible()) {
            window->hide();
            window->show();
            window->raise();
            window->activateWindow();
        }
        if (m_app.m_mainWindowController) {
            m_app.m_mainWindowController->saveFrame();
        }
    }

    void closeWindowLater() override {
        QTimer::singleShot(0, &m_app, [app = &m_app] {
            if (MainWindow* shown = app->mainWindow(); shown && !shown->isFullScreen()) {
                shown->close();
            }
        });
    }

    void reopenPopoversLater() override {
        // An open thumb date view points at its item again once the change has been laid out.
        if (m_wasThumbDateViewShown) {
            m_wasThumbDateViewShown = false;
            QTimer::singleShot(0, &m_app, [app = &m_app] { app->m_thumbDatePlacing->refreshPosition(); });
        }
        // The information popover reopens over its item in the new layout.
        if (m_app.m_picInfoController && m_app.m_picInfoController->wasShownBeforeFullscreenToggle()) {
            QTimer::singleShot(0, &m_app, [app = &m_app] {
                if (app->m_picInfoController) {
                    app->m_picInfoController->reopenAfterFullscreenToggle();
                }
            });
        }
    }

private:
    AppController& m_app;
    QPointer<QScreen> m_leftOn;   // the window's screen when leaving full screen began
    bool m_wasThumbDateViewShown = false;   // the thumb date view was open when the change began
};

void AppController::setUpMainWindowFullScreen() {
    m_fullScreenHost = std::make_shared<AppFullScreenHost>(*this);
    m_fullScreen = std::make_unique<MainWindowFullScreen>(*m_fullScreenHost);
}

void AppController::reValidateFloaters() {
    for (QWidget* window :
         {static_cast<QWidget*>(FilterWindow::existing()),
          m_stateTray ? static_cast<QWidget*>(m_stateTray->window()) : nullptr,
          static_cast<QWidget*>(m_auxWindows->preferences()), static_cast<QWidget*>(m_auxWindows->errorLog())}) {
        if (window && window->isVisible()) {
            updateWindowLevelFor(window);
        }
    }
}

void AppController::checkForCoveredByPanels(QWidget* window) {
    if (!window || !window->isVisible()) {
        return;
    }
    const auto placed = [](const QWidget& w) {
        return WindowLevels::Placed{w.frameGeometry(), w.screen(), w.isVisible() && !w.isMinimized(),
                                    WindowLevels::levelOfFlags(w.windowFlags())};
    };
    const WindowLevels::Placed shown = placed(*window);
    const SelectionListPlace* list = selectionListPlace();
    for (QWidget* panel : {static_cast<QWidget*>(FilterWindow::existing()), list ? list->panel() : nullptr,
                           static_cast<QWidget*>(m_auxWindows->errorLog())}) {
        if (panel && panel != window && panel->isVisible() && WindowLevels::wouldCover(placed(*panel), shown)) {
            panel->close();
        }
    }
}

std::vector<QWidget*> AppController::ownWindows() const {
    std::vector<QWidget*> windows;
    for (QWidget* window :
         {static_cast<QWidget*>(mainWindow()), m_stateTray ? static_cast<QWidget*>(m_stateTray->window()) : nullptr,
          static_cast<QWidget*>(m_auxWindows->preferences()), static_cast<QWidget*>(FilterWindow::existing()),
          static_cast<QWidget*>(m_auxWindows->errorLog()), static_cast<QWidget*>(m_auxWindows->userGuide())}) {
        if (window) {
            windows.push_back(window);
        }
    }
    return windows;
}

bool AppController::isOwnWindow(const QWidget* window) const {
    const std::vector<QWidget*> own = ownWindows();
    return window && std::find(own.begin(), own.end(), window) != own.end();
}

void AppController::windowStateDidChange(QWidget* window) {
    MainWindow* main = mainWindow();
    QWidget* tray = m_stateTray ? m_stateTray->window() : nullptr;
    if (isOwnWindow(window)) {
        updateWindowLevelFor(window);
    }
    if (tray && tray->isVisible()) {
        m_isAppStateTrayHidden = false;
    }
    // No workspace queries here: a window is on the main window's workspace while it shows and is not minimised.
    const auto onMainSpace = [](const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); };
    window_state::FloaterContext context;
    context.mainWindowFullScreen = isFullscreen();
    context.isAnyPrevOpening = isAnyPrevOpening();
    // A window that hides leaves the workspace; what it changed still counts there.
    context.onMainWindowSpace = window && !window->isMinimized();
    context.hasTempSheetParent = m_sheetManager && m_sheetManager->hasSheet();
    context.isOwnWindow = isOwnWindow(window);
    context.isMainWindow = window && window == main;
    context.gridSelectionFront = HubModeQueries::isVqsSelectionModeFront(previewState());
    context.trayIsWindow = window && window == tray;
    context.trayShown = onMainSpace(tray);
    context.prefsIsWindow = window && window == m_auxWindows->preferences();
    // The preferences' level never lies below the main window's (the full-screen preview's) normal level.
    context.prefsShownAbove = onMainSpace(m_auxWindows->preferences());
    switch (window_state::floatersAfterWindowChange(context)) {
    case window_state::FloaterStep::HandleTray:
        handleTray();
        break;
    case window_state::FloaterStep::CloseTray:
        // Closed for the preview, not by the user: it is not remembered as closed.
        tray->hide();
        break;
    case window_state::FloaterStep::ClosePreferences:
        m_auxWindows->preferences()->close();
        break;
    case window_state::FloaterStep::None:
        break;
    }
}

void AppController::handleTray() {
    MainWindow* window = mainWindow();
    if (!window) {
        return;
    }
    QWidget* key = QApplication::activeWindow();
    if (!key) {
        key = window;
    }
    QWidget* tray = m_stateTray ? m_stateTray->window() : nullptr;
    window_state::TrayContext context;
    context.key = key == window                                                       ? window_state::TrayKey::Main
                  : key == tray                                                       ? window_state::TrayKey::Tray
                  : m_auxWindows->preferences() && key == m_auxWindows->preferences() ? window_state::TrayKey::OtherOwn
                  : m_auxWindows->errorLog() && key == m_auxWindows->errorLog()       ? window_state::TrayKey::OtherOwn
                  : m_auxWindows->userGuide() && key == m_auxWindows->userGuide()     ? window_state::TrayKey::OtherOwn
                                                                                      : window_state::TrayKey::NotOwn;
    context.keyIsLastKey = key == m_lastKeyWindow.data();
    context.trayVisible = tray && tray->isVisible();
    context.trayHidden = m_isAppStateTrayHidden;
    context.fullScreenPreviewInFront = isFullscreen() && isFspOrVqsFspInFront();
    context.trayWasKeyWhenHiding = m_wasAppStateTrayKeyWhenHiding;
    context.lastKeyVisible = m_lastKeyWindow && m_lastKeyWindow->isVisible();
    const window_state::TraySteps steps = window_state::handleTray(context);
    if (steps.hide && tray) {
        m_wasAppStateTrayKeyWhenHiding = m_lastKeyWindow.data() == tray;
        tray->hide();
        m_isAppStateTrayHidden = steps.markHidden;
    }
    if (steps.show && tray) {
        m_stateTray->controller().refreshData();
        if (steps.showAsKey) {
            tray->show();
            tray->raise();
            tray->activateWindow();
        } else {
            // Only to the front: the key window stays the main window (some platforms activate what they show).
            tray->setAttribute(Qt::WA_ShowWithoutActivating, true);
            tray->show();
            tray->raise();
            tray->setAttribute(Qt::WA_ShowWithoutActivating, false);
            if (key == window) {
                window->activateWindow();
            }
        }
        m_isAppStateTrayHidden = false;
    }
    if (steps.rememberKey) {
        m_lastKeyWindow = key;
    }
}

void AppController::mainWindowWillCloseOrMiniaturize() {
    if (m_stateTray && m_stateTray->isVisible()) {
        m_stateTray->window()->hide();
        m_isAppStateTrayHidden = true;
    }
    m_lastKeyWindow = nullptr;
}
