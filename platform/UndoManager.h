#pragma once

#include <QtCore/QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>
#include "platform/NotificationNames.h"

namespace platform {

class NotificationCenter;

// Undo and redo as the media code expects them: each edit registers its own inverse on a target,
// steps are grouped (automatically per event-loop pass, or explicitly), and every action of a
// target can be removed when the target goes away. Several independent instances may exist.
//
// - An action registered while undoing goes to the redo stack; while redoing, to the undo stack;
//   otherwise to the undo stack, and the redo stack is cleared.
// - With groupsByEvent (the default) the first registration outside an explicit group opens a group
//   that is closed when the main thread's event loop finishes its current pass. Without it, a registration
//   outside any group is a step of its own.
// - Undo and redo run a group's actions in reverse order of registration.
// - Notifications (posted on the centre given at construction, object = this manager): the k... names.
// - Used on the main thread, like the edits it records.
class UndoManager {
public:
    static constexpr QLatin1StringView kCheckpoint = notifications::kUndoManagerCheckpoint;
    static constexpr QLatin1StringView kWillUndoChange = notifications::kUndoManagerWillUndoChange;
    static constexpr QLatin1StringView kDidUndoChange = notifications::kUndoManagerDidUndoChange;
    static constexpr QLatin1StringView kWillRedoChange = notifications::kUndoManagerWillRedoChange;
    static constexpr QLatin1StringView kDidRedoChange = notifications::kUndoManagerDidRedoChange;
    static constexpr QLatin1StringView kDidOpenUndoGroup = notifications::kUndoManagerDidOpenUndoGroup;
    static constexpr QLatin1StringView kWillCloseUndoGroup = notifications::kUndoManagerWillCloseUndoGroup;
    static constexpr QLatin1StringView kDidCloseUndoGroup = notifications::kUndoManagerDidCloseUndoGroup;

    // Notifications go to `center` (NotificationCenter::main() when null).
    explicit UndoManager(NotificationCenter* center = nullptr);
    ~UndoManager();
    UndoManager(const UndoManager&) = delete;
    UndoManager& operator=(const UndoManager&) = delete;

    // Registers the inverse of an edit on `target`. Ignored while registration is disabled.
    void registerUndo(const void* target, std::function<void()> action);

    void beginUndoGrouping();
    void endUndoGrouping();
    [[nodiscard]] int groupingLevel() const;
    [[nodiscard]] bool groupsByEvent() const;
    void setGroupsByEvent(bool on);
    // Closes a group opened automatically for this event-loop pass (the event loop calls it; tests may too).
    void closeEventGroup();

    [[nodiscard]] bool canUndo() const;
    [[nodiscard]] bool canRedo() const;
    // The closed steps on the undo stack.
    [[nodiscard]] std::size_t undoStepCount() const;
    // Closes an automatic group first; undoes the top group.
    void undo();
    void redo();
    // Undoes the innermost open group or the top group without closing an automatic group first.
    void undoNestedGroup();

    [[nodiscard]] bool isUndoing() const;
    [[nodiscard]] bool isRedoing() const;

    void disableUndoRegistration();
    void enableUndoRegistration();
    [[nodiscard]] bool isUndoRegistrationEnabled() const;

    // Removes every action registered on the target from both stacks; groups left empty go too.
    void removeAllActions(const void* target);
    void removeAllActions();

    // Names the group being recorded (or, while undoing, the redo group being recorded).
    void setActionName(const QString& name);
    [[nodiscard]] QString undoActionName() const;
    [[nodiscard]] QString redoActionName() const;

    // 0 keeps every step; otherwise the oldest steps are dropped beyond this count.
    void setLevelsOfUndo(int levels);
    [[nodiscard]] int levelsOfUndo() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}   // namespace platform
