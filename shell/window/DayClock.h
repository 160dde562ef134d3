#pragma once

#include "platform/Date.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

// The wall clock the texts that name days relative to today read ("today", "yesterday", a folder's age), and the
// start of every new calendar day in the host's zone. The application owns one and hands it to the views whose texts
// follow it. Main thread.
class DayClock : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] virtual platform::Date now() const = 0;

Q_SIGNALS:
    // A new calendar day began.
    void dayChanged();

protected:
    void announceNewDay() { Q_EMIT dayChanged(); }
};

// The host's clock: a new day is announced a second after each midnight of the host's zone (the zone is read again
// every time, so a zone change moves the next announcement with it).
class SystemDayClock final : public DayClock {
    Q_OBJECT
public:
    SystemDayClock();

    [[nodiscard]] platform::Date now() const override { return platform::Date::now(); }

private:
    void arm();

    QTimer m_midnight;
};
