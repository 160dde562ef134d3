#include "shell/window/DayClock.h"

#include "platform/TimeZone.h"
#include "sidebar/FolderDates.h"

#include <algorithm>

SystemDayClock::SystemDayClock() {
    m_midnight.setSingleShot(true);
    connect(&m_midnight, &QTimer::timeout, this, [this] {
        arm();
        announceNewDay();
    });
    arm();
}

void SystemDayClock::arm() {
    // A second past midnight, so that the new day has surely begun; at most a day ahead (a timer's range is finite).
    constexpr qint64 kDay = 24LL * 3600 * 1000;
    const qint64 wait =
        sidebar::msecsUntilNextMidnight(platform::Date::now(), platform::TimeZone::system().icuZone()) + 1000;
    m_midnight.start(static_cast<int>(std::clamp<qint64>(wait, 1000, kDay)));
}
