#pragma once

#include <array>
#include <cstdint>
#include <mutex>

namespace platform {

namespace detail {
// Atomic object properties share a small pool of locks picked by the property's address, so a media
// item with dozens of them costs no lock of its own.
inline std::mutex& stripeFor(const void* address) {
    static std::array<std::mutex, 64> stripes;
    const auto bits = reinterpret_cast<std::uintptr_t>(address);
    return stripes[(bits >> 4) % stripes.size()];
}
}   // namespace detail

// A value that one thread may read while another sets it: readers always get a whole copy.
// For types that std::atomic cannot hold (texts, containers, structures).
template <typename T>
class AtomicValue {
public:
    AtomicValue() = default;
    AtomicValue(T value) : m_value(std::move(value)) {}   // NOLINT: implicit by design
    AtomicValue(const AtomicValue& other) : m_value(other.load()) {}
    AtomicValue& operator=(const AtomicValue& other) {
        store(other.load());
        return *this;
    }

    [[nodiscard]] T load() const {
        std::lock_guard lock(detail::stripeFor(this));
        return m_value;
    }
    void store(T value) {
        {
            std::lock_guard lock(detail::stripeFor(this));
            std::swap(m_value, value);
        }   // the old value is released outside the lock
    }
    // Read-modify-write under the lock.
    template <typename F>
    auto update(F&& change) {
        std::lock_guard lock(detail::stripeFor(this));
        return change(m_value);
    }

private:
    T m_value{};
};

}   // namespace platform
