#pragma once

#include "platform/Date.h"

class MediaFolder;

// The application's own writes into open folders. Every writer brackets its work with willModify() and
// didModify() (or a Scope), so that the folder watcher does not take the changes it sees meanwhile for those of
// another program: a folder counts as changed by the application itself while any bracket is open and for
// kQuietInterval seconds after the last one closed (the kernel's events arrive after the write that caused them).
//
// Brackets nest and are counted: the in-place save of one item inside a save run that bracketed the whole folder
// closes only its own. The registry is the process's one, keyed by the real (single) folder; any thread.
class FolderWriteBrackets {
public:
    // Seconds after a write during which the folder's events still count as the application's own.
    static constexpr double kQuietInterval = 1.0;

    static void willModify(const MediaFolder* folder);
    // Closes one bracket of the folder; one that is not open is ignored.
    static void didModify(const MediaFolder* folder);
    // A bracket of the folder is open.
    [[nodiscard]] static bool isModifying(const MediaFolder* folder);
    // A bracket is open, or the last one closed less than kQuietInterval seconds before `now`.
    [[nodiscard]] static bool isOwnChange(const MediaFolder* folder, platform::Date now);
    // The folder closes: its entry goes (a later folder at the same address starts clean).
    static void forget(const MediaFolder* folder);

    // One bracket for the lifetime of the object; a null folder brackets nothing.
    class Scope {
    public:
        explicit Scope(const MediaFolder* folder);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        const MediaFolder* m_folder;
    };
};
