#include "fullscreen/FspToggle.h"

FspToggle::Outcome FspToggle::deferred() {
    if (m_phase == Phase::Opening) {
        m_shouldReClose = true;
    } else {
        m_shouldReOpen = true;
    }
    return Outcome::Deferred;
}

FspToggle::Outcome FspToggle::requestOpen() {
    if (isOpeneningOrClosing()) {
        return deferred();
    }
    if (m_phase != Phase::Closed) {
        return Outcome::None;
    }
    m_phase = Phase::Opening;
    return Outcome::Open;
}

FspToggle::Outcome FspToggle::request(bool sheetShownOnPreview) {
    if (isOpeneningOrClosing()) {
        return deferred();
    }
    if (m_phase == Phase::Closed) {
        m_phase = Phase::Opening;
        return Outcome::Open;
    }
    if (sheetShownOnPreview) {
        return Outcome::None;
    }
    m_phase = Phase::Closing;
    return Outcome::Close;
}

FspToggle::Outcome FspToggle::openingEnded() {
    if (m_phase != Phase::Opening) {
        return Outcome::None;
    }
    m_phase = Phase::Open;
    if (m_shouldReClose) {
        m_shouldReClose = false;
        return Outcome::Close;
    }
    return Outcome::None;
}

FspToggle::Outcome FspToggle::closingEnded() {
    if (m_phase != Phase::Closing) {
        return Outcome::None;
    }
    m_phase = Phase::Closed;
    if (m_shouldReOpen) {
        m_shouldReOpen = false;
        return Outcome::Open;
    }
    return Outcome::None;
}
