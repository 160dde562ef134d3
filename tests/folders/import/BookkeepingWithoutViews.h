#pragma once

#include "folders/import/ImportBookkeeping.h"
#include "folders/import/ImportWithoutViews.h"

namespace import_testing {

// The bookkeeping where no views exist: an import's end reaches no window, timeline, shelf or alert.
using BookkeepingWithoutViews = ImportWithoutViews<ImportBookkeeping>;

}   // namespace import_testing
