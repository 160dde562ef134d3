#pragma once

#include <atomic>
#include <cmath>
#include <compare>
#include <limits>
#include <optional>

namespace platform {

// An absolute instant: seconds since 1970-01-01 00:00:00 UTC as a double, like the platform dates the
// media code was designed around. A missing date is std::optional<Date>{}; distantPast() is a real
// value that marks "the field was present but empty or invalid".
class Date {
public:
    constexpr Date() = default;
    static constexpr Date fromSecondsSince1970(double seconds) { return Date(seconds); }
    static Date now();

    // 0000-12-30 00:00:00 UTC and 4001-01-01 00:00:00 UTC: before and after every real capture date.
    static constexpr Date distantPast() { return Date(-62135769600.0); }
    static constexpr Date distantFuture() { return Date(64092211200.0); }

    [[nodiscard]] constexpr double secondsSince1970() const { return m_seconds; }
    [[nodiscard]] constexpr double timeIntervalSince(Date other) const { return m_seconds - other.m_seconds; }
    [[nodiscard]] constexpr Date addingTimeInterval(double seconds) const { return Date(m_seconds + seconds); }
    [[nodiscard]] constexpr bool isDistantPast() const { return m_seconds == distantPast().m_seconds; }

    constexpr auto operator<=>(const Date&) const = default;

private:
    constexpr explicit Date(double seconds) : m_seconds(seconds) {}
    double m_seconds = 0.0;
};

using OptionalDate = std::optional<Date>;

// A nullable date that one thread may read while another writes it, without a lock.
// The stored double is NaN while no date is set.
class AtomicDate {
public:
    AtomicDate() = default;
    AtomicDate(OptionalDate date) : m_seconds(encode(date)) {}   // NOLINT: implicit by design
    AtomicDate(const AtomicDate& other) : m_seconds(other.m_seconds.load(std::memory_order_relaxed)) {}
    AtomicDate& operator=(const AtomicDate& other) {
        m_seconds.store(other.m_seconds.load());
        return *this;
    }

    [[nodiscard]] OptionalDate load() const { return decode(m_seconds.load(std::memory_order_acquire)); }
    void store(OptionalDate date) { m_seconds.store(encode(date), std::memory_order_release); }
    operator OptionalDate() const { return load(); }   // NOLINT

private:
    static double encode(OptionalDate d) {
        return d ? d->secondsSince1970() : std::numeric_limits<double>::quiet_NaN();
    }
    static OptionalDate decode(double s) { return std::isnan(s) ? OptionalDate() : Date::fromSecondsSince1970(s); }
    std::atomic<double> m_seconds{std::numeric_limits<double>::quiet_NaN()};
};

}   // namespace platform
