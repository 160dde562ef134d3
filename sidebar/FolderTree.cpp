#include "sidebar/FolderTree.h"

#include "folders/MyDroppedFolders.h"
#include "folders/MySingleFolder.h"
#include "sidebar/FolderTooltips.h"

#include <algorithm>
#include <array>

namespace sidebar {

int folderKind(EditMode editMode, bool exifIgnored) {
    if (editMode == EditMode::Folder)
        return exifIgnored ? 2 : 1;
    return exifIgnored ? 4 : 3;
}

QString groupTitleKey(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral("sidebar_folderType_tog");
    case 2:
        return QStringLiteral("sidebar_folderType_togSlide");
    case 3:
        return QStringLiteral("sidebar_folderType_sep");
    default:
        return QStringLiteral("sidebar_folderType_sepSlide");
    }
}

FolderTree::FolderTree(const std::vector<FolderRow>& folders) {
    std::array<std::vector<FolderRow>, 4> byKind;
    for (FolderRow row : folders) {
        row.type = folderKind(row.editMode, row.exifIgnored);
        byKind[static_cast<size_t>(row.type - 1)].push_back(std::move(row));
    }
    for (int kind : {1, 3, 2, 4}) {
        auto& children = byKind[static_cast<size_t>(kind - 1)];
        if (children.empty())
            continue;
        m_groups.push_back(FolderGroup{kind, groupTitleKey(kind), std::move(children)});
    }
    flatten();
}

FolderRow FolderTree::rowForFolder(MySingleFolder& folder, int idx) {
    FolderRow row;
    row.title = folder.sfFolder();
    row.path = folder.sfFolderPath();
    row.colorIdx = folder.colorIndex();
    row.from = folder.sfFrom();
    row.till = folder.sfTill();
    row.idx = idx;
    row.isDisconnected = folder.isDisconnected();
    row.editMode = folder.sfEditMode();
    row.exifIgnored = folder.isEXIFIgnored();
    row.pics = folder.sfPics();
    row.isAdvanced = folder.isAdvanced();
    row.type = folderKind(row.editMode, row.exifIgnored);
    row.isUnsaved = row.isLoaded() && folder.isUnsavedFolder();
    if (!row.exifIgnored) {
        FolderTooltipFacts facts;
        facts.affectedByZoneCorrection = folder.isFolderAffectedByTZC();
        facts.movieHeaderCorrection = folder.isQuicktimeMVHDTimezoneCorrectionEnabled() && folder.hasQTMvhd();
        facts.affectedByLivePhotoSort = folder.isFolderAffectedByLPSortModifier();
        row.correctionsTooltip = nameTooltip(facts);
    }
    return row;
}

FolderTree FolderTree::fromCollection(const MyDroppedFolders& collection) {
    std::vector<FolderRow> rows;
    int idx = 0;
    for (MySingleFolder* folder : collection.droppedFolders()) {
        if (folder)
            rows.push_back(rowForFolder(*folder, idx));
        ++idx;
    }
    return FolderTree(rows);
}

void FolderTree::flatten() {
    m_flat.clear();
    for (size_t g = 0; g < m_groups.size(); ++g) {
        m_flat.push_back(FlatRow{static_cast<int>(g), -1});
        for (size_t c = 0; c < m_groups[g].children.size(); ++c)
            m_flat.push_back(FlatRow{static_cast<int>(g), static_cast<int>(c)});
    }
}

const FolderRow* FolderTree::folderAtRow(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= m_flat.size())
        return nullptr;
    const FlatRow& flat = m_flat[static_cast<size_t>(row)];
    if (flat.child < 0)
        return nullptr;
    return &m_groups[static_cast<size_t>(flat.group)].children[static_cast<size_t>(flat.child)];
}

int FolderTree::rowOfFolderIndex(int idx) const {
    for (size_t r = 0; r < m_flat.size(); ++r) {
        const FolderRow* folder = folderAtRow(static_cast<int>(r));
        if (folder && folder->idx == idx)
            return static_cast<int>(r);
    }
    return -1;
}

int64_t countColumnSample(const FolderTree& tree) {
    int64_t largest = 0;
    for (const FolderGroup& group : tree.groups())
        for (const FolderRow& row : group.children)
            largest = std::max(largest, row.pics);
    int64_t nines = 9;
    for (int64_t rest = largest / 10; rest > 0; rest /= 10)
        nines = nines * 10 + 9;
    return nines;
}

double rowHeight(const FolderRow* folder, int folderDisplayType) {
    if (folder && !folder->exifIgnored && folder->pics > 0 && folderDisplayType != 0)
        return 42.0;
    return 24.0;
}

SelectionDecision allowedSelection(const FolderTree& tree, const std::vector<int>& proposedRows,
                                   const FolderRow* reference) {
    SelectionDecision decision;
    std::vector<int> rows;
    for (int row : proposedRows)
        if (tree.folderAtRow(row))
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    if (rows.empty())
        return decision;   // only group rows (or nothing): the empty selection
    if (rows.size() == 1) {
        if (!tree.folderAtRow(rows.front())->isLoaded())
            decision.keepCurrent = true;
        else
            decision.rows = rows;
        return decision;
    }
    if (!reference) {
        for (int row : rows)
            if (tree.folderAtRow(row)->isLoaded()) {
                reference = tree.folderAtRow(row);
                break;
            }
        if (!reference) {
            decision.keepCurrent = true;
            return decision;
        }
    }
    for (int row : rows) {
        const FolderRow* folder = tree.folderAtRow(row);
        if (folder->isLoaded() && folder->exifIgnored == reference->exifIgnored &&
            folder->editMode == reference->editMode)
            decision.rows.push_back(row);
        else
            decision.refused = true;
    }
    if (decision.rows.empty())
        decision.keepCurrent = true;
    return decision;
}

}   // namespace sidebar
