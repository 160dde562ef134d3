#pragma once

#include "state/StateErrorTree.h"

#include <QtCore/QHash>
#include <QtWidgets/QDialog>

#include <set>
#include <vector>

class MyDroppedFolders;
class MySingleFolder;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The state-error sheet: the open folders that cannot be reached, as a tree of their last known paths (a chain of
// folders without media of their own is one row). A row is reconnected to a folder the user chooses (every
// missing folder below it whose new place is a directory), or the missing folders are discarded from the
// workspace. A window-modal sheet on the main window; it closes when no folder is missing any more.
//
// What it was opened for decides how it may be left: from the folder menu it simply closes; after a restore from the
// state tray it can be cancelled, which abandons the restored state (the sheet ends rejected); after the restore of
// the quit-time state at launch there is nothing to go back to, so Escape and the window's close button end it as
// Done does. While the discard question is up, Escape and the close button answer it as its Keep button does.
class MyStateErrorController : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Reconnect = 1, TrayRestore = 2, LaunchRestore = 3 };

    MyStateErrorController(MyDroppedFolders& folders, QWidget* mainWindow);

    // Shows the sheet for `kind` (its Cancel button only after a tray restore).
    void openFor(Kind kind);
    [[nodiscard]] Kind kind() const { return m_kind; }
    void reject() override;

    // Reads the missing folders again; false when there are none (the sheet then closes).
    bool refresh();
    // Reconnects the folders at and below the row to the chosen folder; answers how many were reconnected.
    int reconnect(const QTreeWidgetItem* row, const QString& chosenPath);
    // The Discard button asks first: a bar under the list confirms (the folders still missing leave the workspace
    // with their unsaved changes) or aborts; the sheet's other controls wait meanwhile.
    void verifyDiscard();
    void verifyAbort();
    [[nodiscard]] bool isConfirmingDiscard() const;
    void discardMissing();
    [[nodiscard]] QTreeWidget& tree() const { return *m_tree; }

private:
    void addNodes(const std::vector<StateErrorTree::Node>& nodes, QTreeWidgetItem* parent);
    void chooseFolderForSelectedRow();
    void setControlsEnabled(bool enabled);

    MyDroppedFolders& m_folders;
    std::vector<MySingleFolder*> m_missing;
    std::set<const MySingleFolder*> m_reconnected;   // during this showing; they stay disconnected until checked
    std::vector<StateErrorTree::Node> m_nodes;
    QHash<const QTreeWidgetItem*, const StateErrorTree::Node*> m_nodeOf;
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_reconnect = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_discard = nullptr;
    QPushButton* m_done = nullptr;
    QWidget* m_discardBar = nullptr;
    Kind m_kind = Kind::Reconnect;
};
