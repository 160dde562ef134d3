#pragma once

#include "datetime/UndoRestoration.h"

#include <QtCore/QStringList>

class LOTController;

// The tracks' side of an undo or redo: the steps of tracks mark in the tracks list's model that they ran and which
// tracks they touched; at the end the list shows its rows again, those tracks selected, and the marks are cleared.
class TracksUndoRestoring final : public UndoTracks {
public:
    class Host {
    public:
        // The tracks list's model; none before it is made.
        [[nodiscard]] virtual LOTController* lotController() const = 0;
        // The tracks list on screen shows its rows again; with keys, those tracks are selected.
        virtual void refreshTracksList() = 0;
        virtual void selectTracks(const QStringList& sortedKeys) = 0;
        // A change of tracks alone shows its result: the map in the main window, and the sidebar's tracks table.
        virtual void showMapForTracks() = 0;
        // Views that show locations redraw.
        virtual void refreshLocations() = 0;

    protected:
        ~Host() = default;
    };

    explicit TracksUndoRestoring(Host& host) : m_host(host) {}

    [[nodiscard]] bool isInUndoRedo() const override;
    void finishTracksUndoRedo() override;
    void clearUndoRedoRelevantTrackKeys() override;
    void openMapForUndoRedo() override { m_host.showMapForTracks(); }
    void addedNewLocations() override { m_host.refreshLocations(); }

private:
    Host& m_host;
};
