#pragma once

#include "shell/window/HubModeQueries.h"

class AppFullScreenPreview;
class MainWindow;
class MainWindowController;
class MapPlaceController;
class SelectionListPlace;

// Which views the window shows now: the preview state the mode queries read (the grid area, the split, the
// full-screen preview's modes), the list with the keyboard, the map in the window or in its own, and the map opened
// for a user's request or for an import. Main thread.
class ShownViews {
public:
    class Host {
    public:
        [[nodiscard]] virtual MainWindow* mainWindow() const = 0;
        [[nodiscard]] virtual MainWindowController* mainWindowController() const = 0;
        [[nodiscard]] virtual AppFullScreenPreview* existingFullScreenPreview() const = 0;
        [[nodiscard]] virtual MapPlaceController* mapPlace() const = 0;
        [[nodiscard]] virtual SelectionListPlace* selectionListPlace() const = 0;

    protected:
        ~Host() = default;
    };

    explicit ShownViews(Host& host) : m_host(host) {}

    // Until the grid and the full-screen preview exist, the grid area's places stand for the grid.
    [[nodiscard]] HubModeQueries::PreviewState previewState() const;
    // The selection list shows and has the keyboard focus.
    [[nodiscard]] bool isListActive() const;
    // The map is open in the main window (not in its own window); shown in either.
    [[nodiscard]] bool isMapVisible() const;
    [[nodiscard]] bool isMapShown() const;
    // The map in the main window unless it shows there; in its own window that window comes forward.
    void openMap();
    // An import or a new track shows the map, unless it shows already (in its own window too): beside the list when
    // the list shows alone, by itself while the full-screen preview is up, else beside the grid.
    void openMapForImport();

private:
    Host& m_host;
};
