#include "state/StateTrayRowAnimation.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

#include <algorithm>

namespace StateTrayRowAnimation {

namespace {

Effect effectFor(const std::vector<std::pair<QString, Effect>>& list, const QString& key) {
    for (const auto& [named, effect] : list) {
        if (named == key) {
            return effect;
        }
    }
    return Effect::None;
}

}   // namespace

bool Plan::isEmpty() const {
    return ghosts.empty() && std::all_of(rows.cbegin(), rows.cend(), [](Effect e) { return e == Effect::None; });
}

Plan plan(const QStringList& oldKeys, const QStringList& newKeys, const Hint& hint) {
    Plan result;
    result.rows.assign(static_cast<size_t>(newKeys.size()), Effect::None);
    const QSet<QString> oldSet(oldKeys.cbegin(), oldKeys.cend());
    QHash<QString, int> newIndex;
    QHash<QString, int> oldIndex;
    for (int i = 0; i < newKeys.size(); ++i) {
        newIndex.insert(newKeys.at(i), i);
    }
    for (int i = 0; i < oldKeys.size(); ++i) {
        oldIndex.insert(oldKeys.at(i), i);
    }
    // A row named on both sides is replaced where it stands; one that comes in growing has moved, and animates
    // only when it changed its place.
    const auto replaced = [&](const QString& key) {
        const Effect in = effectFor(hint.inserted, key);
        if (in == Effect::None || effectFor(hint.removed, key) == Effect::None || !newIndex.contains(key) ||
            !oldIndex.contains(key)) {
            return false;
        }
        return in != Effect::Grow || oldIndex.value(key) != newIndex.value(key);
    };
    for (int i = 0; i < newKeys.size(); ++i) {
        const QString& key = newKeys.at(i);
        if (!oldSet.contains(key) || replaced(key)) {
            result.rows[static_cast<size_t>(i)] = effectFor(hint.inserted, key);
        }
    }
    // A leaving row's gap lies above the first row after it in the old order that stays.
    for (int i = 0; i < oldKeys.size(); ++i) {
        const QString& key = oldKeys.at(i);
        const Effect effect = effectFor(hint.removed, key);
        if (effect == Effect::None || (newIndex.contains(key) && !replaced(key))) {
            continue;
        }
        int before = static_cast<int>(newKeys.size());
        for (int j = i + 1; j < oldKeys.size(); ++j) {
            const auto found = newIndex.constFind(oldKeys.at(j));
            if (found != newIndex.cend() && !replaced(oldKeys.at(j))) {
                before = *found;
                break;
            }
        }
        result.ghosts.push_back({i, key, effect, before});
    }
    return result;
}

double progress(qint64 elapsedMs) {
    if (elapsedMs <= 0) {
        return 0.0;
    }
    if (elapsedMs >= kDurationMs) {
        return 1.0;
    }
    const double t = static_cast<double>(elapsedMs) / kDurationMs;
    return t * t * (3.0 - 2.0 * t);
}

Look appearing(Effect effect, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (effect) {
    case Effect::None:
        return {};
    case Effect::SlideLeft:
        return {t, 1.0 - t, 1.0};
    case Effect::SlideRight:
        return {t, t - 1.0, 1.0};
    case Effect::Fade:
        return {t, 0.0, t};
    case Effect::Grow:
        return {t, 0.0, 1.0};
    }
    return {};
}

Look leaving(Effect effect, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (effect) {
    case Effect::None:
        return {0.0, 0.0, 0.0};
    case Effect::SlideLeft:
        return {1.0 - t, -t, 1.0};
    case Effect::SlideRight:
        return {1.0 - t, t, 1.0};
    case Effect::Fade:
    case Effect::Grow:
        return {1.0 - t, 0.0, 1.0 - t};
    }
    return {0.0, 0.0, 0.0};
}

bool Animator::change(const QStringList& newKeys, const Hint& hint, qint64 nowMs) {
    if (newKeys == m_keys && hint.isEmpty()) {
        return isRunning(nowMs);
    }
    const QStringList oldKeys = m_keys;
    finish();
    m_keys = newKeys;
    m_plan = plan(oldKeys, newKeys, hint);
    m_start = nowMs;
    if (m_plan.isEmpty()) {
        finish();
        return false;
    }
    return true;
}

bool Animator::isRunning(qint64 nowMs) const { return !m_plan.isEmpty() && nowMs - m_start < kDurationMs; }

Look Animator::rowLook(int row, qint64 nowMs) const {
    if (!isRunning(nowMs) || row < 0 || row >= static_cast<int>(m_plan.rows.size())) {
        return {};
    }
    return appearing(m_plan.rows[static_cast<size_t>(row)], progress(nowMs - m_start));
}

Look Animator::ghostLook(const Ghost& ghost, qint64 nowMs) const {
    return isRunning(nowMs) ? leaving(ghost.effect, progress(nowMs - m_start)) : leaving(Effect::None, 1.0);
}

const std::vector<Ghost>& Animator::ghosts(qint64 nowMs) const {
    static const std::vector<Ghost> none;
    return isRunning(nowMs) ? m_plan.ghosts : none;
}

void Animator::finish() { m_plan = {}; }

}   // namespace StateTrayRowAnimation
