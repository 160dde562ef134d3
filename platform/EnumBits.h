#pragma once

#include <cstdint>

// A set of an enum's bit values (each enumerator is one bit), tested and combined by name. The number is what an
// archive or a view keeps: bits that name no value stay as they came, so a stored number comes back unchanged.
template <typename Enum>
class EnumBits {
public:
    constexpr EnumBits() = default;
    constexpr EnumBits(Enum value) : m_bits(static_cast<uint64_t>(value)) {}   // NOLINT: a single bit is a set

    [[nodiscard]] static constexpr EnumBits fromNumber(uint64_t bits) {
        EnumBits set;
        set.m_bits = bits;
        return set;
    }
    [[nodiscard]] constexpr uint64_t number() const { return m_bits; }

    [[nodiscard]] constexpr bool any() const { return m_bits != 0; }
    [[nodiscard]] constexpr bool none() const { return m_bits == 0; }
    [[nodiscard]] constexpr bool has(Enum value) const { return (m_bits & static_cast<uint64_t>(value)) != 0; }
    // Shares at least one bit with the other set.
    [[nodiscard]] constexpr bool hasAnyOf(EnumBits other) const { return (m_bits & other.m_bits) != 0; }
    // The set with the value's bit on or off.
    [[nodiscard]] constexpr EnumBits with(Enum value, bool on = true) const {
        const uint64_t bit = static_cast<uint64_t>(value);
        return fromNumber(on ? m_bits | bit : m_bits & ~bit);
    }
    [[nodiscard]] constexpr EnumBits without(Enum value) const { return with(value, false); }

    constexpr EnumBits& operator|=(EnumBits other) {
        m_bits |= other.m_bits;
        return *this;
    }
    [[nodiscard]] friend constexpr EnumBits operator|(EnumBits a, EnumBits b) { return a |= b; }
    [[nodiscard]] friend constexpr EnumBits operator|(EnumBits a, Enum b) { return a |= EnumBits(b); }
    [[nodiscard]] constexpr bool operator==(const EnumBits&) const = default;

private:
    uint64_t m_bits = 0;
};
