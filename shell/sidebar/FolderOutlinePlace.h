#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <vector>

class FolderOutlineView;
class FolderShiftBarController;
class MainWindowController;
class MediaFolder;
class MyDroppedFolders;
class MySidebarController;
class MySingleFolder;
class MySinglePic;
class MyTimeline;
class QTreeView;
class SheetManager;
class VQSController;

namespace platform {
class UserDefaults;
}
namespace sidebar {
class FolderOutlineModel;
}

// The sidebar's folder outline: its view and rows (the open folders by kind), rebuilt keeping the selection and the
// scroll offset, and the ways a folder gets selected in it from elsewhere (an item of another folder, the end of an
// import, the grid's selection), scrolled as the sidebar allows. Which folder is selected is the application's (the
// outline's selection becomes it). Main thread.
class FolderOutlinePlace {
public:
    class Host {
    public:
        [[nodiscard]] virtual MyDroppedFolders& collection() const = 0;
        [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
        [[nodiscard]] virtual bool isAppBlocked() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual std::vector<MySingleFolder*> selectedFolders() const = 0;
        // The outline's selection changed (also when a rebuild lost a selected folder), or a proposal was refused.
        virtual void selectionChanged() = 0;
        virtual void selectionRefused(bool refused) = 0;
        // A double click on the selected rows, a triple click.
        virtual void rowDoubleClicked() = 0;
        virtual void rowTripleClicked() = 0;
        // The rows' icons and two-line delegate.
        virtual void setUpRowLooks(QTreeView& view) = 0;
        [[nodiscard]] virtual MySidebarController* sidebarController() const = 0;
        [[nodiscard]] virtual FolderShiftBarController* folderShiftBar() const = 0;
        [[nodiscard]] virtual MainWindowController* mainWindowController() const = 0;
        [[nodiscard]] virtual SheetManager* sheetManager() const = 0;
        // The full-screen preview or the grid's full-screen mode covers the window.
        [[nodiscard]] virtual bool isFullScreenPreviewInFront() const = 0;
        // The grid the previews follow (none), and whether a step of the previews bar scrolled it already.
        [[nodiscard]] virtual VQSController* previewOriginGrid() const = 0;
        [[nodiscard]] virtual bool isVirtualArrow() const = 0;

    protected:
        ~Host() = default;
    };

    explicit FolderOutlinePlace(Host& host) : m_host(host) {}
    FolderOutlinePlace(const FolderOutlinePlace&) = delete;
    FolderOutlinePlace& operator=(const FolderOutlinePlace&) = delete;

    // The outline's view with its model and its selection rules (the window's sidebar takes it).
    FolderOutlineView& makeView();
    [[nodiscard]] QTreeView* view() const;
    [[nodiscard]] sidebar::FolderOutlineModel* model() const { return m_model; }
    // The rows read from the open folders again; the selection and the scroll offset stay.
    void refresh();
    // The folder's row becomes the selection; `scrollWhenSelected` scrolls to it when it was selected already.
    void select(MediaFolder* folder, bool scrollWhenSelected);
    // A double click or Return on an item of another folder: the folder is chosen, then the item.
    void selectFolderOfPic(MyTimeline& timeline, MySinglePic* pic, bool selectItem);
    // The folder an import opened is selected in the next pass, once the sheets closed, unless another folder was
    // chosen meanwhile; selectAfterImport looks again (a sheet closed).
    void selectAfterImport(const QString& folderPath);
    void selectPendingImport();
    // The grid's target, or else its main item, becomes the main item alone and its folder is selected.
    void selectFolderOfGridSelection();

private:
    Host& m_host;
    QObject m_context;   // the pending selection's next pass goes with the outline
    QPointer<FolderOutlineView> m_view;
    sidebar::FolderOutlineModel* m_model = nullptr;   // owned by its view
    QString m_pendingImport;   // the path of the folder an import opened, until it is selected
    const MediaFolder* m_selectedAtImportEnd = nullptr;   // compared only: another choice since keeps its selection
};
