#pragma once

#include <QtWidgets/QFrame>

class QLineEdit;
class QToolButton;

// The search bar at the top of the sidebar: the category button (folders, media, places) with its menu, the search
// field and the previous, next and close buttons, on a lightly lifted box with an optional line at the bottom.
// It only reports what the user does; the search itself is the application controller's.
class MySearchBox : public QFrame {
    Q_OBJECT
public:
    explicit MySearchBox(QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* field() const { return m_field; }
    // The category's title on the button and its placeholder in the field (0 folders, 1 media, 2 places).
    void setCategory(int category);
    void setSpecialBottomBorderNeeded(bool needed);
    // The previous and next buttons can be used only while there is a text to search for.
    void setSearchStringPresent(bool present);
    // A narrow sidebar takes the small size of the bar's five controls, all together.
    void setSmallControls(bool small);
    [[nodiscard]] bool hasSmallControls() const { return m_small; }

Q_SIGNALS:
    void textEdited(const QString& text);
    void returnPressed();
    void nextRequested();
    void previousRequested();
    void closeRequested();
    void categoryChosen(int category);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* m_category = nullptr;
    QLineEdit* m_field = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_close = nullptr;
    bool m_small = false;
    bool m_isSpecialBottomBorderNeeded = false;
};
