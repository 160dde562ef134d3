#include "fullscreen/FspFilterStatus.h"

#include "media/item/ItemQueries.h"
#include "platform/Localized.h"

#include <QtCore/QLocale>

#include <utility>

namespace {

QString statusText(const char* key) { return platform::localized(QLatin1String(key)); }

// A text with a second line in brackets.
QString withSecondLine(const QString& first, const QString& second) {
    return QStringLiteral("%1\n( %2 )").arg(first, second);
}

}   // namespace

FspFilterStatus::FspFilterStatus(Hooks hooks) : m_hooks(std::move(hooks)) {}

FspFilterStatus::~FspFilterStatus() { *m_alive = false; }

QString FspFilterStatus::filterStatusString(const Facts& facts) {
    const QString base = facts.filterOn ? facts.filtersName : statusText("slideshowState_filterOff");
    if (facts.gridSelectionModeFront) {
        return base;
    }
    if (facts.multiSelectionCount > 0) {
        return withSecondLine(base, statusText("slideshowState_selection"));
    }
    if (facts.limitedFromList) {
        return withSecondLine(base, statusText("slideshowState_mediaList"));
    }
    return base;
}

QString FspFilterStatus::allFilterStateString(const Facts& facts) {
    const QString all = QStringLiteral("%1 %2").arg(statusText("slideshowState_all"), facts.openFoldersMediaWord);
    return facts.filterOn ? withSecondLine(all, facts.filtersName) : all;
}

QString FspFilterStatus::selectionStatusString(const Facts& facts) {
    const QString count = QLocale::system().toString(static_cast<qlonglong>(facts.multiSelectionCount));
    const QString media =
        platform::localized(QStringLiteral("importedMedia_type%1").arg(facts.multiSelectionMediaType));
    return QStringLiteral("%1\n( %2 %3 )").arg(statusText("slideshowState_selection"), count, media);
}

int64_t FspFilterStatus::mediaTypeFor(const std::vector<MySinglePic*>& pics) {
    bool stills = false;
    bool movies = false;
    for (const MySinglePic* pic : pics) {
        (mediaItem::isMovie(*pic) ? movies : stills) = true;
    }
    return (stills ? 1 : 0) + (movies ? 2 : 0);
}

void FspFilterStatus::rememberCurrentFilterStatusString() {
    m_oldFilterStatusString = filterStatusString(m_hooks.facts());
}

void FspFilterStatus::showFilterStatus() {
    const Facts facts = m_hooks.facts();
    if (facts.gridSelectionModeFront) {
        return;
    }
    const QString current = filterStatusString(facts);
    if (!m_oldFilterStatusString.isEmpty() && m_oldFilterStatusString == current) {
        return;
    }
    if (facts.anyVisible) {
        ++m_timerGeneration;
        m_isTimerRunning = false;
        m_hooks.showText(current);
        return;
    }
    // The filters are being switched off: the views are rebuilt before the first item shows.
    if (!facts.sidebarCollapsed || m_isSwitchingFiltersOff) {
        return;
    }
    if (!m_isTimerRunning) {
        m_allFilteredToGo = kCountdownSeconds;
    }
    fixAllAreFiltered();
}

bool FspFilterStatus::showSelectionAndOrFilterStatus() {
    const Facts facts = m_hooks.facts();
    if (!facts.previewInFront) {
        return false;
    }
    if (facts.filterOn) {
        showFilterStatus();
        return true;
    }
    if (facts.multiSelectionCount > 0) {
        m_hooks.showText(selectionStatusString(facts));
        return true;
    }
    if (facts.limitedFromList && !facts.gridSelectionModeFront) {
        m_hooks.showText(statusText("slideshowState_mediaList"));
        return true;
    }
    return false;
}

void FspFilterStatus::showAllFilterState() { m_hooks.showText(allFilterStateString(m_hooks.facts())); }

void FspFilterStatus::sidebarDidHide() {
    const Facts facts = m_hooks.facts();
    if (facts.previewInFront && !facts.anyVisible) {
        showFilterStatus();
    }
}

void FspFilterStatus::startCountdown(int64_t seconds) {
    if (!m_isTimerRunning) {
        m_allFilteredToGo = seconds;
    }
    fixAllAreFiltered();
}

void FspFilterStatus::fixAllAreFiltered() {
    if (m_allFilteredToGo > 0) {
        m_hooks.showCountdownText(statusText("filter_hidden_countDown").arg(m_allFilteredToGo));
        if (!m_isTimerRunning) {
            m_isTimerRunning = true;
            const uint64_t generation = ++m_timerGeneration;
            m_hooks.after(1.0, [this, alive = std::weak_ptr<bool>(m_alive), generation] {
                if (const auto flag = alive.lock(); flag && *flag && generation == m_timerGeneration) {
                    fixAllAreFilteredTimered();
                }
            });
        }
        return;
    }
    m_isSwitchingFiltersOff = true;
    m_hooks.disableFilters();
    if (m_hooks.facts().previewInFront) {
        m_hooks.showFirstItemIfNone();
    }
    m_isSwitchingFiltersOff = false;
    m_hooks.removeStatusLayers();
}

void FspFilterStatus::fixAllAreFilteredTimered() {
    m_isTimerRunning = false;
    --m_allFilteredToGo;
    fixAllAreFiltered();
}

void FspFilterStatus::holdCountdownForClosing() {
    if (m_isTimerRunning) {
        ++m_timerGeneration;
        m_isTimerRunning = false;
        m_isHeldForClosing = true;
    }
}

void FspFilterStatus::closingEnded() {
    if (std::exchange(m_isHeldForClosing, false)) {
        fixAllAreFiltered();
    } else {
        m_allFilteredToGo = 0;
    }
}

void FspFilterStatus::endAllAreFiltered() {
    m_isHeldForClosing = false;
    const bool wasCounting = m_isTimerRunning || m_allFilteredToGo > 0;
    ++m_timerGeneration;
    m_isTimerRunning = false;
    m_allFilteredToGo = 0;
    if (wasCounting) {
        m_hooks.removeStatusLayers();
    }
}
