#pragma once

#include "platform/Date.h"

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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void tdvUpdatedDatePicker();
    void redrawStrips();
    [[nodiscard]] platform::OptionalDate oldDate() const;

    AppController& m_hub;
    HoraVaneDatePicker* m_picker;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    MySinglePic* m_pic = nullptr;
    bool m_folderMode = true;
    Edge m_edge = Edge::Above;
};
