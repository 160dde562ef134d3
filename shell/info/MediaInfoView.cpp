#include "shell/info/MediaInfoView.h"

#include "platform/Localized.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextDocumentFragment>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace {

using media_info::Tone;

QString infoViewColorName(const QColor& color) { return color.name(QColor::HexArgb); }

QLabel* newInfoLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    return label;
}

QToolButton* newInfoButton(QWidget* parent, const char* name) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

// The small pictures of the view, drawn in the text colour so that they follow the palette.
QIcon infoViewIcon(const QString& kind, const QColor& color, int side) {
    QPixmap pixmap(side * 2, side * 2);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = side;
    QPen pen(color, 1.3);
    p.setPen(pen);
    if (kind == QLatin1String("alert")) {
        QPainterPath triangle;
        triangle.moveTo(s / 2, 1.0);
        triangle.lineTo(s - 1.0, s - 1.5);
        triangle.lineTo(1.0, s - 1.5);
        triangle.closeSubpath();
        p.fillPath(triangle, QColor(230, 160, 40));
        p.setPen(QPen(Qt::black, 1.4));
        p.drawLine(QPointF(s / 2, s * 0.35), QPointF(s / 2, s * 0.62));
        p.drawPoint(QPointF(s / 2, s * 0.76));
    } else if (kind == QLatin1String("location")) {
        QPainterPath pin;
        pin.moveTo(s / 2, s - 1.0);
        pin.cubicTo(s * 0.1, s * 0.55, s * 0.1, 1.0, s / 2, 1.0);
        pin.cubicTo(s * 0.9, 1.0, s * 0.9, s * 0.55, s / 2, s - 1.0);
        p.fillPath(pin, color);
        p.setBrush(Qt::transparent);
        p.setPen(QPen(color.lightness() > 128 ? Qt::black : Qt::white, 1.2));
        p.drawEllipse(QPointF(s / 2, s * 0.38), s * 0.13, s * 0.13);
    } else {
        const bool next = kind == QLatin1String("next");
        QPainterPath chevron;
        chevron.moveTo(next ? s * 0.35 : s * 0.65, s * 0.2);
        chevron.lineTo(next ? s * 0.65 : s * 0.35, s * 0.5);
        chevron.lineTo(next ? s * 0.35 : s * 0.65, s * 0.8);
        p.setPen(QPen(color, 1.6));
        p.drawPath(chevron);
    }
    return QIcon(pixmap);
}

}   // namespace

MediaInfoView::MediaInfoView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("mediaInfoView"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(10, 8, 10, 8);
    m_grid->setHorizontalSpacing(6);
    m_grid->setVerticalSpacing(1);

    m_alert = newInfoButton(this, "infoAlert");
    m_prev = newInfoButton(this, "infoGroupPrev");
    m_next = newInfoButton(this, "infoGroupNext");
    m_location = newInfoButton(this, "infoLocation");
    m_name = newInfoLabel(this, "infoName");
    m_name->setTextFormat(Qt::PlainText);
    m_camera = newInfoLabel(this, "infoCamera");
    m_lens = newInfoLabel(this, "infoLens");
    m_dimensions = newInfoLabel(this, "infoDimensions");
    m_misc = newInfoLabel(this, "infoMisc");
    m_type = newInfoLabel(this, "infoType");
    m_filesystem = newInfoLabel(this, "infoFilesystem");
    m_type->setAutoFillBackground(true);
    m_filesystem->setAutoFillBackground(true);
    m_alert->hide();
    m_prev->hide();
    m_next->hide();
    m_location->hide();

    auto* top = new QHBoxLayout;
    m_top = top;
    top->setSpacing(2);
    top->addWidget(m_alert);
    top->addWidget(m_name, 1);
    top->addWidget(m_prev);
    top->addWidget(m_next);
    int line = 0;
    m_grid->addLayout(top, line++, 0, 1, 5);
    for (QLabel* label : {m_camera, m_lens, m_dimensions, m_misc}) {
        m_grid->addWidget(label, line++, 0, 1, 5);
    }
    m_grid->addWidget(m_type, line++, 0, 1, 5);
    static const char* const kRowKeys[5] = {"pivCreation", "pivDigitize", "pivModific", "pivCreation", "pivModific"};
    for (size_t i = 0; i < 5; ++i) {
        if (i == 3) {
            m_grid->addWidget(m_filesystem, line++, 0, 1, 5);
        }
        m_rowLabels[i] = newInfoLabel(this, "infoRowLabel");
        m_rowLabels[i]->setText(platform::localized(QLatin1String(kRowKeys[i])));
        m_oldLabels[i] = newInfoLabel(this, "infoOldLabel");
        m_newLabels[i] = newInfoLabel(this, "infoNewLabel");
        m_old[i] = newInfoLabel(this, "infoOldDate");
        m_new[i] = newInfoLabel(this, "infoNewDate");
        m_old[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_new[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(m_rowLabels[i], line, 0);
        m_grid->addWidget(m_oldLabels[i], line, 1);
        m_grid->addWidget(m_old[i], line, 2);
        m_rowLines[i] = line;
        line += 2;   // the second line holds the new value while the view is hosted in a tile
    }
    placeNewValues();
    m_grid->addWidget(m_location, line, 0, 1, 5, Qt::AlignLeft);
    m_filesystem->setText(platform::localized(QStringLiteral("pivFilesystem")));

    connect(m_alert, &QToolButton::clicked, this, &MediaInfoView::alertClicked);
    connect(m_next, &QToolButton::clicked, this, &MediaInfoView::nextClicked);
    connect(m_prev, &QToolButton::clicked, this, &MediaInfoView::prevClicked);
    connect(m_location, &QToolButton::clicked, this, &MediaInfoView::locationClicked);
    setDisplayMode(InfoDisplayMode::DarkPanel, false, true);
    setControlSize(2, 0);
    clear();
}

void MediaInfoView::setDisplayMode(InfoDisplayMode mode, bool guest, bool dark) {
    m_displayMode = mode;
    m_guest = guest;
    m_dark = dark;
    // The system's label colours of the ground the text stands on.
    const bool onDark = infoDisplayMode::isOnDarkGround(mode, guest, dark);
    m_palette = media_info::palette(mode, guest, dark, onDark ? QColor(Qt::white) : QColor(20, 20, 20),
                                    onDark ? QColor(255, 255, 255, 140) : QColor(0, 0, 0, 128));
    for (QLabel* category : {m_type, m_filesystem}) {
        QPalette p = category->palette();
        p.setColor(QPalette::Window, m_palette.categoryBackground);
        p.setColor(QPalette::WindowText, m_palette.std);
        category->setPalette(p);
    }
    for (QLabel* label : m_rowLabels) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, m_palette.std);
        label->setPalette(p);
    }
    QPalette namePalette = m_name->palette();
    namePalette.setColor(QPalette::WindowText, m_palette.std);
    m_name->setPalette(namePalette);
    writeColumnLabels();
    refreshIcons();
    for (size_t i = 0; i < 5; ++i) {
        setField(m_old[i], m_oldLooks[i]);
        setField(m_new[i], m_newLooks[i]);
    }
    update();
}

void MediaInfoView::refreshIcons() {
    const int side = m_controlSize == 0 ? 16 : (m_controlSize == 1 ? 14 : 12);
    m_alert->setIcon(infoViewIcon(QStringLiteral("alert"), m_palette.std, side));
    m_next->setIcon(infoViewIcon(QStringLiteral("next"), m_palette.std, side));
    m_prev->setIcon(infoViewIcon(QStringLiteral("prev"), m_palette.std, side));
    m_location->setIcon(infoViewIcon(QStringLiteral("location"), m_palette.std, side + 2));
    for (QToolButton* button : {m_alert, m_next, m_prev, m_location}) {
        button->setIconSize(QSize(side, side));
    }
}

void MediaInfoView::writeColumnLabels() {
    for (size_t i = 0; i < 5; ++i) {
        setPlain(m_oldLabels[i], platform::localized(QStringLiteral("pivOld")), Tone::Dimmed);
        setPlain(m_newLabels[i], platform::localized(QStringLiteral("pivNew")), Tone::Dimmed);
    }
}

void MediaInfoView::setControlSize(int controlSize, double dateStringWidth) {
    m_controlSize = controlSize;
    m_dateColumnWidthDefault = media_info::dateColumnWidth(controlSize, dateStringWidth);
    m_dateColumnWidth = m_dateColumnWidthDefault;
    const media_info::SizeMetrics metrics = media_info::sizeMetrics(controlSize);
    m_grid->setContentsMargins(10, int(metrics.margin), 10, int(metrics.margin));
    applyFonts();
    refreshIcons();
    writeColumnLabels();
    checkTimeStringWidths();
    adjustSize();
}

void MediaInfoView::applyFonts() {
    const media_info::SizeMetrics metrics = media_info::sizeMetrics(m_controlSize);
    // The design's sizes are in points of a 72-dpi screen; our pixels are a little smaller than those points.
    const auto pixels = [](double points) { return int(std::lround(points * 1.25)); };
    QFont regular = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    regular.setPixelSize(pixels(metrics.fontPoints));
    QFont bold = regular;
    bold.setBold(true);
    QFont dates = regular;
    dates.setPixelSize(pixels(metrics.fontPoints));
    dates.setStyleHint(QFont::SansSerif);
    const int rowHeight = std::max(int(metrics.rowHeight), QFontMetrics(regular).height());
    for (QLabel* label : {m_camera, m_lens, m_dimensions, m_misc}) {
        label->setFont(regular);
        label->setFixedHeight(rowHeight);
    }
    for (size_t i = 0; i < 5; ++i) {
        for (QLabel* label : {m_rowLabels[i], m_oldLabels[i], m_newLabels[i]}) {
            label->setFont(regular);
            label->setFixedHeight(rowHeight);
        }
        for (QLabel* label : {m_old[i], m_new[i]}) {
            label->setFont(dates);
            label->setFixedHeight(rowHeight);
        }
    }
    m_name->setFont(bold);
    m_name->setFixedHeight(rowHeight + 2);
    for (QLabel* category : {m_type, m_filesystem}) {
        category->setFont(bold);
        category->setFixedHeight(rowHeight + 2);
    }
}

void MediaInfoView::clear() {
    setDimmed(true);
    for (QLabel* label : {m_camera, m_lens, m_dimensions, m_misc}) {
        setPlain(label, QStringLiteral("-"), Tone::Std);
    }
    m_name->setTextFormat(Qt::PlainText);
    m_name->setText(QStringLiteral("-"));
    m_nameText = QStringLiteral("-");
    m_nameMarked = false;
    m_name->setToolTip({});
    for (size_t i = 0; i < 5; ++i) {
        m_oldLooks[i] = media_info::FieldLook{QStringLiteral("-")};
        m_newLooks[i] = media_info::FieldLook{QStringLiteral("-")};
        setField(m_old[i], m_oldLooks[i]);
        setField(m_new[i], m_newLooks[i]);
    }
    m_location->hide();
    m_alert->hide();
    m_prev->hide();
    m_next->hide();
}

void MediaInfoView::setDimmed(bool dimmed) {
    if (m_dimmed != dimmed) {
        m_dimmed = dimmed;
        update();
    }
}

void MediaInfoView::setPlain(QLabel* label, const QString& text, Tone tone, const QString& toolTip) {
    label->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                       .arg(infoViewColorName(m_palette.color(tone)), text.toHtmlEscaped()));
    label->setToolTip(toolTip);
}

void MediaInfoView::setField(QLabel* label, const media_info::FieldLook& look) {
    const QColor whole = look.tone == Tone::Live && m_live ? m_palette.live : m_palette.color(look.tone);
    const QString wholeName = infoViewColorName(whole.isValid() ? whole : m_palette.std);
    QString html;
    if (look.partLength > 0 && look.partStart >= 0 && look.partStart < look.text.size()) {
        const qsizetype end = std::min(look.text.size(), look.partStart + look.partLength);
        const QString partName = infoViewColorName(m_palette.color(look.partTone));
        html = QStringLiteral(
                   "<span style=\"color:%1\">%2</span><span style=\"color:%3\">%4</span>"
                   "<span style=\"color:%1\">%5</span>")
                   .arg(wholeName, look.text.left(look.partStart).toHtmlEscaped(), partName,
                        look.text.mid(look.partStart, end - look.partStart).toHtmlEscaped(),
                        look.text.mid(end).toHtmlEscaped());
    } else {
        html = QStringLiteral("<span style=\"color:%1\">%2</span>").arg(wholeName, look.text.toHtmlEscaped());
    }
    label->setText(html);
    label->setToolTip(look.toolTip);
}

void MediaInfoView::showContent(const media_info::Content& c) {
    setDimmed(false);
    m_live = c.liveDateDiffers;
    if (m_live) {
        m_palette.live = !infoDisplayMode::isDarkPanel(m_displayMode)
                             ? media_info::blended(QColor(255, 149, 0), Qt::black, 0.25)
                             : QColor::fromRgbF(0.98f, 0.76f, 0.12f);
    } else {
        m_palette.live = QColor();
    }
    m_nameText = c.name;
    m_nameMarked = c.nameMatch.has_value();
    if (c.nameMatch) {
        // The search's first match, black on yellow, in the name's own colour otherwise.
        const QString before = c.name.left(c.nameMatch->start);
        const QString match = c.name.mid(c.nameMatch->start, c.nameMatch->length);
        const QString after = c.name.mid(c.nameMatch->start + c.nameMatch->length);
        m_name->setTextFormat(Qt::RichText);
        m_name->setText(before.toHtmlEscaped() +
                        QStringLiteral("<span style=\"color:#000000; background-color:#ffff00\">") +
                        match.toHtmlEscaped() + QStringLiteral("</span>") + after.toHtmlEscaped());
    } else {
        m_name->setTextFormat(Qt::PlainText);
        m_name->setText(c.name);
    }
    QPalette namePalette = m_name->palette();
    namePalette.setColor(QPalette::WindowText, m_palette.color(c.nameTone));
    m_name->setPalette(namePalette);
    m_name->setToolTip(c.nameToolTip);
    setPlain(m_camera, c.camera, Tone::Dimmed, c.cameraToolTip);
    setPlain(m_lens, c.lens, Tone::Dimmed, c.lensToolTip);
    setPlain(m_dimensions, c.dimensions, Tone::Std);
    setPlain(m_misc, c.misc, Tone::Std, c.miscToolTip);
    m_type->setText(QStringLiteral("<span style=\"color:%1\">&nbsp;%2</span>")
                        .arg(infoViewColorName(m_palette.color(c.type.tone)), c.type.text.toHtmlEscaped()));
    m_type->setToolTip(c.type.toolTip);
    m_rowLabels[3]->setText(c.fileCreationLabel);
    m_rowLabels[3]->setToolTip(c.fileCreationLabelToolTip);
    for (size_t i = 0; i < 5; ++i) {
        m_oldLooks[i] = c.rows[i].oldField;
        m_newLooks[i] = c.rows[i].newField;
        setField(m_old[i], m_oldLooks[i]);
        setField(m_new[i], m_newLooks[i]);
        m_new[i]->setContentsMargins(0, 0, m_hostedInTile ? 0 : int(std::lround(c.rows[i].newRightMargin - 16.0)), 0);
    }
    m_location->setVisible(c.location.visible);
    if (c.location.visible) {
        QColor tint =
            infoDisplayMode::isOnDarkGround(m_displayMode, m_guest, m_dark) ? QColor(Qt::white) : QColor(Qt::black);
        switch (c.location.tint) {
        case media_info::Tint::Plain:
            break;
        case media_info::Tint::Red:
            tint = QColor(255, 59, 48);
            break;
        case media_info::Tint::RedBlended:
            tint = media_info::blended(QColor(255, 59, 48), Qt::black, 0.5);
            break;
        case media_info::Tint::Orange:
            tint = QColor(255, 149, 0);
            break;
        case media_info::Tint::OrangeBlended:
            tint = media_info::blended(QColor(255, 149, 0), Qt::black, 0.5);
            break;
        }
        tint.setAlphaF(float(c.location.opacity));
        const int side = m_controlSize == 0 ? 18 : (m_controlSize == 1 ? 16 : 14);
        m_location->setIcon(infoViewIcon(QStringLiteral("location"), tint, side));
        m_location->setToolTip(c.location.toolTip);
    }
    checkTimeStringWidths();
}

void MediaInfoView::setAlerts(bool any, const QString& toolTip) {
    m_alert->setVisible(any);
    m_alert->setToolTip(any ? toolTip : QString());
}

void MediaInfoView::setGroupButtons(bool visible, bool nextEnabled) {
    m_prev->setVisible(visible);
    m_next->setVisible(visible);
    m_next->setEnabled(visible && nextEnabled);
    m_prev->setEnabled(visible && !nextEnabled);
}

double MediaInfoView::timeStringMinWidth() const {
    double widest = 0;
    for (size_t i = 0; i < 5; ++i) {
        for (QLabel* label : {m_old[i], m_new[i]}) {
            const QString plain = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
            widest = std::max(widest, std::round(QFontMetricsF(label->font()).horizontalAdvance(plain)));
        }
    }
    return widest;
}

void MediaInfoView::checkTimeStringWidths() {
    m_dateColumnWidth = std::max(m_dateColumnWidthDefault, timeStringMinWidth());
    // In a tile a field may become narrower than its text (which is then cut) rather than overlap the next one.
    const int minimum = m_hostedInTile ? 1 : int(std::ceil(m_dateColumnWidth));
    for (size_t i = 0; i < 5; ++i) {
        m_old[i]->setMinimumWidth(minimum);
        m_new[i]->setMinimumWidth(minimum);
    }
}

void MediaInfoView::setHostedInTile(bool hosted) {
    if (m_hostedInTile == hosted) {
        return;
    }
    m_hostedInTile = hosted;
    // The lines of free text are cut at the tile's edge rather than widen the view.
    for (QLabel* label : {m_name, m_camera, m_lens, m_dimensions, m_misc, m_type, m_filesystem}) {
        label->setMinimumWidth(hosted ? 1 : 0);
    }
    placeNewValues();
    checkTimeStringWidths();
    updateGeometry();
}

void MediaInfoView::placeNewValues() {
    for (size_t i = 0; i < 5; ++i) {
        m_grid->removeWidget(m_newLabels[i]);
        m_grid->removeWidget(m_new[i]);
        if (m_hostedInTile) {
            m_grid->addWidget(m_newLabels[i], m_rowLines[i] + 1, 1);
            m_grid->addWidget(m_new[i], m_rowLines[i] + 1, 2);
        } else {
            m_grid->addWidget(m_newLabels[i], m_rowLines[i], 3);
            m_grid->addWidget(m_new[i], m_rowLines[i], 4);
        }
    }
    // The headers and the lines of free text span the row's columns: all five beside each other, three in a tile.
    const int span = m_hostedInTile ? 3 : 5;
    for (QWidget* spanning :
         {static_cast<QWidget*>(m_camera), static_cast<QWidget*>(m_lens), static_cast<QWidget*>(m_dimensions),
          static_cast<QWidget*>(m_misc), static_cast<QWidget*>(m_type), static_cast<QWidget*>(m_filesystem)}) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        const int index = m_grid->indexOf(spanning);
        if (index < 0) {
            continue;
        }
        m_grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        m_grid->removeWidget(spanning);
        m_grid->addWidget(spanning, row, 0, 1, span);
    }
    if (const int index = m_grid->indexOf(m_top); index >= 0) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        m_grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        m_grid->removeItem(m_top);
        m_grid->addLayout(m_top, row, 0, 1, span);
    }
}

std::array<const QLabel*, 5> MediaInfoView::rowFields(int row) const {
    const auto i = size_t(row - 1);
    return {m_rowLabels[i], m_oldLabels[i], m_old[i], m_newLabels[i], m_new[i]};
}

QString MediaInfoView::nameText() const { return m_nameText; }
QString MediaInfoView::typeText() const {
    return QTextDocumentFragment::fromHtml(m_type->text()).toPlainText().trimmed();
}
QString MediaInfoView::cameraText() const { return QTextDocumentFragment::fromHtml(m_camera->text()).toPlainText(); }
QString MediaInfoView::miscText() const { return QTextDocumentFragment::fromHtml(m_misc->text()).toPlainText(); }
QString MediaInfoView::dimensionsText() const {
    return QTextDocumentFragment::fromHtml(m_dimensions->text()).toPlainText();
}

std::pair<QString, QString> MediaInfoView::rowTexts(int row) const {
    const auto i = size_t(row - 1);
    return {m_oldLooks[i].text, m_newLooks[i].text};
}

void MediaInfoView::paintEvent(QPaintEvent*) {
    // The dark panel draws a gradient of its own; the plain look leaves the background to what holds the view.
    if (!infoDisplayMode::isDarkPanel(m_displayMode)) {
        return;
    }
    QPainter p(this);
    p.setOpacity(m_dimmed ? 0.4 : 1.0);
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    gradient.setColorAt(0.0, QColor::fromRgbF(0.25f, 0.25f, 0.25f, 0.1f));
    gradient.setColorAt(0.1, QColor(0, 0, 0, 128));
    gradient.setColorAt(1.0, QColor(0, 0, 0, 128));
    p.fillRect(rect(), gradient);
}

void MediaInfoView::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT contextMenuRequested(event->globalPos());
    event->accept();
}

void MediaInfoView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
        Q_EMIT contextMenuRequested(event->globalPosition().toPoint());
    }
    event->accept();
}
