#pragma once

#include "fullscreen/layers/FspLayers.h"

#include <algorithm>
#include <functional>
#include <vector>

// Timers on the manual clock: work scheduled with `after` runs when the clock passes its time, while the layer
// engine is advanced in small steps, as the application's event loop would.
class FspTestTimers {
public:
    explicit FspTestTimers(FspManualClock& clock) : m_clock(clock) {}

    void after(double seconds, std::function<void()> work) {
        m_due.push_back({m_clock.now() + seconds, std::move(work)});
    }
    std::function<void(double, std::function<void()>)> scheduler() {
        return [this](double seconds, std::function<void()> work) { after(seconds, std::move(work)); };
    }

    // Advances the clock by `seconds` in steps of 10 ms, ticking the engine and running the work that came due.
    void advance(double seconds, FspLayerEngine& engine) {
        const double end = m_clock.now() + seconds;
        while (m_clock.now() < end - 1e-9) {
            m_clock.advance(std::min(0.01, end - m_clock.now()));
            runDue();
            engine.tick();
        }
    }
    void runDue() {
        for (;;) {
            const auto due = std::find_if(m_due.begin(), m_due.end(),
                                          [this](const Timer& t) { return t.at <= m_clock.now() + 1e-9; });
            if (due == m_due.end()) {
                return;
            }
            std::function<void()> work = std::move(due->work);
            m_due.erase(due);
            work();
        }
    }
    [[nodiscard]] size_t pending() const { return m_due.size(); }

private:
    struct Timer {
        double at;
        std::function<void()> work;
    };
    FspManualClock& m_clock;
    std::vector<Timer> m_due;
};
