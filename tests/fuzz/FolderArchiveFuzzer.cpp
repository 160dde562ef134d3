// Folder archives of arbitrary bytes, read as the state files read them; half of them with their checksums made
// whole first, so that the folder's and the items' decoders are reached. A folder that decodes must be whole:
// every group link goes both ways between its own items, a still and a dependent of its list's kind, every item
// points back at it, and every index it read named one of its items. It must also write again, and what it
// writes must read without any failure and write back to the same bytes (reading the first time may upgrade
// older records and items).
//
// Seeds: archives that tests/folders/MySingleFolderArchiveTest.cpp writes to the folder named by
// HORAVANE_FOLDER_ARCHIVE_SEEDS.
#include "folders/MySingleFolder.h"
#include "tests/media/MediaTestDoubles.h"
#include "media/item/MySinglePic.h"
#include "platform/KeyedArchiver.h"
#include "tests/fuzz/ArchiveResealer.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/TimeZone.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

using platform::ArchiveError;
using platform::KeyedArchiver;
using platform::KeyedUnarchiver;

namespace {

[[noreturn]] void fault() { __builtin_trap(); }

void require(bool condition) {
    if (!condition) {
        fault();
    }
}

bool contains(const std::vector<MySinglePic*>& pics, const MySinglePic* pic) {
    return std::find(pics.cbegin(), pics.cend(), pic) != pics.cend();
}

// The folder's items, groups, selection and zone maps hold together.
void checkWhole(MySingleFolder& folder) {
    const std::vector<MySinglePic*> pics = folder.sfPicDetails_fullArray();
    const std::vector<MySinglePic*> rawJpg = folder.bundleDependentsRawAndJPG();
    const std::vector<MySinglePic*> livePhotos = folder.bundleDependentsLivePhotos();
    require(folder.sfPics() == int64_t(pics.size()));
    for (const auto* list : {&pics, &rawJpg, &livePhotos}) {
        for (MySinglePic* pic : *list) {
            require(pic && pic->spSingleRealFolder() == &folder && folder.ownsPic(pic));
            require(!pic->archivedDependentPosition());
        }
    }
    for (MySinglePic* pic : pics) {
        require(!contains(rawJpg, pic) && !contains(livePhotos, pic));
        require(!pic->bundleMasterImage());
        if (MySinglePic* dependent = pic->bundleDependentImage()) {
            require(dependent->bundleMasterImage() == pic);
            require(contains(rawJpg, dependent) || contains(livePhotos, dependent));
            require(!dependent->bundleDependentImage());
        }
    }
    // Every listed dependent has its master (one left without becomes a single item) and is of its list's kind.
    for (const auto& [list, movies] : {std::pair{&rawJpg, false}, std::pair{&livePhotos, true}}) {
        for (MySinglePic* dependent : *list) {
            const MySinglePic* master = dependent->bundleMasterImage();
            require(master && contains(pics, master) && master->bundleDependentImage() == dependent);
            require(dependent->isMovie() == movies && !master->isMovie());
        }
    }
    if (const auto selection = folder.quickSelection()) {
        for (MySinglePic* pic : *selection) {
            require(contains(pics, pic));
        }
    }
    const ZoneProvider maps = folder.zoneMaps();
    for (const auto* map : {&maps.sourceTimeZones, &maps.targetTimeZones}) {
        if (!*map) {
            continue;
        }
        for (const QString& name : (*map)->zoneNames()) {
            for (const MySinglePic* pic : (*map)->picsWithZoneName(name)) {
                require(contains(pics, pic));
            }
        }
    }
    for (MySinglePic* pic : pics) {
        (void)folder.hasAnyTimeZoneChangeForPic(*pic);
        (void)pic->spPath();
        (void)pic->spXMPPath();
    }
}

std::shared_ptr<MySingleFolder> decodedFolder(const platform::Bytes& data, bool mustBeClean) {
    KeyedUnarchiver unarchiver(data, MySingleFolder::archiveClasses(media_testing::neutralHub()));
    std::shared_ptr<MySingleFolder> folder = unarchiver.decodeRootObject<MySingleFolder>();
    if (!folder && unarchiver.failures().empty()) {
        fault();   // no folder must come with a reason
    }
    if (mustBeClean && (!folder || !unarchiver.failures().empty())) {
        fault();
    }
    return folder;
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::TimeZone::setProcessDefaultToGMT();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes =
        fuzzing::fuzzedArchive(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    const std::shared_ptr<MySingleFolder> folder = decodedFolder(bytes, false);
    if (!folder) {
        return 0;
    }
    checkWhole(*folder);

    const auto written = KeyedArchiver::archivedData(*folder);
    if (!written) {
        fault();   // whatever was read can be written
    }
    const std::shared_ptr<MySingleFolder> reread = decodedFolder(*written, true);
    checkWhole(*reread);
    const auto rewritten = KeyedArchiver::archivedData(*reread);
    if (!rewritten || *rewritten != *written) {
        fault();   // to the same record
    }
    return 0;
}
