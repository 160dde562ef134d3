#include "datetime/HoraVaneDatePickerModel.h"

#include "platform/Localized.h"
#include "platform/NotificationCenter.h"
#include "platform/UndoManager.h"

#include <unicode/basictz.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>

#include <cmath>
#include <cstdlib>

using platform::Date;
namespace dp = datepattern;

namespace {

icu::UnicodeString toUnicode(const QString& s) {
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int32_t>(s.size()));
}

QString fromUnicode(const icu::UnicodeString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

UCalendarDateFields fieldForUnit(int unit) {
    switch (unit) {
    case dp::kUnitEra:
        return UCAL_ERA;
    case dp::kUnitYear:
        return UCAL_YEAR;
    case dp::kUnitMonth:
        return UCAL_MONTH;
    case dp::kUnitDay:
        return UCAL_DATE;
    case dp::kUnitHour:
        return UCAL_HOUR_OF_DAY;
    case dp::kUnitMinute:
        return UCAL_MINUTE;
    default:
        return UCAL_SECOND;
    }
}

}   // namespace

struct HoraVaneDatePickerModel::Icu {
    std::unique_ptr<icu::SimpleDateFormat> format;
    std::unique_ptr<icu::GregorianCalendar> calendar;

    // The value of the unit at a date (months counted from 1).
    int component(Date date, int unit) {
        UErrorCode status = U_ZERO_ERROR;
        calendar->setTime(date.secondsSince1970() * 1000.0, status);
        const int value = calendar->get(fieldForUnit(unit), status);
        return unit == dp::kUnitMonth ? value + 1 : value;
    }

    // Adds `amount` of the unit: wrapping inside the unit (larger units kept) or carrying into the larger ones.
    std::optional<Date> adding(Date date, int unit, int amount, bool carry) {
        UErrorCode status = U_ZERO_ERROR;
        calendar->setTime(date.secondsSince1970() * 1000.0, status);
        if (carry) {
            calendar->add(fieldForUnit(unit), amount, status);
        } else {
            calendar->roll(fieldForUnit(unit), amount, status);
        }
        const UDate result = calendar->getTime(status);
        if (U_FAILURE(status)) {
            return std::nullopt;
        }
        return Date::fromSecondsSince1970(result / 1000.0);
    }

    int dstOffset(Date date) {
        UErrorCode status = U_ZERO_ERROR;
        int32_t raw = 0;
        int32_t dst = 0;
        calendar->getTimeZone().getOffset(date.secondsSince1970() * 1000.0, false, raw, dst, status);
        return U_SUCCESS(status) ? dst / 1000 : 0;
    }
};

HoraVaneDatePickerModel::HoraVaneDatePickerModel(platform::TimeZone zone, Hooks hooks)
    : m_zone(std::move(zone)), m_hooks(std::move(hooks)), m_icu(std::make_unique<Icu>()) {
    UErrorCode status = U_ZERO_ERROR;
    m_icu->calendar =
        std::make_unique<icu::GregorianCalendar>(m_zone.icuZone().clone(), icu::Locale("en_US_POSIX"), status);
    setDateFormat(QStringLiteral("yyyy:MM:dd' 'HH:mm:ss"));
}

HoraVaneDatePickerModel::~HoraVaneDatePickerModel() = default;

void HoraVaneDatePickerModel::setZone(const platform::TimeZone& zone) {
    if (zone == m_zone) {
        return;
    }
    m_zone = zone;
    m_icu->calendar->setTimeZone(m_zone.icuZone());
    if (m_icu->format) {
        m_icu->format->setTimeZone(m_zone.icuZone());
    }
    rebuild();
}

void HoraVaneDatePickerModel::setDateFormat(const QString& pattern, const char* locale) {
    UErrorCode status = U_ZERO_ERROR;
    auto format = std::make_unique<icu::SimpleDateFormat>(toUnicode(pattern), icu::Locale(locale), status);
    if (U_FAILURE(status)) {
        return;
    }
    format->adoptCalendar(m_icu->calendar->clone());
    m_icu->format = std::move(format);
    m_pattern = pattern;
    m_elements = dp::elements(pattern);
    rebuild();
    if (m_rememberedUnit != 0 && m_highlighted >= 0) {
        const int index = dp::indexOfElementWithUnit(m_elements, m_rememberedUnit);
        m_rememberedUnit = 0;
        highlightElementAtIndex(index >= 0 ? index : 0);
    } else if (m_highlighted >= elementCount()) {
        highlightElementAtIndex(elementCount() - 1);
    }
}

QString HoraVaneDatePickerModel::formatWith(const QString& pattern) const {
    if (!m_internal || !m_icu->format || pattern.isEmpty()) {
        return {};
    }
    icu::UnicodeString saved;
    m_icu->format->toPattern(saved);
    m_icu->format->applyPattern(toUnicode(pattern));
    icu::UnicodeString out;
    m_icu->format->format(m_internal->secondsSince1970() * 1000.0, out);
    m_icu->format->applyPattern(saved);
    return fromUnicode(out);
}

void HoraVaneDatePickerModel::rebuild() {
    m_text = m_internal ? formatWith(m_pattern) : QString();
    changed();
}

std::pair<int, int> HoraVaneDatePickerModel::rangeInDateStringOfElement(int index) const {
    if (index < 0 || m_elements.empty()) {
        return {-1, 0};
    }
    const DatePatternElement& element = m_elements[std::min<size_t>(index, m_elements.size() - 1)];
    return {formatWith(m_pattern.left(element.start)).size(), formatWith(element.pattern()).size()};
}

int HoraVaneDatePickerModel::calUnitForCurrentElement() const {
    if (m_highlighted < 0 || m_highlighted >= elementCount()) {
        return dp::kUnitNone;
    }
    return dp::unitForLetter(m_elements[m_highlighted].letter);
}

HoraVaneDatePickerModel::Display HoraVaneDatePickerModel::display() const {
    Display out;
    out.text = m_text;
    if (m_highlighted < 0 || m_highlighted >= elementCount()) {
        return out;
    }
    const auto [start, length] = rangeInDateStringOfElement(m_highlighted);
    if (start < 0 || start + length > out.text.size()) {
        return out;
    }
    out.highlightStart = start;
    out.highlightLength = length;
    const bool isYear = m_elements[m_highlighted].letter == u'y';
    if (m_hiddenZeros != 0 && length > 0) {
        if (!isYear && length == 2) {
            out.text.replace(start, 2, QStringLiteral("00"));
        } else if (isYear && length <= 4 && m_lastDownValue) {
            out.text.replace(start, length, m_lastDownValue->rightJustified(length, u'0', true));
        }
        out.hiddenLeading = std::max(0, length - m_hiddenZeros);
    } else if (m_lastDownValue) {
        const QString element = out.text.mid(start, length);
        int zeros = 0;
        while (zeros < element.size() && element[zeros] == u'0') {
            ++zeros;
        }
        if (zeros > 0 && zeros < length && !m_lastDownValue->startsWith(u'0')) {
            out.hiddenLeading = zeros;
        } else if (zeros == length && length == 2 && *m_lastDownValue == QStringLiteral("0")) {
            out.hiddenLeading = 1;
        }
    }
    return out;
}

void HoraVaneDatePickerModel::setDateValue(Date date, bool windowVisible) {
    pickerUseWillEnd();
    if (!windowVisible) {
        m_stepperExitedType = 0;
    }
    m_finished = date;
    if (m_focused) {
        // A value given by the owner is the start of the edits, not one of them.
        m_sourceValue = date;
        m_changedUnit = -2;
    }
    setInternal(date);
}

void HoraVaneDatePickerModel::setInternal(Date date) {
    m_internal = date;
    rebuild();
    if (m_highlighted >= 0) {
        highlightElementAtIndex(m_highlighted);
    }
}

void HoraVaneDatePickerModel::pickerUseWillEnd() {
    if (m_actionMissing) {
        stopTimer();
        clearValue();
    }
}

void HoraVaneDatePickerModel::rememberElementCalUnit() {
    if (m_highlighted >= 0) {
        m_rememberedUnit = calUnitForCurrentElement();
    }
}

void HoraVaneDatePickerModel::startTimer() {
    m_timerRunning = true;
    if (m_hooks.startTypingTimer) {
        m_hooks.startTypingTimer(kTypingTimeoutMsecs);
    }
}

void HoraVaneDatePickerModel::stopTimer() {
    if (m_timerRunning && m_hooks.stopTypingTimer) {
        m_hooks.stopTypingTimer();
    }
    m_timerRunning = false;
}

bool HoraVaneDatePickerModel::becomeFirstResponder(bool byBackTab) {
    if (!m_enabled) {
        return false;
    }
    m_focused = true;
    m_changedUnit = -2;
    m_sourceValue = m_internal;
    int index = 0;
    if (m_rememberedUnit != 0) {
        index = std::max(0, dp::indexOfElementWithUnit(m_elements, m_rememberedUnit));
        m_rememberedUnit = 0;
    } else if (byBackTab) {
        index = elementCount() - 1;
    }
    highlightElementAtIndex(index);
    return true;
}

void HoraVaneDatePickerModel::resignFirstResponder() {
    if (m_timerRunning) {
        clearValue();
    }
    m_focused = false;
    m_highlighted = -1;
    m_sourceValue.reset();
    m_changedUnit = -2;
    m_undo.reset();
    m_undoCenter.reset();
    changed();
    if (m_hasAccept && m_hooks.accept) {
        m_hooks.accept();
    }
}

void HoraVaneDatePickerModel::highlightElementAtIndex(int index) {
    if (m_changedUnit >= 0 && m_highlighted >= 0 && index >= 0 && index < elementCount() &&
        m_changedUnit != dp::unitForLetter(m_elements[index].letter)) {
        commit();
    }
    m_highlighted = index;
    if (index >= 0 && index < elementCount() && m_lastDownValue && m_elements[index].letter != u'y') {
        const auto [start, length] = rangeInDateStringOfElement(index);
        if (start >= 0 && m_lastDownValue->size() == length) {
            stopTimer();
            m_lastDownValue.reset();
            if (m_changedUnit >= 0) {
                commit();
            }
        }
    }
    changed();
}

void HoraVaneDatePickerModel::highlightWithoutVerification(int visibleDigits) {
    m_hiddenZeros = visibleDigits;
    highlightElementAtIndex(m_highlighted);
    startTimer();
}

HoraVaneDatePickerModel::KeyResult HoraVaneDatePickerModel::keyDown(Key key, const QString& text, bool alt,
                                                                    bool hasNextKeyView, bool hasPreviousKeyView) {
    switch (key) {
    case Key::Up:
        modifyCurrentElementByAdding(1, alt);
        return KeyResult::Handled;
    case Key::Down:
        modifyCurrentElementByAdding(-1, alt);
        return KeyResult::Handled;
    case Key::Return:
        if (m_hasAccept) {
            if (m_hooks.accept) {
                m_hooks.accept();
            }
            return KeyResult::Handled;
        }
        return KeyResult::Ignored;
    case Key::Text: {
        if (text.isEmpty()) {
            return KeyResult::Ignored;
        }
        const QChar first = text[0];
        if (first.isDigit() && first.unicode() < 128) {
            if (!m_timerRunning && m_changedUnit >= 0 && m_highlighted >= 0) {
                commit();
            }
            modifyCurrentElementByTyping(text.left(1));
            return KeyResult::Handled;
        }
        if (first == u'a' || first == u'p') {
            modifyCurrentElementByTyping(QString(first));
            return KeyResult::Handled;
        }
        return KeyResult::Ignored;
    }
    case Key::Left:
    case Key::Right:
    case Key::Tab:
    case Key::BackTab:
        break;
    }

    // Navigation.
    stopTimer();
    if (m_hiddenZeros != 0 || m_lastDownValue) {
        clearValue();
    }
    const bool isTab = key == Key::Tab || key == Key::BackTab;
    const bool next = isTab && hasNextKeyView;
    const bool previous = isTab && hasPreviousKeyView;
    KeyResult result = KeyResult::Handled;
    int index = m_highlighted;
    if (key == Key::Right || key == Key::Tab) {
        ++index;
        if (index >= elementCount()) {
            if (next) {
                index = 0;
                m_stepperExitedType = 1;
                result = KeyResult::FocusNext;
            } else {
                index = (key == Key::Tab && m_mode == 1) ? -1 : 0;
            }
        }
    } else {
        --index;
        if (index == -1 && previous) {
            index = elementCount() - 1;
            m_stepperExitedType = 0;
            result = KeyResult::FocusPrevious;
        } else if (key == Key::Left || m_mode == 0) {
            if (index < 0) {
                index = elementCount() - 1;
            }
        } else if (index < -1) {
            index = elementCount() - 1;
        }
    }
    highlightElementAtIndex(index);
    return result;
}

void HoraVaneDatePickerModel::modifyCurrentElementByAdding(int amount, bool carry) {
    if (m_highlighted < 0 || m_highlighted >= elementCount() || !m_internal) {
        return;
    }
    stopTimer();
    if (m_hiddenZeros != 0 || m_lastDownValue) {
        clearValue();
    }
    int unit = calUnitForCurrentElement();
    const bool ampm = unit == dp::kUnitAmPm;
    if (ampm) {
        unit = dp::kUnitHour;
        amount = m_icu->component(*m_internal, dp::kUnitHour) < 12 ? 12 : -12;
    }
    if (unit == dp::kUnitNone) {
        return;
    }
    m_hiddenZeros = 0;
    const std::optional<Date> next = m_icu->adding(*m_internal, unit, amount, carry);
    if (!next) {
        return;
    }
    if (m_changedUnit == dp::kUnitAmPm && !ampm) {
        commit();
    }
    setInternal(limitedDate(*next));
    m_changedUnit = ampm ? dp::kUnitAmPm : unit;
    sendTheAction();
}

void HoraVaneDatePickerModel::modifyCurrentElementByTyping(const QString& chars) {
    if (m_highlighted < 0 || m_highlighted >= elementCount() || !m_internal) {
        clearValue();
        return;
    }
    stopTimer();
    QChar letter = m_elements[m_highlighted].letter;
    int unit = dp::unitForLetter(letter);
    const bool isAmPmKey = chars == QStringLiteral("a") || chars == QStringLiteral("p");
    if (isAmPmKey) {
        if (m_lastDownValue) {
            clearValue();
        }
        if (m_changedUnit >= 0) {
            commit();
        }
        letter = u'a';
        unit = dp::kUnitAmPm;
    }
    const QString typed = m_lastDownValue ? *m_lastDownValue + chars : chars;
    const int candidate = isAmPmKey ? 0 : typed.toInt();

    if (!isAmPmKey) {
        if (letter == u'h' && candidate > 12) {
            clearValue();
            return;
        }
        if (letter == u'K' && candidate >= 12) {
            clearValue();
            return;
        }
        if (letter == u'y') {
            const int width = m_elements[m_highlighted].length;
            if (typed.size() > width) {
                clearValue();
                return;
            }
            m_lastDownValue = typed;
            highlightWithoutVerification(typed.size());
            if (typed.size() == width) {
                clearValue();
            }
            return;
        }
        if ((letter == u'h' || letter == u'M' || letter == u'd') && candidate <= 0) {
            if (m_lastDownValue) {
                startTimer();
            } else {
                m_lastDownValue = typed;
                highlightWithoutVerification(1);
            }
            return;
        }
        m_lastDownValue = typed;
    }

    const int hour = m_icu->component(*m_internal, dp::kUnitHour);
    int target = candidate;
    if (isAmPmKey) {
        m_lastDownValue.reset();
        if (hour < 12) {
            if (chars == QStringLiteral("a")) {
                clearValue();
                return;
            }
            target = hour + 12;
        } else {
            if (chars == QStringLiteral("p")) {
                clearValue();
                return;
            }
            target = hour - 12;
        }
        unit = dp::kUnitHour;
    } else if (letter == u'h') {
        if (hour >= 12 && candidate < 12) {
            target = candidate + 12;
        } else if (hour < 12 && candidate == 12) {
            target = 0;
        }
    } else if (letter == u'K' && hour >= 12) {
        target = candidate + 12;
    }

    const Date old = *m_internal;
    std::optional<Date> next = m_icu->adding(old, unit, target - m_icu->component(old, unit), false);
    int dstDifference = 0;
    if (next && unit == dp::kUnitHour) {
        dstDifference = m_icu->dstOffset(old) - m_icu->dstOffset(*next);
        if (dstDifference != 0) {
            const Date shifted = next->addingTimeInterval(dstDifference);
            if (m_icu->component(shifted, dp::kUnitDay) == m_icu->component(old, dp::kUnitDay)) {
                next = shifted;
            }
        }
    }
    if (!next) {
        clearValue();
        return;
    }
    if (unit != dp::kUnitEra) {
        const int got = m_icu->component(*next, unit);
        if (got != target) {
            if (dstDifference == 0 || std::abs(got - target) > std::abs(dstDifference) / 3600) {
                clearValue();
                return;
            }
        }
    }

    const int changedUnit = isAmPmKey ? dp::kUnitAmPm : unit;
    if (m_changedUnit == dp::kUnitAmPm && changedUnit != dp::kUnitAmPm) {
        commit();
    }
    m_hiddenZeros = 0;
    setInternal(limitedDate(*next));
    m_changedUnit = changedUnit;
    if (!m_lastDownValue) {
        sendTheAction();
    } else {
        m_actionMissing = true;
        startTimer();
    }
}

void HoraVaneDatePickerModel::clearValue() {
    stopTimer();
    if (m_highlighted >= 0 && m_highlighted < elementCount() && m_elements[m_highlighted].letter == u'y' &&
        m_lastDownValue && m_internal) {
        const int year = m_lastDownValue->toInt();
        m_lastDownValue.reset();
        m_hiddenZeros = 0;
        modifyCurrentElementByAdding(year - m_icu->component(*m_internal, dp::kUnitYear));
        if (m_changedUnit >= 0 && m_highlighted >= 0) {
            commit();
        }
        if (m_actionMissing) {
            sendTheAction();
        }
        return;
    }
    m_lastDownValue.reset();
    if (m_hiddenZeros != 0) {
        m_hiddenZeros = 0;
        rebuild();
    }
    if (m_highlighted >= 0) {
        highlightElementAtIndex(m_highlighted);
    }
    if (m_changedUnit >= 0 && m_highlighted >= 0) {
        commit();
    }
    if (m_actionMissing) {
        sendTheAction();
    }
}

Date HoraVaneDatePickerModel::limitedDate(Date date) {
    if ((m_minDate && date < *m_minDate) || (m_maxDate && date > *m_maxDate)) {
        beep();
        return m_internal.value_or(date);
    }
    return date;
}

void HoraVaneDatePickerModel::sendTheAction() {
    m_actionMissing = false;
    m_finished = m_internal;
    if (m_hooks.action) {
        m_hooks.action();
    }
}

void HoraVaneDatePickerModel::stepperStepped(int direction) {
    if (m_highlighted < 0) {
        becomeFirstResponder();
        highlightElementAtIndex(m_stepperExitedType == 1 ? elementCount() - 1 : 0);
    }
    modifyCurrentElementByAdding(direction == 1 ? 1 : -1);
}

void HoraVaneDatePickerModel::clickedCharacterAtIndex(int index) {
    for (int i = 0; i < elementCount(); ++i) {
        const auto [start, length] = rangeInDateStringOfElement(i);
        if (index >= start && index < start + length) {
            if (i != m_highlighted) {
                highlightElementAtIndex(i);
            }
            return;
        }
    }
}

// Undo.

platform::UndoManager& HoraVaneDatePickerModel::undoManager() {
    if (!m_undo) {
        m_undoCenter = std::make_unique<platform::NotificationCenter>();
        m_undo = std::make_unique<platform::UndoManager>(m_undoCenter.get());
        m_undo->setGroupsByEvent(false);
    }
    return *m_undo;
}

QString HoraVaneDatePickerModel::undoRedoStringForCalUnit(int unit) {
    int number = 8;
    switch (unit) {
    case dp::kUnitEra:
        number = 1;
        break;
    case dp::kUnitYear:
        number = 2;
        break;
    case dp::kUnitMonth:
        number = 3;
        break;
    case dp::kUnitDay:
        number = 4;
        break;
    case dp::kUnitHour:
        number = 5;
        break;
    case dp::kUnitMinute:
        number = 6;
        break;
    case dp::kUnitSecond:
        number = 7;
        break;
    default:
        break;
    }
    return platform::localized(QStringLiteral("specialUndoRedo_tdv"))
        .arg(platform::localized(QStringLiteral("specialUndoRedo_tdv_element_%1").arg(number)));
}

void HoraVaneDatePickerModel::commit() {
    if (m_sourceValue && m_internal && *m_sourceValue != *m_internal) {
        const Date source = *m_sourceValue;
        const int unit = m_changedUnit;
        undoManager().registerUndo(this, [this, source, unit] { changeDate(source, unit); });
        undoManager().setActionName(undoRedoStringForCalUnit(unit));
        m_sourceValue = m_internal;
    }
    m_changedUnit = -2;
}

void HoraVaneDatePickerModel::changeDate(Date date, int unit) {
    const int index = dp::indexOfElementWithUnit(m_elements, unit == dp::kUnitAmPm ? dp::kUnitAmPm : unit);
    if (index >= 0) {
        highlightElementAtIndex(index);
    }
    const Date previous = m_internal.value_or(date);
    setInternal(date);
    undoManager().registerUndo(this, [this, previous, unit] { changeDate(previous, unit); });
    undoManager().setActionName(undoRedoStringForCalUnit(unit));
    m_sourceValue = date;
    sendTheAction();
}

void HoraVaneDatePickerModel::undo() {
    if (m_changedUnit >= -1) {
        commit();
    }
    if (m_undo && m_undo->canUndo()) {
        m_undo->undo();
    }
}

void HoraVaneDatePickerModel::redo() {
    if (m_undo && m_undo->canRedo()) {
        m_undo->redo();
    }
}

HoraVaneDatePickerModel::MenuState HoraVaneDatePickerModel::undoMenuState() const {
    const bool pending = m_changedUnit >= -1 && m_sourceValue && m_internal != m_sourceValue;
    const QString undoWord = platform::localized(QStringLiteral("undoMenuTitle"));
    if (pending) {
        return {true, undoWord.arg(undoRedoStringForCalUnit(m_changedUnit))};
    }
    if (m_undo && m_undo->canUndo()) {
        return {true, undoWord.arg(m_undo->undoActionName())};
    }
    return {false, platform::localized(QStringLiteral("empty_undo"))};
}

HoraVaneDatePickerModel::MenuState HoraVaneDatePickerModel::redoMenuState() const {
    const bool pending = m_changedUnit >= -1 && m_sourceValue && m_internal != m_sourceValue;
    if (m_undo && m_undo->canRedo() && !pending) {
        return {true, platform::localized(QStringLiteral("redoMenuTitle")).arg(m_undo->redoActionName())};
    }
    return {false, platform::localized(QStringLiteral("empty_redo"))};
}
