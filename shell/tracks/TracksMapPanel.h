#pragma once

#include "media/SplitType.h"
#include "tracks/TracksPanelLayout.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <functional>
#include <optional>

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
// scale on the left, the zoom buttons on the right); the map's panels and settings come from the map's pane.
class MapViewTracksPanelHost : public TracksPanelHost {
public:
    // What the panel reads of the map beside its view.
    struct Sources {
        std::function<SplitType()> gridSplitType;
        // The bar of the map's column of panels, when the map has one (a null frame: the map's own top controls).
        std::function<QRectF()> toolbar;
        // The radius panel's height while it shows; the preview strip's least width while the map has the strip.
        std::function<std::optional<double>()> radiusPanelHeight;
        std::function<std::optional<double>()> previewStripMinWidth;
        // The map filter chosen is the track filter ("mapFilter_type").
        std::function<bool()> isTrackFilterChosen;
    };
    MapViewTracksPanelHost(const QWidget& map, Sources sources) : m_map(map), m_sources(std::move(sources)) {}
    [[nodiscard]] QRectF toolbarFrame() const override;
    [[nodiscard]] QRectF visibleMapContentFrame() const override;
    [[nodiscard]] double freeMapHeight() const override;
    [[nodiscard]] SplitType gridSplitType() const override { return m_sources.gridSplitType(); }
    // The map pane has no filter panel of its own: the map's filters are rows of the sidebar, which take no room
    // over the map.
    [[nodiscard]] std::optional<double> filterPanelHeight() const override { return std::nullopt; }
    [[nodiscard]] bool isTrackFilterChosen() const override { return m_sources.isTrackFilterChosen(); }
    [[nodiscard]] std::optional<double> radiusPanelHeight() const override { return m_sources.radiusPanelHeight(); }
    [[nodiscard]] std::optional<double> previewStripMinWidth() const override {
        return m_sources.previewStripMinWidth();
    }

private:
    const QWidget& m_map;
    Sources m_sources;
};
