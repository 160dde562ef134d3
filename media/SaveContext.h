#pragma once

#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

class MySinglePic;
class XtController;
struct GPXPointInfos;

namespace platform {
class UserDefaults;
}

// What a media item's save works with, given by the run that saves: where the item's error ids go, the ExifTool
// driver, the settings, the findings of the pre-save check and the run's flag for items without date changes, and
// the track answers of a location save. A run binds its context to the thread it saves on for the lifetime of a
// SaveContext::Scope; the save asks SaveContext::current(item). Outside every scope the item's application hub answers
// (it is a context too).
class SaveContext {
public:
    using PreSaveErrors = QHash<QString, QSet<const MySinglePic*>>;

    SaveContext() = default;
    virtual ~SaveContext() = default;
    SaveContext(const SaveContext&) = delete;
    SaveContext& operator=(const SaveContext&) = delete;

    // The context bound to this thread, else the item's application hub.
    [[nodiscard]] static SaveContext& current(const MySinglePic& pic);

    // Binds a context to the calling thread until it ends; scopes nest.
    class Scope {
    public:
        explicit Scope(SaveContext& context);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        SaveContext* m_previous;
    };

    [[nodiscard]] virtual platform::UserDefaults& userDefaults() const = 0;
    [[nodiscard]] virtual XtController& xtController() const = 0;
    virtual void addErrorID(int64_t errorId, MySinglePic& pic) = 0;
    [[nodiscard]] virtual PreSaveErrors savingPreProcessErrors() const = 0;
    [[nodiscard]] virtual bool isSavingPhotosWithoutDateChangesEnabled() const = 0;
    // A location save's questions about tracks (the point placing the item, a track's time correction in seconds).
    [[nodiscard]] virtual std::optional<GPXPointInfos> infosForPic(const MySinglePic& pic) const = 0;
    [[nodiscard]] virtual double timeCorrectionForTrackKey(const QString& trackKey) const = 0;
    // The user's choice of where a RAW file's added location goes (only its XMP sidecar unless stored otherwise).
    [[nodiscard]] virtual bool addRawLocationsOnlyInSidecars() const;
};
