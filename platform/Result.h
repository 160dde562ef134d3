#pragma once

#include <cassert>
#include <utility>
#include <variant>

namespace platform {

// A value or the reason there is none. True on success, like std::optional.
//   Result<Bytes, EncodeError> r = encode(...);
//   if (!r) { report(r.error()); }
template <typename T, typename E>
class Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}   // NOLINT: implicit by design
    Result(E error) : m_state(std::in_place_index<1>, std::move(error)) {}   // NOLINT

    [[nodiscard]] bool hasValue() const { return m_state.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    [[nodiscard]] const T& value() const& {
        assert(hasValue());
        return std::get<0>(m_state);
    }
    [[nodiscard]] T& value() & {
        assert(hasValue());
        return std::get<0>(m_state);
    }
    [[nodiscard]] T&& value() && {
        assert(hasValue());
        return std::get<0>(std::move(m_state));
    }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    [[nodiscard]] const E& error() const {
        assert(!hasValue());
        return std::get<1>(m_state);
    }
    [[nodiscard]] T valueOr(T fallback) const { return hasValue() ? value() : std::move(fallback); }

private:
    std::variant<T, E> m_state;
};

}   // namespace platform
