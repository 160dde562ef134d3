#pragma once

#include <QtCore/QVariantMap>

class MySinglePic;

// The interface side of a saved state, implemented by the shell and the views. Called on the main thread only.
class StateViews {
public:
    virtual ~StateViews() = default;

    // The additional data the views own (selection, scroll positions, search, filters, map, markers, full-screen
    // preview, tracks) for the popover type (0 none, 1 media information, 2 thumb date view). The state adds
    // "stateVersion" and the system zone's keys itself.
    [[nodiscard]] virtual QVariantMap interfaceData(int popoverType) = 0;
    // What is up over the selection as a state is saved: 0 nothing, 1 the media information, 2 the thumb date view.
    // With the application's own date field in the thumb date view, the field remembers its highlighted element.
    [[nodiscard]] virtual int popoverTypeAtSave() = 0;
    // A restore begins, before its folders are read: no filter stays on from before.
    virtual void restoreBegins() = 0;
    // A restored state's checked additional data, once its folders are open.
    virtual void applyInterfaceData(const QVariantMap& data) = 0;

    // The window data of a package: the main window's frame strings ("mainWindowFrame",
    // "mainWindowStringWithSavedFrame", "mainWindowScreenTopLeft") and the interface state ("UIState" or
    // "FSPState", "wasMapActive").
    [[nodiscard]] virtual QVariantMap windowData() = 0;
    // The frame and layout of a restored package, after the settings of its window data were applied.
    virtual void applyWindowData(const QVariantMap& data) = 0;

    // The item whose picture shows a package in the tray: the preview timeline's target or selected item, else the
    // first of its visible items of the selected folder, that has a picture (a thumbnail that is neither the
    // placeholder nor a blank of one colour); else the first item of its filtered source; else the same of the other
    // timeline. None: the first item of the state.
    [[nodiscard]] virtual MySinglePic* previewItem() = 0;
};
