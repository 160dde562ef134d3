#pragma once

#include "saving/RenameTemplate.h"

namespace saving_testing {

// The template part of the token with this number.
inline RenameTemplate::Part token(int number) { return {false, RenameTemplate::tokenIdentifier(number)}; }

}   // namespace saving_testing
