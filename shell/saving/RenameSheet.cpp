#include "shell/saving/RenameSheet.h"
#include "shell/controls/LocalizedText.h"

#include "shell/window/Appearance.h"
#include "folders/MediaTypeTexts.h"
#include "shell/controls/MyDigitsOnlyFormatter.h"
#include "shell/saving/NameSpanText.h"
#include "shell/saving/RenameSheetControls.h"
#include "shell/help/MyHelpController.h"
#include "shell/controls/GenericControls.h"

#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "media/item/ItemRenameState.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "saving/KeyViewChains.h"
#include "saving/RenameNamesModel.h"
#include "saving/RenameSheetLayout.h"
#include "saving/SavingHub.h"
#include "saving/TemplateMenu.h"

#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QStandardItemModel>
#include <QtGui/QTextDocument>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

using shell_text::text;

// The tags of the sheet's help buttons: the save options, and the templates of the rename area.
constexpr int kSaveHelpTag = 40;
constexpr int kRenameHelpTag = 41;

const QString kAddOnTextKeys[] = {QStringLiteral("additionalText"), QStringLiteral("additionalText2"),
                                  QStringLiteral("additionalText3")};
const QString kAddOnKeys[] = {QStringLiteral("addOn1"), QStringLiteral("addOn2"), QStringLiteral("addOn3")};

void setItemHidden(QComboBox* box, int index, bool hidden) {
    if (auto* view = qobject_cast<QListView*>(box->view())) {
        view->setRowHidden(index, hidden);
    }
}

int indexOfTag(const QComboBox* box, int tag) {
    for (int i = 0; i < box->count(); ++i) {
        if (box->itemData(i).toInt() == tag) {
            return i;
        }
    }
    return -1;
}

QString spansHtml(const FileNameBuilder::AttributedName& name, const NameSpanText::Look& look, const QFont& font) {
    QTextDocument document;
    NameSpanText::fill(document, name, look, font);
    return document.toHtml();
}

}   // namespace

RenameSheet::RenameSheet(Context context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context)), m_model(m_context.model) {
    setObjectName(QStringLiteral("renameSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("renameSheetHeader"));
    m_header->setTextFormat(Qt::RichText);
    layout->addWidget(m_header);
    buildSaveArea();
    layout->addWidget(m_saveBox);
    buildRenameArea();
    layout->addWidget(m_renameBox, 1);

    auto* buttons = new QHBoxLayout;
    m_advancedSave = new QPushButton(text("renameSheetAdvancedSave"), this);
    m_advancedSave->setObjectName(QStringLiteral("advancedSave"));
    connect(m_advancedSave, &QPushButton::clicked, this, [this] { showAdvancedOptions(m_advancedSave, true); });
    m_advancedRename = new QPushButton(text("renameSheetAdvancedRename"), this);
    m_advancedRename->setObjectName(QStringLiteral("advancedRename"));
    connect(m_advancedRename, &QPushButton::clicked, this, [this] { showAdvancedOptions(m_advancedRename, false); });
    buttons->addWidget(m_advancedSave);
    buttons->addWidget(m_advancedRename);
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(text("renameSheetButtonCancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("renameSheetCancel"));
    m_mainButton = new QPushButton(this);
    m_mainButton->setObjectName(QStringLiteral("renameSheetMain"));
    m_mainButton->setDefault(true);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_mainButton, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_mainButton);
    layout->addLayout(buttons);
    m_dimmer = new MyAllDimmer(this);
    refreshAll();
}

RenameSheet::~RenameSheet() = default;

void RenameSheet::buildSaveArea() {
    m_saveBox = new QWidget(this);
    auto* row = new QHBoxLayout(m_saveBox);
    row->setContentsMargins(0, 4, 0, 4);
    row->addWidget(new QLabel(text("renameSheetSaveOptionLabel"), m_saveBox));
    m_saveOption = new QComboBox(m_saveBox);
    m_saveOption->setObjectName(QStringLiteral("saveWithRenameOption"));
    m_saveOption->addItem(text("renameSheetSaveOption_none"), RenameSheetModel::kSaveOnly);
    m_saveOption->addItem(text("renameSheetSaveOption_single"), RenameSheetModel::kSaveRenameSaved);
    m_saveOption->addItem(text("renameSheetSaveOption_compound"), RenameSheetModel::kSaveRenameCompound);
    m_saveOption->addItem(text("renameSheetSaveOption_all"), RenameSheetModel::kSaveRenameAll);
    connect(m_saveOption, &QComboBox::activated, this, [this](int index) {
        if (const std::optional<int> mode = m_model.changeSaveWithRenameOption(m_saveOption->itemData(index).toInt())) {
            applyMode(true);
        }
        refreshRows();
    });
    row->addWidget(m_saveOption, 1);
    row->addWidget(helpButton(m_saveBox, kSaveHelpTag));
}

QToolButton* RenameSheet::helpButton(QWidget* parent, int tag) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("helpButton%1").arg(tag));
    button->setText(QStringLiteral("?"));
    button->setToolTip(text("helpButton_tooltip"));
    connect(button, &QToolButton::clicked, this, [this, button, tag] { m_context.help.showHelpPopover(button, tag); });
    return button;
}

void RenameSheet::buildRenameArea() {
    platform::UserDefaults& defaults = m_model.defaults();
    m_renameBox = new QWidget(this);
    auto* column = new QVBoxLayout(m_renameBox);
    column->setContentsMargins(0, 0, 0, 0);

    // The template chooser and the editor's buttons.
    auto* templateRow = new QHBoxLayout;
    m_templateChooser = new QToolButton(m_renameBox);
    m_templateChooser->setObjectName(QStringLiteral("templateChooser"));
    m_templateChooser->setText(text("renameSheetTemplate"));
    m_templateChooser->setPopupMode(QToolButton::InstantPopup);
    m_templateMenu = new QMenu(m_templateChooser);
    m_templateChooser->setMenu(m_templateMenu);
    connect(m_templateMenu, &QMenu::aboutToShow, this, [this] { setMainColorsDimmed(true); });
    connect(m_templateMenu, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { setMainColorsDimmed(false); }, Qt::QueuedConnection);
    });
    templateRow->addWidget(m_templateChooser);
    m_templateSample = new QLabel(m_renameBox);
    m_templateSample->setObjectName(QStringLiteral("templateSample"));
    m_templateSample->setTextFormat(Qt::RichText);
    templateRow->addWidget(m_templateSample, 1);
    const auto editorButton = [this, templateRow](const char* key, const char* name, int action) {
        auto* button = new QPushButton(text(key), m_renameBox);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, [this, action] {
            if (m_context.editTemplate) {
                m_context.editTemplate(action);
            }
        });
        templateRow->addWidget(button);
        return button;
    };
    editorButton("renameSheetTemplateModify", "templateModify", 1);
    editorButton("renameSheetTemplateAdd", "templateAdd", 2);
    m_templateRemove = editorButton("renameSheetTemplateRemove", "templateRemove", 3);
    templateRow->addWidget(helpButton(m_renameBox, kRenameHelpTag));
    column->addLayout(templateRow);

    // The counter row.
    m_counterRow = new QWidget(m_renameBox);
    auto* counter = new QHBoxLayout(m_counterRow);
    counter->setContentsMargins(0, 0, 0, 0);
    counter->addWidget(new QLabel(text("renameSheetCounterLabel"), m_counterRow));
    m_counterType = new QComboBox(m_counterRow);
    m_counterType->setObjectName(QStringLiteral("counterTypeOption"));
    m_counterType->addItem(text("renameSheetCounter_all"), 1);
    m_counterType->addItem(text("renameSheetCounter_perFolder"), 2);
    m_counterType->addItem(text("renameSheetCounter_compound"), RenameSheetModel::kCounterCompound);
    connect(m_counterType, &QComboBox::activated, this, [this](int index) {
        m_model.changeCounterTypeOption(m_counterType->itemData(index).toInt());
        refreshNames();
        refreshAlert();
    });
    counter->addWidget(m_counterType);
    m_counterStart = new QCheckBox(m_counterRow);
    m_counterStart->setObjectName(QStringLiteral("renameCounterStartOption"));
    m_counterStartLabel = new MyRenameButtonLabel(text("renameSheetCounterStart"), m_counterRow);
    m_counterStartLabel->setRelatedButton(m_counterStart);
    connect(m_counterStart, &QCheckBox::toggled, this, [this, &defaults](bool on) {
        if (m_updating) {
            return;
        }
        defaults.setValue(QStringLiteral("renameCounterStartOption"), on ? 2 : 1);
        m_counterStartValue->setEnabled(on);
        if (on) {
            m_counterStartValue->setFocus();
        }
        refreshNames();
    });
    counter->addWidget(m_counterStart);
    counter->addWidget(m_counterStartLabel);
    m_counterStartValue = new QLineEdit(m_counterRow);
    m_counterStartValue->setObjectName(QStringLiteral("renameCounterStartValue"));
    m_counterStartValue->setValidator(new MyDigitsOnlyFormatter(100000, m_counterStartValue));
    m_counterStartValue->setMaximumWidth(80);
    connect(m_counterStartValue, &QLineEdit::textEdited, this, [this, &defaults](const QString& value) {
        defaults.setValue(QStringLiteral("renameCounterStartValue"), value);
        refreshNames();
    });
    counter->addWidget(m_counterStartValue);
    counter->addStretch(1);
    column->addWidget(m_counterRow);

    // The restriction to a timeline's selection.
    auto* restrictRow = new QHBoxLayout;
    m_restrict = new QComboBox(m_renameBox);
    m_restrict->setObjectName(QStringLiteral("restrictRename"));
    m_restrict->addItem(text("renameSheetSelectionAll"), 0);
    m_restrict->addItem(text("renameSheetSelectionOnly"), 1);
    m_restrict->addItem(text("renameSheetSelectionOnly_upper"), 2);
    m_restrict->addItem(text("renameSheetSelectionOnly_lower"), 1);
    connect(m_restrict, &QComboBox::activated, this, [this](int index) {
        m_model.chooseRestriction(index);
        refreshRows();
        refreshNames();
        refreshAlert();
        if (renameRestriction::isTimelineSelection(m_model.restrictRenameType())) {
            scrollToFirstActualRename();
        }
    });
    restrictRow->addWidget(m_restrict);
    m_restrictCounter = new QCheckBox(text("renameSheetRestrictCounter"), m_renameBox);
    m_restrictCounter->setObjectName(QStringLiteral("restrictCounter"));
    m_restrictCounter->setChecked(defaults.boolForKey(QStringLiteral("rename_restrictCounter")));
    connect(m_restrictCounter, &QCheckBox::toggled, this, [this, &defaults](bool on) {
        defaults.setValue(QStringLiteral("rename_restrictCounter"), on);
        refreshNames();
    });
    restrictRow->addWidget(m_restrictCounter);
    restrictRow->addStretch(1);
    m_filterIndicator = new QToolButton(m_renameBox);
    m_filterIndicator->setObjectName(QStringLiteral("filterButton"));
    m_filterIndicator->setText(text("renameSheetFilterIndicator"));
    m_filterIndicator->setCheckable(true);
    m_filterIndicator->setFocusPolicy(Qt::NoFocus);
    m_filterIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    restrictRow->addWidget(m_filterIndicator);
    column->addLayout(restrictRow);

    // The text modifications of the folder and the file name.
    m_modRow = new QWidget(m_renameBox);
    auto* mods = new QHBoxLayout(m_modRow);
    mods->setContentsMargins(0, 0, 0, 0);
    const auto modSwitch = [this, mods, &defaults](const char* key, const char* setting, int tag, QCheckBox*& box,
                                                   QToolButton*& button, MyRenameButtonLabel*& label) {
        box = new QCheckBox(m_modRow);
        box->setObjectName(QLatin1String(setting));
        label = new MyRenameButtonLabel(text(key), m_modRow);
        label->setObjectName(QLatin1String(setting) + QStringLiteral("Label"));
        label->setRelatedButton(box);
        connect(box, &QCheckBox::toggled, this, [this, setting, &defaults](bool on) {
            if (!m_updating) {
                defaults.setValue(QLatin1String(setting), on);
                refreshNames();
            }
        });
        mods->addWidget(box);
        mods->addWidget(label);
        button = new QToolButton(m_modRow);
        button->setText(QStringLiteral("…"));
        button->setObjectName(QLatin1String(setting) + QStringLiteral("Button"));
        connect(button, &QToolButton::clicked, this, [this, button, tag] {
            if (m_context.showTextModifications) {
                m_context.showTextModifications(button, tag);
            }
        });
        mods->addWidget(button);
    };
    modSwitch("renameSheetModFolder", "modAtRenameFolder", 1, m_modFolder, m_modFolderButton, m_modFolderLabel);
    modSwitch("renameSheetModFile", "modAtRenameFile", 2, m_modFile, m_modFileButton, m_modFileLabel);
    mods->addStretch(1);
    column->addWidget(m_modRow);

    // The add-on texts and the keep controls.
    m_addOnRow = new QWidget(m_renameBox);
    auto* addOns = new QVBoxLayout(m_addOnRow);
    addOns->setContentsMargins(0, 0, 0, 0);
    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(text("renameSheetAddOnLabel"), m_addOnRow));
    for (int k = 0; k < 3; ++k) {
        m_addOns[k] = new QLineEdit(m_addOnRow);
        m_addOns[k]->setObjectName(kAddOnTextKeys[k]);
        m_addOns[k]->setText(defaults.stringForKey(kAddOnTextKeys[k]));
        connect(m_addOns[k], &QLineEdit::textEdited, this, [this, k, &defaults](const QString& value) {
            defaults.setValue(kAddOnTextKeys[k], value);
            refreshNames();
        });
        fields->addWidget(m_addOns[k]);
    }
    m_keepSingle = new QCheckBox(text("renameSheetKeepAddOn"), m_addOnRow);
    m_keepSingle->setObjectName(QStringLiteral("keepAddOnsButton"));
    fields->addWidget(m_keepSingle);
    addOns->addLayout(fields);
    m_keepBox = new QWidget(m_addOnRow);
    auto* keeps = new QHBoxLayout(m_keepBox);
    keeps->setContentsMargins(0, 0, 0, 0);
    keeps->addWidget(new QLabel(text("renameSheetKeepAddOns"), m_keepBox));
    for (int k = 0; k < 3; ++k) {
        m_keep[k] = new QCheckBox(QString::number(k + 1), m_keepBox);
        m_keep[k]->setObjectName(QStringLiteral("keepAddOnButton%1").arg(k + 1));
        keeps->addWidget(m_keep[k]);
    }
    keeps->addStretch(1);
    addOns->addWidget(m_keepBox);
    const auto keepToggled = [this](int which, bool on) {
        if (m_updating) {
            return;
        }
        m_model.toggleKeepAddOn(which, on);
        refreshKeepControls();
        refreshNames();
    };
    connect(m_keepSingle, &QCheckBox::toggled, this, [keepToggled](bool on) { keepToggled(1, on); });
    for (int k = 0; k < 3; ++k) {
        connect(m_keep[k], &QCheckBox::toggled, this, [keepToggled, k](bool on) { keepToggled(k + 1, on); });
    }
    column->addWidget(m_addOnRow);

    // The names list.
    m_names = new RenameNamesModel(this);
    m_namesView = new QTableView(m_renameBox);
    m_namesView->setObjectName(QStringLiteral("renameContentTableView"));
    m_namesView->setModel(m_names);
    m_delegate = new NameSpanDelegate(m_namesView);
    m_namesView->setItemDelegateForColumn(1, m_delegate);
    m_namesView->setSelectionMode(QAbstractItemView::NoSelection);
    m_namesView->setFocusPolicy(Qt::StrongFocus);   // Tab reaches it to scroll by keys
    m_namesView->verticalHeader()->hide();
    m_namesView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_namesView->verticalHeader()->setDefaultSectionSize(20);
    m_namesView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_namesView->setShowGrid(false);
    m_namesView->setWordWrap(false);
    m_namesView->setTextElideMode(Qt::ElideRight);
    m_namesView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_namesView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showDisplayOptions(m_namesView->viewport()->mapToGlobal(at)); });
    m_displayOptions = new QToolButton(m_namesView);
    m_displayOptions->setObjectName(QStringLiteral("displayOptionsButton"));
    m_displayOptions->setText(QStringLiteral("⋯"));
    m_displayOptions->setAutoRaise(true);
    m_displayOptions->setFocusPolicy(Qt::NoFocus);
    m_displayOptions->setToolTip(text("renameSheetDisplayOptions_tooltip"));
    // The menu opens on the press, under the button.
    connect(m_displayOptions, &QToolButton::pressed, this, [this] {
        m_displayOptions->setDown(false);
        showDisplayOptions(m_displayOptions->mapToGlobal(QPoint(0, m_displayOptions->height())));
    });
    connect(m_namesView->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { positionDisplayOptionsButton(); });
    m_namesView->installEventFilter(this);
    column->addWidget(m_namesView, 1);
    m_alert = new QLabel(m_renameBox);
    m_alert->setObjectName(QStringLiteral("alertText"));
    m_alert->setTextFormat(Qt::RichText);
    m_alert->setWordWrap(true);
    column->addWidget(m_alert);
}

void RenameSheet::showDisplayOptions(const QPoint& globalPosition) {
    platform::UserDefaults& defaults = m_model.defaults();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("displayOptionsMenu"));
    const bool hidden = defaults.boolForKey(QStringLiteral("rename_hideElementHighlighting"));
    QAction* highlighting = menu.addAction(hidden ? text("renamePreviewOption_TemplateElements_show")
                                                  : text("renamePreviewOption_TemplateElements_hide"));
    QAction* filtered = menu.addAction(text("renamePreviewOption_showFilteredMedia"));
    filtered->setCheckable(true);
    filtered->setChecked(defaults.boolForKey(QStringLiteral("rename_dontHideFilteredMedia")));
    filtered->setEnabled(renameRestriction::isTimelineSelection(m_model.restrictRenameType()));
    QAction* chosen = menu.exec(globalPosition);
    if (chosen == highlighting) {
        defaults.setValue(QStringLiteral("rename_hideElementHighlighting"), !hidden);
        refreshTemplates();
    } else if (chosen == filtered) {
        const QModelIndex top = m_namesView->indexAt(QPoint(0, 0));
        MySinglePic* remembered = m_names->itemAt(top.row());
        defaults.setValue(QStringLiteral("rename_dontHideFilteredMedia"), filtered->isChecked());
        refreshNames();
        scrollRowToTop(m_names->rowOf(remembered));
    }
}

void RenameSheet::scrollRowToTop(int row) {
    if (row < 0 || row >= m_names->rowCount()) {
        return;
    }
    // A reset list lays out its rows later; the scroll range must know them now.
    m_namesView->doItemsLayout();
    m_namesView->scrollTo(m_names->index(row, 0), QAbstractItemView::PositionAtTop);
}

void RenameSheet::scrollToFirstActualRename() { scrollRowToTop(m_names->firstRenamedRow()); }

void RenameSheet::positionDisplayOptionsButton() {
    const QHeaderView* header = m_namesView->horizontalHeader();
    if (!header->isVisible()) {
        m_displayOptions->hide();
        return;
    }
    const int side = std::max(8, std::min(16, header->height() - 6));
    m_displayOptions->setFixedSize(side, side);
    const QRect section(header->mapTo(m_namesView, QPoint(header->sectionViewportPosition(0), 0)),
                        QSize(header->sectionSize(0), header->height()));
    m_displayOptions->move(RenameSheetLayout::displayOptionsButtonOrigin(section, m_displayOptions->size()));
    m_displayOptions->show();
    m_displayOptions->raise();
}

void RenameSheet::childEvent(QChildEvent* event) {
    QDialog::childEvent(event);
    // Popovers are windows of their own: their showing and hiding move the dimmer.
    if (event->added() && event->child()->isWidgetType()) {
        event->child()->installEventFilter(this);
    } else if (event->removed() && m_dimmer) {
        QMetaObject::invokeMethod(this, &RenameSheet::updateButtonsState, Qt::QueuedConnection);
    }
}

void RenameSheet::updateButtonsState() {
    bool popover = false;
    for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        popover = popover || (child->windowType() == Qt::Popup && child->isVisible());
    }
    m_mainButton->setDefault(!popover);
    const bool shade = popover || m_dimmed;
    if (shade) {
        m_dimmer->setGeometry(rect());
        m_dimmer->raise();
    }
    m_dimmer->setVisible(shade);
}

bool RenameSheet::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->windowType() == Qt::Popup && m_dimmer) {
        QMetaObject::invokeMethod(this, &RenameSheet::updateButtonsState, Qt::QueuedConnection);
    }
    if (watched == m_namesView && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) {
        positionDisplayOptionsButton();
    }
    return QDialog::eventFilter(watched, event);
}

void RenameSheet::refreshAll() {
    refreshHeader();
    applyMode(false);
    refreshTemplates();
}

void RenameSheet::refreshHeader() {
    QString header = QStringLiteral("<b>%1</b>").arg(platform::localized(m_model.headerKey()).toHtmlEscaped());
    if (m_model.headerHasFolderAddOn()) {
        header += QStringLiteral(" ") + m_model.folderAddOnText().toHtmlEscaped();
    }
    if (m_model.headerHasMediaAddOn()) {
        const QString addOn =
            MediaTypeTexts::stringByAddingMediaTypeTo(text("renameSheetHeaderSaveEvenWithout_addOn"), -1, false, true);
        header += QStringLiteral(" <i>%1</i>").arg(addOn.toHtmlEscaped());
    }
    m_header->setText(header);
    if (!m_model.saveOptionTitleKey().isEmpty()) {
        m_saveOption->setItemText(1, platform::localized(m_model.saveOptionTitleKey()));
    }
}

void RenameSheet::applyMode(bool animated) {
    const int mode = m_model.mode();
    m_saveBox->setVisible(mode != RenameSheetModel::kModeRename);
    m_renameBox->setVisible(mode != RenameSheetModel::kModeSave);
    m_advancedSave->setVisible(mode != RenameSheetModel::kModeRename);
    m_advancedRename->setVisible(mode != RenameSheetModel::kModeSave);
    m_mainButton->setText(platform::localized(m_model.mainButtonTitleKey()));
    m_names->setLiveNamesRequired(false);
    m_shouldSaveSize = false;
    QSize target;
    if (mode == RenameSheetModel::kModeSave) {
        setMinimumSize(RenameSheetLayout::kMinSize);
        setMaximumSize(RenameSheetLayout::kMinSize);
        target = RenameSheetLayout::kMinSize;
    } else {
        setMinimumSize(RenameSheetLayout::kMinSize);
        setMaximumSize(RenameSheetLayout::kMaxSize);
        target = RenameSheetLayout::standardSize(m_model.defaults(), m_context.fullScreen, RenameSheetLayout::kMinSize,
                                                 QSize(720, 560));
    }
    const auto finish = [this, mode] {
        m_names->setLiveNamesRequired(true);
        m_shouldSaveSize = mode != RenameSheetModel::kModeSave;
        refreshRows();
    };
    if (animated && isVisible()) {
        auto* animation = new QPropertyAnimation(this, "geometry", this);
        animation->setDuration(200);
        animation->setEndValue(RenameSheetLayout::newGeometryForSize(geometry(), target));
        connect(animation, &QPropertyAnimation::finished, this, finish);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        resize(target);
        finish();
    }
}

void RenameSheet::refreshTemplates() {
    platform::UserDefaults& defaults = m_model.defaults();
    m_context.templates.update(defaults);
    m_templateMenu->clear();
    const std::vector<TemplateMenu::Entry>& entries = m_context.templates.entries();
    const int selected = m_context.templates.indexOfSelectedTemplate(defaults);
    for (size_t i = 1; i < entries.size(); ++i) {
        QAction* item = m_templateMenu->addAction(entries[i].name);
        item->setCheckable(true);
        item->setChecked(static_cast<int>(i) == selected);
        connect(item, &QAction::triggered, this, [this, i] { chooseTemplate(static_cast<int>(i)); });
    }
    m_templateRemove->setEnabled(entries.size() > 2);
    const std::optional<RenameTemplate> chosen = RenameTemplate::selectedTemplate(defaults);
    m_model.setTemplateFlags(RenameSheetModel::flagsForTemplate(chosen));
    NameSpanText::Look look;
    look.dark = appearance::isDarkMode();
    look.hideHighlighting = defaults.boolForKey(QStringLiteral("rename_hideElementHighlighting"));
    m_templateSample->setText(selected > 0 ? spansHtml(entries[static_cast<size_t>(selected)].aName, look, font())
                                           : QString());
    refreshRows();
    refreshNames();
}

void RenameSheet::chooseTemplate(int sortedIndex) {
    if (m_context.templates.choose(m_model.defaults(), sortedIndex)) {
        setMainColorsDimmed(false);
        refreshTemplates();
    }
}

void RenameSheet::setMainColorsDimmed(bool dimmed) {
    m_dimmed = dimmed;
    NameSpanText::Look look;
    look.dark = appearance::isDarkMode();
    look.dimmed = dimmed;
    look.hideHighlighting = m_model.defaults().boolForKey(QStringLiteral("rename_hideElementHighlighting"));
    m_delegate->setLook(look);
    m_namesView->viewport()->update();
    updateButtonsState();
}

void RenameSheet::refreshRows() {
    m_updating = true;
    platform::UserDefaults& defaults = m_model.defaults();
    const RenameSheetModel::TemplateFlags& flags = m_model.templateFlags();
    // The save option pop-up.
    setItemHidden(m_saveOption, 2, !m_model.isCompoundSaveItemShown());
    m_saveOption->setCurrentIndex(std::max(0, indexOfTag(m_saveOption, m_model.selectedSaveTag())));
    // The counter row.
    m_counterRow->setVisible(flags.counter);
    setItemHidden(m_counterType, 2, !m_model.isCompoundCounterItemShown());
    m_counterType->setCurrentIndex(std::max(0, indexOfTag(m_counterType, m_model.selectedCounterTag())));
    m_counterStart->setChecked(m_model.isRenameCounterStartOptionModified());
    m_counterStartValue->setEnabled(m_model.isRenameCounterStartOptionModified());
    m_counterStartValue->setText(defaults.stringForKey(QStringLiteral("renameCounterStartValue")));
    // The restriction.
    const RenameSheetModel::RestrictionMenu& menu = m_model.restrictionMenu();
    for (int i = 0; i < 4; ++i) {
        setItemHidden(m_restrict, i, !menu.shown[static_cast<size_t>(i)]);
        if (!menu.titleKeys[static_cast<size_t>(i)].isEmpty()) {
            m_restrict->setItemText(i, platform::localized(menu.titleKeys[static_cast<size_t>(i)]));
        }
        if (auto* model = qobject_cast<QStandardItemModel*>(m_restrict->model())) {
            if (QStandardItem* item = model->item(i)) {
                item->setEnabled(menu.enabled[static_cast<size_t>(i)]);
            }
        }
    }
    m_restrict->setCurrentIndex(menu.selectedIndex);
    const bool restriction = m_model.shouldShowRestrictionOptions();
    m_restrict->setVisible(restriction);
    m_restrictCounter->setVisible(m_model.isRestrictCounterVisible());
    m_filterIndicator->setVisible(renameRestriction::isTimelineSelection(m_model.restrictRenameType()));
    m_filterIndicator->setChecked(renameRestriction::isTimelineSelection(m_model.restrictRenameType()));
    // The name modifications.
    m_modRow->setVisible(flags.anyName());
    m_modFolder->setEnabled(flags.folderName);
    m_modFolderLabel->setEnabled(flags.folderName);
    m_modFolderButton->setEnabled(flags.folderName);
    m_modFile->setEnabled(flags.fileName);
    m_modFileLabel->setEnabled(flags.fileName);
    m_modFileButton->setEnabled(flags.fileName);
    m_modFolder->setChecked(defaults.boolForKey(QStringLiteral("modAtRenameFolder")));
    m_modFile->setChecked(defaults.boolForKey(QStringLiteral("modAtRenameFile")));
    // The add-on texts.
    m_addOnRow->setVisible(flags.addOns > 0);
    for (int k = 0; k < 3; ++k) {
        m_addOns[k]->setVisible(k < flags.addOns);
    }
    m_updating = false;
    refreshOldAddOns();
}

void RenameSheet::refreshOldAddOns() {
    // Which add-on texts of the last rename the listed items or their folders remember.
    std::array<bool, 3> exist{false, false, false};
    const std::vector<MySinglePic*> listed = RenameSheetItems::listed(
        m_context.hub, m_model.defaults(), m_model.renameSheetType(),
        m_model.defaults().boolForKey(QStringLiteral("rename_dontHideFilteredMedia")) ? m_model.restrictRenameType()
                                                                                      : RenameRestriction::None,
        m_context.savingWithoutDateChanges);
    QSet<const MySingleFolder*> folders;
    for (const MySinglePic* pic : listed) {
        if (const auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(*pic))) {
            folders.insert(folder);
        }
    }
    const auto scan = [&exist](const QVariantMap& addOns) {
        for (int k = 0; k < 3; ++k) {
            exist[static_cast<size_t>(k)] = exist[static_cast<size_t>(k)] || addOns.contains(kAddOnKeys[k]);
        }
        return exist[0] && exist[1] && exist[2];
    };
    bool all = false;
    for (const MySingleFolder* folder : folders) {
        if ((all = scan(folder->lastRenameAddOns()))) {
            break;
        }
    }
    for (size_t i = 0; !all && i < listed.size(); ++i) {
        all = scan(mediaItem::renameState(*listed[i]).lastRenameAddOns());
    }
    m_model.setOldAddOns(exist);
    refreshKeepControls();
}

void RenameSheet::refreshKeepControls() {
    m_updating = true;
    platform::UserDefaults& defaults = m_model.defaults();
    const RenameSheetModel::KeepControls keep = m_model.keepControls();
    m_keepSingle->setVisible(keep.singleBoxVisible);
    m_keepSingle->setEnabled(keep.enabled[0]);
    m_keepSingle->setChecked(defaults.boolForKey(QStringLiteral("rename_keepAddOn1")));
    m_keepBox->setVisible(keep.optionsBoxVisible);
    m_keep[2]->setVisible(keep.thirdVisible);
    for (int k = 0; k < 3; ++k) {
        m_keep[k]->setEnabled(keep.enabled[static_cast<size_t>(k)]);
        m_keep[k]->setChecked(defaults.boolForKey(QStringLiteral("rename_keepAddOn%1").arg(k + 1)));
    }
    m_updating = false;
    recalculatedKeyViewLoop();
}

void RenameSheet::recalculatedKeyViewLoop() {
    const QStringList chain = keyviews::renameSheetChain(m_model.mode(), [this](const QString& name) {
        const QWidget* control = findChild<QWidget*>(name);
        return control && control->isVisibleTo(this);
    });
    // The advanced and help buttons take part only where the order names them.
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const QString name = button->objectName();
        if (button->window() == this &&
            (name.startsWith(QLatin1String("advanced")) || name.startsWith(QLatin1String("helpButton")))) {
            button->setFocusPolicy(chain.contains(name) ? Qt::StrongFocus : Qt::ClickFocus);
        }
    }
    QWidget* before = nullptr;
    for (const QString& name : chain) {
        QWidget* control = findChild<QWidget*>(name);
        if (before && control) {
            QWidget::setTabOrder(before, control);
        }
        before = control ? control : before;
    }
}

void RenameSheet::refreshNames() {
    if (m_model.mode() == RenameSheetModel::kModeSave) {
        m_names->setInput({});
        refreshAlert();
        return;
    }
    m_names->setInput(RenameNamesModel::inputFor(m_context.hub, m_model.defaults(),
                                                 m_model.options(m_context.modifiedString), m_model.renameSheetType(),
                                                 m_context.savingWithoutDateChanges));
    refreshAlert();
}

void RenameSheet::refreshAlert() {
    const std::optional<QString> alert = m_model.alertText(m_model.facts());
    if (!alert) {
        return;   // a save without renaming leaves the line as it is
    }
    int64_t media = 0;
    int64_t sidecars = 0;
    int64_t groups = 0;
    // The summary counts what is renamed: the restricted items, also while every item is listed.
    for (int row = 0; row < m_names->rowCount(); ++row) {
        const MySinglePic* pic = m_names->itemAt(row);
        if (!m_names->isRenamed(row)) {
            continue;
        }
        ++media;
        const int64_t extensions = mediaItem::spSidecarExtensions(*pic).size();
        sidecars += extensions;
        groups += extensions > 0 ? 1 : 0;
    }
    const QString summary =
        RenameSheetModel::summaryText(RenameSheetModel::renameSummary(media, sidecars, groups)).toHtmlEscaped();
    const QString secondary = palette().color(QPalette::PlaceholderText).name();
    if (alert->isEmpty()) {
        m_alert->setText(QStringLiteral("<span style=\"color:%1\">%2</span>").arg(secondary, summary));
    } else {
        const QString warning = appearance::isDarkMode() ? QStringLiteral("#ff9f0a") : QStringLiteral("#cc8400");
        QString lines = (*alert + text("renameSheetAlertResult")).toHtmlEscaped();
        lines.replace(u'\n', QStringLiteral("<br>"));
        m_alert->setText(QStringLiteral("<span style=\"color:%1\">%2</span><br><span style=\"color:%3\">%4</span>")
                             .arg(secondary, summary, warning, lines));
    }
    m_lastAlert = *alert;
}

void RenameSheet::showAdvancedOptions(QWidget* anchor, bool save) {
    if (m_advancedPopover) {
        m_advancedPopover->close();
        return;
    }
    platform::UserDefaults& defaults = m_model.defaults();
    auto* popover = new QFrame(this, Qt::Popup);
    popover->setObjectName(save ? QStringLiteral("advancedPopoverSave") : QStringLiteral("advancedPopoverRename"));
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(popover);
    if (save) {
        layout->addWidget(new QLabel(text("renameSheetAdvanced_gpsTitle"), popover));
        auto* gps = new QButtonGroup(popover);
        auto* gpsA = new QRadioButton(text("renameSheetAdvanced_gpsA"), popover);
        gpsA->setObjectName(QStringLiteral("advancedSaveChangeGPSTypeA"));
        auto* gpsB = new QRadioButton(text("renameSheetAdvanced_gpsB"), popover);
        gps->addButton(gpsA, 0);
        gps->addButton(gpsB, 1);
        (defaults.integerForKey(QStringLiteral("syncGPSDataOnSaveType")) == 0 ? gpsA : gpsB)->setChecked(true);
        connect(gps, &QButtonGroup::idClicked, popover,
                [&defaults](int id) { defaults.setValue(QStringLiteral("syncGPSDataOnSaveType"), id == 0 ? 0 : 1); });
        layout->addWidget(gpsA);
        layout->addWidget(gpsB);
        // The RAW options come out under their disclosure button.
        auto* disclosure = new MyTempSheetButtonWithSubviews(popover);
        disclosure->setObjectName(QStringLiteral("advancedSaveMoreOptions"));
        disclosure->setTitleWithOffSuffix(text("renameSheetAdvanced_rawTitle") +
                                          text("buttonWithSubviewsTitle_offSuffix"));
        layout->addWidget(disclosure);
        auto* rawGroup = new QWidget(popover);
        rawGroup->setObjectName(QStringLiteral("advancedSaveRawOptions"));
        auto* rawLayout = new QVBoxLayout(rawGroup);
        rawLayout->setContentsMargins(16, 0, 0, 0);
        auto* raw = new QButtonGroup(popover);
        auto* raw1 = new QRadioButton(text("renameSheetAdvanced_rawSidecars"), rawGroup);
        raw1->setObjectName(QStringLiteral("saveLocsToRaw_option1"));
        auto* raw2 = new QRadioButton(text("renameSheetAdvanced_rawFiles"), rawGroup);
        raw->addButton(raw1, 0);
        raw->addButton(raw2, 1);
        (defaults.boolForKey(QStringLiteral("addRawLocationsOnlyInSidecars")) ? raw1 : raw2)->setChecked(true);
        connect(raw, &QButtonGroup::idClicked, popover,
                [&defaults](int id) { defaults.setValue(QStringLiteral("addRawLocationsOnlyInSidecars"), id == 0); });
        rawLayout->addWidget(raw1);
        rawLayout->addWidget(raw2);
        layout->addWidget(rawGroup);
        disclosure->setAnimPrevented(true);
        disclosure->setRelatedSubviews(rawGroup);
    } else {
        const auto option = [&](const char* key, const char* setting, QStringList choices) {
            layout->addWidget(new QLabel(text(key), popover));
            auto* box = new QComboBox(popover);
            box->setObjectName(QLatin1String(setting));
            for (qsizetype i = 0; i < choices.size(); ++i) {
                box->addItem(choices[i], static_cast<int>(i));
            }
            box->setCurrentIndex(
                std::max(0, indexOfTag(box, static_cast<int>(defaults.integerForKey(QLatin1String(setting))))));
            connect(box, &QComboBox::activated, this, [this, box, setting, &defaults](int index) {
                defaults.setValue(QLatin1String(setting), box->itemData(index).toInt());
                refreshTemplates();
            });
            layout->addWidget(box);
        };
        option("renameSheetAdvanced_frontDot", "frontDotHandlingMode",
               {text("renameSheetAdvanced_frontDot0"), text("renameSheetAdvanced_frontDot1"),
                text("renameSheetAdvanced_frontDot2")});
        option("renameSheetAdvanced_suffixCase", "suffixChangeCase",
               {text("renameSheetAdvanced_suffixCase0"), text("renameSheetAdvanced_suffixCase1"),
                text("renameSheetAdvanced_suffixCase2")});
        auto* importName = new QCheckBox(text("renameSheetAdvanced_nameAtImport"), popover);
        importName->setObjectName(QStringLiteral("useNameAtImportAsSourceName"));
        importName->setChecked(defaults.boolForKey(QStringLiteral("useNameAtImportAsSourceName")));
        connect(importName, &QCheckBox::toggled, this, [this, &defaults](bool on) {
            defaults.setValue(QStringLiteral("useNameAtImportAsSourceName"), on);
            refreshNames();
        });
        layout->addWidget(importName);
    }
    m_advancedPopover = popover;
    popover->adjustSize();
    popover->move(anchor->mapToGlobal(QPoint(0, -popover->height())));
    popover->show();
}

void RenameSheet::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    m_dimmer->setGeometry(rect());
    if (m_shouldSaveSize && isVisible()) {
        RenameSheetLayout::storeSize(m_model.defaults(), m_context.fullScreen, size());
    }
}

void RenameSheet::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_scrolledAtShow) {
        return;
    }
    m_scrolledAtShow = true;
    // Once the list has its size: its top, then the first renamed item.
    QTimer::singleShot(0, this, [this] {
        m_namesView->doItemsLayout();
        m_namesView->scrollToTop();
        scrollToFirstActualRename();
    });
}

void RenameSheet::keyPressEvent(QKeyEvent* event) {
    // Escape closes an open popover first; only then does it cancel.
    if (event->key() == Qt::Key_Escape && m_advancedPopover) {
        m_advancedPopover->close();
        return;
    }
    QDialog::keyPressEvent(event);
}
