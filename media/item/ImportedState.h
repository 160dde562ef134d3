#pragma once

#include <cstdint>

// How far an item's values were read after its import (importedState): the outcome of the re-check and of the late
// loading. The number is stored, and a stored state may hold a number not named here: it is kept as it is. The
// states are compared only through the predicates below, which order them by their number.
enum class ImportedState : int64_t {
    NeverSet = 0,   // archived as LateLoaded
    ToRecheck = 1,
    WouldBenefitFromReImport = 2,
    RecheckAddedOffsetTimes = 3,
    RecheckAddedMovieMetadataDate = 4,
    NothingToAdd = 5,   // checked with nothing to add, or the folder ignores embedded metadata
    ArchivedValuesComplete = 7,   // restored from an older state whose image values are complete
    Completed = 8,   // the first state whose values were all read
    LateLoaded = 9,   // the late loading of values has run for the item
};

namespace importedState {

[[nodiscard]] constexpr int64_t number(ImportedState s) { return static_cast<int64_t>(s); }
[[nodiscard]] constexpr ImportedState fromNumber(int64_t n) { return static_cast<ImportedState>(n); }

// The item's values were all read (Completed and above).
[[nodiscard]] constexpr bool isCompleted(ImportedState s) { return number(s) >= number(ImportedState::Completed); }
// Values are left to be loaded later (ToRecheck to ArchivedValuesComplete).
[[nodiscard]] constexpr bool isLoadable(ImportedState s) {
    return number(s) >= number(ImportedState::ToRecheck) && number(s) < number(ImportedState::Completed);
}
// The re-check has run and recorded its outcome, or the item was completed otherwise (above ToRecheck).
[[nodiscard]] constexpr bool isRechecked(ImportedState s) { return number(s) > number(ImportedState::ToRecheck); }

}   // namespace importedState
