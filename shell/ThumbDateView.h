#pragma once

#include "platform/Date.h"

#include "shell/MenuItemValidation.h"
#include "shell/ThumbDateViewKeys.h"

#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

class AppController;
class HoraVaneDatePicker;
class MySinglePic;
class QPushButton;

// The thumb date view: a small frameless tool window (not a popup: it neither grabs input nor closes on outside
// clicks) over the main selected item with the date-time field in its compact style, OK and Cancel. Every change of
// the field previews the folder shift in the folder bar; OK hands the difference on (folder mode: the folder's total
// shift; single mode: a move of the selected items, one undo step), Cancel ends the preview. Return and Enter are OK,
// Escape is Cancel.
class ThumbDateView : public QWidget {
    Q_OBJECT
public:
    explicit ThumbDateView(AppController& hub);

    // Which side of its anchor the view opens on: above a strip's thumbnail, below a grid's cell.
    enum class Edge { Above, Below };
    // Opens for the preview-origin timeline's main item at `anchor` (global coordinates, the middle of the edge it
    // points at); false without one.
    bool showTDV(QPoint anchor = {}, Edge edge = Edge::Above);
    [[nodiscard]] Edge edge() const { return m_edge; }
    void tdvAcceptDateChange();
    void tdvAbortDateChange();
    [[nodiscard]] HoraVaneDatePicker* picker() const { return m_picker; }
    [[nodiscard]] MySinglePic* pic() const { return m_pic; }

    // The button images in a display mode (1 dark, 2 light), and again in the last mode (new colours or scale).
    void setDisplayMode(int mode);
    void refreshButtonIcons();
    [[nodiscard]] int currentMode() const { return m_currentMode; }
    // While the view is the active window the application's Undo and Redo are off (their titles plain, the field
    // keeps its own undo) and so is Close; other items are not the view's to judge (none).
    [[nodiscard]] std::optional<MenuItemValidation> validateMenuItem(const MenuItemInfo& item) const;
    // The setting that stands in for the system's full keyboard access.
    [[nodiscard]] static bool hasFullKeyboardAccess();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    [[nodiscard]] bool isDarkAppearance() const;
    void showButtonImages();
    [[nodiscard]] tdvkeys::Focus focusNow() const;
    void tdvUpdatedDatePicker();
    void redrawStrips();
    [[nodiscard]] platform::OptionalDate oldDate() const;

    AppController& m_hub;
    HoraVaneDatePicker* m_picker;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    MySinglePic* m_pic = nullptr;
    QIcon m_okImages[2];       // normal, pressed
    QIcon m_cancelImages[2];
    int m_currentMode = 0;     // 1 dark, 2 light, 0 before the first images
    double m_imageScale = 0.0;
    bool m_watchesScreen = false;
    bool m_folderMode = true;
    Edge m_edge = Edge::Above;
};
