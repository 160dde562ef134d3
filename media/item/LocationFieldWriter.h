#pragma once

#include "platform/Bytes.h"
#include "platform/PositionedReader.h"

#include <cstdint>
#include <functional>

// Writes bytes at an absolute offset of the open file; true when every byte was written. The save steps write
// through PositionedWriter::writeAt unless they are given another writer (a failing one in tests).
using LocationFieldWriter =
    std::function<bool(const platform::PositionedWriter& file, uint64_t offset, platform::ByteView bytes)>;
