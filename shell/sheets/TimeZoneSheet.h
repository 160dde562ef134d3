#pragma once

#include "datetime/TimeZoneCitySearch.h"
#include "datetime/TimeZoneRowThumbs.h"
#include "datetime/TimeZoneSheetModel.h"
#include "folders/FolderTimeZonePicker.h"
#include "platform/NotificationCenter.h"

#include <QtCore/QAbstractTableModel>
#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSlider>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QTableView>

#include <functional>
#include <memory>

class DateEngineHost;
class DateTimeline;
class MainWindow;
class SheetManager;
class SingleDateChanges;
class MyHelpController;
class QComboBox;
class QLabel;
class QPushButton;
class QTextBrowser;
class ThumbsController;
class ThumbsFinishController;
class QTimer;
class QToolButton;

// The rows of the time-zone sheet for its table: change marker, thumbnail, the date before, the date after and the
// date in the system zone. Thumbnails are asked for only for the rows the table shows, and kept.
class TimeZoneTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Change = 0, Thumb, Before, After, System, ColumnCount };
    // The colour name (tzdetails::CellColour as an integer) of a text cell, from which its colour on a selected row
    // is derived.
    static constexpr int CellColourRole = Qt::UserRole + 1;
    // Thumbnails the service `thumbs` marks as unsupported show as none.
    TimeZoneTableModel(TimeZoneSheetModel& sheet, TimeZoneSheetPeers& peers, const ThumbsController& thumbs,
                       QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void reload();
    void setThumbHeight(int height);
    // The row's item got its thumbnail: the cell asks again.
    void thumbArrived(int row);
    // Called when a shown row has no thumbnail yet (the sheet then asks the thumbnail service).
    void setMissingThumbHandler(std::function<void()> handler) { m_missingThumb = std::move(handler); }
    // The picture of an item for its row; the default reads the item's cached thumbnail, else its file.
    void setThumbProvider(std::function<QImage(const MySinglePic&)> provider) { m_thumbProvider = std::move(provider); }
    // The name the sheet's menus give a zone ("Europe / Berlin"), for the tool tips of the date columns.
    void setZoneDisplayName(std::function<QString(const QString& identifier)> name) { m_zoneName = std::move(name); }

private:
    // The tool tip of a cell: the item's file (below its folder's name when several folders are corrected), or the
    // name of the zone the date column reads or writes the item's date in.
    [[nodiscard]] QString toolTip(const MySinglePic& pic, int column) const;

    TimeZoneSheetModel& m_sheet;
    TimeZoneSheetPeers& m_peers;
    int m_thumbHeight = 25;
    std::function<QImage(const MySinglePic&)> m_thumbProvider;
    std::function<void()> m_missingThumb;
    std::function<QString(const QString&)> m_zoneName;
    mutable QHash<const MySinglePic*, QImage> m_thumbs;
};

// The table's text cells: on a selected row a cell keeps its warning colour, lightened for the highlight, and red or
// orange text stands on a shadow.
class TimeZoneCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The option the cell is drawn with, from the view's option for it.
    [[nodiscard]] QStyleOptionViewItem cellOption(const QStyleOptionViewItem& viewOption,
                                                  const QModelIndex& index) const;
    [[nodiscard]] static bool drawsShadow(const QStyleOptionViewItem& option, const QModelIndex& index);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The sheet's table: while the live preview runs a click opens the context menu instead of changing the selection,
// and no menu opens below the last row.
class TimeZoneTableView : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    void setLivePreviewQuery(std::function<bool()> running) { m_livePreviewRunning = std::move(running); }

Q_SIGNALS:
    void contextMenuRequested(const QPoint& viewportPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    std::function<bool()> m_livePreviewRunning;
};

// The size slider: drawn as a thin line with a grey knob while disabled; its holder enables it only while the pointer
// is over it.
class TimeZoneScalingSlider : public QSlider {
    Q_OBJECT
public:
    explicit TimeZoneScalingSlider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class SliderHoverHolder : public QWidget {
    Q_OBJECT
public:
    SliderHoverHolder(QSlider* slider, QWidget* parent = nullptr);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QSlider* m_slider;
};

// The sheet's window: the folder's and the selection's source and target zone pop-ups with their city searches,
// the table, the details of the selected rows with the item's picture, the size slider and OK / Cancel. Thin over
// TimeZoneSheetModel (working maps, choices, undo, confirmation) and the display-free zone menus and city search.
class TimeZoneSheetDialog : public QDialog {
    Q_OBJECT
public:
    // `fullScreen`: the application is in full screen, which keeps a size and a size mode of its own for the sheet.
    TimeZoneSheetDialog(TimeZoneSheetModel& sheet, TimeZoneSheetPeers& peers, MyHelpController& help,
                        ThumbsController& thumbs, bool fullScreen, QWidget* parent = nullptr);
    ~TimeZoneSheetDialog() override;

    [[nodiscard]] TimeZoneTableModel& tableModel() const { return *m_tableModel; }
    [[nodiscard]] TimeZoneTableView* table() const { return m_table; }
    [[nodiscard]] QSlider* sizeSlider() const { return m_sizeSlider; }
    [[nodiscard]] QPushButton* zoneButton(TimeZoneSheetModel::Selector selector) const;
    [[nodiscard]] QComboBox* searchField() const { return m_search; }
    [[nodiscard]] QTextBrowser* details() const { return m_details; }
    [[nodiscard]] QToolButton* helpButton() const { return m_helpButton; }
    [[nodiscard]] TimeZoneCitySearch& citySearch() { return m_citySearch; }
    [[nodiscard]] int sizeMode() const { return m_sizeMode; }

    // Refreshes the table, the pop-up titles and the details.
    void reload();
    // A new size mode, kept for the screen mode the sheet opened in.
    void setSizeMode(int mode);
    // The size and the size mode last kept for the screen mode (the size raised to the sheet's minimum).
    void useStandardSize();
    // Whether a command of the sheet's menus can act now: sorting by the date after only while the folder has
    // unsaved changes, the size commands short of either end; every other command (the application's thumbnail
    // commands among them) can.
    [[nodiscard]] bool validateMenuItem(const QString& action, int tag) const;
    // The size commands: five steps larger or smaller within 0 to 29; nothing at either end.
    void increaseSize();
    void decreaseSize();
    // Opens the city search in place of a pop-up; a second call closes it and applies the field's city.
    void showTextSearch(TimeZoneSheetModel::Selector selector);
    void closeTextSearch(bool apply = true);
    // Escape announced while the search is open: whether the field is empty now decides what the key does.
    void noteEscapeDown();
    // Details of one row (the live preview), or of the selection when none. The text of a single row is built only
    // when the row changed or the details were marked stale (zones, locale, sorting, a summary in between).
    void showDetails(std::optional<int> row);
    void invalidateDetails() { m_currentSingleDetailsIndex = -2; }

    // The live preview: runs while a qualifying combination of modifier keys is held (checked at once when a
    // modifier key changes and every 0.5 s), showing the details of the row under the pointer. Other views hear of it:
    // "movedTZCLivePreviewTo" whenever the preview follows the pointer, "endedTZCLivePreview" when it stops.
    void checkLivePreview();
    [[nodiscard]] bool isLivePreviewRunning() const { return m_livePreviewRunning; }
    [[nodiscard]] std::optional<int> livePreviewRow() const { return m_livePreviewRow; }
    // Where the held modifier keys are read (tests replace it).
    void setModifierSource(std::function<Qt::KeyboardModifiers()> source) { m_modifiers = std::move(source); }

    // The table's context menu for the row at a point of the table's viewport (none below the last row): select the
    // row alone or add it, the daylight-saving alternatives, sorting. Shown without waiting; the open menu or none.
    QMenu* openContextMenu(const QPoint& viewportPosition);
    [[nodiscard]] QMenu* contextMenu() const { return m_contextMenu; }
    // Sorting by the date before (tag 0) or after (any other tag); the selection stays on its items.
    void arrangeTableView(int tag);
    // The row plus half a page scrolled into view: the row stands in the middle (the last rows as low as they go).
    void scrollTableToCenterRow(int row);

    // Row thumbnails: built by the application's thumbnail service for the rows shown, 0.1 s after a change.
    void setThumbsFinishController(std::shared_ptr<ThumbsFinishController> controller) {
        m_thumbsFinish = std::move(controller);
    }
    void countSuppressedThumbs();
    void checkForIgnoredThumbs();
    void runThumbs();
    void ranAutoBGThumb(MySinglePic* pic);
    void clearOldCheckThumbsForceIndexSet() { m_rowThumbs.clearOldCheckThumbsForceIndexSet(); }
    [[nodiscard]] bool isThumbRunPending() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildZoneMenus();
    // Escape in the open search: the noted state empties the field or closes the search.
    void escapeInSearch();
    QMenu* newZoneMenu(TimeZoneSheetModel::Selector selector);
    void chooseZone(const QString& value, TimeZoneSheetModel::Selector selector);
    void updateButtonTitles();
    void updateColumnsWidths();
    // Rows, thumbnails, details picture and slider follow a size mode.
    void adaptUI(int mode);
    void updateLivePreviewRow();
    void endLivePreview();
    void tableViewBoundsDidChange();
    // New colours or a new appearance: the details are built again in them.
    void colorsDidChange();
    void showHelpPopover();

    TimeZoneSheetModel& m_sheet;
    TimeZoneSheetPeers& m_peers;
    MyHelpController& m_help;
    ThumbsController& m_thumbs;
    TimeZoneTableModel* m_tableModel;
    TimeZoneTableView* m_table;
    QTextBrowser* m_details;
    QLabel* m_detailsImage;
    QLabel* m_folderNamePrefix;
    QLabel* m_folderName;
    // The hint beside the folder's pop-ups and the generic names of the folder's source and target zones.
    QLabel* m_folderDefaults[2] = {};
    QLabel* m_zoneLocNames[2] = {};
    QPushButton* m_buttons[4];
    QToolButton* m_searchButtons[4];
    QComboBox* m_search;
    TimeZoneScalingSlider* m_sizeSlider;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QToolButton* m_helpButton;
    // The help popover is up: Escape closes it, not the sheet.
    bool m_isHelpShown = false;
    QTimer* m_livePreviewTimer;
    QMap<QString, QString> m_displayPaths;
    TimeZoneCitySearch m_citySearch;
    std::optional<TimeZoneSheetModel::Selector> m_searchTarget;
    bool m_searchUpdating = false;
    bool m_escapeClosesSearch = false;   // the search was empty when Escape was pressed in it
    bool m_escapeNoted = false;   // the pressed Escape's state is noted and not yet acted on
    int m_sizeMode = 0;
    bool m_fullScreen = false;
    std::optional<int> m_livePreviewRow;
    bool m_livePreviewRunning = false;
    // The live preview was running when the context menu opened: it resumes after the menu.
    bool m_wasLivePreviewEnabled = false;
    std::function<Qt::KeyboardModifiers()> m_modifiers;
    QPointer<QMenu> m_contextMenu;
    TimeZoneRowThumbs m_rowThumbs;
    QTimer* m_thumbTimer;
    std::shared_ptr<ThumbsFinishController> m_thumbsFinish;
    // The row whose details are shown; -2: rebuild at the next request.
    int m_currentSingleDetailsIndex = -2;
    platform::ObserverToken m_colorsObserver;
    platform::ObserverToken m_appearanceObserver;
};

// The application's time-zone sheet: made once by the open-folders collection, opened for a folder as a sheet of the
// main window; OK applies the working zones as one undo step of the application, Cancel drops them.
class TimeZoneSheetController : public FolderTimeZonePicker, public TimeZoneSheetPeers {
public:
    // What the sheet needs of the application.
    class Host {
    public:
        // The application, the preview-origin timeline and the single changes the sheet's model works on.
        [[nodiscard]] virtual DateEngineHost& dateEngineHost() const = 0;
        [[nodiscard]] virtual DateTimeline& dateTimeline() const = 0;
        [[nodiscard]] virtual SingleDateChanges& singleDateChanges() const = 0;
        // The thumbnail service, which makes the sheet's thumbnails while it is open.
        [[nodiscard]] virtual ThumbsController& thumbsController() const = 0;
        virtual MyHelpController& helpController() = 0;
        // The application shows its main window in full screen.
        [[nodiscard]] virtual bool isFullscreen() const = 0;
        // The main window the sheet belongs to and its sheets; none before they are made.
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        [[nodiscard]] virtual SheetManager* sheetManager() const = 0;
        // The views hold their zones still while the sheet works.
        virtual void setIsTimezoneRefreshPaused(bool paused) = 0;
        // The imports pause while the sheet is open, and go on once it closes.
        virtual void silenceImports() = 0;
        virtual void resumeImports() = 0;
        // The application's standard actions are refused while the sheet is up (menus, drops, folder changes).
        virtual void setIsStandardBlocked(bool blocked) = 0;
        // A confirmed change left the folder with unsaved work: the folder bar's Save follows.
        virtual void refreshFolderBar() = 0;

    protected:
        ~Host() = default;
    };

    explicit TimeZoneSheetController(Host& hub);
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
    void silenceImports() override { m_hub.silenceImports(); }
    void resumeImports() override { m_hub.resumeImports(); }
    void validateStaticAlertsForFolder(MySingleFolder& folder) override;
    void setIsStandardBlocked(bool blocked) override;
    void setIsTimezoneRefreshPaused(bool paused) override;
    void selectTableRows(const std::set<size_t>& rows) override;
    void reloadTable() override;
    // A confirmed change leaves the folder with unsaved work: the bar's Save and the window's edited mark follow.
    void validateFolderName() override;

private:
    Host& m_hub;
    TimeZoneSheetModel m_model;
    QPointer<TimeZoneSheetDialog> m_dialog;
    // The sheet as the thumbnail service's list while it is open.
    std::shared_ptr<class TimeZoneSheetThumbs> m_thumbs;
};
