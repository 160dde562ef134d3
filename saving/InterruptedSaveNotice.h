#pragma once

#include "platform/InPlaceUndoJournal.h"
#include "saving/RunUi.h"

#include <optional>
#include <vector>

// What the user is told after files that a save which died part-way had left half written were put back: the files
// put back as they were before that save, those that changed since and were left alone, and those the save never came
// to write (their changes were not saved). None when there were none.
namespace InterruptedSaveNotice {

[[nodiscard]] std::optional<ConfirmationAlert> alertFor(
    const std::vector<platform::InPlaceUndoJournal::RolledBack>& rolledBack);

// Puts such files back and tells the user through the screen, if there were any. Called on the main thread.
void rollBackAndTell(RunUi& ui);

}   // namespace InterruptedSaveNotice
