// horavane-inspect-modes: every mode of horavane-inspect but the readers alone, which horavane-inspect runs itself
// (it links only the readers). horavane-inspect starts this program in its own place, with the same arguments, for
// anything else; the modes below are described as horavane-inspect takes them.
//
// horavane-inspect [--readers-only] FILE...: prints what horaVane's own readers find in each file, and the media
// item the import makes of it with the verification that follows, one JSON object per line, so that their
// answers can be compared with other tools and timed. Local times are read in the system zone (TZ).
// --readers-only leaves out the item (the readers' speed alone). Exit status 1 when a file could not be
// opened, 2 without files.
//
// horavane-inspect --shift SECONDS --save FILE...: CHANGES THE FILES. Each file is taken into an item as the import
// takes it, given an own shift of SECONDS, and saved in place by the application's own save with the registered
// default settings (one save run over all files); each line holds the item after the save and the error ids the
// save reported ("saveErrors"). Exit status 1 when a file could not be read or saved, 2 for
// wrong arguments (--shift without --save, or --save without --shift, among them).
//
// horavane-inspect --folder DIR...: imports each folder as the application does (its own thread, classification,
// dates, RAW+JPEG and Live Photo groups, sidecars) with the registered default settings, and prints one line per
// item, each group's dependent after its master with the links between the two ("dependent", "master", "group"),
// then a line with the folder's unattached sidecars when there are any. Exit status 1 when a folder could not be
// read, 2 for wrong arguments.
//
// horavane-inspect --source DIR...: imports the folders together, in the order given, and prints the shown source
// the application's timelines would browse: one line per item in its order (date, then name in the file browser's
// order, then folder order) with its position, name, folder and sort date. Exit status 1 when a folder could not be
// read, 2 for wrong arguments.
//
// horavane-inspect --state PACKAGE...: prints a saved working state's folders and items as a restore reads them: a
// state package, a support folder with the quit-time files, or a folders file. One line per folder, then one per
// item (each group's dependent after its master). Exit status 1 when a state could not be read or a folder of it was
// left out, 2 for wrong arguments.
//
// horavane-inspect --rename TEMPLATE FILE...: RENAMES THE FILES. The files are taken in and grouped as the import does
// (RAW+JPEG, Live Photos, sidecars) and renamed by one run of the application's rename with the registered default
// settings; TEMPLATE is "{n}" for token n and "{n:k}" with option k, other text literal ("{1}{2:1}{3}_{7:3}"), or a
// number 1 to 5 for a default template. One line per file: {"path", "newPath", "errors"}. Exit status 1 when a file
// could not be taken in or renamed, 2 for wrong arguments.
//
// horavane-inspect --gpx TRACK FILE...: reads the GPX track and takes the files in as the application does (registered
// default settings, the computer's zone as the folder's zone), links the track to the files' folders and places each
// file by its capture time through the tracks list's own code (a file with a location of its own linked replacing it).
// One line per file: {"path", "latitude", "longitude"} (null where the track does not place it). Nothing is written.
// Exit status 1 when the track or a file could not be read, 2 for wrong arguments.
//
// Options come first: the first argument that is not an option, and everything after it, names files, folders or
// states, and "--" ends the options (so that a file named "--save" among the names of `horavane-inspect *` is a file,
// never an option). A mode that changes files runs only when asked for in full: --save with its --shift.

#include "tools/FolderInspector.h"
#include "tools/InspectJson.h"
#include "tools/MediaInspector.h"
#include "tools/RenameInspector.h"
#include "tools/SourceInspector.h"
#include "tools/StateInspector.h"
#include "tools/TrackInspector.h"

#include "folders/SingleItemSaveRun.h"
#include "platform/MainThread.h"
#include "platform/TimeZone.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>

namespace {

constexpr const char* kUsage =
    "usage: horavane-inspect [--readers-only] FILE...\n"
    "       horavane-inspect --shift SECONDS --save FILE...\n"
    "       horavane-inspect --rename TEMPLATE FILE...\n"
    "       horavane-inspect --folder DIR...\n"
    "       horavane-inspect --source DIR...\n"
    "       horavane-inspect --state PACKAGE...\n"
    "       horavane-inspect --gpx TRACK FILE...\n"
    "Options come before the first name; \"--\" ends them.\n";

int usage(const char* problem = nullptr) {
    if (problem) {
        std::fprintf(stderr, "horavane-inspect: %s\n", problem);
    }
    std::fputs(kUsage, stderr);
    return 2;
}

void printLine(const QVariantMap& report) {
    const QByteArray line = InspectJson::fromMap(report);
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stdout);
    std::fputc('\n', stdout);
}

}   // namespace

int main(int argc, char** argv) {
    // Line after line goes out: to a file or a pipe in large blocks, not in the default 4 KiB ones.
    if (!isatty(STDOUT_FILENO)) {
        static char outputBuffer[64 * 1024];
        std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
    }
    bool readersOnly = false;
    bool save = false;
    bool folders = false;
    bool source = false;
    bool states = false;
    std::optional<QString> renameTemplate;
    std::optional<QString> track;
    std::optional<double> shift;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        }
        if (std::strcmp(argv[first], "--readers-only") == 0) {
            readersOnly = true;
        } else if (std::strcmp(argv[first], "--folder") == 0) {
            folders = true;
        } else if (std::strcmp(argv[first], "--source") == 0) {
            source = true;
        } else if (std::strcmp(argv[first], "--state") == 0) {
            states = true;
        } else if (std::strcmp(argv[first], "--save") == 0) {
            save = true;
        } else if (std::strcmp(argv[first], "--gpx") == 0 && first + 1 < argc) {
            track = QString::fromLocal8Bit(argv[++first]);
        } else if (std::strcmp(argv[first], "--rename") == 0 && first + 1 < argc) {
            renameTemplate = QString::fromLocal8Bit(argv[++first]);
        } else if (std::strcmp(argv[first], "--shift") == 0 && first + 1 < argc) {
            bool isNumber = false;
            shift = QString::fromLocal8Bit(argv[++first]).toDouble(&isNumber);
            if (!isNumber) {
                return usage("--shift takes a number of seconds");
            }
        } else {
            return usage();
        }
    }
    if (shift && !save) {
        return usage("--shift changes the files, so it runs only together with --save");
    }
    if (save && !shift) {
        return usage("--save changes the files, so it runs only with the --shift it writes");
    }
    if (save && readersOnly) {
        return usage("--save and --readers-only exclude each other");
    }
    if (renameTemplate && (save || readersOnly)) {
        return usage("--rename runs on its own");
    }
    if (folders && (save || readersOnly || renameTemplate)) {
        return usage("--folder runs on its own");
    }
    if (source && (folders || save || readersOnly || renameTemplate)) {
        return usage("--source runs on its own");
    }
    if (states && (source || folders || save || readersOnly || renameTemplate)) {
        return usage("--state runs on its own");
    }
    if (track && (states || source || folders || save || readersOnly || renameTemplate)) {
        return usage("--gpx runs on its own");
    }
    if (argc <= first) {
        return usage();
    }
    // As at the application's start: every date is an absolute instant, local times name their zone.
    platform::TimeZone::setProcessDefaultToGMT();
    bool anyFailedTrack = false;
    // The application hub with the registered settings, for every mode but the readers alone, which read no setting
    // (registering the whole table is a start-up cost of its own).
    if (track) {
        QCoreApplication app(argc, argv);
        platform::markMainThread();
        TrackInspector tracks;
        if (!tracks.readTracks(*track)) {
            std::fprintf(stderr, "horavane-inspect: the track %s cannot be read\n", qPrintable(*track));
            anyFailedTrack = true;
        }
        QStringList paths;
        for (int i = first; i < argc; ++i) {
            paths.append(QString::fromLocal8Bit(argv[i]));
        }
        for (const QVariantMap& report : tracks.place(paths)) {
            anyFailedTrack = anyFailedTrack || MediaInspector::isError(report);
            printLine(report);
        }
        const int status = std::fflush(stdout) == 0 && !anyFailedTrack ? 0 : 1;
        std::_Exit(status);
    }
    std::optional<MediaInspector> inspector;
    if (!readersOnly) {
        inspector.emplace();
    }
    bool anyFailed = false;
    if (source) {
        QCoreApplication app(argc, argv);
        platform::markMainThread();
        QStringList paths;
        for (int i = first; i < argc; ++i) {
            paths.append(QString::fromLocal8Bit(argv[i]));
        }
        for (const QVariantMap& report : SourceInspector::shownSource(paths)) {
            anyFailed = anyFailed || MediaInspector::isError(report);
            printLine(report);
        }
    } else if (states) {
        QCoreApplication app(argc, argv);
        platform::markMainThread();
        for (int i = first; i < argc; ++i) {
            for (const QVariantMap& report : StateInspector::inspect(QString::fromLocal8Bit(argv[i]))) {
                anyFailed = anyFailed || report.contains(QStringLiteral("error"));
                printLine(report);
            }
        }
    } else if (folders) {
        // The import's thread hands its results to the main thread's event loop.
        QCoreApplication app(argc, argv);
        platform::markMainThread();
        for (int i = first; i < argc; ++i) {
            for (const QVariantMap& report : FolderInspector::importFolder(QString::fromLocal8Bit(argv[i]))) {
                anyFailed = anyFailed || MediaInspector::isError(report);
                printLine(report);
            }
        }
    } else if (renameTemplate) {
        const std::optional<RenameTemplate> parsed = RenameTemplate::fromSpelling(*renameTemplate);
        if (!parsed) {
            return usage("the template is not spelled as {n}, {n:k} and text, nor a default template 1 to 5");
        }
        QStringList paths;
        for (int i = first; i < argc; ++i) {
            paths.append(QString::fromLocal8Bit(argv[i]));
        }
        for (const QVariantMap& report : RenameInspector::rename(*parsed, paths)) {
            anyFailed = anyFailed || RenameInspector::hasError(report);
            printLine(report);
        }
    } else if (save) {
        SingleItemSaveRun run(inspector->appHub(), inspector->userDefaults());
        for (const platform::InPlaceUndoJournal::RolledBack& file : run.rolledBack()) {
            std::fprintf(stderr, "horavane-inspect: %s %s after a save that was interrupted\n", qPrintable(file.path),
                         file.restored ? "put back as it was" : "changed since: not put back");
        }
        // In batches: the items of a batch are taken in, told to the undo journal with one flush, then saved.
        constexpr int kBatch = 512;
        for (int i = first; i < argc; i += kBatch) {
            QStringList paths;
            for (int j = i; j < std::min(argc, i + kBatch); ++j) {
                paths.append(QString::fromLocal8Bit(argv[j]));
            }
            for (const QVariantMap& report : inspector->saveWithShift(paths, shift.value_or(0.0), run)) {
                anyFailed = anyFailed || MediaInspector::isError(report) ||
                            !report.value(QStringLiteral("saveErrors")).toList().isEmpty();
                printLine(report);
            }
        }
        anyFailed = !run.finish() || anyFailed;   // what was written is on disk before the exit status says so
    } else {
        for (int i = first; i < argc; ++i) {
            const QString path = QString::fromLocal8Bit(argv[i]);
            const QVariantMap report = readersOnly ? MediaInspector::inspect(path) : inspector->inspectWithItem(path);
            anyFailed = anyFailed || MediaInspector::isError(report);
            printLine(report);
        }
    }
    const int status = std::fflush(stdout) == 0 && !anyFailed ? 0 : 1;
    // Everything is written and on disk: the process ends here, without taking apart the items and caches it built
    // (a tenth of a run over many files went into freeing them).
    std::_Exit(status);
}
