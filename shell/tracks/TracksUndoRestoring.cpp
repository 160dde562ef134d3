#include "shell/tracks/TracksUndoRestoring.h"

#include "tracks/LOTController.h"

bool TracksUndoRestoring::isInUndoRedo() const {
    const LOTController* lot = m_host.lotController();
    return lot && lot->isInUndoRedo();
}

void TracksUndoRestoring::finishTracksUndoRedo() {
    LOTController* lot = m_host.lotController();
    if (!lot) {
        return;
    }
    const QSet<QString> keys = lot->undoRedoRelevantTrackKeys();
    m_host.refreshTracksList();
    lot->setIsInUndoRedo(false);
    if (!keys.isEmpty()) {
        QStringList sorted(keys.cbegin(), keys.cend());
        sorted.sort();
        m_host.selectTracks(sorted);
    }
    lot->clearUndoRedoRelevantTrackKeys();
}

void TracksUndoRestoring::clearUndoRedoRelevantTrackKeys() {
    if (LOTController* lot = m_host.lotController()) {
        lot->clearUndoRedoRelevantTrackKeys();
    }
}
