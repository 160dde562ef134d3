#pragma once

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
