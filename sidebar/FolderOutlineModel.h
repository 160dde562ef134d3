#pragma once

#include "sidebar/FolderTree.h"

#include <QtCore/QAbstractItemModel>
#include <QtGui/QIcon>

#include <functional>
#include <memory>

#include <unicode/timezone.h>

namespace sidebar {

// The folder outline as an item model: group rows at the top level (never selectable), the open
// folders under them; column 0 the name, column 1 the media count.
class FolderOutlineModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Role {
        IsGroupRole = Qt::UserRole + 1,
        FolderIndexRole,   // position in the open-folders list
        SecondLineRole,   // date range or age; empty for one-line rows
        KindRole,
        IsLoadedRole,
        IsUnsavedRole,   // the folder has changes not yet saved
        SecondLineToolTipRole,   // the corrections behind the " *" of the second line; empty without one
    };

    explicit FolderOutlineModel(QObject* parent = nullptr);
    ~FolderOutlineModel() override;

    void setTree(FolderTree tree);
    [[nodiscard]] const FolderTree& tree() const { return m_tree; }
    // 0 names only, 5 ages, any other value date ranges.
    // 0 the names only, 5 the folders' ages, any other type their date ranges. Between two types with a
    // second line the rows are redrawn; to or from 0 the model is reset (the rows change their heights).
    void setFolderDisplayType(int type);
    [[nodiscard]] int folderDisplayType() const { return m_displayType; }
    // The clock and zone the ages are counted in (the host's by default).
    void setClock(std::function<platform::Date()> now, std::unique_ptr<icu::TimeZone> zone);

    // The icon a folder's row shows (none by default).
    void setIconProvider(std::function<QIcon(const FolderRow&)> provider) { m_icon = std::move(provider); }
    // The rows show their icons and ages anew (after midnight, an appearance or palette change).
    void refreshRows();

    [[nodiscard]] const FolderRow* folderAt(const QModelIndex& index) const;
    [[nodiscard]] QModelIndex indexOfFolder(int folderIdx) const;
    // Between model indexes and the tree's flat rows (every group open), the numbers selections are checked in.
    [[nodiscard]] int flatRowOf(const QModelIndex& index) const;
    [[nodiscard]] QModelIndex indexOfFlatRow(int row) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The date range or age of a two-line row; empty for one line or a folder without dates.
    [[nodiscard]] QString secondLine(const FolderRow& folder) const;

    FolderTree m_tree;
    int m_displayType = 3;
    std::function<platform::Date()> m_now;
    std::unique_ptr<icu::TimeZone> m_zone;
    std::function<QIcon(const FolderRow&)> m_icon;
};

}   // namespace sidebar
