#include "shell/saving/PreSaveAlertSheet.h"

#include "shell/AppController.h"

#include "media/item/MySinglePic.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "saving/PreSaveAlertModel.h"

#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTableView>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

namespace {

using Step = PreSaveAlertModel::SizeStep;

bool windowIsFullScreen(const QWidget* widget) {
    const QWidget* window = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
    return window && window->isFullScreen();
}

QColor colourFor(PreSaveAlertModel::Style style, bool dark) {
    using S = PreSaveAlertModel::Style;
    switch (style) {
    case S::Black: return dark ? QColor(Qt::white) : QColor(Qt::black);
    case S::Dark: return dark ? QColor(200, 200, 200) : QColor(64, 64, 64);
    case S::Medium:
    case S::NonDate: return dark ? QColor(150, 150, 150) : QColor(128, 128, 128);
    case S::Light: return dark ? QColor(100, 100, 100) : QColor(190, 190, 190);
    case S::Warning: return dark ? QColor(255, 159, 10) : QColor(204, 132, 0);
    case S::Error: return dark ? QColor(255, 69, 58) : QColor(204, 0, 0);
    case S::MarginLine: return QColor(Qt::transparent);
    }
    return {};
}

} // namespace

int PreSaveAlertSheet::PreSaveAlertModelStep::increased(int step) { return Step::increased(step); }
int PreSaveAlertSheet::PreSaveAlertModelStep::decreased(int step) { return Step::decreased(step); }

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

QVariant PreSaveAlertRows::data(const QModelIndex& index, int role) const {
    const MySinglePic* pic = itemAt(index.row());
    if (!pic) {
        return {};
    }
    if (index.column() == 0) {
        if (role == Qt::DecorationRole) {
            const QImage thumb = pic->spThumb();
            if (thumb.isNull()) {
                return {};
            }
            const int side = Step::rowHeight(m_step) - 4;
            return thumb.scaled(side * 2, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (role == Qt::ToolTipRole) {
            return pic->spNameComplete();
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

PreSaveAlertSheet::PreSaveAlertSheet(const PreSaveAlertModel& alert, QWidget* parent) : QDialog(parent), m_alert(alert) {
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
    layout->addWidget(m_table, 3);

    auto* detailsRow = new QHBoxLayout;
    m_detailsThumb = new QLabel(this);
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
        QToolTip::showText(m_help->mapToGlobal(QPoint(0, m_help->height())),
                           PreSaveAlertModel::alertText(m_explanations), m_help);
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

    m_step = Step::clamped(AppHub::shared().userDefaults().integerForKey(Step::key(windowIsFullScreen(this))));
    m_slider->setValue(m_step);
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (value != m_step) {
            processSizeChange(value);
        }
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateSelectionDetails(); });
    applyStep();
    resize(640, 520);
    if (m_rows->rowCount() > 0) {
        m_table->selectRow(0);
    }
    updateSelectionDetails();
}

void PreSaveAlertSheet::processSizeChange(int step) {
    const int clamped = Step::clamped(step);
    if (clamped == m_step) {
        m_slider->setValue(m_step);
        return;
    }
    const int anchor = m_table->rowAt(0);
    m_step = clamped;
    AppHub::shared().userDefaults().setValue(Step::key(windowIsFullScreen(this)), m_step);
    m_slider->setValue(m_step);
    applyStep();
    if (anchor >= 0) {
        m_table->scrollTo(m_rows->index(anchor, 0), QAbstractItemView::PositionAtTop);
    }
    updateSelectionDetails();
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
    m_details->clear();
    m_explanations.clear();
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    const bool dark = AppController::isDarkMode();
    QTextCursor cursor(m_details->document());
    if (selected.size() != 1) {
        QTextCharFormat format;
        format.setForeground(colourFor(PreSaveAlertModel::Style::Dark, dark));
        cursor.insertText(selected.isEmpty() ? platform::localized(QStringLiteral("tzc_ui_infoTextNone"))
                                             : platform::localized(QStringLiteral("preSave_ui_infoTextMulti"))
                                                   .arg(selected.size()),
                          format);
        m_detailsThumb->clear();
        m_help->hide();
        return;
    }
    const MySinglePic* pic = m_rows->itemAt(selected.front().row());
    if (!pic) {
        return;
    }
    const PreSaveAlertModel::Details details = m_alert.detailsForPic(*pic);
    for (const PreSaveAlertModel::Piece& piece : details.text) {
        QTextCharFormat format;
        format.setForeground(colourFor(piece.style, dark));
        if (piece.style == PreSaveAlertModel::Style::MarginLine) {
            format.setFontPointSize(2);
        }
        cursor.insertText(piece.text, format);
    }
    m_explanations = details.explanations;
    m_help->setVisible(!m_explanations.isEmpty());
    const QImage thumb = pic->spThumb();
    const int side = Step::detailsThumbSide(m_step);
    m_detailsThumb->setPixmap(thumb.isNull() ? QPixmap()
                                             : QPixmap::fromImage(thumb.scaled(side, side, Qt::KeepAspectRatio,
                                                                               Qt::SmoothTransformation)));
    m_detailsThumb->setToolTip(pic->spNameComplete());
    m_details->moveCursor(QTextCursor::Start);
}

void PreSaveAlertSheet::reject() {
    std::vector<const MySinglePic*> rows;
    QModelIndexList selected = m_table->selectionModel()->selectedRows();
    std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& index : selected) {
        if (const MySinglePic* pic = m_rows->itemAt(index.row())) {
            rows.push_back(pic);
        }
    }
    if (m_onAbort) {
        m_onAbort(rows);
    }
    QDialog::reject();
}
