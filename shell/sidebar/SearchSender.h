#pragma once

#include <cstdint>

// Who asked the search bar for its next match: the search field as the user types, Return in the field, or a button
// or menu item. Typing keeps a match that still fits; places are listed while typing and shown on Return.
enum class SearchSender : uint8_t { Field, Return, Button };
