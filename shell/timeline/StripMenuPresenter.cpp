#include "shell/timeline/StripMenuPresenter.h"
#include "shell/previews/MoviePositionMenus.h"

#include "shell/datetime/AmbiguityAlternativeCommand.h"
#include "folders/MediaTypeTexts.h"
#include "shell/menus/MenuItemValidation.h"
#include "shell/window/toolbar/ShellIcons.h"
#include "shell/map/MapPlaceController.h"
#include "shell/tracks/TracksListController.h"

#include "datetime/SingleDateChanges.h"
#include "datetime/TimeZoneSheetModel.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemIntake.h"
#include "media/item/ItemZones.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>

#include <memory>

namespace strip_menu_presenter {

namespace {

using strip_menus::Item;
using strip_menus::Target;

const char* const kAlternateProperty = "stripMenuAlternate";

// Shows the Alt alternates in place of their items while Alt is held.
class AlternateSwitch : public QObject {
public:
    using QObject::QObject;
    static void apply(QMenu& menu, bool alt) {
        const QList<QAction*> actions = menu.actions();
        for (int i = 0; i < actions.size(); ++i) {
            if (actions[i]->property(kAlternateProperty).toBool()) {
                actions[i]->setVisible(alt);
                if (i > 0) {
                    actions[i - 1]->setVisible(!alt);
                }
            }
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt) {
            apply(*static_cast<QMenu*>(watched), event->type() == QEvent::KeyPress);
        }
        return QObject::eventFilter(watched, event);
    }
};

QString titleOf(const Item& item, const MySinglePic* pic) {
    QString text = item.titleKey.isEmpty() ? QString() : platform::localized(item.titleKey);
    if (item.count) {
        text = text.arg(QLocale().toString(static_cast<qlonglong>(*item.count)));
    }
    if (item.countOfOne) {
        text = QStringLiteral("%1 (1)").arg(text);
    }
    if (item.addsMediaType) {
        text = MediaTypeTexts::stringByAddingMediaTypeTo(text, pic, true);
    }
    return text;
}

void applyValidation(Host& hub, QAction& action, const Item& item) {
    if (!item.command || !hub.canPerform(*item.command)) {
        action.setEnabled(false);   // a command this build does not carry
        return;
    }
    MenuItemInfo info;
    info.action = commandName(*item.command);
    info.tag = item.tag;
    info.isAlternate = item.alternate;
    info.title = action.text();
    info.isInContextMenu = true;
    const MenuItemValidation result = hub.validateMenuItem(info);
    action.setEnabled(item.enabled && result.enabled);
    action.setToolTip(result.enabled ? QString() : result.disabledReason);
    if (auto* menu = qobject_cast<QMenu*>(action.parent()); menu && !result.disabledReason.isEmpty()) {
        menu->setToolTipsVisible(true);
    }
    if (result.titleText) {
        action.setText(*result.titleText);
    } else if (result.titleKey && item.titleKey.isEmpty()) {
        action.setText(platform::localized(*result.titleKey));
    }
    if (result.state) {
        action.setCheckable(*result.state != MenuItemState::Mixed);
        action.setChecked(*result.state == MenuItemState::On);
    }
}

void fill(Host& hub, MyTimeline& timeline, QMenu& menu, const std::vector<Item>& items, MySinglePic* pic);

void fillRating(Host& hub, MyTimeline& timeline, QMenu& menu) {
    static const CommandId actions[] = {CommandId::RateKeeper,   CommandId::RateKeeperSelection,
                                        CommandId::RateNeutral,  CommandId::RateNeutralSelection,
                                        CommandId::RateRejected, CommandId::RateRejectedSelection};
    static const char* const titles[] = {"menu_rateKeeper",   "menu_rateKeeperSelection",
                                         "menu_rateNeutral",  "menu_rateNeutralSelection",
                                         "menu_rateRejected", "menu_rateRejectedSelection"};
    std::optional<strip_menus::RatingFacts> main;
    if (const MySinglePic* selected = timeline.picSelection()) {
        main = strip_menus::RatingFacts{mediaItem::isKeeper(*selected), mediaItem::isRejected(*selected)};
    }
    std::vector<strip_menus::RatingFacts> multi;
    for (const MySinglePic* item : timeline.multiSelectionNEW()) {
        multi.push_back({mediaItem::isKeeper(*item), mediaItem::isRejected(*item)});
    }
    const std::array<int, 6> states = strip_menus::ratingStates(main, multi);
    std::vector<Item> items;
    for (int tag = 0; tag < 6; ++tag) {
        items.push_back(Item::of(tag, QLatin1String(titles[tag]), actions[tag]));
    }
    fill(hub, timeline, menu, items, nullptr);
    const QList<QAction*> rated = menu.actions();
    for (int tag = 0; tag < 6 && tag < rated.size(); ++tag) {
        rated[tag]->setCheckable(states[static_cast<size_t>(tag)] != -1);
        rated[tag]->setChecked(states[static_cast<size_t>(tag)] == 1);
        rated[tag]->setIcon(states[static_cast<size_t>(tag)] == -1 ? ShellIcons::icon(QStringLiteral("minus"))
                                                                   : QIcon());
    }
}

// The daylight-saving ambiguity of the selection: its counts and a choice of the earlier time for every ambiguous
// stamp, the groups' main files, their partners and the groups with both files ambiguous.
void fillAmbiguity(Host& hub, MyTimeline& timeline, QMenu& menu) {
    const std::optional<PicSet> selection = timeline.allSelectedThumbs();
    const std::vector<MySinglePic*> selected =
        selection ? std::vector<MySinglePic*>(selection->begin(), selection->end()) : std::vector<MySinglePic*>();
    TimeZoneSheetModel::AmbiguityCounts counts;
    for (const MySinglePic* item : selected) {
        const MySinglePic* partner = mediaItem::bundleDependentImage(*item);
        counts.add(mediaItem::intake(*item).hasImportAmbiguityForMainDate(),
                   mediaItem::zones(*item).usesAltTimeAtAmbiguityReason() != 0, partner != nullptr,
                   partner && mediaItem::intake(*partner).hasImportAmbiguityForMainDate(),
                   partner && mediaItem::zones(*partner).usesAltTimeAtAmbiguityReason() != 0);
    }
    for (const TimeZoneSheetModel::MenuEntry& entry : TimeZoneSheetModel::ambiguityMenuFor(counts)) {
        if (entry.isSeparator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(entry.isHeader ? entry.title : QStringLiteral("    ") + entry.title);
        if (entry.isHeader) {
            action->setEnabled(false);
            continue;
        }
        const MenuItemState state = entry.state == TimeZoneSheetModel::CheckState::On    ? MenuItemState::On
                                    : entry.state == TimeZoneSheetModel::CheckState::Off ? MenuItemState::Off
                                                                                         : MenuItemState::Mixed;
        action->setObjectName(QStringLiteral("useAmbiguityAlternative%1").arg(entry.tag));
        action->setCheckable(state != MenuItemState::Mixed);
        action->setChecked(state == MenuItemState::On);
        action->setIcon(state == MenuItemState::Mixed ? ShellIcons::icon(QStringLiteral("minus")) : QIcon());
        action->setEnabled(!hub.isAppBlocked());
        QObject::connect(action, &QAction::triggered, action, [&hub, &timeline, tag = entry.tag, state] {
            const std::optional<PicSet> now = timeline.allSelectedThumbs();
            if (!now || now->empty()) {
                return;
            }
            AmbiguityAlternativeCommand::useAmbiguityAlternative(tag, state, {now->begin(), now->end()},
                                                                 timeline.picSelection(), hub.undoManager());
            hub.singleChanges().updateSeveralThingsAfterDragInSingleMode();
        });
    }
}

void fill(Host& hub, MyTimeline& timeline, QMenu& menu, const std::vector<Item>& items, MySinglePic* pic) {
    const std::weak_ptr<MySinglePic> clicked = pic ? mediaItem::weak_from_this(*pic) : std::weak_ptr<MySinglePic>();
    for (const Item& item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        const QString title = titleOf(item, pic);
        if (item.submenuName == QLatin1String("rating")) {
            fillRating(hub, timeline, *menu.addMenu(title));
            continue;
        }
        if (item.submenuName == QLatin1String("ambiguity")) {
            fillAmbiguity(hub, timeline, *menu.addMenu(title));
            continue;
        }
        if (item.submenuName == QLatin1String("move")) {
            QMenu* move = menu.addMenu(title);
            move->setObjectName(QStringLiteral("stripMoveMenu"));
            hub.fillMoveMenu(*move);
            QObject::connect(move, &QMenu::aboutToShow, move, [&hub, move] { hub.fillMoveMenu(*move); });
            continue;
        }
        if (item.tag == strip_menus::kSelectionSummaryTag && !item.command) {
            QAction* summary = menu.addAction(hub.selectionItemTitle(item.tag).value_or(title));
            summary->setObjectName(QStringLiteral("stripSelectionSummary"));
            summary->setEnabled(false);
            continue;
        }
        if (item.submenuName == QLatin1String("trackLink") && hub.tracksList()) {
            hub.tracksList()->fillMediaLinkMenu(*menu.addMenu(title));
            continue;
        }
        if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(title);
            sub->menuAction()->setEnabled(item.enabled);
            fill(hub, timeline, *sub, item.submenu, pic);
            continue;
        }
        QAction* action = menu.addAction(title);
        action->setProperty(kAlternateProperty, item.alternate);
        if (item.indentation > 0) {
            action->setText(QStringLiteral("    ") + action->text());
        }
        if (!item.command) {
            action->setEnabled(false);
            continue;
        }
        if (item.target == Target::Timeline) {
            strip_menus::CommandContext context;
            context.appBlocked = hub.isAppBlocked();
            context.fullScreenFront = hub.isFspOrVqsFspInFront();
            action->setEnabled(item.enabled && strip_menus::isCommandEnabled(item.command, context));
            const bool extend = item.command == CommandId::ContextMenuExtendThumbSelection;
            QObject::connect(action, &QAction::triggered, action, [&hub, &timeline, clicked, extend] {
                const std::shared_ptr<MySinglePic> chosen = clicked.lock();
                if (!chosen || mediaItem::indexInSource_filtered(*chosen) < 0) {
                    return;
                }
                if (extend) {
                    strip_menus::extendFromMenu(timeline, *chosen);
                } else {
                    strip_menus::selectFromMenu(timeline, *chosen);
                    hub.perform(CommandId::SelectFolderWithCurrentImage, 0);
                }
            });
            continue;
        }
        applyValidation(hub, *action, item);
        QObject::connect(action, &QAction::triggered, action,
                         [&hub, command = *item.command, tag = item.tag] { hub.perform(command, tag); });
    }
}

}   // namespace

void addMarkersAndPositions(Host& hub, QMenu& menu, MySinglePic& pic) {
    if (hub.isAppBlocked()) {
        return;
    }
    menu.addSeparator();
    QMenu* markers = menu.addMenu(platform::localized(QStringLiteral("menu_markers_set")));
    markers->setObjectName(QStringLiteral("setMarkedPhotoContextMenu"));
    for (qint64 n = 1; n <= 5; ++n) {
        QAction* item = markers->addAction(QString());
        item->setProperty("hvAction", QString(commandName(CommandId::MarkPhoto)));
        item->setProperty("hvTag", n);
        MenuItemInfo info;
        info.action = commandName(CommandId::MarkPhoto);
        info.tag = n;
        info.isInContextMenu = true;
        const MenuItemValidation result = hub.validateMenuItem(info);
        item->setEnabled(result.enabled);
        item->setText(result.titleText ? *result.titleText : platform::localized(QStringLiteral("marking_set")));
        QObject::connect(item, &QAction::triggered, item, [&hub, n] { hub.perform(CommandId::MarkPhoto, n); });
    }
    hub.updateMarkerMenuImages(*markers);
    if (!mediaItem::isMovie(pic) || (mediaItem::movPositions(pic).isEmpty() && mediaItem::didTryToLoadChapters(pic))) {
        return;
    }
    QMenu* positions = menu.addMenu(platform::localized(QStringLiteral("menu_moviePositions")));
    positions->setObjectName(QStringLiteral("stripPositionsSubmenu"));
    std::weak_ptr<MySinglePic> weak = mediaItem::weak_from_this(pic);
    QObject::connect(positions, &QMenu::aboutToShow, positions, [&hub, positions, weak] {
        const std::shared_ptr<MySinglePic> movie = weak.lock();
        if (!movie || !hub.moviePositionMenus().fillMenu(*positions, *movie, true)) {
            positions->clear();
            positions->addAction(platform::localized(QStringLiteral("positions_none")))->setEnabled(false);
        }
    });
}

QMenu* build(Host& hub, MyTimeline& timeline, const strip_menus::Menu& menu, MySinglePic* pic, QWidget* parent) {
    auto* result = new QMenu(parent);
    result->setObjectName(pic ? QStringLiteral("stripItemMenu") : QStringLiteral("stripViewOptionsMenu"));
    fill(hub, timeline, *result, menu.items, pic);
    AlternateSwitch::apply(*result, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
    result->installEventFilter(new AlternateSwitch(result));
    return result;
}

QMenu* menuFor(Host& hub, MyTimeline& timeline, MySinglePic* pic, bool livePreviewOn, QWidget* parent) {
    // No menu while the thumb date view is open or a sheet blocks the application.
    if (hub.isThumbDateViewShown() || hub.isAppBlocked()) {
        return nullptr;
    }
    if (!pic || mediaItem::indexInSource_filtered(*pic) < 0) {
        if (livePreviewOn || hub.isAppBlocked()) {
            return nullptr;
        }
        return build(hub, timeline, strip_menus::viewOptions(), nullptr, parent);
    }
    timeline.setMouseDownOnPicIndex(mediaItem::indexInSource_filtered(*pic));
    strip_menus::ItemMenuInput in = strip_menus::itemMenuInput(timeline, *pic);
    if (in.active) {
        strip_menus::makeMainForMenu(timeline, *pic);
        in = strip_menus::itemMenuInput(timeline, *pic);
    }
    MenuItemInfo changeDates;
    changeDates.action = commandName(CommandId::ChangeDates);
    changeDates.isInContextMenu = true;
    in.changeDatesAllowed = hub.validateMenuItem(changeDates).enabled;
    in.mapVisible = hub.isMapShown();
    in.livePreviewOn = livePreviewOn;
    // Not in this build: aligning by another file's date.
    in.anyTracks = hub.hasTracks();
    in.alignByCopyingAllowed = false;
    if (const MapPlaceController* map = hub.mapPlace()) {
        in.repositionPossible = map->locationController().isRealignSelectionPossible() ||
                                map->locationController().isRepositionSelectionBatchesPossible();
    }
    QMenu* menu = build(hub, timeline, strip_menus::itemMenu(in), pic, parent);
    addMarkersAndPositions(hub, *menu, *pic);
    return menu;
}

}   // namespace strip_menu_presenter
