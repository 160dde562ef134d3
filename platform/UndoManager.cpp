#include "platform/UndoManager.h"

#include "platform/NotificationCenter.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMetaObject>

#include <algorithm>
#include <optional>

namespace platform {
namespace {
Q_LOGGING_CATEGORY(lcUndo, "horavane.platform.undo")
}   // namespace

struct UndoManager::Impl {
    struct Action {
        const void* target = nullptr;
        std::function<void()> run;
    };
    struct Group {
        std::vector<Action> actions;
        QString name;
    };
    enum class State { Collecting, Undoing, Redoing };

    UndoManager* self = nullptr;
    NotificationCenter* center = nullptr;
    std::vector<Group> undoStack;   // newest last
    std::vector<Group> redoStack;
    std::vector<Group> open;   // open groups, outermost first; nested ones fold into their parent
    bool autoGroupOpen = false;   // open.front() was opened by the first registration of this pass
    bool closeScheduled = false;
    State state = State::Collecting;
    std::optional<size_t> recording;   // index in `open` of the group an undo or redo records into
    int disabled = 0;
    bool groupsByEvent = true;
    int levels = 0;
    // Expires with the manager, so a close scheduled for this pass does nothing once the manager is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    void post(QLatin1StringView name) const { center->post(name, self); }

    void trim(std::vector<Group>& stack) const {
        if (levels > 0 && stack.size() > static_cast<size_t>(levels)) {
            stack.erase(stack.begin(), stack.end() - levels);
        }
    }

    // A closed outermost group goes where the current state sends it; an empty one is dropped.
    void pushClosed(Group group) {
        if (group.actions.empty()) {
            return;
        }
        auto& stack = state == State::Undoing ? redoStack : undoStack;
        stack.push_back(std::move(group));
        trim(stack);
    }

    void foldTopIntoParent() {
        Group closing = std::move(open.back());
        open.pop_back();
        auto& parent = open.back().actions;
        parent.insert(parent.end(), std::make_move_iterator(closing.actions.begin()),
                      std::make_move_iterator(closing.actions.end()));
    }

    void scheduleEventGroupClose() {
        auto* app = QCoreApplication::instance();
        if (closeScheduled || app == nullptr) {
            return;   // without an event loop the group stays open until closeEventGroup() or undo()
        }
        closeScheduled = true;
        QMetaObject::invokeMethod(
            app,
            [manager = self, alive = std::weak_ptr<bool>(alive)] {
                if (alive.lock()) {
                    manager->d->closeScheduled = false;
                    manager->closeEventGroup();
                }
            },
            Qt::QueuedConnection);
    }

    void openGroup(bool automatic) {
        open.emplace_back();
        if (automatic) {
            autoGroupOpen = true;
            scheduleEventGroupClose();
        }
        post(kCheckpoint);
        post(kDidOpenUndoGroup);
    }

    // Runs a group's actions newest first, recording what they register as one group for the other stack.
    void perform(State direction, Group group) {
        const bool undoing = direction == State::Undoing;
        post(kCheckpoint);
        post(undoing ? kWillUndoChange : kWillRedoChange);
        state = direction;
        open.push_back(Group{{}, group.name});
        const size_t index = open.size() - 1;
        recording = index;
        for (auto it = group.actions.rbegin(); it != group.actions.rend(); ++it) {
            it->run();
        }
        if (open.size() > index + 1) {
            qCWarning(lcUndo) << "an undo action left" << open.size() - index - 1 << "group(s) open; folded";
        }
        while (open.size() > index + 1) {
            foldTopIntoParent();
        }
        Group recorded = std::move(open.back());
        open.pop_back();
        pushClosed(std::move(recorded));
        recording.reset();
        state = State::Collecting;
        post(undoing ? kDidUndoChange : kDidRedoChange);
    }

    // undo() and redo() first close the group of this pass; an explicit group still open is a caller's error.
    bool closeAutomaticGroupBeforeUndoOrRedo(const char* what) {
        if (state != State::Collecting) {
            qCWarning(lcUndo) << what << "called while undoing or redoing; ignored";
            return false;
        }
        if (open.empty()) {
            return true;
        }
        if (autoGroupOpen && open.size() == 1) {
            self->endUndoGrouping();
            return true;
        }
        qCWarning(lcUndo) << what << "called with an explicit undo group open; ignored";
        return false;
    }
};

UndoManager::UndoManager(NotificationCenter* center) : d(std::make_unique<Impl>()) {
    d->self = this;
    d->center = center != nullptr ? center : &NotificationCenter::main();
}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(const void* target, std::function<void()> action) {
    if (d->disabled > 0 || !action) {
        return;
    }
    if (d->state == Impl::State::Collecting) {
        d->redoStack.clear();   // a new edit makes the undone ones unreachable
    }
    if (d->open.empty()) {
        if (!d->groupsByEvent) {
            // Nothing groups this registration with others, so it is a step of its own.
            d->pushClosed(Impl::Group{{Impl::Action{target, std::move(action)}}, {}});
            return;
        }
        d->openGroup(true);
    }
    d->open.back().actions.push_back({target, std::move(action)});
}

void UndoManager::beginUndoGrouping() { d->openGroup(false); }

void UndoManager::endUndoGrouping() {
    if (d->open.empty()) {
        qCWarning(lcUndo) << "endUndoGrouping() without an open group; ignored";
        return;
    }
    if (d->recording && d->open.size() == *d->recording + 1) {
        qCWarning(lcUndo) << "endUndoGrouping() would close the group an undo or redo records into; ignored";
        return;
    }
    d->post(kCheckpoint);
    d->post(kWillCloseUndoGroup);
    if (d->open.size() > 1) {
        d->foldTopIntoParent();
    } else {
        Impl::Group closing = std::move(d->open.back());
        d->open.pop_back();
        d->autoGroupOpen = false;
        d->pushClosed(std::move(closing));
    }
    d->post(kDidCloseUndoGroup);
}

int UndoManager::groupingLevel() const { return static_cast<int>(d->open.size()); }

bool UndoManager::groupsByEvent() const { return d->groupsByEvent; }

void UndoManager::setGroupsByEvent(bool on) { d->groupsByEvent = on; }

void UndoManager::closeEventGroup() {
    if (!d->autoGroupOpen) {
        return;
    }
    if (d->open.size() > 1) {
        d->scheduleEventGroupClose();   // explicit groups still open above it (a modal loop): try next pass
        return;
    }
    endUndoGrouping();
}

bool UndoManager::canUndo() const {
    return !d->undoStack.empty() || (d->autoGroupOpen && !d->open.front().actions.empty());
}

bool UndoManager::canRedo() const { return !d->redoStack.empty(); }

std::size_t UndoManager::undoStepCount() const { return d->undoStack.size(); }

void UndoManager::undo() {
    if (d->closeAutomaticGroupBeforeUndoOrRedo("undo()")) {
        undoNestedGroup();
    }
}

void UndoManager::redo() {
    if (!d->closeAutomaticGroupBeforeUndoOrRedo("redo()") || d->redoStack.empty()) {
        return;
    }
    Impl::Group group = std::move(d->redoStack.back());
    d->redoStack.pop_back();
    d->perform(Impl::State::Redoing, std::move(group));
}

void UndoManager::undoNestedGroup() {
    if (d->state != Impl::State::Collecting) {
        qCWarning(lcUndo) << "undoNestedGroup() called while undoing or redoing; ignored";
        return;
    }
    Impl::Group group;
    if (!d->open.empty() && !d->open.back().actions.empty()) {
        // The open group stays open, emptied of the actions being undone.
        group.actions = std::exchange(d->open.back().actions, {});
        group.name = d->open.front().name;
    } else if (!d->undoStack.empty()) {
        group = std::move(d->undoStack.back());
        d->undoStack.pop_back();
    } else {
        return;
    }
    d->perform(Impl::State::Undoing, std::move(group));
}

bool UndoManager::isUndoing() const { return d->state == Impl::State::Undoing; }

bool UndoManager::isRedoing() const { return d->state == Impl::State::Redoing; }

void UndoManager::disableUndoRegistration() { ++d->disabled; }

void UndoManager::enableUndoRegistration() {
    if (d->disabled == 0) {
        qCWarning(lcUndo) << "enableUndoRegistration() without a matching disable; ignored";
        return;
    }
    --d->disabled;
}

bool UndoManager::isUndoRegistrationEnabled() const { return d->disabled == 0; }

void UndoManager::removeAllActions(const void* target) {
    const auto strip = [target](Impl::Group& group) {
        std::erase_if(group.actions, [target](const Impl::Action& a) { return a.target == target; });
    };
    for (auto* stack : {&d->undoStack, &d->redoStack}) {
        for (auto& group : *stack) {
            strip(group);
        }
        std::erase_if(*stack, [](const Impl::Group& g) { return g.actions.empty(); });
    }
    for (auto& group : d->open) {
        strip(group);   // open groups stay open, even when emptied
    }
}

void UndoManager::removeAllActions() {
    d->undoStack.clear();
    d->redoStack.clear();
    for (auto& group : d->open) {
        group.actions.clear();
    }
}

void UndoManager::setActionName(const QString& name) {
    if (d->recording) {
        d->open[*d->recording].name = name;
    } else if (!d->open.empty()) {
        d->open.front().name = name;
    } else if (!d->undoStack.empty()) {
        d->undoStack.back().name = name;   // the step just registered on its own, or the group just closed
    }
}

QString UndoManager::undoActionName() const {
    if (d->autoGroupOpen && !d->open.front().actions.empty()) {
        return d->open.front().name;   // undo() would undo this group first
    }
    return d->undoStack.empty() ? QString() : d->undoStack.back().name;
}

QString UndoManager::redoActionName() const { return d->redoStack.empty() ? QString() : d->redoStack.back().name; }

void UndoManager::setLevelsOfUndo(int levels) {
    d->levels = std::max(levels, 0);
    d->trim(d->undoStack);
    d->trim(d->redoStack);
}

int UndoManager::levelsOfUndo() const { return d->levels; }

}   // namespace platform
