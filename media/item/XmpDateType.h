#pragma once

#include <cstdint>

// How an XMP date stamp names its moment (the "type" of the item's XMP date records): in UTC, with a zone offset,
// or as a local time without one. The number is kept in the records; a record may hold a number not named here,
// which matches none of the predicates below.
enum class XmpDateType : int64_t {
    None = 0,   // no XMP date record
    Utc = 1,
    WithZone = 2,
    Local = 3,
};

namespace xmpDateType {

[[nodiscard]] constexpr int64_t number(XmpDateType t) { return static_cast<int64_t>(t); }
[[nodiscard]] constexpr XmpDateType fromNumber(int64_t n) { return static_cast<XmpDateType>(n); }

// There is an XMP date record.
[[nodiscard]] constexpr bool isPresent(XmpDateType t) { return t != XmpDateType::None; }
[[nodiscard]] constexpr bool isUtc(XmpDateType t) { return t == XmpDateType::Utc; }
// The stamp carries its own zone offset.
[[nodiscard]] constexpr bool hasZone(XmpDateType t) { return t == XmpDateType::WithZone; }
// The stamp is a local time without a zone.
[[nodiscard]] constexpr bool isLocal(XmpDateType t) { return t == XmpDateType::Local; }

}   // namespace xmpDateType
