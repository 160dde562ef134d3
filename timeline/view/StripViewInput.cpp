#include "timeline/view/StripViewInput.h"

#include "media/item/ItemQueries.h"
#include "platform/NotificationCenter.h"
#include "platform/NotificationNames.h"

#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>

namespace strip_view_input {

namespace {

void changeDates(const Requests& requests, MySinglePic* pic) {
    if (requests.changeDates) {
        requests.changeDates(pic);
    }
}

void selectFolderOf(const Requests& requests, MySinglePic* pic, bool withItem) {
    if (requests.selectFolderOf) {
        requests.selectFolderOf(pic, withItem);
    }
}

void addFolderToFolderSelection(MySinglePic* pic) {
    platform::NotificationCenter::main().post(notifications::kAddFolderToFolderSelectionIfPossible,
                                              pic ? mediaItem::spSingleFolder(*pic) : nullptr);
}

}   // namespace

InputModifiers modifiersOf(Qt::KeyboardModifiers mods) {
    return InputModifiers{.shift = mods.testFlag(Qt::ShiftModifier),
                          .control = mods.testFlag(Qt::MetaModifier),
                          .option = mods.testFlag(Qt::AltModifier),
                          .command = mods.testFlag(Qt::ControlModifier)};
}

std::optional<Qt::KeyboardModifiers> modifiersAfter(const QKeyEvent& event) {
    Qt::KeyboardModifier changed = Qt::NoModifier;
    switch (event.key()) {
    case Qt::Key_Shift:
        changed = Qt::ShiftModifier;
        break;
    case Qt::Key_Control:
        changed = Qt::ControlModifier;
        break;
    case Qt::Key_Alt:
        changed = Qt::AltModifier;
        break;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        changed = Qt::MetaModifier;
        break;
    default:
        return std::nullopt;
    }
    Qt::KeyboardModifiers mods = event.modifiers();
    mods.setFlag(changed, event.type() == QEvent::KeyPress);
    return mods;
}

StripKeyNavigation::Key navigationKeyOf(int qtKey) {
    using Key = StripKeyNavigation::Key;
    switch (qtKey) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Home:
        return Key::Home;
    case Qt::Key_End:
        return Key::End;
    case Qt::Key_PageUp:
        return Key::PageUp;
    case Qt::Key_PageDown:
        return Key::PageDown;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Return;
    default:
        return Key::Other;
    }
}

bool perform(StripKeyNavigation::Request request, MySinglePic* pic, const Requests& requests) {
    using Request = StripKeyNavigation::Request;
    switch (request) {
    case Request::ChangeDates:
        changeDates(requests, pic);
        return true;
    case Request::SelectFolderOfItem:
        selectFolderOf(requests, pic, false);
        return true;
    case Request::AddFolderToFolderSelection:
        addFolderToFolderSelection(pic);
        return true;
    case Request::None:
        return false;
    }
    return false;
}

bool perform(StripClicks::ReleaseAction action, MySinglePic* pic, const Requests& requests) {
    using Action = StripClicks::ReleaseAction;
    switch (action) {
    case Action::SelectFolderAndItem:
        selectFolderOf(requests, pic, true);
        return true;
    case Action::AddFolderToFolderSelection:
        addFolderToFolderSelection(pic);
        return true;
    case Action::ChangeDates:
        changeDates(requests, pic);
        return true;
    default:
        return false;
    }
}

bool answerFileDrag(QDropEvent& event, bool taken) {
    if (!taken) {
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

}   // namespace strip_view_input
