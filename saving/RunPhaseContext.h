#pragma once

#include <cstdint>

class ActionErrors;
class RunItemSave;
class RunUi;
class SavingHub;

namespace platform {
class UserDefaults;
}

// What the phases of a save and rename run work with: the run's UI port, the hub, the run's error collection, the
// settings and the items' save.
struct RunPhaseContext {
    RunUi& ui;
    SavingHub& hub;
    ActionErrors& errors;
    platform::UserDefaults& defaults;
    RunItemSave& itemSave;
};

// What a file operation (trash, move to another folder) works with: the same without the items' save.
struct FileOperationContext {
    RunUi& ui;
    SavingHub& hub;
    ActionErrors& errors;
    platform::UserDefaults& defaults;
};

// Where a run's thread work runs: on a thread of its own, or on the calling thread (tools, tests).
enum class RunThreading : uint8_t { Detached, OnCaller };
