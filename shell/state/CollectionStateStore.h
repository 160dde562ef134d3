#pragma once

#include "shell/state/WorkingStateStore.h"

#include "state/StateController.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

class MyDroppedFolders;
namespace platform {
class UserDefaults;
}

// The shell's state store over the state subsystem: the open-folders collection's folders are saved at quit and
// the collection takes the restored folders at the next launch. Main thread.
class CollectionStateStore : public WorkingStateStore {
public:
    struct Hooks {
        std::function<void(bool blocked)> setBlocked;   // the interface waits while a state is saved or restored
        std::function<void(const QString& key, const QStringList& details)> alert;
        std::function<void(const QString& text)> progressText;   // the overlay's text while an old state converts
        StateViews* views = nullptr;   // the interface's side of a saved state
        std::function<QByteArray()> currentRenameTemplateData;
        std::function<int64_t()> restrictRenameType;
        // What a restored state still asks once its folders are open (folders of older versions loaded again);
        // `then` runs when that is over.
        std::function<void(std::function<void()> then)> finishRestore;
    };

    CollectionStateStore(MyDroppedFolders& collection, platform::UserDefaults& defaults, QString supportFolder,
                         Hooks hooks);

    void saveAtQuit(std::function<void(bool ok)> done) override;
    bool restoreAppState(const StatePaths& paths) override;
    void whenRestored(std::function<void()> then) override;

    [[nodiscard]] StateController& controller() { return *m_controller; }

private:
    void restoreEnded();

    MyDroppedFolders& m_collection;
    Hooks m_hooks;
    std::unique_ptr<StateController> m_controller;
    bool m_restoring = false;
    std::vector<std::function<void()>> m_afterRestore;
};
