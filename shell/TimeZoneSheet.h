#pragma once

#include "datetime/TimeZoneCitySearch.h"
#include "datetime/TimeZoneSheetModel.h"
#include "folders/FolderTimeZonePicker.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>

class AppController;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QTableView;
class QTextBrowser;
class QTimer;
class QToolButton;

// The rows of the time-zone sheet for its table: change marker, thumbnail, the date before, the date after and the
// date in the system zone. Thumbnails are asked for only for the rows the table shows, and kept.
class TimeZoneTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Change = 0, Thumb, Before, After, System, ColumnCount };
    TimeZoneTableModel(TimeZoneSheetModel& sheet, TimeZoneSheetPeers& peers, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void reload();
    void setThumbHeight(int height);
    // The picture of an item for its row; the default reads the item's cached thumbnail, else its file.
    void setThumbProvider(std::function<QImage(const MySinglePic&)> provider) { m_thumbProvider = std::move(provider); }

private:
    TimeZoneSheetModel& m_sheet;
    TimeZoneSheetPeers& m_peers;
    int m_thumbHeight = 25;
    std::function<QImage(const MySinglePic&)> m_thumbProvider;
    mutable QHash<const MySinglePic*, QImage> m_thumbs;
};

// The sheet's window: the folder's and the selection's source and target zone pop-ups with their city searches,
// the table, the details of the selected rows with the item's picture, the size slider and OK / Cancel. Thin over
// TimeZoneSheetModel (working maps, choices, undo, confirmation) and the display-free zone menus and city search.
class TimeZoneSheetDialog : public QDialog {
    Q_OBJECT
public:
    TimeZoneSheetDialog(TimeZoneSheetModel& sheet, TimeZoneSheetPeers& peers, QWidget* parent = nullptr);
    ~TimeZoneSheetDialog() override;

    [[nodiscard]] TimeZoneTableModel& tableModel() const { return *m_tableModel; }
    [[nodiscard]] QTableView* table() const { return m_table; }
    [[nodiscard]] QPushButton* zoneButton(TimeZoneSheetModel::Selector selector) const;
    [[nodiscard]] QComboBox* searchField() const { return m_search; }
    [[nodiscard]] QTextBrowser* details() const { return m_details; }
    [[nodiscard]] TimeZoneCitySearch& citySearch() { return m_citySearch; }
    [[nodiscard]] int sizeMode() const { return m_sizeMode; }

    // Refreshes the table, the pop-up titles and the details.
    void reload();
    void setSizeMode(int mode);
    // Opens the city search in place of a pop-up; a second call closes it and applies the field's city.
    void showTextSearch(TimeZoneSheetModel::Selector selector);
    void closeTextSearch(bool apply = true);
    // Details of one row (the live preview), or of the selection when none. The text of a single row is built only
    // when the row changed or the details were marked stale (zones, locale, sorting, a summary in between).
    void showDetails(std::optional<int> row);
    void invalidateDetails() { m_currentSingleDetailsIndex = -2; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildZoneMenus();
    QMenu* newZoneMenu(TimeZoneSheetModel::Selector selector);
    void chooseZone(const QString& value, TimeZoneSheetModel::Selector selector);
    void updateButtonTitles();
    void updateColumnsWidths();
    void checkLivePreview();

    TimeZoneSheetModel& m_sheet;
    TimeZoneSheetPeers& m_peers;
    TimeZoneTableModel* m_tableModel;
    QTableView* m_table;
    QTextBrowser* m_details;
    QLabel* m_detailsImage;
    QLabel* m_folderName;
    QPushButton* m_buttons[4];
    QToolButton* m_searchButtons[4];
    QComboBox* m_search;
    QSlider* m_sizeSlider;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QTimer* m_livePreviewTimer;
    QMap<QString, QString> m_displayPaths;
    TimeZoneCitySearch m_citySearch;
    std::optional<TimeZoneSheetModel::Selector> m_searchTarget;
    bool m_searchUpdating = false;
    int m_sizeMode = 0;
    std::optional<int> m_livePreviewRow;
    // The row whose details are shown; -2: rebuild at the next request.
    int m_currentSingleDetailsIndex = -2;
};

// The application's time-zone sheet: made once by the open-folders collection, opened for a folder as a sheet of the
// main window; OK applies the working zones as one undo step of the application, Cancel drops them.
class TimeZoneSheetController : public FolderTimeZonePicker, public TimeZoneSheetPeers {
public:
    explicit TimeZoneSheetController(AppController& hub);
    ~TimeZoneSheetController() override;

    void openPickerForFolder(MediaFolder* folder) override;
    [[nodiscard]] bool hasTargetFolder() const override { return m_model.isOpen(); }
    void localeDidChange() override;
    // The system's time zone changed while the sheet is open: every row and the details are computed again.
    void tzcTimeZoneDidChange();
    [[nodiscard]] bool hasTargetedComboButton() const override;
    void specialWAEscDown() override;

    [[nodiscard]] TimeZoneSheetDialog* dialog() const { return m_dialog; }
    [[nodiscard]] TimeZoneSheetModel& model() { return m_model; }

    // TimeZoneSheetPeers
    void setIsStandardBlocked(bool blocked) override;
    void selectTableRows(const std::set<size_t>& rows) override;
    void reloadTable() override;

private:
    AppController& m_hub;
    TimeZoneSheetModel m_model;
    QPointer<TimeZoneSheetDialog> m_dialog;
};
