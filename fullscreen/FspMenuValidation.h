#pragma once

#include "commands/CommandId.h"

#include <QtCore/QString>

#include <cstdint>
#include <optional>

// Which of the application's menu items the full-screen preview answers, and how: enabled, checked, titled. Pure:
// the shell gathers the state and applies the answer to its menu items.
namespace FspMenuValidation {

struct State {
    bool fspFront = false;   // the preview alone is in front
    bool gridFront = false;   // the grid inside the preview is in front
    bool hasCurrentItem = false;   // the application's current item (the grid's target in the grid)
    bool currentIsKeeper = false;
    bool currentIsRejected = false;
    bool currentHasDependent = false;
    bool currentFilesMissing = false;
    // The item the remove commands act on: unsaved or harmonized items stay; whether it has a dependent file.
    bool actedOnUnsavedOrHarmonized = false;
    bool actedOnHasDependent = false;
    bool isTrashingInProgress = false;
    bool loupeable = false;   // the loupe button shows
    bool loupeOpen = false;
    bool hasMultiSelection = false;
    bool visibleSelectionEmpty = false;
    int64_t randomMode = 0;   // 0 date order, 1 random, 2 the list's order
    bool listOrder = false;   // the preview follows a list whose order is its own (the order command cycles three)
    bool slideShowActive = false;
    int64_t slideDuration = 5;
    // The type icon's command for the main item: what it is, whether it plays, which file of a RAW+JPEG pair shows.
    enum class MainKind : uint8_t { Still, Movie, LivePhoto, RawPlusJpg };
    MainKind mainKind = MainKind::Still;
    bool mainPlaying = false;
    bool independentMoviePlaybackPossible = false;
    bool rawPlusJpgAlternative = false;
    // The shown item is a playable movie: its scrubber's place, its positions, its playing rate (0 paused).
    bool movieShown = false;
    bool scrubAtStart = false;
    bool scrubAtEnd = false;
    int64_t moviePositionCount = 0;
    bool movieAtPosition = false;   // the movie stands at one of its positions
    double movieRate = 0;
};

struct Answer {
    bool enabled = false;
    std::optional<bool> checked;
    std::optional<QString> titleKey;
    std::optional<bool> visible;
};

// The slideshow menu's play item (tag 10) and its alternative that plays a movie from its start (tag 13).
inline constexpr int64_t kTypeIconItemTag = 10;
inline constexpr int64_t kTypeIconFromStartItemTag = 13;

// None for an item the preview does not answer (the application validates it).
[[nodiscard]] std::optional<Answer> validate(std::optional<CommandId> command, const State& state, int64_t tag = 0);

}   // namespace FspMenuValidation
