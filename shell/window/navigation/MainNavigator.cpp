#include "shell/window/navigation/MainNavigator.h"

#include "shell/window/navigation/MainNavigationViews.h"

using namespace MainNavigation;

MainNavigator::MainNavigator(MainNavigationViews& views, QObject* parent) : QObject(parent), m_views(views) {}

int64_t MainNavigator::selectedSegmentTag() const {
    return m_selectedSegments.empty() ? 0 : kSegmentTags[static_cast<size_t>(*m_selectedSegments.begin())];
}

void MainNavigator::selectSegment(int index) {
    m_selectedSegments = {index};
    Q_EMIT segmentsChanged();
}

void MainNavigator::highlightSecondarySplitSelection(SplitType splitType) {
    const std::vector<int> segments = segmentsForSplitType(splitType);
    if (segments.empty()) {
        return;
    }
    m_selectedSegments = std::set<int>(segments.begin(), segments.end());
    Q_EMIT segmentsChanged();
}

void MainNavigator::adoptShownMode(int64_t tag) {
    const SplitType splitType = m_views.splitType();
    if (splitType != SplitType::None) {
        highlightSecondarySplitSelection(splitType);
    } else if (const auto segment = segmentForTag(tag)) {
        m_selectedSegments = {*segment};
        Q_EMIT segmentsChanged();
    }
    m_lastSplitType = splitType;
    m_lastTlCount = m_views.timelinesCount();
}

void MainNavigator::toggleMainNavi(int64_t tag, Source source, bool altHeld) {
    // A menu item of the mode already shown does nothing while there is no split.
    if (source == Source::MenuItem && m_views.splitType() == SplitType::None && tag == selectedSegmentTag() &&
        !m_views.isFspOrVqsFspInFront()) {
        return;
    }
    m_views.populateMainNaviScrollFocus();
    if (source == Source::Control && altHeld) {
        const NavigationCommand rule = optionClickRule(
            tag, {m_views.isAnyPrevOpening(), m_views.splitType(), m_views.isMapVisible(), m_views.isListOpenOnMain()});
        switch (rule.kind) {
        case NavigationCommand::Kind::None:
            break;
        case NavigationCommand::Kind::ToggleMainNavi:
            toggleMainNavi(rule.tag);
            return;
        case NavigationCommand::Kind::ToggleWithoutEndingSplit:
            m_views.setSplitType(*rule.newSplitType);
            toggleMainNaviWithoutEndingSplit(rule.tag);
            return;
        }
    }
    m_views.setSplitType(SplitType::None);
    m_views.gridSetShouldShowRightFocusRing(false);
    toggleMainNaviWithoutEndingSplit(tag);
}

void MainNavigator::toggleSplits(int64_t tag) {
    const auto target = splitForTag(tag);
    if (!target) {
        return;
    }
    if (!m_views.isFspOrVqsFspInFront() && m_views.splitType() == target->splitType) {
        return;
    }
    m_views.populateMainNaviScrollFocus();
    m_views.setSplitType(SplitType::None);
    m_views.gridSetShouldShowRightFocusRing(false);
    toggleMainNaviWithoutEndingSplit(tag);
}

void MainNavigator::toggleMainNaviWithoutEndingSplit(int64_t tag) {
    if (m_views.isMapVisible()) {
        m_views.keepMapCamera();
    }
    int64_t t = tag;
    if (const auto target = splitForTag(tag)) {
        t = target->modeTag;
        m_views.setSplitType(target->splitType);
    }
    const SplitType splitType = m_views.splitType();
    if (splitType != SplitType::None) {
        m_views.gridClearAllHighlighting();
    }
    // Segments: a split selects its two panes, a mode its own segment.
    if (splitType != SplitType::None) {
        highlightSecondarySplitSelection(splitType);
    } else if (const auto segment = segmentForTag(t)) {
        m_selectedSegments = {*segment};
        Q_EMIT segmentsChanged();
    } else {
        // An unknown tag deselects every segment and changes no mode.
        m_selectedSegments.clear();
        Q_EMIT segmentsChanged();
    }

    if (m_views.isFspOrVqsFspInFront()) {
        m_views.fullscreenGoTo(t);
        return;
    }
    m_views.gridSetJustTempState(true);
    if (m_views.hasTwoGuestViews()) {
        m_views.removeGuestView2();
    }
    changeMode(t, splitType);
    m_views.gridSetJustTempState(false);
    if (t == kGrid || splitType::showsGrid(splitType)) {
        m_views.gridSetupStartAnimIfPending();
    }
    m_lastSplitType = splitType;
    m_lastTlCount = m_views.timelinesCount();
    m_views.didChangeMode();
}

void MainNavigator::changeMode(int64_t t, SplitType s) {
    MainNavigationViews& v = m_views;
    const bool a = v.isAnyPrevOpening();
    const bool g = v.hasGuestView();
    const bool lm = v.isListOpenOnMain();
    const SplitType ls = m_lastSplitType;
    const bool origin = v.isGridOrigin();
    // Keeping the grid's position: no start animation and a fixed scroll position around the change.
    const auto keepPosition = [&v](bool keep) {
        if (keep) {
            v.gridSetPreventStartAnim(true);
            v.gridFixScrollPosition(true);
        }
    };
    const auto clearPosition = [&v] {
        v.gridSetPreventStartAnim(false);
        v.gridFixScrollPosition(false);
    };

    if (!a) {
        switch (t) {
        case kMap:
            v.showVQSPreview();
            if (s == SplitType::ListAndMap) {
                v.showSelectionList();
            }
            v.openMap();
            break;
        case kGrid:
            v.showVQSPreview();
            break;
        case kList:
            v.showVQSPreview();
            v.showSelectionList();
            break;
        default:
            break;
        }
        return;
    }
    if (t == kTimelines) {
        if (g && !lm) {
            v.removeGuestView2();
        }
        v.showVQSPreview();
        return;
    }
    if (!g) {
        switch (t) {
        case kMap:
            if (s == SplitType::ListAndMap) {
                v.showSelectionList();
            }
            keepPosition(s == SplitType::GridAndMap && origin);
            v.openMap();
            clearPosition();
            break;
        case kList:
            keepPosition(s == SplitType::GridAndList && origin);
            v.showSelectionList();
            clearPosition();
            break;
        default:
            break;
        }
        return;
    }
    if (lm) {
        switch (t) {
        case kGrid:
            keepPosition(s == SplitType::None && ls != SplitType::None && origin);
            v.showSelectionList();
            clearPosition();
            break;
        case kMap:   // the map from the list
            v.gridSetPreventStartAnim(true);
            if (ls != SplitType::None || s == SplitType::None) {
                v.gridFixScrollPosition(true);
            }
            if (s != SplitType::ListAndMap) {
                v.showSelectionList();
            } else if (ls == SplitType::None || ls == SplitType::GridAndList) {
                v.listSetSourceRecyclingEnabled(true);
            }
            if (s == SplitType::GridAndMap && ls == SplitType::ListAndMap) {
                v.mapSetAutoCamBlocked(true);
            } else if (s == SplitType::ListAndMap && ls == SplitType::GridAndList) {
                v.listFixScrollPosition(true);
            }
            v.openMap();
            v.mapSetAutoCamBlocked(false);
            if (v.isMapVisible()) {
                v.restoreMapCamera();
            }
            clearPosition();
            v.listFixScrollPosition(false);
            v.listSetSourceRecyclingEnabled(false);
            break;
        case kList:   // the list again
            if (s == SplitType::GridAndList && ls == SplitType::ListAndMap) {
                v.listFixScrollPosition(true);
            }
            v.listSetSourceRecyclingEnabled(true);
            v.showSelectionList();
            v.showSelectionList();
            v.listFixScrollPosition(false);
            v.listSetSourceRecyclingEnabled(false);
            break;
        default:
            break;
        }
        return;
    }
    switch (t) {
    case kMap:
        v.removeGuestView2();
        if (s == SplitType::ListAndMap) {
            v.showSelectionList();
        }
        if (s == SplitType::ListAndMap && ls == SplitType::GridAndMap) {
            v.mapSetAutoCamBlocked(true);
        }
        v.openMap();
        v.mapSetAutoCamBlocked(false);
        if (v.isMapVisible()) {
            v.restoreMapCamera();
        }
        break;
    case kGrid:
        keepPosition(s == SplitType::None && ls != SplitType::None && origin);
        v.removeGuestView2();
        clearPosition();
        break;
    case kList:
        keepPosition(ls != SplitType::None || s == SplitType::None);
        v.removeGuestView2();
        v.showSelectionList();
        clearPosition();
        break;
    default:
        break;
    }
}
