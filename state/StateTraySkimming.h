#pragma once

#include "platform/Bytes.h"
#include "platform/PositionedReader.h"

#include <QtCore/QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Skimming through a package's thumbnails while the pointer moves over its picture: the record offsets from
// "savedThumbsLocations" (every thumbnail, and the preferred subset) and one record of "savedThumbs" read per
// step, never the whole file. Every record is checked against the file before anything is read: its length must
// be above 0, at most StateThumbsFile::kMaxRecordLength and within the file.
class StateTraySkimming {
public:
    // The thumbnails of a package, or none when either member is missing, unreadable or not what it should be (a
    // regular file only: a FIFO in a member's place is never waited for).
    static std::optional<StateTraySkimming> open(const QString& packagePath);

    // The position of the thumbnail for a pointer at `fraction` (0 to 1) of the picture's width over `count`
    // thumbnails: ceil(count x fraction) - 1, kept within 0 and count - 1.
    [[nodiscard]] static qsizetype index(qsizetype count, double fraction);

    // The offset lists from the locations member: [all] or [all, subset]; a list of three or more entries is
    // [all, placeholder, excluded], whose subset is every offset of all that excluded does not name.
    [[nodiscard]] static std::optional<std::vector<std::vector<int64_t>>> locations(const QVariant& plist);

    [[nodiscard]] const std::vector<int64_t>& offsets(bool all) const;
    [[nodiscard]] int64_t version() const { return m_version; }
    // The image bytes of the thumbnail at the pointer's position (all thumbnails with Alt held, else the
    // subset); none when the record cannot be read or its file is from before version 4 (whose records are
    // archived objects, shown as no thumbnail).
    [[nodiscard]] std::optional<platform::Bytes> recordAt(bool all, double fraction) const;

private:
    std::optional<platform::PositionedReader> m_file;   // shared by copies, read at offsets only
    int64_t m_version = 0;
    std::vector<std::vector<int64_t>> m_lists;
};
