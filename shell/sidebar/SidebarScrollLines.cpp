#include "shell/sidebar/SidebarScrollLines.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QEvent>
#include <QtGui/QPalette>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAbstractScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>

#include <algorithm>

namespace {

QWidget* makeLine(QWidget* host) {
    auto* line = new QWidget(host);
    line->setObjectName(QStringLiteral("sidebarScrollLine"));
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->setAutoFillBackground(true);
    line->hide();
    return line;
}

}   // namespace

SidebarScrollLines::SidebarScrollLines(QAbstractScrollArea& list) : QObject(&list), m_list(&list) {
    QScrollBar* bar = list.verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, &SidebarScrollLines::boundsDidChange);
    connect(bar, &QScrollBar::rangeChanged, this, &SidebarScrollLines::boundsDidChange);
    list.installEventFilter(this);
    adoptHost();
}

SidebarScrollLines::~SidebarScrollLines() {
    delete m_top;
    delete m_bottom;
}

void SidebarScrollLines::setIgnoresTopLine(bool ignores) {
    m_ignoresTop = ignores;
    boundsDidChange();
}

void SidebarScrollLines::setIgnoresBottomLine(bool ignores) {
    m_ignoresBottom = ignores;
    boundsDidChange();
}

QWidget* SidebarScrollLines::host() const {
    QWidget* parent = m_list ? m_list->parentWidget() : nullptr;
    // A page of a stacked area: the lines belong beside the area, not inside the page.
    if (qobject_cast<QStackedWidget*>(parent) && parent->parentWidget()) {
        return parent->parentWidget();
    }
    return parent;
}

void SidebarScrollLines::adoptHost() {
    QWidget* now = host();
    if (now == m_host) {
        return;
    }
    m_host = now;
    if (m_page) {
        m_page->removeEventFilter(this);
    }
    m_page = m_list && m_list->parentWidget() != now ? m_list->parentWidget() : nullptr;
    if (m_page) {
        m_page->installEventFilter(this);
    }
    if (!now) {
        delete m_top;
        delete m_bottom;
        return;
    }
    if (!m_top) {
        m_top = makeLine(now);
        m_bottom = makeLine(now);
    } else {
        m_top->setParent(now);
        m_bottom->setParent(now);
    }
    updateViewColors();
    boundsDidChange();
}

sidebar::ScrollEdgeLines SidebarScrollLines::shown() const {
    return {m_top && !m_top->isHidden(), m_bottom && !m_bottom->isHidden()};
}

void SidebarScrollLines::boundsDidChange() {
    if (!m_list || !m_top || !m_bottom) {
        return;
    }
    const QScrollBar* bar = m_list->verticalScrollBar();
    int rows = 0;
    if (const auto* items = qobject_cast<const QAbstractItemView*>(m_list.data()); items && items->model()) {
        rows = items->model()->rowCount(items->rootIndex());
    }
    const sidebar::ScrollEdgeLines wanted =
        m_list->isVisible() ? sidebar::scrollEdgeLines(bar->value(), bar->maximum() + bar->pageStep(), bar->pageStep(),
                                                       rows, m_ignoresTop, m_ignoresBottom)
                            : sidebar::ScrollEdgeLines{};
    m_top->setVisible(wanted.top);
    m_bottom->setVisible(wanted.bottom);
    updateViewPositions();
}

void SidebarScrollLines::updateViewColors() {
    for (QWidget* line : {m_top.data(), m_bottom.data()}) {
        if (!line || !m_host) {
            continue;
        }
        const bool dark = m_host->palette().color(QPalette::Window).lightness() < 128;
        QPalette palette = line->palette();
        palette.setColor(QPalette::Window, dark ? QColor(255, 255, 255, 13) : QColor(0, 0, 0, 13));
        line->setPalette(palette);
    }
}

void SidebarScrollLines::updateViewPositions() {
    if (!m_list || !m_host || !m_top || !m_bottom) {
        return;
    }
    const QRect frame(m_list->mapTo(m_host, QPoint(0, 0)), m_list->size());
    // Just beyond the list's edges; a list at its host's very top keeps its top line on its own first row.
    const QRect top(frame.x() + 7, std::max(0, frame.y() - 1), frame.width() - 14, 1);
    const QRect bottom(frame.x() + 7, std::min(m_host->height() - 1, frame.y() + frame.height()), frame.width() - 14,
                       1);
    if (m_top->geometry() != top) {
        m_top->setGeometry(top);
    }
    if (m_bottom->geometry() != bottom) {
        m_bottom->setGeometry(bottom);
    }
    m_top->raise();
    m_bottom->raise();
}

bool SidebarScrollLines::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        boundsDidChange();
    } else if (watched == m_list) {
        switch (event->type()) {
        case QEvent::ParentChange:
            adoptHost();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            boundsDidChange();
            break;
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            updateViewColors();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
