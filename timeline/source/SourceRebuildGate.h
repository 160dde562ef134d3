#pragma once

#include <cstdint>

// Whether a rebuild request of the shown source goes on while express imports (folders taken in without their
// metadata) run. While 25 or more run, each of their end-of-import requests would rebuild the whole source, so
// they are paused; a request from a normal folder always rebuilds. The pause ends with the first request made
// while at most one express import runs (also none: an import that ended before its request must not leave the
// pause on for good).
class SourceRebuildGate {
public:
    // Express imports from which on their requests pause.
    static constexpr int64_t kPauseFromExpressImports = 25;

    // `expressImports`: the express imports in progress; `fromExpressFolder`: the request is the end of an express
    // folder's import. True: rebuild now.
    [[nodiscard]] bool shouldRebuild(int64_t expressImports, bool fromExpressFolder) {
        if (expressImports <= 1) {
            m_pauseBuildingSource = false;
            return true;
        }
        if (expressImports >= kPauseFromExpressImports) {
            m_pauseBuildingSource = true;
        }
        return !(m_pauseBuildingSource && fromExpressFolder);
    }
    [[nodiscard]] bool pauseBuildingSource() const { return m_pauseBuildingSource; }

private:
    bool m_pauseBuildingSource = false;
};
