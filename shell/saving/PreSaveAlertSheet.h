#pragma once

#include "saving/PreSaveAlertModel.h"

#include "datetime/TimeZoneRowThumbs.h"

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <vector>

class MyHelpController;
class MySinglePic;
class QLabel;
class QSlider;
class QTableView;
class QTextEdit;
class QTimer;
class QToolButton;
class PreSaveAlertThumbs;
class ThumbsController;
namespace platform {
class UserDefaults;
}

// The rows of the pre-save alert: a thumbnail and the problem texts of each item. The thumbnail of a row is scaled
// only when the view asks for the row.
class PreSaveAlertRows : public QAbstractTableModel {
    Q_OBJECT
public:
    PreSaveAlertRows(const PreSaveAlertModel& alert, QObject* parent = nullptr);
    void setStep(int step);
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] const MySinglePic* itemAt(int row) const;
    // The row's thumbnail was built.
    void thumbArrived(int row);

private:
    const PreSaveAlertModel& m_alert;
    int m_step = 15;
};

// The pre-save alert as a sheet: headline, subline, the rows, the details of the selected item (its thumbnail, the
// offending dates, the explanations behind the help button), the size slider, and the confirm and cancel buttons.
// While it is open it is the thumbnail service's list, so missing thumbnails of the rows it shows are built in the
// background; held modifier keys show the details of the row under the pointer (the live preview); the context
// menu of a row selects it or adds it to the selection; the sheet's size is remembered.
// Accepted: confirmed; rejected: aborted (aborting() carries the selected rows' items first).
class PreSaveAlertSheet : public QDialog {
    Q_OBJECT
public:
    // What the sheet works with of the application: its settings, the thumbnail service whose list it is while open,
    // and the help popover.
    struct Services {
        platform::UserDefaults& defaults;
        ThumbsController& thumbs;
        MyHelpController& help;
    };

    PreSaveAlertSheet(const PreSaveAlertModel& alert, Services services, QWidget* parent = nullptr);
    ~PreSaveAlertSheet() override;

    [[nodiscard]] int sizeStep() const { return m_step; }
    void processSizeChange(int step);
    void increaseSize() { processSizeChange(PreSaveAlertModel::SizeStep::increased(m_step)); }
    void decreaseSize() { processSizeChange(PreSaveAlertModel::SizeStep::decreased(m_step)); }
    [[nodiscard]] QTableView* table() const { return m_table; }
    [[nodiscard]] QTextEdit* details() const { return m_details; }
    [[nodiscard]] QToolButton* helpButton() const { return m_help; }
    [[nodiscard]] const PreSaveAlertModel::LivePreview& livePreview() const { return m_livePreview; }

    // The live preview's poll with the modifiers held and the row under the pointer (-1 outside the table).
    void livePreviewMoved(bool wanted, int rowUnderPointer);
    // The context menu of a row: none over a selected row.
    [[nodiscard]] bool showsContextMenuFor(int row) const;
    void selectRow(int row);
    void addRowToSelection(int row);
    // The thumbnail service built an item's thumbnail.
    void ranAutoBGThumb(MySinglePic* pic);
    void checkForIgnoredThumbs();

    // Called before an abort ends the sheet, with the selected rows' items in row order.
    void setOnAbort(std::function<void(const std::vector<const MySinglePic*>&)> onAbort) {
        m_onAbort = std::move(onAbort);
    }

protected:
    void reject() override;
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void closeAlertHelp();
    void updateSelectionDetails();
    void applyStep();
    void pollLivePreview();
    void showContextMenu(const QPoint& at);
    void countSuppressedThumbs();
    void runThumbs();
    [[nodiscard]] std::vector<int> selectedRows() const;
    [[nodiscard]] bool isFullScreen() const;

    const PreSaveAlertModel& m_alert;
    Services m_services;
    PreSaveAlertRows* m_rows = nullptr;
    QTableView* m_table = nullptr;
    QTextEdit* m_details = nullptr;
    QLabel* m_detailsThumb = nullptr;
    QToolButton* m_help = nullptr;
    QSlider* m_slider = nullptr;
    QTimer* m_livePreviewTimer = nullptr;
    QTimer* m_thumbTimer = nullptr;
    QStringList m_explanations;
    PreSaveAlertModel::LivePreview m_livePreview;
    TimeZoneRowThumbs m_rowThumbs;
    std::shared_ptr<PreSaveAlertThumbs> m_thumbs;
    int m_currentSingleDetailsIndex = -2;
    int m_step = 15;
    bool m_shouldSaveSize = false;
    std::function<void(const std::vector<const MySinglePic*>&)> m_onAbort;
};
