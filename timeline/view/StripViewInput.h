#pragma once

#include "timeline/view/StripClicks.h"
#include "timeline/view/StripInput.h"
#include "timeline/view/StripKeyNavigation.h"

#include <QtCore/qnamespace.h>
#include <QtGui/QColor>

#include <functional>
#include <optional>
#include <vector>

class MediaFolder;
class MySinglePic;
class QDropEvent;
class QKeyEvent;

namespace platform {
class UserDefaults;
}

// What the strip and the grid share between a Qt event and their display-free engines: the modifiers as the
// engines read them, the navigation keys, and the requests both hand to the application.
namespace strip_view_input {

// Ctrl stands for Command, Alt for Option and Meta for Control.
[[nodiscard]] InputModifiers modifiersOf(Qt::KeyboardModifiers mods);
// The modifiers held once a modifier key went down or up (the event's own flags may not count the key yet); none for
// any other key.
[[nodiscard]] std::optional<Qt::KeyboardModifiers> modifiersAfter(const QKeyEvent& event);
// Control and Option (Meta and Alt) without Shift: what arms the keyboard move.
[[nodiscard]] inline bool holdsLiveMoveKeys(Qt::KeyboardModifiers mods) {
    return mods.testFlag(Qt::MetaModifier) && mods.testFlag(Qt::AltModifier) && !mods.testFlag(Qt::ShiftModifier);
}
// The navigation key of a Qt key code; Other for any key the navigation does not know.
[[nodiscard]] StripKeyNavigation::Key navigationKeyOf(int qtKey);

// The application's side of a view's requests.
struct Requests {
    std::function<void(MySinglePic*)> changeDates;   // the date view opens for the item
    std::function<void(MySinglePic*, bool)> selectFolderOf;   // the item's folder is selected (and the item)
    // A double click on the item's Live Photo composition bar: the composition is selected (with Shift added).
    std::function<void(MySinglePic*, bool)> selectLivePhotoComposition;
};

// What the strip and the grid both read of the application around them; each view's context adds its own.
struct ViewContext : Requests {
    platform::UserDefaults* defaults = nullptr;
    std::function<MediaFolder*()> selectedFolder;
    std::function<bool()> isImporting;
    std::function<std::vector<QColor>()> folderColors;
    std::function<void()> requestThumbsCheck;   // thumbnails of what came into view should be built
    // The item carries a warning: its cell shows the warning mark.
    std::function<bool(const MySinglePic&)> hasStaticAlert;
    // The view took the keyboard and still has it a moment later: with two timelines shown, the views that follow
    // the selection move to its timeline's.
    std::function<void()> keptTheKeyboard;
};

// A key's request; true when there was one.
bool perform(StripKeyNavigation::Request request, MySinglePic* pic, const Requests& requests);
// A release's folder and date requests; false for the actions the view carries out itself (scrolls).
bool perform(StripClicks::ReleaseAction action, MySinglePic* pic, const Requests& requests);

// The answer to files dragged in from outside, as they enter, move or are dropped: taken as a copy, or ignored.
// Returns `taken`.
bool answerFileDrag(QDropEvent& event, bool taken);

}   // namespace strip_view_input
