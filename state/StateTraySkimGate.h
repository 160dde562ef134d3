#pragma once

#include <QtCore/QPointF>

#include <cstdint>

// When a pointer move over a state's picture skims it. The first move over a picture only arms skimming at the
// pointer's point; the next move starts it, except after the table was read again, when the pointer must first
// travel 10 points from there (so that rows changing under a still pointer start nothing). A move over a picture in
// the table's top band (34 points) ends skimming. While the table scrolls, and for 0.2 s after its last scroll,
// moves are ignored. Times are milliseconds of any steady clock. Main thread only.
class StateTraySkimGate {
public:
    static constexpr double kTravel = 10.0;
    static constexpr int kTopBand = 34;
    static constexpr int64_t kScrollPauseMs = 200;

    enum class Step {
        Ignore,   // nothing changes
        End,   // skimming ends (the row's own picture comes back)
        Wait,   // not yet: no thumbnail
        Skim,   // show the thumbnail under the pointer
    };
    // A move over the picture of a state row at the pointer (screen coordinates), `inTopBand` when it lies in the
    // table's top band; `skimming`: that row is being skimmed already.
    Step moved(QPointF pointer, bool inTopBand, bool skimming, int64_t now);
    // Skimming ended (`wasSkimming`: a row was being skimmed, which also drops the wait for travel): the next move
    // arms again.
    void ended(bool wasSkimming);
    // The pointer left a picture that was armed but not skimmed.
    void exited();
    // The table was read again.
    void reloaded() { m_delayStart = true; }
    // The table scrolled: moves are ignored until 0.2 s after.
    void scrolled(int64_t now) { m_preventedUntil = now + kScrollPauseMs; }
    [[nodiscard]] bool isPrevented(int64_t now) const { return now < m_preventedUntil; }

private:
    bool m_armed = false;
    QPointF m_start;
    bool m_delayStart = false;
    int64_t m_preventedUntil = INT64_MIN;
};
