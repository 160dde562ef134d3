#include "shell/map/LocationSearchPanel.h"

#include "platform/Localized.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

namespace {
constexpr int kPanelWidth = 300;
constexpr int kRowHeight = 20;
constexpr int kPanelMargin = 10;
}   // namespace

LocationSearchPanel::LocationSearchPanel(QWidget* map, Hooks hooks, std::shared_ptr<geosearch::OfflineGeocoder> offline,
                                         std::shared_ptr<geosearch::GeocodingProvider> online)
    : QWidget(map), m_hooks(std::move(hooks)),
      m_search(std::make_unique<geosearch::LocationSearch>(static_cast<geosearch::LocationSearchHub&>(*this),
                                                           std::move(offline), std::move(online))) {
    setObjectName(QStringLiteral("locationSearchPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("locationSearchField"));
    m_field->setPlaceholderText(platform::localized(QStringLiteral("map_search_placeholder")));
    m_field->setClearButtonEnabled(true);
    m_field->setFixedWidth(kPanelWidth);
    m_field->installEventFilter(this);
    layout->addWidget(m_field);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("locationSearchResults"));
    m_list->setFixedWidth(kPanelWidth);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setUniformItemSizes(true);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setTextElideMode(Qt::ElideRight);
    m_list->hide();
    layout->addWidget(m_list);
    m_empty = new QLabel(this);
    m_empty->setObjectName(QStringLiteral("locationSearchEmpty"));
    m_empty->setFixedWidth(kPanelWidth);
    m_empty->setAutoFillBackground(true);
    m_empty->setContentsMargins(6, 4, 6, 4);
    m_empty->hide();
    layout->addWidget(m_empty);
    m_credit = new QLabel(platform::localized(QStringLiteral("map_search_credit")), this);
    m_credit->setObjectName(QStringLiteral("locationSearchCredit"));
    m_credit->setAutoFillBackground(true);
    m_credit->setContentsMargins(6, 1, 6, 1);
    QFont small = m_credit->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    m_credit->setFont(small);
    m_credit->hide();
    layout->addWidget(m_credit, 0, Qt::AlignRight);
    m_pinTitle = new QLabel(this);
    m_pinTitle->setObjectName(QStringLiteral("locationSearchPinTitle"));
    m_pinTitle->setAutoFillBackground(true);
    m_pinTitle->setContentsMargins(6, 2, 6, 2);
    m_pinTitle->setMaximumWidth(kPanelWidth);
    m_pinTitle->hide();
    layout->addWidget(m_pinTitle, 0, Qt::AlignLeft);

    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) { m_search->textChanged(text); });
    // The clear button empties the field without an edit signal.
    connect(m_field, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) {
            m_search->textChanged(text);
        }
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] { m_search->returnPressed(m_field->text()); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_search->selectRow(row);
        }
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { m_search->finalSearch(m_list->row(item)); });
    map->installEventFilter(this);
    reposition();
    show();
    raise();
}

LocationSearchPanel::~LocationSearchPanel() = default;

bool LocationSearchPanel::areResultsShown() const { return m_search->areResultsShown(); }

bool LocationSearchPanel::hideResults() { return m_search->hideResults(); }

void LocationSearchPanel::reposition() {
    move(kPanelMargin, kPanelMargin);
    raise();
}

bool LocationSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        reposition();
    } else if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
            if (key->key() == Qt::Key_Down) {
                return m_search->selectNextRow();
            }
            if (key->key() == Qt::Key_Up) {
                return m_search->selectPrevRow();
            }
            if (key->key() == Qt::Key_Escape) {
                return m_search->hideResults();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LocationSearchPanel::showPlace(const GeoCoordinate& pin, const std::optional<GeoRegion>& region,
                                    const QString& title) {
    if (m_hooks.showPlace) {
        m_hooks.showPlace(pin, region, title);
    }
    showPinTitle(title);
}

void LocationSearchPanel::setSearchPinTitle(const QString& title) {
    if (m_hooks.setPinTitle) {
        m_hooks.setPinTitle(title);
    }
    showPinTitle(title);
}

void LocationSearchPanel::hideSearchPin() {
    if (m_hooks.hidePin) {
        m_hooks.hidePin();
    }
    showPinTitle(QString());
}

void LocationSearchPanel::showPinTitle(const QString& title) {
    m_pinTitle->setText(title.isEmpty() ? QString() : QStringLiteral("● ") + title);
    m_pinTitle->setVisible(!title.isEmpty());
}

void LocationSearchPanel::resultsChanged() {
    const std::vector<geosearch::LocationSearch::Row>& rows = m_search->rows();
    const bool shown = m_search->areResultsShown();
    m_filling = true;
    m_list->clear();
    for (const geosearch::LocationSearch::Row& row : rows) {
        auto* item = new QListWidgetItem(
            row.subtitle.isEmpty() ? row.title : row.title + QStringLiteral(" — ") + row.subtitle, m_list);
        item->setSizeHint(QSize(kPanelWidth - 4, kRowHeight));
        item->setToolTip(item->text());
    }
    if (m_search->selectedRow() >= 0) {
        m_list->setCurrentRow(m_search->selectedRow());
        m_list->scrollToItem(m_list->currentItem());
    }
    m_filling = false;
    const int count = static_cast<int>(rows.size());
    m_list->setFixedHeight(geosearch::LocationSearch::listHeight(count, kRowHeight) - 15 + 4);
    m_list->setVisible(shown && count > 0);
    m_empty->setText(m_search->isSearching() ? QStringLiteral("…") : m_search->emptyText());
    m_empty->setVisible(shown && count == 0);
    // The places are credited under their rows.
    m_credit->setText(platform::localized(m_search->rowsFromService() ? QStringLiteral("map_search_creditService")
                                                                      : QStringLiteral("map_search_credit")));
    m_credit->setVisible(shown && count > 0);
    adjustSize();
    raise();
}
