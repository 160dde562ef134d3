#include "shell/saving/ProgressSheet.h"

#include "platform/Localized.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Bars count in thousandths of their maximum, so that large counts and fractions both fit an int.
constexpr int kBarSteps = 1000;

int barValue(double value, double maximum) {
    if (!(maximum > 0.0)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(value / maximum, 0.0, 1.0) * kBarSteps));
}

}   // namespace

ProgressSheet::ProgressSheet(const ProgressSheetModel& model, std::function<void()> cancelAction, QWidget* parent)
    : QDialog(parent), m_model(model), m_cancelAction(std::move(cancelAction)) {
    setObjectName(QStringLiteral("progressSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 14);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("progressStatus"));
    m_status->setTextFormat(Qt::PlainText);
    layout->addWidget(m_status);
    m_main = new QProgressBar(this);
    m_main->setObjectName(QStringLiteral("progressMainBar"));
    m_main->setRange(0, kBarSteps);
    m_main->setTextVisible(false);
    layout->addWidget(m_main);
    m_second = new QProgressBar(this);
    m_second->setRange(0, kBarSteps);
    m_second->setTextVisible(false);
    layout->addWidget(m_second);
    layout->addStretch(1);
    if (m_cancelAction) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        m_cancel = new QPushButton(platform::localized(QStringLiteral("default_cancel")), this);
        m_cancel->setObjectName(QStringLiteral("progressCancel"));
        connect(m_cancel, &QPushButton::clicked, this, [this] {
            m_cancel->setEnabled(false);
            m_cancelAction();
        });
        row->addWidget(m_cancel);
        layout->addLayout(row);
    }
    setMinimumWidth(420);
    refresh();
}

void ProgressSheet::refresh() {
    m_status->setText(m_model.status());
    m_main->setValue(barValue(m_model.value(), m_model.maxValue()));
    m_second->setVisible(m_model.isSecondaryVisible());
    setFixedHeight(m_model.height());
}

void ProgressSheet::keyPressEvent(QKeyEvent* event) {
    // Escape cancels only a job that can be cancelled; the panel never closes on its own.
    if (event->key() == Qt::Key_Escape) {
        if (m_cancel && m_cancel->isEnabled()) {
            m_cancel->click();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressSheet::closeEvent(QCloseEvent* event) {
    // The close button does what Escape and Cancel do: it cancels a job that can be cancelled; the sheet itself ends
    // with its job.
    if (m_cancel && m_cancel->isEnabled()) {
        m_cancel->click();
    }
    event->ignore();
}
