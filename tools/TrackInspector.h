#pragma once

#include "tools/MediaInspector.h"
#include "tracks/LOTController.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>

#include <memory>
#include <vector>

class MySinglePic;

// The GPS track side of a maintainer's run: reads a GPX file as the application's import does (validated, keyed),
// takes files in as MediaInspector does (registered settings, the computer's zone as the folder's zone), links the
// tracks to the files' folders and places each file by its capture time through the tracks list's own code
// (LOTController). A file with a location of its own is linked replacing it, as the items' link command does. While
// it lives it is the application hub, answering the save's track questions (elevation, correction) as the
// application does. Nothing is written unless a caller saves the items.
class TrackInspector {
public:
    TrackInspector();
    ~TrackInspector();
    TrackInspector(const TrackInspector&) = delete;
    TrackInspector& operator=(const TrackInspector&) = delete;

    // The tracks of the file; false when it cannot be read or its XML is broken.
    bool readTracks(const QString& gpxPath);
    [[nodiscard]] int64_t trackCount() const;
    // One report per file, in order: {"path", "latitude", "longitude"} (null where no track places it) or
    // {"path", "error"}.
    std::vector<QVariantMap> place(const QStringList& paths);
    // The items place() took in, in order (null for a file it could not take).
    [[nodiscard]] const std::vector<MySinglePic*>& pics() const { return m_pics; }
    [[nodiscard]] MediaInspector& inspector() { return *m_inspector; }
    [[nodiscard]] LOTController& tracks() { return *m_tracks; }

private:
    class Hub;
    std::unique_ptr<LOTController> m_tracks;
    std::unique_ptr<Hub> m_hub;
    std::unique_ptr<MediaInspector> m_inspector;
    std::vector<std::shared_ptr<MyGpxTrack>> m_read;
    std::vector<MySinglePic*> m_pics;
};
