#include "state/StateTraySkimGate.h"

#include <gtest/gtest.h>

#include <vector>

using Step = StateTraySkimGate::Step;

namespace {

// One event of the pointer and the table, and the step a move answers.
struct Event {
    enum Kind { Move, Reload, Scroll, End, Exit } kind = Move;
    QPointF at;
    int64_t time = 0;
    bool topBand = false;
    bool skimming = false;
    Step expected = Step::Wait;
};

Event move(QPointF at, Step expected, int64_t time = 0, bool skimming = false) {
    return {Event::Move, at, time, false, skimming, expected};
}
Event inTopBand(QPointF at, Step expected) { return {Event::Move, at, 0, true, true, expected}; }
Event other(Event::Kind kind, int64_t time = 0, bool skimming = false) {
    return {kind, QPointF(), time, false, skimming, Step::Wait};
}

}   // namespace

// The first move over a picture arms; the next starts skimming, after a reload only once the pointer has travelled
// 10 points in either direction; the top band ends skimming; moves during a scroll and 0.2 s after are ignored.
TEST(StateTraySkimGate, StartDelayTopBandAndScrollPause) {
    struct Case {
        const char* name;
        std::vector<Event> events;
    };
    const Case cases[] = {
        {"the first move arms, the next skims",
         {move({100, 100}, Step::Wait), move({101, 100}, Step::Skim), move({102, 100}, Step::Skim, 0, true)}},
        {"after a reload the pointer travels 10 points first",
         {other(Event::Reload), move({100, 100}, Step::Wait), move({109, 109}, Step::Wait), move({91, 91}, Step::Wait),
          move({110, 100}, Step::Skim)}},
        {"vertical travel counts too",
         {other(Event::Reload), move({100, 100}, Step::Wait), move({100, 90}, Step::Skim)}},
        {"a skim that ended arms again without the wait for travel",
         {other(Event::Reload), move({100, 100}, Step::Wait), move({100, 110}, Step::Skim), other(Event::End, 0, true),
          move({100, 111}, Step::Wait), move({101, 111}, Step::Skim)}},
        {"leaving an armed picture drops the arm and the wait",
         {other(Event::Reload), move({100, 100}, Step::Wait), other(Event::Exit), move({300, 300}, Step::Wait),
          move({301, 300}, Step::Skim)}},
        {"the top band ends skimming and arms nothing",
         {move({100, 10}, Step::Wait), inTopBand({100, 12}, Step::End), move({100, 40}, Step::Wait),
          move({100, 41}, Step::Skim)}},
        {"moves while the table scrolls and for 0.2 s after are ignored",
         {other(Event::Scroll, 1000), move({100, 100}, Step::Ignore, 1000), move({101, 100}, Step::Ignore, 1199),
          other(Event::Scroll, 1150), move({102, 100}, Step::Ignore, 1349), move({103, 100}, Step::Wait, 1350),
          move({104, 100}, Step::Skim, 1351)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StateTraySkimGate gate;
        int index = 0;
        for (const Event& e : c.events) {
            switch (e.kind) {
            case Event::Move:
                EXPECT_EQ(gate.moved(e.at, e.topBand, e.skimming, e.time), e.expected) << "event " << index;
                break;
            case Event::Reload:
                gate.reloaded();
                break;
            case Event::Scroll:
                gate.scrolled(e.time);
                break;
            case Event::End:
                gate.ended(e.skimming);
                break;
            case Event::Exit:
                gate.exited();
                break;
            }
            ++index;
        }
    }
}
