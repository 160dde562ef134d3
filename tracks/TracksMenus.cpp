#include "tracks/TracksMenus.h"

#include "platform/Localized.h"

#include <QtCore/QLocale>

#include <algorithm>

namespace tracks_menu {

namespace {

using sidebar::MenuItemModel;

MenuItemModel tracksMenuItem(int tag, const QString& titleKey, CommandId command, const QVariant& represented) {
    MenuItemModel item = MenuItemModel::item(tag, platform::localized(titleKey), command);
    item.represented = represented;
    return item;
}

// The show and select items of the focus track; the Alt alternate also selects the folders that link it when some
// of them are not members of the shown folder.
void addFocusItems(std::vector<MenuItemModel>& items, const Facts& facts) {
    if (!facts.focusKey) {
        return;
    }
    const QVariant key = *facts.focusKey;
    const bool show = !facts.focusIsVisible;
    items.push_back(tracksMenuItem(show ? kShow : kSelectMedium,
                                   show ? QStringLiteral("trackCM_show") : QStringLiteral("trackCM_selectMedium"),
                                   show ? CommandId::HighlightTrack : CommandId::SelectPicForTrack, key));
    if (!facts.focusAllIn) {
        MenuItemModel alternate = tracksMenuItem(
            show ? kShowWithFolders : kSelectMediumWithFolders,
            show ? QStringLiteral("trackCM_showWithFolders") : QStringLiteral("trackCM_selectMediumWithFolders"),
            show ? CommandId::HighlightTrack : CommandId::SelectPicForTrack, key);
        alternate.alternate = true;
        alternate.modifierMask = Qt::AltModifier;
        items.push_back(alternate);
    }
}

QString localizedCount(int count) { return QLocale().toString(count); }

}   // namespace

QString linkTitle(const QString& prefix, int tracks, int folders, bool single, bool compound) {
    if (tracks == 1 && folders == 1) {
        const QString suffix = single ? (compound ? QStringLiteral("ss_sm") : QStringLiteral("ss_ss"))
                                      : (compound ? QStringLiteral("ss_mm") : QStringLiteral("ss_ms"));
        return platform::localized(prefix + suffix);
    }
    if (folders == 1) {
        return platform::localized(prefix + (compound ? QStringLiteral("ms_m") : QStringLiteral("ms_s"))).arg(tracks);
    }
    if (tracks == 1) {
        return platform::localized(prefix + (single ? QStringLiteral("sm_s") : QStringLiteral("sm_m"))).arg(folders);
    }
    return platform::localized(prefix + QStringLiteral("mm")).arg(tracks).arg(folders);
}

sidebar::MenuModel contextMenu(const Facts& facts) {
    sidebar::MenuModel menu;
    std::vector<MenuItemModel>& items = menu.items;
    addFocusItems(items, facts);

    if (facts.minimised && facts.hasTracks) {
        MenuItemModel highlight = tracksMenuItem(kHighlightMenu, QStringLiteral("trackCM_highlightMenu"), {}, {});
        for (const TrackEntry& entry : facts.rowTracks) {
            MenuItemModel item = tracksMenuItem(0, QString(), CommandId::SelectPicForTrack, entry.key);
            item.title = entry.title;
            item.checked = entry.visible;   // the track the map shows
            highlight.submenu.push_back(item);
        }
        items.push_back(highlight);
    }
    if (!facts.unlinkedTracks.empty()) {
        MenuItemModel link = tracksMenuItem(kLinkMenu, QStringLiteral("trackCM_linkMenu"), {}, {});
        for (const TrackEntry& entry : facts.unlinkedTracks) {
            MenuItemModel item = tracksMenuItem(0, QString(), CommandId::AddTrackLinkAndHighlight, entry.key);
            item.title = entry.title;
            link.submenu.push_back(item);
        }
        items.push_back(link);
    }

    if (facts.affected.isEmpty()) {
        if (facts.hasTracks) {
            items.push_back(
                tracksMenuItem(kSelectAll, QStringLiteral("trackCM_selectAll"), CommandId::SelectAllTracks, {}));
        }
        return menu;
    }
    const QVariant affected = facts.affected;
    if (!items.empty()) {
        items.push_back(MenuItemModel::separatorItem());
    }
    if (!facts.clickedOutsideSelection && facts.activeCount > 0) {
        QString title;
        if (facts.affected.size() == 1) {
            title = platform::localized(QStringLiteral("trackTimeEdit_s"));
        } else if (facts.activeCount == 1) {
            title = platform::localized(QStringLiteral("trackTimeEdit_m_s"));
        } else {
            title = platform::localized(QStringLiteral("trackTimeEdit_m")).arg(localizedCount(facts.activeCount));
        }
        MenuItemModel edit = tracksMenuItem(kEditTime, QString(), CommandId::EditTrackTime, affected);
        edit.title = title;
        items.push_back(edit);
    }
    if (facts.corrected > 0) {
        QString title;
        if (facts.corrected == 1) {
            title = platform::localized(facts.affected.size() == 1 ? QStringLiteral("trackTimeRestore_ss")
                                                                   : QStringLiteral("trackTimeRestore_sm"));
        } else {
            title = platform::localized(QStringLiteral("trackTimeRestore_m")).arg(facts.corrected);
        }
        MenuItemModel restore = tracksMenuItem(kRestoreTime, QString(), CommandId::RestoreTrackTime, affected);
        restore.title = title;
        items.push_back(restore);
    }

    // Which affected tracks are linked to which members, and which are not.
    QSet<QString> linkedTracks;
    QSet<QString> unlinkedTracks;
    int linkedFolders = 0;
    int unlinkedFolders = 0;
    for (const std::optional<QSet<QString>>& links : facts.memberLinks) {
        bool linksOne = false;
        bool missesOne = false;
        for (const QString& key : facts.affected) {
            if (links && links->contains(key)) {
                linkedTracks.insert(key);
                linksOne = true;
            } else {
                unlinkedTracks.insert(key);
                missesOne = true;
            }
        }
        linkedFolders += linksOne ? 1 : 0;
        unlinkedFolders += missesOne ? 1 : 0;
    }
    const bool single = facts.affected.size() < 2;
    if (!unlinkedTracks.isEmpty()) {
        MenuItemModel link = tracksMenuItem(kLink, QString(), CommandId::AddTrackLinks, affected);
        link.title = linkTitle(QStringLiteral("trackLink_add_"), int(unlinkedTracks.size()), unlinkedFolders, single,
                               facts.compound);
        items.push_back(link);
    }
    if (!linkedTracks.isEmpty()) {
        MenuItemModel unlink = tracksMenuItem(kUnlink, QString(), CommandId::RemoveTrackLinks, affected);
        unlink.title = linkTitle(QStringLiteral("trackLink_remove_"), int(linkedTracks.size()), linkedFolders, single,
                                 facts.compound);
        items.push_back(unlink);
    }
    items.push_back(MenuItemModel::separatorItem());
    MenuItemModel remove = tracksMenuItem(kRemove, QString(), CommandId::RemoveTracks, affected);
    remove.title =
        facts.affected.size() < 2
            ? platform::localized(QStringLiteral("trackDelete_s"))
            : platform::localized(QStringLiteral("trackDelete_m")).arg(localizedCount(int(facts.affected.size())));
    items.push_back(remove);
    return menu;
}

QStringList keysOf(const QVariant& represented) {
    if (represented.typeId() == QMetaType::QStringList) {
        return represented.toStringList();
    }
    const QString key = represented.toString();
    return key.isEmpty() ? QStringList() : QStringList{key};
}

std::vector<MediaLinkItem> mediaLinkMenu(const std::vector<MediumLink>& selection, int linkedTracks) {
    const auto takesPart = [](const MediumLink& m) {
        return !m.prevented && (!m.ownLocation || trackLink::isHeld(m.linkType));
    };
    const bool linkedWithOwnLocation = std::any_of(selection.begin(), selection.end(),
                                                   [&](const MediumLink& m) { return m.ownLocation && takesPart(m); });
    if (linkedTracks == 0 && !linkedWithOwnLocation) {
        return {{0, platform::localized(QStringLiteral("trackMediaLink_hint")), {}, 0, 0, {}}};
    }
    int preventedWithout = 0;   // U
    int taking = 0;   // L
    int ownApart = 0;   // O
    for (const MediumLink& m : selection) {
        if (preventedWithout > 0 && taking > 0 && ownApart > 0) {
            break;
        }
        preventedWithout += !m.ownLocation && m.prevented ? 1 : 0;
        taking += takesPart(m) ? 1 : 0;
        ownApart += m.ownLocation && !takesPart(m) ? 1 : 0;
    }
    const std::optional<CommandId> link = linkedTracks > 0 ? std::optional(CommandId::UpdateStateLink) : std::nullopt;
    MediaLinkItem unlink{
        3, platform::localized(QStringLiteral("trackMediaLink_unlink")), CommandId::UpdateStateLink, 3, 0, {}};
    std::vector<MediaLinkItem> items;
    if (ownApart == 0) {
        const bool mixed = taking > 0 && preventedWithout > 0;
        items.push_back({1,
                         platform::localized(QStringLiteral("trackMediaLink_link")),
                         link,
                         0,
                         mixed ? -1 : (taking > 0 ? 1 : 0),
                         {}});
        unlink.state = mixed ? -1 : (taking == 0 ? 1 : 0);
    } else {
        MediaLinkItem choice{2, platform::localized(QStringLiteral("trackMediaLink_link")), {}, 0, taking > 0 ? -1 : 0,
                             {}};
        choice.submenu.push_back({0,
                                  platform::localized(QStringLiteral("trackMediaLink_ignoring")),
                                  preventedWithout > 0 ? link : std::nullopt,
                                  1,
                                  0,
                                  {}});
        choice.submenu.push_back({1, platform::localized(QStringLiteral("trackMediaLink_replacing")), link, 2, 0, {}});
        items.push_back(std::move(choice));
        unlink.state = taking > 0 ? -1 : 1;
    }
    items.push_back(std::move(unlink));
    return items;
}

}   // namespace tracks_menu
