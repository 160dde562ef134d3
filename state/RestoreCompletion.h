#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class MySingleFolder;
class MySinglePic;

// The end of a restore for folders that an older version saved: which of them get their full data loaded again,
// and what the user is told once that load is over (the items that were brought up to date, and those a re-import
// would improve). Display-free; main thread.
namespace RestoreCompletion {

// lastConnectedState of a folder record written today; records up to kLastReloadedVersion are loaded again.
inline constexpr int64_t kCurrentFolderVersion = 90;
inline constexpr int64_t kLastReloadedVersion = 81;

struct FullDataDecision {
    std::vector<MySingleFolder*> folders;   // to load again, in the given order
    bool locationChanged = false;   // a photo took its location from its stored GPS bytes
};

// Over the connected folders at version 81 or below: every item not completed at import gets its format code
// again from its path, a photo without location takes the one its stored GPS bytes give; folders at 80 or below
// join, a folder at 81 joins for the first item that shows values of an older reading (a movie dated from its file,
// a located movie without editable location data, a photo without location that is a CR3 or has a sidecar, a JPEG
// or PNG dated without EXIF). Newer and disconnected folders are left as they are.
[[nodiscard]] FullDataDecision decideFullDataLoad(const std::vector<MySingleFolder*>& folders);

// What the load of a session did, over the items it refreshed.
struct LoadSummary {
    std::vector<MySinglePic*> benefit1, benefit2, benefit3;   // by wouldBenefitFromReImport
    int64_t fixedDates = 0;   // importedState 3: a still's dates were re-read
    int64_t fixedMovies = 0;   // importedState 4: a movie's header was re-read

    [[nodiscard]] int64_t reimportable() const {
        return static_cast<int64_t>(benefit1.size() + benefit2.size() + benefit3.size());
    }
    [[nodiscard]] int64_t fixed() const { return fixedDates + fixedMovies; }
    [[nodiscard]] int64_t total() const { return fixed() + reimportable(); }
};

// After the load: every connected folder becomes current (version 90); the items the session refreshed are counted
// and marked as completed (importedState 9).
[[nodiscard]] LoadSummary finishFullDataLoad(const std::vector<MySingleFolder*>& folders, int64_t session);

struct BetterImportAlert {
    QString message;
    QString informative;
    QStringList buttons;   // "later" first when a re-import is offered
    QString suppressionTitle;   // only when nothing can be re-imported
    bool offersReimport = false;
};

// The alert that tells of the load, none when there is nothing to tell or only automatic fixes that the user asked
// not to hear of. `session` below 2: the first load since the restore began.
[[nodiscard]] std::optional<BetterImportAlert> betterImportAlert(const LoadSummary& summary, int64_t session,
                                                                 bool hideAutoUpdates);

}   // namespace RestoreCompletion
