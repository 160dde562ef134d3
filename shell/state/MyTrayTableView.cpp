#include "shell/state/MyTrayTableView.h"

#include "shell/state/MyTrayTableModel.h"
#include "state/StateTrayGeometry.h"
#include "state/StateTraySkimGate.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtCore/QPropertyAnimation>
#include <QtCore/QVariantAnimation>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>

using RowKind = MyAppStateTrayController::RowKind;

namespace {

constexpr int kTableMargin = 10;
constexpr int kNoteEditorMinHeight = 22;

// The window's own look counts: over the full-screen preview the tray is dark whatever the application's look.
bool isDark(const QPalette& palette) { return palette.color(QPalette::Window).lightness() < 128; }

// Keeps Return and Escape for the edit and tells the view when the editor loses the focus.
class EditKeys : public QObject {
public:
    EditKeys(QObject* parent, std::function<void(bool keep)> end, bool multiline)
        : QObject(parent), m_end(std::move(end)), m_multiline(multiline) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape) {
                m_end(false);
                return true;
            }
            const bool returnKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // A note takes line breaks with Shift; Return alone ends it as it ends a name.
            if (returnKey && !(m_multiline && key->modifiers().testFlag(Qt::ShiftModifier))) {
                m_end(true);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            m_end(true);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(bool keep)> m_end;
    bool m_multiline;
};

}   // namespace

MyTrayTableCellDelegate::MyTrayTableCellDelegate(MyTrayTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QRect MyTrayTableCellDelegate::pictureArea(const QRect& row) {
    const QSize size = StateTrayGeometry::imageViewSize(row.height());
    return {row.left() + kTableMargin, row.top() + (row.height() - size.height()) / 2, size.width(), size.height()};
}

QRect MyTrayTableCellDelegate::textArea(const QRect& row) {
    const QRect picture = pictureArea(row);
    return QRect(picture.right() + 1 + kTableMargin, row.top() + kTableMargin,
                 row.right() - picture.right() - 2 * kTableMargin, row.height() - 2 * kTableMargin);
}

QRect MyTrayTableCellDelegate::chevronArea(const QRect& row) {
    return {row.left() + kTableMargin, row.top() + (row.height() - 10) / 2, 10, 10};
}

QRect MyTrayTableCellDelegate::folderTitleArea(const QRect& row) {
    return row.adjusted(chevronArea(row).right() + 8 - row.left(), 0, -kTableMargin, 0);
}

std::vector<QRect> MyTrayTableCellDelegate::pathItemRects(const QRect& row, const QFont& font,
                                                          const std::vector<std::pair<QString, QString>>& items) {
    const QFontMetrics metrics(font);
    const QRect area = row.adjusted(kTableMargin, 0, -kTableMargin, 0);
    const int separator = metrics.horizontalAdvance(QStringLiteral(" \u203A "));
    std::vector<QRect> rects;
    int x = area.left();
    for (const auto& item : items) {
        const int width = metrics.horizontalAdvance(item.first);
        rects.emplace_back(x, area.top(), std::min(width, std::max(0, area.right() - x)), area.height());
        x += width + separator;
    }
    return rects;
}

QSize MyTrayTableCellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return QSize(option.rect.width(), index.data(Qt::SizeHintRole).toSize().height());
}

void MyTrayTableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const int gap = index.data(MyTrayTableModel::GapAboveRole).toInt();
    const int full = index.data(MyTrayTableModel::FullHeightRole).toInt();
    const double shift = index.data(MyTrayTableModel::ShiftRole).toDouble();
    const double opacity = index.data(MyTrayTableModel::OpacityRole).toDouble();
    if (gap == 0 && shift == 0.0 && opacity >= 1.0 && option.rect.height() == full) {
        paintRow(painter, option, index);
        return;
    }
    // A row on the move: drawn whole below the gap of the rows that leave above it, shifted sideways and faded,
    // and cut to the height it has reached.
    const QRect& rect = option.rect;
    QStyleOptionViewItem moved = option;
    moved.rect =
        QRect(rect.left() + static_cast<int>(std::lround(shift * rect.width())), rect.top() + gap, rect.width(), full);
    painter->save();
    painter->setClipRect(QRect(rect.left(), rect.top() + gap, rect.width(), std::max(0, rect.height() - gap)),
                         Qt::IntersectClip);
    painter->setOpacity(painter->opacity() * opacity);
    paintRow(painter, moved, index);
    painter->restore();
}

void MyTrayTableCellDelegate::paintRow(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    const bool dark = isDark(option.palette);
    const QRect rect = option.rect;
    const auto kind = static_cast<RowKind>(index.data(MyTrayTableModel::KindRole).toInt());
    const bool dimmed = index.data(MyTrayTableModel::DimmedRole).toBool();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (index.data(MyTrayTableModel::SelectedRole).toBool()) {
        QColor highlight = option.palette.color(QPalette::Highlight);
        highlight.setAlphaF(0.35);
        painter->fillRect(rect.adjusted(2, 1, -2, -1), highlight);
    }
    if (index.data(MyTrayTableModel::LoadedRole).toBool()) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
        painter->drawRoundedRect(QRectF(rect).adjusted(3, 2, -3, -2), 4, 4);
    }
    if (kind == RowKind::State || kind == RowKind::Empty) {
        const QRect picture = pictureArea(rect);
        painter->translate(picture.topLeft());
        const QPainterPath outline = StateTrayGeometry::folderOutline(picture.width(), picture.height());
        painter->fillPath(
            outline, dark ? QColor::fromRgbF(0.08f, 0.08f, 0.08f, 0.5f) : QColor::fromRgbF(0.8f, 0.8f, 0.8f, 0.8f));
        QColor stroke = dark ? Qt::white : Qt::black;
        stroke.setAlphaF(dimmed ? 0.15 : 0.4);
        painter->setPen(QPen(stroke, 1));
        painter->drawPath(outline);
        const QImage image = m_model.previewImage(index.row());
        if (!image.isNull()) {
            const QRect target = StateTrayGeometry::pictureRect(picture.width(), picture.height());
            const QSize fitted = image.size().scaled(target.size(), Qt::KeepAspectRatio);
            const QRect placed(target.left() + (target.width() - fitted.width()) / 2,
                               target.top() + (target.height() - fitted.height()) / 2, fitted.width(), fitted.height());
            painter->setOpacity(dimmed ? 0.5 : 1.0);
            painter->drawImage(placed, image);
            painter->setOpacity(1.0);
        }
        painter->translate(-picture.topLeft());
        QTextDocument document;
        document.setDocumentMargin(0);
        m_model.layOutSummary(index.row(), document, option.palette);
        const QRect text = textArea(rect);
        document.setTextWidth(text.width());
        painter->translate(text.topLeft());
        document.drawContents(painter, QRectF(0, 0, text.width(), text.height()));
    } else {
        // A folder row: the shown folder's own row with a down chevron (a header), a subfolder with a right one.
        // While Alt is held inside a subfolder the header shows the path from the root instead.
        const bool header = kind == RowKind::Superfolder;
        const MyAppStateTrayController& tray = m_model.tray();
        QFont font = option.font;
        font.setBold(header);
        painter->setFont(font);
        if (header && index.row() == 0 && tray.isPathControlActive()) {
            const auto items = tray.pathControlItems();
            const auto rects = pathItemRects(rect, font, items);
            painter->setPen(option.palette.color(QPalette::Text));
            for (size_t i = 0; i < items.size(); ++i) {
                painter->drawText(rects[i], Qt::AlignVCenter | Qt::AlignLeft, items[i].first);
                if (i + 1 < items.size()) {
                    painter->drawText(QRect(rects[i].right() + 1, rect.top(),
                                            rects[i + 1].left() - rects[i].right() - 1, rect.height()),
                                      Qt::AlignCenter, QStringLiteral("\u203A"));
                }
            }
        } else {
            const QRect chevron = chevronArea(rect);
            QPainterPath path;
            if (header) {
                path.moveTo(chevron.left(), chevron.top() + 2);
                path.lineTo(chevron.center().x() + 0.5, chevron.bottom() - 2);
                path.lineTo(chevron.right(), chevron.top() + 2);
            } else {
                path.moveTo(chevron.left() + 2, chevron.top());
                path.lineTo(chevron.right() - 2, chevron.center().y() + 0.5);
                path.lineTo(chevron.left() + 2, chevron.bottom());
            }
            painter->setPen(QPen(option.palette.color(QPalette::Text), 1.5));
            painter->drawPath(path);
            QString title = index.data(Qt::DisplayRole).toString();
            const bool popUp =
                tray.useFolderPopUps() && !(header && tray.showsRootFolder()) && (header || index.row() == 1);
            const QRect titleArea = folderTitleArea(rect);
            if (popUp) {
                // The pop-up: its title and a small arrow in a rounded frame.
                title += QStringLiteral("  \u25BE");
                const int width = std::min(titleArea.width(), QFontMetrics(font).horizontalAdvance(title) + 14);
                QColor frame = option.palette.color(QPalette::Text);
                frame.setAlphaF(0.25);
                painter->setPen(frame);
                painter->drawRoundedRect(QRectF(titleArea.left() - 6, rect.top() + 5, width, rect.height() - 10), 4, 4);
            }
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawText(titleArea, Qt::AlignVCenter | Qt::AlignLeft, title);
        }
        if (header) {
            QColor line = option.palette.color(QPalette::Text);
            line.setAlphaF(0.2);
            painter->setPen(line);
            painter->drawLine(rect.bottomLeft() + QPoint(kTableMargin, 0),
                              rect.bottomRight() - QPoint(kTableMargin, 0));
        }
    }
    painter->restore();
}

MyTrayTableView::MyTrayTableView(MyTrayTableModel& model, QWidget* parent) : QListView(parent), m_model(model) {
    setModel(&model);
    setItemDelegate(new MyTrayTableCellDelegate(model, this));
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    setUniformItemSizes(false);
    setFocusPolicy(Qt::StrongFocus);

    m_clock.start();
    m_rowTicker = new QVariantAnimation(this);
    m_rowTicker->setStartValue(0.0);
    m_rowTicker->setEndValue(1.0);
    m_rowTicker->setDuration(StateTrayRowAnimation::kDurationMs);
    connect(m_rowTicker, &QVariantAnimation::valueChanged, this, [this] { rowAnimationStep(); });
    connect(m_rowTicker, &QVariantAnimation::finished, this, [this] { rowAnimationStep(); });
    m_model.look = [this](int row) {
        if (m_drawingWhole) {
            return MyTrayTableModel::Look{};
        }
        const auto look = m_rowAnimator.rowLook(row, now());
        return MyTrayTableModel::Look{look.height, look.shift, look.opacity};
    };
    m_model.gapAbove = [this](int row) {
        int gap = 0;
        if (!m_drawingWhole) {
            for (const GhostPicture& ghost : m_ghosts) {
                gap += ghost.ghost.beforeRow == row ? ghostHeight(ghost) : 0;
            }
        }
        return gap;
    };
}

bool MyTrayTableView::isAnimatingRows() const { return m_rowAnimator.isRunning(now()); }

void MyTrayTableView::reloadRows(const StateTrayRowAnimation::Hint& hint) {
    // The rows that leave are drawn now, whole, as the table shows them before it takes the new rows.
    std::vector<std::pair<QString, QPixmap>> leaving;
    if (!hint.removed.empty() && isVisible()) {
        const QStringList keys = m_model.keys();
        m_drawingWhole = true;
        for (const auto& [key, effect] : hint.removed) {
            const int row = static_cast<int>(keys.indexOf(key));
            if (row < 0 || key.isEmpty()) {
                continue;
            }
            const QModelIndex index = m_model.index(row);
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            option.rect = QRect(0, 0, viewport()->width(), index.data(MyTrayTableModel::FullHeightRole).toInt());
            const qreal ratio = devicePixelRatioF();
            QPixmap picture(option.rect.size() * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            static_cast<MyTrayTableCellDelegate*>(itemDelegate())->paintRow(&painter, option, index);
            painter.end();
            leaving.emplace_back(key, picture);
        }
        m_drawingWhole = false;
    }
    m_model.reload();
    // The same rows again (a new selection): what moves goes on moving, its ghosts with it.
    const bool goesOn = hint.isEmpty() && m_model.keys() == m_rowAnimator.keys();
    // A hidden table keeps the keys only; it shows its rows at once.
    const bool running = m_rowAnimator.change(m_model.keys(), hint, now()) && isVisible();
    if (!running) {
        m_rowAnimator.finish();
        m_ghosts.clear();
        m_rowTicker->stop();
        return;
    }
    if (goesOn) {
        doItemsLayout();
        return;
    }
    m_ghosts.clear();
    for (const auto& ghost : m_rowAnimator.ghosts(now())) {
        for (const auto& [key, picture] : leaving) {
            if (key == ghost.key) {
                m_ghosts.push_back({ghost, picture});
            }
        }
    }
    // The row that comes in is brought into view.
    for (int row = 0; row < m_model.rowCount(); ++row) {
        if (m_rowAnimator.rowLook(row, now()).height < 1.0) {
            scrollTo(m_model.index(row));
            break;
        }
    }
    if (m_rowTicker->state() != QAbstractAnimation::Running) {
        m_rowTicker->start();
    }
    doItemsLayout();
}

int MyTrayTableView::ghostHeight(const GhostPicture& ghost) const {
    const double full = ghost.picture.height() / ghost.picture.devicePixelRatio();
    return static_cast<int>(std::lround(full * m_rowAnimator.ghostLook(ghost.ghost, now()).height));
}

void MyTrayTableView::rowAnimationStep() {
    if (!m_rowAnimator.isRunning(now())) {
        m_rowAnimator.finish();
        m_ghosts.clear();
        m_rowTicker->stop();
    } else if (m_rowTicker->state() != QAbstractAnimation::Running) {
        m_rowTicker->start();   // the clock and the ticker part by a frame: one more round to the end
    }
    doItemsLayout();
    viewport()->update();
}

void MyTrayTableView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    if (m_ghosts.empty()) {
        return;
    }
    // The rows that leave, in the gaps they close: above the row that followed them, or below the last row.
    QPainter painter(viewport());
    const int count = m_model.rowCount();
    std::vector<int> offsets(static_cast<size_t>(count) + 1, 0);
    const int width = viewport()->width();
    for (const GhostPicture& ghost : m_ghosts) {
        const int before = std::clamp(ghost.ghost.beforeRow, 0, count);
        int top = 0;
        if (before < count) {
            top = visualRect(m_model.index(before)).top();
        } else if (count > 0) {
            top = visualRect(m_model.index(count - 1)).bottom() + 1;
        }
        const int height = ghostHeight(ghost);
        const auto look = m_rowAnimator.ghostLook(ghost.ghost, now());
        const int y = top + offsets[static_cast<size_t>(before)];
        offsets[static_cast<size_t>(before)] += height;
        if (height <= 0) {
            continue;
        }
        painter.save();
        painter.setClipRect(QRect(0, y, width, height));
        painter.setOpacity(look.opacity);
        painter.drawPixmap(static_cast<int>(std::lround(look.shift * width)), y, ghost.picture);
        painter.restore();
    }
}

void MyTrayTableView::mousePressEvent(QMouseEvent* event) {
    setFocus();
    finishEditing();
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    MyAppStateTrayController& tray = m_model.tray();
    if (!index.isValid()) {
        tray.selectRow(-1);
        return;
    }
    const int row = index.row();
    const auto kind = static_cast<RowKind>(index.data(MyTrayTableModel::KindRole).toInt());
    const QRect rect = visualRect(index);
    if (row == 0 && kind == RowKind::Superfolder && tray.isPathControlActive()) {
        // A part of the path moves up to its folder.
        const auto items = tray.pathControlItems();
        QFont bold = font();
        bold.setBold(true);
        const auto rects = MyTrayTableCellDelegate::pathItemRects(rect, bold, items);
        for (size_t i = 0; i < rects.size(); ++i) {
            if (rects[i].contains(point)) {
                tray.moveUpTo(items[i].second);
                return;
            }
        }
    }
    tray.selectRow(row);
    const bool folderRow = kind == RowKind::Superfolder || kind == RowKind::Subfolder;
    if (folderRow && tray.useFolderPopUps() && event->button() == Qt::LeftButton) {
        // The chevron goes into the folder (or up); the pop-up lists the folders to choose from.
        if (MyTrayTableCellDelegate::chevronArea(rect).adjusted(-4, -4, 4, 4).contains(point)) {
            tray.navigateFolderAtRow(row);
        } else if (MyTrayTableCellDelegate::folderTitleArea(rect).contains(point) && tray.selectedRow() == row) {
            Q_EMIT folderPopUpRequested(row);
        }
    }
}

void MyTrayTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    MyAppStateTrayController& tray = m_model.tray();
    if (index.isValid() && index.row() == tray.selectedRow()) {
        tray.pressedEnter();
    }
}

void MyTrayTableView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    const QModelIndex index = indexAt(point);
    int row = -1;
    double position = 0.0;
    if (index.isValid() && static_cast<RowKind>(index.data(MyTrayTableModel::KindRole).toInt()) == RowKind::State) {
        const QRect picture = MyTrayTableCellDelegate::pictureArea(visualRect(index));
        if (picture.contains(point) && picture.width() > 0) {
            row = index.row();
            position = static_cast<double>(point.x() - picture.left()) / picture.width();
        }
    }
    if (skimmed && (row >= 0 || m_skimmedRow >= 0)) {
        skimmed(row, position, event->globalPosition().toPoint(), point.y() < StateTraySkimGate::kTopBand);
    }
    m_skimmedRow = row;
    QListView::mouseMoveEvent(event);
}

void MyTrayTableView::leaveEvent(QEvent* event) {
    if (skimmed && m_skimmedRow >= 0) {
        skimmed(-1, 0.0, {}, false);
    }
    m_skimmedRow = -1;
    QListView::leaveEvent(event);
}

void MyTrayTableView::keyPressEvent(QKeyEvent* event) {
    MyAppStateTrayController& tray = m_model.tray();
    using Key = MyAppStateTrayController::Key;
    Key key = Key::Other;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = Key::Return;
        break;
    case Qt::Key_Space:
        key = Key::Space;
        break;
    case Qt::Key_Left:
        key = Key::Left;
        break;
    case Qt::Key_Right:
        key = Key::Right;
        break;
    case Qt::Key_Up:
        moveSelection(-1);
        return;
    case Qt::Key_Down:
        moveSelection(1);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        // A page is the visible height less one folder row; the table glides there.
        QScrollBar* bar = verticalScrollBar();
        const int from = m_pageAnimation && m_pageAnimation->state() == QAbstractAnimation::Running
                             ? m_pageAnimation->endValue().toInt()
                             : bar->value();
        scrollAnimated(StateTrayGeometry::pageScrollTarget(from, viewport()->height(), bar->maximum(),
                                                           event->key() == Qt::Key_PageDown));
        return;
    }
    default:
        break;
    }
    if (key != Key::Other && tray.keyDown(key)) {
        scrollToSelected();
        return;
    }
    QListView::keyPressEvent(event);
}

void MyTrayTableView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid()) {
        m_model.tray().selectRow(index.row());
    }
    Q_EMIT contextMenuRequestedForRow(index.isValid() ? index.row() : -1, event->globalPos());
}

void MyTrayTableView::scrollAnimated(int target) {
    QScrollBar* bar = verticalScrollBar();
    if (m_pageAnimation) {
        m_pageAnimation->stop();
    }
    if (target == bar->value()) {
        return;
    }
    if (!m_pageAnimation) {
        m_pageAnimation = new QPropertyAnimation(bar, "value", this);
        m_pageAnimation->setDuration(180);
        m_pageAnimation->setEasingCurve(QEasingCurve::OutCubic);
    }
    m_pageAnimation->setStartValue(bar->value());
    m_pageAnimation->setEndValue(target);
    m_pageAnimation->start();
}

void MyTrayTableView::moveSelection(int step) {
    MyAppStateTrayController& tray = m_model.tray();
    const int count = static_cast<int>(tray.rows().size());
    int row = tray.selectedRow() < 0 ? (step > 0 ? -1 : count) : tray.selectedRow();
    for (row += step; row >= 0 && row < count; row += step) {
        if (tray.shouldSelectRow(row)) {
            tray.selectRow(row);
            scrollToSelected();
            return;
        }
    }
}

void MyTrayTableView::scrollToSelected() {
    const int row = m_model.tray().selectedRow();
    if (row >= 0 && row < m_model.rowCount()) {
        scrollTo(m_model.index(row));
    }
}

bool MyTrayTableView::isEditing() const { return m_editedRow >= 0; }

bool MyTrayTableView::beginEdit(int row, QRect& text) {
    finishEditing();
    if (row < 0 || row >= m_model.rowCount()) {
        return false;
    }
    scrollTo(m_model.index(row));
    text = MyTrayTableCellDelegate::textArea(visualRect(m_model.index(row)));
    m_editedRow = row;
    return true;
}

void MyTrayTableView::editStateName(int row) {
    QRect text;
    if (!beginEdit(row, text)) {
        return;
    }
    const auto& data = m_model.tray().rows()[static_cast<size_t>(row)].data;
    m_nameEditor = new QLineEdit(viewport());
    m_nameEditor->setText(data.sortName);
    m_nameEditor->setGeometry(text.left() - 2, text.top() - 3, text.width(), 24);
    m_nameEditor->installEventFilter(new EditKeys(
        m_nameEditor, [this](bool keep) { endEdit(keep); }, false));
    m_nameEditor->selectAll();
    m_nameEditor->show();
    m_nameEditor->setFocus();
}

void MyTrayTableView::editStateNote(int row) {
    QRect text;
    if (!beginEdit(row, text)) {
        return;
    }
    const auto& data = m_model.tray().rows()[static_cast<size_t>(row)].data;
    m_noteEditor = new QPlainTextEdit(viewport());
    m_noteEditor->setPlainText(data.additionalInfos);
    // The note field sits at the bottom of the text, never lower than one line.
    const int height = std::max(kNoteEditorMinHeight, text.height() / 3);
    m_noteEditor->setGeometry(text.left() - 2, text.bottom() - height, text.width(), height);
    m_noteEditor->installEventFilter(new EditKeys(
        m_noteEditor, [this](bool keep) { endEdit(keep); }, true));
    m_noteEditor->show();
    m_noteEditor->setFocus();
}

void MyTrayTableView::finishEditing() {
    if (isEditing()) {
        endEdit(true);
    }
}

void MyTrayTableView::endEdit(bool keep) {
    if (m_editedRow < 0) {
        return;
    }
    const int row = m_editedRow;
    m_editedRow = -1;
    QLineEdit* name = std::exchange(m_nameEditor, nullptr);
    QPlainTextEdit* note = std::exchange(m_noteEditor, nullptr);
    if (keep) {
        const bool written = name ? m_model.tray().setStateName(row, name->text())
                                  : m_model.tray().setStateNote(row, note->toPlainText());
        if (!written) {
            QApplication::beep();
        }
    }
    for (QWidget* editor : {static_cast<QWidget*>(name), static_cast<QWidget*>(note)}) {
        if (editor) {
            editor->hide();
            editor->deleteLater();
        }
    }
    setFocus();
}
