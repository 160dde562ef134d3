#include "shell/saving/PreSaveAlertSheet.h"
#include "shell/window/Appearance.h"

#include "folders/MediaTypeTexts.h"
#include "shell/help/MyHelpController.h"
#include "shell/sheets/ThumbTableSheet.h"

#include "datetime/TimeZoneLivePreview.h"
#include "media/item/ItemThumbs.h"
#include "media/item/ItemDisplayStrings.h"
#include "media/item/ItemParts.h"
#include "media/thumbs/ThumbsController.h"
#include "media/thumbs/ThumbsHost.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace {

using Step = PreSaveAlertModel::SizeStep;

// The help text of the explanations of the shown item.
constexpr int64_t kAlertHelpTag = 1000;
// How often the held modifier keys and the pointer are looked at for the live preview, and the delay of a
// thumbnail run after a scroll, a selection change or a finished thumbnail.
constexpr int kLivePreviewPollMs = 100;
constexpr int kThumbRunDelayMs = 100;
// The sheet's own size when none is remembered.
constexpr QSize kDefaultSize{640, 520};

QColor colourFor(PreSaveAlertModel::Style style, bool dark) {
    using S = PreSaveAlertModel::Style;
    switch (style) {
    case S::Black:
        return dark ? QColor(Qt::white) : QColor(Qt::black);
    case S::Dark:
        return dark ? QColor(200, 200, 200) : QColor(64, 64, 64);
    case S::Medium:
    case S::NonDate:
        return dark ? QColor(150, 150, 150) : QColor(128, 128, 128);
    case S::Light:
        return dark ? QColor(100, 100, 100) : QColor(190, 190, 190);
    case S::Warning:
        return dark ? QColor(255, 159, 10) : QColor(204, 132, 0);
    case S::Error:
        return dark ? QColor(255, 69, 58) : QColor(204, 0, 0);
    case S::MarginLine:
        return QColor(Qt::transparent);
    }
    return {};
}

int uclpType(const platform::UserDefaults& defaults) {
    return static_cast<int>(defaults.integerForKey(QStringLiteral("UCLPType")));
}

}   // namespace

// The open alert as the list that takes the thumbnail service's work.
class PreSaveAlertThumbs : public AutoThumbsController {
public:
    explicit PreSaveAlertThumbs(PreSaveAlertSheet* sheet) : m_sheet(sheet) {}
    void ranAutoBGThumb(MySinglePic* pic) override {
        if (m_sheet) {
            m_sheet->ranAutoBGThumb(pic);
        }
    }
    void checkThumbs() override {
        if (m_sheet) {
            m_sheet->checkForIgnoredThumbs();
        }
    }
    void clearOldCheckThumbsForceIndexSet() override { m_clear = true; }
    bool takeClear() { return std::exchange(m_clear, false); }

private:
    QPointer<PreSaveAlertSheet> m_sheet;
    bool m_clear = false;
};

PreSaveAlertRows::PreSaveAlertRows(const PreSaveAlertModel& alert, QObject* parent)
    : QAbstractTableModel(parent), m_alert(alert) {}

void PreSaveAlertRows::setStep(int step) {
    beginResetModel();
    m_step = step;
    endResetModel();
}

int PreSaveAlertRows::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_alert.allSortedPicsWithError().size());
}

int PreSaveAlertRows::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

const MySinglePic* PreSaveAlertRows::itemAt(int row) const {
    const auto& rows = m_alert.allSortedPicsWithError();
    return row >= 0 && static_cast<size_t>(row) < rows.size() ? rows[static_cast<size_t>(row)] : nullptr;
}

void PreSaveAlertRows::thumbArrived(int row) {
    const QModelIndex cell = index(row, 0);
    Q_EMIT dataChanged(cell, cell, {Qt::DecorationRole});
}

QVariant PreSaveAlertRows::data(const QModelIndex& index, int role) const {
    const MySinglePic* pic = itemAt(index.row());
    if (!pic) {
        return {};
    }
    if (index.column() == 0) {
        if (role == Qt::DecorationRole) {
            const QImage thumb = mediaItem::thumbs(*pic).spThumb();
            if (thumb.isNull()) {
                return {};
            }
            const int side = Step::rowHeight(m_step) - 4;
            return thumb.scaled(side * 2, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (role == Qt::ToolTipRole) {
            return mediaItem::displayStrings(*pic).spNameComplete();
        }
        if (role == Qt::SizeHintRole) {
            return QSize(Step::thumbColumnWidth(m_step), Step::rowHeight(m_step));
        }
        return {};
    }
    if (role == Qt::DisplayRole) {
        return m_alert.problemsText(*pic);
    }
    return {};
}

PreSaveAlertSheet::PreSaveAlertSheet(const PreSaveAlertModel& alert, Services services, QWidget* parent)
    : QDialog(parent), m_alert(alert), m_services(services) {
    setObjectName(QStringLiteral("preSaveAlert"));
    auto* layout = new QVBoxLayout(this);
    auto* headline = new QLabel(alert.headline(), this);
    QFont bold = headline->font();
    bold.setBold(true);
    headline->setFont(bold);
    headline->setWordWrap(true);
    layout->addWidget(headline);
    auto* subline = new QLabel(alert.subline(), this);
    subline->setWordWrap(true);
    layout->addWidget(subline);

    auto* sliderRow = new QHBoxLayout;
    sliderRow->addStretch(1);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("preSaveSizeSlider"));
    m_slider->setRange(Step::kMin, Step::kMax);
    m_slider->setFixedWidth(120);
    sliderRow->addWidget(m_slider);
    layout->addLayout(sliderRow);

    m_rows = new PreSaveAlertRows(alert, this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("preSaveTable"));
    m_table->setModel(m_rows);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setShowGrid(false);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, &PreSaveAlertSheet::showContextMenu);
    layout->addWidget(m_table, 3);

    auto* detailsRow = new QHBoxLayout;
    m_detailsThumb = new QLabel(this);
    m_detailsThumb->setObjectName(QStringLiteral("preSaveDetailsImage"));
    m_detailsThumb->setAlignment(Qt::AlignCenter);
    detailsRow->addWidget(m_detailsThumb, 0, Qt::AlignTop);
    m_details = new QTextEdit(this);
    m_details->setObjectName(QStringLiteral("preSaveDetails"));
    m_details->setReadOnly(true);
    detailsRow->addWidget(m_details, 1);
    m_help = new QToolButton(this);
    m_help->setText(QStringLiteral("?"));
    m_help->setObjectName(QStringLiteral("preSaveHelp"));
    connect(m_help, &QToolButton::clicked, this, [this] {
        MyHelpController::Requester requester;
        requester.alertMas = [this] { return std::optional<QString>(PreSaveAlertModel::alertText(m_explanations)); };
        m_services.help.showHelpPopover(m_help, kAlertHelpTag, std::move(requester));
    });
    detailsRow->addWidget(m_help, 0, Qt::AlignBottom);
    layout->addLayout(detailsRow, 2);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* confirm = buttons->addButton(alert.confirmButtonTitle(), QDialogButtonBox::AcceptRole);
    confirm->setObjectName(QStringLiteral("preSaveConfirm"));
    QPushButton* cancel = buttons->addButton(platform::localized(QStringLiteral("renameSheetButtonCancel")),
                                             QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("preSaveCancel"));
    confirm->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    platform::UserDefaults& defaults = m_services.defaults;
    m_step = Step::clamped(defaults.integerForKey(Step::key(isFullScreen())));
    m_slider->setValue(m_step);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (value != m_step) {
            processSizeChange(value);
        }
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        closeAlertHelp();
        updateSelectionDetails();
        checkForIgnoredThumbs();
    });
    applyStep();
    resize(PreSaveAlertModel::standardSize(defaults, isFullScreen(), minimumSizeHint(), kDefaultSize));
    m_shouldSaveSize = true;
    if (m_rows->rowCount() > 0) {
        m_table->selectRow(0);
    }
    updateSelectionDetails();

    // The live preview under the pointer while a qualifying combination of modifier keys is held.
    m_livePreviewTimer = new QTimer(this);
    m_livePreviewTimer->setInterval(kLivePreviewPollMs);
    connect(m_livePreviewTimer, &QTimer::timeout, this, &PreSaveAlertSheet::pollLivePreview);
    m_livePreviewTimer->start();

    // Missing thumbnails of the rows are built in the background while the alert is open.
    m_thumbTimer = new QTimer(this);
    m_thumbTimer->setSingleShot(true);
    m_thumbTimer->setInterval(kThumbRunDelayMs);
    connect(m_thumbTimer, &QTimer::timeout, this, &PreSaveAlertSheet::runThumbs);
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        checkForIgnoredThumbs();
        if (m_livePreview.isRunning()) {
            pollLivePreview();
        }
    });
    m_thumbs = std::make_shared<PreSaveAlertThumbs>(this);
    m_services.thumbs.setAutoThumbsController(m_thumbs);
    countSuppressedThumbs();
    checkForIgnoredThumbs();
}

PreSaveAlertSheet::~PreSaveAlertSheet() {
    if (m_thumbs) {
        m_services.thumbs.setAutoThumbsController(nullptr);
    }
}

void PreSaveAlertSheet::closeAlertHelp() {
    if (m_services.help.visibleHelp() == kAlertHelpTag) {
        m_services.help.closeHelpPopover();
    }
}

bool PreSaveAlertSheet::isFullScreen() const {
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    return window && window->isFullScreen();
}

std::vector<int> PreSaveAlertSheet::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void PreSaveAlertSheet::processSizeChange(int step) {
    const int clamped = Step::clamped(step);
    if (clamped == m_step) {
        m_slider->setValue(m_step);
        return;
    }
    closeAlertHelp();
    const int anchor = m_table->rowAt(0);
    m_step = clamped;
    m_services.defaults.setValue(Step::key(isFullScreen()), m_step);
    m_slider->setValue(m_step);
    applyStep();
    if (anchor >= 0) {
        m_table->scrollTo(m_rows->index(anchor, 0), QAbstractItemView::PositionAtTop);
    }
    m_currentSingleDetailsIndex = -2;   // the details thumbnail at the new size
    updateSelectionDetails();
    checkForIgnoredThumbs();
}

void PreSaveAlertSheet::applyStep() {
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    m_rows->setStep(m_step);
    m_table->verticalHeader()->setDefaultSectionSize(Step::rowHeight(m_step));
    m_table->setColumnWidth(0, Step::thumbColumnWidth(m_step));
    m_detailsThumb->setFixedSize(Step::detailsThumbSide(m_step), Step::detailsThumbSide(m_step));
    for (const QModelIndex& index : selected) {
        m_table->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void PreSaveAlertSheet::updateSelectionDetails() {
    const bool dark = appearance::isDarkMode();
    const std::vector<int> selected = selectedRows();
    const PreSaveAlertModel::DetailsChoice choice =
        PreSaveAlertModel::detailsChoice(m_livePreview.index(), m_livePreview.isRunning(), selected);
    const auto write = [this, dark](const std::vector<PreSaveAlertModel::Piece>& pieces) {
        m_details->clear();
        QTextCursor cursor(m_details->document());
        for (const PreSaveAlertModel::Piece& piece : pieces) {
            QTextCharFormat format;
            format.setForeground(colourFor(piece.style, dark));
            if (piece.style == PreSaveAlertModel::Style::MarginLine) {
                format.setFontPointSize(2);
            }
            cursor.insertText(piece.text, format);
        }
        m_details->moveCursor(QTextCursor::Start);
    };
    if (choice.kind != PreSaveAlertModel::DetailsChoice::Kind::Single) {
        std::vector<const MySinglePic*> items;
        for (const int row : selected) {
            if (const MySinglePic* pic = m_rows->itemAt(row)) {
                items.push_back(pic);
            }
        }
        write(PreSaveAlertModel::summaryDetails(choice.kind, items, uclpType(m_services.defaults)));
        m_detailsThumb->clear();
        m_detailsThumb->setToolTip(QString());
        m_help->hide();
        m_explanations.clear();
        m_currentSingleDetailsIndex = -2;
        return;
    }
    if (choice.row == m_currentSingleDetailsIndex) {
        return;
    }
    const MySinglePic* pic = m_rows->itemAt(choice.row);
    if (!pic) {
        return;
    }
    m_currentSingleDetailsIndex = choice.row;
    const PreSaveAlertModel::Details details = m_alert.detailsForPic(*pic);
    write(details.text);
    // The explanations wait until the live preview ends.
    m_explanations = m_livePreview.isRunning() ? QStringList() : details.explanations;
    m_help->setVisible(!m_explanations.isEmpty());
    const QImage thumb = mediaItem::thumbs(*pic).spThumb();
    const int side = Step::detailsThumbSide(m_step);
    m_detailsThumb->setPixmap(
        thumb.isNull() ? QPixmap()
                       : QPixmap::fromImage(thumb.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_detailsThumb->setToolTip(mediaItem::displayStrings(*pic).spNameComplete());
    if (thumb.isNull()) {
        m_currentSingleDetailsIndex = -2;   // drawn again when the thumbnail arrives
    }
}

void PreSaveAlertSheet::pollLivePreview() {
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    const tzlivepreview::Modifiers modifiers = thumbtablesheet::livePreviewModifiers(held);
    int row = -1;
    const QPoint inView = m_table->viewport()->mapFromGlobal(QCursor::pos());
    if (m_table->viewport()->rect().contains(inView)) {
        row = m_table->rowAt(inView.y());
    }
    livePreviewMoved(tzlivepreview::shouldEnableFor(modifiers, uclpType(m_services.defaults)), row);
}

void PreSaveAlertSheet::livePreviewMoved(bool wanted, int rowUnderPointer) {
    const bool wasRunning = m_livePreview.isRunning();
    if (!m_livePreview.update(wanted, rowUnderPointer)) {
        return;
    }
    if (!wasRunning) {
        closeAlertHelp();
    }
    // The row's details are built again with or without their explanations when the preview starts or ends.
    if (wasRunning != m_livePreview.isRunning()) {
        m_currentSingleDetailsIndex = -2;
    }
    updateSelectionDetails();
    checkForIgnoredThumbs();
}

bool PreSaveAlertSheet::showsContextMenuFor(int row) const {
    return PreSaveAlertModel::contextMenuShown(row, selectedRows());
}

void PreSaveAlertSheet::selectRow(int row) {
    m_table->selectionModel()->select(m_rows->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void PreSaveAlertSheet::addRowToSelection(int row) {
    m_table->selectionModel()->select(m_rows->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void PreSaveAlertSheet::showContextMenu(const QPoint& at) {
    const int row = m_table->rowAt(at.y());
    if (!showsContextMenuFor(row)) {
        return;
    }
    const MySinglePic* pic = m_rows->itemAt(row);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("preSaveContextMenu"));
    QAction* select = menu.addAction(MediaTypeTexts::stringByAddingMediaTypeTo(
        platform::localized(QStringLiteral("loaction_previewMenu_select")), pic, true));
    QAction* add = menu.addAction(MediaTypeTexts::stringByAddingMediaTypeTo(
        platform::localized(QStringLiteral("loaction_previewMenu_selectAdd")), pic, true));
    // The live preview rests while the menu is open and looks again on the next turn after it closed.
    m_livePreview.setPaused(true);
    m_livePreviewTimer->stop();
    QAction* chosen = menu.exec(m_table->viewport()->mapToGlobal(at));
    m_livePreview.setPaused(false);
    QTimer::singleShot(0, this, [this] { m_livePreviewTimer->start(); });
    if (chosen == select) {
        selectRow(row);
    } else if (chosen == add) {
        addRowToSelection(row);
    }
}

void PreSaveAlertSheet::countSuppressedThumbs() {
    const auto& rows = m_alert.allSortedPicsWithError();
    const bool missing = std::any_of(rows.begin(), rows.end(), [](const MySinglePic* pic) {
        return pic && mediaItem::thumbs(*pic).isThumbSuppressed();
    });
    m_rowThumbs.setIgnoredThumbsCount(missing ? 1 : 0);
}

void PreSaveAlertSheet::checkForIgnoredThumbs() {
    if (m_thumbTimer && m_rowThumbs.wantsRun() && !m_thumbTimer->isActive()) {
        m_thumbTimer->start();
    }
}

void PreSaveAlertSheet::runThumbs() {
    m_thumbTimer->stop();
    if (m_thumbs && m_thumbs->takeClear()) {
        m_rowThumbs.clearOldCheckThumbsForceIndexSet();
    }
    const auto& rows = m_alert.allSortedPicsWithError();
    std::vector<MySinglePic*> pics;
    pics.reserve(rows.size());
    for (const MySinglePic* pic : rows) {
        pics.push_back(const_cast<MySinglePic*>(pic));   // the service builds the item's thumbnail
    }
    thumbtablesheet::runThumbs(
        m_services.thumbs, m_rowThumbs, *m_table, pics,
        thumbtablesheet::forcedRows(m_livePreview.isRunning(), m_livePreview.index(), selectedRows()), m_thumbs);
}

void PreSaveAlertSheet::ranAutoBGThumb(MySinglePic* pic) {
    const auto& rows = m_alert.allSortedPicsWithError();
    const auto found = std::find(rows.begin(), rows.end(), pic);
    if (pic && found != rows.end()) {
        const int row = static_cast<int>(found - rows.begin());
        m_rows->thumbArrived(row);
        const std::vector<int> selected = selectedRows();
        if (m_livePreview.index() == row || std::find(selected.begin(), selected.end(), row) != selected.end()) {
            m_currentSingleDetailsIndex = -2;
            updateSelectionDetails();
        }
    }
    countSuppressedThumbs();
    checkForIgnoredThumbs();
}

void PreSaveAlertSheet::done(int result) {
    if (m_thumbs) {
        m_services.thumbs.setAutoThumbsController(nullptr);
        m_thumbs.reset();
    }
    m_livePreviewTimer->stop();
    m_thumbTimer->stop();
    closeAlertHelp();
    QDialog::done(result);
}

void PreSaveAlertSheet::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_shouldSaveSize && isVisible()) {
        PreSaveAlertModel::saveWindowSize(m_services.defaults, isFullScreen(), size());
    }
}

void PreSaveAlertSheet::reject() {
    std::vector<const MySinglePic*> rows;
    for (const int row : selectedRows()) {
        if (const MySinglePic* pic = m_rows->itemAt(row)) {
            rows.push_back(pic);
        }
    }
    if (m_onAbort) {
        m_onAbort(rows);
    }
    QDialog::reject();
}
