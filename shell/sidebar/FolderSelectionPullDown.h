#pragma once

#include <QtWidgets/QToolButton>

#include <optional>
#include <utility>

// The toolbar's folder pull-down: a text button whose title can carry one marked range (the search text found
// in it), drawn black on yellow one point lower, as the marked title of the folder control.
class FolderSelectionPullDown : public QToolButton {
    Q_OBJECT
public:
    explicit FolderSelectionPullDown(QWidget* parent = nullptr);

    // Start and length within the title; none draws the title as usual.
    void setMarkedRange(std::optional<std::pair<qsizetype, qsizetype>> range);
    [[nodiscard]] const std::optional<std::pair<qsizetype, qsizetype>>& markedRange() const { return m_marked; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<std::pair<qsizetype, qsizetype>> m_marked;
};
