#pragma once

#include "datetime/DatePatternElements.h"
#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class NotificationCenter;
class UndoManager;
}   // namespace platform

// The editing side of the application's segmented date-time field, without a display. The value is shown as the
// text of a date pattern; the pattern's elements (year, month, day, hour, minute, second, era, AM/PM) are edited one
// at a time by typing digits (a run of digits ends 1.0 s after the last one, when the element is full, or on
// navigation), by Up and Down (wrapping inside the unit, or carrying into the larger units with Alt), by a stepper,
// or by "a" and "p". Every edit stays within the limits; a refused one beeps. Edits of one element become one step
// of the field's own undo manager. The widget forwards keys, clicks and the typing timer's end, and draws what
// display() answers. Main thread.
class HoraVaneDatePickerModel {
public:
    enum class Key { Left, Right, Tab, BackTab, Up, Down, Return, Text };
    enum class KeyResult { Ignored, Handled, FocusNext, FocusPrevious };

    struct Hooks {
        std::function<void()> beep;
        std::function<void()> action;   // the value was announced: dateValue() changed
        std::function<void()> accept;   // Return or Enter with an accept receiver; also on focus loss
        std::function<void()> changed;   // text or highlight to redraw
        std::function<void(int msecs)> startTypingTimer;
        std::function<void()> stopTypingTimer;
    };

    // What the field shows: the text, the highlighted element's character range (length 0: none), and how many of
    // that element's first characters are drawn invisible while digits are being typed.
    struct Display {
        QString text;
        int highlightStart = 0;
        int highlightLength = 0;
        int hiddenLeading = 0;
    };

    struct MenuState {
        bool enabled = false;
        QString title;
    };

    static constexpr int kTypingTimeoutMsecs = 1000;

    // Dates are shown and edited in `zone` (the system zone in the application).
    explicit HoraVaneDatePickerModel(platform::TimeZone zone = platform::TimeZone::system(), Hooks hooks = {});
    ~HoraVaneDatePickerModel();
    HoraVaneDatePickerModel(const HoraVaneDatePickerModel&) = delete;
    HoraVaneDatePickerModel& operator=(const HoraVaneDatePickerModel&) = delete;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // Shows and edits on another zone's clock from now on; the value stays the same instant.
    void setZone(const platform::TimeZone& zone);
    [[nodiscard]] const platform::TimeZone& zone() const { return m_zone; }

    // Pattern and locale of the shown text ("yyyy:MM:dd' 'HH:mm:ss").
    void setDateFormat(const QString& pattern, const char* locale = "en_US_POSIX");
    [[nodiscard]] QString dateFormat() const { return m_pattern; }

    [[nodiscard]] platform::OptionalDate dateValue() const { return m_finished; }
    [[nodiscard]] platform::OptionalDate dateValueInternal() const { return m_internal; }
    // Ends a held-back typing first; when the window is not visible the stepper's exit direction is forgotten.
    void setDateValue(platform::Date date, bool windowVisible = true);
    void setMinDate(platform::OptionalDate date) { m_minDate = date; }
    void setMaxDate(platform::OptionalDate date) { m_maxDate = date; }
    [[nodiscard]] platform::OptionalDate minDate() const { return m_minDate; }
    [[nodiscard]] platform::OptionalDate maxDate() const { return m_maxDate; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }
    void setHasAcceptReceiver(bool on) { m_hasAccept = on; }
    void setMode(int mode) { m_mode = mode; }
    [[nodiscard]] int mode() const { return m_mode; }

    // Owners call this before reading dateValue(): a typing whose action was held back ends and announces.
    void pickerUseWillEnd();
    // Before a change of the format: the highlighted element's unit is highlighted again afterwards.
    void rememberElementCalUnit();
    void setRememberedElementCalUnit(int unit) { m_rememberedUnit = unit; }
    [[nodiscard]] int rememberedElementCalUnit() const { return m_rememberedUnit; }

    // Elements.
    [[nodiscard]] const std::vector<DatePatternElement>& elements() const { return m_elements; }
    [[nodiscard]] int elementCount() const { return static_cast<int>(m_elements.size()); }
    [[nodiscard]] int highlightedIndex() const { return m_highlighted; }
    [[nodiscard]] int calUnitForCurrentElement() const;
    // The element's characters in the shown text (start, length); (-1, 0) when there is none.
    [[nodiscard]] std::pair<int, int> rangeInDateStringOfElement(int index) const;
    [[nodiscard]] Display display() const;

    // Focus.
    bool becomeFirstResponder(bool byBackTab = false);
    void resignFirstResponder();
    [[nodiscard]] bool hasFocus() const { return m_focused; }

    // Keys: `text` for Key::Text (digits, "a", "p"); `alt` carries Up and Down into larger units.
    KeyResult keyDown(Key key, const QString& text = {}, bool alt = false, bool hasNextKeyView = false,
                      bool hasPreviousKeyView = false);
    void modifyCurrentElementByAdding(int amount, bool carry = false);
    void modifyCurrentElementByTyping(const QString& typed);
    // The stepper was clicked: +1 for its up half, -1 for its down half.
    void stepperStepped(int direction);
    // A click or drag on a character of the text: the element holding it is highlighted.
    void clickedCharacterAtIndex(int index);
    // The typing timer fired.
    void typingTimedOut() { clearValue(); }
    [[nodiscard]] bool isTyping() const { return m_lastDownValue.has_value(); }

    // The field's own undo.
    void undo();
    void redo();
    [[nodiscard]] MenuState undoMenuState() const;
    [[nodiscard]] MenuState redoMenuState() const;
    [[nodiscard]] static QString undoRedoStringForCalUnit(int unit);

private:
    struct Icu;

    void rebuild();
    void highlightElementAtIndex(int index);
    void highlightWithoutVerification(int visibleDigits);
    void clearValue();
    void commit();
    void changeDate(platform::Date date, int unit);
    void sendTheAction();
    void setInternal(platform::Date date);
    [[nodiscard]] platform::Date limitedDate(platform::Date date);
    [[nodiscard]] QString formatWith(const QString& pattern) const;
    void startTimer();
    void stopTimer();
    void beep() {
        if (m_hooks.beep) {
            m_hooks.beep();
        }
    }
    void changed() {
        if (m_hooks.changed) {
            m_hooks.changed();
        }
    }
    platform::UndoManager& undoManager();

    platform::TimeZone m_zone;
    Hooks m_hooks;
    std::unique_ptr<Icu> m_icu;
    QString m_pattern;
    std::vector<DatePatternElement> m_elements;
    QString m_text;
    platform::OptionalDate m_internal;
    platform::OptionalDate m_finished;
    platform::OptionalDate m_minDate;
    platform::OptionalDate m_maxDate;
    platform::OptionalDate m_sourceValue;
    int m_highlighted = -1;
    int m_rememberedUnit = 0;
    std::optional<QString> m_lastDownValue;
    bool m_timerRunning = false;
    int m_hiddenZeros = 0;
    int m_changedUnit = -2;
    bool m_actionMissing = false;
    bool m_enabled = true;
    bool m_focused = false;
    bool m_hasAccept = false;
    int m_mode = 0;
    int m_stepperExitedType = 0;
    std::unique_ptr<platform::NotificationCenter> m_undoCenter;
    std::unique_ptr<platform::UndoManager> m_undo;
};
