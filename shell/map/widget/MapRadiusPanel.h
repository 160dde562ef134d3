#pragma once

#include <QtWidgets/QFrame>

class QLabel;
class QSlider;

// The radius selection's panel over the map: a slider for the radius in whole metres and the radius as a distance
// text. The slider's range is set from outside; its moves are told as metres.
class MapRadiusPanel : public QFrame {
    Q_OBJECT
public:
    explicit MapRadiusPanel(QWidget* map);

    void setMaximum(double meters);
    void setValue(double meters);
    void setDistanceText(const QString& text);
    [[nodiscard]] QSlider* slider() const { return m_slider; }
    // Placed by the owner of the map's panels from now on (not centred at the bottom by itself); the panel then
    // takes its own width, whatever the map's size was when it was made.
    void setPlacedFromOutside(bool outside);

Q_SIGNALS:
    void radiusChanged(double meters);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QSlider* m_slider;
    QLabel* m_text;
    bool m_setting = false;
    bool m_placedFromOutside = false;
};
