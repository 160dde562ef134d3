#include "shell/sheets/DateSequenceFields.h"

#include "datetime/DateEngineSupport.h"
#include "folders/import/ImportOptions.h"
#include "platform/NotificationNames.h"
#include "platform/UserDefaults.h"
#include "shell/controls/LocalizedText.h"
#include "shell/datetime/HoraVaneDatePicker.h"

#include <QtCore/QDateTime>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

platform::UserDefaults& settings() { return platform::UserDefaults::standard(); }

const QString kFirstDate = QStringLiteral("prefFixDateDate");

}   // namespace

DateSequenceFields::DateSequenceFields(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("dateSequenceFields"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // The first date: the picker and, after it, the button that sets it to now (placed by fitDateRow()).
    m_dateRow = new QWidget(this);
    m_dateRow->setObjectName(QStringLiteral("tioDateRow"));
    makeDatePicker();
    m_nowButton = new QPushButton(shell_text::text("tio_firstDateNow"), m_dateRow);
    m_nowButton->setObjectName(QStringLiteral("importFirstDateButton"));
    m_nowButton->setAutoDefault(false);
    connect(m_nowButton, &QPushButton::clicked, this, [this] {
        const double now = std::floor(platform::Date::now().secondsSince1970());
        settings().setValue(kFirstDate, now);
        if (auto* own = qobject_cast<HoraVaneDatePicker*>(m_datePicker)) {
            own->setDateValue(platform::Date::fromSecondsSince1970(now));
        } else if (auto* edit = qobject_cast<QDateTimeEdit*>(m_datePicker)) {
            edit->setDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(now)));
        }
    });
    layout->addWidget(m_dateRow);

    // The step between consecutive media and its unit.
    auto* step = new QHBoxLayout();
    step->addWidget(new QLabel(shell_text::text("tio_stepLabel"), this));
    m_stepValue = new QSpinBox(this);
    m_stepValue->setObjectName(QStringLiteral("tioStepValue"));
    m_stepValue->setRange(0, 100000);
    m_stepValue->setValue(static_cast<int>(settings().integerForKey(QStringLiteral("prefFixDateStepValue"))));
    m_stepKind = new QComboBox(this);
    m_stepKind->setObjectName(QStringLiteral("tioStepKind"));
    m_stepKind->addItems({shell_text::text("tio_step_seconds"), shell_text::text("tio_step_minutes"),
                          shell_text::text("tio_step_hours")});
    m_stepKind->setCurrentIndex(
        std::clamp(static_cast<int>(settings().integerForKey(QStringLiteral("prefFixDateStepperKind"))), 0, 2));
    step->addWidget(m_stepValue);
    step->addWidget(m_stepKind);
    step->addStretch(1);
    layout->addLayout(step);
    connect(m_stepValue, &QSpinBox::valueChanged, this,
            [](int value) { settings().setValue(QStringLiteral("prefFixDateStepValue"), value); });
    connect(m_stepKind, &QComboBox::currentIndexChanged, this,
            [](int kind) { settings().setValue(QStringLiteral("prefFixDateStepperKind"), kind); });

    m_pickerTypeChanged = platform::NotificationCenter::main().observe(notifications::kDatePickerTypeChanged,
                                                                       [this](const platform::Notification&) {
                                                                           // Only while their sheet is up (a closed section keeps its picker too); the next fields build the kind
                                                                           // the setting asks for anyway.
                                                                           if (window()->isVisible()) {
                                                                               changeDatePickerType();
                                                                           }
                                                                       });
}

DateSequenceFields::~DateSequenceFields() = default;

void DateSequenceFields::setDateEnabled(bool enabled) {
    m_datePicker->setEnabled(enabled);
    m_nowButton->setEnabled(enabled);
}

int DateSequenceFields::fitDateRow() {
    if (auto* own = qobject_cast<HoraVaneDatePicker*>(m_datePicker)) {
        own->sizeToFit();
    } else {
        m_datePicker->adjustSize();
    }
    const importsheet::SheetWidth row =
        importsheet::sheetWidth(0, m_datePicker->width(), m_nowButton->sizeHint().width(), 0, 0, 0);
    m_datePicker->move(0, 0);
    m_nowButton->move(static_cast<int>(row.buttonX), 0);
    m_nowButton->resize(m_nowButton->sizeHint());
    const int rowHeight = std::max(m_datePicker->height(), m_nowButton->height());
    m_dateRow->setMinimumSize(static_cast<int>(row.rowWidth), rowHeight);
    return static_cast<int>(row.rowWidth);
}

void DateSequenceFields::endTyping() {
    if (auto* own = qobject_cast<HoraVaneDatePicker*>(m_datePicker)) {
        own->pickerUseWillEnd();
    }
}

void DateSequenceFields::changeDatePickerType() {
    const bool system = settings().boolForKey(QStringLiteral("preventCustomDatePicker"));
    if (system == (qobject_cast<QDateTimeEdit*>(m_datePicker) != nullptr)) {
        return;
    }
    makeDatePicker();
    Q_EMIT datePickerResized();
}

void DateSequenceFields::makeDatePicker() {
    // The picker that leaves hands its enabled state and the focus on.
    bool enabled = true;
    bool focused = false;
    if (m_datePicker) {
        enabled = m_datePicker->isEnabled();
        focused = m_datePicker->hasFocus() || m_datePicker->isAncestorOf(QApplication::focusWidget());
        delete m_datePicker;
        m_datePicker = nullptr;
    }
    const platform::Date first = platform::Date::fromSecondsSince1970(settings().doubleForKey(kFirstDate));
    if (settings().boolForKey(QStringLiteral("preventCustomDatePicker"))) {
        auto* picker = new QDateTimeEdit(m_dateRow);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        picker->setDateTime(QDateTime::fromSecsSinceEpoch(static_cast<qint64>(first.secondsSince1970())));
        connect(picker, &QDateTimeEdit::dateTimeChanged, this, [](const QDateTime& value) {
            settings().setValue(kFirstDate, static_cast<double>(value.toSecsSinceEpoch()));
        });
        m_datePicker = picker;
    } else {
        auto* picker = new HoraVaneDatePicker(0, m_dateRow);
        picker->model().setMinDate(date_engines::minDate());
        picker->model().setMaxDate(date_engines::maxDate());
        picker->setDateValue(first);
        connect(picker, &HoraVaneDatePicker::dateAction, this, [picker] {
            if (const platform::OptionalDate value = picker->dateValue()) {
                settings().setValue(kFirstDate, value->secondsSince1970());
            }
        });
        connect(picker, &HoraVaneDatePicker::wouldPreferLargerSize, this, &DateSequenceFields::datePickerResized);
        m_datePicker = picker;
    }
    m_datePicker->setObjectName(QStringLiteral("importFirstDatePicker"));
    m_datePicker->setEnabled(enabled);
    m_datePicker->lower();   // below the button that follows it
    m_datePicker->show();
    if (focused) {
        m_datePicker->setFocus();
    }
}
