#pragma once

#include "map/filter/MapFilterRows.h"
#include "platform/NotificationCenter.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QPointer>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTreeView>

#include <functional>
#include <vector>

class QComboBox;
class QSlider;

namespace platform {
class UserDefaults;
}

// The map filter rows as a Qt list: titles, icons, the small right-hand texts and the heights the rows decide.
class MapFiltersModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { SubTextRole = Qt::UserRole + 1, SymbolRole, DividerRole, TopRowRole, TrackRowRole, EditRowRole };
    struct Sources {
        std::function<QString()> title;   // the title row: which folders' pins the map shows
        std::function<QString()> countText;   // the located media of those folders, as a number
        std::function<QString()> limitText;   // while the pin limit forces filtering: its text (else empty)
        std::function<bool()> hasTracksList;
        std::function<bool()> metric;
    };
    MapFiltersModel(mapfilter::MapFilterRows& rows, Sources sources, QObject* parent = nullptr);

    void reset() {
        beginResetModel();
        endResetModel();
    }
    [[nodiscard]] const Sources& sources() const { return m_sources; }
    [[nodiscard]] mapfilter::MapFilterRows& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    mapfilter::MapFilterRows& m_rows;
    Sources m_sources;
};

// Draws a row: its icon, its title and the small text at its right edge; dividers as a line; the edit row's slider
// and the track row's option pop-up are its editors.
class MapFiltersDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The editors take their state when they are made and give it through the signals below; the rows hold no edit
    // value, so the item view's own copying (which would set the slider to 0 each time a row is drawn again) is left
    // out.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

Q_SIGNALS:
    void sliderMoved(int value) const;
    void trackOptionChosen(int tag) const;
};

// The sidebar's map filter tab: one row per filter type; choosing a row switches the filter to it (the title row
// switches it off), the slider in the chosen row sets its value, and the map's pins follow through the settings.
class MapFiltersView : public QTreeView {
    Q_OBJECT
public:
    MapFiltersView(platform::UserDefaults& defaults, MapFiltersModel::Sources sources, QWidget* parent = nullptr);
    ~MapFiltersView() override;

    // The rows built again (the tracks list came or went, the units or a setting changed).
    void reloadMapsFilter();
    // The title row's texts again (the pin count or the folder filter changed).
    void refreshMapFilterMainTitle();
    [[nodiscard]] mapfilter::MapFilterRows& rows() { return m_rows; }
    [[nodiscard]] MapFiltersModel& filterModel() { return *m_model; }
    // The edit row's slider while a typed row is chosen.
    [[nodiscard]] QSlider* slider() const;

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void applySelection();
    void scheduleReload();

    platform::UserDefaults& m_defaults;
    mapfilter::MapFilterRows m_rows;
    MapFiltersModel* m_model = nullptr;
    MapFiltersDelegate* m_delegate = nullptr;
    std::vector<platform::ObserverToken> m_tokens;
    bool m_internalSelection = false;
    bool m_writing = false;
    bool m_reloadScheduled = false;
    int m_openEditRow = -1;
    int m_openTrackRow = -1;
};
