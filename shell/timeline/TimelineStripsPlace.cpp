#include "shell/timeline/TimelineStripsPlace.h"

#include "saving/StaticAlerts.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/sidebar/DroppedPathRouting.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/timeline/StripDragAndDrop.h"
#include "shell/timeline/StripMenuPresenter.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "filters/QuickSelectCommands.h"
#include "folders/FolderPalette.h"
#include "folders/import/ImportBookkeeping.h"
#include "media/MediaFolder.h"
#include "media/item/ItemQueries.h"
#include "media/thumbs/ThumbsController.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "previews/PreviewsBarController.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace {

QString stripsKey(const char* name) { return QString::fromLatin1(name); }

}   // namespace

TimelineStripsPlace::TimelineStripsPlace(Host& host) : m_host(host) {}

TimelineStripsPlace::~TimelineStripsPlace() = default;

void TimelineStripsPlace::setUp(MainWindow& window) {
    auto* place = new QWidget;
    place->setObjectName(stripsKey("timelinesPlace"));
    auto* layout = new QVBoxLayout(place);
    layout->setContentsMargins(0, 0, 0, 0);
    window.setView(MainWindow::Place::Timelines, place);
    m_place = place;
    attachViews();
}

void TimelineStripsPlace::fillViewContext(strip_view_input::ViewContext& context, MyTimeline& timeline) {
    context.defaults = &m_host.userDefaults();
    context.selectedFolder = [this] { return m_host.selectedFolder(); };
    context.isImporting = [this] { return m_host.importBookkeeping().isImporting() || m_host.isImporterRunning(); };
    context.folderColors = [this] { return FolderPalette::folderColors(m_host.userDefaults()); };
    context.requestThumbsCheck = [this] { m_host.thumbsController().checkThumbs(); };
    context.hasStaticAlert = [this](const MySinglePic& pic) { return m_host.staticAlerts().hasPicStaticAlert(pic); };
    context.keptTheKeyboard = [this] { keyboardPassedBetweenTimelines(); };
    // A double click on the main item, or Return: the thumb date view opens for the selection.
    context.changeDates = [this](MySinglePic*) { m_host.perform(CommandId::ChangeDates, 0); };
    // A double click on an item of another folder, or Return on the target: the item's folder is chosen in the
    // sidebar (the source is rebuilt for it), then the item.
    context.selectFolderOf = [this, &timeline](MySinglePic* pic, bool selectItem) {
        m_host.selectFolderOfPic(timeline, pic, selectItem);
    };
    // Only in the selected folder, while its items are changed one by one.
    context.selectLivePhotoComposition = [this](MySinglePic* pic, bool extending) {
        const MediaFolder* real = pic ? mediaItem::spSingleRealFolder(*pic) : nullptr;
        if (real && real->sfEditMode() == EditMode::SingleItem &&
            mediaItem::spSingleFolder(*pic) == m_host.selectedFolder() && !m_host.isAppBlocked()) {
            m_host.quickSelectCommands().selectLivePhotoComposition(pic, extending);
        }
    };
}

void TimelineStripsPlace::keyboardPassedBetweenTimelines() {
    if (m_host.timelinesController().visibleTimelines().size() < 2 || m_host.isAnyPrevOpening()) {
        return;
    }
    // The selection followed is the other timeline's now: the views follow it, and know that the selection itself
    // did not change.
    m_isKeyboardPassing = true;
    platform::NotificationCenter::main().post(MyTimelinesController::kChangedPicSelectionCurrentIndex);
    m_isKeyboardPassing = false;
}

void TimelineStripsPlace::attachViews() {
    if (!m_place) {
        return;
    }
    auto* layout = static_cast<QVBoxLayout*>(m_place->layout());
    MyTimelinesController& timelines = m_host.timelinesController();
    const std::vector<MyTimeline*> visible = timelines.visibleTimelines();
    for (size_t i = 0; i < m_views.size(); ++i) {
        MyTimeline* timeline = i < visible.size() ? visible[i] : nullptr;
        if (m_views[i] && (!timeline || timeline->view() != m_views[i])) {
            delete m_views[i]->scrollArea();   // takes the strip with it
            m_views[i] = nullptr;
        }
        if (timeline && !m_views[i]) {
            MyTimelineView::Context context;
            fillViewContext(context, *timeline);
            context.now = [this] { return m_host.now(); };
            context.isFullSourceEmpty = [this] { return m_host.timelinesController().source_full().empty(); };
            context.storedHeight = [this] {
                const double target = m_host.currentTimelineHeightTarget();
                return target > 0 ? target : m_host.userDefaults().doubleForKey(stripsKey("timelineHeight_STD"));
            };
            context.mainStripHeight = [this] {
                return m_views[0] ? static_cast<double>(m_views[0]->scrollArea()->viewport()->height()) : 0.0;
            };
            context.hasSecondTimeline = [this] { return m_host.timelinesController().visibleTimelines().size() > 1; };
            context.dateViewTimeline = [this]() -> const MyTimeline* {
                const ThumbDateView* dateView = m_host.thumbDateView();
                return dateView && dateView->isVisible() ? &m_host.timelinesController().timeline_previewOrigin()
                                                         : nullptr;
            };
            context.fileDropContext = [this] { return m_host.dropRouting().dropContext(); };
            context.openDroppedPaths = [this](const QStringList& paths, bool shelf) {
                return m_host.dropRouting().openDroppedPaths(paths, shelf);
            };
            // A right click: the item's menu, or the view options on empty strip.
            context.itemMenu = [this, timeline](MySinglePic* pic, bool livePreviewOn, QWidget* parent) {
                return strip_menu_presenter::menuFor(m_host.stripMenus(), *timeline, pic, livePreviewOn, parent);
            };
            context.livePreviewWanted = [this](Qt::KeyboardModifiers modifiers) {
                return MainWindowController::shouldUCLPreviewEnableFor(
                    modifiers, m_host.userDefaults().integerForKey(stripsKey("UCLPType")));
            };
            m_views[i] = new MyTimelineView(*timeline, std::move(context), m_place);
            layout->addWidget(m_views[i]->scrollArea(), 1);
            timeline->setView(m_views[i]);
        }
    }
    timelineHeightChanged();
    m_host.attachGridViews();
}

void TimelineStripsPlace::timelineHeightChanged() {
    for (MyTimelineView* strip : strips()) {
        strip->changedTimelineViewHeight();
    }
}

std::vector<MyTimelineView*> TimelineStripsPlace::strips() const {
    std::vector<MyTimelineView*> shown;
    for (MyTimelineView* strip : m_views) {
        if (strip) {
            shown.push_back(strip);
        }
    }
    return shown;
}

const KeyboardLiveMove* TimelineStripsPlace::liveMoveOf(const MyTimeline& timeline) const {
    for (const MyTimelineView* strip : strips()) {
        if (&strip->timeline() == &timeline) {
            return &strip->dragAndDrop().liveMove();
        }
    }
    return nullptr;
}

void TimelineStripsPlace::addOrRemoveSecond(SecondTimeline kind) {
    MyTimelinesController& timelines = m_host.timelinesController();
    if (timelines.isSplit()) {
        removeSecond();
        return;
    }
    if (timelines.addTimelineForMode(kind)) {
        attachViews();
        platform::NotificationCenter::main().post(MyTimelinesController::kChangedPicSelectionCurrentIndex);
    }
}

void TimelineStripsPlace::removeSecond() {
    // Its grid goes before the timeline it presents.
    m_host.detachSecondGrid();
    MyTimelinesController& timelines = m_host.timelinesController();
    if (MyTimeline* second = timelines.theTimelineView_2()) {
        second->setView(nullptr);
    }
    timelines.removeLastTimeline();
    attachViews();
    platform::NotificationCenter::main().post(MyTimelinesController::kChangedPicSelectionCurrentIndex);
}
