// The hub's part of the quick selections: the value sets kept current, the selection by criteria made on first use,
// and the Edit menu's quick-selection and rating-filter submenus (the commands are
// shell/commands/QuickSelectionCommands).

#include "shell/AppController.h"
#include "shell/grid/GridPlace.h"

#include "filters/FilterSourceController.h"
#include "filters/QuickSelectCommands.h"
#include "filters/QuickSelectionMenuModel.h"
#include "filters/QuickSelections.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MySingleFolder.h"
#include "map/MapDisplaySettings.h"
#include "media/item/ItemQueries.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "shell/map/MapPlaceController.h"
#include "shell/AppLateLoading.h"
#include "shell/sidebar/MySidebarController.h"
#include "shell/timeline/MyTimelineView.h"
#include "shell/window/HubModeQueries.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"
#include "timeline/controller/TimelineView.h"

#include <QtCore/QLocale>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTreeView>

void AppController::removeFixedValuesFor(const std::vector<MySinglePic*>& pics, bool refresh) {
    if (m_sidebarController) {
        m_sidebarController->removeFixedValuesFor(pics, refresh);
    }
}

void AppController::markForUnsavedStateRefresh() {
    if (m_sidebarController) {
        m_sidebarController->markForUnsavedStateRefresh();
    }
}

void AppController::markForPicsDateTimeRefresh(const std::vector<MySinglePic*>& pics) {
    if (m_sidebarController) {
        m_sidebarController->markForPicsDateTimeRefresh(pics);
    }
}

QuickSelectCommands& AppController::quickSelectCommands() {
    if (!m_quickSelectCommands) {
        QuickSelectCommands::Host host;
        host.timeline = [this]() -> MyTimeline& { return m_timelinesController->timeline_previewOrigin(); };
        host.selectedFolder = [this] { return selectedFolder(); };
        host.switchToSingleMode = [this] { changeEditMode(EditMode::SingleItem); };
        host.updateSinglePicSelectionUI = [this] {
            platform::NotificationCenter::main().post(MyTimelinesController::kChangedPicSelectionCurrentIndex);
        };
        host.beep = [] { QApplication::beep(); };
        host.isOneTimelineShown = [this] { return m_timelinesController->visibleTimelines().size() == 1; };
        // The grid that shows the selection while its selection mode shows, else the timeline.
        const auto shownGrid = [this]() -> VQSView* {
            VQSController* grid = m_grids->main();
            if (!grid || !grid->theView() || !HubModeQueries::isVqsSelectionModeVisible(previewState()) ||
                &grid->theTimelineView() != &m_timelinesController->timeline_previewOrigin()) {
                return nullptr;
            }
            return grid->theView();
        };
        const auto stripView = [this] {
            return dynamic_cast<MyTimelineView*>(m_timelinesController->timeline_previewOrigin().view());
        };
        host.isFullyVisible = [this, shownGrid](MySinglePic* pic) {
            if (const VQSView* grid = shownGrid()) {
                const QRectF frame = grid->frameForPic(pic);
                return !frame.isEmpty() && frame.intersected(grid->trueVisibleRect()).width() == frame.width();
            }
            const TimelineView* view = m_timelinesController->timeline_previewOrigin().view();
            return !view || view->visibleWidthOfThumb(mediaItem::indexInSource_filtered(*pic)) >= view->thumbSize();
        };
        host.timelineMiddleOf = [this, stripView](MySinglePic* pic) -> std::optional<double> {
            const MyTimelineView* view = stripView();
            const MyTimeline& timeline = m_timelinesController->timeline_previewOrigin();
            const int64_t index = mediaItem::indexInSource_filtered(*pic);
            const auto count = static_cast<int64_t>(timeline.source_filtered().size());
            if (!view || index < 0 || index >= count) {
                return std::nullopt;
            }
            return view->geometry().thumbRectCalculatedAtIndex(index, count, 0.0f).center().x();
        };
        host.shownMiddle = [shownGrid, stripView, middleOf = host.timelineMiddleOf]() -> std::optional<double> {
            if (const VQSView* grid = shownGrid()) {
                const QPointF centre(grid->viewport()->width() / 2.0, grid->viewport()->height() / 2.0);
                MySinglePic* under = grid->picAtLocalPoint(centre, true);
                return under ? middleOf(under) : std::nullopt;
            }
            const MyTimelineView* view = stripView();
            return view ? std::optional<double>(view->visibleRect().center().x()) : std::nullopt;
        };
        m_quickSelectCommands = std::make_unique<QuickSelectCommands>(std::move(host));
    }
    return *m_quickSelectCommands;
}

QuickSelections* AppController::sidebarQuickSelections() const {
    return m_sidebarController ? &m_sidebarController->quickSelections() : nullptr;
}

// The entries of the quick-selection model as menu items; an entry's action runs on the entry's own values.
void AppController::fillQuickSelectionMenu(QMenu& menu) {
    // The submenus of the last filling are the menu's children: clearing takes only their entries away.
    for (QMenu* old : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        delete old;
    }
    menu.clear();
    MediaFolder* folder = selectedFolder();
    MyTimeline& timeline = m_timelinesController->timeline_previewOrigin();
    QuickSelectionMenuFacts facts;
    facts.isAppBlocked = isAppBlocked();
    facts.editMode = folder ? folder->sfEditMode() : EditMode::Folder;
    facts.isCompound = compoundFolderOf(folder) != nullptr;
    if (auto* single = singleFolderOf(folder)) {
        facts.hasUnsavedChanges = single->isUnsavedFolderIgnoringErrorsAndFixedDates();
        facts.customSelectionCount = single->quickSelection() ? single->quickSelection()->size() : 0;
    } else if (auto* compound = compoundFolderOf(folder)) {
        facts.hasUnsavedChanges = compound->isUnsavedFolderIgnoringErrorsAndFixedDates();
        facts.customSelectionCount = compound->quickSelection() ? compound->quickSelection()->size() : 0;
    }
    facts.multiSelectionCount = static_cast<int64_t>(timeline.multiSelectionNEW().size());
    facts.shouldDiffCamerasBySerialNumber = shouldDiffCamerasBySerialNumber();
    facts.shouldDiffLensesBySerialNumber = shouldDiffLensesBySerialNumber();
    facts.searchText = activeSearchStringImages();
    facts.usesMetricSystem = usesMetricSystem();
    const MySinglePic* main = timeline.picSelection();
    facts.isMainItemLocatedInSelectedFolder =
        folder && main && mediaItem::spSingleFolder(*main) == folder && mediaItem::hasBundleLocation(*main);
    const std::vector<MySinglePic*> pics =
        folder ? timeline.sortedVisibleThumbsFromSelectedFolder() : std::vector<MySinglePic*>();
    const std::vector<QuickSelectionMenuEntry> entries = quick_selection_menu::build(pics, folder, facts);

    std::function<void(QMenu&, const std::vector<QuickSelectionMenuEntry>&)> add =
        [&](QMenu& into, const std::vector<QuickSelectionMenuEntry>& list) {
            // An entry that is off says why in its tool tip.
            into.setToolTipsVisible(true);
            int64_t previousTag = 0;
            for (const QuickSelectionMenuEntry& entry : list) {
                // An alternate (tag 0) acts with the tag of the entry it stands for, the one before it.
                const int64_t tag = entry.tag != 0 ? entry.tag : previousTag;
                previousTag = entry.tag;
                if (entry.isSeparator) {
                    into.addSeparator();
                    continue;
                }
                if (entry.hidden) {
                    continue;
                }
                if (entry.hasSubmenu) {
                    QMenu* sub = into.addMenu(entry.title);
                    sub->setObjectName(QStringLiteral("quickSelectionsMenu%1").arg(entry.tag));
                    add(*sub, entry.submenu);
                    continue;
                }
                QAction* item = into.addAction(QString(entry.indentation * 4, QLatin1Char(' ')) + entry.title);
                item->setObjectName(entry.action.isEmpty() ? QStringLiteral("quickSelectionEntry%1").arg(entry.tag)
                                                           : entry.action + QString::number(entry.tag));
                item->setEnabled(!entry.action.isEmpty());
                item->setToolTip(entry.toolTip);
                const std::optional<CommandId> command = commandNamed(entry.action);
                const QVariant represented = entry.represented;
                const std::shared_ptr<const PicSet> chosen = entry.pics;
                connect(item, &QAction::triggered, this, [this, command, represented, chosen, tag] {
                    if (command == CommandId::QuickSelectPicsFromRepresentedHash && chosen) {
                        const PicSet visible = quickSelectCommands().visibleOfSelectedFolder();
                        PicSet shown;
                        for (MySinglePic* pic : *chosen) {
                            if (visible.contains(pic)) {
                                shown.insert(pic);
                            }
                        }
                        quickSelectCommands().setSelectionFromSet(shown);
                    } else if (command == CommandId::QuickSelectCameraType) {
                        quickSelectCommands().selectCameraType(represented.toString());
                    } else if (command == CommandId::QuickSelectLensType) {
                        quickSelectCommands().selectLensType(represented.toString());
                    } else if (command == CommandId::QuickSelectOrientationType) {
                        quickSelectCommands().selectOrientationType(represented.toLongLong());
                    } else if (command) {
                        perform(*command, command == CommandId::QuickSelectByLocationRadius ? tag : 0);
                    }
                });
            }
        };
    add(menu, entries);
}

void AppController::quickSelectByLocationRadius(qint64 tag) {
    const double radius = quick_selection_menu::distanceForTag(tag, usesMetricSystem());
    if (const MediaFolder* folder = selectedFolder(); folder && folder->sfEditMode() != EditMode::SingleItem) {
        changeEditMode(EditMode::SingleItem);
    }
    openMap();
    if (m_mapPlace) {
        m_mapPlace->startMultiSelectionWithRadius(radius);
    }
}

void AppController::loadMissingImageValues() {
    lateLoading().loadMissingImageValuesCheckOnlySelected(true, [this] { loadMissingImageValuesAtMainCompleted(); });
}

void AppController::loadMissingImageValuesAtMainCompleted() {
    // What the filters showed may change with the loaded values.
    if (m_filterSourceController && m_filterSourceController->isAnyFilterActive()) {
        buildNewSourceWithNewSelectionOption(1, true);
        updateSinglePicSelectionUI();
    }
}

bool AppController::usesMetricSystem() const {
    return mapdisplay::usesMetricSystem(userDefaults().integerForKey(mapdisplay::kMeasurementOverrideKey),
                                        QLocale().measurementSystem() == QLocale::MetricSystem);
}

void AppController::fillRatingFilterMenu(QMenu& menu) {
    menu.clear();
    QuickSelections* qs = m_sidebarController ? &m_sidebarController->quickSelections() : nullptr;
    const bool available = qs && qs->areARatingFiltersAvailable() && !isAppBlocked();
    QAction* toggle = menu.addAction(platform::localized(QStringLiteral("menu_toggleRatingFilter")));
    toggle->setObjectName(QStringLiteral("toggleRatingFilter:0"));
    toggle->setCheckable(true);
    toggle->setChecked(qs && qs->isARatingFilterActive());
    toggle->setEnabled(available);
    connect(toggle, &QAction::triggered, this, [this] { perform(CommandId::ToggleRatingFilter, 0); });
    menu.addSeparator();
    const std::pair<qint64, const char*> templates[] = {{1, "menu_ratingFilterKeepersOnly"},
                                                        {0, "menu_ratingFilterNoRejects"}};
    for (const auto& [tag, titleKey] : templates) {
        QAction* item = menu.addAction(platform::localized(QLatin1String(titleKey)));
        item->setObjectName(QStringLiteral("ratingFilterSelectTemplate:%1").arg(tag));
        item->setCheckable(true);
        item->setChecked(qs && (tag == 1 ? qs->isKeepersOnlyActive() : qs->isNoRejectsActive()));
        item->setEnabled(available);
        connect(item, &QAction::triggered, this,
                [this, tag = tag] { perform(CommandId::RatingFilterSelectTemplate, tag); });
    }
}
