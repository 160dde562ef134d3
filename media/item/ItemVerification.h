#pragma once

#include "media/item/FileState.h"
#include "platform/Date.h"
#include "platform/FileTimes.h"
#include "platform/PositionedReader.h"

#include <QtCore/QSet>
#include <QtCore/QString>

#include <atomic>
#include <optional>

class MySinglePic;

// Proves that a media item's file is still exactly as it was read, before anything is written at a recorded offset:
// existence, sidecars, size and file-system dates, the XMP date records and every recorded field's bytes. Answers a
// FileState value (0 to 5). Also the combined state of a group and the pre-save keys and texts for it. Runs on any
// thread, never while the same item is being saved. Part of a media item, which owns it and which it reads.
class ItemVerification {
public:
    explicit ItemVerification(MySinglePic& pic) : m_pic(pic) {}
    ItemVerification(const ItemVerification&) = delete;
    ItemVerification& operator=(const ItemVerification&) = delete;

    // Verifies the item's file and answers the state without storing it; stamps lastCheckedAt. Answers the
    // stored state unread while lastCheckedAt is not earlier than the folder's lastLocalChange (or the folder
    // has none yet); a stored kOutdated stays kOutdated.
    FileState updatedUnchangedFileState();
    // Stores the fresh state of the item and of its dependent, and answers bundleUnchangedState().
    FileState updatedBundleUnchangedState();
    // The stored states of the item and its dependent combined: both 0 gives 0, both missing 1, both outdated
    // or one outdated and one unchanged 5, anything else kContentChanged.
    [[nodiscard]] FileState bundleUnchangedState() const;
    // The tests on a file already open (the save calls it on the handle it will write through): a missing
    // sidecar and changed recorded bytes give kContentChanged, changed size or file dates
    // kSizeOrFileDatesChanged, else kUnchanged.
    // A handle found unchanged is marked with the record it was compared with (PositionedReader::setCheckMark).
    [[nodiscard]] FileState fileUnchangedStateAtHandle(const platform::PositionedReader& file) const;
    // Whether a check found `file`'s open unchanged against the record as it is now, with nothing written through the
    // open since: the writes that take a checked open need not compare the same bytes with the same record again.
    [[nodiscard]] bool isFoundUnchangedAt(const platform::PositionedReader& file) const;
    // The bytes of the file its recorded fields lie in, from the first to the end of the last: what the verification
    // compares and the save writes, so all either reads of the file when it opens it. Empty without recorded fields.
    [[nodiscard]] platform::PositionedReader::Span recordedFieldsSpan() const;
    // Same size, and file-system dates strictly less than 1 s apart (a date unknown on either side is not
    // compared); dates before 1970 clamped to the epoch by the volume count as unchanged. False for none.
    [[nodiscard]] bool areTheFileAttributesUnchanged(const std::optional<platform::FileTimes>& current) const;
    [[nodiscard]] bool areXmpInfosUnchangedAtHandle(const platform::PositionedReader& file) const;
    // The recorded date, offset-time, GPS and movie fields of the item's spType.
    [[nodiscard]] bool areRecordedFieldsUnchangedAtHandle(const platform::PositionedReader& file) const;
    // The pre-save error key of the stored state ("error_05_notFound" ... "error_11_oldVersion_group"); empty
    // for a clean item.
    [[nodiscard]] QSet<QString> checkFileUnchangedStateForSaveRenameErrors() const;
    // The text for the pre-save alert and the media information; null for state 0.
    [[nodiscard]] QString bundleUnchangedStateDescription() const;
    // "File name : <target name>" for the rename sheet.
    [[nodiscard]] QString renameErrorDescription() const;
    [[nodiscard]] bool isFileUnmoved() const;

    // The stored state (a FileState value) and when the file was last verified.
    [[nodiscard]] FileState fileUnchangedState() const { return m_fileUnchangedState.load(std::memory_order_relaxed); }
    void setFileUnchangedState(FileState value) { m_fileUnchangedState.store(value, std::memory_order_relaxed); }
    [[nodiscard]] platform::OptionalDate lastCheckedAt() const { return m_lastCheckedAt.load(); }
    void setLastCheckedAt(platform::OptionalDate value) { m_lastCheckedAt.store(value); }

private:
    MySinglePic& m_pic;
    std::atomic<FileState> m_fileUnchangedState{FileState::Unchanged};
    platform::AtomicDate m_lastCheckedAt;
};
