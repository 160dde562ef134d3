#include "shell/datetime/TimeZoneChangeHandler.h"

void TimeZoneChangeHandler::systemTimeZoneDidChange() {
    if (m_isTimezoneRefreshPaused) {
        return;
    }
    if (m_hooks.areImportsSilenced && m_hooks.areImportsSilenced()) {
        m_isTimezoneRefreshPaused = true;
        return;
    }
    if (m_hooks.abortThumbDateChange) {
        m_hooks.abortThumbDateChange();
    }
    if (m_hooks.rebuildForNewZone) {
        m_hooks.rebuildForNewZone();
    }
    const int64_t changed = m_hooks.updateEveryFileDate ? m_hooks.updateEveryFileDate() : 0;
    if (m_hooks.refreshAfterDateChange) {
        m_hooks.refreshAfterDateChange();
    }
    const platform::Date now = m_hooks.now ? m_hooks.now() : platform::Date::now();
    const bool quiet = m_lastTZC && now.secondsSince1970() - m_lastTZC->secondsSince1970() <= kAlertQuietSeconds;
    if (changed > 0 && !quiet && m_hooks.showMajorChangesAlert) {
        m_hooks.showMajorChangesAlert();
    }
    m_lastTZC = now;
    if (m_hooks.announceChange) {
        m_hooks.announceChange();
    }
}

void TimeZoneChangeHandler::resumeAfterImports() {
    if (!m_isTimezoneRefreshPaused) {
        return;
    }
    m_isTimezoneRefreshPaused = false;
    systemTimeZoneDidChange();
}
