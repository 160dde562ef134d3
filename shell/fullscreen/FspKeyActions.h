#pragma once

#include "shell/window/events/EventRouting.h"

class AppFullScreenPreview;
class SelectionListPlace;

// What the main window's event routing decided for the full-screen preview, carried out: the space key opens or
// closes the preview, the preview's keys step and close. Answers whether the event was taken.
namespace FspKeyActions {

// The preview and the list the keys reach, and whether a drag holds the space key.
class Host {
public:
    // None until first shown.
    [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
    // Made on first use; none before the window is made.
    [[nodiscard]] virtual AppFullScreenPreview* fullScreenPreview() = 0;
    [[nodiscard]] virtual SelectionListPlace* selectionListPlace() const = 0;
    // A strip or the grid is dragging items.
    [[nodiscard]] virtual bool hasItemDrag() const = 0;

protected:
    ~Host() = default;
};

// The preview's part of the routing state.
void fillModeState(const Host& host, event_routing::ModeState& state);
[[nodiscard]] bool perform(Host& host, const event_routing::Decision& decision);

}   // namespace FspKeyActions
