#include "shell/state/ShellStateViews.h"

#include "tracks/LOTController.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/grid/VQSController.h"
#include "media/AppHub.h"
#include "media/item/ItemThumbs.h"
#include "media/item/MySinglePic.h"
#include "media/thumbs/ThumbsController.h"
#include "codecs/ThumbImageCodec.h"
#include "platform/IndexSet.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "filters/FilterSourceController.h"
#include "filters/QuickSelections.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/info/MyPicInfoController.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/lists/SelectionListTableView.h"
#include "shell/map/MapPlaceController.h"
#include "shell/window/HubModeQueries.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"
#include "shell/window/frames/ScreenProvider.h"
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include "shell/window/frames/WindowFrameAutosave.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/quit/QuitDecision.h"
#include "shell/state/AppStateTray.h"
#include "shell/state/WorkingStateStore.h"
#include "state/StateInterfaceRestore.h"
#include "state/StateSaver.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QVariantList>
#include <QtWidgets/QScrollBar>

#include <algorithm>

namespace {

// The items in the order a state numbers them.
std::vector<MySinglePic*> fullSourceOf(ShellStateViews::Host& hub) {
    return StateSaver::fullSource(StateSaver::keptFolders(hub.theDataSource().droppedFolders()));
}

// The steps of a restore that the shell's views take: the main timeline's selection and scroll position, the jump
// markers, the random order, the thumbnail size and the tray's loaded state. Folder rows keep the neutral default.
class ShellRestoredInterface : public RestoredInterface {
public:
    ShellRestoredInterface(ShellStateViews::Host& hub, std::vector<MySinglePic*> source)
        : m_hub(hub), m_source(std::move(source)) {}

    [[nodiscard]] int64_t folderRowCount() const override {
        return int64_t(m_hub.theDataSource().droppedFolders().size());
    }
    // The stored rows are positions in the open-folders list.
    void selectFolderRows(const std::vector<int64_t>& rows) override {
        const std::vector<MySingleFolder*> open = m_hub.theDataSource().droppedFolders();
        std::vector<MySingleFolder*> folders;
        for (const int64_t row : rows) {
            folders.push_back(open[size_t(row)]);
        }
        m_hub.selectFoldersIfPossible(folders);
    }
    void setMainScroll(const StoredTimelineScroll& stored) override { m_scroll = stored; }
    void setRandomOrder(const std::vector<int64_t>& order) override {
        std::vector<MySinglePic*> random;
        random.reserve(order.size());
        for (const int64_t index : order) {
            random.push_back(m_source[size_t(index)]);
        }
        m_hub.timelinesController().setRandomSource(std::move(random));
    }
    void setThumbSizeMode(int64_t mode, bool emptyCachesOptionVisible) override {
        platform::UserDefaults& defaults = m_hub.userDefaults();
        const bool changed = defaults.integerForKey(QStringLiteral("cachedThumbSizeMode")) != mode;
        defaults.setValue(QStringLiteral("cachedThumbSizeMode"), QVariant::fromValue<qint64>(mode));
        if (changed) {
            m_hub.thumbsController().cachedThumbSizeModeChanged();
        }
        m_hub.setEmptyCachesOptionVisible(emptyCachesOptionVisible);
    }

    void setMainSelection(const std::vector<int64_t>& items, std::optional<int64_t> current) override {
        MyTimeline& main = m_hub.timelinesController().theTimelineView_1();
        if (current) {
            main.selectThumb(m_source[size_t(*current)]);
        }
        if (items.size() > 1) {
            PicSet set;
            for (const int64_t index : items) {
                set.insert(m_source[size_t(index)]);
            }
            main.multiSelectionReplaceAll(set);
        }
    }
    void setMarkers(const std::array<std::optional<int64_t>, 5>& markers) override {
        for (size_t i = 0; i < markers.size(); ++i) {
            if (markers[i]) {
                m_source[size_t(*markers[i])]->setMarker(int64_t(i) + 1);
            }
        }
    }
    void setTrayBookmarkAndChanges(const QVariant& data) override {
        m_hub.appStateTray().controller().setNewExpertBookmarkFromData(data);
    }
    void setUserDataCurrentState(const QVariantMap& data) override {
        if (!data.isEmpty()) {
            m_hub.appStateTray().controller().setUserDataCurrentState(data);
        } else if (AppStateTray* tray = m_hub.stateTray()) {
            tray->controller().setUserDataCurrentState({});
        }
    }
    void reopenThumbDateView(platform::OptionalDate date, int calUnit) override { m_dateViewEdit = {date, calUnit}; }
    void restoreShownMap(bool filterUIVisible, std::optional<double> selectionRadius) override {
        m_hub.userDefaults().setValue(QStringLiteral("mapFilter_UIVisible"), filterUIVisible);
        if (MapPlaceController* map = m_hub.mapPlace(); map && selectionRadius) {
            map->restoreSelectionRadius(*selectionRadius);
        }
    }

    void addSecondTimeline(bool shelf, const std::vector<int64_t>& shelfItems) override {
        MyTimelinesController& timelines = m_hub.timelinesController();
        if (timelines.isSplit()) {
            m_hub.addOrRemoveSecondTimeline(
                SecondTimeline::Mirror);   // the state's second timeline takes the place of the shown one
        }
        if (!shelf) {
            m_hub.addOrRemoveSecondTimeline(SecondTimeline::Mirror);
            return;
        }
        // The shelf's items leave the main timeline as a move of its selection does.
        MyTimeline& main = timelines.theTimelineView_1();
        PicSet moved;
        for (const int64_t index : shelfItems) {
            moved.insert(m_source[size_t(index)]);
        }
        main.selectThumb(m_source[size_t(shelfItems.front())]);
        if (moved.size() > 1) {
            main.multiSelectionReplaceAll(moved);
        }
        m_hub.addOrRemoveSecondTimeline(SecondTimeline::Shelf);
        if (MyTimeline* second = timelines.theTimelineView_2()) {
            timelines.addSelectionFrom(main, *second);
            second->clearSelectionForced();
        }
        main.clearSelectionForced();
    }
    void setSecondScroll(const StoredTimelineScroll& stored) override { m_secondScroll = stored; }
    void setSecondSelection(const std::vector<int64_t>& items, std::optional<int64_t> current, bool focused) override {
        MyTimelinesController& timelines = m_hub.timelinesController();
        MyTimeline* second = timelines.theTimelineView_2();
        if (!second) {
            return;
        }
        if (!current) {
            second->clearSelectionForced();
            return;
        }
        MySinglePic* pic = m_source[size_t(*current)];
        // The focused timeline's item is its main selection; the other's an item of another folder is its target.
        if (focused) {
            second->selectThumb(pic);
        } else {
            second->selectThumbOrTarget(pic);
        }
        if (items.size() > 1) {
            PicSet set;
            for (const int64_t index : items) {
                set.insert(m_source[size_t(index)]);
            }
            second->multiSelectionReplaceAll(set);
        }
        if (focused) {
            timelines.setLastFirstResp(second);
        }
    }

    // The strips scroll back once they show the restored items: to the stored position while the widths are
    // those they were stored with, else centred on the stored item. The thumb date view that was editing then
    // opens again over its item.
    void positionTimelines() {
        const std::vector<MyTimelineView*> strips = m_hub.timelineStrips();
        if (strips.size() > 1 && m_hub.timelinesController().theTimelineView_2()) {
            // The second strip is measured against the main strip's visible width.
            position(strips[1], m_secondScroll, m_hub.mainTimelineStrip(), {});
        }
        std::function<void()> reopen;
        if (m_dateViewEdit) {
            // Held by the strip, which the application outlives.
            reopen = [hub = &m_hub, edit = *m_dateViewEdit] { reopenDateView(*hub, edit); };
        }
        if (MyTimelineView* main = strips.empty() ? nullptr : m_hub.mainTimelineStrip()) {
            position(main, m_scroll, nullptr, std::move(reopen));
        } else if (reopen) {
            reopen();
        }
    }

private:
    struct DateViewEdit {
        platform::OptionalDate date;
        int calUnit = 0;
    };

    // The view opens for the preview-origin timeline's main item, not over a full-screen mode.
    static void reopenDateView(ShellStateViews::Host& hub, const DateViewEdit& edit) {
        if (!hub.timelinesController().timeline_previewOrigin().picSelection() ||
            HubModeQueries::isFspOrVqsFspInFront(hub.previewState())) {
            return;
        }
        hub.changeDates();
        if (ThumbDateView* view = hub.thumbDateView(); view && view->isVisible()) {
            view->resumeEdit(edit.date, edit.calUnit);
        }
    }

    void position(MyTimelineView* strip, const std::optional<StoredTimelineScroll>& scroll, MyTimelineView* reference,
                  std::function<void()> then) {
        if (!strip || (!scroll && !then)) {
            return;
        }
        if (!scroll) {
            strip->whenSourceArrives(std::move(then));
            return;
        }
        // The item may go before the strip gets its items (a folder reconnected, closed): it is held weakly.
        std::weak_ptr<MySinglePic> centerItem;
        if (scroll->centerIndex) {
            centerItem = m_source[size_t(*scroll->centerIndex)]->weak_from_this();
        }
        strip->whenSourceArrives([strip = QPointer<MyTimelineView>(strip),
                                  reference = QPointer<MyTimelineView>(reference), stored = *scroll, centerItem,
                                  then = std::move(then)] {
            if (!strip) {
                return;
            }
            const auto afterwards = qScopeGuard([&then] {
                if (then) {
                    then();
                }
            });
            const std::shared_ptr<MySinglePic> center = centerItem.lock();
            strip->layoutStrip();
            const QScrollArea* area = strip->scrollArea();
            const double viewWidth = (reference ? reference->scrollArea() : area)->viewport()->width();
            const std::optional<double> x = StateInterfaceRestore::scrollPosition(
                stored, strip->geometry().xtraScrollAreaWidth(), strip->width(), viewWidth);
            if (x) {
                area->horizontalScrollBar()->setValue(int(*x));
            } else if (const auto& shown = strip->timeline().source_filtered();
                       center && center->indexInSource_filtered() >= 0 &&
                       size_t(center->indexInSource_filtered()) < shown.size() &&
                       shown[size_t(center->indexInSource_filtered())] == center.get()) {
                strip->focusPic(center.get(), 0.0, false);
            }
        });
    }

    ShellStateViews::Host& m_hub;
    std::vector<MySinglePic*> m_source;
    std::optional<StoredTimelineScroll> m_scroll;
    std::optional<StoredTimelineScroll> m_secondScroll;
    std::optional<DateViewEdit> m_dateViewEdit;
};

}   // namespace

int ShellStateViews::popoverTypeAtSave() {
    if (const MyPicInfoController* info = m_hub.existingPicInfoController();
        info && (info->isBivActivated() || info->isHidden())) {
        return 1;
    }
    ThumbDateView* view = m_hub.thumbDateView();
    if (!view || !view->isVisible()) {
        return 0;
    }
    if (HoraVaneDatePicker* picker = view->picker()) {
        picker->model().rememberElementCalUnit();
    }
    return 2;
}

QVariantMap ShellStateViews::interfaceData(int popoverType) {
    m_previewRecordAtSave.clear();
    QVariantMap data{{QStringLiteral("isPicInfoPopoverShown"), popoverType == 1},
                     {QStringLiteral("isThumbDateViewActive"), popoverType == 2}};
    // The thumb date view's date being edited, and the element its own field had highlighted.
    qint64 calUnit = 0;
    QVariant tdvDate;
    if (const ThumbDateView* view = m_hub.thumbDateView(); view && popoverType == 2) {
        if (const HoraVaneDatePicker* picker = view->picker()) {
            if (const platform::OptionalDate date = picker->dateValue()) {
                tdvDate = QVariant::fromValue(*date);
            }
            calUnit = picker->model().rememberedElementCalUnit();
        } else {
            tdvDate = QVariant::fromValue(view->systemPickerDate());
        }
    }
    data.insert(QStringLiteral("tdvDate"), tdvDate);
    data.insert(QStringLiteral("tdvRememberedElementCalUnit"), calUnit);
    // The preview's random play on its own, for a state resumed while the preview is in front; none without it.
    data.insert(QStringLiteral("fspLocalRestoreSettings"), QVariant());
    // 1 once the map was made (it is made when it first shows).
    data.insert(QStringLiteral("locationWindowVisibilityState_8"),
                qint64(m_hub.mapPlace() && m_hub.mapPlace()->mapView() ? 1 : 0));
    data.insert(QStringLiteral("userDataCurrentState"),
                m_hub.stateTray() ? m_hub.stateTray()->controller().userDataCurrentState() : QVariantMap());
    if (const MainWindowController* controller = m_hub.mainWindowController()) {
        const MainNavigator& navigator = controller->navigator();
        const HubModeQueries::PreviewState state = m_hub.previewState();
        data.insert(QStringLiteral("stateAtQuitType"),
                    QVariant::fromValue<qint64>(
                        QuitDecision::stateAtQuitType(navigator.selectedSegmentTag(), HubModeQueries::isFSPFront(state),
                                                      HubModeQueries::isVqsFspModeFront(state))));
        data.insert(QStringLiteral("splitAtQuitType"),
                    QVariant::fromValue<qint64>(splitType::number(navigator.lastSplitType())));
        // The full-screen preview's playback and navigation while it (or the grid inside it) is in front.
        if (AppFullScreenPreview* preview = m_hub.existingFullScreenPreview();
            preview && HubModeQueries::isFspOrVqsFspInFront(state)) {
            const FspSettingsRecord settings = preview->controller().restoreSettings();
            m_previewRecordAtSave = settings.toRecord();
            data.insert(QStringLiteral("fspRestoreSettings"), m_previewRecordAtSave);
            QVariantMap local;
            if (settings.randomPlay != 0) {
                local.insert(QStringLiteral("randomPlay"), qint64(settings.randomPlay));
            }
            if (settings.randomPeekStartIndex) {
                local.insert(QStringLiteral("randomPeekStartIndex"), qint64(*settings.randomPeekStartIndex));
            }
            if (!local.isEmpty()) {
                data.insert(QStringLiteral("fspLocalRestoreSettings"), local);
            }
        }
    }
    // The selection list's columns, sort, sizes and options.
    if (const auto* list = m_hub.selectionListPlace()) {
        data.insert(QStringLiteral("selectionListPrefs"), list->statePrefs());
    } else {
        data.insert(QStringLiteral("selectionListPrefs"), m_hub.theDataSource().unusedSelectionListPrefs().toMap());
    }
    // The quick selections' selected rows with their locks, and the rows' expansion.
    if (MySidebarController* sidebar = m_hub.sidebarController()) {
        QuickSelections& quick = sidebar->quickSelections();
        data.insert(QStringLiteral("filterSelectionsAndLockState"), quick.filterSelectionsState());
        data.insert(QStringLiteral("filterExpandedState2"), quick.filterExpandedState());
        data.insert(QStringLiteral("isAnySidebarFilterActive"), quick.hasActiveFilterSelection());
    }
    // The filter editor's predicate (none: the empty one) and the search bar.
    if (const FilterSourceController* filters = m_hub.filterSourceController()) {
        const std::optional<Predicate>& source = filters->filter_sourcePredicate();
        if (source) {
            data.insert(QStringLiteral("filterPredicate"),
                        source->isCompound() ? source->toTree() : Predicate::andOf({*source}).toTree());
        }
    }
    if (!m_hub.currentSearchString().isEmpty()) {
        data.insert(QStringLiteral("searchString"), m_hub.currentSearchString());
    }
    data.insert(QStringLiteral("isSearchOpen"), m_hub.isSearchOpen());
    // The main timeline's selection and the jump markers, by the items' positions in the state's order.
    const std::vector<MySinglePic*> source = fullSourceOf(m_hub);
    QHash<const MySinglePic*, qint64> positions;
    for (size_t i = 0; i < source.size(); ++i) {
        positions.insert(source[i], qint64(i));
    }
    const MyTimeline& main = m_hub.timelinesController().theTimelineView_1();
    if (const auto it = positions.constFind(main.picSelection()); it != positions.constEnd()) {
        data.insert(QStringLiteral("picSelectionCurrentIndex"), QVariant::fromValue<qint64>(*it));
    }
    platform::IndexSet selected;
    for (const MySinglePic* pic : main.multiSelectionNEW()) {
        if (const auto it = positions.constFind(pic); it != positions.constEnd()) {
            selected.insert(uint64_t(*it));
        }
    }
    if (!selected.isEmpty()) {
        data.insert(QStringLiteral("selectedThumbsIndexSet"), QVariant::fromValue(selected));
    }
    QVariantList markers(5);
    for (size_t i = 0; i < source.size(); ++i) {
        const int64_t marker = source[i]->marker();
        if (marker >= 1 && marker <= 5) {
            markers[marker - 1] = QVariant::fromValue<qint64>(qint64(i));
        }
    }
    data.insert(QStringLiteral("markedPhotosToSave"), markers);
    // The sidebar's selection by positions in the open-folders list: the first member, and all of a compound one.
    const std::vector<MySingleFolder*> open = m_hub.theDataSource().droppedFolders();
    const std::vector<MySingleFolder*> selectedFolders = m_hub.selectedFolders();
    platform::IndexSet compound;
    qint64 first = -1;
    for (const MySingleFolder* folder : selectedFolders) {
        if (const auto it = std::find(open.begin(), open.end(), folder); it != open.end()) {
            const auto position = qint64(it - open.begin());
            first = first < 0 ? position : first;
            compound.insert(uint64_t(position));
        }
    }
    data.insert(QStringLiteral("selectedFolderIndex"), QVariant::fromValue<qint64>(first));
    data.insert(QStringLiteral("selectedCompoundFoldersIndexSet"),
                QVariant::fromValue(selectedFolders.size() > 1 ? compound : platform::IndexSet()));
    // The second timeline: a shelf with its items, or a mirror; its scroll limited by the main strip's view.
    QVariantList subTimelines;
    const MyTimelinesController& timelines = m_hub.timelinesController();
    const MyTimeline* second = timelines.theTimelineView_2();
    const std::vector<MyTimelineView*> strips = m_hub.timelineStrips();
    if (second) {
        QVariantMap sub{{QStringLiteral("subTLIsShelf"), second->isShelf()}};
        platform::IndexSet shelfItems;
        if (second->isShelf() && second->source_shelf_full()) {
            for (const MySinglePic* pic : *second->source_shelf_full()) {
                if (const auto it = positions.constFind(pic); it != positions.constEnd()) {
                    shelfItems.insert(uint64_t(*it));
                }
            }
        }
        sub.insert(QStringLiteral("subTLShelfSourceIndexSet"), QVariant::fromValue(shelfItems));
        const MySinglePic* current = second->picSelection();
        const auto at = current ? positions.constFind(current) : positions.constEnd();
        sub.insert(QStringLiteral("picSelectionCurrentIndex"),
                   QVariant::fromValue<qint64>(at != positions.constEnd() ? *at : -1));
        platform::IndexSet secondSelected;
        for (const MySinglePic* pic : second->multiSelectionNEW()) {
            if (const auto it = positions.constFind(pic); it != positions.constEnd()) {
                secondSelected.insert(uint64_t(*it));
            }
        }
        if (!secondSelected.isEmpty()) {
            sub.insert(QStringLiteral("selectedThumbsIndexSet"), QVariant::fromValue(secondSelected));
        }
        if (strips.size() > 1 && m_hub.mainTimelineStrip()) {
            const double complete = strips[1]->width();
            const double view = m_hub.mainTimelineStrip()->scrollArea()->viewport()->width();
            const double scroll = strips[1]->scrollArea()->horizontalScrollBar()->value();
            sub.insert(QStringLiteral("tlv_subCompleteWidth"), complete);
            sub.insert(QStringLiteral("tlvScrollPosition"),
                       scroll < 0.0 ? 0.0 : std::min(scroll, std::max(0.0, complete - view)));
        }
        subTimelines.append(sub);
    }
    data.insert(QStringLiteral("subTLs"), subTimelines);
    data.insert(QStringLiteral("indexOfFirstResponderedTL"),
                QVariant::fromValue<qint64>(second && &timelines.timeline_previewOrigin() == second ? 1 : 0));
    if (const MyTimelineView* strip = m_hub.mainTimelineStrip()) {
        const double complete = strip->width();
        const double view = strip->scrollArea()->viewport()->width();
        const double scroll = strip->scrollArea()->horizontalScrollBar()->value();
        data.insert(QStringLiteral("tlvViewWidth"), view);
        data.insert(QStringLiteral("tlvCompleteWidth"), complete);
        data.insert(QStringLiteral("tlvXtraScrollAreaWidth"), double(strip->geometry().xtraScrollAreaWidth()));
        data.insert(QStringLiteral("tlvScrollPosition"),
                    scroll < 0.0 ? 0.0 : std::min(scroll, std::max(0.0, complete - view)));
    }
    // The random order by the items' positions; left out without one.
    if (const auto& order = m_hub.timelinesController().source_full_random(); order && !order->empty()) {
        QVariantList indexes;
        for (const MySinglePic* pic : *order) {
            indexes.append(QVariant::fromValue<qint64>(positions.value(pic, -1)));
        }
        data.insert(QStringLiteral("randomIndexes"), indexes);
    }
    data.insert(QStringLiteral("cachedThumbSizeMode"),
                QVariant::fromValue<qint64>(m_hub.userDefaults().integerForKey(QStringLiteral("cachedThumbSizeMode"))));
    data.insert(QStringLiteral("isEmptyCachesOptionVisible"), m_hub.isEmptyCachesOptionVisible());
    if (const LOTController* tracks = m_hub.tracks()) {
        data.insert(QStringLiteral("importedTracks"), tracks->archivedTracks());
        if (!tracks->visibleTrackKey().isEmpty()) {
            data.insert(QStringLiteral("visibleTrackKey"), tracks->visibleTrackKey());
        }
    }
    // The map's camera, kept where there is something located to look at.
    if (const MapPlaceController* map = m_hub.mapPlace()) {
        const QVariant camera = map->stateCamera();
        const LOTController* tracks = m_hub.tracks();
        bool located = tracks && !tracks->allTracks().empty();
        for (const MySinglePic* pic : fullSourceOf(m_hub)) {
            located = located || pic->location().hasBundleLocation();
            if (located) {
                break;
            }
        }
        if (camera.isValid() && located) {
            data.insert(QStringLiteral("locationCamera"), camera);
        }
        if (map->selectionRadius() > 0.0) {
            data.insert(QStringLiteral("selectionRadius"), map->selectionRadius());
        }
        // The folders the map showed before the active one, by their place among the open folders.
        const std::vector<MySingleFolder*> open = m_hub.theDataSource().droppedFolders();
        QVariantList previous;
        for (const MediaFolder* folder : map->locationController().previousActiveFolders()) {
            const auto at = std::find_if(open.begin(), open.end(), [folder](const MySingleFolder* f) {
                return static_cast<const MediaFolder*>(f) == folder;
            });
            if (at != open.end()) {
                previous << QVariant::fromValue<qulonglong>(static_cast<qulonglong>(at - open.begin()));
            }
        }
        data.insert(QStringLiteral("locationPrevListIndexes"), previous);
        data.insert(QStringLiteral("locationOwnWindowVisible"), map->isInOwnWindow());
    }
    if (AppStateTray* tray = m_hub.stateTray()) {
        if (const QVariant loaded = tray->controller().bookmarkAndChangesData(); loaded.isValid()) {
            data.insert(QStringLiteral("trayExpertBookmarkAndChanges"), loaded);
        }
    }
    return data;
}

namespace {
const QString kSavedFrameKey = QStringLiteral("mainWindowStringWithSavedFrame");
const QString kScreenTopLeftKey = QStringLiteral("mainWindowScreenTopLeft");
}   // namespace

QVariantMap ShellStateViews::windowData() {
    const MapPlaceController* map = m_hub.mapPlace();
    QVariantMap data{{QStringLiteral("wasMapActive"), map && map->isMapActive()}};
    // The frame as the window keeps it in the settings (outside full screen).
    if (MainWindowController* window = m_hub.mainWindowController()) {
        window->saveFrame();
        const QString name = MainWindowController::kFrameAutosaveName;
        const platform::UserDefaults& defaults = m_hub.userDefaults();
        const QString frame = defaults.stringForKey(WindowFrameAutosave::frameKey(name));
        if (!frame.isEmpty()) {
            data.insert(kSavedFrameKey, frame);
            data.insert(kScreenTopLeftKey, defaults.stringForKey(WindowFrameAutosave::topLeftKey(name)));
        }
    }
    // What was in front: the full-screen preview's settings while it (or the grid inside it) is, else the kind of
    // view. Kept with the state, not applied on restoring.
    const HubModeQueries::PreviewState state = m_hub.previewState();
    AppFullScreenPreview* preview = m_hub.existingFullScreenPreview();
    if (preview && HubModeQueries::isFspOrVqsFspInFront(state)) {
        data.insert(QStringLiteral("FSPState"), !m_previewRecordAtSave.isEmpty()
                                                    ? m_previewRecordAtSave
                                                    : preview->controller().restoreSettings().toRecord());
        m_previewRecordAtSave.clear();
    } else {
        const auto* list = m_hub.selectionListPlace();
        const VQSController* grid = m_hub.vqsController();
        data.insert(QStringLiteral("UIState"),
                    QVariant::fromValue<qint64>(QuitDecision::uiStateType(
                        HubModeQueries::isAnyPrevOpening(state), grid ? grid->splitType() : SplitType::None,
                        list && list->isListVisible(), m_hub.isMapVisible())));
    }
    return data;
}

void ShellStateViews::applyWindowData(const QVariantMap& data) {
    MainWindowController* window = m_hub.mainWindowController();
    const QString frame = data.value(kSavedFrameKey).toString();
    if (window && !frame.isEmpty()) {
        // The package's frame becomes the window's kept frame; the window takes it now unless it fills the screen
        // (then leaving full screen brings it back).
        const QString name = MainWindowController::kFrameAutosaveName;
        platform::UserDefaults& defaults = m_hub.userDefaults();
        defaults.setValue(WindowFrameAutosave::frameKey(name), frame);
        const QString topLeft = data.value(kScreenTopLeftKey).toString();
        if (topLeft.isEmpty()) {
            defaults.removeValue(WindowFrameAutosave::topLeftKey(name));
        } else {
            defaults.setValue(WindowFrameAutosave::topLeftKey(name), topLeft);
        }
        MainWindow* main = window->mainWindow();
        if (main && !main->isFullScreen()) {
            WindowFrameAutosave(defaults, QtScreenProvider()).restoreWidget(name, *main);
        } else if (const QScreen* primary = QGuiApplication::primaryScreen(); main && primary) {
            // In full screen the frame is the one leaving it goes back to (not the frame the window had before).
            const QtScreenProvider screens;
            if (const std::optional<QRectF> stored = WindowFrameAutosave(defaults, screens).restoredFrame(name)) {
                const QRectF placed = QtScreenProvider::fromStored(*stored, primary->geometry());
                const QScreen* screen = QGuiApplication::screenAt(placed.center().toPoint());
                m_hub.setLeaveFullscreenRestoredFrame(placed, QRectF((screen ? screen : primary)->availableGeometry()));
            }
        }
    }
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    center.post(notifications::kMainWindowZoomed);
    center.post(notifications::kPreviewTypeChanged);
}

void ShellStateViews::restoreBegins() {
    if (FilterSourceController* filters = m_hub.filterSourceController()) {
        filters->clearFiltersForRestore();
    }
}

void ShellStateViews::applyInterfaceData(const QVariantMap& data) {
    if (auto* list = m_hub.selectionListPlace()) {
        list->restoreStatePrefs(data.value(QStringLiteral("selectionListPrefs")).toMap());
    }
    if (LOTController* tracks = m_hub.tracks()) {
        tracks->restoreArchivedTracks(data.value(QStringLiteral("importedTracks")).toList());
        tracks->setVisibleTrackKey(data.value(QStringLiteral("visibleTrackKey")).toString());
    }
    if (MapPlaceController* map = m_hub.mapPlace()) {
        const std::vector<MySingleFolder*> open = m_hub.theDataSource().droppedFolders();
        std::vector<MediaFolder*> previous;
        for (const QVariant& index : data.value(QStringLiteral("locationPrevListIndexes")).toList()) {
            bool ok = false;
            const qulonglong i = index.toULongLong(&ok);
            if (ok && i < open.size()) {
                previous.push_back(open[static_cast<size_t>(i)]);
            }
        }
        map->locationController().setPreviousActiveFolders(std::move(previous));
        // The map in its own window comes back there, once the restore has put back the items and their locations
        // (its pins are built from them as it opens).
        if (data.value(QStringLiteral("locationOwnWindowVisible")).toBool()) {
            const auto open = [map = QPointer<MapPlaceController>(map)] {
                if (map) {
                    map->openWindow();
                }
            };
            if (WorkingStateStore* store = m_hub.stateStore()) {
                store->whenRestored(open);
            } else {
                open();
            }
        }
    }
    // The filters as they were: the settings the quick selections are shaped by first, then the quick selections
    // (the restored media join the value sets first), then the editor's predicate, applied.
    platform::UserDefaults& defaults = m_hub.userDefaults();
    StateInterfaceRestore::FilterContext filterContext;
    filterContext.extendedFilterAvailable = FilterSourceController::isExtendedFilterAvailableIn(defaults);
    filterContext.ignoreWindowData = defaults.boolForKey(QStringLiteral("stateTrayIgnoreWindowData"));
    filterContext.fromTray = m_hub.stateTray() && m_hub.stateTray()->controller().isStateChangingInProgress();
    const RestoredFilters restoredFilters = StateInterfaceRestore::filtersOf(data, filterContext);
    const std::pair<const char*, std::optional<int64_t>> filterSettings[] = {
        {"ratingFilterSelectedOption", restoredFilters.ratingOption},
        {"folderDisplayType", restoredFilters.folderDisplayType},
        {"camLensDisplayType", restoredFilters.camLensDisplayType}};
    for (const auto& [key, value] : filterSettings) {
        if (value) {
            defaults.setValue(QLatin1StringView(key), QVariant::fromValue<qint64>(*value));
        }
    }
    if (MySidebarController* sidebar = m_hub.sidebarController(); sidebar && restoredFilters.rebuildQuickSelections) {
        sidebar->registerMediaOf(m_hub.theDataSource().droppedFolders());
        sidebar->quickSelections().rebuildFilterSelectionsState(
            data.value(QStringLiteral("filterSelectionsAndLockState")).toMap(),
            data.value(QStringLiteral("filterExpandedState2")).toMap());
    }
    // The editor's predicate is read again strictly (one that does not parse counts as none).
    if (FilterSourceController* filters = m_hub.filterSourceController(); filters && restoredFilters.restorePredicate) {
        filters->restoreStoredFilter(Predicate::fromTree(restoredFilters.predicate), restoredFilters.combined);
    }
    if (const QVariant search = data.value(QStringLiteral("searchString")); search.typeId() == QMetaType::QString) {
        m_hub.setCurrentSearchString(search.toString());
    }
    if (data.value(QStringLiteral("isSearchOpen")).toBool() && !m_hub.isSearchOpen()) {
        m_hub.openSearch();
    }
    ShellRestoredInterface views(m_hub, fullSourceOf(m_hub));
    StateInterfaceRestore::Context context;
    context.itemCount = int64_t(fullSourceOf(m_hub).size());
    context.fromTray = m_hub.stateTray() && m_hub.stateTray()->controller().isStateChangingInProgress();
    StateInterfaceRestore::apply(data, context, views);
    restoreNavigation(data);
    // The strips are positioned in the layout the state had.
    views.positionTimelines();
    // The map's camera last: showing the map again in the state's navigation would re-centre it on the main item.
    if (MapPlaceController* map = m_hub.mapPlace()) {
        map->restoreStateCamera(data.value(QStringLiteral("locationCamera")));
    }
}

void ShellStateViews::restoreNavigation(const QVariantMap& data) {
    const QVariant stateAtQuit = data.value(QStringLiteral("stateAtQuitType"));
    if (stateAtQuit.typeId() != QMetaType::LongLong) {
        return;
    }
    // Only navigations the window has: tags 1 to 7, the split types 0, 1, 3 and 5.
    const int64_t tag = QuitDecision::decodeStateAtQuit(stateAtQuit.toLongLong()).tag;
    const QVariant split = data.value(QStringLiteral("splitAtQuitType"));
    const int64_t splitNumber = split.typeId() == QMetaType::LongLong ? split.toLongLong() : 0;
    if (tag < 1 || tag > 7 || !splitType::isKnownNumber(splitNumber)) {
        return;
    }
    m_hub.restoreNavigation(stateAtQuit.toLongLong(), splitType::fromNumber(splitNumber));
    // A state saved with the full-screen preview in front opens it again, with the grid inside when that showed.
    const QuitDecision::QuitNavigation navigation = QuitDecision::decodeStateAtQuit(stateAtQuit.toLongLong());
    if (navigation.fullScreenPreviewFront || navigation.gridFullScreenFront) {
        if (AppFullScreenPreview* preview = m_hub.fullScreenPreview()) {
            // The random play the preview had when the state was stored comes back with it, also from a state
            // that kept it on its own.
            QVariantMap settings = data.value(QStringLiteral("fspRestoreSettings")).toMap();
            const QVariantMap local = data.value(QStringLiteral("fspLocalRestoreSettings")).toMap();
            for (const QString& key : {QStringLiteral("randomPlay"), QStringLiteral("randomPeekStartIndex")}) {
                if (local.contains(key)) {
                    settings.insert(key, local.value(key));
                }
            }
            // The preview opens once the restore no longer blocks the interface.
            const bool withGrid = navigation.gridFullScreenFront;
            const auto reopen = [preview = QPointer<AppFullScreenPreview>(preview), settings, withGrid] {
                if (preview) {
                    preview->reopenAfterRestore(settings, withGrid);
                }
            };
            if (WorkingStateStore* store = m_hub.stateStore()) {
                store->whenRestored(reopen);
            } else {
                reopen();
            }
        }
    }
}

MySinglePic* ShellStateViews::previewItem() {
    MyTimelinesController& timelines = m_hub.timelinesController();
    const ThumbsController& thumbs = m_hub.thumbsController();
    // A picture shows the item: not the placeholder of an item without one, and not a blank of one colour (a file
    // stripped of its image keeps a white square; the thumbnail of the next shown item says more of the state).
    const auto hasPicture = [&thumbs](const MySinglePic& pic) {
        const QImage image = pic.thumbs().currentSizeImage();
        return !image.isNull() && !thumbs.isUnsupportedThumb(image) && !ThumbImageCodec::isOfOneColour(image);
    };
    const auto fromTimeline = [&](const MyTimeline& timeline) -> MySinglePic* {
        if (MySinglePic* target = timeline.targetOrPicSelection(); target && hasPicture(*target)) {
            return target;
        }
        // Only items whose thumbnails are made already: asking the others would queue every one of them.
        for (MySinglePic* pic : timeline.sortedVisibleThumbsFromSelectedFolder()) {
            if (pic->thumbs().thumbCacheEntry() && hasPicture(*pic)) {
                return pic;
            }
        }
        return timeline.source_filtered().empty() ? nullptr : timeline.source_filtered().front();
    };
    const MyTimeline& origin = timelines.timeline_previewOrigin();
    if (MySinglePic* pic = fromTimeline(origin)) {
        return pic;
    }
    const MyTimeline* other = timelines.theOtherTimeline(origin);
    // None: the state controller takes the state's first item.
    return other ? fromTimeline(*other) : nullptr;
}
