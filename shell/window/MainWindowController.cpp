#include "shell/window/MainWindowController.h"

#include "shell/sidebar/FolderSelectionControl.h"
#include "shell/sidebar/MySidebarController.h"

#include <QtWidgets/QTreeView>

#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/window/toolbar/MainToolbarController.h"
#include "shell/window/MainWindow.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/navigation/NavigationControl.h"
#include "shell/window/navigation/PlaceholderNavigationViews.h"
#include "shell/window/frames/ScreenProvider.h"
#include "shell/window/quit/QuitDecision.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/preferences/SettingsMigrations.h"
#include "shell/window/status/StatusStrip.h"
#include "shell/window/frames/WindowFrameAutosave.h"

#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimelinesController.h"
#include "platform/NotificationNames.h"

#include <QtCore/QTimer>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSlider>

#include <algorithm>

namespace {

// A thumbnail-size step (points).
constexpr double kThumbSizeStep = 10;

}   // namespace

MainWindowController::MainWindowController(Host& host, QObject* parent) : QObject(parent), m_hub(host) {}

MainWindowController::~MainWindowController() {
    // The toolbar items hold the navigation control; they go before the window.
    m_toolbarController.reset();
}

void MainWindowController::saveFrame() const {
    if (m_window) {
        WindowFrameAutosave(m_hub.userDefaults(), QtScreenProvider()).saveWidget(kFrameAutosaveName, *m_window);
    }
}

void MainWindowController::setup() {
    m_window = std::make_unique<MainWindow>();
    m_navigationControl = new NavigationControl;
    m_navigationViews = std::make_unique<PlaceholderNavigationViews>(*m_window);
    m_navigator = std::make_unique<MainNavigator>(*m_navigationViews);
    connect(m_navigator.get(), &MainNavigator::segmentsChanged, this,
            [this] { m_navigationControl->setSelectedSegments(m_navigator->selectedSegments()); });
    connect(m_navigationControl, &NavigationControl::segmentClicked, this, [this](qint64 tag, bool alt) {
        m_navigator->toggleMainNavi(tag, MainNavigator::Source::Control, alt);
        m_hub.revalidateMenus();
    });

    platform::UserDefaults& defaults = m_hub.userDefaults();
    MainSplitController::Hooks splitHooks;
    splitHooks.activeSidebarAnimType = [this] { return m_hub.activeSidebarAnimType(); };
    splitHooks.setActiveSidebarAnimType = [this](SplitLayout::AnimKind kind) { m_hub.setActiveSidebarAnimType(kind); };
    splitHooks.sidebarWidthKey = [this] { return searchFilterBarWidthKey(); };
    splitHooks.previewsWidthKey = [] { return QStringLiteral("vqsSelectionPreviewsWidth"); };
    splitHooks.isFspOrVqsFspInFront = [this] { return m_hub.isFspOrVqsFspInFront(); };
    splitHooks.isWidthMemoryPaused = [this] { return m_hub.isRestoreInProgress(); };
    splitHooks.sidebarContentWidth = [this] {
        const MySidebarController* sidebar = m_hub.sidebarController();
        return sidebar ? sidebar->minCurrentContentWidth() : 0.0;
    };
    m_splitController = std::make_unique<MainSplitController>(*m_window, defaults, splitHooks);

    // The window's frame as it was, on the screen that best matches the one it was saved on.
    WindowFrameAutosave(defaults, QtScreenProvider()).restoreWidget(kFrameAutosaveName, *m_window);

    // The sidebar as it was: its width, and collapsed when it was.
    m_splitController->applyRememberedSidebarWidth();
    if (defaults.boolForKey(QStringLiteral("searchFilterBarCollapsed"))) {
        m_splitController->collapseSidebar();
    }

    m_timelineSplitMenu = new QMenu(m_window.get());
    m_timelineSplitMenu->setObjectName(QStringLiteral("MultiModeCM"));

    // The thumbnail height: slider, hub and settings in step.
    StatusStrip* strip = m_window->statusStrip();
    const double stored = defaults.doubleForKey(completedKey(QStringLiteral("timelineHeight")));
    strip->sizeSlider()->setValue(static_cast<int>(stored));
    m_hub.setCurrentTimelineHeightTarget(stored);
    connect(strip, &StatusStrip::sizeChanged, this, [this](double height) {
        if (!m_isSizeSliderTaken) {
            m_hub.setCurrentTimelineHeightTarget(height);
        }
    });
    connect(strip, &StatusStrip::trackingSessionWillStart, this, [this] { trackingSessionWillStart(true); });
    connect(strip, &StatusStrip::trackingSessionDidEnd, this, [this] { trackingSessionDidEnd(true); });
    for (const char* key : {"timelineHeight_STD", "timelineHeight_FUS"}) {
        const QString name = QLatin1String(key);
        m_tokens.push_back(
            defaults.observe(name, [this, name](const QVariant&) { timelineHeightSettingChanged(name); }));
    }
}

void MainWindowController::addMainToolbar() {
    MainToolbarController::Hooks hooks;
    hooks.perform = [this](CommandId command, qint64 tag) { m_hub.perform(command, tag); };
    hooks.hasMapController = [this] { return m_hub.hasMapPlace(); };
    hooks.timelineSplitContextMenu = [this] { return m_timelineSplitMenu; };
    hooks.updateToFolderImage = [this] {
        if (FolderSelectionControl* control = m_hub.folderSelectionControl()) {
            control->updateToFolderImage();
        }
    };
    hooks.sidebarSettingsMenu = [this]() -> QMenu* {
        MySidebarController* sidebar = m_hub.sidebarController();
        return sidebar ? sidebar->foldersSettingsCM() : nullptr;
    };
    m_toolbarController = std::make_unique<MainToolbarController>(*m_window, *m_navigationControl, hooks);
    m_toolbarController->setupToolbar(m_hub.isMapVisible(), m_splitController->isSidebarCollapsed());
    connect(m_splitController.get(), &MainSplitController::sidebarCollapsedChanged, m_toolbarController.get(),
            &MainToolbarController::adaptConfigurationWithCollapsed);
}

QString MainWindowController::completedKey(const QString& key) const {
    const bool fullScreen = m_needsFullscreenSettings && !m_hub.shouldIgnoreFullscreenSettings();
    return key + (fullScreen ? QStringLiteral("_FUS") : QStringLiteral("_STD"));
}

QString MainWindowController::searchFilterBarWidthKey() const {
    return m_needsFullscreenSettings ? QStringLiteral("searchFilterBarWidth_FUS")
                                     : QStringLiteral("searchFilterBarWidth");
}

void MainWindowController::scaleThumbnails(int n) {
    double base = m_hub.currentTimelineHeightTarget();
    if (base == 0) {
        base = static_cast<float>(m_hub.userDefaults().doubleForKey(completedKey(QStringLiteral("timelineHeight"))));
    }
    double target = n == 1 ? base - kThumbSizeStep : base + kThumbSizeStep;
    target = target <= SettingsMigrations::kMinTimelineHeight
                 ? SettingsMigrations::kMinTimelineHeight
                 : (target >= SettingsMigrations::kMaxTimelineHeight ? SettingsMigrations::kMaxTimelineHeight : target);
    trackingSessionWillStart();
    m_hub.setCurrentTimelineHeightTarget(target);
    trackingSessionDidEnd();
}

void MainWindowController::trackingSessionWillStart(bool fromSizeControl) {
    if (m_isThumbsSizing) {
        return;
    }
    m_isThumbsSizing = true;
    // While the grid holds the slider its moves size the grid: the strips are not sized.
    m_stripsSized = !(fromSizeControl && m_isSizeSliderTaken);
    if (m_stripsSized) {
        for (MyTimelineView* strip : visibleStrips()) {
            strip->startThumbSizing(fromSizeControl);
        }
    }
}

void MainWindowController::trackingSessionDidEnd(bool fromSizeControl) {
    if (!m_isThumbsSizing) {
        return;
    }
    m_isThumbsSizing = false;
    if (m_stripsSized) {
        for (MyTimelineView* strip : visibleStrips()) {
            strip->endThumbSizing(fromSizeControl);
        }
    }
    m_stripsSized = false;
    platform::NotificationCenter::main().post(notifications::kPreviewTypeChanged);
}

std::vector<MyTimelineView*> MainWindowController::visibleStrips() const {
    std::vector<MyTimelineView*> strips;
    const std::vector<MyTimeline*> shown = m_hub.timelinesController().visibleTimelines();
    for (MyTimelineView* strip : m_hub.timelineStrips()) {
        if (std::find(shown.begin(), shown.end(), &strip->timeline()) != shown.end()) {
            strips.push_back(strip);
        }
    }
    return strips;
}

void MainWindowController::timelineHeightSettingChanged(const QString& key) {
    // Inside a session the stored height follows the target, not the other way round.
    if (m_isThumbsSizing || key != completedKey(QStringLiteral("timelineHeight"))) {
        return;
    }
    m_hub.setCurrentTimelineHeightTarget(static_cast<float>(m_hub.userDefaults().doubleForKey(key)));
}

void MainWindowController::currentTimelineHeightTargetChanged(double target) {
    if (!m_hub.isAnyPrevOpening() && !m_isSizeSliderTaken) {
        QSignalBlocker blocker(m_window->statusStrip()->sizeSlider());
        m_window->statusStrip()->sizeSlider()->setValue(static_cast<int>(target));
    }
    if (m_isThumbsSizing) {
        m_hub.userDefaults().setValue(completedKey(QStringLiteral("timelineHeight")), target);
    }
}

void MainWindowController::changePopoverCurrentSize(qint64 tag) {
    const QString key =
        m_hub.isFullscreen() ? QStringLiteral("usePopoverAltSizeFullscreen") : QStringLiteral("usePopoverAltSize");
    platform::UserDefaults& defaults = m_hub.userDefaults();
    if (defaults.integerForKey(key) == tag) {
        return;
    }
    defaults.setValue(key, tag);
    QTimer::singleShot(10, this, [] { platform::NotificationCenter::main().post(notifications::kChangedPopoverSize); });
}

std::optional<MenuItemValidation> MainWindowController::validateMenuItem(const MenuItemInfo& item) const {
    MenuItemValidation result;
    if (item.command() == CommandId::ChangePopoverCurrentSize) {
        result.enabled = !m_hub.isAppBlocked() && !m_hub.isAnyPrevOpening();
        result.state =
            m_hub.userDefaults().integerForKey(m_hub.isFullscreen() ? QStringLiteral("usePopoverAltSizeFullscreen")
                                                                    : QStringLiteral("usePopoverAltSize")) == item.tag
                ? MenuItemState::On
                : MenuItemState::Off;
        return result;
    }
    if (item.command() == CommandId::ToggleSidebar) {
        result.titleKey = m_splitController->isSidebarCollapsed() ? QStringLiteral("mainSidebar_show")
                                                                  : QStringLiteral("mainSidebar_hide");
        result.enabled = !m_hub.isFspOrVqsFspInFront() && !m_hub.isAppBlocked();
        return result;
    }
    return std::nullopt;
}

bool MainWindowController::shouldUCLPreviewEnableFor(Qt::KeyboardModifiers modifiers, int64_t uclpType) {
    // The design's modifier bits: shift, control, option, command, function. Here Ctrl stands for Command and the
    // Meta (Super) key for Control, as Qt maps them; no keyboard reports a function key.
    constexpr uint32_t kShift = 0x20000;
    constexpr uint32_t kControl = 0x40000;
    constexpr uint32_t kOption = 0x80000;
    constexpr uint32_t kCommand = 0x100000;
    constexpr uint32_t kFunction = 0x800000;
    uint32_t flags = 0;
    flags |= modifiers.testFlag(Qt::ShiftModifier) ? kShift : 0;
    flags |= modifiers.testFlag(Qt::MetaModifier) ? kControl : 0;
    flags |= modifiers.testFlag(Qt::AltModifier) ? kOption : 0;
    flags |= modifiers.testFlag(Qt::ControlModifier) ? kCommand : 0;
    if ((flags & kCommand) != 0) {
        return false;
    }
    const uint32_t counted = flags & (kShift | kControl | kOption | kFunction);
    if (uclpType == 1) {
        return counted == (kControl | kFunction) || counted == (kShift | kOption);
    }
    return counted == (kShift | kControl) || counted == (kShift | kFunction);
}

void MainWindowController::restoreNavigation(int64_t stateAtQuitType, SplitType splitAtQuitType) {
    const QuitDecision::QuitNavigation navigation = QuitDecision::decodeStateAtQuit(stateAtQuitType);
    if (navigation.tag > 0) {
        m_navigator->toggleMainNavi(navigation.tag);
        if (splitType::isSplit(splitAtQuitType)) {
            m_navigator->toggleSplits(MainNavigation::splitTagForSplitType(splitAtQuitType));
        }
    } else {
        m_navigator->selectSegment(0);
    }
}
