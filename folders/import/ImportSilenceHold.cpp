#include "folders/import/ImportSilenceHold.h"

#include "platform/MainThread.h"

#include <utility>

ImportSilenceHold::ImportSilenceHold(ImportSilenceHold&& other) noexcept
    : m_giveBack(std::exchange(other.m_giveBack, {})) {}

ImportSilenceHold& ImportSilenceHold::operator=(ImportSilenceHold&& other) noexcept {
    if (this != &other) {
        release();
        m_giveBack = std::exchange(other.m_giveBack, {});
    }
    return *this;
}

ImportSilenceHold::~ImportSilenceHold() {
    if (m_giveBack) {
        platform::runOnMainThreadLater(std::exchange(m_giveBack, {}));
    }
}

void ImportSilenceHold::release() {
    if (std::function<void()> giveBack = std::exchange(m_giveBack, {})) {
        giveBack();
    }
}
