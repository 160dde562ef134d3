#include "shell/ShellStateViews.h"

#include "shell/AppController.h"
#include "shell/HubModeQueries.h"
#include "shell/MainNavigator.h"
#include "shell/MainWindowController.h"
#include "shell/QuitDecision.h"

QVariantMap ShellStateViews::interfaceData(int popoverType) {
    QVariantMap data{{QStringLiteral("isPicInfoPopoverShown"), popoverType == 1},
                     {QStringLiteral("isThumbDateViewActive"), popoverType == 2}};
    if (const MainWindowController* controller = m_hub.mainWindowController()) {
        const MainNavigator& navigator = controller->navigator();
        const HubModeQueries::PreviewState state = m_hub.previewState();
        data.insert(QStringLiteral("stateAtQuitType"),
                    QVariant::fromValue<qint64>(QuitDecision::stateAtQuitType(navigator.selectedSegmentTag(),
                                                                              HubModeQueries::isFSPFront(state),
                                                                              HubModeQueries::isVqsFspModeFront(state))));
        data.insert(QStringLiteral("splitAtQuitType"), QVariant::fromValue<qint64>(navigator.lastSplitType()));
    }
    return data;
}

void ShellStateViews::applyInterfaceData(const QVariantMap& data) {
    const QVariant stateAtQuit = data.value(QStringLiteral("stateAtQuitType"));
    if (stateAtQuit.typeId() != QMetaType::LongLong) {
        return;
    }
    // Only navigations the window has: tags 1 to 7, the split types 0, 1, 3 and 5.
    const int64_t tag = QuitDecision::decodeStateAtQuit(stateAtQuit.toLongLong()).tag;
    const QVariant split = data.value(QStringLiteral("splitAtQuitType"));
    const int64_t splitType = split.typeId() == QMetaType::LongLong ? split.toLongLong() : 0;
    if (tag < 1 || tag > 7 || (splitType != 0 && splitType != 1 && splitType != 3 && splitType != 5)) {
        return;
    }
    m_hub.restoreNavigation(stateAtQuit.toLongLong(), splitType);
}
