#include "shell/sidebar/FolderSelectionControl.h"

#include "folders/MyCompoundFolder.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "platform/UserDefaults.h"
#include "shell/datetime/DateShiftWidgets.h"
#include "datetime/FolderDateShift.h"
#include "folders/MyCompoundFolder.h"
#include "platform/Localized.h"
#include "platform/UndoManager.h"
#include "shell/sidebar/FolderSelectionPullDown.h"
#include "sidebar/FolderSelectionTitles.h"
#include "sidebar/FolderTooltips.h"
#include "sidebar/FoldersWindowLayout.h"
#include "platform/NotificationNames.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QProgressBar>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>

namespace {

bool isMarked(MySingleFolder& folder) {
    return (folder.isQuicktimeMVHDTimezoneCorrectionEnabled() && folder.hasQTMvhd()) ||
           folder.isFolderAffectedByTZC() || folder.isFolderAffectedByLPSortModifier();
}

QString titleOf(MySingleFolder& folder, int openFolders) {
    sidebar::FolderSelectionTitleFacts facts;
    facts.openFolders = openFolders;
    facts.hasSelection = true;
    facts.name = folder.sfFolder();
    facts.marked = isMarked(folder);
    return sidebar::folderSelectionTitle(facts);
}

QString tooltipOf(const MyDroppedFolders& collection, MySingleFolder& folder) {
    sidebar::FolderTooltipFacts facts;
    facts.pics = folder.sfPics();
    facts.exifIgnored = folder.isEXIFIgnored();
    facts.mediaWord = MyDroppedFolders::mediaStringForFolders({&folder});
    facts.first = collection.fromStringFor(folder).text;
    facts.last = collection.tillStringFor(folder).text;
    facts.affectedByZoneCorrection = folder.isFolderAffectedByTZC();
    facts.movieHeaderCorrection = folder.isQuicktimeMVHDTimezoneCorrectionEnabled() && folder.hasQTMvhd();
    facts.affectedByLivePhotoSort = folder.isFolderAffectedByLPSortModifier();
    const QString text = sidebar::folderSelectionTooltip(facts);
    return text.isEmpty() ? folder.sfFolder() : text;
}

}   // namespace

FolderSelectionControl::FolderSelectionControl(Host& host, QToolButton& pullDown) : m_hub(host), m_pullDown(&pullDown) {
    FoldersWindow::Hooks hooks;
    hooks.rows = [this] {
        std::vector<FoldersWindow::Row> rows;
        const std::vector<MySingleFolder*> open = m_hub.theDataSource().droppedFolders();
        const std::vector<MySingleFolder*> selected = m_hub.selectedFolders();
        for (MySingleFolder* folder : open) {
            FoldersWindow::Row row;
            row.title = titleOf(*folder, static_cast<int>(open.size()));
            row.icon = m_hub.folderIcon(*folder, sidebar::FolderIconType::Light);
            row.selected = std::find(selected.begin(), selected.end(), folder) != selected.end();
            row.tooltip = tooltipOf(m_hub.theDataSource(), *folder);
            rows.push_back(std::move(row));
        }
        return rows;
    };
    hooks.selectedRows = [this] {
        std::set<int> rows;
        const std::vector<MySingleFolder*> open = m_hub.theDataSource().droppedFolders();
        for (MySingleFolder* folder : m_hub.selectedFolders()) {
            const auto it = std::find(open.begin(), open.end(), folder);
            if (it != open.end()) {
                rows.insert(static_cast<int>(it - open.begin()));
            }
        }
        return rows;
    };
    hooks.selectRows = [this](const std::set<int>& rows) { return m_hub.proposeFolderSelection(rows); };
    hooks.selectAll = [this] { m_hub.selectAllFolders(); };
    hooks.deselectAll = [this] { m_hub.deselectAllFolders(); };
    hooks.choose = [this](int row, bool alternate) { m_hub.chooseFolderFromFoldersWindow(row, alternate); };
    hooks.focusFirstMedium = [this](int row) { m_hub.focusFirstMediumOfFolder(row); };
    hooks.loadedFolders = [this] {
        std::vector<sidebar::FoldersHelpTexts::LoadedFolder> loaded;
        for (MySingleFolder* folder : m_hub.theDataSource().droppedFolders()) {
            if (folder->sfPics() >= 0) {
                loaded.push_back(
                    {folder->isEXIFIgnored(), folder->sfEditMode() == EditMode::Folder, folder->sfPics() > 0});
            }
        }
        return loaded;
    };
    hooks.focusScrollingHelps = [this] { return m_hub.isFocusScrollingUseful(); };
    const auto screenOf = [this](bool available) {
        QScreen* screen = m_pullDown && m_pullDown->screen() ? m_pullDown->screen() : QGuiApplication::primaryScreen();
        return screen ? (available ? screen->availableGeometry() : screen->geometry()) : QRect(0, 0, 1920, 1080);
    };
    hooks.screenOfMainWindow = [screenOf] { return screenOf(true); };
    hooks.fullScreen = [screenOf] { return screenOf(false); };
    hooks.isFullScreen = [this] { return m_hub.isFullscreen(); };
    hooks.closed = [this] {
        if (m_pullDown) {
            m_pullDown->setDown(false);
        }
        updateToFolderImage();
        if (m_widthUpdateMissing) {
            m_widthUpdateMissing = false;
            updateFolderSelectionUI();
        }
    };
    m_window = std::make_unique<FoldersWindow>(std::move(hooks), platform::UserDefaults::standard());

    pullDown.setPopupMode(QToolButton::InstantPopup);
    connect(&pullDown, &QToolButton::pressed, this, [this] {
        if (isFoldersWindowOpen()) {
            closeFoldersWindow();
        } else {
            showFolderSelectionWindow();
        }
    });
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    for (const QLatin1StringView name :
         {notifications::kManualSelectionChanged, notifications::kUpdatedFolderSelection, notifications::kAddedFolder,
          notifications::kDeletedFolders, notifications::kResetFolderSelectionUI, notifications::kClearProgressBar,
          notifications::kReloadThumbs, notifications::kChangedFolderEditMode}) {
        m_tokens.push_back(center.observe(name, [this](const platform::Notification&) {
            updateFolderSelectionUI();
            if (isFoldersWindowOpen()) {
                m_window->refreshRows();
            }
        }));
    }
    for (const QLatin1StringView name :
         {notifications::kManualSelectionChanged, notifications::kReloadThumbs, notifications::kClearProgressBar,
          notifications::kDeletedFolders, notifications::kChangedFolderEditMode,
          notifications::kExpertRelevantChangeWasMade, notifications::kUpdatedFolderSelection,
          platform::UndoManager::kDidUndoChange, platform::UndoManager::kDidRedoChange}) {
        m_tokens.push_back(center.observe(name, [this](const platform::Notification&) { refreshShiftFields(); }));
    }
    updateFolderSelectionUI();
    refreshShiftFields();
}

FolderSelectionControl::~FolderSelectionControl() = default;

QWidget* FolderSelectionControl::shiftFields() {
    if (!m_shiftGroup) {
        buildShiftFields();
    }
    return m_shiftGroup;
}

void FolderSelectionControl::buildShiftFields() {
    auto* layout = m_pullDown && m_pullDown->parentWidget()
                       ? qobject_cast<QBoxLayout*>(m_pullDown->parentWidget()->layout())
                       : nullptr;
    if (!layout) {
        return;
    }
    m_shiftGroup = new QWidget(m_pullDown->parentWidget());
    m_shiftGroup->setObjectName(QStringLiteral("groupFolderChanges"));
    auto* fields = new QHBoxLayout(m_shiftGroup);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->setSpacing(2);
    m_direction = new QComboBox(m_shiftGroup);
    m_direction->setObjectName(QStringLiteral("dateDirection"));
    m_direction->addItem(QStringLiteral("+"), 0);
    m_direction->addItem(QStringLiteral("-"), 1);
    m_days = new DaysTextField(m_shiftGroup);
    m_days->setObjectName(QStringLiteral("dateDays"));
    m_days->setToolTip(platform::localized(QStringLiteral("edit_ui_days")));
    m_days->setFixedWidth(56);
    auto* stepper = new DaysStepper(*m_days, m_shiftGroup);
    stepper->setToolTip(platform::localized(QStringLiteral("edit_ui_days")));
    m_days->setStepper(stepper);
    fields->addWidget(m_direction);
    fields->addWidget(m_days);
    fields->addWidget(stepper);
    const auto popUp = [this, fields](sidebar::ShiftUnit unit, const char* name, const char* tooltip) {
        auto* box = new QComboBox(m_shiftGroup);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(platform::localized(QLatin1String(tooltip)));
        auto* model = new QStandardItemModel(box);
        for (const sidebar::ShiftPopUpItem& entry : sidebar::shiftPopUpItems(unit)) {
            auto* item = new QStandardItem(entry.title);
            item->setData(entry.tag, Qt::UserRole);
            item->setEnabled(entry.enabled);
            model->appendRow(item);
        }
        box->setModel(model);
        box->setCurrentIndex(1);   // the value 0
        fields->addWidget(box);
        return box;
    };
    m_hours = popUp(sidebar::ShiftUnit::Hours, "dateHours", "edit_ui_hours");
    m_minutes = popUp(sidebar::ShiftUnit::Minutes, "dateMinutes", "edit_ui_minutes");
    m_seconds = popUp(sidebar::ShiftUnit::Seconds, "dateSeconds", "edit_ui_seconds");
    layout->insertWidget(layout->indexOf(m_pullDown) + 1, m_shiftGroup);
    for (QComboBox* box : {m_direction, m_hours, m_minutes, m_seconds}) {
        connect(box, &QComboBox::activated, this, [this] { applyShiftFields(false); });
    }
    connect(m_days, &DaysTextField::daysApplied, this, [this] { applyShiftFields(true); });
    m_shiftGroup->hide();
}

void FolderSelectionControl::refreshShiftFields() {
    MediaFolder* folder = m_hub.selectedFolder();
    // Shown for a folder shifted as a whole that reads its metadata.
    const bool groupChanges = folder && folder->sfEditMode() == EditMode::Folder && !folder->isEXIFIgnored();
    if (!m_shiftGroup && groupChanges) {
        buildShiftFields();   // shown for the first time
    }
    if (!m_shiftGroup) {
        return;
    }
    m_shiftGroup->setVisible(groupChanges);
    std::optional<MySingleFolder::DateModifications> record;
    if (auto* single = singleFolderOf(folder)) {
        record = single->sfDateModifications();
    } else if (auto* compound = compoundFolderOf(folder)) {
        record = compound->sfDateModifications();
    }
    if (!groupChanges || !record) {
        return;
    }
    m_fillingShiftFields = true;
    // "|": the members of a compound folder differ; the pop-ups show their label, the days field nothing.
    const auto select = [&record](QComboBox* box, const QString& key) {
        const QString value = record->value(key);
        int index = 0;
        if (value != QStringLiteral("|")) {
            const int tag =
                key == MySingleFolder::kDmDirection ? (value == QStringLiteral("-") ? 1 : 0) : value.toInt();
            index = std::max(0, box->findData(tag, Qt::UserRole));
        }
        box->setCurrentIndex(index);
    };
    select(m_direction, MySingleFolder::kDmDirection);
    select(m_hours, MySingleFolder::kDmHours);
    select(m_minutes, MySingleFolder::kDmMinutes);
    select(m_seconds, MySingleFolder::kDmSeconds);
    const QString days = record->value(MySingleFolder::kDmDays);
    m_days->setStringValue(days == QStringLiteral("|") ? QString() : days.isEmpty() ? QStringLiteral("0") : days);
    m_fillingShiftFields = false;
}

void FolderSelectionControl::applyShiftFields(bool fromDays) {
    if (m_fillingShiftFields || !m_hub.selectedFolder()) {
        return;
    }
    FolderDateShift::Fields fields;
    fields.direction = m_direction->currentData(Qt::UserRole).toInt() == 1 ? QStringLiteral("-") : QStringLiteral("+");
    const QString daysText = m_days->text();
    if (!daysText.isEmpty()) {
        fields.days = daysText.toDouble();
    }
    if (fromDays) {
        fields.daysFieldText = daysText;
    }
    // The label item (-1) sets nothing.
    const auto value = [](QComboBox* box) -> std::optional<int> {
        const int tag = box->currentData(Qt::UserRole).toInt();
        return tag >= 0 ? std::optional<int>(tag) : std::nullopt;
    };
    fields.hours = value(m_hours);
    fields.minutes = value(m_minutes);
    fields.seconds = value(m_seconds);
    m_hub.folderShift().dateValuesModify(fields);
    refreshShiftFields();
}

QString FolderSelectionControl::titleForSelection() const {
    const std::vector<MySingleFolder*> open = m_hub.theDataSource().droppedFolders();
    const std::vector<MySingleFolder*> selected = m_hub.selectedFolders();
    if (selected.size() == 1) {
        return titleOf(*selected.front(), static_cast<int>(open.size()));
    }
    sidebar::FolderSelectionTitleFacts facts;
    facts.openFolders = static_cast<int>(open.size());
    facts.hasSelection = !selected.empty();
    facts.compoundMembers = static_cast<int>(selected.size());
    return sidebar::folderSelectionTitle(facts);
}

double FolderSelectionControl::widestTitle() const {
    const QFontMetricsF metrics(m_pullDown ? m_pullDown->font() : QFont());
    const std::vector<MySingleFolder*> open = m_hub.theDataSource().droppedFolders();
    double widest = 0.0;
    for (MySingleFolder* folder : open) {
        widest = std::max(widest, metrics.horizontalAdvance(titleOf(*folder, static_cast<int>(open.size()))));
    }
    return widest;
}

void FolderSelectionControl::resizeTo(double width) {
    if (!m_pullDown) {
        return;
    }
    const int wanted = static_cast<int>(std::ceil(width));
    if (isFoldersWindowOpen() && m_pullDown->width() >= wanted) {
        m_widthUpdateMissing = m_widthUpdateMissing || m_pullDown->width() > wanted;   // shrinks at closing
        return;
    }
    m_pullDown->setFixedWidth(wanted);
}

void FolderSelectionControl::updateFolderSelectionUI() {
    if (!m_pullDown) {
        return;
    }
    const QString title = m_folderProgressIndicator ? importStatusTitle(m_importCount) : titleForSelection();
    if (auto* marked = qobject_cast<FolderSelectionPullDown*>(m_pullDown.data())) {
        marked->setMarkedRange(std::nullopt);
    }
    m_pullDown->setText(title);
    updateSearchStringHighlighting();
    if (!isFoldersWindowOpen()) {
        m_isFolderSelectionPossible = m_hub.theDataSource().count() > 0;
        // The edit-mode item shows the selected folder's icon, or the empty look without one.
        updateToFolderImage();
    }
    m_pullDown->setEnabled(m_isFolderSelectionPossible && !m_hub.isAppBlocked());
    const std::vector<MySingleFolder*> selected = m_hub.selectedFolders();
    m_pullDown->setToolTip(selected.size() == 1 && !isFoldersWindowOpen()
                               ? tooltipOf(m_hub.theDataSource(), *selected.front())
                               : QString());
    resizeTo(sidebar::pullDownWidthForTitle(QFontMetricsF(m_pullDown->font()).horizontalAdvance(title)));
}

QString FolderSelectionControl::importStatusTitle(int64_t count) { return QString(26, u' ') + QString::number(count); }

void FolderSelectionControl::setImportProgress(bool shown, int64_t value, int64_t maximum, int64_t count) {
    if (!m_pullDown) {
        return;
    }
    if (shown && !m_importIndicator) {
        m_importIndicator = new QProgressBar(m_pullDown);
        m_importIndicator->setObjectName(QStringLiteral("folderImportProgressIndicator"));
        m_importIndicator->setTextVisible(false);
        m_importIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (m_importIndicator) {
        // At the pull-down's left, over the room its title leaves.
        const int width = static_cast<int>(QFontMetricsF(m_pullDown->font()).horizontalAdvance(QString(22, u' ')));
        m_importIndicator->setGeometry(10, 6, std::max(40, width), std::max(4, m_pullDown->height() - 12));
        m_importIndicator->setRange(0, static_cast<int>(std::clamp<int64_t>(maximum, 1, 1 << 30)));
        m_importIndicator->setValue(static_cast<int>(std::clamp<int64_t>(value, 0, 1 << 30)));
        m_importIndicator->setVisible(shown);
    }
    const bool changed = shown != m_folderProgressIndicator || count != m_importCount;
    m_folderProgressIndicator = shown;
    m_importCount = count;
    if (changed) {
        updateFolderSelectionUI();
    }
}

void FolderSelectionControl::showFolderSelectionWindow() {
    if (!m_pullDown || isFoldersWindowOpen() || m_hub.isAppBlocked() || m_hub.theDataSource().count() == 0) {
        return;
    }
    m_pullDown->setDown(true);
    const QRect onScreen(m_pullDown->mapToGlobal(QPoint(0, 0)), m_pullDown->size());
    m_window->open(onScreen, m_pullDown, widestTitle());
    updateToCloseImage();
}

QIcon FolderSelectionControl::folderImageForToolbar() const {
    const std::vector<MySingleFolder*> selected = m_hub.selectedFolders();
    // A compound folder shows its first member's icon.
    return selected.empty() ? QIcon() : m_hub.folderIcon(*selected.front(), sidebar::FolderIconType::Light);
}

void FolderSelectionControl::updateToFolderImage() {
    platform::NotificationCenter& center = platform::NotificationCenter::main();
    const std::vector<MySingleFolder*> selected = m_hub.selectedFolders();
    center.post(notifications::kRefreshEditModeToolbarItemEnable,
                {{QStringLiteral("enabled"), !selected.empty() && !m_hub.isAppBlocked()}});
    center.post(notifications::kRefreshEditModeToolbarItemImage,
                {{QStringLiteral("image"), QVariant::fromValue(folderImageForToolbar())},
                 {QStringLiteral("disconnected"), !selected.empty() && selected.front()->isDisconnected()}});
}

void FolderSelectionControl::updateToCloseImage() {
    if (isFoldersWindowOpen()) {
        platform::NotificationCenter::main().post(notifications::kRefreshEditModeToolbarItemEnable);
    }
}

void FolderSelectionControl::updateSearchStringHighlighting() {
    auto* marked = qobject_cast<FolderSelectionPullDown*>(m_pullDown.data());
    if (!marked) {
        return;
    }
    // The count of an import is never marked.
    marked->setMarkedRange(m_folderProgressIndicator
                               ? std::nullopt
                               : sidebar::searchMarkRange(marked->text(), m_hub.activeSearchStringFolders()));
}

void FolderSelectionControl::closeFoldersWindow() {
    if (m_window) {
        m_window->closeWindow();
    }
}

void FolderSelectionControl::showTempStatus(const QString& status) {
    if (isFoldersWindowOpen()) {
        m_window->showTempStatus(status);
    }
}
