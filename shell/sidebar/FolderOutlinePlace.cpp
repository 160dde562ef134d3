#include "shell/sidebar/FolderOutlinePlace.h"

#include "shell/datetime/FolderShiftBarController.h"
#include "shell/sheets/SheetManager.h"
#include "shell/sidebar/FolderOutlineView.h"
#include "shell/sidebar/MySidebarController.h"
#include "datetime/NavigationCommands.h"
#include "shell/window/navigation/MainSplitController.h"
#include "shell/window/MainWindowController.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "shell/grid/VQSController.h"
#include "shell/grid/VQSView.h"
#include "media/item/ItemQueries.h"
#include "platform/UserDefaults.h"
#include "sidebar/FolderOutlineModel.h"
#include "sidebar/FolderSelectionModel.h"
#include "sidebar/FolderTree.h"
#include "timeline/controller/MyTimeline.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <utility>

FolderOutlineView& FolderOutlinePlace::makeView() {
    auto* view = new FolderOutlineView;
    FolderOutlineView::Hooks hooks;
    hooks.isBlocked = [this] { return m_host.isAppBlocked(); };
    hooks.doubleClickedRow = [this](int) { m_host.rowDoubleClicked(); };
    hooks.tripleClickedRow = [this](int) { m_host.rowTripleClicked(); };
    view->setHooks(std::move(hooks));
    view->setObjectName(QStringLiteral("folderOutline"));
    view->setHeaderHidden(true);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(false);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_model = new sidebar::FolderOutlineModel(view);
    m_host.setUpRowLooks(*view);
    view->setModel(m_model);
    auto* selection = new sidebar::FolderSelectionModel(*m_model, view);
    QItemSelectionModel* standard = view->selectionModel();
    view->setSelectionModel(selection);
    delete standard;
    selection->setRefusalHandler([this](bool refused) { m_host.selectionRefused(refused); });
    view->header()->setStretchLastSection(false);
    view->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    view->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_view = view;
    return *view;
}

QTreeView* FolderOutlinePlace::view() const { return m_view.data(); }

void FolderOutlinePlace::refresh() {
    if (!m_model || !m_view) {
        return;
    }
    MyDroppedFolders& collection = m_host.collection();
    const std::vector<MySingleFolder*> folders = collection.droppedFolders();
    const std::vector<MySingleFolder*> remembered = m_host.selectedFolders();
    std::vector<int> rows;
    auto* selection = static_cast<sidebar::FolderSelectionModel*>(m_view->selectionModel());
    const int scroll = m_view->verticalScrollBar()->value();
    {
        const QSignalBlocker blocker(selection);
        collection.moveFolderIconCache().removeAllObjects();   // colours follow the selection in mono mode
        m_model->setFolderDisplayType(
            static_cast<int>(m_host.userDefaults().integerForKey(QStringLiteral("folderDisplayType"))));
        m_model->setTree(sidebar::FolderTree::fromCollection(collection));
        m_view->expandAll();
        for (MySingleFolder* folder : remembered) {
            const auto it = std::find(folders.cbegin(), folders.cend(), folder);
            if (it != folders.cend()) {
                rows.push_back(m_model->tree().rowOfFolderIndex(static_cast<int>(it - folders.cbegin())));
            }
        }
        std::sort(rows.begin(), rows.end());
        selection->selectFlatRows(rows);
    }
    m_view->viewport()->update();
    if (MySidebarController* sidebar = m_host.sidebarController()) {
        sidebar->refreshOutlineViewHeights();
    }
    m_view->verticalScrollBar()->setValue(scroll);
    if (selection->selectedFlatRows().size() != remembered.size()) {
        m_host.selectionChanged();   // a selected folder was closed (or can no longer go with the others)
    }
}

void FolderOutlinePlace::selectFolderOfPic(MyTimeline& timeline, MySinglePic* pic, bool selectItem) {
    if (!pic || !m_model || !m_view) {
        return;
    }
    const std::vector<MySingleFolder*> folders = m_host.collection().droppedFolders();
    const auto found = std::find_if(folders.cbegin(), folders.cend(), [&](const MySingleFolder* folder) {
        return static_cast<const MediaFolder*>(folder) == mediaItem::spSingleRealFolder(*pic);
    });
    if (found == folders.cend()) {
        return;
    }
    m_view->setCurrentIndex(m_model->indexOfFolder(static_cast<int>(found - folders.cbegin())));
    if (selectItem && mediaItem::indexInSource_filtered(*pic) >= 0) {
        timeline.selectThumb(pic);
    }
}

void FolderOutlinePlace::selectAfterImport(const QString& folderPath) {
    // In the next pass, once the outline shows the folder as loaded (a folder still loading takes no selection),
    // unless another folder is chosen meanwhile.
    m_pendingImport = folderPath;
    m_selectedAtImportEnd = m_host.selectedFolder();
    QTimer::singleShot(0, &m_context, [this] { selectPendingImport(); });
}

void FolderOutlinePlace::selectPendingImport() {
    // A sheet works on the folder selected when it opened: the imported folder is selected once the sheets closed.
    const SheetManager* sheets = m_host.sheetManager();
    if (m_pendingImport.isEmpty() || (sheets && sheets->hasSheet())) {
        return;
    }
    const QString path = std::exchange(m_pendingImport, QString());
    if (m_host.selectedFolder() != m_selectedAtImportEnd) {
        return;
    }
    for (MySingleFolder* open : m_host.collection().droppedFolders()) {
        if (open->sfFolderPath() == path) {
            select(open, true);
            return;
        }
    }
}

void FolderOutlinePlace::select(MediaFolder* folder, bool scrollWhenSelected) {
    const std::vector<MySingleFolder*> folders = m_host.collection().droppedFolders();
    const auto it = std::find(folders.begin(), folders.end(), singleFolderOf(folder));
    if (it == folders.end() || !m_view || !m_model) {
        return;
    }
    const QModelIndex row = m_model->indexOfFolder(static_cast<int>(it - folders.begin()));
    const bool fullScreenInFront = m_host.isFullScreenPreviewInFront();
    if (folder != m_host.selectedFolder()) {
        m_view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else if (fullScreenInFront) {
        // The preview in front keeps the sidebar: its bar stays out of use.
        if (FolderShiftBarController* bar = m_host.folderShiftBar()) {
            bar->updateAllEnabled(false);
        }
        return;
    } else if (!scrollWhenSelected) {
        return;
    }
    // The outline under a full-screen mode stays where it is; a collapsed sidebar only scrolls the row into view.
    if (fullScreenInFront) {
        return;
    }
    QTreeView& view = *m_view;
    const MainWindowController* window = m_host.mainWindowController();
    if (window && window->splitController().isSidebarCollapsed()) {
        view.scrollTo(row);
        return;
    }
    const QRect rect = view.visualRect(row);
    navigation::OutlineGeometry geometry;
    geometry.rowCount = m_model->rowCount();
    const int scroll = view.verticalScrollBar()->value();
    geometry.rowTop = rect.top() + scroll;
    geometry.rowHeight = rect.height();
    geometry.visibleTop = scroll;
    geometry.visibleHeight = view.viewport()->height();
    geometry.documentHeight = view.verticalScrollBar()->maximum() + view.viewport()->height();
    geometry.topOfRowAt = [&view, scroll](double y) {
        const QModelIndex at = view.indexAt(QPoint(0, static_cast<int>(y) - scroll));
        return at.isValid() ? view.visualRect(at).top() + scroll : y;
    };
    const navigation::ExtraSpaceScroll decision = navigation::displayWithExtraSpaceRow(geometry);
    switch (decision.kind) {
    case navigation::ExtraSpaceScroll::Kind::None:
        break;
    case navigation::ExtraSpaceScroll::Kind::RowToVisible:
        view.scrollTo(row);
        break;
    case navigation::ExtraSpaceScroll::Kind::ToEnd:
        view.scrollToBottom();
        break;
    case navigation::ExtraSpaceScroll::Kind::ToOffset:
        view.verticalScrollBar()->setValue(static_cast<int>(decision.offset));
        break;
    }
}

void FolderOutlinePlace::selectFolderOfGridSelection() {
    VQSController* grid = m_host.previewOriginGrid();
    if (!grid) {
        return;
    }
    // A step from the previews bar scrolled the grid already.
    VQSView* view = m_host.isVirtualArrow() ? grid->theView() : nullptr;
    if (view) {
        view->setIsScrollingCaredFor(true);
    }
    MyTimeline& timeline = grid->theTimelineView();
    MySinglePic* pic = timeline.currentSelectionTarget();
    if (pic) {
        timeline.selectThumb(pic);   // the target of another folder becomes the main item alone
    } else {
        pic = timeline.picSelection();
    }
    if (pic && mediaItem::spSingleFolder(*pic) != m_host.selectedFolder()) {
        select(mediaItem::spSingleRealFolder(*pic), false);
    }
    if (view) {
        view->setIsScrollingCaredFor(false);
    }
}
