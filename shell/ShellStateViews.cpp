#include "shell/ShellStateViews.h"

#include "folders/MyDroppedFolders.h"
#include "media/item/MySinglePic.h"
#include "platform/IndexSet.h"
#include "shell/AppController.h"
#include "shell/HubModeQueries.h"
#include "shell/MainNavigator.h"
#include "shell/MainWindowController.h"
#include "shell/QuitDecision.h"
#include "shell/tray/AppStateTray.h"
#include "state/StateInterfaceRestore.h"
#include "state/StateSaver.h"
#include "timeline/controller/MyTimeline.h"
#include "timeline/controller/MyTimelinesController.h"

#include <QtCore/QHash>
#include <QtCore/QVariantList>

namespace {

// The items in the order a state numbers them.
std::vector<MySinglePic*> fullSourceOf(AppController& hub) {
    return StateSaver::fullSource(StateSaver::keptFolders(hub.theDataSource().droppedFolders()));
}

// The steps of a restore that the shell's views take: the main timeline's selection, the jump markers and the
// tray's loaded state. Folder rows, scroll positions, the random order and the thumbnail size keep the neutral
// defaults until their views take them.
class ShellRestoredInterface : public RestoredInterface {
public:
    ShellRestoredInterface(AppController& hub, std::vector<MySinglePic*> source) : m_hub(hub), m_source(std::move(source)) {}

    void setMainSelection(const std::vector<int64_t>& items, std::optional<int64_t> current) override {
        MyTimeline& main = m_hub.timelinesController().theTimelineView_1();
        if (current) {
            main.selectThumb(m_source[size_t(*current)]);
        }
        if (items.size() > 1) {
            PicSet set;
            for (const int64_t index : items) {
                set.insert(m_source[size_t(index)]);
            }
            main.multiSelectionReplaceAll(set);
        }
    }
    void setMarkers(const std::array<std::optional<int64_t>, 5>& markers) override {
        for (size_t i = 0; i < markers.size(); ++i) {
            if (markers[i]) {
                m_source[size_t(*markers[i])]->setMarker(int64_t(i) + 1);
            }
        }
    }
    void setTrayBookmarkAndChanges(const QVariant& data) override {
        m_hub.appStateTray().controller().setNewExpertBookmarkFromData(data);
    }

private:
    AppController& m_hub;
    std::vector<MySinglePic*> m_source;
};

} // namespace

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
    // The main timeline's selection and the jump markers, by the items' positions in the state's order.
    const std::vector<MySinglePic*> source = fullSourceOf(m_hub);
    QHash<const MySinglePic*, qint64> positions;
    for (size_t i = 0; i < source.size(); ++i) {
        positions.insert(source[i], qint64(i));
    }
    const MyTimeline& main = m_hub.timelinesController().theTimelineView_1();
    if (const auto it = positions.constFind(main.picSelection()); it != positions.constEnd()) {
        data.insert(QStringLiteral("picSelectionCurrentIndex"), QVariant::fromValue<qint64>(*it));
    }
    platform::IndexSet selected;
    for (const MySinglePic* pic : main.multiSelectionNEW()) {
        if (const auto it = positions.constFind(pic); it != positions.constEnd()) {
            selected.insert(uint64_t(*it));
        }
    }
    if (!selected.isEmpty()) {
        data.insert(QStringLiteral("selectedThumbsIndexSet"), QVariant::fromValue(selected));
    }
    QVariantList markers(5);
    for (size_t i = 0; i < source.size(); ++i) {
        const int64_t marker = source[i]->marker();
        if (marker >= 1 && marker <= 5) {
            markers[marker - 1] = QVariant::fromValue<qint64>(qint64(i));
        }
    }
    data.insert(QStringLiteral("markedPhotosToSave"), markers);
    if (AppStateTray* tray = m_hub.stateTray()) {
        if (const QVariant loaded = tray->controller().bookmarkAndChangesData(); loaded.isValid()) {
            data.insert(QStringLiteral("trayExpertBookmarkAndChanges"), loaded);
        }
    }
    return data;
}

void ShellStateViews::applyInterfaceData(const QVariantMap& data) {
    ShellRestoredInterface views(m_hub, fullSourceOf(m_hub));
    StateInterfaceRestore::Context context;
    context.itemCount = int64_t(fullSourceOf(m_hub).size());
    context.fromTray = m_hub.stateTray() && m_hub.stateTray()->controller().isStateChangingInProgress();
    StateInterfaceRestore::apply(data, context, views);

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
