#pragma once

#include <QtWidgets/QWidget>

#include <array>
#include <set>

class QToolButton;

// The main navigation control: four segments (timelines, grid, list, map), any number of them selected (a
// split selects two). A click reports the segment's tag and whether Alt was held.
class NavigationControl : public QWidget {
    Q_OBJECT
public:
    explicit NavigationControl(QWidget* parent = nullptr);

    void setSelectedSegments(const std::set<int>& segments);
    [[nodiscard]] std::set<int> selectedSegments() const;
    [[nodiscard]] QToolButton* segment(int index) const { return m_segments[static_cast<size_t>(index)]; }

Q_SIGNALS:
    void segmentClicked(qint64 tag, bool altHeld);

private:
    std::array<QToolButton*, 4> m_segments{};
};
