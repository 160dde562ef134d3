#pragma once

class QWidget;

namespace platform {
class UserDefaults;
}

// The preferences' map page: the URL templates of the standard map's tiles and of satellite imagery. A template
// is stored only when it is an http(s) address with {z}, {x} and {y}; an empty field goes back to the default
// (OpenStreetMap's tiles; no imagery). Below them the place search's service: an http(s) address, or empty for the
// offline places alone.
QWidget* makeMapPreferencesPage(platform::UserDefaults& defaults, QWidget* parent = nullptr);
