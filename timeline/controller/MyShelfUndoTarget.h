#pragma once

#include <cstdint>
#include <memory>

class MySingleFolder;
class MySinglePic;
class MyTimelinesController;

// The undo target of an item's or a folder's shelf moves: every shelf undo step of the owner is registered on
// it, so that all of them can be removed together. The owner is not kept alive by it: an item is held weakly,
// and a folder's target is removed with the folder's steps when the folder closes.
class MyShelfUndoTarget {
public:
    MyShelfUndoTarget(MyTimelinesController& controller, const std::shared_ptr<MySinglePic>& pic)
        : m_controller(controller), m_pic(pic) {}
    MyShelfUndoTarget(MyTimelinesController& controller, MySingleFolder* folder)
        : m_controller(controller), m_folder(folder) {}

    // Joins the owner's items to the running undo or redo step; `mainMarker` names the main item (1 for an item
    // owner, the item's sessionUniqueId for a folder; otherwise none).
    void toggleShelfedStateIsMain(int64_t mainMarker);
    [[nodiscard]] MySinglePic* pic() const { return m_pic.lock().get(); }
    [[nodiscard]] MySingleFolder* folder() const { return m_folder; }

private:
    MyTimelinesController& m_controller;
    std::weak_ptr<MySinglePic> m_pic;
    MySingleFolder* m_folder = nullptr;
};
