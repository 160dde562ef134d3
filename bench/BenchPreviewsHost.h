#pragma once

#include "tests/previews/PreviewsHostDouble.h"

// The previews bar's host of the benches: the tests' host of an application without views (a window of its own at
// one pixel per point, no list, map, grid or live move); each bench gives the source and selection it measures.
using BenchPreviewsHostBase = PreviewsHostDouble;
