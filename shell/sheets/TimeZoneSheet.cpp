#include "shell/sheets/TimeZoneSheet.h"
#include "commands/CommandId.h"
#include "shell/controls/LocalizedText.h"

#include "datetime/TimeZoneLivePreview.h"
#include "datetime/TimeZoneMenus.h"
#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "media/thumbs/ThumbsController.h"
#include "media/thumbs/ThumbsHost.h"
#include "media/images/ImageSource.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDisplayStrings.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "shell/help/MyHelpController.h"
#include "shell/window/MainWindow.h"
#include "shell/sheets/SheetManager.h"
#include "shell/sheets/ThumbTableSheet.h"
#include "datetime/TimeZoneDetails.h"
#include "platform/NotificationNames.h"

#include <QtCore/QTimer>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionSlider>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextBrowser>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using Selector = TimeZoneSheetModel::Selector;

namespace {

using shell_text::text;

using shell_text::preferEnglish;

const Selector kSelectors[4] = {Selector::SourceFolder, Selector::TargetFolder, Selector::SourceSelection,
                                Selector::TargetSelection};

int indexOf(Selector selector) {
    for (int i = 0; i < 4; ++i) {
        if (kSelectors[i] == selector) {
            return i;
        }
    }
    return 0;
}

const QColor kOrange(255, 149, 0);

// The table's colour names on the palette; the label colour is the view's own.
QVariant colourOf(tzdetails::CellColour colour) {
    switch (colour) {
    case tzdetails::CellColour::Disabled:
        return QColor(Qt::gray);
    case tzdetails::CellColour::Red:
        return QColor(Qt::red);
    case tzdetails::CellColour::Orange:
        return kOrange;
    case tzdetails::CellColour::Clear:
        return QColor(Qt::transparent);
    case tzdetails::CellColour::Label:
        break;
    }
    return {};
}

// The colour for the foreground role, or its name for the cell-colour role.
QVariant colourRole(tzdetails::CellColour colour, int role) {
    return role == TimeZoneTableModel::CellColourRole ? QVariant(static_cast<int>(colour)) : colourOf(colour);
}

// A dark window: its text is lighter than its background.
bool isDark(const QWidget& widget) {
    return widget.palette().color(QPalette::WindowText).lightness() >
           widget.palette().color(QPalette::Window).lightness();
}

// The colour of a details style in the light or dark appearance; invalid for no colour of its own.
QColor styleColour(const QString& style, bool dark) {
    if (style == tzdetails::kBlack)
        return dark ? QColor(255, 255, 255, 217) : QColor(Qt::black);
    if (style == tzdetails::kDark)
        return dark ? QColor(255, 255, 255, 140) : QColor(Qt::darkGray);
    if (style == tzdetails::kMedium || style == tzdetails::kNonDate)
        return dark ? QColor(255, 255, 255, 64) : QColor(Qt::gray);
    if (style == tzdetails::kLight)
        return dark ? QColor(255, 255, 255, 25) : QColor(Qt::lightGray);
    if (style == tzdetails::kWarning)
        return dark ? kOrange : QColor(204, 119, 0);
    if (style == tzdetails::kError)
        return dark ? QColor(255, 69, 58) : QColor(204, 0, 0);
    return {};
}

QString span(const QString& content, const QColor& colour) {
    const QString escaped = content.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
    if (!colour.isValid()) {
        return escaped;
    }
    return QStringLiteral("<span style='color:%1'>%2</span>").arg(colour.name(QColor::HexArgb), escaped);
}

// The pieces as rich text: each in its style's colour, a value's light prefix and its invisible tail apart, the
// margin lines almost without height.
QString htmlOf(const std::vector<tzdetails::Piece>& pieces, bool dark) {
    QString html = QStringLiteral("<div style='font-family:monospace; font-size:11pt'>");
    for (const tzdetails::Piece& piece : pieces) {
        if (piece.kind == tzdetails::Piece::Kind::Spacer) {
            html += QStringLiteral("<div style='font-size:2pt'>&nbsp;</div>");
            continue;
        }
        const QColor colour = styleColour(piece.style, dark);
        QString text = piece.text;
        if (piece.kind == tzdetails::Piece::Kind::Value && piece.lightPrefix > 0) {
            html += span(text.left(piece.lightPrefix), styleColour(tzdetails::kLight, dark));
            text = text.mid(piece.lightPrefix);
        }
        if (piece.kind == tzdetails::Piece::Kind::Value && piece.clearFrom >= 0) {
            html += span(text.left(piece.clearFrom), colour) + span(text.mid(piece.clearFrom), QColor(Qt::transparent));
            continue;
        }
        html += span(text, colour);
    }
    return html + QStringLiteral("</div>");
}

}   // namespace

// --- Table -----------------------------------------------------------------------------------------------------------

TimeZoneTableModel::TimeZoneTableModel(TimeZoneSheetModel& sheet, TimeZoneSheetPeers& peers,
                                       const ThumbsController& thumbs, QObject* parent)
    : QAbstractTableModel(parent), m_sheet(sheet), m_peers(peers) {
    // The item's cached thumbnail; an item without one is built by the thumbnail service for the rows shown.
    m_thumbProvider = [&thumbs](const MySinglePic& pic) {
        QImage image = mediaItem::thumbs(pic).spThumb();
        if (image.isNull() || thumbs.isUnsupportedThumb(image)) {
            return QImage();
        }
        return image;
    };
}

int TimeZoneTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_sheet.rows().size());
}

int TimeZoneTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TimeZoneTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case Before:
        return text("tzc_ui_column_before");
    case After:
        return text("tzc_ui_column_after");
    case System:
        return text("tzc_ui_column_system");
    default:
        return QString();
    }
}

QVariant TimeZoneTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const size_t row = static_cast<size_t>(index.row());
    const TimeZoneTableRow& tableRow = m_sheet.rows()[row];
    if (!tableRow.pic) {
        return {};
    }
    if (index.column() == Thumb) {
        if (role == Qt::DecorationRole) {
            auto it = m_thumbs.find(tableRow.pic);
            if (it == m_thumbs.end()) {
                const QImage image = m_thumbProvider ? m_thumbProvider(*tableRow.pic) : QImage();
                if (image.isNull()) {
                    if (m_missingThumb) {
                        m_missingThumb();
                    }
                    return {};
                }
                it = m_thumbs.insert(tableRow.pic, image);
            }
            return it->scaledToHeight(m_thumbHeight, Qt::SmoothTransformation);
        }
        if (role == Qt::ToolTipRole) {
            return toolTip(*tableRow.pic, Thumb);
        }
        return {};
    }
    if (role == Qt::ToolTipRole) {
        return index.column() == Before || index.column() == After ? QVariant(toolTip(*tableRow.pic, index.column()))
                                                                   : QVariant();
    }
    const TimeZoneRowDates& dates = const_cast<TimeZoneSheetModel&>(m_sheet).datesForRow(row);
    const platform::TimeZone system = platform::TimeZone::system();
    switch (index.column()) {
    case Change:
        if (role == Qt::DisplayRole) {
            return QStringLiteral("•");
        }
        if (role == Qt::ForegroundRole || role == CellColourRole) {
            const auto& target = m_sheet.targetTimeZones();
            const auto& source = m_sheet.sourceTimeZones();
            return colourRole(
                tzdetails::changeColour(dates.setAndNotDefault, target ? target->defaultName() : QString(),
                                        source ? source->defaultName() : QString()),
                role);
        }
        if (role == Qt::TextAlignmentRole) {
            return Qt::AlignCenter;
        }
        return {};
    case Before:
        if (role == Qt::DisplayRole) {
            // The item's date as read, in its source zone under the sheet's working maps: the camera's clock.
            const platform::OptionalDate date = dates.dateInSource;
            if (!date) {
                return QString();
            }
            auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(*tableRow.pic));
            const std::optional<platform::TimeZone> zone =
                folder ? folder->sourceTimeZoneForPic(*tableRow.pic, &m_sheet.zoneProvider()) : std::nullopt;
            return tzdetails::beforeText(m_peers.dateText(*date, zone.value_or(system)), dates, QLocale());
        }
        if (role == Qt::ForegroundRole || role == CellColourRole) {
            const MySinglePic* partner = mediaItem::bundleDependentImage(*tableRow.pic);
            return colourRole(tzdetails::beforeColour(dates, partner && mediaItem::isMovie(*partner)), role);
        }
        return {};
    case After:
        if (role == Qt::DisplayRole) {
            return dates.dateStringTarget;
        }
        if (role == Qt::ForegroundRole || role == CellColourRole) {
            return colourRole(tzdetails::afterColour(dates), role);
        }
        return {};
    case System:
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        if (role == CellColourRole) {
            return static_cast<int>(tzdetails::CellColour::Label);
        }
        if (role == Qt::DisplayRole) {
            if (dates.dateSystemNew) {
                return m_peers.dateText(*dates.dateSystemNew, system);
            }
            return dates.dateStringSystem;
        }
        return {};
    default:
        return {};
    }
}

QString TimeZoneTableModel::toolTip(const MySinglePic& pic, int column) const {
    if (column == Thumb) {
        const QString name = mediaItem::displayStrings(pic).spNameComplete();
        const MediaFolder* own = mediaItem::spSingleRealFolder(pic);
        return compoundFolderOf(m_sheet.targetFolder()) && own ? QStringLiteral("%1/\n%2").arg(own->sfFolder(), name)
                                                               : name;
    }
    const auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(pic));
    if (!folder) {
        return {};
    }
    const std::optional<platform::TimeZone> source = folder->sourceTimeZoneForPic(pic, &m_sheet.zoneProvider());
    const std::optional<platform::TimeZone> zone =
        column == Before ? source : folder->targetTimeZoneForPic(pic, &m_sheet.zoneProvider(), source);
    if (!zone) {
        return {};
    }
    return m_zoneName ? m_zoneName(zone->name()) : zone->name();
}

void TimeZoneTableModel::reload() {
    beginResetModel();
    endResetModel();
}

void TimeZoneTableModel::thumbArrived(int row) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    m_thumbs.remove(m_sheet.rows()[static_cast<size_t>(row)].pic);
    Q_EMIT dataChanged(index(row, Thumb), index(row, Thumb), {Qt::DecorationRole});
}

// --- Cells, table view and slider -------------------------------------------------------------------------------------

void TimeZoneCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant name = index.data(TimeZoneTableModel::CellColourRole);
    if (!(option->state & QStyle::State_Selected) || !name.isValid()) {
        return;
    }
    // The cell's own colour (its foreground, else the view's text colour) recoloured for the highlight.
    const tzdetails::SelectedTextColour selected = tzdetails::selectedTextColour(
        static_cast<tzdetails::CellColour>(name.toInt()), option->palette.color(QPalette::Text));
    const QColor colour = selected.colour.isValid() ? selected.colour : option->palette.color(QPalette::Text);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        option->palette.setColor(group, QPalette::HighlightedText, colour);
    }
}

QStyleOptionViewItem TimeZoneCellDelegate::cellOption(const QStyleOptionViewItem& viewOption,
                                                      const QModelIndex& index) const {
    QStyleOptionViewItem option = viewOption;
    initStyleOption(&option, index);
    return option;
}

bool TimeZoneCellDelegate::drawsShadow(const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QVariant name = index.data(TimeZoneTableModel::CellColourRole);
    return (option.state & QStyle::State_Selected) && name.isValid() &&
           tzdetails::selectedTextColour(static_cast<tzdetails::CellColour>(name.toInt()), {}).shadow;
}

void TimeZoneCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (!drawsShadow(option, index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The highlight first, then the text over its shadow: black at half alpha, one point right and down.
    QStyleOptionViewItem cell = cellOption(option, index);
    const QString content = cell.text;
    cell.text.clear();
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    cell.text = content;
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area =
        style->subElementRect(QStyle::SE_ItemViewItemText, &cell, widget).adjusted(margin, 0, -margin, 0);
    const QString shown = cell.fontMetrics.elidedText(content, cell.textElideMode, area.width());
    painter->save();
    painter->setFont(cell.font);
    painter->setPen(QColor(0, 0, 0, 128));
    painter->drawText(area.translated(1, 1), static_cast<int>(cell.displayAlignment), shown);
    painter->setPen(cell.palette.color(QPalette::Active, QPalette::HighlightedText));
    painter->drawText(area, static_cast<int>(cell.displayAlignment), shown);
    painter->restore();
}

void TimeZoneTableView::mousePressEvent(QMouseEvent* event) {
    if (m_livePreviewRunning && m_livePreviewRunning()) {
        if (indexAt(event->position().toPoint()).isValid()) {
            Q_EMIT contextMenuRequested(event->position().toPoint());
        }
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TimeZoneTableView::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = viewport()->mapFrom(this, event->pos());
    if (indexAt(at).isValid()) {
        Q_EMIT contextMenuRequested(at);
    }
    event->accept();
}

TimeZoneScalingSlider::TimeZoneScalingSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) { setEnabled(false); }

void TimeZoneScalingSlider::paintEvent(QPaintEvent* event) {
    if (isEnabled()) {
        QSlider::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const QRectF bar(groove.x(), groove.center().y() - 1.0, groove.width(), 2.0);
    const tzmenus::DisabledSliderLook look =
        tzmenus::disabledSliderLook(bar, handle, width(), value(), minimum(), maximum(), devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = palette().color(QPalette::WindowText).lightness() > palette().color(QPalette::Window).lightness();
    QColor line = dark ? QColor(Qt::white) : QColor(Qt::black);
    line.setAlphaF(0.3f);
    painter.fillRect(look.filledBar, line);
    line.setAlphaF(0.2f);
    painter.fillRect(look.restBar, line);
    const QColor knob = QColor::fromRgbF(0.6f, 0.6f, 0.6f);
    painter.setPen(knob);
    painter.setBrush(knob);
    painter.drawEllipse(look.knob);
}

SliderHoverHolder::SliderHoverHolder(QSlider* slider, QWidget* parent) : QWidget(parent), m_slider(slider) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slider);
}

void SliderHoverHolder::enterEvent(QEnterEvent* event) {
    m_slider->setEnabled(true);
    QWidget::enterEvent(event);
}

void SliderHoverHolder::leaveEvent(QEvent* event) {
    if (!m_slider->isSliderDown()) {
        m_slider->setEnabled(false);
    }
    QWidget::leaveEvent(event);
}

void TimeZoneTableModel::setThumbHeight(int height) {
    m_thumbHeight = height;
    if (rowCount() > 0) {
        Q_EMIT dataChanged(index(0, Thumb), index(rowCount() - 1, Thumb), {Qt::DecorationRole});
    }
}

// --- Dialog ----------------------------------------------------------------------------------------------------------

TimeZoneSheetDialog::TimeZoneSheetDialog(TimeZoneSheetModel& sheet, TimeZoneSheetPeers& peers, MyHelpController& help,
                                         ThumbsController& thumbs, bool fullScreen, QWidget* parent)
    : QDialog(parent), m_sheet(sheet), m_peers(peers), m_help(help), m_thumbs(thumbs),
      m_tableModel(new TimeZoneTableModel(sheet, peers, thumbs, this)), m_table(new TimeZoneTableView(this)),
      m_details(new QTextBrowser(this)), m_detailsImage(new QLabel(this)), m_folderNamePrefix(new QLabel(this)),
      m_folderName(new QLabel(this)), m_search(new QComboBox(this)), m_sizeSlider(new TimeZoneScalingSlider(this)),
      m_ok(new QPushButton(text("tzc_ui_ok"), this)), m_cancel(new QPushButton(text("tzc_ui_cancel"), this)),
      m_helpButton(new QToolButton(this)), m_livePreviewTimer(new QTimer(this)), m_fullScreen(fullScreen),
      m_thumbTimer(new QTimer(this)) {
    m_modifiers = [] { return QGuiApplication::queryKeyboardModifiers(); };
    setObjectName(QStringLiteral("timeZoneSheet"));
    setWindowTitle(text("tzc_ui_title"));
    auto* outer = new QVBoxLayout(this);
    auto* nameLine = new QHBoxLayout;
    m_folderNamePrefix->setObjectName(QStringLiteral("folderNamePrefix"));
    m_folderName->setObjectName(QStringLiteral("folderName"));
    nameLine->addWidget(m_folderNamePrefix);
    nameLine->addWidget(m_folderName, 1);
    outer->addLayout(nameLine);

    // Zone pop-ups: the folder's on the first line with the hint and the generic names of their zones under them,
    // the selection's on the last line.
    auto* zones = new QGridLayout;
    const char* labels[4] = {"tzc_ui_sourceFolder", "tzc_ui_targetFolder", "tzc_ui_sourceSelection",
                             "tzc_ui_targetSelection"};
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QPushButton(this);
        m_buttons[i]->setMinimumWidth(220);
        m_searchButtons[i] = new QToolButton(this);
        m_searchButtons[i]->setText(QStringLiteral("⌕"));
        m_searchButtons[i]->setToolTip(text("tzc_ui_searchCity"));
        const Selector selector = kSelectors[i];
        connect(m_searchButtons[i], &QToolButton::clicked, this, [this, selector] { showTextSearch(selector); });
        const int row = i / 2 * 2;
        const int column = (i % 2) * 3;
        zones->addWidget(new QLabel(text(labels[i]), this), row, column);
        zones->addWidget(m_buttons[i], row, column + 1);
        zones->addWidget(m_searchButtons[i], row, column + 2);
    }
    for (int i = 0; i < 2; ++i) {
        m_folderDefaults[i] = new QLabel(this);
        m_folderDefaults[i]->setObjectName(QStringLiteral("folderDefault%1").arg(i + 1));
        m_zoneLocNames[i] = new QLabel(this);
        m_zoneLocNames[i]->setObjectName(i == 0 ? QStringLiteral("sourceZoneLocNameFolder")
                                                : QStringLiteral("targetZoneLocNameFolder"));
        for (QLabel* label : {m_folderDefaults[i], m_zoneLocNames[i]}) {
            QFont small = label->font();
            small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1.5));
            label->setFont(small);
            label->setForegroundRole(QPalette::PlaceholderText);
        }
        zones->addWidget(m_folderDefaults[i], 1, i * 3);
        zones->addWidget(m_zoneLocNames[i], 1, i * 3 + 1);
    }
    outer->addLayout(zones);

    // The city search field stands in a pop-up's place while a search is open.
    m_search->setEditable(true);
    m_search->setInsertPolicy(QComboBox::NoInsert);
    // The search completes the typed text itself; the combo box's own completer would take the selection of the
    // completed part away, so that the next letters land after it.
    m_search->setCompleter(nullptr);
    // The keyboard's keys reach the combo box, which hands them to its field directly: both are watched.
    m_search->installEventFilter(this);
    m_search->lineEdit()->installEventFilter(this);
    m_search->setVisible(false);
    m_search->setObjectName(QStringLiteral("tzSearchComboBox"));
    connect(m_search->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& typed) {
        if (m_searchUpdating) {
            return;
        }
        m_searchUpdating = true;
        const TimeZoneCitySearch::FieldState state = m_citySearch.textDidChange(typed);
        m_search->clear();
        for (int i = 0; i < m_citySearch.rowCount(); ++i) {
            const auto row = m_citySearch.row(i);
            m_search->addItem(row.placeholderKey.isEmpty() ? row.text() : platform::localized(row.placeholderKey));
        }
        m_search->lineEdit()->setText(state.text);
        if (state.selectionStart >= 0) {
            m_search->lineEdit()->setSelection(state.selectionStart,
                                               static_cast<int>(state.text.size()) - state.selectionStart);
        }
        m_searchUpdating = false;
    });
    connect(m_search, &QComboBox::activated, this, [this](int) { closeTextSearch(true); });

    m_table->setModel(m_tableModel);
    m_table->setItemDelegate(new TimeZoneCellDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setShowGrid(false);
    m_table->setWordWrap(false);
    m_table->setMouseTracking(true);
    m_table->viewport()->installEventFilter(this);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setLivePreviewQuery([this] { return m_livePreviewRunning; });
    connect(m_table, &TimeZoneTableView::contextMenuRequested, this, [this](const QPoint& at) { openContextMenu(at); });
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { tableViewBoundsDidChange(); });
    m_tableModel->setMissingThumbHandler([this] {
        m_rowThumbs.setIgnoredThumbsCount(1);
        checkForIgnoredThumbs();
    });
    m_thumbTimer->setSingleShot(true);
    m_thumbTimer->setInterval(100);
    connect(m_thumbTimer, &QTimer::timeout, this, [this] { runThumbs(); });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        std::set<size_t> rows;
        for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
            rows.insert(static_cast<size_t>(index.row()));
        }
        m_help.closeHelpPopover();
        m_sheet.setSelectedRows(rows);
        updateButtonTitles();
        showDetails(std::nullopt);
        checkForIgnoredThumbs();
    });

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_table);
    auto* detailsArea = new QWidget(split);
    auto* detailsLayout = new QHBoxLayout(detailsArea);
    detailsLayout->setContentsMargins(0, 0, 0, 0);
    m_detailsImage->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    detailsLayout->addWidget(m_detailsImage);
    detailsLayout->addWidget(m_details, 1);
    // The details never take the keyboard focus (their text can still be selected with the mouse); a new appearance
    // reaching them is announced, and the sheet builds them again in its colours.
    m_details->setFocusPolicy(Qt::NoFocus);
    m_details->installEventFilter(this);
    m_appearanceObserver =
        platform::NotificationCenter::main().observe(notifications::kTzcViewDidChangeEffectiveAppearance,
                                                     [this](const platform::Notification&) { colorsDidChange(); });
    m_colorsObserver = platform::NotificationCenter::main().observe(
        notifications::kPrefsChangedColors, [this](const platform::Notification&) { colorsDidChange(); });
    split->addWidget(detailsArea);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    outer->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    m_sizeSlider->setRange(0, tzmenus::kMaxSizeMode);
    m_sizeSlider->setMaximumWidth(120);
    connect(m_sizeSlider, &QSlider::valueChanged, this, [this](int value) {
        if (value != m_sizeMode) {
            setSizeMode(value);
        }
    });
    bottom->addWidget(new SliderHoverHolder(m_sizeSlider, this));
    m_helpButton->setObjectName(QStringLiteral("tzcHelpButton"));
    m_helpButton->setText(QStringLiteral("?"));
    m_ok->setObjectName(QStringLiteral("sheetOkButton"));
    m_cancel->setObjectName(QStringLiteral("sheetCancelButton"));
    connect(m_helpButton, &QToolButton::clicked, this, [this] { showHelpPopover(); });
    bottom->addWidget(m_helpButton);
    bottom->addStretch(1);
    bottom->addWidget(m_cancel);
    bottom->addWidget(m_ok);
    outer->addLayout(bottom);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The live preview under the cursor while a qualifying combination of modifier keys is held.
    // Modifier keys reach the sheet only while no child takes them: the held keys are also read every 0.5 s.
    m_livePreviewTimer->setInterval(500);
    connect(m_livePreviewTimer, &QTimer::timeout, this, [this] { checkLivePreview(); });
    m_livePreviewTimer->start();

    m_displayPaths = tzmenus::localizeTimeZoneNames(
        tzmenus::knownZoneIdentifiers(), preferEnglish(),
        preferEnglish() ? tzmenus::ZoneResources::builtIn().placesEn : tzmenus::ZoneResources::builtIn().placesDe,
        platform::TimeZone::system().name());
    m_tableModel->setZoneDisplayName(
        [this](const QString& identifier) { return m_displayPaths.value(identifier, identifier); });
    buildZoneMenus();
    m_citySearch.setCities(TimeZoneCitySearch::buildCityTable(
        tzmenus::ZoneResources::builtIn(), tzmenus::knownZoneIdentifiers(), m_displayPaths, preferEnglish()));
    useStandardSize();
    reload();
}

TimeZoneSheetDialog::~TimeZoneSheetDialog() = default;

QPushButton* TimeZoneSheetDialog::zoneButton(Selector selector) const { return m_buttons[indexOf(selector)]; }

void TimeZoneSheetDialog::buildZoneMenus() {
    for (int i = 0; i < 4; ++i) {
        m_buttons[i]->setMenu(newZoneMenu(kSelectors[i]));
    }
}

QMenu* TimeZoneSheetDialog::newZoneMenu(Selector selector) {
    static const tzmenus::MenuNode* cachedTree = nullptr;
    static tzmenus::MenuNode tree;
    static bool treeEnglish = false;
    if (!cachedTree || treeEnglish != preferEnglish()) {
        QMap<QString, QString> generic;
        for (auto it = m_displayPaths.begin(); it != m_displayPaths.end(); ++it) {
            generic.insert(it.key(), tzmenus::genericZoneName(it.key(), preferEnglish()));
        }
        tree = tzmenus::zoneMenuTree(m_displayPaths, generic);
        treeEnglish = preferEnglish();
        cachedTree = &tree;
    }
    auto* menu = new QMenu(this);
    const auto add = [this, selector](QMenu* into, const QString& title, const QString& value) {
        QAction* action = into->addAction(title);
        connect(action, &QAction::triggered, this, [this, value, selector] { chooseZone(value, selector); });
        return action;
    };
    add(menu, text("tzc_ui_defaultTZName"), QStringLiteral("_SYSTEM"));
    const QString systemId = platform::TimeZone::system().name();
    QAction* fixed =
        add(menu, text("tzc_ui_defaultTZNameFixed").arg(m_displayPaths.value(systemId, systemId)), systemId);
    // The entry always names the system zone of the moment the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, fixed] {
        const QString id = platform::TimeZone::system().name();
        fixed->setText(text("tzc_ui_defaultTZNameFixed").arg(m_displayPaths.value(id, id)));
    });
    if (selector == Selector::TargetFolder) {
        add(menu, text("tzc_ui_unchangedLeft"), QStringLiteral("_UNCHANGED_LEFT_FOLDER"));
    } else if (selector == Selector::SourceSelection || selector == Selector::TargetSelection) {
        add(menu, text("tzc_ui_unchangedUp"), QStringLiteral("_UNCHANGED"));
        if (selector == Selector::TargetSelection) {
            add(menu, text("tzc_ui_unchangedLeft"), QStringLiteral("_UNCHANGED_LEFT"));
        }
    }
    menu->addSeparator();
    std::function<void(QMenu*, const tzmenus::MenuNode&)> fill = [&](QMenu* into, const tzmenus::MenuNode& node) {
        for (const tzmenus::MenuNode& child : node.children) {
            if (child.isSubmenu()) {
                fill(into->addMenu(child.title), child);
            } else {
                add(into, child.title + child.detail, child.identifier);
            }
        }
    };
    fill(menu, *cachedTree);
    return menu;
}

void TimeZoneSheetDialog::chooseZone(const QString& value, Selector selector) {
    m_sheet.completeSelectZone(value, selector);
    updateButtonTitles();
    showDetails(std::nullopt);
}

void TimeZoneSheetDialog::updateButtonTitles() {
    const auto title = [this](const QString& name) -> QString {
        if (name.isEmpty() || name == QStringLiteral("_SYSTEM")) {
            return text("tzc_ui_defaultTZName");
        }
        if (name == QStringLiteral("_MULTIPLE")) {
            return text("tzc_ui_defaultTZNameMulti");
        }
        if (name == QStringLiteral("_UNCHANGED_LEFT_FOLDER") || name == QStringLiteral("_UNCHANGED_LEFT")) {
            return text("tzc_ui_unchangedLeft");
        }
        if (name == QStringLiteral("_UNCHANGED")) {
            return text("tzc_ui_unchangedUp");
        }
        return m_displayPaths.value(name, name);
    };
    const auto& source = m_sheet.sourceTimeZones();
    const auto& target = m_sheet.targetTimeZones();
    m_buttons[0]->setText(title(source ? source->defaultName() : QString()));
    m_buttons[1]->setText(title(target ? target->defaultName() : QString()));
    m_zoneLocNames[0]->setText(m_sheet.folderZoneLocName(false));
    m_zoneLocNames[1]->setText(m_sheet.folderZoneLocName(true));
    const bool selection = !m_sheet.selectedRows().empty();
    m_buttons[2]->setEnabled(selection);
    m_buttons[3]->setEnabled(selection);
    m_searchButtons[2]->setEnabled(selection);
    m_searchButtons[3]->setEnabled(selection);
    m_buttons[2]->setText(selection ? title(m_sheet.tempSourceZoneNameForSelection()) : text("tzc_ui_unchangedUp"));
    m_buttons[3]->setText(selection ? title(m_sheet.tempTargetZoneNameForSelection()) : text("tzc_ui_unchangedUp"));
}

void TimeZoneSheetDialog::reload() {
    m_currentSingleDetailsIndex = -2;
    if (m_sheet.isOpen()) {
        const TimeZoneSheetModel::FolderTexts texts = m_sheet.folderTexts();
        m_folderNamePrefix->setText(texts.prefix);
        m_folderName->setText(texts.name);
        m_folderDefaults[0]->setText(texts.defaultHint);
        m_folderDefaults[1]->setText(texts.defaultHint);
    }
    m_tableModel->reload();
    updateButtonTitles();
    showDetails(std::nullopt);
}

void TimeZoneSheetDialog::setSizeMode(int mode) {
    adaptUI(mode);
    platform::UserDefaults::standard().setValue(tzmenus::sizeModeKey(m_fullScreen), mode);
}

void TimeZoneSheetDialog::useStandardSize() {
    const platform::UserDefaults& defaults = platform::UserDefaults::standard();
    resize(tzmenus::standardSheetSize(defaults.stringForKey(tzmenus::sheetSizeKey(true)),
                                      defaults.stringForKey(tzmenus::sheetSizeKey(false)), m_fullScreen,
                                      minimumSizeHint(), QSize(1000, 640)));
    adaptUI(tzmenus::storedSizeMode(static_cast<int>(defaults.integerForKey(tzmenus::sizeModeKey(m_fullScreen)))));
}

void TimeZoneSheetDialog::adaptUI(int mode) {
    m_sizeMode = mode;
    const bool twoLines = false;
    m_table->verticalHeader()->setDefaultSectionSize(tzmenus::rowHeight(mode, twoLines));
    m_tableModel->setThumbHeight(mode + 25);
    m_detailsImage->setFixedWidth(tzmenus::detailThumbSize(mode));
    {
        const QSignalBlocker blocker(m_sizeSlider);
        m_sizeSlider->setValue(mode);
    }
    updateColumnsWidths();
    showDetails(m_livePreviewRow);
}

bool TimeZoneSheetDialog::validateMenuItem(const QString& action, int tag) const {
    const std::optional<CommandId> command = commandNamed(action);
    if (command == CommandId::ArrangeTableView) {
        return m_sheet.canArrangeTableView(tag);
    }
    if (command == CommandId::IncreaseSize) {
        return tzmenus::increasedSizeMode(m_sizeMode).has_value();
    }
    if (command == CommandId::DecreaseSize) {
        return tzmenus::decreasedSizeMode(m_sizeMode).has_value();
    }
    return true;   // the application's thumbnail commands among them: they act while the sheet is in front
}

void TimeZoneSheetDialog::increaseSize() {
    if (const std::optional<int> mode = tzmenus::increasedSizeMode(m_sizeMode)) {
        setSizeMode(*mode);
    }
}

void TimeZoneSheetDialog::decreaseSize() {
    if (const std::optional<int> mode = tzmenus::decreasedSizeMode(m_sizeMode)) {
        setSizeMode(*mode);
    }
}

void TimeZoneSheetDialog::updateColumnsWidths() {
    const std::array<int, 5> widths = tzmenus::columnWidths(m_table->width(), true, m_sizeMode);
    for (int i = 0; i < 5; ++i) {
        m_table->setColumnWidth(i, widths[i]);
    }
}

void TimeZoneSheetDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    updateColumnsWidths();
    // The size the user gives the open sheet is the one it opens at next time in this screen mode.
    if (isVisible()) {
        platform::UserDefaults::standard().setValue(tzmenus::sheetSizeKey(m_fullScreen),
                                                    tzmenus::sheetSizeString(size()));
    }
}

void TimeZoneSheetDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control || event->key() == Qt::Key_Meta ||
        event->key() == Qt::Key_Alt) {
        checkLivePreview();
    }
    // Escape closes the help popover rather than the sheet.
    if (event->key() == Qt::Key_Escape && m_isHelpShown) {
        m_help.closeHelpPopover();
        return;
    }
    // Escape that reaches the sheet while a search is open: as in the search field itself.
    if (event->key() == Qt::Key_Escape && m_searchTarget) {
        escapeInSearch();
        return;
    }
    // The size commands: the application's menu is out of reach while the sheet is up, so their keys act here.
    if (event->matches(QKeySequence::ZoomIn) ||
        (event->key() == Qt::Key_Equal && event->modifiers() == Qt::ControlModifier)) {
        increaseSize();
        return;
    }
    if (event->matches(QKeySequence::ZoomOut)) {
        decreaseSize();
        return;
    }
    if (event->matches(QKeySequence::Undo)) {
        m_sheet.undoManager().undo();
        reload();
        return;
    }
    if (event->matches(QKeySequence::Redo)) {
        m_sheet.undoManager().redo();
        reload();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TimeZoneSheetDialog::noteEscapeDown() {
    if (m_searchTarget && !m_escapeNoted) {
        m_escapeClosesSearch = m_search->lineEdit()->text().isEmpty();
        m_escapeNoted = true;
    }
}

void TimeZoneSheetDialog::escapeInSearch() {
    noteEscapeDown();
    m_escapeNoted = false;
    if (m_escapeClosesSearch) {
        closeTextSearch(false);
    } else {
        m_search->lineEdit()->clear();
        m_citySearch.reset();
    }
}

void TimeZoneSheetDialog::showTextSearch(Selector selector) {
    if (m_searchTarget) {
        closeTextSearch(true);
        return;
    }
    m_searchTarget = selector;
    QPushButton* button = zoneButton(selector);
    m_search->setParent(button->parentWidget());
    m_search->setGeometry(button->geometry());
    button->setVisible(false);
    m_search->setVisible(true);
    m_search->raise();
    m_search->clear();
    m_search->addItem(text("tzc_ui_textSearchDefault"));
    m_search->lineEdit()->clear();
    m_ok->setEnabled(false);
    m_cancel->setEnabled(false);
    m_search->setFocus();
}

void TimeZoneSheetDialog::closeTextSearch(bool apply) {
    if (!m_searchTarget) {
        return;
    }
    const Selector selector = *m_searchTarget;
    m_searchTarget.reset();
    const QString result = m_search->lineEdit()->text();
    m_search->setVisible(false);
    zoneButton(selector)->setVisible(true);
    m_ok->setEnabled(true);
    m_cancel->setEnabled(true);
    m_citySearch.reset();
    if (apply && !result.isEmpty()) {
        if (const std::optional<QString> zone = m_citySearch.zoneFromResultString(result)) {
            chooseZone(*zone, selector);
        }
    }
    m_table->setFocus();
}

void TimeZoneSheetDialog::showDetails(std::optional<int> row) {
    const std::set<size_t>& selected = m_sheet.selectedRows();
    std::optional<size_t> shown;
    if (row && *row >= 0) {
        shown = static_cast<size_t>(*row);
    } else if (!m_livePreviewRow && selected.size() == 1) {
        shown = *selected.begin();
    }
    if (!shown || *shown >= m_sheet.rows().size() || !m_sheet.rows()[*shown].pic) {
        const auto count = static_cast<int>(selected.size());
        const QString multi = text("tzc_ui_infoTextMulti").arg(QString::number(count));
        const int type = static_cast<int>(platform::UserDefaults::standard().integerForKey(QStringLiteral("UCLPType")));
        m_details->setHtml(htmlOf(tzdetails::summary(count, m_livePreviewRow.has_value(), multi, type), isDark(*this)));
        m_detailsImage->setPixmap(QPixmap());
        m_detailsImage->setToolTip(QString());
        m_currentSingleDetailsIndex = -2;
        return;
    }
    if (m_currentSingleDetailsIndex == static_cast<int>(*shown)) {
        return;   // the text already shows this row
    }
    m_currentSingleDetailsIndex = static_cast<int>(*shown);
    const TimeZoneTableRow& tableRow = m_sheet.rows()[*shown];
    const TimeZoneRowDates& dates = m_sheet.datesForRow(*shown);
    MySinglePic& pic = *tableRow.pic;
    auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(pic));
    const platform::TimeZone zone = (folder ? folder->sourceTimeZoneForPic(pic, &m_sheet.zoneProvider()) : std::nullopt)
                                        .value_or(platform::TimeZone::system());
    tzdetails::Formatters format;
    format.date = [this, zone](platform::Date date) { return m_peers.dateText(date, zone); };
    format.dateOnly = [this, zone](platform::Date date) { return m_peers.dateText(date, zone).section(u' ', 0, 0); };
    const MySinglePic* partner = mediaItem::bundleDependentImage(pic);
    const tzdetails::ItemFacts item = tzdetails::factsOf(
        pic, zone, dates.dateInSource, dates.diffEXOFInvalid, dates.diffMDTAInvalid, dates.diffEXXOFF != 0.0,
        dates.diffMDTA != 0.0, partner ? std::nullopt : std::optional<bool>(dates.diffGPS != 0.0));
    std::optional<tzdetails::ItemFacts> partnerFacts;
    if (partner) {
        partnerFacts =
            tzdetails::factsOf(*partner, zone, dates.dateInSourceDep, dates.diffEXOFInvalidDep,
                               dates.diffMDTAInvalidDep, dates.diffEXXOFF != 0.0, dates.diffMDTA != 0.0, std::nullopt);
    }
    m_details->setHtml(
        htmlOf(tzdetails::itemDetails(item, partnerFacts, tzdetails::warningsOf(dates), format), isDark(*this)));
    m_detailsImage->setToolTip(mediaItem::spName(pic));
    const QImage image =
        m_tableModel->data(m_tableModel->index(static_cast<int>(*shown), TimeZoneTableModel::Thumb), Qt::DecorationRole)
            .value<QImage>();
    const int side = tzmenus::detailThumbSize(m_sizeMode);
    m_detailsImage->setPixmap(image.isNull() ? QPixmap()
                                             : QPixmap::fromImage(image.scaled(side, side, Qt::KeepAspectRatio)));
    if (image.isNull()) {
        m_currentSingleDetailsIndex = -2;   // rebuilt when the thumbnail arrives
    }
}

void TimeZoneSheetDialog::checkLivePreview() {
    const Qt::KeyboardModifiers held = m_modifiers();
    const tzlivepreview::Modifiers modifiers = thumbtablesheet::livePreviewModifiers(held);
    const int type = static_cast<int>(platform::UserDefaults::standard().integerForKey(QStringLiteral("UCLPType")));
    if (!tzlivepreview::shouldEnableFor(modifiers, type)) {
        endLivePreview();
        return;
    }
    if (!m_livePreviewRunning) {
        m_help.closeHelpPopover();
    }
    m_livePreviewRunning = true;
    updateLivePreviewRow();
}

void TimeZoneSheetDialog::updateLivePreviewRow() {
    if (!m_livePreviewRunning) {
        return;
    }
    platform::NotificationCenter::main().post(notifications::kMovedTZCLivePreviewTo);
    const QPoint at = m_table->viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex under = m_table->viewport()->rect().contains(at) ? m_table->indexAt(at) : QModelIndex();
    const std::optional<int> row = under.isValid() ? std::optional(under.row()) : std::optional(-1);
    if (row == m_livePreviewRow) {
        return;
    }
    m_livePreviewRow = row;
    // The pop-ups speak of the selection: not while a hovered row stands in for it. The selection's pop-ups name the
    // hovered item's own zones (none over a gap); releasing the keys gives them the selection's titles back.
    for (QPushButton* button : m_buttons) {
        button->setEnabled(*row >= 0);
    }
    const auto cleaned = [](const QString& name) {
        if (name.isNull()) {
            return text("tzc_ui_unchangedUp");
        }
        if (name == QStringLiteral("_SYSTEM")) {
            return text("tzc_ui_defaultTZName");
        }
        if (name == QStringLiteral("_UNCHANGED_LEFT")) {
            return text("tzc_ui_unchangedLeft");
        }
        return TimeZoneSheetModel::cleanComponent(name);
    };
    QString sourceName;
    QString targetName;
    if (*row >= 0 && static_cast<size_t>(*row) < m_sheet.rows().size() &&
        m_sheet.rows()[static_cast<size_t>(*row)].pic) {
        const MySinglePic& pic = *m_sheet.rows()[static_cast<size_t>(*row)].pic;
        if (const auto& map = m_sheet.sourceTimeZones()) {
            sourceName = map->ownNameForPic(pic);
        }
        if (const auto& map = m_sheet.targetTimeZones()) {
            targetName = map->ownNameForPic(pic);
        }
    }
    m_buttons[2]->setText(cleaned(sourceName));
    m_buttons[3]->setText(cleaned(targetName));
    showDetails(m_livePreviewRow);
    checkForIgnoredThumbs();
}

void TimeZoneSheetDialog::endLivePreview() {
    if (!m_livePreviewRunning && !m_livePreviewRow) {
        return;
    }
    m_livePreviewRunning = false;
    m_livePreviewRow.reset();
    for (QPushButton* button : m_buttons) {
        button->setEnabled(true);
    }
    updateButtonTitles();
    showDetails(std::nullopt);
    platform::NotificationCenter::main().post(notifications::kEndedTZCLivePreview);
}

void TimeZoneSheetDialog::keyReleaseEvent(QKeyEvent* event) {
    QDialog::keyReleaseEvent(event);
    checkLivePreview();
}

bool TimeZoneSheetDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_details && event->type() == QEvent::PaletteChange) {
        platform::NotificationCenter::main().post(notifications::kTzcViewDidChangeEffectiveAppearance);
    }
    // Escape in the search: a typed text is emptied; an empty search closes, giving the pop-up, OK and Cancel back, so
    // that the next Escape cancels the sheet. Whether the field was empty is noted when the key is announced (as a
    // shortcut, or by the application's routing of Escape), before anything acts on it.
    const bool inSearch = watched == m_search || watched == m_search->lineEdit();
    if (inSearch && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_searchTarget) {
        if (event->type() == QEvent::ShortcutOverride) {
            noteEscapeDown();
            return false;
        }
        escapeInSearch();
        return true;
    }
    // Return in the search takes the completed city, and only that: the sheet's default button stays unpressed (an
    // editable combo box that inserts nothing does nothing on Return and passes the key on to the sheet).
    if (inSearch && event->type() == QEvent::KeyPress && m_searchTarget) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            closeTextSearch(true);
            return true;
        }
    }
    if (watched == m_table->viewport() && event->type() == QEvent::MouseMove && m_livePreviewRunning) {
        updateLivePreviewRow();
    }
    // The columns share the table's width as it is now (the split and the sheet settle after the sheet's own resize).
    if (watched == m_table->viewport() && event->type() == QEvent::Resize) {
        updateColumnsWidths();
    }
    return QDialog::eventFilter(watched, event);
}

void TimeZoneSheetDialog::colorsDidChange() {
    invalidateDetails();
    showDetails(m_livePreviewRow);
}

void TimeZoneSheetDialog::showHelpPopover() {
    // The time-zone help: Escape belongs to the popover while it is up.
    constexpr int64_t kTimeZoneHelpTag = 3;
    MyHelpController::Requester requester;
    QPointer<TimeZoneSheetDialog> self(this);
    requester.helpPopoverWillShow = [self] {
        if (self) {
            self->m_isHelpShown = true;
        }
    };
    requester.helpPopoverWillClose = [self] {
        if (self) {
            self->m_isHelpShown = false;
        }
    };
    m_help.showHelpPopover(m_helpButton, kTimeZoneHelpTag, std::move(requester));
}

void TimeZoneSheetDialog::tableViewBoundsDidChange() {
    checkForIgnoredThumbs();
    // The row under an unmoved pointer changes when the table scrolls.
    updateLivePreviewRow();
}

QMenu* TimeZoneSheetDialog::openContextMenu(const QPoint& viewportPosition) {
    const QModelIndex index = m_table->indexAt(viewportPosition);
    if (!index.isValid()) {
        return nullptr;
    }
    if (m_contextMenu) {
        m_contextMenu->close();
        m_contextMenu->deleteLater();
    }
    const size_t row = static_cast<size_t>(index.row());
    const TimeZoneSheetModel::ContextMenuState state = m_sheet.prepareContextMenu(row);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("timeZoneTableMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_contextMenu = menu;
    if (state.selectItemsVisible) {
        QAction* select = menu->addAction(text("tzc_ui_selectRow"));
        select->setData(1);
        connect(select, &QAction::triggered, this, [this, row] { m_table->selectRow(static_cast<int>(row)); });
        QAction* add = menu->addAction(text("tzc_ui_addRowToSelection"));
        add->setData(2);
        connect(add, &QAction::triggered, this, [this, row] {
            const QModelIndex first = m_tableModel->index(static_cast<int>(row), 0);
            m_table->selectionModel()->select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        });
        menu->addSeparator();
    }
    if (state.ambiguityItemVisible) {
        QMenu* ambiguity = menu->addMenu(platform::localized(state.ambiguityTitleKey));
        ambiguity->menuAction()->setData(21);
        for (const TimeZoneSheetModel::MenuEntry& entry : m_sheet.ambiguityMenu()) {
            if (entry.isSeparator) {
                ambiguity->addSeparator();
                continue;
            }
            QAction* action = ambiguity->addAction(entry.title);
            if (entry.isHeader) {
                action->setEnabled(false);
                continue;
            }
            action->setCheckable(true);
            action->setChecked(entry.state != TimeZoneSheetModel::CheckState::Off);
            action->setData(static_cast<qlonglong>(entry.tag));
            connect(action, &QAction::triggered, this, [this, tag = entry.tag, checked = entry.state] {
                m_sheet.useAmbiguityAlternative(tag, checked);
                invalidateDetails();
                showDetails(m_livePreviewRow);
            });
        }
        menu->addSeparator();
    }
    for (const int tag : {0, 1}) {
        QAction* sort = menu->addAction(text(tag == 0 ? "tzc_ui_arrangeByBefore" : "tzc_ui_arrangeByAfter"));
        sort->setObjectName(tag == 0 ? QStringLiteral("arrangeByBefore") : QStringLiteral("arrangeByAfter"));
        sort->setEnabled(validateMenuItem(commandName(CommandId::ArrangeTableView), tag));
        connect(sort, &QAction::triggered, this, [this, tag] { arrangeTableView(tag); });
    }
    // The live preview pauses while the menu is open and resumes after it, when the keys are still held.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        m_wasLivePreviewEnabled = m_livePreviewRunning;
        if (m_wasLivePreviewEnabled) {
            m_livePreviewTimer->stop();
        }
    });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        if (!m_wasLivePreviewEnabled) {
            return;
        }
        QTimer::singleShot(0, this, [this] {
            if (!m_wasLivePreviewEnabled) {
                return;
            }
            m_wasLivePreviewEnabled = false;
            m_livePreviewTimer->start();
            checkLivePreview();
        });
    });
    menu->popup(m_table->viewport()->mapToGlobal(viewportPosition));
    return menu;
}

void TimeZoneSheetDialog::scrollTableToCenterRow(int row) {
    const int rows = m_tableModel->rowCount();
    const int height = m_table->verticalHeader()->defaultSectionSize();
    if (row < 0 || rows == 0 || height <= 0) {
        return;
    }
    // The row plus half a page of rows is scrolled into view, which brings the row to the middle.
    const int page = m_table->viewport()->height() / height;
    m_table->scrollTo(m_tableModel->index(std::min(row + page / 2, rows - 1), 0), QAbstractItemView::EnsureVisible);
}

void TimeZoneSheetDialog::arrangeTableView(int tag) {
    m_sheet.arrangeTableView(tag);
    invalidateDetails();
    const std::set<size_t>& selected = m_sheet.selectedRows();
    if (!selected.empty()) {
        m_table->scrollTo(m_tableModel->index(static_cast<int>(*selected.begin()), 0),
                          QAbstractItemView::PositionAtCenter);
    }
    showDetails(m_livePreviewRow);
}

void TimeZoneSheetDialog::countSuppressedThumbs() {
    bool missing = false;
    for (const TimeZoneTableRow& row : m_sheet.rows()) {
        if (row.pic && mediaItem::thumbs(*row.pic).isThumbSuppressed()) {
            missing = true;
            break;
        }
    }
    m_rowThumbs.setIgnoredThumbsCount(missing ? 1 : 0);
}

void TimeZoneSheetDialog::checkForIgnoredThumbs() {
    if (m_rowThumbs.wantsRun() && !m_thumbTimer->isActive()) {
        m_thumbTimer->start();
    }
}

bool TimeZoneSheetDialog::isThumbRunPending() const { return m_thumbTimer->isActive(); }

void TimeZoneSheetDialog::runThumbs() {
    m_thumbTimer->stop();
    const std::vector<TimeZoneTableRow>& rows = m_sheet.rows();
    std::vector<MySinglePic*> pics;
    pics.reserve(rows.size());
    for (const TimeZoneTableRow& row : rows) {
        pics.push_back(row.pic);
    }
    thumbtablesheet::runThumbs(
        m_thumbs, m_rowThumbs, *m_table, pics,
        thumbtablesheet::forcedRows(m_livePreviewRunning, m_livePreviewRow.value_or(-1), m_sheet.selectedRows()),
        m_thumbsFinish);
}

void TimeZoneSheetDialog::ranAutoBGThumb(MySinglePic* pic) {
    const std::vector<TimeZoneTableRow>& rows = m_sheet.rows();
    for (size_t row = 0; pic && row < rows.size(); ++row) {
        if (rows[row].pic != pic) {
            continue;
        }
        m_tableModel->thumbArrived(static_cast<int>(row));
        if (m_sheet.selectedRows().contains(row) || m_livePreviewRow == static_cast<int>(row)) {
            showDetails(m_livePreviewRow);   // details shown without a picture are rebuilt with it
        }
        break;
    }
    countSuppressedThumbs();
    checkForIgnoredThumbs();
}

// --- Controller ------------------------------------------------------------------------------------------------------

// The open sheet as the list that receives the thumbnail service's work.
class TimeZoneSheetThumbs : public AutoThumbsController {
public:
    explicit TimeZoneSheetThumbs(TimeZoneSheetDialog* dialog) : m_dialog(dialog) {}
    void ranAutoBGThumb(MySinglePic* pic) override {
        if (m_dialog) {
            m_dialog->ranAutoBGThumb(pic);
        }
    }
    void checkThumbs() override {
        if (m_dialog) {
            m_dialog->countSuppressedThumbs();
            m_dialog->checkForIgnoredThumbs();
        }
    }
    void clearOldCheckThumbsForceIndexSet() override {
        if (m_dialog) {
            m_dialog->clearOldCheckThumbsForceIndexSet();
        }
    }

private:
    QPointer<TimeZoneSheetDialog> m_dialog;
};

TimeZoneSheetController::TimeZoneSheetController(Host& hub)
    : m_hub(hub), m_model(hub.dateEngineHost(), *this, hub.dateTimeline(), hub.singleDateChanges()) {}

TimeZoneSheetController::~TimeZoneSheetController() {
    if (m_thumbs) {
        m_hub.thumbsController().setAutoThumbsController(nullptr);
    }
    if (m_dialog) {
        delete m_dialog;
    }
}

void TimeZoneSheetController::openPickerForFolder(MediaFolder* folder) {
    if (m_model.isOpen() || !folder) {
        return;
    }
    m_model.openPickerForFolder(folder);
    if (!m_model.isOpen()) {
        return;
    }
    auto* dialog = new TimeZoneSheetDialog(m_model, *this, m_hub.helpController(), m_hub.thumbsController(),
                                           m_hub.isFullscreen(), m_hub.mainWindow());
    m_dialog = dialog;
    m_thumbs = std::make_shared<TimeZoneSheetThumbs>(dialog);
    dialog->setThumbsFinishController(m_thumbs);
    m_hub.thumbsController().setAutoThumbsController(m_thumbs);
    const auto ended = [this](int result) {
        m_hub.thumbsController().setAutoThumbsController(nullptr);
        m_thumbs.reset();
        if (result == QDialog::Accepted) {
            (void)m_model.confirmPicker();
        } else {
            m_model.reallyAbort();
        }
    };
    if (SheetManager* sheets = m_hub.sheetManager()) {
        sheets->beginSheet(dialog, ended);
    } else {
        QObject::connect(dialog, &QDialog::finished, dialog, ended);
        dialog->open();
    }
    // Once the table has its height: the preselection, or the first group whose dates disagree, in the middle.
    if (const std::optional<size_t> row = m_model.rowToCentreAtOpening()) {
        QTimer::singleShot(0, dialog, [dialog, row = static_cast<int>(*row)] { dialog->scrollTableToCenterRow(row); });
    }
}

void TimeZoneSheetController::localeDidChange() {
    if (m_dialog) {
        m_model.dropCalculatedData();
        m_dialog->reload();
    }
}

void TimeZoneSheetController::tzcTimeZoneDidChange() {
    if (m_dialog) {
        platform::TimeZone::resetSystem();
        m_model.dropCalculatedData();
        m_dialog->reload();
    }
}

bool TimeZoneSheetController::hasTargetedComboButton() const {
    return m_dialog && m_dialog->searchField()->isVisible();
}

void TimeZoneSheetController::specialWAEscDown() {
    if (m_dialog) {
        m_dialog->noteEscapeDown();
    }
}

void TimeZoneSheetController::setIsStandardBlocked(bool blocked) { m_hub.setIsStandardBlocked(blocked); }

void TimeZoneSheetController::validateStaticAlertsForFolder(MySingleFolder& folder) {
    platform::NotificationCenter::main().post(notifications::kStaticAlertsNeedValidation, &folder);
}

void TimeZoneSheetController::setIsTimezoneRefreshPaused(bool paused) { m_hub.setIsTimezoneRefreshPaused(paused); }

void TimeZoneSheetController::selectTableRows(const std::set<size_t>& rows) {
    if (!m_dialog) {
        return;
    }
    QItemSelection selection;
    for (size_t row : rows) {
        const QModelIndex index = m_dialog->tableModel().index(static_cast<int>(row), 0);
        selection.select(index, index);
    }
    m_dialog->table()->selectionModel()->select(selection,
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TimeZoneSheetController::validateFolderName() { m_hub.refreshFolderBar(); }

void TimeZoneSheetController::reloadTable() {
    if (m_dialog) {
        m_dialog->tableModel().reload();
    }
}
