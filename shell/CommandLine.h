#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// What the command line asks for. Parsed before the application object exists, so that --version and
// --help are answered without touching any window system (they work over SSH with no display).
struct CommandLine {
    enum class Action { Run, PrintVersion, PrintHelp, Preview, Error };

    Action action = Action::Run;
    // Folders to open at start, as absolute paths in the order given.
    QStringList folders;
    // The state package --preview shows in a read-only window (Action::Preview), as an absolute path.
    QString previewPackage;
    // Finish launching, then quit through the normal path (start-up tests and the start-up benchmark).
    bool quitAfterLaunch = false;
    // The argument that was not understood, or the option that lacks its value (Action::Error).
    QString badArgument;

    // argv as main() receives it; relative paths are made absolute against the current directory.
    static CommandLine parse(int argc, const char* const* argv);
    static CommandLine parse(const QStringList& arguments);

    static QString versionText();
    static QString helpText();
};
