// horavane-inspect: what horaVane's readers, import, save, rename, tracks and states make of files (the modes are
// described in horavane-inspect-modes.cpp). This program links no library but the C and C++ runtime: it runs
// --readers-only itself through the readers' module (horavane-inspect-readers.so, which links the readers and Qt Core
// alone), so that the readers' speed is timed in a process that starts as a small tool, and for every other mode
// starts horavane-inspect-modes, which links the whole application but its windows, in its own place with the same
// arguments, before it has loaded anything the other program loads again. Both are looked for beside this program.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kModesProgram = "horavane-inspect-modes";
constexpr const char* kReadersModule = "horavane-inspect-readers.so";
constexpr const char* kReadersEntry = "horavane_print_reader_lines";

// The folder of this program's file, with its trailing slash; empty when the system does not say.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    const std::string program(path, static_cast<size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

// Replaces this process with horavane-inspect-modes; answers only when it could not be started.
int runModes(char** argv) {
    const std::string folder = programFolder();
    int why = ENOENT;
    if (!folder.empty()) {
        execv((folder + kModesProgram).c_str(), argv);
        why = errno;
    }
    std::fprintf(stderr, "horavane-inspect: %s cannot be started: %s\n", kModesProgram, std::strerror(why));
    return 127;
}

// Prints the readers' lines of the files through the readers' module; answers the exit status, 127 when the module
// cannot be loaded.
int runReaders(char* const* first, char* const* end) {
    const std::string folder = programFolder();
    void* module = folder.empty() ? nullptr : dlopen((folder + kReadersModule).c_str(), RTLD_LAZY | RTLD_LOCAL);
    using Entry = int (*)(char* const*, char* const*);
    const auto entry = module ? reinterpret_cast<Entry>(dlsym(module, kReadersEntry)) : nullptr;
    if (!entry) {
        const char* why = module || !folder.empty() ? dlerror() : std::strerror(ENOENT);
        std::fprintf(stderr, "horavane-inspect: %s cannot be loaded: %s\n", kReadersModule, why ? why : "");
        return 127;
    }
    return entry(first, end);
}

}   // namespace

int main(int argc, char** argv) {
    // The options as horavane-inspect-modes reads them: they come first, "--" ends them.
    bool readersOnly = false;
    bool otherOption = false;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        if (std::strcmp(argv[first], "--") == 0) {
            ++first;
            break;
        }
        if (std::strcmp(argv[first], "--readers-only") != 0) {
            otherOption = true;
            break;
        }
        readersOnly = true;
    }
    if (!readersOnly || otherOption || first >= argc) {
        return runModes(argv);
    }
    std::_Exit(runReaders(argv + first, argv + argc));
}
