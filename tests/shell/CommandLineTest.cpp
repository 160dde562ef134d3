#include "shell/CommandLine.h"

#include <QtCore/QDir>

#include <gtest/gtest.h>

TEST(CommandLine, ArgumentsGiveTheActionAndTheFoldersToOpen) {
    const QString cwd = QDir::currentPath();
    struct Case {
        const char* name;
        QStringList arguments;
        CommandLine::Action action;
        QStringList folders;
        bool quitAfterLaunch;
    };
    const Case cases[] = {
        {"Nothing", {}, CommandLine::Action::Run, {}, false},
        {"Version", {"--version"}, CommandLine::Action::PrintVersion, {}, false},
        {"ShortHelp", {"-h"}, CommandLine::Action::PrintHelp, {}, false},
        // The first informational request wins over what follows it.
        {"VersionBeforeHelp", {"-v", "--help"}, CommandLine::Action::PrintVersion, {}, false},
        {"AbsoluteFolder", {"/photos/2021/"}, CommandLine::Action::Run, {"/photos/2021"}, false},
        {"RelativeFolder", {"trip/../holiday"}, CommandLine::Action::Run, {cwd + "/holiday"}, false},
        // Qt's own options and their values stay Qt's and are no folders.
        {"QtOptions", {"-platform", "offscreen", "-reverse", "/a"}, CommandLine::Action::Run, {"/a"}, false},
        // After "--" a name that begins with a dash is a folder.
        {"DashFolder", {"--", "--odd"}, CommandLine::Action::Run, {cwd + "/--odd"}, false},
        {"QuitAfterLaunch", {"--quit-after-launch", "/b"}, CommandLine::Action::Run, {"/b"}, true},
        {"Unknown", {"--frobnicate"}, CommandLine::Action::Error, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandLine line = CommandLine::parse(QStringList{"horavane"} + c.arguments);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.folders, c.folders);
        EXPECT_EQ(line.quitAfterLaunch, c.quitAfterLaunch);
    }
    EXPECT_EQ(CommandLine::parse(QStringList{"horavane", "--frobnicate"}).badArgument, "--frobnicate");
}

TEST(CommandLine, VersionAndHelpNameTheApplication) {
    EXPECT_TRUE(CommandLine::versionText().startsWith("horaVane "));
    EXPECT_TRUE(CommandLine::helpText().contains("--version"));
    EXPECT_TRUE(CommandLine::helpText().contains("folder"));
}

// --preview takes the package after it; without one the line is refused and the option named.
TEST(CommandLine, PreviewNamesOnePackage) {
    const QString cwd = QDir::currentPath();
    const CommandLine preview =
        CommandLine::parse(QStringList{"horavane", "--preview", "trip.vaneing", "--quit-after-launch"});
    EXPECT_EQ(preview.action, CommandLine::Action::Preview);
    EXPECT_EQ(preview.previewPackage, cwd + "/trip.vaneing");
    EXPECT_TRUE(preview.folders.isEmpty());
    EXPECT_TRUE(preview.quitAfterLaunch);

    const CommandLine missing = CommandLine::parse(QStringList{"horavane", "--preview"});
    EXPECT_EQ(missing.action, CommandLine::Action::Error);
    EXPECT_EQ(missing.badArgument, "--preview");
    EXPECT_EQ(CommandLine::parse(QStringList{"horavane", "--version", "--preview", "a.vaneing"}).action,
              CommandLine::Action::PrintVersion);
}
