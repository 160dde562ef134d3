#include "shell/saving/TemplateEditorSheet.h"
#include "shell/controls/LocalizedText.h"

#include "shell/window/Appearance.h"
#include "shell/saving/NameSpanText.h"

#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QtCore/QDataStream>
#include <QtCore/QIODevice>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QClipboard>
#include <QtGui/QDrag>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextFragment>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using Part = RenameTemplate::Part;

namespace {

using shell_text::text;

constexpr int kLabelProperty = TemplateTextEdit::kTokenProperty + 1;

bool hasOptions(int token) {
    return token == RenameTemplate::kYear || token == RenameTemplate::kMonth || token == RenameTemplate::kCounter;
}

int optionIndexOf(int token) { return token == RenameTemplate::kYear ? 0 : token == RenameTemplate::kMonth ? 1 : 2; }

// A palette token: clicked, it is inserted at the caret; dragged, it travels as template parts.
class PaletteToken : public QToolButton {
public:
    PaletteToken(int token, QWidget* parent) : QToolButton(parent), m_token(token) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        m_pressedAt = event->position().toPoint();
        QToolButton::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if ((event->buttons() & Qt::LeftButton) &&
            (event->position().toPoint() - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
            setDown(false);
            auto* drag = new QDrag(this);
            drag->setMimeData(TemplateParts::mimeData({Part{false, RenameTemplate::tokenIdentifier(m_token)}}));
            drag->setPixmap(icon().pixmap(iconSize()));
            drag->exec(Qt::CopyAction);
            return;
        }
        QToolButton::mouseMoveEvent(event);
    }

private:
    int m_token;
    QPoint m_pressedAt;
};

}   // namespace

namespace TemplateParts {

QMimeData* mimeData(const std::vector<Part>& parts) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << static_cast<qint32>(parts.size());
    QString plain;
    for (const Part& part : parts) {
        out << part.isText << part.textId;
        plain += part.isText ? part.textId : QString();
    }
    auto* data = new QMimeData;
    data->setData(kMimeType, bytes);
    data->setText(plain);
    return data;
}

std::vector<Part> fromMimeData(const QMimeData& data) {
    std::vector<Part> parts;
    if (!data.hasFormat(kMimeType)) {
        if (data.hasText()) {
            parts.push_back({true, data.text()});
        }
        return parts;
    }
    QByteArray bytes = data.data(kMimeType);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    qint32 count = 0;
    in >> count;
    // A stream from elsewhere is read only as far as it makes sense.
    for (qint32 i = 0; i < count && i < RenameTemplate::kMaxParts * 4 && in.status() == QDataStream::Ok; ++i) {
        Part part;
        in >> part.isText >> part.textId;
        if (in.status() == QDataStream::Ok) {
            parts.push_back(part);
        }
    }
    return parts;
}

QImage tokenImage(const QString& label, int token, bool active, bool dark, const QFont& font) {
    QColor fill;
    QColor stroke;
    QColor activeFill;
    const auto rgb = [](double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); };
    switch (token) {
    case 7:
        fill = rgb(1.0, 0.86, 0.78);
        stroke = rgb(1.0, 0.66, 0.58);
        activeFill = rgb(1.0, 0.76, 0.68);
        break;
    case 8:
    case 10:
        fill = rgb(0.82, 1.0, 0.78);
        stroke = rgb(0.54, 0.79, 0.48);
        activeFill = rgb(0.66, 1.0, 0.65);
        break;
    case 9:
        fill = rgb(0.98, 0.80, 0.99);
        stroke = rgb(0.78, 0.60, 0.79);
        activeFill = rgb(0.88, 0.70, 0.89);
        break;
    default:
        fill = rgb(0.78, 0.86, 1.0);
        stroke = rgb(0.58, 0.66, 1.0);
        activeFill = rgb(0.68, 0.76, 1.0);
        break;
    }
    if (dark) {
        for (QColor* colour : {&fill, &stroke, &activeFill}) {
            *colour = QColor::fromRgbF(colour->redF() * 0.75F, colour->greenF() * 0.75F, colour->blueF() * 0.75F);
        }
    }
    const QFontMetrics metrics(font);
    const int tw = metrics.horizontalAdvance(label) + 1;
    const int th = metrics.height() + 1;
    const bool chevron = hasOptions(token);
    const int p = active || chevron ? 28 : 20;
    const int w = p + tw;
    const int h = th;
    int width = w + 4;
    width += width % 2;
    QImage image(width, h + 3, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(2, 1.5, w - 1, h - 1), (h - 1) / 2.0, (h - 1) / 2.0);
    painter.fillPath(capsule, active ? activeFill : fill);
    painter.setPen(stroke);
    painter.drawPath(capsule);
    if (chevron) {
        const double x0 = tw + 15;
        QPen pen(Qt::black, 1.5);
        painter.setPen(pen);
        const double mid = (h + 3) / 2.0;
        painter.drawPolyline(
            QPolygonF{QPointF(x0 + 1, mid - 1.5), QPointF(x0 + 4, mid + 1.5), QPointF(x0 + 7, mid - 1.5)});
    }
    painter.setPen(Qt::black);
    painter.setFont(font);
    painter.drawText(QPointF(12, 1.5 + metrics.ascent()), label);
    return image;
}

}   // namespace TemplateParts

// --- The template view -------------------------------------------------------------------------------------------

TemplateTextEdit::TemplateTextEdit(TemplateEditorModel& model, QWidget* parent) : QTextEdit(parent), m_model(model) {
    setObjectName(QStringLiteral("destinationTextView"));
    setUndoRedoEnabled(false);   // the model keeps the history
    setAcceptRichText(false);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::NoWrap);
    setFixedHeight(fontMetrics().height() + 24);
    document()->documentLayout()->registerHandler(kTokenObject, this);
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_rebuilding) {
            return;
        }
        // An edit the view made on its own: the model takes the document as it stands.
        std::vector<Part> parts;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QTextCharFormat format = fragment.charFormat();
                if (format.objectType() == kTokenObject) {
                    for (int i = 0; i < fragment.length(); ++i) {
                        parts.push_back({false, format.property(kTokenProperty).toString()});
                    }
                } else {
                    parts.push_back({true, fragment.text()});
                }
            }
        }
        TemplateEditorModel::State next = m_model.state();
        next.parts = parts;
        m_model.apply(next);
        QMetaObject::invokeMethod(
            this, [this] { edited(); }, Qt::QueuedConnection);
    });
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { syncSelection(); });
    connect(this, &QTextEdit::selectionChanged, this, [this] { syncSelection(); });
}

QString TemplateTextEdit::labelFor(size_t partIndex) const {
    return platform::localized(TemplateEditorModel::labelKeyForPart(m_model.state().parts, partIndex));
}

void TemplateTextEdit::rebuild() {
    m_rebuilding = true;
    const TemplateEditorModel::State& state = m_model.state();
    document()->clear();
    QTextCursor cursor(document());
    QTextCharFormat plain;
    for (size_t i = 0; i < state.parts.size(); ++i) {
        const Part& part = state.parts[i];
        if (part.isText) {
            cursor.insertText(part.textId, plain);
            continue;
        }
        QTextCharFormat token;
        token.setObjectType(kTokenObject);
        token.setProperty(kTokenProperty, part.textId);
        token.setProperty(kLabelProperty, labelFor(i));
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), token);
    }
    QTextCursor selection(document());
    selection.setPosition(state.selectionStart);
    selection.setPosition(state.selectionEnd, QTextCursor::KeepAnchor);
    setTextCursor(selection);
    m_rebuilding = false;
}

std::pair<int, int> TemplateTextEdit::selection() const {
    return {textCursor().selectionStart(), textCursor().selectionEnd()};
}

void TemplateTextEdit::syncSelection() {
    if (m_rebuilding) {
        return;
    }
    TemplateEditorModel::State next = m_model.state();
    std::tie(next.selectionStart, next.selectionEnd) = selection();
    m_model.apply(next);
}

void TemplateTextEdit::edited() {
    rebuild();
    if (m_changed) {
        m_changed();
    }
}

void TemplateTextEdit::replaceSelection(const std::vector<Part>& parts, bool asInsert) {
    const auto [from, to] = selection();
    if (m_model.replace(from, to, parts, asInsert)) {
        edited();
    } else {
        rebuild();
    }
}

QSizeF TemplateTextEdit::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
    const int token = RenameTemplate::tokenNumber(format.property(kTokenProperty).toString());
    return TemplateParts::tokenImage(format.property(kLabelProperty).toString(), token, false, false, font()).size();
}

void TemplateTextEdit::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                  const QTextFormat& format) {
    const int token = RenameTemplate::tokenNumber(format.property(kTokenProperty).toString());
    painter->drawImage(rect.topLeft(), TemplateParts::tokenImage(format.property(kLabelProperty).toString(), token,
                                                                 false, appearance::isDarkMode(), font()));
}

QStringList TemplateTextEdit::optionTitles(int token) {
    switch (token) {
    case RenameTemplate::kYear:
        return {text("templateOption_year0"), text("templateOption_year1")};
    case RenameTemplate::kMonth:
        return {text("templateOption_month0"), text("templateOption_month1")};
    case RenameTemplate::kCounter: {
        QStringList titles;
        for (int digits = 1; digits <= 6; ++digits) {
            titles.append(text("templateOption_counter").arg(digits));
        }
        return titles;
    }
    default:
        return {};
    }
}

std::optional<int> TemplateTextEdit::chevronTokenAt(const QPoint& point) const {
    const int near = cursorForPosition(point).position();
    const std::vector<Part>& parts = m_model.state().parts;
    for (int position : {near - 1, near}) {
        if (position < 0 || position >= TemplateEditorModel::length(parts)) {
            continue;
        }
        const std::vector<Part> unit = TemplateEditorModel::slice(parts, position, position + 1);
        if (unit.size() != 1 || unit.front().isText || !hasOptions(unit.front().tokenNumber())) {
            continue;
        }
        QTextCursor at(document());
        at.setPosition(position);
        const int left = cursorRect(at).left();
        at.setPosition(position + 1);
        const int right = cursorRect(at).left();
        if (point.x() > right - 16 && point.x() <= right && right > left) {
            return unit.front().tokenNumber();
        }
    }
    return std::nullopt;
}

void TemplateTextEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (const std::optional<int> token = chevronTokenAt(event->position().toPoint())) {
            QMenu menu(this);
            const QStringList titles = optionTitles(*token);
            const int current = m_model.state().options[static_cast<size_t>(optionIndexOf(*token))];
            for (qsizetype i = 0; i < titles.size(); ++i) {
                QAction* item = menu.addAction(titles[i]);
                item->setCheckable(true);
                item->setChecked(i == current);
                item->setData(static_cast<int>(i));
            }
            if (QAction* chosen = menu.exec(event->globalPosition().toPoint())) {
                m_model.setOption(optionIndexOf(*token), chosen->data().toInt());
                edited();
            }
            return;
        }
    }
    QTextEdit::mousePressEvent(event);
}

void TemplateTextEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (m_return) {
            m_return();
        }
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        m_model.undo();
        edited();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        m_model.redo();
        edited();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        copy();
        replaceSelection({}, false);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
            insertFromMimeData(data);
        }
        return;
    }
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        auto [from, to] = selection();
        if (from == to) {
            event->key() == Qt::Key_Backspace ? --from : ++to;
        }
        if (from >= 0 && to <= TemplateEditorModel::length(m_model.state().parts) && from < to) {
            m_model.replace(from, to, {}, false);
            edited();
        }
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && typed.front().isPrint() &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        replaceSelection({Part{true, typed}}, false);
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) || event->key() == Qt::Key_Left ||
        event->key() == Qt::Key_Right || event->key() == Qt::Key_Home || event->key() == Qt::Key_End ||
        event->key() == Qt::Key_Up || event->key() == Qt::Key_Down || event->key() == Qt::Key_Tab ||
        event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Escape) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    event->ignore();
}

void TemplateTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty()) {
        replaceSelection({Part{true, event->commitString()}}, false);
    }
    event->accept();
}

bool TemplateTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(TemplateParts::kMimeType) || source->hasText();
}

void TemplateTextEdit::insertFromMimeData(const QMimeData* source) {
    replaceSelection(TemplateParts::fromMimeData(*source), true);
}

QMimeData* TemplateTextEdit::createMimeDataFromSelection() const {
    const auto [from, to] = selection();
    return TemplateParts::mimeData(TemplateEditorModel::slice(m_model.state().parts, from, to));
}

bool TemplateTextEdit::acceptsDrag(const QDropEvent& event) const {
    const auto* source = qobject_cast<const QWidget*>(event.source());
    return event.mimeData() && event.mimeData()->hasFormat(TemplateParts::kMimeType) && source &&
           source->window() == window();
}

void TemplateTextEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (!acceptsDrag(*event)) {
        event->ignore();
        return;
    }
    QTextEdit::dragEnterEvent(event);
}

void TemplateTextEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (!acceptsDrag(*event)) {
        event->ignore();
        return;
    }
    QTextEdit::dragMoveEvent(event);
}

QMenu* TemplateTextEdit::createEditMenu() {
    auto* menu = new QMenu(this);
    const auto [from, to] = selection();
    QAction* cut = menu->addAction(text("menu_cut"), this, [this] {
        copy();
        replaceSelection({}, false);
    });
    cut->setObjectName(QStringLiteral("edit-cut"));
    cut->setEnabled(from < to);
    QAction* copying = menu->addAction(text("menu_copy"), this, [this] { copy(); });
    copying->setObjectName(QStringLiteral("edit-copy"));
    copying->setEnabled(from < to);
    QAction* paste = menu->addAction(text("default_paste"), this, [this] {
        if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
            insertFromMimeData(data);
        }
    });
    paste->setObjectName(QStringLiteral("edit-paste"));
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    paste->setEnabled(clipboard && canInsertFromMimeData(clipboard));
    return menu;
}

void TemplateTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createEditMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TemplateTextEdit::dropEvent(QDropEvent* event) {
    if (!acceptsDrag(*event)) {
        event->ignore();
        return;
    }
    const int position = cursorForPosition(event->position().toPoint()).position();
    if ((event->source() == this || event->source() == viewport()) &&
        event->mimeData()->hasFormat(TemplateParts::kMimeType)) {
        // A drag inside the view moves the selection: one step of the history.
        const auto [from, to] = selection();
        if (m_model.move(from, to, position)) {
            edited();
        }
        event->setDropAction(Qt::CopyAction);   // the view itself removes nothing more
        event->accept();
        return;
    }
    QTextCursor at(document());
    at.setPosition(position);
    m_rebuilding = true;
    setTextCursor(at);
    m_rebuilding = false;
    syncSelection();
    insertFromMimeData(event->mimeData());
    event->acceptProposedAction();
}

// --- The sheet ---------------------------------------------------------------------------------------------------

TemplateEditorSheet::TemplateEditorSheet(platform::UserDefaults& defaults, int sheetType, QWidget* parent)
    : QDialog(parent), m_defaults(defaults), m_sheetType(sheetType) {
    setObjectName(QStringLiteral("templateEditor"));
    m_model.open(sheetType == 1 ? RenameTemplate::selectedTemplate(defaults) : std::nullopt);
    auto* layout = new QVBoxLayout(this);
    auto* headers = new QHBoxLayout;
    auto* header =
        new QLabel(QStringLiteral("<b>%1</b>").arg(text(sheetType == 1 ? "templateHeader1" : "templateHeader2")), this);
    headers->addWidget(header);
    headers->addWidget(new QLabel(text(sheetType == 1 ? "templateSubheader1" : "templateSubheader2"), this), 1);
    layout->addLayout(headers);
    m_palette = new QWidget(this);
    m_palette->setObjectName(QStringLiteral("sourceTextView"));
    m_paletteLayout = new QHBoxLayout(m_palette);
    m_paletteLayout->setContentsMargins(0, 0, 0, 0);
    m_paletteLayout->setSpacing(2);
    layout->addWidget(m_palette);
    m_view = new TemplateTextEdit(m_model, this);
    m_view->setOnChanged([this] { refresh(); });
    m_view->setOnReturn([this] {
        if (m_save->isEnabled()) {
            save(false);
        }
    });
    layout->addWidget(m_view);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("templateStatusText"));
    layout->addWidget(m_status);
    m_samples = new QLabel(this);
    m_samples->setObjectName(QStringLiteral("sampleNamesSheet"));
    m_samples->setTextFormat(Qt::RichText);
    layout->addWidget(m_samples);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(text("renameSheetButtonCancel"), this);
    cancel->setObjectName(QStringLiteral("templateEditorCancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    m_saveAsNew = new QPushButton(text("templateSaveAsNew"), this);
    m_saveAsNew->setObjectName(QStringLiteral("templateSaveAsNewButton"));
    m_saveAsNew->setVisible(sheetType == 1);
    connect(m_saveAsNew, &QPushButton::clicked, this, [this] { save(true); });
    buttons->addWidget(m_saveAsNew);
    m_save = new QPushButton(text("templateSave"), this);
    m_save->setObjectName(QStringLiteral("templateSaveButton"));
    m_save->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, [this] { save(false); });
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    m_view->rebuild();
    refresh();
    resize(620, 200);
}

void TemplateEditorSheet::refresh() {
    const std::vector<int> inUse = TemplateEditorModel::tokensInUse(m_model.state().parts);
    while (QLayoutItem* item = m_paletteLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool dark = appearance::isDarkMode();
    for (const TemplateEditorModel::PaletteEntry& entry : TemplateEditorModel::palette(inUse)) {
        auto* token = new PaletteToken(entry.token, m_palette);
        token->setObjectName(QStringLiteral("paletteToken%1").arg(entry.token));
        const QImage image =
            TemplateParts::tokenImage(platform::localized(entry.labelKey), entry.token, false, dark, font());
        token->setIcon(QIcon(QPixmap::fromImage(image)));
        token->setIconSize(image.size());
        token->setAutoRaise(true);
        token->setToolTip(platform::localized(entry.labelKey));
        connect(token, &QToolButton::clicked, this, [this, t = entry.token] { insertToken(t); });
        m_paletteLayout->addWidget(token);
    }
    m_paletteLayout->addStretch(1);
    const TemplateEditorModel::Status status = TemplateEditorModel::status(inUse);
    m_save->setEnabled(status.canSave);
    m_saveAsNew->setEnabled(status.canSave);
    m_status->setText(status.textKey.isEmpty() ? QString() : platform::localized(status.textKey));
    QPalette colours = m_status->palette();
    colours.setColor(QPalette::WindowText,
                     status.level == TemplateEditorModel::StatusLevel::Error ? QColor(Qt::red) : QColor(230, 140, 0));
    m_status->setPalette(colours);
    if (m_edited) {
        m_edited(m_model.currentTemplate());
    }
}

void TemplateEditorSheet::setSampleNames(const std::vector<FileNameBuilder::AttributedName>& names) {
    NameSpanText::Look look;
    look.dark = appearance::isDarkMode();
    QStringList lines;
    for (const FileNameBuilder::AttributedName& name : names) {
        QTextDocument document;
        NameSpanText::fill(document, name, look, font());
        // The body of the document's HTML: one name per line.
        QString html = document.toHtml();
        const qsizetype start = html.indexOf(QStringLiteral("<p"));
        const qsizetype end = html.lastIndexOf(QStringLiteral("</p>"));
        lines.append(start >= 0 && end > start ? html.mid(start, end - start + 4) : name.text().toHtmlEscaped());
    }
    m_samples->setText(lines.join(QString()));
}

void TemplateEditorSheet::insertToken(int token) {
    const TemplateEditorModel::State& state = m_model.state();
    if (m_model.replace(state.selectionStart, state.selectionEnd, {Part{false, RenameTemplate::tokenIdentifier(token)}},
                        true)) {
        m_view->rebuild();
        refresh();
    }
}

void TemplateEditorSheet::save(bool asNew) {
    TemplateEditorModel::store(m_defaults, m_sheetType, asNew, m_model.currentTemplate());
    m_model.clearUndo();
    accept();
}
