#include "shell/menus/MainMenus.h"

#include "shell/fullscreen/AppFullScreenPreview.h"
#include "shell/previews/MoviePositionMenus.h"
#include "shell/window/toolbar/ShellIcons.h"

#include "filters/QuickSelectionMenuModel.h"
#include "media/MediaFolder.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "platform/Localized.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QWidgetAction>
#include <QtWidgets/QMenuBar>

namespace {

const char* const kActionProperty = "hvAction";
const char* const kTagProperty = "hvTag";
const char* const kAlternateProperty = "hvAlternate";
const char* const kTitleKeyProperty = "hvTitleKey";

// The desktops' own conventions (GNOME, KDE): Ctrl where the design has Command.
QKeySequence ctrl(Qt::Key key, Qt::KeyboardModifiers extra = {}) {
    return QKeySequence(QKeyCombination(Qt::ControlModifier | extra, key));
}

}   // namespace

MainMenus::MainMenus(Host& host, QMenuBar& menuBar, QObject* parent)
    : QObject(parent), m_hub(host), m_menuBar(menuBar) {
    const auto menuNamed = [this](const char* name, const char* titleKey) {
        QMenu* menu = m_menuBar.addMenu(platform::localized(QLatin1String(titleKey)));
        menu->setObjectName(QLatin1String(name));
        // A disabled item that says why it is off says it in its tool tip.
        menu->setToolTipsVisible(true);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuWillOpen(menu); });
        // A movie playing in the full-screen preview pauses while the menu bar is in use: from the first menu
        // opened until none is open any more (moving from one menu to the next closes one before the other opens).
        connect(menu, &QMenu::aboutToShow, this, [this] {
            if (m_openBarMenus++ == 0) {
                if (AppFullScreenPreview* preview = m_hub.existingFullScreenPreview();
                    preview && preview->controller().isPrevOpening()) {
                    preview->controller().menuWillOpen();
                }
            }
        });
        connect(menu, &QMenu::aboutToHide, this, &MainMenus::stopMenuTimer);
        connect(menu, &QMenu::aboutToHide, this, [this] {
            QTimer::singleShot(0, this, [this] {
                if (m_openBarMenus > 0 && --m_openBarMenus == 0) {
                    if (AppFullScreenPreview* preview = m_hub.existingFullScreenPreview();
                        preview && preview->controller().isPrevOpening()) {
                        preview->controller().menuDidClose();
                    }
                }
            });
        });
        return menu;
    };

    const auto subMenu = [this](QMenu* parentMenu, const char* name, const char* titleKey) {
        QMenu* menu = parentMenu->addMenu(platform::localized(QLatin1String(titleKey)));
        menu->setObjectName(QLatin1String(name));
        menu->setToolTipsVisible(true);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuWillOpen(menu); });
        connect(menu, &QMenu::aboutToHide, this, &MainMenus::stopMenuTimer);
        return menu;
    };

    QMenu* file = menuNamed("fileMenu", "menu_file");
    add(file, CommandId::OpenFolders, 0, "menu_openFolder", ctrl(Qt::Key_O));
    m_fileMenu = file;
    m_revealFolderItem = add(file, CommandId::RevealFolder, 0, "menu_revealFolder");
    m_reconnectFolderItem = add(file, CommandId::ReconnectSelectedFolder, 0, "disconnectedFolder_optionReconnect");
    file->installEventFilter(this);
    file->addSeparator();
    add(file, CommandId::DateValuesSave, 0, "menu_save", ctrl(Qt::Key_S));
    add(file, CommandId::DateValuesSaveAll, 0, "menu_saveAll", ctrl(Qt::Key_S, Qt::ShiftModifier));
    add(file, CommandId::DateValuesSaveEvenWithoutDateChanges, 0, "fileMenuSaveCurrentEvenWithout");
    add(file, CommandId::DateValuesSaveAllEvenWithoutDateChanges, 0, "fileMenuSaveAllEvenWithout");
    add(file, CommandId::RenameCurrent, 0, "menu_renameCurrent", ctrl(Qt::Key_R));
    add(file, CommandId::RenameAll, 0, "menu_renameAll", ctrl(Qt::Key_R, Qt::ShiftModifier));
    file->addSeparator();
    // What the selection is, then where it can go: another open folder, the Trash, out of the view.
    m_selectionSummaryItem = file->addAction(platform::localized(QStringLiteral("folderMenu_selectionSummary")));
    m_selectionSummaryItem->setObjectName(QStringLiteral("selectionSummaryItem"));
    m_selectionSummaryItem->setEnabled(false);
    m_moveMenu = file->addMenu(platform::localized(QStringLiteral("menu_moveTo")));
    m_moveMenu->setObjectName(QStringLiteral("fileMoveMenu"));
    connect(m_moveMenu, &QMenu::aboutToShow, this, [this] { m_hub.fillMoveMenu(*m_moveMenu); });
    add(file, CommandId::MovePicSelectionToTrash, 0, "menu_moveToTrash", ctrl(Qt::Key_Backspace));
    add(file, CommandId::MovePicSelectionsDependentFilesToTrash, 0, "menu_moveDependentsToTrash");
    add(file, CommandId::RemovePicSelection, 0, "menu_removeFromView");
    add(file, CommandId::RemovePicSelectionDependentFiles, 0, "menu_removeDependentsFromView");
    add(file, CommandId::RemoveCurrentFolder, 0, "menu_removeCurrent", ctrl(Qt::Key_W, Qt::ShiftModifier));
    add(file, CommandId::RemoveCurrentFolder, 22, "menu_removeAll");
    file->addSeparator();
    add(file, CommandId::ShowAppStateTray, 0, "menuItem_tray_active", ctrl(Qt::Key_T));
    file->addSeparator();
    add(file, CommandId::PerformClose, 0, "menu_close", ctrl(Qt::Key_W));
    add(file, CommandId::TerminateCustom, 0, "menu_quit", ctrl(Qt::Key_Q));
    QAction* quitAlternate =
        add(file, CommandId::TerminateCustom, 1, "terminateAPP_withState", ctrl(Qt::Key_Q, Qt::AltModifier));
    quitAlternate->setProperty(kAlternateProperty, true);

    QMenu* edit = menuNamed("editMenu", "menu_edit");
    add(edit, CommandId::Undo, 0, "menu_undo", ctrl(Qt::Key_Z));
    add(edit, CommandId::Redo, 0, "menu_redo", ctrl(Qt::Key_Z, Qt::ShiftModifier));
    edit->addSeparator();
    add(edit, CommandId::Copy, 0, "menu_copy", ctrl(Qt::Key_C));
    // With Alt: the information texts of every selected item.
    QAction* copyInfos = add(edit, CommandId::Copy, 1, "menu_copyInfos", ctrl(Qt::Key_C, Qt::AltModifier));
    copyInfos->setProperty(kAlternateProperty, true);
    add(edit, CommandId::Paste, 0, "default_paste", ctrl(Qt::Key_V));
    add(edit, CommandId::PasteToSelection, 0, "default_paste_selection", ctrl(Qt::Key_V, Qt::AltModifier));
    edit->addSeparator();
    add(edit, CommandId::ChangeDates, 0, "menu_changeDates", ctrl(Qt::Key_D, Qt::AltModifier));
    addCounter(add(edit, CommandId::OpenFolderTimezonePicker, 0, "menu_timeZoneCorrection_counted",
                   ctrl(Qt::Key_T, Qt::AltModifier)));
    // Aligning the selection's dates: tags 1 to 5 as the aligner dispatches them.
    QMenu* align = subMenu(edit, "alignMenu", "thumbCM_alignSelection");
    const char* const alignTitles[] = {"alignByMatchingGaps", "alignByMinimizingGaps", "alignByFileName",
                                       "alignByReversing", "alignByReversingAlt"};
    for (qint64 tag = 1; tag <= 5; ++tag) {
        add(align, CommandId::RealignSelection, tag, alignTitles[tag - 1]);
    }
    // Spreading locations on the map between located items: the whole selection or each run, evenly or by time.
    align->addSeparator();
    add(align, CommandId::RealignSelection, 23, "menu_realignLocationsEven");
    add(align, CommandId::RealignSelection, 22, "menu_realignLocationsByTime");
    add(align, CommandId::RealignSelection, 21, "menu_repositionLocationsEven");
    add(align, CommandId::RealignSelection, 20, "menu_repositionLocationsByTime");
    // Own date shifts and added locations back to what the files hold; the date tags a save adds. The validation
    // titles them for one item or the selection.
    add(edit, CommandId::RemoveSelectedDates, 0, "removeDateTimeChange_single");
    add(edit, CommandId::RemoveAllDates, 0, "resetAllInSingleMode");
    add(edit, CommandId::RemoveSelectedLocations, 0, "removeLocationChange_single");
    add(edit, CommandId::RemoveAllLocations, 0, "removeLocationChange_all");
    add(edit, CommandId::CompleteExifDateTimeTags, 0, "completeDateTimeTags_single");
    add(edit, CommandId::RemoveSelectedExifDateTimeTagAdditions, 0, "completeDateTimeTags_remove_single");
    add(edit, CommandId::RemoveAllExifDateTimeTagAdditions, 0, "completeDateTimeTags_remove_all");
    edit->addSeparator();
    add(edit, CommandId::SelectAll, 0, "default_selectAll", ctrl(Qt::Key_A));
    add(edit, CommandId::DeselectAll, 0, "menu_deselectAll", ctrl(Qt::Key_A, Qt::ShiftModifier));
    add(edit, CommandId::InvertSelection, 0, "menu_invertSelection", ctrl(Qt::Key_I));
    // The rating menu: its first item is "rateKeeper:", tags 0 to 5 as the check marks count them.
    QMenu* rating = edit->addMenu(platform::localized(QStringLiteral("menu_rating")));
    rating->setObjectName(QStringLiteral("ratingMenu"));
    connect(rating, &QMenu::aboutToShow, this, [this, rating] { validate(rating); });
    add(rating, CommandId::RateKeeper, 0, "menu_rateKeeper");
    add(rating, CommandId::RateKeeperSelection, 1, "menu_rateKeeperSelection");
    add(rating, CommandId::RateNeutral, 2, "menu_rateNeutral");
    add(rating, CommandId::RateNeutralSelection, 3, "menu_rateNeutralSelection");
    add(rating, CommandId::RateRejected, 4, "menu_rateRejected");
    add(rating, CommandId::RateRejectedSelection, 5, "menu_rateRejectedSelection");
    rating->addSeparator();
    add(rating, CommandId::RateUp, 0, "menu_rateUp", ctrl(Qt::Key_Up, Qt::AltModifier));
    add(rating, CommandId::RateDown, 0, "menu_rateDown", ctrl(Qt::Key_Down, Qt::AltModifier));
    // The quick selections of the selected folder's shown media and the rating filter, filled as they open.
    QMenu* quickSelections = edit->addMenu(platform::localized(QStringLiteral("menu_quickSelections")));
    quickSelections->setObjectName(QStringLiteral("quickSelectionsMenu"));
    connect(quickSelections, &QMenu::aboutToShow, this, [this, quickSelections] {
        m_hub.fillQuickSelectionMenu(*quickSelections);
        watchQuickSelectionSubmenus(*quickSelections);
    });
    connect(quickSelections, &QMenu::aboutToHide, this, &MainMenus::stopMenuTimer);
    QMenu* ratingFilter = edit->addMenu(platform::localized(QStringLiteral("menu_toggleRatingFilter")));
    ratingFilter->setObjectName(QStringLiteral("ratingFilterMenu"));
    connect(ratingFilter, &QMenu::aboutToShow, this,
            [this, ratingFilter] { m_hub.fillRatingFilterMenu(*ratingFilter); });
    // The filter: the express filter's switch and, while it is available, the extended filter and its templates.
    QMenu* filter = edit->addMenu(platform::localized(QStringLiteral("menu_filter")));
    filter->setObjectName(QStringLiteral("filterMenu"));
    // Its first item, switching the quick selections off, stays the same item over the refills: without the
    // extended filter its key is a plain "a", which works while the menu is closed (the window carries it too).
    m_expressFilterSwitch = add(filter, CommandId::DeactivateExpressFilter, 0, "filter_expressFilter_diable");
    m_expressFilterSwitch->setParent(this);
    m_expressFilterSwitch->setShortcutContext(Qt::ApplicationShortcut);
    if (QWidget* window = m_menuBar.window()) {
        window->addAction(m_expressFilterSwitch);
    }
    refreshExpressFilterKey();
    connect(filter, &QMenu::aboutToShow, this, [this, filter] {
        m_hub.fillFilterMenu(*filter);
        refreshExpressFilterKey();
        // The refill made its own switch first: this one takes its place, with its title and enabling.
        const QList<QAction*> filled = filter->actions();
        if (!filled.isEmpty() && filled.front() != m_expressFilterSwitch &&
            filled.front()->property(kActionProperty).toString() == m_expressFilterSwitch->property(kActionProperty)) {
            m_expressFilterSwitch->setText(filled.front()->text());
            m_expressFilterSwitch->setEnabled(filled.front()->isEnabled());
            filter->insertAction(filled.front(), m_expressFilterSwitch);
            delete filled.front();
        }
    });
    // The sidebar's search bar over folders, media and places.
    QMenu* find = subMenu(edit, "findMenu", "menu_find");
    add(find, CommandId::OpenSearch, 0, "menu_openSearch", ctrl(Qt::Key_F));
    add(find, CommandId::SearchNext, 0, "menu_searchNext", ctrl(Qt::Key_G));
    add(find, CommandId::SearchPrevious, 0, "menu_searchPrevious", ctrl(Qt::Key_G, Qt::ShiftModifier));
    // Jump markers: items 1 to 5 at indexes 0 to 4, the marker in the tag.
    QMenu* setMarker = subMenu(edit, "setMarkedPhotoMenu", "menu_markers_set");
    for (qint64 n = 1; n <= 5; ++n) {
        add(setMarker, CommandId::MarkPhoto, n, "marking_set");
    }
    edit->addSeparator();
    add(edit, CommandId::ShowPrefPanel, 0, "mainMenu_prefsItem", ctrl(Qt::Key_Comma));

    QMenu* view = menuNamed("viewMenu", "menu_view");
    add(view, CommandId::ToggleMainNavi, 1, "navi_timelines", ctrl(Qt::Key_1));
    add(view, CommandId::ToggleMainNavi, 3, "navi_grid", ctrl(Qt::Key_2));
    add(view, CommandId::ToggleMainNavi, 4, "navi_list", ctrl(Qt::Key_3));
    add(view, CommandId::ToggleMainNavi, 2, "navi_map", ctrl(Qt::Key_4));
    add(view, CommandId::OpenSelectionListWindow, 0, "selectionList_openWindow");
    QMenu* splits = view->addMenu(platform::localized(QStringLiteral("menu_splits")));
    splits->setObjectName(QStringLiteral("splitsMenu"));
    connect(splits, &QMenu::aboutToShow, this, [this, splits] { validate(splits); });
    add(splits, CommandId::ToggleSplits, 5, "navi_split_gridList");
    add(splits, CommandId::ToggleSplits, 6, "navi_split_gridMap");
    add(splits, CommandId::ToggleSplits, 7, "navi_split_listMap");
    QMenu* timelines = view->addMenu(platform::localized(QStringLiteral("menu_timelines")));
    timelines->setObjectName(QStringLiteral("timelinesMenu"));
    connect(timelines, &QMenu::aboutToShow, this, [this, timelines] { validate(timelines); });
    add(timelines, CommandId::AddTimelineMirror, 0, "timelinesSplit_addMirrored");
    add(timelines, CommandId::AddTimelineShelf, 0, "timelinesSplit_addShelf");
    add(timelines, CommandId::ShelfMoveSelection, 0, "gridsSplit_moveToShelf");
    timelines->addSeparator();
    add(timelines, CommandId::ToggleTimelinesSelectionsMode, 1, "multi_selectionMode_independent");
    add(timelines, CommandId::ToggleTimelinesSelectionsMode, 2, "multi_selectionMode_exclusive");
    add(timelines, CommandId::ToggleTimelinesSelectionsMode, 3, "multi_selectionMode_mirroredSelections");
    add(view, CommandId::SwapMultiView, 0, "timelinesSplit_swapActive");
    add(view, CommandId::RotateSplit, 0, "multi_rotateToVertical");
    view->addSeparator();
    add(view, CommandId::ToggleSidebar, 0, "mainSidebar_hide", ctrl(Qt::Key_S, Qt::AltModifier));
    view->addSeparator();
    add(view, CommandId::ToggleTimeLabels, 0, "menu_timeLabels_close");
    add(view, CommandId::ToggleTimeGaps, 0, "menu_timeGaps_close");
    add(view, CommandId::ToggleDstMarkers, 0, "menu_dstMarkers");
    add(view, CommandId::ToggleLocationIcons, 0, "menu_locationIcons");
    // The tracks list: all imported tracks (1) or only those linked to the shown folder (0).
    view->addSeparator();
    add(view, CommandId::ChangeShowAllSetting, 1, "menu_tracks_showAll");
    add(view, CommandId::ChangeShowAllSetting, 0, "menu_tracks_showLinked");
    QMenu* highlighting = view->addMenu(platform::localized(QStringLiteral("menu_highlighting")));
    highlighting->setObjectName(QStringLiteral("highlightingMenu"));
    connect(highlighting, &QMenu::aboutToShow, this, [this, highlighting] { validate(highlighting); });
    add(highlighting, CommandId::ToggleNoMetasHighlighting, 0, "menu_highlight_noMetas");
    add(highlighting, CommandId::ToggleJustMetaModificationHighlighting, 0, "menu_highlight_fileDate");
    add(highlighting, CommandId::ToggleAltogetherChangesHighlighting, 0, "menu_highlight_altogether");
    add(highlighting, CommandId::ToggleMinorDateDiffHighlighting, 0, "menu_highlight_minorDiff");
    add(highlighting, CommandId::ToggleEmptyMetaTagsHighlighting, 0, "menu_highlight_emptyTags");
    add(highlighting, CommandId::ToggleLivePhotoCompHighlighting, 0, "menu_highlight_livePhotos");
    add(highlighting, CommandId::ToggleGroupDivergenceHighlighting, 0, "menu_highlight_groups");
    // How items of equal dates are ordered: Live Photos by their photo or their movie, the items of express-imported
    // folders grouped by folder or not.
    QMenu* sorting = subMenu(view, "sortingMenu", "menu_sorting");
    add(sorting, CommandId::ChangeLivePhotoSortMode, 0, "timeCorrection_lpSort_photo");
    add(sorting, CommandId::ChangeLivePhotoSortMode, 1, "timeCorrection_lpSort_video");
    sorting->addSeparator();
    add(sorting, CommandId::ChangeSlideshowOnlyMode, 0, "menu_expressSort_dates");
    add(sorting, CommandId::ChangeSlideshowOnlyMode, 1, "menu_expressSort_folders");
    // The thumbnails built without being asked for: stills, movies, and building in the background.
    QMenu* thumbs = subMenu(view, "autoThumbModeMenu", "menu_autoThumbs");
    add(thumbs, CommandId::ChangeAutoThumbMode, 0, "menu_autoThumbs_stillsAll");
    add(thumbs, CommandId::ChangeAutoThumbMode, 2, "menu_autoThumbs_stillsShown");
    thumbs->addSeparator();
    add(thumbs, CommandId::ChangeAutoThumbMode, 3, "menu_autoThumbs_moviesAll");
    add(thumbs, CommandId::ChangeAutoThumbMode, 4, "menu_autoThumbs_moviesShown");
    thumbs->addSeparator();
    add(thumbs, CommandId::ChangedAutoBGThumbGeneration, 6, "menu_autoThumbs_background");
    add(thumbs, CommandId::ChangedAutoBGThumbGeneration, 5, "menu_autoThumbs_onlyWhenShown");
    view->addSeparator();
    QMenu* showMarker = subMenu(view, "showMarkedPhotoMenu", "menu_markers_show");
    const char* const markerTitles[] = {"menu_marker_1", "menu_marker_2", "menu_marker_3", "menu_marker_4",
                                        "menu_marker_5"};
    for (qint64 n = 1; n <= 5; ++n) {
        add(showMarker, CommandId::ShowMarkedPhoto, n, markerTitles[n - 1]);
    }
    const char* const sizeTitles[] = {"menu_size_small", "menu_size_medium", "menu_size_large"};
    QMenu* markerSize = subMenu(view, "jumpMarkerSizeMenu", "menu_jumpMarkerSize");
    QMenu* chapterSize = subMenu(view, "chapterThumbSizeMenu", "menu_chapterThumbSize");
    for (qint64 size = 0; size <= 2; ++size) {
        add(markerSize, CommandId::ChangeJumpMarkerSize, size, sizeTitles[size]);
        add(chapterSize, CommandId::ChangeMovieChapterSize, size, sizeTitles[size]);
    }
    // Stills (or Live Photo pairs) at the marked positions of the selected movie, or of every selected movie.
    // The current movie's positions (without the chapter text and still export, which follow here), filled as it
    // opens, and its chapter text.
    m_positionsSubmenu = view->addMenu(platform::localized(QStringLiteral("menu_moviePositions")));
    m_positionsSubmenu->setObjectName(QStringLiteral("moviePositionsSubmenu"));
    connect(m_positionsSubmenu, &QMenu::aboutToShow, this, [this] { fillPositionsSubmenu(); });
    add(view, CommandId::SaveChapterText, 0, "movie_chapter_export");
    add(view, CommandId::ExportChapterCovers, 0, "movie_stills_meuTitle");
    add(view, CommandId::ExportChapterCoversForSelection, 0, "movie_stills_selectionMenuTitle");
    // The information popover's size; the first item names what it applies to.
    m_infosSizeSubmenu = subMenu(view, "infosSizeSubmenu", "menu_infoSize");
    m_infosSizeSubmenu->addAction(QString())->setEnabled(false);
    for (qint64 size = 0; size <= 2; ++size) {
        add(m_infosSizeSubmenu, CommandId::TogglePopoverSize, size, sizeTitles[size]);
    }
    add(view, CommandId::ToggleNonKeepersDimming, 0, "menu_dimNonKeepers");
    // The grid's previews bar: shown or hidden, at the bottom (0) or the side (1).
    add(view, CommandId::TogglePreviewsBar, 0, "vqs_previewsBar_hide");
    QMenu* barPosition = subMenu(view, "previewsBarPositionMenu", "menu_previewsBarPosition");
    add(barPosition, CommandId::TogglePreviewsBarPosition, 0, "menu_previewsBar_bottom");
    add(barPosition, CommandId::TogglePreviewsBarPosition, 1, "menu_previewsBar_side");
    view->addSeparator();
    add(view, CommandId::ShowFullScreenPreview, 0, "menu_slideshow_single");
    add(view, CommandId::ShowFullScreenPreviewAltMode, 0, "menu_slideshowFilterOn_single");
    add(view, CommandId::ToggleUpscaling, 0, "menu_fspUpscaling");
    // The full-screen preview's slideshow (Return starts and stops it there), its order and duration, and the loupe:
    // open and close it, its size and its magnification.
    QMenu* slideshow = subMenu(view, "slideshowMenu", "menu_slideshow");
    // What the type icon does for the shown item (play a movie or a Live Photo, the other file of a RAW+JPEG pair),
    // and a movie from its start.
    add(slideshow, CommandId::ClickedTypeIcon, 10, "menu_slideshow_movie_play");
    add(slideshow, CommandId::ClickedTypeIcon, 13, "menu_slideshow_movie_playFront")
        ->setProperty(kAlternateProperty, true);
    slideshow->addSeparator();
    add(slideshow, CommandId::ToggleSlideshow, 0, "menu_slideshowPlay");
    add(slideshow, CommandId::ToggleRandomPlay, 0, "slideshowMenu_order_random");
    add(slideshow, CommandId::ClearRandomSource, 0, "menu_slideshowNewRandomOrder");
    add(slideshow, CommandId::DurationUp, 0, "menu_slideshowLonger");
    add(slideshow, CommandId::DurationDown, 0, "menu_slideshowShorter");
    QMenu* fullScreenForSlideshow = subMenu(slideshow, "fullScreenForSlideshowMenu", "menu_slideshowFullScreen");
    add(fullScreenForSlideshow, CommandId::ToggleShouldEnterFullscreenForSlideshow, 1,
        "menu_slideshowFullScreen_slideshow");
    add(fullScreenForSlideshow, CommandId::ToggleShouldEnterFullscreenForSlideshow, 2,
        "menu_slideshowFullScreen_preview");
    add(fullScreenForSlideshow, CommandId::ToggleShouldEnterFullscreenForSlideshow, 0,
        "menu_slideshowFullScreen_never");
    // The slideshow's kind for a plain start (Shift gives the other), where its movies start, and how one slide
    // gives way to the next.
    QMenu* playback = subMenu(slideshow, "slideshowPlaybackMenu", "menu_slideshowPlayback");
    add(playback, CommandId::ToggleSlideshowPlaybackDefault, 0, "menu_slideshowPlayback_movies");
    add(playback, CommandId::ToggleSlideshowPlaybackDefault, 1, "menu_slideshowPlayback_stills");
    playback->addSeparator();
    add(playback, CommandId::ToggleSlideshowPlaybackMovieStart, 0, "menu_slideshowMovieStart_whereLeft");
    add(playback, CommandId::ToggleSlideshowPlaybackMovieStart, 1, "menu_slideshowMovieStart_beginning");
    playback->addSeparator();
    add(playback, CommandId::ToggleAnimatedTransition, 0, "menu_slideshowTransition_exchange");
    add(playback, CommandId::ToggleAnimatedTransition, 1, "menu_slideshowTransition_swipe");
    // A Live Photo's movie played when its item is shown: when, for how long, and how a movie framed unlike its
    // still is met.
    QMenu* livePhotos = subMenu(slideshow, "livePhotoPreviewMenu", "menu_livePhotoPreview");
    add(livePhotos, CommandId::ToggleLivePhotoPreview, 3, "menu_livePhotoPreview_always");
    add(livePhotos, CommandId::ToggleLivePhotoPreview, 1, "menu_livePhotoPreview_browsing");
    add(livePhotos, CommandId::ToggleLivePhotoPreview, 2, "menu_livePhotoPreview_slideshow");
    add(livePhotos, CommandId::ToggleLivePhotoPreview, 0, "menu_livePhotoPreview_never");
    livePhotos->addSeparator();
    add(livePhotos, CommandId::ToggleLivePhotoPreviewDurationAndSpeed, 0, "menu_livePhotoPreview_short");
    add(livePhotos, CommandId::ToggleLivePhotoPreviewDurationAndSpeed, 1, "menu_livePhotoPreview_shortFaster");
    add(livePhotos, CommandId::ToggleLivePhotoPreviewDurationAndSpeed, 2, "menu_livePhotoPreview_longer");
    add(livePhotos, CommandId::ToggleLivePhotoPreviewDurationAndSpeed, 3, "menu_livePhotoPreview_longerFaster");
    add(livePhotos, CommandId::ToggleLivePhotoPreviewDurationAndSpeed, 4, "menu_livePhotoPreview_whole");
    add(livePhotos, CommandId::ToggleLivePhotoPreviewDurationAndSpeed, 5, "menu_livePhotoPreview_wholeFaster");
    livePhotos->addSeparator();
    add(livePhotos, CommandId::ToggleLivePhotoPreviewCompensation, 0, "menu_livePhotoCompensation_none");
    add(livePhotos, CommandId::ToggleLivePhotoPreviewCompensation, 1, "menu_livePhotoCompensation_enlarged");
    add(livePhotos, CommandId::ToggleLivePhotoPreviewCompensation, 2, "menu_livePhotoCompensation_enlargedKept");
    add(livePhotos, CommandId::ToggleLivePhotoPreviewCompensation, 3, "menu_livePhotoCompensation_cropped");
    // The shown movie's navigation (the preview's own keys do the same: Shift with the arrows, Ctrl with the arrows
    // for the positions); shown only while the preview shows a movie.
    m_movieSubmenu = subMenu(slideshow, "movieNavigationMenu", "menu_movieNavigation");
    add(m_movieSubmenu, CommandId::PlayMovieFromTheStartIfPossible, 0, "menu_movie_playFromStart");
    m_movieSubmenu->addSeparator();
    add(m_movieSubmenu, CommandId::StepForward, 0, "menu_movie_stepForward");
    add(m_movieSubmenu, CommandId::StepBackward, 0, "menu_movie_stepBackward");
    add(m_movieSubmenu, CommandId::JumpForward, 0, "menu_movie_jumpForward");
    add(m_movieSubmenu, CommandId::JumpBackward, 0, "menu_movie_jumpBackward");
    m_movieSubmenu->addSeparator();
    add(m_movieSubmenu, CommandId::PositionForward, 0, "menu_movie_positionForward");
    add(m_movieSubmenu, CommandId::PositionBackward, 0, "menu_movie_positionBackward");
    m_movieSubmenu->addSeparator();
    add(m_movieSubmenu, CommandId::PlaybackSpeedUp, 0, "menu_movie_speedUp");
    add(m_movieSubmenu, CommandId::PlaybackSlowDown, 0, "menu_movie_slowDown");
    slideshow->addSeparator();
    add(slideshow, CommandId::ToggleLoupe, 0, "menu_loupe", ctrl(Qt::Key_L));
    add(slideshow, CommandId::IncreaseSize, 0, "menu_loupeLarger", ctrl(Qt::Key_Equal));
    add(slideshow, CommandId::DecreaseSize, 0, "menu_loupeSmaller", ctrl(Qt::Key_Minus));
    add(slideshow, CommandId::AltIncreaseSize, 0, "menu_loupeMagnify", ctrl(Qt::Key_Equal, Qt::AltModifier));
    add(slideshow, CommandId::AltDecreaseSize, 0, "menu_loupeDemagnify", ctrl(Qt::Key_Minus, Qt::AltModifier));
    add(view, CommandId::ToggleFullScreen, 0, "menu_fullScreen", QKeySequence(Qt::Key_F11));

    // The map's display: its type, labels on imagery, points of interest, the distance unit.
    QMenu* map = menuNamed("mapMenu", "menu_map");
    // Alt held while an item is chosen changes what it does ("Select Within a Radius" edits the accuracy): the menu
    // stays open on Alt.
    m_mapMenu = map;
    map->installEventFilter(this);
    add(map, CommandId::ZoomMap, 0, "menu_mapZoom", ctrl(Qt::Key_0, Qt::AltModifier));
    add(map, CommandId::ToggleMapWindow, 0, "location_openOwnWindow", ctrl(Qt::Key_M, Qt::ShiftModifier));
    add(map, CommandId::ToggleMoveControl, 0, "menu_changeLocations_enable", ctrl(Qt::Key_L, Qt::AltModifier));
    // Dragged pins snap to the visible track: off, onto it, onto it taking the track point's time.
    QMenu* snap = subMenu(map, "snapToTrackMenu", "menu_snapToTrack");
    add(snap, CommandId::ChangeSnapToTrackType, 0, "menu_snapToTrack_0");
    add(snap, CommandId::ChangeSnapToTrackType, 1, "menu_snapToTrack_1");
    add(snap, CommandId::ChangeSnapToTrackType, 2, "menu_snapToTrack_2");
    add(snap, CommandId::NextSnapToTrackType, 0, "menu_snapToTrack_next", ctrl(Qt::Key_K, Qt::AltModifier));
    // The selected media's link to the tracks, the same submenu as in their context menu; titled for one item or
    // several as the Map menu opens, filled as it opens.
    QMenu* trackLink = map->addMenu(platform::localized(QStringLiteral("thumbCM_setTrackLinkState_single")));
    trackLink->setObjectName(QStringLiteral("mediaTrackLinkMenu"));
    connect(map, &QMenu::aboutToShow, this, [this, trackLink] {
        const bool several = !m_hub.timelinesController().timeline_previewOrigin().multiSelectionNEW().empty();
        trackLink->menuAction()->setText(platform::localized(several
                                                                 ? QStringLiteral("thumbCM_setTrackLinkState_multi")
                                                                 : QStringLiteral("thumbCM_setTrackLinkState_single")));
    });
    connect(trackLink, &QMenu::aboutToShow, this, [this, trackLink] { m_hub.fillMediaLinkMenu(*trackLink); });
    map->addSeparator();
    add(map, CommandId::SegmentedSelectionClicked, 0, "menu_mapSelectRadius");
    add(map, CommandId::SegmentedSelectionClicked, 1, "menu_mapSelectRect");
    add(map, CommandId::ChangeCursorKeysNavigateInsteadOfSelectState, 0, "menu_mapCursorKeysSelect");
    add(map, CommandId::ChangeCursorKeysNavigateInsteadOfSelectState, 1, "menu_mapCursorKeysPan");
    map->addSeparator();
    // The pins the map shows: whose folders, and at most how many (the nearest to the main item beyond it).
    QMenu* folders = subMenu(map, "mapFoldersFilterMenu", "menu_mapFoldersFilter");
    add(folders, CommandId::ToggleLocationFoldersFilter, 0, "location_contextMenu_navTypeActive");
    add(folders, CommandId::ToggleLocationFoldersFilter, 1, "location_contextMenu_navTypeActiveWithPrev");
    add(folders, CommandId::ToggleLocationFoldersFilter, 2, "location_contextMenu_navTypeAll");
    QMenu* limit = subMenu(map, "mapPinLimitMenu", "menu_mapPinLimit");
    add(limit, CommandId::ChangePinLimit, 1, "menu_mapPinLimit_1");
    add(limit, CommandId::ChangePinLimit, 2, "menu_mapPinLimit_2");
    add(limit, CommandId::ChangePinLimit, 3, "menu_mapPinLimit_3");
    add(limit, CommandId::ChangePinLimit, 0, "menu_mapPinLimit_0");
    map->addSeparator();
    add(map, CommandId::ChangeMapType, 0, "menu_mapType_standard");
    add(map, CommandId::ChangeMapType, 1, "menu_mapType_satellite");
    add(map, CommandId::ToggleShowMapLabels, 0, "menu_timeLabels_open");
    map->addSeparator();
    QMenu* distance = subMenu(map, "distanceUnitMenu", "menu_distanceUnit");
    add(distance, CommandId::ChangeDistanceState, 0, "menu_distance_metric");
    add(distance, CommandId::ChangeDistanceState, 1, "menu_distance_imperial");
    map->addSeparator();
    // The preview strip over the map.
    QMenu* preview = subMenu(map, "mapPreviewMenu", "menu_mapPreview");
    add(preview, CommandId::ChangeMapPreviewState, 1, "menu_mapPreview_left");
    add(preview, CommandId::ChangeMapPreviewState, 2, "menu_mapPreview_right");
    add(preview, CommandId::ChangeMapPreviewState, 0, "menu_mapPreview_none");
    // The map's own settings, as its context menu has them: the camera and what selecting on the map takes in.
    QMenu* camera = subMenu(map, "mapCameraMenu", "menu_mapCamera");
    add(camera, CommandId::ChangeAutoCamState, -1, "menu_mapCamera_off");
    add(camera, CommandId::ChangeAutoCamState, 0, "menu_mapCamera_0");
    add(camera, CommandId::ChangeAutoCamState, 1, "menu_mapCamera_1");
    add(camera, CommandId::ChangeAutoCamState, 2, "menu_mapCamera_2");
    QMenu* range = subMenu(map, "mapSelectionFoldersMenu", "menu_mapSelectionFolders");
    add(range, CommandId::ChangeFolderFilterSelection, 10, "location_contextMenu_navTypeFilter");
    add(range, CommandId::ChangeFolderFilterSelection, 0, "location_contextMenu_navTypeActive");
    add(range, CommandId::ChangeFolderFilterSelection, 1, "location_contextMenu_navTypePrevious");
    add(range, CommandId::ChangeFolderFilterSelection, 2, "location_contextMenu_navTypeAll");
    range->addSeparator();
    add(range, CommandId::ChangeSelectMediaWithoutLocationDataState, 20, "location_contextMenu_locatedOnly");
    add(range, CommandId::ChangeSelectMediaWithoutLocationDataState, 21, "location_contextMenu_withoutLocationToo");

    QMenu* window = menuNamed("windowMenu", "menu_window");
    add(window, CommandId::PerformMiniaturize, 0, "menu_minimize", ctrl(Qt::Key_M));
    window->addSeparator();
    add(window, CommandId::ShowErrorLog, 0, "menu_errorLog");

    QMenu* help = menuNamed("helpMenu", "menu_help");
    add(help, CommandId::OpenHelpUrl, 0, "menu_helpGuide", QKeySequence(Qt::Key_F1));
    help->addSeparator();
    add(help, CommandId::OrderFrontStandardAboutPanel, 0, "menu_about");
}

QAction* MainMenus::add(QMenu* menu, CommandId command, qint64 tag, const char* titleKey,
                        const QKeySequence& shortcut) {
    QAction* item = menu->addAction(platform::localized(QLatin1String(titleKey)));
    const QString action = commandName(command);
    item->setObjectName(action + QString::number(tag));
    item->setProperty(kActionProperty, action);
    item->setProperty(kTagProperty, tag);
    item->setProperty(kTitleKeyProperty, QLatin1String(titleKey));
    if (!shortcut.isEmpty()) {
        item->setShortcut(shortcut);
        item->setShortcutContext(Qt::ApplicationShortcut);
    }
    connect(item, &QAction::triggered, this, [this, item, command, tag] {
        // A shortcut can arrive without its menu opening: the item is validated again before it runs.
        apply(item);
        if (item->isEnabled()) {
            m_hub.perform(command, tag);
        }
    });
    m_items << item;
    return item;
}

QAction* MainMenus::item(CommandId action, qint64 tag) const { return item(QString(commandName(action)), tag); }

QAction* MainMenus::item(const QString& action, qint64 tag) const {
    for (QAction* candidate : m_items) {
        if (candidate->property(kActionProperty).toString() == action &&
            candidate->property(kTagProperty).toLongLong() == tag) {
            return candidate;
        }
    }
    return nullptr;
}

QMenu* MainMenus::menu(const QString& objectName) const { return m_menuBar.findChild<QMenu*>(objectName); }

// --- Refresh of the quick selections' value submenus ---------------------------------------------------------------

void MainMenus::watchQuickSelectionSubmenus(QMenu& quickSelections) {
    for (QAction* entry : quickSelections.actions()) {
        QMenu* submenu = entry->menu();
        if (!submenu) {
            continue;
        }
        // The cameras, the file types and the date sources (the entries tagged 100 to 102).
        const QString name = submenu->objectName();
        const bool refreshed = name == QLatin1String("quickSelectionsMenu100") ||
                               name == QLatin1String("quickSelectionsMenu101") ||
                               name == QLatin1String("quickSelectionsMenu102");
        if (refreshed) {
            connect(submenu, &QMenu::aboutToShow, this, [this, submenu] {
                const MediaFolder* folder = m_hub.selectedFolder();
                if (folder && folder->sfEditMode() == EditMode::Folder) {
                    startMenuTimer(*submenu);
                }
            });
        }
        connect(submenu, &QMenu::aboutToHide, this, &MainMenus::stopMenuTimer);
    }
}

QMenu* MainMenus::menuTimerMenu() const { return m_timerMenu.data(); }

void MainMenus::startMenuTimer(QMenu& menu) {
    stopMenuTimer();
    m_menuTimer = new QTimer(this);
    m_menuTimer->setInterval(500);
    m_timerMenu = &menu;
    connect(m_menuTimer, &QTimer::timeout, this, &MainMenus::refreshSubmenuItemsWorkaround);
    m_menuTimer->start();
}

void MainMenus::stopMenuTimer() {
    if (m_menuTimer) {
        m_menuTimer->stop();
        m_menuTimer->deleteLater();
        m_menuTimer = nullptr;
    }
    m_timerMenu = nullptr;
}

void MainMenus::showFolderItems(bool altHeld) {
    const MediaFolder* folder = m_hub.selectedFolder();
    const bool disconnected = folder && folder->isDisconnected();
    m_reconnectFolderItem->setProperty(kAlternateProperty, !disconnected);
    m_revealFolderItem->setVisible(!disconnected && !altHeld);
    m_reconnectFolderItem->setVisible(disconnected || altHeld);
}

bool MainMenus::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_fileMenu && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
        // Alt shows the alternate; the menu stays open (it would close on Alt otherwise).
        showFolderItems(event->type() == QEvent::KeyPress);
        return true;
    }
    if (watched == m_mapMenu && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MainMenus::refreshSubmenuItemsWorkaround() {
    if (!m_timerMenu || m_timerMenu->actions().isEmpty()) {
        return;
    }
    // Setting the first entry's title away and back makes the open menu draw its entries again.
    QAction* first = m_timerMenu->actions().constFirst();
    const QString title = first->text();
    first->setText(QString());
    first->setText(title);
}

void MainMenus::addCounter(QAction* item) { m_counters.insert(item, MenuItemCounterAddition(item->text())); }

void MainMenus::menuWillOpen(QMenu* menu) {
    if (menu == m_fileMenu) {
        showFolderItems(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
    }
    if (menu->objectName() == QLatin1String("fileMenu")) {
        // A Trash command chosen from this menu is never refused by the preview's safety rule.
        if (AppFullScreenPreview* preview = m_hub.existingFullScreenPreview();
            preview && preview->controller().isPrevOpening()) {
            preview->controller().fileMenuWillOpen();
        }
    }
    const auto [count, isCompound] = m_hub.selectedFolderCount();
    for (auto it = m_counters.begin(); it != m_counters.end(); ++it) {
        if (it.key()->associatedObjects().contains(menu)) {
            if (const std::optional<QString> title = it.value().refreshTitle(count, isCompound)) {
                it.key()->setText(*title);
            }
        }
    }
    if (m_positionsSubmenu && menu->actions().contains(m_positionsSubmenu->menuAction())) {
        // Open only for an item with positions (or a movie whose chapters were not read yet).
        MenuItemInfo positions;
        positions.action = commandName(CommandId::SaveChapterText);
        m_hub.inOneValidationPass(
            [&] { m_positionsSubmenu->menuAction()->setEnabled(m_hub.validateMenuItem(positions).enabled); });
    }
    if (m_movieSubmenu && menu->actions().contains(m_movieSubmenu->menuAction())) {
        const AppFullScreenPreview* preview = m_hub.existingFullScreenPreview();
        const bool movie = preview && preview->controller().isPrevOpening() && preview->controller().showsMovie();
        m_movieSubmenu->menuAction()->setVisible(movie);
        m_movieSubmenu->menuAction()->setEnabled(movie && !preview->controller().isVqsFspShowing());
    }
    if (menu == m_infosSizeSubmenu && !menu->actions().isEmpty()) {
        menu->actions().constFirst()->setText(platform::localized(m_hub.infoSizeMenuTitleKey()));
    }
    validate(menu);
    if (menu == m_fileMenu) {
        updateSelectionItems();
    }
    if (menu->objectName() == QLatin1String("alignMenu")) {
        prepareAlignMenu(*menu);
    }
    // The marker items show their marked items (or an empty frame), at the marker size in force.
    if (menu->objectName() == QLatin1String("setMarkedPhotoMenu") ||
        menu->objectName() == QLatin1String("showMarkedPhotoMenu")) {
        m_hub.updateMarkerMenuImages(*menu);
    }
}

void MainMenus::updateSelectionItems() {
    if (const std::optional<QString> summary = m_hub.selectionItemTitle(18)) {
        m_selectionSummaryItem->setText(*summary);
    }
    for (const auto& [command, tag] : {std::pair{CommandId::MovePicSelectionsDependentFilesToTrash, 16},
                                       std::pair{CommandId::RemovePicSelectionDependentFiles, 19}}) {
        QAction* partners = item(command);
        if (const std::optional<QString> title = m_hub.selectionItemTitle(tag); partners && title) {
            partners->setText(*title);
        }
    }
    // The move submenu is filled as it opens; its parent shows now whether it can open.
    m_hub.fillMoveMenu(*m_moveMenu);
}

void MainMenus::prepareAlignMenu(QMenu& menu) {
    const auto entry = [&menu](qint64 tag) -> QAction* {
        for (QAction* item : menu.actions()) {
            if (item->property(kActionProperty).toString() == commandName(CommandId::RealignSelection) &&
                item->property(kTagProperty).toLongLong() == tag) {
                return item;
            }
        }
        return nullptr;
    };
    QAction* minimizing = entry(2);
    QAction* const marked[] = {entry(3), entry(4)};
    auto* warning =
        menu.findChild<QWidgetAction*>(QStringLiteral("alignIdenticalTimesWarning"), Qt::FindDirectChildrenOnly);
    const std::vector<MySinglePic*> sorted =
        m_hub.timelinesController().timeline_previewOrigin().sortedSelectedThumbsArray();
    const bool identical = sorted.size() >= 2 && quick_selection_menu::areThereIdenticalTimesIn(sorted);
    if (identical && !warning) {
        menu.addSeparator()->setObjectName(QStringLiteral("alignIdenticalTimesSeparator"));
        warning = new QWidgetAction(&menu);
        warning->setObjectName(QStringLiteral("alignIdenticalTimesWarning"));
        auto* label =
            new QLabel(QStringLiteral("<span style=\"color:#d70015\">%1</span> <span style=\"color:#8e8e93\">%2</span>")
                           .arg(platform::localized(QStringLiteral("alignSelection_Info1")).toHtmlEscaped(),
                                platform::localized(QStringLiteral("alignSelection_Info2")).toHtmlEscaped()));
        QFont font = label->font();
        font.setPointSize(14);
        label->setFont(font);
        label->setContentsMargins(20, 2, 12, 2);
        label->setEnabled(true);
        warning->setDefaultWidget(label);
        warning->setEnabled(false);
        menu.addAction(warning);
        if (minimizing) {
            minimizing->setText(platform::localized(QStringLiteral("alignByMinimizingGapsAlt")));
        }
        for (QAction* item : marked) {
            if (item) {
                item->setText(quick_selection_menu::addHighlight(quick_selection_menu::removeHighlight(item->text())));
            }
        }
    } else if (!identical && warning) {
        menu.removeAction(warning);
        delete warning;
        if (QAction* separator =
                menu.findChild<QAction*>(QStringLiteral("alignIdenticalTimesSeparator"), Qt::FindDirectChildrenOnly)) {
            menu.removeAction(separator);
            delete separator;
        }
        if (minimizing) {
            minimizing->setText(platform::localized(QStringLiteral("alignByMinimizingGaps")));
        }
        for (QAction* item : marked) {
            if (item) {
                item->setText(quick_selection_menu::removeHighlight(item->text()));
            }
        }
    }
}

void MainMenus::fillPositionsSubmenu() {
    MySinglePic* pic = m_hub.isAppBlocked() ? nullptr : m_hub.currentSelectionOrFspTarget();
    if (!pic || !m_hub.moviePositionMenus().fillMenu(*m_positionsSubmenu, *pic)) {
        m_positionsSubmenu->clear();
        m_positionsSubmenu->addAction(platform::localized(QStringLiteral("positions_none")))->setEnabled(false);
    }
}

void MainMenus::validate(QMenu* menu) {
    m_hub.inOneValidationPass([&] {
        for (QAction* candidate : m_items) {
            if (!menu || candidate->associatedObjects().contains(menu)) {
                apply(candidate);
            }
        }
    });
}

void MainMenus::refreshExpressFilterKey() {
    if (m_expressFilterSwitch) {
        m_expressFilterSwitch->setShortcut(m_hub.isExtendedFilterAvailable() ? QKeySequence()
                                                                             : QKeySequence(Qt::Key_A));
    }
}

void MainMenus::validateShortcut(const QKeySequence& pressed) {
    refreshExpressFilterKey();
    m_hub.inOneValidationPass([&] {
        for (QAction* candidate : m_items) {
            if (!candidate->shortcut().isEmpty() && candidate->shortcut() == pressed) {
                apply(candidate);
            }
        }
    });
}

void MainMenus::apply(QAction* item) {
    MenuItemInfo info;
    info.action = item->property(kActionProperty).toString();
    info.tag = item->property(kTagProperty).toLongLong();
    info.isAlternate = item->property(kAlternateProperty).toBool();
    info.title = item->text();
    const MenuItemValidation result = m_hub.validateMenuItem(info);
    item->setEnabled(result.enabled);
    item->setToolTip(result.enabled ? QString() : result.disabledReason);
    if (result.visible) {
        item->setVisible(*result.visible);
    }
    if (result.titleText) {
        item->setText(*result.titleText);
    } else if (result.titleKey) {
        item->setText(platform::localized(*result.titleKey));
    }
    if (result.state) {
        // Qt has no mixed check state: a mixed item shows a dash in place of the check mark.
        item->setCheckable(*result.state != MenuItemState::Mixed);
        item->setChecked(*result.state == MenuItemState::On);
        item->setIcon(*result.state == MenuItemState::Mixed ? ShellIcons::icon(QStringLiteral("minus")) : QIcon());
    }
}
