#pragma once

#include <cstdint>

// Opening and closing of the full-screen preview as a state machine. A request while an opening or closing runs is
// not lost: it is remembered once (close again after the opening, open again after the closing) and replayed when
// that animation ends. A request while a sheet is shown on the preview is ignored. Pure.
class FspToggle {
public:
    enum class Phase : uint8_t { Closed, Opening, Open, Closing };
    // What a request or the end of an animation asks for.
    enum class Outcome : uint8_t { None, Open, Close, Deferred };

    // The application's opener: opens a closed preview; during an animation it is deferred like any request; an
    // open preview stays open.
    Outcome requestOpen();
    // Every other request: open when closed, close when open.
    Outcome request(bool sheetShownOnPreview);
    // The opening's animation has ended: Close when a request came meanwhile (and the preview is open).
    Outcome openingEnded();
    // The closing's animation has ended: Open when a request came meanwhile.
    Outcome closingEnded();

    [[nodiscard]] Phase phase() const { return m_phase; }
    // The preview is open or opening (the application answers from it whether the preview is in front).
    [[nodiscard]] bool isPrevOpening() const { return m_phase == Phase::Opening || m_phase == Phase::Open; }
    [[nodiscard]] bool isOpeneningOrClosing() const { return m_phase == Phase::Opening || m_phase == Phase::Closing; }
    [[nodiscard]] bool shouldReOpen() const { return m_shouldReOpen; }
    [[nodiscard]] bool shouldReClose() const { return m_shouldReClose; }

private:
    Outcome deferred();

    Phase m_phase = Phase::Closed;
    bool m_shouldReOpen = false;
    bool m_shouldReClose = false;
};
