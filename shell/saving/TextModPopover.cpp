#include "shell/saving/TextModPopover.h"
#include "shell/controls/LocalizedText.h"

#include "platform/Localized.h"
#include "saving/FileNameRule.h"
#include "saving/KeyViewChains.h"
#include "saving/TextModRowsModel.h"
#include "saving/TextModifications.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

namespace {

using shell_text::text;

// Text that enters a file name: nothing the file-name rule refuses.
class NameTextValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return input.isEmpty() || FileNameRule::isAllowedInName(input) ? Acceptable : Invalid;
    }
};

}   // namespace

TextModPopover::TextModPopover(TextModifications& modifications, int tag, QWidget* parent) : QFrame(parent, Qt::Popup) {
    setObjectName(QStringLiteral("textModPopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    m_rows = new TextModRowsModel(modifications, this);
    auto* layout = new QVBoxLayout(this);

    auto* templates = new QHBoxLayout;
    m_templates = new QComboBox(this);
    m_templates->setObjectName(QStringLiteral("templateSelectUI"));
    connect(m_templates, &QComboBox::activated, this, [this](int index) {
        if (m_updating) {
            return;
        }
        m_rows->chooseTemplate(m_templates->itemData(index).toInt());
        rebuildRowWidgets();
        rebuildTemplates();
    });
    templates->addWidget(m_templates, 1);
    m_save = new QPushButton(text("textModSaveTemplate"), this);
    m_save->setObjectName(QStringLiteral("saveRenameTemplateButton"));
    connect(m_save, &QPushButton::clicked, this, [this] { openNameBox(); });
    templates->addWidget(m_save);
    m_deleteTemplate = new QPushButton(text("textModDeleteTemplate"), this);
    m_deleteTemplate->setObjectName(QStringLiteral("deleteTemplateButton"));
    connect(m_deleteTemplate, &QPushButton::clicked, this, [this] {
        // With Option held it deletes at once; otherwise it asks in the popover first.
        if (QGuiApplication::keyboardModifiers() & Qt::AltModifier) {
            m_rows->deleteChosenTemplate();
            rebuildTemplates();
        } else {
            showBox(m_deleteBox);
            m_deleteCancel->setFocus(Qt::OtherFocusReason);
        }
    });
    templates->addWidget(m_deleteTemplate);

    // The name box: the template's name, saved with Return, left with Escape or its cancel button.
    m_nameBox = new QWidget(this);
    m_nameBox->setObjectName(QStringLiteral("renameTemplateBox"));
    auto* nameRow = new QHBoxLayout(m_nameBox);
    nameRow->setContentsMargins(0, 0, 0, 0);
    m_nameField = new QLineEdit(m_nameBox);
    m_nameField->setObjectName(QStringLiteral("templateNameField"));
    m_nameField->setPlaceholderText(text("filter_templateName_placeholder"));
    m_nameField->installEventFilter(this);
    connect(m_nameField, &QLineEdit::returnPressed, this, [this] { confirmName(); });
    nameRow->addWidget(m_nameField, 1);
    auto* nameCancel = new QPushButton(text("textModTemplateBox_cancel"), m_nameBox);
    nameCancel->setObjectName(QStringLiteral("renameTemplateBoxAbortButton"));
    connect(nameCancel, &QPushButton::clicked, this, [this] { closeBoxes(); });
    nameRow->addWidget(nameCancel);
    auto* nameSave = new QPushButton(text("textModTemplateBox_save"), m_nameBox);
    nameSave->setObjectName(QStringLiteral("renameTemplateBoxSaveButton"));
    connect(nameSave, &QPushButton::clicked, this, [this] { confirmName(); });
    nameRow->addWidget(nameSave);
    templates->addWidget(m_nameBox, 1);

    // The deletion box: delete and clear (the default list), cancel, or delete (the rows stay). Tab walks the buttons
    // in that order and stays inside the box; the box opens with the focus on its cancel button.
    m_deleteBox = new QWidget(this);
    m_deleteBox->setObjectName(QStringLiteral("deleteTemplateBox"));
    auto* deleteRow = new QHBoxLayout(m_deleteBox);
    deleteRow->setContentsMargins(0, 0, 0, 0);
    deleteRow->addWidget(new QLabel(text("textModTemplateBox_deleteQuestion"), m_deleteBox), 1);
    auto* deleteAndClear = new QPushButton(text("textModTemplateBox_deleteAndClear"), m_deleteBox);
    deleteAndClear->setObjectName(QStringLiteral("deleteTemplateBoxDeleteAndClearButton"));
    connect(deleteAndClear, &QPushButton::clicked, this, [this] {
        closeBoxes();
        m_rows->deleteChosenTemplateAndClear();
        rebuildTemplates();
    });
    deleteRow->addWidget(deleteAndClear);
    m_deleteCancel = new QPushButton(text("textModTemplateBox_cancel"), m_deleteBox);
    m_deleteCancel->setObjectName(QStringLiteral("deleteTemplateBoxAbortButton"));
    connect(m_deleteCancel, &QPushButton::clicked, this, [this] { closeBoxes(); });
    deleteRow->addWidget(m_deleteCancel);
    auto* deleteOnly = new QPushButton(text("textModTemplateBox_delete"), m_deleteBox);
    deleteOnly->setObjectName(QStringLiteral("deleteTemplateBoxDeleteButton"));
    connect(deleteOnly, &QPushButton::clicked, this, [this] {
        closeBoxes();
        m_rows->deleteChosenTemplate();
        rebuildTemplates();
    });
    deleteRow->addWidget(deleteOnly);
    QWidget::setTabOrder(m_nameField, nameCancel);
    QWidget::setTabOrder(nameCancel, nameSave);
    QWidget::setTabOrder(nameSave, deleteAndClear);
    QWidget::setTabOrder(deleteAndClear, m_deleteCancel);
    QWidget::setTabOrder(m_deleteCancel, deleteOnly);
    templates->addWidget(m_deleteBox, 1);
    m_nameBox->hide();
    m_deleteBox->hide();
    layout->addLayout(templates);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("mainTable"));
    m_table->setModel(m_rows);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(TextModRowsModel::kRowHeight);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setColumnWidth(0, 110);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setDragEnabled(true);
    m_table->setAcceptDrops(true);
    m_table->setDropIndicatorShown(true);
    m_table->setDragDropMode(QAbstractItemView::DragDrop);
    m_table->setDefaultDropAction(Qt::MoveAction);
    m_table->setDragDropOverwriteMode(false);
    m_table->setShowGrid(false);
    layout->addWidget(m_table, 1);

    auto* rows = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("+"), this);
    add->setObjectName(QStringLiteral("addUIRowButton"));
    m_add = add;
    auto* kinds = new QMenu(add);
    const QVariantList uiRows = TextModifications::uiRows();
    for (qsizetype i = 0; i < uiRows.size(); ++i) {
        const QString id = uiRows[i].toMap().value(QStringLiteral("id")).toString();
        kinds->addAction(platform::localized(QStringLiteral("textMod_") + id), this, [this, i] {
            m_rows->addRow(static_cast<int>(i));
            m_table->scrollToBottom();
        });
    }
    add->setMenu(kinds);
    rows->addWidget(add);
    m_remove = new QPushButton(QStringLiteral("−"), this);
    m_remove->setObjectName(QStringLiteral("removeUIRowButton"));
    connect(m_remove, &QPushButton::clicked, this, [this] {
        const QModelIndexList selected = m_table->selectionModel()->selectedRows();
        if (!selected.isEmpty()) {
            m_rows->removeRow(selected.front().row());
        }
    });
    rows->addWidget(m_remove);
    rows->addStretch(1);
    layout->addLayout(rows);

    connect(m_rows, &QAbstractItemModel::modelReset, this, [this] { rebuildRowWidgets(); });
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, [this] { rebuildRowWidgets(); });
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this, [this] { rebuildRowWidgets(); });
    connect(m_rows, &QAbstractItemModel::rowsMoved, this, [this] { rebuildRowWidgets(); });
    connect(m_rows, &TextModRowsModel::stored, this, [this] {
        rebuildTemplates();
        Q_EMIT changed();
    });
    m_rows->load(tag);
    rebuildRowWidgets();
    rebuildTemplates();
    setMinimumWidth(560);
}

void TextModPopover::openNameBox() {
    m_nameField->setText(m_rows->proposedTemplateName());
    showBox(m_nameBox);
    m_nameField->setFocus(Qt::OtherFocusReason);
    m_nameField->selectAll();
}

void TextModPopover::confirmName() {
    if (m_nameBox->isHidden()) {
        return;
    }
    const QString name = m_nameField->text();
    closeBoxes();
    m_rows->saveAsTemplate(name);
    rebuildTemplates();
}

void TextModPopover::showBox(QWidget* box) {
    // While a box is open the table, the add button and the template controls are out of use.
    m_templates->hide();
    m_save->hide();
    m_deleteTemplate->hide();
    (box == m_nameBox ? m_deleteBox : m_nameBox)->hide();
    box->show();
    m_table->clearSelection();
    m_table->setEnabled(false);
    m_add->setEnabled(false);
    m_remove->setEnabled(false);
}

void TextModPopover::closeBoxes() {
    m_nameBox->hide();
    m_deleteBox->hide();
    m_templates->show();
    m_save->show();
    m_table->setEnabled(true);
    m_add->setEnabled(true);
    m_remove->setEnabled(m_rows->rowCount() > 0);
    rebuildTemplates();
    m_table->setFocus(Qt::OtherFocusReason);
}

bool TextModPopover::eventFilter(QObject* watched, QEvent* event) {
    // Escape in the name field leaves the name box; the popover stays.
    if (watched == m_nameField && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        closeBoxes();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TextModPopover::rebuildTemplates() {
    m_updating = true;
    m_templates->clear();
    m_templates->addItem(text("filter_templateEmpty"), TextModRowsModel::kNoTemplate);
    m_templates->addItem(text("textModChangedSettings"), TextModRowsModel::kChangedSettings);
    for (const TextModRowsModel::TemplateEntry& entry : m_rows->templateEntries()) {
        m_templates->addItem(entry.name, entry.tag);
    }
    const int tag = m_rows->selectedTemplateTag();
    if (auto* view = qobject_cast<QListView*>(m_templates->view())) {
        view->setRowHidden(1, tag != TextModRowsModel::kChangedSettings);
    }
    m_templates->setCurrentIndex(std::max(0, m_templates->findData(tag)));
    m_deleteTemplate->setVisible(tag > 0 && m_nameBox->isHidden() && m_deleteBox->isHidden());
    m_updating = false;
}

void TextModPopover::rebuildRowWidgets() {
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        m_table->setIndexWidget(m_rows->index(row, 1), editorForRow(row));
    }
    m_remove->setEnabled(m_rows->rowCount() > 0);
    resizeToRows();
    updateKeyLoop();
}

void TextModPopover::updateKeyLoop() {
    std::vector<int> controlsPerRow;
    for (int row = 0; row < m_rows->rowCount(); ++row) {
        int count = 0;
        if (QWidget* editor = m_table->indexWidget(m_rows->index(row, 1))) {
            for (QWidget* control : editor->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (control->focusPolicy() & Qt::TabFocus) {
                    control->setObjectName(keyviews::textModRowControl(row, count++));
                }
            }
        }
        controlsPerRow.push_back(count);
    }
    QWidget* before = nullptr;
    for (const QString& name : keyviews::textModPopoverChain(controlsPerRow)) {
        QWidget* control = findChild<QWidget*>(name);
        if (before && control) {
            QWidget::setTabOrder(before, control);
        }
        before = control ? control : before;
    }
}

QWidget* TextModPopover::editorForRow(int row) {
    const QVariantMap record = m_rows->rows().at(row).toMap();
    const QString kind = record.value(QStringLiteral("id")).toString();
    const QVariantMap settings = record.value(QStringLiteral("defaults")).toMap();
    auto* editor = new QWidget;
    auto* layout = new QHBoxLayout(editor);
    layout->setContentsMargins(2, 0, 2, 0);
    const auto set = [this, row](const char* key, const QVariant& value) {
        QMetaObject::invokeMethod(
            this, [this, row, key = QString::fromLatin1(key), value] { m_rows->setSetting(row, key, value); },
            Qt::QueuedConnection);
    };
    auto* enabled = new QCheckBox(editor);
    enabled->setChecked(settings.value(QStringLiteral("isEnabled")).toBool());
    connect(enabled, &QCheckBox::toggled, editor, [set](bool on) { set("isEnabled", on); });
    layout->addWidget(enabled);
    const auto choice = [&](const char* key, std::initializer_list<const char*> titles) {
        auto* box = new QComboBox(editor);
        for (const char* title : titles) {
            box->addItem(text(title));
        }
        box->setCurrentIndex(std::clamp(settings.value(QLatin1String(key)).toInt(), 0, box->count() - 1));
        connect(box, &QComboBox::activated, editor, [set, key](int index) { set(key, index); });
        layout->addWidget(box);
    };
    const auto number = [&](const char* key, int minimum) {
        auto* spin = new QSpinBox(editor);
        spin->setRange(minimum, 999);
        spin->setValue(settings.value(QLatin1String(key)).toInt());
        connect(spin, &QSpinBox::valueChanged, editor, [set, key](int value) { set(key, value); });
        layout->addWidget(spin);
    };
    const auto line = [&](const char* key, const char* placeholder) {
        auto* field = new QLineEdit(editor);
        field->setPlaceholderText(text(placeholder));
        field->setValidator(new NameTextValidator(field));
        field->setText(settings.value(QLatin1String(key)).toString());
        connect(field, &QLineEdit::textEdited, editor, [set, key](const QString& value) { set(key, value); });
        layout->addWidget(field, 1);
    };
    if (kind == QLatin1String("CharCount")) {
        choice("type", {"textMod_remove", "textMod_keep"});
        number("value", 0);
        choice("direction", {"textMod_fromStart", "textMod_fromEnd"});
    } else if (kind == QLatin1String("UpToString")) {
        choice("type", {"textMod_remove", "textMod_keep"});
        choice("direction", {"textMod_fromStart", "textMod_fromEnd"});
        number("value", 1);
        line("value2", "textMod_searchText");
    } else if (kind == QLatin1String("ReplaceWith")) {
        line("value", "textMod_searchText");
        line("value2", "textMod_replacement");
        number("value3", 0);
        choice("direction", {"textMod_fromStart", "textMod_fromEnd"});
    } else {
        choice("value", {"textMod_caseWords", "textMod_caseLower", "textMod_caseUpper"});
    }
    layout->addStretch(0);
    return editor;
}

void TextModPopover::resizeToRows() {
    // Everything but the table keeps its height; the table takes a row height per row, up to the main window's.
    const int others = std::max(0, sizeHint().height() - m_table->height());
    const TextModRowsModel::Height fit = TextModRowsModel::popoverHeight(others + m_table->height(), m_table->height(),
                                                                         m_rows->rowCount(), m_mainWindowHeight);
    m_table->setVerticalScrollBarPolicy(fit.scroller ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_table->setFixedHeight(std::max(TextModRowsModel::kRowHeight, fit.height - others - 20) + 4);
    adjustSize();
}

void TextModPopover::popUpBeside(QWidget* anchor, int mainWindowHeight) {
    m_mainWindowHeight = mainWindowHeight;
    resizeToRows();
    if (anchor) {
        move(anchor->mapToGlobal(QPoint(anchor->width(), 0)));
    }
    show();
    m_table->setFocus(Qt::PopupFocusReason);
}
