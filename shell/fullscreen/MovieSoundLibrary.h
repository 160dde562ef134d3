#pragma once

#include "fullscreen/movie/MovieSoundOutput.h"

#include <memory>

// Loads the movie sound library (and with it Qt Multimedia) the first time a movie plays with sound. It is looked
// for beside the program (../lib/horavane/, as installed) and in the build folder it was built in.
namespace MovieSoundLibrary {

// A new output, or none when the library cannot be loaded.
[[nodiscard]] std::unique_ptr<MovieSoundOutput> makeOutput();

}   // namespace MovieSoundLibrary
