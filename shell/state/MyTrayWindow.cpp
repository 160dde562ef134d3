#include "shell/state/MyTrayWindow.h"
#include "shell/controls/LocalizedText.h"

#include "platform/Localized.h"
#include "shell/state/MyTrayTableModel.h"
#include "shell/state/MyTrayTableView.h"
#include "state/MyAppStateTrayController.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

using shell_text::text;

void apply(QPushButton& button, const MyAppStateTrayController::Button& state) {
    button.setVisible(state.visible);
    button.setEnabled(state.enabled);
    button.setDefault(state.returnDefault);
    if (!state.titleKey.isEmpty()) {
        button.setText(platform::localized(state.titleKey));
    }
}

}   // namespace

MyTrayWindow::MyTrayWindow(MyAppStateTrayController& tray, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool), m_tray(tray) {
    setObjectName(QStringLiteral("AppStateTray"));
    setWindowTitle(text("trayWindow_title"));
    m_model = new MyTrayTableModel(tray, this);
    m_table = new MyTrayTableView(*m_model, this);
    m_table->skimmed = [this](int row, double position, QPoint pointer, bool inTopBand) {
        if (skimmed) {
            skimmed(row, position, pointer, inTopBand);
        }
    };

    auto* top = new QHBoxLayout;
    m_pathLayout = new QHBoxLayout;
    m_pathLayout->setSpacing(0);
    top->addLayout(m_pathLayout);
    top->addStretch(1);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(text("traySearch_placeholder"));
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(220);
    top->addWidget(m_search);
    m_search->setContextMenuPolicy(Qt::CustomContextMenu);
    m_searchStatus = new QLabel(this);
    m_searchIndicator = new QProgressBar(this);
    m_searchIndicator->setRange(0, 0);   // busy while other folders are read
    m_searchIndicator->setMaximumWidth(60);
    m_searchIndicator->setMaximumHeight(10);
    m_searchIndicator->setTextVisible(false);
    m_searchIndicator->hide();

    auto* sizeRow = new QHBoxLayout;
    m_size = new QSlider(Qt::Horizontal, this);
    m_size->setRange(MyAppStateTrayController::kSizeMin, MyAppStateTrayController::kSizeMax);
    m_size->setSingleStep(MyAppStateTrayController::kSizeStep);
    m_size->setPageStep(MyAppStateTrayController::kSizeStep);
    m_size->setMaximumWidth(120);
    m_manualMode = new QCheckBox(text("tray_manualMode"), this);
    sizeRow->addWidget(m_size);
    sizeRow->addStretch(1);
    sizeRow->addWidget(m_searchIndicator);
    sizeRow->addWidget(m_searchStatus);
    sizeRow->addStretch(1);
    sizeRow->addWidget(m_manualMode);

    auto* buttons = new QHBoxLayout;
    m_discard = new QPushButton(this);
    m_store = new QPushButton(this);
    m_resume = new QPushButton(this);
    for (QPushButton* button : {m_discard, m_store, m_resume}) {
        button->setAutoDefault(false);
    }
    buttons->addWidget(m_discard);
    buttons->addStretch(1);
    buttons->addWidget(m_store);
    buttons->addWidget(m_resume);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_table, 1);
    layout->addLayout(sizeRow);
    layout->addLayout(buttons);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& value) { m_tray.setSearchText(value); });
    connect(m_search, &QLineEdit::customContextMenuRequested, this,
            [this](const QPoint& at) { searchMenu()->exec(m_search->mapToGlobal(at)); });
    connect(m_size, &QSlider::valueChanged, this, [this](int value) {
        if (!m_refreshing) {
            const int step = MyAppStateTrayController::kSizeStep;
            m_tray.setSize((value + step / 2) / step * step);
        }
    });
    connect(m_manualMode, &QCheckBox::toggled, this, [this](bool) {
        if (!m_refreshing) {
            m_tray.toggleExpertMode();
        }
    });
    connect(m_discard, &QPushButton::clicked, this, [this] { m_tray.discardCurrentState(); });
    connect(m_store, &QPushButton::clicked, this, [this] { m_tray.storeCurrentState(); });
    connect(m_resume, &QPushButton::clicked, this, [this] { m_tray.resumeSelectedState(); });
    connect(m_table, &MyTrayTableView::contextMenuRequestedForRow, this, &MyTrayWindow::showContextMenu);
    connect(m_table, &MyTrayTableView::folderPopUpRequested, this, &MyTrayWindow::openFolderPopUp);
    resize(460, 600);
}

MyTrayWindow::~MyTrayWindow() = default;

QMenu* MyTrayWindow::searchMenu() {
    // The search field's own menu: where the search looks, and whether the rows mark the text.
    auto* menu = m_search->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    const auto scope = m_tray.searchScope();
    for (int mode = 0; mode < 3; ++mode) {
        QAction* item = menu->addAction(platform::localized(QStringLiteral("traySearch_subfolders_%1").arg(mode + 1)));
        item->setCheckable(true);
        item->setChecked(static_cast<int>(scope) == mode);
        connect(item, &QAction::triggered, this,
                [this, mode] { m_tray.setSearchScope(static_cast<StateTraySearch::Scope>(mode)); });
    }
    menu->addSeparator();
    QAction* highlighting = menu->addAction(text("traySearch_highlighting"));
    highlighting->setCheckable(true);
    highlighting->setChecked(m_tray.isSearchTermHighlighting());
    connect(highlighting, &QAction::triggered, this, [this] { m_tray.toggleSearchTermHighlighting(); });
    return menu;
}

void MyTrayWindow::beginSearch() {
    activateWindow();
    m_search->setFocus(Qt::ShortcutFocusReason);
    m_search->selectAll();
}

void MyTrayWindow::refresh() {
    m_refreshing = true;
    if (m_table->isEditing() && m_tray.isStateChangingInProgress()) {
        m_table->finishEditing();
    }
    if (!m_table->isEditing()) {
        m_table->reloadRows(m_tray.takeRowAnimation());
    }
    rebuildPath();
    if (m_search->text() != m_tray.searchText()) {
        m_search->setText(m_tray.searchText());
    }
    m_searchStatus->setText(m_tray.searchStatusText());
    m_searchIndicator->setVisible(m_tray.isSearchActive() && m_tray.isSearchScanning());
    m_size->setValue(m_tray.sizeMode());
    m_manualMode->setChecked(m_tray.isExpertModeEnabled());
    const auto states = m_tray.buttons();
    apply(*m_discard, states.discard);
    apply(*m_store, states.store);
    apply(*m_resume, states.resume);
    m_refreshing = false;
}

void MyTrayWindow::openFolderPopUp(int row) {
    const auto& rows = m_tray.rows();
    if (row < 0 || row >= static_cast<int>(rows.size()) || !m_tray.useFolderPopUps()) {
        return;
    }
    const bool siblings = rows[static_cast<size_t>(row)].kind == MyAppStateTrayController::RowKind::Superfolder;
    const auto entries = siblings ? m_tray.superfolderMenu() : m_tray.subfolderMenu();
    if (entries.empty()) {
        return;
    }
    auto* menu = new QMenu(this);
    menu->setObjectName(siblings ? QStringLiteral("superfolders") : QStringLiteral("subfolders"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* marked = nullptr;
    for (size_t i = 0; i < entries.size(); ++i) {
        QAction* item = menu->addAction(entries[i].title);
        item->setCheckable(true);
        item->setChecked(entries[i].marked);
        if (entries[i].marked) {
            marked = item;
        }
        const int index = static_cast<int>(i);
        connect(item, &QAction::triggered, this, [this, siblings, index] {
            m_table->setFocus();
            if (siblings) {
                m_tray.navigateSuperfolderFromMenu(index);
            } else {
                m_tray.navigateFolderFromMenu(index);
            }
        });
    }
    // Under the row's title, with the folder it shows at the pointer.
    const QRect rect = m_table->visualRect(m_model->index(row));
    const QRect title = MyTrayTableCellDelegate::folderTitleArea(rect);
    menu->popup(m_table->viewport()->mapToGlobal(QPoint(title.left(), rect.bottom())), marked);
}

void MyTrayWindow::rebuildPath() {
    const QString shown = m_tray.subfolderPath() + u'|' + m_tray.currentFolderPath();
    if (shown == m_shownPath) {
        return;
    }
    m_shownPath = shown;
    while (QLayoutItem* item = m_pathLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto components = m_tray.pathComponents();
    for (size_t i = 0; i < components.size(); ++i) {
        if (i > 0) {
            m_pathLayout->addWidget(new QLabel(QStringLiteral(" \u203A "), this));
        }
        auto* button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setText(i == 0 ? text("trayWindow_title") : components[i].first);
        const QString relative = components[i].second;
        connect(button, &QToolButton::clicked, this, [this, relative] { m_tray.moveUpTo(relative); });
        m_pathLayout->addWidget(button);
    }
}

void MyTrayWindow::showContextMenu(int row, const QPoint& globalPosition) {
    m_table->finishEditing();
    const bool isState = row >= 0 && row < static_cast<int>(m_tray.rows().size()) &&
                         m_tray.rows()[static_cast<size_t>(row)].kind == MyAppStateTrayController::RowKind::State;
    const bool idle = !m_tray.isStateChangingInProgress();
    QMenu menu(this);
    if (isState) {
        const auto& data = m_tray.rows()[static_cast<size_t>(row)].data;
        const QString path = data.statePath;
        QAction* resume = menu.addAction(platform::localized(m_tray.buttons().resume.titleKey));
        resume->setEnabled(m_tray.buttons().resume.enabled);
        connect(resume, &QAction::triggered, this, [this] { m_tray.resumeSelectedState(); });
        menu.addSeparator();
        QAction* rename = menu.addAction(text("tray_editStateName"));
        rename->setEnabled(idle && data.previewData.has_value());
        connect(rename, &QAction::triggered, this, [this, row] { m_table->editStateName(row); });
        QAction* note = menu.addAction(
            text(data.additionalInfos.isEmpty() ? "traySearch_xtraInfos_add" : "traySearch_xtraInfos_edit"));
        note->setEnabled(idle && data.previewData.has_value());
        connect(note, &QAction::triggered, this, [this, row] { m_table->editStateNote(row); });
        QAction* show = menu.addAction(text("tray_revealInFinder"));
        connect(show, &QAction::triggered, this, [this, path] {
            if (reveal) {
                reveal(path);
            }
        });
        QAction* remove = menu.addAction(text("tray_deleteSelectedState"));
        remove->setEnabled(idle && m_tray.seemsStatePathWriteable(path));
        connect(remove, &QAction::triggered, this, [this] { m_tray.deleteSelectedState(); });
        menu.addSeparator();
    }
    QAction* larger = menu.addAction(text("tray_increaseSize"));
    larger->setEnabled(m_tray.sizeMode() < MyAppStateTrayController::kSizeMax);
    connect(larger, &QAction::triggered, this, [this] { m_tray.increaseSize(); });
    QAction* smaller = menu.addAction(text("tray_decreaseSize"));
    smaller->setEnabled(m_tray.sizeMode() > MyAppStateTrayController::kSizeMin);
    connect(smaller, &QAction::triggered, this, [this] { m_tray.decreaseSize(); });
    menu.exec(globalPosition);
}

void MyTrayWindow::cancelOperation() {
    if (m_tray.isSearchActive()) {
        m_tray.setSearchText({});
    } else {
        close();
    }
}

void MyTrayWindow::keyPressEvent(QKeyEvent* event) {
    updateOptionKey(event->modifiers());
    if (event->key() == Qt::Key_Escape) {
        if (event->modifiers().testFlag(Qt::AltModifier)) {
            m_tray.selectRow(-1);
        } else {
            cancelOperation();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void MyTrayWindow::keyReleaseEvent(QKeyEvent* event) {
    updateOptionKey(event->modifiers());
    QWidget::keyReleaseEvent(event);
}

void MyTrayWindow::updateOptionKey(Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    m_tray.setOptionOnly(held == Qt::AltModifier && isActiveWindow());
}

void MyTrayWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            if (activated) {
                activated();
            }
        } else {
            m_table->finishEditing();
            m_tray.setOptionOnly(false);
        }
    }
    QWidget::changeEvent(event);
}
