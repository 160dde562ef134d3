#include "saving/RenameNamesModel.h"

#include "folders/MySingleFolder.h"
#include "media/MediaFolder.h"
#include "media/item/ItemDisplayStrings.h"
#include "media/item/ItemQueries.h"
#include "media/item/ItemParts.h"
#include "media/item/ItemVerification.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "saving/SavingHub.h"

namespace {

bool realFolderIsUnsaved(const MySinglePic& pic) {
    auto* single = singleFolderOf(mediaItem::spSingleRealFolder(pic));
    return single && single->isUnsavedFolder();
}

}   // namespace

std::vector<MySinglePic*> RenameSheetItems::listed(const SavingHub& hub, const platform::UserDefaults& defaults,
                                                   RenameSheetType sheetType, RenameRestriction restriction,
                                                   bool savingWithoutDateChanges) {
    if (renameRestriction::isTimelineSelection(restriction)) {
        return hub.sortedAllSelectedThumbs(renameRestriction::timeline(restriction))
            .value_or(std::vector<MySinglePic*>{});
    }
    const std::vector<MySinglePic*> source = hub.sourceFull();
    const int64_t renameAtSave = sheetType == RenameSheetType::SaveCurrent || sheetType == RenameSheetType::SaveAll
                                     ? defaults.integerForKey(QStringLiteral("renameAtSave"))
                                     : 0;
    MediaFolder* selected = hub.selectedFolder();
    const auto ofSelectedFolder = [&](bool unsavedOnly) {
        std::vector<MySinglePic*> items;
        if (!selected) {
            return items;
        }
        QSet<const MediaFolder*> members;
        for (MediaFolder* member : selected->folders()) {
            members.insert(member);
        }
        members.insert(selected);
        for (MySinglePic* pic : source) {
            if ((members.contains(mediaItem::spSingleRealFolder(*pic)) ||
                 mediaItem::spSingleFolder(*pic) == selected) &&
                (!unsavedOnly || realFolderIsUnsaved(*pic))) {
                items.push_back(pic);
            }
        }
        return items;
    };
    if (sheetType == RenameSheetType::SaveCurrent && renameAtSave == 1 && selected && selected->isCompound() &&
        !savingWithoutDateChanges && !defaults.boolForKey(QStringLiteral("renameAtSave_prefersCompoundAltOption"))) {
        return ofSelectedFolder(true);
    }
    if (sheetType == RenameSheetType::RenameCurrent ||
        (sheetType == RenameSheetType::SaveCurrent && renameAtSave != 2)) {
        return ofSelectedFolder(false);
    }
    if (sheetType == RenameSheetType::SaveAll && renameAtSave == 1 && !savingWithoutDateChanges) {
        std::vector<MySinglePic*> items;
        for (MySinglePic* pic : source) {
            if (realFolderIsUnsaved(*pic)) {
                items.push_back(pic);
            }
        }
        return items;
    }
    return source;
}

RenameNamesModel::Input RenameNamesModel::inputFor(const SavingHub& hub, const platform::UserDefaults& defaults,
                                                   const RenameSheetOptions& sheet, RenameSheetType sheetType,
                                                   bool savingWithoutDateChanges) {
    Input input;
    input.sheet = sheet;
    input.settings = RenamePhase::NameSettings::read(defaults);
    const RenameRestriction restriction = sheet.restrictRenameType;
    const bool showAll = defaults.boolForKey(QStringLiteral("rename_dontHideFilteredMedia"));
    input.listed = RenameSheetItems::listed(hub, defaults, sheetType, showAll ? RenameRestriction::None : restriction,
                                            savingWithoutDateChanges);
    std::optional<std::vector<MySinglePic*>> selection;
    if (renameRestriction::isTimelineSelection(restriction)) {
        selection = hub.sortedAllSelectedThumbs(renameRestriction::timeline(restriction));
    }
    if (selection && showAll) {
        input.renamed = QSet<const MySinglePic*>(selection->begin(), selection->end());
        input.firstRenamed = selection->empty() ? nullptr : selection->front();
    }
    const bool restrictCounter = defaults.boolForKey(QStringLiteral("rename_restrictCounter"));
    input.numbering = RenamePhase::numberingList(hub.sourceFull(), selection ? *selection : input.listed,
                                                 selection && restrictCounter);
    return input;
}

void RenameNamesModel::setInput(Input input) {
    beginResetModel();
    m_input = std::move(input);
    m_numbers.clear();
    m_rows.clear();
    const std::vector<int64_t> numbers = RenamePhase::counterNumbers(m_input.numbering, m_input.settings.counterType,
                                                                     m_input.sheet.wantsCompoundAltCounter);
    for (size_t i = 0; i < m_input.numbering.size(); ++i) {
        m_numbers.insert(m_input.numbering[i], numbers[i]);
    }
    for (size_t i = 0; i < m_input.listed.size(); ++i) {
        m_rows.insert(m_input.listed[i], static_cast<int>(i));
    }
    m_names.assign(m_input.listed.size(), std::nullopt);
    m_options = m_input.settings.builderOptions(false, m_input.sheet.modifiedString);
    m_built = 0;
    endResetModel();
}

void RenameNamesModel::setLiveNamesRequired(bool required) {
    if (m_liveNames == required) {
        return;
    }
    m_liveNames = required;
    if (rowCount() > 0) {
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 1));
    }
}

MySinglePic* RenameNamesModel::itemAt(int row) const {
    return row >= 0 && static_cast<size_t>(row) < m_input.listed.size() ? m_input.listed[static_cast<size_t>(row)]
                                                                        : nullptr;
}

int RenameNamesModel::rowOf(const MySinglePic* pic) const { return m_rows.value(pic, -1); }

bool RenameNamesModel::isRenamed(int row) const {
    const MySinglePic* pic = itemAt(row);
    return pic && (!m_input.renamed || m_input.renamed->contains(pic));
}

int RenameNamesModel::firstRenamedRow() const {
    return m_input.renamed && m_input.firstRenamed ? rowOf(m_input.firstRenamed) : -1;
}

std::optional<FileNameBuilder::AttributedName> RenameNamesModel::newName(int row) const {
    const MySinglePic* pic = itemAt(row);
    if (!pic || (m_input.renamed && !m_input.renamed->contains(pic))) {
        return std::nullopt;
    }
    std::optional<FileNameBuilder::AttributedName>& cached = m_names[static_cast<size_t>(row)];
    if (!cached) {
        // An item outside the numbering list (not in the source) counts from its place in the list.
        const int64_t number = m_numbers.value(pic, row + 1);
        cached = FileNameBuilder::attributedNameStringForPic(
            *pic, number + m_input.settings.counterOffset, m_input.settings.renameTemplate,
            RenamePhase::addOnsForPic(*pic, m_input.settings.addOnTexts, m_input.sheet.keepOldAddOn), m_options);
        ++m_built;
    }
    return cached;
}

QString RenameNamesModel::oldName(int row) const {
    const MySinglePic* pic = itemAt(row);
    if (!pic) {
        return {};
    }
    const MediaFolder* real = mediaItem::spSingleRealFolder(*pic);
    return real ? mediaItem::spDisplayName(*pic) + QStringLiteral("   ") + real->sfFolder()
                : mediaItem::spDisplayName(*pic);
}

QString RenameNamesModel::newFileName(int row) const {
    const std::optional<FileNameBuilder::AttributedName> name = newName(row);
    if (!name || name->isEmptyName) {
        return {};
    }
    QString text;
    for (const FileNameBuilder::Span& span : name->spans) {
        if (span.style != FileNameBuilder::Span::Style::CompanionRest) {
            text += span.text;
        }
    }
    return text;
}

int RenameNamesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_input.listed.size());
}

int RenameNamesModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant RenameNamesModel::data(const QModelIndex& index, int role) const {
    const MySinglePic* pic = itemAt(index.row());
    if (!pic || !m_liveNames) {
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0) {
            return oldName(index.row());
        }
        if (const auto name = newName(index.row())) {
            return name->isEmptyName ? QStringLiteral("_") : name->text();
        }
        return mediaItem::displayStrings(*pic).spNameComplete();
    case AttributedNameRole:
        if (index.column() == 1) {
            if (const auto name = newName(index.row())) {
                return QVariant::fromValue(*name);
            }
        }
        return {};
    case HasRenameErrorRole:
        return mediaItem::hasRenameError(*pic) != 0;
    case OutsideRestrictionRole:
        return m_input.renamed && !m_input.renamed->contains(pic);
    case Qt::ToolTipRole:
        return mediaItem::hasRenameError(*pic) != 0 ? QVariant(mediaItem::verification(*pic).renameErrorDescription())
                                                    : QVariant();
    default:
        return {};
    }
}

QVariant RenameNamesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    return platform::localized(section == 0 ? QStringLiteral("renameSheetColumnOld")
                                            : QStringLiteral("renameSheetColumnNew"));
}
