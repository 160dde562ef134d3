#pragma once

#include <QtCore/QString>

#include <cstdint>
#include <functional>

// The day field of the date-shift controls without a widget: typed digits are applied once, 0.2 s after the last
// key release, so "125" is one shift of 125 days and not three; a text the program sets cancels a pending typed
// update; an emptied field applies and shows 0. The stepper beside it is usable only while the field shows a number,
// and always steps from that number, within 0 to 10,000,000.
class DaysTextFieldModel {
public:
    static constexpr int kTypingDelayMsecs = 200;
    static constexpr int64_t kStepperMaximum = 10000000;

    struct Hooks {
        std::function<void(int msecs)> startTimer;   // restarts the one pending timer
        std::function<void()> stopTimer;
        std::function<void(int64_t days)> apply;   // the days go to the shift
        std::function<void(const QString& text)> showText;
    };

    explicit DaysTextFieldModel(Hooks hooks = {}) : m_hooks(std::move(hooks)) {}
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    [[nodiscard]] QString text() const { return m_text; }
    // The program's text (the stored shift): cancels a pending typed update.
    void setStringValue(const QString& text);
    // The user's edit: the text as it stands after a key release.
    void keyReleased(const QString& text);
    // The pending timer fired.
    void timerFired();
    [[nodiscard]] bool isUpdatePending() const { return m_pending; }

    void setEnabled(bool enabled) { m_enabled = enabled; }
    [[nodiscard]] bool isStepperEnabled() const { return m_enabled && !m_text.isEmpty(); }
    // A stepper click: the field's number plus `by`, kept within the stepper's range, applied at once.
    void step(int by);

private:
    void cancelPending();

    Hooks m_hooks;
    QString m_text;
    bool m_pending = false;
    bool m_enabled = true;
};

// Heights and gaps of the folder date-shift bar under the folder outline.
namespace shiftbar {

// The bar's face: without editing controls, single mode (changed items count, stepping buttons, save), folder mode
// (the five shift fields, save).
enum class Face : uint8_t { WithoutControls, SingleMode, FolderMode };

inline constexpr int kClosedHeight = 40;

// The container's height for the face shown and whether the selected-folders line above it has text.
[[nodiscard]] int containerHeight(Face face, bool countLineHasText);

struct Margins {
    int beforeDays = 8;
    int beforeHours = 8;
    int beforeMinutes = 10;
    int beforeSeconds = 10;
    int secondsToSave = -10;
    bool operator==(const Margins&) const = default;
};

// The gaps of the folder face for the sidebar's margin style (style 1 is the narrow one).
[[nodiscard]] Margins marginsForStyle(int style);

}   // namespace shiftbar
