#include "shell/state/MyStateErrorController.h"
#include "platform/ExpertChange.h"
#include "shell/controls/LocalizedText.h"

#include "folders/FolderReference.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

using shell_text::text;

}   // namespace

MyStateErrorController::MyStateErrorController(MyDroppedFolders& folders, QWidget* mainWindow)
    : QDialog(mainWindow), m_folders(folders) {
    setObjectName(QStringLiteral("AppStateErrorWindow"));
    setWindowTitle(text("stateErrorSheet_title"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(text("stateErrorSheet_message"), this);
    message->setWordWrap(true);
    layout->addWidget(message);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    layout->addWidget(m_tree, 1);
    m_discardBar = new QWidget(this);
    m_discardBar->setObjectName(QStringLiteral("stateErrorDiscardBar"));
    auto* bar = new QHBoxLayout(m_discardBar);
    bar->setContentsMargins(0, 0, 0, 0);
    auto* question = new QLabel(text("stateErrorSheet_discardQuestion"), m_discardBar);
    question->setWordWrap(true);
    bar->addWidget(question, 1);
    auto* abort = new QPushButton(text("stateErrorSheet_discardAbort"), m_discardBar);
    abort->setObjectName(QStringLiteral("stateErrorDiscardAbort"));
    auto* confirm = new QPushButton(text("stateErrorSheet_discardConfirm"), m_discardBar);
    confirm->setObjectName(QStringLiteral("stateErrorDiscardConfirm"));
    bar->addWidget(abort);
    bar->addWidget(confirm);
    m_discardBar->hide();
    layout->addWidget(m_discardBar);
    auto* buttons = new QDialogButtonBox(this);
    m_reconnect = buttons->addButton(text("stateErrorSheet_reconnect"), QDialogButtonBox::ActionRole);
    m_discard = buttons->addButton(text("stateErrorSheet_discard"), QDialogButtonBox::DestructiveRole);
    m_discard->setObjectName(QStringLiteral("stateErrorDiscard"));
    m_done = buttons->addButton(text("stateErrorSheet_done"), QDialogButtonBox::AcceptRole);
    m_done->setObjectName(QStringLiteral("stateErrorDone"));
    m_cancel = buttons->addButton(text("stateErrorSheet_cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("stateErrorCancel"));
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    m_reconnect->setEnabled(false);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this,
            [this] { m_reconnect->setEnabled(!m_tree->selectedItems().isEmpty()); });
    connect(m_reconnect, &QPushButton::clicked, this, &MyStateErrorController::chooseFolderForSelectedRow);
    connect(m_discard, &QPushButton::clicked, this, &MyStateErrorController::verifyDiscard);
    connect(abort, &QPushButton::clicked, this, &MyStateErrorController::verifyAbort);
    connect(confirm, &QPushButton::clicked, this, [this] {
        verifyAbort();
        discardMissing();
        if (isVisible()) {
            accept();
        }
    });
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    // The folders reconnected while the sheet was up are left out of it only until it ends: one that goes missing
    // again is listed the next time, and a Cancel may free them.
    connect(this, &QDialog::finished, this, [this] {
        m_reconnected.clear();
        verifyAbort();
    });
    resize(480, 360);
}

void MyStateErrorController::openFor(Kind kind) {
    m_kind = kind;
    m_cancel->setVisible(kind == Kind::TrayRestore);
    open();
}

void MyStateErrorController::reject() {
    // While the discard question is up, Escape and the close button answer it ("keep them"), never the whole sheet:
    // rejecting a tray restore here would empty the workspace it has just filled.
    if (isConfirmingDiscard()) {
        verifyAbort();
        return;
    }
    if (m_kind == Kind::LaunchRestore) {
        accept();
        return;
    }
    QDialog::reject();
}

bool MyStateErrorController::refresh() {
    m_missing.clear();
    QStringList paths;
    for (MySingleFolder* folder : m_folders.droppedFolders()) {
        if (folder->isDisconnected() && !m_reconnected.count(folder)) {
            m_missing.push_back(folder);
            paths.append(folder->sfLastKnownFolderPath());
        }
    }
    m_tree->clear();
    m_nodeOf.clear();
    m_nodes = StateErrorTree::build(paths);
    addNodes(m_nodes, nullptr);
    m_tree->expandAll();
    m_reconnect->setEnabled(false);
    if (m_missing.empty() && isVisible()) {
        accept();
    }
    return !m_missing.empty();
}

void MyStateErrorController::addNodes(const std::vector<StateErrorTree::Node>& nodes, QTreeWidgetItem* parent) {
    for (const StateErrorTree::Node& node : nodes) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        QString name = node.key;
        if (name.endsWith(u'/')) {
            name.chop(1);
        }
        item->setText(0, node.folder ? name : StateErrorTree::pathRowText(node.key));
        m_nodeOf.insert(item, &node);
        addNodes(node.children, item);
    }
}

void MyStateErrorController::chooseFolderForSelectedRow() {
    const QList<QTreeWidgetItem*> selected = m_tree->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    const QTreeWidgetItem* row = selected.front();
    auto* dialog = new QFileDialog(this, text("stateErrorSheet_chooseFolder"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this, row](const QString& path) { reconnect(row, path); });
    dialog->open();
}

int MyStateErrorController::reconnect(const QTreeWidgetItem* row, const QString& chosenPath) {
    const auto it = m_nodeOf.constFind(row);
    if (it == m_nodeOf.constEnd()) {
        return 0;
    }
    const auto matches = StateErrorTree::match(
        **it, chosenPath, [this](const QString& path) { return m_folders.folderWithPath(path) != nullptr; });
    std::vector<std::pair<MySingleFolder*, QString>> repairs;
    for (const auto& [index, path] : matches) {
        repairs.emplace_back(m_missing[size_t(index)], path);
    }
    int reconnected = 0;
    for (const auto& [folder, path] : repairs) {
        // The folder now refers to the new place; the collection renames it after it and verifies its files.
        std::optional<FolderReference> reference = FolderReference::forPath(path);
        if (!reference) {
            continue;
        }
        folder->setSfFolderReference(std::move(reference));
        folder->setIsReconnectionHandled(false);
        m_reconnected.insert(folder);
        m_folders.repairFolder(*folder, path);
        expertChange::post(ExpertChange::FolderReconnected);
        ++reconnected;
    }
    refresh();
    return reconnected;
}

void MyStateErrorController::verifyDiscard() {
    setControlsEnabled(false);
    m_discard->hide();
    m_discardBar->show();
}

void MyStateErrorController::verifyAbort() {
    m_discardBar->hide();
    m_discard->show();
    setControlsEnabled(true);
}

bool MyStateErrorController::isConfirmingDiscard() const { return !m_discardBar->isHidden(); }

void MyStateErrorController::setControlsEnabled(bool enabled) {
    m_tree->setEnabled(enabled);
    m_done->setEnabled(enabled);
    m_cancel->setEnabled(enabled);
    m_discard->setEnabled(enabled);
    m_reconnect->setEnabled(enabled && !m_tree->selectedItems().isEmpty());
}

void MyStateErrorController::discardMissing() {
    // A folder whose directory can be reached by now (its disk came back while the sheet was up) is spared: it is
    // connected again, and only the folders still missing leave the workspace with their changes.
    std::vector<MySingleFolder*> missing;
    for (MySingleFolder* folder : m_missing) {
        const std::optional<FolderReference> reference = folder->sfFolderReference();
        const QString path = reference ? reference->resolvedPath() : QString();
        if (!path.isEmpty() && QFileInfo(path).isDir()) {
            folder->setIsReconnectionHandled(false);
            m_reconnected.insert(folder);
            m_folders.repairFolder(*folder, path);
        } else {
            missing.push_back(folder);
        }
    }
    m_missing.clear();
    if (!missing.empty()) {
        m_folders.deleteFolders(missing, false);
        expertChange::post(ExpertChange::FolderDiscarded);
    }
    refresh();
}
