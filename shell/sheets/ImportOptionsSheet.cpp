#include "shell/sheets/ImportOptionsSheet.h"
#include "shell/controls/LocalizedText.h"

#include "datetime/DateEngineSupport.h"
#include "folders/MyDroppedFolders.h"
#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "shell/help/MyHelpController.h"
#include "platform/TimeZone.h"
#include "platform/UserDefaults.h"
#include "saving/TrashWording.h"
#include "shell/sheets/DateSequenceFields.h"
#include "platform/NotificationNames.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The help of the import options: the composed text of the folder type and mode.
constexpr int64_t kImportOptionsHelpTag = 5;

using shell_text::text;

platform::UserDefaults& defaults() { return platform::UserDefaults::standard(); }

using shell_text::preferEnglish;

void setWarningColour(QAbstractButton* cell, bool red) {
    QPalette palette = cell->palette();
    palette.setColor(QPalette::WindowText, red ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
    palette.setColor(QPalette::ButtonText, red ? QColor(Qt::red) : QApplication::palette().color(QPalette::ButtonText));
    cell->setPalette(palette);
}

}   // namespace

ImportOptionsSheet::ImportOptionsSheet(MyDroppedFolders& collection, MyHelpController& help, double usableHeight,
                                       QWidget* parent)
    : QDialog(parent), m_collection(collection), m_help(help), m_options(collection.tempImportOptions()),
      m_compact(importsheet::isCompact(usableHeight)) {
    setObjectName(QStringLiteral("importOptionsSheet"));
    setWindowTitle(text("tio_title"));
    auto* layout = new QVBoxLayout(this);

    auto* typeBox = new QWidget(this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    typeLayout->setContentsMargins(0, 0, 0, 0);
    typeLayout->addWidget(new QLabel(text("tio_typeLabel"), typeBox));
    m_typeGroup = new QButtonGroup(this);
    for (int type = 0; type < 3; ++type) {
        auto* radio = new QRadioButton(text(type == 0   ? "tio_type_0"
                                            : type == 1 ? "tio_type_1"
                                                        : "tio_type_2"),
                                       typeBox);
        radio->setObjectName(QStringLiteral("tioType%1").arg(type));
        m_typeGroup->addButton(radio, type);
        typeLayout->addWidget(radio);
    }
    m_typeCell = m_typeGroup->button(2);
    layout->addWidget(typeBox);

    auto* modeBox = new QWidget(this);
    auto* modeLayout = new QVBoxLayout(modeBox);
    modeLayout->setContentsMargins(0, 0, 0, 0);
    modeLayout->addWidget(new QLabel(text("tio_modeLabel"), modeBox));
    m_modeGroup = new QButtonGroup(this);
    for (int mode = 0; mode < 2; ++mode) {
        auto* radio = new QRadioButton(text(mode == 0 ? "tio_mode_0" : "tio_mode_1"), modeBox);
        radio->setObjectName(QStringLiteral("tioMode%1").arg(mode));
        m_modeGroup->addButton(radio, mode);
        modeLayout->addWidget(radio);
    }
    m_modeCell = m_modeGroup->button(0);
    layout->addWidget(modeBox);

    m_subfolders = new QCheckBox(
        importsheet::addSubfoldersLabel(defaults().integerForKey(QStringLiteral("subFolderAutoImportMaxDepth"))), this);
    m_subfolders->setObjectName(QStringLiteral("tioAddSubfoldersCheckbox"));
    m_correctDates = new QCheckBox(text("tio_correctDates"), this);
    m_correctDates->setObjectName(QStringLiteral("tioCorrectDates"));
    m_groupFiles = new QCheckBox(text("tio_groupFiles"), this);
    m_groupFiles->setObjectName(QStringLiteral("tioGroupFiles"));
    layout->addWidget(m_subfolders);
    layout->addWidget(m_correctDates);
    layout->addWidget(m_groupFiles);

    buildSections();
    for (int i = 0; i < 3; ++i) {
        layout->addWidget(m_disclosures[static_cast<size_t>(i)]);
        layout->addWidget(m_sectionSwitches[static_cast<size_t>(i)]);
        layout->addWidget(m_sectionBodies[static_cast<size_t>(i)]);
    }

    auto* buttons = new QHBoxLayout();
    m_alertImage = new QLabel(this);
    m_alertImage->setObjectName(QStringLiteral("tioAlertImage"));
    m_alwaysShow = new QPushButton(text("tio_alwaysShowOptions"), this);
    m_alwaysShow->setObjectName(QStringLiteral("alwaysShowOptionsButton"));
    m_cancel = new QPushButton(text("default_cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelTempOptionsButton"));
    m_cancel->setAutoDefault(false);
    m_confirm = new QPushButton(text("tio_confirm"), this);
    m_confirm->setObjectName(QStringLiteral("confirmTempOptionsButton"));
    m_confirm->setDefault(true);
    m_helpButton = new QToolButton(this);
    m_helpButton->setObjectName(QStringLiteral("tioHelpButton"));
    m_helpButton->setText(QStringLiteral("?"));
    connect(m_helpButton, &QToolButton::clicked, this,
            [this] { m_help.showHelpPopover(m_helpButton, kImportOptionsHelpTag); });
    buttons->addWidget(m_helpButton);
    buttons->addWidget(m_alertImage);
    buttons->addWidget(m_alwaysShow);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);

    // Where the defaults of these options are kept, named as the system names its preferences.
    m_prefsInfo =
        new QLabel(TrashWording::localizedPrefsStringForKey(QStringLiteral("tempImportOptions_prefInfo")), this);
    m_prefsInfo->setObjectName(QStringLiteral("prefsInfoTextField"));
    m_prefsInfo->setWordWrap(true);
    layout->addWidget(m_prefsInfo);

    // The values as the options hold them (the user's last choices after the first drop).
    m_typeGroup->button(m_options.folderType)->setChecked(true);
    m_modeGroup->button(m_options.editMode == 1 ? 1 : 0)->setChecked(true);
    m_subfolders->setChecked(m_options.addSubfolders);
    m_correctDates->setChecked(m_options.correctDates);
    m_groupFiles->setChecked(m_options.groupFiles);
    const ImportOptions::Sections on = m_options.optionSections();
    for (int i = 0; i < 3; ++i) {
        m_sectionSwitches[static_cast<size_t>(i)]->setChecked(on[static_cast<size_t>(i)]);
    }
    if (!m_options.zoneValue) {
        m_options.zoneValue = platform::TimeZone::system().name();
    }
    m_altTarget->setChecked(m_options.altTargetMode);
    updateZoneTitle();

    // Compact: at most one section open, by the disclosure buttons. Otherwise every section whose option is on.
    ImportOptions::Sections sections = on;
    if (m_compact) {
        sections = importsheet::compactSections(on);
    }
    for (int i = 0; i < 3; ++i) {
        m_disclosures[static_cast<size_t>(i)]->setVisible(m_compact);
        setSectionOpen(i, sections[static_cast<size_t>(i)]);
    }

    if (defaults().boolForKey(QStringLiteral("isAlwaysShowOptionsDisabled"))) {
        m_alwaysShow->hide();
    } else {
        QPalette palette = m_alwaysShow->palette();
        palette.setColor(QPalette::ButtonText, QColor::fromRgbF(1.0f, 0.35f, 0.0f, 1.0f));
        m_alwaysShow->setPalette(palette);
    }

    connect(m_typeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_options.setFolderType(id);
        if (id == 2) {
            m_sectionSwitches[ImportOptions::ZoneSection]->setChecked(false);
        }
        optionsChanged();
    });
    connect(m_modeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        m_options.editMode = id;
        optionsChanged();
    });
    connect(m_subfolders, &QCheckBox::toggled, this, [this](bool on) { m_options.addSubfolders = on; });
    connect(m_correctDates, &QCheckBox::toggled, this, [this](bool on) { m_options.correctDates = on; });
    connect(m_groupFiles, &QCheckBox::toggled, this, [this](bool on) { m_options.groupFiles = on; });
    for (int i = 0; i < 3; ++i) {
        connect(m_sectionSwitches[static_cast<size_t>(i)], &QCheckBox::toggled, this, [this, i](bool on) {
            switch (i) {
            case ImportOptions::ZoneSection:
                m_options.adaptedTZ = on && m_options.isZoneOptionEnabled();
                break;
            case ImportOptions::SequenceSection:
                m_options.dateSequenceEnabled = on;
                break;
            default:
                m_options.filterEnabled = on;
                break;
            }
            // The section follows its option; on a short screen opening it closes the other open one.
            setSectionOpen(i, on);
            if (on) {
                sectionOpened(i);
            }
            if (i == ImportOptions::SequenceSection) {
                m_sequence->datePicker()->setEnabled(on);
                if (on) {
                    m_sequence->datePicker()->setFocus();
                }
            }
            optionsChanged();
        });
        connect(m_disclosures[static_cast<size_t>(i)], &QToolButton::clicked, this, [this, i](bool open) {
            setSectionOpen(i, open);
            if (open) {
                sectionOpened(i);
            }
        });
    }
    connect(m_altTarget, &QCheckBox::toggled, this, [this](bool on) { m_options.altTargetMode = on; });
    connect(m_alwaysShow, &QPushButton::clicked, this, [this] {
        defaults().setValue(QStringLiteral("isAlwaysShowOptionsDisabled"), true);
        m_alwaysShow->hide();
    });
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    optionsChanged();
    adjustSize();
    m_defaultWidth = width();
    updateImportSheet();
}

ImportOptionsSheet::~ImportOptionsSheet() = default;

void ImportOptionsSheet::buildSections() {
    const char* titles[3] = {"tio_section_zone", "tio_section_sequence", "tio_section_filter"};
    const char* switches[3] = {"tio_zoneEnable", "tio_sequenceEnable", "tio_filterEnable"};
    for (int i = 0; i < 3; ++i) {
        auto* disclosure = new QToolButton(this);
        disclosure->setObjectName(QStringLiteral("tioDisclosure%1").arg(i + 1));
        disclosure->setText(text(titles[i]));
        disclosure->setCheckable(true);
        disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        disclosure->setArrowType(Qt::RightArrow);
        disclosure->setAutoRaise(true);
        m_disclosures[static_cast<size_t>(i)] = disclosure;
        auto* toggle = new QCheckBox(text(switches[i]), this);
        toggle->setObjectName(QStringLiteral("tioSection%1Switch").arg(i + 1));
        m_sectionSwitches[static_cast<size_t>(i)] = toggle;
        auto* body = new QWidget(this);
        body->setObjectName(QStringLiteral("tioSection%1").arg(i + 1));
        m_sectionBodies[static_cast<size_t>(i)] = body;
    }

    // The zone of the new folders: a pop-up of the zones by region, a city search, the alternative target mode.
    m_displayPaths = tzmenus::localizeTimeZoneNames(
        tzmenus::knownZoneIdentifiers(), preferEnglish(),
        preferEnglish() ? tzmenus::ZoneResources::builtIn().placesEn : tzmenus::ZoneResources::builtIn().placesDe,
        platform::TimeZone::system().name());
    auto* zone = new QVBoxLayout(m_sectionBodies[ImportOptions::ZoneSection]);
    auto* zoneRow = new QHBoxLayout();
    m_zoneButton = new QPushButton(m_sectionBodies[ImportOptions::ZoneSection]);
    m_zoneButton->setObjectName(QStringLiteral("tzSelectorButton"));
    auto* menu = new QMenu(m_zoneButton);
    const QString systemId = platform::TimeZone::system().name();
    connect(menu->addAction(text("tzc_ui_defaultTZNameFixed").arg(m_displayPaths.value(systemId, systemId))),
            &QAction::triggered, this, [this, systemId] { chooseZone(systemId); });
    menu->addSeparator();
    QMap<QString, QString> generic;
    for (auto it = m_displayPaths.cbegin(); it != m_displayPaths.cend(); ++it) {
        generic.insert(it.key(), tzmenus::genericZoneName(it.key(), preferEnglish()));
    }
    const tzmenus::MenuNode tree = tzmenus::zoneMenuTree(m_displayPaths, generic);
    std::function<void(QMenu*, const tzmenus::MenuNode&)> fill = [&](QMenu* into, const tzmenus::MenuNode& node) {
        for (const tzmenus::MenuNode& child : node.children) {
            if (child.isSubmenu()) {
                fill(into->addMenu(child.title), child);
            } else {
                const QString identifier = child.identifier;
                connect(into->addAction(child.title + child.detail), &QAction::triggered, this,
                        [this, identifier] { chooseZone(identifier); });
            }
        }
    };
    fill(menu, tree);
    m_zoneButton->setMenu(menu);
    m_zoneSearchButton = new QPushButton(text("tio_zoneSearch"), m_sectionBodies[ImportOptions::ZoneSection]);
    m_zoneSearchButton->setObjectName(QStringLiteral("tzStartTextSeachButton"));
    zoneRow->addWidget(m_zoneButton, 1);
    zoneRow->addWidget(m_zoneSearchButton);
    zone->addLayout(zoneRow);
    m_zoneSearchField = new QLineEdit(m_sectionBodies[ImportOptions::ZoneSection]);
    m_zoneSearchField->setObjectName(QStringLiteral("tioZoneSearchField"));
    m_zoneSearchField->setPlaceholderText(text("tzc_ui_textSearchDefault"));
    m_zoneSearchResults = new QListWidget(m_sectionBodies[ImportOptions::ZoneSection]);
    m_zoneSearchResults->setObjectName(QStringLiteral("tioZoneSearchResults"));
    m_zoneSearchResults->setMaximumHeight(120);
    m_zoneSearchField->hide();
    m_zoneSearchResults->hide();
    zone->addWidget(m_zoneSearchField);
    zone->addWidget(m_zoneSearchResults);
    m_altTarget = new QCheckBox(text("tio_altTargetMode"), m_sectionBodies[ImportOptions::ZoneSection]);
    m_altTarget->setObjectName(QStringLiteral("tzAltTargetOptionCheckbox"));
    zone->addWidget(m_altTarget);
    connect(m_zoneSearchButton, &QPushButton::clicked, this, [this] {
        if (!m_citySearch.isReady()) {
            m_citySearch.setCities(TimeZoneCitySearch::buildCityTable(
                tzmenus::ZoneResources::builtIn(), tzmenus::knownZoneIdentifiers(), m_displayPaths, preferEnglish()));
        }
        m_zoneSearchField->show();
        m_zoneSearchResults->show();
        m_zoneSearchField->setFocus();
        // While the search is open the sheet is not confirmed by Return.
        m_confirm->setEnabled(false);
    });
    connect(m_zoneSearchField, &QLineEdit::textEdited, this, [this](const QString& typed) { runCitySearch(typed); });
    const auto takeResult = [this](const QString& result) {
        if (const std::optional<QString> identifier = m_citySearch.zoneFromResultString(result)) {
            chooseZone(*identifier);
        }
    };
    connect(m_zoneSearchResults, &QListWidget::itemActivated, this,
            [takeResult](QListWidgetItem* item) { takeResult(item->text()); });
    connect(m_zoneSearchField, &QLineEdit::returnPressed, this, [this, takeResult] {
        if (m_zoneSearchResults->count() > 0 && m_zoneSearchResults->item(0)->flags() != Qt::NoItemFlags) {
            takeResult(m_zoneSearchResults->item(0)->text());
        }
    });

    // The date sequence: first date, the button that sets it to now, the step and its unit.
    auto* sequence = new QVBoxLayout(m_sectionBodies[ImportOptions::SequenceSection]);
    m_sequence = new DateSequenceFields(m_sectionBodies[ImportOptions::SequenceSection]);
    connect(m_sequence, &DateSequenceFields::datePickerResized, this, &ImportOptionsSheet::updateImportSheet);
    sequence->addWidget(m_sequence);

    // The file-name filter: the endings and whether they are kept or left out.
    auto* filter = new QVBoxLayout(m_sectionBodies[ImportOptions::FilterSection]);
    m_filterRow = new QWidget(m_sectionBodies[ImportOptions::FilterSection]);
    m_filterRow->setObjectName(QStringLiteral("tioFilterUISubview"));
    auto* filterRow = new QHBoxLayout(m_filterRow);
    filterRow->setContentsMargins(0, 0, 0, 0);
    m_filterKind = new QComboBox(m_filterRow);
    m_filterKind->setObjectName(QStringLiteral("tioFilterMatrix"));
    m_filterKind->addItems({text("tio_filter_only"), text("tio_filter_without")});
    m_filterKind->setCurrentIndex(
        std::clamp(static_cast<int>(defaults().integerForKey(QStringLiteral("tioFilterType"))), 0, 1));
    m_filterText = new QLineEdit(defaults().stringForKey(QStringLiteral("tioFilterValues")), m_filterRow);
    m_filterText->setObjectName(QStringLiteral("tioFilterValues"));
    filterRow->addWidget(m_filterKind);
    filterRow->addWidget(m_filterText, 1);
    filter->addWidget(m_filterRow);
    connect(m_filterText, &QLineEdit::textChanged, this,
            [](const QString& value) { defaults().setValue(QStringLiteral("tioFilterValues"), value); });
    connect(m_filterKind, &QComboBox::currentIndexChanged, this,
            [](int kind) { defaults().setValue(QStringLiteral("tioFilterType"), kind); });
}

ImportOptions::Sections ImportOptionsSheet::openSections() const {
    return {!m_sectionBodies[0]->isHidden(), !m_sectionBodies[1]->isHidden(), !m_sectionBodies[2]->isHidden()};
}

void ImportOptionsSheet::setSectionOpen(int section, bool open) {
    QToolButton* disclosure = m_disclosures[static_cast<size_t>(section)];
    const QSignalBlocker blocker(disclosure);
    disclosure->setChecked(open);
    disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    // A compact sheet shows the switch with its section; a tall one always shows the switches.
    m_sectionSwitches[static_cast<size_t>(section)]->setVisible(!m_compact || open);
    m_sectionBodies[static_cast<size_t>(section)]->setVisible(open);
    if (isVisible()) {
        adjustSize();
    }
}

void ImportOptionsSheet::sectionOpened(int section) {
    if (!m_compact) {
        return;
    }
    if (const std::optional<int> other = importsheet::sectionToCloseAfterOpening(section, openSections())) {
        setSectionOpen(*other, false);
    }
}

void ImportOptionsSheet::optionsChanged() {
    const bool zoneEnabled = m_options.isZoneOptionEnabled();
    m_sectionSwitches[ImportOptions::ZoneSection]->setEnabled(zoneEnabled);
    m_disclosures[ImportOptions::ZoneSection]->setEnabled(zoneEnabled);
    if (!zoneEnabled) {
        const QSignalBlocker blocker(m_sectionSwitches[ImportOptions::ZoneSection]);
        m_sectionSwitches[ImportOptions::ZoneSection]->setChecked(false);
        setSectionOpen(ImportOptions::ZoneSection, false);
    }
    m_sequence->datePicker()->setEnabled(m_options.dateSequenceEnabled);
    validateUIWarnings();
}

void ImportOptionsSheet::validateUIWarnings() {
    const ImportOptionsWarnings warnings = m_collection.tempImportOptionsWarnings();
    setWarningColour(m_typeCell, warnings.typeWarning);
    m_typeCell->setToolTip(warnings.typeWarning ? platform::localized(warnings.typeTooltipKey) : QString());
    setWarningColour(m_modeCell, warnings.modeWarning);
    m_modeCell->setToolTip(warnings.modeWarning ? platform::localized(warnings.modeTooltipKey) : QString());
    if (warnings.alertImage.isEmpty()) {
        m_alertImage->hide();
        m_alertImage->setProperty("imageName", QString());
        return;
    }
    const QStyle::StandardPixmap icon =
        warnings.alertImage == QLatin1String("alert") ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxWarning;
    m_alertImage->setPixmap(style()->standardIcon(icon).pixmap(18, 18));
    m_alertImage->setProperty("imageName", warnings.alertImage);
    m_alertImage->setToolTip(warnings.summary());
    m_alertImage->show();
}

void ImportOptionsSheet::chooseZone(const QString& identifier) {
    m_options.zoneValue = identifier;
    m_zoneSearchField->clear();
    m_zoneSearchField->hide();
    m_zoneSearchResults->clear();
    m_zoneSearchResults->hide();
    m_confirm->setEnabled(true);
    updateZoneTitle();
}

void ImportOptionsSheet::updateZoneTitle() {
    const QString identifier = m_options.zoneValue.value_or(QString());
    m_zoneButton->setText(m_displayPaths.value(identifier, identifier));
}

void ImportOptionsSheet::runCitySearch(const QString& typed) {
    m_citySearch.updateDataSourceFor(typed);
    m_zoneSearchResults->clear();
    for (int i = 0; i < m_citySearch.rowCount(); ++i) {
        const TimeZoneCitySearch::Row row = m_citySearch.row(i);
        auto* item = new QListWidgetItem(
            row.placeholderKey.isEmpty() ? row.text() : platform::localized(row.placeholderKey), m_zoneSearchResults);
        if (!row.placeholderKey.isEmpty()) {
            item->setFlags(Qt::NoItemFlags);
        }
    }
}

QWidget* ImportOptionsSheet::datePicker() const { return m_sequence->datePicker(); }

void ImportOptionsSheet::updateImportSheet() {
    const int rowWidth = m_sequence->fitDateRow();
    const importsheet::SheetWidth layout =
        importsheet::sheetWidth(0, m_sequence->datePicker()->width(), m_sequence->nowButton()->sizeHint().width(),
                                m_defaultWidth, x(), width());
    m_filterRow->setMinimumWidth(rowWidth);
    setMinimumWidth(static_cast<int>(layout.sheetWidth));
    if (isVisible()) {
        setGeometry(static_cast<int>(layout.sheetX), y(), static_cast<int>(layout.sheetWidth), height());
    } else {
        // Not placed yet: the sheet is centred over its window when it shows.
        resize(static_cast<int>(layout.sheetWidth), height());
    }
    validateUIWarnings();
}

void ImportOptionsSheet::keyPressEvent(QKeyEvent* event) {
    // Escape closes an open city search first; otherwise it cancels the sheet, as its Cancel button and its title
    // bar's close button do.
    if (event->key() == Qt::Key_Escape && m_zoneSearchField->isVisible()) {
        chooseZone(m_options.zoneValue.value_or(QString()));
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
