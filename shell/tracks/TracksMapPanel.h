#pragma once

#include "tracks/TracksPanelLayout.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <functional>

class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// The tracks list over the map while the sidebar is collapsed: a panel under the map's top controls with a disclosure
// button and a menu button, holding the tracks table (lent by the sidebar's tab) and the status line, or, minimised,
// one row with the visible track and its count of placed media.
class TracksMapPanel : public QFrame {
    Q_OBJECT
public:
    explicit TracksMapPanel(QWidget* parent = nullptr);

    // The table while the panel shows it; it goes back to its owner by that owner's layout taking it again.
    void setTable(QWidget* table);
    [[nodiscard]] QWidget* table() const { return m_table; }

    void setMinimised(bool minimised);
    [[nodiscard]] bool isMinimised() const { return m_minimised; }
    // Empty hides the line.
    void setStatusText(const QString& text);

    // The one-row form's texts: the track (greyed when tertiary) and the count of media it placed.
    void setOneRow(const QString& text, const QString& toolTip, bool textTertiary, const QString& links,
                   bool linksTertiary);
    // The one-row form's size and fields laid out as the panel wants them (the picker's right edge while a start is
    // edited in it).
    [[nodiscard]] tracks_panel::OneRowForm layOutOneRow(std::optional<double> pickerRight, bool visibleTrackValid);
    void setOneRowScroller(bool on);
    [[nodiscard]] QScrollArea* oneRowScrollArea() const { return m_oneRowScroll; }
    [[nodiscard]] QLabel* oneRowText() const { return m_oneRowText; }
    [[nodiscard]] QLabel* oneRowLinks() const { return m_oneRowLinks; }

    // Height of the panel's own parts around the table (the button row and the margins, the status line if shown).
    [[nodiscard]] int chromeHeight() const;
    [[nodiscard]] QToolButton* disclosureButton() const { return m_disclosure; }
    [[nodiscard]] QToolButton* menuButton() const { return m_menuButton; }

Q_SIGNALS:
    void disclosureClicked();
    // The menu button was pressed: the list's menu opens under it.
    void menuAsked(const QPoint& globalPos);
    // The one-row form's text was double-clicked.
    void oneRowDoubleClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* m_disclosure = nullptr;
    QToolButton* m_menuButton = nullptr;
    QWidget* m_titleSpacer = nullptr;
    QScrollArea* m_oneRowScroll = nullptr;
    QWidget* m_oneRowDocument = nullptr;
    QLabel* m_oneRowText = nullptr;
    QLabel* m_oneRowLinks = nullptr;
    QFrame* m_divider = nullptr;
    QLabel* m_status = nullptr;
    QVBoxLayout* m_body = nullptr;
    QPointer<QWidget> m_table;
    bool m_minimised = false;
};

// The map around the panel, read from the map's view: its top controls form the strip the panel stands under (the
// scale on the left, the zoom buttons on the right).
class MapViewTracksPanelHost : public TracksPanelHost {
public:
    // `toolbar`: the bar of the map's column of panels, when the map has one (else the map's own top controls).
    MapViewTracksPanelHost(const QWidget& map, std::function<int()> gridSplitType, std::function<QRectF()> toolbar = {})
        : m_map(map), m_gridSplitType(std::move(gridSplitType)), m_toolbar(std::move(toolbar)) {}
    [[nodiscard]] QRectF toolbarFrame() const override;
    [[nodiscard]] QRectF visibleMapContentFrame() const override;
    [[nodiscard]] double freeMapHeight() const override;
    [[nodiscard]] int gridSplitType() const override { return m_gridSplitType ? m_gridSplitType() : 0; }

private:
    const QWidget& m_map;
    std::function<int()> m_gridSplitType;
    std::function<QRectF()> m_toolbar;
};
