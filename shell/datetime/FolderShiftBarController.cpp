#include "shell/datetime/FolderShiftBarController.h"

#include "datetime/DateShiftDisplay.h"
#include "datetime/FolderDateShift.h"
#include "folders/MyCompoundFolder.h"
#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemDates.h"
#include "platform/Localized.h"
#include "platform/UndoManager.h"
#include "shell/window/status/StatusTexts.h"
#include "platform/UserDefaults.h"
#include "shell/datetime/DateShiftWidgets.h"
#include "shell/datetime/FolderDateShiftBar.h"
#include "shell/window/MainWindow.h"
#include "timeline/controller/MyTimeline.h"
#include "platform/NotificationNames.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace {

QString diffText() { return platform::localized(QStringLiteral("altogetherCompound_diffValues")); }
// The day field's changed style: its text in orange.
QString changedDaysStyle() { return QStringLiteral("QLineEdit { color: rgb(255,149,0); }"); }

struct Selected {
    MediaFolder* folder = nullptr;
    MySingleFolder* single = nullptr;
    MyCompoundFolder* compound = nullptr;
};

Selected selectedOf(const FolderShiftBarController::Host& hub) {
    Selected s;
    s.folder = hub.selectedFolder();
    s.single = singleFolderOf(s.folder);
    s.compound = compoundFolderOf(s.folder);
    return s;
}

// Whether the folder's shift moves one of its media across a daylight-saving transition of the system zone.
void computeDstJumperType(MySingleFolder& folder) {
    std::vector<std::pair<platform::Date, platform::Date>> pairs;
    for (MySinglePic* pic : folder.sfPicDetails_fullArray()) {
        const auto from = mediaItem::dates(*pic).spDateTimeOriginal_sort();
        const auto to = mediaItem::dates(*pic).spDateTimeModified_sort();
        if (from && to) {
            pairs.emplace_back(*from, *to);
        }
    }
    folder.setHasDSTJumperType(shiftdisplay::dstJumperType(pairs, platform::TimeZone::system()));
}

// Whether the folder-wide shift moves a medium across a daylight-saving transition; a compound folder answers for
// all its members.
DstCrossing dstJumperTypeOf(const Selected& s) {
    if (s.single) {
        return s.single->hasDSTJumperType();
    }
    return s.compound ? s.compound->hasDSTJumperType() : DstCrossing::NotComputed;
}

// The shift record shown: a compound folder's has "|" where its members differ.
std::optional<MySingleFolder::DateModifications> recordOf(const Selected& s) {
    if (s.single) {
        return s.single->sfDateModifications();
    }
    if (s.compound) {
        return s.compound->sfDateModifications();
    }
    return std::nullopt;
}

}   // namespace

FolderShiftBarController::FolderShiftBarController(Host& hub, FolderDateShiftBar& bar) : m_hub(hub), m_bar(bar) {
    // The user's settings: each is one step of the folder-mode shift.
    for (MyDateTimeUIPopUpButton* popUp : {bar.direction(), bar.hours(), bar.minutes(), bar.seconds()}) {
        connect(popUp, &QComboBox::activated, this, [this] { m_hub.perform(CommandId::DateValuesModify, 0); });
    }
    connect(bar.days(), &DaysTextField::daysApplied, this, [this] { m_hub.perform(CommandId::DateValuesModify, 1); });
    connect(bar.nextChangeButton(), &QToolButton::clicked, this, [this] { singleModeNextImage(); });
    connect(bar.prevChangeButton(), &QToolButton::clicked, this, [this] { singleModePrevImage(); });
    for (QPushButton* save : {bar.saveTogetherButton(), bar.saveSeparateButton()}) {
        connect(save, &QPushButton::clicked, this, [this, save] {
            // The button carries the name of its alternative save while it offers that one.
            if (const std::optional<CommandId> alternative = commandNamed(save->property("saveAction").toString())) {
                m_hub.perform(*alternative, 0);
            } else {
                m_hub.perform(CommandId::DateValuesSave, 0);
            }
        });
    }
    // The reset menu of single mode on the changes count and its save button.
    for (QWidget* view : std::initializer_list<QWidget*>{bar.changesCountLabel(), bar.saveSeparateButton()}) {
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { showDateValuesResetSingleModeCM(view->mapToGlobal(at)); });
    }
    // The keys of the alternative save are watched application-wide; leaving the application ends it.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installEventFilter(this);
    }

    platform::NotificationCenter& center = platform::NotificationCenter::main();
    for (const QLatin1StringView name :
         {notifications::kManualSelectionChanged, notifications::kReloadThumbs, notifications::kClearProgressBar,
          notifications::kDeletedFolders, notifications::kChangedPicSelectionCurrentIndex,
          notifications::kChangedFolderEditMode, notifications::kExpertRelevantChangeWasMade,
          platform::UndoManager::kDidUndoChange, platform::UndoManager::kDidRedoChange}) {
        m_tokens.push_back(center.observe(name, [this](const platform::Notification&) {
            if (!isShowingTemporaryValues()) {
                refresh();
            }
        }));
    }
    refresh();
}

FolderShiftBarController::~FolderShiftBarController() = default;

void FolderShiftBarController::appBlockedChanged(bool blocked) {
    // The bar cannot be used meanwhile, unless a full-screen mode is in front (the sidebar is not the user's then).
    if ((blocked && !m_hub.isFspOrVqsFspInFront()) || m_dateViewActive) {
        m_bar.updateAllEnabled(false);
        return;
    }
    updateAllEnabled(true);
}

void FolderShiftBarController::setIsDateViewActive(bool active) {
    if (m_dateViewActive == active) {
        return;
    }
    m_dateViewActive = active;
    appBlockedChanged(m_hub.isAppBlocked());
}

void FolderShiftBarController::refresh() {
    const Selected s = selectedOf(m_hub);
    // The bar without editing controls: no folder, an empty one, or one that ignores the metadata.
    using Face = shiftbar::Face;
    Face type = Face::WithoutControls;
    const int64_t count = s.single ? s.single->sfPics() : (s.compound ? s.compound->sfPics() : 0);
    if (s.folder && count > 0 && !s.folder->isEXIFIgnored()) {
        type = s.folder->sfEditMode() == EditMode::Folder ? Face::FolderMode : Face::SingleMode;
    }
    m_bar.setUIType(type);
    if (type == Face::WithoutControls) {
        // That bar keeps its own record of the compound status line: it shows for a compound folder only when the
        // members have media and ignore their metadata.
        const bool shown = s.compound && count > 0 && s.compound->isEXIFIgnored();
        refreshCompoundFolderStatusText(Face::WithoutControls, shown);
    }
    const Face face = !s.folder || s.folder->sfEditMode() == EditMode::Folder ? Face::FolderMode : Face::SingleMode;
    refreshCompoundFolderStatusText(face, s.compound != nullptr);
    updateTogetherChangesUIForValues();
    if (m_keyboardMoveMarked) {
        markKeyboardMoveChanges();
    }
    updateChangesUI();
    updateSinglePicSelectionUI();
}

void FolderShiftBarController::refreshCompoundFolderStatusText(shiftbar::Face face, bool shown) {
    bool& hidden = m_compoundStatusHidden[static_cast<size_t>(face)];
    // The views that count the located items of the selected folders follow the compound status.
    static constexpr QLatin1StringView kChanged = notifications::kChangedImageCountOfLocationActiveFolder;
    const Selected s = selectedOf(m_hub);
    if (shown && s.compound) {
        m_bar.setSelectedFoldersCountText(platform::localized(QStringLiteral("menu_compoundStatus"))
                                              .arg(s.compound->compoundFoldersCount())
                                              .arg(m_hub.theDataSource().droppedFolders().size()));
        platform::NotificationCenter::main().post(kChanged);
        hidden = false;
        return;
    }
    m_bar.setSelectedFoldersCountText({});
    if (!hidden) {
        hidden = true;
        if (!s.compound) {
            platform::NotificationCenter::main().post(kChanged);   // the compound status went away
        }
    }
}

bool FolderShiftBarController::isBarVisible() const { return m_bar.isVisible(); }

void FolderShiftBarController::updateTogetherChangesUIForValues() {
    const std::optional<MySingleFolder::DateModifications> record = recordOf(selectedOf(m_hub));
    if (!record || record->isEmpty()) {
        return;
    }
    m_filling = true;
    const QString diff = diffText();
    const auto popUp = [&](MyDateTimeUIPopUpButton* button, const QString& key) {
        button->setTemporaryTitle({}, false);
        const QString value = record->value(key);
        if (value == QStringLiteral("|")) {
            button->showDifference(diff);
        } else if (key == MySingleFolder::kDmDirection) {
            button->selectTag(value == QStringLiteral("-") ? 1 : 0);
        } else {
            button->selectTag(value.toInt());
        }
    };
    popUp(m_bar.direction(), MySingleFolder::kDmDirection);
    popUp(m_bar.hours(), MySingleFolder::kDmHours);
    popUp(m_bar.minutes(), MySingleFolder::kDmMinutes);
    popUp(m_bar.seconds(), MySingleFolder::kDmSeconds);
    const QString days = record->value(MySingleFolder::kDmDays);
    m_bar.days()->setStyleSheet({});
    if (days == QStringLiteral("|")) {
        m_bar.days()->setPlaceholderText(diff);
        m_bar.days()->setStringValue({});
    } else {
        m_bar.days()->setPlaceholderText({});
        m_bar.days()->setStringValue(days.isEmpty() ? QStringLiteral("0") : days);
    }
    m_filling = false;
}

void FolderShiftBarController::dateValuesModify(bool fromDays) {
    if (m_filling) {
        return;
    }
    FolderDateShift::Fields fields;
    if (auto tag = m_bar.direction()->selectedTag()) {
        fields.direction = *tag == 1 ? QStringLiteral("-") : QStringLiteral("+");
    }
    const QString daysText = m_bar.days()->text();
    if (!daysText.isEmpty()) {
        fields.days = daysText.toDouble();
    }
    if (fromDays) {
        fields.daysFieldText = daysText;
    }
    fields.hours = m_bar.hours()->selectedTag();
    fields.minutes = m_bar.minutes()->selectedTag();
    fields.seconds = m_bar.seconds()->selectedTag();
    if (auto* single = selectedOf(m_hub).single) {
        single->setHasDSTJumperType(DstCrossing::NotComputed);
    }
    m_hub.folderShift().dateValuesModify(fields);
    refresh();
}

void FolderShiftBarController::updateAllEnabled(bool enabled) {
    m_bar.updateAllEnabled(enabled);
    if (!enabled) {
        return;
    }
    if (const MediaFolder* folder = selectedOf(m_hub).folder; folder && folder->sfEditMode() == EditMode::SingleItem) {
        updateSinglePicSelectionUI();
    }
    updateChangesUI();
}

void FolderShiftBarController::updateChangesUI() {
    const Selected s = selectedOf(m_hub);
    bool unsaved = false;
    if (s.single) {
        unsaved = s.single->isUnsavedFolder();
    } else if (s.compound) {
        unsaved = s.compound->isUnsavedFolder();
    }
    const bool canSave = unsaved && s.folder && !s.folder->isDisconnected();
    // The alternative save saves a folder that reads its metadata even without changes.
    const bool alternative = m_altSave && s.folder && !s.folder->isEXIFIgnored();
    for (QPushButton* save : {m_bar.saveTogetherButton(), m_bar.saveSeparateButton()}) {
        save->setProperty("saveAction", alternative
                                            ? QString(commandName(CommandId::DateValuesSaveEvenWithoutDateChanges))
                                            : QString());
        save->setText(platform::localized(alternative ? QStringLiteral("editMode_saveEvenWithout")
                                                      : QStringLiteral("editMode_save")));
    }
    if (s.folder && s.folder->sfEditMode() != EditMode::Folder) {
        const int64_t n =
            s.single ? s.single->uiRelevantChangesCount() : (s.compound ? s.compound->uiRelevantChangesCount() : 0);
        m_bar.changesCountLabel()->setText(QLocale().toString(static_cast<qlonglong>(n)));
        m_bar.changesCountLabel()->setEnabled(n != 0);
        m_bar.changesTextLabel()->setText(platform::localized(n == 1 ? QStringLiteral("editMode_change_single")
                                                                     : QStringLiteral("editMode_change_multi")));
        m_bar.saveSeparateButton()->setEnabled((canSave || alternative) && !m_dateViewActive);
        m_bar.saveOptionText()->setVisible(false);
    } else {
        m_bar.saveTogetherButton()->setEnabled((canSave || alternative) && !m_dateViewActive);
        m_bar.saveOptionText()->setVisible(alternative);
        // A compound folder answers for its members: each member not yet checked is checked over its own media,
        // so that a member without a shift never carries another member's warning when it is selected alone.
        if (s.single && s.single->isTogetherDateUIModified() &&
            s.single->hasDSTJumperType() == DstCrossing::NotComputed) {
            computeDstJumperType(*s.single);
        } else if (s.compound && s.compound->isTogetherDateUIModified()) {
            for (MySingleFolder* member : s.compound->members()) {
                if (member->hasDSTJumperType() == DstCrossing::NotComputed) {
                    computeDstJumperType(*member);
                }
            }
        }
        updateDateDaysLabel();
    }
    // The window's edited mark: any open folder with unsaved work, whichever is selected.
    if (MainWindow* window = m_hub.mainWindow()) {
        const std::vector<MySingleFolder*> open = m_hub.theDataSource().droppedFolders();
        window->setWindowModified(
            std::any_of(open.begin(), open.end(), [](MySingleFolder* folder) { return folder->isUnsavedFolder(); }));
    }
}

void FolderShiftBarController::updateDateDaysLabel(std::optional<bool> crossesDaylightSaving) {
    const Selected s = selectedOf(m_hub);
    const bool jump = crossesDaylightSaving ? *crossesDaylightSaving : dstJumperTypeOf(s) == DstCrossing::Crossed;
    const QString label =
        platform::localized(jump ? QStringLiteral("edit_ui_days_DSTjump") : QStringLiteral("edit_ui_days"));
    m_bar.daysLabel()->setText(label);
    const QString tip = jump ? platform::localized(QStringLiteral("edit_ui_days_tooltip_DSTjump")) : QString();
    m_bar.days()->setToolTip(tip);
    m_bar.daysStepper()->setToolTip(tip);
}

void FolderShiftBarController::clearNumberOfSelectionsString() {
    if (m_showsSelectionCount) {
        m_showsSelectionCount = false;
        m_hub.statusTexts().setStatusTextString({});
    }
}

void FolderShiftBarController::updateSinglePicSelectionUI(bool force) {
    const Selected s = selectedOf(m_hub);
    if (!s.folder || s.folder->sfEditMode() != EditMode::SingleItem) {
        if (m_showsSelectionCount || force) {
            m_showsSelectionCount = false;
            m_hub.statusTexts().setStatusTextString({});
        }
        return;
    }
    // The status text counts a multi-selection of the folder's media; without one it shows the open folders again.
    const MyTimeline& origin = m_hub.previewOrigin();
    const auto selected = static_cast<int64_t>(origin.multiSelectionNEW().size());
    if (selected >= 2) {
        m_showsSelectionCount = true;
        const int64_t kinds = s.single ? s.single->mediaTypesState() : (s.compound ? s.compound->mediaTypesState() : 0);
        const int64_t total = s.single ? s.single->sfPics() : (s.compound ? s.compound->sfPics() : 0);
        m_hub.statusTexts().setStatusTextString(
            shiftdisplay::selectionCountText(selected, total, kinds, m_hub.statusTexts().filteredText()));
    } else if (m_showsSelectionCount || force) {
        m_showsSelectionCount = false;
        m_hub.statusTexts().setStatusTextString({});
    }
    const int64_t first =
        s.single ? s.single->firstChangedPicIndex() : (s.compound ? s.compound->firstChangedPicIndex() : -1);
    const int64_t last =
        s.single ? s.single->lastChangedPicIndex() : (s.compound ? s.compound->lastChangedPicIndex() : -1);
    const int64_t current = m_hub.previewOrigin().picSelectionCurrentIndex();
    const shiftdisplay::SteppingButtons buttons =
        shiftdisplay::steppingButtons(first, last, current, m_bar.nextChangeButton()->hasFocus());
    m_bar.prevChangeButton()->setEnabled(buttons.previousEnabled && !m_dateViewActive);
    m_bar.nextChangeButton()->setEnabled(buttons.nextEnabled && !m_dateViewActive);
    if (buttons.focusToPrevious) {
        m_bar.prevChangeButton()->setFocus();
    }
}

QMenu* FolderShiftBarController::showDateValuesResetSingleModeCM(const QPoint& globalPoint, bool popUp) {
    const Selected s = selectedOf(m_hub);
    if (!s.folder || s.folder->sfEditMode() != EditMode::SingleItem) {
        return nullptr;
    }
    const std::vector<shiftdisplay::ResetMenuItem> items =
        s.single
            ? shiftdisplay::singleModeResetMenu(s.single->isDateModified(), s.single->locationManuallyChangedImages(),
                                                s.single->exifDateTimeAddedImages())
            : shiftdisplay::singleModeResetMenu(s.compound->isDateModified(),
                                                s.compound->locationManuallyChangedImages(),
                                                s.compound->exifDateTimeAddedImages());
    auto* menu = new QMenu(&m_bar);
    menu->setObjectName(QStringLiteral("singleModeResetMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const shiftdisplay::ResetMenuItem& item : items) {
        const CommandId command = item.command;
        connect(menu->addAction(platform::localized(item.titleKey)), &QAction::triggered, this,
                [this, command] { m_hub.perform(command, 0); });
    }
    if (popUp) {
        menu->popup(globalPoint);
    }
    return menu;
}

void FolderShiftBarController::isOptionButtonNeeded(bool down) {
    const Selected s = selectedOf(m_hub);
    shiftdisplay::AltSaveState state;
    state.enabled = m_altSave;
    state.sidebarCollapsed = !m_bar.isVisible();
    state.statusBarHidden = platform::UserDefaults::standard().boolForKey(QStringLiteral("hideFoldersStatusBar"));
    state.fullScreenInFront = m_hub.isFspOrVqsFspInFront();
    state.folderDisconnected = s.folder && s.folder->isDisconnected();
    state.thumbDateViewVisible = m_hub.isThumbDateViewShown();
    if (shiftdisplay::altSaveToggles(state, down)) {
        m_altSave = !m_altSave;
        updateChangesUI();
    }
}

bool FolderShiftBarController::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const int key = static_cast<const QKeyEvent*>(event)->key();
        if (key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Control || key == Qt::Key_Meta ||
            key == Qt::Key_AltGr) {
            const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
            isOptionButtonNeeded(shiftdisplay::wantsAltSave(held & Qt::ShiftModifier, held & Qt::AltModifier,
                                                            held & Qt::ControlModifier, held & Qt::MetaModifier));
        }
        break;
    }
    case QEvent::ApplicationDeactivate:
        if (m_altSave) {
            isOptionButtonNeeded(false);
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FolderShiftBarController::tempUpdateFolderUI(double total, bool crossesDaylightSaving) {
    const Selected s = selectedOf(m_hub);
    if (!s.folder || s.folder->sfEditMode() != EditMode::Folder) {
        return;
    }
    const QString diff = diffText();
    if (!m_daysBackup) {
        m_daysBackup = m_bar.days()->text().isEmpty() ? diff : m_bar.days()->text();
    }
    shiftdisplay::StoredFields stored;
    stored.directionTag = m_bar.direction()->selectedTag();
    stored.daysText = m_bar.days()->text();
    stored.hoursTag = m_bar.hours()->selectedTag();
    stored.minutesTag = m_bar.minutes()->selectedTag();
    stored.secondsTag = m_bar.seconds()->selectedTag();
    if (s.compound) {
        for (MySingleFolder* member : s.compound->members()) {
            stored.memberShifts.push_back(member->sfDateModificationsTimeInterval());
        }
        if (!s.compound->members().empty()) {
            stored.ownRecord = s.compound->members().front()->sfDateModifications();
            stored.ownShift = s.compound->members().front()->sfDateModificationsTimeInterval();
        }
    } else if (s.single) {
        stored.ownRecord = s.single->sfDateModifications();
        stored.ownShift = s.single->sfDateModificationsTimeInterval();
    }
    const shiftdisplay::TemporaryFaces faces = shiftdisplay::temporaryFaces(stored, total, *m_daysBackup, diff);
    m_bar.direction()->setTemporaryTitle(faces.direction.title, faces.direction.changed);
    m_bar.hours()->setTemporaryTitle(faces.hours.title, faces.hours.changed);
    m_bar.minutes()->setTemporaryTitle(faces.minutes.title, faces.minutes.changed);
    m_bar.seconds()->setTemporaryTitle(faces.seconds.title, faces.seconds.changed);
    m_filling = true;
    if (faces.days.isDiffText) {
        m_bar.days()->setPlaceholderText(diff);
        m_bar.days()->setStyleSheet(faces.days.changed ? changedDaysStyle() : QString());
    } else {
        m_bar.days()->setStringValue(faces.days.title);
        m_bar.days()->setStyleSheet(faces.days.changed ? changedDaysStyle() : QString());
    }
    m_filling = false;
    updateDateDaysLabel(crossesDaylightSaving);
}

void FolderShiftBarController::clearFullFolderUI() {
    if (!m_daysBackup && !m_keyboardMoveMarked) {
        return;
    }
    m_daysBackup.reset();
    m_keyboardMoveMarked = false;
    for (MyDateTimeUIPopUpButton* popUp : {m_bar.direction(), m_bar.hours(), m_bar.minutes(), m_bar.seconds()}) {
        popUp->setTemporaryTitle({}, false);
    }
    refresh();
}

shiftdisplay::StoredFields FolderShiftBarController::shownFields() const {
    shiftdisplay::StoredFields fields;
    fields.directionTag = m_bar.direction()->selectedTag();
    fields.daysText = m_bar.days()->text();
    fields.hoursTag = m_bar.hours()->selectedTag();
    fields.minutesTag = m_bar.minutes()->selectedTag();
    fields.secondsTag = m_bar.seconds()->selectedTag();
    return fields;
}

void FolderShiftBarController::cacheFolderUIValues() {
    if (MyCompoundFolder* compound = selectedOf(m_hub).compound) {
        compound->cacheOldDateModifications();
    }
    m_hub.previewOrigin().setTempFolderUIValues(shiftdisplay::cachedFolderFields(shownFields()).toValues());
}

void FolderShiftBarController::updateFolderUIDuringKeyboardDragging() {
    if (m_hub.selectedFolderMode() != EditMode::Folder) {
        return;
    }
    // The fields follow the stored shift first; then what changed since the start is marked.
    updateTogetherChangesUIForValues();
    m_keyboardMoveMarked = true;
    markKeyboardMoveChanges();
}

void FolderShiftBarController::markKeyboardMoveChanges() {
    // The marks last as long as the move's start values: a move that went without its end (its strip closed while
    // armed) leaves none.
    const std::optional<shiftdisplay::CachedFolderFields> cached =
        shiftdisplay::CachedFolderFields::fromValues(m_hub.previewOrigin().tempFolderUIValues());
    if (!cached) {
        m_keyboardMoveMarked = false;
        return;
    }
    const Selected s = selectedOf(m_hub);
    shiftdisplay::TemporaryFaces faces;
    if (s.compound) {
        MyCompoundFolder* compound = s.compound;
        faces = shiftdisplay::compoundKeyboardMoveFaces(
            shownFields(), [compound](const QString& key) { return compound->hasChangesOfType(key); }, diffText());
    } else {
        faces = shiftdisplay::keyboardMoveFaces(shownFields(), *cached);
    }
    m_bar.direction()->setTemporaryTitle(faces.direction.title, faces.direction.changed);
    m_bar.hours()->setTemporaryTitle(faces.hours.title, faces.hours.changed);
    m_bar.minutes()->setTemporaryTitle(faces.minutes.title, faces.minutes.changed);
    m_bar.seconds()->setTemporaryTitle(faces.seconds.title, faces.seconds.changed);
    // The day field: its text, or the difference text as placeholder where the members differ.
    m_bar.days()->setStyleSheet(faces.days.changed ? changedDaysStyle() : QString());
}

void FolderShiftBarController::singleModeNextImage() { stepToChanged(1); }
void FolderShiftBarController::singleModePrevImage() { stepToChanged(-1); }

void FolderShiftBarController::stepToChanged(int direction) {
    const Selected s = selectedOf(m_hub);
    if (!s.folder) {
        return;
    }
    MyTimeline& timeline = m_hub.previewOrigin();
    const std::vector<MySinglePic*> shown = timeline.sortedVisibleThumbsFromSelectedFolder();
    const int64_t current = timeline.picSelectionCurrentIndex();
    MySinglePic* target = nullptr;
    if (direction > 0) {
        for (MySinglePic* pic : shown) {
            if (mediaItem::hasUiRelevantChange(*pic) && mediaItem::indexInSource_filtered(*pic) > current) {
                target = pic;
                break;
            }
        }
    } else {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            if (mediaItem::hasUiRelevantChange(*((*it))) &&
                (current < 0 || mediaItem::indexInSource_filtered(*((*it))) < current)) {
                target = *it;
                break;
            }
        }
    }
    if (target) {
        timeline.setPicSelection(target);
    }
    updateSinglePicSelectionUI();
}
