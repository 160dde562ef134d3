#pragma once

#include <functional>

// One holder's share of the import silence that leaves the thumbnails loading: imports stay silenced while any hold
// lives and resume once the last is given back. `release()` gives the hold back at once; a hold destroyed with its
// holder gives it back on the next pass of the event loop, so that no held import completes inside a destructor (the
// bookkeeping ignores a hold that comes back after it has gone). Move-only; an empty hold holds nothing.
class ImportSilenceHold {
public:
    ImportSilenceHold() = default;
    explicit ImportSilenceHold(std::function<void()> giveBack) : m_giveBack(std::move(giveBack)) {}
    ImportSilenceHold(ImportSilenceHold&& other) noexcept;
    ImportSilenceHold& operator=(ImportSilenceHold&& other) noexcept;
    ImportSilenceHold(const ImportSilenceHold&) = delete;
    ImportSilenceHold& operator=(const ImportSilenceHold&) = delete;
    ~ImportSilenceHold();

    [[nodiscard]] bool isHeld() const { return static_cast<bool>(m_giveBack); }
    void release();

private:
    std::function<void()> m_giveBack;
};
