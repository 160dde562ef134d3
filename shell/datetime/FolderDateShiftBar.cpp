#include "shell/datetime/FolderDateShiftBar.h"

#include "datetime/DateShiftControls.h"
#include "platform/Localized.h"
#include "shell/datetime/DateShiftWidgets.h"

#include <QtCore/QEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {
QString text(const char* key) { return platform::localized(QLatin1String(key)); }
}   // namespace

FolderDateShiftBar::FolderDateShiftBar(QWidget* parent)
    : QWidget(parent), m_countLine(new QLabel(this)), m_together(new QWidget(this)), m_separate(new QWidget(this)) {
    setObjectName(QStringLiteral("foldersStatusBar"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 4, 6, 6);
    outer->setSpacing(2);
    m_countLine->setAlignment(Qt::AlignCenter);
    m_countLine->setVisible(false);
    outer->addWidget(m_countLine);

    // Folder-mode face.
    m_togetherLayout = new QHBoxLayout(m_together);
    m_togetherLayout->setContentsMargins(0, 0, 0, 0);
    // Close together, so that the controls fit the sidebar at its usual widths.
    m_togetherLayout->setSpacing(2);
    m_fields = DateShiftFields::addTo(*m_togetherLayout, m_together, QStringLiteral("date"), text("edit_ui_days"));
    m_saveTogether = new CompactPushButton(text("editMode_save"), m_together);
    m_saveTogether->setObjectName(QStringLiteral("dateSave"));
    // It hides when crowded (whoever places the bar decides), so it does not hold the sidebar wide.
    m_saveTogether->setMinimumWidth(1);
    m_saveOptionText = new QLabel(text("editMode_saveOptionText"), m_together);
    m_saveOptionText->setObjectName(QStringLiteral("dateSaveOptionText"));
    m_saveOptionText->setVisible(false);
    m_togetherLayout->addStretch(1);
    m_togetherLayout->addWidget(m_saveOptionText);
    m_togetherLayout->addWidget(m_saveTogether);
    outer->addWidget(m_together);

    // Single-mode face.
    auto* separate = new QHBoxLayout(m_separate);
    separate->setContentsMargins(0, 0, 0, 0);
    m_changesCount = new QLabel(QStringLiteral("0"), m_separate);
    m_changesCount->setObjectName(QStringLiteral("changesCountLabel"));
    m_changesText = new QLabel(text("editMode_change_multi"), m_separate);
    m_prev = new QToolButton(m_separate);
    m_prev->setArrowType(Qt::LeftArrow);
    m_prev->setToolTip(text("editMode_prevChange"));
    m_prev->setAutoRepeat(true);
    m_next = new QToolButton(m_separate);
    m_next->setArrowType(Qt::RightArrow);
    m_next->setToolTip(text("editMode_nextChange"));
    m_next->setAutoRepeat(true);
    m_saveSeparate = new QPushButton(text("editMode_save"), m_separate);
    m_saveSeparate->setObjectName(QStringLiteral("dateSave2"));
    separate->addWidget(m_changesCount);
    separate->addWidget(m_changesText);
    separate->addStretch(1);
    separate->addWidget(m_prev);
    separate->addWidget(m_next);
    separate->addWidget(m_saveSeparate);
    outer->addWidget(m_separate);
    outer->addStretch(1);

    m_together->setVisible(false);
    m_separate->setVisible(false);
    m_together->installEventFilter(this);   // whoever places the bar checks that the save button has room
    updateHeight();
}

void FolderDateShiftBar::setUIType(shiftbar::Face face) {
    if (face == m_type) {
        return;
    }
    m_type = face;
    m_separate->setVisible(m_type == shiftbar::Face::SingleMode);
    m_together->setVisible(m_type == shiftbar::Face::FolderMode);
    updateHeight();
}

void FolderDateShiftBar::setSelectedFoldersCountText(const QString& line) {
    m_countLine->setText(line);
    m_countLine->setVisible(!line.isEmpty() && m_type != shiftbar::Face::WithoutControls);
    updateHeight();
}

void FolderDateShiftBar::updateHeight() {
    m_countLine->setVisible(!m_countLine->text().isEmpty() && m_type != shiftbar::Face::WithoutControls);
    setFixedHeight(shiftbar::containerHeight(m_type, !m_countLine->text().isEmpty()));
}

void FolderDateShiftBar::updateAllEnabled(bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_fields.direction, m_fields.days, m_fields.daysStepper,
                                                            m_fields.hours, m_fields.minutes, m_fields.seconds, m_prev,
                                                            m_next, m_saveTogether, m_saveSeparate}) {
        control->setEnabled(enabled);
    }
    m_fields.days->enableStepperIfPossible();
}

int FolderDateShiftBar::naturalSaveTogetherRight() const {
    // The layout leaves hidden widgets out: the button counts even while it is hidden for want of room.
    int width = m_togetherLayout->sizeHint().width() - m_togetherLayout->contentsMargins().right();
    if (m_saveTogether->isHidden()) {
        width += m_saveTogether->sizeHint().width() + std::max(0, m_togetherLayout->spacing());
    }
    return m_together->x() + width;
}

void FolderDateShiftBar::setSaveTogetherCrowded(bool crowded) {
    if (m_saveTogether->isHidden() != crowded) {
        m_saveTogether->setVisible(!crowded);
    }
}

bool FolderDateShiftBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_together &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)) {
        Q_EMIT togetherFaceLaidOut();
    }
    return QWidget::eventFilter(watched, event);
}

void FolderDateShiftBar::adaptChangeUIMargins(int style) {
    if (style == m_marginStyle) {
        return;
    }
    m_marginStyle = style;
    const shiftbar::Margins margins = shiftbar::marginsForStyle(style);
    m_fields.setGaps(margins);
    m_togetherLayout->setContentsMargins(0, 0, std::max(0, -margins.secondsToSave - 4), 0);
}
