#pragma once

#include "fullscreen/movie/MovieEngine.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

// A player whose loading and seeks finish when the test says so (or at once); frames are 1/30 s long.
class ScriptedEngine : public MovieEngine {
public:
    struct Seek {
        platform::MediaTime time;
        double before = 0;
        double after = 0;
        std::function<void(bool)> done;
    };

    void load(const QString&, Callbacks callbacks) override {
        ++loads;
        m_callbacks = std::move(callbacks);
        if (autoLoad) {
            finishLoad();
        }
    }
    // The stretches are kept; the first one's movie plays.
    void loadStretches(const std::vector<Stretch>& stretches, Callbacks callbacks) override {
        loadedStretches = stretches;
        load(stretches.empty() ? QString() : stretches.front().path, std::move(callbacks));
    }
    void finishLoad(LoadResult result = LoadResult::Ready) {
        if (m_callbacks.loaded) {
            m_callbacks.loaded(result);
        }
    }
    void unload() override {
        m_callbacks = {};
        rateNow = 0;
        ++unloads;
    }
    platform::MediaTime duration() const override {
        return {static_cast<int64_t>(durationSeconds * 600), 600, platform::MediaTime::kValid, 0};
    }
    double nominalFrameRate() const override { return 30; }
    platform::MediaTime currentTime() const override { return time; }
    double rate() const override { return rateNow; }
    void setRate(double rate) override {
        if (rate == 0 && rateNow != 0) {
            ++pauses;
        }
        rateNow = rate;
    }
    void seek(platform::MediaTime target, double before, double after, std::function<void(bool)> done) override {
        seeks.push_back({target, before, after, std::move(done)});
        if (autoSeek) {
            completeSeeks();
        }
    }
    void completeSeeks() {
        while (!seeks.empty()) {
            Seek seek = std::move(seeks.front());
            seeks.pop_front();
            time = seek.time;
            ++completedSeeks;
            lastSought = seek;
            seek.done(true);
        }
    }
    void cancelPendingSeeks() override {
        while (!seeks.empty()) {
            Seek seek = std::move(seeks.front());
            seeks.pop_front();
            seek.done(false);
        }
    }
    bool canStep(int direction) const override {
        return direction > 0 ? time.seconds() < durationSeconds : time.value > 0;
    }
    void step(int direction, std::function<void()> done) override {
        steps.push_back(direction);
        time = platform::MediaTime{time.value * 30 / std::max<int64_t>(time.timeScale, 1) + direction, 30,
                                   platform::MediaTime::kValid, 0};
        done();
    }
    void setMuted(bool) override {}
    QImage frameAt(platform::MediaTime at, platform::MediaTime* actual) override {
        if (actual) {
            *actual = at;
        }
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        return image;
    }
    void end() {
        if (m_callbacks.playedToEnd) {
            m_callbacks.playedToEnd();
        }
    }

    bool autoLoad = true;
    bool autoSeek = true;
    double durationSeconds = 60;
    platform::MediaTime time = platform::MediaTime::zero();
    double rateNow = 0;
    int loads = 0;
    std::vector<Stretch> loadedStretches;
    int unloads = 0;
    int pauses = 0;
    int completedSeeks = 0;
    std::deque<Seek> seeks;
    Seek lastSought;
    std::vector<int> steps;

private:
    Callbacks m_callbacks;
};
