#pragma once

#include "shell/window/EventRouting.h"

class AppController;

// What the main window's event routing decided for the full-screen preview, carried out: the space key opens or
// closes the preview, the preview's keys step and close. Answers whether the event was taken.
namespace FspKeyActions {

// The preview's part of the routing state.
void fillModeState(const AppController& hub, event_routing::ModeState& state);
[[nodiscard]] bool perform(AppController& hub, const event_routing::Decision& decision);

} // namespace FspKeyActions
