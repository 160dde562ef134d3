#pragma once

#include "platform/Date.h"
#include "platform/TimeZone.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <sys/types.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

class MySinglePic;

namespace platform {
class DateFormatter;
}

// The driver of the external ExifTool program, which adds what the in-place writer cannot: missing EXIF
// date-time tags, full-length XMP dates, new GPS tags, XMP sidecars and track altitudes. One `exiftool` child
// (found on PATH) serves a whole save run in its "-stay_open" mode, started by the first command that needs it;
// each command is appended to the run's own argument file, ended by a numbered "-execute<N>", and waited for on
// the calling thread until a whole output line "{ready<N>}" arrives or the command's time runs out. Failures are
// collected per error type for the run.
//
// The argument file lies in the runtime folder (platform::runtimeFolderPath()) under a name that carries the
// process that made it. The child ends with the thread that started it (an interrupt on its parent's death, so
// that ExifTool removes its temporary file), and sweepLeftovers() removes what a process that died left behind.
//
// Commands run on one thread at a time (the save run's thread), strictly one after the other. The collected
// errors may be read from another thread after the run.
class XtController {
public:
    // Types under which a failed command's error line is collected ("xTError_ID_<number>" titles).
    enum class ErrorType : int64_t {
        None = 0,   // no command ran yet
        GpsAdded = 1,   // LocationType::AddGps
        SidecarOfAddedLocation = 2,
        Location = 3,   // the other location types, sidecars, altitude
        ForeignSidecar = 5,   // an "xmp" file that is not the item's sidecar
        DateTags = 6,
        ShortXmpDates = 7,
    };
    // Location types of updateLocationType().
    enum class LocationType : int64_t {
        AddGps = 1,   // a still image without GPS tags
        UpdateExif = 2,   // existing EXIF GPS only
        UpdateXmp = 3,   // existing XMP GPS only
        UpdateExisting = 4,   // whichever EXIF and XMP GPS tags exist
        XmpAccuracy = 5,   // separate accuracy run after UpdateXmp
        ExifAccuracy = 6,   // separate accuracy run after UpdateExif
    };
    // The separate accuracy command that may follow a location command, none after the others.
    [[nodiscard]] static constexpr std::optional<LocationType> separateAccuracyAfter(LocationType type) {
        switch (type) {
        case LocationType::UpdateExif:
            return LocationType::ExifAccuracy;
        case LocationType::UpdateXmp:
            return LocationType::XmpAccuracy;
        default:
            return std::nullopt;
        }
    }
    // Collected errors: error type to its entries in the order first met, without duplicates.
    using ErrorCollector = std::map<ErrorType, QStringList>;

    // ExifTool gets this long for one command; then it is ended and the command counts as failed.
    static constexpr std::chrono::milliseconds kCommandTimeout{30000};

    XtController() = default;
    ~XtController();   // cleanup()
    XtController(const XtController&) = delete;
    XtController& operator=(const XtController&) = delete;

    // --- Process.

    // Creates a fresh argument file (exclusively, mode 0600, in the runtime folder) and starts
    // `exiftool -stay_open true -@ <file>`. On failure the reason is the current command's error.
    bool startTool();
    // Asks the child to stop ("-stay_open", "false"), terminates it if it lingers and forgets it.
    void endTool();
    // endTool(), then removes the argument file; called once at the end of every save run.
    void cleanup();

    // --- Commands. Each sets the error type, appends its arguments, waits for the answer and leaves the
    // outcome in error() and didChangeOnLastAction().

    // The missing EXIF date-time tags of tagAddType with their offset times, in the item's target zone.
    void completeFullExifDateTagsFor(MySinglePic& pic);
    // The item's prepared full stamps (tempCache "supportStamps") over its short XMP dates.
    void extendShortXmpDateTagsFor(MySinglePic& pic);
    // GPS tags of the position of `source` (the item itself when none) written into the item's file.
    void updateLocationType(LocationType type, MySinglePic& pic, const MySinglePic* source);
    // Altitude and positioning error of the item's track point.
    void extendExifLocationFor(MySinglePic& pic);
    // The position of `source` (the item when none) in the item's XMP sidecar, which is created when missing;
    // an unrelated file at the new sidecar's path is collected under ErrorType::ForeignSidecar and left alone.
    void updateXmpLocationInSidecarFor(MySinglePic& pic, const MySinglePic* source);

    // --- Outcome of the last command.

    // The command's first "Error" line (or the driver's own error text; also when a command that must write answered
    // without writing and without an error line); empty when none.
    [[nodiscard]] QString error() const { return m_error; }
    // ExifTool reported "1 image files updated" or "1 image files created" as a whole summary line.
    [[nodiscard]] bool didChangeOnLastAction() const { return m_didChangeOnLastAction; }
    // The last location command of type UpdateExif or UpdateXmp wants its separate accuracy command next.
    [[nodiscard]] bool needsSeparateHaccRun() const { return m_needsSeparateHaccRun; }
    void setNeedsSeparateHaccRun(bool needs) { m_needsSeparateHaccRun = needs; }
    [[nodiscard]] ErrorType currentErrorType() const { return m_currentErrorType; }

    // Removes the argument files of processes that no longer run (and of earlier versions, which kept them in the
    // support folder or the temporary folder), and interrupts an ExifTool still reading one whose process is gone.
    // Answers how many files were removed. Called at the application's start.
    static int sweepLeftovers();

    // --- Collected errors.

    void addError(const QString& text, ErrorType type);
    [[nodiscard]] int64_t errorCollectorCount() const;
    // For each type with entries, ascending: its localized title, a blank line, then one "\t<entry>" line each.
    [[nodiscard]] QString errorsSummaryString() const;
    [[nodiscard]] ErrorCollector errorCollector() const;
    // The run's error alert clears the collection with an empty one.
    void setErrorCollector(ErrorCollector collector);

    // --- Dates.

    // "yyyy:MM:dd HH:mm:ssxxx" in en_US_POSIX with the Gregorian calendar; shared and thread-safe.
    static const platform::DateFormatter& exifDateFormatter();
    // The date part and the offset ("2021:05:03 14:22:10", "+02:00") of a date formatted in the zone; none
    // unless the formatted text has exactly 25 characters.
    static std::optional<std::array<QString, 2>> stringsForDate(platform::Date date,
                                                                const platform::DateFormatter& formatter,
                                                                const platform::TimeZone& zone);

    // --- For tests.

    // The current argument file; empty before the first start and after cleanup().
    [[nodiscard]] QString argsPath() const { return m_argsPath; }
    // The running child's process id; 0 while there is none.
    [[nodiscard]] pid_t processId() const { return m_pid; }
    void setCommandTimeout(std::chrono::milliseconds timeout) { m_commandTimeout = timeout; }

private:
    // Clears the outcome of the previous command and makes the item the current one.
    void preAction(MySinglePic* pic);
    // Appends one command (tag arguments, the common ending, "-execute<N>") and waits for its answer; a child
    // that died since the last command is replaced first.
    void runCommand(const QStringList& tagArguments, const QString& path, bool fast);
    bool addArgs(const QStringList& arguments);
    // Reads the child's output until "{ready<N>}", the child's end or the timeout.
    void postAction();
    void handleTimeOut();
    void takeOutputLines();
    void finishCommand();
    // The current command failed for a reason of the driver's own: the text is its error and is collected.
    void failCommand(const QString& text);
    bool createArgsFile();
    void removeArgsFile();
    // endTool() without forgetting the current item: the child and its output pipe go.
    void stopChild();
    bool isToolRunning();
    void reapChild(std::chrono::milliseconds grace);

    // Process and argument file.
    pid_t m_pid = 0;
    int m_outputFd = -1;   // reading end of the child's standard output and standard error
    int m_argsFd = -1;   // the argument file, open for appending
    QString m_argsPath;
    std::chrono::milliseconds m_commandTimeout = kCommandTimeout;

    // The current command.
    uint64_t m_commandNumber = 0;   // the N of "-execute<N>", counted over the driver's life
    MySinglePic* m_currentlyModifiedPic = nullptr;
    QString m_currentPath;
    ErrorType m_currentErrorType = ErrorType::None;
    bool m_commandDone = false;
    bool m_sawChangeLine = false;
    bool m_changeExpected = false;   // the command fails unless it writes (not so a location update other than AddGps)
    QByteArray m_pendingOutput;   // output after the last complete line

    // Outcome.
    QString m_error;
    bool m_didChangeOnLastAction = false;
    bool m_needsSeparateHaccRun = false;

    mutable std::mutex m_errorsMutex;
    ErrorCollector m_errorCollector;
};
