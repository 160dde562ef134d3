#include "tools/TrackInspector.h"

#include "folders/MySingleFolder.h"
#include "media/item/ItemQueries.h"
#include "media/item/PicLocation.h"
#include "platform/RegularFile.h"
#include "tracks/MyGpxTrackParser.h"

#include <QtCore/QFileInfo>

#include <set>

// The registered settings of the inspector, and the track questions answered by the tracks list.
class TrackInspector::Hub : public RegisteredSettingsHub {
public:
    explicit Hub(LOTController& tracks) : m_tracks(tracks) {}

    void refreshPositionForPic(MySinglePic& pic) override { m_tracks.refreshPositionForPic(pic); }
    void removedTrackFromUsageSilent(const QString& key) override { m_tracks.removedTrackFromUsageSilent(key); }
    void removedTrackFromUsage(const QString& key) override { m_tracks.removedTrackFromUsage(key); }
    [[nodiscard]] double timeCorrectionForTrackKey(const QString& key) const override {
        return m_tracks.timeCorrectionForTrackKey(key);
    }
    [[nodiscard]] std::optional<GPXPointInfos> infosForPic(const MySinglePic& pic) const override {
        return m_tracks.infosForPic(pic);
    }

private:
    LOTController& m_tracks;
};

TrackInspector::TrackInspector()
    : m_tracks(std::make_unique<LOTController>(nullptr)), m_hub(std::make_unique<Hub>(*m_tracks)),
      m_inspector(std::make_unique<MediaInspector>(*m_hub)) {}

TrackInspector::~TrackInspector() = default;

bool TrackInspector::readTracks(const QString& gpxPath) {
    bool ok = true;
    MyGpxTrackParser::read(gpxPath, 0, [this, &ok, &gpxPath](bool success, int64_t, auto tracks) {
        ok = ok && success;
        for (const std::shared_ptr<MyGpxTrack>& track : tracks.value_or(MyGpxTrackParser::Tracks())) {
            track->validate();
            track->setFilePath(gpxPath);
            const QString key = m_tracks->simpleTimeKey();
            track->setKey(key);
            m_tracks->setTrack(track, key);
            m_read.push_back(track);
        }
    });
    return ok;
}

int64_t TrackInspector::trackCount() const { return int64_t(m_read.size()); }

std::vector<QVariantMap> TrackInspector::place(const QStringList& paths) {
    std::vector<QVariantMap> reports;
    m_pics.clear();
    std::vector<MySingleFolder*> folders;
    std::set<MySingleFolder*> seen;
    for (const QString& path : paths) {
        QVariantMap& report = reports.emplace_back();
        report.insert(QStringLiteral("path"), path);
        MySinglePic*& pic = m_pics.emplace_back(nullptr);
        if (const QString why = platform::describeUnreadableFile(path); !why.isEmpty()) {
            report.insert(QStringLiteral("error"), why);
            continue;
        }
        pic = m_inspector->takeIn(path);
        if (!pic) {
            report.insert(QStringLiteral("error"), QStringLiteral("not taken in as a medium"));
            continue;
        }
        auto* folder = singleFolderOf(mediaItem::spSingleRealFolder(*pic));
        if (folder && seen.insert(folder).second) {
            folders.push_back(folder);
        }
    }
    // The import links each track to the folder and places its media, the first track first.
    for (MySingleFolder* folder : folders) {
        for (const std::shared_ptr<MyGpxTrack>& track : m_read) {
            m_tracks->addLocations(track, *folder, track->key());
        }
    }
    std::vector<MySinglePic*> own;
    for (MySinglePic* pic : m_pics) {
        if (pic && mediaItem::isTrackLinkingPrevented(*pic)) {
            own.push_back(pic);
        }
    }
    m_tracks->updateStateLink(2, own, nullptr);
    for (size_t i = 0; i < m_pics.size(); ++i) {
        const MySinglePic* pic = m_pics[i];
        if (!pic) {
            continue;
        }
        const bool placed = !mediaItem::locAddedByTrackKey(*pic).isNull();
        const picLocation::Parts location = mediaItem::locationParts(*pic);
        reports[i].insert(QStringLiteral("latitude"), placed ? QVariant(*location.latitude) : QVariant());
        reports[i].insert(QStringLiteral("longitude"), placed ? QVariant(*location.longitude) : QVariant());
    }
    return reports;
}
