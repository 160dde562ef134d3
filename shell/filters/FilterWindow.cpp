#include "shell/filters/FilterWindow.h"

#include "filters/FilterSourceController.h"
#include "filters/Predicate.h"
#include "filters/PredicateForms.h"
#include "platform/Localized.h"
#include "platform/NotificationNames.h"
#include "shell/datetime/HoraVaneDatePicker.h"
#include "shell/window/frames/FrameAutosaveWatcher.h"

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>
#include <QtGui/QGuiApplication>
#include <QtGui/QShortcut>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

namespace {

QPointer<FilterWindow> g_window;

QString text(const QString& key) { return platform::localized(key); }

QString keyTitle(PredicateKey key) {
    return text(QStringLiteral("predicate_key_") + QLatin1String(Predicate::keyInfo(key).name));
}

QString operatorTitle(PredicateEditorRows::RowKind kind, PredicateOperator op) {
    const bool date = kind == PredicateEditorRows::RowKind::Date;
    return text(QStringLiteral("predicate_op%1_%2").arg(date ? QStringLiteral("Date") : QString()).arg(int(op)));
}

QString constantTitle(PredicateKey key, int value) {
    return text(QStringLiteral("predicate_%1_%2").arg(QLatin1String(Predicate::keyInfo(key).name)).arg(value));
}

platform::Date now() { return platform::Date::fromSecondsSince1970(std::floor(QDateTime::currentSecsSinceEpoch())); }

// The indentation of the rows of a group under its own row.
constexpr int kGroupIndent = 24;

int rowsIn(const PredicateEditorRows::Rows& group) {
    int count = 0;
    for (const PredicateEditorRows::Row& row : group.rows) {
        count += 1 + (row.isCompound() ? rowsIn(row.group.front()) : 0);
    }
    return count;
}

bool testsDates(const PredicateEditorRows::Rows& group) {
    return std::any_of(group.rows.begin(), group.rows.end(), [](const PredicateEditorRows::Row& row) {
        return row.isCompound() ? testsDates(row.group.front()) : row.key == PredicateKey::FilterDateTimeModified;
    });
}

std::vector<size_t> pathWith(std::vector<size_t> path, size_t index) {
    path.push_back(index);
    return path;
}

// "filterRow1" for the editor's second row, "filterRow1.0" for the first row of the group that row holds.
QString rowName(const std::vector<size_t>& path) {
    QStringList parts;
    for (size_t index : path) {
        parts.append(QString::number(index));
    }
    return QStringLiteral("filterRow") + parts.join(QLatin1Char('.'));
}

}   // namespace

FilterWindow* FilterWindow::existing() { return g_window; }

FilterWindow* FilterWindow::show(FilterSourceController& controller, FilterWindowHost& host, QWidget* parent) {
    if (!g_window) {
        g_window = new FilterWindow(controller, host, parent);
    }
    g_window->QWidget::show();
    g_window->raise();
    g_window->activateWindow();
    return g_window;
}

FilterWindow::FilterWindow(FilterSourceController& controller, FilterWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_controller(controller), m_host(host) {
    setObjectName(QStringLiteral("filterWindow"));
    new FrameAutosaveWatcher(*this, m_host.userDefaults(), QStringLiteral("FilterSourceWindow"));
    setWindowTitle(text(m_controller.areFiltersCombined() ? QStringLiteral("filter_window_name_std")
                                                          : QStringLiteral("filter_window_name_gen")));
    resize(640, 320);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    m_templates = new QComboBox(this);
    m_templates->setObjectName(QStringLiteral("templateSelectUI"));
    m_save = new QPushButton(text(QStringLiteral("filter_saveTemplate")), this);
    m_save->setObjectName(QStringLiteral("saveRenameTemplateButton"));
    m_delete = new QPushButton(text(QStringLiteral("filter_deleteTemplate")), this);
    m_delete->setObjectName(QStringLiteral("deleteTemplateButton"));
    m_enable = new QCheckBox(text(m_controller.areFiltersCombined() ? QStringLiteral("filter_menu_stdFilter_off")
                                                                    : QStringLiteral("filter_checkbox_genFilter_on")),
                             this);
    m_enable->setObjectName(QStringLiteral("enableFilterCheckbox"));
    bar->addWidget(m_templates, 1);
    bar->addWidget(m_save);
    bar->addWidget(m_delete);
    bar->addStretch();
    bar->addWidget(m_enable);
    layout->addLayout(bar);

    // Name entry and the delete box take the bar's place while they are open.
    m_nameBox = new QWidget(this);
    m_nameBox->setObjectName(QStringLiteral("renameTemplateBox"));
    auto* nameLayout = new QHBoxLayout(m_nameBox);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    m_name = new QLineEdit(m_nameBox);
    m_name->setObjectName(QStringLiteral("templateNameField"));
    m_name->setPlaceholderText(text(QStringLiteral("filter_templateName_placeholder")));
    auto* nameOk = new QPushButton(text(QStringLiteral("filter_saveTemplateConfirm")), m_nameBox);
    auto* nameCancel = new QPushButton(text(QStringLiteral("filter_cancel")), m_nameBox);
    nameLayout->addWidget(m_name, 1);
    nameLayout->addWidget(nameOk);
    nameLayout->addWidget(nameCancel);
    m_nameBox->hide();
    layout->addWidget(m_nameBox);
    m_deleteBox = new QWidget(this);
    m_deleteBox->setObjectName(QStringLiteral("deleteTemplateBox"));
    auto* deleteLayout = new QHBoxLayout(m_deleteBox);
    deleteLayout->setContentsMargins(0, 0, 0, 0);
    auto* deleteKeep = new QPushButton(text(QStringLiteral("filter_deleteTemplateKeep")), m_deleteBox);
    deleteKeep->setObjectName(QStringLiteral("deleteTemplateBoxDeleteButton"));
    auto* deleteClear = new QPushButton(text(QStringLiteral("filter_deleteTemplateClear")), m_deleteBox);
    deleteClear->setObjectName(QStringLiteral("deleteTemplateBoxDeleteAndClearButton"));
    auto* deleteAbort = new QPushButton(text(QStringLiteral("filter_cancel")), m_deleteBox);
    deleteAbort->setObjectName(QStringLiteral("deleteTemplateBoxAbortButton"));
    m_deleteClear = deleteClear;
    m_deleteAbort = deleteAbort;
    deleteLayout->addStretch();
    deleteLayout->addWidget(deleteKeep);
    deleteLayout->addWidget(deleteClear);
    deleteLayout->addWidget(deleteAbort);
    m_deleteBox->hide();
    layout->addWidget(m_deleteBox);

    m_match = new QComboBox(this);
    m_match->setObjectName(QStringLiteral("filterMatch"));
    for (const char* key : {"filter_match_all", "filter_match_any", "filter_match_none"}) {
        m_match->addItem(text(QLatin1String(key)));
    }
    layout->addWidget(m_match, 0, Qt::AlignLeft);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("filterScrollView"));
    m_scroll->setWidgetResizable(true);
    m_rowsPlace = new QWidget;
    m_rowsLayout = new QVBoxLayout(m_rowsPlace);
    m_rowsLayout->setAlignment(Qt::AlignTop);
    m_scroll->setWidget(m_rowsPlace);
    layout->addWidget(m_scroll, 1);

    connect(m_templates, &QComboBox::activated, this,
            [this](int index) { m_controller.templateSelectionChanged(m_templates->itemData(index).toLongLong()); });
    connect(m_save, &QPushButton::clicked, this, &FilterWindow::beginNameEntry);
    connect(nameOk, &QPushButton::clicked, this, &FilterWindow::confirmName);
    connect(m_name, &QLineEdit::returnPressed, this, &FilterWindow::confirmName);
    connect(nameCancel, &QPushButton::clicked, this, &FilterWindow::cancelNameEntry);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_name, nullptr, nullptr, Qt::WidgetShortcut);
    connect(escape, &QShortcut::activated, this, &FilterWindow::cancelNameEntry);
    connect(m_delete, &QPushButton::clicked, this, &FilterWindow::beginDelete);
    connect(deleteKeep, &QPushButton::clicked, this, [this] {
        closeDeleteBox();
        m_controller.deleteSelectedTemplate(false);
    });
    connect(deleteClear, &QPushButton::clicked, this, [this] {
        closeDeleteBox();
        m_controller.deleteSelectedTemplate(true);
    });
    connect(deleteAbort, &QPushButton::clicked, this, &FilterWindow::closeDeleteBox);
    connect(m_enable, &QCheckBox::toggled, this, [this](bool on) {
        if (on != m_controller.isFilterActive()) {
            m_controller.toggleGeneralFilter();
        }
    });
    connect(m_match, &QComboBox::activated, this, [this](int index) {
        m_rows.match = static_cast<PredicateEditorRows::Match>(index);
        editorChanged();
    });
    connect(&m_controller, &FilterSourceController::templatesChanged, this, [this] {
        rebuildTemplates();
        updatePredicateEditorState();
    });
    connect(&m_controller, &FilterSourceController::editorPredicateChanged, this, [this] {
        if (!m_applying) {
            rebuildRows();
        }
    });
    connect(&m_controller, &FilterSourceController::finalPredicateChanged, this, [this] {
        if (!m_applying) {
            rebuildRows();
        }
    });
    // A date row shows the picker the settings ask for, in the host's zone and the user's date format: a change of
    // any of them builds the rows again.
    const auto rebuildDateRows = [this](const platform::Notification&) {
        if (m_rowsShown && testsDates(m_rows)) {
            rebuildRows();
        }
    };
    m_pickerTypeChanged =
        platform::NotificationCenter::main().observe(notifications::kDatePickerTypeChanged, rebuildDateRows);
    m_dateFormatterUpdated =
        platform::NotificationCenter::main().observe(notifications::kUserDateFormatterUpdated, rebuildDateRows);
    rebuildTemplates();
    rebuildRows();
    updatePredicateEditorState();
    // While the application is blocked no part of the window takes the keyboard.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && now->window() == this && m_host.isAppBlocked()) {
            now->clearFocus();
        }
    });
}

bool FilterWindow::isEditorEnabled() const {
    return m_controller.isFilterActive() && !m_host.isAppBlocked() && m_nameBox->isHidden() && m_deleteBox->isHidden();
}

bool FilterWindow::event(QEvent* event) {
    // A sheet that opened or closed meanwhile: the editor follows when the window comes to the front.
    if (event->type() == QEvent::WindowActivate) {
        updatePredicateEditorState();
    }
    return QWidget::event(event);
}

void FilterWindow::recalculatedKeyViewLoop() {
    if (!m_nameBox->isHidden()) {
        setTabOrder(m_name, m_enable);
        return;
    }
    if (!m_deleteBox->isHidden()) {
        setTabOrder(m_deleteClear, m_deleteAbort);
        return;
    }
    if (m_host.isAppBlocked()) {
        if (QWidget* focused = focusWidget()) {
            focused->clearFocus();
        }
        return;
    }
    if (isEditorEnabled()) {
        return;
    }
    if (isActiveWindow()) {
        m_enable->setFocus(Qt::TabFocusReason);
    }
    setTabOrder(m_delete, m_enable);
}

int FilterWindow::rowCount() const { return m_rowsShown ? rowsIn(m_rows) : 0; }

void FilterWindow::rebuildTemplates() {
    m_templates->clear();
    m_templates->addItem(text(QStringLiteral("filter_templateEmpty")), qlonglong(FilterSourceController::kEmptyTag));
    if (m_controller.selectedTag() == FilterSourceController::kUnsavedTag) {
        m_templates->addItem(text(QStringLiteral("filter_templateUnsaved")),
                             qlonglong(FilterSourceController::kUnsavedTag));
    }
    const std::vector<FilterTemplates::Listed> listed = m_controller.listedTemplates();
    if (!listed.empty()) {
        m_templates->insertSeparator(m_templates->count());
    }
    for (const FilterTemplates::Listed& entry : listed) {
        m_templates->addItem(entry.name, qlonglong(entry.key.toLongLong()));
    }
    m_templates->setCurrentIndex(std::max(0, m_templates->findData(qlonglong(m_controller.selectedTag()))));
    // Saving needs a filter; deleting a template.
    m_save->setEnabled(m_controller.selectedTag() != qlonglong(FilterSourceController::kEmptyTag));
    m_save->setText(text(m_controller.selectedTag() > 0 ? QStringLiteral("filter_renameTemplate")
                                                        : QStringLiteral("filter_saveTemplate")));
    m_delete->setVisible(m_controller.selectedTag() > 0);
    const bool on = m_controller.isFilterActive();
    if (m_enable->isChecked() != on) {
        const QSignalBlocker block(m_enable);
        m_enable->setChecked(on);
    }
}

void FilterWindow::rebuildRows() {
    // Rows are rebuilt from their own buttons' and pop-ups' signals: the old rows leave the window now and are
    // deleted once the event loop has them back, never under the signal that asked.
    while (QLayoutItem* item = m_rowsLayout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        delete item;
    }
    const std::optional<PredicateEditorRows::Rows> rows =
        PredicateEditorRows::rowsOf(m_controller.editorPredicate(), m_controller.areFiltersCombined());
    m_rowsShown = rows.has_value();
    if (!rows) {
        // A predicate the rows cannot show (made elsewhere) is shown as its text; a new row replaces it.
        auto* label = new QLabel(m_controller.editorPredicate().format(), m_rowsPlace);
        label->setWordWrap(true);
        m_rowsLayout->addWidget(label);
        auto* replace = new QPushButton(text(QStringLiteral("filter_replaceWithRow")), m_rowsPlace);
        connect(replace, &QPushButton::clicked, this, [this] {
            m_rows = {PredicateEditorRows::Match::All,
                      {PredicateEditorRows::newRow(
                          PredicateEditorRows::templates(m_controller.areFiltersCombined()).front(), now())}};
            m_rowsShown = true;
            editorChanged();
            rebuildRows();
        });
        m_rowsLayout->addWidget(replace, 0, Qt::AlignLeft);
        return;
    }
    m_rows = *rows;
    m_match->setCurrentIndex(static_cast<int>(m_rows.match));
    addRowWidgets({}, 0);
}

void FilterWindow::addRowWidgets(const std::vector<size_t>& groupPath, int depth) {
    const PredicateEditorRows::Rows* group = PredicateEditorRows::groupAt(m_rows, groupPath);
    for (size_t i = 0; group && i < group->rows.size(); ++i) {
        const std::vector<size_t> path = pathWith(groupPath, i);
        if (group->rows[i].isCompound()) {
            m_rowsLayout->addWidget(compoundRowWidget(path, depth));
            addRowWidgets(path, depth + 1);
        } else {
            m_rowsLayout->addWidget(rowWidget(path, depth));
        }
    }
}

QWidget* FilterWindow::datePicker(const std::vector<size_t>& path, platform::Date date, QWidget* parent) {
    const auto changeDate = [this, path](platform::Date value) {
        if (PredicateEditorRows::Row* row = PredicateEditorRows::rowAt(m_rows, path)) {
            row->value = PredicateValue::ofDate(value);
            editorChanged();
        }
    };
    // The application's own picker unless the settings ask for the system's.
    if (!m_host.userDefaults().boolForKey(QStringLiteral("preventCustomDatePicker"))) {
        auto* picker = new HoraVaneDatePicker(0, parent);
        picker->setObjectName(QStringLiteral("filterRowDatePicker"));
        picker->setMySize(1);
        if (const QString pattern = m_host.userDateFormatPattern(); !pattern.isEmpty()) {
            picker->setDateFormat(pattern);
        }
        picker->setDateValue(date);
        picker->sizeToFit();
        connect(picker, &HoraVaneDatePicker::dateAction, this, [picker, changeDate] {
            if (const platform::OptionalDate value = picker->dateValue()) {
                changeDate(*value);
            }
        });
        return picker;
    }
    auto* picker = new QDateTimeEdit(parent);
    picker->setObjectName(QStringLiteral("filterRowSystemDatePicker"));
    picker->setLocale(QLocale());
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    picker->setCalendarPopup(true);
    picker->setDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(date.secondsSince1970())));
    connect(picker, &QDateTimeEdit::dateTimeChanged, this, [changeDate](const QDateTime& value) {
        changeDate(platform::Date::fromSecondsSince1970(double(value.toSecsSinceEpoch())));
    });
    return picker;
}

QWidget* FilterWindow::rowWidget(const std::vector<size_t>& path, int depth) {
    const bool combined = m_controller.areFiltersCombined();
    const PredicateEditorRows::Row row = *PredicateEditorRows::rowAt(m_rows, path);
    const PredicateEditorRows::RowTemplate* rowTemplate = PredicateEditorRows::templateFor(row.key, combined);
    auto* widget = new QWidget(m_rowsPlace);
    widget->setObjectName(rowName(path));
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(kGroupIndent * depth, 0, 0, 0);
    // The key: every key of every row kind.
    auto* keys = new QComboBox(widget);
    for (const PredicateEditorRows::RowTemplate& t : PredicateEditorRows::templates(combined)) {
        for (PredicateKey key : t.keys) {
            keys->addItem(keyTitle(key), static_cast<int>(key));
        }
    }
    keys->setCurrentIndex(keys->findData(static_cast<int>(row.key)));
    auto* ops = new QComboBox(widget);
    for (PredicateOperator op : rowTemplate->operators) {
        ops->addItem(operatorTitle(rowTemplate->kind, op), static_cast<int>(op));
    }
    ops->setCurrentIndex(ops->findData(static_cast<int>(row.op)));
    layout->addWidget(keys);
    layout->addWidget(ops);
    const auto changeRow = [this, path](std::optional<PredicateKey> key, std::optional<PredicateOperator> op) {
        PredicateEditorRows::Row* changed = PredicateEditorRows::rowAt(m_rows, path);
        if (!changed) {
            return;
        }
        *changed = PredicateEditorRows::changedRow(*changed, key.value_or(changed->key), op.value_or(changed->op),
                                                   m_controller.areFiltersCombined(), now());
        editorChanged();
        rebuildRows();
    };
    connect(keys, &QComboBox::activated, this, [keys, changeRow](int) {
        changeRow(static_cast<PredicateKey>(keys->currentData().toInt()), std::nullopt);
    });
    connect(ops, &QComboBox::activated, this, [ops, changeRow](int) {
        changeRow(std::nullopt, static_cast<PredicateOperator>(ops->currentData().toInt()));
    });
    if (rowTemplate->kind == PredicateEditorRows::RowKind::Date) {
        // The less-than and greater-than tests stand apart from the others.
        if (ops->count() == 7) {
            ops->insertSeparator(2);
        }
        layout->addWidget(datePicker(path, row.value.date(), widget), 1);
    } else if (!rowTemplate->constants.empty()) {
        auto* values = new QComboBox(widget);
        for (int constant : rowTemplate->constants) {
            values->addItem(constantTitle(row.key, constant), constant);
        }
        values->setCurrentIndex(values->findData(static_cast<int>(row.value.number)));
        connect(values, &QComboBox::activated, this, [this, values, path](int) {
            if (PredicateEditorRows::Row* changed = PredicateEditorRows::rowAt(m_rows, path)) {
                changed->value = PredicateValue::ofNumber(values->currentData().toInt());
                editorChanged();
            }
        });
        layout->addWidget(values, 1);
    } else {
        auto* field = new QLineEdit(row.value.text, widget);
        field->setObjectName(QStringLiteral("filterRowText"));
        // A longer value is cut as it is typed or pasted; the field says how long a value may be.
        field->setMaxLength(int(Predicate::kMaxTextValueLength));
        const QString limit = text(QStringLiteral("filter_textValue_limit"))
                                  .arg(QLocale().toString(qlonglong(Predicate::kMaxTextValueLength)));
        field->setPlaceholderText(limit);
        field->setToolTip(limit);
        connect(field, &QLineEdit::textEdited, this, [this, path](const QString& value) {
            if (PredicateEditorRows::Row* changed = PredicateEditorRows::rowAt(m_rows, path)) {
                changed->value = PredicateValue::ofText(value);
                editorChanged();
            }
        });
        layout->addWidget(field, 1);
    }
    addRowButtons(widget, path);
    return widget;
}

QWidget* FilterWindow::compoundRowWidget(const std::vector<size_t>& path, int depth) {
    auto* widget = new QWidget(m_rowsPlace);
    widget->setObjectName(rowName(path));
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(kGroupIndent * depth, 0, 0, 0);
    auto* match = new QComboBox(widget);
    match->setObjectName(QStringLiteral("filterGroupMatch"));
    for (int i = 0; i < m_match->count(); ++i) {
        match->addItem(m_match->itemText(i));
    }
    match->setCurrentIndex(static_cast<int>(PredicateEditorRows::groupAt(m_rows, path)->match));
    connect(match, &QComboBox::activated, this, [this, path](int index) {
        if (PredicateEditorRows::Rows* group = PredicateEditorRows::groupAt(m_rows, path)) {
            group->match = static_cast<PredicateEditorRows::Match>(index);
            editorChanged();
        }
    });
    layout->addWidget(match);
    layout->addStretch(1);
    addRowButtons(widget, path);
    return widget;
}

void FilterWindow::addRowButtons(QWidget* widget, const std::vector<size_t>& path) {
    auto* layout = static_cast<QHBoxLayout*>(widget->layout());
    auto* remove = new QToolButton(widget);
    remove->setObjectName(QStringLiteral("filterRemoveRow"));
    remove->setText(QStringLiteral("−"));
    remove->setToolTip(text(QStringLiteral("filter_removeRow")));
    remove->setEnabled(path.size() > 1 || m_rows.rows.size() > 1);   // the editor keeps one row
    auto* add = new QToolButton(widget);
    add->setObjectName(QStringLiteral("filterAddRow"));
    add->setText(QStringLiteral("+"));
    add->setToolTip(text(QStringLiteral("filter_addRow")));
    auto* addGroup = new QToolButton(widget);
    addGroup->setObjectName(QStringLiteral("filterAddGroup"));
    addGroup->setText(QStringLiteral("(+)"));
    addGroup->setToolTip(text(QStringLiteral("filter_addGroup")));
    connect(remove, &QToolButton::clicked, this, [this, path] {
        if (PredicateEditorRows::removeRow(m_rows, path)) {
            editorChanged();
            rebuildRows();
        }
    });
    // A new row, or a new group, comes after this one in its group.
    const auto insert = [this, path](bool group) {
        PredicateEditorRows::Rows* rows = PredicateEditorRows::groupAt(m_rows, {path.begin(), path.end() - 1});
        if (!rows) {
            return;
        }
        const PredicateEditorRows::RowTemplate first =
            PredicateEditorRows::templates(m_controller.areFiltersCombined()).front();
        rows->rows.insert(
            rows->rows.begin() + static_cast<std::ptrdiff_t>(path.back()) + 1,
            group ? PredicateEditorRows::newCompoundRow(first, now()) : PredicateEditorRows::newRow(first, now()));
        editorChanged();
        rebuildRows();
    };
    connect(add, &QToolButton::clicked, this, [insert] { insert(false); });
    connect(addGroup, &QToolButton::clicked, this, [insert] { insert(true); });
    layout->addWidget(remove);
    layout->addWidget(add);
    layout->addWidget(addGroup);
}

void FilterWindow::editorChanged() {
    m_applying = true;
    m_controller.editorDidChange(PredicateEditorRows::predicateOf(m_rows));
    m_applying = false;
}

void FilterWindow::updatePredicateEditorState() {
    const bool enabled = isEditorEnabled();
    m_scroll->setEnabled(enabled);
    m_match->setEnabled(enabled);
    if (enabled) {
        delete m_dimming;
        m_dimming = nullptr;
    } else if (!m_dimming) {
        m_dimming = new QWidget(m_scroll);
        m_dimming->setObjectName(QStringLiteral("filterDimming"));
        m_dimming->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_dimming->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 51);"));
        m_dimming->setGeometry(m_scroll->rect());
        m_dimming->show();
        m_dimming->raise();
    }
    recalculatedKeyViewLoop();
}

void FilterWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_dimming) {
        m_dimming->setGeometry(m_scroll->rect());
    }
}

void FilterWindow::beginNameEntry() {
    m_name->setText(m_controller.proposedTemplateName());
    m_nameBox->show();
    m_templates->setEnabled(false);
    m_save->setEnabled(false);
    m_delete->setEnabled(false);
    m_enable->setEnabled(false);
    updatePredicateEditorState();
    m_name->setFocus();
}

void FilterWindow::confirmName() {
    if (m_nameBox->isHidden()) {
        return;
    }
    const QString name = m_name->text();
    cancelNameEntry();
    m_controller.saveTemplate(name);
}

void FilterWindow::cancelNameEntry() {
    m_nameBox->hide();
    m_templates->setEnabled(true);
    m_delete->setEnabled(true);
    m_enable->setEnabled(true);
    rebuildTemplates();
    updatePredicateEditorState();
}

void FilterWindow::beginDelete() {
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier)) {
        m_controller.deleteSelectedTemplate(false);
        return;
    }
    // The box asks about the template chosen now: nothing else may be chosen while it is open.
    for (QWidget* control : {static_cast<QWidget*>(m_templates), static_cast<QWidget*>(m_save),
                             static_cast<QWidget*>(m_delete), static_cast<QWidget*>(m_enable)}) {
        control->setEnabled(false);
    }
    m_deleteBox->show();
    updatePredicateEditorState();
}

void FilterWindow::closeDeleteBox() {
    m_deleteBox->hide();
    m_templates->setEnabled(true);
    m_delete->setEnabled(true);
    m_enable->setEnabled(true);
    rebuildTemplates();
    updatePredicateEditorState();
}

void FilterWindow::applicationBlockedChanged() {
    if (m_host.isAppBlocked()) {
        if (!m_nameBox->isHidden()) {
            cancelNameEntry();
        }
        if (!m_deleteBox->isHidden()) {
            closeDeleteBox();
        }
    }
    updatePredicateEditorState();
}

void FilterWindow::closeEvent(QCloseEvent* event) {
    confirmName();
    if (!m_deleteBox->isHidden()) {
        closeDeleteBox();
    }
    QWidget::closeEvent(event);
}
