#pragma once

#include "platform/NotificationCenter.h"
#include "shell/commands/CommandHost.h"
#include "platform/UserDefaults.h"
#include "shell/datetime/HoraVaneDatePicker.h"

#include <QtWidgets/QDateTimeEdit>
#include "shell/tracks/LOTTableView.h"
#include "sidebar/FolderMenus.h"
#include "tracks/TracksListRows.h"
#include "tracks/TracksMenus.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QStyledItemDelegate>

#include <memory>
#include <optional>
#include <vector>

class LOTController;
class MediaFolder;
class MySidebarController;
class MySingleFolder;
class UserDateFormatter;
class MyTracksStatusBarController;
class MapViewTracksPanelHost;
class TracksMapPanel;
class TrackPreviewPopover;
class TrackPreviews;
class MapSnapshotter;
class QTimer;
class QVBoxLayout;
class QMenu;

// The rows of the tracks table as Qt's model: the texts, tones and tool tips of TracksListRows; only track rows can be
// selected.
class TracksTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { ToneRole = Qt::UserRole + 1, MarkerFontRole, OrangeFromRole, OrangeLengthRole, GroupRole };

    explicit TracksTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    [[nodiscard]] TracksListRows& rows() { return m_rows; }
    [[nodiscard]] const TracksListRows& rows() const { return m_rows; }
    void setDateText(TracksListRows::DateText text) { m_dateText = std::move(text); }
    void setDiffRange(std::function<std::pair<qsizetype, qsizetype>(platform::Date, platform::Date)> diff) {
        m_diff = std::move(diff);
    }
    void setTimeEdit(std::optional<TracksListRows::TimeEdit> edit) { m_edit = std::move(edit); }
    [[nodiscard]] const std::optional<TracksListRows::TimeEdit>& timeEdit() const { return m_edit; }
    [[nodiscard]] const TracksListRows::DateText& dateText() const { return m_dateText; }
    // While a track's map picture shows beside its row the cells keep their tool tips to themselves; they come back
    // as the rows are then.
    void setToolTipsParked(bool parked) { m_toolTipsParked = parked; }
    [[nodiscard]] bool areToolTipsParked() const { return m_toolTipsParked; }

    void rebuild(const TracksListRows::Inputs& inputs);
    // The cells changed in place (live corrections, counts): the rows stay.
    void refreshCells();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TracksListRows m_rows;
    TracksListRows::DateText m_dateText;
    std::function<std::pair<qsizetype, qsizetype>(platform::Date, platform::Date)> m_diff;
    std::optional<TracksListRows::TimeEdit> m_edit;
    bool m_toolTipsParked = false;
};

// Paints a cell: the marker in the monospaced font, the text elided in the middle, the changing part of a start in
// orange, the tertiary tone greyed; the group row as a small header.
class TracksCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The tracks list on screen: the table in the sidebar's GPS tracks tab with the tracks status bar under it, its
// refresh from the tracks list's model (LOTController), the start time edited in a row with the application's date
// field, the context menu and the double click. Main thread.
class TracksListController : public QObject {
    Q_OBJECT
public:
    // The window, the shown folder and the views the list follows.
    class Host : public CommandHost {
    public:
        // None before the settings are read.
        [[nodiscard]] virtual const UserDateFormatter* userDateFormatter() const = 0;
        [[nodiscard]] virtual MediaFolder* selectedFolder() const = 0;
        [[nodiscard]] virtual MySidebarController* sidebarController() const = 0;
        [[nodiscard]] virtual bool isMapVisible() const = 0;
        // Selects in the sidebar those of the folders that may be selected together; false when some had to be
        // left out.
        virtual bool selectFoldersIfPossible(const std::vector<MySingleFolder*>& folders) = 0;
        // Says for a moment that some folders could not be selected together with the others.
        virtual void showFoldersLeftOutMessage() = 0;
        // Ends the main window's text shown for a moment and empties the status text.
        virtual void clearTempStatus() = 0;

    protected:
        ~Host() = default;
    };

    TracksListController(Host& host, LOTController& lot);
    ~TracksListController() override;

    // The sidebar's page: the table and the status bar, made once there are tracks or the page first shows (none
    // before).
    [[nodiscard]] QWidget* page() const { return m_page; }
    [[nodiscard]] LOTTableView* table() const { return m_table; }
    [[nodiscard]] TracksTableModel& model() { return *m_model; }
    [[nodiscard]] MyTracksStatusBarController* statusBar() const { return m_statusBar; }
    // The open track time edit's picker: the application's own, or with "preventCustomDatePicker" the system's.
    [[nodiscard]] HoraVaneDatePicker* picker() const { return m_picker; }
    [[nodiscard]] QDateTimeEdit* systemPicker() const { return m_systemPicker; }
    [[nodiscard]] bool isUIVisible() const { return m_isUIVisible; }

    // --- Over the map: while the sidebar is collapsed the table sits in a panel over the map, expanded or minimised
    // to one row ("isTrackUiMinimized").
    [[nodiscard]] bool trackUIOnMainSidebar() const;
    [[nodiscard]] bool isTrackUiMinimized() const;
    void toggleMinimizeUi();
    // Places the panel over the map (or gives the table back to the sidebar's tab).
    void repositionUI();
    [[nodiscard]] TracksMapPanel* mapPanel() const;
    // The map loaded again after failing: track pictures are asked for again.
    void resetTrackPreviewError();

    // --- The map picture of the track under the pointer while the live preview's keys are held.
    void updateUnderCursorLivePreview();
    void disableUnderCursorLivePreview();
    void hideUnderCursorLivePreview();
    [[nodiscard]] TrackPreviewPopover* previewPopover() const;
    [[nodiscard]] int activePreviewRow() const { return m_activePreviewRow; }
    // The picture service (the map's view unless one is given).
    void setSnapshotter(MapSnapshotter* snapshotter);

    // The media menus' link submenu for the selected media: whether they take their positions from the tracks.
    void fillMediaLinkMenu(QMenu& menu);

    // Rebuilds the rows from the model, keeps the selected tracks selected, shows or hides the list.
    void refreshUI();
    // A sheet or a run blocks the application: the table and the correction controls under it are off until it ends,
    // and then decided again from the selected tracks.
    void appBlockedChanged(bool blocked);
    [[nodiscard]] std::vector<std::shared_ptr<MyGpxTrack>> selectedTracks() const;
    [[nodiscard]] QStringList selectedKeys() const;
    void selectTracksWithKeys(const QStringList& keys);

    // --- Context menu: its data for the clicked row (-1 none), shown at a global position; running an item.
    [[nodiscard]] sidebar::MenuModel contextMenuModel(int clickedRow) const;
    void showContextMenu(const QPoint& globalPos, int clickedRow);
    void perform(std::optional<CommandId> command, const QVariant& represented);

    // --- The start time edited in a row.
    void editTrackTime(const QStringList& keys, const QString& title, int clickedRow = -1);
    void acceptEditTrackTime();
    void abortEditTrackTime();
    [[nodiscard]] bool isPickerSet() const;

    // --- The visible track.
    // `keepsSelection`: the row's track is shown from its menu item; the selected rows stay as they are.
    void doubleClickedRow(int row, bool keepsSelection = false);
    // The map shows the visible track again and zooms to it (the one-row form's double click).
    void focusVisibleTrack();
    void changeVisibleGpxTrackTo(const std::shared_ptr<MyGpxTrack>& track);
    void selectPicForTrack(const std::shared_ptr<MyGpxTrack>& track);
    // The track becomes the visible one, drawn on the map, which zooms to it.
    void showTrackOnMap(const std::shared_ptr<MyGpxTrack>& track);
    // A removed track leaves the map and stops being the visible track.
    void removedTrack(const QString& key);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A change made by the status bar to the tracks: one of them becomes the visible track, its row in view.
    void ensureVisibleTrackFromSelection(const std::vector<std::shared_ptr<MyGpxTrack>>& tracks);
    [[nodiscard]] TracksListRows::Inputs inputs() const;
    [[nodiscard]] tracks_menu::Facts menuFacts(int clickedRow) const;
    [[nodiscard]] QStringList keysAffected(int clickedRow) const;
    // Minimised over the map: the visible track's key (none when it is not a row); nothing in the other forms or
    // without a visible track.
    [[nodiscard]] std::optional<QStringList> minimisedVisibleKeys() const;
    void endEditTrackTime(bool accept);
    // The picker of the kind the setting asks for, in the edited row, taking the place of one already open.
    void setupDatePicker();
    [[nodiscard]] QWidget* openPicker() const;
    // The picker's date moved: the live correction.
    void pickerChangedTime(platform::Date date);
    void placePicker();
    void refreshColumnWidths();
    // The cells again with the model's counts, the rows kept (a live correction).
    void refreshCellsFromModel();
    void selectionChanged();
    void changeLinks(int type, const QStringList& keys, const QString& title);
    // The table in the panel over the map, or back in the sidebar's page.
    void placeTable(QWidget* map);
    void makeTable();
    // The table, made first if it was not yet (none once it went with the window).
    LOTTableView* madeTable();
    [[nodiscard]] bool isTableOverMap() const;
    // In the sidebar, while the status bar shows its correction controls, the list is no higher than its rows (and
    // the bar follows right under it); without them the list fills its place. Over the map it is not limited.
    void fitTableHeight();
    // The one-row form's texts and size.
    [[nodiscard]] QSizeF refreshOneRow();
    void createTrackPreviewForTrack(const std::shared_ptr<MyGpxTrack>& track);
    void showTrackPreviewPopoverForTrack(const std::shared_ptr<MyGpxTrack>& track);
    [[nodiscard]] bool isLivePreviewWanted(Qt::KeyboardModifiers modifiers) const;

    Host& m_hub;
    LOTController& m_lot;
    QPointer<QWidget> m_page;
    QPointer<LOTTableView> m_table;   // the page's, or the panel's over the map
    bool m_tableMade = false;
    bool m_tableGoingAway = false;   // the table is being torn down: events must not reach into it
    TracksTableModel* m_model = nullptr;
    MyTracksStatusBarController* m_statusBar = nullptr;
    QPointer<HoraVaneDatePicker> m_picker;
    QPointer<QDateTimeEdit> m_systemPicker;
    QVBoxLayout* m_pageLayout = nullptr;
    QPointer<TracksMapPanel> m_panel;
    std::unique_ptr<MapViewTracksPanelHost> m_panelHost;
    std::unique_ptr<MapSnapshotter> m_mapSnapshotter;
    std::unique_ptr<TrackPreviews> m_previews;
    QPointer<TrackPreviewPopover> m_previewPopover;
    QTimer* m_previewCheck = nullptr;
    int m_activePreviewRow = -1;
    QString m_activePreviewKey;
    bool m_doesObserveBounds = false;
    QString m_editTitle;
    bool m_isUIVisible = false;
    bool m_refreshing = false;
    std::vector<platform::ObserverToken> m_tokens;
};
