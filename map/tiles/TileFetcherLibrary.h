#pragma once

#include "map/tiles/TileFetcher.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

// Loads the HTTP tile fetcher's library (and with it Qt Network) on first use. It is looked for beside the
// program (../lib/horavane/, as installed) and in the build folder it was built in.
namespace tilefetcherlibrary {

[[nodiscard]] QStringList candidatePaths();
// Set to 1, the map stays offline: no fetcher is made (the land alone shows). The test programs set it, so that no
// test reaches the network.
inline constexpr const char* kOfflineMapVariable = "HORAVANE_OFFLINE_MAP";
// A new fetcher, or none (with the reason in `error`) when the library cannot be loaded or the map is offline.
[[nodiscard]] std::unique_ptr<TileFetcher> makeFetcher(QString* error = nullptr);

}   // namespace tilefetcherlibrary
