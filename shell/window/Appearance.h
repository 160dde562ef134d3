#pragma once

namespace appearance {

// The application shows dark: its window colour is a dark one (the system's appearance or the forced dark mode).
[[nodiscard]] bool isDarkMode();

}   // namespace appearance
