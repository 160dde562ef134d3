#include "shell/tracks/TracksStatusBar.h"

#include "datetime/DateShiftDisplay.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "shell/datetime/DateShiftWidgets.h"
#include "tracks/TracksListRows.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString kTracksBarDiffer = QStringLiteral("|");

QString tracksBarText(const char* key) { return platform::localized(QLatin1String(key)); }

QString tracksBarChangedDaysStyle() { return QStringLiteral("QLineEdit { color: rgb(255,149,0); }"); }

}   // namespace

MyTracksStatusBarController::MyTracksStatusBarController(Hooks hooks, QWidget* parent)
    : QWidget(parent), m_hooks(std::move(hooks)), m_count(new QLabel(this)), m_controls(new QWidget(this)) {
    setObjectName(QStringLiteral("tracksStatusBar"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 6);
    outer->setSpacing(2);
    m_count->setObjectName(QStringLiteral("selectedTracksCountLabel"));
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setVisible(false);
    outer->addWidget(m_count);
    auto* row = new QHBoxLayout(m_controls);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    m_fields = DateShiftFields::addTo(*row, m_controls, QStringLiteral("track"), tracksBarText("edit_ui_days"));
    row->addStretch(1);
    outer->addWidget(m_controls);
    for (MyDateTimeUIPopUpButton* popUp : {m_fields.direction, m_fields.hours, m_fields.minutes, m_fields.seconds}) {
        connect(popUp, &QComboBox::activated, this, [this, popUp] { trackDateValuesModify(popUp); });
    }
    connect(m_fields.days, &DaysTextField::daysApplied, this, [this] { trackDateValuesModify(m_fields.days); });
    refreshDateChangeUIEnabled(false);
}

bool MyTracksStatusBarController::areControlsHidden() const { return m_controls->isHidden(); }

void MyTracksStatusBarController::refreshDateChangeUIEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_fields.direction, m_fields.days, m_fields.daysStepper,
                                                            m_fields.hours, m_fields.minutes, m_fields.seconds}) {
        control->setEnabled(enabled);
    }
    m_fields.days->model().setEnabled(enabled);
    m_fields.days->enableStepperIfPossible();
}

void MyTracksStatusBarController::refreshDayLabel() {
    bool dstJump = false;
    if (m_hooks.selectedTracks) {
        for (const std::shared_ptr<MyGpxTrack>& track : m_hooks.selectedTracks()) {
            dstJump = dstJump || track->hasDSTJumperType() == DstCrossing::Crossed;
        }
    }
    m_fields.daysLabel->setText(tracksBarText(dstJump ? "edit_ui_days_DSTjump" : "edit_ui_days"));
}

void MyTracksStatusBarController::adaptChangeUIMargins(int style) {
    if (style == m_marginStyle) {
        return;
    }
    m_marginStyle = style;
    m_fields.setGaps(shiftbar::marginsForStyle(style));
}

void MyTracksStatusBarController::selectionDidChangeInTrackTable() {
    const int selected = m_hooks.selectedTracks ? static_cast<int>(m_hooks.selectedTracks().size()) : 0;
    const bool hide = platform::UserDefaults::standard().boolForKey(QStringLiteral("hideTracksStatusBar"));
    bool changed = hide != m_controls->isHidden();
    m_controls->setVisible(!hide);
    const QString count = TracksListRows::statusText(selected, m_hooks.trackCount ? m_hooks.trackCount() : 0);
    changed = changed || count.isEmpty() != m_count->isHidden();
    m_count->setText(count);
    m_count->setVisible(!count.isEmpty());
    if (changed && m_hooks.layoutChanged) {
        m_hooks.layoutChanged();
    }
    refreshUIVisibilityAndHideStates();
}

void MyTracksStatusBarController::showModifications(const LOTController::DateModifications& values) {
    m_filling = true;
    const QString diff = platform::localized(QStringLiteral("altogetherCompound_diffValues"));
    const auto popUp = [&](MyDateTimeUIPopUpButton* button, const QString& value, bool direction) {
        if (value == kTracksBarDiffer) {
            button->showDifference(diff);
        } else if (direction) {
            button->selectTag(value == QStringLiteral("-") ? 1 : 0);
        } else {
            button->selectTag(value.toInt());
        }
    };
    popUp(m_fields.direction, values.direction, true);
    popUp(m_fields.hours, values.hours, false);
    popUp(m_fields.minutes, values.minutes, false);
    popUp(m_fields.seconds, values.seconds, false);
    if (values.days == kTracksBarDiffer) {
        m_fields.days->setPlaceholderText(diff);
        m_fields.days->setStringValue({});
    } else {
        m_fields.days->setPlaceholderText({});
        m_fields.days->setStringValue(values.days);
    }
    m_oldDateModifications = values;
    m_filling = false;
}

void MyTracksStatusBarController::tempUpdateTrackUI(const MyGpxTrack& edited) {
    const QString diff = platform::localized(QStringLiteral("altogetherCompound_diffValues"));
    if (!m_daysBackup) {
        m_daysBackup = m_fields.days->text().isEmpty() ? diff : m_fields.days->text();
    }
    shiftdisplay::StoredFields stored;
    stored.directionTag = m_fields.direction->selectedTag();
    stored.daysText = m_fields.days->text();
    stored.hoursTag = m_fields.hours->selectedTag();
    stored.minutesTag = m_fields.minutes->selectedTag();
    stored.secondsTag = m_fields.seconds->selectedTag();
    const LOTController::DateModifications own = LOTController::dateModificationsFromTrack(edited);
    stored.ownRecord = {{QStringLiteral("dmDirection"), own.direction},
                        {QStringLiteral("dmDays"), own.days},
                        {QStringLiteral("dmHours"), own.hours},
                        {QStringLiteral("dmMinutes"), own.minutes},
                        {QStringLiteral("dmSeconds"), own.seconds}};
    stored.ownShift = edited.timeCorrection();
    if (m_hooks.selectedTracks) {
        for (const std::shared_ptr<MyGpxTrack>& track : m_hooks.selectedTracks()) {
            stored.memberShifts.push_back(track->timeCorrection());
        }
    }
    const double live = edited.timeCorrection() + edited.tempCorrection();
    const shiftdisplay::TemporaryFaces faces = shiftdisplay::temporaryFaces(stored, live, *m_daysBackup, diff);
    m_fields.direction->setTemporaryTitle(faces.direction.title, faces.direction.changed);
    m_fields.hours->setTemporaryTitle(faces.hours.title, faces.hours.changed);
    m_fields.minutes->setTemporaryTitle(faces.minutes.title, faces.minutes.changed);
    m_fields.seconds->setTemporaryTitle(faces.seconds.title, faces.seconds.changed);
    m_filling = true;
    if (faces.days.isDiffText) {
        m_fields.days->setPlaceholderText(diff);
    } else {
        m_fields.days->setStringValue(faces.days.title);
    }
    m_fields.days->setStyleSheet(faces.days.changed ? tracksBarChangedDaysStyle() : QString());
    m_filling = false;
    refreshDayLabel();
}

void MyTracksStatusBarController::refreshUIVisibilityAndHideStates() {
    if (m_daysBackup) {
        m_daysBackup.reset();
        for (MyDateTimeUIPopUpButton* popUp :
             {m_fields.direction, m_fields.hours, m_fields.minutes, m_fields.seconds}) {
            popUp->setTemporaryTitle({}, false);
        }
        m_fields.days->setStyleSheet({});
    }
    const std::vector<std::shared_ptr<MyGpxTrack>> tracks =
        m_hooks.selectedTracks ? m_hooks.selectedTracks() : std::vector<std::shared_ptr<MyGpxTrack>>();
    const bool blocked = m_hooks.isAppBlocked && m_hooks.isAppBlocked();
    const bool picker = m_hooks.isPickerSet && m_hooks.isPickerSet();
    if (!tracks.empty() && tracks.front()->isValid() && !picker && !blocked) {
        refreshDateChangeUIEnabled(true);
        if (const auto values = LOTController::currentDateModifications(tracks)) {
            showModifications(*values);
        }
    } else {
        refreshDateChangeUIEnabled(false);
        showModifications(
            {QStringLiteral("+"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
    }
    refreshDayLabel();
}

LOTController::DateControls MyTracksStatusBarController::controls() const {
    LOTController::DateControls values;
    const auto tag = [](const MyDateTimeUIPopUpButton* button) -> int64_t {
        return button->selectedTag().value_or(-1);
    };
    if (const std::optional<int> direction = m_fields.direction->selectedTag()) {
        values.direction = *direction == 1 ? -1 : 1;
    }
    values.days = m_fields.days->text().isEmpty() ? -1 : m_fields.days->text().toLongLong();
    values.hours = tag(m_fields.hours);
    values.minutes = tag(m_fields.minutes);
    values.seconds = tag(m_fields.seconds);
    return values;
}

void MyTracksStatusBarController::trackDateValuesModify(QWidget* sender) {
    if (m_filling || !m_hooks.selectedTracks || !m_hooks.modify) {
        return;
    }
    // A control that shows what it showed before changes nothing.
    const auto shown = [](const MyDateTimeUIPopUpButton* button) {
        const std::optional<int> tag = button->selectedTag();
        return tag ? QString::number(*tag) : kTracksBarDiffer;
    };
    QString now;
    QString before;
    if (sender == m_fields.direction) {
        const std::optional<int> tag = m_fields.direction->selectedTag();
        now = tag ? (*tag == 1 ? QStringLiteral("-") : QStringLiteral("+")) : kTracksBarDiffer;
        before = m_oldDateModifications.direction;
    } else if (sender == m_fields.days) {
        now = m_fields.days->text().isEmpty() ? kTracksBarDiffer : m_fields.days->text();
        before = m_oldDateModifications.days;
    } else if (sender == m_fields.hours) {
        now = shown(m_fields.hours);
        before = m_oldDateModifications.hours;
    } else if (sender == m_fields.minutes) {
        now = shown(m_fields.minutes);
        before = m_oldDateModifications.minutes;
    } else {
        now = shown(m_fields.seconds);
        before = m_oldDateModifications.seconds;
    }
    if (now == before) {
        return;
    }
    m_hooks.modify(m_hooks.selectedTracks(), controls());
    refreshUIVisibilityAndHideStates();
}
