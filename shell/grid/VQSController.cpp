#include "shell/grid/VQSController.h"

#include "grid/GridListModel.h"
#include "grid/GridRules.h"
#include "timeline/controller/MyTimeline.h"

#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/NotificationNames.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cmath>

namespace {

// One step of the size commands.
constexpr double kThumbSizeStep = 10.0;

// The grid that is main when a guest comes: the second one while it has the keyboard focus, else the first.
GridSplitState::Grid focusedGrid(const VQSController& controller) {
    const VQSController* second = controller.splitDependentController();
    const bool secondFocused = second && second->theView() && second->theView()->hasFocus();
    return secondFocused ? GridSplitState::Grid::Second : GridSplitState::Grid::Main;
}

}   // namespace

VQSController::VQSController(MyTimeline& timeline, int64_t type, int64_t thumbCacheIndex, VQSView::Context viewContext,
                             Hooks hooks, QWidget* viewParent)
    : m_type(type), m_hooks(std::move(hooks)) {
    m_view = new VQSView(timeline, thumbCacheIndex, std::move(viewContext), viewParent);
    if (m_hooks.defaults) {
        for (const QString& key :
             {GridRules::labelsKey(GridRules::kSelectionGrid), GridRules::labelsKey(GridRules::kFullScreenGrid),
              GridRules::thumbSizeKey(m_type, false), GridRules::thumbSizeKey(m_type, true)}) {
            m_tokens.push_back(m_hooks.defaults->observe(key, [this](const QVariant&) { applySettings(); }));
        }
    }
    applySettings();
}

VQSController::~VQSController() {
    m_tokens.clear();
    if (m_slider) {
        QObject::disconnect(m_sliderConnection);
    }
    setSplitDependentController(nullptr);
    if (m_master) {
        m_master->m_dependent = nullptr;
    }
    if (m_view) {
        m_view->setPresenting(false);
    }
}

MyTimeline& VQSController::theTimelineView() const { return m_view->theTimelineView(); }

void VQSController::setTheTimelineView(MyTimeline& timeline) {
    if (m_view) {
        m_view->setTheTimelineView(timeline);
    }
}

void VQSController::setupStartAnim() {
    if (!m_view) {
        return;
    }
    if (m_flags.preventStartAnim) {
        m_view->setIsStartAnim(false);
        return;
    }
    m_view->playStartAnim();
}

void VQSController::setIsPrevOpening(bool open) {
    m_isPrevOpening = open;
    if (m_view) {
        m_view->setPresenting(open);
    }
    if (m_dependent) {
        m_dependent->setIsPrevOpening(open);
    }
    if (open) {
        validateRowHeights();
        if (m_view) {
            m_view->scrollMainVisible();
        }
    }
}

void VQSController::setSplitDependentController(VQSController* dependent) {
    if (m_dependent == dependent) {
        return;
    }
    if (m_dependent) {
        m_dependent->m_master = nullptr;
    }
    m_dependent = dependent;
    m_split.setHasSecondTimeline(dependent != nullptr);
    if (dependent) {
        dependent->m_master = this;
        dependent->setThumbSize(m_thumbSize);
        dependent->setIsPrevOpening(m_isPrevOpening);
    }
}

bool VQSController::doesSplitHorizontal() const {
    return m_hooks.defaults && m_hooks.defaults->boolForKey(QStringLiteral("isSplitRotated"));
}

std::vector<VQSView*> VQSController::visibleGrids() const {
    std::vector<VQSView*> grids;
    if (!m_isPrevOpening) {
        return grids;
    }
    const GridSplitState::Panes panes = m_split.panes();
    if (panes.mainGrid && m_view) {
        grids.push_back(m_view);
    }
    if (panes.secondGrid && m_dependent && m_dependent->m_view) {
        grids.push_back(m_dependent->m_view);
    }
    return grids;
}

std::vector<VQSController*> VQSController::controllersOfVisibleGrids() const {
    std::vector<VQSController*> controllers;
    for (VQSView* grid : visibleGrids()) {
        controllers.push_back(grid == m_view ? const_cast<VQSController*>(this) : m_dependent);
    }
    return controllers;
}

void VQSController::addGuestView(QWidget* view) {
    m_guest = view;
    m_split.addGuestView(focusedGrid(*this));
}

void VQSController::removeGuestView() {
    m_guest = nullptr;
    m_split.removeGuestView();
}

void VQSController::addGuestView2(QWidget* view) {
    m_guest2 = view;
    m_split.addGuestView2(focusedGrid(*this));
    platform::NotificationCenter::main().post(notifications::kEnableMap);
}

void VQSController::removeGuestView2() {
    m_guest2 = nullptr;
    m_split.removeGuestView2();
    platform::NotificationCenter::main().post(notifications::kDisableMap);
}

void VQSController::setShouldShowRightFocusRing(bool show) {
    m_flags.shouldShowRightFocusRing = show;
    forEachGrid([show](VQSView& grid) { grid.setFocusRingGivenAway(show); });
}

void VQSController::clearAllHighlighting() {
    forEachGrid([](VQSView& grid) { grid.clearHighlighting(); });
}

void VQSController::fixScrollPosition(bool fix) {
    forEachGrid([fix](VQSView& grid) { grid.fixScrollPosition(fix); });
}

void VQSController::forEachGrid(const std::function<void(VQSView&)>& action) const {
    if (m_view) {
        action(*m_view);
    }
    if (m_dependent && m_dependent->m_view) {
        action(*m_dependent->m_view);
    }
}

VQSView* VQSController::dragOrigin() const {
    VQSView* origin = nullptr;
    forEachGrid([&origin](VQSView& grid) {
        if (!origin && grid.isMovingSelection()) {
            origin = &grid;
        }
    });
    return origin;
}

bool VQSController::hasAnyDrag() const {
    bool any = false;
    forEachGrid([&any](VQSView& grid) { any = any || grid.isMovingSelection() || grid.isRectSelecting(); });
    return any;
}

void VQSController::endAutoScrollTimer() {
    forEachGrid([](VQSView& grid) { grid.endAutoScroll(); });
}

void VQSController::setNeedsDisplayOnGrids() {
    if (!m_isPrevOpening) {
        return;
    }
    for (VQSView* grid : visibleGrids()) {
        grid->redrawAll();
    }
}

void VQSController::removePicFromGrids(MySinglePic* pic) {
    if (!pic) {
        return;
    }
    forEachGrid([pic](VQSView& grid) {
        grid.clearOldSelectionTarget(pic);
        if (grid.hiddenPicSelection() == pic) {
            grid.setHiddenPicSelection(nullptr);
        }
        PicSet hidden = grid.hiddenMultiSelection();
        if (hidden.erase(pic) != 0) {
            grid.setHiddenMultiSelection(&hidden);
        }
    });
}

void VQSController::removeFolderFromGrids(const MediaFolder* folder) {
    m_rowsWithNewHeight.clear();
    if (m_dependent) {
        m_dependent->m_rowsWithNewHeight.clear();
    }
    forEachGrid([folder](VQSView& grid) {
        grid.setIsMissingRowHeightValidation(false);
        grid.forgetFolder(folder);
    });
}

void VQSController::validateRowHeights() {
    if (m_view && (!m_rowsWithNewHeight.empty() || m_view->isMissingRowHeightValidation())) {
        m_view->doItemsLayout();
        m_view->setIsMissingRowHeightValidation(false);
    }
    m_rowsWithNewHeight.clear();
}

const std::vector<MySinglePic*>& VQSController::theSource() const {
    return m_view->theTimelineView().source_filtered();
}

GridGeometry::Range VQSController::visibleThumbsRangeForTargetDirection(bool trueVisible) const {
    return m_view ? m_view->visibleThumbsRange(trueVisible) : GridGeometry::Range{GridGeometry::Range::kNotFound, 0};
}

int64_t VQSController::maxThumbCountToKeyboardAltDrag() const { return GridRules::kMaxThumbCountToKeyboardAltDrag; }

QString VQSController::labelsKey() const { return GridRules::labelsKey(m_type); }

QString VQSController::thumbSizeKey() const {
    return GridRules::thumbSizeKey(m_type, m_hooks.fullScreenSettings && m_hooks.fullScreenSettings());
}

QString VQSController::infoSizeKey() const {
    const bool visible =
        m_hooks.defaults && m_hooks.defaults->boolForKey(QStringLiteral("vqsSelectionArePreviewsVisible"));
    return GridRules::infoSizeKey(visible, previewBarMode(),
                                  m_hooks.fullScreenSettings && m_hooks.fullScreenSettings());
}

void VQSController::togglePopoverSize(int64_t tag) {
    const QString key = infoSizeKey();
    if (!m_hooks.defaults || m_hooks.defaults->integerForKey(key) == tag) {
        return;
    }
    m_hooks.defaults->setValue(key, static_cast<qint64>(tag));
    platform::NotificationCenter::main().post(notifications::kChangedPopoverSize);
}

QString VQSController::previewsHeightKey() const {
    return GridRules::previewsHeightKey(m_hooks.fullScreenSettings && m_hooks.fullScreenSettings());
}

int64_t VQSController::previewBarMode() const {
    return GridRules::previewBarMode(
        m_hooks.defaults ? m_hooks.defaults->integerForKey(QStringLiteral("vqsPreviewBarPosition")) : 0);
}

bool VQSController::isSidePrevsBarVisible() const {
    const bool visible =
        m_hooks.defaults && m_hooks.defaults->boolForKey(QStringLiteral("vqsSelectionArePreviewsVisible"));
    return GridRules::isSidePrevsBarVisible(m_type, previewBarMode(), visible);
}

double VQSController::currentPreviewsBarHeightOnlyIfRelevant() const {
    if (!m_hooks.defaults) {
        return 0.0;
    }
    const bool visible = m_hooks.defaults->boolForKey(QStringLiteral("vqsSelectionArePreviewsVisible"));
    const double stored = m_hooks.defaults->doubleForKey(previewsHeightKey());
    return GridRules::currentPreviewsBarHeightOnlyIfRelevant(m_type, previewBarMode(), visible,
                                                             std::max(stored, GridRules::kPrevsMinHeight));
}

bool VQSController::isOnLargerScreen() const {
    return m_hooks.screenSize && GridRules::isOnLargerScreen(m_hooks.screenSize());
}

bool VQSController::isDarkMode() const { return m_view && m_view->palette().color(QPalette::Base).lightnessF() < 0.5; }

GridRules::PreviewsBarPlace VQSController::previewsBarPlace() const {
    if (!m_hooks.defaults) {
        return {};
    }
    const bool full = m_hooks.fullScreenSettings && m_hooks.fullScreenSettings();
    return GridRules::previewsBarPlace(
        m_type, previewBarMode(), m_hooks.defaults->boolForKey(QStringLiteral("vqsSelectionArePreviewsVisible")),
        m_hooks.defaults->doubleForKey(previewsHeightKey()),
        m_hooks.defaults->doubleForKey(full ? QStringLiteral("vqsSelectionPreviewsWidth")
                                            : QStringLiteral("vqsSelectionPreviewsWidth_STD")));
}

QRectF VQSController::visibleMainContentFrame() const {
    return m_hooks.contentInputs ? GridGeometry::visibleMainContentFrame(m_hooks.contentInputs()) : QRectF();
}

QRectF VQSController::visibleMapContentFrame() const {
    return GridGeometry::visibleMapContentFrame(visibleMainContentFrame(), splitType(), doesSplitHorizontal());
}

void VQSController::applySettings() {
    if (m_hooks.defaults) {
        const double stored = m_hooks.defaults->doubleForKey(thumbSizeKey());
        m_thumbSize = GridRules::grabbedSizeSlider(stored > 0.0 ? stored : m_thumbSize).value;
    }
    const bool labels = m_hooks.defaults && m_hooks.defaults->boolForKey(labelsKey());
    if (m_view) {
        m_view->setLabelsShown(labels);
        m_view->setThumbSize(m_thumbSize);
    }
    if (m_slider) {
        const QSignalBlocker blocker(m_slider.data());
        m_slider->setValue(static_cast<int>(m_thumbSize));
    }
}

void VQSController::setThumbSize(double size) {
    const double held = GridRules::grabbedSizeSlider(size).value;
    m_thumbSize = held;
    if (m_view) {
        m_view->setThumbSize(held);
    }
    if (m_dependent) {
        m_dependent->setThumbSize(held);
    }
    if (m_hooks.defaults && !m_master && m_hooks.defaults->doubleForKey(thumbSizeKey()) != held) {
        m_hooks.defaults->setValue(thumbSizeKey(), held);
    }
}

void VQSController::increaseSize() { setThumbSize(m_thumbSize + kThumbSizeStep); }

void VQSController::decreaseSize() { setThumbSize(m_thumbSize - kThumbSizeStep); }

void VQSController::toggleVqsLabels() {
    if (m_hooks.defaults) {
        m_hooks.defaults->setValue(labelsKey(), !m_hooks.defaults->boolForKey(labelsKey()));
    }
}

void VQSController::grabMainWindowSizeSlider(QSlider* slider) {
    if (!slider) {
        return;
    }
    if (m_slider) {
        QObject::disconnect(m_sliderConnection);
    }
    m_slider = slider;
    const GridRules::SliderSetup setup = GridRules::grabbedSizeSlider(m_thumbSize);
    {
        const QSignalBlocker blocker(slider);
        slider->setRange(static_cast<int>(setup.minimum), static_cast<int>(setup.maximum));
        slider->setValue(static_cast<int>(setup.value));
    }
    m_sliderConnection = connect(slider, &QSlider::valueChanged, this, [this](int value) { setThumbSize(value); });
}

void VQSController::freeMainWindowSizeSlider(QSlider* slider, double currentTarget, double storedTimelineHeight) {
    if (m_slider) {
        QObject::disconnect(m_sliderConnection);
        m_slider = nullptr;
    }
    if (!slider) {
        return;
    }
    const GridRules::SliderSetup setup = GridRules::freedSizeSlider(currentTarget, storedTimelineHeight);
    const QSignalBlocker blocker(slider);
    slider->setRange(static_cast<int>(setup.minimum), static_cast<int>(setup.maximum));
    slider->setValue(static_cast<int>(setup.value));
}
