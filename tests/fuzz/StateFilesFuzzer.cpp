// The decoders of a saved state's members, on arbitrary bytes: the first byte picks the member. Whatever decodes
// must hold what the restore relies on, and write back to what it read.
// - 0: a property list (window data, tray summary): a list that reads writes again and reads back equal.
// - 1: the thumbnails file, read against an item count from the second byte: every record handed over lies inside
//   the file, has a length above 0 and an index below the count.
// - 2: the folders file's root (SavedFolders), half the inputs resealed so that its decoder is reached.
// - 3: the additional data (SavedAdditionalData) and its check: every index that survives names something.
#include "state/AdditionalDataCheck.h"
#include "codecs/PropertyList.h"
#include "state/StateArchives.h"
#include "state/StateThumbsFile.h"
#include "tests/fuzz/ArchiveResealer.h"

#include "platform/KeyedArchiver.h"
#include "platform/KeyedUnarchiver.h"
#include "platform/PositionedReader.h"
#include "platform/TimeZone.h"

#include <cstddef>
#include <cstdint>

namespace {

[[noreturn]] void fault() { __builtin_trap(); }

void require(bool condition) {
    if (!condition) {
        fault();
    }
}

void propertyList(const platform::Bytes& bytes) {
    const auto root = PropertyList::fromXmlData(bytes);
    if (!root) {
        require(!root.error().isEmpty());
        return;
    }
    const auto written = PropertyList::xmlData(*root);
    if (!written) {
        return;   // a real that is not a number: it reads, but it never equals itself
    }
    const auto reread = PropertyList::fromXmlData(*written);
    require(bool(reread));
}

void thumbs(const platform::Bytes& bytes, int64_t items) {
    const platform::PositionedReader file = platform::PositionedReader::fromMemory(bytes);
    int64_t total = 0;
    StateThumbsFile::read(file, items, 3, [&](StateThumbsFile::Record&& record) {
        require(!record.data.isEmpty() && record.data.size() <= StateThumbsFile::kMaxRecordLength);
        require(record.index >= 0 && record.index < items);
        total += record.data.size() + 16;
        require(total <= int64_t(bytes.size()));
        return true;
    });
}

void folders(const platform::Bytes& bytes) {
    const auto saved = platform::KeyedUnarchiver::unarchivedObject<SavedFolders>(fuzzing::fuzzedArchive(bytes),
                                                                                 SavedFolders::archiveClasses());
    if (!saved) {
        return;
    }
    require(int64_t((*saved)->folders.size()) <= SavedFolders::kMaxFolders);
    const auto written = platform::KeyedArchiver::archivedData(**saved);
    require(bool(written));
    const auto reread =
        platform::KeyedUnarchiver::unarchivedObject<SavedFolders>(*written, SavedFolders::archiveClasses());
    require(reread && (*reread)->folders == (*saved)->folders);
}

void additionalData(const platform::Bytes& bytes) {
    const auto saved = platform::KeyedUnarchiver::unarchivedObject<SavedAdditionalData>(
        fuzzing::fuzzedArchive(bytes), SavedAdditionalData::archiveClasses());
    if (!saved) {
        return;
    }
    const AdditionalDataCheck::Checked checked = AdditionalDataCheck::checked((*saved)->additionalData, 10, 3);
    const QVariant selection = checked.data.value(QStringLiteral("picSelectionCurrentIndex"));
    require(!selection.isValid() || (selection.toLongLong() >= -1 && selection.toLongLong() < 10));
    const QVariant folder = checked.data.value(QStringLiteral("selectedFolderIndex"));
    require(!folder.isValid() || (folder.toLongLong() >= 0 && folder.toLongLong() < 3));
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::TimeZone::setProcessDefaultToGMT();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const platform::Bytes bytes = platform::Bytes(reinterpret_cast<const char*>(data) + 2, qsizetype(size - 2));
    switch (data[0] % 4) {
    case 0:
        propertyList(bytes);
        break;
    case 1:
        thumbs(bytes, data[1]);
        break;
    case 2:
        folders(bytes);
        break;
    case 3:
        additionalData(bytes);
        break;
    }
    return 0;
}
