// The full-screen preview's key routing as a table of rows walked in order, beside the same rules written as one
// chain of ifs. Both decide a fixed mix of 64 key-downs (arrows with modifiers, digits, Return, letters, repeats).
#include "shell/window/events/EventRouting.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace event_routing;

namespace {

std::vector<Event> keyMix() {
    const int keys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up,     Qt::Key_Down,
                        Qt::Key_5,    Qt::Key_0,     Qt::Key_Return, Qt::Key_X};
    const Qt::KeyboardModifiers modifiers[] = {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier};
    std::vector<Event> events;
    for (int k : keys) {
        for (Qt::KeyboardModifiers m : modifiers) {
            for (bool repeat : {false, true}) {
                Event e;
                e.type = Type::KeyDown;
                e.key = k;
                e.modifiers = m;
                e.isRepeat = repeat;
                if (k == Qt::Key_5 || k == Qt::Key_0 || k == Qt::Key_X) {
                    e.text = QChar(k == Qt::Key_X ? 'x' : char(k));
                }
                events.push_back(e);
            }
        }
    }
    return events;
}

// The same rules as one chain of ifs.
Decision chain(const Event& e, const ModeState& s) {
    const bool cmd = e.modifiers.testFlag(Qt::ControlModifier);
    const bool opt = e.modifiers.testFlag(Qt::AltModifier);
    const bool sh = e.modifiers.testFlag(Qt::ShiftModifier);
    const bool ctl = e.modifiers.testFlag(Qt::MetaModifier);
    const bool leftRight = e.key == Qt::Key_Left || e.key == Qt::Key_Right;
    const bool upDown = e.key == Qt::Key_Up || e.key == Qt::Key_Down;
    const bool ret = e.key == Qt::Key_Return || e.key == Qt::Key_Enter;
    const bool second = e.key == Qt::Key_Right || e.key == Qt::Key_Down;
    if ((e.text.isEmpty() && !leftRight && !upDown && !ret) || s.openCloseAnimRunning) {
        return {Action::Drop};
    }
    if (leftRight) {
        if (cmd && !opt && !ctl) {
            return {second ? Action::FspNextPosition : Action::FspPrevPosition};
        }
        if (opt || cmd) {
            return {Action::Drop};
        }
        if (sh) {
            return {second ? Action::FspJumpForwards : Action::FspJumpBackwards, 1};
        }
        return {second ? Action::FspNextThumb : Action::FspPrevThumb};
    }
    if (upDown) {
        const int held = (cmd ? 1 : 0) | (opt ? 2 : 0) | (sh ? 4 : 0);
        if (held == 1) {
            return {second ? Action::FspDurationDown : Action::FspDurationUp};
        }
        if (held == 4 && !s.mainMoviePlaying) {
            return {second ? Action::FspJumpForwards : Action::FspJumpBackwards, 2};
        }
        if (held == 0 && e.capsLock) {
            return {e.isRepeat ? Action::Drop : (second ? Action::FspRateDown : Action::FspRateUp)};
        }
        if (s.randomMode2 && held != 2) {
            return {Action::Drop};
        }
        return {second ? Action::FspNextThumbDisablingRandom : Action::FspPrevThumbDisablingRandom};
    }
    if (e.key >= Qt::Key_0 && e.key <= Qt::Key_9) {
        return {Action::FspSetSlideDuration, e.key == Qt::Key_0 ? 10 : e.key - Qt::Key_0};
    }
    if (e.isRepeat && !s.isRepeatAllowed) {
        return {Action::Drop};
    }
    if (ret) {
        return {opt && !s.indieWithModifiers && !s.slideShowActive ? Action::FspPlayMovieFromStart
                                                                   : Action::FspToggleSlideshow};
    }
    if (e.text == QLatin1String("i") || (e.text == QLatin1String("I") && e.capsLock)) {
        return {Action::FspShowInfo};
    }
    return {};
}

void BM_KeyTable(benchmark::State& state) {
    const std::vector<Event> events = keyMix();
    ModeState s;
    s.mode = Mode::FullScreenPreview;
    for (auto _ : state) {
        for (const Event& e : events) {
            benchmark::DoNotOptimize(fspKeyDown(e, s));
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(events.size()));
}

void BM_IfChain(benchmark::State& state) {
    const std::vector<Event> events = keyMix();
    ModeState s;
    s.mode = Mode::FullScreenPreview;
    // The two agree on every event of the mix.
    for (const Event& e : events) {
        if (!(chain(e, s) == fspKeyDown(e, s))) {
            state.SkipWithError("the chain and the table disagree");
            return;
        }
    }
    for (auto _ : state) {
        for (const Event& e : events) {
            benchmark::DoNotOptimize(chain(e, s));
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(events.size()));
}

}   // namespace

BENCHMARK(BM_KeyTable);
BENCHMARK(BM_IfChain);
BENCHMARK_MAIN();
