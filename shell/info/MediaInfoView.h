#pragma once

#include "shell/info/MediaInfoContent.h"

#include <QtWidgets/QWidget>

#include <array>

class QLabel;
class QToolButton;
class QGridLayout;
class QHBoxLayout;

// The media information view: the name with the warning icon and the group buttons, camera and lens, pixel size
// and exposure values, the line that names where the date came from, the five date rows (the value read from the
// file above the value the next save writes) and the location button. It draws what media_info decides; it never
// takes the keyboard focus, so keys stay with the strip or grid that shows the item.
class MediaInfoView : public QWidget {
    Q_OBJECT
public:
    explicit MediaInfoView(QWidget* parent = nullptr);

    // The palette of the display mode, for the view as a guest of the previews bar or not, under the application's
    // appearance (the column labels are written again).
    void setDisplayMode(InfoDisplayMode mode, bool guest, bool dark);
    [[nodiscard]] InfoDisplayMode displayMode() const { return m_displayMode; }
    // The view was last given the look of a guest of the previews bar.
    [[nodiscard]] bool hasGuestLook() const { return m_guest; }
    [[nodiscard]] const media_info::Palette& palette() const { return m_palette; }
    // The control size (2 mini, 1 small, 0 regular): fonts, row heights and margins; the date columns' width from
    // the widest date string at that size.
    void setControlSize(int controlSize, double dateStringWidth);
    [[nodiscard]] int controlSize() const { return m_controlSize; }
    // Every field shows "-", the background is dimmed, the buttons hide.
    void clear();
    // The background at full strength, or dimmed (no item, an item in the trash).
    void setDimmed(bool dimmed);
    [[nodiscard]] bool isDimmed() const { return m_dimmed; }
    void showContent(const media_info::Content& content);
    // The warning icon: shown with its tool tip (empty: none), or hidden.
    void setAlerts(bool any, const QString& toolTip);
    // The group buttons: hidden without a partner; with one, only the button that leads to the other member is on.
    void setGroupButtons(bool visible, bool nextEnabled);
    // Hosted in the previews bar's tile, whose width is set from outside: each date row puts its new value under the
    // old one, and no column insists on a width of its own, so nothing is drawn over its neighbour. In the popover
    // the rows keep old and new side by side and the popover takes the width they need.
    void setHostedInTile(bool hosted);
    [[nodiscard]] bool isHostedInTile() const { return m_hostedInTile; }
    // The date columns wide enough for the widest date shown (never narrower than the size's default); no column
    // width while hosted in a tile.
    void checkTimeStringWidths();
    // The fields of a date row, for tests: row label, old label, old value, new label, new value.
    [[nodiscard]] std::array<const QLabel*, 5> rowFields(int row) const;
    [[nodiscard]] double dateColumnWidth() const { return m_dateColumnWidth; }

    [[nodiscard]] QToolButton* alertButton() const { return m_alert; }
    [[nodiscard]] QToolButton* locationButton() const { return m_location; }
    [[nodiscard]] QToolButton* nextButton() const { return m_next; }
    [[nodiscard]] QToolButton* prevButton() const { return m_prev; }
    // The texts shown, for tests: the name, and a date row's old and new field.
    [[nodiscard]] QString nameText() const;
    // The name shows the image search's mark.
    [[nodiscard]] bool isNameMarked() const { return m_nameMarked; }
    [[nodiscard]] QString typeText() const;
    [[nodiscard]] QString cameraText() const;
    [[nodiscard]] QString miscText() const;
    [[nodiscard]] QString dimensionsText() const;
    [[nodiscard]] std::pair<QString, QString> rowTexts(int row) const;
    // The width the widest date text needs in the date font.
    [[nodiscard]] double timeStringMinWidth() const;

Q_SIGNALS:
    void alertClicked();
    void nextClicked();
    void prevClicked();
    void locationClicked();
    void contextMenuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Field;
    void setField(QLabel* label, const media_info::FieldLook& look);
    void setPlain(QLabel* label, const QString& text, media_info::Tone tone, const QString& toolTip = {});
    void applyFonts();
    void writeColumnLabels();
    void refreshIcons();
    void placeNewValues();

    media_info::Palette m_palette;
    InfoDisplayMode m_displayMode = InfoDisplayMode::Unset;
    bool m_guest = false;
    bool m_dark = false;
    int m_controlSize = 2;
    double m_dateColumnWidthDefault = 148;
    double m_dateColumnWidth = 148;
    bool m_dimmed = true;
    bool m_live = false;
    bool m_hostedInTile = false;
    std::array<int, 5> m_rowLines{};

    QGridLayout* m_grid = nullptr;
    QHBoxLayout* m_top = nullptr;
    QToolButton* m_alert = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_location = nullptr;
    QLabel* m_name = nullptr;
    QString m_nameText;
    bool m_nameMarked = false;
    QLabel* m_camera = nullptr;
    QLabel* m_lens = nullptr;
    QLabel* m_dimensions = nullptr;
    QLabel* m_misc = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_filesystem = nullptr;
    std::array<QLabel*, 5> m_rowLabels{};
    std::array<QLabel*, 5> m_oldLabels{};
    std::array<QLabel*, 5> m_newLabels{};
    std::array<QLabel*, 5> m_old{};
    std::array<QLabel*, 5> m_new{};
    std::array<QString, 5> m_oldPlain;
    std::array<QString, 5> m_newPlain;
    std::array<media_info::FieldLook, 5> m_oldLooks;
    std::array<media_info::FieldLook, 5> m_newLooks;
};
