#pragma once

#include "lists/ListColumns.h"

#include <optional>
#include <vector>

struct ListRowRecord;

// The selection list's order: the first sort descriptor of the table becomes a chain of keys with fixed secondary
// keys and the row's natural position ("idx") as the last tie-break.
namespace list_sorting {

enum class Field : uint8_t {
    Idx,
    Alert,
    Dot,
    Thumb,
    Name,
    Folder,
    Rating,
    OldSort,
    NewSort,
    DataSourceSort,
    Location,
    Model,
    Make,
    LensModel,
    LensMake,
    FNumber,
    Iso,
    FocalLength,
    ExposureBias,
    DigiZoom,
    ExposureTime,
    FileSize,
    MediaSize,
    Duration,
    MediaType,
    MediaTypeString,
};

struct Step {
    Field field;
    bool ascending = true;
    // Compares whether the rows have a value for the field (rows with one count as larger).
    bool presence = false;
    bool operator==(const Step&) const = default;
};

// The chain of keys that the first descriptor stands for; "idx" ascending without a descriptor.
[[nodiscard]] std::vector<Step> effectiveSteps(const std::optional<ListSortDescriptor>& first);

// Sorts the rows by the chain (missing values before present ones in an ascending key, after them in a descending
// one; names and camera texts in the file browser's order).
void sortRows(std::vector<ListRowRecord*>& rows, const std::vector<Step>& steps);

// The order differs from the natural one: sorted by anything but ascending index.
[[nodiscard]] bool needsSpecialOrder(const std::optional<ListSortDescriptor>& first);

}   // namespace list_sorting
