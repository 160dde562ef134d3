#pragma once

#include <QtCore/QAbstractListModel>

#include <memory>
#include <vector>

class MediaFolder;
class MySinglePic;

// The grid's rows: a timeline's filtered source, one row per item, for QListView. The items are held weakly, so a
// row of a closed folder's item answers nothing rather than touching freed memory; a closed folder's rows are
// removed at once, before the source is rebuilt. Main thread only.
class GridListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The item of a row (none when it went away).
    static constexpr int kPicRole = Qt::UserRole + 1;

    explicit GridListModel(QObject* parent = nullptr);

    // A new source: the same items in the same order only refresh what the rows show, anything else resets.
    void setSource(const std::vector<MySinglePic*>& source);
    // The folder's items leave (a folder closing).
    void removeFolder(const MediaFolder* folder);
    [[nodiscard]] MySinglePic* picAt(int row) const;
    [[nodiscard]] int64_t count() const { return static_cast<int64_t>(m_rows.size()); }

    [[nodiscard]] int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Row {
        MySinglePic* raw = nullptr;
        std::weak_ptr<MySinglePic> pic;
        const MediaFolder* folder = nullptr;
    };
    std::vector<Row> m_rows;
};
