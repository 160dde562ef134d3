#pragma once

#include "saving/RenameSheetType.h"
#include "saving/FileNameBuilder.h"
#include "saving/RenamePhase.h"
#include "saving/RenameSheetOptions.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <optional>
#include <vector>

class MySinglePic;
class SavingHub;

namespace platform {
class UserDefaults;
}

// The items a save and rename sheet lists (currentPicsToSampleWithRestrictType:): a timeline's selection for a
// restriction; else by the sheet type and "renameAtSave" the selected folder's items, those of its unsaved
// members, those of every unsaved folder, or the whole source; all in source order.
namespace RenameSheetItems {
[[nodiscard]] std::vector<MySinglePic*> listed(const SavingHub& hub, const platform::UserDefaults& defaults,
                                               RenameSheetType sheetType, RenameRestriction restriction,
                                               bool savingWithoutDateChanges);
}

// The names list of the sheet: one row per listed item, its present name (with its folder's name) and its new name,
// made as the rename run makes it: the same settings, the same counter numbering (through the renamed folders' items,
// per folder, or through the restricted selection) and the same add-on rules. Names are built only when a row is asked
// for (the view asks for the visible rows) and kept until the input changes. Main thread.
class RenameNamesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        // The new name as FileNameBuilder::AttributedName, for the delegate that colours its parts.
        AttributedNameRole = Qt::UserRole + 1,
        // The row's item has a rename error (the old name is drawn red; its tooltip explains).
        HasRenameErrorRole,
        // The item lies outside the restriction (shown with its present name, dimmed).
        OutsideRestrictionRole,
    };

    struct Input {
        std::vector<MySinglePic*> listed;
        // The counter's numbering list (RenamePhase::numberingList): the restricted selection with
        // "rename_restrictCounter", else the source's items of the renamed items' folders.
        std::vector<MySinglePic*> numbering;
        // With a restriction while every item is listed: the items that are renamed.
        std::optional<QSet<const MySinglePic*>> renamed;
        // With a restriction while every item is listed: the first item of the restricted selection.
        const MySinglePic* firstRenamed = nullptr;
        RenamePhase::NameSettings settings;
        RenameSheetOptions sheet;
    };
    // The input as the run will see it: the settings, the sheet's options, the hub's source and selections.
    [[nodiscard]] static Input inputFor(const SavingHub& hub, const platform::UserDefaults& defaults,
                                        const RenameSheetOptions& sheet, RenameSheetType sheetType,
                                        bool savingWithoutDateChanges);

    explicit RenameNamesModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setInput(Input input);
    // Off while the sheet is closed or animating: the cells are empty.
    void setLiveNamesRequired(bool required);
    [[nodiscard]] bool isLiveNamesRequired() const { return m_liveNames; }

    [[nodiscard]] MySinglePic* itemAt(int row) const;
    [[nodiscard]] int rowOf(const MySinglePic* pic) const;
    // The row the list scrolls to when it shows every item under a restriction: the first item of the restricted
    // selection; -1 without a restriction, while only the restricted items are listed, or when that item is not listed.
    [[nodiscard]] int firstRenamedRow() const;
    // Whether the row's item is renamed (false only for a row shown outside the restriction).
    [[nodiscard]] bool isRenamed(int row) const;
    // The new name of a row (built when first asked for); none for a row outside the restriction.
    [[nodiscard]] std::optional<FileNameBuilder::AttributedName> newName(int row) const;
    [[nodiscard]] QString oldName(int row) const;
    // The file name the run gives the row's item (the new name without the companions' extensions shown after it);
    // empty for a row outside the restriction or without a name.
    [[nodiscard]] QString newFileName(int row) const;
    // How many rows had their names built since the input was set (the cost of a refresh).
    [[nodiscard]] int64_t builtNamesCount() const { return m_built; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Input m_input;
    QHash<const MySinglePic*, int64_t> m_numbers;
    QHash<const MySinglePic*, int> m_rows;
    mutable std::vector<std::optional<FileNameBuilder::AttributedName>> m_names;
    FileNameBuilder::Options m_options;
    bool m_liveNames = true;
    mutable int64_t m_built = 0;
};

Q_DECLARE_METATYPE(FileNameBuilder::AttributedName)
