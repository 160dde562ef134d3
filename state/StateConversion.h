#pragma once

#include <QtCore/QVariantMap>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class MySingleFolder;

// States saved before version 5 hold items whose format codes, movie metadata, grouping hints and read dates
// predate the current item model. Once such a state is restored, every item of every folder whose metadata is not
// ignored is read again from its file and then converts its own stored values (MySinglePic::convertPre5stateInfos).
// Runs on a worker thread while the interface is blocked; progress goes out through the callbacks (which must not
// wait for the main thread while the main thread waits for this thread).
class StateConversion {
public:
    // The additional data's "stateVersion" from which a state is current (903 is written today).
    static constexpr int64_t kFirstCurrentStateVersion = 500;

    // A state needs the conversion when its additional data has no "stateVersion" or one below 500; a state
    // restored without additional data does not.
    [[nodiscard]] static bool needsConversion(const std::optional<QVariantMap>& additionalData);
    // The folders to convert, in order: slideshow folders (metadata ignored) are left alone.
    [[nodiscard]] static std::vector<MySingleFolder*> foldersToConvert(const std::vector<MySingleFolder*>& folders);
    // How often the progress moves within a folder of `count` items: every item below 10 items, else every
    // count / 10 items but at least every 25th (and always at the last).
    [[nodiscard]] static int64_t progressStep(int64_t count);

    struct Progress {
        std::function<void(int64_t folderIndex, int64_t folderCount)> folderStarted;
        std::function<void(int64_t itemNumber)> itemsDone;   // the number of items of the folder converted so far
    };
    // Converts the folders one after another; the flag stops it between folders.
    static void convertFolders(const std::vector<MySingleFolder*>& folders, const Progress& progress,
                               const std::atomic<bool>* cancelled = nullptr);
    // One folder: a folder whose movie import options were set has its movie-header zone correction flag
    // inverted; with the folder reachable each item's format code and values are read again from its file
    // (movies: their metadata, and a movie dated from its header or metadata date may form a group; stills: their
    // type when unknown, their dates and image values, and a RAW may form a group); then every item converts its
    // stored values; the folder recounts its dates. For folders that are not open yet (a restore hands them over
    // afterwards): nothing here waits for the main thread.
    static void convertFolder(MySingleFolder& folder, const std::function<void(int64_t)>& itemsDone = {});
};
