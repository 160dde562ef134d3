#pragma once

// The codec moved to codecs/; sources written before the move still find it here.
#include "codecs/ThumbImageCodec.h"
