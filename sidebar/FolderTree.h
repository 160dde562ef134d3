#pragma once

#include "media/EditMode.h"
#include "platform/Date.h"

#include <QtCore/QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MyDroppedFolders;
class MySingleFolder;

namespace sidebar {

// What the folder outline shows of one open folder, copied when the outline is rebuilt: the rows are a
// snapshot and never reach back into the collection while they are drawn.
struct FolderRow {
    QString title;   // display name
    QString path;
    uint16_t colorIdx = 0;
    platform::OptionalDate from;   // earliest new date of the folder's media
    platform::OptionalDate till;   // latest new date
    int idx = 0;   // position in the open-folders list at the time of the rebuild
    bool isDisconnected = false;
    EditMode editMode = EditMode::Folder;
    bool exifIgnored = false;   // imported without reading metadata
    int64_t pics = -1;   // media count; negative while the folder is still loading
    int type = 1;   // folder kind, see folderKind()
    bool isAdvanced = false;   // only chosen files of the folder were imported
    bool isUnsaved = false;   // the folder has changes not yet saved (a mark before its icon)
    // The corrections that change how the folder's dates read (a zone correction, the movie-header zone, the folder's
    // own Live Photo sort), or empty; its date line then ends in " *" and explains itself in a tool tip.
    QString correctionsTooltip;

    [[nodiscard]] bool isLoaded() const { return pics >= 0; }
};

// Folder kind 1 to 4 from the edit mode and whether metadata were read.
[[nodiscard]] int folderKind(EditMode editMode, bool exifIgnored);
// The string-table key of a kind's group title.
[[nodiscard]] QString groupTitleKey(int kind);

struct FolderGroup {
    int kind = 1;
    QString titleKey;
    std::vector<FolderRow> children;   // in open-folders order
};

// The outline's top level: one group per kind that has folders, in the order 1, 3, 2, 4.
class FolderTree {
public:
    FolderTree() = default;
    explicit FolderTree(const std::vector<FolderRow>& folders);

    static FolderRow rowForFolder(MySingleFolder& folder, int idx);
    static FolderTree fromCollection(const MyDroppedFolders& collection);

    [[nodiscard]] const std::vector<FolderGroup>& groups() const { return m_groups; }
    [[nodiscard]] bool isEmpty() const { return m_groups.empty(); }

    // Flat rows as the outline shows them with every group open: a group row (folder null) followed by
    // its folders. Selections are row numbers in this list.
    struct FlatRow {
        int group = 0;
        int child = -1;   // -1 for a group title row
    };
    [[nodiscard]] const std::vector<FlatRow>& flatRows() const { return m_flat; }
    [[nodiscard]] const FolderRow* folderAtRow(int row) const;
    // The flat row of the folder at this open-folders position, or -1.
    [[nodiscard]] int rowOfFolderIndex(int idx) const;

private:
    void flatten();
    std::vector<FolderGroup> m_groups;
    std::vector<FlatRow> m_flat;
};

// Widest count the count column must fit: as many nines as the largest count has digits (0 gives 9).
[[nodiscard]] int64_t countColumnSample(const FolderTree& tree);

// Row height in points: two lines for a folder with read metadata, media and a second line switched on.
[[nodiscard]] double rowHeight(const FolderRow* folder, int folderDisplayType);

// Which of the proposed rows may be selected together. Several selected folders act as one compound
// folder, so only loaded folders of one kind (same edit mode and metadata setting) go together.
struct SelectionDecision {
    bool keepCurrent = false;   // the proposal is rejected as a whole: the current selection stays
    std::vector<int> rows;   // the allowed rows when keepCurrent is false (may be empty: clear)
    bool refused = false;   // at least one proposed folder was dropped for being unlike the others
};
// reference: the currently selected (compound) folder's first member, when one is selected.
[[nodiscard]] SelectionDecision allowedSelection(const FolderTree& tree, const std::vector<int>& proposedRows,
                                                 const FolderRow* reference);

}   // namespace sidebar
