#pragma once

#include <QtWidgets/QFrame>

class QLabel;

// Holds a named place of the main window until the view that belongs there exists: it says which view will
// appear. The place's name is the widget's object name ("timelines", "grid", "map" ...).
class ViewPlaceholder : public QFrame {
    Q_OBJECT
public:
    ViewPlaceholder(const QString& placeName, const QString& text, QWidget* parent = nullptr);
    [[nodiscard]] QString text() const;
    void setText(const QString& text);

private:
    QLabel* m_label;
};
