#include "shell/preferences/PrefWindow.h"
#include "shell/controls/LocalizedText.h"

#include "shell/map/MapPreferencesPage.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "shell/controls/DroppedPaths.h"
#include "shell/sheets/SheetManager.h"
#include "shell/preferences/PrefHub.h"
#include "shell/preferences/PrefTableModels.h"

#include <QtCore/QMimeData>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QCloseEvent>
#include <QtGui/QDragEnterEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using platform::localized;

namespace {

using shell_text::text;

// One option of a date sheet: a setting with its choices (a check box when it has none) and the option whose
// enabled state it follows.
struct OptionRow {
    const char* key;
    int choices;   // 0: a check box
    std::optional<PrefDependentOption> dependsOn;
};
struct OptionTab {
    const char* titleKey;
    std::vector<OptionRow> rows;
};

using D = PrefDependentOption;

const std::vector<OptionTab>& exifChangeTabs() {
    static const std::vector<OptionTab> tabs = {
        {"prefTab_exifDates",
         {{"dateChangeEXIFEXIFDigiDate", 4, {}},
          {"dateChangeEXIFEXIFDigiDateUnchangedOption", 0, D::DateChangeEXIFEXIFDigiDateUnchanged},
          {"dateChangeEXIFEXIFModDate", 4, {}},
          {"dateChangeEXIFEXIFModDateUnchangedOption", 0, D::DateChangeEXIFEXIFModDateUnchanged}}},
        {"prefTab_fileDates",
         {{"dateChangeEXIFChangeFinderWhenChangingEXIF", 0, {}},
          {"dateChangeEXIFFinderCreaDate2", 3, {}},
          {"dateChangeEXIFFinderModDate", 3, {}},
          {"dateChangeEXIFFinderModDateUnchangedOption", 0, D::DateChangeEXIFFinderModDateUnchanged},
          {"dateChangeEXIFFinderModDateEXIFModDateOptions", 3, D::DateChangeEXIFFinderModDateEXIFModDateOptions},
          {"dateChangeEXIFFinderModDateEXIFModDateUnchangedOption", 0,
           D::DateChangeEXIFFinderModDateEXIFModDateUnchanged}}},
    };
    return tabs;
}

const std::vector<OptionTab>& noExifChangeTabs() {
    static const std::vector<OptionTab> tabs = {
        {"prefTab_noExif",
         {{"dateChangeNoEXIFFinderModDate", 4, {}},
          {"dateChangeNoEXIFFinderModDateUnchangedOption", 0, D::DateChangeNoEXIFFinderModDateUnchanged}}},
        {"prefTab_tiffOnly",
         {{"dateChangeNoEXIFButTIFFMetaModDate", 4, {}},
          {"dateChangeNoEXIFButTIFFFinderModDate", 3, {}},
          {"dateChangeNoEXIFButTIFFFinderModDateUnchangedOption", 0,
           D::DateChangeNoEXIFButTIFFFinderModDateUnchanged}}},
    };
    return tabs;
}

const std::vector<OptionTab>& correctionTabs() {
    static const std::vector<OptionTab> tabs = {
        {"prefTab_fileDates",
         {{"dateCorrectionEXIFFinderCreaDate3", 3, {}},
          {"dateCorrectionEXIFFinderModDate", 3, {}},
          {"dateCorrectionEXIFFinderModDateUnchangedOption", 0, D::DateCorrectionEXIFFinderModDateUnchanged},
          {"dateCorrectionEXIFFinderModDateEXIFModDateOptions", 3,
           D::DateCorrectionEXIFFinderModDateEXIFModDateOptions},
          {"dateCorrectionEXIFFinderModDateEXIFModDateUnchangedOption", 0,
           D::DateCorrectionEXIFFinderModDateEXIFModDateUnchanged}}},
    };
    return tabs;
}

const std::vector<OptionTab>& warningTabs() {
    static const std::vector<OptionTab> tabs = {
        {"prefTab_warnings",
         {{"movingPicAlertSuppressed", 0, {}},
          {"trashingPicAlertSuppressed", 0, {}},
          {"removeKeepersAlertSuppressed", 0, {}},
          {"removeChaptersAlertSuppressed", 0, {}}}},
    };
    return tabs;
}

QPushButton* button(const char* key, QWidget* parent) { return new QPushButton(text(key), parent); }

}   // namespace

MyPrefWindow::MyPrefWindow(platform::UserDefaults& defaults, PrefHub& hub, QWidget* parent)
    : QDialog(parent), m_defaults(defaults), m_hub(hub), m_controller(defaults, hub), m_colors(defaults, hub),
      m_cameras(defaults, hub), m_bookmarks(defaults, hub) {
    setObjectName(QStringLiteral("Preferences"));
    setModal(false);
    m_sheets = std::make_unique<SheetManager>(*this);
    m_cameras.preSortSpecValues();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_toolbar = new QToolBar(this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setMovable(false);
    auto* group = new QActionGroup(m_toolbar);
    const auto& panes = m_controller.panes();
    for (int i = 0; i < static_cast<int>(panes.size()); ++i) {
        QAction* action = m_toolbar->addAction(QIcon::fromTheme(panes[static_cast<size_t>(i)].iconName),
                                               panes[static_cast<size_t>(i)].label);
        action->setToolTip(panes[static_cast<size_t>(i)].tooltip);
        action->setCheckable(true);
        action->setData(i);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, i] { showPane(i); });
    }
    layout->addWidget(m_toolbar);
    m_panes = new QStackedWidget(this);
    m_panes->addWidget(buildGeneralPane());
    m_panes->addWidget(buildCameraPane());
    m_panes->addWidget(buildAdvancedPane());
    layout->addWidget(m_panes, 1);

    m_controller.setRefreshHandler([this](PrefRefresh what) { refresh(what); });
    m_controller.awake();
    const int shown = m_controller.shownPaneIndex();
    m_toolbar->actions().at(shown)->setChecked(true);
    m_panes->setCurrentIndex(shown);
    for (PrefRefresh what :
         {PrefRefresh::Texts, PrefRefresh::Colors, PrefRefresh::CameraList, PrefRefresh::Bookmarks}) {
        refresh(what);
    }
    resizePanel();
}

MyPrefWindow::~MyPrefWindow() = default;

void MyPrefWindow::reopen() {
    m_controller.validateSpecOnPrefReopen();
    show();
    raise();
    activateWindow();
}

int MyPrefWindow::shownPane() const { return m_panes->currentIndex(); }

void MyPrefWindow::showPane(int index) {
    if (index < 0 || index >= m_panes->count()) {
        return;
    }
    m_controller.changeTab(index);
    m_toolbar->actions().at(index)->setChecked(true);
    m_panes->setCurrentIndex(index);
    resizePanel();
}

void MyPrefWindow::resizePanel() {
    if (QWidget* focused = focusWidget()) {
        focused->clearFocus();
    }
    const double toolbar = m_toolbar->isVisible() || !isVisible() ? m_toolbar->sizeHint().height() : 0;
    const QRectF frame = m_controller.frameForPane(QRectF(geometry()), m_panes->currentIndex(), toolbar);
    resize(frame.size().toSize().expandedTo(minimumSizeHint()));
    const auto& pane = m_controller.panes()[static_cast<size_t>(m_panes->currentIndex())];
    setWindowTitle(pane.tooltip);
}

QWidget* MyPrefWindow::tableBox(QTableView* table, int k, QWidget* buttons) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(buttons);
    row->addStretch(1);
    auto* maximize = new QToolButton(box);
    maximize->setIcon(QIcon::fromTheme(QStringLiteral("view-fullscreen")));
    maximize->setToolTip(text("prefTableMaximize"));
    maximize->setCheckable(true);
    connect(maximize, &QToolButton::clicked, this, [this, k] { maximizeTable(k); });
    row->addWidget(maximize);
    layout->addLayout(row);
    m_maximizeButtons[static_cast<size_t>(k)] = maximize;
    m_tableBoxes[static_cast<size_t>(k)] = box;
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return box;
}

namespace {

QCheckBox* boolBox(platform::UserDefaults& defaults, const QString& key, QWidget* parent) {
    auto* box = new QCheckBox(localized(QStringLiteral("pref_") + key), parent);
    box->setChecked(defaults.boolForKey(key));
    QObject::connect(box, &QCheckBox::toggled, parent, [&defaults, key](bool on) { defaults.setValue(key, on); });
    return box;
}

QComboBox* choiceBox(platform::UserDefaults& defaults, const QString& key, int choices, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    for (int i = 0; i < choices; ++i) {
        combo->addItem(localized(QStringLiteral("pref_%1_%2").arg(key).arg(i)));
    }
    combo->setCurrentIndex(static_cast<int>(defaults.integerForKey(key)));
    QObject::connect(combo, &QComboBox::currentIndexChanged, parent,
                     [&defaults, key](int index) { defaults.setValue(key, static_cast<qint64>(index)); });
    return combo;
}

QSpinBox* numberBox(platform::UserDefaults& defaults, const QString& key, int min, int max, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(min, max);
    spin->setValue(static_cast<int>(defaults.integerForKey(key)));
    QObject::connect(spin, &QSpinBox::valueChanged, parent,
                     [&defaults, key](int value) { defaults.setValue(key, static_cast<qint64>(value)); });
    return spin;
}

}   // namespace

QWidget* MyPrefWindow::buildGeneralPane() {
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    auto* form = new QFormLayout;
    form->addRow(boolBox(m_defaults, QStringLiteral("savingStateIsDefaultOption"), pane));
    m_quitStateText = new QLabel(pane);
    m_quitStateText->setWordWrap(true);
    form->addRow(m_quitStateText);
    auto* depth = new QHBoxLayout;
    depth->addWidget(numberBox(m_defaults, QStringLiteral("subFolderAutoImportMaxDepth"), 0, 20, pane));
    m_subFolderImportDepthText = new QLabel(pane);
    depth->addWidget(m_subFolderImportDepthText, 1);
    form->addRow(text("pref_subFolderAutoImportMaxDepth"), depth);
    form->addRow(boolBox(m_defaults, QStringLiteral("alwaysUseDarkMode"), pane));
    form->addRow(boolBox(m_defaults, QStringLiteral("useMonoFolderColors"), pane));

    // The space key and the under-cursor live preview: two radio buttons each, the second one carrying tag 1.
    const std::pair<const char*, PrefController::TagAction> radios[] = {
        {"spaceKeyType", PrefController::TagAction::SpaceKeyType}, {"UCLPType", PrefController::TagAction::UclpType}};
    for (const auto& [key, action] : radios) {
        auto* row = new QHBoxLayout;
        auto* buttons = new QButtonGroup(pane);
        for (int tag = 0; tag < 2; ++tag) {
            auto* radio =
                new QRadioButton(localized(QStringLiteral("pref_%1_%2").arg(QLatin1String(key)).arg(tag)), pane);
            radio->setChecked(m_defaults.boolForKey(QLatin1String(key)) == (tag == 1));
            buttons->addButton(radio, tag);
            row->addWidget(radio);
        }
        connect(buttons, &QButtonGroup::idClicked, this,
                [this, action = action](int tag) { m_controller.storeTag(action, tag); });
        form->addRow(localized(QStringLiteral("pref_") + QLatin1String(key)), row);
    }
    layout->addLayout(form);

    m_colorTable = new QTableView(pane);
    m_colorModel = new PrefColorModel(m_colors, m_hub, m_colorTable);
    m_colorTable->setModel(m_colorModel);
    m_colorTable->setDragDropMode(QAbstractItemView::InternalMove);
    m_colorTable->setDragDropOverwriteMode(false);
    m_colorTable->setDropIndicatorShown(true);
    m_colorTable->horizontalHeader()->hide();
    m_colorTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_colorModel, &PrefColorModel::rowMoved, this, [this](int row) { m_colorTable->selectRow(row); });
    connect(m_colorTable, &QTableView::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!m_hub.canReDistributeColors()) {
            return;
        }
        QMenu menu;
        menu.addAction(text("prefColorRedistribute"), [this] { m_hub.reDistributeColors(); });
        menu.exec(m_colorTable->viewport()->mapToGlobal(at));
    });
    auto* colorPanel = new QColorDialog(this);
    colorPanel->setOption(QColorDialog::NoButtons);
    colorPanel->setOption(QColorDialog::ShowAlphaChannel, false);
    connect(m_colorTable, &QTableView::activated, this, [this, colorPanel](const QModelIndex& index) {
        if (!m_colors.isEditable()) {
            return;
        }
        const int row = index.row();
        colorPanel->disconnect(this);
        colorPanel->setCurrentColor(m_colors.colors()[static_cast<size_t>(row)]);
        connect(colorPanel, &QColorDialog::currentColorChanged, this, [this, row](const QColor& color) {
            m_colors.changeColor(row, color);
            m_colorModel->reload();
            m_colorTable->selectRow(row);
        });
        colorPanel->show();
        colorPanel->raise();
    });
    auto* buttons = new QWidget(pane);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    m_addColorButton = button("prefColorAdd", buttons);
    m_removeColorButton = button("prefColorRemove", buttons);
    buttonRow->addWidget(m_addColorButton);
    buttonRow->addWidget(m_removeColorButton);
    connect(m_addColorButton, &QPushButton::clicked, this, [this] {
        const int row = m_colors.addColor();
        m_colorModel->reload();
        m_colorTable->selectRow(row);
        m_colorTable->scrollToBottom();
    });
    connect(m_removeColorButton, &QPushButton::clicked, this, [this] {
        const int row = m_colors.removeColor(m_colorTable->currentIndex().row());
        m_colorModel->reload();
        if (row >= 0) {
            m_colorTable->selectRow(row);
        }
        validateColorUI();
    });
    layout->addWidget(tableBox(m_colorTable, 0, buttons), 1);
    connect(m_colorTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { validateColorUI(); });
    return pane;
}

namespace {

// The tag column's menu of the camera list.
class TagDelegate : public QStyledItemDelegate {
public:
    TagDelegate(PrefCameraModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        combo->addItems(m_model.tagTitles());
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        static_cast<QComboBox*>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt());
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        model->setData(index, static_cast<QComboBox*>(editor)->currentIndex(), Qt::EditRole);
    }

private:
    PrefCameraModel& m_model;
};

}   // namespace

QWidget* MyPrefWindow::buildCameraPane() {
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    auto* form = new QFormLayout;
    form->addRow(boolBox(m_defaults, QStringLiteral("useCamSpecificDisplayValues"), pane));
    form->addRow(text("pref_camSpecificMode"), choiceBox(m_defaults, QStringLiteral("camSpecificMode"), 2, pane));
    layout->addLayout(form);

    m_cameraTable = new QTableView(pane);
    m_cameraModel = new PrefCameraModel(m_cameras, m_cameraTable);
    m_cameraTable->setModel(m_cameraModel);
    m_cameraTable->setItemDelegateForColumn(2, new TagDelegate(*m_cameraModel, m_cameraTable));
    m_cameraTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    auto* buttons = new QWidget(pane);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    m_addSpecValueButton = button("prefCamAdd", buttons);
    m_removeSpecValueButton = button("prefCamRemove", buttons);
    buttonRow->addWidget(m_addSpecValueButton);
    buttonRow->addWidget(m_removeSpecValueButton);
    connect(m_addSpecValueButton, &QPushButton::clicked, this, [this] {
        const int row = m_cameras.addCurrentPic();
        if (row < 0) {
            validateCameraUI();
            QApplication::beep();
            return;
        }
        m_cameraModel->reload();
        m_cameraTable->selectRow(row);
        m_cameraTable->scrollTo(m_cameraModel->index(row, 0));
        m_cameraTable->setFocus();
    });
    connect(m_removeSpecValueButton, &QPushButton::clicked, this, [this] {
        const int row = m_cameras.removeEntry(m_cameraTable->currentIndex().row());
        m_cameraModel->reload();
        if (row >= 0) {
            m_cameraTable->selectRow(row);
        }
        validateCameraUI();
    });
    layout->addWidget(tableBox(m_cameraTable, 1, buttons), 1);
    connect(m_cameraTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { validateCameraUI(); });

    auto* caches = new QFormLayout;
    caches->addRow(text("pref_cachedThumbSizeMode"),
                   choiceBox(m_defaults, QStringLiteral("cachedThumbSizeMode"), 4, pane));
    m_emptyCachesButton = button("prefEmptyCaches", pane);
    connect(m_emptyCachesButton, &QPushButton::clicked, this, [this] { m_controller.emptyCaches(); });
    caches->addRow(m_emptyCachesButton);
    layout->addLayout(caches);
    return pane;
}

QWidget* MyPrefWindow::buildAdvancedPane() {
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->addWidget(boolBox(m_defaults, QStringLiteral("isAdvanced"), pane));
    m_advancedTabs = new QTabWidget(pane);

    auto* bookmarksPage = new QWidget;
    auto* bookmarksLayout = new QVBoxLayout(bookmarksPage);
    bookmarksLayout->addWidget(new QLabel(text("prefBookmarksInfo"), bookmarksPage));
    m_bookmarkTable = new QTableView(bookmarksPage);
    m_bookmarkModel = new PrefBookmarkModel(m_hub, m_bookmarkTable);
    m_bookmarkTable->setModel(m_bookmarkModel);
    m_bookmarkTable->horizontalHeader()->hide();
    m_bookmarkTable->setAcceptDrops(true);
    m_bookmarkTable->viewport()->setAcceptDrops(true);
    m_bookmarkTable->viewport()->installEventFilter(this);
    auto* buttons = new QWidget(bookmarksPage);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    auto* add = button("prefBookmarkAdd", buttons);
    m_removeBookmarkButton = button("prefBookmarkRemove", buttons);
    buttonRow->addWidget(add);
    buttonRow->addWidget(m_removeBookmarkButton);
    connect(add, &QPushButton::clicked, this, [this] { addBookmarks({}); });
    connect(m_removeBookmarkButton, &QPushButton::clicked, this, [this] {
        const int row = m_bookmarks.removeRow(m_bookmarkTable->currentIndex().row());
        m_bookmarkModel->reload();
        if (row >= 0) {
            m_bookmarkTable->selectRow(row);
        }
        validateBookmarkUI();
    });
    bookmarksLayout->addWidget(tableBox(m_bookmarkTable, 2, buttons), 1);
    connect(m_bookmarkTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { validateBookmarkUI(); });
    m_advancedTabs->addTab(bookmarksPage, text("prefTab_bookmarks"));

    auto* datesPage = new QWidget;
    auto* dates = new QFormLayout(datesPage);
    const char* const sheetKeys[] = {"prefSheet_changeDateEXIF",     "prefSheet_changeDateNoEXIF",
                                     "prefSheet_correctDateEXIF",    "prefSheet_warnings",
                                     "prefSheet_movieImportOptions", "prefSheet_groupOptions"};
    for (int sheet = 0; sheet < 6; ++sheet) {
        auto* open = button(sheetKeys[sheet], datesPage);
        connect(open, &QPushButton::clicked, this, [this, sheet] { openOptionSheet(sheet); });
        dates->addRow(open);
    }
    dates->addRow(text("pref_dateComparisonThresold"),
                  numberBox(m_defaults, QStringLiteral("dateComparisonThresold"), 0, 3600, datesPage));
    m_thresholdInfo = new QLabel(datesPage);
    m_thresholdInfo->setWordWrap(true);
    dates->addRow(m_thresholdInfo);
    m_advancedTabs->addTab(datesPage, text("prefTab_dateOptions"));
    m_advancedTabs->addTab(makeMapPreferencesPage(m_defaults), text("prefTab_map"));

    m_advancedTabs->setCurrentIndex(
        std::clamp(m_controller.nestedTabIndex(PrefController::NestedTabs::Advanced), 0, m_advancedTabs->count() - 1));
    connect(m_advancedTabs, &QTabWidget::currentChanged, this,
            [this](int index) { m_controller.nestedTabSelected(PrefController::NestedTabs::Advanced, index); });
    layout->addWidget(m_advancedTabs, 1);
    return pane;
}

void MyPrefWindow::openOptionSheet(int sheet) {
    auto* dialog = new QDialog(this);
    auto* layout = new QVBoxLayout(dialog);
    const auto addTabs = [&](const std::vector<OptionTab>& tabs, std::optional<PrefController::NestedTabs> remembered) {
        QTabWidget* tabWidget = tabs.size() > 1 ? new QTabWidget(dialog) : nullptr;
        for (const OptionTab& tab : tabs) {
            auto* page = new QWidget;
            auto* form = new QFormLayout(page);
            for (const OptionRow& row : tab.rows) {
                const QString key = QLatin1String(row.key);
                QWidget* control = row.choices == 0 ? static_cast<QWidget*>(boolBox(m_defaults, key, page))
                                                    : choiceBox(m_defaults, key, row.choices, page);
                if (row.choices == 0) {
                    form->addRow(control);
                } else {
                    form->addRow(localized(QStringLiteral("pref_") + key), control);
                }
                if (row.dependsOn) {
                    QPointer<QWidget> guarded(control);
                    const PrefDependentOption option = *row.dependsOn;
                    auto update = [this, guarded, option] {
                        if (guarded) {
                            guarded->setEnabled(m_controller.isEnabled(option));
                        }
                    };
                    update();
                    m_dependentOptionUpdates.push_back(update);
                }
            }
            if (tabWidget) {
                tabWidget->addTab(page, localized(QLatin1String(tab.titleKey)));
            } else {
                layout->addWidget(page);
            }
        }
        if (tabWidget) {
            if (remembered) {
                tabWidget->setCurrentIndex(
                    std::clamp(m_controller.nestedTabIndex(*remembered), 0, tabWidget->count() - 1));
                connect(tabWidget, &QTabWidget::currentChanged, this,
                        [this, which = *remembered](int index) { m_controller.nestedTabSelected(which, index); });
            }
            layout->addWidget(tabWidget);
        }
    };
    const auto addRadios = [&](const char* titleKey, const char* key, int count, int on,
                               PrefController::TagAction action, const QString& firstTitle = {}) {
        auto* row = new QHBoxLayout;
        auto* group = new QButtonGroup(dialog);
        for (int tag = 0; tag < count; ++tag) {
            const QString title = tag == 0 && !firstTitle.isEmpty()
                                      ? firstTitle
                                      : localized(QStringLiteral("pref_%1_%2").arg(QLatin1String(key)).arg(tag));
            auto* radio = new QRadioButton(title, dialog);
            radio->setChecked(tag == on);
            group->addButton(radio, tag);
            row->addWidget(radio);
        }
        connect(group, &QButtonGroup::idClicked, this, [this, action](int tag) { m_controller.storeTag(action, tag); });
        auto* form = new QFormLayout;
        form->addRow(localized(QLatin1String(titleKey)), row);
        layout->addLayout(form);
    };
    switch (sheet) {
    case 0:
        addTabs(exifChangeTabs(), PrefController::NestedTabs::EXIFChanges);
        break;
    case 1:
        addTabs(noExifChangeTabs(), PrefController::NestedTabs::NoEXIFChanges);
        break;
    case 2:
        addTabs(correctionTabs(), std::nullopt);
        break;
    case 3:
        addTabs(warningTabs(), std::nullopt);
        break;
    case 4:
        addRadios("pref_isMVHDTimezoneCorrectionEnabled", "isMVHDTimezoneCorrectionEnabled", 2,
                  m_controller.isMvhdTimezoneCorrectionOn() ? 1 : 0,
                  PrefController::TagAction::QtMvhdTimezoneCorrection);
        addRadios("pref_isMDTADateEnabled", "isMDTADateEnabled", 2, m_controller.isMdtaEnabledOn() ? 1 : 0,
                  PrefController::TagAction::QtMdtaEnabled);
        break;
    default: {
        const PrefController::GroupOptions on = m_controller.groupOptions();
        addRadios("pref_harmonizingRawJpgsTypeDefault", "harmonizingRawJpgsTypeDefault", 3, on.a - 1,
                  PrefController::TagAction::GroupCorrectionsOptionA);
        addRadios("pref_sortLPsByMovModifierDefault", "sortLPsByMovModifierDefault", 3, on.b - 1,
                  PrefController::TagAction::GroupCorrectionsOptionB, m_controller.groupOptionB1Title());
        addRadios("pref_groupDisplayRawJpgPreviewDefault", "groupDisplayRawJpgPreviewDefault", 2, on.c - 1,
                  PrefController::TagAction::GroupDisplayOptionA);
        break;
    }
    }
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(close, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(close);
    m_sheets->beginSheet(dialog);
}

void MyPrefWindow::addBookmarks(const QString& presetPath) {
    auto* panel = new QFileDialog(this);
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly);
    panel->setDirectory(presetPath.isEmpty() ? m_defaults.stringForKey(QStringLiteral("lastDirs_advancedBookmarks"))
                                             : presetPath);
    connect(panel, &QFileDialog::accepted, this, [this, panel] {
        m_defaults.setValue(QStringLiteral("lastDirs_advancedBookmarks"), panel->directory().absolutePath());
        m_bookmarks.addFolders(panel->selectedFiles());
        m_bookmarkModel->reload();
    });
    connect(panel, &QFileDialog::finished, panel, &QObject::deleteLater);
    panel->open();
}

bool MyPrefWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        m_controller.windowDidBecomeMain();
    }
    return QDialog::event(event);
}

bool MyPrefWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_bookmarkTable && watched == m_bookmarkTable->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDropEvent*>(event);
            const bool accepted = PrefBookmarkList::acceptsDrop(droppedLocalPaths(drag->mimeData()),
                                                                m_defaults.boolForKey(QStringLiteral("isAdvanced")),
                                                                m_hub.isAppBlocked());
            if (accepted) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList paths = droppedLocalPaths(drop->mimeData());
            if (!paths.isEmpty()) {
                drop->acceptProposedAction();
                // The user confirms the grant in the panel.
                addBookmarks(paths.first());
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MyPrefWindow::refresh(PrefRefresh what) {
    switch (what) {
    case PrefRefresh::Texts:
        m_quitStateText->setText(m_controller.quitStateText());
        m_subFolderImportDepthText->setText(m_controller.subFolderImportDepthText());
        m_thresholdInfo->setText(m_controller.thresholdInfoText());
        m_emptyCachesButton->setVisible(m_controller.isEmptyCachesOptionVisible());
        break;
    case PrefRefresh::DependentOptions:
        for (const auto& update : m_dependentOptionUpdates) {
            update();
        }
        break;
    case PrefRefresh::Colors:
    case PrefRefresh::Appearance:
        m_colors.reload();
        m_colorModel->reload();
        validateColorUI();
        break;
    case PrefRefresh::CameraList:
        m_cameraTable->clearSelection();
        m_cameraModel->reload();
        validateCameraUI();
        break;
    case PrefRefresh::Bookmarks:
        m_bookmarkTable->clearSelection();
        m_bookmarkModel->reload();
        validateBookmarkUI();
        break;
    case PrefRefresh::MediaInfo:
        break;
    }
}

void MyPrefWindow::validateColorUI() {
    const bool editable = m_colors.isEditable();
    m_removeColorButton->setEnabled(editable && m_colorTable->selectionModel()->hasSelection());
    m_addColorButton->setEnabled(editable);
    m_colorTable->setEnabled(editable);
    m_colorTable->setColumnHidden(0, !editable);
}

void MyPrefWindow::validateCameraUI() {
    m_addSpecValueButton->setEnabled(m_controller.isAddSpecValueEnabled());
    m_removeSpecValueButton->setEnabled(m_cameraTable->selectionModel()->hasSelection());
}

void MyPrefWindow::validateBookmarkUI() {
    m_removeBookmarkButton->setEnabled(m_bookmarkTable->selectionModel()->hasSelection());
}

void MyPrefWindow::maximizeTable(int k) {
    QWidget* box = m_tableBoxes[static_cast<size_t>(k)];
    const bool maximize = m_maximizing.maximizedTable() != k;
    bool emptyVisible = m_controller.isEmptyCachesOptionVisible();
    if (!box || !m_maximizing.begin(k, maximize, m_defaults, emptyVisible)) {
        return;
    }
    m_controller.setEmptyCachesOptionVisible(emptyVisible);
    QWidget* refocus = focusWidget();
    const QModelIndex selected = k == 0   ? m_colorTable->currentIndex()
                                 : k == 1 ? m_cameraTable->currentIndex()
                                          : m_bookmarkTable->currentIndex();
    // The other controls of the list's pane make room, or come back (tab pages and tab bars stay as they are).
    for (QWidget* level = box;; level = level->parentWidget()) {
        QWidget* parent = level->parentWidget();
        if (!parent || parent == m_panes) {
            break;
        }
        if (qobject_cast<QStackedWidget*>(parent) || qobject_cast<QTabWidget*>(parent)) {
            continue;
        }
        for (QObject* child : parent->children()) {
            auto* sibling = qobject_cast<QWidget*>(child);
            if (sibling && sibling != level && !sibling->isWindow()) {
                sibling->setVisible(!maximize);
            }
        }
    }
    m_maximizeButtons[static_cast<size_t>(k)]->setChecked(maximize);
    m_maximizing.end(m_defaults, emptyVisible);
    m_controller.setEmptyCachesOptionVisible(emptyVisible);
    refresh(PrefRefresh::Texts);
    if (selected.isValid()) {
        auto* table = k == 0 ? m_colorTable : k == 1 ? m_cameraTable : m_bookmarkTable;
        table->selectRow(selected.row());
    }
    if (refocus) {
        refocus->setFocus();
    }
}

bool MyPrefWindow::needsEndMaximizingTable() {
    if (const std::optional<int> k = m_maximizing.maximizedTable()) {
        maximizeTable(*k);
        return true;
    }
    return false;
}

void MyPrefWindow::reject() {
    if (needsEndMaximizingTable()) {
        return;
    }
    if (m_isClosingBlocked) {
        return;
    }
    QDialog::reject();
    m_controller.windowWillClose();
}

void MyPrefWindow::closeEvent(QCloseEvent* event) {
    m_controller.windowWillClose();
    QDialog::closeEvent(event);
}
