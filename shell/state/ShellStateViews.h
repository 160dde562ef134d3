#pragma once

#include "state/StateViews.h"

class AppController;

// The shell's part of a saved state's interface data: the navigation in front ("stateAtQuitType", the navigation tag
// plus 100 with the full-screen preview in front, else plus 200 with the grid's full-screen mode in front, and
// "splitAtQuitType", the grid's split type), which popover was up and the selection list's settings
// ("selectionListPrefs"). Applying a restored state navigates there and gives the list its settings back.
class ShellStateViews : public StateViews {
public:
    explicit ShellStateViews(AppController& hub) : m_hub(hub) {}

    QVariantMap interfaceData(int popoverType) override;
    int popoverTypeAtSave() override;
    void applyInterfaceData(const QVariantMap& data) override;
    MySinglePic* previewItem() override;
    // Whether the map was in front ("wasMapActive"): kept with the window data, not applied on restoring.
    QVariantMap windowData() override;

private:
    // The navigation in front at the save, and the full-screen preview when it was.
    void restoreNavigation(const QVariantMap& data);

    AppController& m_hub;
};
