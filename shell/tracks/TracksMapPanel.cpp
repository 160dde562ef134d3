#include "shell/tracks/TracksMapPanel.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>

namespace {

constexpr int kTracksPanelMargin = 4;
constexpr int kTracksPanelButton = 20;
// The map's top controls: the scale's line on the left and the zoom buttons on the right take this band.
constexpr double kTracksPanelStripLeft = 10.0;
constexpr double kTracksPanelStripHeight = 32.0;
constexpr double kTracksPanelZoomColumn = 50.0;

void setTracksPanelTone(QLabel& label, bool tertiary) {
    QPalette palette = label.palette();
    QColor color = label.parentWidget() ? label.parentWidget()->palette().color(QPalette::WindowText)
                                        : palette.color(QPalette::WindowText);
    if (tertiary) {
        color.setAlphaF(0.45);
    }
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

}   // namespace

TracksMapPanel::TracksMapPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("tracksMapPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kTracksPanelMargin, kTracksPanelMargin, kTracksPanelMargin, kTracksPanelMargin);
    layout->setSpacing(2);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    m_disclosure = new QToolButton(this);
    m_disclosure->setObjectName(QStringLiteral("tracksDisclosure"));
    m_disclosure->setAutoRaise(true);
    m_disclosure->setCheckable(true);
    m_disclosure->setArrowType(Qt::RightArrow);
    m_disclosure->setFixedSize(kTracksPanelButton, kTracksPanelButton);
    connect(m_disclosure, &QToolButton::clicked, this, &TracksMapPanel::disclosureClicked);
    top->addWidget(m_disclosure, 0, Qt::AlignTop);

    m_oneRowScroll = new QScrollArea(this);
    m_oneRowScroll->setObjectName(QStringLiteral("tracksOneRow"));
    m_oneRowScroll->setFrameShape(QFrame::NoFrame);
    m_oneRowScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_oneRowScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_oneRowScroll->setWidgetResizable(false);
    m_oneRowDocument = new QWidget;
    m_oneRowDocument->setAutoFillBackground(false);
    m_oneRowText = new QLabel(m_oneRowDocument);
    m_oneRowText->setObjectName(QStringLiteral("tracksOneRowText"));
    m_oneRowText->installEventFilter(this);
    m_oneRowLinks = new QLabel(m_oneRowDocument);
    m_oneRowLinks->setObjectName(QStringLiteral("tracksOneRowLinks"));
    m_oneRowScroll->setWidget(m_oneRowDocument);
    m_oneRowScroll->viewport()->setAutoFillBackground(false);
    m_oneRowScroll->hide();
    top->addWidget(m_oneRowScroll, 1);
    m_titleSpacer = new QWidget(this);
    top->addWidget(m_titleSpacer, 1);

    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("tracksMenuButton"));
    m_menuButton->setAutoRaise(true);
    m_menuButton->setText(QStringLiteral("\u22EF"));
    m_menuButton->setFixedSize(kTracksPanelButton, kTracksPanelButton);
    connect(m_menuButton, &QToolButton::pressed, this, [this] {
        Q_EMIT menuAsked(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height())));
        m_menuButton->setDown(false);
    });
    top->addWidget(m_menuButton, 0, Qt::AlignTop);
    layout->addLayout(top);

    m_body = new QVBoxLayout;
    m_body->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_body, 1);
    m_divider = new QFrame(this);
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFixedHeight(1);
    layout->addWidget(m_divider);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("tracksPanelStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->hide();
    layout->addWidget(m_status);
}

void TracksMapPanel::setTable(QWidget* table) {
    if (m_table == table) {
        return;
    }
    m_table = table;
    if (table) {
        m_body->addWidget(table, 1);
        table->setVisible(!m_minimised);
    }
}

void TracksMapPanel::setMinimised(bool minimised) {
    m_minimised = minimised;
    m_disclosure->setArrowType(minimised ? Qt::DownArrow : Qt::RightArrow);
    m_disclosure->setChecked(minimised);
    if (m_table && m_table->parentWidget() == this) {
        m_table->setVisible(!minimised);
    }
    m_divider->setVisible(!minimised);
    m_status->setVisible(!minimised && !m_status->text().isEmpty());
    m_oneRowScroll->setVisible(minimised);
    m_titleSpacer->setVisible(!minimised);
}

void TracksMapPanel::setStatusText(const QString& text) {
    m_status->setText(text);
    m_status->setVisible(!m_minimised && !text.isEmpty());
}

bool TracksMapPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_oneRowText && event->type() == QEvent::MouseButtonDblClick) {
        Q_EMIT oneRowDoubleClicked();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void TracksMapPanel::setOneRow(const QString& text, const QString& toolTip, bool textTertiary, const QString& links,
                               bool linksTertiary) {
    m_oneRowText->setText(text);
    m_oneRowText->setToolTip(toolTip);
    m_oneRowLinks->setText(links);
    setTracksPanelTone(*m_oneRowText, textTertiary);
    setTracksPanelTone(*m_oneRowLinks, linksTertiary);
    m_oneRowText->adjustSize();
    m_oneRowLinks->adjustSize();
}

tracks_panel::OneRowForm TracksMapPanel::layOutOneRow(std::optional<double> pickerRight, bool visibleTrackValid) {
    // The text starts where the scroll area does in the panel: after the margin, the disclosure button and a gap.
    const double left = kTracksPanelMargin + kTracksPanelButton + 4;
    const QSize text = m_oneRowText->sizeHint();
    tracks_panel::OneRowInput in;
    in.textFrame = QRectF(left, 0.0, text.width(), text.height());
    in.pickerRight = pickerRight;
    in.linksSize = m_oneRowLinks->sizeHint();
    in.visibleTrackValid = visibleTrackValid;
    const tracks_panel::OneRowForm form = tracks_panel::oneRowForm(in);
    const int rowHeight = std::max(text.height(), m_oneRowLinks->sizeHint().height());
    const int top = std::max(0, (kTracksPanelButton - rowHeight) / 2);
    m_oneRowText->setGeometry(0, top, text.width(), text.height());
    m_oneRowLinks->setGeometry(static_cast<int>(form.linksFrame.x() - left), top,
                               static_cast<int>(form.linksFrame.width()), static_cast<int>(form.linksFrame.height()));
    m_oneRowDocument->resize(static_cast<int>(form.documentSize.width()), kTracksPanelButton);
    return form;
}

void TracksMapPanel::setOneRowScroller(bool on) {
    m_oneRowScroll->setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

int TracksMapPanel::chromeHeight() const {
    int height = 2 * kTracksPanelMargin + kTracksPanelButton + 2 * frameWidth();
    if (!m_minimised) {
        height += 2 * 2 + 1;   // the spacing around the table and the divider
        if (m_status->isVisibleTo(this)) {
            height += 2 + m_status->sizeHint().height();
        }
    }
    return height;
}

QRectF MapViewTracksPanelHost::toolbarFrame() const {
    if (const QRectF bar = m_sources.toolbar(); !bar.isNull()) {
        return bar;
    }
    return {kTracksPanelStripLeft, 0.0, std::max(0.0, m_map.width() - kTracksPanelStripLeft - kTracksPanelZoomColumn),
            kTracksPanelStripHeight};
}

QRectF MapViewTracksPanelHost::visibleMapContentFrame() const { return QRectF(m_map.rect()); }

double MapViewTracksPanelHost::freeMapHeight() const { return m_map.height() - kTracksPanelStripHeight; }
