#include "shell/menus/MenuValidation.h"

#include "shell/menus/FilterMenuRules.h"

#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/datetime/ThumbDateView.h"
#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/lists/SelectionListPlace.h"
#include "shell/map/MapPlaceController.h"
#include "shell/sidebar/OpenFoldersInfo.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/navigation/MainNavigation.h"
#include "shell/window/navigation/MainNavigator.h"
#include "shell/window/MainWindow.h"
#include "shell/window/MainWindowController.h"

#include "datetime/DateClipboard.h"
#include "shell/sidebar/FolderImporter.h"
#include "folders/MySingleFolder.h"
#include "fullscreen/FullScreenPreviewController.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "shell/lists/SelectionListTableView.h"
#include "lists/MySelectionListController.h"
#include "map/placing/LocationPlacing.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/FileState.h"
#include "media/item/ItemInPlaceSave.h"
#include "media/item/ItemVerification.h"
#include "media/item/ItemChangeStates.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDateTimeEdit>

#include <algorithm>

MenuValidation::MenuValidation(Host& host) : m_host(host) {}

MenuValidation::~MenuValidation() = default;

MenuItemValidation MenuValidation::validate(const MenuItemInfo& item) const {
    // The filter menu's items follow the filter controller's rules alone.
    if (filter_menu::isFilterMenuCommand(item.command())) {
        filter_menu::Facts facts;
        facts.isAppBlocked = isBlocked();
        facts.isWindowOrKeyBlocked = isWindowOrKeyBlocked();
        facts.isFilterWindowKey = m_host.isFilterWindowKey();
        facts.isAnyPrevOpening = HubModeQueries::isAnyPrevOpening(m_host.previewState());
        facts.canDisableQuickSelections = m_host.canDisableQuickSelections();
        return *filter_menu::validate(item, facts);
    }
    if (MainWindowController* windowController = m_host.mainWindowController()) {
        if (auto own = windowController->validateMenuItem(item)) {
            return *own;
        }
        const HubModeQueries::PreviewState state = m_host.previewState();
        MainNavigation::NavigationMenuState navigation;
        navigation.selectedSegmentTag = windowController->navigator().selectedSegmentTag();
        navigation.splitType = windowController->navigator().lastSplitType();
        navigation.isAppBlocked = isBlocked();
        navigation.isAnyPrevOpening = HubModeQueries::isAnyPrevOpening(state);
        navigation.isVqsSelectionModeVisible = HubModeQueries::isVqsSelectionModeVisible(state);
        navigation.timelinesCount = static_cast<int64_t>(m_host.timelinesController().visibleTimelines().size());
        navigation.isFspOrVqsFspInFront = HubModeQueries::isFspOrVqsFspInFront(state);
        navigation.splitsHorizontally = m_host.doesSplitHorizontal();
        MainWindow* window = m_host.mainWindow();
        navigation.isMainContentGridSuperview = window && window->currentPage() == MainWindow::Page::GridArea;
        if (auto result = MainNavigation::validateNavigationItem(item, navigation)) {
            return *result;
        }
    }
    if (ThumbDateView* dateView = m_host.thumbDateView()) {
        if (auto own = dateView->validateMenuItem(item)) {
            return *own;
        }
    }
    // The list's own window with the keyboard: its size commands step its rows' size, as far as the sizes go.
    if (const std::optional<CommandId> size = item.command();
        size == CommandId::IncreaseSize || size == CommandId::DecreaseSize) {
        if (SelectionListPlace* list = m_host.selectionListPlace(); list && list->isPanelActive()) {
            MenuItemValidation result;
            result.enabled = list->controller().canStepSize(size == CommandId::IncreaseSize);
            return result;
        }
        // The map in front of no preview: its zoom.
        if (const MapPlaceController* map = m_host.mapPlace();
            map && map->isMapActive() && !HubModeQueries::isFspOrVqsFspInFront(m_host.previewState())) {
            return MenuItemValidation{!isBlocked(), {}, {}, {}, {}};
        }
    }
    // Showing the list in its own window is the list's own command: the rules of the hub (the grid in front, a
    // preview opening) do not reach it, and it works wherever the list is, in the main window too.
    if (item.command() == CommandId::OpenSelectionListWindow) {
        MenuItemValidation result;
        result.enabled = m_host.selectionListPlace() != nullptr;
        return result;
    }
    if (auto own = AppFullScreenPreview::validateMenuItem(m_host.existingFullScreenPreview(), item)) {
        return *own;
    }
    if (MapPlaceController* map = m_host.mapPlace()) {
        if (auto own = map->validateMenuItem(item)) {
            return *own;
        }
    }
    const std::optional<CommandId> command = item.command();
    // The File menu's folder items follow the folder menus' rules.
    if (command == CommandId::RevealFolder || command == CommandId::ReconnectSelectedFolder) {
        if (const auto state = sidebar::validateFolderItem(
                sidebar::MenuItemModel::item(static_cast<int>(item.tag), QString(), command),
                m_host.folderItemContext())) {
            MenuItemValidation result;
            result.enabled = state->enabled;
            return result;
        }
    }
    if (command == CommandId::Undo) {
        return {!isBlocked() && m_host.undoManager().canUndo(), {}, QStringLiteral("menu_undo"), {}, {}};
    }
    if (command == CommandId::Redo) {
        return {!isBlocked() && m_host.undoManager().canRedo(), {}, QStringLiteral("menu_redo"), {}, {}};
    }
    if (command == CommandId::ToggleFullScreen) {
        return {m_host.activeSidebarAnimType() == SplitLayout::AnimKind::None, {}, {}, {}, {}};
    }
    if (command == CommandId::PerformMiniaturize || command == CommandId::PerformClose ||
        command == CommandId::OrderFrontStandardAboutPanel) {
        return {};
    }
    if (auto viewItem = view_menu::validate(item, viewMenuViews(), viewMenuSettings())) {
        return *viewItem;
    }
    if (m_inPass && !m_passContext) {
        m_passContext = std::make_unique<MenuValidationContext>(context());
    }
    MenuItemValidation result = m_passContext ? AppMenuValidator::validate(item, *m_passContext)
                                              : AppMenuValidator::validate(item, context(item.action));
    // The marker items name their marker.
    if (command == CommandId::MarkPhoto && result.titleKey) {
        result.titleText = platform::localized(*result.titleKey) + QLatin1Char(' ') + QString::number(item.tag);
        result.titleKey.reset();
    }
    // Commands of subsystems that are not part of this build stay off.
    if (!command || !m_host.hasCommand(*command)) {
        result.enabled = false;
    }
    return result;
}

void MenuValidation::inOnePass(const std::function<void()>& validate) const {
    const bool outermost = !m_inPass;
    m_inPass = true;
    validate();
    if (outermost) {
        m_inPass = false;
        m_passContext.reset();
    }
}

view_menu::Settings MenuValidation::viewMenuSettings() const {
    view_menu::Settings settings;
    platform::UserDefaults& defaults = m_host.userDefaults();
    settings.integerForKey = [&defaults](const QString& name) { return defaults.integerForKey(name); };
    settings.store = [&defaults](const QString& name, qint64 value) { defaults.setValue(name, value); };
    settings.storeBool = [&defaults](const QString& name, bool value) { defaults.setValue(name, value); };
    return settings;
}

view_menu::Views MenuValidation::viewMenuViews() const {
    const HubModeQueries::PreviewState state = m_host.previewState();
    view_menu::Views views;
    views.isAppBlocked = isBlocked();
    views.isAnyPrevOpening = HubModeQueries::isAnyPrevOpening(state);
    views.isVqsSelectionModeFront = HubModeQueries::isVqsSelectionModeFront(state);
    MainWindow* window = m_host.mainWindow();
    views.isFullscreen = window && window->isFullScreen();
    views.isFspOrVqsFspInFront = HubModeQueries::isFspOrVqsFspInFront(state);
    views.isVqsFspModeFront = HubModeQueries::isVqsFspModeFront(state);
    views.isBivVisible = m_host.isBivVisible();
    if (const VQSController* grid = m_host.grid()) {
        views.gridInfoSizeKey = grid->infoSizeKey();
    }
    return views;
}

QString MenuValidation::infoSizeMenuTitleKey() const {
    platform::UserDefaults& defaults = m_host.userDefaults();
    return view_menu::infoSizeMenuTitleKey(viewMenuViews(),
                                           defaults.boolForKey(QStringLiteral("vqsSelectionArePreviewsVisible")),
                                           defaults.integerForKey(QStringLiteral("vqsPreviewBarPosition")));
}

MenuValidationContext MenuValidation::context(const QString& forAction) const {
    MenuValidationContext c;
    c.isAppBlocked = isBlocked();
    c.isStandardBlocked = m_host.isStandardBlocked();
    c.currentSearchStringNN = m_host.currentSearchString();
    const HubModeQueries::PreviewState state = m_host.previewState();
    c.isAnyPrevOpening = HubModeQueries::isAnyPrevOpening(state);
    c.isVqsSelectionModeFront = HubModeQueries::isVqsSelectionModeFront(state);
    c.isVqsSelectionModeVisible = HubModeQueries::isVqsSelectionModeVisible(state);
    c.isFspOrVqsFspInFront = HubModeQueries::isFspOrVqsFspInFront(state);
    c.isVqsFspModeFront = HubModeQueries::isVqsFspModeFront(state);
    c.isFSPFront = HubModeQueries::isFSPFront(state);
    AppFullScreenPreview* preview = m_host.existingFullScreenPreview();
    c.fspShouldReOpenOrReClose =
        preview && (preview->controller().toggle().shouldReOpen() || preview->controller().toggle().shouldReClose());
    c.splitType = state.splitType;
    // The map's commands (zoom, spreading the selection) work wherever the map shows, in its own window too.
    c.isMapVisible = m_host.isMapShown();
    c.isMapOpenOnMain = m_host.isMapVisible();
    SelectionListPlace* list = m_host.selectionListPlace();
    if (list) {
        c.isListOpenOnMain = list->isOpenInMainWindow();
        c.isListActive = m_host.isListActive();
        c.listIsShowFspPossible = list->controller().isShowFspPossible();
    }
    ThumbDateView* dateView = m_host.thumbDateView();
    if (MapPlaceController* mapPlace = m_host.mapPlace()) {
        const MyLocationController& map = mapPlace->locationController();
        c.isMapActive = mapPlace->isMapActive();
        c.mapHasImagesWithGPSOrSearchResult = map.hasImagesWithGPSOrSearchResult();
        c.mapActiveFolderAnnotationsNotEmpty = map.activeFolderPinCount() > 0;
        // The filtered active-folder pins and the selected ones the filter keeps.
        const std::optional<std::vector<const MapPin*>> filtered = map.filteredAnnotations();
        c.mapFilteredAnnotationsNotEmpty =
            filtered ? std::any_of(filtered->begin(), filtered->end(),
                                   [&map](const MapPin* pin) { return map.isActiveFolderPin(pin); })
                     : c.mapActiveFolderAnnotationsNotEmpty;
        c.mapTopViewIsMovingPossible = map.isMovingPossible();
        c.mapIsRealignSelectionPossible = map.isRealignSelectionPossible();
        c.mapIsRepositionSelectionBatchesPossible = map.isRepositionSelectionBatchesPossible();
        c.isPastingLocationPossible = c.isMapActive && map.isMovingPossible() && !(dateView && dateView->isVisible());
    }
    c.tracksPickerSet = m_host.isTracksPickerSet();
    // A date field in focus, and the thumb date view in front: copy and paste work on them.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<HoraVaneDatePicker*>(w) || qobject_cast<QDateTimeEdit*>(w)) {
            c.isDateControlFirstResponder = true;
            break;
        }
    }
    c.isTdvVisibleAndOnTheKeyWindow = dateView && dateView->isVisible() && dateView->isActiveWindow();
    if (forAction.isEmpty() || forAction.startsWith(QLatin1String("paste"))) {
        if (const QMimeData* pasted = QGuiApplication::clipboard()->mimeData()) {
            c.hasPasteDate = DateClipboard::decodeDate(pasted->data(DateClipboard::kDateType)).has_value();
            c.hasPasteLocation =
                DateClipboard::decodeLocation(pasted->data(DateClipboard::kLocationType)).has_value() ||
                mapplacing::seemsCoordinates(pasted->text());
        }
    }
    MainWindow* window = m_host.mainWindow();
    c.isMainWindowVisible = window && window->isVisible();
    c.isWindowBlocked = !(window && window->isActiveWindow());
    c.isWindowOrKeyBlocked = isWindowOrKeyBlocked();
    FolderImporter* importer = m_host.folderImporter();
    c.isAddingImportPossible = importer != nullptr;
    c.foldersInImportCount = importer && importer->isImporting() ? 1 : 0;
    c.sortLPsByMov = m_host.sortLPsByMov();
    c.tempHiddenPicInfosAtIndex = m_host.tempHiddenPicInfosAtIndex();
    const info_popover::States popovers = m_host.popoverStates();
    c.isBivActivated = popovers.isBivActivated;
    c.isBivVisible = popovers.isBivVisible;
    c.isBivGuest = popovers.isBivGuest;
    c.willBivBeGuest = popovers.willBivBeGuest;
    c.isTdvActivated = popovers.isTdvActivated;
    c.isTdvVisible = popovers.isTdvVisible;
    if (OpenFoldersInfo* open = m_host.openFolders()) {
        const std::vector<OpenFoldersInfo::Folder> folders = open->openFolders();
        c.openFoldersCount = static_cast<int64_t>(folders.size());
        for (const OpenFoldersInfo::Folder& folder : folders) {
            c.anyFolderUnsavedAndConnected =
                c.anyFolderUnsavedAndConnected || (folder.isUnsaved && !folder.isDisconnected);
            c.anyFolderWithMediaConnected =
                c.anyFolderWithMediaConnected || (folder.mediaCount > 0 && !folder.isDisconnected);
            c.anyFolderSaveableEvenWithout = c.anyFolderWithMediaConnected;
        }
    }
    const platform::UserDefaults* defaults = &m_host.userDefaults();
    c.integerDefault = [defaults](const QString& name) { return defaults->integerForKey(name); };
    // The timelines and the preview origin's selection.
    const MyTimelinesController& timelines = m_host.timelinesController();
    c.secondTimeline = timelines.isShelfed()    ? MenuValidationContext::SecondTimeline::Shelf
                       : timelines.isMirrored() ? MenuValidationContext::SecondTimeline::Mirror
                                                : MenuValidationContext::SecondTimeline::None;
    const MyTimeline& origin = timelines.timeline_previewOrigin();
    c.previewOriginIsShelf = origin.isShelf();
    c.timelinesCount = timelines.isSplit() ? 2 : 1;
    c.selectionsMode = timelines.selectionsMode();
    c.sourceFilteredNotEmpty = !origin.source_filtered().empty();
    MediaFolder* selectedFolder = m_host.selectedFolder();
    if (MySinglePic* pic = origin.picSelection()) {
        c.hasPic = true;
        c.picIndex = mediaItem::indexInSource_filtered(*pic);
        c.multiCount = static_cast<int64_t>(origin.multiSelectionNEW().size());
        c.selCount = std::max<int64_t>(1, c.multiCount);
        c.picFolderIsSelected = mediaItem::spSingleFolder(*pic) == selectedFolder;
        // The date view opens for the main item unless its folder ignores the files' metadata, and not while a
        // table other than the selection list's has the keys.
        const auto* table = qobject_cast<const QAbstractItemView*>(QApplication::focusWidget());
        c.isTdvPossible = !(mediaItem::spSingleFolder(*pic) && mediaItem::spSingleFolder(*pic)->isEXIFIgnored()) &&
                          (!table || (list && table == list->table()));
        c.picFolderEditMode =
            mediaItem::spSingleFolder(*pic) ? mediaItem::spSingleFolder(*pic)->sfEditMode() : EditMode::None;
        c.picRealFolderEditMode =
            mediaItem::spSingleRealFolder(*pic) ? mediaItem::spSingleRealFolder(*pic)->sfEditMode() : EditMode::None;
        c.picIsKeeper = mediaItem::isKeeper(*pic);
        c.picIsRejected = mediaItem::isRejected(*pic);
        c.picHasBundleDependent = mediaItem::bundleDependentImage(*pic) != nullptr;
        c.picHasSinglePicModeDate = mediaItem::dates(*pic).singlePicModeDate().has_value();
        c.picHasGroupLocationChange = mediaItem::changeStates(*pic).hasGroupLocationChangeExcludingTrackLink();
        c.picIsBundleLocationEditable = mediaItem::isBundleLocationEditable(*pic);
        // A movie whose chapters were not read yet may have positions: the export reads them first.
        const auto mayHavePositions = [](const MySinglePic& p) {
            return !mediaItem::movPositions(p).isEmpty() ||
                   (mediaItem::isMovie(p) && !mediaItem::didTryToLoadChapters(p));
        };
        c.picHasMovPositions = mayHavePositions(*pic);
        for (MySinglePic* selected : origin.sortedAllSelectedThumbsArray()) {
            c.anySelLocationEditable = c.anySelLocationEditable || mediaItem::isBundleLocationEditable(*selected);
            c.anySelHasBundleDependent =
                c.anySelHasBundleDependent || mediaItem::bundleDependentImage(*selected) != nullptr;
            c.anySelHasMovPositions = c.anySelHasMovPositions || mayHavePositions(*selected);
            c.anySelUnsaved = c.anySelUnsaved || mediaItem::changeStates(*selected).isUnsavedOrGroupHarmonized();
            c.anySelHasSinglePicModeDate =
                c.anySelHasSinglePicModeDate || mediaItem::dates(*selected).singlePicModeDate().has_value();
            c.anySelHasGroupLocationChange =
                c.anySelHasGroupLocationChange ||
                mediaItem::changeStates(*selected).hasGroupLocationChangeExcludingTrackLink();
            c.anySelShouldAddExifDateTimeTags = c.anySelShouldAddExifDateTimeTags ||
                                                mediaItem::inPlaceSave(*selected).shouldBundleAddExifDateTimeTags();
            c.anySelExifDateTimeTagsAddable =
                c.anySelExifDateTimeTagsAddable || mediaItem::inPlaceSave(*selected).areBundleExifDateTimeTagsAddable();
        }
        c.anyMultiHasBundleDependent = c.anySelHasBundleDependent;
        // Nothing to trash or move when the item's folder is gone, or every file of the selection is missing.
        const auto missing = [](const MySinglePic* item) {
            return mediaItem::verification(*item).bundleUnchangedState() == FileState::Missing;
        };
        const auto& multi = origin.multiSelectionNEW();
        if (mediaItem::spSingleFolder(*pic) && mediaItem::spSingleFolder(*pic)->isDisconnected()) {
            c.areCurrentSelectionFilesFullyMissing = true;
        } else if (multi.empty()) {
            c.areCurrentSelectionFilesFullyMissing = missing(pic);
        } else {
            c.areCurrentSelectionFilesFullyMissing = std::all_of(multi.begin(), multi.end(), missing);
        }
    }
    c.markerSlotState = m_host.markerSlotStates(origin.picSelection());
    c.isMarkedPhotoSelectable = [this](int64_t n) { return m_host.isMarkedPhotoSelectable(n); };
    c.isTrashingInProgress = m_host.isTrashingInProgress();
    c.hasSelectedFolderRow = m_host.hasSelectedFolderRow();
    if (selectedFolder) {
        c.hasSelectedFolder = true;
        c.folderIsCompound = selectedFolder->isCompound();
        c.folderCompoundCount = selectedFolder->compoundFoldersCount();
        c.folderIsDisconnected = selectedFolder->isDisconnected();
        c.folderIsEXIFIgnored = selectedFolder->isEXIFIgnored();
        c.folderEditMode = selectedFolder->sfEditMode();
        for (MediaFolder* member : selectedFolder->folders()) {
            if (auto* single = singleFolderOf(member)) {
                c.folderIsUnsaved = c.folderIsUnsaved || single->isUnsavedFolder();
                c.folderSfPics += std::max<int64_t>(single->sfPics(), 0);
                c.folderCount += static_cast<int64_t>(single->count());
                c.folderIsDateModified = c.folderIsDateModified || single->isDateModified();
                c.folderIsTogetherDateUIModified =
                    c.folderIsTogetherDateUIModified || single->isTogetherDateUIModified();
                c.folderLocationChangedCount += single->locationManuallyChangedImages();
                c.folderExifDateTimeAddedCount += single->exifDateTimeAddedImages();
            }
        }
    }
    c.isSelectAllThumbsPossible = isSelectAllThumbsPossible(c);
    return c;
}

bool MenuValidation::isSelectAllThumbsPossible(const MenuValidationContext& c) const {
    MainWindow* window = m_host.mainWindow();
    if (c.isAppBlocked || !c.hasSelectedFolder || c.folderEditMode != EditMode::SingleItem || c.folderSfPics == 0 ||
        !window || !window->isActiveWindow() || c.isFspOrVqsFspInFront) {
        return false;
    }
    if (c.isMapActive || c.isListActive) {
        return true;
    }
    QWidget* focus = window->focusWidget();
    return qobject_cast<MyTimelineView*>(focus) != nullptr || qobject_cast<VQSView*>(focus) != nullptr;
}

bool MenuValidation::isBlocked() const { return m_host.isAppBlocked() || m_host.popoverStates().isTdvActivated; }

bool MenuValidation::isWindowOrKeyBlocked() const {
    QWidget* window = m_host.mainWindow();
    if (!window || !window->isActiveWindow()) {
        return true;
    }
    QWidget* focus = window->focusWidget();
    const MyTimeline& origin = m_host.timelinesController().timeline_previewOrigin();
    if (!HubModeQueries::isAnyPrevOpening(m_host.previewState())) {
        // No focus in the window counts as the preview origin's strip, which takes keys that reach nobody else; so
        // does a button's, which holds the focus only as the window's first stop of the tab chain.
        if (!focus || focus == window || qobject_cast<const QAbstractButton*>(focus)) {
            return false;
        }
        const auto* strip = qobject_cast<const MyTimelineView*>(focus);
        return !strip || &strip->timeline() != &origin;
    }
    if (HubModeQueries::isFspOrVqsFspInFront(m_host.previewState()) || qobject_cast<const VQSView*>(focus) ||
        m_host.isListActive()) {
        return false;
    }
    const MapPlaceController* map = m_host.mapPlace();
    return !(map && map->isMapActive());
}
